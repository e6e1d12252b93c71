/*
 * Checks how section names are built from and parsed back into screen, program, area and page
 * numbers, how stored counters are limited by the sections really present, and how programs are
 * numbered across screens. The counter and index tests write a small project into a temporary
 * folder and read it through a const IniFile. The layer line tests work on plain strings.
 */
#include "model/layerlist.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

TEST(ProjectFile, SectionNamesAreBuiltFromTheNumbers)
{
    EXPECT_EQ(ScrSection(2), u"Scr2"_s);
    EXPECT_EQ(ActSection(2, 1), u"Scr2j1"_s);
    EXPECT_EQ(AreaSection(1, 2, 3), u"Scr1j2t3"_s);
    EXPECT_EQ(PageSection(2, 1, 3, 4), u"Scr2j1t3n4"_s);
    EXPECT_EQ(ScrScanSection(12), u"Scan12"_s);
    EXPECT_EQ(GroupSection(3), u"group3"_s);
}

// Parsing ignores case but must match the whole name: a page section, a zero, a sign, a missing
// number or one too large for an int is refused.
TEST(ProjectFile, AreaSectionNamesParseBack)
{
    struct Case {
        QString name;
        bool ok;
        int s, p, a;
    };
    const Case cases[] = {
        {u"Scr1j2t3"_s, true, 1, 2, 3},    {u"scr12J8T10"_s, true, 12, 8, 10},        {u"Scr1j2"_s, false, 0, 0, 0},
        {u"Scr1j2t3n4"_s, false, 0, 0, 0}, {u"Scr0j1t1"_s, false, 0, 0, 0},           {u"Scr1j1t"_s, false, 0, 0, 0},
        {u"Scr-1j1t1"_s, false, 0, 0, 0},  {u"Scr99999999999j1t1"_s, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        int s = 0, p = 0, a = 0;
        EXPECT_EQ(parseAreaSection(c.name, &s, &p, &a), c.ok) << c.name.toStdString();
        // The numbers are compared only after a successful parse, so nothing is promised about
        // them on failure.
        if (c.ok) {
            EXPECT_EQ(s, c.s);
            EXPECT_EQ(p, c.p);
            EXPECT_EQ(a, c.a);
        }
    }
}

// A damaged counter is read no further than the records the file holds, and never beyond the limit.
TEST(ProjectFile, CountersStayWithinTheirLimits)
{
    TempDir dir;
    QByteArray text = "[scrnum]\r\nscrnum=2147483647\r\n"
                      "[Scr1]\r\nactnum=-5\r\n[Scr2]\r\nactnum=99\r\n"
                      "[Scr2j1]\r\nDnum=0x7fffffff\r\n[Scr2j2]\r\nDnum=junk\r\n"
                      "[Scr2j1t1]\r\nNnum=100000000\r\n[Scr2j1t1n1]\r\n[Scr2j1t1n2]\r\n";
    // Adds programs 3 to 9 to the two above, so that the limit of eight, not a lack of sections,
    // decides the result.
    for (int p = 3; p <= MaxPrograms + 1; ++p)
        text += "[Scr2j" + QByteArray::number(p) + "]\r\n";
    const IniFile ini(dir.write(u"Project.ini"_s, text));
    EXPECT_EQ(screenCount(ini), 2);
    // Scr1 has no program sections, so its negative counter yields none.
    EXPECT_EQ(programCount(ini, 1), 0);
    EXPECT_EQ(programCount(ini, 2), MaxPrograms); // nine present, eight at most
    EXPECT_EQ(areaCount(ini, 2, 1), 1);
    EXPECT_EQ(areaCount(ini, 2, 2), 0);
    EXPECT_EQ(pageCount(ini, 2, 1, 1), 2);
    // A screen without a section counts as empty and is not an error.
    EXPECT_EQ(programCount(ini, 7), 0);
}

TEST(LayerList, GlobalActIndexCountsTheProgramsOfEarlierScreens)
{
    TempDir dir;
    const QString path =
        dir.write(u"Project.ini"_s, "[scrnum]\r\nscrnum=3\r\n[Scr1]\r\nactnum=2\r\n[Scr1j1]\r\n[Scr1j2]\r\n"
                                    "[Scr3]\r\nactnum=3\r\n[Scr3j1]\r\n[Scr3j2]\r\n[Scr3j3]\r\n");
    const IniFile ini(path);
    EXPECT_EQ(LayerList::GlobalActIndex(ini, 1, 1), 1);
    EXPECT_EQ(LayerList::GlobalActIndex(ini, 1, 2), 2);
    EXPECT_EQ(LayerList::GlobalActIndex(ini, 2, 1), 3); // screen 2 has no "actnum"
    // Program 0 gives the number of programs before the screen: 2 from screen 1 and 0 from screen
    // 2. Program 3 then gives 2 + 0 + 3 = 5.
    EXPECT_EQ(LayerList::GlobalActIndex(ini, 3, 0), 2);
    EXPECT_EQ(LayerList::GlobalActIndex(ini, 3, 3), 5);
}

TEST(LayerList, LinesListTheAreasFrontFirst)
{
    EXPECT_EQ(LayerList::loadedLine(3), u"3,2,1"_s);
    EXPECT_EQ(LayerList::loadedLine(0), QString());
    // An empty line must give an empty list, whereas a plain QString::split would return one empty
    // entry.
    EXPECT_EQ(LayerList::split(QString()), QStringList());
    EXPECT_EQ(LayerList::split(u"4,1,3,2"_s), (QStringList{u"4"_s, u"1"_s, u"3"_s, u"2"_s}));
    EXPECT_EQ(LayerList::join({u"1"_s, u"4"_s}), u"1,4"_s);
}
