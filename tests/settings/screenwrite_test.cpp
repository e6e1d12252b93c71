// 修改参数 end to end against the fake card over UDP and a pseudo-terminal: the requests in
// order with and without a code upload, the uploaded image, and each failure of the sequence.

#include "fakecard_settings.h"
#include "linkfixture.h"
#include "settings/screenwrite.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records what the sequence reports through ScreenWrite::Host instead of showing it, so a test can
// compare the messages and their order once run() has returned. Nothing resets it between runs: a
// test that calls run() in a loop has to clear messages itself.
class RecordingHost : public ScreenWrite::Host {
public:
    QStringList messages;
    QString codeFile;
    bool waitAfterFirstSend = false;
    int enables = 0;
    void showMessage(const QString &text) override { messages.append(text); }
    void setWaitAfterFirstSend(bool on) override { waitAfterFirstSend = on; }
    void codeFileChosen(const QString &path) override { codeFile = path; }
    void enableForms() override { ++enables; }
};

// Runs the tests once over UDP and once over a pseudo-terminal. SetUp prepares one 128 x 32 screen
// whose project keys agree with the inputs, and a test picks its case by changing in, the keys or
// the card before it calls run().
class ScreenWriteTest : public LinkFixture, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        QDir().mkpath(dir.file(u"prog/Configuration Files"_s));
        setKey(1, u"ScrWidth"_s, u"128"_s);
        setKey(1, u"ScrHeigth"_s, u"32"_s);
        setKey(1, u"name"_s, u"屏幕1"_s);
        setKey(1, u"DalyTime"_s, u"30"_s);
        card.model = u"T64KR"_s;
        card.typeCode = u"3857"_s;
        in.screen = 1;
        in.serial = GetParam() == Transport::Serial;
        in.width = 128;
        in.height = 32;
        in.color = 1;
        in.baudText = u"57600"_s;
        in.baudIndex = 3;
        in.addressIndex = 0;
        in.ip = u"192.168.1.99"_s;
        in.curScanLines = 4;
        in.curScanPlay = 4;
        // Setting.ini is only named here and not created. Unless a test calls writeTable, the run
        // reports the file as missing and goes on without code.
        in.tablePath = codeFolder() + u"Setting.ini"_s;
        in.codeFolder = codeFolder();
        in.modelList = {u"T16KR"_s, u"T64KR"_s, u"未知型号"_s};
        in.block.baudText = in.baudText;
        in.block.baudIndex = in.baudIndex;
        in.block.ip = in.ip;
        in.block.gateway = u"192.168.1.1"_s;
        in.block.mask = u"255.255.255.0"_s;
        in.block.curScanLines = 4;
        in.block.curScanPlay = 4;
        use(GetParam());
    }
    QString codeFolder() const { return dir.file(u"prog/Configuration Files"_s) + u'/'; }
    // Appends to image, so image equals the file only if a test calls this once. The bytes count
    // up and wrap at 256, so byte 2499 of a 2500 byte file is 195, and a lost or swapped block
    // shows in the comparison. A failed ASSERT leaves only this helper, not the test.
    void writeCodeFile(const QString &name, int size)
    {
        QFile f(codeFolder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < size; ++i)
            image.append(char(i % 256));
        f.write(image);
    }
    void writeTable(const QByteArray &text)
    {
        QFile f(in.tablePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    bool run() { return ScreenWrite::SendScreenParams(*link, timing, in, state, host2); }
    // Folds equal neighbours into one entry, so a request repeated back to back does not change
    // the list: 20, 1, 1, 10 reads as 20, 1, 10. 4902 and 4906 are listed each time, because their
    // number matters to an upload.
    QList<int> commands() const
    {
        QList<int> list;
        for (const FakeCard::Request &r : card.received) {
            if (list.isEmpty() || list.last() != r.command || r.command == 4902 || r.command == 4906)
                list.append(r.command);
        }
        return list;
    }

    ScreenWrite::Inputs in;
    ScreenWrite::State state;
    RecordingHost host2;
    QByteArray image;
};

TEST_P(ScreenWriteTest, WithoutTableNoCodeGoesOutAndTheParametersAreWritten)
{
    ASSERT_TRUE(run());
    EXPECT_EQ(host2.messages, QStringList{u"配置文件Setting.ini丢失！"_s});
    // Off, model, block, on (a T64KR), vendor save.
    EXPECT_EQ(commands(), (QList<int>{20, 1, 10, 20, 8}));
    EXPECT_TRUE(card.screenOn);
    EXPECT_EQ(card.params.value(u'W'), u"128"_s);
    EXPECT_EQ(ini().readString(u"Scr1"_s, u"IP"_s, {}), u"192.168.1.99"_s);
    // addressIndex 0 is stored as card address 1, while the baud index 3 below goes in unchanged.
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"CardAddress"_s, 0), 1);
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"Baud"_s, -1), 3);
    EXPECT_FALSE(link->CommOpen);
    EXPECT_EQ(state.cardType, u"3857"_s);
    EXPECT_EQ(state.parts.scanPart, u"L16l16"_s);
}

// A block that cannot be built stops the sequence before the card hears anything, with what is
// wrong: the screen is not switched off and no code goes out, even where the card would take it.
TEST_P(ScreenWriteTest, ABlockThatCannotBeBuiltSendsNothing)
{
    writeTable("3857-V64_\r\n");
    writeCodeFile(u"V64_MAINCODE.dll"_s, 700);
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { in.block.gateway = u"192.168.1"_s; }, u"网关错误（高级参数）：192.168.1"_s},
        {[&] { in.block.ip = u"10.0.0"_s; }, u"IP或者端口错误"_s},
        {[&] { setKey(1, u"name"_s, u"屏,幕"_s); }, u"屏幕名称不能含有“,”：屏,幕"_s},
    };
    // The inputs are put back to good values before spoil() changes one of them, so each message
    // comes from its own case alone. The table and code file written above would allow an upload,
    // which makes the empty request list meaningful.
    for (const auto &[spoil, message] : cases) {
        in.block.gateway = u"192.168.1.1"_s;
        in.block.ip = in.ip;
        setKey(1, u"name"_s, u"屏幕1"_s);
        spoil();
        card.received.clear();
        EXPECT_FALSE(run()) << message.toStdString();
        EXPECT_EQ(host2.messages.value(0), message);
        EXPECT_TRUE(card.received.isEmpty()) << message.toStdString();
        host2.messages.clear();
    }
}

// Type code 3857 picks the second table line, and its AB begins the code file's name, followed by
// the scan part L16l16 and I4. The 2500 bytes travel as 1024 + 1024 + 452, numbered 0 to 2, while
// the command list holds four 4902 requests.
TEST_P(ScreenWriteTest, AMainCodeFileGoesOutInThreeBlocksAndArrivesWhole)
{
    writeTable("3851-XX\r\n3857-AB\r\n");
    writeCodeFile(u"ABFIRSTL16l16I4.DLL"_s, 2500);
    FakeCodeCard code(card);
    ASSERT_TRUE(run()) << host2.messages.join(u' ').toStdString();
    EXPECT_TRUE(host2.messages.isEmpty());
    // The wait after the first send is demanded over the serial link only; a UDP run passes this
    // line either way.
    EXPECT_TRUE(host2.waitAfterFirstSend || GetParam() == Transport::Udp);
    EXPECT_EQ(host2.codeFile, codeFolder() + u"ABFIRSTL16l16I4.DLL"_s);
    EXPECT_EQ(commands(), (QList<int>{20, 1, 4907, 4903, 4902, 4902, 4902, 4902, 10, 20, 8}));
    EXPECT_EQ(card.dataOf(4907).first(), "V,W,C,l,I,");
    EXPECT_EQ(code.blockNumbers, (QList<int>{0, 1, 2}));
    EXPECT_EQ(code.image, image);
    EXPECT_TRUE(code.mainOver);
}

// With block 1 refused only block 0 is recorded. The parameter block, command 10, must then not
// follow, and the screen has to be on again although the sequence had switched it off.
TEST_P(ScreenWriteTest, ARefusedBlockStopsTheUpload)
{
    writeTable("3857-AB\r\n");
    writeCodeFile(u"ABFIRSTL16l16I4.DLL"_s, 2500);
    FakeCodeCard code(card);
    code.refuseBlock = 1;
    EXPECT_FALSE(run());
    EXPECT_EQ(host2.messages, QStringList{u"下载失败！"_s});
    EXPECT_EQ(code.blockNumbers, QList<int>{0});
    EXPECT_EQ(card.count(10), 0);
    EXPECT_TRUE(card.screenOn);
}

TEST_P(ScreenWriteTest, AnUnreadableCodeFileFailsTheUploadWithTheScreenOn)
{
    writeTable("3857-AB\r\n");
    // A folder where the code file should be: it exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(codeFolder() + u"ABFIRSTL16l16I4.DLL"_s));
    FakeCodeCard code(card);
    EXPECT_FALSE(run());
    EXPECT_EQ(host2.messages, QStringList{u"下载失败！"_s});
    EXPECT_TRUE(code.blockNumbers.isEmpty());
    EXPECT_TRUE(card.screenOn);
    EXPECT_FALSE(link->CommOpen);
}

TEST_P(ScreenWriteTest, ALogicCodeUploadEndsWithTheCardsNewConfiguration)
{
    card.typeCode = u"777"_s;
    writeTable("777-LC\r\n");
    // 128 wide, 1/16 scan: width 256, play 16; the card runs 1/1 scan, so it needs new code.
    writeCodeFile(u"LCW256S16_V1.2.dll"_s, 1500);
    FakeCodeCard code(card);
    // The card reports this configuration until the upload is closed and the next one afterwards.
    // They differ in the version text, 1.0 and then 1.2, and in the fourth value, 1 and then 16,
    // which is the scan the new code was sent for.
    code.config = {u"1.0"_s, 256, 2, 1, 16, 4};
    code.afterCpldOver = FakeCodeCard::Config{u"1.2"_s, 256, 2, 16, 16, 4};
    ASSERT_TRUE(run()) << host2.messages.join(u' ').toStdString();
    EXPECT_EQ(card.dataOf(4907).first(), "V,W,l,I,");
    EXPECT_EQ(code.image, image);
    EXPECT_EQ(code.cpldOver, "CPLDOVER000000041500");
    EXPECT_EQ(card.count(4903), 0);
}

TEST_P(ScreenWriteTest, FailuresEndWithTheScreenOnAndThePortClosed)
{
    struct Row {
        int command;
        FakeCard::Behaviour behaviour;
        QString model;
        int width;
        QStringList messages;
        bool screenOn;
    };
    const Row rows[] = {
        // The screen-off request: nothing else is sent.
        {20, FakeCard::Behaviour::Silent, u"T64KR"_s, 128, {u"关闭显示屏失败！"_s}, true},
        // No model: nothing comes from an earlier card's type.
        {1, FakeCard::Behaviour::Silent, u"T64KR"_s, 128, {}, true},
        // A limit: the screen goes on again.
        {0, FakeCard::Behaviour::Answer, u"T16KR"_s, 2048, {u"宽度不能大于1024!"_s}, true},
        {10, FakeCard::Behaviour::Refuse, u"T64KR"_s, 128, {u"配置文件Setting.ini丢失！"_s, u"修改参数失败！"_s}, true},
        {8, FakeCard::Behaviour::Refuse, u"T64KR"_s, 128, {u"配置文件Setting.ini丢失！"_s, u"发送保存失败！"_s}, true},
    };
    // Each row makes one command fail and runs the whole sequence. The row with command 0 sets the
    // normal behaviour and fails through its width instead: 2048 is over the 1024 a T16KR allows.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.command);
        card.received.clear();
        card.model = row.model;
        card.screenOn = true;
        card.setBehaviour(row.command, row.behaviour);
        host2.messages.clear();
        // Seeded so that the row without a model reply can show that the old type is cleared and
        // not used for the new card.
        state.cardType = u"3857"_s; // an earlier card's
        in.width = row.width;
        EXPECT_FALSE(run());
        // Put back before the checks, or the next row would fail at this row's command as well.
        card.setBehaviour(row.command, FakeCard::Behaviour::Answer);
        EXPECT_EQ(host2.messages, row.messages);
        if (row.command != 20) {
            EXPECT_TRUE(card.screenOn);
        }
        EXPECT_FALSE(link->CommOpen);
        // The parameter block reaches the card only in the rows that fail at the block itself or
        // at the save after it.
        EXPECT_EQ(card.count(10) > 0, row.command == 10 || row.command == 8);
        if (row.command == 1) {
            EXPECT_TRUE(state.cardType.isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ScreenWriteTest, ::testing::Values(Transport::Udp, Transport::Serial), transportName);

} // namespace
