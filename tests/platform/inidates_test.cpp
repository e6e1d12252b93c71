/*
 * Pins down date and time text in both directions: formatting gives one fixed form, with month,
 * day and hour unpadded, while parsing accepts several forms and gives an empty optional for the
 * rest.
 */
#include "platform/inidates.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(IniDates, WritesOneFixedForm)
{
    EXPECT_EQ(IniDates::formatDate(QDate(2026, 3, 7)), u"2026-3-7"_s);
    EXPECT_EQ(IniDates::formatTime(QTime(9, 5, 3)), u"9:05:03"_s);
    EXPECT_EQ(IniDates::formatDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0))), u"2026-12-31 23:59:00"_s);
    EXPECT_EQ(IniDates::formatDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), u"2026-1-2"_s); // midnight left out
}

TEST(IniDates, ReadsTheCommonWindowsForms)
{
    struct Case {
        QString text;
        QDateTime expected; // invalid: no conversion
    };
    // A date without a time reads as midnight. An afternoon marker, before or after the time, adds
    // twelve hours, so 2:05 becomes 14:05. An impossible day or hour, as in 2026-2-30 or 25:00,
    // rejects the whole text instead of rolling over.
    const QList<Case> cases = {
        {u"2026-3-7"_s, QDateTime(QDate(2026, 3, 7), QTime(0, 0))},
        {u"2026/03/07"_s, QDateTime(QDate(2026, 3, 7), QTime(0, 0))},
        {u"2026-3-7 8:30:15"_s, QDateTime(QDate(2026, 3, 7), QTime(8, 30, 15))},
        {u"2026/3/7 8:30"_s, QDateTime(QDate(2026, 3, 7), QTime(8, 30))},
        {u"2026/3/7 下午 2:05:00"_s, QDateTime(QDate(2026, 3, 7), QTime(14, 5))},
        {u"2026-3-7 2:05 PM"_s, QDateTime(QDate(2026, 3, 7), QTime(14, 5))},
        {u"2026-2-30"_s, {}},
        {u"7.3.2026"_s, {}},
        {u"abc"_s, {}},
        {QString(), {}},
        {u"2026-3-7 25:00"_s, {}},
    };
    for (const Case &c : cases) {
        const auto got = IniDates::parseDateTime(c.text);
        if (c.expected.isValid()) {
            // ASSERT ends the test here, because dereferencing an empty optional below would be
            // undefined.
            ASSERT_TRUE(got.has_value()) << c.text.toStdString();
            EXPECT_EQ(*got, c.expected) << c.text.toStdString();
        } else {
            EXPECT_FALSE(got.has_value()) << c.text.toStdString();
        }
    }
    EXPECT_EQ(IniDates::parseTime(u"0:00:00"_s), QTime(0, 0));
    EXPECT_EQ(IniDates::parseDate(u"1999/12/31"_s), QDate(1999, 12, 31));
}
