// The time area's layout (fixed metrics) and the renderers of the clock-family areas, pinned by
// pixel probes and colours used rather than by font-dependent golden pictures.

#include "../text/fakemetrics.h"
#include "areas/clock/clockrenderers.h"
#include "areas/clock/dialgeometry.h"
#include "areas/clock/timelayout.h"

#include <gtest/gtest.h>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr WinColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000, Black = 0;

std::set<WinColor> colours(const QImage &image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    std::set<WinColor> out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            out.insert(Canvas::pixel(image, x, y));
    return out;
}

// Fake metrics: size 13 gives a cell 15 high; a latin character is 13 wide, a CJK one 26.
TimeLayoutInput multiLineAll()
{
    TimeLayoutInput in;
    in.width = 128;
    in.height = 64;
    in.spacing = 3;
    in.fontSize = 13;
    in.fixedText = u"AB"_s;
    in.dateShown = in.weekShown = in.timeShown = true;
    in.datePattern = u"20Yy/Mm/Dd"_s;
    in.weekSample = u"星期三"_s;
    in.timePattern = u"Hh:Nn:Ss"_s;
    in.alignCentre = true;
    return in;
}

} // namespace

TEST(TimeLayout, MultiLineRowsByPartCount)
{
    FakeMetrics m;
    TimeLayoutInput in = multiLineAll();
    TimeLayout l = layoutTimeArea(in, m);
    EXPECT_EQ(l.yT, -2);
    EXPECT_EQ(l.yD, 16);
    EXPECT_EQ(l.yW, 33);
    EXPECT_EQ(l.yM, 51);
    in.swapDateWeek = true;
    l = layoutTimeArea(in, m);
    EXPECT_EQ(l.yD, 33);
    EXPECT_EQ(l.yW, 16);

    // Only the date: top = (H - h("北")) / 2, yD = top + s, with or without the swap.
    in = multiLineAll();
    in.fixedText.clear();
    in.weekShown = in.timeShown = false;
    EXPECT_EQ(layoutTimeArea(in, m).yD, (64 - 15) / 2 + 3);
    in.swapDateWeek = true;
    EXPECT_EQ(layoutTimeArea(in, m).yD, (64 - 15) / 2 + 3);

    // Too many rows for the height: top 0, the fixed text at -s.
    in = multiLineAll();
    in.height = 40;
    in.timeShown = false;
    l = layoutTimeArea(in, m);
    EXPECT_EQ(l.yT, -3);
    EXPECT_EQ(l.yD, 20 - 7);     // H2 - hT/2
    EXPECT_EQ(l.yW, 3 + 20 + 7); // s + H2 + hT/2

    // Left: every x is 0. Right and bold: date 10, time 8, week 4 before the edge.
    in = multiLineAll();
    in.alignCentre = false;
    in.alignLeft = true;
    l = layoutTimeArea(in, m);
    EXPECT_EQ(l.xT + l.xD + l.xW + l.xM, 0);
    in.alignLeft = false;
    in.alignRight = true;
    in.bold = true;
    l = layoutTimeArea(in, m);
    EXPECT_EQ(l.xT, 128 - 26);
    EXPECT_EQ(l.xD, 128 - 130 < 0 ? 0 : 128 - 130 - 10); // wider than the area: 0
    EXPECT_EQ(l.xW, 128 - 78 - 4);
    EXPECT_EQ(l.xM, 128 - 104 - 8);
}

TEST(TimeLayout, SingleLinePlacesPartsSideBySide)
{
    FakeMetrics m;
    TimeLayoutInput in;
    in.singleLine = true;
    in.width = 400;
    in.height = 32;
    in.fontSize = 10;
    in.dateShown = in.timeShown = true;
    in.datePattern = u"20Yy/Mm/Dd"_s;
    in.timePattern = u"Hh:Nn:Ss"_s;
    in.alignLeft = true;
    TimeLayout l = layoutTimeArea(in, m);
    const int wD = 11 * 10; // the pattern and one blank
    EXPECT_EQ(l.xD, 0);
    EXPECT_EQ(l.xM, wD);
    EXPECT_EQ(l.yD, (32 - 12) / 2);

    // Right and bold: drawn 10 and 8 further left than stored.
    in.alignLeft = false;
    in.alignRight = true;
    in.bold = true;
    l = layoutTimeArea(in, m);
    const int total = 12 * 10 + 9 * 10;
    EXPECT_EQ(l.xD, 400 - total);
    EXPECT_EQ(l.xM, 400 - total + 120);
    EXPECT_EQ(l.drawXD, l.xD - 10);
    EXPECT_EQ(l.drawXM, l.xM - 8);

    // Wider than the area: no shift whatever button is down.
    in.width = 100;
    in.alignRight = false;
    in.alignCentre = true;
    l = layoutTimeArea(in, m);
    EXPECT_EQ(l.xD, 0);
    EXPECT_EQ(l.xM, 120);

    // Swap: week before date.
    in.width = 1000;
    in.alignCentre = false;
    in.bold = false;
    in.weekShown = true;
    in.weekSample = u"Wed."_s;
    in.swapDateWeek = true;
    l = layoutTimeArea(in, m);
    EXPECT_EQ(l.xW, 0);
    EXPECT_EQ(l.xD, 40);
    EXPECT_EQ(l.xM, 40 + 110);
}

TEST(Dial, RotationAnglesAndMarks)
{
    QPoint p[] = {{0, 1000}, {0, 1000}, {0, 1000}};
    Dial::RotatePoints(&p[0], 1, 90);
    Dial::RotatePoints(&p[1], 1, 30);
    Dial::RotatePoints(&p[2], 1, 0);
    EXPECT_EQ(p[0], QPoint(999, 0));
    EXPECT_EQ(p[1], QPoint(499, 866));
    EXPECT_EQ(p[2], QPoint(0, 1000));

    Dial::HandAngles a = Dial::handAngles(QTime(15, 30, 0), {});
    EXPECT_EQ(a.hour, 105);
    EXPECT_EQ(a.minute, 180);
    EXPECT_EQ(a.second, 0);
    a = Dial::handAngles(QTime(0, 10, 0), {0, 1, 0, 0});
    EXPECT_EQ(a.hour, -25);
    a = Dial::handAngles(QTime(8, 20, 30), {1, 0, 0, 60});
    EXPECT_EQ(a.second, 540); // the same place as 180; the minute hand does not move on
    EXPECT_EQ(a.minute, 120);

    const std::vector<Dial::Mark> r10 = Dial::marks(10);
    ASSERT_EQ(r10.size(), 60u);
    EXPECT_EQ(r10[0].centre, QPoint(0, 800));
    EXPECT_EQ(r10[0].right - r10[0].left, 400);
    EXPECT_EQ(r10[1].right - r10[1].left, 33);
    const std::vector<Dial::Mark> r0 = Dial::marks(0);
    EXPECT_EQ(r0[0].right - r0[0].left, 0);
    EXPECT_EQ(r0[0].centre, QPoint(0, 1000));
}

TEST(Dial, DrawsAcentredCircleOnAnyArea)
{
    PlateAreaSettings s;
    s.hourMarkSize = 5; // centres at 900, diameter 200: 45 and 10 pixels in a 200 x 100 area
    s.hourMarkColor = Green;
    s.hourHandColor = s.minuteHandColor = s.secondHandColor = Red;
    const QImage img = renderPlateArea({200, 100}, s, QTime(7, 40, 40));
    ASSERT_EQ(img.size(), QSize(200, 100));
    EXPECT_EQ(Canvas::pixel(img, 100, 5), Green);  // 12
    EXPECT_EQ(Canvas::pixel(img, 145, 50), Green); // 3
    EXPECT_EQ(Canvas::pixel(img, 100, 95), Green); // 6
    EXPECT_EQ(Canvas::pixel(img, 55, 50), Green);  // 9
    EXPECT_EQ(Canvas::pixel(img, 5, 50), Black);
    EXPECT_EQ(Canvas::pixel(img, 195, 50), Black);
    EXPECT_EQ(Canvas::pixel(img, 100, 50), Red); // the hands meet at the centre
    EXPECT_EQ(colours(img), (std::set<WinColor>{Black, Green, Red}));

    // Minute marks of diameter 33 at the rim when R = 0, only when shown.
    s.hourMarkSize = 0;
    s.showMinuteMarks = true;
    s.minuteMarkColor = Blue;
    QImage big = renderPlateArea({1000, 1000}, s, QTime(7, 40, 40));
    EXPECT_EQ(Canvas::pixel(big, 552, 3), Blue); // 6 degrees: (104, 994)
    s.showMinuteMarks = false;
    big = renderPlateArea({1000, 1000}, s, QTime(7, 40, 40));
    EXPECT_EQ(Canvas::pixel(big, 552, 3), Black);

    // No area, no picture, no crash.
    EXPECT_TRUE(renderPlateArea({0, 0}, s, QTime(1, 2, 3)).isNull());
    EXPECT_FALSE(renderPlateArea({1, 1}, s, QTime(1, 2, 3)).isNull());
}

TEST(SensorArea, TemperatureWithoutKeysDrawsRedOnBlack)
{
    EXPECT_EQ(sensorSample(SensorKind::Temperature, 0), u"2.8℃"_s);
    EXPECT_EQ(sensorSample(SensorKind::Temperature, 1), u"2.8度"_s);
    EXPECT_EQ(sensorSample(SensorKind::Temperature, -1), u"2.8度"_s);
    EXPECT_EQ(sensorSample(SensorKind::Humidity, 1), u"50%RH"_s);
    EXPECT_EQ(sensorSample(SensorKind::Noise, 0), u"2.0dB"_s);

    SensorAreaSettings s;
    s.fixedText = u"温度："_s;
    s.fontName = u"宋体"_s;
    s.size = 10;
    s.format = 1;
    const QImage img = renderSensorArea({200, 60}, SensorKind::Temperature, s);
    EXPECT_EQ(colours(img), (std::set<WinColor>{Black, Red}));
    // Left edge, vertically centred: red in the middle rows, none at top and bottom.
    EXPECT_TRUE(colours(img, QRect(0, 20, 4, 20)).count(Red));
    EXPECT_EQ(colours(img, QRect(0, 0, 200, 15)), std::set<WinColor>{Black});
    EXPECT_EQ(colours(img, QRect(0, 45, 200, 15)), std::set<WinColor>{Black});
}

TEST(TimeArea, PartsInTheirColoursAndPlaces)
{
    TimeAreaSettings s;
    s.date = {u"宋体"_s, 11, Green, 0, 0};
    s.time = {u"宋体"_s, 11, Blue, 0, 30};
    s.week = {u"宋体"_s, 11, Red, 0, 60};
    s.dateText = u"20Yy-Mm-Dd"_s;
    s.timeText = u"Hh:Nn:Ss"_s;
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 5, 7));
    QImage img = renderTimeArea({128, 80}, s, now);
    EXPECT_EQ(colours(img, QRect(0, 0, 128, 20)), (std::set<WinColor>{Black, Green}));
    EXPECT_EQ(colours(img, QRect(0, 30, 128, 20)), (std::set<WinColor>{Black, Blue}));
    EXPECT_EQ(colours(img, QRect(0, 60, 128, 20)), std::set<WinColor>{Black}); // week hidden
    s.weekShown = true;
    img = renderTimeArea({128, 80}, s, now);
    EXPECT_TRUE(colours(img, QRect(0, 60, 128, 20)).count(Red));
}

TEST(CountdownArea, FixedTextAndCount)
{
    CountdownAreaSettings s;
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 0, 0));
    s.targetDate = s.targetTime = now.addSecs(3600);
    s.fixedText = u"还有"_s;
    s.text = {u"宋体"_s, 11, Green, 0, 0};
    s.count = {u"宋体"_s, 11, Red, 0, 30};
    QImage img = renderCountdownArea({128, 64}, s, now);
    EXPECT_EQ(colours(img, QRect(0, 0, 128, 20)), (std::set<WinColor>{Black, Green}));
    EXPECT_EQ(colours(img, QRect(0, 30, 128, 20)), (std::set<WinColor>{Black, Red}));
    s.showDays = s.showHours = false; // no unit: only the fixed text
    img = renderCountdownArea({128, 64}, s, now);
    EXPECT_EQ(colours(img, QRect(0, 30, 128, 34)), std::set<WinColor>{Black});
}

TEST(LunarArea, GreyPlaceholdersWithoutTermOrFestival)
{
    LunarAreaSettings s;
    s.date = {u"宋体"_s, 11, Red, 0, 0};
    s.termShown = s.festivalShown = true;
    s.term = {u"宋体"_s, 11, Green, 0, 20};
    s.festival = {u"宋体"_s, 11, Blue, 0, 40};
    bool leap = false;
    // 2020-05-23: 闰四月初一, no term, no festival.
    QImage img = renderLunarArea({160, 64}, s, QDateTime(QDate(2020, 5, 23), QTime(10, 0)), &leap);
    EXPECT_TRUE(leap);
    EXPECT_EQ(colours(img, QRect(0, 20, 160, 15)), (std::set<WinColor>{Black, 0x808080}));
    EXPECT_EQ(colours(img, QRect(0, 40, 160, 15)), (std::set<WinColor>{Black, 0x808080}));
    // 2020-06-21: 夏至 in the part's colour.
    img = renderLunarArea({160, 64}, s, QDateTime(QDate(2020, 6, 21), QTime(10, 0)), &leap);
    EXPECT_FALSE(leap);
    EXPECT_EQ(colours(img, QRect(0, 20, 160, 15)), (std::set<WinColor>{Black, Green}));
}
