#pragma once
// The location frame of the property window: the selected area's name, position and size. What
// the user types is clamped to the screen and applied one timer tick after a key release, and at
// once when a number edit is left (which then shows the applied value); Tab and Backtab move
// between the edits. Code that writes the edits starts nothing.

#include <QFrame>
#include <memory>

class QLineEdit;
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

    QLineEdit *edit(const QString &name) const;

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
