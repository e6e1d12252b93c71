#pragma once
// Drawing into bitmaps the way the Windows drawing calls do it, on QImage:
// - sizes in points become pixels at a fixed 96 DPI, never the screen's;
// - no antialiasing anywhere, stretching is nearest-neighbour;
// - text is drawn opaquely: a character's cell (its advance x the font's cell height) is filled
//   with the brush colour first;
// - colours are Windows values 0x00BBGGRR, converted to Qt's only in this file;
// - a pixel read outside the bitmap is black.
// Font names are Windows names; FontAlias maps them to installed faces.

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringView>
#include <memory>

// A Windows colour value 0x00BBGGRR: red in the lowest byte. Values with the top bit set name a
// system colour (index in the low byte).
using WinColor = quint32;

namespace WinColors {
constexpr WinColor Black = 0x000000;
constexpr WinColor White = 0xFFFFFF;
// The colour a Windows colour value stands for (system colours: the classic Windows scheme).
QRgb toRgb(WinColor color);
// The Windows value of a Qt colour (alpha dropped).
WinColor fromRgb(QRgb rgb);
} // namespace WinColors

// Pixel height of the em of a font of the given size in points, at 96 DPI.
int pixelsFromPoints(qreal points);

// One character format: what a Windows font and text colour carry.
struct FontSpec {
    QString name;
    qreal pointSize = 9;
    WinColor color = WinColors::Black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec &other) const = default;
};
size_t qHash(const FontSpec &spec, size_t seed = 0);

// Widths and heights of single characters in a format. The renderers lay text out through this
// interface, so layout tests can use fixed metrics instead of a real font.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Advance of one character (one code point).
    virtual int charWidth(const FontSpec &font, QStringView ch) const = 0;
    // Cell height of the font (ascent + descent), what Windows reports as the text height.
    virtual int charHeight(const FontSpec &font, QStringView ch) const = 0;
};

// The character cell of a font: the rows above the baseline and at or below it. The cell is about
// one em high, as Windows' 宋体 is at every size, and taller only where the face's glyphs (its
// built-in bitmaps included) reach further than that: every glyph's ink lies inside its cell.
struct CellMetrics {
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};

// Metrics of the installed fonts, with the faces of FontAlias. Keeps its fonts between calls;
// one instance per thread. Bold is drawn as Windows simulates it: the regular glyph twice, one
// pixel apart, each character's advance one pixel more.
class FontMetricsProvider : public TextMetrics {
public:
    FontMetricsProvider();
    ~FontMetricsProvider() override;
    int charWidth(const FontSpec &font, QStringView ch) const override;
    int charHeight(const FontSpec &font, QStringView ch) const override;

    // The Qt font for a format: alias face, pixel size at 96 DPI, no antialiasing, never bold (the
    // canvas makes bold itself).
    static QFont qtFont(const FontSpec &spec);
    const QFontMetrics &metrics(const FontSpec &spec) const;
    const CellMetrics &cell(const FontSpec &spec) const;
    // Advance of a text: each character's advance, plus one pixel a character in bold.
    int textWidth(const FontSpec &spec, QStringView text) const;

private:
    struct Entry;
    const Entry &entry(const FontSpec &spec) const;
    mutable QHash<FontSpec, std::shared_ptr<Entry>> m_cache;
};

// DrawText format flags the canvas understands (values as Windows defines them).
namespace DrawTextFlags {
constexpr unsigned Left = 0x0;
constexpr unsigned Center = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned WordBreak = 0x10;
constexpr unsigned CalcRect = 0x400;
} // namespace DrawTextFlags

class Canvas {
public:
    // A new W x H bitmap (32-bit, 96 DPI) filled with a colour; a null image when W or H is
    // below 1.
    static QImage makeBitmap(int width, int height, WinColor fill);
    // Loads a picture file of any format Qt reads, as a bitmap of the canvas' format; null when it
    // cannot be read.
    static QImage loadBitmap(const QString &path);
    // An uncompressed 24-bit bottom-up bitmap with both headers and nothing between them and the
    // pixels (the frames the data-making pass writes, the running-border patterns), read straight
    // into the canvas' format with the file's resolution, without Qt's image readers and their
    // plug-ins; a null image for any other file.
    static QImage readPlainBitmap(const QString &path);
    // Saves as a 24-bit BMP file; false when the file cannot be written.
    static bool saveBitmap(const QImage &image, const QString &path);
    // The colour of a pixel; black outside the bitmap.
    static WinColor pixel(const QImage &image, int x, int y);
    // The source stretched over a W x H bitmap, nearest neighbour (as StretchBlt in colour-on-colour
    // mode): destination column x takes source column x * sourceWidth / W.
    static QImage stretched(const QImage &source, int width, int height);

    // Draws into image, which must stay alive while the canvas does. The image is converted to
    // the canvas' format first when it has another.
    explicit Canvas(QImage &image, const FontMetricsProvider *metrics = nullptr);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    QImage &image() { return m_image; }

    void setFont(const FontSpec &font);
    const FontSpec &font() const { return m_font; }
    // The brush: fill of rectangles and the opaque background of text.
    void setBrushColor(WinColor color) { m_brush = color; }
    WinColor brushColor() const { return m_brush; }
    // The pen of rectangle outlines (always 1 pixel wide and solid).
    void setPenColor(WinColor color) { m_pen = color; }

    int textWidth(QStringView text) const;
    int textHeight() const;
    int ascent() const;

    // Draws text with its top-left corner at (x, y) on an opaque cell in the brush colour.
    void textOut(int x, int y, QStringView text);
    void fillRect(const QRect &rect, WinColor color);
    void fill(WinColor color);
    // A Windows rectangle: outline in the pen through columns left and right - 1 and rows top and
    // bottom - 1, inside filled with the brush.
    void rectangle(int left, int top, int right, int bottom);
    // DrawText: lines broken at line breaks (and at word boundaries with WordBreak), placed by the
    // horizontal flag, clipped to box, opaque in the brush colour. With CalcRect nothing is drawn.
    // Returns the height of the text.
    int drawText(const QRect &box, QStringView text, unsigned flags);
    // Copies a bitmap pixel for pixel with its top-left corner at (x, y).
    void drawImage(int x, int y, const QImage &source);
    // Stretches a bitmap over a rectangle, nearest neighbour.
    void stretchDraw(const QRect &target, const QImage &source);

private:
    QStringList breakLines(QStringView text, int width, bool wordBreak) const;

    QImage &m_image;
    std::unique_ptr<FontMetricsProvider> m_ownMetrics;
    const FontMetricsProvider *m_metrics;
    QPainter m_painter;
    FontSpec m_font;
    QFont m_qfont;
    WinColor m_brush = WinColors::White;
    WinColor m_pen = WinColors::Black;
};

#include <optional>

// Filled shapes in logical coordinates, as the clock dials draw them: an isotropic mapping
// (SetMapMode MM_ISOTROPIC) from a 1000 x 1000 window onto a viewport of W/2 x -(H/2) whose
// origin is the bitmap's centre, so (0, 0) is the centre, y points up and 1000 units are half of
// the smaller side. Without a mapping logical units are pixels. Opens its own painter: use it
// while no Canvas draws into the same bitmap.
class ShapeCanvas {
public:
    explicit ShapeCanvas(QImage &image);
    ~ShapeCanvas();
    ShapeCanvas(const ShapeCanvas &) = delete;
    ShapeCanvas &operator=(const ShapeCanvas &) = delete;

    // The mapping of a W x H bitmap; a side below 2 pixels maps every point onto the origin.
    void setIsotropicMapping(int width, int height);
    void resetMapping();
    // A logical point in pixels (rounded as Windows rounds its mapping).
    QPoint toDevice(QPoint logical) const;

    // Ellipse in the bounding box (left, top) to (right, bottom), right and bottom excluded
    // after mapping, filled and outlined by a solid 1-pixel pen, both in colour.
    void filledEllipse(int left, int top, int right, int bottom, WinColor color);
    // Polygon through the points (closed), filled (alternate rule) and outlined by a solid
    // 1-pixel pen, both in colour.
    void filledPolygon(const QPoint *points, int count, WinColor color);

private:
    QImage &m_image;
    QPainter m_painter;
    bool m_mapped = false;
    int m_originX = 0;
    int m_originY = 0;
    int m_scaleNum = 1; // device units per m_scaleDen logical units
    int m_scaleDen = 1;
};

// The A+B width of one character (advance minus right bearing), what the card's glyph data
// uses as its cell width; nothing when the font has no glyph for it.
std::optional<int> charABWidth(const FontSpec &font, QStringView ch);
