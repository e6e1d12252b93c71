// Sending and waiting over UDP and a pseudo-terminal against the fake card, the three sends, the
// USB recording and the refusal of a second request while one waits.
#include "link/singlecommands.h"
#include "linkfixture.h"

#include <QUdpSocket>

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
        settle();
        EXPECT_EQ(card.count(22), 3);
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
        settle(10);
        EXPECT_EQ(card.count(24), 1);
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
    settle();
    EXPECT_EQ(card.count(24), 1);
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
    settle(10);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(nestedReset);
    EXPECT_EQ(card.count(24), 0);
    EXPECT_EQ(card.count(20), 1);
}

TEST_P(LinkOver, ZeroWaitSendsThreeTimesAtOnce)
{
    use(GetParam());
    setKey(1, u"DalyTime"_s, u"0"_s);
    EXPECT_FALSE(SingleCommands(*link).ScreenOn(1));
    settle();
    EXPECT_EQ(card.count(20), 3);
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkOver, ::testing::Values(Transport::Udp, Transport::Serial), transportName);

TEST_F(LinkFixture, UdpIgnoresRepliesFromAnotherPort)
{
    useUdp();
    card.setBehaviour(20, B::OtherPort);
    EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
    settle();
    EXPECT_EQ(card.count(20), 3);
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

TEST_F(LinkFixture, UdpPortInUseFailsQuietly)
{
    useUdp();
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0)); // bound without sharing
    setKey(1, u"Port"_s, QString::number(holder.localPort()));
    EXPECT_FALSE(SingleCommands(*link).ScreenOff(1));
    EXPECT_EQ(host.unlocks, 1);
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

TEST_F(LinkFixture, WaitAfterFirstSendIsTakenOnce)
{
    useUdp();
    host.waitAfterFirstSend = true;
    EXPECT_TRUE(SingleCommands(*link).ScreenOff(1));
    EXPECT_FALSE(host.waitAfterFirstSend);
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
    settle();
    EXPECT_TRUE(card.received.isEmpty());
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

TEST_F(LinkFixture, LongWaitOnceForTheFirstDataPacketOverSerial)
{
    useSerial();
    card.setBehaviour(26, B::Silent);
    link->LongWaitUsed = false;
    link->request(u"x"_s, 1, 26);
    EXPECT_TRUE(link->LongWaitUsed);
    EXPECT_EQ(link->ExpectedCodeText, u"5026"_s);
}

// A serial library that records what the link asks of it.
class RecordingSerial : public SerialPort {
public:
    int openResult = Ok;
    int closeResult = Ok;
    QList<int> bauds;
    int open(int) override { return openResult; }
    int close(int) override { return closeResult; }
    int setBaud(int, int code, int mode) override
    {
        bauds.append(code);
        return mode == Line8N1 ? Ok : Failed;
    }
    int setReceiveCallback(int, ReceiveCallback, int) override { return Ok; }
    int bytesQueued(int) override { return 0; }
    int readByte(int) override { return -1; }
    int write(int, QByteArrayView) override { return 0; }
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
