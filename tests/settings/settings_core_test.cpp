// The screen settings' logic: controller limits and code parts, the parameter reply, the scan
// library as written, size input and area fitting, the card-type table, code blocks and MAC forms.

#include "link/cardtypetable.h"
#include "link/codeupload.h"
#include "link/macaddress.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "settings/cardmodels.h"
#include "settings/controllerlimits.h"
#include "settings/paramreply.h"
#include "settings/scanlibrary.h"
#include "settings/screenkeys.h"
#include "settings/screenwrite.h"
#include "tempdir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so the comparison in the test fails instead of the
// helper. An empty file looks the same.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed when f goes out of scope, so its bytes are on disk when the call returns. A
// failed ASSERT ends only this helper; the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One row of inputs with the message and the code parts expected from them. The parts are checked
// in failing rows too: a check that stops late keeps what it had found, as in the 600 x 33 row for
// 3851, where the scan and colour parts are set and iPart is still empty.
struct LimitCase {
    const char16_t *model;
    const char16_t *type;
    int width, height, color;
    const char16_t *baud;
    int lines, play;
    const char16_t *message; // empty: passes
    const char16_t *scanPart, *iPart, *colorPart;
    int rows;
};

TEST(ControllerLimits, ChecksAndCodePartsAsOneTable)
{
    const LimitCase cases[] = {
        // Model limits: area by capacity and colour.
        {u"T16KR", u"", 512, 32, 1, u"57600", 0, 0, u"面积超出控制卡支持范围！", u"", u"", u"", 0},
        {u"T16KR", u"", 512, 32, 0, u"57600", 0, 0, u"", u"", u"", u"", 0},
        {u"T64KS", u"", 1024, 64, 0, u"57600", 0, 0, u"", u"", u"", u"", 0},
        {u"T64KS", u"", 1024, 65, 0, u"57600", 0, 0, u"高度不能大于64！", u"", u"", u"", 0},
        {u"L32KP", u"", 1032, 16, 0, u"57600", 0, 0, u"宽度不能大于1024!", u"", u"", u"", 0},
        {u"T128KR", u"", 4096, 512, 1, u"115200", 0, 0, u"", u"", u"", u"", 0},
        // A model without capacity digits has no model limits.
        {u"XYZ", u"", 4096, 512, 1, u"115200", 0, 0, u"", u"", u"", u"", 0},
        // First type group.
        {u"T128KR", u"3851", 600, 32, 1, u"57600", 3, 3, u"", u"L16l16", u"I4", u"C2", 1},
        {u"T128KR", u"3851", 600, 33, 1, u"57600", 3, 3, u"此种扫描方式最多支持32的高度！", u"L16l16", u"", u"C2", 1},
        {u"T128KR", u"3851", 200, 64, 0, u"57600", 3, 3, u"", u"L16l16", u"I8", u"C1", 1},
        {u"T128KR", u"49311", 2049, 16, 1, u"57600", 3, 3, u"宽度不能大于2048！", u"", u"", u"", 0},
        {u"T128KR", u"38574", 64, 16, 1, u"115200", 3, 3, u"波特率最大支持57600！", u"", u"", u"", 0},
        {u"T128KR", u"3851", 64, 16, 1, u"57600", 1, 2, u"不支持此扫描方式！", u"", u"", u"", 0},
        // Second type group.
        {u"T128KR", u"3857", 1025, 16, 1, u"57600", 4, 2, u"宽度不能大于1024！", u"", u"", u"", 0},
        {u"T128KR", u"385", 256, 128, 1, u"57600", 4, 2, u"", u"L16l4", u"I8", u"", 4},
        {u"T128KR", u"385", 600, 65, 1, u"57600", 4, 2, u"此种扫描方式最多支持64的高度！", u"L16l4", u"", u"", 4},
        // Other card types: no baud or scan checks.
        {u"T128KR", u"999", 64, 16, 1, u"115200", 1, 2, u"", u"", u"", u"", 0},
    };
    // The area rule shows in the first rows: 512 x 32 is 16384 points, which a T16KR takes with
    // colour 0 and refuses with colour 1. The limits themselves are inclusive: 1024 x 64 passes on
    // a T64KS and height 65 does not.
    for (const LimitCase &c : cases) {
        ControllerLimits::Inputs in;
        in.cardModel = QString::fromUtf16(c.model);
        in.cardType = QString::fromUtf16(c.type);
        in.width = c.width;
        in.height = c.height;
        in.color = c.color;
        in.baudText = QString::fromUtf16(c.baud);
        in.scanLines = c.lines;
        in.scanPlay = c.play;
        // New for each row, so a part expected to be empty proves that this call did not set it.
        ControllerLimits::CodeParts parts;
        const auto message = ControllerLimits::check(in, parts);
        SCOPED_TRACE(QString(in.cardModel + u' ' + in.cardType + u' ' + QString::number(c.width) + u'x' +
                             QString::number(c.height))
                         .toStdString());
        // A passing check returns no message, which value_or turns into the empty text the table
        // uses for it.
        EXPECT_EQ(message.value_or(QString()), QString::fromUtf16(c.message));
        EXPECT_EQ(parts.scanPart, QString::fromUtf16(c.scanPart));
        EXPECT_EQ(parts.iPart, QString::fromUtf16(c.iPart));
        EXPECT_EQ(parts.colorPart, QString::fromUtf16(c.colorPart));
        EXPECT_EQ(parts.scanRows, c.rows);
    }
}

TEST(ControllerLimits, CapacityAndScreenOnAfterWrite)
{
    // Only two digits are taken, so 128 reads as 12. Code that compares capacities has to use 12
    // for these models and not 128.
    EXPECT_EQ(ControllerLimits::capacityNumber(u"T128KR"_s), 12);
    EXPECT_EQ(ControllerLimits::capacityNumber(u"T64KR+T"_s), 64);
    // Without digits there is no number at all, which is not the same as a capacity of 0.
    EXPECT_FALSE(ControllerLimits::capacityNumber(u""_s));
    EXPECT_FALSE(ControllerLimits::capacityNumber(u"未知型号"_s));
    // Of the eleven models tried only these three are switched on after a write. The 64 in the
    // name does not decide it: T64KS, L64KP and W64KP stay out.
    const QStringList on{u"T64KR"_s, u"T64KR+T"_s, u"V64KP"_s};
    for (const QString &m : {u"T16KR"_s, u"T64KR"_s, u"T64KR+T"_s, u"T64KS"_s, u"V64KP"_s, u"L64KP"_s, u"W64KP"_s,
                             u"T128KR"_s, u"T256KS"_s, u"XY"_s, u"未知型号"_s})
        EXPECT_EQ(ControllerLimits::turnsOnAfterWrite(m), on.contains(m)) << m.toStdString();
}

TEST(ParamReply, ItemsIntoTheirValues)
{
    // An item is one tag letter, its text and a closing comma. Case counts, so L and l, Z and z,
    // or C and c are different items. The values come back as the dialog's list indexes or as
    // text, not as the card's own numbers.
    const ParamReply r = ParamReply::parse(
        u"W128,H32,N门口,A5,L16,l4,Z1,z8,B19200,V7,S3,c2,C1,m1,f2,s3,o2,P5050,I192168001010,G192168001001,"
        "n255255255000,M7,"_s);
    EXPECT_EQ(r.width, u"128"_s);
    EXPECT_EQ(r.height, u"32"_s);
    EXPECT_EQ(r.name, u"门口"_s);
    // The card counts addresses from 1 and the list from 0, so A5 becomes index 4; c2 becomes
    // colour index 1 in the same way.
    EXPECT_EQ(r.addressIndex, 4);
    // Line and play counts are stored as powers of two: L16 gives 4 because 1 << 4 is 16, and l4
    // gives 2.
    EXPECT_EQ(r.scanLines, 4);
    EXPECT_EQ(r.scanPlay, 2);
    EXPECT_EQ(r.snap, 1);
    // The move index is the power of two less 2: z8 is 1 << 3 and gives 1.
    EXPECT_EQ(r.move, 1);
    EXPECT_EQ(r.baudIndex, 1);
    EXPECT_EQ(r.rowAdjust, 7);
    EXPECT_EQ(r.colorIndex, 1);
    EXPECT_EQ(r.dataDirection, 1);
    EXPECT_EQ(r.dotClock, 2);
    EXPECT_EQ(r.split, 3);
    EXPECT_EQ(r.rowClear, u"2"_s);
    EXPECT_EQ(r.port, u"5050"_s);
    // The twelve digits are cut into threes and lose their leading zeros: 192 168 001 010 becomes
    // 192.168.1.10. The gateway and the mask below are read the same way.
    EXPECT_EQ(r.ip, u"192.168.1.10"_s);
    EXPECT_EQ(r.gateway, u"192.168.1.1"_s);
    EXPECT_EQ(r.mask, u"255.255.255.0"_s);
    EXPECT_EQ(r.decoding, 0); // any text but 0, 1, 2 counts as 0
}

TEST(ParamReply, BadItemsAreSkippedAndAnUnfinishedOneEndsTheWalk)
{
    // 4800 is no baud of the list, 3 no line count, "x" no number, Q no tag; "W" lacks its ",".
    const ParamReply r = ParamReply::parse(u"B4800,L3,Ax,Q9,H64,Ixyz,c1,W256"_s);
    EXPECT_FALSE(r.baudIndex);
    EXPECT_FALSE(r.scanLines);
    EXPECT_FALSE(r.addressIndex);
    EXPECT_FALSE(r.ip);
    // H64 and c1 stand behind skipped items, so a bad item costs only its own value and the walk
    // goes on to the next comma.
    EXPECT_EQ(r.height, u"64"_s);
    EXPECT_EQ(r.colorIndex, 0);
    EXPECT_FALSE(r.width);
    // Items without a tag are passed over and set nothing.
    EXPECT_FALSE(ParamReply::parse(u",,,"_s).width);
}

// A size of 0 is a card that does not know its size: no size, where any other text is passed on
// to be cut as a typed one is.
TEST(ParamReply, ASizeOfZeroIsNoSize)
{
    // The optional separates no size from an empty one: "W," still yields a value, the empty text,
    // while W0 and W00 yield none.
    struct Case {
        const char16_t *reply;
        std::optional<QString> width, height;
    };
    const Case cases[] = {
        {u"W0,H0,", std::nullopt, std::nullopt},
        {u"W00,H64,", std::nullopt, u"64"_s},
        {u"W256,H0,", u"256"_s, std::nullopt},
        {u"W-5,H4100,", u"-5"_s, u"4100"_s},
        {u"W,Hx,", u""_s, u"x"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.reply).toStdString());
        const ParamReply r = ParamReply::parse(QString::fromUtf16(c.reply));
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

// The shipped form of a small library: three protected entries and two of the user's.
QByteArray libraryText()
{
    // Encoded as GBK with CRLF line ends because the tests compare the file byte for byte. Entry 4
    // has a Decoding key and fen=1 where entry 5 has no Decoding and fen=0, so keys left behind by
    // a delete would be seen.
    return Gbk::encode(u"[Scan]\r\nScanNum=5\r\n"
                       "[Scan1]\r\nname=单色16扫\r\nScanLines=4\r\nScanPlay=4\r\nmove=0\r\nsnap=0\r\nfen=0\r\n"
                       "[Scan2]\r\nname=双色16扫\r\nScanLines=4\r\nScanPlay=4\r\nmove=1\r\nsnap=0\r\nfen=0\r\n"
                       "[Scan3]\r\nname=双色8扫\r\nScanLines=3\r\nScanPlay=3\r\nmove=1\r\nsnap=1\r\nfen=0\r\n"
                       "[Scan4]\r\nname=甲\r\nScanLines=2\r\nScanPlay=2\r\nmove=0\r\nsnap=0\r\nfen=1\r\nDecoding=2\r\n"
                       "[Scan5]\r\nname=乙\r\nScanLines=1\r\nScanPlay=1\r\nmove=2\r\nsnap=1\r\nfen=0\r\n"_s);
}

TEST(ScanLibrary, ListMatchDeleteAndAppendAsWritten)
{
    TempDir dir;
    const QString path = dir.file(u"Scan.ini"_s);
    writeFile(path, libraryText());
    IniFile ini(path);
    EXPECT_EQ(ScanLibrary::listItems(ini),
              (QStringList{u"1>单色16扫"_s, u"2>双色16扫"_s, u"3>双色8扫"_s, u"4>甲"_s, u"5>乙"_s, u"自定义...."_s}));
    // Entries are numbered from 1 here: the four values are those of [Scan3]. The 0 on the next
    // line means that no entry matches.
    EXPECT_EQ(ScanLibrary::match(ini, 3, 3, 1, 1), 3);
    EXPECT_EQ(ScanLibrary::match(ini, 0, 0, 0, 0), 0);

    // remove() takes the list's index, which counts from 0, unlike match() and entry(). Index 2 is
    // therefore the third and last protected entry, index 3 is entry 4, and index 5 is the custom
    // item behind the five entries.
    EXPECT_EQ(ScanLibrary::remove(ini, 2), ScanLibrary::ProtectedMessage);
    EXPECT_EQ(ScanLibrary::remove(ini, 5), QString()); // the custom item deletes nothing
    EXPECT_EQ(readAll(path), libraryText());
    // Deleting entry 4: entry 5 moves down without entry 4's "fen" and "Decoding".
    EXPECT_EQ(ScanLibrary::remove(ini, 3), QString());
    // The delete left four entries, so the append gets number 5 and the name 未命名5. It writes
    // lines, play, move and snap but no fen key, as the last section below shows.
    ASSERT_EQ(ScanLibrary::appendFromCard(ini, 3, 2, 1, 0), 5);
    ScanLibrary::saveEdit(ini, 4, {u"乙2"_s, 1, 1, 2, 1, 1, 0});
    // Comparing the whole file pins the order of the keys, ScanNum, and that neither the append
    // nor the edit writes a Decoding key here.
    EXPECT_EQ(readAll(path),
              Gbk::encode(u"[Scan]\r\nScanNum=5\r\n"
                          "[Scan1]\r\nname=单色16扫\r\nScanLines=4\r\nScanPlay=4\r\nmove=0\r\nsnap=0\r\nfen=0\r\n"
                          "[Scan2]\r\nname=双色16扫\r\nScanLines=4\r\nScanPlay=4\r\nmove=1\r\nsnap=0\r\nfen=0\r\n"
                          "[Scan3]\r\nname=双色8扫\r\nScanLines=3\r\nScanPlay=3\r\nmove=1\r\nsnap=1\r\nfen=0\r\n"
                          "[Scan4]\r\nname=乙2\r\nScanLines=1\r\nScanPlay=1\r\nmove=2\r\nsnap=1\r\nfen=1\r\n"
                          "[Scan5]\r\nname=未命名5\r\nScanLines=3\r\nScanPlay=2\r\nmove=1\r\nsnap=0\r\n"_s));
}

TEST(ScanLibrary, NewEntryNamesAndTheTenEntryLimit)
{
    TempDir dir;
    const QString path = dir.file(u"Scan.ini"_s);
    writeFile(path, libraryText());
    IniFile ini(path);
    // Takes the name that entry 6 would get by default. saveNew then has to go on to the next free
    // number, so entry 6 is called 未命名7 and a default name is not used twice.
    ini.writeString(u"Scan5"_s, u"name"_s, u"未命名6"_s);
    EXPECT_EQ(ScanLibrary::saveNew(ini, {}), 6);
    EXPECT_EQ(ScanLibrary::entry(ini, 6).name, u"未命名7"_s);
    EXPECT_EQ(ScanLibrary::saveNew(ini, {u"丙"_s, 4, 3, 0, 1, 0, 0}), 7);
    EXPECT_EQ(ScanLibrary::entry(ini, 7).scanPlay, 3);
    // Fills the library from 8 to the last permitted entry, 10.
    for (int k = 8; k <= 10; ++k)
        EXPECT_EQ(ScanLibrary::appendFromCard(ini, 1, 1, 0, 0), k);
    // Entry 11 would be the first static detection candidate's section.
    ini.writeString(u"Scan11"_s, u"beizhu"_s, u"静态1"_s);
    // No entry number comes back when the library is full. The count below stays at 10 and the
    // remark in [Scan11] is still readable, so the refused calls wrote nothing over it.
    EXPECT_FALSE(ScanLibrary::appendFromCard(ini, 1, 1, 0, 0));
    EXPECT_FALSE(ScanLibrary::saveNew(ini, {}));
    EXPECT_EQ(ScanLibrary::count(ini), 10);
    // Family 1 and candidate 1 are joined to the section name Scan11, which is why an eleventh
    // library entry would collide with it.
    EXPECT_EQ(ScanLibrary::candidateRemark(ini, 1, 1), u"静态1"_s);
}

TEST(ScreenWrite, TypedSizesAreCutAndKeptInRange)
{
    // A size is cut down to a multiple of 8 and then kept from 8 to 4096: 100 becomes 12 * 8 = 96,
    // 7 and -20 become 8. Text that is no number, the empty one included, gives the second
    // argument, here 64. Blanks around a number are ignored.
    const std::pair<const char16_t *, int> cases[] = {{u"100", 96}, {u"7", 8},    {u"4096", 4096}, {u"5000", 4096},
                                                      {u"", 64},    {u"abc", 64}, {u"-20", 8},     {u" 24 ", 24}};
    for (const auto &[text, want] : cases)
        EXPECT_EQ(ScreenWrite::cutSize(QString::fromUtf16(text), 64), want) << QString::fromUtf16(text).toStdString();
}

TEST(ScreenWrite, AreasAreFittedToTheScreen)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    // The fitting finds its areas through these counts: actnum programs in the screen and Dnum
    // areas in each program. An area beyond its Dnum would not be reached.
    ini.writeInteger(u"Scr1"_s, u"actnum"_s, 2);
    ini.writeInteger(u"Scr1j1"_s, u"Dnum"_s, 2);
    ini.writeInteger(u"Scr1j2"_s, u"Dnum"_s, 1);
    for (const auto &[key, value] : {std::pair{u"left", 10}, {u"top", 0}, {u"with", 120}, {u"heigth", 16}})
        ini.writeInteger(u"Scr1j1t1"_s, QString::fromUtf16(key), value);
    for (const auto &[key, value] : {std::pair{u"left", 50}, {u"top", 16}, {u"with", 50}, {u"heigth", 16}})
        ini.writeInteger(u"Scr1j1t2"_s, QString::fromUtf16(key), value);
    // Area 1 is 120 wide on a screen of 100, so it is cut to 100 and its left edge goes from 10 to
    // 0. Area 2 ends exactly at the edge, 50 + 50 = 100 and 16 + 16 = 32, and must stay where it
    // is.
    ScreenWrite::FitAreasToScreen(ini, 1, 100, 32);
    EXPECT_EQ(ini.readInteger(u"Scr1j1t1"_s, u"with"_s, -1), 100);
    EXPECT_EQ(ini.readInteger(u"Scr1j1t1"_s, u"left"_s, -1), 0);
    EXPECT_EQ(ini.readInteger(u"Scr1j1t2"_s, u"left"_s, -1), 50);
    EXPECT_EQ(ini.readInteger(u"Scr1j1t2"_s, u"top"_s, -1), 16);
    // Missing keys read as 110 x 60 at 0, 0; a damaged area at the integer limits is fitted too.
    ini.writeInteger(u"Scr1j2t1"_s, u"type"_s, 5);
    ini.writeInteger(u"Scr1j2"_s, u"Dnum"_s, 2);
    // With left and width both at 2147483647 their sum does not fit into an int, so the fitting
    // must not form it in that type.
    for (const auto &[key, value] :
         {std::pair{u"left", 2147483647}, {u"top", 2147483647}, {u"with", 2147483647}, {u"heigth", 999999}})
        ini.writeInteger(u"Scr1j2t2"_s, QString::fromUtf16(key), value);
    ScreenWrite::FitAreasToScreen(ini, 1, 64, 32);
    // The four missing keys are added behind type, in the order size and then position. With type
    // first, the earlier fit cannot have written to this area, which had no section at that time.
    // In the next area the keys exist and keep their places.
    EXPECT_EQ(ini.readSectionValues(u"Scr1j2t1"_s),
              (QStringList{u"type=5"_s, u"with=64"_s, u"heigth=32"_s, u"left=0"_s, u"top=0"_s}));
    EXPECT_EQ(ini.readSectionValues(u"Scr1j2t2"_s),
              (QStringList{u"left=0"_s, u"top=0"_s, u"with=64"_s, u"heigth=32"_s}));
}

TEST(CardTypeTable, LinesAndLookup)
{
    TempDir dir;
    const QString path = dir.file(u"Setting.ini"_s);
    // A missing file gives no value, which a caller can tell from a table without lines.
    EXPECT_FALSE(CardTypeTable::readLines(path));
    // The type must equal the whole text before the first dash: 38511 does not answer for 3851,
    // nor 3857 for 385. What follows that dash is kept complete, so 3851 gives AB-1. The line with
    // a leading blank is not found, which leaves C for 3857, and the last line counts without a
    // line end.
    writeFile(path, "38511-X\r\n3851-AB-1\r\nnodash\r\n 3857-B\r\n3857-C");
    const QStringList lines = CardTypeTable::readLines(path).value();
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(CardTypeTable::lookup(lines, u"3851"_s), u"AB-1"_s);
    EXPECT_EQ(CardTypeTable::lookup(lines, u"3857"_s), u"C"_s);
    EXPECT_FALSE(CardTypeTable::lookup(lines, u"385"_s));
    EXPECT_FALSE(CardTypeTable::lookup(lines, u""_s));
    EXPECT_FALSE(CardTypeTable::lookup(lines, u"nodash"_s));
}

TEST(CodeBlocks, NumberedBlocksOfAtMost1024Bytes)
{
    QByteArray image(2500, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i % 256);
    // A block starts with 16 characters: the eight letters, four digits for its number and four
    // for its length. 2500 bytes give lengths of 1024, 1024 and 452.
    const QList<QByteArray> blocks = CodeBlocks::split("MAINCODE", image);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].left(16), "MAINCODE00001024");
    EXPECT_EQ(blocks[1].left(16), "MAINCODE00011024");
    EXPECT_EQ(blocks[2].left(16), "MAINCODE00020452");
    EXPECT_EQ(blocks[0].mid(16) + blocks[1].mid(16) + blocks[2].mid(16), image);
    // Exactly 1024 bytes fill one block, and no empty block follows. An empty image still gives
    // one block, with length 0000.
    EXPECT_EQ(CodeBlocks::split("CPLDCODE", image.left(1024)).size(), 1);
    EXPECT_EQ(CodeBlocks::split("CPLDCODE", {}), QList<QByteArray>{"CPLDCODE00000000"});
}

TEST(MacAddress, DigitsAndRandomMacs)
{
    // Each hexadecimal byte becomes three decimal digits: 1E is 030, 23 is 035, F3 is 243, 92 is
    // 146, 00 is 000 and 1C is 028. Upper and lower case give the same digits.
    EXPECT_EQ(MacAddress::MacDigits(u"1E-23-F3-92-00-1C"_s), u"030035243146000028"_s);
    EXPECT_EQ(MacAddress::MacDigits(u"3a-10-fe-7c-41-9b"_s), u"058016254124065155"_s);
    EXPECT_EQ(MacAddress::MacDigits(u"3A-10-FE-7C-41-9B"_s), u"058016254124065155"_s);
    EXPECT_EQ(MacAddress::MacDigits(u"00-0A-10-FF-64-09"_s), u"000010016255100009"_s);
    // A form is refused for a wrong number of groups, an empty group, a group of three digits or a
    // letter beyond F.
    for (const QString &bad : {u""_s, u"1E-23-F3-92-00"_s, u"1E-23-F3-92-00-1C-00"_s, u"1E-23-G3-92-00-1C"_s,
                               u"1E-23-F33-92-00-1C"_s, u"1E--F3-92-00-1C"_s})
        EXPECT_FALSE(MacAddress::MacDigits(bad)) << bad.toStdString();
    // Every generated MAC is a single card's (unicast): the first byte is even.
    QRandomGenerator random(7);
    for (int i = 0; i < 1000; ++i) {
        const QString mac = MacAddress::GenerateMac(random);
        // Six pairs of digits and five dashes.
        ASSERT_EQ(mac.size(), 17);
        EXPECT_EQ(mac, mac.toUpper());
        const QString digits = MacAddress::MacDigits(mac).value();
        // The bytes are read back three digits at a time and stay from 16 to 254, so none is 00 or
        // FF and none starts with the digit 0.
        for (int g = 0; g < 6; ++g) {
            const int v = digits.mid(g * 3, 3).toInt();
            EXPECT_GE(v, 16);
            EXPECT_LE(v, 254);
        }
        ASSERT_EQ(digits.left(3).toInt() % 2, 0) << mac.toStdString();
    }
}

TEST(CodeUpload, VersionChoiceFollowsTheListingOrder)
{
    // The same two versions in the opposite order give the opposite choice: the later one in the
    // listing is taken, not the higher number. An empty listing gives 1.0.
    EXPECT_EQ(CodeUpload::chooseVersion({u"3.7"_s, u"3.1"_s}, 2, 5).text, u"3.1"_s);
    EXPECT_EQ(CodeUpload::chooseVersion({u"3.1"_s, u"3.7"_s}, 2, 5).text, u"3.7"_s);
    EXPECT_EQ(CodeUpload::chooseVersion({}, 2, 5).text, u"1.0"_s);
}

} // namespace

// A screen's keys as the settings page shows them: the page's values without keys, the stored
// ones as they stand, and numbers at the ends of the range without overflowing.
TEST(ScreenKeys, StoredValuesAndThePagesDefaults)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    // No project file has been written yet, so this read shows only defaults. The default name is
    // the given text with the screen's number behind it.
    const ScreenKeys::Shown none = ScreenKeys::read(ini, 2, u"显示屏"_s);
    EXPECT_EQ(none.name, u"显示屏2"_s);
    EXPECT_EQ(none.addressIndex, 0);
    EXPECT_EQ(none.portItem, u"COM1"_s);
    EXPECT_EQ(none.ip, u"192.168.1.100"_s);
    EXPECT_EQ(none.port, u"5050"_s);
    EXPECT_EQ((std::vector<int>{none.sendMode, none.delayTime, none.colorAdjust, none.rowAdjust, none.baudIndex,
                                none.width, none.height, none.scanType, none.color, none.dotClock}),
              (std::vector<int>{0, 3, 32, 7, 3, 512, 256, 0, 1, 0}));
    EXPECT_EQ(none.frameLength, u"256"_s);
    EXPECT_EQ(none.baseColor, u"R+G"_s);

    // Replaces the file behind the open ini object; the next read through the same object has to
    // show the new text.
    writeFile(dir.file(u"Project.ini"_s), "[Scr2]\r\nname=A\r\nCommunicate=1\r\nCardAddress=5\r\nComm=2\r\n"
                                          "ScrWidth=128\r\nFramelength=512\r\nBasecolor=R\r\n"
                                          "[Scr3]\r\nCardAddress=-2147483648\r\nComm=2147483647\r\n");
    const ScreenKeys::Shown stored = ScreenKeys::read(ini, 2, u"显示屏"_s);
    EXPECT_EQ(stored.name, u"A"_s);
    EXPECT_EQ(stored.sendMode, 1);
    // Two shifts in opposite directions: CardAddress 5 is list index 4, and Comm 2 is COM3.
    EXPECT_EQ(stored.addressIndex, 4);
    EXPECT_EQ(stored.portItem, u"COM3"_s);
    EXPECT_EQ(stored.width, 128);
    EXPECT_EQ(stored.frameLength, u"512"_s);
    EXPECT_EQ(stored.baseColor, u"R"_s);
    // The same shifts at the ends of the int range: the smallest address less 1 would overflow,
    // and port 2147483647 + 1 has to be computed in a wider type to give COM2147483648.
    const ScreenKeys::Shown extreme = ScreenKeys::read(ini, 3, u"显示屏"_s);
    EXPECT_LT(extreme.addressIndex, 0); // the address list then shows none
    EXPECT_EQ(extreme.portItem, u"COM2147483648"_s);

    // The entry's name and its fifth number, 0, are not stored with the screen; the last number
    // goes to Abcdmode. New keys are put at the end of [Scr2], while storeLinkMode changes
    // Communicate in its place.
    ScreenKeys::storeScanChoice(ini, 2, 1, {u"x"_s, 4, 2, 1, 1, 0, 2}, 5);
    ScreenKeys::storeLinkMode(ini, 2, false);
    EXPECT_EQ(readAll(dir.file(u"Project.ini"_s)),
              "[Scr2]\r\nname=A\r\nCommunicate=0\r\nCardAddress=5\r\nComm=2\r\nScrWidth=128\r\nFramelength=512\r\n"
              "Basecolor=R\r\nscantype=1\r\nScanLines=4\r\nScanPlay=2\r\nDalyTime=5\r\nsnap=1\r\nmove=1\r\n"
              "Abcdmode=2\r\n[Scr3]\r\nCardAddress=-2147483648\r\nComm=2147483647\r\n");
}

// The model list and what the dialog says of each family's models.
TEST(CardModels, ListAndDescriptions)
{
    const QStringList list = CardModels::list();
    // The unknown model is the last of the 23. The windows test selects it by index 22, so a model
    // added to the list has to go before it and both tests need the new count.
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list.last(), CardModels::Unknown);
    struct Case {
        const char16_t *model, *description;
    };
    const Case cases[] = {
        {u"T16KR", u"T16KR单色1.6万点，双色0.8万点，最大宽度1024，最大高度64。自由分区，支持串口通讯。"},
        {u"W32KP", u"W32KP 单色3.2万点，双色1.6万点，最大宽度1024，最大高度64。自由分区，支持串口通讯。"},
        {u"W64KP", u"W64KP 单色6.5万点，双色3.2万点，最大宽度1024，最大高度64。自由分区，支持串口通讯。"},
        {u"T128KR", u"T128KR 单色13万点，双色6.5万点，最大宽度2048，最大高度512。自由分区，支持串口通讯。"},
        {u"L128KR", u"L128KR 单色13万点，双色6.5万点，最大宽度2048，最大高度512。自由分区，支持串口通讯。"},
        {u"L256KS", u"L256KS 单色26万点，双色13万点，最大宽度2048，最大高度512。自由分区，支持串口通讯。"},
        {u"L512KT", u"L512KT 单色52万点，双色26万点，最大宽度2048，最大高度512。自由分区，支持串口通讯。"},
        {u"未知型号", u"未知型号卡，请升级软件至新版本。"},
        {u"X1", u""},
    };
    // The texts are compared in full, so the missing blank after T16KR is part of the expected
    // text. A model that is not in the list, X1, has an empty description.
    for (const Case &c : cases)
        EXPECT_EQ(CardModels::description(QString::fromUtf16(c.model)), QString::fromUtf16(c.description))
            << QString::fromUtf16(c.model).toStdString();
}
