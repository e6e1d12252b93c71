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

} // namespace
