#pragma once
// The time values the clock-family areas show: the local time shifted by an area's time
// difference, the date and time patterns ("20Yy年Mm月Dd日", "Hh:Nn:Ss"), the week names and the
// countdown's count text.

#include "areas/clock/clockrecords.h"

#include <QDateTime>
#include <QString>

namespace ClockTime {

// The wall-clock time shifted by the difference, plain date-time arithmetic (any value, carries
// through days, months and years). Only the date and the time of `local` are used.
QDateTime shifted(const QDateTime &local, const ClockRecords::TimeDifference &diff);

// The first "Yy", "Mm" and "Dd" (a capital directly followed by its small letter) replaced by
// the two-digit year, month and day; other characters unchanged.
QString datePattern(const QString &pattern, const QDate &date);
// The same for "Hh", "Nn" and "Ss" (hour 00 to 23, minute, second).
QString timePattern(const QString &pattern, const QTime &time);

// Week name of weekday 0 (Sunday) to 6 in format 0 "星期日", 1 "日" or 2 "Sun."; empty for any
// other format.
QString weekName(int weekday, int format);
// Weekday 0 (Sunday) to 6 of a date.
int weekdayOf(const QDate &date);

// The countdown's count: units shown (days, hours, minutes, seconds), the first shown unit takes
// the folded value of hidden larger ones. Days come from |targetDate - now|, the rest from
// |targetTime - now|. Counts are 64-bit: they never wrap.
struct CountdownUnits {
    bool days = true;
    bool hours = true;
    bool minutes = false;
    bool seconds = false;
};
QString countdownText(const QDateTime &targetDate, const QDateTime &targetTime, const QDateTime &now,
                      const CountdownUnits &units);

} // namespace ClockTime
