// The lunar calendar: conversions at the edges of its tables, the tables' telling rows, the
// texts and the festivals.

#include "areas/clock/clockrenderers.h"
#include "areas/clock/lunarcalendar.h"

#include <QDate>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::Literals::StringLiterals;
using namespace Lunar;

namespace {

// Counts days from 1901-01-01, which is day 0, so 2000-01-01 gives 36159 and any earlier date a
// negative number. SolarToLunar expects this numbering.
qint32 dayOf(int y, int m, int d)
{
    return LunarDateDiff(y, m, d, 1901, 1, 1);
}

// One solar date with the results expected for it. A term of 0 means that no solar term falls on
// that day, and the plain text 节日 is what LunarFestival returns for a day without a festival of
// its own.
struct Conversion {
    QDate solar;
    // -1 leaves the day number unchecked; the conversion itself is still tested.
    qint32 n;
    // The lunar year lags behind the solar one until lunar New Year: 2000-01-01 still belongs to
    // 1999.
    int year, month, day;
    bool leap;
    const char16_t *text; // month and day texts
    int term;
    const char16_t *festival;
};

} // namespace

TEST(Lunar, EdgeDatesConvertAsPublished)
{
    // The first and last rows are the ends of the supported range. Days 48 and 49 straddle a lunar
    // New Year, where year, month and day all change at once, and the leap rows start on day 1 of
    // the repeated month.
    const Conversion cases[] = {
        {{1901, 1, 1}, 0, 1900, 11, 11, false, u"十一月十一", 0, u"节日"},
        {{1901, 2, 18}, 48, 1900, 12, 30, false, u"十二月三十", 0, u"除夕"},
        {{1901, 2, 19}, 49, 1901, 1, 1, false, u"正月初一", 4, u"春节"},
        {{2000, 1, 1}, 36159, 1999, 11, 25, false, u"十一月廿五", 0, u"节日"},
        {{2020, 5, 23}, -1, 2020, 4, 1, true, u"闰四月初一", 0, u"节日"},
        {{2020, 6, 21}, -1, 2020, 5, 1, false, u"五月初一", 12, u"节日"},
        {{2023, 1, 22}, -1, 2023, 1, 1, false, u"正月初一", 0, u"春节"},
        {{2023, 3, 22}, -1, 2023, 2, 1, true, u"闰二月初一", 0, u"节日"},
        {{2033, 12, 22}, -1, 2033, 11, 1, true, u"闰十一月初一", 0, u"节日"},
        {{2051, 2, 10}, 54827, 2050, 12, 29, false, u"十二月廿九", 0, u"除夕"},
    };
    for (const Conversion &c : cases) {
        SCOPED_TRACE(c.solar.toString(Qt::ISODate).toStdString());
        const qint32 n = dayOf(c.solar.year(), c.solar.month(), c.solar.day());
        if (c.n >= 0) {
            EXPECT_EQ(n, c.n);
        }
        // Uses the computed n, not c.n, which may be the -1 marker.
        const LunarDate l = SolarToLunar(n);
        EXPECT_EQ(l.year, c.year);
        EXPECT_EQ(l.month, c.month);
        EXPECT_EQ(l.day, c.day);
        EXPECT_EQ(l.leap, c.leap);
        EXPECT_EQ(LunarMonthText(l.month, l.leap) + LunarDayText(l.day), QString::fromUtf16(c.text));
        EXPECT_EQ(SolarTermOfDay(c.solar.year(), c.solar.month(), c.solar.day()), c.term);
        EXPECT_EQ(LunarFestival(l.year, l.month, l.day), QString::fromUtf16(c.festival));
    }
}

// Each plain date is converted right after a leap one, so a flag left over from the call before
// would show up as a wrong true.
TEST(Lunar, LeapFlagIsWrittenByEveryConversion)
{
    EXPECT_TRUE(SolarToLunar(dayOf(2020, 5, 23)).leap);
    EXPECT_FALSE(SolarToLunar(dayOf(2021, 2, 12)).leap); // month 1 of the next year
    EXPECT_TRUE(SolarToLunar(dayOf(2023, 3, 22)).leap);
    EXPECT_FALSE(SolarToLunar(dayOf(2023, 4, 20)).leap); // month 3 after the leap month 2
}

TEST(Lunar, TellingRowsOfTheTables)
{
    struct Row {
        int year;
        quint16 bits;
        int leap;
        int leapDays;
        // Length of the whole lunar year, leap month included: 1903 has 383 days, 29 of them in
        // its leap month, leaving 354 for the twelve regular months.
        int days;
    };
    const Row rows[] = {{1901, 0x4AE0, 0, 0, 354},
                        {1903, 0x5268, 5, 29, 383},
                        {2020, 0x74A8, 4, 29, 384},
                        {2033, 0x4AE8, 11, 29, 384},
                        {2050, 0x55B0, 3, 30, 384}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.year);
        EXPECT_EQ(LunarMonthBits[r.year - 1901], r.bits);
        EXPECT_EQ(LunarLeapMonth(r.year), r.leap);
        // LunarMonthDays packs two lengths into one value: the leap month that follows the given
        // month in the upper 16 bits, the regular month in the lower 16. With no leap month,
        // r.leap is 0 and not a month to ask for.
        if (r.leap) {
            EXPECT_EQ(int(LunarMonthDays(r.year, r.leap) >> 16), r.leapDays);
        }
        EXPECT_EQ(LunarYearDays(r.year), r.days);
    }
    const quint8 leapHead[] = {0x00, 0x50, 0x04, 0x00, 0x20, 0x60, 0x05};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(LunarLeapMonths[i], leapHead[i]) << i;
    const quint8 row1901[] = {0x96, 0xB4, 0x96, 0xA6, 0x97, 0x97, 0x78, 0x79, 0x79, 0x69, 0x78, 0x77};
    // 2050: astronomical 白露 at 18:00 on 7 September (UTC+8) gives 0x88 for September.
    const quint8 row2050[] = {0xA5, 0xC3, 0xA5, 0xB5, 0xA6, 0xA6, 0x87, 0x88, 0x88, 0x78, 0x87, 0x87};
    // The term table holds twelve entries a year from 1901, so 2050 starts at 149 * 12 = 1788.
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(SolarTermDays[m], row1901[m]) << m;
        EXPECT_EQ(SolarTermDays[149 * 12 + m], row2050[m]) << m;
    }
    EXPECT_EQ(SolarTermOfDay(2050, 9, 7), 17);
    EXPECT_EQ(SolarTermOfDay(1901, 1, 6), 1);
    EXPECT_EQ(SolarTermOfDay(1901, 1, 21), 2);
}

TEST(Lunar, WholeRangeIsConsistent)
{
    int leapYears = 0;
    std::set<int> lengths;
    // 31 days of January and 18 of February; lunar 1901 therefore starts on day 49.
    qint32 total = 49; // 1901-01-01 .. 1901-02-18 belong to lunar 1900
    for (int y = 1901; y <= 2050; ++y) {
        if (LunarLeapMonth(y) != 0)
            ++leapYears;
        lengths.insert(LunarYearDays(y));
        total += LunarYearDays(y);
    }
    EXPECT_EQ(leapYears, 55);
    EXPECT_EQ(lengths, (std::set<int>{353, 354, 355, 383, 384, 385}));
    // Day numbers start at 0, so the last one is one less than the count of days. This ties the
    // summed year lengths to the range limit: an error in any single year shifts the total.
    EXPECT_EQ(total - 1, LastDay);
    // Every term falls on day 3 to 9 or 18 to 24; each month has exactly two.
    for (int y = 1901; y <= 2050; ++y)
        for (int m = 1; m <= 12; ++m) {
            int terms = 0;
            for (int d = 1; d <= QDate(y, m, 1).daysInMonth(); ++d)
                if (const int t = SolarTermOfDay(y, m, d)) {
                    ++terms;
                    EXPECT_TRUE((d >= 3 && d <= 9) || (d >= 18 && d <= 24));
                    // Terms are numbered through the solar year, two a month: 7 September gives 2
                    // * 9 - 1 = 17, and the later term of that month is 18.
                    EXPECT_EQ(t, 2 * m - (d < 15 ? 1 : 0));
                }
            // The checks above run only on days that have a term, so a month with none would pass
            // without this count.
            EXPECT_EQ(terms, 2) << y << "-" << m;
        }
}

TEST(Lunar, Texts)
{
    EXPECT_EQ(LunarYearText(1900), u"庚子年"_s);
    EXPECT_EQ(LunarYearText(1901), u"辛丑年"_s);
    EXPECT_EQ(LunarYearText(2020), u"庚子年"_s);
    EXPECT_EQ(LunarYearText(1984), u"甲子年"_s);
    std::set<QString> cycle;
    // Sixty consecutive years must have sixty different names, and 2044 then repeats 1984. In the
    // same way 1900 and 2020, two cycles apart, share a name.
    for (int y = 1984; y < 2044; ++y)
        cycle.insert(LunarYearText(y));
    EXPECT_EQ(cycle.size(), 60u);
    EXPECT_EQ(LunarYearText(2044), u"甲子年"_s);

    const std::pair<int, const char16_t *> months[] = {{1, u"正月"}, {10, u"十月"}, {11, u"十一月"}, {12, u"十二月"}};
    for (const auto &[m, text] : months)
        EXPECT_EQ(LunarMonthText(m, false), QString::fromUtf16(text));
    EXPECT_EQ(LunarMonthText(4, true), u"闰四月"_s);

    // The days sit where the wording changes: 初 up to 10, 十 from 11, 廿 from 21, with 20 and 30
    // written in full.
    const std::pair<int, const char16_t *> days[] = {{1, u"初一"},  {10, u"初十"}, {11, u"十一"}, {19, u"十九"},
                                                     {20, u"二十"}, {21, u"廿一"}, {29, u"廿九"}, {30, u"三十"}};
    for (const auto &[d, text] : days)
        EXPECT_EQ(LunarDayText(d), QString::fromUtf16(text)) << d;

    // Each name covers two hours starting at an odd one, so the first spans midnight: 23 and 0 are
    // both 子时, 1 and 2 both 丑时.
    const std::pair<int, const char16_t *> hours[] = {{23, u"子时"}, {0, u"子时"},  {1, u"丑时"},
                                                      {2, u"丑时"},  {12, u"午时"}, {22, u"亥时"}};
    for (const auto &[h, text] : hours)
        EXPECT_EQ(LunarHourText(h), QString::fromUtf16(text)) << h;
}

TEST(Lunar, FestivalsAndTheTwentyNinthRule)
{
    EXPECT_EQ(LunarFestival(2020, 1, 15), u"元宵节"_s);
    EXPECT_EQ(LunarFestival(2020, 5, 5), u"端午节"_s); // also in a leap month 5: by number alone
    EXPECT_EQ(LunarFestival(2020, 8, 15), u"中秋节"_s);
    EXPECT_EQ(LunarFestival(2020, 12, 23), u"小年"_s);
    EXPECT_EQ(LunarFestival(2020, 3, 3), u"节日"_s);
    int shortYear = 0, longYear = 0;
    // Finds a year whose month 12 has 29 days and one where it has 30, stopping once both are
    // known. The mask drops the leap month's length from the upper half.
    for (int y = 1901; y <= 2050 && (!shortYear || !longYear); ++y)
        ((LunarMonthDays(y, 12) & 0xFFFF) == 29 ? shortYear : longYear) = y;
    // The checks below need real years; 0 would mean that the search found none.
    ASSERT_TRUE(shortYear && longYear);
    EXPECT_EQ(LunarFestival(shortYear, 12, 29), u"除夕"_s);
    EXPECT_EQ(LunarFestival(longYear, 12, 29), u"节日"_s);
    EXPECT_EQ(LunarFestival(longYear, 12, 30), u"除夕"_s);
}

TEST(Lunar, DaysOutsideTheTablesGiveNoLunarTexts)
{
    // Year 0 marks a day outside the range. -1 is 1900-12-31, and LastDay + 1 is 2051-02-11.
    EXPECT_EQ(SolarToLunar(-1).year, 0);
    EXPECT_EQ(SolarToLunar(LastDay + 1).year, 0);
    EXPECT_EQ(SolarToLunar(INT_MAX).year, 0);
    EXPECT_EQ(LunarYearDays(2051), 0);
    // This day still converts to a lunar date, as the range runs to 2051-02-10, but the term table
    // ends with solar year 2050.
    EXPECT_EQ(SolarTermOfDay(2051, 1, 5), 0);
    EXPECT_EQ(SolarTermOfDay(1900, 1, 6), 0);

    LunarAreaSettings s;
    s.termShown = s.festivalShown = true;
    // The hour comes from the clock time alone, so it stays, after the separating space, when
    // year, month and day drop out. Term and festival fall back to their general words.
    for (const QDate &d : {QDate(1900, 12, 31), QDate(2051, 2, 11), QDate(9999, 1, 1)}) {
        const LunarTexts t = lunarTexts(s, QDateTime(d, QTime(12, 0)));
        EXPECT_EQ(t.dateLine, u" 午时"_s);
        EXPECT_EQ(t.term, u"节气"_s);
        EXPECT_EQ(t.festival, u"节日"_s);
    }
}

TEST(Lunar, AreaTextsFollowTheShiftedTime)
{
    LunarAreaSettings s;
    struct Case {
        QDateTime now;
        // Sign 1 adds the shift to the time, 0 subtracts it.
        int sign, h, m, sec;
        const char16_t *line;
    };
    // The first three shifts cross midnight, two of them around 29 February. In the second, 00:30
    // less an hour is 23:30 on 31 December: the hour is already 子时, but the lunar day changes only
    // at midnight.
    const Case cases[] = {
        {{QDate(2020, 2, 28), QTime(23, 30)}, 1, 1, 0, 0, u"庚子年二月初七 子时"},
        {{QDate(2020, 1, 1), QTime(0, 30)}, 0, 1, 0, 0, u"己亥年十二月初六 子时"},
        {{QDate(2000, 3, 1), QTime(10, 0)}, 0, 24, 0, 0, u"庚辰年正月廿五 巳时"},
        {{QDate(2020, 5, 23), QTime(10, 0)}, 0, 0, 0, 0, u"庚子年闰四月初一 巳时"},
    };
    for (const Case &c : cases) {
        s.diff = {c.sign, c.h, c.m, c.sec};
        EXPECT_EQ(lunarTexts(s, c.now).dateLine, QString::fromUtf16(c.line));
    }
    // With all four parts off, only the separator between date and hour is left.
    s.year = s.month = s.day = s.hour = false;
    EXPECT_EQ(lunarTexts(s, QDateTime(QDate(2020, 1, 1), QTime(1, 0))).dateLine, u" "_s);
}
