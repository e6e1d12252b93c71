#include "platform/canvas.h"

#include "platform/fontalias.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDotsPerMeter96 = 3780; // 96 DPI
constexpr QImage::Format kFormat = QImage::Format_RGB32;

// System colours of the classic Windows scheme, by index (COLOR_SCROLLBAR = 0 ...).
constexpr WinColor kSystemColors[] = {
    0xC8C8C8, // 0 scroll bar
    0xA56E3A, // 1 desktop
    0x6A240A, // 2 active caption
    0x808080, // 3 inactive caption
    0xC8D0D4, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xC8D0D4, // 10 active border
    0xC8D0D4, // 11 inactive border
    0x808080, // 12 application workspace
    0x6A240A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC8D0D4, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC8D0D4, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3D dark shadow
    0xC8D0D4, // 22 3D light
    0x000000, // 23 info text
    0xE1FFFF, // 24 info background
};

bool isCjk(char32_t c)
{
    return c >= 0x2E80;
}

} // namespace

namespace WinColors {

QRgb toRgb(WinColor color)
{
    if (color & 0x80000000u) {
        const unsigned index = color & 0xFFu;
        color = index < std::size(kSystemColors) ? kSystemColors[index] : Black;
    }
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

WinColor fromRgb(QRgb rgb)
{
    return WinColor(qRed(rgb)) | (WinColor(qGreen(rgb)) << 8) | (WinColor(qBlue(rgb)) << 16);
}

} // namespace WinColors

int pixelsFromPoints(qreal points)
{
    if (!(points > 0))
        return 1;
    const qreal px = points * 96.0 / 72.0;
    return px >= 4096 ? 4096 : qMax(1, qRound(px));
}

size_t qHash(const FontSpec &spec, size_t seed)
{
    return qHashMulti(seed, spec.name, spec.pointSize, spec.color, spec.bold, spec.italic, spec.underline,
                      spec.strikeOut);
}

// ---------------------------------------------------------------------------------------------

FontMetricsProvider::FontMetricsProvider() = default;
FontMetricsProvider::~FontMetricsProvider() = default;

QFont FontMetricsProvider::qtFont(const FontSpec &spec)
{
    QFont font(FontAlias::family(spec.name));
    font.setPixelSize(pixelsFromPoints(spec.pointSize));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

const QFontMetrics &FontMetricsProvider::metrics(const FontSpec &spec) const
{
    // Colour plays no part in the metrics: key without it, so a page with many colours keeps
    // few fonts.
    FontSpec key = spec;
    key.color = 0;
    auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd())
        it = m_cache.insert(key, std::make_shared<QFontMetrics>(qtFont(key)));
    return **it;
}

int FontMetricsProvider::charWidth(const FontSpec &font, QStringView ch) const
{
    return metrics(font).horizontalAdvance(ch.toString());
}

int FontMetricsProvider::charHeight(const FontSpec &font, QStringView) const
{
    return metrics(font).height();
}

// ---------------------------------------------------------------------------------------------

QImage Canvas::makeBitmap(int width, int height, WinColor fill)
{
    if (width < 1 || height < 1)
        return {};
    QImage image(width, height, kFormat);
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(WinColors::toRgb(fill));
    return image;
}

QImage Canvas::loadBitmap(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(kFormat);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    return image;
}

bool Canvas::saveBitmap(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QImage out = image.format() == kFormat ? image : image.convertToFormat(kFormat);
    if (!out.save(&file, "BMP"))
        return false;
    return file.commit();
}

WinColor Canvas::pixel(const QImage &image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return WinColors::Black;
    return WinColors::fromRgb(image.pixel(x, y));
}

QImage Canvas::stretched(const QImage &source, int width, int height)
{
    QImage out = makeBitmap(width, height, WinColors::Black);
    if (out.isNull() || source.isNull())
        return out;
    const QImage src = source.format() == kFormat ? source : source.convertToFormat(kFormat);
    const qint64 sw = src.width();
    const qint64 sh = src.height();
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = int(qint64(x) * sw / width);
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(int(qint64(y) * sh / height)));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = in[columns[size_t(x)]];
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

Canvas::Canvas(QImage &image, const FontMetricsProvider *metrics) : m_image(image)
{
    if (!metrics) {
        m_ownMetrics = std::make_unique<FontMetricsProvider>();
        metrics = m_ownMetrics.get();
    }
    m_metrics = metrics;
    if (!m_image.isNull() && m_image.format() != kFormat)
        m_image = m_image.convertToFormat(kFormat);
    if (!m_image.isNull()) {
        m_painter.begin(&m_image);
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                                 false);
    }
    m_font.name = u"MS Sans Serif"_s;
    m_font.pointSize = 8;
    m_qfont = FontMetricsProvider::qtFont(m_font);
}

Canvas::~Canvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

void Canvas::setFont(const FontSpec &font)
{
    FontSpec oldShape = m_font;
    oldShape.color = font.color;
    m_font = font;
    if (!(oldShape == font))
        m_qfont = FontMetricsProvider::qtFont(font);
}

int Canvas::textWidth(QStringView text) const
{
    return m_metrics->metrics(m_font).horizontalAdvance(text.toString());
}

int Canvas::textHeight() const
{
    return m_metrics->metrics(m_font).height();
}

int Canvas::ascent() const
{
    return m_metrics->metrics(m_font).ascent();
}

void Canvas::textOut(int x, int y, QStringView text)
{
    if (!m_painter.isActive() || text.isEmpty())
        return;
    const QFontMetrics &fm = m_metrics->metrics(m_font);
    const int width = fm.horizontalAdvance(text.toString());
    m_painter.fillRect(QRect(x, y, width, fm.height()), QColor(WinColors::toRgb(m_brush)));
    m_painter.setFont(m_qfont);
    m_painter.setPen(QColor(WinColors::toRgb(m_font.color)));
    m_painter.drawText(QPoint(x, y + fm.ascent()), text.toString());
}

void Canvas::fillRect(const QRect &rect, WinColor color)
{
    if (m_painter.isActive())
        m_painter.fillRect(rect, QColor(WinColors::toRgb(color)));
}

void Canvas::fill(WinColor color)
{
    if (!m_image.isNull())
        fillRect(m_image.rect(), color);
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    const QColor pen(WinColors::toRgb(m_pen));
    fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), m_brush);
    fillRect(QRect(left, top, right - left, 1), m_pen);
    fillRect(QRect(left, bottom - 1, right - left, 1), m_pen);
    fillRect(QRect(left, top, 1, bottom - top), m_pen);
    fillRect(QRect(right - 1, top, 1, bottom - top), m_pen);
}

QStringList Canvas::breakLines(QStringView text, int width, bool wordBreak) const
{
    const QFontMetrics &fm = m_metrics->metrics(m_font);
    QStringList lines;
    // Hard breaks first: CR LF, CR or LF each end a line.
    QStringList paragraphs;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            paragraphs << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    paragraphs << current;
    if (!wordBreak)
        return paragraphs;

    for (const QString &para : std::as_const(paragraphs)) {
        // Break at spaces, and between CJK characters; a word wider than the box stays whole.
        qsizetype start = 0;
        while (true) {
            qsizetype lastBreak = -1; // index where the next line would start
            qsizetype lastEnd = -1;   // end of this line's text at that break
            int lineWidth = 0;
            qsizetype i = start;
            bool overflow = false;
            while (i < para.size()) {
                const char32_t cp = para.at(i).isHighSurrogate() && i + 1 < para.size()
                                        ? QChar::surrogateToUcs4(para.at(i), para.at(i + 1))
                                        : para.at(i).unicode();
                const qsizetype len = cp > 0xFFFF ? 2 : 1;
                if (cp == u' ') {
                    lastEnd = i;
                    qsizetype j = i;
                    while (j < para.size() && para.at(j) == u' ')
                        ++j;
                    lastBreak = j;
                } else if (isCjk(cp) && i > start) {
                    lastEnd = i;
                    lastBreak = i;
                }
                const int w = fm.horizontalAdvance(para.mid(i, len));
                if (cp != u' ' && lineWidth + w > width && i > start && lastBreak > start) {
                    overflow = true;
                    break;
                }
                lineWidth += w;
                i += len;
            }
            if (!overflow) {
                lines << para.mid(start);
                break;
            }
            lines << para.mid(start, lastEnd - start);
            start = lastBreak;
            if (start >= para.size())
                break;
        }
    }
    return lines;
}

int Canvas::drawText(const QRect &box, QStringView text, unsigned flags)
{
    const bool wordBreak = flags & DrawTextFlags::WordBreak;
    const QStringList lines = breakLines(text, box.width(), wordBreak);
    const int lineHeight = textHeight();
    const int height = int(lines.size()) * lineHeight;
    // A box without room (right at or left of left, bottom at or above top) clips everything away;
    // Qt would turn such a clip rectangle round instead.
    if ((flags & DrawTextFlags::CalcRect) || !m_painter.isActive() || text.isEmpty() || box.width() < 1 ||
        box.height() < 1)
        return text.isEmpty() ? 0 : height;
    m_painter.save();
    m_painter.setClipRect(box);
    int y = box.top();
    for (const QString &line : lines) {
        const int w = textWidth(line);
        int x = box.left();
        if (flags & DrawTextFlags::Center)
            x = box.left() + (box.width() - w) / 2;
        else if (flags & DrawTextFlags::Right)
            x = box.left() + box.width() - w;
        textOut(x, y, line);
        y += lineHeight;
    }
    m_painter.restore();
    return height;
}

void Canvas::drawImage(int x, int y, const QImage &source)
{
    if (m_painter.isActive() && !source.isNull()) {
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_painter.drawImage(QPoint(x, y), source.convertToFormat(kFormat));
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void Canvas::stretchDraw(const QRect &target, const QImage &source)
{
    if (target.width() < 1 || target.height() < 1)
        return;
    drawImage(target.left(), target.top(), stretched(source, target.width(), target.height()));
}

// ---------------------------------------------------------------------------------------------

namespace {

// MulDiv: value * num / den rounded half away from zero, 0 for a zero denominator.
int mulDiv(int value, int num, int den)
{
    if (den == 0)
        return 0;
    const qint64 p = qint64(value) * num;
    const qint64 half = std::abs(qint64(den)) / 2;
    const qint64 q = (p >= 0) == (den > 0) ? (std::abs(p) + half) / std::abs(qint64(den))
                                           : -((std::abs(p) + half) / std::abs(qint64(den)));
    return int(q);
}

} // namespace

ShapeCanvas::ShapeCanvas(QImage &image) : m_image(image)
{
    if (!m_image.isNull() && m_image.format() != kFormat)
        m_image = m_image.convertToFormat(kFormat);
    if (!m_image.isNull()) {
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

ShapeCanvas::~ShapeCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

void ShapeCanvas::setIsotropicMapping(int width, int height)
{
    // Window extent 1000 x 1000, viewport extent (W/2, -(H/2)); isotropic: both axes take the
    // smaller scale.
    const int vx = width / 2;
    const int vy = height / 2;
    m_mapped = true;
    m_originX = width / 2;
    m_originY = height / 2;
    m_scaleNum = std::max(0, std::min(vx, vy));
    m_scaleDen = 1000;
}

void ShapeCanvas::resetMapping()
{
    m_mapped = false;
    m_originX = m_originY = 0;
    m_scaleNum = m_scaleDen = 1;
}

QPoint ShapeCanvas::toDevice(QPoint logical) const
{
    if (!m_mapped)
        return logical;
    return {m_originX + mulDiv(logical.x(), m_scaleNum, m_scaleDen),
            m_originY - mulDiv(logical.y(), m_scaleNum, m_scaleDen)};
}

void ShapeCanvas::filledEllipse(int left, int top, int right, int bottom, WinColor color)
{
    if (!m_painter.isActive())
        return;
    const QPoint a = toDevice({left, top});
    const QPoint b = toDevice({right, bottom});
    const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
    if (r - l < 2 || btm - t < 2) {
        // Too small for an outline and an inside: what the pen covers.
        if (r > l && btm > t)
            m_painter.fillRect(QRect(l, t, r - l, btm - t), QColor(WinColors::toRgb(color)));
        return;
    }
    const QColor c(WinColors::toRgb(color));
    m_painter.setPen(QPen(c, 0));
    m_painter.setBrush(c);
    m_painter.drawEllipse(QRect(l, t, r - l - 1, btm - t - 1));
}

void ShapeCanvas::filledPolygon(const QPoint *points, int count, WinColor color)
{
    if (!m_painter.isActive() || !points || count < 1)
        return;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon[i] = toDevice(points[i]);
    const QColor c(WinColors::toRgb(color));
    m_painter.setPen(QPen(c, 0));
    m_painter.setBrush(c);
    m_painter.drawPolygon(polygon, Qt::OddEvenFill);
}

std::optional<int> charABWidth(const FontSpec &font, QStringView ch)
{
    if (ch.isEmpty())
        return std::nullopt;
    const QFontMetrics fm(FontMetricsProvider::qtFont(font));
    const QString text = ch.toString();
    const char32_t code = text.toUcs4().value(0);
    if (!fm.inFontUcs4(code))
        return std::nullopt;
    return fm.horizontalAdvance(text) - fm.rightBearing(text.at(0));
}
