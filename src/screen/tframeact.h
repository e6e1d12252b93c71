#pragma once
// The program frame of the property window: the selected program's name, when it plays (for a
// fixed length or on a schedule) and its running border. Every change stores all of its keys.

#include <QFrame>
#include <memory>

class QTimer;
namespace Ui {
class TFrameAct;
}

class TFrameAct : public QFrame {
    Q_OBJECT
public:
    explicit TFrameAct(QWidget *parent = nullptr);
    ~TFrameAct() override;

    QTimer *Timer1; // the deferred load, 100 ms after creation

    // The frame's controls (ui_tframeact.h): the tree window fills them at a selection, the
    // property window reads the border pattern, the language pass fills the border lists.
    const Ui::TFrameAct &controls() const;

    // The save handler of every control: writes all of the program's keys from the controls and
    // shows the border; does nothing unless a program node is selected.
    void EdtNameChange();
    void ComboBox1Change();
    // The deferred load: the border lists from the selected program.
    void Timer1Timer();

protected:
    // EditFixLenKeyUp: an emptied play length becomes "0".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFrameAct> ui;
};
