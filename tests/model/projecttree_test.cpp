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

    // "Dnum" 8 with a missing eighth section: a node made of defaults.
    EXPECT_EQ(s1.programs[1].name, u"钟表"_s);
    ASSERT_EQ(s1.programs[1].areas.size(), 8);
    for (int a = 0; a < 7; ++a)
        EXPECT_EQ(s1.programs[1].areas[a].type, 7 + a);
    EXPECT_EQ(s1.programs[1].areas[7].name, u"0"_s);
    EXPECT_EQ(s1.programs[1].areas[7].type, 0);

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

    EXPECT_EQ(tree.layerLines(), (QStringList{u"4,3,2,1"_s, u"8,7,6,5,4,3,2,1"_s, QString(), u"2,1"_s}));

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
    const ProjectTree huge = ProjectTree::read(IniFile(dir.write(u"huge.ini"_s, "[scrnum]\nscrnum=999999999\n")));
    EXPECT_EQ(huge.screens.size(), ProjectFile::MaxScreensRead);
    EXPECT_EQ(huge.screens.last().name, u"0"_s);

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
