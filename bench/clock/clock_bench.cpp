// Clock-family areas: the frames of a 1,000-frame 320 x 240 AVI written for an animation area
// (time per frame, peak memory), and one preview tick's redraw of 8 time, dial and countdown
// areas of 256 x 128.
#include "../../tests/areas/clock/clipmaker.h"
#include "areas/clock/cartoonclip.h"
#include "areas/clock/clockkeys.h"
#include "platform/inifile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates the QGuiApplication once per process and leaves it alive to the end, so both benchmarks
// can call this in any order. The argument arrays are static because Qt keeps references to them
// for as long as the application lives.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench_clock";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // This must come before the constructor, which reads the variable. A platform already
        // chosen in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// The figure is a high-water mark that does not fall when memory is released. The difference of
// two readings therefore shows only growth beyond the earlier peak, and is 0 if the work stays
// below it.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_RenderCartoonFrames(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    const QString clip = dir.filePath(u"clip.avi"_s);
    // Each channel wraps at 256, so frame 300 gets (44, 52, 60). Neighbouring frames differ, and
    // the colours repeat after 256 frames.
    const auto frameAt = [](int i) { return solidFrame(320, 240, qRgb(i % 256, (i * 7) % 256, (i * 13) % 256)); };
    if (!makeAvi(clip, 1000, frameAt, AviCodec::RawBgr24, 1, 25)) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    IniFile ini(dir.filePath(u"Project.ini"_s));
    ini.writeString(u"Scr1j1t1"_s, u"dir"_s, clip);
    ini.writeInteger(u"Scr1j1t1"_s, u"CartType"_s, 1);
    const QString out = dir.filePath(u"out"_s) + u"/"_s;
    QDir().mkpath(out);
    // Read after the clip is made, so that memory used for making it belongs to the baseline and
    // not to the growth.
    const long before = peakKilobytes();
    int written = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        written = Cartoon::RenderCartoonFrames(ini, out, u"Scr1j1t1"_s);
    state.counters["frames"] = written;
    // The timer spans all iterations while the frame count is that of the last one, hence the
    // product: two runs of 1,000 frames divide by 2,000.
    state.counters["wall_ms_per_frame"] = double(timer.elapsed()) / (double(written) * double(state.iterations()));
    state.counters["peak_before_MB"] = double(before) / 1024.0;
    state.counters["peak_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_RenderCartoonFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ClockTick(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    IniFile ini(dir.filePath(u"Project.ini"_s));
    for (int a = 1; a <= 8; ++a) {
        const QString sec = u"Scr1j1t%1"_s.arg(a);
        // Areas 1 to 8 get the types 6, 7, 8, 6, 7, 8, 6, 7, so the tick draws three time areas,
        // three dials and two countdowns.
        ini.writeInteger(sec, u"type"_s, 6 + (a - 1) % 3);
        ini.writeInteger(sec, u"with"_s, 256);
        ini.writeInteger(sec, u"heigth"_s, 128);
        ini.writeString(sec, u"dir"_s, u"北京"_s);
    }
    // Taken once, so that every iteration draws the same moment and does the same work.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        for (int a = 1; a <= 8; ++a) {
            const QString sec = u"Scr1j1t%1"_s.arg(a);
            // The size and the settings are read from the project inside the timed loop, so a
            // tick's time includes the key lookups as well as the drawing.
            const QSize size = ClockKeys::areaSize(ini, sec);
            QImage picture;
            switch (ini.readInteger(sec, u"type"_s, 0)) {
            case 6:
                picture = renderTimeArea(size, ClockKeys::timeArea(ini, sec, ClockKeys::Defaults::Preview), now);
                break;
            case 7:
                picture =
                    renderPlateArea(size, ClockKeys::plateArea(ini, sec, ClockKeys::Defaults::Preview), now.time());
                break;
            default:
                picture = renderCountdownArea(size, ClockKeys::countdownArea(ini, sec, now), now);
                break;
            }
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

} // namespace
