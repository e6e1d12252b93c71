#include "platform/linktiming.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cmath>

LinkTiming::LinkTiming()
{
    m_clock.start();
}

int LinkTiming::scaled(unsigned int ms) const
{
    const double value = std::ceil(double(ms) * m_scale);
    return value >= double(INT_MAX) ? INT_MAX : int(value);
}

QList<unsigned> LinkTiming::waitMs() const
{
    QList<unsigned> out;
    for (const Wait &w : m_waits) {
        if (!w.pause)
            out.append(w.ms);
    }
    return out;
}

quint32 LinkTiming::tickCount() const
{
    return quint32(m_clock.elapsed());
}

bool LinkTiming::waitPasses(unsigned int ms, const std::function<bool()> &done)
{
    Wait record{ms, false, false, 0};
    if (!done() && ms > 0) {
        while (record.passes < m_passes && !done() && !m_stopped) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ++record.passes;
        }
    }
    record.ended = done();
    m_waits.append(record);
    return record.ended;
}

bool LinkTiming::wait(unsigned int ms, const std::function<bool()> &done, QEventLoop *&wake)
{
    if (m_stopped)
        return done();
    if (usesEventPasses())
        return waitPasses(ms, done);
    const int limit = scaled(ms);
    if (done())
        return true;
    if (limit <= 0)
        return false;
    const quint32 start = tickCount();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QEventLoop *outer = wake;
    wake = &loop;
    for (;;) {
        const quint32 passed = tickCount() - start; // unsigned: a wrap of the counter does no harm
        // stop() ends a running wait when its loop next wakes (the link quits the loop).
        if (done() || passed >= quint32(limit) || m_stopped)
            break;
        timer.start(int(quint32(limit) - passed));
        // A quit posted before this loop runs (a window closed in an earlier loop that ended on
        // its reply first) is handed to the application now: a new loop drops the quits posted
        // before it.
        if (QCoreApplication *app = QCoreApplication::instance())
            QCoreApplication::sendPostedEvents(app, QEvent::Quit);
        // A local loop returns -1 at once when the application is quitting (its main window was
        // closed during the wait): end this wait and every later one.
        if (loop.exec() < 0) {
            m_stopped = true;
            break;
        }
    }
    wake = outer;
    return done();
}

void LinkTiming::sleep(unsigned int ms)
{
    if (usesEventPasses()) {
        m_waits.append({ms, true, false, 0});
        return;
    }
    const int limit = scaled(ms);
    if (limit > 0 && !m_stopped)
        QThread::msleep(ulong(limit));
}

LinkTiming &LinkTiming::instance()
{
    static LinkTiming timing;
    return timing;
}
