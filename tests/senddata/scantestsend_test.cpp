// The scan test send against the fake card: the test program as the card stores it, the picture
// decoded back from its planes, and the stops: a missing picture, full storage, refused packets,
// a silent check query, a network screen without address.
#include "fakecard_programs.h"
#include "linkfixture.h"
#include "platform/canvas.h"
#include "platform/gbk.h"
#include "senddata/bitplanes.h"
#include "senddata/programsender.h"
#include "senddata/scantestsend.h"
#include "senddata/sendhost.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

class TestSendHost : public SendHost {
public:
    explicit TestSendHost(TestHost &link, QString folder) : m_link(link), m_folder(std::move(folder)) {}
    IniFile *projectIni() override { return m_link.projectIni(); }
    QString projectFolder() const override { return m_folder; }
    QString languageName() const override { return u"Chinese"_s; }
    QString programFolder() const override { return m_folder; }
    void setStatusText(int panel, const QString &text) override { m_link.setStatusText(panel, text); }
    QString languageText(const QString &key, const QString &builtin) const override
    {
        return m_link.languageText(key, builtin);
    }
    void storageFull(const QString &text) override { boxes.append(text); }
    void information(const QString &text) override { boxes.append(text); }
    void layoutMessage(const QString &text) override { boxes.append(text); }
    QString layerLine(int) const override { return {}; }
    bool usbExporting() const override { return false; }
    void lockForms() override {}
    void EnableForms() override { ++enables; }
    int selectedScreen() const override { return 1; }
    bool checkScreenLayout(int) override { return true; }
    bool makeSendData() override { return true; }
    void setKeysEnabled(bool) override {}
    QString &groupSendList() override { return m_group; }
    void pause(unsigned) override {}

    QStringList boxes;
    int enables = 0;

private:
    TestHost &m_link;
    QString m_folder;
    QString m_group;
};

// The card's log in short: "command:data" for texts, "26:<chunk length>" for data packets; a
// transmission again of the same request counts once.
QStringList logOf(const FakeCard &card)
{
    QStringList out;
    const FakeCard::Request *previous = nullptr;
    for (const FakeCard::Request &r : card.received) {
        const bool again = previous && previous->command == r.command && previous->data == r.data;
        previous = &r;
        if (again)
            continue;
        out.append(QString::number(r.command) + u':' +
                   (r.command == 26 ? QString::number(r.data.size() - 10) : Gbk::decode(r.data)));
    }
    return out;
}

// The picture as the card lights it: red for classes 1 to 3, green for 3, 5 and 6 on two colours.
QImage seenByCard(const QImage &picture, int colorMode)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int c = ClassifyPixel(quint32(qRed(p)) | (quint32(qGreen(p)) << 8) | (quint32(qBlue(p)) << 16), 32);
            const bool r = c == ClassRed || c == ClassRedBlue || c == ClassRedGreen;
            const bool g = colorMode == 1 && (c == ClassRedGreen || c == ClassGreen || c == ClassGreenBlue);
            out.setPixel(x, y, qRgb(r ? 255 : 0, g ? 255 : 0, 0));
        }
    return out;
}

const QString Picture = QStringLiteral(QUOR_SOURCE_DIR) + u"/data/Image/1.bmp"_s;

} // namespace

class ScanTestSendTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        folder = dir.file(u"prog"_s) + u'/';
        QDir().mkpath(folder + u"Image"_s);
        ASSERT_TRUE(QFile::copy(Picture, folder + u"Image/1.bmp"_s));
        sendHost = std::make_unique<TestSendHost>(host, folder);
        sender = std::make_unique<ProgramSender>(*link, *sendHost);
        setKey(1, u"name"_s, u"屏幕1"_s);
    }
    void TearDown() override
    {
        sender.reset();
        LinkFixture::TearDown();
    }

    QString folder;
    std::unique_ptr<TestSendHost> sendHost;
    std::unique_ptr<ProgramSender> sender;
    FakeCardPrograms store{card};
};

struct TestProgramCase {
    const char *name;
    Transport transport;
    int colorMode;
    QStringList packets; // chunk lengths
};

void PrintTo(const TestProgramCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScanTestProgram : public ScanTestSendTest, public ::testing::WithParamInterface<TestProgramCase> {};

// The card ends up with the test program alone, its picture decoded back into the test picture,
// and the screen on; a serial port is closed once the card answered the check.
TEST_P(ScanTestProgram, ReplacesTheCardsProgramsByTheTestPictureAndSwitchesTheScreenOn)
{
    const TestProgramCase &c = GetParam();
    use(c.transport);
    setKey(1, u"ScrColor"_s, QString::number(c.colorMode));
    store.programs[3].text = "P3-1-0-500-0-0-0,"; // an earlier program
    ScanTestSend(*sender).SendTestScreen(1, c.transport == Transport::Serial);

    QStringList expected = {u"20:S0,"_s, u"24:DCLEAN,"_s, u"24:"_s + ScanTestSend::programText(),
                            u"24:"_s + ScanTestSend::areaText()};
    for (const QString &length : c.packets)
        expected.append(u"26:"_s + length);
    expected += {u"28:SAVE_PROGRAM_PARA"_s, u"25:P0,"_s, u"20:S1,"_s};
    EXPECT_EQ(logOf(card), expected);
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    EXPECT_TRUE(sender->StepOk);
    EXPECT_TRUE(card.screenOn);
    EXPECT_FALSE(link->CommOpen);

    ASSERT_EQ(store.programs.keys(), QList<int>{0});
    EXPECT_TRUE(store.programs[0].saved);
    const QByteArray bytes = store.programs[0].areas[0].bytes();
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("8105000000000000"));
    ASSERT_EQ(bytes.size(), 8 + FakeCardPrograms::planeBytes(64, 32, c.colorMode));
    const QImage decoded = FakeCardPrograms::decodePlanes(bytes.mid(8), 64, 32, c.colorMode);
    const QImage picture = Canvas::loadBitmap(Picture);
    ASSERT_EQ(picture.size(), QSize(64, 32));
    EXPECT_EQ(decoded, seenByCard(picture, c.colorMode));
    // The picture is no blank: both colours light on two colours.
    QImage blank(64, 32, QImage::Format_RGB32);
    blank.fill(Qt::black);
    EXPECT_NE(decoded, seenByCard(blank, c.colorMode));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanTestProgram,
    ::testing::Values(TestProgramCase{"SingleColourUdp", Transport::Udp, 0, {u"256"_s, u"8"_s}},
                      TestProgramCase{"TwoColoursUdp", Transport::Udp, 1, {u"256"_s, u"256"_s, u"8"_s}},
                      TestProgramCase{"TwoColoursSerial", Transport::Serial, 1, {u"256"_s, u"256"_s, u"8"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// Without its picture the test program stops before any packet: "name" + 发送失败！, the port
// closed, the windows enabled, no save, the screen left off.
TEST_F(ScanTestSendTest, AMissingPictureTakesTheFailurePath)
{
    useSerial();
    QFile::remove(folder + u"Image/1.bmp"_s);
    ScanTestSend(*sender).SendTestScreen(1, true);
    EXPECT_FALSE(sender->StepOk);
    EXPECT_EQ(host.panels.value(2), u"屏幕1发送失败！"_s);
    EXPECT_EQ(card.count(26), 0);
    EXPECT_EQ(card.count(28), 0);
    EXPECT_EQ(card.count(25), 0);
    EXPECT_FALSE(card.screenOn);
    EXPECT_FALSE(link->CommOpen);
    EXPECT_EQ(sendHost->enables, 1);

    // A picture that is no picture goes the same way.
    QFile bad(folder + u"Image/1.bmp"_s);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not a bitmap");
    bad.close();
    ScanTestSend(*sender).SendTestScreen(1, true);
    EXPECT_FALSE(sender->StepOk);
    EXPECT_EQ(card.count(26), 0);
}

// The packets of the picture: only the last one may be refused; full storage stops at any.
TEST_F(ScanTestSendTest, PacketRepliesDecideAsTheLastPacketAllows)
{
    struct Case {
        const char *name;
        int refuseSequence;
        int fullFromPacket;
        bool ok;
        int packets;
    } cases[] = {
        {"FirstRefused", 0, 0, false, 1},
        {"LastRefused", 2, 0, true, 3},
        {"FullAtLast", -1, 3, false, 3},
    };
    useUdp();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        card.received.clear();
        sendHost->boxes.clear();
        store.packetsTaken = 0;
        store.refuseSequence = c.refuseSequence;
        store.fullFromPacket = c.fullFromPacket;
        sender->ToolbarSend = true;
        ScanTestSend(*sender).SendTestScreen(1, false);
        EXPECT_EQ(sender->StepOk, c.ok);
        EXPECT_EQ(logOf(card).filter(u"26:"_s).size(), c.packets);
        EXPECT_EQ(card.count(28), c.ok ? 1 : 0);
        EXPECT_EQ(card.count(25), c.ok ? 1 : 0);
        EXPECT_EQ(sendHost->boxes, c.fullFromPacket ? QStringList{u"存储空间不足！！"_s} : QStringList{});
        EXPECT_EQ(sender->ToolbarSend, !c.fullFromPacket);
    }
}

// No reply to the check query: the screen stays off and the serial port open.
TEST_F(ScanTestSendTest, ASilentCheckLeavesTheScreenOffAndThePortOpen)
{
    useSerial();
    card.setBehaviour(25, FakeCard::Behaviour::Silent);
    ScanTestSend(*sender).SendTestScreen(1, true);
    EXPECT_TRUE(sender->StepOk);
    EXPECT_EQ(logOf(card).last(), u"25:P0,"_s);
    EXPECT_FALSE(card.screenOn);
    EXPECT_TRUE(link->CommOpen);
}

// A network screen without its address shows the box and sends nothing; the success of an
// earlier send does not make it ask the card and switch the screen on.
TEST_F(ScanTestSendTest, ANetworkScreenWithoutAddressSendsNothing)
{
    setKey(1, u"Communicate"_s, u"1"_s);
    setKey(1, u"IP"_s, u"192.168.1.99"_s);
    sender->StepOk = true;
    ScanTestSend(*sender).SendTestScreen(1, false);
    EXPECT_EQ(sendHost->boxes, QStringList{u"IP或者端口错误"_s});
    EXPECT_FALSE(sender->StepOk);
    card.takeWaiting();
    EXPECT_TRUE(card.received.isEmpty());
}
