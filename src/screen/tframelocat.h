#pragma once
// The location frame of the property window: the selected area's name, position and size. What
// the user types is clamped to the screen and applied one timer tick after a key release, and at
// once when a number edit is left (which then shows the applied value); Tab and Backtab move
// between the edits. Code that writes the edits starts nothing.

#include <QFrame>
#include <memory>

class QTimer;
namespace Ui {
class TFrameLocat;
}

class TFrameLocat : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLocat(QWidget *parent = nullptr);
    ~TFrameLocat() override;

    QTimer *Timer1; // stops itself on its first tick
    QTimer *Timer2; // the deferred apply

    // The frame's controls (ui_tframelocat.h): the tree window fills the edits at a selection and
    // after a mouse edit, the screen window and the animation frame write the position and size.
    const Ui::TFrameLocat &controls() const;

    // Starts the apply's timer; one that runs already keeps its time.
    void EdtNameExit();
    void EdtWidthKeyUp() { EdtNameExit(); }
    void Timer1Timer();
    // The apply.
    void Timer2Timer();

protected:
    // EdtWidthKeyPress and the key-up and exit events of the edits.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFrameLocat> ui;
};
