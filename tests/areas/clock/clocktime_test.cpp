// Time values of the clock-family areas: the shifted time, patterns, week names, the countdown's
// count and the records as stored.

#include "areas/clock/clockrecords.h"
#include "areas/clock/dialgeometry.h"
#include "areas/clock/clocktime.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ClockTime;
using ClockRecords::TimeDifference;

namespace {
QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
} // namespace

// The first field of a difference is the direction: 1 adds the hours, minutes and seconds, 0
// subtracts them.
TEST(ClockTime, DifferenceIsPlainDateTimeArithmetic)
{
    struct Case {
        QDateTime now;
        TimeDifference diff;
        QDateTime expected;
    };
    // The rows cross the boundaries where carries go wrong: a year's end both ways, and February's
    // end in a leap year, a common year and the century leap year 2000. For {1, 24, 0, 40},
    // 23:59:30 on 6 May becomes 23:59:30 on 7 May, then 00:00:10 on 8 May. The last row goes back
    // 100 hours, or 4 days and 4 hours, so shifted() itself applies no limit, unlike
    // readTimeDifference().
    const Case cases[] = {
        {at(2025, 1, 1, 0, 0, 5), {0, 0, 0, 10}, at(2024, 12, 31, 23, 59, 55)},
        {at(2024, 3, 1, 0, 30, 0), {0, 1, 0, 0}, at(2024, 2, 29, 23, 30, 0)},
        {at(2023, 3, 1, 0, 30, 0), {0, 1, 0, 0}, at(2023, 2, 28, 23, 30, 0)},
        {at(2000, 3, 1, 0, 30, 0), {0, 1, 0, 0}, at(2000, 2, 29, 23, 30, 0)},
        {at(2024, 12, 31, 23, 59, 55), {1, 0, 0, 10}, at(2025, 1, 1, 0, 0, 5)},
        {at(2024, 5, 6, 10, 20, 30), {1, 24, 0, 0}, at(2024, 5, 7, 10, 20, 30)},
        // The stepwise carries once gave hour 24 and minute 60 here.
        {at(2024, 5, 6, 23, 59, 30), {1, 24, 0, 40}, at(2024, 5, 8, 0, 0, 10)},
        {at(2024, 5, 6, 10, 59, 0), {1, 0, 60, 0}, at(2024, 5, 6, 11, 59, 0)},
        {at(2024, 5, 6, 10, 59, 30), {1, 0, 0, 45}, at(2024, 5, 6, 11, 0, 15)},
        // Values above the up-downs' limits are still plain arithmetic.
        {at(2024, 5, 6, 10, 0, 0), {0, 100, 0, 0}, at(2024, 5, 2, 6, 0, 0)},
    };
    for (const Case &c : cases) {
        // Date and time are compared separately, so a failure tells whether the day or the clock
        // part is off.
        const QDateTime got = shifted(c.now, c.diff);
        EXPECT_EQ(got.date(), c.expected.date()) << c.now.toString().toStdString();
        EXPECT_EQ(got.time(), c.expected.time()) << c.now.toString().toStdString();
    }
}

TEST(ClockTime, PatternsAndWeekNames)
{
    const QDate d(2024, 3, 5);
    // The century is plain text in the pattern; Yy gives just the last two digits, and each
    // replaced part is padded to two digits.
    EXPECT_EQ(datePattern(u"20Yy年Mm月Dd日"_s, d), u"2024年03月05日"_s);
    EXPECT_EQ(datePattern(u"20Yy.Mm.Dd"_s, d), u"2024.03.05"_s);
    EXPECT_EQ(datePattern(u"20Yy/Mm/Dd"_s, d), u"2024/03/05"_s);
    // A pattern without any placeholder comes back unchanged.
    EXPECT_EQ(datePattern(u"abc"_s, d), u"abc"_s);
    EXPECT_EQ(timePattern(u"Hh:Nn:Ss"_s, QTime(9, 5, 7)), u"09:05:07"_s);
    // PM is literal text too and does not switch to a 12-hour clock: 21:30 stays 21.
    EXPECT_EQ(timePattern(u"PMHh:Nn:Ss"_s, QTime(21, 30, 0)), u"PM21:30:00"_s);
    EXPECT_EQ(timePattern(u"Hh时Nn分Ss秒"_s, QTime(0, 0, 9)), u"00时00分09秒"_s);

    // The second argument picks the form: 0 the full name, 1 the single character, 2 the English
    // abbreviation. A form outside these, such as 3, gives an empty string rather than a fallback.
    EXPECT_EQ(weekName(0, 1), u"日"_s);
    EXPECT_EQ(weekName(4, 2), u"Thurs."_s);
    EXPECT_EQ(weekName(3, 0), u"星期三"_s);
    EXPECT_EQ(weekName(3, 3), QString());
    // Days count from Sunday as 0 to Saturday as 6, while QDate::dayOfWeek() counts Monday as 1 to
    // Sunday as 7. The result can be passed straight to weekName().
    EXPECT_EQ(weekdayOf(QDate(2024, 3, 3)), 0); // a Sunday
    EXPECT_EQ(weekdayOf(QDate(2024, 3, 9)), 6);
}

// With days shown, the smaller units are plain remainders, even when a unit between them is
// hidden. With days hidden, the largest shown unit takes in everything above it: 26 hours is 24 +
// 2, 1563 minutes is 26 * 60 + 3, and 93784 seconds is 1563 * 60 + 4. Units after the first have
// two digits.
TEST(ClockTime, CountdownTextForEveryUnitCombination)
{
    const QDateTime now = at(2024, 1, 10, 12, 0, 0);
    // 1 day 2 hours 3 minutes 4 seconds before the target.
    const QDateTime target = at(2024, 1, 11, 14, 3, 4);
    // The index is a bit mask, days 8, hours 4, minutes 2 and seconds 1, so the order of the rows
    // must match the decoding in the loop below.
    const char16_t *expected[16] = {
        u"",                // none
        u"93784秒",         // s
        u"1563分",          // m
        u"1563分04秒",      // m s
        u"26时",            // h
        u"26时04秒",        // h s
        u"26时03分",        // h m
        u"26时03分04秒",    // h m s
        u"1天",             // d
        u"1天04秒",         // d s
        u"1天03分",         // d m (hours not carried into minutes)
        u"1天03分04秒",     // d m s
        u"1天02时",         // d h
        u"1天02时04秒",     // d h s
        u"1天02时03分",     // d h m
        u"1天02时03分04秒", // all
    };
    for (int bits = 0; bits < 16; ++bits) {
        const CountdownUnits u{bool(bits & 8), bool(bits & 4), bool(bits & 2), bool(bits & 1)};
        EXPECT_EQ(countdownText(target, target, now, u), QString::fromUtf16(expected[bits])) << bits;
    }
    // The span is absolute: after the target it counts up.
    EXPECT_EQ(countdownText(now, now, now.addSecs(3605), {true, true, true, true}), u"0天01时00分05秒"_s);
    // A span of zero still prints each chosen unit.
    EXPECT_EQ(countdownText(now, now, now, {true, true, false, false}), u"0天00时"_s);
    const QDateTime twoDays3h = now.addSecs(2 * 86400 + 3 * 3600);
    // Two days and three hours fold into 2 * 24 + 3 = 51 hours.
    EXPECT_EQ(countdownText(twoDays3h, twoDays3h, now, {false, true, false, false}), u"51时"_s);
    const QDateTime oneDay5m = now.addSecs(86400 + 300);
    // One day and five minutes fold into 1440 + 5, although the hours between are zero and hidden.
    EXPECT_EQ(countdownText(oneDay5m, oneDay5m, now, {false, false, true, false}), u"1445分"_s);
    // Long spans never wrap: 70,000 days and their folded seconds.
    const QDateTime far = now.addDays(70000);
    EXPECT_EQ(countdownText(far, far, now, {true, false, false, false}), u"70000天"_s);
    // 70000 * 86400 is 6,048,000,000, which is more than 32 bits can hold, so the seconds need
    // 64-bit arithmetic.
    EXPECT_EQ(countdownText(far, far, now, {false, false, false, true}), u"6048000000秒"_s);
}

TEST(ClockRecords, ReadAndWriteAsStored)
{
    using namespace ClockRecords;
    // Time records, both week forms.
    const TimeWeekType w13 = readTimeWeekType(u"宋体/12/2/31/15/1/2/1/0/1/0/1/0"_s, u"宋体/11/0/1/64/0/0/0/0/0"_s);
    EXPECT_EQ(w13.name, u"宋体"_s);
    EXPECT_EQ(w13.size, 12);
    // Records store a colour index; colorOf() turns it into the actual colour.
    EXPECT_EQ(w13.color, 2);
    EXPECT_EQ(w13.x, 31);
    EXPECT_EQ(w13.y, 15);
    EXPECT_TRUE(w13.shown);
    EXPECT_EQ(w13.format, 2);
    EXPECT_TRUE(w13.bold && !w13.italic && w13.underline && w13.centre && !w13.right);
    EXPECT_EQ(writeTimeWeekType(w13, true), u"宋体/12/2/31/15/1/2/1/0/1/0/1/0"_s);
    // The short form leaves out the last three fields, the alignment flags, and ends after
    // underline.
    EXPECT_EQ(writeTimeWeekType(w13, false), u"宋体/12/2/31/15/1/2/1/0/1"_s);

    const TimeTextFont t = readTimeTextFont(u"宋体/11/0/0/0/0/0/0"_s, u"宋体/11/0/0/0/0/0/0"_s);
    EXPECT_EQ(t.align, 4); // no ninth field: no alignment
    EXPECT_EQ(readTimeTextFont(u"黑体/9/3/-2/-4/1/0/1/2"_s, u"宋体/11/0/0/0/0/0/0"_s).align, 2);
    // Negative positions survive the round trip. The fallback may be empty here because the record
    // supplies all nine fields itself.
    EXPECT_EQ(writeTimeTextFont(readTimeTextFont(u"黑体/9/3/-2/-4/1/0/1/2"_s, u""_s)), u"黑体/9/3/-2/-4/1/0/1/2"_s);
    EXPECT_EQ(writeTimeTimeType(readTimeTimeType(u"宋体/11/0/7/30/1/0/0/1/0"_s, u""_s)), u"宋体/11/0/7/30/1/0/0/1/0"_s);
    EXPECT_EQ(writeTimeDateType(readTimeDateType(u"宋体/11/5/0/1/3/1/1/1"_s, u""_s)), u"宋体/11/5/0/1/3/1/1/1"_s);

    // Dial: two-digit fields after position 17.
    const DialStyle st = readDialStyle(u"1/2/1/3/4/5/0/1/10/10/0"_s, u"0/0/0/1/0/0/0/0/3/5/2"_s);
    // The fields alternate at first: numerals shown and their colour, minute marks shown and their
    // colour. Then come the colours of the hour marks and the hour, minute and second hands, and
    // last the three sizes.
    EXPECT_TRUE(st.showNumerals && st.showMinuteMarks);
    EXPECT_EQ(st.numeralColor, 2);
    EXPECT_EQ(st.minuteMarkColor, 3);
    EXPECT_EQ(st.hourMarkColor, 4);
    EXPECT_EQ(st.hourHandColor, 5);
    EXPECT_EQ(st.secondHandColor, 1);
    EXPECT_EQ(st.hourMarkSize, 10);
    EXPECT_EQ(st.hourHandWidth, 10);
    EXPECT_EQ(st.minuteHandWidth, 0);
    EXPECT_EQ(writeDialStyle(st), u"1/2/1/3/4/5/0/1/10/10/0"_s);
    // The dial's font record puts the size before the name, the reverse of the time records.
    const DialFont df = readDialFont(u"11/宋体/0/0/0/0/10/10"_s);
    EXPECT_EQ(df.size, 11);
    EXPECT_EQ(df.x, 10);
    EXPECT_EQ(writeDialFont(df), u"11/宋体/0/0/0/0/10/10"_s);

    // Countdown and sensors.
    EXPECT_EQ(writeCountdownFont(readCountdownFont(u"黑体/20/1/5/6/1/1/0"_s)), u"黑体/20/1/5/6/1/1/0"_s);
    const CountdownShow show = readCountdownShow(u"0/1/1/0"_s);
    EXPECT_TRUE(!show.days && show.hours && show.minutes && !show.seconds);
    const SensorFont sf = readSensorFont(u"12/宋体/2/150/1.5/-1/1/0/1"_s);
    // The corrections are kept as text, so 150 and 1.5 are written back exactly as they were read.
    EXPECT_EQ(sf.correction1, u"150"_s);
    EXPECT_EQ(sf.correction2, u"1.5"_s);
    EXPECT_EQ(sf.format, -1);
    EXPECT_EQ(writeSensorFont(sf), u"12/宋体/2/150/1.5/-1/1/0/1"_s);

    // Lunar records.
    const LunarPart date = readLunarPart(LunarRecord::Date, LunarDateDefault, LunarDateDefault);
    EXPECT_TRUE(date.year && date.month && date.day && date.hour && !date.bold);
    EXPECT_EQ(writeLunarPart(LunarRecord::Date, date), LunarDateDefault);
    // The record kind decides what the flags mean: a Date record has separate flags for year,
    // month, day and hour, while a Part record has a single shown flag before bold, italic and
    // underline.
    const LunarPart term = readLunarPart(LunarRecord::Part, u"黑体/14/4/3/20/1/0/1/0"_s, LunarPartDefault);
    EXPECT_TRUE(term.shown && !term.bold && term.italic);
    EXPECT_EQ(writeLunarPart(LunarRecord::Part, term), u"黑体/14/4/3/20/1/0/1/0"_s);
    EXPECT_EQ(writeTimeDifference(readTimeDifference(u"1/2/30/5"_s)), u"1/2/30/5"_s);
}

TEST(ClockRecords, DamagedRecordsLoadFieldByFieldFromTheDefault)
{
    using namespace ClockRecords;
    // Its values differ from zero where the test looks, so falling back to this record can be told
    // from falling back to zero.
    const QString def = u"宋体/11/0/1/64/0/0/0/0/0"_s;
    const TimeWeekType w = readTimeWeekType(u"黑体/x/3"_s, def);
    EXPECT_EQ(w.name, u"黑体"_s);
    EXPECT_EQ(w.size, 11); // not a number
    EXPECT_EQ(w.color, 3);
    EXPECT_EQ(w.x, 1); // missing
    EXPECT_EQ(w.y, 64);
    EXPECT_FALSE(w.shown);
    // A null record takes every field from the default.
    const TimeWeekType empty = readTimeWeekType(QString(), def);
    EXPECT_EQ(empty.name, u"宋体"_s);
    EXPECT_EQ(empty.y, 64);
    // The second field is unreadable and the rest are missing. The default's sixth and seventh
    // fields are 1 and 2, so the checks also catch a fallback taken from the wrong position.
    const DialStyle st = readDialStyle(u"1/x"_s, u"0/0/0/1/0/1/2/0/3/5/2"_s);
    EXPECT_TRUE(st.showNumerals);
    EXPECT_EQ(st.numeralColor, 0);
    EXPECT_EQ(st.minuteMarkColor, 1);
    EXPECT_EQ(st.minuteHandColor, 2);
    EXPECT_EQ(st.hourMarkSize, 3);
    EXPECT_EQ(st.minuteHandWidth, 2);
    // An empty, a non-numeric and a missing field each read as 0, and the valid direction before
    // them is kept.
    const TimeDifference d = readTimeDifference(u"1//abc"_s);
    EXPECT_EQ(d, (TimeDifference{1, 0, 0, 0}));
    // Numbers at the integer limits are held to what the frames offer: a dial's sizes 0 .. 10, a
    // time difference's hours 0 .. 24, minutes and seconds 0 .. 60.
    const struct {
        QString record;
        TimeDifference want;
    } shifts[] = {
        {u"1/2147483647/2147483647/2147483647"_s, {1, 24, 60, 60}},
        {u"0/-2147483648/-1/-2147483648"_s, {0, 0, 0, 0}},
        {u"1/24/60/60"_s, {1, 24, 60, 60}},
        {u"1/25/61/99999"_s, {1, 24, 60, 60}},
    };
    for (const auto &c : shifts)
        EXPECT_EQ(readTimeDifference(c.record), c.want) << c.record.toStdString();
    // 11 is the first size above the range and becomes 10; the two integer limits go to 10 and 0.
    const DialStyle huge = readDialStyle(u"0/0/0/1/0/0/0/0/2147483647/-2147483648/11"_s, u"0/0/0/1/0/0/0/0/3/5/2"_s);
    EXPECT_EQ(huge.hourMarkSize, 10);
    EXPECT_EQ(huge.hourHandWidth, 0);
    EXPECT_EQ(huge.minuteHandWidth, 10);
    // The hands' angles take the held difference: 2147483647 hours turn the hour hand as 24 do.
    const QTime t(10, 20, 30);
    // These differences are built directly and never pass through readTimeDifference(), so
    // handAngles() has to apply the same limits before it multiplies, or the extreme values would
    // overflow.
    const Dial::HandAngles held = Dial::handAngles(t, {1, 24, 60, 60});
    const Dial::HandAngles extreme = Dial::handAngles(t, {1, 2147483647, 2147483647, 2147483647});
    EXPECT_EQ(extreme.hour, held.hour);
    EXPECT_EQ(extreme.minute, held.minute);
    EXPECT_EQ(extreme.second, held.second);
    // The smallest int is spelt as a subtraction because 2147483648 alone does not fit in an int.
    // Negative amounts are held at 0, so the hour hand stands as it would with no difference.
    const Dial::HandAngles minus = Dial::handAngles(t, {0, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1});
    EXPECT_EQ(minus.hour, Dial::handAngles(t, {0, 0, 0, 0}).hour);
    EXPECT_EQ(colorOf(5), 0xFFFF00u);
    // An index of 9 has no colour of its own and gives red.
    EXPECT_EQ(colorOf(9), 0x0000FFu);
}
