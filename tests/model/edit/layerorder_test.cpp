// The four restacking commands on a program's layer line, with the images' moves.

#include "model/layerorder.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace LayerOrder;

namespace {

struct Layers : ::testing::Test {
    TempDir dir;
    IniFile ini{dir.file(u"Project.ini"_s)};

    void area(int a, int left, int top, int with, int heigth)
    {
        const QString section = u"Scr1j1t"_s + QString::number(a);
        ini.writeInteger(section, u"left"_s, left);
        ini.writeInteger(section, u"top"_s, top);
        ini.writeInteger(section, u"with"_s, with);
        ini.writeInteger(section, u"heigth"_s, heigth);
    }
    // Areas 2 and 4 overlap area 1, area 3 lies apart.
    void example()
    {
        area(1, 10, 10, 20, 20);
        area(2, 20, 20, 20, 20);
        area(3, 100, 100, 10, 10);
        area(4, 0, 0, 15, 15);
    }
};

QList<Step> steps(std::initializer_list<std::pair<int, bool>> list)
{
    QList<Step> out;
    for (const auto &[a, front] : list)
        out.append({a, front});
    return out;
}

} // namespace

TEST_F(Layers, TheWorkedExample)
{
    example();
    Result r = apply(Command::Top, ini, 1, 1, 1, u"4,3,2,1"_s);
    EXPECT_EQ(r.line, u"1,4,3,2"_s);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.restack, steps({{1, true}}));

    r = apply(Command::Up1, ini, 1, 1, 1, u"4,3,2,1"_s);
    EXPECT_EQ(r.line, u"4,3,1,2"_s);
    EXPECT_EQ(r.restack, steps({{1, true}, {3, true}, {4, true}}));

    r = apply(Command::Bottom, ini, 1, 1, 1, u"1,4,3,2"_s);
    EXPECT_EQ(r.line, u"4,3,2,1"_s);
    EXPECT_EQ(r.restack, steps({{1, false}}));

    r = apply(Command::Down1, ini, 1, 1, 1, u"1,4,3,2"_s);
    EXPECT_EQ(r.line, u"4,1,3,2"_s);
    EXPECT_EQ(r.restack, steps({{1, false}, {3, false}, {2, false}}));
}

TEST_F(Layers, EdgesOfTheLine)
{
    example();
    // Already first: one layer up does nothing at all; bring to front still restacks the image.
    EXPECT_TRUE(apply(Command::Up1, ini, 1, 1, 1, u"1,4,3,2"_s).restack.isEmpty());
    Result r = apply(Command::Top, ini, 1, 1, 1, u"1,4,3,2"_s);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.restack, steps({{1, true}}));
    // Already last: the same backwards.
    EXPECT_TRUE(apply(Command::Down1, ini, 1, 1, 1, u"4,3,2,1"_s).restack.isEmpty());
    EXPECT_EQ(apply(Command::Bottom, ini, 1, 1, 1, u"4,3,2,1"_s).restack, steps({{1, false}}));
    // Nothing overlaps area 3: the line stays; up restacks entry 0, down every entry in turn.
    r = apply(Command::Up1, ini, 1, 1, 3, u"4,3,2,1"_s);
    EXPECT_EQ(r.line, u"4,3,2,1"_s);
    EXPECT_EQ(r.restack, steps({{4, true}}));
    r = apply(Command::Down1, ini, 1, 1, 3, u"4,3,2,1"_s);
    EXPECT_EQ(r.line, u"4,3,2,1"_s);
    EXPECT_EQ(r.restack, steps({{4, false}, {3, false}, {2, false}, {1, false}}));
    // One area only.
    EXPECT_EQ(apply(Command::Top, ini, 1, 1, 1, u"1"_s).line, u"1"_s);
    EXPECT_TRUE(apply(Command::Up1, ini, 1, 1, 1, u"1"_s).restack.isEmpty());
    EXPECT_TRUE(apply(Command::Down1, ini, 1, 1, 1, u"1"_s).restack.isEmpty());
    // A line without the area: nothing.
    EXPECT_TRUE(apply(Command::Top, ini, 1, 1, 5, u"4,3,2,1"_s).restack.isEmpty());
}

TEST(LayerOverlap, TouchingCountsOnlyForTheSpanningArea)
{
    const Rect area5{0, 10, 10, 20};
    const Rect area6{0, 0, 20, 10};
    EXPECT_TRUE(overlaps(area6, area5));
    EXPECT_FALSE(overlaps(area5, area6));

    const Rect sel{10, 10, 30, 30};
    struct Case {
        Rect other;
        bool hit;
    } cases[] = {
        {{15, 15, 25, 25}, true},  // inside
        {{0, 0, 15, 15}, true},    // bottom-right corner inside
        {{25, 25, 40, 40}, true},  // top-left corner inside
        {{15, 0, 20, 40}, true},   // crosses top to bottom
        {{0, 15, 40, 20}, true},   // crosses left to right
        {{0, 0, 40, 40}, true},    // covers
        {{30, 10, 40, 30}, true},  // spans the height, touches the right side
        {{30, 15, 40, 25}, false}, // touches the right side without spanning
        {{0, 0, 10, 10}, false},   // touches a corner
        {{50, 50, 60, 60}, false}, // apart
    };
    for (const Case &c : cases)
        EXPECT_EQ(overlaps(c.other, sel), c.hit) << c.other.l << "," << c.other.t;
}
