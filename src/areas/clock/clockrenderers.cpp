/*
 * Turns settings structs and a given local time into finished pictures for the clock-family areas.
 * A renderer makes a black bitmap, returns the null image if that fails, and otherwise draws its
 * text parts in a fixed order. Hidden parts are passed on as empty strings, which the shared text
 * helper skips. The strings come from ClockTime, Lunar or the sample readings, the dial's shapes
 * from Dial. Nothing is kept between calls.
 */
#include "areas/clock/clockrenderers.h"

#include "areas/clock/clocktime.h"
#include "areas/clock/dialgeometry.h"

using namespace Qt::Literals::StringLiterals;

FontSpec TextPart::spec() const
{
    FontSpec f;
    f.name = fontName;
    f.pointSize = size;
    f.color = color;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

namespace {

constexpr WinColor Black = 0x000000;
constexpr WinColor Grey = 0x808080;

void drawPart(Canvas &canvas, const TextPart &part, const QString &text)
{
    if (text.isEmpty())
        return;
    canvas.setFont(part.spec());
    canvas.setBrushColor(Black);
    canvas.textOut(part.x, part.y, text);
}

} // namespace

QImage renderTimeArea(QSize size, const TimeAreaSettings &s, const QDateTime &now)
{
    QImage image = Canvas::makeBitmap(size.width(), size.height(), Black);
    if (image.isNull())
        return image;
    // Date and time come from the same shifted value, so a difference that crosses midnight moves
    // the date as well.
    const QDateTime t = ClockTime::shifted(now, s.diff);
    // The week name stays that of the local date: the difference does not change it.
    const int weekday = ClockTime::weekdayOf(now.date());
    Canvas canvas(image);
    drawPart(canvas, s.text, s.fixedText);
    drawPart(canvas, s.date, ClockTime::datePattern(s.dateText, t.date()));
    drawPart(canvas, s.week, s.weekShown ? ClockTime::weekName(weekday, s.weekType) : QString());
    drawPart(canvas, s.time, ClockTime::timePattern(s.timeText, t.time()));
    return image;
}

QImage renderPlateArea(QSize size, const PlateAreaSettings &s, const QTime &now)
{
    const int w = size.width(), h = size.height();
    QImage image = Canvas::makeBitmap(w, h, Black);
    if (image.isNull())
        return image;
    {
        // The block ends this Canvas before the ShapeCanvas below takes the same image, so the two
        // never hold it at once.
        Canvas canvas(image);
        drawPart(canvas, s.text, s.dialText);
    }
    ShapeCanvas shapes(image);
    shapes.setIsotropicMapping(w, h);
    // Hour marks are drawn whatever the settings say; showMinuteMarks decides only about the 48
    // marks between them.
    for (const Dial::Mark &m : Dial::marks(s.hourMarkSize)) {
        if (m.hour)
            shapes.filledEllipse(m.left, m.top, m.right, m.bottom, s.hourMarkColor);
        else if (s.showMinuteMarks)
            shapes.filledEllipse(m.left, m.top, m.right, m.bottom, s.minuteMarkColor);
    }
    const Dial::HandAngles a = Dial::handAngles(now, s.diff);
    const Dial::Hand hour = Dial::rotated(Dial::hourHand(s.hourHandHalfWidth), a.hour);
    const Dial::Hand minute = Dial::rotated(Dial::minuteHand(s.minuteHandHalfWidth), a.minute);
    const Dial::Hand second = Dial::rotated(Dial::secondHand(), a.second);
    // The hands come after the marks and the second hand comes last, so where shapes overlap the
    // later one lies on top.
    shapes.filledPolygon(hour.data(), int(hour.size()), s.hourHandColor);
    shapes.filledPolygon(minute.data(), int(minute.size()), s.minuteHandColor);
    shapes.filledPolygon(second.data(), int(second.size()), s.secondHandColor);
    return image;
}

QImage renderCountdownArea(QSize size, const CountdownAreaSettings &s, const QDateTime &now)
{
    QImage image = Canvas::makeBitmap(size.width(), size.height(), Black);
    if (image.isNull())
        return image;
    // The braces fill CountdownUnits by position: days, hours, minutes, seconds. With no flag set
    // the count is empty and is not drawn.
    const QString count = ClockTime::countdownText(s.targetDate, s.targetTime, now,
                                                   {s.showDays, s.showHours, s.showMinutes, s.showSeconds});
    Canvas canvas(image);
    drawPart(canvas, s.text, s.fixedText);
    drawPart(canvas, s.count, count);
    return image;
}

// Only temperature looks at format. The return after the switch serves values outside the
// enumerators.
QString sensorSample(SensorKind kind, int format)
{
    switch (kind) {
    case SensorKind::Temperature:
        return format == 0 ? u"2.8℃"_s : u"2.8度"_s;
    case SensorKind::Humidity:
        return u"50%RH"_s;
    case SensorKind::Noise:
        return u"2.0dB"_s;
    }
    return QString();
}

QImage renderSensorArea(QSize size, SensorKind kind, const SensorAreaSettings &s)
{
    QImage image = Canvas::makeBitmap(size.width(), size.height(), Black);
    if (image.isNull())
        return image;
    Canvas canvas(image);
    FontSpec f;
    f.name = s.fontName;
    f.pointSize = s.size;
    f.color = s.color;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    canvas.setFont(f);
    canvas.setBrushColor(Black);
    // Centres the line vertically with the font set above: in an area 32 high, a text 12 high
    // starts at y = 10. A text taller than the area gets a negative y.
    canvas.textOut(0, (size.height() - canvas.textHeight()) / 2, s.fixedText + sensorSample(kind, s.format));
    return image;
}

LunarTexts lunarTexts(const LunarAreaSettings &s, const QDateTime &now)
{
    const QDateTime t = ClockTime::shifted(now, s.diff);
    const QDate d = t.date();
    LunarTexts out;
    const qint32 n = Lunar::LunarDateDiff(d.year(), d.month(), d.day(), 1901, 1, 1);
    // Outside the tables out.date keeps year 0 and leap false, and year, month and day stay empty.
    // The hour needs no table and is still shown.
    const bool covered = n >= 0 && n <= Lunar::LastDay;
    if (covered)
        out.date = Lunar::SolarToLunar(n);
    QString year, month, day;
    if (covered) {
        if (s.year)
            year = Lunar::LunarYearText(out.date.year);
        if (s.month)
            month = Lunar::LunarMonthText(out.date.month, out.date.leap);
        if (s.day)
            day = Lunar::LunarDayText(out.date.day);
    }
    const QString hour = s.hour ? Lunar::LunarHourText(t.time().hour()) : QString();
    out.dateLine = year + month + day + u" "_s + hour;
    if (s.termShown) {
        // Term numbers start at 1, so number 6 is list index 5, 春分. On a day without a term the
        // result is 0 and the general word stands in.
        const int term = Lunar::SolarTermOfDay(d.year(), d.month(), d.day());
        out.term = term > 0 ? Lunar::SolarTermNames.at(term - 1) : u"节气"_s;
    }
    if (s.festivalShown)
        out.festival = covered ? Lunar::LunarFestival(out.date.year, out.date.month, out.date.day) : u"节日"_s;
    return out;
}

QImage renderLunarArea(QSize size, const LunarAreaSettings &s, const QDateTime &now, bool *leap)
{
    const LunarTexts texts = lunarTexts(s, now);
    // Written before the bitmap is tried, so the caller gets the flag even when the returned image
    // is null.
    if (leap)
        *leap = texts.date.leap;
    QImage image = Canvas::makeBitmap(size.width(), size.height(), Black);
    if (image.isNull())
        return image;
    Canvas canvas(image);
    drawPart(canvas, s.text, s.fixedText);
    drawPart(canvas, s.date, texts.dateLine);
    // A copy, because the settings are const. The placeholder is recognised by its text, so this
    // literal must stay equal to the one in lunarTexts, or it loses its grey.
    TextPart term = s.term;
    if (texts.term == u"节气"_s)
        term.color = Grey;
    drawPart(canvas, term, texts.term);
    // The same for the festival, whose placeholder comes from lunarTexts outside the tables and
    // from Lunar::LunarFestival inside them.
    TextPart festival = s.festival;
    if (texts.festival == u"节日"_s)
        festival.color = Grey;
    drawPart(canvas, festival, texts.festival);
    return image;
}
