#pragma once
// The card data of the clock-family areas: the clock dial's face and hand pictures, and the glyph
// data of time, countdown, sensor and lunar-calendar areas. Each area is made in two steps: its
// keys are read into a settings struct (with this data's own defaults for missing keys), then the
// pictures, headers and data string are made from the settings alone, without a link. Every
// picture is drawn on our canvas and packed in memory.

#include "areas/clock/clockrecords.h"
#include "platform/canvas.h"
#include "senddata/bitplanes.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

namespace ClockData {

// How the screen packs its pictures: "ColorAdjust" and "ScrColor" of its section.
struct PackParams {
    PackParams(int threshold = 32, int colorMode = 1) : threshold(threshold), colorMode(colorMode) {}
    int threshold;
    int colorMode;
    std::optional<PlanesKept> kept; // when set, the planes kept in place of colorMode's
};
PackParams packParamsOf(const IniFile &ini, int s);
// The red, green and blue planes of a picture packed at width x height, one after the other.
QByteArray planesOf(const QImage &image, int width, int height, const PackParams &pack);

// A 16-bit value at byte `at`: the high byte is value / 256 truncated toward zero, the low byte
// the remainder, each taken to its low 8 bits (so -3 goes out as 00 FD).
void put16(QByteArray &bytes, int at, int value);

// The text colour of a glyph maker's colour index: ColorTable, except index 2, which draws dark
// green (0x008000, the green plane); indexes outside 0 to 5 draw red.
WinColor glyphColor(int index);
// Font sizes are kept within 1 to 72 points.
int clampedSize(int points);

// A font of one part: face, size, colour index, styles.
struct PartFont {
    QString name = QStringLiteral("宋体");
    int size = 11;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The canvas font with the glyph makers' colour rule.
    FontSpec spec() const;
};

// The 4 bytes of a time shift: sign, hours, minutes, seconds (low 8 bits each).
QByteArray TimeDifferenceBlock(const ClockRecords::TimeDifference &diff);

// One glyph cell: the text drawn at (0, 0) on black, opaque, clipped to the cell.
QImage drawGlyphCell(const FontSpec &font, const QString &text, int width, int height);

// What a glyph maker makes: the bytes in front of the pictures (time shift and header), and the
// pictures in data order, each packed at its own size.
struct GlyphArea {
    QByteArray head;
    QList<QImage> pictures;
    int headerOffset = 0; // where the header starts in head
    QByteArray header() const { return head.mid(headerOffset); }
    QByteArray data(const PackParams &pack) const;
};

// --- time area ---
struct TimeSettings {
    int width = 0, height = 0;
    ClockRecords::TimeDifference diff;
    QString fixedText;
    PartFont textFont{QStringLiteral("宋体"), 11, 1};
    int textX = 0, textY = 0;
    PartFont dateFont;
    int dx = 1, dy = 1;
    QString dateFormat; // empty: no date
    PartFont weekFont;
    int wx = 1, wy = 64;
    bool weekShown = false;
    int weekStyle = 0;
    PartFont timeFont;
    int tx = 1, ty = 32;
    QString timeFormat; // empty: no time

    // How the area is measured and coloured. The defaults are the program's own; the quick-start
    // wizard's time area passes its differences here.
    struct Rules {
        bool darkGreenIndex2 = true;      // colour index 2 draws dark green; false: ColorTable's blue
        bool dateAdvanceOfText = false;   // the date digit advance is TextWidth("0"), not the cell width
        double italicDateFactor = 0.5;    // italic date cell without A + B widths: TextWidth("0") + ceil(h x this)
        int yearExtra = 1;                // pixels added to the year field's x
        QStringList englishWeek;          // style 2's cell texts; empty: timeWeekCells(2)
        QString englishCellText = QStringLiteral("Thurs.");   // measures style 2's upright cell
        QString englishItalicText = QStringLiteral("Thurs."); // style 2's italic cell: width + ceil(h x 0.25)
    };
    Rules rules;
};
TimeSettings readTimeSettings(const IniFile &ini, const QString &section);
GlyphArea makeTimeArea(const TimeSettings &s);
// The cell texts of the time area's sets.
QStringList timeDateCells();
QStringList timeWeekCells(int style);
QStringList timeTimeCells();

// --- countdown area ---
struct CountdownSettings {
    int width = 0, height = 0;
    QString fixedText;
    PartFont textFont;
    int textX = 0, textY = 0;
    bool days = true, hours = true, minutes = false, seconds = false;
    PartFont digitFont;
    int digitX = 0, digitY = 0;
    QDate targetDate;
    QTime targetTime;
};
CountdownSettings readCountdownSettings(const IniFile &ini, const QString &section, const QDateTime &now);
GlyphArea makeCountdownArea(const CountdownSettings &s);
// x of each shown unit character in the strip, and the strip's width, for unit advance u.
struct UnitStrip {
    QList<QPair<QString, int>> units;
    int width = 0;
};
UnitStrip unitStrip(const CountdownSettings &s, int u);

// --- temperature, humidity and noise areas ---
enum class SensorKind { Temperature, Humidity, Noise };
struct SensorSettings {
    int width = 0, height = 0;
    SensorKind kind = SensorKind::Temperature;
    QString caption;
    PartFont font;
    int correction1 = 5, correction2 = 2;
    int showType = 1;
    int sensor = 0;
};
// noiseCaption: the noise area's default caption (the language's text of its tool button).
SensorSettings readSensorSettings(const IniFile &ini, const QString &section, SensorKind kind,
                                  const QString &noiseCaption);
GlyphArea makeSensorArea(const SensorSettings &s);
QString sensorUnit(const SensorSettings &s);
QStringList sensorCells(); // "0 " .. "9 ", ". ", "- "

// --- lunar calendar area ---
struct LunarSettings {
    int width = 0, height = 0;
    ClockRecords::TimeDifference diff;
    QString caption;
    PartFont captionFont;
    int captionX = 0, captionY = 0;
    PartFont dateFont;
    int dateX = 0, dateY = 0;
    bool year = true, month = true, day = true, hour = true;
    PartFont termFont;
    int termX = 0, termY = 0;
    bool termsShown = false;
    PartFont festivalFont;
    int festivalX = 0, festivalY = 0;
    bool festivalsShown = false;
};
LunarSettings readLunarSettings(const IniFile &ini, const QString &section);
GlyphArea makeLunarArea(const LunarSettings &s);
// The 42 date characters, the 24 solar terms and the 12 festivals in the card's order.
extern const QString LunarGlyphChars;
extern const QStringList FestivalNames;
const QStringList &SolarTermNames();

// --- clock dial ---
struct DialSettings {
    int width = 0, height = 0;
    QString text;
    PartFont font; // colour from ColorTable unchanged
    int textX = 10, textY = 10;
    bool minuteMarks = false;
    int minuteMarkColor = 0, hourMarkColor = 0;
    int hourHandColor = 0, minuteHandColor = 0, secondHandColor = 0;
    int hourMarkSize = 3;
    int hourHandWidth = 50; // logical units: 10 x the record's value
    int minuteHandWidth = 20;
    ClockRecords::TimeDifference diff;
};
DialSettings readDialSettings(const IniFile &ini, const QString &section);
QByteArray DialHeader(const ClockRecords::TimeDifference &diff);
QByteArray HandHeader(const QRect &box);
// The face: background text, hour marks and (when shown) minute marks.
QImage DrawClockDial(const DialSettings &s);
// Hand picture n (1 to 180): hand (n - 1) / 60 turned by 6 x ((n - 1) mod 60) degrees.
struct HandPicture {
    QImage full;  // the hand on the whole area
    QRect box;    // the cut-out in pixels of the area, kept inside the area
    QImage image; // the cut-out
};
HandPicture DrawClockHands(const DialSettings &s, int n);
// Unit of the face and of hand picture n: header followed by the planes.
QByteArray dialFaceUnit(const DialSettings &s, const QImage &face, const PackParams &pack);
QByteArray handUnit(const HandPicture &hand, const PackParams &pack);

} // namespace ClockData
