#pragma once
// The wizard preview's scrolling: a thread that wipes the frames of the scrolling text into the
// preview one pixel column at a time, each frame entering from the right while the one before
// leaves to the left, from frame 1 to the last and round again until it is stopped.
//
// It draws into a picture of its own and never touches a window: after each column it signals
// frameReady() (at most one signal waits at a time) and the preview window takes a copy with
// takeFrame(). A stop wakes its pauses and ends it within one column step.

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

class TMyThread : public QThread {
    Q_OBJECT
public:
    // framePrefix: frame n is framePrefix + "b" + n + ".bmp"; stepDelay: the pause after each
    // column in ms; pictureSize: the size of the picture drawn into (the preview's Image1).
    TMyThread(const QString &framePrefix, int stepDelay, QSize pictureSize, QObject *parent = nullptr);
    ~TMyThread() override;

    // Sets StopRequested and wakes the pause in progress.
    void requestStop();
    bool stopRequested() const { return StopRequested.load(); }

    // A copy of the picture as drawn last.
    QImage takeFrame();

    // How often a missing frame 1 is looked for again, in ms.
    static constexpr int MissingFrameRetry = 100;

    // Threads drawing at this moment, and the most that ever drew at once (tests read them).
    static int drawingNow();
    static int mostDrawingAtOnce();
    static void resetDrawingCount();
    // Frames begun since the thread started.
    int framesBegun() const { return m_framesBegun.load(); }

signals:
    void frameReady();

protected:
    void run() override;

private:
    QString frameFile(int n) const;
    // Pauses for ms; false when a stop was requested.
    bool pause(int ms);
    void publish();

    const QString FramePrefix;
    const int StepDelay;
    std::atomic<bool> StopRequested{false};
    std::mutex m_pauseLock;
    std::condition_variable m_wake;

    QImage m_picture; // the thread's own picture
    QMutex m_publishLock;
    QImage m_published;
    std::atomic<bool> m_pending{false};
    std::atomic<int> m_framesBegun{0};
};
