#pragma once
// The Chinese lunar calendar (农历) of the lunar years 1901 to 2050: the conversion of a
// Gregorian date into a lunar date, the solar terms, and the texts the lunar-calendar area shows
// (year in stems and branches, month, day, double hour, festival). Table driven; the tables are
// written by scripts/make-lunar-tables.py. The card data of lunar areas uses the same tables and
// names.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Lunar {

// Month lengths of lunar year 1901 + i: months in order (a leap month right after the month it
// repeats) on bits 15, 14, ...; a set bit is a month of 30 days, a clear one 29.
extern const quint16 LunarMonthBits[150];
// Byte i: leap month of year 1901 + 2i in the high 4 bits, of 1902 + 2i in the low (0: none).
extern const quint8 LunarLeapMonths[75];
// Gregorian year 1901 + i, month m: byte i * 12 + m - 1; the month's first term falls on day
// 15 - high 4 bits, its second on day 15 + low 4 bits.
extern const quint8 SolarTermDays[1800];

// The covered range: day counts 0 (1901-01-01) to LastDay (2051-02-10, the last day of lunar
// 2050); solar terms of the Gregorian years 1901 to 2050.
constexpr int LastDay = 54827;
constexpr int FirstYear = 1901;
constexpr int LastYear = 2050;

// "小寒", "大寒", ... "冬至": solar term number 1 to 24 at index number - 1.
extern const QStringList SolarTermNames;
// "甲乙丙丁戊己庚辛壬癸", "子丑寅卯辰巳午未申酉戌亥".
extern const QString HeavenlyStems;
extern const QString EarthlyBranches;

struct LunarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool leap = false; // the day lies in a leap month
};

// Days from the second Gregorian date to the first.
qint32 LunarDateDiff(int y1, int m1, int d1, int y2, int m2, int d2);
// The lunar date of day count n (days since 1901-01-01), n from 0 to LastDay. Outside that
// range: year 0 (no date), and nothing is read outside the tables.
LunarDate SolarToLunar(qint32 n);
// Days of a lunar year 1901 to 2050 (0 outside).
int LunarYearDays(int year);
// Low 16 bits: length of month m; high 16 bits: length of the leap month after m when m is the
// year's leap month. 30 for years up to 1900; 0 after 2050.
quint32 LunarMonthDays(int year, int month);
// 0, or the month the year's leap month follows (0 outside 1901 to 2050).
int LunarLeapMonth(int year);
// 0, or the number 1 to 24 of the solar term on that day (0 outside 1901 to 2050).
int SolarTermOfDay(int year, int month, int day);

// 辛丑年
QString LunarYearText(int year);
// 正月, 十一月, 闰四月
QString LunarMonthText(int month, bool leap);
// 初一 .. 初十, 十一 .. 十九, 二十, 廿一 .. 廿九, 三十
QString LunarDayText(int day);
// 子时 for hours 23 and 0, 丑时 for 1 and 2, ...
QString LunarHourText(int hour);
// The festival of a lunar day, or "节日" when it has none.
QString LunarFestival(int year, int month, int day);

} // namespace Lunar

namespace LunarState {
// Whether the day the lunar area last showed lies in a leap month (the main window's IsLeapMonth).
inline bool IsLeapMonth = false;
} // namespace LunarState
