// Single commands, card queries, the parameter block, card information and the model query,
// each against the fake card.
#include "link/cardinfo.h"
#include "link/cardmodelquery.h"
#include "link/cardqueries.h"
#include "link/screenparams.h"
#include "link/singlecommands.h"
#include "linkfixture.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;
using B = FakeCard::Behaviour;

// Runs the link's commands and queries against the fake card over loopback UDP. A test typically
// presets the card's state, or the reply or behaviour for a command number, calls one function,
// and then checks its result together with what the card stored or received, the status panels and
// the project file. Presets made earlier in a test can still matter later, so the order of its
// steps counts. The parameter blocks and captions are largely checked as plain text conversions,
// where the exact characters matter because commas separate the items the card reads.
class Commands : public LinkFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it creates the project file and the link, and
        // useUdp() writes the screen's address keys into that file.
        LinkFixture::SetUp();
        useUdp();
    }
};

TEST_F(Commands, SetCardTimeText)
{
    // The digit after the date is the weekday counted from Sunday as 0: 2 January 2011 was a
    // Sunday, 23 November 2024 a Saturday, hence 6. Month and day go out unpadded while the time
    // fields always have two digits, so 7:05:09 becomes 07:05:09.
    EXPECT_EQ(SingleCommands::cardTimeText(QTime(12, 20, 30), QDate(2011, 1, 2)), u"D2011-1-2-0,T12:20:30,"_s);
    EXPECT_EQ(SingleCommands::cardTimeText(QTime(7, 5, 9), QDate(2024, 11, 23)), u"D2024-11-23-6,T07:05:09,"_s);
    EXPECT_TRUE(SingleCommands(*link).SetCardTime(1, QTime(12, 20, 30), QDate(2011, 1, 2)));
    EXPECT_EQ(card.clock, u"D2011-1-2-0,T12:20:30,"_s);
}

TEST_F(Commands, LevelsAndSchedule)
{
    // The plain level reads return 0 when the answer is unusable, so a caller cannot tell that
    // from a real level 0. The Answer variants in the next test return an empty optional instead.
    SingleCommands commands(*link);
    card.levelBig = 7;
    card.levelSmall = 12;
    EXPECT_EQ(commands.ReadLevelBigL(1), 7);
    EXPECT_EQ(commands.ReadLevelSmallL(1), 12);
    // The two levels differ only in the case of the tag. The exact list also shows that each read
    // sent one request, with no repeat.
    EXPECT_EQ(card.dataOf(21), (QList<QByteArray>{"L,", "l,"}));
    card.setBehaviour(21, B::WrongCode);
    EXPECT_EQ(commands.ReadLevelBigL(1), 0);
    card.setBehaviour(21, B::Answer);
    card.schedule = u"N1,F2,"_s;
    EXPECT_TRUE(commands.ReadOnOffSchedule(1));
    EXPECT_EQ(link->ReplyText(), u"N1,F2,"_s);
}

// The brightness reads that tell silence from a level: silence, a wrong code and an item without
// a number are no answer; level 0 and a negative level are answers.
TEST_F(Commands, LevelAnswersToldFromSilence)
{
    SingleCommands commands(*link);
    card.levelSmall = 0;
    card.levelBig = -1;
    EXPECT_EQ(commands.ReadLevelSmallLAnswer(1), 0);
    EXPECT_EQ(commands.ReadLevelBigLAnswer(1), -1);
    for (const B behaviour : {B::Silent, B::WrongCode}) {
        card.setBehaviour(21, behaviour);
        EXPECT_EQ(commands.ReadLevelBigLAnswer(1), std::nullopt);
    }
    card.setBehaviour(21, B::Answer);
    // The reply arrives with the right code but its L item holds no number. "L," below is the same
    // case with an empty value, which must not be read as level 0.
    card.setReplyData(21, "Lx,");
    EXPECT_EQ(commands.ReadLevelBigLAnswer(1), std::nullopt);
    card.setReplyData(21, "L,");
    EXPECT_EQ(commands.ReadLevelBigLAnswer(1), std::nullopt);
}

TEST_F(Commands, ProgressSquares)
{
    SingleCommands commands(*link);
    commands.ClearPrograms(1);
    // The first text recorded already carries two squares, so progress is visible before the
    // outcome is known. Only the history can show this, because the panel itself is overwritten by
    // the success text.
    EXPECT_EQ(host.panel2History.first(), u"正在发送清屏■■"_s);
    EXPECT_EQ(host.panels[2], u"清屏成功！"_s);
    // A language text replaces only the words. The squares are appended to whichever text was
    // found, so a translation must not contain them.
    host.texts[u"Sending_LockScreen"_s] = u"Locking"_s;
    commands.LockCard(1, u"123"_s, u"30"_s);
    EXPECT_EQ(host.panels[2], u"Locking■■■■■■"_s);
    EXPECT_EQ(card.lock, u"V123,T1-30,"_s);
}

// The password and time texts are pasted into a comma-separated item list, so "1,S0" would reach
// the card as an extra S item. The dash is refused in the time because it already separates the
// two parts of "T1-30".
TEST_F(Commands, LockTextsThatWouldAddItemsAreRefused)
{
    SingleCommands commands(*link);
    EXPECT_FALSE(commands.LockCard(1, u"1,S0"_s, u"30"_s));
    EXPECT_FALSE(commands.LockCard(1, u"123"_s, u"3-0"_s));
    EXPECT_FALSE(commands.UnlockCard(1, u"a,b"_s));
    EXPECT_FALSE(commands.ChangeLockPassword(1, u"old"_s, u"n,ew"_s));
    // A false result could also come from a failed transmission. The zero count shows that the
    // texts were refused before anything was sent.
    EXPECT_EQ(sentNow(12), 0);
    EXPECT_TRUE(commands.ChangeLockPassword(1, u"old"_s, u"new"_s));
    EXPECT_EQ(card.lock, u"Vold,Snew,"_s);
}

// ReadVersion leaves the version in the link and ReadParamList picks its request from it, so the
// version must be read first. M is requested from 1.10 on, and "1.1" counts as new enough too.
TEST_F(Commands, VersionDecidesTheParameterList)
{
    CardQueries queries(*link);
    const QByteArray shortList = "W,H,N,A,L,l,Z,z,B,V,S,c,C,m,f,s,o,P,I,G,n,";
    for (const auto &[version, list] :
         {std::pair{u"1.09"_s, shortList}, std::pair{u"1.10"_s, shortList + "M,"},
          std::pair{u"1.1"_s, shortList + "M,"}, std::pair{u"2.00"_s, shortList + "M,"}}) {
        SCOPED_TRACE(version.toStdString());
        card.version = version;
        // Forgets the requests of the previous version, so that dataOf(11) below holds just the
        // list sent in this round.
        card.received.clear();
        EXPECT_TRUE(queries.ReadVersion(1));
        EXPECT_EQ(link->CardVersion, version);
        ASSERT_TRUE(queries.ReadParamList(1));
        EXPECT_EQ(card.dataOf(11), QList<QByteArray>{list});
    }
    // Without an answer the link falls back to "1.00" rather than keeping the 2.00 of the last
    // round, which would let a later list request ask for M.
    card.setBehaviour(1, B::Silent);
    EXPECT_FALSE(queries.ReadVersion(1));
    EXPECT_EQ(link->CardVersion, u"1.00"_s);
}

TEST_F(Commands, CardAddressSkipsOtherItems)
{
    // The reader looks for its tag and does not take the first number it meets: X5 is passed over
    // and A3 gives address 3, which is also stored in the project file.
    card.setReplyData(11, "X5,A3,");
    int address = 0;
    EXPECT_TRUE(CardQueries(*link).ReadCardAddress(1, &address));
    EXPECT_EQ(address, 3);
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"CardAddress"_s, 0), 3);
    EXPECT_EQ(card.dataOf(11), QList<QByteArray>{"A"});
}

TEST_F(Commands, MalformedRepliesFailWithoutHanging)
{
    CardQueries queries(*link);
    // H32 lacks its closing comma, so the item is incomplete and the read fails. In the next reply
    // every item is closed, but the colour is not a number.
    card.setReplyData(11, "W64,H32");
    EXPECT_FALSE(queries.ReadBasicParams(1));
    card.setReplyData(11, "W64,H32,N1,cx,");
    EXPECT_FALSE(queries.ReadBasicParams(1));
    card.setReplyData(11, "A3");
    EXPECT_FALSE(queries.ReadCardAddress(1, nullptr));
    // Sixteen digits where a MAC address takes eighteen, three decimal digits for each of six
    // bytes.
    card.setReplyData(1, "M0300262431460000,");
    EXPECT_FALSE(queries.ReadMac(1));
    // The version is accepted as text here and its number is needed only when the parameter list
    // is chosen. That is why the first call succeeds and the second one fails.
    card.setReplyData(1, "V1.x0,");
    EXPECT_TRUE(queries.ReadVersion(1));
    EXPECT_FALSE(queries.ReadParamList(1));
}

TEST_F(Commands, ColourAtTheIntegerLimitIsNoMatchAndNoOverflow)
{
    // The colour index is the card's number less one, and subtracting one from -2147483648 would
    // overflow an int. The value has to be rejected before the subtraction.
    card.setReplyData(11, "W512,H256,N1,c-2147483648,");
    EXPECT_FALSE(CardQueries(*link).ReadBasicParams(1));
    // A reply did arrive, so an unusable colour counts as a difference and not as NoReply.
    EXPECT_EQ(CardQueries(*link).CheckScreenMatchesCard(1, false), CardQueries::Match::Differs);
}

TEST_F(Commands, BasicParams)
{
    // The card sends text as GBK, so the reply is encoded that way to exercise the decoding of the
    // name. Width and height stay text, while c2 becomes the zero-based index 1.
    card.setReplyData(11, Gbk::encode(u"W64,H32,N门头,c2,"_s));
    const auto params = CardQueries(*link).ReadBasicParams(1);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->width, u"64"_s);
    EXPECT_EQ(params->height, u"32"_s);
    EXPECT_EQ(params->name, u"门头"_s);
    EXPECT_EQ(params->colorIndex, 1);
}

TEST_F(Commands, ScreenMatchesCard)
{
    struct Case {
        const char *name;
        QByteArray reply;
        bool compareName;
        CardQueries::Match expected;
    };
    // The stored colour is zero-based, so "0" matches the card's c1. The other keys are compared
    // with the reply's text.
    setKey(1, u"ScrHeigth"_s, u"32"_s);
    setKey(1, u"ScrColor"_s, u"0"_s);
    setKey(1, u"name"_s, u"门头"_s);
    // No "ScrWidth": compared against "512".
    const QList<Case> cases = {
        {"all equal", "W512,H32,N门头,c1,", true, CardQueries::Match::Matches},
        {"colour differs", "W512,H32,N门头,c2,", true, CardQueries::Match::Differs},
        {"name differs, compared", "W512,H32,N屏,c1,", true, CardQueries::Match::Differs},
        {"name differs, not compared", "W512,H32,N屏,c1,", false, CardQueries::Match::Matches},
        {"width text differs", "W0512,H32,N门头,c1,", true, CardQueries::Match::Differs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds UTF-8 bytes, which are turned into GBK here to form what a card would
        // send.
        card.setReplyData(11, Gbk::encode(QString::fromUtf8(c.reply)));
        host.panels.remove(2);
        EXPECT_EQ(CardQueries(*link).CheckScreenMatchesCard(1, c.compareName), c.expected);
        // A match leaves the progress text standing; a difference clears the panel, which the
        // history records as an empty string.
        EXPECT_EQ(host.panel2History.last(),
                  c.expected == CardQueries::Match::Matches ? u"正在读取控制卡信息■■■"_s : QString());
    }
    // Silence is reported separately from a difference. While a send to all screens is running,
    // the progress text is not cleared either, so the history holds that single entry.
    card.setBehaviour(11, B::Silent);
    host.sendToAll = true;
    host.panel2History.clear();
    EXPECT_EQ(CardQueries(*link).CheckScreenMatchesCard(1, true), CardQueries::Match::NoReply);
    EXPECT_EQ(host.panel2History, QStringList{u"正在读取控制卡信息■■■"_s}); // left alone during a run
}

TEST_F(Commands, MacReadAndDisplay)
{
    // Two hexadecimal digits a byte, also below 16.
    EXPECT_EQ(CardQueries::macDisplay(u"030026243146000005"_s), u"1E-1A-F3-92-00-05-"_s);
    // Each group of three decimal digits is one byte: 022 gives 16 and 051 gives 33 in
    // hexadecimal. Bytes below 16 keep their leading zero, so 015 becomes 0F and the parts always
    // line up.
    EXPECT_EQ(CardQueries::macDisplay(u"000022051000015001"_s), u"00-16-33-00-0F-01-"_s);
    EXPECT_EQ(CardQueries::macDisplay(u"255254016010009000"_s), u"FF-FE-10-0A-09-00-"_s);
    // Seven digits do not divide into groups of three, and 300 below is a whole group but more
    // than a byte can hold.
    EXPECT_FALSE(CardQueries::macDisplay(u"0300262"_s));
    EXPECT_FALSE(CardQueries::macDisplay(u"300"_s));
    const auto mac = CardQueries(*link).ReadMac(1);
    ASSERT_TRUE(mac);
    // The two windows take different forms of the same address: the first keeps the dash after the
    // last byte, the second drops it.
    EXPECT_EQ(mac->netSettings, u"1E-1A-F3-92-00-05-"_s);
    EXPECT_EQ(mac->macWindow, u"1E-1A-F3-92-00-05"_s);
}

TEST_F(Commands, MacWriteSucceedsOnlyOnZero)
{
    CardQueries queries(*link);
    EXPECT_EQ(queries.WriteMac(1, u"001002003004005006"_s), CardQueries::MacWrite::Written);
    EXPECT_EQ(card.mac, u"001002003004005006"_s);
    // Writing takes two steps, the address itself and then this save request as command 8. The
    // result names the step that went wrong: a failure at command 8 is Failed, one at command 0 is
    // FailedBeforeSave.
    EXPECT_EQ(card.dataOf(8), QList<QByteArray>{"SAVE_VENDOE_CARD_PARA"});

    card.setBehaviour(8, B::Full);
    EXPECT_EQ(queries.WriteMac(1, u"001002003004005006"_s), CardQueries::MacWrite::Failed);
    card.setBehaviour(8, B::Answer);
    card.setBehaviour(0, B::Full);
    EXPECT_EQ(queries.WriteMac(1, u"001002003004005006"_s), CardQueries::MacWrite::FailedBeforeSave);
    // Command 0 has not been set back to Answer, so the result of the next call alone would not
    // prove that the text was refused. Clearing the record lets the empty list at the end show
    // that nothing was sent.
    card.received.clear();
    // The text is eighteen characters long, so a length check alone would let it through; the
    // comma in the last group is what makes it invalid.
    EXPECT_EQ(queries.WriteMac(1, u"0010020030040050,6"_s), CardQueries::MacWrite::FailedBeforeSave);
    card.takeWaiting();
    EXPECT_TRUE(card.received.isEmpty());
}

TEST_F(Commands, ModelQuery)
{
    // The adjacent literals join into one reply with the items V1.05, PT16KR, x9, DK512 and p3857.
    // The unknown x9 is skipped, and the K in front of the capacity moves behind it for display,
    // K512 becoming 512K.
    card.setReplyData(1, "V1.05,P"
                         "T16KR,x9,D"
                         "K512,p3857,");
    const QStringList models{u"T8"_s, u"T16KR"_s, u"未知型号"_s};
    const auto result = CardModelQuery::ReadCardModel(*link, 1, false, models);
    EXPECT_TRUE(result.valid);
    EXPECT_TRUE(link->ModelValid);
    // The index is the model's position in the list passed in, here the second entry.
    EXPECT_EQ(result.modelIndex, 1);
    EXPECT_EQ(result.typeCode, u"3857"_s);
    EXPECT_EQ(ini().readString(u"Scr1"_s, u"xinghao"_s, {}), u"T16KR"_s);
    EXPECT_EQ(host.panels[2], u"型号：T16KR    版本：1.05    容量：512K"_s);
    EXPECT_EQ(host.panels[4], u"3857"_s);
    EXPECT_EQ(card.dataOf(1), QList<QByteArray>{"P,D,V,p,"});

    // A model that is not in the list selects the last entry, yet the status text still shows the
    // name the card sent. Items missing from this reply come out empty, so the version and
    // capacity of the previous card do not linger.
    card.setReplyData(1, "PT99,");
    const auto other = CardModelQuery::ShowCardModel(*link, 1, false, models);
    EXPECT_EQ(other.modelIndex, 2);
    EXPECT_FALSE(other.typeCode);
    EXPECT_EQ(link->MemoryText, QString());
    EXPECT_EQ(host.panels[2], u"型号：T99    版本：    容量："_s);
}

TEST_F(Commands, ModelQueryWhileDetectingGoesOnceToAnyCard)
{
    // The stored address 4 must not be used while detecting: the request goes to 9999, and that
    // value replaces the 4 in the project file.
    setKey(1, u"CardAddress"_s, u"4"_s);
    card.setBehaviour(1, B::Silent);
    const auto result = CardModelQuery::ReadCardModel(*link, 1, true, {});
    card.takeWaiting();
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(host.panels[2], u"读取型号失败！"_s);
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"CardAddress"_s, 0), 9999);
    // Detection transmits once and gives up on silence. The ordinary query below sends three
    // times, which brings the total to 4.
    ASSERT_EQ(card.received.size(), 1);
    EXPECT_EQ(card.received[0].destination, 9999);
    card.setBehaviour(1, B::Silent);
    CardModelQuery::ReadCardModel(*link, 1, false, {});
    card.takeWaiting();
    EXPECT_EQ(card.received.size(), 4);
}

// Each part of the address is padded to three digits, so 1 becomes 001 and the dots can be left
// out. That works only with exactly four numeric parts from 0 to 255; everything else yields an
// empty result.
TEST(ScreenParams, AddressForm)
{
    EXPECT_EQ(ScreenParams::address12(u"192.168.1.10"_s), u"192168001010"_s);
    EXPECT_EQ(ScreenParams::address12(u"0.0.255.1"_s), u"000000255001"_s);
    // A part no address can have is refused, not sent with more digits.
    EXPECT_FALSE(ScreenParams::address12(u"1000.0.0.1"_s));
    EXPECT_FALSE(ScreenParams::address12(u"256.0.0.1"_s));
    EXPECT_FALSE(ScreenParams::address12(u"1.2.3"_s));
    EXPECT_FALSE(ScreenParams::address12(u"1.2.3.x"_s));
    EXPECT_FALSE(ScreenParams::address12(u"1.2.3.4.5"_s));
}

class Params : public Commands {
protected:
    // Gives a complete, valid set of inputs with both optional windows closed, so that a test
    // changes only the fields it is about. The baud text and index must agree, because the text
    // goes into the block and the index into the project file.
    ScreenParamInputs inputs()
    {
        ScreenParamInputs in;
        in.addressIndex = 0;
        in.baudText = u"115200"_s;
        in.baudIndex = 4;
        in.ip = u"192.168.1.100"_s;
        in.port = u"5050"_s;
        in.gateway = u"192.168.1.1"_s;
        in.mask = u"255.255.255.0"_s;
        return in;
    }
};

// Compares the whole string, so that the order of the items and the defaults of unset keys are
// held as well. The stored values are not the sent ones: ScanLines 3 gives L8 and ScanPlay 4 gives
// l16 as powers of two, move 1 gives z8 as 4 shifted by 1, and the zero-based colour and address
// go up by one.
TEST_F(Params, ScreenBlockGolden)
{
    setKey(1, u"ScrWidth"_s, u"64"_s);
    setKey(1, u"ScrHeigth"_s, u"32"_s);
    setKey(1, u"ScrColor"_s, u"1"_s);
    setKey(1, u"ScanLines"_s, u"3"_s);
    setKey(1, u"ScanPlay"_s, u"4"_s);
    setKey(1, u"move"_s, u"1"_s);
    EXPECT_EQ(ScreenParams::buildBlock(ini(), 1, inputs()),
              u"W64,H32,Nname1,A1,L8,l16,Z0,z8,B115200,V0,S0,c2,m0,f0,s0,o0,I192168001100,M0"_s);
}

TEST_F(Params, ExponentsAndFold)
{
    for (int e = 0; e <= 4; ++e) {
        setKey(1, u"ScanLines"_s, QString::number(e));
        // The commas on both sides make the match exact; without the closing one, L1 would also be
        // found in L16.
        EXPECT_TRUE(ScreenParams::buildBlock(ini(), 1, inputs())->contains(u",L"_s + QString::number(1 << e) + u','));
    }
    for (int m = 0; m <= 2; ++m) {
        setKey(1, u"move"_s, QString::number(m));
        EXPECT_TRUE(ScreenParams::buildBlock(ini(), 1, inputs())->contains(u",z"_s + QString::number(4 << m) + u','));
    }
    ScreenParamInputs in = inputs();
    // With the detection window open, its current values replace the stored ones. The loop left
    // ScanLines at 4, which would give L16, so L2 can only come from curScanLines.
    in.detectionOpen = true;
    in.curScanLines = 1;
    in.curScanPlay = 2;
    in.curScanSnap = 1;
    in.curScanMove = 2;
    EXPECT_TRUE(ScreenParams::buildBlock(ini(), 1, in)->contains(u",L2,l4,Z1,z16,"_s));
}

// Every number of the block is held to what the card's field takes, the integer limits included.
TEST_F(Params, EveryNumberIsHeldToItsField)
{
    const std::pair<const char16_t *, const char16_t *> keys[] = {
        {u"ScrWidth", u"99999"}, {u"ScrHeigth", u"-4"}, {u"ScanLines", u"9"},       {u"ScanPlay", u"-1"},
        {u"snap", u"7"},         {u"move", u"-3"},      {u"CombRow", u"20"},        {u"STR", u"999"},
        {u"ScrColor", u"5"},     {u"CombDate", u"2"},   {u"ScanHZ", u"2147483647"}, {u"RowClear", u"9"},
        {u"Abcdmode", u"4"}};
    for (const auto &[key, value] : keys)
        setKey(1, QString::fromUtf16(key), QString::fromUtf16(value));
    // The split is read from the project's Scan1 section and not from the screen's own, so it
    // needs a write of its own. Its 5 is held to s1.
    ini().writeString(u"Scan1"_s, u"Split"_s, u"5"_s);
    ScreenParamInputs in = inputs();
    in.addressIndex = 300;
    EXPECT_EQ(ScreenParams::buildBlock(ini(), 1, in),
              u"W4096,H8,Nname1,A255,L16,l1,Z1,z4,B115200,V14,S255,c2,m1,f2,s1,o3,I192168001100,M2"_s);

    // Clamping has to come before the arithmetic. Shifting 4 by 2147483647 or adding one to the
    // largest int for the colour or address is undefined, so holding only the result would be too
    // late.
    setKey(1, u"move"_s, u"2147483647"_s);
    setKey(1, u"ScrColor"_s, u"2147483647"_s);
    in.addressIndex = INT_MAX;
    const auto block = ScreenParams::buildBlock(ini(), 1, in);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->contains(u",A255,"_s));
    EXPECT_TRUE(block->contains(u",z16,"_s));
    EXPECT_TRUE(block->contains(u",c2,"_s));
}

// A block that cannot be built says what is wrong.
TEST_F(Params, NetworkBlockAndRefusals)
{
    ScreenParamInputs in = inputs();
    in.netSettingsOpen = true;
    // The open network window selects a different block, with port, gateway and mask only. Its
    // leading comma is part of the expected text.
    EXPECT_EQ(ScreenParams::buildBlock(ini(), 1, in), u",P5050,G192168001001,n255255255000"_s);
    struct Case {
        const char *what;
        std::function<void(ScreenParamInputs &)> change;
        QString problem;
    };
    const Case cases[] = {
        {"port with an item", [](ScreenParamInputs &i) { i.port = u"50,W1"_s; }, u"IP或者端口错误"_s},
        {"port 99999", [](ScreenParamInputs &i) { i.port = u"99999"_s; }, u"IP或者端口错误"_s},
        {"port 0", [](ScreenParamInputs &i) { i.port = u"0"_s; }, u"IP或者端口错误"_s},
        {"port empty", [](ScreenParamInputs &i) { i.port.clear(); }, u"IP或者端口错误"_s},
        {"IP of three parts", [](ScreenParamInputs &i) { i.ip = u"300.1.2"_s; }, u"IP或者端口错误"_s},
        {"IP part 300", [](ScreenParamInputs &i) { i.ip = u"300.1.2.3"_s; }, u"IP或者端口错误"_s},
        {"gateway", [](ScreenParamInputs &i) { i.gateway = u"192.168.1"_s; }, u"网关错误（高级参数）：192.168.1"_s},
        {"mask", [](ScreenParamInputs &i) { i.mask = u"255.x.0.0"_s; }, u"子网掩码错误（高级参数）：255.x.0.0"_s},
    };
    // Address, gateway and mask errors refuse both kinds of block, even though the screen block
    // carries neither gateway nor mask. The port alone matters to just the network block.
    for (bool network : {true, false})
        for (const Case &c : cases) {
            if (!network && c.problem == u"IP或者端口错误"_s && QByteArray(c.what).startsWith("port"))
                continue; // the screen block carries no port
            ScreenParamInputs changed = inputs();
            changed.netSettingsOpen = network;
            c.change(changed);
            QString problem;
            EXPECT_FALSE(ScreenParams::buildBlock(ini(), 1, changed, &problem)) << c.what << network;
            EXPECT_EQ(problem, c.problem) << c.what << network;
        }
    // The name goes into the block unquoted, so "a,W9" would give the card a second width. The
    // message repeats the name so that the user can find it.
    setKey(1, u"name"_s, u"a,W9"_s);
    QString problem;
    EXPECT_FALSE(ScreenParams::buildBlock(ini(), 1, inputs(), &problem));
    EXPECT_EQ(problem, u"屏幕名称不能含有“,”：a,W9"_s);
}

// The block of the USB-disk export: the stored record, the library entry the scan type names and
// the project's split key; S and f fixed, no m or I; every number held to its field.
TEST(UsbScreenBlock, FromTheRecordAndTheLibrary)
{
    TempDir dir;
    IniFile project(dir.file(u"Project.ini"_s));
    IniFile library(dir.file(u"Scan.ini"_s));
    // A refused block turns into "-", which equals none of the expected texts, so a refusal shows
    // up as a failed comparison.
    const auto block = [&] { return ScreenParams::buildUsbBlock(project, library, 1).value_or(u"-"_s); };
    const QString defaults = u"W64,H64,NNONAME,A1,L1,l1,Z0,z4,B19200,V0,S0,c2,f0,s0,o0,M0"_s;
    // No keys and no library entry; then an entry without scan keys.
    EXPECT_EQ(block(), defaults);
    // Scan2 is the entry used when no scantype is stored. An entry that exists but lacks scan keys
    // must give the same values as no entry at all.
    library.writeString(u"Scan2"_s, u"name"_s, u"1/16"_s);
    EXPECT_EQ(block(), defaults);

    struct Case {
        const char *what;
        QString section; // "Scr1", "Scan2" (the library entry of scantype 1) or "Scan1" (the split)
        QString key;
        QString value;
        QString expected; // the item the block holds
    };
    const Case cases[] = {
        {"width as stored", u"Scr1"_s, u"ScrWidth"_s, u"512"_s, u"W512"_s},
        {"height held", u"Scr1"_s, u"ScrHeigth"_s, u"99999"_s, u"H4096"_s},
        {"name", u"Scr1"_s, u"name"_s, u"门头"_s, u"N门头"_s},
        {"stored card address", u"Scr1"_s, u"CardAddress"_s, u"7"_s, u"A7"_s},
        {"card address held", u"Scr1"_s, u"CardAddress"_s, u"9999"_s, u"A255"_s},
        {"scan lines of the entry", u"Scan2"_s, u"ScanLines"_s, u"4"_s, u"L16"_s},
        {"scan play of the entry", u"Scan2"_s, u"ScanPlay"_s, u"1"_s, u"l2"_s},
        {"snap of the entry", u"Scan2"_s, u"snap"_s, u"1"_s, u"Z1"_s},
        {"snap held", u"Scan2"_s, u"snap"_s, u"3"_s, u"Z1"_s},
        {"move of the entry", u"Scan2"_s, u"move"_s, u"2"_s, u"z16"_s},
        {"baud 0", u"Scr1"_s, u"Baud"_s, u"0"_s, u"B9600"_s},
        {"baud 3", u"Scr1"_s, u"Baud"_s, u"3"_s, u"B57600"_s},
        {"baud 4", u"Scr1"_s, u"Baud"_s, u"4"_s, u"B115200"_s},
        {"baud 7", u"Scr1"_s, u"Baud"_s, u"7"_s, u"B57600"_s},
        {"baud -1", u"Scr1"_s, u"Baud"_s, u"-1"_s, u"B57600"_s},
        {"row adjustment", u"Scr1"_s, u"CombRow"_s, u"9"_s, u"V9"_s},
        {"colour", u"Scr1"_s, u"ScrColor"_s, u"0"_s, u"c1"_s},
        {"colour held", u"Scr1"_s, u"ScrColor"_s, u"2147483647"_s, u"c2"_s},
        {"split of the project's Scan section", u"Scan1"_s, u"Split"_s, u"1"_s, u"s1"_s},
        {"row clear", u"Scr1"_s, u"RowClear"_s, u"3"_s, u"o3"_s},
        {"ABCD mode", u"Scr1"_s, u"Abcdmode"_s, u"2"_s, u"M2"_s},
        {"ABCD mode held", u"Scr1"_s, u"Abcdmode"_s, u"-5"_s, u"M0"_s},
    };
    for (const Case &c : cases) {
        // New files for every case keep one case's key from affecting the next, so each expected
        // item results from a single key.
        TempDir d;
        IniFile p(d.file(u"Project.ini"_s));
        IniFile l(d.file(u"Scan.ini"_s));
        // The name makes the library entry exist, so the cases that write scan keys are read from
        // it and the others fall back to its defaults.
        l.writeString(u"Scan2"_s, u"name"_s, u"x"_s);
        (c.section == u"Scan2"_s ? l : p).writeString(c.section, c.key, c.value);
        const QStringList items = ScreenParams::buildUsbBlock(p, l, 1).value_or(QString()).split(u',');
        // The block has sixteen items whichever key is set. A refused block would split into one
        // empty item and fail here.
        EXPECT_EQ(items.size(), 16) << c.what;
        EXPECT_TRUE(items.contains(c.expected)) << c.what << " " << items.join(u',').toStdString();
    }

    // The screen's own scan keys are not the block's while the library has the entry; the split
    // key of a screen section is not the split.
    project.writeString(u"Scr1"_s, u"ScanLines"_s, u"3"_s);
    project.writeString(u"Scr1"_s, u"Split"_s, u"1"_s);
    library.writeString(u"Scan2"_s, u"ScanLines"_s, u"2"_s);
    // The screen's own 3 would give L8; L4 comes from the 2 in the library entry, as 1 shifted by
    // 2.
    EXPECT_TRUE(block().contains(u",L4,"_s));
    EXPECT_TRUE(block().contains(u",s0,"_s));
    // The scan type chooses the entry: scantype 0 is [Scan1].
    library.writeString(u"Scan1"_s, u"ScanLines"_s, u"1"_s);
    project.writeString(u"Scr1"_s, u"scantype"_s, u"0"_s);
    EXPECT_TRUE(block().contains(u",L2,"_s));
    // A scan type naming no entry (-1: its entry was deleted) keeps the screen's own scan.
    project.writeString(u"Scr1"_s, u"scantype"_s, u"-1"_s);
    // The screen's own ScanLines of 3, ignored until now, takes effect and gives L8.
    EXPECT_TRUE(block().contains(u",L8,"_s));

    // A name holding the separator would add items: no block.
    project.writeString(u"Scr1"_s, u"name"_s, u"a,W9"_s);
    QString problem;
    EXPECT_FALSE(ScreenParams::buildUsbBlock(project, library, 1, &problem));
    EXPECT_EQ(problem, u"屏幕名称不能含有“,”：a,W9"_s);
}

TEST_F(Params, WriteStoresTheBaudOnlyWhenAccepted)
{
    // Starts from an index other than the 4 in the inputs, so that a store made despite the
    // refusal would be noticed. Keeping the old rate matters because the card still runs at it
    // after refusing the new one.
    setKey(1, u"Baud"_s, u"1"_s);
    card.setBehaviour(10, B::Refuse);
    EXPECT_FALSE(ScreenParams::WriteScreenParams(*link, 1, inputs()));
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"Baud"_s, -1), 1);
    card.setBehaviour(10, B::Answer);
    EXPECT_TRUE(ScreenParams::WriteScreenParams(*link, 1, inputs()));
    EXPECT_EQ(ini().readInteger(u"Scr1"_s, u"Baud"_s, -1), 4);
    EXPECT_EQ(card.params.value(u'B'), u"115200"_s);
}

TEST(CardInfo, Captions)
{
    // Returns the built-in wording, so the expected captions do not depend on a language file.
    const auto texts = [](const QString &, const QString &builtin) { return builtin; };
    struct Case {
        QString reply;
        QString label;
        QString caption; // empty: the label is not set
    };
    const QList<Case> cases = {
        {u"W64,"_s, u"Label15"_s, u"宽度: 64  "_s},
        {u"N门头,"_s, u"Label45"_s, u"卡名称: 门头   "_s},
        {u"V0,"_s, u"Label27"_s, u"行调整: +-7     "_s},
        {u"V7,"_s, u"Label27"_s, u"行调整: +0     "_s},
        {u"V14,"_s, u"Label27"_s, u"行调整: +7     "_s},
        {u"c2,"_s, u"Label18"_s, u"单/双色: 双色"_s},
        {u"c0,"_s, u"Label18"_s, u"单/双色: 双色"_s},
        {u"c1,"_s, u"Label18"_s, u"单/双色: 单色"_s},
        {u"M3,"_s, u"Label43"_s, u"译码方式: 138译码"_s},
        {u"Mx,"_s, u"Label43"_s, u"译码方式: 138译码"_s},
        {u"M2,"_s, u"Label43"_s, u"译码方式: 直译(低有效)"_s},
        {u"M01,"_s, u"Label43"_s, u"译码方式: 直译(高有效)"_s},
        {u"L3,"_s, u"Label17"_s, {}},
        {u"L16,"_s, u"Label17"_s, u"扫描行数: 每区16行"_s},
        {u"B4800,"_s, u"Label23"_s, {}},
        {u"B115200,"_s, u"Label23"_s, u"波特率: 115200   "_s},
        {u"B9600,"_s, u"Label23"_s, u"波特率: 9600    "_s},
        {u"f1,"_s, u"Label39"_s, u"扫描点频: 5.53MHz    "_s},
        {u"I192168001010,"_s, u"Label19"_s, u"IP地址: 192.168.1.10  "_s},
        {u"n255255255000,"_s, u"Label2"_s, u"子网掩码: 255.255.255.0  "_s},
    };
    // The row adjustment is shown less 7 behind a fixed plus sign, so V0 reads "+-7" and V14 reads
    // "+7". Values without a caption, such as L3 and B4800, leave the label unset but are no
    // error, so ok stays true. An unreadable M falls back to the 138 wording instead of stopping
    // the walk.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        const CardInfo::Captions captions = CardInfo::ShowCardInfo(c.reply, texts);
        EXPECT_TRUE(captions.ok);
        EXPECT_EQ(captions.labels.value(c.label), c.caption);
    }
    // Unknown tags are skipped; the last of two wins; a bad number stops with what came before.
    auto captions = CardInfo::ShowCardInfo(u"Q1,W1,W2,"_s, texts);
    EXPECT_EQ(captions.labels.size(), 1);
    EXPECT_EQ(captions.labels.value(u"Label15"_s), u"宽度: 2  "_s);
    captions = CardInfo::ShowCardInfo(u"W1,Lx,H2,"_s, texts);
    EXPECT_FALSE(captions.ok);
    // H2 follows the bad number and is therefore never decoded, while the width before it is kept.
    EXPECT_EQ(captions.labels.keys(), QStringList{u"Label15"_s});
    // An item without its closing comma ends the walk; what decoded before it stands.
    captions = CardInfo::ShowCardInfo(u"W1,H2"_s, texts);
    // A missing last comma is not treated as an error here, unlike a bad number; the unfinished H2
    // is simply left out.
    EXPECT_TRUE(captions.ok);
    EXPECT_EQ(captions.labels.keys(), QStringList{u"Label15"_s});
    captions = CardInfo::ShowCardInfo(u"I19216800101x,"_s, texts);
    EXPECT_FALSE(captions.ok);
}

TEST_F(Commands, CardInfoRead)
{
    card.version = u"1.09"_s;
    CardInfo::Result result = CardInfo::ReadCardInfo(*link, 1);
    EXPECT_TRUE(result.shown);
    // A 1.09 card is not asked for M, so the decoding label must be absent and not filled with its
    // fallback wording.
    EXPECT_FALSE(result.captions.labels.contains(u"Label43"_s));
    EXPECT_EQ(card.dataOf(11).last(), QByteArray("W,H,N,A,L,l,Z,z,B,V,S,c,C,m,f,s,o,P,I,G,n,"));
    // The last item without its comma: the window shows what decoded.
    card.setReplyData(11, "W64,H32");
    result = CardInfo::ReadCardInfo(*link, 1);
    EXPECT_TRUE(result.shown);
    EXPECT_EQ(result.captions.labels.value(u"Label15"_s), u"宽度: 64  "_s);
    EXPECT_FALSE(result.captions.labels.contains(u"Label14"_s));
    // Drops the canned reply before the wrong code is set, so the failure below is due to the code
    // and not to the cut-off data.
    card.clearReplyData(11);
    card.setBehaviour(11, B::WrongCode);
    result = CardInfo::ReadCardInfo(*link, 1);
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(host.panels[2], u"读取控制卡信息失败！"_s);
}
