// The frames' loads and stores: loading writes nothing, one store writes every key of the area
// in its order (golden section text), conversions stop a store, the dial's clamp.

#include "../text/fakemetrics.h"
#include "areas/clock/clockframes.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrames;

namespace {

// The members are built in this order and depend on it: path needs dir, and ini needs path. The
// folder is destroyed last, after the ini that lies in it.
struct Project {
    TempDir dir;
    QString path = dir.file(u"Project.ini"_s);
    IniFile ini{path};
    const QString sec = u"Scr1j1t1"_s;
    // Writes exactly three keys, and first, because keys() drops the first three lines of the
    // section unseen. A base key added here must be counted there too.
    Project(int type, int w, int h)
    {
        ini.writeInteger(sec, u"type"_s, type);
        ini.writeInteger(sec, u"with"_s, w);
        ini.writeInteger(sec, u"heigth"_s, h);
    }
    // The section's lines after the base keys.
    QString keys() const
    {
        QStringList lines = ini.readSectionValues(sec);
        lines.erase(lines.begin(), lines.begin() + 3);
        return lines.join(u'\n');
    }
};

} // namespace

TEST(TimeFrame, NewAreaLoadsTheAddCommandsKeysAndWritesNothing)
{
    Project p(6, 128, 64);
    p.ini.writeString(p.sec, u"textfont"_s, u"宋体/11/0/0/0/0/0/0/2"_s);
    p.ini.writeString(p.sec, u"datetype"_s, u"宋体/11/0/0/0/0/0/0/0"_s);
    p.ini.writeString(p.sec, u"datatext1"_s, u"20Yy年Mm月Dd日"_s);
    p.ini.writeString(p.sec, u"datatime1"_s, u"Hh时Nn分Ss秒"_s);
    p.ini.writeString(p.sec, u"weektype"_s, u"宋体/11/0/31/15/1/0/0/0/0"_s);
    p.ini.writeString(p.sec, u"timetype"_s, u"宋体/11/0/7/30/0/0/0/0/0"_s);
    p.ini.writeString(p.sec, u"CheckDate"_s, u"1"_s);
    p.ini.writeString(p.sec, u"CheckTime"_s, u"1"_s);
    p.ini.writeString(p.sec, u"Radio1Check"_s, u"0"_s);
    p.ini.writeString(p.sec, u"Radio2Check"_s, u"1"_s);
    // The file is compared byte for byte, so even a rewrite of the same values in another order
    // would show.
    const QByteArray before = readBytes(p.path);
    TimeFrame f;
    loadTimeFrame(p.ini, p.sec, f);
    EXPECT_EQ(readBytes(p.path), before);
    EXPECT_TRUE(f.multiLine && !f.singleLine);
    EXPECT_EQ(f.datePattern, u"20Yy年Mm月Dd日"_s);
    EXPECT_EQ(f.timePattern, u"Hh时Nn分Ss秒"_s);
    EXPECT_TRUE(f.weekShown && f.dateShown && f.timeShown);
    EXPECT_EQ(f.weekFormat, 0);
    // The ninth field of textfont holds the alignment: 1 left, 2 centre, 3 right.
    EXPECT_TRUE(f.alignCentre && !f.alignLeft && !f.alignRight);
    EXPECT_EQ(f.fontName, u"宋体"_s);
    EXPECT_EQ(f.fontSize, u"11"_s);

    // Without a ninth field no alignment button is down.
    p.ini.writeString(p.sec, u"textfont"_s, u"宋体/11/0/0/0/0/0/0"_s);
    // The same frame is loaded again with centre still set from the first load, so loading must
    // clear the three flags and not only set one.
    loadTimeFrame(p.ini, p.sec, f);
    EXPECT_FALSE(f.alignLeft || f.alignCentre || f.alignRight);
}

TEST(TimeFrame, OneStoreWritesEveryKeyInBothModes)
{
    FakeMetrics m;
    {
        Project p(6, 200, 64);
        TimeFrame f;
        f.multiLine = true;
        f.fontName = u"宋体"_s;
        f.fontSize = u"13"_s;
        f.spacing = u"3"_s;
        f.fixedText = u"AB"_s;
        f.datePattern = u"20Yy/Mm/Dd"_s;
        f.dateFormat = 1;
        f.timePattern = u"Hh:Nn:Ss"_s;
        f.alignLeft = true;
        f.diffSign = 1;
        f.diffHours = u"2"_s;
        TimeAreaSettings draw;
        ASSERT_TRUE(storeTimeFrame(p.ini, p.sec, f, m, 3, &draw).ok);
        // The whole text is compared because the order of the keys counts as well as their values,
        // and it differs between the modes: here Radio2Check comes before Radio1Check and the date
        // before the time; in single-line mode both are the other way round.
        EXPECT_EQ(p.keys().toStdString(),
                  QString(u"CheckDate=1\nCheckTime=1\nDWCheck=0\nRadio2Check=1\nRadio1Check=0\nHIndex=3\n"
                          "weektype=宋体/13/0/0/33/1/0/0/0/0\n"
                          "datetype=宋体/13/0/0/16/1/0/0/0\ndatatext1=20Yy/Mm/Dd\n"
                          "timetype=宋体/13/0/0/51/1/0/0/0/0\ndatatime1=Hh:Nn:Ss\n"
                          "textfont=宋体/13/0/0/-2/0/0/0/1\ndir=AB\ntimedifference=1/2/0/0"_s)
                      .toStdString());
        // Sign, hours, minutes: the same numbers as in the stored timedifference. The drawing
        // settings come from the same store, so the date's y of 16 is also the fifth field of
        // datetype.
        EXPECT_EQ(draw.diff, (ClockRecords::TimeDifference{1, 2, 0, 0}));
        EXPECT_EQ(draw.date.y, 16);
    }
    {
        Project p(6, 400, 32);
        TimeFrame f;
        f.multiLine = false;
        f.singleLine = true;
        f.fontName = u"宋体"_s;
        f.fontSize = u"10"_s;
        f.bold = true;
        f.alignRight = true;
        // A hidden week still gets its weektype line. It stands at x 310, the same as the time
        // after it, so it takes up no room in the row.
        f.weekShown = false;
        f.datePattern = u"20Yy/Mm/Dd"_s;
        f.dateFormat = 1;
        f.timePattern = u"Hh:Nn:Ss"_s;
        TimeAreaSettings draw;
        ASSERT_TRUE(storeTimeFrame(p.ini, p.sec, f, m, 3, &draw).ok);
        // Stored x without the bold-and-right shift; drawn 10 and 8 further left.
        EXPECT_EQ(p.keys().toStdString(),
                  QString(u"CheckDate=1\nCheckTime=1\nDWCheck=0\nRadio1Check=1\nRadio2Check=0\nHIndex=0\n"
                          "weektype=宋体/10/0/310/10/0/0/1/0/0/0/0/1\n"
                          "timetype=宋体/10/0/310/10/1/0/1/0/0\ndatatime1=Hh:Nn:Ss\n"
                          "textfont=宋体/10/0/190/10/1/0/0/3\ndir=\n"
                          "datetype=宋体/10/0/190/10/1/1/0/0\ndatatext1=20Yy/Mm/Dd\ntimedifference=0/0/0/0"_s)
                      .toStdString());
        // The fourth field is x: the date is stored at 190 and drawn at 180, the time stored at
        // 310 and drawn at 302.
        EXPECT_EQ(draw.date.x, 180);
        EXPECT_EQ(draw.time.x, 302);
    }
}

TEST(TimeFrame, ABadNumberStopsAfterTheShownFlags)
{
    FakeMetrics m;
    Project p(6, 128, 64);
    TimeFrame f;
    f.fontName = u"宋体"_s;
    // A lone point can be typed but is no number. The store isn't all or nothing: the three flags
    // written before the spacing is read stay in the file, and badNumber returns the offending
    // text for the message.
    f.spacing = u"."_s;
    const StoreResult r = storeTimeFrame(p.ini, p.sec, f, m, 0, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.badNumber, u"."_s);
    EXPECT_EQ(p.keys().toStdString(), QString(u"CheckDate=1\nCheckTime=1\nDWCheck=0"_s).toStdString());
}

TEST(TimeFrame, TheNewlyPressedAlignmentWins)
{
    FakeMetrics m;
    Project p(6, 128, 64);
    p.ini.writeString(p.sec, u"textfont"_s, u"宋体/11/0/0/0/0/0/0/2"_s); // centre stored
    TimeFrame f;
    f.fontName = u"宋体"_s;
    // Two flags are down at once, as when a button is pressed before the old one is released. The
    // store compares them with the stored field: 2 means centre was there already, so right is the
    // new one, and 3 is written. The frame itself is corrected too, so it can be shown again as it
    // is.
    f.alignCentre = f.alignRight = true; // right just pressed
    ASSERT_TRUE(storeTimeFrame(p.ini, p.sec, f, m, 0, nullptr).ok);
    EXPECT_TRUE(f.alignRight && !f.alignCentre && !f.alignLeft);
    EXPECT_TRUE(p.ini.readString(p.sec, u"textfont"_s, QString()).endsWith(u"/3"_s));
}

TEST(PlateFrame, LoadDefaultsStoreAndClamp)
{
    Project p(7, 128, 128);
    const QByteArray before = readBytes(p.path);
    PlateFrame f;
    loadPlateFrame(p.ini, p.sec, f);
    EXPECT_EQ(readBytes(p.path), before);
    EXPECT_FALSE(f.showMinuteMarks);
    EXPECT_EQ(f.minuteMarkColor, 1);
    EXPECT_EQ(f.hourMarkSize, u"3"_s);
    EXPECT_EQ(f.hourHandWidth, u"5"_s);
    EXPECT_EQ(f.minuteHandWidth, u"2"_s);
    EXPECT_EQ(f.x, u"10"_s);
    EXPECT_EQ(f.fontName, u"宋体"_s);

    // Both values lie above their limits: 30 hours become 24 and 61 minutes become 60. The clamped
    // hours are also put back into the frame, so that the edit shows what was stored.
    f.diffHours = u"30"_s;
    f.diffMinutes = u"61"_s;
    f.diffSign = 1;
    PlateAreaSettings draw;
    ASSERT_TRUE(storePlateFrame(p.ini, p.sec, f, &draw).ok);
    EXPECT_EQ(f.diffHours, u"24"_s);
    EXPECT_EQ(p.keys().toStdString(), QString(u"font=11/宋体/0/0/0/0/10/10\nplatestype=0/0/0/1/0/0/0/0/3/5/2\ndir=\n"
                                              "timedifference=1/24/60/0"_s)
                                          .toStdString());
    // The hour hand's width of 5 reaches the drawing as a half width of 50, so the two aren't in
    // the same unit.
    EXPECT_EQ(draw.hourHandHalfWidth, 50);
    EXPECT_TRUE(draw.diff.plus());
    // An apostrophe isn't a number, so the store reports failure. The null pointer means that no
    // drawing settings are wanted.
    f.x = u"'"_s;
    EXPECT_FALSE(storePlateFrame(p.ini, p.sec, f, nullptr).ok);
}

TEST(CountdownFrame, StoreBringsThePickersTogether)
{
    Project p(8, 128, 64);
    CountdownFrame f;
    // The current time is passed in, not read from the clock, so the default target can be
    // compared exactly.
    const QDateTime now(QDate(2024, 1, 1), QTime(8, 0));
    loadCountdownFrame(p.ini, p.sec, now, f);
    EXPECT_EQ(f.targetDate, now);
    EXPECT_TRUE(f.days && f.hours && !f.minutes && !f.seconds);
    EXPECT_EQ(f.textFont, u"宋体"_s);
    // Each picker holds a full date and time, but only one half of each counts: the date of this
    // one and the time of the next. The 1:01 here and the year 2020 there must vanish, giving
    // 2030-2-3 18:30:15, without leading zeros in the date, under both keys.
    f.targetDate = QDateTime(QDate(2030, 2, 3), QTime(1, 1));
    f.targetTime = QDateTime(QDate(2020, 1, 1), QTime(18, 30, 15));
    f.fixedText = u"距离"_s;
    f.countX = u"5"_s;
    ASSERT_TRUE(storeCountdownFrame(p.ini, p.sec, f, nullptr).ok);
    EXPECT_EQ(p.keys().toStdString(),
              QString(u"font=宋体/11/0/0/0/0/0/0\ndir=距离\ntimefont=宋体/11/0/5/0/0/0/0\nshowtype=1/1/0/0\n"
                      "date=2030-2-3 18:30:15\ntime=2030-2-3 18:30:15"_s)
                  .toStdString());
}

TEST(SensorFrame, LoadStoreAndKeyFilter)
{
    Project p(9, 128, 32);
    SensorFrame f;
    loadSensorFrame(p.ini, p.sec, SensorKind::Temperature, u"噪声"_s, f);
    // The name passed to the load is for another kind of sensor; a temperature area must not take
    // it as its text.
    EXPECT_EQ(f.fixedText, u"温度："_s);
    EXPECT_EQ(f.size, u"10"_s);
    EXPECT_EQ(f.correction1, u"5"_s);
    EXPECT_EQ(f.correction2, u"2"_s);
    EXPECT_EQ(f.format, 1);
    EXPECT_EQ(f.sensor, 0);
    f.sensor = 2;
    // The corrections are the fourth and fifth fields of "font"; 150 is stored as typed, with no
    // clamp to two digits.
    f.correction1 = u"150"_s;
    ASSERT_TRUE(storeSensorFrame(p.ini, p.sec, f, nullptr).ok);
    EXPECT_EQ(p.keys().toStdString(), QString(u"font=10/宋体/0/150/2/1/0/0/0\ndir=温度：\nSensor=2"_s).toStdString());
    // The filter judges single characters, not the finished number, so it lets through texts such
    // as "1.5" or "%" that are no whole number. The store has to cope with those. A minus sign
    // can't be typed.
    for (QChar c : u"0123456789.%'"_s)
        EXPECT_TRUE(correctionKeyPasses(c));
    for (QChar c : u"a/-+ "_s)
        EXPECT_FALSE(correctionKeyPasses(c)) << int(c.unicode());
}

// A correction edit left with no whole number in it (emptied to type anew) keeps the stored field;
// a stored field that is no whole number loads, and is then stored, as the number the card is
// sent for it (5 and 2): the file never gets an empty correction.
TEST(SensorFrame, ACorrectionThatIsNoWholeNumberKeepsTheStoredOne)
{
    struct Case {
        const char16_t *stored; // nullptr: no "font" key yet
        const char16_t *loaded1, *loaded2;
        const char16_t *typed1, *typed2;
        const char16_t *written;
    };
    // The two fields fall back independently. In the first row 7 and 3 are stored, the first edit
    // is emptied and the second set to 4, so 7/4 is written. In the third neither "1.5" nor "%" is
    // a whole number, so 7/3 stays. Where the stored field is itself empty or "abc", there is
    // nothing to keep and the defaults 5 and 2 are written.
    const Case cases[] = {
        {u"10/宋体/0/7/3/1/0/0/0", u"7", u"3", u"", u"4", u"10/宋体/0/7/4/1/0/0/0"},
        {u"10/宋体/0/7/3/1/0/0/0", u"7", u"3", u"9", u"", u"10/宋体/0/9/3/1/0/0/0"},
        {u"10/宋体/0/7/3/1/0/0/0", u"7", u"3", u"1.5", u"%", u"10/宋体/0/7/3/1/0/0/0"},
        {u"10/宋体/0/150/3/1/0/0/0", u"150", u"3", u"", u"", u"10/宋体/0/150/3/1/0/0/0"},
        {u"10/宋体/0//2/1/0/0/0", u"5", u"2", u"", u"", u"10/宋体/0/5/2/1/0/0/0"},
        {u"10/宋体/0/abc/'/1/0/0/0", u"5", u"2", u"", u"", u"10/宋体/0/5/2/1/0/0/0"},
        {u"10/宋体/0/abc/'/1/0/0/0", u"5", u"2", u"8", u"6", u"10/宋体/0/8/6/1/0/0/0"},
        {nullptr, u"5", u"2", u"", u"", u"10/宋体/0/5/2/1/0/0/0"},
    };
    // Both kinds share the rule and the defaults, so each row must give the same result for types
    // 9 and 10.
    for (const SensorKind kind : {SensorKind::Temperature, SensorKind::Humidity}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.stored ? c.stored : u"(none)").toStdString() + " " +
                         QString::fromUtf16(c.typed1).toStdString() + "|" + QString::fromUtf16(c.typed2).toStdString());
            // A new project for each row, since a font key left by the row before would defeat the
            // row that has none.
            Project p(kind == SensorKind::Temperature ? 9 : 10, 128, 32);
            if (c.stored)
                p.ini.writeString(p.sec, u"font"_s, QString::fromUtf16(c.stored));
            SensorFrame f;
            loadSensorFrame(p.ini, p.sec, kind, u"噪声"_s, f);
            EXPECT_EQ(f.correction1, QString::fromUtf16(c.loaded1));
            EXPECT_EQ(f.correction2, QString::fromUtf16(c.loaded2));
            f.correction1 = QString::fromUtf16(c.typed1);
            f.correction2 = QString::fromUtf16(c.typed2);
            ASSERT_TRUE(storeSensorFrame(p.ini, p.sec, f, nullptr).ok);
            EXPECT_EQ(p.ini.readString(p.sec, u"font"_s, {}), QString::fromUtf16(c.written));
        }
    }
}

TEST(LunarFrame, EveryTabStoresItsOwnPart)
{
    Project p(13, 160, 64);
    LunarFrame f;
    loadLunarFrame(p.ini, p.sec, f);
    EXPECT_TRUE(f.year && f.month && f.day && f.hour);
    EXPECT_FALSE(f.term.shown || f.festival.shown);
    // The two tabs get different settings so that a mix-up shows. The term tab is stored under
    // Festivaltype and the festival tab under jieqtype, so the key names can't be used to tell
    // which tab a line belongs to.
    f.term.shown = true;
    f.term.fontName = u"黑体"_s;
    f.term.size = u"14"_s;
    f.term.y = u"20"_s;
    f.festival.italic = true;
    LunarAreaSettings draw;
    ASSERT_TRUE(storeLunarFrame(p.ini, p.sec, f, &draw).ok);
    EXPECT_EQ(p.keys().toStdString(),
              QString(u"textfont=宋体/11/0/0/0/0/0/0\ndir=\ndatetype=宋体/11/0/0/0/1/1/1/1/0/0/0\n"
                      "Festivaltype=黑体/14/0/0/20/1/0/0/0\njieqtype=宋体/11/0/0/0/0/0/1/0\ntimedifference=0/0/0/0"_s)
                  .toStdString());
    // The drawing settings keep the tabs under their own names, so the crossing is confined to the
    // keys in the file.
    EXPECT_EQ(draw.term.fontName, u"黑体"_s);
    EXPECT_EQ(draw.term.size, 14);
    EXPECT_TRUE(draw.festival.italic);
}

TEST(CartoonFrame, SettingsAndClip)
{
    Project p(11, 128, 64);
    CartoonFrame f;
    loadCartoonFrame(p.ini, p.sec, f);
    EXPECT_TRUE(f.path.isEmpty());
    EXPECT_EQ(f.speed, 0);
    EXPECT_FALSE(f.invert);
    EXPECT_EQ(f.cartType, u"1"_s);
    f.speed = 4;
    f.invert = true;
    f.cartType = u"3"_s;
    // Settings and clip are stored by separate calls, and the keys appear in the order of the
    // calls; swapping them would change the expected text.
    storeCartoonSettings(p.ini, p.sec, f);
    // The file doesn't exist, yet its path is stored all the same, with a DelayTime of 0, as an
    // unreadable clip has no interval.
    storeCartoonClip(p.ini, p.sec, p.dir.file(u"none.gif"_s));
    EXPECT_EQ(p.keys().toStdString(), QString(u"ScrWay=1\nCycleNum=0\nCycleSpeed=4\nSleepTime=0\nInvert=1\nCartType=3\n"
                                              "dir="_s +
                                              p.dir.file(u"none.gif"_s) + u"\nDelayTime=0"_s)
                                          .toStdString());
}
