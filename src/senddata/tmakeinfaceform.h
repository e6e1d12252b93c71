#pragma once
// The data-making window ("数据整理"): shown before every send, it runs the data-making pass over
// the whole project with a label and a progress bar, and closes when the pass is done. While the
// pass the areas' frames are made on worker threads while the event loop turns, so the windows
// behind it repaint throughout; the window shows the progress once a frame; closing it stops the
// pass. It stays on top and holds back input to the other windows while it is up, but leaves the
// focus where it was: the windows behind neither lose nor regain it, so none of them repaints as
// the pass begins and ends.

#include "platform/lazywindow.h"
#include <QDialog>
#include <functional>
#include <memory>

class QEventLoop;
class QLabel;
class QProgressBar;
class QTimer;
namespace Ui {
class TMakeInfaceForm;
}

class TMakeInfaceForm : public QDialog {
    Q_OBJECT
public:
    explicit TMakeInfaceForm(QWidget *parent = nullptr);
    ~TMakeInfaceForm() override;

    enum class PassResult { Pending, Done, Failed, Cancelled };
    PassResult result() const { return m_result; }

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    // Shows the window, which runs the pass, and returns once it has closed. Input to the other
    // windows is held back meanwhile; Esc in any of them closes this window, as in it. Opened
    // while a modal window is up, it is modal and takes the focus.
    void runShown();

    // The pass: started by Timer1 once the window shows, or called directly (the USB export).
    // True when every area's frames were made; a folder or frame that could not be written is
    // shown in the error box.
    bool Timer1Timer();
    // Called with position and maximum after each step of a pass (screenshots, tests).
    std::function<void(int position, int maximum)> onProgress;
    // Least milliseconds between two showings of the progress; 0 shows every step.
    int progressIntervalMs = 16;
    // Threads making the frames of a pass of more areas than MakeDataPass::MostAreasMadeHere; 0,
    // and every smaller pass, makes them on the GUI thread, which then turns its event loop where
    // it shows the progress.
    int workerThreads = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void FormCloseQuery();
    void showProgress();

    std::unique_ptr<Ui::TMakeInfaceForm> ui;
    QEventLoop *m_shown = nullptr; // runShown()'s loop while the window is up
    PassResult m_result = PassResult::Pending;
    int m_position = 0; // where the pass stands
    int m_maximum = 0;
};

extern LazyWindow<TMakeInfaceForm> MakeInfaceForm;
