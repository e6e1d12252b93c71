/*
 * A worker thread that plays numbered bitmap files as text scrolling left, each frame pushing the
 * one before it out of the picture. run() paints into m_picture, which it alone touches once
 * started; publish() copies that under a lock and signals, and the receiver fetches the copy with
 * takeFrame(). Waits go through pause(), so requestStop() ends them early. File-wide counters
 * record how many such threads are running and the highest number at once.
 */
#include "wizard/tmythread.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace {
std::atomic<int> drawing{0};
std::atomic<int> mostDrawing{0};

// Counts this thread among the drawing ones while it lives.
struct DrawingMark {
    DrawingMark()
    {
        const int now = ++drawing;
        int most = mostDrawing.load();
        // A failed exchange reloads most, so the loop ends once another thread has stored a count
        // at least as high.
        while (now > most && !mostDrawing.compare_exchange_weak(most, now)) {
        }
    }
    ~DrawingMark() { --drawing; }
};
} // namespace

TMyThread::TMyThread(const QString &framePrefix, int stepDelay, QSize pictureSize, QObject *parent)
    : QThread(parent), FramePrefix(framePrefix), StepDelay(std::max(0, stepDelay)),
      m_picture(pictureSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32)
{
    m_picture.fill(Qt::black);
    m_published = m_picture;
}

TMyThread::~TMyThread()
{
    // run() uses the members, so it must have ended before they are destroyed.
    requestStop();
    wait();
}

int TMyThread::drawingNow()
{
    return drawing.load();
}

int TMyThread::mostDrawingAtOnce()
{
    return mostDrawing.load();
}

void TMyThread::resetDrawingCount()
{
    // Restarts from the threads still running, not from zero.
    mostDrawing = drawing.load();
}

void TMyThread::requestStop()
{
    {
        // Setting the flag under the lock keeps it from falling between pause()'s check and its
        // wait, where the wake would be lost.
        std::lock_guard<std::mutex> lock(m_pauseLock);
        StopRequested = true;
    }
    m_wake.notify_all();
}

bool TMyThread::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    if (ms > 0)
        m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return StopRequested.load(); });
    return !StopRequested.load();
}

QString TMyThread::frameFile(int n) const
{
    return FramePrefix + QLatin1Char('b') + QString::number(n) + QStringLiteral(".bmp");
}

QImage TMyThread::takeFrame()
{
    QMutexLocker lock(&m_publishLock);
    m_pending = false;
    return m_published;
}

void TMyThread::publish()
{
    {
        QMutexLocker lock(&m_publishLock);
        m_published = m_picture.copy();
    }
    // One signal at a time: steps published before takeFrame() clears m_pending are merged, and
    // the receiver gets the newest.
    if (!m_pending.exchange(true))
        emit frameReady();
}

void TMyThread::run()
{
    const DrawingMark mark;
    QImage oldFrame;
    QString previous;
    int n = 1;
    while (!StopRequested.load()) {
        if (!QFileInfo::exists(frameFile(n))) {
            if (n != 1) {
                n = 1; // after the last frame the text starts again
                continue;
            }
            // No frame 1 (yet): looked for again a little later.
            if (!pause(MissingFrameRetry))
                break;
            continue;
        }
        QImage newFrame(frameFile(n));
        if (newFrame.isNull()) {
            if (!pause(MissingFrameRetry))
                break;
            n = 1;
            continue;
        }
        newFrame = newFrame.convertToFormat(QImage::Format_RGB32);
        // Still the last frame after a restart, so frame 1 pushes it out.
        if (!previous.isEmpty() && QFileInfo::exists(previous)) {
            const QImage loaded(previous);
            if (!loaded.isNull())
                oldFrame = loaded.convertToFormat(QImage::Format_RGB32);
        }
        previous = frameFile(n);
        ++m_framesBegun;

        const int w = newFrame.width();
        const int h = newFrame.height();
        {
            QPainter painter(&m_picture);
            painter.fillRect(0, 0, w, h, Qt::black);
        }
        bool stopped = false;
        // Both ends count: a frame 64 wide takes 65 steps, k = 0 showing only the old frame.
        for (int k = 0; k <= w; ++k) {
            {
                QPainter painter(&m_picture);
                // Columns 0 .. k-1 of the new frame at the right edge, the old frame's columns k ..
                // w-1 at the left; where the old frame has no column the picture keeps what it shows.
                if (k > 0)
                    painter.drawImage(QPoint(w - k, 0), newFrame, QRect(0, 0, k, h));
                // With w = 64, an old frame 40 wide and k = 10, 30 columns remain to draw.
                const int oldColumns = std::min(w, oldFrame.width()) - k;
                if (!oldFrame.isNull() && oldColumns > 0)
                    painter.drawImage(QPoint(0, 0), oldFrame, QRect(k, 0, oldColumns, h));
            }
            publish();
            if (!pause(StepDelay)) {
                stopped = true;
                break;
            }
        }
        if (stopped)
            break;
        ++n;
    }
}
