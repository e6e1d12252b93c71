#pragma once
// The progress window of the preview ("准备预览"): shown modally when a preview starts; one
// second later it renders the selected program's areas into the preview folder, starts their
// players and closes itself.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

class QProgressBar;
class QTimer;
namespace Ui {
class TReadyPreviewForm;
}

class TReadyPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TReadyPreviewForm(QWidget *parent = nullptr);
    ~TReadyPreviewForm() override;

    QProgressBar *ProgressBar1;
    QTimer *Timer1; // 1000 ms after showing: the preparation

    // One step of the progress bar.
    void step(int count = 1);
    // The preparation.
    void Timer1Timer();

    // Every way the window goes (Esc, close, the preparation's end) stops Timer1 first, so no
    // preparation runs after the window is gone.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;   // FormShow: starts Timer1
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery: stops Timer1

private:
    std::unique_ptr<Ui::TReadyPreviewForm> ui;
};

extern LazyWindow<TReadyPreviewForm> ReadyPreviewForm;
