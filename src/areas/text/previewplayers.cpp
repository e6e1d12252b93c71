/*
 * Plays an area's numbered frame files on a thread of its own. begin() starts run(), which calls
 * the subclass's play(); that loops over the files, reads the settings again for each page or
 * round, and passes each file to playFrame. Steps are painted into m_area under m_areaLock and
 * announced by publish(), and the window fetches a copy through takeFrame(). Waits go through the
 * shared clock, and the loops check stopped() between them.
 */
#include "areas/text/previewplayers.h"

#include "areas/text/effectengine.h"
#include "areas/text/renderedframes.h"
#include "platform/inifile.h"
#include "platform/previewclock.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

QImage readFrame(const QString &file, bool scale, const QSize &size)
{
    QImage image;
    if (!image.load(file))
        return {};
    // drawStep reads pixels as 32-bit values, so a file in another depth has to be converted
    // before it is used.
    image = image.convertToFormat(EffectEngine::Format);
    if (scale && size.isValid() && !size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

} // namespace

PreviewPlayer::PreviewPlayer(Setup setup) : m_setup(std::move(setup))
{
    // Clamped so that the picture always has at least one pixel and a damaged size cannot ask for
    // a huge one.
    const QSize size(std::clamp(m_setup.areaSize.width(), 1, 8192), std::clamp(m_setup.areaSize.height(), 1, 8192));
    m_setup.areaSize = size;
    m_area = QImage(size, EffectEngine::Format);
    m_area.fill(qRgb(0, 0, 0));
    if (!m_setup.clock)
        m_setup.clock = &PreviewClock::instance();
}

PreviewPlayer::~PreviewPlayer()
{
    // A player is normally stopped and joined by the preview's stop; one freed while it runs
    // stops every pause of its clock so that it cannot hold the caller.
    if (isRunning()) {
        requestInterruption();
        m_setup.clock->requestStop();
        wait();
    }
}

void PreviewPlayer::begin()
{
    // Entered before the thread starts, so the clock counts this player even if the thread gets
    // going late. run() leaves at its end, so a player started by start() alone would leave
    // without having entered.
    m_setup.clock->enter();
    start();
}

QImage PreviewPlayer::takeFrame()
{
    // Cleared before the copy: a step drawn after the copy then signals again. Cleared afterwards,
    // a step drawn in between would go unannounced.
    m_pending = false;
    const QMutexLocker lock(&m_areaLock);
    return m_area.copy();
}

void PreviewPlayer::publish()
{
    // exchange returns the previous value, so ten steps drawn while the window is busy give one
    // signal, and takeFrame() then delivers the newest picture.
    if (!m_pending.exchange(true))
        emit frameReady();
}

int PreviewPlayer::pickRandom()
{
    for (int i = 0; i < 1000; ++i) {
        // bounded(22) yields 0 to 21. 0 would mean random again and is redrawn; effect 22 is not
        // picked.
        const int value = m_setup.random ? m_setup.random() : int(QRandomGenerator::global()->bounded(22));
        if (value >= 1 && value <= 21)
            return value;
    }
    return EffectEngine::Immediate; // a source that never yields an effect
}

bool PreviewPlayer::stopped() const
{
    return isInterruptionRequested() || m_setup.clock->stopRequested();
}

bool PreviewPlayer::pause(qint64 ms)
{
    if (isInterruptionRequested())
        return false;
    // Only a real wait counts as blocked. A pause of 0 still asks the clock, so a stop is noticed
    // there as well.
    if (ms > 0)
        m_blocked = true;
    return m_setup.clock->sleep(std::max<qint64>(ms, 0)) && !isInterruptionRequested();
}

void PreviewPlayer::blank()
{
    {
        const QMutexLocker lock(&m_areaLock);
        m_area.fill(qRgb(0, 0, 0));
    }
    // Published after the lock is released: a directly connected receiver may call takeFrame(),
    // which takes the same lock and would wait forever.
    publish();
}

PreviewPlayer::Settings PreviewPlayer::readSettings(const QString &section, bool title) const
{
    // The project must not be null here; both play() methods check it first. CycleNum holds
    // repeats after the first run in addition to that run, so 2 gives 3 runs, and -5 is raised to
    // 1.
    const IniFile &ini = *m_setup.project;
    Settings s;
    s.effect = ini.readInteger(section, u"ScrWay"_s, title ? 1 : 0);
    // A damaged repeat count still plays every frame once.
    s.runs = std::max(1, ini.readInteger(section, u"CycleNum"_s, title ? 0 : 1) + 1);
    s.speed = qint64(ini.readInteger(section, u"CycleSpeed"_s, 1)) + 1;
    s.hold = ini.readInteger(section, u"SleepTime"_s, 0);
    s.continuous = ini.readInteger(section, u"BolContinu"_s, 1) != 0;
    if (title)
        s.delay = ini.readInteger(section, u"DelayTime"_s, 100);
    return s;
}

bool PreviewPlayer::playFrame(const QString &file, const Settings &s, int &chosen, bool scaleToArea)
{
    const QImage n = readFrame(file, scaleToArea, m_setup.areaSize);
    if (n.isNull())
        return false;
    const int W = n.width();
    const int H = n.height();
    QImage o;
    // The old frame is read from its file, not from m_area. The first frame, a non-continuous page
    // or a vanished file gets a black one instead.
    if (s.continuous && !m_previousFile.isEmpty() && isFile(m_previousFile))
        o = readFrame(m_previousFile, scaleToArea, m_setup.areaSize);
    if (o.isNull()) {
        o = QImage(W, H, EffectEngine::Format);
        o.fill(qRgb(0, 0, 0));
    }
    m_previousFile = file;

    int effect = s.effect;
    if (effect == EffectEngine::Random) {
        // The caller keeps chosen across the frames of a page or round, so they share one random
        // effect.
        if (chosen < 0)
            chosen = pickRandom();
        effect = chosen;
    }
    effect = EffectEngine::normalized(effect);
    const bool title = scaleToArea;
    // Titles that move in sideways ignore the repeat count and run once per frame.
    const int runs = title && (effect == 2 || effect == 3) ? 1 : s.runs;
    const qint64 stepPause = s.speed * 10;

    const auto draw = [&](int step) {
        {
            const QMutexLocker lock(&m_areaLock);
            EffectEngine::drawStep(effect, m_area, n, o, step);
        }
        publish();
    };

    m_blocked = false;
    for (int run = 0; run < runs && !stopped(); ++run) {
        if (effect == EffectEngine::Immediate) {
            draw(0);
            // Milliseconds. The title's division is in whole numbers: a delay of 100 at speed 2
            // waits 40 ms, while a delay below 5 waits 0.
            pause(title ? (s.delay / 5) * s.speed : s.hold * 1000);
            continue;
        }
        if (effect == EffectEngine::Flash) {
            draw(0);
            pause(s.hold * 1000);
            draw(1);
            if (!stopped())
                pause(s.speed * 20);
            continue;
        }
        // Without continuity each run starts from black, repeats included; otherwise covers and
        // brushes paint over what the area already shows.
        if (!s.continuous) {
            blank();
            if (!pause(stepPause))
                break;
        }
        const int steps = EffectEngine::stepCount(effect, W, H);
        // A brush has a step for every line, so it waits a fiftieth as long: speed 5 gives 1 ms,
        // and lower speeds round down to 0.
        const qint64 perStep = EffectEngine::isBrush(effect) ? stepPause / 50 : stepPause;
        for (int c = 0; c < steps; ++c) {
            if (stopped())
                break;
            draw(c);
            if (!pause(perStep))
                break;
        }
        if (!stopped())
            pause(s.hold * 1000);
    }
    // A frame played without any pause (no hold, fastest brush) still gives the others a turn,
    // so a player never loads frames in a loop that nothing paces.
    if (!m_blocked && !stopped())
        pause(1);
    return true;
}

void PreviewPlayer::run()
{
    play();
    // Announces the final picture before the clock stops counting this player; leave() matches
    // enter() in begin().
    publish();
    m_setup.clock->leave();
}

ThreadText::ThreadText(Setup setup, int pageCount) : PreviewPlayer(std::move(setup)), m_pageCount(pageCount) {}

void ThreadText::play()
{
    blank();
    if (m_pageCount < 1 || !m_setup.project)
        return;
    int page = 1;
    bool played = false;
    for (;;) {
        if (stopped())
            return;
        const QString pageSection = m_setup.section + u'n' + QString::number(page);
        const Settings settings = readSettings(pageSection, false);
        int chosen = -1;
        for (int k = 1;; ++k) {
            const QString file = RenderedFrames::pageFrame(m_setup.folder, m_setup.section, page, k);
            // The first missing number ends the page: with frames 1, 2 and 4 on disk, 4 is not
            // played.
            if (!isFile(file))
                break;
            if (stopped())
                return;
            if (!playFrame(file, settings, chosen, false))
                return;
            played = true;
        }
        if (page >= m_pageCount) {
            page = 1;
            // played covers a whole round, so pages without frames are skipped at once and only a
            // round with no frame at all waits.
            if (!played && !pause(EmptyRoundPause))
                return;
            played = false;
        } else {
            ++page;
        }
    }
}

ThreadTitle::ThreadTitle(Setup setup) : PreviewPlayer(std::move(setup)) {}

void ThreadTitle::play()
{
    blank();
    if (!m_setup.project)
        return;
    for (;;) {
        if (stopped())
            return;
        // Read at the start of each round, so changed settings take effect once the strip begins
        // again.
        const Settings settings = readSettings(m_setup.section, true);
        int chosen = -1;
        bool played = false;
        for (int k = 1;; ++k) {
            const QString file = RenderedFrames::stripFrame(m_setup.folder, m_setup.section, k);
            if (!isFile(file))
                break;
            if (stopped())
                return;
            if (!playFrame(file, settings, chosen, true))
                return;
            played = true;
        }
        if (!played && !pause(EmptyRoundPause))
            return;
    }
}
