// Sending and waiting over UDP and a pseudo-terminal against the fake card, the three sends, the
// USB recording and the refusal of a second request while one waits.
#include "link/screencommand.h"
#include "link/singlecommands.h"
#include "fakecard_programs.h"
#include "linkfixture.h"
#include "platform/udpport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using B = FakeCard::Behaviour;

class LinkOver : public LinkFixture, public ::testing::WithParamInterface<Transport> {};

TEST_P(LinkOver, ScreenOffAnswered)
{
    use(GetParam());
    SingleCommands commands(*link);
    EXPECT_TRUE(commands.ScreenOff(1));
    EXPECT_FALSE(card.screenOn);
    EXPECT_EQ(card.count(20), 1);
    EXPECT_EQ(host.panels[2], u"关闭显示屏成功！"_s);
    EXPECT_EQ(host.panel2History.first(), u"正在发送关闭显示屏■■■■■■"_s);
}

TEST_P(LinkOver, ThreeSendsOnRefusalWrongCodeSilenceAndBadChecksum)
{
    use(GetParam());
    SingleCommands commands(*link);
    for (B behaviour : {B::Refuse, B::WrongCode, B::Silent, B::BadChecksum}) {
        SCOPED_TRACE(int(behaviour));
        card.received.clear();
        card.setBehaviour(22, behaviour);
        EXPECT_FALSE(commands.SaveDisplayParams(1));
        EXPECT_EQ(sentNow(22), 3);
        EXPECT_EQ(host.panels[2], u"保存显示参数失败！"_s);
    }
}

TEST_P(LinkOver, OddButValidRepliesAreTaken)
{
    use(GetParam());
    SingleCommands commands(*link);
    for (B behaviour : {B::Split, B::TwoFrames, B::LowerCaseChecksum}) {
        SCOPED_TRACE(int(behaviour));
        card.received.clear();
        card.setBehaviour(24, behaviour);
        EXPECT_TRUE(commands.ClearPrograms(1));
        EXPECT_EQ(sentNow(24), 1);
    }
}

TEST_P(LinkOver, RefusedOnceThenAcceptedTakesTheSecondReply)
{
    use(GetParam());
    card.setBehaviour(20, B::Refuse, 1);
    EXPECT_TRUE(SingleCommands(*link).ScreenOn(1));
    EXPECT_EQ(card.count(20), 2);
}

TEST_P(LinkOver, StorageFullIsAFailureWithoutResend)
{
    use(GetParam());
    card.setBehaviour(24, B::Full);
    EXPECT_FALSE(SingleCommands(*link).ClearPrograms(1));
    EXPECT_EQ(sentNow(24), 1);
}

TEST_P(LinkOver, SecondRequestWhileOneWaitsIsRefused)
{
    use(GetParam());
    SingleCommands commands(*link);
    int nested = -1;
    bool nestedReset = true;
    QObject::connect(&card, &FakeCard::requestTaken, &card, [&](int command) {
        if (command != 20 || nested != -1)
            return;
        nestedReset = link->ResetReceive();
        nested = commands.ClearPrograms(1) ? 1 : 0;
    });
    EXPECT_TRUE(commands.ScreenOff(1));
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(nestedReset);
    EXPECT_EQ(sentNow(24), 0);
    EXPECT_EQ(card.count(20), 1);
}

// The three frames are on the line when the command returns, before any event loop runs (a
// serial port flushes each frame as it writes it).
TEST_P(LinkOver, ZeroWaitSendsThreeTimesAtOnce)
{
    use(GetParam());
    setKey(1, u"DalyTime"_s, u"0"_s);
    EXPECT_FALSE(SingleCommands(*link).ScreenOn(1));
    EXPECT_EQ(sentNow(20), 3);
    EXPECT_EQ(timing.waits(), (QList<LinkTiming::Wait>(3, LinkTiming::Wait{0, false, false, 0})));
    // ...and a frame written just before the port closes is not lost either.
    if (GetParam() == Transport::Serial) {
        EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
        link->CloseCommPort(1);
        EXPECT_EQ(sentNow(20), 6);
    }
}

// A wait ends when its reply condition holds, else after its passes; a bad checksum, a wrong
// code or a refusal never ends one early, a split reply does.
TEST_P(LinkOver, WaitsEndOnlyOnACompleteReply)
{
    use(GetParam());
    SingleCommands commands(*link);
    const LinkTiming::Wait full{3000, false, false, LinkTiming::DefaultPasses};
    card.setBehaviour(22, B::BadChecksum);
    EXPECT_FALSE(commands.SaveDisplayParams(1));
    EXPECT_EQ(timing.waits(), QList<LinkTiming::Wait>(3, full));

    timing.clearWaits();
    card.setBehaviour(22, B::Split);
    EXPECT_TRUE(commands.SaveDisplayParams(1));
    ASSERT_EQ(timing.waits().size(), 1);
    EXPECT_TRUE(timing.waits()[0].ended);
    EXPECT_EQ(timing.waitMs(), QList<unsigned>{3000});
}

// Work given to a request runs once, after its first transmission and before its reply is read
// (also when the request goes out again); a request that sends nothing runs none.
TEST_P(LinkOver, WorkOnTheWireRunsOnceBeforeTheReply)
{
    use(GetParam());
    int runs = 0;
    bool replyRead = true;
    const auto work = [&] {
        ++runs;
        replyRead = link->receive().complete() || !card.received.isEmpty();
    };
    card.setBehaviour(20, B::Refuse, 1);
    EXPECT_TRUE(link->request(u"S1,"_s, 1, 20, false, work).accepted(5020));
    EXPECT_EQ(card.count(20), 2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(replyRead);

    setKey(1, u"CardAddress"_s, u"12345"_s);
    EXPECT_FALSE(link->request(u"S1,"_s, 1, 20, false, work).sent);
    setKey(1, u"CardAddress"_s, u"1"_s);
    // A request from a handler while one waits is refused before it sends.
    QObject::connect(&card, &FakeCard::requestTaken, &card, [&](int command) {
        if (command == 24) {
            EXPECT_FALSE(link->request(u"S1,"_s, 1, 20, false, work).sent);
        }
    });
    EXPECT_TRUE(link->request(u"DCLEAN,"_s, 1, 24).accepted(5024));
    EXPECT_EQ(runs, 1);
}

// Work beside the next request runs once, with the next request that goes out: before it over
// UDP (a paint there would hold up the reply), after it is on a serial line (the paint then
// hides behind the line), with the request's own work after it. A refused request drops it.
TEST_P(LinkOver, WorkBesideTheNextRequestRunsBeforeUdpAndOnTheSerialLine)
{
    use(GetParam());
    const bool serial = GetParam() == Transport::Serial;
    QStringList order;
    int onLineThen = -1;
    link->besideNextRequest([&] {
        order.append(u"beside"_s);
        onLineThen = sentNow(20);
    });
    EXPECT_TRUE(link->request(u"S1,"_s, 1, 20, false, [&] { order.append(u"wire"_s); }).accepted(5020));
    EXPECT_EQ(order, QStringList({u"beside"_s, u"wire"_s}));
    EXPECT_EQ(onLineThen, serial ? 1 : 0);
    // Once only.
    EXPECT_TRUE(link->request(u"S1,"_s, 1, 20).accepted(5020));
    EXPECT_EQ(order.size(), 2);

    link->besideNextRequest([&] { order.append(u"dropped"_s); });
    setKey(1, u"CardAddress"_s, u"12345"_s);
    EXPECT_FALSE(link->request(u"S1,"_s, 1, 20).sent);
    setKey(1, u"CardAddress"_s, u"1"_s);
    EXPECT_TRUE(link->request(u"S1,"_s, 1, 20).accepted(5020));
    EXPECT_EQ(order.size(), 2);
}

// A "CardAddress" outside 0..9999 builds no frame: nothing goes out (on a shared serial line it
// would reach another sign) and the command reports its failure.
TEST_P(LinkOver, DamagedCardAddressSendsNothing)
{
    use(GetParam());
    for (const QString &address : {u"12345"_s, u"-3"_s}) {
        SCOPED_TRACE(address.toStdString());
        setKey(1, u"CardAddress"_s, address);
        EXPECT_TRUE(link->MakeFrame(u"S0,"_s, 1, 20).isEmpty());
        EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
        EXPECT_EQ(host.panels[2], u"关闭显示屏失败！"_s);
        EXPECT_FALSE(link->SendAndWait(QByteArray(), 1, 5020));
    }
    EXPECT_EQ(sentNow(20), 0);
    EXPECT_TRUE(card.screenOn);
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkOver, ::testing::Values(Transport::Udp, Transport::Serial), transportName);

TEST_F(LinkFixture, UdpIgnoresRepliesFromAnotherPort)
{
    useUdp();
    card.setBehaviour(20, B::OtherPort);
    EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(sentNow(20), 3);
}

TEST_F(LinkFixture, UdpSendToManyGoesToTheTarget)
{
    useUdp();
    setKey(1, u"IP"_s, u"127.0.0.9"_s);
    host.sendToAll = true;
    host.targetIP = card.udpAddress();
    host.targetPort = QString::number(card.udpPort());
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(link->PeerIP, card.udpAddress());
}

TEST_F(LinkFixture, UdpBadPortFailsQuietlyAndUnlocksTheSettings)
{
    useUdp();
    for (const QString &port : {u"50x0"_s, u"0"_s, u"70000"_s}) {
        setKey(1, u"Port"_s, port);
        host.unlocks = 0;
        EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
        EXPECT_EQ(host.unlocks, 1);
        EXPECT_EQ(link->receive().RecvState, ReplyParser::RecvIdle);
        EXPECT_TRUE(link->ReplyText().isEmpty());
    }
    EXPECT_TRUE(card.received.isEmpty());
}

// A request reads its screen's section once, with the project file's rules: names in any case,
// the first of two equal keys, hexadecimal numbers.
TEST_F(LinkFixture, ScreenKeysAreReadAsTheProjectFileReadsThem)
{
    ASSERT_TRUE(card.listenUdp());
    card.address = 2;
    dir.write(u"Project.ini"_s, "[scr1]\r\nCOMMUNICATE=1\r\nip=" + card.udpAddress().toLatin1() +
                                    "\r\nPORT=" + QByteArray::number(card.udpPort()) +
                                    "\r\nPort=1\r\ndalytime=0x2\r\ncardaddress=0x2\r\n");
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(sentNow(20), 1);
    EXPECT_EQ(timing.waitMs(), QList<unsigned>{2000});

    // Changed between two requests, on disk or through the program: the next request follows.
    dir.write(u"Project.ini"_s, "[scr1]\r\nCOMMUNICATE=1\r\nip=" + card.udpAddress().toLatin1() + "\r\nPORT=" +
                                    QByteArray::number(card.udpPort()) + "\r\ndalytime=0x3\r\ncardaddress=0x2\r\n");
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(timing.waitMs().last(), 3000u);
    setKey(1, u"DalyTime"_s, u"4"_s);
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(timing.waitMs().last(), 4000u);
    setKey(1, u"CardAddress"_s, u"3"_s);
    EXPECT_FALSE(SingleCommands(*link).ScreenOff(1)); // the card at 2 does not answer for 3
}

TEST_F(LinkFixture, UdpPortInUseFailsQuietly)
{
    useUdp();
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0)); // bound without sharing
    setKey(1, u"Port"_s, QString::number(holder.localPort()));
    EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(host.unlocks, 1);
    EXPECT_EQ(link->UdpError, u"The bound address is already in use"_s);
}

// An address is read in every form a screen's address was ever accepted in, and only in those.
TEST(UdpAddressTest, ReadsTheDottedForms)
{
    const struct {
        const char16_t *text;
        const char16_t *address; // nullptr: no address
    } cases[] = {{u"192.168.1.10", u"192.168.1.10"}, {u" 192.168.1.10 ", u"192.168.1.10"},
                 {u"192.168.1", u"192.168.0.1"},     {u"127.1", u"127.0.0.1"},
                 {u"0x7f.0.0.1", u"127.0.0.1"},      {u"010.0.0.1", u"8.0.0.1"},
                 {u"4294967295", u"255.255.255.255"}, {u"1.2.3.4x", nullptr},
                 {u"256.1.1.1", nullptr},            {u"1..2.3", nullptr},
                 {u"1.2.3.4.5", nullptr},            {u"", nullptr},
                 {u"::1", nullptr},                  {u"1.2.3.4 5", nullptr}};
    for (const auto &c : cases) {
        const std::optional<UdpAddress> read = UdpAddress::parse(QString::fromUtf16(c.text));
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ASSERT_EQ(read.has_value(), c.address != nullptr);
        if (read) {
            EXPECT_EQ(read->toString(), QString::fromUtf16(c.address));
        }
    }
}

// Each datagram waiting is handed on with its sender, a long one cut to 1024 bytes, whether the
// event loop or a wait without it reads it.
TEST(UdpAddressTest, PortHandsOnEveryDatagramWithItsSender)
{
    // The address this process's ports bind (a loopback address of its own once a card listened).
    const quint32 bound = SystemUdpPort::bindAddress().toIPv4();
    const QHostAddress here = bound ? QHostAddress(bound) : QHostAddress(QHostAddress::LocalHost);
    QUdpSocket finder; // an unused port of that address
    ASSERT_TRUE(finder.bind(here, 0));
    const quint16 local = finder.localPort();
    finder.close();
    SystemUdpPort port;
    port.setLocalPort(local);
    QString error;
    ASSERT_TRUE(port.activate(&error)) << error.toStdString();
    QList<std::tuple<QByteArray, QString, quint16>> received;
    QObject::connect(&port, &UdpPort::datagramReceived, [&](const QByteArray &data, UdpAddress from, quint16 fromPort) {
        received.append({data, from.toString(), fromPort});
    });
    const auto waitUntil = [](const std::function<bool()> &done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    };
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    probe.writeDatagram(QByteArray("first"), here, local);
    probe.writeDatagram(QByteArray(1500, 'x'), here, local);
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 2; }));
    EXPECT_EQ(received[0], std::make_tuple(QByteArray("first"), u"127.0.0.1"_s, probe.localPort()));
    EXPECT_EQ(std::get<0>(received[1]), QByteArray(1024, 'x'));
    // And one sent back to the probe.
    ASSERT_TRUE(port.send(QByteArray("back"), *UdpAddress::parse(u"127.0.0.1"_s), probe.localPort(), &error));
    ASSERT_TRUE(waitUntil([&] { return probe.hasPendingDatagrams(); }));
    EXPECT_EQ(probe.receiveDatagram().data(), QByteArray("back"));
    // Waited for without the event loop: none in time, then one as it comes.
    EXPECT_FALSE(port.waitForDatagram(5));
    probe.writeDatagram(QByteArray("straight"), here, local);
    ASSERT_TRUE(port.waitForDatagram(5000));
    EXPECT_EQ(received.last(), std::make_tuple(QByteArray("straight"), u"127.0.0.1"_s, probe.localPort()));
    port.deactivate();
    EXPECT_FALSE(port.isActive());
}

// A card on the network that answers at once: its reply is read straight from the socket, so that
// no event of the windows is handled between the reply and the next request; this holds in the
// tests' timing as in the program's. Once the event loop has not run for 10 ms, a request first
// gives it a pass. Each request here goes on only once the card's reply waits on the socket.
TEST_F(LinkFixture, UdpRepliesThatComeAtOnceAreReadWithoutTheEventLoop)
{
    FakeCardThread quick;
    ASSERT_TRUE(quick.start(0));
    setKey(1, u"Communicate"_s, u"1"_s);
    setKey(1, u"IP"_s, quick.address());
    setKey(1, u"Port"_s, QString::number(quick.port()));
    QSemaphore answered; // released in the card's thread once its reply is sent
    QObject::connect(
        quick.card(), &FakeCard::requestTaken, quick.card(), [&answered] { answered.release(); }, Qt::DirectConnection);
    const auto replyWaits = [&answered] { EXPECT_TRUE(answered.tryAcquire(1, 60000)); };
    int handled = 0;
    using W = LinkTiming::Wait;
    const struct {
        const char *name;
        double scale;    // 1000: the pass is due after 10 s, never within a request here
        int sleepMs;     // the event loop has not run for this long when the request starts
        int handledInIt; // events handled during the request
    } cases[] = {{"loop just ran", 1000.0, 0, 0}, {"loop idle past the pass interval", 1.0, 20, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) {
            timing.setScale(c.scale);
            QCoreApplication::processEvents();
            handled = 0;
            QTimer::singleShot(0, link.get(), [&handled] { ++handled; });
            QThread::msleep(c.sleepMs);
            timing.clearWaits();
            const ControllerLink::Reply reply = link->request(u"S0,"_s, 1, 20, false, replyWaits);
            EXPECT_TRUE(reply.complete);
            EXPECT_EQ(handled, c.handledInIt);
            // The reply had come before the wait: it ran no event pass.
            EXPECT_EQ(timing.waits(), (QList<W>{W{3000, false, true, 0}}));
            settle(1);
            EXPECT_EQ(handled, 1);
        }
    }
}

// A screen whose address is a broadcast address: the request goes out like any other.
TEST_F(LinkFixture, UdpRequestToABroadcastAddressGoesOut)
{
    QUdpSocket listener; // what every card on the loopback network hears
    ASSERT_TRUE(listener.bind(QHostAddress(u"127.255.255.255"_s), 0, QAbstractSocket::ShareAddress));
    setKey(1, u"Communicate"_s, u"1"_s);
    setKey(1, u"IP"_s, u"127.255.255.255"_s);
    setKey(1, u"Port"_s, QString::number(listener.localPort()));
    EXPECT_TRUE(link->request(u"S0,"_s, 1, 20, true).sent);
    EXPECT_EQ(link->UdpError, QString());
    EXPECT_EQ(host.udpErrors, QStringList());
    ASSERT_TRUE(listener.hasPendingDatagrams());
    EXPECT_EQ(listener.receiveDatagram().data(), link->MakeFrame(u"S0,"_s, 1, 20));
}

TEST_F(LinkFixture, SendOnceReportsOnlyTheErrorOfItsOwnSend)
{
    useUdp();
    setKey(1, u"Port"_s, u"70000"_s);
    EXPECT_TRUE(link->SendOnce(link->MakeFrame(u"P,D,V,p,"_s, 1, 1), 1));
    EXPECT_FALSE(link->UdpError.isEmpty());
    useSerial();
    EXPECT_TRUE(link->SendOnce(link->MakeFrame(u"P,D,V,p,"_s, 1, 1), 1));
    EXPECT_TRUE(link->UdpError.isEmpty());
    EXPECT_EQ(card.count(1), 1);
}

// The 5 s pause follows the first wait of the next UDP request, once.
TEST_F(LinkFixture, WaitAfterFirstSendPausesOnce)
{
    useUdp();
    card.setBehaviour(20, B::Silent, 1);
    host.waitAfterFirstSend = true;
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_FALSE(host.waitAfterFirstSend);
    using W = LinkTiming::Wait;
    EXPECT_EQ(timing.waits(), (QList<W>{{3000, false, false, LinkTiming::DefaultPasses},
                                        {5000, true, false, 0},
                                        W{3000, false, true, timing.waits().value(2).passes}}));
    timing.clearWaits();
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(timing.waits().size(), 1);
}

TEST_F(LinkFixture, UsbRecordingSendsNothingAndNumbersRecordsFromZero)
{
    useUdp();
    setKey(1, u"CardAddress"_s, u"5"_s);
    host.usb = true;
    link->FrameLength = 333;
    setKey(1, u"Framelength"_s, u"512"_s);
    SingleCommands commands(*link);
    EXPECT_TRUE(commands.ScreenOff(1));
    EXPECT_TRUE(commands.ClearPrograms(1));
    EXPECT_TRUE(commands.ReadOnOffSchedule(1));
    EXPECT_EQ(commands.ReadLevelBigL(1), 0);
    card.takeWaiting();
    EXPECT_TRUE(card.received.isEmpty());
    EXPECT_TRUE(timing.waits().isEmpty());
    ASSERT_EQ(host.usbLines.size(), 4);
    EXPECT_EQ(host.usbLines[0], QByteArray("PHEAD00000027QZB9999000000200003S0,QZEB5PTAIL"));
    EXPECT_TRUE(host.usbLines[1].startsWith("PHEAD00010031QZB9999"));
    EXPECT_EQ(link->UsbRecordSeq, 4);
    EXPECT_EQ(link->FrameLength, 333);
}

TEST_F(LinkFixture, FrameDestinationIsTheCardAddress)
{
    setKey(1, u"CardAddress"_s, u"12"_s);
    EXPECT_EQ(link->MakeFrame(u"S1,"_s, 1, 20).mid(3, 4), QByteArray("0012"));
    EXPECT_EQ(link->MakeFrame(u"S1,"_s, 2, 20).mid(3, 4), QByteArray("0001"));
    host.usb = true;
    EXPECT_EQ(link->MakeFrame(u"S1,"_s, 1, 20).mid(3, 4), QByteArray("9999"));
}

TEST_F(LinkFixture, FrameLengthComesFromTheSelectedScreen)
{
    useUdp();
    setKey(2, u"Framelength"_s, u"512"_s);
    setKey(1, u"Framelength"_s, u"64"_s);
    host.selected = 2;
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(link->FrameLength, 512);
    setKey(2, u"Framelength"_s, u"0"_s); // no usable size: kept
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(link->FrameLength, 512);
}

// The first data packet of a screen send waits 15000 ms once; every other wait is "DalyTime".
TEST_F(LinkFixture, LongWaitOnceForTheFirstDataPacketOverSerial)
{
    useSerial();
    setKey(1, u"DalyTime"_s, u"2"_s);
    card.setBehaviour(26, B::Silent);
    link->LongWaitUsed = false;
    link->request(u"x"_s, 1, 26);
    link->request(u"x"_s, 1, 26);
    EXPECT_TRUE(link->LongWaitUsed);
    EXPECT_EQ(link->ExpectedCodeText, u"5026"_s);
    EXPECT_EQ(timing.waitMs(), (QList<unsigned>{15000, 2000, 2000, 2000, 2000, 2000}));
}

// A serial library that records what the link asks of it.
class RecordingSerial : public SerialPort {
public:
    int openResult = Ok;
    int closeResult = Ok;
    QList<int> bauds;
    QList<int> opened, closed, written; // port numbers, in order
    int open(int port) override
    {
        opened.append(port);
        return openResult;
    }
    int close(int port) override
    {
        closed.append(port);
        return closeResult;
    }
    int setBaud(int, int code, int mode) override
    {
        bauds.append(code);
        return mode == Line8N1 ? Ok : Failed;
    }
    int setReceiveCallback(int, ReceiveCallback, int) override { return Ok; }
    int bytesQueued(int) override { return 0; }
    int readByte(int) override { return -1; }
    int write(int port, QByteArrayView) override
    {
        written.append(port);
        return 0;
    }
};

TEST_F(LinkFixture, OpenAndCloseReportInPanelOne)
{
    RecordingSerial serial;
    ControllerLink own(host, serial, timing);
    setKey(1, u"Comm"_s, u"2"_s);
    setKey(1, u"Baud"_s, u"7"_s);
    own.OpenCommPort(1);
    EXPECT_TRUE(own.CommOpen);
    EXPECT_EQ(host.panels[1], u"串口3打开成功！"_s);
    setKey(1, u"Baud"_s, u"0"_s);
    own.OpenCommPort(1);
    EXPECT_EQ(serial.bauds, (QList<int>{16, 12}));

    serial.openResult = SerialPort::InUseOrMissing;
    own.OpenCommPort(1);
    EXPECT_FALSE(own.CommOpen);
    EXPECT_EQ(host.panels[1], u"串口3已经被其他程序占用或者串口不存在！"_s);
    serial.openResult = SerialPort::BadPort;
    own.OpenCommPort(1);
    EXPECT_EQ(host.panels[1], u"串口3打开失败！"_s);

    serial.openResult = SerialPort::Ok;
    own.OpenCommPort(1);
    serial.closeResult = SerialPort::Failed;
    own.CloseCommPort(1);
    EXPECT_FALSE(own.CommOpen);
    EXPECT_EQ(host.panels[1], u"串口3关闭失败！"_s);
}

TEST_F(LinkFixture, OpenSyncsTheBaudListWhenAsked)
{
    RecordingSerial serial;
    ControllerLink own(host, serial, timing);
    setKey(1, u"Baud"_s, u"2"_s);
    host.syncTo = 2;
    own.OpenCommPort(1);
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"Baud"_s, -9), 2);
    EXPECT_EQ(serial.bauds, QList<int>{14});
}

TEST_F(LinkFixture, SerialPortMapIsStable)
{
    EXPECT_EQ(SerialPortMap::deviceFor(1), u"/dev/ttyS0"_s);
    EXPECT_EQ(SerialPortMap::deviceFor(5), u"/dev/ttyUSB0"_s);
    EXPECT_EQ(SerialPortMap::deviceFor(13), u"/dev/ttyACM0"_s);
    EXPECT_TRUE(SerialPortMap::deviceFor(21).isEmpty());
    SerialPortMap::setDevice(TestPort, u"/dev/pts/77"_s);
    EXPECT_EQ(SerialPortMap::portFor(u"/dev/pts/77"_s), TestPort);
}

// The link closes the port it opened, whichever screen asks; a command for another serial screen
// lets that port go and opens its own before it writes.
TEST_F(LinkFixture, ClosesThePortItOpenedAndOpensTheScreensOwn)
{
    RecordingSerial serial;
    ControllerLink own(host, serial, timing);
    setKey(1, u"Comm"_s, u"0"_s);
    setKey(2, u"Comm"_s, u"1"_s);
    setKey(1, u"DalyTime"_s, u"0"_s);
    own.OpenCommPort(2);
    own.CloseCommPort(1);
    EXPECT_EQ(serial.closed, QList<int>{2});
    EXPECT_EQ(host.panels[1], u"串口2关闭成功！"_s);

    own.OpenCommPort(2);
    serial.closed.clear();
    EXPECT_EQ(ScreenCommand::run(own, ini(), 1, [&] { SingleCommands(own).ScreenOff(1); }),
              ScreenCommand::Outcome::Done);
    EXPECT_EQ(serial.opened, (QList<int>{2, 2, 1}));
    EXPECT_EQ(serial.written, (QList<int>{1, 1, 1}));
    EXPECT_EQ(serial.closed, (QList<int>{2, 1}));
    EXPECT_FALSE(own.CommOpen);
}

// A command started from a handler while another request waits touches nothing: no status
// text, the UDP link stays on and the serial port stays open for the request that waits.
TEST_P(LinkOver, CommandRefusedWhileOneWaitsTouchesNothing)
{
    use(GetParam());
    std::optional<ScreenCommand::Outcome> nested;
    QStringList panelsDuring;
    bool udpOn = false;
    QObject::connect(&card, &FakeCard::requestTaken, &card, [&](int) {
        if (nested)
            return;
        const QStringList before = host.panel2History;
        nested = ScreenCommand::run(*link, ini(), 1, [&] { SingleCommands(*link).ScreenOn(1); });
        panelsDuring = host.panel2History.mid(before.size());
        udpOn = link->udp().isActive();
    });
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, ScreenCommand::Outcome::Refused);
    EXPECT_TRUE(panelsDuring.isEmpty());
    EXPECT_EQ(udpOn, GetParam() == Transport::Udp);
    if (GetParam() == Transport::Serial) {
        EXPECT_TRUE(link->CommOpen);
    }
    EXPECT_EQ(sentNow(20), 1);
    EXPECT_EQ(host.panels[2], u"关闭显示屏成功！"_s);
}

// Each test process has a card address and port no other socket can share, and its links bind
// an address of their own: parallel processes never read each other's replies.
TEST_F(LinkFixture, CardPortCannotBeShared)
{
    useUdp();
    EXPECT_NE(FakeCard::cardAddress(), FakeCard::linkAddress());
    EXPECT_EQ(SystemUdpPort::bindAddress(), UdpAddress(FakeCard::linkAddress().toIPv4Address()));
    QUdpSocket intruder;
    EXPECT_FALSE(intruder.bind(QHostAddress(card.udpAddress()), card.udpPort(),
                               QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
}
