#include "platform/canvas.h"

#include "platform/fontalias.h"
#include "platform/linebreaker.h"
#include "platform/scratchfiles.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>
#include <QtMath>
#include <array>
#include <limits>
#include <memory>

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

QFont FontMetricsProvider::qtFont(const FontSpec &spec)
{
    QFont font(FontAlias::family(spec.name));
    font.setPixelSize(pixelsFromPoints(spec.pointSize));
    font.setBold(false);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

struct FontMetricsProvider::Entry {
    explicit Entry(const QFont &font) : metrics(font) {}
    QFontMetrics metrics;
    CellMetrics cell;

    // Advances of single characters (bold pixel included), measured once: the renderers and the
    // page editor ask for them character by character. Pages of 256 code units, made on first use;
    // -1 is not measured yet.
    using Page = std::array<int, 256>;
    std::array<std::unique_ptr<Page>, 256> pages;
    QHash<char32_t, int> others; // characters beyond the first plane

    int *slot(QStringView ch)
    {
        if (ch.size() == 1) {
            const char16_t u = ch[0].unicode();
            std::unique_ptr<Page> &page = pages[u >> 8];
            if (!page) {
                page = std::make_unique<Page>();
                page->fill(-1);
            }
            return &(*page)[u & 0xFF];
        }
        if (ch.size() == 2 && ch[0].isHighSurrogate() && ch[1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(ch[0], ch[1]);
            auto it = others.find(code);
            if (it == others.end())
                it = others.insert(code, -1);
            return &it.value();
        }
        return nullptr;
    }
};

namespace {

// Characters whose ink sets the cell: CJK characters with strokes at the top and bottom of the em,
// accented capitals, descenders, brackets and the code page 1252 signs.
constexpr char16_t kInkProbe[] = u"国王中营業鬱龍靈蠢丨一亅，。「」『』（）ÅÉÊÇÖgjpqy|[]{}()@$§€…™";

// Rows of ink above the baseline and at or below it of the probe characters in font, drawn at
// pixel size px. The characters are drawn over one another: only the rows their ink reaches count.
std::pair<int, int> inkExtent(const QFont &font, int px)
{
    const int w = 2 * px + 4, h = 3 * px + 4, baseline = 2 * px + 2;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const char16_t *p = kInkProbe; *p; ++p)
            painter.drawText(QPoint(px / 2 + 2, baseline), QString(QChar(*p)));
    }
    int above = 0, below = 0;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        bool ink = false;
        for (int x = 0; x < w && !ink; ++x)
            ink = qRed(line[x]) < 128;
        if (ink) {
            if (y < baseline)
                above = qMax(above, baseline - y);
            else
                below = qMax(below, y - baseline + 1);
        }
    }
    return {above, below};
}

// Largest pixel size whose ink is measured by drawing; larger outlines scale from it.
constexpr int kMeasuredPixels = 200;

CellMetrics cellOf(const QFont &font, const QFontMetrics &fm)
{
    const int em = font.pixelSize();
    int above = 0, below = 0;
    if (em <= kMeasuredPixels) {
        std::tie(above, below) = inkExtent(font, em);
    } else {
        QFont probe = font;
        probe.setPixelSize(kMeasuredPixels);
        const auto [a, b] = inkExtent(probe, kMeasuredPixels);
        above = int(qCeil(qreal(a) * em / kMeasuredPixels)) + 1;
        below = int(qCeil(qreal(b) * em / kMeasuredPixels)) + 1;
    }
    // The em split in the face's own proportion of ascent to descent, widened to hold the ink.
    const int qtAscent = qMax(1, fm.ascent()), qtDescent = qMax(0, fm.descent());
    CellMetrics cell;
    cell.ascent = qMax(qRound(qreal(em) * qtAscent / (qtAscent + qtDescent)), above);
    cell.descent = qMax(em - cell.ascent, below);
    return cell;
}

} // namespace

namespace {

// Colour plays no part in the metrics.
bool sameShape(const FontSpec &a, const FontSpec &b)
{
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut && a.name == b.name;
}

// The fonts every provider of a thread shares, so a renderer that makes its own provider finds
// the widths measured before. They live while a provider of the thread does (what a provider
// hands out by reference stays valid while it lives) and are dropped with the last one. Past
// kMaxSharedFonts a new font is kept by the provider that asked for it only.
constexpr qsizetype kMaxSharedFonts = 256;

struct SharedFonts {
    QHash<FontSpec, std::shared_ptr<void>> entries; // Entry, typed where it is known
    int providers = 0;
    // The last font asked for, and by whom: text comes in runs of one format.
    const void *lastOwner = nullptr;
    FontSpec lastKey;
    void *lastEntry = nullptr;
};

SharedFonts &sharedFonts()
{
    thread_local SharedFonts fonts;
    return fonts;
}

} // namespace

FontMetricsProvider::FontMetricsProvider()
{
    ++sharedFonts().providers;
}

FontMetricsProvider::~FontMetricsProvider()
{
    SharedFonts &shared = sharedFonts();
    if (shared.lastOwner == this) {
        shared.lastOwner = nullptr;
        shared.lastEntry = nullptr;
    }
    if (--shared.providers == 0) {
        shared.lastKey = FontSpec();
        shared.entries.clear();
    }
}

const FontMetricsProvider::Entry &FontMetricsProvider::entry(const FontSpec &spec) const
{
    SharedFonts &shared = sharedFonts();
    if (shared.lastOwner == this && sameShape(shared.lastKey, spec))
        return *static_cast<const Entry *>(shared.lastEntry);
    FontSpec key = spec;
    key.color = 0;
    std::shared_ptr<Entry> found;
    if (auto it = shared.entries.constFind(key); it != shared.entries.constEnd())
        found = std::static_pointer_cast<Entry>(*it);
    else if (auto own = m_cache.constFind(key); own != m_cache.constEnd())
        found = *own;
    if (!found) {
        found = std::make_shared<Entry>(qtFont(key));
        // The cell does not depend on bold, underline or strike-out: share the regular one.
        FontSpec plain = key;
        plain.bold = plain.underline = plain.strikeOut = false;
        found->cell = plain == key ? cellOf(qtFont(key), found->metrics) : entry(plain).cell;
        if (shared.entries.size() < kMaxSharedFonts)
            shared.entries.insert(key, found);
        else
            m_cache.insert(key, found);
    }
    shared.lastOwner = this;
    shared.lastKey = std::move(key);
    shared.lastEntry = found.get();
    return *found;
}

const QFontMetrics &FontMetricsProvider::metrics(const FontSpec &spec) const
{
    return entry(spec).metrics;
}

const CellMetrics &FontMetricsProvider::cell(const FontSpec &spec) const
{
    return entry(spec).cell;
}

int FontMetricsProvider::textWidth(const FontSpec &spec, QStringView text) const
{
    if (text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())) {
        // One character: its measured advance.
        int *known = const_cast<Entry &>(entry(spec)).slot(text);
        if (known && *known >= 0)
            return *known;
        const int width =
            metrics(spec).horizontalAdvance(text.toString()) + (spec.bold && !text[0].isLowSurrogate() ? 1 : 0);
        if (known)
            *known = width;
        return width;
    }
    int width = metrics(spec).horizontalAdvance(text.toString());
    if (spec.bold) {
        for (qsizetype i = 0; i < text.size(); ++i)
            width += text[i].isLowSurrogate() ? 0 : 1;
    }
    return width;
}

int FontMetricsProvider::charWidth(const FontSpec &font, QStringView ch) const
{
    return textWidth(font, ch);
}

int FontMetricsProvider::charHeight(const FontSpec &font, QStringView) const
{
    return cell(font).height();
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

QImage Canvas::readPlainBitmap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    const auto u32 = [d](int at) { return qFromLittleEndian<quint32>(d + at); };
    const auto u16 = [d](int at) { return qFromLittleEndian<quint16>(d + at); };
    const auto i32 = [d](int at) { return qFromLittleEndian<qint32>(d + at); };
    if (bytes.size() < 54 || d[0] != 'B' || d[1] != 'M' || u32(10) != 54 || u32(14) != 40 || u16(26) != 1 ||
        u16(28) != 24 || u32(30) != 0 || u32(46) != 0)
        return {};
    const qint32 width = i32(18);
    const qint32 height = i32(22); // above 0: rows from the bottom
    constexpr qint32 Largest = 16384;
    if (width < 1 || height < 1 || width > Largest || height > Largest)
        return {};
    const qint64 row = (qint64(width) * 24 + 31) / 32 * 4;
    if (54 + row * height > bytes.size())
        return {};
    QImage image(width, height, kFormat);
    if (image.isNull())
        return {};
    for (qint32 y = 0; y < height; ++y) {
        const uchar *b = d + 54 + qint64(height - 1 - y) * row;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (qint32 x = 0; x < width; ++x, b += 3)
            line[x] = qRgb(b[2], b[1], b[0]);
    }
    // The resolution as Qt's reader takes it: a value the file leaves at 0 keeps the default.
    if (i32(38) > 0)
        image.setDotsPerMeterX(i32(38));
    if (i32(42) > 0)
        image.setDotsPerMeterY(i32(42));
    return image;
}

namespace {
thread_local int scratchScopes = 0;
} // namespace

ScratchFiles::ScratchFiles()
{
    ++scratchScopes;
}

ScratchFiles::~ScratchFiles()
{
    --scratchScopes;
}

bool ScratchFiles::write(const QString &path, const QByteArray &bytes)
{
    // Opened for writing alone, a file is emptied; read and write keeps it.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) && !file.open(QIODevice::WriteOnly))
        return false;
    bool ok = file.write(bytes) == bytes.size() && (file.size() == bytes.size() || file.resize(bytes.size()));
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        file.remove();
    return ok;
}

bool ScratchFiles::active()
{
    return scratchScopes > 0;
}

namespace {

// The file of an RGB32 picture as the BMP writer of Qt makes it (a 24-bit bottom-up DIB with the
// picture's resolution, rows padded to 4 bytes), built in memory to go to the disk in one write.
QByteArray bmpFile(const QImage &image)
{
    const qint64 width = image.width();
    const qint64 height = image.height();
    const qint64 row = (width * 24 + 31) / 32 * 4;
    const qint64 size = 54 + row * height;
    if (size > qint64(std::numeric_limits<quint32>::max()))
        return {};
    QByteArray file(size, '\0');
    uchar *d = reinterpret_cast<uchar *>(file.data());
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(quint32(size), d + 2);
    qToLittleEndian<quint32>(54, d + 10); // the pixels follow the two headers
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(qint32(width), d + 18);
    qToLittleEndian<qint32>(qint32(height), d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(24, d + 28);
    qToLittleEndian<quint32>(quint32(row * height), d + 34);
    qToLittleEndian<qint32>(image.dotsPerMeterX() ? image.dotsPerMeterX() : 2834, d + 38);
    qToLittleEndian<qint32>(image.dotsPerMeterY() ? image.dotsPerMeterY() : 2834, d + 42);
    for (qint64 y = 0; y < height; ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(image.constScanLine(int(height - 1 - y)));
        uchar *b = d + 54 + y * row;
        for (qint64 x = 0; x < width; ++x, b += 3) {
            b[0] = uchar(qBlue(p[x]));
            b[1] = uchar(qGreen(p[x]));
            b[2] = uchar(qRed(p[x]));
        }
    }
    return file;
}

} // namespace

bool Canvas::saveBitmap(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    const QByteArray bytes = bmpFile(image.format() == kFormat ? image : image.convertToFormat(kFormat));
    if (bytes.isEmpty())
        return false;
    if (ScratchFiles::active())
        return ScratchFiles::write(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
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
    return m_metrics->textWidth(m_font, text);
}

int Canvas::textHeight() const
{
    return m_metrics->cell(m_font).height();
}

int Canvas::ascent() const
{
    return m_metrics->cell(m_font).ascent;
}

void Canvas::textOut(int x, int y, QStringView text)
{
    if (!m_painter.isActive() || text.isEmpty())
        return;
    const CellMetrics &cell = m_metrics->cell(m_font);
    m_painter.fillRect(QRect(x, y, textWidth(text), cell.height()), QColor(WinColors::toRgb(m_brush)));
    m_painter.setFont(m_qfont);
    m_painter.setPen(QColor(WinColors::toRgb(m_font.color)));
    if (!m_font.bold) {
        m_painter.drawText(QPoint(x, y + cell.ascent), text.toString());
        return;
    }
    // Simulated bold: each character twice, one pixel apart, one pixel further on.
    const QFontMetrics &fm = m_metrics->metrics(m_font);
    int pen = x;
    for (QStringView ch : LineBreaker::codePoints(text)) {
        const QString s = ch.toString();
        m_painter.drawText(QPoint(pen, y + cell.ascent), s);
        m_painter.drawText(QPoint(pen + 1, y + cell.ascent), s);
        pen += fm.horizontalAdvance(s) + 1;
    }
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
        std::vector<LineBreaker::Char> chars;
        for (QStringView ch : LineBreaker::codePoints(para))
            chars.push_back(LineBreaker::Char{ch, m_metrics->textWidth(m_font, ch)});
        for (const LineBreaker::Line &line : LineBreaker::breakParagraph(chars, width, LineBreaker::LongWords::Keep)) {
            const qsizetype from =
                line.start < qsizetype(chars.size()) ? chars[size_t(line.start)].text.data() - para.data() : 0;
            const qsizetype to = line.textEnd < qsizetype(chars.size())
                                     ? chars[size_t(line.textEnd)].text.data() - para.data()
                                     : para.size();
            lines << para.mid(from, to - from);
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
