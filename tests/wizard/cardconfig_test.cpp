/*
 * Configures a fake display card through CardConfigurator and checks both the requests the card
 * received and what the host was told. ConfigureCard asks the card's type with command 1, checks
 * the scan and height against it, uploads code where the card's reported configuration calls for
 * it, then sends the parameter block with command 10 and the save with command 8. A failed step
 * keeps the later ones from being sent. Several tests configure more than once with the same card
 * and setup, so they clear or restore that state in between. takeWaiting() is called before
 * received requests are counted.
 */
#include "wizardfixture.h"

#include "fakecard_settings.h"
#include "platform/gbk.h"
#include "wizard/cardconfig.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

class CardConfigTest : public WizardFixture {
protected:
    // The base SetUp comes first, because the configurator is built on its link. The slash at the
    // end of configFolder matters: the expected code paths are this text with the file name put
    // right after it.
    void SetUp() override
    {
        WizardFixture::SetUp();
        config = std::make_unique<CardConfigurator>(*link, host);
        setup.cardName = u"屏幕1"_s;
        setup.ip = u"192.168.1.100"_s;
        setup.gateway = u"192.168.1.1"_s;
        setup.mask = u"255.255.255.0"_s;
        setup.configFolder = dir.path() + u"/Configuration Files/"_s;
        link->DelayTime = u"1"_s;
    }
    // Returns the bytes it wrote, so a test can compare them with the image on the card. The whole
    // file is sent here, with no header taken off.
    QByteArray codeFile(const QString &name, int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 3);
        dir.write(u"Configuration Files/"_s + name, bytes);
        return bytes;
    }
    // Each line ties a type code to the prefix of its code files, as "385-QX" does.
    void table(const QString &lines) { dir.write(u"Configuration Files/Setting.ini"_s, lines.toUtf8()); }

    CardSetup setup;
    std::unique_ptr<CardConfigurator> config;
};

TEST_F(CardConfigTest, ParameterBlockOfTheP10Board)
{
    useSerial(card);
    EXPECT_EQ(CardConfigurator::parameterBlock(setup), u"W64,H32,N屏幕1,A1,L16,l4,Z1,z8,V7,S1,c1,m0,f1,s0,o0,M0"_s);
    EXPECT_TRUE(config->ConfigureCard(setup));
    card.takeWaiting();
    ASSERT_EQ(card.dataOf(10).size(), 1);
    // The block is built as text but travels in GBK, so the name takes two bytes for each Chinese
    // character.
    EXPECT_EQ(card.dataOf(10).first(), Gbk::encode(u"W64,H32,N屏幕1,A1,L16,l4,Z1,z8,V7,S1,c1,m0,f1,s0,o0,M0"_s));
    // Compared byte for byte, spelling included.
    EXPECT_EQ(card.dataOf(8), QList<QByteArray>{"SAVE_VENDOE_CARD_PARA"});
    // Every request of the configuration goes to card 1.
    for (const FakeCard::Request &r : card.received)
        EXPECT_EQ(r.destination, 1);
    EXPECT_EQ(host.statuses.last(), u"参数配置成功"_s);
    // A two-colour board, a name with a comma and values out of their fields' ranges.
    setup.twoColour = true;
    // A comma separates the fields of the block, so it is dropped from the name: "a,b" becomes
    // Nab.
    setup.cardName = u"a,b"_s;
    setup.scan = {7, -1, 5, 9, 3};
    // Limited to 4096 in the block.
    setup.ScreenWidth = 9000;
    EXPECT_EQ(CardConfigurator::parameterBlock(setup), u"W4096,H32,Nab,A1,L16,l1,Z1,z16,V7,S1,c2,m0,f1,s0,o0,M2"_s);
}

TEST_F(CardConfigTest, ChecksByTypeHeightAndBoard)
{
    useUdp(card);
    struct Row {
        QString type;
        bool twoColour;
        int lines, play, width, height;
        QString message = {}; // empty: configured
        QString scanPart = {}, iPart = {}, colorPart = {};
    };
    // Type, colours, scan and sometimes width decide the greatest height. Type 3851 with 4 lines
    // and play 2 allows 128 in one colour, so 136 fails, but 64 in two. Type 385 stops at 32 when
    // 640 wide, yet takes 40 when 512 wide. The unknown type XY is not checked: even 3000 passes,
    // and its code parts stay empty.
    const QList<Row> rows{
        {u"3851"_s, false, 4, 2, 64, 32, {}, u"L16l4"_s, u"I8"_s, u"C1"_s},
        {u"3851"_s, false, 4, 2, 64, 136, u"此种扫描方式最大支持的高度为:128"_s},
        {u"3851"_s, true, 4, 2, 64, 600, u"此种扫描方式最大支持的高度为:64"_s},
        {u"49311"_s, true, 4, 2, 64, 64, {}, u"L16l4"_s, u"I4"_s, u"C2"_s},
        {u"38574"_s, true, 4, 4, 64, 128, {}, u"L16l16"_s, u"I8"_s, u"C2"_s},
        {u"385"_s, false, 3, 1, 640, 40, u"此种扫描方式最大支持的高度为:32"_s},
        {u"385"_s, false, 3, 1, 512, 40, {}, u"L16l4"_s, u"I8"_s, {}},
        {u"3857"_s, false, 4, 4, 64, 64, {}, u"L16l16"_s, u"I4"_s, {}},
        {u"3851"_s, false, 2, 4, 64, 32, u"不支持此扫描方式"_s},
        {u"XY"_s, false, 2, 4, 64, 3000, {}, {}, {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE((row.type + u" "_s + QString::number(row.height)).toStdString());
        card.typeCode = row.type;
        card.received.clear();
        host.messages.clear();
        // A new configurator for each row, so that a type, code part or ConfigOk from the row
        // before cannot meet the expectations.
        CardConfigurator one(*link, host);
        setup.twoColour = row.twoColour;
        setup.scan.ScanLines = row.lines;
        setup.scan.ScanPlay = row.play;
        setup.ScreenWidth = row.width;
        setup.ScreenHeight = row.height;
        const bool ok = one.ConfigureCard(setup);
        card.takeWaiting();
        EXPECT_EQ(ok, row.message.isEmpty());
        EXPECT_EQ(one.ConfigOk, ok);
        EXPECT_EQ(one.CardType, row.type);
        if (ok) {
            EXPECT_TRUE(host.messages.isEmpty());
            EXPECT_EQ(one.CodeScanPart, row.scanPart);
            EXPECT_EQ(one.CodeIPart, row.iPart);
            EXPECT_EQ(one.CodeColorPart, row.colorPart);
            EXPECT_EQ(card.count(8), 1);
        } else {
            EXPECT_EQ(host.messages, QStringList{row.message});
            // Nothing after the model query; the display stays off.
            EXPECT_EQ(card.count(10), 0);
            EXPECT_EQ(card.count(8), 0);
            EXPECT_EQ(card.dataOf(20), QList<QByteArray>{"S0,"});
        }
    }
}

TEST_F(CardConfigTest, ModelQueryFallsBackToTheModelAndFailsWithoutOne)
{
    useUdp(card);
    card.setHandler(1, [](const FakeCard::Request &r) -> std::optional<QByteArray> {
        // The first form of the query is turned down, so the type has to come from the second.
        return r.data == "p," ? QByteArray("NO THIS TYPE,") : QByteArray("p3851,");
    });
    EXPECT_EQ(config->RequestCardModel(), u"3851"_s);
    // The comma ends the type. Without it the answer yields no type at all.
    card.setHandler(1, [](const FakeCard::Request &) -> std::optional<QByteArray> { return QByteArray("p3851"); });
    EXPECT_EQ(config->RequestCardModel(), QString());

    card.setBehaviour(1, FakeCard::Behaviour::Silent);
    card.received.clear();
    EXPECT_FALSE(config->ConfigureCard(setup));
    EXPECT_FALSE(config->ConfigOk);
    card.takeWaiting();
    // An unread type stops the configuration before the block, the save or a 4907 request.
    EXPECT_EQ(card.count(10) + card.count(8) + card.count(4907), 0);
}

TEST_F(CardConfigTest, RefusedBlockOrSaveFailsTheConfiguration)
{
    useUdp(card);
    card.setBehaviour(10, FakeCard::Behaviour::Refuse);
    // Drops earlier waits, so that the pauses counted below belong to this configuration.
    timing.clearWaits();
    EXPECT_FALSE(config->ConfigureCard(setup));
    card.takeWaiting();
    EXPECT_EQ(card.count(10), 4);
    EXPECT_EQ(card.count(8), 0);
    // Attempts 3 and 4 pause Delay_time x 100 ms in five steps, then wait Delay_time seconds.
    int pauses = 0;
    // With DelayTime 1 an attempt pauses 1 x 100 ms in five steps of 20 ms; two attempts give 10.
    for (const LinkTiming::Wait &w : timing.waits())
        pauses += w.pause && w.ms == 20 ? 1 : 0;
    EXPECT_EQ(pauses, 10);

    card.clearHandler(10);
    // The block must be accepted again, or the configuration would fail there and not at the save.
    card.setBehaviour(10, FakeCard::Behaviour::Answer);
    card.setBehaviour(8, FakeCard::Behaviour::Refuse);
    EXPECT_FALSE(config->ConfigureCard(setup));
    EXPECT_EQ(host.statuses.last(), u"参数配置失败"_s);
}

TEST_F(CardConfigTest, MainCodeNamesByGroupAndUpload)
{
    useUdp(card);
    FakeCodeCard code(card);
    code.config = {u"1.0"_s, 512, 2, 1, 16, 4}; // one row per group: new code needed
    table(u"385-QX\n3851-QB\n"_s);
    const QByteArray a = codeFile(u"QXFIRSTL16l4I4.DLL"_s, 2100);
    const QByteArray b = codeFile(u"QBFIRSTL16l4C1I8.dll"_s, 1500);

    card.typeCode = u"385"_s;
    EXPECT_TRUE(config->ConfigureCard(setup));
    EXPECT_EQ(config->CodeFilePath, setup.configFolder + u"QXFIRSTL16l4I4.DLL"_s);
    EXPECT_EQ(code.image, a);
    // 2100 bytes take three blocks, numbered from 0.
    EXPECT_EQ(code.blockNumbers, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(code.mainOver);

    // A card reporting no play lines counts as unanswered: no upload, the configuration goes on.
    code.image.clear();
    // The image, block numbers and end flag stay from the upload before and would hide that
    // nothing was sent.
    code.blockNumbers.clear();
    code.mainOver = false;
    code.config.l = 0;
    EXPECT_TRUE(config->ConfigureCard(setup));
    EXPECT_TRUE(code.image.isEmpty());
    EXPECT_FALSE(code.mainOver);
    // Back to one play line, so that the next cases fail or pass on the bank word alone.
    code.config.l = 1;

    code.bankWord = 1; // no bank text: no such file, no upload, the configuration goes on
    card.typeCode = u"3851"_s;
    EXPECT_TRUE(config->ConfigureCard(setup));
    EXPECT_TRUE(code.image.isEmpty());
    // With this word the name is complete and the file is found, so the upload takes place.
    code.bankWord = 43605;
    EXPECT_TRUE(config->ConfigureCard(setup));
    EXPECT_EQ(config->CodeFilePath, setup.configFolder + u"QBFIRSTL16l4C1I8.dll"_s);
    EXPECT_EQ(code.image, b);

    // A refused block stops the configuration before the block is written.
    code.refuseBlock = 1;
    // The 1500 bytes reach block 1, so the refusal comes in the middle of the upload. Unlike a
    // missing file, it ends the configuration.
    card.received.clear();
    EXPECT_FALSE(config->ConfigureCard(setup));
    card.takeWaiting();
    EXPECT_EQ(card.count(10), 0);
}

TEST_F(CardConfigTest, LogicCodeTakesTheHighestVersionAndIsChecked)
{
    useUdp(card);
    FakeCodeCard code(card);
    code.config = {u"1.0"_s, 256, 2, 4, 16, 4};
    table(u"7-QC\n"_s);
    const QByteArray newest = codeFile(u"QCW256S4_V2.10.dll"_s, 12345);
    // Sorted as text, 2.9 would come after 2.10. The parts are compared as numbers, 10 against 9,
    // so the file above must win.
    codeFile(u"QCW256S4_V2.9.dll"_s, 100);
    // What the card reports once the end text has arrived. It agrees with the chosen file's
    // version 2.10, so the check succeeds.
    code.afterCpldOver = FakeCodeCard::Config{u"2.10"_s, 256, 2, 4, 16, 4};
    card.typeCode = u"7"_s;
    timing.clearWaits();
    EXPECT_TRUE(config->ConfigureCard(setup));
    EXPECT_EQ(config->CodeFilePath, setup.configFolder + u"QCW256S4_V2.10.dll"_s);
    EXPECT_EQ(code.image, newest);
    EXPECT_EQ(code.cpldOver, "CPLDOVER0000000512345");
    // The end and its check go to card 1 with 15 s waits.
    EXPECT_TRUE(timing.waitMs().contains(15000u));

    // The card reports another configuration afterwards: "保存CPLD失败！".
    code.config = {u"1.0"_s, 256, 2, 4, 16, 4};
    // The file sent is still 2.10, so a card that reports 2.9 fails the check.
    code.afterCpldOver = FakeCodeCard::Config{u"2.9"_s, 256, 2, 4, 16, 4};
    host.messages.clear();
    EXPECT_FALSE(config->ConfigureCard(setup));
    EXPECT_EQ(host.messages, QStringList{u"保存CPLD失败！"_s});
}

TEST(WizardCodeUpload, EndTextOfTheLogicCode)
{
    // The eight digits give the length of the number after them: 12345 has five digits, hence
    // 00000005, and 1024 has four.
    EXPECT_EQ(CodeUpload::cpldOverText(12345), QByteArray("CPLDOVER0000000512345"));
    EXPECT_EQ(CodeUpload::cpldOverText(1024), QByteArray("CPLDOVER00000004"
                                                         "1024"));
    EXPECT_EQ(CodeUpload::chooseHighestVersion({u"2.10"_s, u"2.9"_s, u"1.30"_s}, 1, 0).text, u"2.10"_s);
    // With no versions to choose from, the result is made of the two numbers passed in, 1 and 0.
    EXPECT_EQ(CodeUpload::chooseHighestVersion({}, 1, 0).text, u"1.0"_s);
}

TEST_F(CardConfigTest, LogicCodeWidthFollowsTheScanAndFallsBackToTheWidest)
{
    useUdp(card);
    FakeCodeCard code(card);
    table(u"7-QC\n"_s);
    card.typeCode = u"7"_s;
    // 300 pixels at Lines = 2 x Play need 600: the 1024 family.
    setup.ScreenWidth = 300;
    // Play 3 gives the S8 in the file name; play 2 further down gives S4.
    setup.scan.ScanPlay = 3;
    code.config = {u"1.0"_s, 1024, 2, 8, 16, 4};
    const QByteArray image = codeFile(u"QCW1024S8_V1.5.dll"_s, 700);
    code.afterCpldOver = FakeCodeCard::Config{u"1.5"_s, 1024, 2, 8, 16, 4};
    EXPECT_TRUE(config->ConfigureCard(setup));
    EXPECT_EQ(config->CodeFilePath, setup.configFolder + u"QCW1024S8_V1.5.dll"_s);
    EXPECT_EQ(code.image, image);
    // The file's 700 bytes are written with three digits, hence 00000003 before them.
    EXPECT_EQ(code.cpldOver, "CPLDOVER00000003700");

    // A card whose scan does not fit and no file at any width: the widest name, which is missing,
    // so the configuration stops before any block.
    code.config = {u"1.0"_s, 1024, 2, 2, 16, 4};
    setup.scan.ScanPlay = 2;
    code.image.clear();
    card.received.clear();
    EXPECT_FALSE(config->ConfigureCard(setup));
    // No file exists for this name, so its version is the default 1.0 and not one read from the
    // folder.
    EXPECT_EQ(config->CodeFilePath, setup.configFolder + u"QCW32768S4_V1.0.dll"_s);
    card.takeWaiting();
    // Neither a code block, command 4906, nor the parameter block was sent.
    EXPECT_EQ(card.count(4906) + card.count(10), 0);
}
