// The preview players on the manual preview clock: what the area shows at each virtual time.

#include "areas/text/previewplayers.h"
#include "platform/inifile.h"
#include "platform/previewclock.h"

#include "tempdir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QString Area = u"Scr1j1t1"_s;

class Players : public ::testing::Test {
protected:
    void TearDown() override
    {
        clock.requestStop();
        if (player)
            player->wait();
    }

    void frame(const QString &name, QRgb colour, QSize size = {8, 4})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder + name, "BMP"));
    }
    PreviewPlayer::Setup setup(QSize size = {8, 4})
    {
        return {&ini, folder, Area, size, &clock, [this] { return randoms.isEmpty() ? 1 : randoms.takeFirst(); }};
    }
    void startText(int pages)
    {
        player = std::make_unique<ThreadText>(setup(), pages);
        player->begin();
    }
    void startTitle(QSize size = {8, 4})
    {
        player = std::make_unique<ThreadTitle>(setup(size));
        player->begin();
    }
    // The area at virtual time t (from the start).
    QImage at(qint64 t)
    {
        clock.advance(t - clock.now());
        return player->takeFrame();
    }
    // Colours of the left and right halves of an 8-pixel-wide area.
    static std::pair<QRgb, QRgb> halves(const QImage &image) { return {image.pixel(0, 0), image.pixel(7, 0)}; }

    TempDir dir;
    QString folder = dir.path() + u"/"_s;
    IniFile ini{dir.file(u"Project.ini"_s)};
    PreviewClock clock{PreviewClock::Mode::Manual};
    QList<int> randoms;
    std::unique_ptr<PreviewPlayer> player;
};

} // namespace

TEST_F(Players, PagesWrapAndEachFrameReplacesThePreviousOne)
{
    frame(Area + u"n1b1.bmp"_s, Red);
    frame(Area + u"n1b2.bmp"_s, Green);
    frame(Area + u"n2b1.bmp"_s, Blue);
    frame(Area + u"n2b2.bmp"_s, White);
    for (const QString &page : {u"n1"_s, u"n2"_s}) {
        ini.writeInteger(Area + page, u"ScrWay"_s, 2);
        ini.writeInteger(Area + page, u"CycleNum"_s, 0);
        ini.writeInteger(Area + page, u"CycleSpeed"_s, 0); // speed 1: 10 ms a step, 9 steps a frame
    }
    startText(2);
    // Half-way through each frame the left half is the new frame, the right half the old one.
    const std::pair<QRgb, QRgb> expected[] = {{Red, Black}, {Green, Red}, {Blue, Green}, {White, Blue}, {Red, White}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(halves(at(90 * i + 45)), expected[i]) << "frame " << i;
}

TEST_F(Players, RepeatsKeepTheSameOldFrame)
{
    frame(Area + u"n1b1.bmp"_s, Red);
    frame(Area + u"n1b2.bmp"_s, Green);
    ini.writeInteger(Area + u"n1"_s, u"ScrWay"_s, 2);
    ini.writeInteger(Area + u"n1"_s, u"CycleNum"_s, 2);
    ini.writeInteger(Area + u"n1"_s, u"CycleSpeed"_s, 0);
    startText(1);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(halves(at(270 + 90 * run + 45)), std::make_pair(Green, Red)) << "run " << run;
    EXPECT_EQ(halves(at(540 + 45)), std::make_pair(Red, Green)); // the next round
}

TEST_F(Players, TitleMovesEachScreenInOnceWithEffect3)
{
    frame(Area + u"b1.bmp"_s, Red);
    frame(Area + u"b2.bmp"_s, Green);
    frame(Area + u"b3.bmp"_s, Blue);
    ini.writeInteger(Area, u"ScrWay"_s, 3);
    ini.writeInteger(Area, u"CycleNum"_s, 4);
    ini.writeInteger(Area, u"CycleSpeed"_s, 0);
    startTitle();
    EXPECT_EQ(halves(at(90 + 45)), std::make_pair(Red, Green));
    EXPECT_EQ(halves(at(270 + 45)), std::make_pair(Blue, Red)); // frame 1 pushes out frame 3
}

TEST_F(Players, TitleRepeatsOtherEffectsAndScalesFramesToTheArea)
{
    frame(Area + u"b1.bmp"_s, Red, {4, 2});
    frame(Area + u"b2.bmp"_s, Green, {4, 2});
    ini.writeInteger(Area, u"ScrWay"_s, 4);
    ini.writeInteger(Area, u"CycleNum"_s, 4);
    ini.writeInteger(Area, u"CycleSpeed"_s, 0);
    startTitle();
    // 5 runs of 5 steps: the second frame starts at 250; step 2 of a run shows 2 new rows on top.
    const QImage mid = at(250 + 25);
    EXPECT_EQ(mid.size(), QSize(8, 4));
    EXPECT_EQ(mid.pixel(0, 0), Green);
    EXPECT_EQ(mid.pixel(0, 3), Red);
    EXPECT_EQ(at(250 - 5).pixel(0, 3), Red);
}

TEST_F(Players, AnimationDelayGivesFortyMilliseconds)
{
    for (int delay : {100, 104}) {
        TearDown();
        clock.restart();
        frame(Area + u"b1.bmp"_s, Red);
        frame(Area + u"b2.bmp"_s, Green);
        ini.writeInteger(Area, u"ScrWay"_s, 1);
        ini.writeInteger(Area, u"DelayTime"_s, delay);
        ini.writeInteger(Area, u"CycleNum"_s, 0);
        ini.writeInteger(Area, u"CycleSpeed"_s, 1);
        const qint64 t0 = clock.now();
        startTitle();
        EXPECT_EQ(at(t0 + 39).pixel(0, 0), Red) << delay;
        EXPECT_EQ(at(t0 + 40).pixel(0, 0), Green) << delay;
        EXPECT_EQ(at(t0 + 80).pixel(0, 0), Red) << delay;
    }
}

TEST_F(Players, WithoutContinuousActionEveryRunStartsFromBlack)
{
    frame(Area + u"n1b1.bmp"_s, Red);
    frame(Area + u"n1b2.bmp"_s, Green);
    ini.writeInteger(Area + u"n1"_s, u"ScrWay"_s, 2);
    ini.writeInteger(Area + u"n1"_s, u"CycleNum"_s, 0);
    ini.writeInteger(Area + u"n1"_s, u"CycleSpeed"_s, 0);
    ini.writeInteger(Area + u"n1"_s, u"BolContinu"_s, 0);
    startText(1);
    EXPECT_EQ(halves(at(100 + 5)), std::make_pair(Black, Black));
    EXPECT_EQ(halves(at(100 + 10 + 45)), std::make_pair(Green, Black));
}

TEST_F(Players, NoPagesEndsAtOnceOnBlack)
{
    frame(Area + u"n1b1.bmp"_s, Red);
    startText(0);
    player->wait();
    EXPECT_TRUE(player->isFinished());
    EXPECT_EQ(player->takeFrame().pixel(0, 0), Black);
}

TEST_F(Players, AStopEndsALongHoldAtOnce)
{
    frame(Area + u"n1b1.bmp"_s, Red);
    ini.writeInteger(Area + u"n1"_s, u"ScrWay"_s, 1);
    ini.writeInteger(Area + u"n1"_s, u"SleepTime"_s, 100);
    startText(1);
    EXPECT_EQ(at(0).pixel(0, 0), Red);
    clock.requestStop();
    player->wait(); // no advance of the clock
    EXPECT_TRUE(player->isFinished());
}

TEST_F(Players, EmptyAreasPauseBetweenRoundsAndOddEffectsPlayAtOnce)
{
    // No frame files at all: the clock can move on, the players are paced by their pause.
    startText(3);
    at(1000);
    EXPECT_EQ(player->takeFrame().pixel(0, 0), Black);
    TearDown();
    clock.restart();
    startTitle();
    at(clock.now() + 1000);
    TearDown();
    clock.restart();

    // An effect number beyond the list shows the frame at once.
    frame(Area + u"n1b1.bmp"_s, Red);
    ini.writeInteger(Area + u"n1"_s, u"ScrWay"_s, 40);
    ini.writeInteger(Area + u"n1"_s, u"SleepTime"_s, 1);
    startText(1);
    EXPECT_EQ(at(clock.now()).pixel(0, 0), Red);
}

TEST_F(Players, RandomEffectIsDrawnAgainOnZeroAndKeptForThePage)
{
    frame(Area + u"n1b1.bmp"_s, Red);
    frame(Area + u"n1b2.bmp"_s, Green);
    ini.writeInteger(Area + u"n1"_s, u"ScrWay"_s, 0);
    ini.writeInteger(Area + u"n1"_s, u"CycleNum"_s, 0);
    ini.writeInteger(Area + u"n1"_s, u"CycleSpeed"_s, 0);
    randoms = {0, 0, 6, 9}; // 6: cover from the left, kept for frame 2 as well
    startText(1);
    EXPECT_EQ(halves(at(45)), std::make_pair(Red, Black)); // the right half not yet covered
    EXPECT_EQ(halves(at(85)), std::make_pair(Red, Red));
    EXPECT_EQ(halves(at(90 + 45)), std::make_pair(Green, Red)); // covering from the left again
    EXPECT_EQ(randoms, QList<int>{9});
}
