// Preview speed: the entry effects per step, eight players drawing in real time beside an
// event loop (its longest delay, and the time from the stop until every player has ended), and
// one step of an area drag on a large project.

#include "areas/text/effectengine.h"
#include "areas/text/previewplayers.h"
#include "platform/inifile.h"
#include "platform/previewclock.h"
#include "screen/arearules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes a test picture that depends only on its size and seed. The mask wraps each channel at 256:
// x = 40, y = 20, seed 1 gives red 281 & 255 = 25, green 261 & 255 = 5 and blue 40 ^ 20 = 60. The
// seed shifts red and green only.
QImage noise(int w, int h, int seed)
{
    QImage image(w, h, EffectEngine::Format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 13 + seed) & 255, (x ^ y) & 255));
    return image;
}

// Draws onto the same area image again and again, as each step builds on what the one before it
// left. The step number runs from 0 to steps - 1 and starts over, so the result is an average over
// the whole effect. The step count must not be 0, as it is the divisor.
void EffectStep(benchmark::State &state)
{
    const int effect = int(state.range(0));
    const QImage n = noise(512, 256, 1), o = noise(512, 256, 2);
    QImage area = noise(512, 256, 3);
    const int steps = EffectEngine::stepCount(effect, 512, 256);
    int c = 0;
    for (auto _ : state) {
        EffectEngine::drawStep(effect, area, n, o, c);
        c = (c + 1) % steps;
        benchmark::DoNotOptimize(area.constBits());
    }
    // Anything other than 2 and 14 is labelled as a brush, so another effect added to the
    // arguments may need its own label here.
    state.SetLabel(effect == 2 ? "move" : effect == 14 ? "blinds" : "brush");
}
BENCHMARK(EffectStep)->Arg(2)->Arg(14)->Arg(19);

// The application is created on the first call. Its arguments are static because Qt keeps
// references to them.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_preview";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Eight title players at speed 1 with the brush effects on 256 x 128, for half a second of
// real time, while a 1 ms timer measures how late the event loop runs.
void EightBrushPlayers(benchmark::State &state)
{
    app();
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    IniFile ini(dir.filePath(u"Project.ini"_s));
    for (int a = 1; a <= 8; ++a) {
        const QString section = u"Scr1j1t"_s + QString::number(a);
        // Areas 1 to 8 get the effects 20, 21, 22, 19, 20, 21, 22, 19, so each of the four runs in
        // two players.
        ini.writeInteger(section, u"ScrWay"_s, 19 + (a % 4));
        ini.writeInteger(section, u"CycleSpeed"_s, 0);
        // Two pictures per area, named like Scr1j1t3b2.bmp. The seeds run from 11 to 82 without
        // repeats, so no two pictures are alike.
        for (int k = 1; k <= 2; ++k)
            noise(256, 128, a * 10 + k).save(folder + section + u'b' + QString::number(k) + u".bmp"_s, "BMP");
    }
    double worstDelay = 0, worstJoin = 0, frames = 0;
    for (auto _ : state) {
        // Each run stops its clock, so the next needs a new one. It is declared before the
        // players, which hold a pointer to it, and is therefore destroyed after them.
        PreviewClock clock;
        std::vector<std::unique_ptr<PreviewPlayer>> players;
        int delivered = 0;
        for (int a = 1; a <= 8; ++a) {
            PreviewPlayer::Setup setup{&ini, folder, u"Scr1j1t"_s + QString::number(a), {256, 128}, &clock, {}};
            auto player = std::make_unique<ThreadTitle>(setup);
            PreviewPlayer *p = player.get();
            // With the application as context object, frames signalled from another thread are
            // handled in the event loop's thread. Such a call can still be queued when its player
            // is gone; the QPointer is then null and the call returns without touching the player.
            QObject::connect(p, &PreviewPlayer::frameReady, &app(), [source = QPointer<PreviewPlayer>(p), &delivered] {
                if (!source)
                    return;
                benchmark::DoNotOptimize(source->takeFrame());
                ++delivered;
            });
            player->begin();
            players.push_back(std::move(player));
        }
        QElapsedTimer run, tick;
        run.start();
        tick.start();
        double delay = 0;
        // Keeps the event loop turning for half a second. The delay is the longest single pass in
        // milliseconds, so one slow handler shows up even when the average is low.
        while (run.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            delay = std::max(delay, double(tick.nsecsElapsed()) / 1e6);
            tick.restart();
        }
        QElapsedTimer join;
        join.start();
        // The clock is told to stop before the first wait. The measured time then runs until the
        // last of the eight players has ended.
        clock.requestStop();
        for (auto &p : players) {
            p->requestStop();
            p->wait();
        }
        const double joined = double(join.nsecsElapsed()) / 1e6;
        // The players are destroyed only after each has been waited for. The events left over are
        // handled here, while the counter that the handlers refer to still exists.
        players.clear();
        QCoreApplication::processEvents();
        worstDelay = std::max(worstDelay, delay);
        worstJoin = std::max(worstJoin, joined);
        frames += delivered;
    }
    // Delay and stop time are the worst of all runs, while the frame count is the average per run
    // over all eight players together.
    state.counters["longest_loop_delay_ms"] = worstDelay;
    state.counters["stop_to_joined_ms"] = worstJoin;
    state.counters["frames_shown_per_run"] = frames / double(state.iterations());
}
BENCHMARK(EightBrushPlayers)->Iterations(3)->Unit(benchmark::kMillisecond);

// One mouse event of a drag: the rule and the four keys written in one batch into a project of
// about 5,000 keys.
void DragStepOnLargeProject(benchmark::State &state)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(u"Project.ini"_s));
    {
        IniFile::Batch batch(ini);
        for (int i = 0; i < 1000; ++i) {
            // Spreads the index over screens of 8 programs with 8 areas: i = 77 gives Scr2j2t6.
            // The 1,000 sections reach into screen 16 and hold 5 keys each.
            const QString section = u"Scr"_s + QString::number(i / 64 + 1) + u"j"_s + QString::number(i / 8 % 8 + 1) +
                                    u"t"_s + QString::number(i % 8 + 1);
            for (const QString &key : {u"type"_s, u"left"_s, u"top"_s, u"with"_s, u"heigth"_s})
                ini.writeInteger(section, key, i % 100);
        }
        batch.end();
    }
    const AreaRules::Screen screen{512, 256, false, 0};
    QRect area(10, 10, 60, 30);
    int dx = 1;
    for (auto _ : state) {
        const AreaRules::DragStep step = AreaRules::dragStep(2, area, 0, {60, 30}, dx, 0, screen);
        // The batch groups the four keys, so that one mouse event costs one save of the file
        // instead of four.
        IniFile::Batch batch(ini);
        ini.writeInteger(u"Scr1j1t1"_s, u"top"_s, step.rect.top());
        ini.writeInteger(u"Scr1j1t1"_s, u"left"_s, step.rect.left());
        ini.writeInteger(u"Scr1j1t1"_s, u"with"_s, step.rect.width());
        ini.writeInteger(u"Scr1j1t1"_s, u"heigth"_s, step.rect.height());
        batch.end();
        // The next step starts from the rectangle this one returned, as in a real drag.
        area = step.rect;
        // Turns the drag round near the ends: beyond 400 it goes left, below 20 right, and in
        // between it keeps its direction. Otherwise the area would come to rest at an edge and the
        // steps would stop changing its position.
        dx = area.left() > 400 ? -1 : area.left() < 20 ? 1 : dx;
    }
}
BENCHMARK(DragStepOnLargeProject)->Unit(benchmark::kMicrosecond);

} // namespace
