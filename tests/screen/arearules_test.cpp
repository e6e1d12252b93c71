// The rules of the simulated screen as tables: mouse drags, alignment, the location frame's
// clamps, the running border's strips and the program frame's keys.

#include "model/projectfile.h"
#include "platform/inifile.h"
#include "screen/arearules.h"
#include "screen/borderpatterns.h"
#include "screen/programframe.h"

#include "tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace AreaRules;

namespace {

// No border, so an area may use the whole screen, x from 0 to 128 and y from 0 to 64.
const Screen Plain{128, 64, false, 0};
// A shown border 4 thick leaves areas x from 4 to 124 and y from 4 to 60. The expected rectangles
// below end on these numbers, as x 100 plus width 24 does.
const Screen Bordered{128, 64, true, 4};

} // namespace

// Checks which edges a point in an area takes hold of, and the cursor for them. Points are counted
// from the area's own corner: in a 20 x 20 area 2 and 17 fall in the edge zones, while 10 falls in
// none and means a move.
TEST(AreaRules, EdgeZonesAndCursors)
{
    const struct {
        // An edges value of 0 stands for the area's inside, where a drag moves the area instead of
        // resizing it.
        int x, y, w, h, edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {2, 2, 20, 20, Top | Left, Qt::SizeFDiagCursor},
        {17, 17, 20, 20, Bottom | Right, Qt::SizeFDiagCursor},
        {17, 2, 20, 20, Top | Right, Qt::SizeBDiagCursor},
        {2, 17, 20, 20, Bottom | Left, Qt::SizeBDiagCursor},
        {10, 2, 20, 20, Top, Qt::SizeVerCursor},
        {2, 10, 20, 20, Left, Qt::SizeHorCursor},
        {10, 10, 20, 20, 0, Qt::SizeAllCursor},
        {10, 4, 20, 8, Top, Qt::SizeVerCursor},  // low: top wins
        {4, 10, 8, 20, Left, Qt::SizeHorCursor}, // narrow: left
    };
    for (const auto &c : cases) {
        EXPECT_EQ(edgesAt(c.x, c.y, c.w, c.h), c.edges) << c.x << "," << c.y;
        // The cursor is looked up from the expected edges, not from what edgesAt() returned, so an
        // error in one function does not show up as a failure of the other.
        EXPECT_EQ(cursorFor(c.edges), c.cursor) << c.edges;
    }
}

// Checks single drag steps: the rectangle that results and which edits the step reports as
// changed. Type 2 resizes width and height apart; type 7, the dial, stays square, so pulling one
// side changes both sizes.
TEST(AreaRules, DragSteps)
{
    const struct {
        const char *what;
        int type;
        // Rectangles are x, y, width, height, so the far edge is x plus width: a move by 30 from x
        // 100 would end at 150, and is held at 108 because 108 + 20 = 128.
        QRect area;
        // Pulling the left edge leaves the right one fixed. By -3 from x 10 and width 20 the width
        // becomes 23, is made even as 24, and x is 30 - 24 = 6. By +15 the width would be 5, is
        // held at 10, and x is 20.
        int edges;
        // The size when the drag began, handed over apart from the area. These rows describe a
        // first step, so it equals the area's size.
        QSize start;
        int dx, dy;
        Screen screen;
        QRect expected;
        // A mask of the edits the step touches. A dial reports all four even where x and y keep
        // their values, and an area narrower than 10 pulled sideways reports 0 and stays as it is.
        int edits;
    } cases[] = {
        {"move stops at the edge", 2, {100, 10, 20, 10}, 0, {20, 10}, 30, 100, Plain, {108, 54, 20, 10}, EditX | EditY},
        {"move stops at the border",
         2,
         {10, 10, 20, 10},
         0,
         {20, 10},
         -20,
         -20,
         Bordered,
         {4, 4, 20, 10},
         EditX | EditY},
        {"right grows even", 2, {10, 10, 20, 20}, Right, {20, 20}, 5, 0, Plain, {10, 10, 26, 20}, EditWidth},
        {"right never below 10", 2, {10, 10, 20, 20}, Right, {20, 20}, -15, 0, Plain, {10, 10, 10, 20}, EditWidth},
        {"right stops at the border",
         2,
         {100, 10, 20, 20},
         Right,
         {20, 20},
         10,
         0,
         Bordered,
         {100, 10, 24, 20},
         EditWidth},
        {"left moves back on odd",
         2,
         {10, 10, 20, 20},
         Left,
         {20, 20},
         -3,
         0,
         Plain,
         {6, 10, 24, 20},
         EditX | EditWidth},
        {"left keeps 10", 2, {10, 10, 20, 20}, Left, {20, 20}, 15, 0, Plain, {20, 10, 10, 20}, EditX | EditWidth},
        {"top keeps 10", 2, {10, 10, 20, 20}, Top, {20, 20}, 0, 15, Plain, {10, 20, 20, 10}, EditY | EditHeight},
        {"top up to the border",
         2,
         {10, 5, 20, 20},
         Top,
         {20, 20},
         0,
         -3,
         Bordered,
         {10, 4, 20, 21},
         EditY | EditHeight},
        {"bottom keeps 10", 2, {10, 10, 20, 20}, Bottom, {20, 20}, 0, -15, Plain, {10, 10, 20, 10}, EditHeight},
        {"heights stay odd", 2, {10, 10, 20, 20}, Bottom, {20, 20}, 0, 1, Plain, {10, 10, 20, 21}, EditHeight},
        {"corner",
         2,
         {10, 10, 20, 20},
         Top | Left,
         {20, 20},
         -2,
         -2,
         Plain,
         {8, 8, 22, 22},
         EditX | EditY | EditWidth | EditHeight},
        {"narrow: no sideways resize", 2, {10, 10, 8, 20}, Left, {8, 20}, -3, 0, Plain, {10, 10, 8, 20}, 0},
        {"dial right",
         7,
         {10, 10, 20, 20},
         Right,
         {20, 20},
         5,
         0,
         Plain,
         {10, 10, 26, 26},
         EditX | EditY | EditWidth | EditHeight},
        {"dial bottom at the edge",
         7,
         {10, 40, 20, 20},
         Bottom,
         {20, 20},
         0,
         10,
         Plain,
         {10, 40, 24, 24},
         EditX | EditY | EditWidth | EditHeight},
        {"dial left keeps the corner",
         7,
         {20, 20, 20, 20},
         Left,
         {20, 20},
         -5,
         0,
         Plain,
         {14, 14, 26, 26},
         EditX | EditY | EditWidth | EditHeight},
    };
    // The checks do not stop the test, so every row runs, and the text in what tells which one
    // failed.
    for (const auto &c : cases) {
        const DragStep step = dragStep(c.type, c.area, c.edges, c.start, c.dx, c.dy, c.screen);
        EXPECT_EQ(step.rect, c.expected) << c.what;
        EXPECT_EQ(step.edits, c.edits) << c.what;
    }
}

// A drag reaches every edge of the screen, or the border's inner edge, exactly: widths and dial
// sizes are made even only where that keeps the area inside, and an edge the mouse does not hold
// stays where it is.
TEST(AreaRules, DragsReachEveryEdge)
{
    // The limits here leave odd sizes, where rounding to even would either miss the edge or pass
    // it. From x 67 the room to 128 is 61, and the width must become 61, not 60 or 62.
    const struct {
        const char *what;
        int type;
        QRect area;
        int edges;
        // Far larger than the room in some rows, such as 200 to the right from x 11 on the
        // bordered screen: the width still ends at 124 - 11 = 113.
        int dx, dy;
        Screen screen;
        // A dial is limited by whichever side runs out first. Pulled left from {20, 7, 20, 20},
        // its far corner stays at 40, 27; the top meets the border at 4, so the size is 27 - 4 =
        // 23 and x is 40 - 23 = 17.
        QRect expected;
    } cases[] = {
        {"move to the right edge", 2, {67, 10, 60, 20}, 0, 10, 0, Plain, {68, 10, 60, 20}},
        {"move to the bottom left corner", 2, {5, 10, 60, 21}, 0, -9, 50, Plain, {0, 43, 60, 21}},
        {"right edge from an odd left", 2, {67, 10, 40, 20}, Right, 30, 0, Plain, {67, 10, 61, 20}},
        {"right edge to the border", 2, {11, 10, 40, 20}, Right, 200, 0, Bordered, {11, 10, 113, 20}},
        {"left edge to the screen's edge", 2, {5, 10, 40, 20}, Left, -10, 0, Plain, {0, 10, 45, 20}},
        {"left edge to the border", 2, {11, 10, 20, 20}, Left, -20, 0, Bordered, {4, 10, 27, 20}},
        {"top edge to the border", 2, {10, 10, 20, 20}, Top, 0, -20, Bordered, {10, 4, 20, 26}},
        {"bottom edge to the screen's edge", 2, {10, 11, 20, 20}, Bottom, 5, 100, Plain, {10, 11, 20, 53}},
        {"dial right to the bottom edge", 7, {10, 41, 20, 20}, Right, 10, 0, Plain, {10, 41, 23, 23}},
        {"dial bottom to the right edge", 7, {101, 10, 20, 20}, Bottom, 0, 20, Plain, {101, 10, 27, 27}},
        {"dial left to the border", 7, {20, 7, 20, 20}, Left, -10, 0, Bordered, {17, 4, 23, 23}},
        {"dial top to the border", 7, {7, 20, 20, 20}, Top, 0, -10, Bordered, {4, 17, 23, 23}},
    };
    for (const auto &c : cases) {
        // The area's own size serves as the start size, so each row is the first step of its drag.
        const DragStep step = dragStep(c.type, c.area, c.edges, c.area.size(), c.dx, c.dy, c.screen);
        EXPECT_EQ(step.rect, c.expected) << c.what;
    }
}

// Checks how far an area slides in one direction before another area or the screen's edge stops
// it. Only areas ahead of it that share some of its width (or height, when going sideways) count,
// and the nearest of them wins.
TEST(AreaRules, Alignment)
{
    using D = Direction;
    const struct {
        const char *what;
        D direction;
        QRect area;
        QList<QRect> others;
        // The new x for left and right, the new y for up and down. Going down, a 10 high area
        // above neighbours at 50 and 30 stops at 30 - 10 = 20; with nothing in the way it stops at
        // 64 - 10 = 54.
        int expected;
    } cases[] = {
        {"up, nothing in the way", D::Up, {10, 20, 20, 10}, {}, 0},
        {"down to the screen's edge", D::Down, {10, 20, 20, 10}, {}, 54},
        {"left to 0", D::Left, {10, 20, 20, 10}, {}, 0},
        {"right to the edge", D::Right, {10, 20, 20, 10}, {}, 108},
        {"past a touching neighbour", D::Up, {0, 20, 20, 10}, {{0, 0, 20, 20}, {0, 0, 20, 5}}, 5},
        {"a covered area overlaps", D::Up, {0, 30, 40, 10}, {{10, 0, 10, 10}}, 10},
        {"an edge that only touches", D::Up, {0, 30, 20, 10}, {{20, 0, 10, 10}}, 0},
        {"unless the other has no width", D::Up, {0, 30, 20, 10}, {{20, 0, 0, 10}}, 10},
        {"down to the nearest below", D::Down, {0, 0, 20, 10}, {{0, 50, 20, 10}, {0, 30, 20, 10}}, 20},
        {"right to the nearest", D::Right, {0, 0, 20, 10}, {{90, 5, 10, 10}, {60, 0, 5, 5}}, 40},
    };
    for (const auto &c : cases)
        EXPECT_EQ(align(c.direction, c.area, c.others, 128, 64), c.expected) << c.what;
}

// Checks what the location frame makes of its four typed texts: the status, and the texts the
// edits show afterwards.
TEST(AreaRules, LocationApplyClampsToTheScreen)
{
    using S = LocationResult::Status;
    const struct {
        const char *what;
        // The typed width, height, x and y, then the area as it stands, then the screen size. The
        // room for a size is counted from the area's present place, the position from the new
        // size: width 100 fits from x 0, and the typed x 50 then becomes 128 - 100 = 28.
        LocationInput in;
        // An empty edit is reported and shown as 0, a text that is no whole number is reported and
        // left as typed; in both cases the other edits stay unchanged.
        S status;
        // Heights are cut to the room and then made even only if the room is even: 32 - 7 leaves
        // 25, 32 - 8 leaves 24. Negative positions become 1, but negative sizes become 0.
        QStringList edits; // width, height, x, y afterwards
    } cases[] = {
        {"width to the room",
         {u"50"_s, u"10"_s, u"100"_s, u"0"_s, {100, 0, 20, 10}, {128, 32}},
         S::Applied,
         {u"28"_s, u"10"_s, u"100"_s, u"0"_s}},
        {"an image past the edge of a smaller screen comes back onto it",
         {u"40"_s, u"28"_s, u"67"_s, u"32"_s, {67, 32, 40, 28}, {8, 4096}},
         S::Applied,
         {u"8"_s, u"28"_s, u"0"_s, u"32"_s}},
        {"an image below the edge",
         {u"40"_s, u"28"_s, u"0"_s, u"40"_s, {0, 40, 40, 28}, {128, 32}},
         S::Applied,
         {u"40"_s, u"28"_s, u"0"_s, u"4"_s}},
        {"height to the room, odd room",
         {u"20"_s, u"40"_s, u"0"_s, u"7"_s, {0, 7, 20, 10}, {128, 32}},
         S::Applied,
         {u"20"_s, u"25"_s, u"0"_s, u"7"_s}},
        {"height to the room, even room",
         {u"20"_s, u"40"_s, u"0"_s, u"8"_s, {0, 8, 20, 10}, {128, 32}},
         S::Applied,
         {u"20"_s, u"24"_s, u"0"_s, u"8"_s}},
        {"below zero becomes 1",
         {u"20"_s, u"10"_s, u"-5"_s, u"-1"_s, {0, 0, 20, 10}, {128, 32}},
         S::Applied,
         {u"20"_s, u"10"_s, u"1"_s, u"1"_s}},
        {"position with the new size",
         {u"100"_s, u"10"_s, u"50"_s, u"0"_s, {0, 0, 10, 10}, {128, 32}},
         S::Applied,
         {u"100"_s, u"10"_s, u"28"_s, u"0"_s}},
        {"empty width",
         {QString(), u"10"_s, u"5"_s, u"5"_s, {0, 0, 10, 10}, {128, 32}},
         S::EmptyEdit,
         {u"0"_s, u"10"_s, u"5"_s, u"5"_s}},
        {"digits beyond any integer are as far out as an area can be, then cut to the screen",
         {u"99999999999"_s, u"10"_s, u"2147483647"_s, u"0"_s, {0, 0, 10, 10}, {128, 32}},
         S::Applied,
         {u"128"_s, u"10"_s, u"0"_s, u"0"_s}},
        {"a position far out with the size kept",
         {u"20"_s, u"10"_s, u"2147483647"_s, u"99999999999"_s, {0, 0, 10, 10}, {128, 32}},
         S::Applied,
         {u"20"_s, u"10"_s, u"108"_s, u"22"_s}},
        {"a size below 0 is 0",
         {u"-5"_s, u"-99999999999"_s, u"3"_s, u"4"_s, {0, 0, 10, 10}, {128, 32}},
         S::Applied,
         {u"0"_s, u"0"_s, u"3"_s, u"4"_s}},
        {"no whole number",
         {u"1.5"_s, u"10"_s, u"5"_s, u"5"_s, {0, 0, 10, 10}, {128, 32}},
         S::NotANumber,
         {u"1.5"_s, u"10"_s, u"5"_s, u"5"_s}},
    };
    for (const auto &c : cases) {
        const LocationResult r = applyLocation(c.in);
        EXPECT_EQ(r.status, c.status) << c.what;
        // The outer brackets are needed: without them the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ((QStringList{r.width, r.height, r.x, r.y}), c.edits) << c.what;
    }
}

// The named layer moves to the front while the others keep their order; one already in front
// changes nothing, and an empty list yields just that layer.
TEST(AreaRules, LayerToFront)
{
    EXPECT_EQ(layerToFront(u"3,2,1"_s, 2), u"2,3,1"_s);
    EXPECT_EQ(layerToFront(u"3,2,1"_s, 3), u"3,2,1"_s);
    EXPECT_EQ(layerToFront(QString(), 1), u"1"_s);
}

TEST(BorderStrips, FollowTheEdgesClockwise)
{
    // An asymmetric 3 x 2 pattern on a 7 x 5 screen.
    QImage pattern(3, 2, QImage::Format_RGB32);
    // Red depends on x and green on y, so all six pixels differ and a shifted, mirrored or turned
    // strip cannot pass.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pattern.setPixel(x, y, qRgb(10 * x + 1, 100 * y + 1, 7));
    // The pattern repeated without end in both directions. Adding the size before the second %
    // keeps the index from going negative, since % in C++ keeps the sign of its left operand.
    const auto P = [&](int x, int y) { return pattern.pixel(((x % 3) + 3) % 3, ((y % 2) + 2) % 2); };
    const BorderPatterns::Strips s = BorderPatterns::tileBorder(pattern, 3, 2, 7, 5);
    // The sizes are asserted because the loops below read pixels by these bounds. Side strips are
    // as wide as the pattern is high, since the pattern is turned there, and run the screen's full
    // height.
    ASSERT_EQ(s.top.size(), QSize(7, 2));
    ASSERT_EQ(s.bottom.size(), QSize(7, 2));
    ASSERT_EQ(s.right.size(), QSize(2, 5));
    ASSERT_EQ(s.left.size(), QSize(2, 5));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(s.top.pixel(x, y), P(x, y));
            // The bottom strip is the pattern turned by 180 degrees: it starts at the right end
            // and puts row 0 at the outer edge. Its pixel (6, 1) is P(0, 0).
            EXPECT_EQ(s.bottom.pixel(x, y), P(7 - 1 - x, 2 - 1 - y));
        }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) {
            // Going down the right side steps along the pattern's columns, starting again from
            // column 0 at the top; the outer column, c = 1, shows row 0.
            EXPECT_EQ(s.right.pixel(c, r), P(r, 2 - 1 - c));
            // The left side runs upwards, so its lowest pixel, r = 4, takes column 0, and its
            // outer column, c = 0, shows row 0.
            EXPECT_EQ(s.left.pixel(c, r), P(5 - 1 - r, c));
        }

    // 8 x 4 on 64 x 32: the right strip's outer column holds the pattern's row 0.
    QImage wide(8, 4, QImage::Format_RGB32);
    // Green alone holds the row number, which lets the check below tell rows apart with qGreen().
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            wide.setPixel(x, y, qRgb(x, y, 0));
    const BorderPatterns::Strips big = BorderPatterns::tileBorder(wide, 8, 4, 64, 32);
    EXPECT_EQ(big.top.size(), QSize(64, 4));
    EXPECT_EQ(big.bottom.size(), QSize(64, 4));
    EXPECT_EQ(big.right.size(), QSize(4, 32));
    for (int r = 0; r < 32; ++r)
        EXPECT_EQ(qGreen(big.right.pixel(3, r)), 0) << r;
    // A pattern that has no image gives null strips.
    EXPECT_TRUE(BorderPatterns::tileBorder(QImage(), 8, 4, 64, 32).top.isNull());
}

// Checks the week text, which keys of a program's section survive switching the border off, and
// when an area counts as lying on the border.
TEST(ProgramFrameKeys, WeekAndBorderOff)
{
    std::array<bool, 7> week{true, true, true, true, true, false, false}; // Saturday, Sunday off
    // Eight fields for seven days and the extra flag: the five working days stand together after a
    // leading 0, and the flag comes last.
    EXPECT_EQ(ProgramFrame::strWeek(week, true), u"0-1-1-1-1-1-0-1"_s);

    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    const QString act = u"Scr1j1"_s;
    ProgramFrame::State on;
    on.name = u"节目1"_s;
    on.fixLength = u"30"_s;
    on.borderShown = true;
    on.pattern = 0; // stored as 2
    on.speed = 4;
    on.direction = 1;
    on.patternWidth = 8;
    on.patternHeight = 4;
    on.patternPath = u"liushui\\h1l1"_s;
    ProgramFrame::store(ini, act, on);
    // The default of -9 equals no expected value, so a key that was not written fails the check
    // instead of passing by chance.
    EXPECT_EQ(ini.readInteger(act, u"play"_s, -9), 2);
    EXPECT_EQ(ini.readString(act, u"FixLength"_s, {}), u"30"_s);
    // A play length no card can hold is stored held to the longest it takes.
    ProgramFrame::State longer = on;
    // Too large for a 32-bit integer as well, so the text must be held to the limit rather than
    // dropped as unreadable.
    longer.fixLength = u"99999999999"_s;
    ProgramFrame::store(ini, act, longer);
    EXPECT_EQ(ini.readString(act, u"FixLength"_s, {}), u"65535"_s);

    // Only borderShown differs from the first state. The display flag and both sizes go to 0,
    // while pattern, speed, direction and path still read as before, so the choice is there when
    // the border is shown again.
    ProgramFrame::State off = on;
    off.borderShown = false;
    ProgramFrame::store(ini, act, off);
    EXPECT_EQ(ini.readInteger(act, u"display"_s, -9), 0);
    EXPECT_EQ(ini.readInteger(act, u"lswidth"_s, -9), 0);
    EXPECT_EQ(ini.readInteger(act, u"lsheigth"_s, -9), 0);
    EXPECT_EQ(ini.readInteger(act, u"play"_s, -9), 2);
    EXPECT_EQ(ini.readInteger(act, u"speed"_s, -9), 4);
    EXPECT_EQ(ini.readInteger(act, u"fangxiang"_s, -9), 1);
    EXPECT_EQ(ini.readString(act, u"lspath"_s, {}), u"liushui\\h1l1"_s);

    // An area on a border of 4 round 64 x 32.
    ini.writeInteger(u"Scr1j1"_s, u"Dnum"_s, 1);
    // The first element names std::pair because the braced ones after it take their type from it.
    // The key spellings are those the program reads and must stay as they are.
    for (const auto &[key, value] : {std::pair{u"left"_s, 4}, {u"top"_s, 4}, {u"with"_s, 56}, {u"heigth"_s, 24}})
        ini.writeInteger(u"Scr1j1t1"_s, key, value);
    // The area just fits: 4 + 56 = 60 = 64 - 4 and 4 + 24 = 28 = 32 - 4. Touching the border's
    // inner edge does not count as lying on it.
    EXPECT_FALSE(ProgramFrame::areaOnBorder(ini, 1, 1, 4, 64, 32));
    // One pixel more of border reaches the area, whose left and top are 4.
    EXPECT_TRUE(ProgramFrame::areaOnBorder(ini, 1, 1, 5, 64, 32));
}
