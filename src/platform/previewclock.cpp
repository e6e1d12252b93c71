/*
 * Pauses preview players either in real time or in virtual time moved by advance(). In manual mode
 * m_running counts the players not blocked in sleep(), and advance() moves time only once that
 * count has dropped to zero. One mutex guards the state, and one condition variable serves
 * sleepers and advance() alike, so each wait rechecks its own condition.
 */
#include "platform/previewclock.h"

#include "platform/linktiming.h"

#include <QThread>
#include <algorithm>
#include <chrono>

namespace {
PreviewClock *g_override = nullptr;
}

bool PreviewClock::sleep(qint64 ms)
{
    std::unique_lock lock(m_lock);
    if (m_stop)
        return false;
    if (ms <= 0) {
        // stopRequested() takes the same non-recursive mutex, so it must be free by then.
        lock.unlock();
        QThread::yieldCurrentThread();
        return !stopRequested();
    }
    if (m_mode == Mode::Real) {
        const int scaled = LinkTiming::instance().scaled(unsigned(std::min<qint64>(ms, INT_MAX)));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled);
        m_changed.wait_until(lock, until, [this] { return m_stop; });
        return !m_stop;
    }
    // The list points to this stack object, so it must be taken out before returning.
    Waiter self;
    self.due = m_now + ms;
    m_waiters.push_back(&self);
    --m_running;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return self.woken || m_stop; });
    m_waiters.remove(&self);
    if (!self.woken)
        ++m_running; // woken by the stop, not by advance()
    return !m_stop;
}

void PreviewClock::requestStop()
{
    const std::lock_guard lock(m_lock);
    m_stop = true;
    m_changed.notify_all();
}

bool PreviewClock::stopRequested() const
{
    const std::lock_guard lock(m_lock);
    return m_stop;
}

void PreviewClock::restart()
{
    const std::lock_guard lock(m_lock);
    m_stop = false;
}

void PreviewClock::enter()
{
    const std::lock_guard lock(m_lock);
    ++m_running;
}

void PreviewClock::leave()
{
    const std::lock_guard lock(m_lock);
    --m_running;
    m_changed.notify_all();
}

void PreviewClock::advance(qint64 ms)
{
    std::unique_lock lock(m_lock);
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        m_changed.wait(lock, [this] { return m_running <= 0 || m_stop; });
        if (m_stop)
            return;
        // One past the target means nothing is due. From 100, advance(50) with a wait due at 120
        // stops at 120 first, then finds 151 and ends at 150.
        qint64 next = target + 1;
        for (const Waiter *w : m_waiters)
            if (!w->woken)
                next = std::min(next, w->due);
        if (next > target) {
            m_now = target;
            return;
        }
        m_now = next;
        for (Waiter *w : m_waiters)
            if (!w->woken && w->due == next) {
                // Counted as running here, not by the sleeper once it wakes; otherwise the next
                // turn could see zero and move time on before the player had acted.
                w->woken = true;
                ++m_running;
            }
        m_changed.notify_all();
    }
}

qint64 PreviewClock::now() const
{
    const std::lock_guard lock(m_lock);
    return m_now;
}

PreviewClock &PreviewClock::instance()
{
    static PreviewClock real;
    return g_override ? *g_override : real;
}

void PreviewClock::setInstance(PreviewClock *clock)
{
    g_override = clock;
}
