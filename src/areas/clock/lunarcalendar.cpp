/*
 * Converts Gregorian dates to lunar ones and words the results. A date first becomes a day count
 * from 1901-01-01; the conversion then subtracts whole lunar years and months, whose lengths are
 * unpacked from bit tables, until the rest falls inside one month. Solar terms are looked up
 * directly by Gregorian year and month. The range checks stand before the table reads, and input
 * outside them gives 0, an empty date or an empty text.
 */
#include "areas/clock/lunarcalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Lunar {

const QStringList SolarTermNames = {u"小寒"_s, u"大寒"_s, u"立春"_s, u"雨水"_s, u"惊蛰"_s, u"春分"_s,
                                    u"清明"_s, u"谷雨"_s, u"立夏"_s, u"小满"_s, u"芒种"_s, u"夏至"_s,
                                    u"小暑"_s, u"大暑"_s, u"立秋"_s, u"处暑"_s, u"白露"_s, u"秋分"_s,
                                    u"寒露"_s, u"霜降"_s, u"立冬"_s, u"小雪"_s, u"大雪"_s, u"冬至"_s};
const QString HeavenlyStems = u"甲乙丙丁戊己庚辛壬癸"_s;
const QString EarthlyBranches = u"子丑寅卯辰巳午未申酉戌亥"_s;

namespace {

constexpr int kMonthStartDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool inTables(int year)
{
    return year >= FirstYear && year <= LastYear;
}

} // namespace

// Adds 365 per year, the leap days of the full years before each date, and the day within the
// year. For 1904-03-01 against 1901-01-01 that is 1095 + 61 - 1 = 1155. A month outside 1 to 12
// gives 0, the same as equal dates.
qint32 LunarDateDiff(int y1, int m1, int d1, int y2, int m2, int d2)
{
    if (m1 < 1 || m1 > 12 || m2 < 1 || m2 > 12)
        return 0;
    qint32 n = (y1 - y2) * 365;
    n += (y1 - 1) / 4 - (y2 - 1) / 4;
    n -= (y1 - 1) / 100 - (y2 - 1) / 100;
    n += (y1 - 1) / 400 - (y2 - 1) / 400;
    n += kMonthStartDays[m1 - 1] + ((isLeapYear(y1) && m1 > 2) ? 1 : 0) + d1;
    n -= kMonthStartDays[m2 - 1] + ((isLeapYear(y2) && m2 > 2) ? 1 : 0) + d2;
    return n;
}

int LunarLeapMonth(int year)
{
    if (!inTables(year))
        return 0;
    const quint8 b = LunarLeapMonths[(year - FirstYear) / 2];
    // A byte holds two years: 1903 and 1904 both use index 1, the first its high half and the
    // second its low half.
    return (year - FirstYear) % 2 == 0 ? b >> 4 : b & 0x0F;
}

quint32 LunarMonthDays(int year, int month)
{
    // LunarFestival asks for month 12 of 1900, which SolarToLunar can return and the tables lack;
    // that month has 30 days.
    if (year <= 1900)
        return 30;
    if (!inTables(year) || month < 1 || month > 12)
        return 0;
    const int leap = LunarLeapMonth(year);
    // Month 1 sits on bit 15. A leap month takes a bit of its own, so the months after it move
    // down by one: with leap month 4, month 4 is bit 12, its repeat bit 11 and month 5 bit 10.
    const int k = (leap != 0 && leap < month) ? 15 - month : 16 - month;
    const quint16 bits = LunarMonthBits[year - FirstYear];
    const quint32 low = (bits >> k) & 1 ? 30 : 29;
    quint32 high = 0;
    if (leap == month)
        high = (bits >> (k - 1)) & 1 ? 30 : 29;
    return (high << 16) | low;
}

int LunarYearDays(int year)
{
    if (!inTables(year))
        return 0;
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
        const quint32 v = LunarMonthDays(year, m);
        days += int(v & 0xFFFF) + int(v >> 16);
    }
    return days;
}

LunarDate SolarToLunar(qint32 n)
{
    LunarDate out;
    if (n < 0 || n > LastDay)
        return out;
    // Day counts 0 to 48 still belong to lunar year 1900: 0 is day 11 of month 11, 19 is day 1 of
    // month 12, and 49 starts lunar 1901.
    if (n < 49) {
        out.year = 1900;
        if (n < 19) {
            out.month = 11;
            out.day = n + 11;
        } else {
            out.month = 12;
            out.day = n - 18;
        }
        return out;
    }
    n -= 49;
    int y = FirstYear;
    while (y <= LastYear && n >= LunarYearDays(y)) {
        n -= LunarYearDays(y);
        ++y;
    }
    if (y > LastYear)
        return out;
    int m = 1;
    bool leap = false;
    const int leapMonth = LunarLeapMonth(y);
    while (m <= 12) {
        const quint32 v = LunarMonthDays(y, m);
        const qint32 len = qint32(v & 0xFFFF);
        if (n < len)
            break;
        n -= len;
        // The repeat follows its month and keeps its number, so m is not advanced for it. With 35
        // days left at a leap month 4 of 30 days, 5 remain, which is day 6 of the repeat.
        if (m == leapMonth) {
            const qint32 t = qint32(v >> 16);
            if (n < t) {
                leap = true;
                break;
            }
            n -= t;
        }
        ++m;
    }
    out.year = y;
    out.month = m;
    out.day = n + 1;
    out.leap = leap;
    return out;
}

int SolarTermOfDay(int year, int month, int day)
{
    if (!inTables(year) || month < 1 || month > 12)
        return 0;
    const quint8 b = SolarTermDays[(year - FirstYear) * 12 + month - 1];
    // Only one candidate needs testing, as the first term lies before the middle of the month and
    // the second after it. A byte with halves 9 and 5 puts them on days 6 and 20.
    const int candidate = day < 15 ? 15 - (b >> 4) : 15 + (b & 0x0F);
    if (day != candidate)
        return 0;
    return 2 * (month - 1) + 1 + (day > 15 ? 1 : 0);
}

QString LunarYearText(int year)
{
    // Year 4 begins a sixty-year cycle. For 1901 the remainders are 7 and 1, giving 辛丑. The second
    // remainder keeps the index from going negative for earlier years.
    const int stem = ((year - 4) % 10 + 10) % 10;
    const int branch = ((year - 4) % 12 + 12) % 12;
    return HeavenlyStems.mid(stem, 1) + EarthlyBranches.mid(branch, 1) + u"年"_s;
}

QString LunarMonthText(int month, bool leap)
{
    static const QString numerals = u"正二三四五六七八九十"_s;
    QString text;
    if (month >= 1 && month <= 10)
        text = numerals.mid(month - 1, 1);
    else if (month == 11)
        text = u"十一"_s;
    else if (month == 12)
        text = u"十二"_s;
    else
        return QString();
    text += u"月"_s;
    return leap ? u"闰"_s + text : text;
}

QString LunarDayText(int day)
{
    static const QString tens = u"初十廿三"_s;
    static const QString units = u"一二三四五六七八九十"_s;
    if (day < 1 || day > 30)
        return QString();
    // Day 20 reads 二十 (廿 itself means twenty; 廿十 would say it twice).
    if (day == 20)
        return u"二十"_s;
    if (day == 30)
        return u"三十"_s;
    // Subtracting 1 keeps day 10 in the first group: 初十, then 十一 for day 11 and 廿一 for day 21.
    return tens.mid((day - 1) / 10, 1) + units.mid((day - 1) % 10, 1);
}

QString LunarHourText(int hour)
{
    if (hour < 0 || hour > 23)
        return QString();
    // Double hours start at odd hours: 23 gives 12, which wraps to 0 and joins hour 0, while 1 and
    // 2 give 1.
    return EarthlyBranches.mid(((hour + 1) / 2) % 12, 1) + u"时"_s;
}

QString LunarFestival(int year, int month, int day)
{
    struct Festival {
        int month;
        int day;
        const char16_t *name;
    };
    static const Festival festivals[] = {
        {1, 1, u"春节"},    {1, 15, u"元宵节"}, {1, 25, u"填仓节"}, {2, 2, u"春龙节"},
        {5, 5, u"端午节"},  {7, 7, u"七夕节"},  {8, 15, u"中秋节"}, {9, 9, u"重阳节"},
        {10, 1, u"祭祖节"}, {12, 8, u"腊八节"}, {12, 23, u"小年"},  {12, 30, u"除夕"},
    };
    for (const Festival &f : festivals)
        if (f.month == month && f.day == day)
            return QString::fromUtf16(f.name);
    // New Year's Eve is the last day of the year, so day 29 counts only when month 12 is short.
    // The mask drops the length of a leap month.
    if (month == 12 && day == 29 && (LunarMonthDays(year, 12) & 0xFFFF) != 30)
        return u"除夕"_s;
    return u"节日"_s;
}

} // namespace Lunar
