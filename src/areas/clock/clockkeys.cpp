/*
 * Turns an area's keys in the project file into the settings its renderer draws from. The area
 * functions read each key's text with a default, have ClockRecords take the records apart, and
 * copy the fields over, with colour indexes made into colours and fonts gathered into text parts.
 * A default record serves twice: whole when the key is missing, and field by field when the stored
 * record is short or damaged. No state is kept between calls, so each call reads the ini anew.
 */
#include "areas/clock/clockkeys.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using namespace ClockRecords;

namespace ClockKeys {

// The date and time records store a one-digit index into these lists, so reordering them would
// change what existing projects show. A new format belongs at the end.
const QStringList DateFormats = {u"20Yy年Mm月Dd日"_s, u"20Yy/Mm/Dd"_s, u"20Yy.Mm.Dd"_s, u"20Yy-Mm-Dd"_s};
const QStringList WeekFormats = {u"星期三"_s, u"三"_s, u"Wed."_s};
const QStringList TimeFormats = {u"Hh时Nn分Ss秒"_s, u"Hh:Nn:Ss"_s, u"PMHh:Nn:Ss"_s};

namespace {

// Works for any record type with these eight members, which is why the time, countdown and lunar
// records keep the same member names. The record holds a colour index; the part holds the colour
// itself.
template <typename R> TextPart part(const R &r)
{
    TextPart p;
    p.fontName = r.name;
    p.size = r.size;
    p.color = colorOf(r.color);
    p.x = r.x;
    p.y = r.y;
    p.bold = r.bold;
    p.italic = r.italic;
    p.underline = r.underline;
    return p;
}

// One font for every part: the name, size and styles of the fixed text's record.
void shareFont(TextPart &p, const TextPart &font)
{
    p.fontName = font.fontName;
    p.size = font.size;
    p.bold = font.bold;
    p.italic = font.italic;
    p.underline = font.underline;
}

} // namespace

// The mode decides three things: the default records, whether the parts share one font, and which
// keys give the date and time patterns. The time difference, the fixed text and the week's shown
// flag and format are read alike in both.
TimeAreaSettings timeArea(const IniFile &ini, const QString &section, Defaults defaults)
{
    const bool preview = defaults == Defaults::Preview;
    auto read = [&](const QString &key, const QString &loader, const QString &previewDefault) {
        return ini.readString(section, key, preview ? previewDefault : loader);
    };
    const TimeTextFont text = readTimeTextFont(read(u"textfont"_s, u"宋体/11/0/0/0/0/0/0"_s, u"宋体/11/0/0/0/0/0/0"_s),
                                               u"宋体/11/0/0/0/0/0/0"_s);
    // The two modes differ in the third field, the colour index: with no "datetype" key the
    // preview draws the date with index 1, green, and the loader with index 0, red. The fifth
    // field sets the parts apart vertically: y is 1 for the date, 32 for the time and 64 for the
    // week.
    const QString dateDef = preview ? u"宋体/11/1/1/1/0/0/0/0"_s : u"宋体/11/0/1/1/0/0/0/0"_s;
    const QString weekDef = preview ? u"宋体/11/1/1/64/0/0/0/0/0"_s : u"宋体/11/0/1/64/0/0/0/0/0"_s;
    const QString timeDef = preview ? u"宋体/11/1/1/32/0/0/0/0/0"_s : u"宋体/11/0/1/32/0/0/0/0/0"_s;
    const TimeDateType date = readTimeDateType(ini.readString(section, u"datetype"_s, dateDef), dateDef);
    const TimeWeekType week = readTimeWeekType(ini.readString(section, u"weektype"_s, weekDef), weekDef);
    const TimeTimeType time = readTimeTimeType(ini.readString(section, u"timetype"_s, timeDef), timeDef);

    TimeAreaSettings s;
    s.diff = readTimeDifference(ini.readString(section, u"timedifference"_s, u"0/0/0/0"_s));
    s.text = part(text);
    s.date = part(date);
    s.week = part(week);
    s.time = part(time);
    s.weekShown = week.shown;
    s.weekType = week.format;
    s.fixedText = ini.readString(section, u"dir"_s, QString());
    // The preview takes its patterns as free text, so the format digits of "datetype" and
    // "timetype" play no part in this branch.
    if (preview) {
        s.dateText = ini.readString(section, u"datatext1"_s, u"20Yy年Mm月Dd日"_s);
        s.timeText = ini.readString(section, u"datatime1"_s, u"Hh时Nn分Ss秒"_s);
    } else {
        // The frame has one font for all parts, loaded from "textfont".
        shareFont(s.date, s.text);
        shareFont(s.week, s.text);
        shareFont(s.time, s.text);
        // Any text other than "0" counts as checked. A format digit beyond the list, such as 7
        // with four date formats, makes value() return an empty pattern instead of failing.
        if (ini.readString(section, u"CheckDate"_s, u"0"_s) != u"0"_s)
            s.dateText = DateFormats.value(date.format);
        if (ini.readString(section, u"CheckTime"_s, u"0"_s) != u"0"_s)
            s.timeText = TimeFormats.value(time.format);
    }
    return s;
}

PlateAreaSettings plateArea(const IniFile &ini, const QString &section, Defaults defaults)
{
    // The modes differ in the sixth and seventh fields, the hand colours: the preview falls back
    // to a green hour hand and a blue minute hand (1 and 2), the loader to red for both (0).
    const QString styleDef = defaults == Defaults::Preview ? u"0/0/0/1/0/1/2/0/3/5/2"_s : u"0/0/0/1/0/0/0/0/3/5/2"_s;
    const DialFont font = readDialFont(ini.readString(section, u"font"_s, u"11/宋体/0/0/0/0/10/10"_s));
    const DialStyle st = readDialStyle(ini.readString(section, u"platestype"_s, styleDef), styleDef);
    PlateAreaSettings s;
    s.dialText = ini.readString(section, u"dir"_s, QString());
    s.text = {font.name, font.size, colorOf(font.color), font.x, font.y, font.bold, font.italic, font.underline};
    s.showNumerals = st.showNumerals;
    s.numeralColor = colorOf(st.numeralColor);
    s.showMinuteMarks = st.showMinuteMarks;
    s.minuteMarkColor = colorOf(st.minuteMarkColor);
    s.hourMarkColor = colorOf(st.hourMarkColor);
    s.hourMarkSize = st.hourMarkSize;
    s.hourHandColor = colorOf(st.hourHandColor);
    // Stored widths are held to 0 to 10 by readDialStyle, so the half width stays within 0 to 100;
    // the default 5 gives 50.
    s.hourHandHalfWidth = st.hourHandWidth * 10;
    s.minuteHandColor = colorOf(st.minuteHandColor);
    s.minuteHandHalfWidth = st.minuteHandWidth * 10;
    s.secondHandColor = colorOf(st.secondHandColor);
    s.diff = readTimeDifference(ini.readString(section, u"timedifference"_s, u"0/0/0/0"_s));
    return s;
}

CountdownAreaSettings countdownArea(const IniFile &ini, const QString &section, const QDateTime &now)
{
    const CountdownFont text = readCountdownFont(ini.readString(section, u"font"_s, u"宋体/11/0/0/0/0/0/0"_s));
    const CountdownFont count = readCountdownFont(ini.readString(section, u"timefont"_s, u"宋体/11/0/0/0/0/0/0"_s));
    const CountdownShow show = readCountdownShow(ini.readString(section, u"showtype"_s, u"1/1/0/0"_s));
    CountdownAreaSettings s;
    s.showDays = show.days;
    s.showHours = show.hours;
    s.showMinutes = show.minutes;
    s.showSeconds = show.seconds;
    // Date and time are separate keys, and each falls back to the caller's now by itself, so one
    // may be stored while the other follows the clock.
    s.targetDate = ini.readDateTime(section, u"date"_s, now);
    s.targetTime = ini.readDateTime(section, u"time"_s, now);
    s.fixedText = ini.readString(section, u"dir"_s, QString());
    s.text = part(text);
    s.count = part(count);
    return s;
}

// Every type other than 10 and 12 is taken as temperature, not just 9, so callers must pass sensor
// types only.
SensorKind sensorKind(int areaType)
{
    return areaType == 10 ? SensorKind::Humidity : areaType == 12 ? SensorKind::Noise : SensorKind::Temperature;
}

QString sensorDefaultText(SensorKind kind, const QString &noiseText)
{
    switch (kind) {
    case SensorKind::Temperature:
        return u"温度："_s;
    case SensorKind::Humidity:
        return u"湿度："_s;
    case SensorKind::Noise:
        return noiseText;
    }
    return QString();
}

// The default text is used for a missing "dir" key. The record's two corrections are not part of
// the drawing settings and are left behind here.
SensorAreaSettings sensorArea(const IniFile &ini, const QString &section, SensorKind kind, const QString &noiseText)
{
    const SensorFont f = readSensorFont(ini.readString(section, u"font"_s, u"10/宋体/0/5/2/1/0/0/0"_s));
    SensorAreaSettings s;
    s.fixedText = ini.readString(section, u"dir"_s, sensorDefaultText(kind, noiseText));
    s.color = colorOf(f.color);
    s.fontName = f.name;
    s.format = f.format;
    s.size = f.size;
    s.bold = f.bold;
    s.italic = f.italic;
    s.underline = f.underline;
    return s;
}

LunarAreaSettings lunarArea(const IniFile &ini, const QString &section)
{
    const LunarPart text =
        readLunarPart(LunarRecord::Text, ini.readString(section, u"textfont"_s, LunarTextDefault), LunarTextDefault);
    const LunarPart date =
        readLunarPart(LunarRecord::Date, ini.readString(section, u"datetype"_s, LunarDateDefault), LunarDateDefault);
    // The key names run against the parts they feed: "Festivaltype" formats the solar term and
    // "jieqtype" the festival. Swapping them to match their names would exchange the two parts in
    // existing projects. The default record has its shown flag at 0, so both stay hidden until a
    // project turns them on.
    const LunarPart term = readLunarPart(
        LunarRecord::Part, ini.readString(section, u"Festivaltype"_s, LunarPartDefault), LunarPartDefault);
    const LunarPart fest =
        readLunarPart(LunarRecord::Part, ini.readString(section, u"jieqtype"_s, LunarPartDefault), LunarPartDefault);
    LunarAreaSettings s;
    s.diff = readTimeDifference(ini.readString(section, u"timedifference"_s, u"0/0/0/0"_s));
    s.year = date.year;
    s.month = date.month;
    s.day = date.day;
    s.hour = date.hour;
    s.date = part(date);
    s.termShown = term.shown;
    s.term = part(term);
    s.festivalShown = fest.shown;
    s.festival = part(fest);
    s.fixedText = ini.readString(section, u"dir"_s, QString());
    s.text = part(text);
    return s;
}

QSize areaSize(const IniFile &ini, const QString &section)
{
    return {ProjectFile::areaExtent(ini, section, ProjectKeys::With, 100),
            ProjectFile::areaExtent(ini, section, ProjectKeys::Heigth, 80)};
}

} // namespace ClockKeys
