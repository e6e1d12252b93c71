#pragma once
// The wizard's preview window ("预览"): the screen at its size with the chosen template's areas,
// the scrolling text played by the preview thread, the fixed text's first frame and the clock's
// stock picture. Closing it stops the thread and waits for it.

#include "platform/lazywindow.h"
#include "wizard/tmythread.h"
#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QWidget;

namespace Ui {
class TForm6;
}

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    QWidget *Panel1() const;
    QLabel *Image1() const;
    QLabel *Image2() const;
    QLabel *Image3() const;

    // The screen size FormShow gives Panel1 and Image1.
    void setScreenSize(int width, int height);
    // The thread whose frames Image1 shows; closing stops it and waits for it.
    void setThread(TMyThread *thread);
    TMyThread *thread() const { return m_thread; }

    // FormCloseQuery: stops the thread and waits until it has ended.
    void stopThread();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void takeFrame();

    int m_width = 64;
    int m_height = 32;
    QPointer<TMyThread> m_thread;
    // Counts the threads shown: a frame signal queued by an earlier thread is left alone.
    quint64 m_threadTurn = 0;
    std::unique_ptr<Ui::TForm6> ui;
};

extern LazyWindow<TForm6> Form6;
