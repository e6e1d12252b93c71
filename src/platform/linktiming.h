#pragma once
// How long the controller link waits: every reply wait and every pause of the link goes through
// one timing object.
//
// In the program a wait runs a local event loop until its reply has come or its time is over.
// When the application quits during a wait (its main window closed), the wait ends at once and the
// timing stays stopped: every later wait and pause returns at once, so the link sends nothing more
// and the process can end.
//
// Tests make the waits deterministic with useEventPasses(): a wait then ends when its reply has
// come or after a fixed number of event-processing passes, never on the clock, and every wait and
// pause asked for is recorded with the milliseconds the link asked for. What the link does before
// a wait is the same in either timing (a UDP reply that comes at once is read straight from the
// socket). setScale() is the older test aid that scales the real waits down.

#include <QElapsedTimer>
#include <QList>
#include <functional>

class QEventLoop;

class LinkTiming {
public:
    // One wait or pause the link asked for.
    struct Wait {
        unsigned ms = 0;    // the time asked for, before any scaling
        bool pause = false; // a pause (sleep) rather than a reply wait
        bool ended = false; // ended early because its reply had come
        int passes = 0;     // event passes run (event-pass timing only)
        bool operator==(const Wait &) const = default;
    };

    // Event passes of a test wait that is not ended by its reply.
    static constexpr int DefaultPasses = 200;

    LinkTiming();

    // Factor applied to every wait and sleep, and to the time the link reads replies without the
    // event loop before it gives the loop a pass (1 in the program).
    void setScale(double scale) { m_scale = scale; }
    double scale() const { return m_scale; }
    int scaled(unsigned int ms) const;

    // Test timing: a wait of more than 0 ms runs at most `passes` event passes, a pause returns at
    // once; both are recorded. useEventPasses(0) goes back to the clock.
    void useEventPasses(int passes = DefaultPasses) { m_passes = passes; }
    bool usesEventPasses() const { return m_passes > 0; }
    // What was asked for since the last clearWaits(), in order (recorded in event-pass timing).
    const QList<Wait> &waits() const { return m_waits; }
    // Only the milliseconds of the reply waits (pauses left out).
    QList<unsigned> waitMs() const;
    void clearWaits() { m_waits.clear(); }

    // Milliseconds since the object was created; wraps like a tick counter.
    quint32 tickCount() const;

    // Runs a local event loop until done() is true or `ms` (scaled) have passed; returns done().
    // A wait of 0 ms returns at once, without processing events. `wake` is the loop that a
    // receiver quits to end the wait early (it is set while the wait runs).
    bool wait(unsigned int ms, const std::function<bool()> &done, QEventLoop *&wake);

    // Blocks the calling thread for `ms` (scaled), processing nothing.
    void sleep(unsigned int ms);

    // True once the application quit during a wait, or stop() was called: waits and pauses return
    // at once and the link sends no more.
    bool stopped() const { return m_stopped; }
    void stop() { m_stopped = true; }

    // The timing of this run; tests scale it down.
    static LinkTiming &instance();

private:
    bool waitPasses(unsigned int ms, const std::function<bool()> &done);

    double m_scale = 1.0;
    int m_passes = 0;
    bool m_stopped = false;
    QList<Wait> m_waits;
    QElapsedTimer m_clock;
};
