// A full send of a 512 x 256 two-colour screen (8 programs of 8 text areas tiling it, two pages
// each) to the fake card in a thread of its own over UDP loopback: wall and GUI-thread CPU time
// per exchange with a card that answers at once, the GUI thread's share of the wall time with a
// card that answers after 5 ms, and the data-making pass of the project alone.
#include "fakecard_programs.h"
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "model/layerlist.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "senddata/makedatapass.h"
#include "senddata/programsender.h"
#include "senddata/screensender.h"
#include "senddata/sendhost.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench_senddata";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Must come before the constructor below, which reads the variable to choose its platform
        // plugin.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// CPU time of the calling thread alone. Time spent blocked or asleep does not count, and two
// readings can be subtracted only if both were taken on the same thread.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A project written into a temporary folder. dir is declared first, so it is destroyed last: the
// folder is removed after ini has gone.
struct Project {
    QTemporaryDir dir;
    std::unique_ptr<IniFile> ini;
    QString folder;

    explicit Project(const QString &ip = {}, quint16 port = 0) { init(ip, port, 1); }
    // `screens` like the first, in a folder below `base`.
    Project(const QString &ip, quint16 port, int screens, const QString &base) : dir(base + u"/bench-XXXXXX"_s)
    {
        // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so several
        // runs can share one base folder.
        init(ip, port, screens);
    }

    // Builds the whole project file as one string, writes it and a single RTF page that all the
    // areas share, and opens the result as ini last.
    void init(const QString &ip, quint16 port, int screens)
    {
        folder = dir.path() + u'/';
        QString text = u"[scrnum]\nscrnum="_s + QString::number(screens) + u'\n';
        QString page;
        for (int i = 0; i < 3; ++i)
            page += u"Sign text 标牌文字 "_s;
        // QFile does not create missing folders, so File must exist before the page is opened for
        // writing.
        QDir().mkpath(folder + u"File"_s);
        QFile f(folder + u"File/p.rtf"_s);
        f.open(QIODevice::WriteOnly);
        // The colour table's first entry is empty, so \cf1 picks the red after it; \fs24 counts
        // half points and gives 12 pt. The text must be GBK bytes, as the RTF carries it raw.
        f.write(("{\\rtf1\\ansi{\\fonttbl{\\f0 SimSun;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1 " +
                 Gbk::encode(page) + "\\par}"));
        f.close();
        for (int s = 1; s <= screens; ++s) {
            const QString scr = u"Scr"_s + QString::number(s);
            text += u'[' + scr + u"]\nname=屏幕1\nScrWidth=512\nScrHeigth=256\nScrColor=1\nactnum=8\n"_s +
                    u"Communicate=1\nFramelength=1024\nIP="_s + ip + u"\nPort="_s + QString::number(port) + u'\n';
            for (int p = 1; p <= 8; ++p) {
                text += u'[' + scr + u'j' + QString::number(p) + u"]\nDnum=8\n"_s;
                for (int a = 1; a <= 8; ++a) {
                    const QString area = scr + u'j' + QString::number(p) + u't' + QString::number(a);
                    // Areas run four to a row: a = 6 gives left 5 % 4 * 128 = 128 and top 5 / 4 *
                    // 128 = 128. Eight of them fill 512 x 256 without overlap.
                    text += u'[' + area + u"]\ntype=2\nNnum=2\nwith=128\nheigth=128\nleft="_s +
                            QString::number((a - 1) % 4 * 128) + u"\ntop="_s + QString::number((a - 1) / 4 * 128) +
                            u'\n';
                    for (int k = 1; k <= 2; ++k)
                        text += u'[' + area + u'n' + QString::number(k) + u"]\ntype=2\ndir=p.rtf\n"_s;
                }
            }
        }
        QFile project(folder + u"Project.ini"_s);
        project.open(QIODevice::WriteOnly);
        project.write(Gbk::encode(text));
        // Closing flushes the buffered text, which has to be on disk before IniFile is given the
        // path.
        project.close();
        ini = std::make_unique<IniFile>(folder + u"Project.ini"_s);
    }
    // Each call sets up a new pass with new renderers but works in the same folder, so a repeated
    // call meets the files of the one before.
    void makeData()
    {
        MakeDataPass pass;
        pass.renderers = MakeDataPass::standardRenderers(*ini, folder);
        pass.run(*ini, folder, 0, 20);
    }
};

// Stands in for the main window towards both the link and the senders. It answers with fixed
// values and shows nothing, so no window work enters the measured times.
class Hosts : public LinkHost, public SendHost {
public:
    Project &project;
    // Not owned. The link needs its host when it is constructed, so this is filled in afterwards;
    // EnableForms dereferences it and must not be called earlier.
    ControllerLink *link = nullptr;
    QString list;
    explicit Hosts(Project &p) : project(p) {}
    IniFile *projectIni() override { return project.ini.get(); }
    int selectedScreen() const override { return 1; }
    QString projectFolder() const override { return project.folder; }
    QString languageName() const override { return u"Chinese"_s; }
    QString programFolder() const override { return project.folder; }
    void setStatusText(int, const QString &) override {}
    QString languageText(const QString &, const QString &builtin) const override { return builtin; }
    void storageFull(const QString &) override {}
    void information(const QString &) override {}
    void layoutMessage(const QString &) override {}
    QString layerLine(int) const override { return LayerList::loadedLine(8); }
    bool usbExporting() const override { return false; }
    void lockForms() override {}
    void EnableForms() override { link->deactivateUdp(); }
    bool checkScreenLayout(int) override { return true; }
    // Reports success without making anything: fullSend has made the data before its loop, which
    // keeps that work out of the send's time.
    bool makeSendData() override { return true; }
    void setKeysEnabled(bool) override {}
    QString &groupSendList() override { return list; }
    // Returns at once, so a wait asked for through the host adds nothing to the wall time.
    void pause(unsigned) override {}
};

// The list belongs to the card's thread, so its size is read there while the caller blocks.
// Calling this from the card's own thread would deadlock.
int exchangesOf(FakeCardThread &card)
{
    int n = 0;
    QMetaObject::invokeMethod(
        card.card(), [&] { n = int(card.card()->received.size()); }, Qt::BlockingQueuedConnection);
    return n;
}

// The card starts first because its address and port go into the project file. Then the data is
// made once, and the loop times nothing but the send.
void fullSend(benchmark::State &state, int replyDelayMs)
{
    ensureApp();
    FakeCardThread card;
    if (!card.start(replyDelayMs)) {
        state.SkipWithError("no UDP port");
        return;
    }
    Project project(card.address(), card.port());
    project.makeData();
    Hosts hosts(project);
    LinkTiming timing;
    ControllerLink link(hosts, SerialPort::instance(), timing);
    hosts.link = &link;
    ProgramSender programs(link, hosts);
    ScreenSender sender(programs, hosts);
    double wall = 0, cpu = 0;
    int exchanges = 0;
    for (auto _ : state) {
        // Asked before the clocks start, and again after they have been read, so the hop to the
        // card's thread is not timed.
        const int before = exchangesOf(card);
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = threadCpuSeconds();
        sender.SendSelectedScreen();
        cpu += threadCpuSeconds() - cpu0;
        wall += double(clock.nsecsElapsed()) * 1e-9;
        exchanges += exchangesOf(card) - before;
        if (!programs.StepOk)
            state.SkipWithError("the send failed");
    }
    state.counters["exchanges_per_send"] = double(exchanges) / double(state.iterations());
    // wall is in seconds: 1.2 s over 600 exchanges gives 2000 us each.
    state.counters["wall_us_per_exchange"] = wall * 1e6 / exchanges;
    state.counters["gui_cpu_us_per_exchange"] = cpu * 1e6 / exchanges;
    state.counters["gui_cpu_share_of_wall"] = cpu / wall;
}

void BM_FullSendCardAnswersAtOnce(benchmark::State &state)
{
    fullSend(state, 0);
}
// Real time is used because much of a send is spent waiting for the card's thread, which this
// thread's CPU time would not show.
BENCHMARK(BM_FullSendCardAnswersAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FullSendCardAnswersAfter5ms(benchmark::State &state)
{
    fullSend(state, 5);
}
// One iteration is enough: the delay alone adds 5 s for every 1000 exchanges.
BENCHMARK(BM_FullSendCardAnswersAfter5ms)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The pass over screens of 8 programs of 8 text areas (two pages each), in a folder on the disk
// the projects live on (QUOR_BENCH_DIR, else the working folder): wall time, the GUI thread's CPU
// time and its share of the wall time (1: bound by its CPU; less: waiting on the disk), frames
// written.
void BM_DataMakingPass(benchmark::State &state)
{
    ensureApp();
    const QByteArray where = qgetenv("QUOR_BENCH_DIR");
    const QString base = where.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(where);
    // No address or port is needed, as nothing is sent. The project is written before the timed
    // loop starts.
    Project project({}, 0, int(state.range(0)), base);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = threadCpuSeconds();
        project.makeData();
        cpu += threadCpuSeconds() - cpu0;
        wall += double(clock.nsecsElapsed()) * 1e-9;
    }
    // Counted once, after the timing. The loop below finds the files that are in the folder after
    // the last pass, not a sum over the passes.
    qint64 frames = 0;
    for (QDirIterator it(project.folder + u"Image"_s, {u"*.bmp"_s}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++frames;
    state.counters["frames"] = double(frames);
    // Each pass is taken to handle every frame once: 6 s of wall time over 3 passes of 400 frames
    // gives 5 ms.
    state.counters["ms_per_frame"] = wall * 1e3 / double(frames * state.iterations());
    state.counters["cpu_share_of_wall"] = cpu / wall;
}
BENCHMARK(BM_DataMakingPass)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
