/*
 * Builds the binary data of clock-like display areas. For the glyph areas, a read function turns
 * project records into a settings struct, and a make function draws the pictures and fills a
 * fixed-size header from the same font measurements, so the two agree; GlyphArea::data then packs
 * the header followed by the pictures in list order. The dial goes another way: its face and its
 * 180 hand pictures are drawn one by one, and dialFaceUnit and handUnit put a short header before
 * the packed planes. The functions share no changing state, so they can be called for any area in
 * any order.
 */
#include "senddata/clockdata.h"

#include "areas/clock/dialgeometry.h"
#include "areas/clock/lunarcalendar.h"
#include "model/projectfile.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "senddata/bitplanes.h"

#include <QPair>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace ClockRecords;

namespace ClockData {

namespace {

// A canvas on a scratch bitmap for measuring texts in one font.
class Measure {
public:
    // The canvas is built on m_image, so m_image has to stay declared before m_canvas: members are
    // initialised in declaration order.
    explicit Measure(const FontSpec &font) : m_image(Canvas::makeBitmap(1, 1, WinColors::Black)), m_canvas(m_image)
    {
        m_canvas.setFont(font);
        m_font = font;
    }
    int width(const QString &text) const { return m_canvas.textWidth(text); }
    int height() const { return m_canvas.textHeight(); }
    // The A + B width of one character when italic is on, else nothing.
    std::optional<int> ab(const QString &ch) const { return charABWidth(m_font, ch); }

private:
    QImage m_image;
    Canvas m_canvas;
    FontSpec m_font;
};

int ceilQuarter(int h, double factor)
{
    // Rounds up, so a height of 15 with factor 0.25 gives 4. The factor need not be a quarter: the
    // date cells pass one from the settings' rules.
    return int(std::ceil(h * factor));
}

// Draws text opaquely on black at (x, y); nothing on a bitmap of no size.
void drawText(QImage &image, const FontSpec &font, int x, int y, const QString &text)
{
    if (image.isNull() || text.isEmpty())
        return;
    Canvas canvas(image);
    canvas.setFont(font);
    canvas.setBrushColor(WinColors::Black);
    canvas.textOut(x, y, text);
}

// All cells share one size and keep the order of the texts. The packed data carries no index, so a
// glyph is known only by its position.
QList<QImage> cells(const FontSpec &font, const QStringList &texts, int width, int height)
{
    QList<QImage> out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out.append(drawGlyphCell(font, t, width, height));
    return out;
}

PartFont partFont(const QString &name, int size, int color, bool bold, bool italic, bool underline)
{
    return PartFont{name, size, color, bold, italic, underline};
}

// A record and the default it is read against. A missing key takes the whole default; a
// present record takes missing or damaged numeric fields from it, while a one-character field
// past the end of the record is off: the default handed on has those characters at "0".
// `leading` counts the fields split at "/"; `charsEnd` limits the characters (platestype's
// sizes after its eight characters stay numbers).
struct Record {
    QString text;
    QString def;
};
Record record(const IniFile &ini, const QString &sec, const QString &key, const QString &def, int leading,
              int charsEnd = -1)
{
    const QString text = ini.readString(sec, key, QString());
    // A key that is present but empty counts as missing, so it takes the whole default with its
    // switches unchanged.
    if (text.isEmpty())
        return {def, def};
    // Countdown's "1/1/0/0" with no leading fields becomes "0/0/0/0": a stored "1" then shows days
    // only, although a missing key shows days and hours. For platestype, charsEnd 15 covers
    // indexes 0 to 14, the eight characters, and leaves the final "3/5/2" as it is.
    QString off = def;
    qsizetype at = 0;
    for (int i = 0; i < leading && at >= 0; ++i) {
        at = off.indexOf(u'/', at);
        if (at >= 0)
            ++at;
    }
    // A default with fewer slashes than leading has no characters to switch off and is handed on
    // unchanged.
    if (at < 0)
        return {text, def};
    const qsizetype end = charsEnd < 0 ? off.size() : std::min(off.size(), at + charsEnd);
    for (qsizetype i = at; i < end; i += 2)
        if (off.at(i).isDigit())
            off[i] = u'0';
    return {text, off};
}

QString section(const IniFile &ini, const QString &sec, const QString &key, const QString &def)
{
    // Unlike record(), this hands on the default without switching its one-character fields off.
    return ini.readString(sec, key, def);
}

// Field i (1-based) of a "/"-separated record as a number, or nothing.
std::optional<int> numberOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The fields of a date or time format found by the card's scan, and the format's fixed text
// drawn on the background.
struct FormatScan {
    int flags = 0;
    // Indexed year, month, day or hour, minute, second. A field the format lacks stays at 0, so
    // flags has to be consulted to tell it from a field placed at 0.
    int x[3] = {0, 0, 0};
};

// Lays a format out from (x0, y): the fields are pairs of bytes ("Yy", "Mm", "Dd" for the date,
// "Hh", "Nn", "Ss" for the time), matched only where a character starts; widths and the day's
// advance count bytes.
FormatScan scanFormat(QImage &background, const FontSpec &font, const QString &format, int x0, int y, int advance,
                      bool date, int yearExtra = 1)
{
    static const char *const dateKeys[3] = {"Yy", "Mm", "Dd"};
    static const char *const timeKeys[3] = {"Hh", "Nn", "Ss"};
    // The date and time bits do not overlap each other or the week's 0x08, so makeTimeArea can
    // join them all in one header byte.
    static const int dateFlags[3] = {0x40, 0x20, 0x10};
    static const int timeFlags[3] = {0x04, 0x02, 0x01};
    const char *const *keys = date ? dateKeys : timeKeys;
    const int *flags = date ? dateFlags : timeFlags;

    // The layout counts bytes, in which a Chinese character takes two, so the format is scanned in
    // GBK and not as a QString.
    const QByteArray f = Gbk::encode(format);
    const int n = int(f.size());
    // The second byte of a GBK character can equal an ASCII letter. Marking where characters start
    // stops such a byte from being taken for the first letter of a field.
    std::vector<bool> starts(size_t(n) + 1, false);
    for (int i = 0; i < n;) {
        starts[size_t(i)] = true;
        i += quint8(f.at(i)) >= 0x81 && i + 1 < n ? 2 : 1;
    }
    // Bytes from..to, 1-based and inclusive.
    const auto bytes = [&](int from, int to) { return Gbk::decode(f.mid(from - 1, to - from + 1)); };
    const Measure measure(font);

    FormatScan out;
    int cur = x0;
    int seg = 1;
    // k is 1-based and stops at n - 1 because a field needs two bytes. cur is where the next fixed
    // text is drawn, and seg is the first byte not yet drawn or taken by a field.
    for (int k = 1; k <= n - 1; ++k) {
        if (!starts[size_t(k - 1)])
            continue;
        int field = -1;
        for (int i = 0; i < 3; ++i)
            if (f.at(k - 1) == keys[i][0] && f.at(k) == keys[i][1])
                field = i;
        if (field < 0)
            continue;
        if (seg <= k - 1)
            drawText(background, font, cur, y, bytes(seg, k - 1));
        int fx = 0;
        // The day is placed from the end of the previous field, the other fields from the measured
        // width of everything before them. For "Yy-Mm-Dd" with x0 = 0, advance 8 and yearExtra 1,
        // the year is at 1 and the first dash at 1 + 16 = 17. The month is at the width of "Yy-",
        // and the day is 16 + 8 pixels after the month: two digits and one dash.
        if (date && field == 2)
            fx = cur + (k - seg) * advance;
        else
            fx = x0 + (k > 1 ? measure.width(bytes(1, k - 1)) : 0) + (date && field == 0 ? yearExtra : 0);
        // A field named twice keeps its later position.
        out.x[field] = fx;
        out.flags |= flags[field];
        // Two digits take the field's place on the display, so the following text starts two
        // advances on, however wide the field's letters are.
        cur = fx + 2 * advance;
        seg = k + 2;
    }
    // Draws what follows the last field. A format without fields is drawn whole here, at x0.
    if (seg <= n)
        drawText(background, font, cur, y, bytes(seg, n));
    return out;
}

// The italic cell width: the A + B width of ch, or the text width of fallbackText plus the
// ceiling of h x factor when the font has no glyph for it.
int italicWidth(const Measure &m, const QString &ch, const QString &fallbackText, int h, double factor)
{
    if (const std::optional<int> ab = m.ab(ch))
        return *ab;
    return m.width(fallbackText) + ceilQuarter(h, factor);
}

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// ceiling(a / b) for b > 0.
qint64 ceilDiv(qint64 a, qint64 b)
{
    // Integer division truncates towards zero, which is already the ceiling for a negative
    // quotient; only a positive remainder needs the extra step. 7 / 2 gives 4 and -7 / 2 gives -3.
    qint64 q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return q;
}

int larger(int u, int v)
{
    // Compares distances from 0 but returns the signed value: -30 and 20 give -30. Equal distances
    // give v.
    return std::abs(u) > std::abs(v) ? u : v;
}

} // namespace

// ---------------------------------------------------------------------------------------------

PackParams packParamsOf(const IniFile &ini, int s)
{
    // Reads the same keys and defaults as PackBitmap. It does not set pack.kept, which overrides
    // the colour mode in planesOf when it has a value.
    const QString scr = u"Scr"_s + QString::number(s);
    PackParams pack;
    pack.threshold = ini.readInteger(scr, u"ColorAdjust"_s, 32);
    pack.colorMode = ini.readInteger(scr, u"ScrColor"_s, 1);
    return pack;
}

QByteArray planesOf(const QImage &image, int width, int height, const PackParams &pack)
{
    if (width < 1 || height < 1 || image.isNull())
        return {};
    const BitPlanes planes = packImage(image, width, height, pack.threshold, pack.kept ? *pack.kept : planesKeptOf(pack.colorMode));
    // The planes follow each other whole, and a dropped plane adds nothing. A 16 x 16 picture
    // takes 32 bytes with red only and 64 with red and green.
    return planes.PlaneR + planes.PlaneG + planes.PlaneB;
}

// The high byte goes first: 300 is stored as 1, 44. Both positions must already exist, which is
// why the headers are created at full length before they are filled.
void put16(QByteArray &bytes, int at, int value)
{
    bytes[at] = char(quint8((value / 256) & 0xFF));
    bytes[at + 1] = char(quint8((value % 256) & 0xFF));
}

WinColor glyphColor(int index)
{
    // Index 2 gets green at 128 instead of its table colour. Packing only asks whether a channel
    // is above the threshold, so this lights the green LED at the default of 32 but goes dark at
    // 128 or more.
    return index == 2 ? WinColor(0x008000) : colorOf(index);
}

int clampedSize(int points)
{
    return std::clamp(points, 1, 72);
}

FontSpec PartFont::spec() const
{
    FontSpec f;
    f.name = name;
    // A size read from a record is not limited until here: 0 becomes 1 and 100 becomes 72.
    f.pointSize = clampedSize(size);
    f.color = glyphColor(color);
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

// One byte per field, sign first. The block stands before the header in time, lunar and dial data;
// countdown and sensor data go without it.
QByteArray TimeDifferenceBlock(const TimeDifference &diff)
{
    QByteArray b(4, '\0');
    b[0] = char(quint8(diff.sign & 0xFF));
    b[1] = char(quint8(diff.hours & 0xFF));
    b[2] = char(quint8(diff.minutes & 0xFF));
    b[3] = char(quint8(diff.seconds & 0xFF));
    return b;
}

// The text starts in the top left corner, and whatever passes the cell's right or bottom edge is
// lost. Callers rely on this when they give cells that are narrower than their text.
QImage drawGlyphCell(const FontSpec &font, const QString &text, int width, int height)
{
    QImage cell = Canvas::makeBitmap(width, height, WinColors::Black);
    drawText(cell, font, 0, 0, text);
    return cell;
}

// No lengths or separators go between the pictures, so their order and sizes have to match what
// the header says. A null picture adds no bytes.
QByteArray GlyphArea::data(const PackParams &pack) const
{
    QByteArray out = head;
    for (const QImage &p : pictures)
        out += planesOf(p, p.width(), p.height(), pack);
    return out;
}

// --- time area ---------------------------------------------------------------------------------

QStringList timeDateCells()
{
    // Cell d shows digit d. Countdown and sensor areas use these cells too. In an upright font the
    // cell is as wide as "0", so the space after the digit is usually cut off.
    QStringList out;
    for (int d = 0; d <= 9; ++d)
        out.append(QString::number(d) + u' ');
    return out;
}

// Sunday comes first in both lists. Any style other than 2 gets the Chinese names.
QStringList timeWeekCells(int style)
{
    if (style == 2)
        return {u"Sun."_s, u"Mon."_s, u"Tues."_s, u"Wed."_s, u"Thurs."_s, u"Fri."_s, u"Sat. "_s};
    return {u"日 "_s, u"一 "_s, u"二 "_s, u"三 "_s, u"四 "_s, u"五 "_s, u"六 "_s};
}

QStringList timeTimeCells()
{
    QStringList out = timeDateCells();
    // The letters follow the digits as cells 10, 11 and 12.
    out << u"A "_s << u"P "_s << u"M "_s;
    return out;
}

TimeSettings readTimeSettings(const IniFile &ini, const QString &sec)
{
    TimeSettings s;
    s.width = ProjectFile::areaExtent(ini, sec, ProjectKeys::With, 0);
    s.height = ProjectFile::areaExtent(ini, sec, ProjectKeys::Heigth, 0);
    s.diff = readTimeDifference(section(ini, sec, u"timedifference"_s, u"0/0/0/0"_s));
    s.fixedText = ini.readString(sec, u"dir"_s, {});
    const QString textDef = u"宋体/11/1/0/0/0/0/0"_s;
    // Five fields stand before the one-character switches. A stored record that ends after its
    // size takes the next three from the default and has bold, italic and underline off.
    const Record tr = record(ini, sec, u"textfont"_s, textDef, 5);
    const TimeTextFont t = readTimeTextFont(tr.text, tr.def);
    s.textFont = partFont(t.name, t.size, t.color, t.bold, t.italic, t.underline);
    s.textX = t.x;
    s.textY = t.y;
    const QString dateDef = u"宋体/11/0/1/1/0/0/0/0"_s;
    const Record dr = record(ini, sec, u"datetype"_s, dateDef, 5);
    const TimeDateType d = readTimeDateType(dr.text, dr.def);
    s.dateFont = partFont(d.name, d.size, d.color, d.bold, d.italic, d.underline);
    s.dx = d.x;
    s.dy = d.y;
    // An empty format, also the result of a missing key, turns the date part off in makeTimeArea;
    // the time format below works the same way.
    s.dateFormat = ini.readString(sec, u"datatext1"_s, {});
    const QString weekDef = u"宋体/11/0/1/64/0/0/0/0/0"_s;
    const Record wr = record(ini, sec, u"weektype"_s, weekDef, 5);
    const TimeWeekType w = readTimeWeekType(wr.text, wr.def);
    s.weekFont = partFont(w.name, w.size, w.color, w.bold, w.italic, w.underline);
    s.wx = w.x;
    s.wy = w.y;
    s.weekShown = w.shown;
    s.weekStyle = w.format;
    const QString timeDef = u"宋体/11/0/1/32/0/0/0/0/0"_s;
    const Record ttr = record(ini, sec, u"timetype"_s, timeDef, 5);
    const TimeTimeType tt = readTimeTimeType(ttr.text, ttr.def);
    s.timeFont = partFont(tt.name, tt.size, tt.color, tt.bold, tt.italic, tt.underline);
    s.tx = tt.x;
    s.ty = tt.y;
    s.timeFormat = ini.readString(sec, u"datatime1"_s, {});
    return s;
}

// The three parts are optional and independent. Each one that is on makes its cells, draws its
// fixed text on the shared background and fills its own header fields. The background can
// therefore join the picture list only after all parts are done, although it goes first in the
// data.
GlyphArea makeTimeArea(const TimeSettings &s)
{
    const auto specOf = [&s](const PartFont &part) {
        FontSpec f = part.spec();
        // With the rule off, index 2 takes its table colour instead of the darker green that
        // PartFont::spec gives.
        if (!s.rules.darkGreenIndex2)
            f.color = colorOf(part.color);
        return f;
    };
    GlyphArea area;
    // Bytes that are not written below, among them the sizes of a part that is off, stay 0.
    QByteArray header = zeros(56);
    QImage background = Canvas::makeBitmap(s.width, s.height, WinColors::Black);
    drawText(background, specOf(s.textFont), s.textX, s.textY, s.fixedText);
    QList<QImage> dateCells, weekCells, timeCells;
    int flags = 0;
    int yearX = 0, monthX = 0, dayX = 0, hourX = 0, minuteX = 0, secondX = 0;

    if (!s.dateFormat.isEmpty()) {
        const FontSpec font = specOf(s.dateFont);
        const Measure m(font);
        const int h = m.height();
        // w is the width of a digit's picture and advance the step from one digit to the next. An
        // italic glyph leans past its step, so w can be larger, and the header carries both.
        const int w = s.dateFont.italic ? italicWidth(m, u"0"_s, u"0"_s, h, s.rules.italicDateFactor) : m.width(u"0"_s);
        const int advance = s.rules.dateAdvanceOfText ? m.width(u"0"_s) : w;
        dateCells = cells(font, timeDateCells(), w, h);
        const FormatScan scan =
            scanFormat(background, font, s.dateFormat, s.dx, s.dy, advance, true, s.rules.yearExtra);
        flags |= scan.flags;
        yearX = scan.x[0];
        monthX = scan.x[1];
        dayX = scan.x[2];
        put16(header, 2, advance);
        put16(header, 4, w);
        put16(header, 6, h);
    }
    int weekX = 0;
    if (s.weekShown) {
        const FontSpec font = specOf(s.weekFont);
        const Measure m(font);
        const int h = m.height();
        const bool english = s.weekStyle == 2;
        // Kept apart from w for the same reason as the date's advance: the header gets the upright
        // reference width as well as the real cell width.
        const int reference = english ? m.width(u"Thurs."_s) : m.width(u"三"_s);
        int w = english ? m.width(s.rules.englishCellText) : reference;
        if (s.weekFont.italic)
            w = english ? m.width(s.rules.englishItalicText) + ceilQuarter(h, 0.25)
                        : italicWidth(m, u"三"_s, u"三"_s, h, 0.25);
        // Replacement names from the rules apply to the English style only, and need the same
        // Sunday-first order.
        const QStringList names =
            english && !s.rules.englishWeek.isEmpty() ? s.rules.englishWeek : timeWeekCells(s.weekStyle);
        weekCells = cells(font, names, w, h);
        // In style 0 the prefix is drawn into the background once, and only the day's character
        // changes. With wx = 10 and characters 16 wide, that character goes at 10 + 32 = 42. In
        // styles 1 and 2 the cell starts at wx itself, and any other style leaves weekX at 0.
        if (s.weekStyle == 0) {
            drawText(background, font, s.wx, s.wy, u"星期  "_s);
            weekX = s.wx + 2 * m.width(u"三"_s);
        } else if (s.weekStyle == 1 || s.weekStyle == 2) {
            weekX = s.wx;
        }
        flags |= 0x08;
        put16(header, 24, reference);
        put16(header, 26, w);
        put16(header, 28, h);
    }
    if (!s.timeFormat.isEmpty()) {
        const FontSpec font = specOf(s.timeFont);
        const Measure m(font);
        const int h = m.height();
        // Digits share their cell size with A, P and M, so the cell is measured on "M", while tw
        // below keeps the step of a digit.
        int w = m.width(u"M"_s);
        if (s.timeFont.italic) {
            const std::optional<int> ab = m.ab(u"2"_s);
            w = ab ? *ab + 4 : m.width(u"M "_s) + ceilQuarter(h, 0.25);
        }
        const int tw = m.width(u"0"_s);
        timeCells = cells(font, timeTimeCells(), w, h);
        // Time fields are all placed by the measured text before them: in "Hh:Nn" the minutes
        // start at tx plus the width of "Hh:".
        const FormatScan scan = scanFormat(background, font, s.timeFormat, s.tx, s.ty, tw, false);
        flags |= scan.flags;
        hourX = scan.x[0];
        minuteX = scan.x[1];
        secondX = scan.x[2];
        put16(header, 34, tw);
        put16(header, 36, w);
        put16(header, 38, h);
    }

    header[0] = char(flags);
    // The three date fields lie on one line, so the same y is written beside each x. Positions are
    // written even for parts that are off; the flags in byte 0 tell which ones count.
    put16(header, 10, s.dy);
    put16(header, 12, yearX);
    put16(header, 14, s.dy);
    put16(header, 16, monthX);
    put16(header, 18, s.dy);
    put16(header, 20, dayX);
    put16(header, 22, s.dy);
    put16(header, 30, weekX);
    put16(header, 32, s.wy);
    put16(header, 40, hourX);
    put16(header, 42, s.ty);
    put16(header, 44, minuteX);
    put16(header, 46, s.ty);
    put16(header, 48, secondX);
    put16(header, 50, s.ty);

    // The 4-byte block makes the whole head 60 bytes. headerOffset records where the header proper
    // begins, so that the offsets used above still apply from there.
    area.head = TimeDifferenceBlock(s.diff) + header;
    area.headerOffset = 4;
    // The lists of parts that are off are empty, so the pictures of the remaining parts move up.
    area.pictures << background << dateCells << weekCells << timeCells;
    return area;
}

// --- countdown area ----------------------------------------------------------------------------

CountdownSettings readCountdownSettings(const IniFile &ini, const QString &sec, const QDateTime &now)
{
    CountdownSettings s;
    s.width = ProjectFile::areaExtent(ini, sec, ProjectKeys::With, 0);
    s.height = ProjectFile::areaExtent(ini, sec, ProjectKeys::Heigth, 0);
    s.fixedText = ini.readString(sec, u"dir"_s, {});
    const QString def = u"宋体/11/0/0/0/0/0/0"_s;
    const Record fr = record(ini, sec, u"font"_s, def, 5);
    const CountdownFont f = readCountdownFont(fr.text, fr.def);
    s.textFont = partFont(f.name, f.size, f.color, f.bold, f.italic, f.underline);
    s.textX = f.x;
    s.textY = f.y;
    // All four fields are switches, hence no leading fields.
    const Record sr = record(ini, sec, u"showtype"_s, u"1/1/0/0"_s, 0);
    const CountdownShow show = readCountdownShow(sr.text, sr.def);
    s.days = show.days;
    s.hours = show.hours;
    s.minutes = show.minutes;
    s.seconds = show.seconds;
    const Record tr = record(ini, sec, u"timefont"_s, def, 5);
    const CountdownFont t = readCountdownFont(tr.text, tr.def);
    s.digitFont = partFont(t.name, t.size, t.color, t.bold, t.italic, t.underline);
    s.digitX = t.x;
    s.digitY = t.y;
    // Two keys each hold a full date and time; only the date of one and the time of the other are
    // used. A missing key falls back on the moment passed in.
    s.targetDate = ini.readDateTime(sec, u"date"_s, now).date();
    s.targetTime = ini.readDateTime(sec, u"time"_s, now).time();
    return s;
}

// Lays out the unit characters with room for two digits, 2 x u, before each one except 天, which
// starts the strip. With u = 8 and only days and hours on, the width starts at 24. Days put 天 at 0
// and raise it to 40; hours leave 16 pixels, put 时 at 32 and raise it to 72.
UnitStrip unitStrip(const CountdownSettings &s, int u)
{
    UnitStrip strip;
    strip.width = 2 * u + 8;
    int c = 0;
    if (s.days) {
        strip.units.append({u"天"_s, 0});
        c += 2 * u;
        strip.width += 2 * u;
    }
    // The first step is the gap for the digits, the second the unit itself. Seconds come last and
    // take only the gap, since the initial 2 x u + 8 already covers their character.
    const auto middle = [&](const QString &unit) {
        c += 2 * u;
        strip.width += 2 * u;
        strip.units.append({unit, c});
        c += 2 * u;
        strip.width += 2 * u;
    };
    if (s.hours)
        middle(u"时"_s);
    if (s.minutes)
        middle(u"分"_s);
    if (s.seconds) {
        c += 2 * u;
        strip.width += 2 * u;
        strip.units.append({u"秒"_s, c});
    }
    return strip;
}

GlyphArea makeCountdownArea(const CountdownSettings &s)
{
    GlyphArea area;
    QByteArray header = zeros(28);
    QImage background = Canvas::makeBitmap(s.width, s.height, WinColors::Black);
    drawText(background, s.textFont.spec(), s.textX, s.textY, s.fixedText);
    area.pictures << background;

    // The bits run from days in 0x80 down to seconds in 0x10; 0 means that no unit is shown.
    const int flags = (s.days ? 0x80 : 0) | (s.hours ? 0x40 : 0) | (s.minutes ? 0x20 : 0) | (s.seconds ? 0x10 : 0);
    header[0] = char(flags);
    put16(header, 2, s.targetDate.year());
    header[4] = char(s.targetDate.month());
    header[5] = char(s.targetDate.day());
    header[7] = char(s.targetTime.hour());
    header[8] = char(s.targetTime.minute());
    header[9] = char(s.targetTime.second());
    put16(header, 16, s.digitX);
    put16(header, 18, s.digitY);
    // Stands only when no unit is on. Otherwise the strip's width replaces it below, and with no
    // unit on the background is the sole picture.
    put16(header, 20, s.width);
    if (flags != 0) {
        const FontSpec font = s.digitFont.spec();
        const Measure m(font);
        const int h = m.height();
        const int w = s.digitFont.italic ? italicWidth(m, u"0"_s, u"0"_s, h, 0.25) : m.width(u"0"_s);
        const QList<QImage> digits = cells(font, timeDateCells(), w, h);
        // u is both half the width of a unit and the digit step in the strip, so the 2 pixels
        // added for italics spread out the whole layout.
        const int u = m.width(u"1"_s) + (s.digitFont.italic ? 2 : 0);
        // The strip grows to the right as units are added; when a unit is drawn, the strip ends
        // 2 x U + 8 pixels after its x, so that is as much of the character as shows.
        const UnitStrip layout = unitStrip(s, u);
        QImage strip = Canvas::makeBitmap(layout.width, h, WinColors::Black);
        for (const auto &[unit, x] : layout.units) {
            // The part is no wider than the character itself, so its black background does not
            // cover more of the strip than needed. With u = 8 the limit is 24 pixels.
            const QImage part = drawGlyphCell(font, unit, std::min(2 * u + 8, m.width(unit)), h);
            if (!strip.isNull() && !part.isNull()) {
                Canvas canvas(strip);
                canvas.drawImage(x, 0, part);
            }
        }
        // The digits go after the strip, and the header gives both sizes.
        area.pictures << strip << digits;
        put16(header, 10, u);
        put16(header, 12, w);
        put16(header, 14, h);
        put16(header, 20, layout.width);
        put16(header, 22, h);
    }
    area.head = header;
    return area;
}

// --- sensor areas ------------------------------------------------------------------------------

QStringList sensorCells()
{
    QStringList out = timeDateCells();
    // The point is cell 10 and the minus sign cell 11.
    out << u". "_s << u"- "_s;
    return out;
}

SensorSettings readSensorSettings(const IniFile &ini, const QString &sec, SensorKind kind, const QString &noiseCaption)
{
    SensorSettings s;
    s.kind = kind;
    s.width = ProjectFile::areaExtent(ini, sec, ProjectKeys::With, 0);
    s.height = ProjectFile::areaExtent(ini, sec, ProjectKeys::Heigth, 0);
    const QString captionDef = kind == SensorKind::Temperature ? u"温度："_s
                               : kind == SensorKind::Humidity  ? u"湿度："_s
                                                               : noiseCaption;
    s.caption = ini.readString(sec, u"dir"_s, captionDef);
    const QString def = kind == SensorKind::Temperature ? u"10/宋体/0/5/2/1/0/0/0"_s : u"11/宋体/0/5/2/1/0/0/0"_s;
    // The size stands before the font name in this record, unlike in the time and countdown
    // records.
    const SensorFont f = readSensorFont(section(ini, sec, u"font"_s, def), def);
    s.font = partFont(f.name, f.size, f.color, f.bold, f.italic, f.underline);
    // The corrections arrive as text. One that is not a number falls back on 5 or 2, the values in
    // the default record.
    s.correction1 = numberOf(f.correction1).value_or(5);
    s.correction2 = numberOf(f.correction2).value_or(2);
    s.showType = f.format;
    s.sensor = ini.readInteger(sec, u"Sensor"_s, 0);
    return s;
}

QString sensorUnit(const SensorSettings &s)
{
    switch (s.kind) {
    case SensorKind::Temperature:
        // The show type changes the unit of temperature only.
        return s.showType == 0 ? u"℃"_s : u"度"_s;
    case SensorKind::Humidity:
        return u"%RH"_s;
    case SensorKind::Noise:
        break;
    }
    return u"dB"_s;
}

GlyphArea makeSensorArea(const SensorSettings &s)
{
    GlyphArea area;
    QByteArray header = zeros(22);
    const FontSpec font = s.font.spec();
    const Measure m(font);
    QImage caption = Canvas::makeBitmap(s.width, s.height, WinColors::Black);
    const int th = m.height();
    // Centred by height only: a 16-pixel line in a 32-pixel area starts at y = 8. The same value
    // goes into the header at offset 10, so digits and caption share a line.
    drawText(caption, font, 0, (s.height - th) / 2, s.caption);
    const int ch = m.height();
    const int cw = s.font.italic ? italicWidth(m, u"0"_s, u"0"_s, ch, 0.25) : m.width(u"0"_s);
    const QList<QImage> cellImages = cells(font, sensorCells(), cw, ch);
    // The unit image is two cells wide whatever its text: the card reads the unit glyph at that
    // width, so a wider text ("%RH" in 宋体) is cut at the right edge.
    const int unitWidth = 2 * cw;
    const QImage unitImage = drawGlyphCell(font, sensorUnit(s), unitWidth, ch);

    header[0] = char(s.correction1 & 0xFF);
    header[1] = char(s.correction2 & 0xFF);
    put16(header, 2, m.width(u"0"_s));
    put16(header, 4, cw);
    put16(header, 6, ch);
    // This is the width of the text, not of the caption picture, which covers the whole area.
    put16(header, 8, m.width(s.caption));
    put16(header, 10, (s.height - ch) / 2);
    put16(header, 12, unitWidth);
    put16(header, 14, ch);
    put16(header, 16, s.sensor);
    area.head = header;
    // The unit image stands between the caption and the cells.
    area.pictures << caption << unitImage << cellImages;
    return area;
}

// --- lunar calendar area -----------------------------------------------------------------------

const QString LunarGlyphChars =
    u"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥初一二三四五六七八九十正腊闰廿卅年月日时"_s;
// Two-character names carry a trailing space, so that all fill the three units makeLunarArea gives
// a festival cell. The order must stay, because a cell is found by its position.
const QStringList FestivalNames = {u"春节 "_s,  u"元宵节"_s, u"春龙节"_s, u"填仓节"_s, u"端午节"_s, u"七夕节"_s,
                                   u"中秋节"_s, u"重阳节"_s, u"祭祖节"_s, u"腊八节"_s, u"小年 "_s,  u"除夕 "_s};

const QStringList &SolarTermNames()
{
    return Lunar::SolarTermNames;
}

namespace {
LunarPart lunarPart(const IniFile &ini, const QString &sec, LunarRecord kind, const QString &key, const QString &def)
{
    // All lunar records have five fields before their switches.
    const Record r = record(ini, sec, key, def, 5);
    return readLunarPart(kind, r.text, r.def);
}
} // namespace

LunarSettings readLunarSettings(const IniFile &ini, const QString &sec)
{
    LunarSettings s;
    s.width = ProjectFile::areaExtent(ini, sec, ProjectKeys::With, 0);
    s.height = ProjectFile::areaExtent(ini, sec, ProjectKeys::Heigth, 0);
    s.diff = readTimeDifference(section(ini, sec, u"timedifference"_s, u"0/0/0/0"_s));
    s.caption = ini.readString(sec, u"dir"_s, {});
    const auto font = [](const LunarPart &p) {
        return partFont(p.name, p.size, p.color, p.bold, p.italic, p.underline);
    };
    const LunarPart t = lunarPart(ini, sec, LunarRecord::Text, u"textfont"_s, LunarTextDefault);
    s.captionFont = font(t);
    s.captionX = t.x;
    s.captionY = t.y;
    const LunarPart d = lunarPart(ini, sec, LunarRecord::Date, u"datetype"_s, LunarDateDefault);
    s.dateFont = font(d);
    s.dateX = d.x;
    s.dateY = d.y;
    s.year = d.year;
    s.month = d.month;
    s.day = d.day;
    s.hour = d.hour;
    // The solar terms are read from "Festivaltype" and the festivals from "jieqtype", whatever the
    // keys suggest.
    const LunarPart term = lunarPart(ini, sec, LunarRecord::Part, u"Festivaltype"_s, LunarPartDefault);
    s.termFont = font(term);
    s.termX = term.x;
    s.termY = term.y;
    s.termsShown = term.shown;
    const LunarPart fest = lunarPart(ini, sec, LunarRecord::Part, u"jieqtype"_s, LunarPartDefault);
    s.festivalFont = font(fest);
    s.festivalX = fest.x;
    s.festivalY = fest.y;
    s.festivalsShown = fest.shown;
    return s;
}

// Builds up to four groups of pictures in fixed order: caption, calendar characters, solar terms,
// festivals. A group that is off adds no pictures and leaves its sizes in the header at 0, but its
// position is written all the same.
GlyphArea makeLunarArea(const LunarSettings &s)
{
    GlyphArea area;
    QByteArray header = zeros(32);
    QImage caption = Canvas::makeBitmap(s.width, s.height, WinColors::Black);
    drawText(caption, s.captionFont.spec(), s.captionX, s.captionY, s.caption);
    area.pictures << caption;

    // The unit width of a part: the width of one character of its cells.
    struct Cell {
        // unit is the cell width of one character, widened for italics; plain is the upright
        // width. Only the date part sends both.
        int unit, height, plain;
    };
    const auto measure = [](const PartFont &pf) {
        const Measure m(pf.spec());
        const int h = m.height();
        const int plain = m.width(u"甲"_s);
        return Cell{pf.italic ? italicWidth(m, u"甲"_s, u"甲"_s, h, 0.25) : plain, h, plain};
    };
    const auto entries = [](const QStringList &names) {
        QStringList out;
        for (const QString &n : names)
            out.append(n + u' ');
        return out;
    };
    int flags = 0;
    // Any one of the four switches brings in the whole character set; the flag bits tell which
    // parts of the date are wanted.
    if (s.year || s.month || s.day || s.hour) {
        const Cell c = measure(s.dateFont);
        QStringList chars;
        for (const QChar ch : LunarGlyphChars)
            chars.append(QString(ch));
        area.pictures << cells(s.dateFont.spec(), entries(chars), c.unit, c.height);
        put16(header, 2, c.plain);
        put16(header, 4, c.unit);
        put16(header, 6, c.height);
        flags |= (s.year ? 0x80 : 0) | (s.month ? 0x40 : 0) | (s.day ? 0x20 : 0) | (s.hour ? 0x10 : 0);
    }
    put16(header, 8, s.dateX);
    put16(header, 10, s.dateY);
    if (s.termsShown) {
        const Cell c = measure(s.termFont);
        // A solar term takes two units and a festival three: with a unit of 16 the cells are 32
        // and 48 wide. The header gets the full cell width, not the unit.
        area.pictures << cells(s.termFont.spec(), entries(SolarTermNames()), 2 * c.unit, c.height);
        put16(header, 12, 2 * c.unit);
        put16(header, 14, c.height);
        flags |= 0x08;
    }
    put16(header, 16, s.termX);
    put16(header, 18, s.termY);
    if (s.festivalsShown) {
        const Cell c = measure(s.festivalFont);
        area.pictures << cells(s.festivalFont.spec(), entries(FestivalNames), 3 * c.unit, c.height);
        put16(header, 20, 3 * c.unit);
        put16(header, 22, c.height);
        flags |= 0x04;
    }
    put16(header, 24, s.festivalX);
    put16(header, 26, s.festivalY);
    header[0] = char(flags);
    // The head is 4 + 32 = 36 bytes long, with headerOffset marking the start of the 32.
    area.head = TimeDifferenceBlock(s.diff) + header;
    area.headerOffset = 4;
    return area;
}

// --- clock dial --------------------------------------------------------------------------------

DialSettings readDialSettings(const IniFile &ini, const QString &sec)
{
    DialSettings s;
    s.width = ProjectFile::areaExtent(ini, sec, ProjectKeys::With, 0);
    s.height = ProjectFile::areaExtent(ini, sec, ProjectKeys::Heigth, 0);
    s.text = ini.readString(sec, u"dir"_s, {});
    const QString fontDef = u"11/宋体/0/0/0/0/10/10"_s;
    const DialFont f = readDialFont(section(ini, sec, u"font"_s, fontDef), fontDef);
    s.font = partFont(f.name, f.size, f.color, f.bold, f.italic, f.underline);
    s.textX = f.x;
    s.textY = f.y;
    const QString styleDef = u"0/0/0/0/0/0/0/0/3/5/2"_s;
    // The eight switches and colour digits fill indexes 0 to 14, so a short record turns them off
    // but still takes missing sizes from the "3/5/2" at the end.
    const Record str = record(ini, sec, u"platestype"_s, styleDef, 0, 15);
    const DialStyle st = readDialStyle(str.text, str.def);
    s.minuteMarks = st.showMinuteMarks;
    s.minuteMarkColor = st.minuteMarkColor;
    s.hourMarkColor = st.hourMarkColor;
    s.hourHandColor = st.hourHandColor;
    s.minuteHandColor = st.minuteHandColor;
    s.secondHandColor = st.secondHandColor;
    // The frame offers 0 to 10 for the mark size and the hand widths.
    s.hourMarkSize = std::clamp(st.hourMarkSize, 0, 10);
    // The stored widths are in tens of the hand's logical units: 5 becomes 50. Clamping first
    // limits the result to 100.
    s.hourHandWidth = 10 * std::clamp(st.hourHandWidth, 0, 10);
    s.minuteHandWidth = 10 * std::clamp(st.minuteHandWidth, 0, 10);
    s.diff = readTimeDifference(section(ini, sec, u"timedifference"_s, u"0/0/0/0"_s));
    return s;
}

QByteArray DialHeader(const TimeDifference &diff)
{
    // 4 + 4 = 8 bytes, the same length as a hand's header.
    return TimeDifferenceBlock(diff) + zeros(4);
}

// Position and size take two bytes each. DrawClockHands has already limited the box to the area,
// so left and top are not negative.
QByteArray HandHeader(const QRect &box)
{
    QByteArray h = zeros(8);
    put16(h, 0, box.left());
    put16(h, 2, box.top());
    put16(h, 4, box.width());
    put16(h, 6, box.height());
    return h;
}

QImage DrawClockDial(const DialSettings &s)
{
    QImage face = Canvas::makeBitmap(s.width, s.height, WinColors::Black);
    if (face.isNull())
        return face;
    FontSpec font = s.font.spec();
    font.color = colorOf(s.font.color); // the dial's text takes ColorTable unchanged
    drawText(face, font, s.textX, s.textY, s.text);
    ShapeCanvas shapes(face);
    // The mapping has to be set before any mark is drawn, because the marks come in logical units.
    // The text above is placed in pixels and lies under the marks.
    shapes.setIsotropicMapping(s.width, s.height);
    for (const Dial::Mark &mark : Dial::marks(s.hourMarkSize)) {
        // Hour marks are drawn in any case; the switch affects the minute marks only.
        if (mark.hour)
            shapes.filledEllipse(mark.left, mark.top, mark.right, mark.bottom, colorOf(s.hourMarkColor));
        else if (s.minuteMarks)
            shapes.filledEllipse(mark.left, mark.top, mark.right, mark.bottom, colorOf(s.minuteMarkColor));
    }
    return face;
}

// n runs from 1 to 180: 60 positions for the hour hand, then 60 for the minute hand and 60 for the
// second hand, 6 degrees apart. n = 135 gives type 134 / 60 = 2 and angle 6 x 14 = 84, a second
// hand.
HandPicture DrawClockHands(const DialSettings &s, int n)
{
    const int type = (n - 1) / 60;
    const int angle = 6 * ((n - 1) % 60);
    Dial::Hand hand = type == 0   ? Dial::hourHand(s.hourHandWidth)
                      : type == 1 ? Dial::minuteHand(s.minuteHandWidth)
                                  : Dial::secondHand();
    hand = Dial::rotated(hand, angle);
    const WinColor color = colorOf(type == 0 ? s.hourHandColor : type == 1 ? s.minuteHandColor : s.secondHandColor);

    HandPicture out;
    out.full = Canvas::makeBitmap(s.width, s.height, WinColors::Black);
    if (!out.full.isNull()) {
        ShapeCanvas shapes(out.full);
        shapes.setIsotropicMapping(s.width, s.height);
        shapes.filledPolygon(hand.data(), int(hand.size()), color);
    }

    // The box in logical units, then in pixels (scaled by w and h), 2 pixels wider on every side.
    const int x0 = hand[0].x(), y0 = hand[0].y();
    int X1, Y1, X2, Y2;
    // The signs of the first point decide which neighbour gives its x and which its y. larger()
    // then takes the coordinate farther from the centre, so the two corners span the hand. The
    // product is made in 64 bits so that it cannot overflow.
    if (qint64(x0) * y0 > 0) {
        X1 = larger(x0, hand[3].x());
        Y1 = larger(y0, hand[1].y());
        X2 = larger(hand[2].x(), hand[1].x());
        Y2 = larger(hand[2].y(), hand[3].y());
    } else {
        X1 = larger(x0, hand[1].x());
        Y1 = larger(y0, hand[3].y());
        X2 = larger(hand[2].x(), hand[3].x());
        Y2 = larger(hand[2].y(), hand[1].y());
    }
    // A hand that starts at the centre is boxed from there to point 4. Lying exactly level or
    // upright, it would give a box without height or width, so that side is opened to 50 units
    // either way.
    if (x0 == 0 && y0 == 0) {
        X1 = 0;
        Y1 = 0;
        X2 = hand[4].x();
        Y2 = hand[4].y();
        if (Y2 == 0) {
            Y1 = 50;
            Y2 = -50;
        }
        if (X2 == 0) {
            X1 = 50;
            X2 = -50;
        }
    }
    const qint64 w = s.width, h = s.height;
    const qint64 hw = w / 2, hh = h / 2;
    // ceiling(w / 2 + X x w x 0.0005), exactly.
    int left = int(ceilDiv(hw * 2000 + X1 * w, 2000));
    // Y is subtracted because logical y points up and pixel rows count down.
    int top = int(ceilDiv(hh * 2000 - Y1 * h, 2000));
    int right = int(ceilDiv(hw * 2000 + X2 * w, 2000));
    int bottom = int(ceilDiv(hh * 2000 - Y2 * h, 2000));
    // The corners come in the hand's direction, not in screen order. They must be sorted before
    // the widening below, which would otherwise shrink a reversed box.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    left -= 2;
    top -= 2;
    right += 2;
    bottom += 2;
    // Kept inside the area: a small dial's box would otherwise start before it or end past it.
    left = std::clamp(left, 0, int(w));
    top = std::clamp(top, 0, int(h));
    // Uses the clamped left as its lower bound, so left has to be limited first; std::clamp needs
    // its bounds in order.
    right = std::clamp(right, left, int(w));
    bottom = std::clamp(bottom, top, int(h));
    out.box = QRect(left, top, right - left, bottom - top);
    // An empty box leaves image null; handUnit then sends the 8-byte header with no planes.
    if (!out.full.isNull() && !out.box.isEmpty())
        out.image = out.full.copy(out.box);
    return out;
}

QByteArray dialFaceUnit(const DialSettings &s, const QImage &face, const PackParams &pack)
{
    // A null face, or an area without size, leaves just the header.
    return DialHeader(s.diff) + planesOf(face, s.width, s.height, pack);
}

QByteArray handUnit(const HandPicture &hand, const PackParams &pack)
{
    // The header carries the box's real width, while the packed rows are padded: a box 10 pixels
    // wide takes 2 bytes per row.
    return HandHeader(hand.box) + planesOf(hand.image, hand.box.width(), hand.box.height(), pack);
}

} // namespace ClockData
