#pragma once
// What the clock-family property frames hold and do, without their controls: each frame's values
// as a plain struct, the loader that fills it from an area's keys (writing nothing) and the change
// handler's work that stores every key of the area and gives the drawing settings. The frames
// move these values to and from their controls.
//
// Numbers typed into edits are kept as text, as the edits hold them; a store converts them first
// and fails on the first one that is not a whole number (badNumber names it), after writing only
// what the handler writes before its first conversion.

#include "areas/clock/clockrecords.h"
#include "areas/clock/clockrenderers.h"
#include "areas/clock/timelayout.h"

#include <QDateTime>
#include <QString>

class IniFile;

namespace ClockFrames {

struct StoreResult {
    bool ok = true;
    QString badNumber; // the text that is not a whole number
};

// ---- Time area ------------------------------------------------------------------------------

struct TimeFrame {
    bool singleLine = false;                 // RadioButton1
    bool multiLine = true;                   // RadioButton2
    QString spacing = QStringLiteral("0");   // EditTextX ("HIndex")
    QString textY = QStringLiteral("0");     // EditTextY
    QString fontName;                        // CombTextFontName
    QString fontSize = QStringLiteral("11"); // CombTextFontSize
    bool bold = false, italic = false, underline = false;
    bool alignLeft = false, alignCentre = false, alignRight = false; // ToolButton2, 1, 3
    bool swap = false;                                               // CheckBox1
    QString fixedText;                                               // TimeEdit
    int textColor = 0;                                               // CombTextFontColor
    bool dateShown = true;                                           // CheckBox2
    int dateFormat = 2;                                              // CombYMDType
    int dateColor = 0;
    QString datePattern;   // Time_dataedit
    bool weekShown = true; // CheckBWeek
    int weekFormat = 0;
    int weekColor = 0;
    bool timeShown = true; // Time_Check
    int timeFormat = 1;
    int timeColor = 0;
    QString timePattern; // Time_timeedit
    int diffSign = 0;    // CombDifferTime
    QString diffHours = QStringLiteral("0"), diffMinutes = QStringLiteral("0"), diffSeconds = QStringLiteral("0");
};

// LoadTimeArea: the frame from the keys (defaults of the loader); `frame` keeps what the keys do
// not set.
void loadTimeFrame(const IniFile &ini, const QString &section, TimeFrame &frame);

// CombTextFontNameChange: lays out, stores every key of the area and fills `draw` with the
// drawing settings (bold and right: date 10 and time 8 pixels further left than stored). The
// alignment buttons are cleaned up in `frame` (one down at most, the newly pressed one wins).
// weekday: today's weekday 0 (Sunday) to 6, for the English week sample.
StoreResult storeTimeFrame(IniFile &ini, const QString &section, TimeFrame &frame, const TextMetrics &metrics,
                           int weekday, TimeAreaSettings *draw);

// ---- Clock dial -----------------------------------------------------------------------------

struct PlateFrame {
    bool showNumerals = false; // CheckBNum
    int numeralColor = 0;
    bool showMinuteMarks = false; // CheckBFen
    int minuteMarkColor = 1;
    QString hourMarkSize = QStringLiteral("3"); // EditAllNumRad
    int hourMarkColor = 0;
    QString hourHandWidth = QStringLiteral("5"); // EditHourhandRad
    int hourHandColor = 0;
    QString minuteHandWidth = QStringLiteral("2"); // EditMinHandRad
    int minuteHandColor = 0;
    int secondHandColor = 0;
    QString text; // EditText
    bool bold = false, italic = false, underline = false;
    QString x = QStringLiteral("10"), y = QStringLiteral("10");
    int fontColor = 0;
    QString fontSize = QStringLiteral("11");
    QString fontName;
    int diffSign = 0;
    QString diffHours = QStringLiteral("0"), diffMinutes = QStringLiteral("0"), diffSeconds = QStringLiteral("0");
};
void loadPlateFrame(const IniFile &ini, const QString &section, PlateFrame &frame);
// CombNumColorChange: hours above 24 become "24", minutes and seconds above 60 "60" (in frame);
// then draw settings and the keys "font", "platestype", "dir", "timedifference".
StoreResult storePlateFrame(IniFile &ini, const QString &section, PlateFrame &frame, PlateAreaSettings *draw);
PlateAreaSettings plateSettings(const PlateFrame &frame, bool *ok = nullptr);

// ---- Countdown ------------------------------------------------------------------------------

struct CountdownFrame {
    QDateTime targetDate; // DateTimePicker1
    QDateTime targetTime; // DateTimePicker2
    bool days = true, hours = true, minutes = false, seconds = false;
    QString countX = QStringLiteral("0"), countY = QStringLiteral("0");
    QString countSize = QStringLiteral("11");
    QString countFont;
    bool countBold = false, countItalic = false, countUnderline = false;
    int countColor = 0;
    QString fixedText; // CountdownEdit
    QString textX = QStringLiteral("0"), textY = QStringLiteral("0");
    QString textSize = QStringLiteral("11");
    QString textFont;
    bool textBold = false, textItalic = false, textUnderline = false;
    int textColor = 0;
};
void loadCountdownFrame(const IniFile &ini, const QString &section, const QDateTime &now, CountdownFrame &frame);
// CombFontNameChange: the two pickers brought together (the date of the first, the time of the
// second), then "font", "dir", "timefont", "showtype", "date", "time".
StoreResult storeCountdownFrame(IniFile &ini, const QString &section, CountdownFrame &frame,
                                CountdownAreaSettings *draw);
CountdownAreaSettings countdownSettings(const CountdownFrame &frame, bool *ok = nullptr);

// ---- Sensors --------------------------------------------------------------------------------

struct SensorFrame {
    QString fixedText;
    QString size = QStringLiteral("11");
    QString fontName;
    int color = 0;
    int format = 0;
    bool bold = false, italic = false, underline = false;
    QString correction1 = QStringLiteral("0");
    QString correction2 = QStringLiteral("1");
    int sensor = 0;
};
void loadSensorFrame(const IniFile &ini, const QString &section, SensorKind kind, const QString &noiseText,
                     SensorFrame &frame);
// The change handler: "font", "dir", "Sensor".
StoreResult storeSensorFrame(IniFile &ini, const QString &section, const SensorFrame &frame, SensorAreaSettings *draw);
SensorAreaSettings sensorSettings(const SensorFrame &frame, bool *ok = nullptr);
// EditAdjust1KeyPress: digits, ".", "%", "'", backspace and Enter pass.
bool correctionKeyPasses(QChar key);

// ---- Lunar calendar -------------------------------------------------------------------------

struct LunarFramePart {
    QString fontName;
    QString size = QStringLiteral("11");
    int color = 0;
    QString x = QStringLiteral("0"), y = QStringLiteral("0");
    bool shown = false;
    bool bold = false, italic = false, underline = false;
};
struct LunarFrame {
    QString fixedText; // TextEdit
    LunarFramePart text;
    bool year = true, month = true, day = true, hour = true;
    LunarFramePart date;
    LunarFramePart term;     // tab 节气, "Festivaltype"
    LunarFramePart festival; // tab 节日, "jieqtype"
    int diffSign = 0;
    QString diffHours = QStringLiteral("0"), diffMinutes = QStringLiteral("0"), diffSeconds = QStringLiteral("0");
};
void loadLunarFrame(const IniFile &ini, const QString &section, LunarFrame &frame);
// CombTextFontNameChange: "textfont", "dir", "datetype", "Festivaltype", "jieqtype",
// "timedifference"; each part drawn in its own tab's font.
StoreResult storeLunarFrame(IniFile &ini, const QString &section, const LunarFrame &frame, LunarAreaSettings *draw);
LunarAreaSettings lunarSettings(const LunarFrame &frame, bool *ok = nullptr);

// ---- Animation ------------------------------------------------------------------------------

struct CartoonFrame {
    QString path;  // EditCartPath
    int speed = 2; // CombCartSpeed
    bool invert = false;
    QString cartType = QStringLiteral("1"); // EditCartType
};
void loadCartoonFrame(const IniFile &ini, const QString &section, CartoonFrame &frame);
// CombCartSpeedChange (and the store of CheckBInvertClick).
void storeCartoonSettings(IniFile &ini, const QString &section, const CartoonFrame &frame);
// BitOpenCartoonClick after the path was set: "dir", "ScrWay", "CycleNum", "DelayTime".
void storeCartoonClip(IniFile &ini, const QString &section, const QString &path);

} // namespace ClockFrames
