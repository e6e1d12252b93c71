// The update program: its frames, the card-type table, code blocks, the version comparison, and
// whole upgrades through its window against the fake card on a pseudo-terminal.

#include "fakecard_firmware.h"
#include "link/cardtypetable.h"
#include "platform/gbk.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "scriptedprompts.h"
#include "tempdir.h"
#include "update/tform1.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the window so that frames can be checked without one: it keeps the last status
// text and adds up the progress steps.
class RecordingHost : public UpdateLink::Host {
public:
    void setStatus(const QString &text) override { status = text; }
    void advanceProgress(int steps) override { progress += steps; }
    QString status;
    int progress = 0;
};

TEST(UpdateFrames, Goldens)
{
    RecordingHost host;
    LinkTiming timing;
    UpdateLink link(SerialPort::instance(), timing, host);
    // A frame is QZB, the address 0001, the command 00004903, the data length 0002, the data, QZE
    // and two hex digits. The digits are the low byte of the sum of all bytes before them, QZE
    // included: here the sum is 0x572, which gives 72. Address 99 instead of 1 adds 17, or 0x11,
    // hence the 83 below.
    EXPECT_EQ(link.MakeFrame("V,", 1, 4903), QByteArray("QZB0001000049030002V,QZE72"));
    EXPECT_EQ(link.MakeFrame("V,", 99, 4903), QByteArray("QZB0099000049030002V,QZE83"));
    EXPECT_EQ(link.MakeFrame("MAINOVER", 1, 4902), QByteArray("QZB0001000049020008MAINOVERQZE56"));
    // Code bytes pass unchanged, zero bytes included, and count in the length.
    const QByteArray block = CodeBlocks::block("MAINCODE", 0, QByteArray("\0\xff", 2));
    EXPECT_EQ(block, QByteArray("MAINCODE00000002\0\xff", 18));
    // The length is decimal and counts the whole block text: 8 letters, 8 digits and 2 code bytes
    // make 0018.
    EXPECT_TRUE(link.MakeFrame(block, 1, 4902).startsWith("QZB0001000049020018MAINCODE"));
    EXPECT_EQ(host.progress, 40); // ten steps a frame
}

TEST(CodeFileVersion, ComparesTheFourCharactersAfterV)
{
    auto header = [](const char *v) { return QByteArray(v).leftJustified(16, '\0'); };
    EXPECT_TRUE(MainCodeUpgrade::headerIsOlder(header("V0.99"), u"1.00"_s));
    // An equal version is not older, so a file with the card's own version is still uploaded.
    EXPECT_FALSE(MainCodeUpgrade::headerIsOlder(header("V1.00"), u"1.00"_s));
    EXPECT_FALSE(MainCodeUpgrade::headerIsOlder(header("V1.01"), u"1.00"_s));
    // Four characters, "1.01", are compared; the text after them has no effect.
    EXPECT_FALSE(MainCodeUpgrade::headerIsOlder(header("V1.01 build 7"), u"1.00"_s));
}

// The window on COM3, which the test points at the fake card's pseudo-terminal.
class UpdateWindow : public ::testing::Test {
public:
    static constexpr int Port = 3;
    // The pseudo-terminal must be open before its device can be mapped to the port. Failures calls
    // this again for each case, so the form and Setting.ini start anew there too.
    void SetUp() override
    {
        timing.useEventPasses();
        ASSERT_TRUE(card.openPty());
        SerialPortMap::setDevice(Port, card.ptyDevice());
        card.model = u"T16KR"_s;
        card.version = u"1.00"_s;
        card.typeCode = u"3857"_s;
        form = std::make_unique<TForm1>(SerialPort::instance(), timing, dir.path());
        form->show();
        combo("CombComm")->setCurrentIndex(Port - 1);
        // Ties type 3857 to the prefix T16, which makes the code file's name T16_MAINCODE.dll. The
        // first line belongs to another type and has to be passed over. The form already exists at
        // this point, so the upgrade reads the table later.
        dir.write(u"Setting.ini"_s, "1111-other\r\n3857-T16\r\n");
    }
    void TearDown() override
    {
        // The form goes while its port still has a device; the map entry is then removed because
        // it would outlast this fixture.
        form.reset();
        SerialPortMap::setDevice(Port, {});
    }
    QComboBox *combo(const char *name) { return form->findChild<QComboBox *>(QString::fromLatin1(name)); }
    void writeCode(const QByteArray &header, const QByteArray &code)
    {
        // The 16 header bytes are not part of what the card stores: the tests compare
        // firmware.image() with the code alone.
        dir.write(u"T16_MAINCODE.dll"_s, header.leftJustified(16, '\0') + code);
    }
    static QByteArray codeOf(int size)
    {
        QByteArray code(size, '\0');
        // Byte 37, for example, is 259 % 256 = 3. Any 256 bytes in a row hold every value once, so
        // zero bytes and bytes above 127 are sent as well.
        for (int i = 0; i < size; ++i)
            code[i] = char(i * 7 % 256);
        return code;
    }
    int sent(int command) const { return card.count(command); }

    TempDir dir;
    LinkTiming timing;
    FakeCard card;
    // Built on card, so card has to be declared before it. The form is declared last and is
    // therefore destroyed before the timing it was given.
    FakeFirmware firmware{card};
    std::unique_ptr<TForm1> form;
};

TEST_F(UpdateWindow, UploadsTheCodeInBlocksAndEnds)
{
    // The sizes sit on the block limits. An empty code part still sends one block, 2048 bytes fill
    // exactly two, and 2049 need a third: (2049 + 1023) / 1024 = 3.
    for (int size : {0, 2048, 2049}) {
        SCOPED_TRACE(size);
        // The same firmware object serves all three rounds, so blocks of the round before would
        // otherwise count in this one.
        firmware.blocks.clear();
        firmware.ended = false;
        const QByteArray code = codeOf(size);
        writeCode("V1.01", code);
        ScriptedPrompts prompts;
        // Prompts are scripted before the click, because ButUpdateClick runs the whole upgrade,
        // message boxes included, before it returns.
        prompts.expect(u"更新完成！/Update successful!"_s);
        form->ButUpdateClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(firmware.blocks.size(), size == 0 ? 1 : (size + 1023) / 1024);
        EXPECT_FALSE(firmware.badBlock);
        EXPECT_EQ(firmware.image(), code);
        EXPECT_TRUE(firmware.ended);
        EXPECT_EQ(form->statusText(), u"串口3已经关闭"_s);
        EXPECT_FALSE(form->link().PortOpen());
        EXPECT_TRUE(form->findChild<QPushButton *>(u"ButUpdate"_s)->isEnabled());
        EXPECT_EQ(form->findChild<QProgressBar *>(u"ProgressBar1"_s)->value(), 0);
    }
    // Left from the last round: 2049 - 2 x 1024 leaves one byte for the third block.
    EXPECT_EQ(firmware.blocks.last().count, 1);
    EXPECT_EQ(form->upgrade().CardType, u"3857"_s);
    EXPECT_EQ(form->upgrade().CodeVersion, u"1.00"_s);
}

TEST_F(UpdateWindow, OlderFileSendsNoBlockButEnds)
{
    // 0.99 is below the card's 1.00, so the blocks are skipped, yet the end is still sent and
    // success reported.
    writeCode("V0.99", codeOf(100));
    ScriptedPrompts prompts;
    prompts.expect(u"更新完成！"_s);
    form->ButUpdateClick();
    EXPECT_TRUE(firmware.blocks.isEmpty());
    EXPECT_TRUE(firmware.ended);
}

TEST_F(UpdateWindow, AddressFromTheList)
{
    card.address = 42;
    // The address list starts at 1, so index 41 selects address 42, which follows QZB in the frame
    // as 0042.
    combo("CombAddress")->setCurrentIndex(41);
    writeCode("V1.00", codeOf(10));
    ScriptedPrompts prompts;
    prompts.expect(u"更新完成！"_s);
    form->ButUpdateClick();
    ASSERT_FALSE(card.received.isEmpty());
    EXPECT_TRUE(card.received.first().frame.startsWith("QZB0042"));
    EXPECT_EQ(firmware.image(), codeOf(10));
}

TEST_F(UpdateWindow, Failures)
{
    struct Case {
        const char *name;
        std::function<void(UpdateWindow &)> arrange;
        QStringList prompts;
        int mainCodeFrames; // 4902 requests the card took
    };
    const Case cases[] = {
        {"silent card",
         [](UpdateWindow &t) { t.card.setBehaviour(4903, FakeCard::Behaviour::Silent); },
         {u"读取控制卡型号失败！/Read Card Type Fail!"_s},
         0},
        {"block 1 refused three times",
         [](UpdateWindow &t) {
             // 3000 bytes need three blocks. Block 0 goes through once, block 1 is sent three
             // times and block 2 is not reached, which makes 1 + 3 requests.
             t.writeCode("V2.00", codeOf(3000));
             t.firmware.refuseBlock = 1;
         },
         {u"更新失败！/Update Fail!"_s},
         1 + 3},
        {"end refused",
         [](UpdateWindow &t) {
             // Ten bytes make one block. The end uses command 4902 too and is sent three times, so
             // the count is again 1 + 3.
             t.writeCode("V2.00", codeOf(10));
             t.firmware.refuseEnd = true;
         },
         {u"保存失败！/Save Fail!"_s},
         1 + 3},
        {"no line for the card type",
         [](UpdateWindow &t) {
             t.dir.write(u"Setting.ini"_s, "1111-other\r\n");
             // Without a table line the prefix would be empty and the name just _MAINCODE.dll. A
             // well-formed file of that name is present, and the upgrade must still report a
             // missing file.
             t.dir.write(u"_MAINCODE.dll"_s, QByteArray("V9.99").leftJustified(20, '\0'));
         },
         {u"要下载的文件不存在!"_s, u"更新失败！/Update Fail!"_s},
         0},
        {"type unread, versions agree",
         [](UpdateWindow &t) {
             // Command 1 carries the type queries, so its silence leaves the type unread. The
             // upgrade must fail on that before it sends any code.
             t.card.setBehaviour(1, FakeCard::Behaviour::Silent);
             t.firmware.codeVersion.clear();
             t.writeCode("V2.00", codeOf(10));
         },
         {u"读取控制卡型号失败！/Read Card Type Fail!"_s},
         0},
        {"card reports an empty type",
         [](UpdateWindow &t) {
             // The second form is answered, but with nothing between P and the comma. An empty
             // type must fail just as silence does.
             t.card.setHandler(1, [](const FakeCard::Request &r) -> std::optional<QByteArray> {
                 if (r.data == "p,")
                     return QByteArray("NO THIS TYPE,");
                 if (r.data == "P,")
                     return QByteArray("P,");
                 return std::nullopt;
             });
             t.writeCode("V2.00", codeOf(10));
         },
         {u"读取控制卡型号失败！/Read Card Type Fail!"_s},
         0},
        {"short code file",
         [](UpdateWindow &t) { t.dir.write(u"T16_MAINCODE.dll"_s, "V2.00"); },
         {u"代码文件不完整，不足16字节的版本头：T16_MAINCODE.dll"_s, u"更新失败！/Update Fail!"_s},
         0},
        {"header without version",
         [](UpdateWindow &t) { t.dir.write(u"T16_MAINCODE.dll"_s, QByteArray(40, 'x')); },
         {u"代码文件的版本头不以V开头：T16_MAINCODE.dll"_s, u"更新失败！/Update Fail!"_s},
         0},
        {"missing code file",
         [](UpdateWindow &) {},
         {u"要下载的文件不存在!"_s, u"要下载的文件不存在!"_s, u"更新失败！/Update Fail!"_s},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the round before, or the SetUp that the test framework ran for the first case. The
        // framework's own TearDown then closes the last round.
        TearDown();
        card.received.clear();
        firmware.blocks.clear();
        // Blocks count from 0, so -1 refuses none.
        firmware.refuseBlock = -1;
        firmware.refuseEnd = false;
        card.setBehaviour(4903, FakeCard::Behaviour::Answer);
        card.setBehaviour(1, FakeCard::Behaviour::Answer);
        card.clearHandler(1);
        firmware.codeVersion = u"1.00"_s;
        // The case "missing code file" arranges nothing and relies on this removal.
        QFile::remove(dir.file(u"T16_MAINCODE.dll"_s));
        QFile::remove(dir.file(u"_MAINCODE.dll"_s));
        SetUp();
        // Has to follow SetUp, which would otherwise write the full Setting.ini over the one a
        // case puts there.
        c.arrange(*this);
        ScriptedPrompts prompts;
        for (const QString &p : c.prompts)
            prompts.expect(p);
        form->ButUpdateClick();
        EXPECT_TRUE(prompts.allAnswered());
        // Counts blocks and end requests together, since both use 4902.
        EXPECT_EQ(sent(4902), c.mainCodeFrames);
        EXPECT_FALSE(form->link().PortOpen());
        EXPECT_EQ(form->statusText(), u"串口3已经关闭"_s);
        EXPECT_TRUE(form->findChild<QPushButton *>(u"ButExit"_s)->isEnabled());
    }
}

TEST_F(UpdateWindow, SilentCardGetsThreeSends)
{
    // The first unanswered query stops the upgrade after its three sends; a later 4903 query would
    // raise the count above 3.
    card.setBehaviour(4903, FakeCard::Behaviour::Silent);
    ScriptedPrompts prompts;
    prompts.expect(u"读取控制卡型号失败！"_s);
    form->ButUpdateClick();
    EXPECT_EQ(sent(4903), 3);
}

TEST_F(UpdateWindow, NoThisTypeAsksTheSecondFormOnce)
{
    // Returning nullopt leaves the version query "V," to the fake card's normal answer.
    card.setHandler(1, [](const FakeCard::Request &r) -> std::optional<QByteArray> {
        if (r.data == "p,")
            return QByteArray("NO THIS TYPE,");
        if (r.data == "P,")
            return QByteArray("P3857,");
        return std::nullopt;
    });
    writeCode("V1.00", codeOf(10));
    ScriptedPrompts prompts;
    prompts.expect(u"更新完成！"_s);
    form->ButUpdateClick();
    QList<QByteArray> asked = card.dataOf(1);
    EXPECT_EQ(asked, (QList<QByteArray>{"V,", "p,", "P,"}));
    EXPECT_EQ(form->upgrade().CardType, u"3857"_s);
}

TEST_F(UpdateWindow, CodeQueryAnsweredWith9902IsSentThreeTimesAndAccepted)
{
    // The unexpected reply code makes the link repeat each query up to the third send, after which
    // it takes the answer and goes on.
    card.replyCodes.insert(4903, 9902);
    writeCode("V1.00", codeOf(10));
    ScriptedPrompts prompts;
    prompts.expect(u"更新完成！"_s);
    form->ButUpdateClick();
    // Two version queries and the one before the blocks, three sends each.
    EXPECT_EQ(sent(4903), 9);
    EXPECT_EQ(firmware.image(), codeOf(10));
}

TEST_F(UpdateWindow, PortThatCannotOpenLeavesTheControlsAlone)
{
    SerialPortMap::setDevice(Port, dir.file(u"no-such-device"_s));
    ScriptedPrompts prompts; // no box at all
    form->ButUpdateClick();
    EXPECT_TRUE(card.received.isEmpty());
    // Which text appears depends on how the open fails, so any of the three passes.
    const QStringList openFailures{u"WIN32函数内部调用异常，请再试一次"_s, u"您要打开的PC串口可能已经损坏"_s,
                                   u"串口打开失败，请重试"_s};
    EXPECT_TRUE(openFailures.contains(form->statusText())) << form->statusText().toStdString();
    EXPECT_TRUE(form->findChild<QPushButton *>(u"ButUpdate"_s)->isEnabled());
}

TEST_F(UpdateWindow, AnotherPortClosesTheOneOpenedBefore)
{
    // An upgrade on COM3 left open (as after a close that failed), then one on COM4.
    form->link().OpenCommPort(Port, 3);
    ASSERT_TRUE(form->link().PortOpen());
    FakeCard second;
    ASSERT_TRUE(second.openPty());
    second.version = u"1.00"_s;
    FakeFirmware secondFirmware(second);
    // The index Port selects COM4, one above the fixture's port.
    SerialPortMap::setDevice(Port + 1, second.ptyDevice());
    combo("CombComm")->setCurrentIndex(Port);
    writeCode("V1.00", codeOf(10));
    ScriptedPrompts prompts;
    prompts.expect(u"更新完成！"_s);
    form->ButUpdateClick();
    // The first card must get nothing, although its port was open when the upgrade began.
    EXPECT_TRUE(card.received.isEmpty());
    EXPECT_EQ(secondFirmware.image(), codeOf(10));
    EXPECT_EQ(form->statusText(), u"串口4已经关闭"_s);
    // TearDown clears just the fixture's own port, and the second card is about to be destroyed.
    SerialPortMap::setDevice(Port + 1, {});
}

} // namespace
