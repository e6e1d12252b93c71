/*
 * Writes dates and times in one fixed form and reads them back more leniently. The parsers match a
 * pattern first and then let QDate or QTime check the ranges; text that fails either step gives
 * nullopt, and invalid values are written as an empty string. The combined functions build on the
 * single ones and treat a date alone as midnight.
 */
#include "platform/inidates.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace IniDates {

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(u"yyyy-M-d"_s) : QString();
}

QString formatTime(const QTime &time)
{
    return time.isValid() ? time.toString(u"H:mm:ss"_s) : QString();
}

QString formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QString date = formatDate(dateTime.date());
    // Midnight is left out: 5 March 2024 0:00 becomes "2024-3-5", which parseDateTime() reads back
    // as the same moment.
    if (dateTime.time() == QTime(0, 0))
        return date;
    return date + u' ' + formatTime(dateTime.time());
}

std::optional<QDate> parseDate(const QString &text)
{
    // yyyy-M-d, yyyy/M/d, yyyy.M.d (any of the Windows short-date separators), 4-digit year first.
    static const QRegularExpression re(u"^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})\\s*$"_s);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern lets "2023-2-30" through; the calendar check refuses it here.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> parseTime(const QString &text)
{
    // H:mm:ss or H:mm, optionally followed by AM/PM (上午/下午 as Chinese Windows writes them).
    static const QRegularExpression re(
        u"^\\s*(上午|下午|AM|PM)?\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(AM|PM|上午|下午)?\\s*$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(2).toInt();
    const int min = m.captured(3).toInt();
    const int sec = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const QString half = (m.captured(1) + m.captured(5)).toUpper();
    if (!half.isEmpty()) {
        // With a half-day marker the hour must be on the 12-hour clock, so "13:00 PM" is refused.
        if (h < 1 || h > 12)
            return std::nullopt;
        const bool pm = half == u"PM"_s || half == u"下午"_s;
        // 12 counts as 0: "12:30 AM" gives 0:30, "12:30 PM" gives 12:30 and "3:00 PM" gives 15:00.
        h = (h % 12) + (pm ? 12 : 0);
    }
    const QTime t(h, min, sec);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // Only the first blank splits, so in "2024-3-5 下午 3:07" the marker stays with the time.
    const qsizetype blank = t.indexOf(u' ');
    const auto date = parseDate(blank < 0 ? t : t.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0));
    const auto time = parseTime(t.mid(blank + 1));
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

} // namespace IniDates
