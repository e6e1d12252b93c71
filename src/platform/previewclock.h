#pragma once
// The clock of the preview players: every pause of a player goes through it. In the program it
// sleeps real time, scaled like the controller link's waits; a stop ends every wait at once.
// Tests use its manual mode, which holds virtual time: advance() wakes the waits that are due
// and returns when every player is blocked on a later time or has ended, so what the screen
// shows at virtual time t is exact.

#include <QtGlobal>
#include <condition_variable>
#include <list>
#include <mutex>

class PreviewClock {
public:
    enum class Mode { Real, Manual };
    explicit PreviewClock(Mode mode = Mode::Real) : m_mode(mode) {}
    PreviewClock(const PreviewClock &) = delete;
    PreviewClock &operator=(const PreviewClock &) = delete;

    Mode mode() const { return m_mode; }

    // Pauses the calling player for ms (negative counts as 0). False when a stop was requested,
    // before or during the pause. A pause of 0 ms only yields.
    bool sleep(qint64 ms);

    // Ends every pause at once and makes later pauses return false, until restart().
    void requestStop();
    bool stopRequested() const;
    // A new preview: clears the stop request. Call only when no player of the last one runs.
    void restart();

    // Player bookkeeping of the manual mode: enter() on the creating thread before the player
    // starts, leave() when it ends. Real mode keeps the count too, for nothing else.
    void enter();
    void leave();

    // Manual mode: moves virtual time forward by ms, waking each wait in order of its end.
    void advance(qint64 ms);
    // Virtual time in ms (manual mode).
    qint64 now() const;

    // The clock of this run.
    static PreviewClock &instance();
    // Replaces the clock of this run (tests); nullptr restores the real one.
    static void setInstance(PreviewClock *clock);

private:
    struct Waiter {
        qint64 due = 0;
        bool woken = false;
    };

    const Mode m_mode;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stop = false;
    int m_running = 0;
    qint64 m_now = 0;
    std::list<Waiter *> m_waiters;
};
