#pragma once
// The clock-family areas' drawing settings read straight from their keys in the project file.
// Two sets of defaults for missing keys: those of the property frames' loaders (what the tree's
// selection and a mouse edit draw) and those of the preview's one-second timer.

#include "areas/clock/clockrenderers.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class IniFile;

namespace ClockKeys {

enum class Defaults { Loader, Preview };

// The frames' format lists: the date, week and time formats by index.
extern const QStringList DateFormats; // "20Yy年Mm月Dd日", "20Yy/Mm/Dd", "20Yy.Mm.Dd", "20Yy-Mm-Dd"
extern const QStringList WeekFormats; // "星期三", "三", "Wed."
extern const QStringList TimeFormats; // "Hh时Nn分Ss秒", "Hh:Nn:Ss", "PMHh:Nn:Ss"

// Time area (type 6). Loader: one font (name, size, styles) from "textfont", the date and time
// patterns from the format lists when "CheckDate"/"CheckTime" are not "0". Preview: every part
// from its own record, the patterns from "datatext1" and "datatime1".
TimeAreaSettings timeArea(const IniFile &ini, const QString &section, Defaults defaults);
// Clock dial (type 7); hand widths x 10.
PlateAreaSettings plateArea(const IniFile &ini, const QString &section, Defaults defaults);
// Countdown (type 8): "date" and "time" default to now.
CountdownAreaSettings countdownArea(const IniFile &ini, const QString &section, const QDateTime &now);
// Sensors (types 9, 10, 12): noiseText is the noise area's default fixed text (the language's
// text of its tool button).
SensorKind sensorKind(int areaType);
SensorAreaSettings sensorArea(const IniFile &ini, const QString &section, SensorKind kind, const QString &noiseText);
QString sensorDefaultText(SensorKind kind, const QString &noiseText);
// Lunar calendar (type 13): each part in its own record's font.
LunarAreaSettings lunarArea(const IniFile &ini, const QString &section);

// The area's size from "with" and "heigth" (defaults 100 and 80).
QSize areaSize(const IniFile &ini, const QString &section);

} // namespace ClockKeys
