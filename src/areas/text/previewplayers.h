#pragma once
// The preview players: one thread per text-and-picture area (ThreadText, page by page) and per
// title or animation area (ThreadTitle, one sequence of frames). Each plays the area's frame
// files from the preview folder with the entry effect, repeats, speed and hold of its settings.
//
// A player draws into its own picture only and never touches a window: whenever it has drawn,
// it signals frameReady() (at most one signal waits at a time) and the window takes a copy with
// takeFrame(). Every pause goes through the preview clock, so a stop ends every wait at once.

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

class IniFile;
class PreviewClock;

class PreviewPlayer : public QThread {
    Q_OBJECT
public:
    struct Setup {
        IniFile *project = nullptr; // read through its thread-safe calls
        QString folder;             // the preview folder, ending in a separator
        QString section;            // the area's section "Scr<s>j<p>t<a>"
        QSize areaSize;             // the area image's size
        PreviewClock *clock = nullptr;
        // Yields 0 .. 21 for the random effect (0 is drawn again); the default is random.
        std::function<int()> random;
    };

    ~PreviewPlayer() override;

    // Starts the thread, counted by the clock from this moment.
    void begin();
    // Asks this player to end; its pauses end when the clock's stop is requested.
    void requestStop() { requestInterruption(); }

    // A copy of the picture as drawn last.
    QImage takeFrame();
    const QString &section() const { return m_setup.section; }

    // The pause between two rounds that found no frame file, so an empty area does not spin.
    static constexpr int EmptyRoundPause = 100;

signals:
    void frameReady();

protected:
    explicit PreviewPlayer(Setup setup);

    struct Settings {
        int effect = 0;
        int runs = 1;
        qint64 speed = 1;
        qint64 hold = 0; // SleepTime in seconds
        bool continuous = true;
        qint64 delay = 100; // DelayTime (title players)
    };
    Settings readSettings(const QString &section, bool title) const;
    bool stopped() const;
    // A pause through the clock; false when a stop was requested.
    bool pause(qint64 ms);
    void blank();
    // Plays one frame file; false when the file cannot be read (the player then ends).
    // chosen: the random effect picked for this page or cycle (-1 until picked).
    bool playFrame(const QString &file, const Settings &settings, int &chosen, bool scaleToArea);

    void run() override;
    virtual void play() = 0;

    Setup m_setup;
    QString m_previousFile;

private:
    void publish();
    int pickRandom();

    bool m_blocked = false; // the frame being played has paused
    QMutex m_areaLock;
    QImage m_area;
    std::atomic<bool> m_pending{false};
};

// Plays a text-and-picture area: pages 1 .. pageCount in turn, forever; none when pageCount < 1.
class ThreadText : public PreviewPlayer {
    Q_OBJECT
public:
    ThreadText(Setup setup, int pageCount);

protected:
    void play() override;

private:
    int m_pageCount;
};

// Plays a title or animation area: its strip frames in turn, forever, each scaled to the area.
class ThreadTitle : public PreviewPlayer {
    Q_OBJECT
public:
    explicit ThreadTitle(Setup setup);

protected:
    void play() override;
};
