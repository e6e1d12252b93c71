// The wizard's data side: the clock dial's 181 pictures drawn, packed and cut into packets (a link
// that accepts at once) at 64 x 64 and 256 x 256, and the text frames of a 2,000-character title
// at 192 x 64, in memory and written as frame files. "bytes" is the dial's data, "frames" the
// title's frame count.
#include "platform/inifile.h"
#include "wizard/wizardclockdata.h"
#include "wizard/wizardini.h"
#include "wizard/wizardtextframes.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each benchmark calls this first. The first call builds the application, and later calls find the
// instance and do nothing.
void ensureApp()
{
    // Static because QGuiApplication keeps references to argc and argv for as long as it lives,
    // which here is until the process ends.
    static int argc = 1;
    static char name[] = "bench_wizarddata";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Has to be set before the constructor, which picks the platform plugin. A value already
        // in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Answers each request at once with the code its caller expects, so the timing holds no line or
// card delay.
class AcceptingLink : public WizardDataLink {
public:
    qsizetype bytes = 0;
    Reply request(const QByteArray &data, int, int, int, int expectedCode) override
    {
        bytes += data.size();
        Reply r;
        r.sent = r.complete = true;
        r.code = expectedCode;
        r.status = '0';
        return r;
    }
    int delayWaitMs() const override { return 1000; }
};

void BM_DialPictures(benchmark::State &state)
{
    ensureApp();
    const int side = int(state.range(0));
    QTemporaryDir dir;
    const WizardFiles files(dir.path(), dir.path());
    IniFile ini(dir.filePath(u"wizard.ini"_s));
    // The settings are written before the loop, so this is not timed.
    ini.writeInteger(u"Scan2"_s, u"type"_s, 7);
    ini.writeInteger(u"Scan2"_s, u"sjwidth"_s, side);
    ini.writeInteger(u"Scan2"_s, u"sjheight"_s, side);
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A new link for each iteration keeps the count to one send's data instead of a running
        // sum.
        AcceptingLink link;
        benchmark::DoNotOptimize(WizardData::SendClockArea(link, ini, files, 1, 1, 1, 3, 1).ok);
        bytes = link.bytes;
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DialPictures)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

QString longTitle(const QString &folder)
{
    QString text;
    // 25 UTF-16 units, so 80 copies make exactly 2,000; truncate only matters if the sample's
    // length changes.
    const QString sample = u"欢迎光临本店，新品上市全场八折 Welcome! "_s;
    while (text.size() < 2000)
        text += sample;
    text.truncate(2000);
    QTextDocument doc;
    doc.setPlainText(text);
    const QString path = folder + u"/字幕1.rtf"_s;
    RichText::save(doc, path);
    return path;
}

void BM_TextFramesInMemory(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    // The title is saved and read back once, outside the loop, so only textFrames is timed.
    const std::vector<RichText::Char> chars = WizardText::textCharacters(longTitle(dir.path()), 42, false);
    qsizetype frames = 0;
    for (auto _ : state)
        frames = WizardText::textFrames(chars, {192, 64, 64, 42}).size();
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_TextFramesInMemory)->Unit(benchmark::kMillisecond);

void BM_RenderTextFrames(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    const QString rtf = longTitle(dir.path());
    const QString folder = dir.filePath(u"zimu1"_s);
    QDir().mkpath(folder);
    int frames = 0;
    // Takes the path of the title, not its characters, so whatever reading the call does is timed
    // along with the frame files.
    for (auto _ : state)
        frames = WizardText::RenderTextFrames(rtf, folder, u"字幕1"_s, {192, 64, 64, 42}, false);
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_RenderTextFrames)->Unit(benchmark::kMillisecond);

} // namespace
