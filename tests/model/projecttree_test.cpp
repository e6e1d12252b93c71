#include "model/projectfile.h"
#include "model/projecttree.h"
#include "platform/inifile.h"
#include "projectfixture.h"
#include "tempdir.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ProjectTree, HandWrittenProjectReadsIntoTheRightTree)
{
    TempDir dir;
    const IniFile ini(dir.write(u"Project.ini"_s, handWrittenProject()));
    const ProjectTree tree = ProjectTree::read(ini);

    ASSERT_EQ(tree.screens.size(), 3);
    const auto &s1 = tree.screens[0];
    EXPECT_EQ(s1.name, u"门口大屏"_s);
    EXPECT_EQ(s1.width, 128);
    EXPECT_EQ(s1.height, 32);
    ASSERT_EQ(s1.programs.size(), 2);
    EXPECT_EQ(s1.programs[0].name, u"欢迎"_s);
    ASSERT_EQ(s1.programs[0].areas.size(), 4);
    const QList<std::pair<QString, int>> first = {{u"图文1"_s, 2}, {u"字幕1"_s, 5}, {u"老图文"_s, 3}, {u"时间1"_s, 6}};
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(s1.programs[0].areas[i].name, first[i].first);
        EXPECT_EQ(s1.programs[0].areas[i].type, first[i].second);
    }
    EXPECT_TRUE(isTextArea(s1.programs[0].areas[2].type));

    // "Dnum" 8 with a missing eighth section: the count names an area the file does not hold, so
    // it is cut to the seven that are there (no node made of defaults).
    EXPECT_EQ(s1.programs[1].name, u"钟表"_s);
    ASSERT_EQ(s1.programs[1].areas.size(), 7);
    for (int a = 0; a < 7; ++a)
        EXPECT_EQ(s1.programs[1].areas[a].type, 7 + a);

    // A screen without "name", size or areas.
    const auto &s2 = tree.screens[1];
    EXPECT_EQ(s2.name, u"0"_s);
    EXPECT_EQ(s2.width, 512);
    EXPECT_EQ(s2.height, 256);
    ASSERT_EQ(s2.programs.size(), 1);
    EXPECT_TRUE(s2.programs[0].areas.isEmpty());

    const auto &s3 = tree.screens[2];
    EXPECT_EQ(s3.width, 64);   // "0x40"
    EXPECT_EQ(s3.height, 256); // "abc" gives the default
    ASSERT_EQ(s3.programs[0].areas.size(), 2);

    EXPECT_EQ(tree.layerLines(), (QStringList{u"4,3,2,1"_s, u"7,6,5,4,3,2,1"_s, QString(), u"2,1"_s}));

    // The play period in another locale's form reads as dates.
    EXPECT_EQ(ini.readDate(u"Scr1j1"_s, u"FixDate1"_s, {}), QDate(2009, 2, 3));
    EXPECT_EQ(ini.readTime(u"Scr1j1"_s, u"FixTime1"_s, {}), QTime(8, 30));
}

TEST(ProjectTree, PagesAreCountedPerType)
{
    TempDir dir;
    const IniFile ini(dir.write(u"Project.ini"_s, handWrittenProject()));
    EXPECT_EQ(ProjectTree::pageLabels(ini, 1, 1, 1), (QStringList{u"文本1"_s, u"图片1"_s, u"文本2"_s, u"表格1"_s}));
    EXPECT_TRUE(ProjectTree::pageLabels(ini, 1, 1, 2).isEmpty());
}

TEST(ProjectTree, DamagedFilesLoadAsDefaults)
{
    TempDir dir;
    // No file at all, an empty one, a counter far beyond its sections.
    EXPECT_TRUE(ProjectTree::read(IniFile(dir.file(u"none.ini"_s))).screens.isEmpty());
    EXPECT_TRUE(ProjectTree::read(IniFile(dir.write(u"empty.ini"_s, {}))).screens.isEmpty());
    // A counter far beyond its sections: only the screens the file holds.
    EXPECT_TRUE(ProjectTree::read(IniFile(dir.write(u"huge.ini"_s, "[scrnum]\nscrnum=999999999\n"))).screens.isEmpty());

    // Garbage bytes never crash the reader.
    QRandomGenerator random(4);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes = handWrittenProject();
        for (int i = 0; i < 40; ++i)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        const ProjectTree tree = ProjectTree::read(IniFile(dir.write(u"g.ini"_s, bytes)));
        EXPECT_LE(tree.screens.size(), ProjectFile::MaxScreensRead);
        for (const auto &s : tree.screens) {
            EXPECT_LE(s.programs.size(), ProjectFile::MaxPrograms);
            for (const auto &p : s.programs)
                EXPECT_LE(p.areas.size(), ProjectFile::MaxAreas);
        }
    }
}

namespace {

// Screens | programs as "(page counts of their areas)".
QString shapeOf(const IniFile &ini)
{
    QStringList screens;
    for (int s = 1; s <= ProjectFile::screenCount(ini); ++s) {
        QStringList programs;
        for (int p = 1; p <= ProjectFile::programCount(ini, s); ++p) {
            QStringList areas;
            for (int a = 1; a <= ProjectFile::areaCount(ini, s, p); ++a)
                areas.append(QString::number(ProjectFile::pageCount(ini, s, p, a)));
            programs.append(u'(' + areas.join(u' ') + u')');
        }
        screens.append(programs.join(u' '));
    }
    return screens.join(u" | "_s);
}

} // namespace

// Counters and rectangles of a damaged project: a count is read no further than the records the
// file holds, and a rectangle within what a screen can be, so that nothing shows, sends or makes
// folders for records made of defaults and no edge's sum overflows.
TEST(ProjectTree, DamagedCountersAndRectanglesReadAsTheFileHoldsThem)
{
    const QByteArray twoScreens = "[Scr1]\nactnum=1\n[Scr1j1]\nDnum=1\n[Scr1j1t1]\n[Scr2]\nactnum=1\n[Scr2j1]\n";
    const struct {
        const char *name;
        QByteArray text;
        QString shape;
    } counters[] = {
        {"as stored", "[scrnum]\nscrnum=2\n" + twoScreens, u"(0) | ()"_s},
        {"scrnum at the integer limit", "[scrnum]\nscrnum=2147483647\n" + twoScreens, u"(0) | ()"_s},
        {"scrnum below zero", "[scrnum]\nscrnum=-3\n" + twoScreens, u"(0) | ()"_s},
        {"scrnum naming missing screens", "[scrnum]\nscrnum=5\n" + twoScreens, u"(0) | ()"_s},
        {"scrnum 0 beside stale screens", "[scrnum]\nscrnum=0\n" + twoScreens, QString()},
        {"actnum far beyond 8", "[scrnum]\nscrnum=1\n[Scr1]\nactnum=999999999\n[Scr1j1]\n[Scr1j2]\n", u"() ()"_s},
        {"actnum below zero", "[scrnum]\nscrnum=1\n[Scr1]\nactnum=-7\n[Scr1j1]\n", u"()"_s},
        {"actnum below its stale programs", "[scrnum]\nscrnum=1\n[Scr1]\nactnum=1\n[Scr1j1]\n[Scr1j2]\n", u"()"_s},
        {"Dnum 9 with three areas",
         "[scrnum]\nscrnum=1\n[Scr1]\nactnum=1\n[Scr1j1]\nDnum=9\n[Scr1j1t1]\n[Scr1j1t2]\n[Scr1j1t3]\n", u"(0 0 0)"_s},
        {"Nnum at the integer limit",
         "[scrnum]\nscrnum=1\n[Scr1]\nactnum=1\n[Scr1j1]\nDnum=1\n[Scr1j1t1]\nNnum=2147483647\n"
         "[Scr1j1t1n1]\n[Scr1j1t1n2]\n",
         u"(2)"_s},
        {"Nnum far below zero",
         "[scrnum]\nscrnum=1\n[Scr1]\nactnum=1\n[Scr1j1]\nDnum=1\n[Scr1j1t1]\nNnum=-2147483648\n[Scr1j1t1n1]\n",
         u"(1)"_s},
    };
    TempDir dir;
    for (const auto &c : counters) {
        const IniFile ini(dir.write(u"c.ini"_s, c.text));
        EXPECT_EQ(shapeOf(ini), c.shape) << c.name;
        // The tree the window shows is read through the same counts.
        EXPECT_EQ(ProjectTree::read(ini).screens.size(), ProjectFile::screenCount(ini)) << c.name;
    }

    const struct {
        const char *keys;
        QRect rect; // with the defaults 32 x 32
    } rectangles[] = {
        {"left=3\ntop=4\nwith=5\nheigth=7\n", QRect(3, 4, 5, 7)}, // small areas stay as a user made them
        {"top=2147483647\nheigth=999999\n", QRect(0, 4096, 32, 4096)},
        {"left=-2147483648\ntop=-1\nwith=100000\nheigth=100000\n", QRect(-4096, -1, 4096, 4096)},
        {"with=-5\nheigth=abc\n", QRect(0, 0, 0, 32)},
    };
    for (const auto &r : rectangles) {
        const IniFile ini(dir.write(u"r.ini"_s, QByteArray("[Scr1j1t1]\n") + r.keys));
        EXPECT_EQ(ProjectFile::areaRect(ini, u"Scr1j1t1"_s, 32, 32), r.rect) << r.keys;
    }

    // Screen sizes within 8 .. 4096 with the reader's own default; border sizes within 0 .. 4096.
    const struct {
        const char *keys;
        int width, height, borderWidth, borderHeight;
    } sizes[] = {
        {"", 512, 128, 0, 0},
        {"ScrWidth=2147483647\nScrHeigth=-2147483648\nlswidth=2147483647\nlsheigth=-2147483648\n", 4096, 8, 4096, 0},
        {"ScrWidth=100000\nScrHeigth=3\nlswidth=16\nlsheigth=2\n", 4096, 8, 16, 2},
    };
    for (const auto &z : sizes) {
        const IniFile ini(dir.write(u"z.ini"_s, QByteArray("[Scr1]\n") + z.keys + "[Scr1j1]\n" + z.keys));
        EXPECT_EQ(ProjectFile::screenExtent(ini, 1, ProjectKeys::ScrWidth, 512), z.width) << z.keys;
        EXPECT_EQ(ProjectFile::screenExtent(ini, 1, ProjectKeys::ScrHeigth, 128), z.height) << z.keys;
        EXPECT_EQ(ProjectFile::borderExtent(ini, u"Scr1j1"_s, ProjectKeys::LsWidth), z.borderWidth) << z.keys;
        EXPECT_EQ(ProjectFile::borderExtent(ini, u"Scr1j1"_s, ProjectKeys::LsHeigth), z.borderHeight) << z.keys;
    }
}
