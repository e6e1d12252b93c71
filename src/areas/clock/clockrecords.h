#pragma once
// The stored records of the clock-family areas (time, clock dial, countdown, sensors, lunar
// calendar): one reader and one writer per key record. A record is "/"-separated text; its
// leading fields are split at "/" from the left, and some records keep their later one-character
// fields at fixed places of the rest (characters 1, 3, 5, ...), as every reader of these keys has
// always taken them. Each reader is given its default record (the defaults differ by reader);
// a field that is missing or not a number is taken from the default, field by field, so a
// damaged record still loads.

#include "platform/canvas.h"

#include <QString>

class IniFile;

namespace ClockRecords {

// ColorTable: index 0 to 5 red, green, blue, magenta, yellow, cyan; other indexes red.
WinColor colorOf(int index);

// "timedifference": sign index (0 minus, 1 plus) / hours / minutes / seconds.
struct TimeDifference {
    int sign = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool plus() const { return sign != 0; }
    bool operator==(const TimeDifference &) const = default;
};
// What the frames offer and the card's one-byte fields are meant to hold: hours 0 to 24,
// minutes and seconds 0 to 60. A read difference is held to them, so that a damaged 2147483647
// hours neither overflows the dial's arithmetic nor reaches the card as 255.
constexpr int MaxShiftHours = 24;
constexpr int MaxShiftMinutes = 60;
constexpr int MaxShiftSeconds = 60;
TimeDifference heldTimeDifference(TimeDifference d);
TimeDifference readTimeDifference(const QString &record, const QString &def = QStringLiteral("0/0/0/0"));
QString writeTimeDifference(const TimeDifference &d);

// Time area "textfont": name / size / colour / x / y / bold / italic / underline / alignment
// (1 left, 2 centre, 3 right, 4 none; 4 when the record has no ninth field). Fields 6 and on are
// single characters.
struct TimeTextFont {
    QString name;
    int size = 11;
    int color = 0;
    int x = 0;
    int y = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int align = 4;
};
TimeTextFont readTimeTextFont(const QString &record, const QString &def);
QString writeTimeTextFont(const TimeTextFont &r);

// Time area "datetype": name / size / colour / x / y / format / bold / italic / underline.
struct TimeDateType {
    QString name;
    int size = 11;
    int color = 0;
    int x = 0;
    int y = 0;
    int format = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
TimeDateType readTimeDateType(const QString &record, const QString &def);
QString writeTimeDateType(const TimeDateType &r);

// Time area "weektype": name / size / colour / x / y / shown / format / bold / italic /
// underline (10 fields, multi-line mode), and in single-line mode / left / centre / right (13).
struct TimeWeekType {
    QString name;
    int size = 11;
    int color = 0;
    int x = 0;
    int y = 0;
    bool shown = false;
    int format = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool left = false;
    bool centre = false;
    bool right = false;
};
TimeWeekType readTimeWeekType(const QString &record, const QString &def);
QString writeTimeWeekType(const TimeWeekType &r, bool singleLine);

// Time area "timetype": name / size / colour / x / y / format / 0 / bold / italic / underline.
struct TimeTimeType {
    QString name;
    int size = 11;
    int color = 0;
    int x = 0;
    int y = 0;
    int format = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
TimeTimeType readTimeTimeType(const QString &record, const QString &def);
QString writeTimeTimeType(const TimeTimeType &r);

// Clock dial "font": size / name / colour / bold / italic / underline / x / y, all split at "/".
struct DialFont {
    int size = 11;
    QString name;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int x = 10;
    int y = 10;
};
DialFont readDialFont(const QString &record, const QString &def = QStringLiteral("11/宋体/0/0/0/0/10/10"));
QString writeDialFont(const DialFont &r);

// Clock dial "platestype": eight single characters at positions 1, 3, ... 15, then three fields
// from position 17 split at "/".
struct DialStyle {
    bool showNumerals = false;
    int numeralColor = 0;
    bool showMinuteMarks = false;
    int minuteMarkColor = 0;
    int hourMarkColor = 0;
    int hourHandColor = 0;
    int minuteHandColor = 0;
    int secondHandColor = 0;
    int hourMarkSize = 3;
    int hourHandWidth = 5;
    int minuteHandWidth = 2;
};
// The dial frame offers 0 to 10 for the hour-mark size and the two hand widths; a read style is
// held to that, so that a damaged width never overflows the hand's geometry.
constexpr int MaxDialSize = 10;
DialStyle readDialStyle(const QString &record, const QString &def);
QString writeDialStyle(const DialStyle &r);

// Countdown "font" and "timefont": name / size / colour / x / y split at "/", then bold, italic,
// underline as characters 1, 3, 5 of the rest.
struct CountdownFont {
    QString name;
    int size = 11;
    int color = 0;
    int x = 0;
    int y = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
CountdownFont readCountdownFont(const QString &record, const QString &def = QStringLiteral("宋体/11/0/0/0/0/0/0"));
QString writeCountdownFont(const CountdownFont &r);

// Countdown "showtype": days / hours / minutes / seconds as characters 1, 3, 5, 7.
struct CountdownShow {
    bool days = true;
    bool hours = true;
    bool minutes = false;
    bool seconds = false;
};
CountdownShow readCountdownShow(const QString &record, const QString &def = QStringLiteral("1/1/0/0"));
QString writeCountdownShow(const CountdownShow &r);

// Sensor "font": size / name / colour / correction 1 / correction 2 / format / bold / italic /
// underline, all split at "/" (the corrections as typed).
struct SensorFont {
    int size = 10;
    QString name;
    int color = 0;
    QString correction1;
    QString correction2;
    int format = 1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
SensorFont readSensorFont(const QString &record, const QString &def = QStringLiteral("10/宋体/0/5/2/1/0/0/0"));
QString writeSensorFont(const SensorFont &r);

// Lunar records: name / size / colour / x / y split at "/", then one-character flags at every
// second character of the rest. "textfont": bold, italic, underline; "datetype": year, month,
// day, hour shown, bold, italic, underline; "Festivaltype" (solar terms) and "jieqtype"
// (festivals): shown, bold, italic, underline.
struct LunarPart {
    QString name;
    int size = 11;
    int color = 0;
    int x = 0;
    int y = 0;
    bool shown = false;
    bool year = true;
    bool month = true;
    bool day = true;
    bool hour = true;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
enum class LunarRecord { Text, Date, Part };
LunarPart readLunarPart(LunarRecord kind, const QString &record, const QString &def);
QString writeLunarPart(LunarRecord kind, const LunarPart &r);

// Defaults of the lunar keys.
inline const QString LunarTextDefault = QStringLiteral("宋体/11/0/0/0/0/0/0");
inline const QString LunarDateDefault = QStringLiteral("宋体/11/0/0/0/1/1/1/1/0/0/0");
inline const QString LunarPartDefault = QStringLiteral("宋体/11/0/0/0/0/0/0/0");

} // namespace ClockRecords
