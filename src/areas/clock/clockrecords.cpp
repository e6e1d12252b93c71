/*
 * Converts the "/"-separated key records to structs and back. Readers wrap the stored text and its
 * default in Fields, which splits both in the same way and answers each request from the record
 * first, then from the default. Leading fields may have any length and are found by their slashes,
 * while later ones are single characters found by position, so a reader's count of leading fields
 * and its digit numbers must match the order in which the paired writer joins them. Some values
 * are also held to a range on reading, which the writers leave to their callers.
 */
#include "areas/clock/clockrecords.h"

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace ClockRecords {

namespace {

// One record taken apart: `leading` fields split at "/" from the left, and the rest after them.
struct Split {
    QStringList fields; // only the fields the record has
    QString rest;

    // With two leading fields "a/b/1/0" gives "a" and "b" with rest "1/0"; "a" gives one field and
    // no rest; "a/" gives "a" and an empty field. With none, the whole record is the rest.
    Split(const QString &record, int leading)
    {
        QString text = record;
        // An empty record has no fields at all.
        for (int i = 0; i < leading && !record.isEmpty(); ++i) {
            if (i > 0 && text.isNull())
                break;
            const qsizetype slash = text.indexOf(u'/');
            if (slash < 0) {
                fields << text;
                text = QString();
                break;
            }
            fields << text.left(slash);
            text = text.mid(slash + 1);
            if (text.isEmpty())
                text = u""_s; // an empty field after a trailing "/" is still a field
        }
        rest = text;
    }
};

// The whole text must be a decimal int, apart from outer spaces: "12px", an empty field and
// 2147483648, which overflows, all give no value and so lead to the default.
std::optional<int> toNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Counts from 1 and steps two characters at a time, without looking at the separators. In "1/0/1"
// digit 3 is the character at offset 4. A longer field shifts the rest: in "10/1" digit 2 lands on
// the slash and gives no value.
std::optional<int> toDigit(const QString &rest, int index)
{
    const qsizetype at = 2 * qsizetype(index - 1);
    if (index < 1 || at >= rest.size())
        return std::nullopt;
    const QChar c = rest.at(at);
    if (c < u'0' || c > u'9')
        return std::nullopt;
    return c.unicode() - u'0';
}

// A record read against its default: a field the record lacks, or that is no number where a
// number belongs, comes from the default.
class Fields {
public:
    Fields(const QString &record, const QString &def, int leading) : m_rec(record, leading), m_def(def, leading) {}

    // An empty field that is present is returned as empty; only a field beyond the record's end
    // comes from the default.
    QString text(int i) const
    {
        if (i <= m_rec.fields.size())
            return m_rec.fields.at(i - 1);
        return m_def.fields.value(i - 1);
    }
    int number(int i) const
    {
        if (i <= m_rec.fields.size())
            if (auto v = toNumber(m_rec.fields.at(i - 1)))
                return *v;
        // When the default fails as well, the answer is 0, so callers never have to handle a
        // missing number.
        return toNumber(m_def.fields.value(i - 1)).value_or(0);
    }
    int digit(int j) const
    {
        if (auto v = toDigit(m_rec.rest, j))
            return *v;
        return toDigit(m_def.rest, j).value_or(0);
    }
    // Any digit from 1 to 9 is true; readers that accept only 1 compare the digit themselves.
    bool flag(int j) const { return digit(j) != 0; }
    bool hasDigit(int j) const { return toDigit(m_rec.rest, j).has_value(); }

private:
    Split m_rec;
    Split m_def;
};

// Flags must stay one character long, because many readers find them by position.
QString b(bool v)
{
    return v ? u"1"_s : u"0"_s;
}

QString n(int v)
{
    return QString::number(v);
}

// Nothing is escaped, so a "/" inside a name or a correction would shift the fields after it when
// the record is read back.
QString join(const QStringList &fields)
{
    return fields.join(u'/');
}

} // namespace

WinColor colorOf(int index)
{
    // Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
    static const WinColor table[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFFF00};
    return index >= 0 && index < 6 ? table[index] : table[0];
}

// The sign passes unchanged, since plus() takes any non-zero value. As an example, 1/99/70/-5
// becomes 1/24/60/0.
TimeDifference heldTimeDifference(TimeDifference d)
{
    d.hours = std::clamp(d.hours, 0, MaxShiftHours);
    d.minutes = std::clamp(d.minutes, 0, MaxShiftMinutes);
    d.seconds = std::clamp(d.seconds, 0, MaxShiftSeconds);
    return d;
}

TimeDifference readTimeDifference(const QString &record, const QString &def)
{
    const Fields f(record, def, 4);
    // Held after the defaults are filled in, so the limits cover a default's values too.
    return heldTimeDifference({f.number(1), f.number(2), f.number(3), f.number(4)});
}

QString writeTimeDifference(const TimeDifference &d)
{
    return join({n(d.sign), n(d.hours), n(d.minutes), n(d.seconds)});
}

TimeTextFont readTimeTextFont(const QString &record, const QString &def)
{
    // The flags count from the sixth field: "宋体/11/2/3/4/1/0/1/2" leaves "1/0/1/2", which is bold,
    // not italic, underlined, alignment 2.
    const Fields f(record, def, 5);
    TimeTextFont r;
    r.name = f.text(1);
    r.size = f.number(2);
    r.color = f.number(3);
    r.x = f.number(4);
    r.y = f.number(5);
    r.bold = f.flag(1);
    r.italic = f.flag(2);
    r.underline = f.flag(3);
    // A record without its ninth field has no alignment (4), whatever the default holds.
    const Split own(record, 5);
    r.align = toDigit(own.rest, 4).value_or(4);
    return r;
}

QString writeTimeTextFont(const TimeTextFont &r)
{
    return join({r.name, n(r.size), n(r.color), n(r.x), n(r.y), b(r.bold), b(r.italic), b(r.underline), n(r.align)});
}

TimeDateType readTimeDateType(const QString &record, const QString &def)
{
    const Fields f(record, def, 5);
    TimeDateType r;
    r.name = f.text(1);
    r.size = f.number(2);
    r.color = f.number(3);
    r.x = f.number(4);
    r.y = f.number(5);
    // The format comes before the styles here, so bold is digit 2, not digit 1 as in "textfont".
    r.format = f.digit(1);
    r.bold = f.flag(2);
    r.italic = f.flag(3);
    r.underline = f.flag(4);
    return r;
}

QString writeTimeDateType(const TimeDateType &r)
{
    return join({r.name, n(r.size), n(r.color), n(r.x), n(r.y), n(r.format), b(r.bold), b(r.italic), b(r.underline)});
}

TimeWeekType readTimeWeekType(const QString &record, const QString &def)
{
    const Fields f(record, def, 5);
    TimeWeekType r;
    r.name = f.text(1);
    r.size = f.number(2);
    r.color = f.number(3);
    r.x = f.number(4);
    r.y = f.number(5);
    r.shown = f.flag(1);
    r.format = f.digit(2);
    r.bold = f.flag(3);
    r.italic = f.flag(4);
    r.underline = f.flag(5);
    // A ten-field record ends before these three, so they come from the default; if that has ten
    // fields as well, all three are false.
    r.left = f.flag(6);
    r.centre = f.flag(7);
    r.right = f.flag(8);
    return r;
}

QString writeTimeWeekType(const TimeWeekType &r, bool singleLine)
{
    QStringList fields{r.name,     n(r.size),   n(r.color), n(r.x),      n(r.y),
                       b(r.shown), n(r.format), b(r.bold),  b(r.italic), b(r.underline)};
    // The reader does not need to be told the mode: leaving these fields out is what marks the
    // multi-line form.
    if (singleLine)
        fields << b(r.left) << b(r.centre) << b(r.right);
    return join(fields);
}

TimeTimeType readTimeTimeType(const QString &record, const QString &def)
{
    const Fields f(record, def, 5);
    TimeTimeType r;
    r.name = f.text(1);
    r.size = f.number(2);
    r.color = f.number(3);
    r.x = f.number(4);
    r.y = f.number(5);
    r.format = f.digit(1);
    // Digit 2 is skipped, as the writer puts a constant 0 there: the rest "2/0/1/0/0" is format 2
    // and bold.
    r.bold = f.flag(3);
    r.italic = f.flag(4);
    r.underline = f.flag(5);
    return r;
}

QString writeTimeTimeType(const TimeTimeType &r)
{
    // The constant "0" keeps the styles at digits 3 to 5, where the reader looks for them.
    return join(
        {r.name, n(r.size), n(r.color), n(r.x), n(r.y), n(r.format), u"0"_s, b(r.bold), b(r.italic), b(r.underline)});
}

DialFont readDialFont(const QString &record, const QString &def)
{
    // All eight fields are split at slashes because x and y come last and may have several digits,
    // which fixed positions could not hold.
    const Fields f(record, def, 8);
    DialFont r;
    r.size = f.number(1);
    r.name = f.text(2);
    r.color = f.number(3);
    r.bold = f.number(4) != 0;
    r.italic = f.number(5) != 0;
    r.underline = f.number(6) != 0;
    r.x = f.number(7);
    r.y = f.number(8);
    return r;
}

QString writeDialFont(const DialFont &r)
{
    return join({n(r.size), r.name, n(r.color), b(r.bold), b(r.italic), b(r.underline), n(r.x), n(r.y)});
}

DialStyle readDialStyle(const QString &record, const QString &def)
{
    // Characters 1, 3, ... 15 are the rest of a record split into no leading fields.
    const Fields chars(record, def, 0);
    DialStyle r;
    r.showNumerals = chars.flag(1);
    r.numeralColor = chars.digit(2);
    r.showMinuteMarks = chars.flag(3);
    r.minuteMarkColor = chars.digit(4);
    r.hourMarkColor = chars.digit(5);
    r.hourHandColor = chars.digit(6);
    r.minuteHandColor = chars.digit(7);
    r.secondHandColor = chars.digit(8);
    // Eight characters, each with its slash, take up offsets 0 to 15, so the sizes start at 16.
    // They are split at slashes because 10 needs two characters: "1/0/1/1/0/1/2/0/10/5/2" leaves
    // "10/5/2". A shorter record leaves nothing, and all three come from the default.
    const Fields tail(record.mid(16), def.mid(16), 3);
    r.hourMarkSize = std::clamp(tail.number(1), 0, MaxDialSize);
    r.hourHandWidth = std::clamp(tail.number(2), 0, MaxDialSize);
    r.minuteHandWidth = std::clamp(tail.number(3), 0, MaxDialSize);
    return r;
}

QString writeDialStyle(const DialStyle &r)
{
    // The colour indexes must be single digits, or everything after them moves off the positions
    // the reader uses.
    return join({b(r.showNumerals), n(r.numeralColor), b(r.showMinuteMarks), n(r.minuteMarkColor), n(r.hourMarkColor),
                 n(r.hourHandColor), n(r.minuteHandColor), n(r.secondHandColor), n(r.hourMarkSize), n(r.hourHandWidth),
                 n(r.minuteHandWidth)});
}

CountdownFont readCountdownFont(const QString &record, const QString &def)
{
    const Fields f(record, def, 5);
    CountdownFont r;
    r.name = f.text(1);
    r.size = f.number(2);
    r.color = f.number(3);
    r.x = f.number(4);
    r.y = f.number(5);
    r.bold = f.flag(1);
    r.italic = f.flag(2);
    r.underline = f.flag(3);
    return r;
}

QString writeCountdownFont(const CountdownFont &r)
{
    return join({r.name, n(r.size), n(r.color), n(r.x), n(r.y), b(r.bold), b(r.italic), b(r.underline)});
}

CountdownShow readCountdownShow(const QString &record, const QString &def)
{
    // Each place falls back by itself: the record "0" turns days off, but hours, beyond its end,
    // take the default's 1 and stay on.
    const Fields f(record, def, 0);
    return {f.flag(1), f.flag(2), f.flag(3), f.flag(4)};
}

QString writeCountdownShow(const CountdownShow &r)
{
    return join({b(r.days), b(r.hours), b(r.minutes), b(r.seconds)});
}

SensorFont readSensorFont(const QString &record, const QString &def)
{
    const Fields f(record, def, 9);
    SensorFont r;
    r.size = f.number(1);
    r.name = f.text(2);
    r.color = f.number(3);
    // Kept as text so that what was typed, even if it is no number, is written back unchanged.
    r.correction1 = f.text(4);
    r.correction2 = f.text(5);
    r.format = f.number(6);
    // Only 1 turns a style on, so a stored 2 reads as off, unlike in the dial font, where any
    // non-zero number is on.
    r.bold = f.number(7) == 1;
    r.italic = f.number(8) == 1;
    r.underline = f.number(9) == 1;
    return r;
}

QString writeSensorFont(const SensorFont &r)
{
    return join({n(r.size), r.name, n(r.color), r.correction1, r.correction2, n(r.format), b(r.bold), b(r.italic),
                 b(r.underline)});
}

LunarPart readLunarPart(LunarRecord kind, const QString &record, const QString &def)
{
    const Fields f(record, def, 5);
    LunarPart r;
    r.name = f.text(1);
    r.size = f.number(2);
    r.color = f.number(3);
    r.x = f.number(4);
    r.y = f.number(5);
    // A running index, since the kind decides how many flags come before the styles: bold is digit
    // 1 for Text, 2 for Part and 5 for Date. The order of these reads is therefore the order of
    // the record. Flags the kind lacks keep the struct's initial values.
    int j = 1;
    if (kind == LunarRecord::Date) {
        r.year = f.flag(j++);
        r.month = f.flag(j++);
        r.day = f.flag(j++);
        r.hour = f.flag(j++);
    } else if (kind == LunarRecord::Part) {
        r.shown = f.flag(j++);
    }
    // Tool buttons are down only for "1".
    r.bold = f.digit(j++) == 1;
    r.italic = f.digit(j++) == 1;
    r.underline = f.digit(j++) == 1;
    return r;
}

// The kind must be the one used for reading, as it is not stored: Text writes 8 fields, Part 9 and
// Date 12.
QString writeLunarPart(LunarRecord kind, const LunarPart &r)
{
    QStringList fields{r.name, n(r.size), n(r.color), n(r.x), n(r.y)};
    if (kind == LunarRecord::Date)
        fields << b(r.year) << b(r.month) << b(r.day) << b(r.hour);
    else if (kind == LunarRecord::Part)
        fields << b(r.shown);
    fields << b(r.bold) << b(r.italic) << b(r.underline);
    return join(fields);
}

} // namespace ClockRecords
