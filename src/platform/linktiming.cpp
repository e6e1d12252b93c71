#include "platform/linktiming.h"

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

quint32 LinkTiming::tickCount() const
{
    return quint32(m_clock.elapsed());
}

bool LinkTiming::wait(unsigned int ms, const std::function<bool()> &done, QEventLoop *&wake) const
{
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
        if (done() || passed >= quint32(limit))
            break;
        timer.start(int(quint32(limit) - passed));
        loop.exec();
    }
    wake = outer;
    return done();
}

void LinkTiming::sleep(unsigned int ms) const
{
    const int limit = scaled(ms);
    if (limit > 0)
        QThread::msleep(ulong(limit));
}

LinkTiming &LinkTiming::instance()
{
    static LinkTiming timing;
    return timing;
}
