#pragma once
// Every wait of the controller link goes through one timing object, so that tests can scale the
// waits down and keep the suite fast.

#include <QElapsedTimer>
#include <functional>

class QEventLoop;

class LinkTiming {
public:
    LinkTiming();

    // Factor applied to every wait and sleep (1 in the program; tests use a small one).
    void setScale(double scale) { m_scale = scale; }
    double scale() const { return m_scale; }
    int scaled(unsigned int ms) const;

    // Milliseconds since the object was created; wraps like a tick counter.
    quint32 tickCount() const;

    // Runs a local event loop until done() is true or `ms` (scaled) have passed; returns done().
    // A wait of 0 ms returns at once, without processing events. `wake` is the loop that a
    // receiver quits to end the wait early (it is set while the wait runs).
    bool wait(unsigned int ms, const std::function<bool()> &done, QEventLoop *&wake) const;

    // Blocks the calling thread for `ms` (scaled), processing nothing.
    void sleep(unsigned int ms) const;

    // The timing of this run; tests scale it down.
    static LinkTiming &instance();

private:
    double m_scale = 1.0;
    QElapsedTimer m_clock;
};
