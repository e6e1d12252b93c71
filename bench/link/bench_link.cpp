// Frame building and reply parsing in bytes per second, and one request with its reply over UDP
// loopback against the fake card.
#include "fakecard.h"
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "link/replyparser.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_link";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

void BM_MakeFrame(benchmark::State &state)
{
    const QByteArray data(state.range(0), 'x');
    for (auto _ : state) {
        QByteArray frame = Protocol::buildFrame(data, 1, 26);
        benchmark::DoNotOptimize(frame);
    }
    state.SetBytesProcessed(state.iterations() * (data.size() + 24));
}
BENCHMARK(BM_MakeFrame)->Arg(16)->Arg(256)->Arg(1024);

void BM_ReplyParser(benchmark::State &state)
{
    const QByteArray frame = FakeCard::replyFrame(1, 5026, QByteArray(state.range(0), 'x'));
    ReplyParser parser;
    for (auto _ : state) {
        parser.reset();
        parser.feed(frame);
        benchmark::DoNotOptimize(parser.RecvState);
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_ReplyParser)->Arg(16)->Arg(199)->Arg(1000);

class Host : public LinkHost {
public:
    IniFile *ini = nullptr;
    IniFile *projectIni() override { return ini; }
};

void BM_UdpExchange(benchmark::State &state)
{
    app();
    QTemporaryDir dir;
    IniFile ini(dir.filePath(u"Project.ini"_s));
    FakeCard card;
    if (!card.listenUdp()) {
        state.SkipWithError("cannot bind 127.0.0.2");
        return;
    }
    ini.writeInteger(u"Scr1"_s, u"Communicate"_s, 1);
    ini.writeString(u"Scr1"_s, u"IP"_s, card.udpAddress());
    ini.writeString(u"Scr1"_s, u"Port"_s, QString::number(card.udpPort()));
    Host host;
    host.ini = &ini;
    LinkTiming timing;
    ControllerLink link(host, SerialPort::instance(), timing);
    const QByteArray frame = link.MakeFrame(u"S1,"_s, 1, 20);
    for (auto _ : state) {
        link.SendAndWait(frame, 1, 5020);
        if (!link.receive().complete()) {
            state.SkipWithError("no reply");
            break;
        }
    }
}
BENCHMARK(BM_UdpExchange)->Unit(benchmark::kMicrosecond);

// What a request costs the program before and after the wire: the frame, the screen's keys and the
// packet size read from the project file, three transmissions to a serial line that is not open
// and three waits of 0 s. The project file holds a real project's sections around the screen's.
// (Command 24: a data packet's first wait would be the long one.)
void BM_RequestWithoutWire(benchmark::State &state)
{
    app();
    QTemporaryDir dir;
    IniFile ini(dir.filePath(u"Project.ini"_s));
    {
        IniFile::Batch batch(ini);
        for (int s = 1; s <= 20; ++s) {
            const QString scr = u"Scr"_s + QString::number(s);
            for (const auto &[key, value] : {std::pair{u"name"_s, u"屏幕"_s},
                                             {u"Communicate"_s, u"0"_s},
                                             {u"Comm"_s, u"7"_s},
                                             {u"DalyTime"_s, u"0"_s},
                                             {u"CardAddress"_s, u"1"_s},
                                             {u"Framelength"_s, u"256"_s},
                                             {u"ScrWidth"_s, u"512"_s},
                                             {u"ScrHeigth"_s, u"256"_s},
                                             {u"actnum"_s, u"8"_s}})
                ini.writeString(scr, key, value);
            for (int p = 1; p <= 8; ++p)
                ini.writeString(scr + u'j' + QString::number(p), u"Dnum"_s, u"8"_s);
        }
    }
    class SelectingHost : public Host {
    public:
        int selectedScreen() const override { return 1; }
    } host;
    host.ini = &ini;
    LinkTiming timing;
    ControllerLink link(host, SerialPort::instance(), timing);
    const QString packet(256, u'x');
    for (auto _ : state) {
        const ControllerLink::Reply reply = link.request(packet, 1, 24);
        benchmark::DoNotOptimize(reply.complete);
    }
}
BENCHMARK(BM_RequestWithoutWire)->Unit(benchmark::kMicrosecond);

} // namespace
