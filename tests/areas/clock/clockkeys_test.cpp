// Settings read from an area's keys: the loaders' and the preview timer's defaults, and values
// written by the frames read back.

#include "areas/clock/clockkeys.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ClockKeys;

// Nothing is written to the project file before it is read, so each value below is a fallback. The
// Defaults argument picks one of two sets that disagree on purpose: with no keys the date is
// 0x00FF00 for Preview but 0x0000FF for Loader, so a change to one set must not leak into the
// other.
TEST(ClockKeys, AreasWithoutKeysUseTheReadersDefaults)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    const QString sec = u"Scr1j1t1"_s;

    const TimeAreaSettings preview = timeArea(ini, sec, Defaults::Preview);
    EXPECT_EQ(preview.dateText, u"20Yy年Mm月Dd日"_s);
    EXPECT_EQ(preview.timeText, u"Hh时Nn分Ss秒"_s);
    // Colours hold red in the low byte: 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue.
    EXPECT_EQ(preview.date.color, 0x00FF00u); // colour index 1
    EXPECT_EQ(preview.date.x, 1);
    EXPECT_EQ(preview.week.y, 64);
    EXPECT_EQ(preview.time.y, 32);
    EXPECT_EQ(preview.text.fontName, u"宋体"_s);
    EXPECT_EQ(preview.diff, (ClockRecords::TimeDifference{}));

    const TimeAreaSettings loaded = timeArea(ini, sec, Defaults::Loader);
    EXPECT_TRUE(loaded.dateText.isEmpty()); // "CheckDate" missing reads "0"
    EXPECT_TRUE(loaded.timeText.isEmpty());
    EXPECT_EQ(loaded.date.color, 0x0000FFu);
    EXPECT_FALSE(loaded.weekShown);

    const PlateAreaSettings dialPreview = plateArea(ini, sec, Defaults::Preview);
    EXPECT_EQ(dialPreview.hourHandColor, 0x00FF00u);
    EXPECT_EQ(dialPreview.minuteHandColor, 0xFF0000u);
    EXPECT_EQ(dialPreview.hourHandHalfWidth, 50);
    EXPECT_EQ(dialPreview.minuteHandHalfWidth, 20);
    EXPECT_EQ(dialPreview.hourMarkSize, 3);
    EXPECT_EQ(dialPreview.text.x, 10);
    const PlateAreaSettings dialLoaded = plateArea(ini, sec, Defaults::Loader);
    EXPECT_EQ(dialLoaded.hourHandColor, 0x0000FFu);
    EXPECT_FALSE(dialLoaded.showMinuteMarks);
    EXPECT_EQ(dialLoaded.minuteMarkColor, 0x00FF00u);

    // The caller passes in the current time, and it serves as the fallback for both target keys,
    // so exact comparison works without reading the clock.
    const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));
    const CountdownAreaSettings count = countdownArea(ini, sec, now);
    EXPECT_EQ(count.targetDate, now);
    EXPECT_EQ(count.targetTime, now);
    EXPECT_TRUE(count.showDays && count.showHours && !count.showMinutes && !count.showSeconds);

    // The last argument becomes the fixed text for Noise alone. Temperature and Humidity ignore it
    // and fall back to their own captions, as the three checks show.
    const SensorAreaSettings t = sensorArea(ini, sec, SensorKind::Temperature, u"噪声"_s);
    EXPECT_EQ(t.fixedText, u"温度："_s);
    EXPECT_EQ(t.size, 10);
    EXPECT_EQ(t.format, 1);
    EXPECT_EQ(t.color, 0x0000FFu);
    EXPECT_EQ(sensorArea(ini, sec, SensorKind::Noise, u"Noise"_s).fixedText, u"Noise"_s);
    EXPECT_EQ(sensorArea(ini, sec, SensorKind::Humidity, u"Noise"_s).fixedText, u"湿度："_s);

    const LunarAreaSettings lunar = lunarArea(ini, sec);
    EXPECT_TRUE(lunar.year && lunar.month && lunar.day && lunar.hour);
    EXPECT_FALSE(lunar.termShown || lunar.festivalShown);
    EXPECT_EQ(lunar.date.fontName, u"宋体"_s);
    EXPECT_EQ(areaSize(ini, sec), QSize(100, 80));
}

TEST(ClockKeys, StoredValuesReadBackUnderAnotherLocale)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    const QString sec = u"Scr1j1t2"_s;
    const QDateTime target(QDate(2031, 12, 24), QTime(18, 30, 5));
    ini.writeDateTime(sec, u"date"_s, target);
    ini.writeDateTime(sec, u"time"_s, target);
    // A default-constructed QLocale copies the current default, which is put back before the
    // expectations so that a failure cannot leave later tests running in German.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The fallback is 2020-01-01, far from the stored target, so a date that failed to parse would
    // show up as a wrong value.
    const CountdownAreaSettings s = countdownArea(ini, sec, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    QLocale::setDefault(old);
    EXPECT_EQ(s.targetDate, target);
    EXPECT_EQ(s.targetTime, target);

    // Each lunar part in its own font.
    ini.writeString(sec, u"textfont"_s, u"黑体/20/1/0/0/0/0/0"_s);
    // Despite its name, this key fills the term part, not the festival. After name, size, colour,
    // x and y come shown and bold, both 1 here.
    ini.writeString(sec, u"Festivaltype"_s, u"楷体/14/2/0/30/1/1/0/0"_s);
    const LunarAreaSettings l = lunarArea(ini, sec);
    EXPECT_EQ(l.text.fontName, u"黑体"_s);
    EXPECT_EQ(l.text.size, 20);
    EXPECT_EQ(l.term.fontName, u"楷体"_s);
    EXPECT_EQ(l.term.size, 14);
    EXPECT_TRUE(l.termShown && l.term.bold);
    // The date part's key was not written, so it keeps the default font: the parts do not inherit
    // from textfont.
    EXPECT_EQ(l.date.fontName, u"宋体"_s);
}
