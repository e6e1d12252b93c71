// The request frame, the reply parser and the lettered items.
#include "fakecard.h"
#include "link/lettereditems.h"
#include "link/protocolframe.h"
#include "link/replyparser.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Pins down the byte format of frames in both directions and of the comma-ended items carried in
// their data. Requests are compared with whole literal frames; replies come from FakeCard and pass
// through a ReplyParser that is reset, fed in chunks and then read through its state, code and
// text. The parser keeps its position between feeds, and once a reply completes it takes nothing
// more until the next reset. The item tests work on decoded text and need neither a frame nor a
// parser.
TEST(ProtocolFrame, Goldens)
{
    // The checksum is the low byte of the sum from QZB through QZE, in two hex digits: here 1426
    // is 0x592, which gives 92.
    EXPECT_EQ(Protocol::buildFrame("S0,", 1, 20), QByteArray("QZB0001000000200003S0,QZE92"));
    // Only the number field differs from the frame above: its digits add 36 instead of 1, so the
    // sum rises by 35 (0x23), from 92 to B5.
    EXPECT_EQ(Protocol::buildFrame("S0,", 9999, 20), QByteArray("QZB9999000000200003S0,QZEB5"));
    // A sum of 10 is written as zero and A.
    EXPECT_EQ(Protocol::buildFrame("3zz", 1, 20), QByteArray("QZB00010000002000033zzQZE0A"));
    // The length counts GBK bytes: two characters and a comma are 5.
    const QByteArray gbk = Gbk::encode(u"屏幕,"_s);
    EXPECT_EQ(Protocol::buildFrame(gbk, 1, 11), QByteArray("QZB0001000000110005") + gbk + QByteArray("QZE17"));
}

TEST(ProtocolFrame, FieldsThatDoNotFitGiveNoFrame)
{
    // The number field has four digits, so 9999 is the largest value that fits; 10000 and -1 give
    // an empty array, not a cut-off field.
    EXPECT_TRUE(Protocol::buildFrame("x", 10000, 1).isEmpty());
    EXPECT_TRUE(Protocol::buildFrame("x", -1, 1).isEmpty());
    EXPECT_TRUE(Protocol::buildFrame(QByteArray(10000, 'a'), 1, 26).isEmpty());
    // The length field sits at offset 15, after the three-byte marker and three four-digit fields.
    EXPECT_EQ(Protocol::buildFrame(QByteArray(9999, 'a'), 1, 26).mid(15, 4), QByteArray("9999"));
}

namespace {

struct ParserCase {
    const char *name;
    QList<QByteArray> chunks;
    int state;
    int code;
    QByteArray replyText;
};

// Here sumOffset comes before lower, while replyFrame takes them the other way round; int and bool
// convert silently, so swapped arguments would still compile.
QByteArray reply(int code, const QByteArray &data, int sumOffset = 0, bool lower = false)
{
    return FakeCard::replyFrame(1, code, data, lower, sumOffset);
}

} // namespace

TEST(ReplyParser, StateTable)
{
    const QByteArray good = reply(5020, "0");
    const QByteArray wrongDest = QByteArray("QZB0001") + good.mid(7);
    // 23 bytes are the 19-byte header plus the four data bytes, so the X breaks the end marker
    // after the data was taken. That text stays, hence the expected "W64,0".
    const QByteArray abandonedInEnd = reply(5011, "W64,").left(23) + "QZX";
    const QByteArray badLength = QByteArray("QZB0000000150200x01");
    const QList<ParserCase> cases = {
        {"whole", {good}, ReplyParser::RecvComplete, 5020, "0"},
        {"split byte by byte",
         [&] {
             QList<QByteArray> bytes;
             for (char c : good)
                 bytes.append(QByteArray(1, c));
             return bytes;
         }(),
         ReplyParser::RecvComplete, 5020, "0"},
        {"wrong destination then a good frame", {wrongDest + good}, ReplyParser::RecvComplete, 5020, "0"},
        {"bad checksum keeps code and text", {reply(5020, "1", 1)}, ReplyParser::RecvBadChecksum, 5020, "1"},
        // Both digits count: a sum that differs only in its high digit is no match.
        {"checksum off in its high digit", {reply(5020, "0", 0x10)}, ReplyParser::RecvBadChecksum, 5020, "0"},
        {"checksum off by 0x80", {reply(5020, "0", 0x80)}, ReplyParser::RecvBadChecksum, 5020, "0"},
        {"lower-case checksum", {reply(5001, "V1.10,", 0, true)}, ReplyParser::RecvComplete, 5001, "V1.10,"},
        {"two frames: the first counts", {good + reply(5021, "L7,")}, ReplyParser::RecvComplete, 5020, "0"},
        {"abandoned in its end marker, then a good frame",
         {abandonedInEnd, good},
         ReplyParser::RecvComplete,
         5020,
         "W64,0"},
        {"non-digit length, then a good frame", {badLength, good}, ReplyParser::RecvComplete, 5020, "0"},
        {"non-hex checksum, then a good frame",
         {good.left(good.size() - 2) + "G", good},
         ReplyParser::RecvComplete,
         5020,
         "00"},
        {"empty data", {reply(5020, "")}, ReplyParser::RecvComplete, 5020, ""},
        {"nothing but noise", {"xxQZQZBQQZE"}, ReplyParser::RecvIdle, 0, ""},
    };
    for (const ParserCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh parser for each case, because text left by an abandoned frame would otherwise
        // show up in the next result.
        ReplyParser p;
        p.reset();
        for (const QByteArray &chunk : c.chunks)
            p.feed(chunk);
        EXPECT_EQ(p.RecvState, c.state);
        EXPECT_EQ(p.RecvCode, c.code);
        EXPECT_EQ(p.replyBytes(), c.replyText);
    }
}

TEST(ReplyParser, LongDataStaysInsideTheBufferAndCompletes)
{
    const QByteArray data(600, 'x');
    ReplyParser p;
    p.reset();
    p.feed(reply(5011, data));
    EXPECT_EQ(p.RecvState, ReplyParser::RecvComplete);
    EXPECT_EQ(p.RecvLength, 600);
    // recvData() stops at DataCapacity, while RecvLength and replyBytes() still cover the 600
    // bytes.
    EXPECT_EQ(p.recvData().size(), ReplyParser::DataCapacity);
    EXPECT_EQ(p.replyBytes(), data);
}

TEST(ReplyParser, LateBytesAreIgnoredUntilReset)
{
    ReplyParser p;
    p.reset();
    p.feed(reply(5020, "0"));
    p.feed(reply(5024, "1"));
    EXPECT_EQ(p.RecvCode, 5020);
    p.reset();
    EXPECT_EQ(p.RecvState, ReplyParser::RecvIdle);
    EXPECT_TRUE(p.replyBytes().isEmpty());
    EXPECT_EQ(p.firstDataByte(), 0);
}

TEST(LetteredItems, SplitAndFind)
{
    bool complete = false;
    auto items = LetteredItems::split(u"W64,H32,N屏幕,"_s, &complete);
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(complete);
    EXPECT_EQ(items[2].tag, u'N');
    EXPECT_EQ(items[2].value, u"屏幕"_s);
    // A remainder without its comma stops the walk.
    items = LetteredItems::split(u"W64,H32"_s, &complete);
    // Only W64 had its comma; H32 is dropped and complete turns false.
    EXPECT_EQ(items.size(), 1);
    EXPECT_FALSE(complete);
    EXPECT_EQ(LetteredItems::find(u"x1,L7,"_s, u'L'), u"7"_s);
    EXPECT_FALSE(LetteredItems::find(u"l7,"_s, u'L'));
}

TEST(LetteredItems, NumbersAndSafeValues)
{
    EXPECT_EQ(LetteredItems::toInt(u"12"_s), 12);
    EXPECT_FALSE(LetteredItems::toInt(u"1x"_s));
    EXPECT_FALSE(LetteredItems::toInt(u""_s));
    // The first character is skipped and digits are read up to the first non-digit, so L12x3 gives
    // 12; no digits give 0.
    EXPECT_EQ(LetteredItems::leadingNumber(u"L7"_s), 7);
    EXPECT_EQ(LetteredItems::leadingNumber(u"L12x3"_s), 12);
    EXPECT_EQ(LetteredItems::leadingNumber(u"L"_s), 0);
    EXPECT_TRUE(LetteredItems::isSafeValue(u"屏幕1"_s));
    // A comma ends an item, so this value would smuggle in a second one tagged W.
    EXPECT_FALSE(LetteredItems::isSafeValue(u"a,W1"_s));
    EXPECT_TRUE(LetteredItems::isSafeValue(u"12-3"_s));
    EXPECT_FALSE(LetteredItems::isSafeValue(u"12-3"_s, u'-'));
}
