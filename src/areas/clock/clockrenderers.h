#pragma once
// The renderers of the clock-family areas on the simulated screen: time, clock dial, countdown,
// temperature, humidity, noise and lunar calendar. Each draws a fresh W x H picture from a
// settings struct and a given local time (the callers pass the clock, so tests can fix it). The
// windows only find the area image and hand the picture over.

#include "areas/clock/clockrecords.h"
#include "areas/clock/lunarcalendar.h"
#include "platform/canvas.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// One text part: font, colour (a ColorTable value), position and styles.
struct TextPart {
    QString fontName;
    int size = 11;
    WinColor color = 0x0000FF;
    int x = 0;
    int y = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    FontSpec spec() const;
};

// The time area (drawn as the area's settings and layout say).
struct TimeAreaSettings {
    ClockRecords::TimeDifference diff;
    TextPart date;
    bool weekShown = false;
    int weekType = 0;
    TextPart week;
    TextPart time;
    QString fixedText;
    TextPart text;
    QString dateText; // date pattern, empty when the date is not shown
    QString timeText; // time pattern, empty when the time is not shown
};
QImage renderTimeArea(QSize size, const TimeAreaSettings &s, const QDateTime &now);

struct PlateAreaSettings {
    QString dialText;
    TextPart text;
    bool showNumerals = false; // stored, not drawn
    WinColor numeralColor = 0x0000FF;
    bool showMinuteMarks = false;
    WinColor minuteMarkColor = 0x00FF00;
    WinColor hourMarkColor = 0x0000FF;
    int hourMarkSize = 3;
    WinColor hourHandColor = 0x0000FF;
    int hourHandHalfWidth = 50; // logical units: the record's width x 10
    WinColor minuteHandColor = 0x0000FF;
    int minuteHandHalfWidth = 20;
    WinColor secondHandColor = 0x0000FF;
    ClockRecords::TimeDifference diff;
};
QImage renderPlateArea(QSize size, const PlateAreaSettings &s, const QTime &now);

struct CountdownAreaSettings {
    bool showDays = true;
    bool showHours = true;
    QDateTime targetDate;
    QDateTime targetTime;
    bool showMinutes = false;
    bool showSeconds = false;
    QString fixedText;
    TextPart text;
    TextPart count;
};
QImage renderCountdownArea(QSize size, const CountdownAreaSettings &s, const QDateTime &now);

enum class SensorKind { Temperature, Humidity, Noise };
struct SensorAreaSettings {
    QString fixedText;
    WinColor color = 0x0000FF;
    QString fontName;
    int format = 0;
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// The sample reading after the fixed text: "2.8℃" (format 0) or "2.8度", "50%RH", "2.0dB".
QString sensorSample(SensorKind kind, int format);
QImage renderSensorArea(QSize size, SensorKind kind, const SensorAreaSettings &s);

struct LunarAreaSettings {
    ClockRecords::TimeDifference diff;
    bool year = true, month = true, day = true, hour = true;
    TextPart date;
    bool termShown = false;
    TextPart term;
    bool festivalShown = false;
    TextPart festival;
    QString fixedText;
    TextPart text;
};
// The texts of a lunar area for a shifted local time; empty lunar texts outside the tables.
struct LunarTexts {
    Lunar::LunarDate date;
    QString dateLine; // year + month + day + " " + hour of the shown parts
    QString term;     // the term's name or "节气" (empty when the part is off)
    QString festival; // the festival's name or "节日" (empty when the part is off)
};
LunarTexts lunarTexts(const LunarAreaSettings &s, const QDateTime &now);
// leap (out): whether the converted day lies in a leap month (the main window's IsLeapMonth).
QImage renderLunarArea(QSize size, const LunarAreaSettings &s, const QDateTime &now, bool *leap = nullptr);
