// The data of the wizard's program as it reaches the link: records, packets of 256 bytes, planes by
// board type, the title's frames, the dial's 181 pictures and the time area's glyphs.
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "senddata/clockdata.h"
#include "senddata/sendtexts.h"
#include "tempdir.h"
#include "wizard/wizardareadata.h"
#include "wizard/wizardclockdata.h"
#include "wizard/wizarddatamakers.h"
#include "wizard/wizardini.h"
#include "wizard/wizardtemplates.h"

#include <QDir>
#include <QDirIterator>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace WizardData;
using WizardTemplates::WizardTemplate;

namespace {

// A link that keeps every request and answers each with `answer` (accepted by default).
class RecordingLink : public WizardDataLink {
public:
    // A data packet starts with ten digits: one for the program, one for the area, four for the
    // packet number and four for the chunk's length. 0000010008 is program 0, area 0, packet 1
    // with 8 bytes. The accessors fit data packets only; on a parameter record such as P0-1-0 they
    // would pick up unrelated characters.
    struct Request {
        QByteArray data;
        int address, command, waitMs, expected;
        // Data packets: program index, area index, packet number, chunk.
        int program() const { return data.at(0) - '0'; }
        int area() const { return data.at(1) - '0'; }
        int packet() const { return data.mid(2, 4).toInt(); }
        QByteArray chunk() const { return data.mid(10); }
    };
    std::vector<Request> requests;
    // Chooses the card's answer from the request and its index, which counts from zero after each
    // clearing of the list. '0' accepts, '1' refuses and '2' reports a full store.
    std::function<char(const Request &, size_t)> status = [](const Request &, size_t) { return '0'; };
    int delay = 5000;

    // The request is stored first, so status can look at it and its index. The reply is complete
    // and has the expected code in every case, so success or failure in these tests hangs on the
    // status character alone.
    Reply request(const QByteArray &data, int address, int command, int waitMs, int expectedCode) override
    {
        requests.push_back({data, address, command, waitMs, expectedCode});
        Reply r;
        r.sent = r.complete = true;
        r.code = expectedCode;
        r.status = status(requests.back(), requests.size() - 1);
        return r;
    }
    int delayWaitMs() const override { return delay; }

    // Strips the ten-digit heads and joins the chunks, which gives back the data as it was before
    // cutting. The result makes sense only while the list holds nothing but data packets.
    QByteArray joined() const
    {
        QByteArray out;
        for (const Request &r : requests)
            out += r.chunk();
        return out;
    }
};

class WizardDataTest : public ::testing::Test {
protected:
    // Must stay the first member, because files and ini build their paths from it in their
    // initialisers.
    TempDir dir;
    WizardFiles files{dir.file(u"program"_s), dir.file(u"writable"_s)};
    IniFile ini{dir.file(u"wizard.ini"_s)};
    RecordingLink link;

    // Puts the template's areas into ini, where the functions under test look them up by section.
    void useTemplate(WizardTemplate t, int w, int h)
    {
        WizardIni::writeTemplate(ini, WizardTemplates::templateAreas(t, w, h));
    }
};

TEST_F(WizardDataTest, DataTextIsCutIntoPacketsOf256)
{
    struct Case {
        int size;
        std::vector<int> chunks;
    };
    // The sizes lie on the packet limit: 512 gives two full packets and no empty third, 513 adds a
    // packet of one byte.
    const Case cases[] = {{512, {256, 256}}, {513, {256, 256, 1}}, {256, {256}}, {8, {8}}};
    for (const Case &c : cases) {
        link.requests.clear();
        // Goes in as the number of the first packet and comes back as the next free one, so
        // another unit can run on from it.
        int packetNo = 0;
        // The last argument is the wait; -1 takes it from delayWaitMs(), here 5000.
        EXPECT_EQ(sendDataText(link, QByteArray(c.size, 'x'), 0, 1, &packetNo, 1, -1), DataOutcome::Stored);
        ASSERT_EQ(link.requests.size(), c.chunks.size()) << c.size;
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            const RecordingLink::Request &r = link.requests[i];
            // For 513 bytes the third packet starts with 0100020001: program 0, area 1, packet 2,
            // one byte.
            EXPECT_EQ(r.data.left(10), u"01%1%2"_s.arg(i, 4, 10, QChar(u'0')).arg(c.chunks[i], 4, 10, QChar(u'0')).toLatin1());
            EXPECT_EQ(r.chunk().size(), c.chunks[i]);
            EXPECT_EQ(r.command, CmdData);
            EXPECT_EQ(r.expected, 5026);
            EXPECT_EQ(r.waitMs, 5000); // the Delay_time wait at the time of sending
            EXPECT_EQ(r.address, 1);
        }
        EXPECT_EQ(packetNo, int(c.chunks.size()));
    }
}

TEST_F(WizardDataTest, RefusedOrFullPacketStopsTheText)
{
    struct Case {
        char status;
        DataOutcome outcome;
    };
    for (const Case c : {Case{'2', DataOutcome::StorageFull}, Case{'1', DataOutcome::Refused}}) {
        link.requests.clear();
        link.status = [&](const RecordingLink::Request &, size_t i) { return i == 0 ? c.status : '0'; };
        int packetNo = 0;
        // 600 bytes would make three packets of 256, 256 and 88, but the first answer already ends
        // the sending.
        EXPECT_EQ(sendDataText(link, QByteArray(600, 'x'), 0, 0, &packetNo, 1, 100), c.outcome);
        EXPECT_EQ(link.requests.size(), 1u);
    }
}

TEST_F(WizardDataTest, RecordsOfProgramAndAreas)
{
    // An ini without keys still gives a valid record, with 0 in the field for the number of areas;
    // the template below has three.
    EXPECT_EQ(programRecord(ini), u"P0-0-0-500-0-0-0,"_s);
    useTemplate(WizardTemplate::T32, 128, 32);
    EXPECT_EQ(programRecord(ini), u"P0-3-0-500-0-0-0,"_s);
    // Area 1's frames: three in its folder.
    QDir().mkpath(files.frameFolder(1));
    for (int k = 1; k <= 3; ++k)
        ASSERT_TRUE(Canvas::saveBitmap(Canvas::makeBitmap(48, 32, 0), files.frameFile(1, k)));
    // The last field is the number of pictures and depends on the type: 5 counts the frame files,
    // while 4 is one picture even with three files in the folder.
    EXPECT_EQ(areaRecord(ini, files, 0, 5), u"E0-0-80-0-48-32-1-3,"_s);
    EXPECT_EQ(areaRecord(ini, files, 0, 4), u"E0-0-80-0-48-32-1-1,"_s);
    // Area indexes count from 0 but frame folders from 1, so area 1 looks in folder 2, which has
    // no files yet.
    EXPECT_EQ(areaRecord(ini, files, 1, 5), u"E0-1-32-0-48-32-1-0,"_s);
    // 181 stands for the dial's face and its 180 hand pictures.
    EXPECT_EQ(areaRecord(ini, files, 2, 7), u"E0-2-0-0-32-32-3-181,"_s);
    ini.writeInteger(u"Scan3"_s, u"left"_s, 64);
    EXPECT_EQ(areaRecord(ini, files, 2, 7), u"E0-2-64-0-32-32-3-181,"_s);
    // A damaged place is held to what the card's field holds.
    ini.writeInteger(u"Scan3"_s, u"left"_s, -5);
    ini.writeInteger(u"Scan3"_s, u"sjwidth"_s, 99999);
    // -5 is raised to 0 and 99999 lowered to 4096; fields within range stay as they are.
    EXPECT_EQ(areaRecord(ini, files, 2, 7), u"E0-2-0-0-4096-32-3-181,"_s);
}

// A record counts as sent only when the card accepted it.
TEST_F(WizardDataTest, RefusedRecordFailsItsStep)
{
    useTemplate(WizardTemplate::T11, 64, 32);
    EXPECT_TRUE(SendProgramParams(link, ini, 1));
    EXPECT_TRUE(SendAreaParams(link, ini, files, 1, 0, 5));
    ASSERT_EQ(link.requests.size(), 2u);
    EXPECT_EQ(link.requests[0].data, "P0-1-0-500-0-0-0,");
    EXPECT_EQ(link.requests[0].command, CmdParams);
    EXPECT_EQ(link.requests[0].waitMs, 3000);
    EXPECT_EQ(link.requests[0].expected, 5024);
    // Nothing but the status changes here, and that has to be enough to turn both results to
    // false.
    link.status = [](const RecordingLink::Request &, size_t) { return '1'; };
    EXPECT_FALSE(SendProgramParams(link, ini, 1));
    EXPECT_FALSE(SendAreaParams(link, ini, files, 1, 0, 5));
}

TEST_F(WizardDataTest, PlanesKeptByBoard)
{
    const QString yellow = dir.file(u"yellow.bmp"_s);
    // Colours have red in the low byte, so 0x00FFFF is red and green without blue. At one bit per
    // pixel, 16 x 2 pixels fill 4 bytes in each plane.
    ASSERT_TRUE(Canvas::saveBitmap(Canvas::makeBitmap(16, 2, 0x00FFFF), yellow));
    const QByteArray full(4, char(0xFF)), zero(4, '\0');
    // The last argument says how many planes are kept: 1 gives red, 2 adds green and 3 adds blue.
    // A plane that is not kept is empty, while a kept plane without any lit pixel is still there
    // in full length, as zeros.
    const BitPlanes one = PackBitmap(yellow, 16, 2, 1);
    EXPECT_EQ(one.PlaneR, full);
    EXPECT_TRUE(one.PlaneG.isEmpty());
    EXPECT_TRUE(one.PlaneB.isEmpty());
    const BitPlanes two = PackBitmap(yellow, 16, 2, 2);
    EXPECT_EQ(two.PlaneG, full);
    EXPECT_TRUE(two.PlaneB.isEmpty());
    const BitPlanes three = PackBitmap(yellow, 16, 2, 3);
    EXPECT_EQ(three.PlaneR, full);
    EXPECT_EQ(three.PlaneG, full);
    EXPECT_EQ(three.PlaneB, zero);
    // A file that cannot be read packs as black, at its size.
    EXPECT_EQ(PackBitmap(dir.file(u"none.bmp"_s), 16, 2, 3).PlaneR, zero);
}

TEST_F(WizardDataTest, PageAreaOfTheTestPicture)
{
    // The scan walk's one-area test program.
    ini.writeInteger(u"Scan"_s, u"Dnum"_s, 1);
    ini.writeInteger(u"Scan1"_s, u"type"_s, 4);
    ini.writeInteger(u"Scan1"_s, u"width"_s, 64);
    ini.writeInteger(u"Scan1"_s, u"height"_s, 32);
    const QString picture = dir.file(u"1.bmp"_s);
    ASSERT_TRUE(Canvas::saveBitmap(Canvas::makeBitmap(64, 32, 0x0000FF), picture));
    const AreaResult r = SendPageArea(link, ini, 0, picture, 1, 3);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(link.requests.size(), 2u); // 8 + 256 bytes
    EXPECT_EQ(link.requests[0].data.left(10), "0000000256");
    EXPECT_EQ(link.requests[1].data.left(10), "0000010008");
    EXPECT_EQ(link.requests[0].address, 3); // the address chosen in Combaddress
    EXPECT_EQ(link.requests[0].waitMs, DataWaitMs);
    // The head of 8 bytes comes first, then 64 x 32 pixels at one bit each, which is 256 bytes,
    // all bits set for a picture that is red throughout.
    EXPECT_EQ(link.joined(), QByteArray::fromHex("0100000000000000") + QByteArray(256, char(0xFF)));

    link.requests.clear();
    // With this answer the first packet ends the area, so the second is not sent, and the result
    // carries a text for the user.
    link.status = [](const RecordingLink::Request &, size_t) { return '2'; };
    const AreaResult full = SendPageArea(link, ini, 0, picture, 1, 3);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.message, u"存储空间不足！！"_s);
    EXPECT_EQ(link.requests.size(), 1u);
}

TEST_F(WizardDataTest, TitleAreaSendsFramesUpToTheFirstGap)
{
    useTemplate(WizardTemplate::T11, 64, 32);
    QDir().mkpath(files.frameFolder(1));
    // Frame 3 is left out, so frame 4 lies behind the gap and must not go out.
    for (int k : {1, 2, 4})
        ASSERT_TRUE(Canvas::saveBitmap(Canvas::makeBitmap(64, 32, 0x0000FF), files.frameFile(1, k)));
    EXPECT_TRUE(SendTitleArea(link, ini, files, 1, 1, 0, 1).ok);
    // Two frames of 8 + 256 bytes: packets 0 to 3, numbers running on over the frames.
    ASSERT_EQ(link.requests.size(), 4u);
    // Each frame is cut on its own into 256 and 8 bytes. Cut as one text, the 528 bytes would make
    // three packets instead of four.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(link.requests[i].packet(), int(i));
    const QByteArray frame = QByteArray::fromHex("8302000000000000") + QByteArray(256, char(0xFF));
    EXPECT_EQ(link.joined(), frame + frame);

    // No first frame: nothing is sent, and that is no failure.
    link.requests.clear();
    // Frames 2 and 4 are still on disk, but the walk over the frames starts at 1 and ends at once.
    QFile::remove(files.frameFile(1, 1));
    EXPECT_TRUE(SendTitleArea(link, ini, files, 1, 1, 0, 1).ok);
    EXPECT_TRUE(link.requests.empty());
}

TEST_F(WizardDataTest, DialIsTheFaceAnd180HandsWithoutGaps)
{
    useTemplate(WizardTemplate::T22, 128, 32);
    const AreaResult r = SendClockArea(link, ini, files, 1, 1, 1, 3, 2);
    ASSERT_TRUE(r.ok);
    const ClockData::DialSettings s = wizardDialSettings(ini, 1);
    EXPECT_EQ(s.width, 32);
    const ClockData::PackParams pack = packOfBoard(3);
    // Built from the same settings and packing as the sender is given, so the comparison shows the
    // order of the units: the face, then hands 1 to 180.
    QByteArray expected = ClockData::dialFaceUnit(s, ClockData::DrawClockDial(s), pack);
    // Taken while expected still holds the face alone. The face is cut separately from the hands,
    // so this is also the index of the first hand packet.
    const int facePackets = int(SendTexts::cutUnit(expected, 256).size());
    for (int n = 1; n <= 180; ++n)
        expected += ClockData::handUnit(ClockData::DrawClockHands(s, n), pack);
    EXPECT_EQ(link.joined(), expected);
    // Packet numbers run on from the face into the hands, but address and wait change there:
    // address 1 and the link's delay of 5000 ms for the face, address 2 and 1000 ms for the hands.
    for (size_t i = 0; i < link.requests.size(); ++i) {
        const RecordingLink::Request &q = link.requests[i];
        ASSERT_EQ(q.packet(), int(i));
        EXPECT_EQ(q.area(), 1);
        const bool face = int(i) < facePackets;
        EXPECT_EQ(q.address, face ? 1 : 2) << i;
        EXPECT_EQ(q.waitMs, face ? 5000 : 1000) << i;
    }
    // The face and each hand begin a packet of their own, so there cannot be fewer than 1 + 180.
    EXPECT_GE(link.requests.size(), 181u);
    EXPECT_TRUE(QFile::exists(files.clockDir() + u"/clock.bmp"_s));

    // A refused hand packet fails the area; a full store on one carries the message.
    for (const char status : {'1', '2'}) {
        link.requests.clear();
        link.status = [&](const RecordingLink::Request &, size_t i) { return i == 50 ? status : '0'; };
        const AreaResult bad = SendClockArea(link, ini, files, 1, 1, 1, 3, 2);
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.message, status == '2' ? u"存储空间不足！！"_s : QString());
        // The failing request has index 50, so it is the 51st and nothing follows it.
        EXPECT_EQ(link.requests.size(), 51u);
    }
}

// Files below a folder, recursively.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

TEST_F(WizardDataTest, TimeAreaHeaderGlyphsAndNoScratchFiles)
{
    useTemplate(WizardTemplate::T31, 192, 64); // the time area is area 3, its records in "Scan2"
    const ClockData::TimeSettings s = wizardTimeSettings(ini, 2);
    EXPECT_EQ(s.width, 88);
    EXPECT_EQ(s.height, 64);
    EXPECT_EQ(s.dateFont.size, 9);
    EXPECT_EQ(s.wx, 18);
    EXPECT_EQ(s.ty, 45);
    EXPECT_TRUE(s.weekShown);
    EXPECT_EQ(s.weekStyle, 0);
    const ClockData::GlyphArea area = ClockData::makeTimeArea(s);
    const QByteArray header = area.header();
    ASSERT_EQ(header.size(), 56);
    EXPECT_EQ(quint8(header.at(0)), 0x7F);
    EXPECT_EQ(quint8(header.at(1)), 0x00);
    EXPECT_EQ(area.head.left(4), QByteArray(4, '\0'));
    // The picture, then 10 date digits, 7 week names and 13 time glyphs, each group one size.
    ASSERT_EQ(area.pictures.size(), 1 + 10 + 7 + 13);
    EXPECT_EQ(area.pictures[0].size(), QSize(88, 64));
    // Indexes 1 to 10 are the date digits, 11 to 17 the week names and 18 to 30 the time glyphs;
    // each group is compared with its own first picture.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(area.pictures[i].size(), area.pictures[1].size());
    for (int i = 11; i <= 17; ++i)
        EXPECT_EQ(area.pictures[i].size(), area.pictures[11].size());
    for (int i = 18; i <= 30; ++i)
        EXPECT_EQ(area.pictures[i].size(), area.pictures[18].size());

    // Listed after the template is written and before anything is sent, so a file left behind by
    // the sender would show as a difference.
    const QStringList before = filesBelow(dir.path());
    ASSERT_TRUE(SendTimeArea(link, ini, 1, 1, 2, 2).ok);
    EXPECT_EQ(link.joined(), area.data(packOfBoard(2)));
    EXPECT_EQ(link.requests[0].data.left(2), "02");
    EXPECT_EQ(filesBelow(dir.path()), before);

    link.requests.clear();
    link.status = [](const RecordingLink::Request &, size_t) { return '2'; };
    const AreaResult full = SendTimeArea(link, ini, 1, 1, 2, 2);
    EXPECT_FALSE(full.ok);
    // Unlike the page and dial areas, the time area reports a full store through ok alone, without
    // a text.
    EXPECT_TRUE(full.message.isEmpty());
    EXPECT_EQ(link.requests.size(), 1u);
}

// Where the wizard's time area differs from the program's: year place, colour index 2, English
// week names and measures.
TEST_F(WizardDataTest, TimeRulesDifferFromTheProgramsOwn)
{
    useTemplate(WizardTemplate::T21, 128, 32);
    ClockData::TimeSettings wizard = wizardTimeSettings(ini, 1);
    ClockData::TimeSettings program = wizard;
    // program is a copy of wizard up to this line, so differences between their results come from
    // the rules.
    program.rules = {};
    const QByteArray hw = ClockData::makeTimeArea(wizard).header();
    const QByteArray hp = ClockData::makeTimeArea(program).header();
    // Reads a 16-bit header field with the high byte first: the bytes 1 and 4 give 260.
    const auto at16 = [](const QByteArray &h, int i) { return quint8(h.at(i)) * 256 + quint8(h.at(i + 1)); };
    EXPECT_EQ(at16(hp, 12), at16(hw, 12) + 1); // the year field without the extra pixel
    EXPECT_EQ(at16(hw, 2), at16(hw, 4));       // upright: advance = cell width

    // Style 2 selects the English names. Both settings change together, so the rules remain the
    // one difference.
    wizard.weekStyle = program.weekStyle = 2;
    const ClockData::GlyphArea ew = ClockData::makeTimeArea(wizard);
    const ClockData::GlyphArea ep = ClockData::makeTimeArea(program);
    EXPECT_GT(at16(ew.header(), 26), at16(ep.header(), 26)); // "Thurs.  " is wider than "Thurs."
    EXPECT_EQ(at16(ew.header(), 24), at16(ep.header(), 24)); // the week text width: "Thurs."

    // Colour index 2: blue (ColorTable) in the wizard, dark green in the program.
    wizard.dateFont.color = program.dateFont.color = 2;
    const QImage digit = ClockData::makeTimeArea(wizard).pictures[1];
    const QImage digitP = ClockData::makeTimeArea(program).pictures[1];
    bool blue = false, green = false;
    // One pixel of the expected colour anywhere in the digit is enough, so the check does not
    // depend on the glyph's shape.
    for (int y = 0; y < digit.height(); ++y)
        for (int x = 0; x < digit.width(); ++x) {
            blue = blue || Canvas::pixel(digit, x, y) == WinColor(0xFF0000);
            green = green || Canvas::pixel(digitP, x, y) == WinColor(0x008000);
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(green);
}

} // namespace

namespace {

// A whole program of template 3.2 through the makers, as the program sending runs them: each area
// goes to its maker by type and to its card address; a full store's message is kept for the window.
TEST_F(WizardDataTest, MakersByTypeForTheWholeProgram)
{
    useTemplate(WizardTemplate::T32, 128, 32);
    QDir().mkpath(files.frameFolder(1));
    QDir().mkpath(files.frameFolder(2));
    ASSERT_TRUE(Canvas::saveBitmap(Canvas::makeBitmap(48, 32, 0x0000FF), files.frameFile(1, 1)));
    ASSERT_TRUE(Canvas::saveBitmap(Canvas::makeBitmap(48, 32, 0x0000FF), files.frameFile(2, 1)));
    // Link, ini and files are handed over once; after that a call needs just an area's index and
    // its type.
    WizardDataMakers makers(link, ini, files, MakerContext{1, 2, files.frameFile(1, 1)});
    ASSERT_TRUE(makers.SendProgramParams());
    // Type 4 goes out as a single picture, 5 as title frames and 7 as the dial. The type is passed
    // in with each call, so it must match the area at that index.
    const int types[] = {4, 5, 7};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(makers.SendAreaParams(i, types[i]));
        ASSERT_TRUE(makers.SendAreaData(i, types[i]));
    }
    QStringList records;
    std::map<int, int> packetsOfArea;
    // Records and data packets arrive mixed in one list. The command has to be checked first,
    // because area() reads a digit that a record does not have in that place.
    for (const RecordingLink::Request &r : link.requests) {
        if (r.command == CmdParams)
            records << QString::fromLatin1(r.data);
        else
            ++packetsOfArea[r.area()];
    }
    EXPECT_EQ(records, (QStringList{u"P0-3-0-500-0-0-0,"_s, u"E0-0-80-0-48-32-1-1,"_s, u"E0-1-32-0-48-32-1-1,"_s,
                                    u"E0-2-0-0-32-32-3-181,"_s}));
    // 192 bytes of pixels and the head make 200, which is below 256 and so fits in one packet.
    EXPECT_EQ(packetsOfArea[0], 1); // 8 + 6 x 32 bytes, red only on the single-colour board
    EXPECT_EQ(packetsOfArea[1], 1);
    EXPECT_GE(packetsOfArea[2], 181);
    EXPECT_TRUE(makers.SendAreaData(0, 9)); // no data step
    EXPECT_TRUE(makers.takeMessage().isEmpty());

    link.status = [](const RecordingLink::Request &, size_t) { return '2'; };
    EXPECT_FALSE(makers.SendAreaData(0, 4));
    EXPECT_EQ(makers.takeMessage(), u"存储空间不足！！"_s);
    // takeMessage() gives the text out once and clears it, so a second call finds nothing.
    EXPECT_TRUE(makers.takeMessage().isEmpty());
}

} // namespace
