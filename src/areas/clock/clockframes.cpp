/*
 * Moves the settings of clock-family areas between project keys, the frames' edit fields and the
 * renderers' settings. The load functions turn slash-joined records into fields, with numbers as
 * text so that edits can show them. The store functions check those texts through Numbers, return
 * the first one that fails, and otherwise write the records back and can fill a settings object
 * for redrawing. The order of fields in each written record must match what its reader expects.
 * The animation functions work without such checks and store fixed values beside the clip's own.
 */
#include "areas/clock/clockframes.h"

#include "areas/clock/cartoonclip.h"
#include "areas/clock/clockkeys.h"
#include "areas/clock/clocktime.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/integertext.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace ClockRecords;

namespace ClockFrames {

namespace {

QString flag(bool v)
{
    return v ? u"1"_s : u"0"_s;
}

// Whole numbers typed into edits, converted in order by the shared conversion; the first that
// fails is kept, and the frame shows the conversion's own message for it.
class Numbers {
public:
    // A failed text gives 0 and the conversion goes on, so a caller can convert a whole row of
    // fields and test ok() once at the end. The results must not be used before that test.
    int operator()(const QString &text)
    {
        try {
            return strToInt(text);
        } catch (const UserError &) {
            // Only the first failure is recorded; with "a" and then "b" typed, badNumber stays
            // "a".
            if (m_result.ok) {
                m_result.ok = false;
                m_result.badNumber = text;
            }
            return 0;
        }
    }
    const StoreResult &result() const { return m_result; }
    bool ok() const { return m_result.ok; }

private:
    StoreResult m_result;
};

QString readKey(const IniFile &ini, const QString &section, const QString &key, const QString &def)
{
    return ini.readString(section, key, def);
}

} // namespace

// ---- Time area ------------------------------------------------------------------------------

void loadTimeFrame(const IniFile &ini, const QString &section, TimeFrame &f)
{
    const QString checkDate = readKey(ini, section, u"CheckDate"_s, u"0"_s);
    const QString checkTime = readKey(ini, section, u"CheckTime"_s, u"0"_s);
    const QString dwCheck = readKey(ini, section, u"DWCheck"_s, u"0"_s);
    f.fixedText = readKey(ini, section, u"dir"_s, QString());

    const QString textDef = u"宋体/11/0/0/0/0/0/0"_s;
    const TimeTextFont text = readTimeTextFont(readKey(ini, section, u"textfont"_s, textDef), textDef);
    f.fontName = text.name;
    f.fontSize = QString::number(text.size);
    f.textColor = text.color;
    f.spacing = readKey(ini, section, u"HIndex"_s, u"0"_s);
    f.textY = QString::number(text.y);
    f.bold = text.bold;
    f.italic = text.italic;
    f.underline = text.underline;
    // Codes 1, 2 and 3 each set one flag. Any other code leaves all three off, which
    // storeTimeFrame writes back as 4.
    f.alignLeft = text.align == 1;
    f.alignCentre = text.align == 2;
    f.alignRight = text.align == 3;

    const QString dateDef = u"宋体/11/0/1/1/0/0/0/0"_s;
    const TimeDateType date = readTimeDateType(readKey(ini, section, u"datetype"_s, dateDef), dateDef);
    f.dateColor = date.color;
    f.dateFormat = date.format;
    // The pattern text is kept beside its index because both are stored: the index in "datetype"
    // and the pattern in "datatext1".
    f.datePattern = ClockKeys::DateFormats.value(date.format);

    const QString weekDef = u"宋体/11/0/1/64/0/0/0/0/0"_s;
    const TimeWeekType week = readTimeWeekType(readKey(ini, section, u"weektype"_s, weekDef), weekDef);
    f.weekColor = week.color;
    f.weekShown = week.shown;
    f.weekFormat = week.format;

    // Only the exact text "0" means off; a value such as "1" or "2" means on.
    f.dateShown = checkDate != u"0"_s;
    f.timeShown = checkTime != u"0"_s;
    f.singleLine = readKey(ini, section, u"Radio1Check"_s, u"0"_s) != u"0"_s;
    f.multiLine = readKey(ini, section, u"Radio2Check"_s, u"0"_s) != u"0"_s;

    const QString timeDef = u"宋体/11/0/1/32/0/0/0/0/0"_s;
    const TimeTimeType time = readTimeTimeType(readKey(ini, section, u"timetype"_s, timeDef), timeDef);
    f.timeColor = time.color;
    f.timeFormat = time.format;
    f.timePattern = ClockKeys::TimeFormats.value(time.format);

    const QString diffText = readKey(ini, section, u"timedifference"_s, u"0/0/0/0"_s);
    const TimeDifference diff = readTimeDifference(diffText);
    f.diffSign = diff.sign;
    f.diffHours = QString::number(diff.hours);
    f.diffMinutes = QString::number(diff.minutes);
    f.diffSeconds = QString::number(diff.seconds);
    f.swap = dwCheck != u"0"_s;
}

StoreResult storeTimeFrame(IniFile &ini, const QString &section, TimeFrame &f, const TextMetrics &metrics, int weekday,
                           TimeAreaSettings *draw)
{
    const QString stored = readKey(ini, section, u"textfont"_s, u"宋体/11/0/0/0/0/0/0"_s);
    // The last character of the stored record is read as its alignment code. It must be taken
    // before "textfont" is rewritten below, since it shows which button was down before the latest
    // press.
    const QChar code = stored.isEmpty() ? QChar() : stored.back();
    // These three keys are written ahead of the number check, so they reach the section even when
    // the function then returns a bad number.
    ini.writeString(section, u"CheckDate"_s, flag(f.dateShown));
    ini.writeString(section, u"CheckTime"_s, flag(f.timeShown));
    ini.writeString(section, u"DWCheck"_s, flag(f.swap));

    // At most one alignment button down: the one just pressed (not the stored one) wins.
    if (f.alignCentre && code != u'2')
        f.alignLeft = f.alignRight = false;
    // With code 1 stored and both left and centre down, the test above has already cleared left.
    // With code 2 stored and both down, that test does not apply, and this one clears centre. The
    // changes go into f, so the caller sees the buttons as settled.
    if (f.alignLeft && code != u'1')
        f.alignCentre = f.alignRight = false;
    if (f.alignRight && code != u'3')
        f.alignCentre = f.alignLeft = false;

    Numbers number;
    const int size = number(f.fontSize);
    // Braced initialisers are evaluated from left to right, so the reported number is the first
    // bad one in the order size, hours, minutes, seconds, spacing.
    TimeDifference diff{f.diffSign, number(f.diffHours), number(f.diffMinutes), number(f.diffSeconds)};
    const int s = number(f.spacing);
    if (!number.ok())
        return number.result();

    // Opened only after every number has passed, so a refused number leaves the records below as
    // they were.
    IniFile::Batch batch(ini);
    const int W = ProjectFile::areaExtent(ini, section, ProjectKeys::With, 64);
    const int H = ProjectFile::areaExtent(ini, section, ProjectKeys::Heigth, 64);

    TimeLayoutInput in;
    in.width = W;
    in.height = H;
    in.spacing = s;
    // multiLine alone decides the layout and the order of writing; singleLine is just saved in
    // "Radio1Check".
    in.singleLine = !f.multiLine;
    in.fontName = f.fontName;
    in.fontSize = size;
    in.bold = f.bold;
    in.italic = f.italic;
    in.underline = f.underline;
    in.fixedText = f.fixedText;
    in.dateShown = f.dateShown;
    in.datePattern = f.datePattern;
    in.weekShown = f.weekShown;
    // Format 2 is measured with the name of the weekday passed in, the other formats with their
    // fixed sample text.
    in.weekSample = f.weekFormat == 2 ? ClockTime::weekName(weekday, 2) : ClockKeys::WeekFormats.value(f.weekFormat);
    in.timeShown = f.timeShown;
    in.timePattern = f.timePattern;
    in.swapDateWeek = f.swap;
    in.alignLeft = f.alignLeft;
    in.alignCentre = f.alignCentre;
    in.alignRight = f.alignRight;
    const TimeLayout l = layoutTimeArea(in, metrics);

    // The first button down wins, in the order left, centre, right; 4 stands for none.
    const int align = f.alignLeft ? 1 : f.alignCentre ? 2 : f.alignRight ? 3 : 4;
    // A hidden date or time stores an empty pattern, but its format index still goes into the
    // record, so the choice is there when it is shown again.
    const QString dataText = f.dateShown ? f.datePattern : QString();
    const QString timeText = f.timeShown ? f.timePattern : QString();
    // The positions in all four records come from the layout, not from the frame: textY is filled
    // on loading but not read here.
    const TimeTextFont textRec{f.fontName, size, f.textColor, l.xT, l.yT, f.bold, f.italic, f.underline, align};
    const TimeDateType dateRec{f.fontName, size, f.dateColor, l.xD, l.yD, f.dateFormat, f.bold, f.italic, f.underline};
    const TimeWeekType weekRec{f.fontName, size,     f.weekColor, l.xW,        l.yW,          f.weekShown, f.weekFormat,
                               f.bold,     f.italic, f.underline, f.alignLeft, f.alignCentre, f.alignRight};
    const TimeTimeType timeRec{f.fontName, size, f.timeColor, l.xM, l.yM, f.timeFormat, f.bold, f.italic, f.underline};

    if (!f.multiLine) {
        ini.writeString(section, u"Radio1Check"_s, flag(f.singleLine));
        ini.writeString(section, u"Radio2Check"_s, flag(f.multiLine));
    } else {
        ini.writeString(section, u"Radio2Check"_s, flag(f.multiLine));
        ini.writeString(section, u"Radio1Check"_s, flag(f.singleLine));
    }
    ini.writeString(section, u"HIndex"_s, f.spacing);
    // Both branches write the same keys. They differ in order and in the last argument of
    // writeTimeWeekType, so a key added to one belongs in the other too.
    if (!f.multiLine) {
        ini.writeString(section, u"weektype"_s, writeTimeWeekType(weekRec, true));
        ini.writeString(section, u"timetype"_s, writeTimeTimeType(timeRec));
        ini.writeString(section, u"datatime1"_s, timeText);
        ini.writeString(section, u"textfont"_s, writeTimeTextFont(textRec));
        ini.writeString(section, u"dir"_s, f.fixedText);
        ini.writeString(section, u"datetype"_s, writeTimeDateType(dateRec));
        ini.writeString(section, u"datatext1"_s, dataText);
    } else {
        ini.writeString(section, u"weektype"_s, writeTimeWeekType(weekRec, false));
        ini.writeString(section, u"datetype"_s, writeTimeDateType(dateRec));
        ini.writeString(section, u"datatext1"_s, dataText);
        ini.writeString(section, u"timetype"_s, writeTimeTimeType(timeRec));
        ini.writeString(section, u"datatime1"_s, timeText);
        ini.writeString(section, u"textfont"_s, writeTimeTextFont(textRec));
        ini.writeString(section, u"dir"_s, f.fixedText);
    }
    // The typed texts are written rather than the converted numbers, as is done for the spacing
    // above.
    ini.writeString(section, u"timedifference"_s,
                    QStringList{QString::number(f.diffSign), f.diffHours, f.diffMinutes, f.diffSeconds}.join(u'/'));
    batch.end();

    // Reached only when everything has been stored; a caller that needs no redraw passes null.
    if (draw) {
        auto part = [&](int color, int x, int y) {
            return TextPart{f.fontName, size, colorOf(color), x, y, f.bold, f.italic, f.underline};
        };
        draw->diff = diff;
        // Date and time are drawn at the layout's drawXD and drawXM, while their records hold xD
        // and xM. Week and fixed text use one position for both.
        draw->date = part(f.dateColor, l.drawXD, l.yD);
        draw->weekShown = f.weekShown;
        draw->weekType = f.weekFormat;
        draw->week = part(f.weekColor, l.xW, l.yW);
        draw->time = part(f.timeColor, l.drawXM, l.yM);
        draw->fixedText = f.fixedText;
        draw->text = part(f.textColor, l.xT, l.yT);
        draw->dateText = dataText;
        draw->timeText = timeText;
    }
    // A default StoreResult means success; Numbers relies on the same default when it looks for
    // the first failure.
    return {};
}

// ---- Clock dial -----------------------------------------------------------------------------

void loadPlateFrame(const IniFile &ini, const QString &section, PlateFrame &f)
{
    const TimeDifference diff = readTimeDifference(readKey(ini, section, u"timedifference"_s, u"0/0/0/0"_s));
    f.diffSign = diff.sign;
    f.diffHours = QString::number(diff.hours);
    f.diffMinutes = QString::number(diff.minutes);
    f.diffSeconds = QString::number(diff.seconds);
    f.text = readKey(ini, section, u"dir"_s, QString());
    // This record starts with the size and ends with the position: size, name, colour, bold,
    // italic, underline, x, y. The time area's records start with the font name, so the two are
    // not interchangeable.
    const DialFont font = readDialFont(readKey(ini, section, u"font"_s, u"11/宋体/0/0/0/0/10/10"_s));
    f.fontSize = QString::number(font.size);
    f.fontName = font.name;
    f.fontColor = font.color;
    f.bold = font.bold;
    f.italic = font.italic;
    f.underline = font.underline;
    f.x = QString::number(font.x);
    f.y = QString::number(font.y);
    // In the order storePlateFrame writes, this default hides numerals and minute marks, gives the
    // minute marks colour 1 and the other parts colour 0, and sets hour mark size 3, hour hand
    // width 5 and minute hand width 2.
    const QString styleDef = u"0/0/0/1/0/0/0/0/3/5/2"_s;
    const DialStyle st = readDialStyle(readKey(ini, section, u"platestype"_s, styleDef), styleDef);
    f.numeralColor = st.numeralColor;
    f.minuteMarkColor = st.minuteMarkColor;
    f.hourMarkColor = st.hourMarkColor;
    f.hourHandColor = st.hourHandColor;
    f.minuteHandColor = st.minuteHandColor;
    f.secondHandColor = st.secondHandColor;
    f.hourMarkSize = QString::number(st.hourMarkSize);
    f.hourHandWidth = QString::number(st.hourHandWidth);
    f.minuteHandWidth = QString::number(st.minuteHandWidth);
    f.showNumerals = st.showNumerals;
    f.showMinuteMarks = st.showMinuteMarks;
}

// Settings come back even when a number fails, with 0 used in its place; a caller that has not
// checked the fields beforehand should pass ok and test it.
PlateAreaSettings plateSettings(const PlateFrame &f, bool *ok)
{
    Numbers number;
    PlateAreaSettings s;
    s.dialText = f.text;
    s.text.color = colorOf(f.fontColor);
    s.text.x = number(f.x);
    s.text.y = number(f.y);
    s.text.size = number(f.fontSize);
    s.text.fontName = f.fontName;
    s.text.bold = f.bold;
    s.text.italic = f.italic;
    s.text.underline = f.underline;
    s.showNumerals = f.showNumerals;
    s.numeralColor = colorOf(f.numeralColor);
    s.showMinuteMarks = f.showMinuteMarks;
    s.minuteMarkColor = colorOf(f.minuteMarkColor);
    s.hourMarkColor = colorOf(f.hourMarkColor);
    // Drawn as the card data draws them: sizes and the difference held to what the frame offers.
    s.hourMarkSize = std::clamp(number(f.hourMarkSize), 0, MaxDialSize);
    s.hourHandColor = colorOf(f.hourHandColor);
    // The field is limited first and multiplied afterwards, so a width of 5 within the limit
    // becomes 50 and the result never exceeds ten times MaxDialSize.
    s.hourHandHalfWidth = std::clamp(number(f.hourHandWidth), 0, MaxDialSize) * 10;
    s.minuteHandColor = colorOf(f.minuteHandColor);
    s.minuteHandHalfWidth = std::clamp(number(f.minuteHandWidth), 0, MaxDialSize) * 10;
    s.secondHandColor = colorOf(f.secondHandColor);
    s.diff = heldTimeDifference({f.diffSign, number(f.diffHours), number(f.diffMinutes), number(f.diffSeconds)});
    if (ok)
        *ok = number.ok();
    return s;
}

StoreResult storePlateFrame(IniFile &ini, const QString &section, PlateFrame &f, PlateAreaSettings *draw)
{
    // Only the upper end is limited, and the edit's text itself is changed: 30 hours becomes "24".
    // Text that is no number counts as 0 here and stays as it is, for the check below to refuse.
    auto clamp = [](QString &text, int limit) {
        if (IniFile::toInteger(text).value_or(0) > limit)
            text = QString::number(limit);
    };
    clamp(f.diffHours, 24);
    clamp(f.diffMinutes, 60);
    clamp(f.diffSeconds, 60);
    Numbers number;
    // A trial conversion whose results are dropped. It covers every text that plateSettings
    // converts, so the call below can leave out ok, and the list's order decides which bad number
    // is reported.
    for (const QString *t : {&f.x, &f.y, &f.fontSize, &f.hourMarkSize, &f.hourHandWidth, &f.minuteHandWidth,
                             &f.diffHours, &f.diffMinutes, &f.diffSeconds})
        number(*t);
    if (!number.ok())
        return number.result();
    const PlateAreaSettings s = plateSettings(f);
    if (draw)
        *draw = s;
    IniFile::Batch batch(ini);
    // Sizes are written as typed. The limit of MaxDialSize applies to the drawing settings, so the
    // file may hold a larger number than the one drawn.
    ini.writeString(section, u"font"_s,
                    QStringList{f.fontSize, f.fontName, QString::number(f.fontColor), flag(f.bold), flag(f.italic),
                                flag(f.underline), f.x, f.y}
                        .join(u'/'));
    ini.writeString(section, u"platestype"_s,
                    QStringList{flag(f.showNumerals), QString::number(f.numeralColor), flag(f.showMinuteMarks),
                                QString::number(f.minuteMarkColor), QString::number(f.hourMarkColor),
                                QString::number(f.hourHandColor), QString::number(f.minuteHandColor),
                                QString::number(f.secondHandColor), f.hourMarkSize, f.hourHandWidth, f.minuteHandWidth}
                        .join(u'/'));
    ini.writeString(section, u"dir"_s, f.text);
    ini.writeString(section, u"timedifference"_s,
                    QStringList{QString::number(f.diffSign), f.diffHours, f.diffMinutes, f.diffSeconds}.join(u'/'));
    batch.end();
    return {};
}

// ---- Countdown ------------------------------------------------------------------------------

void loadCountdownFrame(const IniFile &ini, const QString &section, const QDateTime &now, CountdownFrame &f)
{
    f.fixedText = readKey(ini, section, u"dir"_s, QString());
    // A missing date or time falls back to the same given moment, so a new area starts with both
    // pickers on now.
    f.targetDate = ini.readDateTime(section, u"date"_s, now);
    f.targetTime = ini.readDateTime(section, u"time"_s, now);
    const CountdownFont text = readCountdownFont(readKey(ini, section, u"font"_s, u"宋体/11/0/0/0/0/0/0"_s));
    f.textFont = text.name;
    f.textSize = QString::number(text.size);
    f.textColor = text.color;
    f.textX = QString::number(text.x);
    f.textY = QString::number(text.y);
    f.textBold = text.bold;
    f.textItalic = text.italic;
    f.textUnderline = text.underline;
    const CountdownFont count = readCountdownFont(readKey(ini, section, u"timefont"_s, u"宋体/11/0/0/0/0/0/0"_s));
    f.countFont = count.name;
    f.countSize = QString::number(count.size);
    f.countColor = count.color;
    f.countX = QString::number(count.x);
    f.countY = QString::number(count.y);
    f.countBold = count.bold;
    f.countItalic = count.italic;
    f.countUnderline = count.underline;
    // The fields are days, hours, minutes and seconds; by default the first two are shown.
    const CountdownShow show = readCountdownShow(readKey(ini, section, u"showtype"_s, u"1/1/0/0"_s));
    f.days = show.days;
    f.hours = show.hours;
    f.minutes = show.minutes;
    f.seconds = show.seconds;
}

CountdownAreaSettings countdownSettings(const CountdownFrame &f, bool *ok)
{
    Numbers number;
    CountdownAreaSettings s;
    s.showDays = f.days;
    s.showHours = f.hours;
    s.showMinutes = f.minutes;
    s.showSeconds = f.seconds;
    s.targetDate = f.targetDate;
    s.targetTime = f.targetTime;
    s.fixedText = f.fixedText;
    // The initialisers run from left to right, so size, x and y are converted in that order, first
    // for the fixed text and then for the count.
    s.text = {f.textFont,      number(f.textSize), colorOf(f.textColor), number(f.textX),
              number(f.textY), f.textBold,         f.textItalic,         f.textUnderline};
    s.count = {f.countFont,      number(f.countSize), colorOf(f.countColor), number(f.countX),
               number(f.countY), f.countBold,         f.countItalic,         f.countUnderline};
    if (ok)
        *ok = number.ok();
    return s;
}

StoreResult storeCountdownFrame(IniFile &ini, const QString &section, CountdownFrame &f, CountdownAreaSettings *draw)
{
    // The pickers brought together: both hold the first's date and the second's time of day.
    const QDateTime both(f.targetDate.date(), f.targetTime.time());
    // A date picker at 1 May 08:00 and a time picker at 3 June 17:30 both become 1 May 17:30. This
    // happens before the number check, so the frame's pickers are joined even when a number is
    // refused.
    f.targetDate = f.targetTime = both;
    Numbers number;
    // Covers all six texts that countdownSettings converts, which is why the later call needs no
    // ok.
    for (const QString *t : {&f.textSize, &f.textX, &f.textY, &f.countSize, &f.countX, &f.countY})
        number(*t);
    if (!number.ok())
        return number.result();
    if (draw)
        *draw = countdownSettings(f);
    // Both font records share this layout: name, size, colour, x, y, then the three style flags.
    // The defaults in loadCountdownFrame follow it, so a change of order has to be made in both
    // places.
    auto record = [](const QString &name, const QString &size, int color, const QString &x, const QString &y, bool b,
                     bool i, bool u) {
        return QStringList{name, size, QString::number(color), x, y, flag(b), flag(i), flag(u)}.join(u'/');
    };
    IniFile::Batch batch(ini);
    ini.writeString(
        section, u"font"_s,
        record(f.textFont, f.textSize, f.textColor, f.textX, f.textY, f.textBold, f.textItalic, f.textUnderline));
    ini.writeString(section, u"dir"_s, f.fixedText);
    ini.writeString(section, u"timefont"_s,
                    record(f.countFont, f.countSize, f.countColor, f.countX, f.countY, f.countBold, f.countItalic,
                           f.countUnderline));
    ini.writeString(section, u"showtype"_s, writeCountdownShow({f.days, f.hours, f.minutes, f.seconds}));
    // The two keys receive the same full moment, although the loader reads each of them on its
    // own.
    ini.writeDateTime(section, u"date"_s, both);
    ini.writeDateTime(section, u"time"_s, both);
    batch.end();
    return {};
}

// ---- Sensors --------------------------------------------------------------------------------

namespace {

// Size 10, font name, colour 0, corrections 5 and 2, format 1, and the three style flags off. The
// corrections equal the two numbers below, so a missing record and an unreadable correction give
// the same result.
const QString SensorFontDefault = u"10/宋体/0/5/2/1/0/0/0"_s;
// What the card is sent for a correction field that is no whole number.
constexpr int SentCorrection1 = 5, SentCorrection2 = 2;

// Blanks around the number are allowed. Empty text, "1.5", "5%" and numbers too large for an int
// all fail.
bool isWholeNumber(const QString &text)
{
    bool ok = false;
    (void)text.trimmed().toInt(&ok);
    return ok;
}

// A correction as the card takes it: the field when it is a whole number, else the first of the
// fallbacks that is one, else the number the card is sent in its place.
QString correction(const QString &field, const QString &fallback, int sent)
{
    // The text is returned as typed, not rebuilt from its number. With an empty field, a fallback
    // of "7" gives "7"; with an empty fallback as well, the result is the sent number.
    if (isWholeNumber(field))
        return field;
    return isWholeNumber(fallback) ? fallback : QString::number(sent);
}

} // namespace

void loadSensorFrame(const IniFile &ini, const QString &section, SensorKind kind, const QString &noiseText,
                     SensorFrame &f)
{
    f.fixedText = readKey(ini, section, u"dir"_s, ClockKeys::sensorDefaultText(kind, noiseText));
    const SensorFont font = readSensorFont(readKey(ini, section, u"font"_s, SensorFontDefault));
    f.size = QString::number(font.size);
    f.fontName = font.name;
    f.color = font.color;
    // A correction field that is no whole number (an empty one included) shows what the card gets.
    f.correction1 = correction(font.correction1, QString(), SentCorrection1);
    // The empty fallback can never count as a whole number, so an unreadable field goes straight
    // to the sent number.
    f.correction2 = correction(font.correction2, QString(), SentCorrection2);
    f.format = font.format;
    f.bold = font.bold;
    f.italic = font.italic;
    f.underline = font.underline;
    f.sensor = ini.readInteger(section, u"Sensor"_s, 0);
}

// Takes over only what the picture needs: the corrections and the sensor number are not passed on,
// and the size is the one text that can fail.
SensorAreaSettings sensorSettings(const SensorFrame &f, bool *ok)
{
    Numbers number;
    SensorAreaSettings s;
    s.fixedText = f.fixedText;
    s.color = colorOf(f.color);
    s.fontName = f.fontName;
    s.format = f.format;
    s.size = number(f.size);
    s.bold = f.bold;
    s.italic = f.italic;
    s.underline = f.underline;
    if (ok)
        *ok = number.ok();
    return s;
}

// The frame is const, so a replaced correction goes into the file while the edit keeps what was
// typed until the frame is loaded again.
StoreResult storeSensorFrame(IniFile &ini, const QString &section, const SensorFrame &f, SensorAreaSettings *draw)
{
    Numbers number;
    number(f.size);
    if (!number.ok())
        return number.result();
    if (draw)
        *draw = sensorSettings(f);
    // A correction edit that holds no whole number (emptied to type a new one) keeps the stored
    // field: no empty or unreadable field reaches the file.
    const SensorFont stored = readSensorFont(readKey(ini, section, u"font"_s, SensorFontDefault));
    // With 5 stored and the edit emptied, 5 is written again. If the stored field is unreadable
    // too, the sent number takes its place, so a whole number is written in every case.
    const QString correction1 = correction(f.correction1, stored.correction1, SentCorrection1);
    const QString correction2 = correction(f.correction2, stored.correction2, SentCorrection2);
    IniFile::Batch batch(ini);
    ini.writeString(section, u"font"_s,
                    QStringList{f.size, f.fontName, QString::number(f.color), correction1, correction2,
                                QString::number(f.format), flag(f.bold), flag(f.italic), flag(f.underline)}
                        .join(u'/'));
    ini.writeString(section, u"dir"_s, f.fixedText);
    ini.writeInteger(section, u"Sensor"_s, f.sensor);
    batch.end();
    return {};
}

// Codes 8 and 13 are backspace and carriage return. The filter works key by key and does not
// ensure a whole number: "1.5" can be typed, and correction() then replaces it. A minus sign does
// not pass.
bool correctionKeyPasses(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == u'.' || key == u'%' || key == u'\'' || key == QChar(8) ||
           key == QChar(13);
}

// ---- Lunar calendar -------------------------------------------------------------------------

namespace {

void loadPart(const LunarPart &r, LunarFramePart &p)
{
    p.fontName = r.name;
    p.size = QString::number(r.size);
    p.color = r.color;
    p.x = QString::number(r.x);
    p.y = QString::number(r.y);
    p.shown = r.shown;
    p.bold = r.bold;
    p.italic = r.italic;
    p.underline = r.underline;
}

// Failures collect in the caller's Numbers, so one ok() test covers all the parts of a lunar area.
TextPart drawPart(const LunarFramePart &p, Numbers &number)
{
    return {p.fontName, number(p.size), colorOf(p.color), number(p.x), number(p.y), p.bold, p.italic, p.underline};
}

// The kinds share their first five and last three fields. Text adds nothing between them and has 8
// fields, Date adds the four flags of the whole frame and has 12, and Part adds its own shown flag
// and has 9.
QString storePart(LunarRecord kind, const LunarFramePart &p, const LunarFrame &f)
{
    QStringList fields{p.fontName, p.size, QString::number(p.color), p.x, p.y};
    if (kind == LunarRecord::Date)
        fields << flag(f.year) << flag(f.month) << flag(f.day) << flag(f.hour);
    else if (kind == LunarRecord::Part)
        fields << flag(p.shown);
    fields << flag(p.bold) << flag(p.italic) << flag(p.underline);
    return fields.join(u'/');
}

} // namespace

void loadLunarFrame(const IniFile &ini, const QString &section, LunarFrame &f)
{
    f.fixedText = readKey(ini, section, u"dir"_s, QString());
    loadPart(readLunarPart(LunarRecord::Text, readKey(ini, section, u"textfont"_s, LunarTextDefault), LunarTextDefault),
             f.text);
    const LunarPart date =
        readLunarPart(LunarRecord::Date, readKey(ini, section, u"datetype"_s, LunarDateDefault), LunarDateDefault);
    // The part takes the font, colour and position; the four flags for year, month, day and hour
    // belong to the frame and are copied separately.
    loadPart(date, f.date);
    f.year = date.year;
    f.month = date.month;
    f.day = date.day;
    f.hour = date.hour;
    // "Festivaltype" fills f.term and "jieqtype" fills f.festival. storeLunarFrame writes them the
    // same way round, so both functions must change together or the two parts swap on each save
    // and load.
    loadPart(
        readLunarPart(LunarRecord::Part, readKey(ini, section, u"Festivaltype"_s, LunarPartDefault), LunarPartDefault),
        f.term);
    loadPart(readLunarPart(LunarRecord::Part, readKey(ini, section, u"jieqtype"_s, LunarPartDefault), LunarPartDefault),
             f.festival);
    const TimeDifference diff = readTimeDifference(readKey(ini, section, u"timedifference"_s, u"0/0/0/0"_s));
    f.diffSign = diff.sign;
    f.diffHours = QString::number(diff.hours);
    f.diffMinutes = QString::number(diff.minutes);
    f.diffSeconds = QString::number(diff.seconds);
}

LunarAreaSettings lunarSettings(const LunarFrame &f, bool *ok)
{
    Numbers number;
    LunarAreaSettings s;
    s.diff = {f.diffSign, number(f.diffHours), number(f.diffMinutes), number(f.diffSeconds)};
    s.year = f.year;
    s.month = f.month;
    s.day = f.day;
    s.hour = f.hour;
    // One converter serves the difference and all four parts, so a single bad number anywhere
    // makes ok false.
    s.date = drawPart(f.date, number);
    s.termShown = f.term.shown;
    s.term = drawPart(f.term, number);
    s.festivalShown = f.festival.shown;
    s.festival = drawPart(f.festival, number);
    s.fixedText = f.fixedText;
    s.text = drawPart(f.text, number);
    if (ok)
        *ok = number.ok();
    return s;
}

StoreResult storeLunarFrame(IniFile &ini, const QString &section, const LunarFrame &f, LunarAreaSettings *draw)
{
    Numbers number;
    // The parts are checked in this order and the difference last, which decides the number
    // reported when several are bad. Nothing has been written yet at that point.
    for (const LunarFramePart *p : {&f.text, &f.date, &f.term, &f.festival}) {
        number(p->size);
        number(p->x);
        number(p->y);
    }
    number(f.diffHours);
    number(f.diffMinutes);
    number(f.diffSeconds);
    if (!number.ok())
        return number.result();
    // Every text that lunarSettings converts has passed by now, so ok is left out.
    if (draw)
        *draw = lunarSettings(f);
    IniFile::Batch batch(ini);
    ini.writeString(section, u"textfont"_s, storePart(LunarRecord::Text, f.text, f));
    ini.writeString(section, u"dir"_s, f.fixedText);
    ini.writeString(section, u"datetype"_s, storePart(LunarRecord::Date, f.date, f));
    ini.writeString(section, u"Festivaltype"_s, storePart(LunarRecord::Part, f.term, f));
    ini.writeString(section, u"jieqtype"_s, storePart(LunarRecord::Part, f.festival, f));
    ini.writeString(section, u"timedifference"_s,
                    QStringList{QString::number(f.diffSign), f.diffHours, f.diffMinutes, f.diffSeconds}.join(u'/'));
    batch.end();
    return {};
}

// ---- Animation ------------------------------------------------------------------------------

void loadCartoonFrame(const IniFile &ini, const QString &section, CartoonFrame &f)
{
    f.path = readKey(ini, section, u"dir"_s, QString());
    f.speed = ini.readInteger(section, u"CycleSpeed"_s, 0);
    f.invert = ini.readBool(section, u"Invert"_s, false);
    // Kept as text for the edit; storeCartoonSettings turns it into a number.
    f.cartType = readKey(ini, section, u"CartType"_s, u"1"_s);
}

// Leaves the clip's path and "DelayTime" alone, which storeCartoonClip writes. "ScrWay",
// "CycleNum" and "SleepTime" get fixed values whatever the frame holds.
void storeCartoonSettings(IniFile &ini, const QString &section, const CartoonFrame &f)
{
    IniFile::Batch batch(ini);
    ini.writeInteger(section, u"ScrWay"_s, 1);
    ini.writeInteger(section, u"CycleNum"_s, 0);
    ini.writeInteger(section, u"CycleSpeed"_s, f.speed);
    ini.writeInteger(section, u"SleepTime"_s, 0);
    ini.writeBool(section, u"Invert"_s, f.invert);
    // Text that gives no number counts as 1, and 0 or a negative number is raised to 1.
    // RenderCartoonFrames applies the same lower limit, since it divides by this value.
    ini.writeInteger(section, u"CartType"_s, std::max(1, IniFile::toInteger(f.cartType).value_or(1)));
    batch.end();
}

void storeCartoonClip(IniFile &ini, const QString &section, const QString &path)
{
    IniFile::Batch batch(ini);
    ini.writeString(section, u"dir"_s, path);
    ini.writeInteger(section, u"ScrWay"_s, 1);
    ini.writeInteger(section, u"CycleNum"_s, 0);
    // The interval comes from the clip itself: 100 for a readable GIF, the stream's own for an
    // AVI, 0 when the clip cannot be read. The path is stored in each case, and "CycleSpeed",
    // "Invert" and "CartType" keep their values.
    ini.writeString(section, u"DelayTime"_s, QString::number(Cartoon::GetCartoonSpeed(path)));
    batch.end();
}

} // namespace ClockFrames
