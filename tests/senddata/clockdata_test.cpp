// The card data of the clock-family areas without a link: header goldens, the structure of each
// data string, and every picture as the fake card decodes it.
#include "areas/clock/dialgeometry.h"
#include "fakecard_programs.h"
#include "platform/canvas.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "senddata/bitplanes.h"
#include "senddata/clockdata.h"
#include "tempdir.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ClockData;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The settings of an area whose keys are the given lines of its section.
class Keys {
public:
    explicit Keys(const QString &lines, int type = 6)
    {
        const QString text = u"[Scr1]\nScrColor=1\n[Scr1j1t1]\ntype="_s + QString::number(type) + u'\n' + lines;
        m_ini = std::make_unique<IniFile>(m_dir.write(u"Project.ini"_s, Gbk::encode(text)));
    }
    const IniFile &ini() const { return *m_ini; }
    static QString section() { return u"Scr1j1t1"_s; }

private:
    TempDir m_dir;
    std::unique_ptr<IniFile> m_ini;
};

int get16(const QByteArray &b, int byte1) // 1-based byte of the high half
{
    return qint16(quint16(quint8(b[byte1 - 1]) * 256 + quint8(b[byte1])));
}

// A picture as the card should show it: every pixel through ClassifyPixel.
QImage seenByCard(const QImage &image, int colorMode = 1, int threshold = 32)
{
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int c =
                ClassifyPixel(quint32(qRed(p)) | (quint32(qGreen(p)) << 8) | (quint32(qBlue(p)) << 16), threshold);
            const bool r = c == 1 || c == 2 || c == 3;
            const bool g = colorMode == 1 && (c == 3 || c == 5 || c == 6);
            out.setPixel(x, y, qRgb(r ? 255 : 0, g ? 255 : 0, 0));
        }
    return out;
}

int width(const PartFont &f, const QString &text)
{
    QImage scratch = Canvas::makeBitmap(1, 1, 0);
    Canvas c(scratch);
    c.setFont(f.spec());
    return c.textWidth(text);
}

int height(const PartFont &f)
{
    QImage scratch = Canvas::makeBitmap(1, 1, 0);
    Canvas c(scratch);
    c.setFont(f.spec());
    return c.textHeight();
}

// The colours a picture uses.
QSet<QRgb> colours(const QImage &image)
{
    QSet<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.insert(image.pixel(x, y));
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TEST(ClockDataGoldens, HeadersAndBlocks)
{
    ClockRecords::TimeDifference plus8{1, 8, 0, 0};
    EXPECT_EQ(DialHeader(plus8), hex("0108000000000000"));
    EXPECT_EQ(TimeDifferenceBlock(ClockRecords::readTimeDifference(u"0/0/0/0"_s)), hex("00000000"));
    EXPECT_EQ(TimeDifferenceBlock(ClockRecords::readTimeDifference(u"1/8/30/0"_s)), hex("01081E00"));

    // The 80 x 80 second hand at 0 degrees.
    DialSettings dial;
    dial.width = dial.height = 80;
    const HandPicture second = DrawClockHands(dial, 121);
    EXPECT_EQ(HandHeader(second.box), hex("0024000600080024"));
    EXPECT_EQ(second.image.size(), QSize(8, 36));

    struct Turn {
        int angle;
        QPoint want;
    };
    for (const Turn &t : {Turn{90, {999, 0}}, Turn{180, {0, -999}}, Turn{30, {499, 866}}}) {
        QPoint p(0, 1000);
        Dial::RotatePoints(&p, 1, t.angle);
        EXPECT_EQ(p, t.want) << t.angle;
    }
}

TEST(ClockDataGoldens, AreaHeaders)
{
    // Time area without keys: the time shift and the header only; dy 1, wy 64, ty 32.
    {
        const Keys keys(u""_s);
        const GlyphArea area = makeTimeArea(readTimeSettings(keys.ini(), Keys::section()));
        QByteArray want(56, '\0');
        for (int b : {11, 15, 19, 23})
            want[b] = 0x01;
        want[33] = 0x40;
        for (int b : {43, 47, 51})
            want[b] = 0x20;
        EXPECT_EQ(area.head, QByteArray(4, '\0') + want);
        EXPECT_EQ(area.data({32, 1}), area.head);
    }
    // Countdown target and the header without units: W in bytes 21-22.
    {
        const Keys keys(
            u"with=70\nheigth=20\nshowtype=0/0/0/0\ndate=2024-5-1\ntime=2023-1-2 13:05:09\ntimefont=宋体/11/0/3/4/0/0/0\n"_s,
            8);
        const CountdownSettings s = readCountdownSettings(keys.ini(), Keys::section(), QDateTime::currentDateTime());
        const GlyphArea area = makeCountdownArea(s);
        EXPECT_EQ(area.head, hex("000007E80501000D0509000000000000000300040046000000000000"));
        EXPECT_EQ(area.data({32, 1}).size(), 28 + FakeCardPrograms::planeBytes(70, 20, 1));
    }
    // Sensor: corrections 5 and 2, sensor 2, a top of -3 for an area 3 + 3 pixels lower than a cell.
    {
        PartFont f;
        f.size = 10;
        const int ch = height(f);
        const Keys keys(u"with=40\nheigth="_s + QString::number(ch - 6) + u"\nSensor=2\n"_s, 9);
        const SensorSettings s = readSensorSettings(keys.ini(), Keys::section(), SensorKind::Temperature, {});
        EXPECT_EQ(s.caption, u"温度："_s);
        EXPECT_EQ(sensorUnit(s), u"度"_s);
        const QByteArray h = makeSensorArea(s).head;
        ASSERT_EQ(h.size(), 22);
        EXPECT_EQ(h.left(2), hex("0502"));
        EXPECT_EQ(h.mid(10, 2), QByteArray("\x00\xFD", 2));
        EXPECT_EQ(h.mid(16, 6), hex("000200000000"));
        EXPECT_EQ(get16(h, 5), width(f, u"0"_s));
        EXPECT_EQ(get16(h, 3), get16(h, 5)); // no italic: the cell is as wide as "0"
        EXPECT_EQ(get16(h, 7), ch);
    }
    // Lunar flags, and zero widths of the parts not drawn (their x and y sent all the same).
    struct LunarCase {
        QString keys;
        quint8 flags;
        int cells;
    };
    const LunarCase lunar[] = {
        {u""_s, 0xF0, 42},
        {u"datetype=宋体/11/0/7/9/1/1/1/0/0/0/0\n"_s, 0xE0, 42},
        {u"datetype=宋体/11/0/7/9/0/0/0/0/0/0/0\nFestivaltype=宋体/11/0/1/2/1/0/0/0\njieqtype=宋体/11/0/3/4/1/0/0/0\n"_s,
         0x0C, 36},
    };
    for (const LunarCase &c : lunar) {
        const Keys keys(u"with=32\nheigth=16\n"_s + c.keys, 13);
        const GlyphArea area = makeLunarArea(readLunarSettings(keys.ini(), Keys::section()));
        const QByteArray h = area.header();
        ASSERT_EQ(h.size(), 32);
        EXPECT_EQ(quint8(h[0]), c.flags) << c.keys.toStdString();
        EXPECT_EQ(area.head.left(4), QByteArray(4, '\0'));
        EXPECT_EQ(area.pictures.size(), 1 + c.cells);
        if (!(c.flags & 0xF0)) {
            EXPECT_EQ(h.mid(2, 6), QByteArray(6, '\0'));
            EXPECT_EQ(h.mid(8, 4), hex("00070009"));
        }
        if (!(c.flags & 0x08)) {
            EXPECT_EQ(h.mid(12, 4), QByteArray(4, '\0'));
        }
        if (!(c.flags & 0x04)) {
            EXPECT_EQ(h.mid(20, 4), QByteArray(4, '\0'));
        }
        EXPECT_EQ(h.mid(28, 4), QByteArray(4, '\0'));
    }
}

// ---------------------------------------------------------------------------------------------

// The date and time formats of the frames' lists and "PMHh:Nn:Ss": flags and field x values in
// canvas widths, the cells and the length of the data string.
TEST(ClockDataStructure, TimeFormats)
{
    struct Case {
        QString date, time;
        quint8 flags;
    };
    const Case cases[] = {
        {u"20Yy年Mm月Dd日"_s, u"Hh时Nn分Ss秒"_s, 0x7F},
        {u"20Yy/Mm/Dd"_s, u"Hh:Nn:Ss"_s, 0x7F},
        {u"20Yy.Mm.Dd"_s, u"PMHh:Nn:Ss"_s, 0x7F},
        {u"20Yy-Mm-Dd"_s, u""_s, 0x78},
        {u"Mm/Dd"_s, u"Hh:Nn"_s, 0x3E},
        {u"X"_s, u"no fields"_s, 0x08}, // 0x08: the week
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toStdString() + " " + c.time.toStdString());
        const Keys keys(u"with=128\nheigth=64\ndatetype=宋体/12/0/5/1/0/0/0/0\ndatatext1="_s + c.date +
                        u"\ntimetype=宋体/9/1/7/32/0/0/0/0/0\ndatatime1="_s + c.time +
                        u"\nweektype=宋体/11/2/31/15/1/0/0/0/0\n"_s);
        const TimeSettings s = readTimeSettings(keys.ini(), Keys::section());
        const GlyphArea area = makeTimeArea(s);
        const QByteArray h = area.header();
        EXPECT_EQ(quint8(h[0]), c.flags);
        const int dw = width(s.dateFont, u"0"_s);
        EXPECT_EQ(get16(h, 3), dw);
        EXPECT_EQ(get16(h, 5), dw);
        const QString d = c.date;
        if (d.startsWith(u"20Yy"_s)) {
            EXPECT_EQ(get16(h, 13), 5 + width(s.dateFont, u"20"_s) + 1);
            const int monthX = 5 + width(s.dateFont, d.left(d.indexOf(u"Mm"_s)));
            EXPECT_EQ(get16(h, 17), monthX);
            // The one character between month and day counts as its GBK bytes of date digits.
            const int between = int(Gbk::encode(d.mid(d.indexOf(u"Mm"_s) + 2, 1)).size());
            EXPECT_EQ(get16(h, 21), monthX + (2 + between) * dw);
        } else {
            EXPECT_EQ(get16(h, 13), 0);
        }
        const int tw = width(s.timeFont, u"0"_s);
        EXPECT_EQ(get16(h, 35), c.time.isEmpty() ? 0 : tw);
        if (c.time.contains(u"Hh"_s)) {
            const QString t = c.time;
            EXPECT_EQ(get16(h, 41), 7 + width(s.timeFont, t.left(t.indexOf(u"Hh"_s))));
            EXPECT_EQ(get16(h, 45), 7 + width(s.timeFont, t.left(t.indexOf(u"Nn"_s))));
            EXPECT_EQ(get16(h, 49), t.contains(u"Ss"_s) ? 7 + width(s.timeFont, t.left(t.indexOf(u"Ss"_s))) : 0);
        }
        // Week style 0 at (31, 15): week x after "星期".
        EXPECT_EQ(get16(h, 31), 31 + 2 * width(s.weekFont, u"三"_s));
        EXPECT_EQ(get16(h, 33), 15);
        EXPECT_EQ(area.pictures.size(), 1 + 10 + 7 + (c.time.isEmpty() ? 0 : 13));
        qsizetype planes = 0;
        for (const QImage &p : area.pictures)
            planes += FakeCardPrograms::planeBytes(p.width(), p.height(), 1);
        EXPECT_EQ(area.data({32, 1}).size(), 60 + planes);
        EXPECT_EQ(quint8(h[52]), 0); // no twelve-hour layout
    }
}

// A GBK trail byte is never taken for a field letter: the characters below have "Y", "M", "D",
// "H", "N" or "S" as their second byte.
TEST(ClockDataStructure, FieldsOnlyAtCharacterStarts)
{
    QString trapped;
    for (const char *pair : {"\xB0Y", "\xB0M",
                             "\xB0"
                             "D",
                             "\xB0H", "\xB0N", "\xB0S"}) {
        const QString ch = Gbk::decode(QByteArray(pair));
        ASSERT_EQ(ch.size(), 1) << pair;
        trapped += ch;
    }
    // Followed by "y", "m" ... the pair would read as a field if trail bytes counted.
    const QString date = trapped.left(1) + u"y"_s + trapped.mid(1, 1) + u"m"_s + trapped.mid(2, 1) + u"d"_s;
    const QString time = trapped.mid(3, 1) + u"h"_s + trapped.mid(4, 1) + u"n"_s + trapped.mid(5, 1) + u"s"_s;
    const Keys keys(u"with=64\nheigth=32\ndatatext1="_s + date + u"\ndatatime1="_s + time + u'\n');
    const GlyphArea area = makeTimeArea(readTimeSettings(keys.ini(), Keys::section()));
    EXPECT_EQ(quint8(area.header()[0]), 0x00);
}

TEST(ClockDataStructure, CountdownStripAndSensorUnit)
{
    struct Case {
        QString show;
        quint8 flags;
        QList<QPair<QString, int>> units; // x in U
        int width;                        // in U, + 8
    };
    const Case cases[] = {
        {u"1/1/0/0"_s, 0xC0, {{u"天"_s, 0}, {u"时"_s, 4}}, 8},
        {u"0/1/1/0"_s, 0x60, {{u"时"_s, 2}, {u"分"_s, 6}}, 10},
        {u"0/0/0/1"_s, 0x10, {{u"秒"_s, 2}}, 4},
        {u"1/1/1/1"_s, 0xF0, {{u"天"_s, 0}, {u"时"_s, 4}, {u"分"_s, 8}, {u"秒"_s, 12}}, 14},
    };
    for (const Case &c : cases) {
        for (const bool italic : {false, true}) {
            SCOPED_TRACE(c.show.toStdString() + (italic ? " italic" : ""));
            const Keys keys(u"with=100\nheigth=30\nshowtype="_s + c.show + u"\ntimefont=宋体/12/0/3/4/0/"_s +
                                (italic ? u"1"_s : u"0"_s) + u"/0\n"_s,
                            8);
            const CountdownSettings s =
                readCountdownSettings(keys.ini(), Keys::section(), QDateTime::currentDateTime());
            const GlyphArea area = makeCountdownArea(s);
            const int u = width(s.digitFont, u"1"_s) + (italic ? 2 : 0);
            const UnitStrip strip = unitStrip(s, u);
            QList<QPair<QString, int>> want;
            for (const auto &[unit, x] : c.units)
                want.append({unit, x * u});
            EXPECT_EQ(strip.units, want);
            EXPECT_EQ(strip.width, c.width * u + 8);
            EXPECT_EQ(quint8(area.head[0]), c.flags);
            EXPECT_EQ(get16(area.head, 11), u);
            EXPECT_EQ(get16(area.head, 21), strip.width);
            ASSERT_EQ(area.pictures.size(), 12);
            EXPECT_EQ(area.pictures[1].size(), QSize(strip.width, height(s.digitFont)));
            if (!italic) {
                EXPECT_EQ(get16(area.head, 13), width(s.digitFont, u"0"_s));
            }
        }
    }
    // The unit image is two cells wide whatever its text: "%RH" in 宋体 is wider and is cut at the
    // right edge, not squeezed; a narrower unit leaves the rest black.
    struct SensorCase {
        int type;
        SensorKind kind;
        QString font;
        QString unit;
    };
    const SensorCase sensors[] = {
        {10, SensorKind::Humidity, u""_s, u"%RH"_s},
        {10, SensorKind::Humidity, u"font=11/宋体/0/5/2/0/0/1/0\n"_s, u"%RH"_s}, // italic cells
        {9, SensorKind::Temperature, u""_s, u"度"_s},
        {9, SensorKind::Temperature, u"font=14/宋体/0/5/2/0/1/0/0\n"_s, u"℃"_s}, // bold
        {12, SensorKind::Noise, u""_s, u"dB"_s},
    };
    for (const SensorCase &c : sensors) {
        SCOPED_TRACE(c.unit.toStdString() + " " + c.font.toStdString());
        const Keys keys(u"with=60\nheigth=20\n"_s + c.font, c.type);
        const SensorSettings s = readSensorSettings(keys.ini(), Keys::section(), c.kind, u"噪声"_s);
        ASSERT_EQ(sensorUnit(s), c.unit);
        const GlyphArea area = makeSensorArea(s);
        const int cw = get16(area.head, 5);
        const int ch = get16(area.head, 7);
        EXPECT_EQ(get16(area.head, 13), 2 * cw);
        EXPECT_EQ(get16(area.head, 15), ch);
        ASSERT_EQ(area.pictures.size(), 14);
        EXPECT_EQ(area.pictures[1].size(), QSize(2 * cw, ch));
        const int textWidth = width(s.font, c.unit);
        if (c.unit == u"%RH"_s) {
            EXPECT_GT(textWidth, 2 * cw); // so the cut is what is checked here
        }
        const QImage whole = drawGlyphCell(s.font.spec(), c.unit, std::max(textWidth, 2 * cw), ch);
        EXPECT_EQ(area.pictures[1], whole.copy(0, 0, 2 * cw, ch));
        const FakeCardPrograms::ClockArea got =
            FakeCardPrograms::decodeClockArea(c.type, area.data({32, 1}), 60, 20, 1);
        EXPECT_TRUE(got.exact);
    }
}

// The dial's pictures: face first, then hour, minute and second hands, each hand turned by 6
// degrees per picture; boxes stay inside even a tiny dial.
TEST(ClockDataStructure, DialPicturesAndBoxes)
{
    DialSettings dial;
    dial.width = 80;
    dial.height = 80;
    struct Case {
        int n;
        int type;
        int angle;
    };
    for (const Case &c : {Case{1, 0, 0}, Case{2, 0, 6}, Case{60, 0, 354}, Case{61, 1, 0}, Case{180, 2, 354}}) {
        const HandPicture h = DrawClockHands(dial, c.n);
        Dial::Hand hand = c.type == 0 ? Dial::hourHand(50) : c.type == 1 ? Dial::minuteHand(20) : Dial::secondHand();
        hand = Dial::rotated(hand, c.angle);
        // The tip lies inside the picture's box.
        QImage full = h.full;
        ShapeCanvas mapping(full);
        mapping.setIsotropicMapping(80, 80);
        EXPECT_TRUE(h.box.contains(mapping.toDevice(hand[c.type == 2 ? 4 : 2]))) << c.n;
        EXPECT_EQ(h.image.size(), h.box.size());
    }
    for (const QSize size : {QSize(16, 16), QSize(8, 8), QSize(5, 9), QSize(0, 0), QSize(30, 0)}) {
        dial.width = size.width();
        dial.height = size.height();
        EXPECT_NO_FATAL_FAILURE(DrawClockDial(dial));
        for (int n = 1; n <= 180; ++n) {
            const HandPicture h = DrawClockHands(dial, n);
            EXPECT_GE(h.box.left(), 0);
            EXPECT_GE(h.box.top(), 0);
            EXPECT_LE(h.box.left() + h.box.width(), size.width());
            EXPECT_LE(h.box.top() + h.box.height(), size.height());
            const QByteArray unit = handUnit(h, {32, 1});
            EXPECT_EQ(unit.size(),
                      8 + (h.box.isEmpty() ? 0 : FakeCardPrograms::planeBytes(h.box.width(), h.box.height(), 1)));
        }
    }
}

// Damaged records: a field that is missing or no number comes from the default, colours outside
// the table draw red, sizes stay within 1 to 72 points.
TEST(ClockDataStructure, DamagedRecords)
{
    const Keys keys(u"with=64\nheigth=32\ndatatext1=20Yy\ndatetype=宋体/9999/77/x/\ndatatime1=Hh\ntimetype=/-5\n"
                    u"weektype=garbage\n"_s);
    const TimeSettings s = readTimeSettings(keys.ini(), Keys::section());
    EXPECT_EQ(s.dx, 1);
    EXPECT_EQ(s.dy, 1);
    EXPECT_EQ(s.dateFont.spec().pointSize, 72);
    EXPECT_EQ(s.dateFont.spec().color, WinColor(0x0000FF));
    EXPECT_EQ(s.timeFont.spec().pointSize, 1);
    const GlyphArea area = makeTimeArea(s);
    for (const QImage &p : area.pictures.mid(1)) {
        EXPECT_LT(p.width(), 200);
        EXPECT_LT(p.height(), 200);
    }
    // A flag past the end of a present record is off; a missing key takes the whole default.
    const Keys lunar(u"datetype=宋体/11/0/3/4\nFestivaltype=宋体/11/0/0/0/1\n"_s, 13);
    const LunarSettings ls = readLunarSettings(lunar.ini(), Keys::section());
    EXPECT_FALSE(ls.year || ls.month || ls.day || ls.hour);
    EXPECT_TRUE(ls.termsShown);
    EXPECT_EQ(quint8(makeLunarArea(ls).header()[0]), 0x08);
    const Keys count(u"showtype=1\n"_s, 8);
    const CountdownSettings cs = readCountdownSettings(count.ini(), Keys::section(), QDateTime::currentDateTime());
    EXPECT_TRUE(cs.days);
    EXPECT_FALSE(cs.hours);
    const Keys sensor(u"with=20\nheigth=10\nfont=abc/宋体/9/x/y\n"_s, 12);
    const SensorSettings ss = readSensorSettings(sensor.ini(), Keys::section(), SensorKind::Noise, u"噪声"_s);
    EXPECT_EQ(ss.caption, u"噪声"_s);
    EXPECT_EQ(ss.font.size, 11);
    EXPECT_EQ(ss.correction1, 5);
    EXPECT_EQ(ss.correction2, 2);
    EXPECT_EQ(ss.font.spec().color, WinColor(0x0000FF));
}

// ---------------------------------------------------------------------------------------------

// Every glyph cell as the fake card decodes it equals our own drawing of that cell through the
// pixel classes; index 2 draws in the green plane only; a single-colour screen uses red only.
TEST(ClockDataPixels, CellsDecodeAsDrawn)
{
    struct Case {
        int type;
        QString keys;
    };
    const Case cases[] = {
        {6, u"datatext1=20Yy年Mm月Dd日\ndatetype=宋体/12/2/0/0/0/1/0/0\nweektype=宋体/11/1/0/20/1/2/0/1/0\n"
            u"datatime1=Hh:Nn:Ss\ntimetype=宋体/10/2/0/40/0/0/0/0/0\ndir=Hi\ntextfont=宋体/9/4/60/0/0/0/0\n"_s},
        {8, u"showtype=1/1/1/1\ntimefont=宋体/12/2/3/4/1/0/0\ndir=还有\nfont=宋体/9/0/0/0/0/0/0\n"_s},
        {9, u"font=12/宋体/2/5/2/0/0/1/0\n"_s},
        {10, u""_s},
        {13,
         u"dir=农历\ntextfont=宋体/9/2/0/0/1/1/1\nFestivaltype=宋体/11/2/0/0/1/0/0/0\njieqtype=宋体/10/2/0/0/1/0/1/0\n"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const Keys keys(u"with=128\nheigth=64\n"_s + c.keys, c.type);
        GlyphArea area;
        QList<QPair<FontSpec, QStringList>> sets; // font and texts of each picture after the first
        if (c.type == 6) {
            const TimeSettings s = readTimeSettings(keys.ini(), Keys::section());
            area = makeTimeArea(s);
            sets = {{s.dateFont.spec(), timeDateCells()},
                    {s.weekFont.spec(), timeWeekCells(s.weekStyle)},
                    {s.timeFont.spec(), timeTimeCells()}};
        } else if (c.type == 8) {
            const CountdownSettings s =
                readCountdownSettings(keys.ini(), Keys::section(), QDateTime::currentDateTime());
            area = makeCountdownArea(s);
            sets = {{s.digitFont.spec(), {QString()}}, {s.digitFont.spec(), timeDateCells()}};
        } else if (c.type == 13) {
            const LunarSettings s = readLunarSettings(keys.ini(), Keys::section());
            area = makeLunarArea(s);
            QStringList chars;
            for (QChar ch : LunarGlyphChars)
                chars.append(QString(ch) + u' ');
            QStringList terms, fests;
            for (const QString &t : SolarTermNames())
                terms.append(t + u' ');
            for (const QString &f : FestivalNames)
                fests.append(f + u' ');
            EXPECT_EQ(FestivalNames.at(2), u"春龙节"_s);
            EXPECT_EQ(FestivalNames.at(3), u"填仓节"_s);
            sets = {{s.dateFont.spec(), chars}, {s.termFont.spec(), terms}, {s.festivalFont.spec(), fests}};
        } else {
            const SensorSettings s = readSensorSettings(
                keys.ini(), Keys::section(), c.type == 9 ? SensorKind::Temperature : SensorKind::Humidity, {});
            area = makeSensorArea(s);
            sets = {{s.font.spec(), {sensorUnit(s)}}, {s.font.spec(), sensorCells()}};
        }
        const QByteArray data = area.data({32, 1});
        const FakeCardPrograms::ClockArea got = FakeCardPrograms::decodeClockArea(c.type, data, 128, 64, 1);
        ASSERT_TRUE(got.exact);
        ASSERT_EQ(got.pictures.size(), area.pictures.size());
        EXPECT_EQ(got.pictures[0], seenByCard(area.pictures[0]));
        int i = 1;
        for (const auto &[font, texts] : sets) {
            const QSet<QRgb> allowed{qRgb(0, 0, 0), font.color == 0x008000   ? qRgb(0, 255, 0)
                                                    : font.color == 0x00FFFF ? qRgb(255, 255, 0)
                                                    : font.color == 0x00FF00 ? qRgb(0, 255, 0)
                                                                             : qRgb(255, 0, 0)};
            for (const QString &text : texts) {
                const QImage &mine = area.pictures[i];
                // The strip of a countdown is checked as made; every cell against a fresh drawing.
                const QImage want = text.isNull() ? mine : drawGlyphCell(font, text, mine.width(), mine.height());
                EXPECT_EQ(got.pictures[i], seenByCard(want)) << i << " " << text.toStdString();
                EXPECT_TRUE(allowed.contains(colours(got.pictures[i]))) << i;
                ++i;
            }
        }
        EXPECT_EQ(i, area.pictures.size());
        FakeCardPrograms::writePngsOnRequest(got, u"cells-"_s + QString::number(c.type));
    }
    // A single-colour screen: the red plane only.
    const Keys keys(u"with=40\nheigth=16\n"_s, 12);
    const GlyphArea area =
        makeSensorArea(readSensorSettings(keys.ini(), Keys::section(), SensorKind::Noise, u"噪声"_s));
    const QByteArray data = area.data({32, 0});
    const FakeCardPrograms::ClockArea got = FakeCardPrograms::decodeClockArea(12, data, 40, 16, 0);
    ASSERT_TRUE(got.exact);
    for (qsizetype i = 0; i < got.pictures.size(); ++i)
        EXPECT_EQ(got.pictures[i], seenByCard(area.pictures[i], 0)) << i;
}

// Dial faces and hands hold no text: golden decoded images (a 64 x 64 default dial, hands on a
// 48 x 32 area). QUOR_UPDATE_GOLDEN=1 writes them anew.
TEST(ClockDataPixels, DialGoldenImages)
{
    const QString folder = QStringLiteral(QUOR_SOURCE_DIR) + u"/tests/senddata/golden/"_s;
    const bool update = qEnvironmentVariableIntValue("QUOR_UPDATE_GOLDEN") == 1;
    struct Case {
        QSize size;
        QString style;
        QString name;
    };
    for (const Case &c :
         {Case{{64, 64}, u""_s, u"dial64"_s}, Case{{48, 32}, u"1/0/1/1/4/0/1/4/2/3/1"_s, u"dial48x32"_s}}) {
        QString lines =
            u"with="_s + QString::number(c.size.width()) + u"\nheigth="_s + QString::number(c.size.height()) + u'\n';
        if (!c.style.isEmpty())
            lines += u"platestype="_s + c.style + u'\n';
        const Keys keys(lines, 7);
        const DialSettings s = readDialSettings(keys.ini(), Keys::section());
        QByteArray data = dialFaceUnit(s, DrawClockDial(s), {32, 1});
        for (int n = 1; n <= 180; ++n)
            data += handUnit(DrawClockHands(s, n), {32, 1});
        const FakeCardPrograms::ClockArea got =
            FakeCardPrograms::decodeClockArea(7, data, c.size.width(), c.size.height(), 1);
        ASSERT_TRUE(got.exact);
        ASSERT_EQ(got.pictures.size(), 181);
        // All pictures laid out on one sheet: the face, then the hands at their boxes, 15 a row.
        const int w = c.size.width(), h = c.size.height();
        QImage sheet(w * 16, h * 12, QImage::Format_RGB32);
        sheet.fill(qRgb(40, 40, 40));
        QPainter painter(&sheet);
        painter.drawImage(0, 0, got.pictures[0]);
        for (int n = 1; n <= 180; ++n) {
            const QPoint cell(((n - 1) % 15 + 1) * w, (n - 1) / 15 * h);
            painter.drawImage(cell + got.boxes[n].topLeft(), got.pictures[n]);
        }
        painter.end();
        const QString file = folder + c.name + u".png"_s;
        if (update) {
            ASSERT_TRUE(sheet.save(file, "PNG"));
        }
        const QImage golden(file);
        ASSERT_FALSE(golden.isNull()) << file.toStdString();
        EXPECT_EQ(golden.convertToFormat(QImage::Format_RGB32), sheet) << c.name.toStdString();
    }
}
