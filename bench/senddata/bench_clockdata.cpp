// The card data of the clock-family areas made in memory: each glyph maker on a 128 x 64 area with
// every part on, and the clock dial's 181 pictures at 64 x 64 and 256 x 256. The "bytes" counter
// is the data string's length, "wire_ms" its time on a 115200-baud line (10 bits a byte, without
// the frames around the packets).
#include "senddata/clockdata.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace ClockData;

namespace {

// Makes the QGuiApplication once per process, whichever benchmark runs first. Qt keeps referring
// to argc and the argv strings for as long as the application lives, so all three are static; the
// application itself stays alive until the process ends.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench_clockdata";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // The platform is picked in the application's constructor, so the default must be in the
        // environment before that; a value the user has set wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

void report(benchmark::State &state, qsizetype bytes)
{
    state.counters["bytes"] = double(bytes);
    // 11520 bytes x 10 bits / 115200 baud = 1 s, shown as 1000.
    state.counters["wire_ms"] = double(bytes) * 10.0 / 115200.0 * 1000.0;
}

const PackParams Pack{32, 1};

void BM_TimeArea(benchmark::State &state)
{
    ensureApp();
    TimeSettings s;
    s.width = 128;
    s.height = 64;
    s.fixedText = u"北京"_s;
    s.dateFormat = u"20Yy年Mm月Dd日"_s;
    s.weekShown = true;
    s.timeFormat = u"Hh:Nn:Ss"_s;
    // Overwritten by each iteration, so the counter is the size of one area and not a sum over the
    // run; the settings are filled outside the timed loop.
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = makeTimeArea(s).data(Pack).size();
    report(state, bytes);
}
BENCHMARK(BM_TimeArea)->Unit(benchmark::kMillisecond);

void BM_CountdownArea(benchmark::State &state)
{
    ensureApp();
    CountdownSettings s;
    s.width = 128;
    s.height = 64;
    s.fixedText = u"还有"_s;
    s.days = s.hours = s.minutes = s.seconds = true;
    s.targetDate = QDate(2024, 5, 1);
    s.targetTime = QTime(13, 5, 9);
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = makeCountdownArea(s).data(Pack).size();
    report(state, bytes);
}
BENCHMARK(BM_CountdownArea)->Unit(benchmark::kMillisecond);

void BM_SensorArea(benchmark::State &state)
{
    ensureApp();
    SensorSettings s;
    s.width = 128;
    s.height = 64;
    s.kind = SensorKind::Humidity;
    s.caption = u"湿度："_s;
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = makeSensorArea(s).data(Pack).size();
    report(state, bytes);
}
BENCHMARK(BM_SensorArea)->Unit(benchmark::kMillisecond);

void BM_LunarArea(benchmark::State &state)
{
    ensureApp();
    LunarSettings s;
    s.width = 128;
    s.height = 64;
    s.caption = u"农历"_s;
    s.termsShown = s.festivalsShown = true;
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = makeLunarArea(s).data(Pack).size();
    report(state, bytes);
}
BENCHMARK(BM_LunarArea)->Unit(benchmark::kMillisecond);

void BM_DialPictures(benchmark::State &state)
{
    ensureApp();
    DialSettings s;
    // The benchmark's argument, 64 or 256, is the side of the square.
    s.width = s.height = int(state.range(0));
    s.minuteMarks = true;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Assigned, not added, so each iteration starts its sum again: 1 face and 180 hand
        // pictures make the 181, and the counter holds one full set.
        bytes = dialFaceUnit(s, DrawClockDial(s), Pack).size();
        for (int n = 1; n <= 180; ++n)
            bytes += handUnit(DrawClockHands(s, n), Pack).size();
    }
    report(state, bytes);
}
BENCHMARK(BM_DialPictures)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
