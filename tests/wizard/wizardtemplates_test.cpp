// The partition templates: step 3's size held to its ranges, the enabling table of step 4, and
// the wizard program file each template writes (geometry and the time area's font records).
#include "link/fieldranges.h"
#include "platform/canvas.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardini.h"
#include "wizard/wizardtemplates.h"

#include <QRect>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace WizardTemplates;

namespace {

using T = WizardTemplate;

QString enabledText(const TemplateSet &on)
{
    static const char *const names[] = {"1.1", "2.1", "2.2", "2.3", "3.1", "3.2", "3.3", "3.4"};
    QStringList out;
    for (int i = 0; i < TemplateCount; ++i)
        if (on[size_t(i)])
            out << QString::fromLatin1(names[i]);
    return out.join(u' ');
}

TEST(WizardTemplates, EnablingTableBySize)
{
    struct Case {
        int w, h;
        const char *enabled;
    };
    const Case cases[] = {
        {64, 16, "1.1"},
        {64, 24, "1.1"},
        {64, 32, "1.1 2.1 2.2 2.3 3.1 3.2"},  // 64 x 8 / 11 = 46 > 32
        {64, 48, "1.1 2.2 2.3 3.2 3.4"},      // 46 <= 48: no clock templates
        {64, 64, "1.1 2.3"},                  // square: no dials either
        {128, 48, "1.1 2.1 2.2 2.3 3.1 3.2 3.3 3.4"},
        {48, 48, "1.1 2.3"},
        {32, 64, "1.1 2.3"},
        {128, 32, "1.1 2.1 2.2 2.3 3.1 3.2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(enabledText(enabledTemplates(c.w, c.h)), QString::fromLatin1(c.enabled)) << c.w << " x " << c.h;
}

TEST(WizardTemplates, DisabledCheckedTemplateFallsBackToFirst)
{
    EXPECT_EQ(checkedAfterEnabling(T::T32, enabledTemplates(64, 16)), T::T11);
    EXPECT_EQ(checkedAfterEnabling(T::T22, enabledTemplates(128, 48)), T::T22);
    EXPECT_EQ(checkedAfterEnabling(T::T22, enabledTemplates(48, 48)), T::T11);
}

TEST(WizardTemplates, Step3SizeIsHeldToItsRanges)
{
    struct Case {
        int scanPlay;
        bool boards;
        int across, down, width, height;
        ScreenSize expected;
    };
    const ScreenSize previous{200, 40};
    const Case cases[] = {
        {4, true, 2, 1, 0, 0, {128, 32}},
        {2, true, 2, 2, 0, 0, {64, 32}},
        {3, false, 0, 0, 192, 64, {192, 64}},
        {4, false, 0, 0, 7, 5, {32, 16}},         // a width of 7 no longer becomes 0
        {4, false, 0, 0, 100, 44, {96, 40}},      // multiples of 8
        {4, false, 0, 0, 99999, -3, {2048, 16}},
        {4, true, 0, 500, 0, 0, {64, 2048}},      // boards 1 to 100, pixels within range
        {2, true, 101, 1, 0, 0, {2048, 16}},
        {7, false, 0, 0, 64, 32, previous},       // another scan value takes no size
    };
    for (const Case &c : cases)
        EXPECT_EQ(screenSizeOfStep3(c.scanPlay, c.boards, c.across, c.down, c.width, c.height, previous), c.expected)
            << c.scanPlay << " " << c.boards << " " << c.width << " x " << c.height;
}

// The keys of sections "Scan" to "Scan3" as "section:key=value" lines, in file order.
QStringList keysOf(const IniFile &ini)
{
    QStringList out;
    for (const QString &sec : ini.readSections())
        for (const QString &key : ini.readSection(sec))
            out << sec + u':' + key + u'=' + ini.readString(sec, key, QString());
    return out;
}

QStringList writeAndRead(T t, int w, int h)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    WizardIni::writeTemplate(ini, templateAreas(t, w, h));
    return keysOf(ini);
}

QStringList text(const QString &sec, int type, int number, int left, int top, int w, int h, int way, int font)
{
    return {sec + u":type="_s + QString::number(type),
            sec + u":name=字幕"_s + QString::number(number),
            sec + u":left="_s + QString::number(left),
            sec + u":top="_s + QString::number(top),
            sec + u":width="_s + QString::number(w),
            sec + u":height="_s + QString::number(h),
            sec + u":ScrWay="_s + QString::number(way),
            sec + u":font="_s + QString::number(font)};
}

QStringList box(const QString &sec, int type, int w, int h)
{
    return {sec + u":type="_s + QString::number(type), sec + u":left=0"_s, sec + u":top=0"_s,
            sec + u":sjwidth="_s + QString::number(w), sec + u":sjheight="_s + QString::number(h)};
}

QStringList records(int n)
{
    const QString s = QString::number(n);
    return {u"Scan2:datetype=宋体/"_s + s + u"/0/1/"_s + s + u"/0/0/0/0"_s,
            u"Scan2:weektype=宋体/"_s + s + u"/0/"_s + QString::number(2 * n) + u'/' + QString::number(3 * n) +
                u"/1/0/0/0/0/0"_s,
            u"Scan2:timetype=宋体/"_s + s + u"/0/1/"_s + QString::number(5 * n) + u"/0/0/0/0/0/0"_s};
}

// Every template's keys as the file holds them after writing, the fixed band of 2.3 h high and the
// fixed text of 3.1 ending at the right edge.
TEST(WizardIni, TemplateGeometryAndFontRecords)
{
    struct Case {
        T t;
        int w, h;
        QStringList expected;
    };
    const Case cases[] = {
        {T::T11, 64, 32, QStringList{u"Scan:Dnum=1"_s} + text(u"Scan1"_s, 5, 1, 0, 0, 64, 32, 3, 21)},
        // A time area as area 2 writes its records after its place.
        {T::T21, 128, 32,
         QStringList{u"Scan:Dnum=2"_s} + text(u"Scan1"_s, 5, 1, 44, 0, 84, 32, 3, 21) +
             QStringList{u"Scan2:type=6"_s, u"Scan2:left=0"_s, u"Scan2:top=0"_s, u"Scan2:sjwidth=44"_s,
                         u"Scan2:sjheight=32"_s} +
             records(4)},
        {T::T22, 128, 32,
         QStringList{u"Scan:Dnum=2"_s} + text(u"Scan1"_s, 5, 1, 32, 0, 96, 32, 3, 21) + box(u"Scan2"_s, 7, 32, 32)},
        // h = 9: the band is 9 rows, the scrolling text starts at row 9.
        {T::T23, 128, 48,
         QStringList{u"Scan:Dnum=2"_s} + text(u"Scan1"_s, 5, 1, 0, 0, 128, 9, 1, 7) +
             text(u"Scan2"_s, 5, 2, 0, 9, 128, 38, 3, 25)},
        {T::T31, 192, 64,
         QStringList{u"Scan:Dnum=3"_s} + text(u"Scan1"_s, 4, 1, 140, 0, 52, 64, 1, 42) +
             text(u"Scan2"_s, 5, 2, 88, 0, 52, 64, 3, 42) + records(9) + box(u"Scan3"_s, 6, 88, 64)},
        // W - c = 51: the scrolling text takes 26 columns, the fixed text the last 25.
        {T::T31, 128, 56,
         QStringList{u"Scan:Dnum=3"_s} + text(u"Scan1"_s, 4, 1, 103, 0, 25, 56, 1, 37) +
             text(u"Scan2"_s, 5, 2, 77, 0, 26, 56, 3, 37) + records(7) + box(u"Scan3"_s, 6, 77, 56)},
        {T::T32, 128, 32,
         QStringList{u"Scan:Dnum=3"_s} + text(u"Scan1"_s, 4, 1, 80, 0, 48, 32, 1, 21) +
             text(u"Scan2"_s, 5, 2, 32, 0, 48, 32, 3, 21) + box(u"Scan3"_s, 7, 32, 32)},
        {T::T33, 192, 64,
         QStringList{u"Scan:Dnum=3"_s} + text(u"Scan1"_s, 4, 1, 0, 51, 192, 12, 1, 8) +
             text(u"Scan2"_s, 5, 2, 70, 0, 122, 51, 3, 34) + records(7) + box(u"Scan3"_s, 6, 70, 51)},
        {T::T34, 192, 64,
         QStringList{u"Scan:Dnum=3"_s} + text(u"Scan1"_s, 4, 1, 0, 51, 192, 12, 1, 8) +
             text(u"Scan2"_s, 5, 2, 51, 0, 141, 51, 3, 42) + box(u"Scan3"_s, 7, 51, 51)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writeAndRead(c.t, c.w, c.h), c.expected) << int(c.t) << " at " << c.w << " x " << c.h;
}

// The file as written, byte for byte (GBK, CRLF).
TEST(WizardIni, FileAsWrittenGolden)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    WizardIni::writeTemplate(ini, templateAreas(T::T21, 128, 32));
    const QByteArray expected = Gbk::encode(
        u"[Scan]\r\nDnum=2\r\n[Scan1]\r\ntype=5\r\nname=字幕1\r\nleft=44\r\ntop=0\r\nwidth=84\r\nheight=32\r\n"
        "ScrWay=3\r\nfont=21\r\n[Scan2]\r\ntype=6\r\nleft=0\r\ntop=0\r\nsjwidth=44\r\nsjheight=32\r\n"
        "datetype=宋体/4/0/1/4/0/0/0/0\r\nweektype=宋体/4/0/8/12/1/0/0/0/0/0\r\ntimetype=宋体/4/0/1/20/0/0/0/0/0/0\r\n"_s);
    EXPECT_EQ(readBytes(dir.file(u"Project.ini"_s)), expected);
}

// Nothing is erased: 3.1 then 2.1 leaves "Scan3" and the title keys of "Scan2", which no reader of
// areas 1 to "Dnum" of their types looks at.
TEST(WizardIni, LaterTemplateKeepsEarlierKeysAndReadsBack)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    WizardIni::writeTemplate(ini, templateAreas(T::T31, 192, 64));
    WizardIni::writeTemplate(ini, templateAreas(T::T21, 128, 32));
    EXPECT_EQ(WizardIni::areaCount(ini), 2);
    EXPECT_EQ(ini.readInteger(u"Scan3"_s, u"sjwidth"_s, 0), 88);
    EXPECT_EQ(ini.readString(u"Scan2"_s, u"name"_s, {}), u"字幕2"_s);
    const std::vector<TemplateArea> expected = templateAreas(T::T21, 128, 32);
    EXPECT_EQ(WizardIni::readArea(ini, 1), expected[0]);
    EXPECT_EQ(WizardIni::readArea(ini, 2), expected[1]);
    EXPECT_EQ(WizardIni::readTimeRecords(ini).weektype, u"宋体/4/0/8/12/1/0/0/0/0/0"_s);
}

// At every size step 3 allows for a template, its areas lie on the screen and none overlaps another
// (the program's layout check refuses overlapping areas).
TEST(WizardTemplates, AreasNeverOverlapAndStayOnScreen)
{
    for (int h = MinHeight; h <= 512; h += 8)
        for (int w = MinWidth; w <= 1024; w += 8) {
            const TemplateSet on = enabledTemplates(w, h);
            for (int i = 0; i < TemplateCount; ++i) {
                if (!on[size_t(i)])
                    continue;
                const std::vector<TemplateArea> areas = templateAreas(templateAt(i), w, h);
                const QRect screen(0, 0, w, h);
                for (size_t a = 0; a < areas.size(); ++a) {
                    const QRect ra(areas[a].left, areas[a].top, areas[a].width, areas[a].height);
                    ASSERT_FALSE(ra.isEmpty()) << i << " " << w << "x" << h << " area " << a;
                    ASSERT_TRUE(screen.contains(ra)) << i << " " << w << "x" << h << " area " << a;
                    for (size_t b = a + 1; b < areas.size(); ++b) {
                        const QRect rb(areas[b].left, areas[b].top, areas[b].width, areas[b].height);
                        ASSERT_FALSE(ra.intersects(rb)) << i << " " << w << "x" << h << " areas " << a << ", " << b;
                    }
                }
            }
        }
}

} // namespace

namespace {

// The shipped data: the 34 scan variants the walk tries, each within the parameter block's
// fields, and the pictures the wizard shows.
TEST(WizardShippedData, ScanVariantsAndPictures)
{
    const QString data = QStringLiteral(QUOR_SOURCE_DIR) + u"/data"_s;
    const WizardFiles files(data, data);
    const IniFile ini(files.scanVariants());
    struct Family {
        const char *prefix;
        int count, play;
    };
    int walked = 0;
    for (const Family f : {Family{"Scan16", 1, 4}, Family{"Scan8", 5, 3}, Family{"Scan4", 12, 2}, Family{"Scan2", 6, 1},
                           Family{"Scan1", 10, 0}}) {
        for (int n = 1; n <= f.count; ++n, ++walked) {
            const QString sec = QString::fromLatin1(f.prefix) + QString::number(n);
            ASSERT_TRUE(ini.sectionExists(sec)) << qPrintable(sec);
            EXPECT_EQ(ini.readInteger(sec, u"ScanLines"_s, -1), 4) << qPrintable(sec);
            EXPECT_EQ(ini.readInteger(sec, u"ScanPlay"_s, -1), f.play) << qPrintable(sec);
            EXPECT_TRUE(FieldRanges::Fold.holds(ini.readInteger(sec, u"move"_s, -1))) << qPrintable(sec);
            EXPECT_TRUE(FieldRanges::Wiring.holds(ini.readInteger(sec, u"snap"_s, -1))) << qPrintable(sec);
            EXPECT_TRUE(FieldRanges::CodingType.holds(ini.readInteger(sec, u"CodingType"_s, -1))) << qPrintable(sec);
            EXPECT_FALSE(ini.readString(sec, u"beizhu"_s, {}).isEmpty()) << qPrintable(sec);
        }
    }
    EXPECT_EQ(walked, 34);
    EXPECT_EQ(ini.readSections().size(), 34);
    for (int m = 1; m <= 8; ++m)
        EXPECT_FALSE(Canvas::loadBitmap(files.templatePicture(m)).isNull()) << m;
    EXPECT_FALSE(Canvas::loadBitmap(files.clockPicture()).isNull());
    EXPECT_FALSE(Canvas::loadBitmap(files.dialPicture()).isNull());
    EXPECT_EQ(Canvas::loadBitmap(files.testPicture()).size(), QSize(64, 32));
}

} // namespace
