/*
 * Lays a title's characters out along one long strip and turns it into area-wide bitmaps, or draws
 * just its beginning into the area image. RenderTitleArea reads the area's keys, loads the
 * characters, places them with layoutTitle and lets cutTitle pass each finished frame to a
 * callback that saves it. The two DrawTitleArea overloads share drawTitle and differ only in where
 * the characters come from, a file or a document in memory. Characters are placed with the
 * context's metrics when it has them, otherwise with a local font provider.
 */
#include "areas/text/titlerenderer.h"

#include "platform/inifile.h"

#include <QTextDocument>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A missing file and one that cannot be loaded both give an empty vector, which ends up as a
// single frame of plain background.
std::vector<RichText::Char> titleChars(const QString &path)
{
    QTextDocument doc;
    if (!RenderedFrames::fileExists(path) || !RichText::load(path, doc))
        return {};
    return RichText::characters(doc);
}

// The reach of a character beyond its advance on either side (its ink may overhang the cell):
// asked once a run of one format.
class ReachMargin {
public:
    explicit ReachMargin(const FontMetricsProvider &fonts) : m_fonts(fonts) {}
    qint64 operator()(const FontSpec &font)
    {
        // The last font's margin is kept, so a run of one format costs one metrics lookup. m_known
        // covers the first call, when the asked font could equal the default m_font while m_margin
        // is still 0.
        if (!m_known ||
            !(font.name == m_font.name && font.pointSize == m_font.pointSize && font.italic == m_font.italic &&
              font.bold == m_font.bold && font.underline == m_font.underline && font.strikeOut == m_font.strikeOut)) {
            const QFontMetrics &fm = m_fonts.metrics(font);
            m_margin = fm.height() + fm.maxWidth();
            m_font = font;
            m_known = true;
        }
        return m_margin;
    }

private:
    const FontMetricsProvider &m_fonts;
    FontSpec m_font;
    qint64 m_margin = 0;
    bool m_known = false;
};

// Limits a strip position to plus or minus 2^30, so a huge spacing cannot overflow the int stored
// in PlacedChar.
int clampInt(qint64 v)
{
    return int(qBound(qint64(-(1 << 30)), v, qint64(1 << 30)));
}

} // namespace

TitleLayout layoutTitle(const std::vector<RichText::Char> &chars, int width, int height, int charSpace,
                        const TextMetrics &metrics)
{
    TitleLayout layout;
    layout.width = width;
    layout.height = height;
    layout.chars.reserve(chars.size());
    qint64 x = 0;
    for (const RichText::Char &c : chars) {
        const int w = metrics.charWidth(c.font, c.text);
        const int h = metrics.charHeight(c.font, c.text);
        // A character taller than the area gets a negative y and is cut at top and bottom alike:
        // height 16 and h 20 give -2.
        layout.chars.push_back(PlacedChar{clampInt(x), (height - h) / 2, c.text, c.font});
        // The spacing follows the last character too: two characters 8 wide with spacing 2 stand
        // at 0 and 10 and end the strip at 20.
        x += w + charSpace;
    }
    // A title shorter than the area still fills one whole frame.
    layout.total = qMax<qint64>(x, width);
    return layout;
}

int titleFrameCount(qint64 total, int width, int height)
{
    if (width < 1)
        return 0;
    total = qMax<qint64>(total, width);
    // Each row of a bit plane is rounded up to whole bytes: 64 x 16 gives 8 x 16 x 3 = 384 bytes.
    const qint64 frameBytes = (qint64(width) + 7) / 8 * qMax(1, height) * 3;
    // The lower bound of 1 keeps one frame even when a single frame exceeds the memory limit, and
    // also keeps the result from becoming 0.
    const qint64 cap = std::clamp<qint64>(MaxTitleCardBytes / frameBytes, 1, MaxTitleFrames);
    // Rounds up, so a partly filled last frame counts: total 130 at width 64 gives 193 / 64 = 3.
    return int(qMin<qint64>((total + width - 1) / width, cap));
}

void cutTitle(const TitleLayout &layout, WinColor background, const std::function<bool(int, const QImage &)> &sink)
{
    const int n = titleFrameCount(layout.total, layout.width, layout.height);
    if (n == 0 || layout.height < 1)
        return;
    const qint64 w = layout.width;
    // Each frame is drawn on its own with the characters that reach it, in title order: the same
    // pixels as drawing the whole strip and cutting it, without a strip of the whole title.
    const FontMetricsProvider fonts;
    ReachMargin marginOf(fonts);
    // For each frame, the indices of the characters to draw. Filling it in title order keeps later
    // characters painted over earlier ones where they overlap.
    std::vector<std::vector<size_t>> reach(static_cast<size_t>(n));
    for (size_t k = 0; k < layout.chars.size(); ++k) {
        const PlacedChar &c = layout.chars[k];
        const qint64 margin = marginOf(c.font);
        // The measured advance (a pixel more in bold, well inside the margin).
        const qint64 left = qint64(c.x) - margin;
        const qint64 right = qint64(c.x) + fonts.charWidth(c.font, c.text) + margin;
        // A character can belong to several frames: at width 64, x 60 with advance 8 and margin 10
        // reaches from 50 to 78, so frames 0 and 1 both draw it.
        const qint64 first = qMax<qint64>(0, left < 0 ? 0 : left / w);
        // A right edge below 0 must give -1, because integer division would round -5 / 64 to 0.
        // Characters beyond the last allowed frame get first > last and are skipped.
        const qint64 last = qMin<qint64>(n - 1, right < 0 ? -1 : right / w);
        for (qint64 f = first; f <= last; ++f)
            reach[size_t(f)].push_back(k);
    }
    for (int i = 0; i < n; ++i) {
        QImage bitmap = Canvas::makeBitmap(layout.width, layout.height, background);
        {
            // The inner block ends the canvas before sink reads the bitmap.
            Canvas canvas(bitmap, &fonts);
            canvas.setBrushColor(background);
            const qint64 origin = qint64(i) * w;
            for (size_t k : reach[size_t(i)]) {
                const PlacedChar &c = layout.chars[k];
                canvas.setFont(c.font);
                // The position is relative to the frame and may be negative: x 60 in the second
                // frame of width 64 is drawn at -4, showing the rest of the character.
                canvas.textOut(int(c.x - origin), c.y, c.text);
            }
        }
        if (!sink(i + 1, bitmap))
            return;
    }
}

bool RenderTitleArea(const RenderContext &ctx, const QString &prefix, const QString &section)
{
    const int w = RenderedFrames::areaWidth(ctx.project, section);
    const int h = RenderedFrames::areaHeight(ctx.project, section);
    if (w < 1 || h < 1)
        return true; // no pixels, no frames (and no division by a zero width)
    const QString file =
        RenderedFrames::projectFile(ctx.projectFolder, ctx.project.readString(section, u"dir"_s, QString()));
    const WinColor background =
        RenderedFrames::backgroundColor(ctx.project.readString(section, u"bcolor"_s, u"0"_s).toInt());
    const int charSpace = ctx.project.readInteger(section, u"wordspace"_s, 0);

    const FontMetricsProvider fonts;
    const TextMetrics &metrics = ctx.metrics ? *ctx.metrics : fonts;
    const TitleLayout layout = layoutTitle(titleChars(file), w, h, charSpace, metrics);
    bool ok = true;
    cutTitle(layout, background, [&](int i, const QImage &frame) {
        // Saving stands before "&& ok", so the remaining frames are still written after one has
        // failed, while ok stays false.
        ok = Canvas::saveBitmap(frame, RenderedFrames::stripFrame(prefix, section, i)) && ok;
        return true;
    });
    return ok;
}

namespace {

// Draws the characters that `each` hands out (it stops when the callback returns false).
void drawTitle(const RenderContext &ctx, const QString &section, WinColor background,
               const std::function<void(const std::function<bool(const RichText::Char &)> &)> &each,
               QImage *areaImage)
{
    const int w = RenderedFrames::areaWidth(ctx.project, section);
    const int h = RenderedFrames::areaHeight(ctx.project, section);
    const int charSpace = ctx.project.readInteger(section, u"wordspace"_s, 0);
    if (w < 1 || h < 1 || !areaImage)
        return;
    const FontMetricsProvider fonts;
    const TextMetrics &metrics = ctx.metrics ? *ctx.metrics : fonts;
    QImage bitmap = Canvas::makeBitmap(w, h, background);
    {
        Canvas canvas(bitmap, &fonts);
        canvas.setBrushColor(background);
        qint64 x = 0;
        each([&](const RichText::Char &c) {
            // A character starting exactly at x = w is still drawn, since its ink may reach back
            // into the area; the first one beyond that ends the reading.
            if (x > w)
                return false;
            const int cw = metrics.charWidth(c.font, c.text);
            const int ch = metrics.charHeight(c.font, c.text);
            canvas.setFont(c.font);
            // Same centring and advance as in layoutTitle, so the area image matches the start of
            // the strip.
            canvas.textOut(int(x), (h - ch) / 2, c.text);
            x += cw + charSpace;
            return true;
        });
    }
    RenderedFrames::copyToAreaImage(areaImage, bitmap);
}

} // namespace

void DrawTitleArea(const RenderContext &ctx, const QString &section, WinColor background, const QString &titleFile,
                   QImage *areaImage)
{
    if (!areaImage)
        return;
    // The file is loaded inside the callback, which drawTitle calls only after its size check. If
    // loading fails no character is handed out, and the area image gets the bare background.
    drawTitle(
        ctx, section, background,
        [&](const std::function<bool(const RichText::Char &)> &f) {
            // Read only as far as the area reaches.
            QTextDocument doc;
            if (RenderedFrames::fileExists(titleFile) && RichText::load(titleFile, doc))
                RichText::forEachCharacter(doc, f);
        },
        areaImage);
}

void DrawTitleArea(const RenderContext &ctx, const QString &section, WinColor background, const QTextDocument &title,
                   QImage *areaImage)
{
    drawTitle(
        ctx, section, background,
        [&](const std::function<bool(const RichText::Char &)> &f) { RichText::forEachCharacter(title, f); },
        areaImage);
}
