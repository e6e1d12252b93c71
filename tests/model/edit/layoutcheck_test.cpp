// The layout check's messages and their order, and the border fit.

#include "model/layoutcheck.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace LayoutCheck;

namespace {

// Runs the layout check and the border fit against a real project file in a temporary directory.
// The fixture starts each test with screen 1 at 128 x 32 holding one program, and area rectangles
// are then written and overwritten in place between checks. A check yields no value when the
// layout passes, otherwise the full message text. Rectangles and border settings stay in the file
// until a later step replaces them, so the steps of a test depend on their order.
struct Layout : ::testing::Test {
    TempDir dir;
    IniFile ini{dir.file(u"Project.ini"_s)};

    void SetUp() override
    {
        ini.writeString(u"Scr1"_s, u"name"_s, u"A"_s);
        ini.writeInteger(u"Scr1"_s, u"ScrWidth"_s, 128);
        ini.writeInteger(u"Scr1"_s, u"ScrHeigth"_s, 32);
        ini.writeInteger(u"Scr1"_s, u"actnum"_s, 1);
        ini.writeString(u"Scr1j1"_s, u"name"_s, u"B"_s);
    }
    void area(int p, int a, int left, int top, int with, int heigth)
    {
        const QString act = u"Scr1j"_s + QString::number(p);
        // Dnum only ever grows here: rewriting area 1 while area 2 exists must not drop area 2
        // from the count.
        ini.writeInteger(act, u"Dnum"_s, std::max(a, ini.readInteger(act, u"Dnum"_s, 0)));
        const QString section = act + u"t"_s + QString::number(a);
        ini.writeInteger(section, u"left"_s, left);
        ini.writeInteger(section, u"top"_s, top);
        ini.writeInteger(section, u"with"_s, with);
        ini.writeInteger(section, u"heigth"_s, heigth);
    }
    std::optional<QString> check() { return checkScreenLayout(ini, 1); }
};

} // namespace

TEST_F(Layout, OverlapsTouchingEdgesAndTheTieRules)
{
    area(1, 1, 0, 0, 64, 32);
    area(1, 2, 64, 0, 64, 32);
    EXPECT_EQ(check(), std::nullopt); // touching edges pass
    // One column, 63 to 64, is now shared. The right edge falls to 127, so the screen test has
    // nothing to report.
    area(1, 2, 63, 0, 64, 32);
    EXPECT_EQ(check(), u"A包含的B中区域1与2重叠"_s);

    // Both areas start at the same corner and one has no extent on one axis. The outcome depends
    // on which area comes first, and the rule for zero height is the reverse of that for zero
    // width. All rectangles lie inside the screen, so a message can only mean an overlap.
    struct Tie {
        int l1, t1, w1, h1, l2, t2, w2, h2;
        bool overlap;
    } ties[] = {
        {0, 10, 8, 0, 0, 10, 8, 5, true},
        {0, 10, 8, 5, 0, 10, 8, 0, false},
        {10, 0, 0, 8, 10, 0, 5, 8, false},
        {10, 0, 5, 8, 10, 0, 0, 8, true},
    };
    for (const Tie &t : ties) {
        area(1, 1, t.l1, t.t1, t.w1, t.h1);
        area(1, 2, t.l2, t.t2, t.w2, t.h2);
        EXPECT_EQ(check().has_value(), t.overlap) << t.w1 << " " << t.h1;
    }
}

TEST_F(Layout, BorderAndScreenMessagesComeAfterEveryOverlapTest)
{
    // Program 1 leaves the screen, program 2 has an overlap: the overlap is reported first.
    ini.writeInteger(u"Scr1"_s, u"actnum"_s, 2);
    ini.writeString(u"Scr1j2"_s, u"name"_s, u"C"_s);
    area(1, 1, -1, 0, 10, 10);
    area(2, 1, 0, 0, 10, 10);
    area(2, 2, 5, 5, 10, 10);
    EXPECT_EQ(check(), u"A包含的C中区域1与2重叠"_s);
    // Area 2 now starts at 0 + 10 = 10, touching area 1, so program 2 passes and the message held
    // back for program 1 appears.
    area(2, 2, 10, 0, 10, 10);
    EXPECT_EQ(check(), u"A包含的B中区域1超出屏体"_s);
    area(1, 1, 0, 0, 129, 10);
    EXPECT_EQ(check(), u"A包含的B中区域1超出屏体"_s);
    area(1, 1, 0, 0, 128, 32); // the whole screen passes
    EXPECT_EQ(check(), std::nullopt);

    // Border on, thickness 2: an area leaving the screen gives the border message.
    ini.writeInteger(u"Scr1j1"_s, u"display"_s, 1);
    ini.writeInteger(u"Scr1j1"_s, u"lsheigth"_s, 2);
    EXPECT_EQ(check(), u"A包含的B中区域1与流水边框重叠"_s);
    area(1, 1, 1, 2, 10, 10);
    EXPECT_EQ(check(), u"A包含的B中区域1与流水边框重叠"_s);
    area(1, 1, 2, 2, 124, 28); // right edge at W - 2, bottom at H - 2
    // Program 2 still has an area at 0,0 and passes, because the border was switched on for
    // program 1 alone.
    EXPECT_EQ(check(), std::nullopt);
    // The empty area at area 1's corner raises no overlap, which would be reported first. Area 1
    // then ends at 2 + 29 = 31, beyond 32 - 2 = 30.
    area(1, 2, 2, 2, 0, 0);
    area(1, 1, 2, 2, 124, 29);
    EXPECT_EQ(check(), u"A包含的B中区域1与流水边框重叠"_s);
}

TEST_F(Layout, AScreenWithoutSizeIsCheckedAs512By128)
{
    TempDir d;
    IniFile bare(d.file(u"Project.ini"_s));
    bare.writeInteger(u"Scr1"_s, u"actnum"_s, 1);
    bare.writeInteger(u"Scr1j1"_s, u"Dnum"_s, 1);
    bare.writeInteger(u"Scr1j1t1"_s, u"with"_s, 512);
    bare.writeInteger(u"Scr1j1t1"_s, u"heigth"_s, 128);
    EXPECT_EQ(checkScreenLayout(bare, 1), std::nullopt);
    bare.writeInteger(u"Scr1j1t1"_s, u"heigth"_s, 129);
    // Neither name key exists, so both names are empty in the message.
    EXPECT_EQ(checkScreenLayout(bare, 1), u"包含的中区域1超出屏体"_s);
}

TEST(FitFactor, KeepsTheFirstDecimalsCutNotRounded)
{
    // The factor is (size - 2 * thickness) / size, and the last argument counts characters with
    // "0." included: 504 / 512 = 0.984375 is cut to 0.9843.
    EXPECT_DOUBLE_EQ(fitFactor(512, 4, 6), 0.9843);
    // 120 / 128 = 0.9375 loses its last digit; rounding would give 0.938.
    EXPECT_DOUBLE_EQ(fitFactor(128, 4, 5), 0.937);
    EXPECT_DOUBLE_EQ(fitFactor(20, 1, 6), 0.8999); // 0.9 in single precision is 0.899999976..
    EXPECT_DOUBLE_EQ(fitFactor(64, 0, 6), 1.0);
    EXPECT_DOUBLE_EQ(fitFactor(10, 10, 6), -1.0);
}

TEST_F(Layout, FitAreasToBorderWorkedExampleAndEvenSizes)
{
    ini.writeInteger(u"Scr1"_s, u"ScrWidth"_s, 512);
    ini.writeInteger(u"Scr1"_s, u"ScrHeigth"_s, 128);
    area(1, 1, 100, 32, 101, 64);
    area(1, 2, 0, 0, 3, 3);
    // Widths use 0.9843 and heights the shorter 0.937. Left is 100 * 0.9843 + 4 = 102.43, cut to
    // 102; top is 32 * 0.937 + 4 = 33.98, cut to 33. The width 99.4 becomes 99, then 98 to be
    // even; the height 59.97 becomes 59, then 58.
    fitAreasToBorder(ini, 4, u"Scr1j1"_s, u"Scr1"_s);
    EXPECT_EQ(ini.readSectionValues(u"Scr1j1t1"_s),
              QStringList({u"left=102"_s, u"top=33"_s, u"with=98"_s, u"heigth=58"_s}));
    EXPECT_EQ(ini.readSectionValues(u"Scr1j1t2"_s), QStringList({u"left=4"_s, u"top=4"_s, u"with=2"_s, u"heigth=2"_s}));

    // Thickness 0: positions stay, odd sizes lose one, negative odd sizes too.
    area(1, 1, 7, 9, 11, -3);
    fitAreasToBorder(ini, 0, u"Scr1j1"_s, u"Scr1"_s);
    EXPECT_EQ(ini.readSectionValues(u"Scr1j1t1"_s),
              QStringList({u"left=7"_s, u"top=9"_s, u"with=10"_s, u"heigth=-4"_s}));
}

TEST_F(Layout, FitAreasToBorderWritesNothingWhenItCannot)
{
    ini.writeString(u"Scr2j1"_s, u"name"_s, u"empty"_s);
    const QByteArray before = readBytes(ini.fileName());
    fitAreasToBorder(ini, 4, u"Scr2j1"_s, u"Scr1"_s); // no areas
    EXPECT_EQ(readBytes(ini.fileName()), before);

    area(1, 1, 10, 10, 10, 10);
    ini.writeString(u"Scr1"_s, u"ScrWidth"_s, u"abc"_s);
    const QByteArray garbage = readBytes(ini.fileName());
    EXPECT_THROW(fitAreasToBorder(ini, 4, u"Scr1j1"_s, u"Scr1"_s), UserError);
    EXPECT_EQ(readBytes(ini.fileName()), garbage); // refused before any area was touched
    ini.writeString(u"Scr1"_s, u"ScrWidth"_s, u"0"_s);
    const QByteArray zero = readBytes(ini.fileName());
    // A zero width, by which the factor would be divided, is passed over silently, whereas text
    // that is no number raises an error.
    fitAreasToBorder(ini, 4, u"Scr1j1"_s, u"Scr1"_s);
    EXPECT_EQ(readBytes(ini.fileName()), zero);
}
