/*
 * Computes the shifted time and builds the texts the clock-family renderers draw. Patterns are
 * filled by replacing one letter pair after another with two-digit numbers, and the countdown
 * splits two separate time spans into units. Arithmetic between two moments is done on wall-clock
 * values relabelled as UTC. The functions keep no state apart from constant name lists.
 */
#include "areas/clock/clocktime.h"

using namespace Qt::Literals::StringLiterals;

namespace ClockTime {

QDateTime shifted(const QDateTime &local, const ClockRecords::TimeDifference &diff)
{
    // UTC as a plain calendar: no daylight-saving jumps in the arithmetic.
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    // The sign applies to the whole sum, widened to 64 bits first. Minus 1 h 30 min is -5400 s and
    // takes 00:20 on 1 March 2023 to 22:50 on 28 February.
    const qint64 secs = qint64(diff.hours) * 3600 + qint64(diff.minutes) * 60 + diff.seconds;
    return wall.addSecs(diff.plus() ? secs : -secs);
}

namespace {

QString two(int v)
{
    return u"%1"_s.arg(v, 2, 10, QChar(u'0'));
}

// Looks at the first capital only and replaces it together with its small letter; if that letter
// does not follow, the text comes back unchanged.
QString replacePair(QString text, QChar capital, const QString &value)
{
    const qsizetype at = text.indexOf(capital);
    if (at >= 0 && at + 1 < text.size() && text.at(at + 1) == capital.toLower())
        text.replace(at, 2, value);
    return text;
}

} // namespace

QString datePattern(const QString &pattern, const QDate &date)
{
    // The added 100 keeps the remainder from going negative for years below 0. The inserted values
    // are digits, so a later replacement cannot hit an earlier one.
    QString text = replacePair(pattern, u'Y', two(((date.year() % 100) + 100) % 100));
    text = replacePair(text, u'M', two(date.month()));
    return replacePair(text, u'D', two(date.day()));
}

QString timePattern(const QString &pattern, const QTime &time)
{
    QString text = replacePair(pattern, u'H', two(time.hour()));
    text = replacePair(text, u'N', two(time.minute()));
    return replacePair(text, u'S', two(time.second()));
}

QString weekName(int weekday, int format)
{
    static const QStringList full = {u"星期日"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                                     u"星期四"_s, u"星期五"_s, u"星期六"_s};
    static const QStringList one = {u"日"_s, u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s};
    static const QStringList english = {u"Sun."_s, u"Mon."_s, u"Tues."_s, u"Wed."_s, u"Thurs."_s, u"Fri."_s, u"Sat."_s};
    if (weekday < 0 || weekday > 6)
        return QString();
    switch (format) {
    case 0:
        return full.at(weekday);
    case 1:
        return one.at(weekday);
    case 2:
        return english.at(weekday);
    default:
        return QString();
    }
}

int weekdayOf(const QDate &date)
{
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the others.
    return date.dayOfWeek() % 7;
}

QString countdownText(const QDateTime &targetDate, const QDateTime &targetTime, const QDateTime &now,
                      const CountdownUnits &units)
{
    auto spanMs = [&now](const QDateTime &target) {
        // Both as wall-clock values, so a daylight-saving change does not shift the count.
        const QDateTime a(now.date(), now.time(), Qt::UTC);
        const QDateTime b(target.date(), target.time(), Qt::UTC);
        // The absolute value makes a target that has passed count upwards again.
        return std::abs(a.msecsTo(b));
    };
    const qint64 dateSpan = spanMs(targetDate);
    const qint64 timeSpan = spanMs(targetTime);
    const qint64 d = dateSpan / 86400000;
    // Whole days in timeSpan are dropped here, since days are taken from dateSpan alone.
    const qint64 h = (timeSpan / 3600000) % 24;
    const qint64 m = (timeSpan / 60000) % 60;
    const qint64 s = (timeSpan / 1000) % 60;

    auto num = [](qint64 v) { return u"%1"_s.arg(v, 2, 10, QChar(u'0')); };
    QString text;
    if (units.days) {
        text = QString::number(d) + u"天"_s;
        if (units.hours)
            text += num(h) + u"时"_s;
        if (units.minutes)
            text += num(m) + u"分"_s;
        if (units.seconds)
            text += num(s) + u"秒"_s;
    } else if (units.hours) {
        text = num(d * 24 + h) + u"时"_s;
        if (units.minutes)
            text += num(m) + u"分"_s;
        if (units.seconds)
            text += num(s) + u"秒"_s;
    } else if (units.minutes) {
        // Hidden larger units are folded in: 3 days, 2 hours and 30 minutes give 4320 + 120 + 30 =
        // 4470. In the days branch above, hidden hours are left out instead.
        text = num(d * 1440 + h * 60 + m) + u"分"_s;
        if (units.seconds)
            text += num(s) + u"秒"_s;
    } else if (units.seconds) {
        text = num(d * 86400 + h * 3600 + m * 60 + s) + u"秒"_s;
    }
    return text;
}

} // namespace ClockTime
