#pragma once
// Dates and times in INI values. One fixed form is written ("yyyy-M-d", "H:mm:ss", and the two
// joined by a blank with midnight left out); reading also takes the other common Windows forms
// ("yyyy/M/d", times with or without seconds), so files written under other locales load.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace IniDates {

QString formatDate(const QDate &date);
QString formatTime(const QTime &time);
QString formatDateTime(const QDateTime &dateTime);

std::optional<QDate> parseDate(const QString &text);
std::optional<QTime> parseTime(const QString &text);
std::optional<QDateTime> parseDateTime(const QString &text);

} // namespace IniDates
