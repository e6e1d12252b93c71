#pragma once
// The property window: shows and edits the selected node. Its panels and frames come with the
// property display; this holds the window itself.

#include "platform/lazywindow.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace Ui {
class TProForm;
}
class TFrameAct;
class TFrameLocat;
class TFrameText;
class TFrameTitle;
class TFrameTime;
class TFramePlate;
class TFrameCountdown;
class TFrameTemperature;
class TFrameHum;
class TFrameNoise;
class TFrameCartoon;
class TFrameLunarCalendar;

class TProForm : public QWidget {
    Q_OBJECT
public:
    explicit TProForm(QWidget *parent = nullptr);
    ~TProForm() override;

    // The twelve property frames. Each is made the first time code uses it (the selected node's
    // frame, or an area of its kind to draw), hidden, and given the language in use; a program
    // that never shows a countdown never makes its frame.
    LazyWindow<TFrameAct> FrameAct1;
    LazyWindow<TFrameText> FrameText1;
    LazyWindow<TFrameTitle> FrameTitle1;
    LazyWindow<TFrameLocat> FrameLocat1;
    LazyWindow<TFrameTemperature> FrameTemperature1;
    LazyWindow<TFrameHum> FrameHum1;
    LazyWindow<TFrameTime> FrameTime1;
    LazyWindow<TFrameCountdown> FrameCountdown1;
    LazyWindow<TFramePlate> FramePlate1;
    LazyWindow<TFrameNoise> FrameNoise1;
    LazyWindow<TFrameCartoon> FrameCartoon1;
    LazyWindow<TFrameLunarCalendar> FrameLunarCalendar1;

    // The frames made so far, in the order above.
    QList<QWidget *> frames() const;
    // Makes the first frame not made yet, polished and laid out as a first show would; nullptr
    // when every frame is made.
    QWidget *makeOneMoreFrame();

    // The window's controls (ui_tproform.h), above all the screen summary of a selected screen
    // node (GroupBScreenInfo) and its lines: Label1 the name, Label12 the model, Label9 the baud
    // rate or port, Label8 the IP address, and so on. The tree, the main window and the screen
    // settings show the selected screen through them.
    const Ui::TProForm &controls() const;

    // Hidden in the screen summary: the screen window's left and top as numbers. The screen
    // window's drag writes them with their handler held off; any other change moves the window.
    QLabel *LabX = nullptr;
    QLabel *LabY = nullptr;
    QLineEdit *EditX = nullptr;
    QLineEdit *EditY = nullptr;
    // Hidden spin buttons of the two edits: -1000 .. 1000, starting at 200 and 300.
    QSpinBox *UpDown1 = nullptr;
    QSpinBox *UpDown2 = nullptr;
    void EditXChange();

    // Shows the border pattern chosen in the program frame and stores the program frame (which
    // stores nothing unless a program is selected). The tree calls it for a screen node with no
    // sender; it then hides the strips itself, so a missing pattern is not reported there.
    void ApplyBorderChoice(QObject *sender);

protected:
    // EditXKeyPress: the two position edits keep digits, backspace, "-", "%" and the apostrophe.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // FormCloseQuery: closing hides the window and clears the check mark of the view menu's
    // property window item; the menu item shows it again.
    void closeEvent(QCloseEvent *event) override;

private:
    template <typename Frame> void makeOnFirstUse(LazyWindow<Frame> &frame, int left, const QString &name);

    std::unique_ptr<Ui::TProForm> ui;
};

extern TProForm *ProForm;
