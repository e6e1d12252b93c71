// Adding programs and areas: sizes and positions, names, first keys, limits and layer lines.

#include "model/projectedit.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectEdit;

namespace {

// Adds programs and areas to a real project file and checks the keys written, the names chosen and
// the layer lines. The file and the list of layer lines are changed side by side: the list has one
// entry per program, screen after screen, and an add finds its entry by counting the programs
// before it. A test that sets a program count by hand must therefore fill the list to match.
// Refused and failed adds are checked on both, since a change to just one would put them out of
// step.
struct EditFixture : ::testing::Test {
    TempDir dir;
    IniFile ini{dir.file(u"Project.ini"_s)};
    QStringList lines;

    // Call it with rising screen numbers, as s also becomes the screen count. A missing width or
    // height leaves its key unwritten. The single program gets one empty layer line, matching its
    // lack of areas.
    void screen(int s, std::optional<int> w, std::optional<int> h)
    {
        ini.writeInteger(u"scrnum"_s, u"scrnum"_s, s);
        ini.writeString(ProjectFile::ScrSection(s), u"name"_s, u"屏幕"_s + QString::number(s));
        if (w)
            ini.writeInteger(ProjectFile::ScrSection(s), u"ScrWidth"_s, *w);
        if (h)
            ini.writeInteger(ProjectFile::ScrSection(s), u"ScrHeigth"_s, *h);
        ini.writeInteger(ProjectFile::ScrSection(s), u"actnum"_s, 1);
        ini.writeString(ProjectFile::ActSection(s, 1), u"name"_s, u"节目1"_s);
        lines.append(QString());
    }
    QString key(int s, int p, int a, const QString &k)
    {
        return ini.readString(ProjectFile::AreaSection(s, p, a), k, u"-"_s);
    }
};

// One row: the area type, the screen size with nullopt for a key left out, then the expected size
// and position.
struct SizeCase {
    int type;
    std::optional<int> w, h;
    int with, heigth, left, top;
};

} // namespace

TEST_F(EditFixture, NewAreaSizeAndPositionFollowTheScreenAndTheKind)
{
    // A kind's own size is centred: a title of 80 x 30 on 256 x 64 lands at (256 - 80) / 2 = 88
    // and (64 - 30) / 2 = 17. Both sides of the screen must exceed the kind's threshold, otherwise
    // the area takes half of each side: text on 256 x 64 gets 128 x 32, because 64 is not above
    // 120. With no size keys, half of 64 x 32 gives 32 x 16, but the position is taken on 512 x
    // 128: (512 - 32) / 2 = 240 and (128 - 16) / 2 = 56.
    const SizeCase cases[] = {
        // default screen 256 x 64
        {TextArea, 256, 64, 128, 32, 64, 16},
        {TitleArea, 256, 64, 80, 30, 88, 17},
        {PlateArea, 256, 64, 128, 32, 64, 16},
        {TimeArea, 256, 64, 110, 30, 73, 17},
        {NoiseArea, 256, 64, 80, 30, 88, 17},
        // not strictly larger than the threshold
        {TextArea, 120, 120, 60, 60, 30, 30},
        {TextArea, 121, 121, 100, 100, 10, 10},
        {CartoonArea, 64, 64, 60, 60, 2, 2},
        // a quarter of 103 is 25, not (103 - 51) / 2
        {TimeArea, 103, 64, 51, 32, 25, 16},
        // no size keys: the half branch with both pairs of defaults
        {TextArea, std::nullopt, std::nullopt, 32, 16, 240, 56},
        {LunarArea, std::nullopt, std::nullopt, 32, 16, 240, 56},
        // only the width missing: 64 for the test, 512 for the position
        {TitleArea, std::nullopt, 200, 32, 100, 240, 50},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.w.value_or(-1) << "x" << c.h.value_or(-1));
        // Each row needs its own file, or a row without size keys would read those of the row
        // before.
        TempDir d;
        IniFile file(d.file(u"Project.ini"_s));
        if (c.w)
            file.writeInteger(u"Scr1"_s, u"ScrWidth"_s, *c.w);
        if (c.h)
            file.writeInteger(u"Scr1"_s, u"ScrHeigth"_s, *c.h);
        const AreaRect r = newAreaRect(file, 1, *areaKind(c.type));
        EXPECT_EQ(r.with, c.with);
        EXPECT_EQ(r.heigth, c.heigth);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
    }
}

TEST_F(EditFixture, AreaNamesTakeTheSmallestFreeNumberOfTheirType)
{
    screen(1, 256, 64);
    const auto area = [&](int a, int type, const QString &name) {
        ini.writeInteger(u"Scr1j1t"_s + QString::number(a), u"type"_s, type);
        ini.writeString(u"Scr1j1t"_s + QString::number(a), u"name"_s, name);
    };
    area(1, TextArea, u"图文1"_s);
    area(2, TextArea, u"图文3"_s);
    EXPECT_EQ(newAreaName(ini, 1, 1, 3, TextArea, u"图文"_s), u"图文2"_s);

    // The scan starts again after each hit.
    area(1, TextArea, u"图文2"_s);
    area(2, TextArea, u"图文1"_s);
    // A single pass would go by number 2 while still trying 1, meet 1 in the second area, move on
    // to 2 and stop there, although 2 is taken.
    EXPECT_EQ(newAreaName(ini, 1, 1, 3, TextArea, u"图文"_s), u"图文3"_s);

    // Another type's name does not count, nor does a type 3 area; the comparison is exact.
    area(1, TimeArea, u"图文1"_s);
    area(2, 3, u"图文2"_s);
    EXPECT_EQ(newAreaName(ini, 1, 1, 3, TextArea, u"图文"_s), u"图文1"_s);
    area(1, TextArea, u"图文01"_s);
    EXPECT_EQ(newAreaName(ini, 1, 1, 3, TextArea, u"图文"_s), u"图文1"_s);

    // Programs: every program counts.
    ini.writeString(u"Scr1j1"_s, u"name"_s, u"节目2"_s);
    ini.writeString(u"Scr1j2"_s, u"name"_s, u"节目1"_s);
    EXPECT_EQ(newProgramName(ini, 1, 3, u"节目"_s), u"节目3"_s);
    // The number passed is that of the program to be added, and only lower ones are scanned. With
    // 2, program 1's name alone counts, so 1 is free even though program 2 in the file bears it.
    EXPECT_EQ(newProgramName(ini, 1, 2, u"节目"_s), u"节目1"_s);
}

TEST_F(EditFixture, TitleAndTimeAreasGetTheirFirstKeysInOrder)
{
    screen(1, 256, 64);
    screen(2, 256, 64);
    ini.writeInteger(u"Scr2"_s, u"actnum"_s, 3);
    // Screen 1 has one program and screen 2 now has three, so four lines are needed and program 3
    // of screen 2 is at index 3.
    lines = {u""_s, u""_s, u""_s, u"1"_s};
    ini.writeInteger(u"Scr2j3"_s, u"Dnum"_s, 3);
    const Added title = addArea(ini, lines, 2, 3, 4, *areaKind(TitleArea), u"字幕"_s);
    EXPECT_FALSE(title.refused);
    EXPECT_EQ(title.name, u"字幕1"_s);
    // The values are compared in file order, so this also fixes the order in which the keys are
    // written.
    EXPECT_EQ(
        ini.readSectionValues(u"Scr2j3t4"_s),
        QStringList({u"type=5"_s, u"name=字幕1"_s, u"ScrWay=3"_s, u"BolContinu=1"_s, u"CycleNum=0"_s, u"CycleSpeed=4"_s,
                     u"SleepTime=0"_s, u"with=80"_s, u"heigth=30"_s, u"top=17"_s, u"left=88"_s, u"dir=字幕234.rtf"_s}));
    EXPECT_EQ(ini.readInteger(u"Scr2j3"_s, u"Dnum"_s, 0), 4);
    // Program 3 of screen 2 is line 4 (screen 1 has one program); the new area is in front.
    EXPECT_EQ(lines, QStringList({u""_s, u""_s, u""_s, u"4,1"_s}));
    EXPECT_FALSE(QFile::exists(dir.file(u"File/字幕234.rtf"_s))); // the adder creates no file

    addArea(ini, lines, 1, 1, 1, *areaKind(TimeArea), u"时间"_s);
    EXPECT_EQ(
        ini.readSectionValues(u"Scr1j1t1"_s),
        QStringList({u"type=6"_s, u"name=时间1"_s, u"textfont=宋体/11/0/0/0/0/0/0/2"_s,
                     u"datetype=宋体/11/0/0/0/0/0/0/0"_s, u"datatext1=20Yy年Mm月Dd日"_s, u"datatime1=Hh时Nn分Ss秒"_s,
                     u"weektype=宋体/11/0/31/15/1/0/0/0/0"_s, u"timetype=宋体/11/0/7/30/0/0/0/0/0"_s, u"CheckDate=1"_s,
                     u"CheckTime=1"_s, u"Radio1Check=0"_s, u"Radio2Check=1"_s, u"with=110"_s, u"heigth=30"_s,
                     u"top=17"_s, u"left=73"_s}));
    // The line was empty, so the first area's number stands alone with no comma.
    EXPECT_EQ(lines.first(), u"1"_s);

    // Every other kind starts with the common keys only.
    addArea(ini, lines, 1, 1, 2, *areaKind(PlateArea), u"表盘"_s);
    EXPECT_EQ(ini.readSection(u"Scr1j1t2"_s),
              QStringList({u"type"_s, u"name"_s, u"with"_s, u"heigth"_s, u"top"_s, u"left"_s}));
    EXPECT_EQ(lines.first(), u"2,1"_s);
}

TEST_F(EditFixture, TheNinthAreaOrProgramIsRefusedAndChangesNothing)
{
    screen(1, 256, 64);
    for (int a = 1; a <= 8; ++a)
        EXPECT_FALSE(addArea(ini, lines, 1, 1, a, *areaKind(TextArea), u"图文"_s).refused);
    EXPECT_EQ(lines.first(), u"8,7,6,5,4,3,2,1"_s);
    EXPECT_EQ(ini.readString(u"Scr1j1t8"_s, u"name"_s, {}), u"图文8"_s);
    // The bytes are kept to show that the limit is tested before anything is written, the area
    // count included.
    const QByteArray before = readBytes(ini.fileName());
    const Added refused = addArea(ini, lines, 1, 1, 9, *areaKind(TextArea), u"图文"_s);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(readBytes(ini.fileName()), before);
    EXPECT_EQ(lines.first(), u"8,7,6,5,4,3,2,1"_s);

    screen(2, 256, 64);
    ini.writeString(u"Scr2j1"_s, u"name"_s, u"节目1"_s);
    // The "x" is only a marker: it shows that inserting a line moves the later ones along with
    // their content unchanged.
    lines = {u"1"_s, u""_s, u"x"_s};
    ini.writeInteger(u"Scr1"_s, u"actnum"_s, 1);
    // A program added to screen 1 gets the line right after screen 1's program 1.
    const Added program = addProgram(ini, lines, 1, 2, u"节目"_s);
    EXPECT_EQ(program.name, u"节目2"_s);
    // A new program gets a name and no area count; the count first appears when an area is added.
    EXPECT_EQ(ini.readSectionValues(u"Scr1j2"_s), QStringList({u"name=节目2"_s}));
    EXPECT_EQ(ini.readInteger(u"Scr1"_s, u"actnum"_s, 0), 2);
    EXPECT_EQ(lines, QStringList({u"1"_s, u""_s, u""_s, u"x"_s}));

    for (int p = 3; p <= 8; ++p)
        EXPECT_FALSE(addProgram(ini, lines, 1, p, u"节目"_s).refused);
    const QByteArray full = readBytes(ini.fileName());
    const QStringList fullLines = lines;
    EXPECT_TRUE(addProgram(ini, lines, 1, 9, u"节目"_s).refused);
    EXPECT_EQ(readBytes(ini.fileName()), full);
    EXPECT_EQ(lines, fullLines);
}

TEST_F(EditFixture, AReadOnlyProjectRefusesTheAddWithoutAHalfWrittenArea)
{
    screen(1, 256, 64);
    const QByteArray before = readBytes(ini.fileName());
    QFile::setPermissions(ini.fileName(), QFileDevice::ReadOwner);
    // A title area is a good probe because it writes a dozen keys: if they went to the file one at
    // a time, a failure could leave some behind.
    EXPECT_THROW(addArea(ini, lines, 1, 1, 1, *areaKind(TitleArea), u"字幕"_s), IniWriteError);
    QFile::setPermissions(ini.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(ini.fileName()), before);
    // The layer line must still be empty after the error, so it may change only once the file has
    // been written.
    EXPECT_EQ(lines.first(), QString());
    // The same ini object lives on after the error, so its own view must have dropped the new
    // section as well as the file on disk.
    EXPECT_FALSE(ini.sectionExists(u"Scr1j1t1"_s));
}

TEST(TitleFileName, RunsTheNumbersTogether)
{
    EXPECT_EQ(titleFileName(1, 1, 2), u"字幕112.rtf"_s);
    // No separator is used, so 12, 3, 4 and 1, 23, 4 would give the same name. With programs and
    // areas limited to eight, the last two digits are the program and the area, and the rest is
    // the screen.
    EXPECT_EQ(titleFileName(12, 3, 4), u"字幕1234.rtf"_s);
}
