/*
 * Turns the pages of a text area into frame images. RenderTextAreaPages() reads each page's
 * settings and chooses by type between rich text, a picture stretched to the area and a table.
 * Rich text is loaded, split into lines by breakLines(), given positions by layoutPage() and
 * painted one screenful per bitmap. Breaking and placing must use the same metrics, or lines would
 * be placed with other widths than they were broken by.
 */
#include "areas/text/textpagerenderer.h"

#include "areas/text/tablerenderer.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "platform/linebreaker.h"

#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// Positions are final by now, so characters are painted one at a time. Painting takes the real
// font provider even when the context supplied other metrics for the layout.
void drawScreenful(QImage &bitmap, const Screenful &screen, WinColor background, const FontMetricsProvider &fonts)
{
    Canvas canvas(bitmap, &fonts);
    canvas.setBrushColor(background);
    for (const PlacedChar &c : screen.chars) {
        canvas.setFont(c.font);
        canvas.textOut(c.x, c.y, c.text);
    }
}

} // namespace

std::vector<DisplayLine> breakLines(const std::vector<RichText::Paragraph> &paragraphs, int breakWidth,
                                    const TextMetrics &metrics)
{
    std::vector<DisplayLine> lines;
    std::vector<LineBreaker::Char> chars;
    for (const RichText::Paragraph &para : paragraphs) {
        chars.clear();
        // Built one to one with the paragraph's characters, so the start and end of a broken line
        // index both lists.
        for (const RichText::Char &c : para.chars)
            chars.push_back(LineBreaker::Char{c.text, metrics.charWidth(c.font, c.text)});
        for (const LineBreaker::Line &l : LineBreaker::breakParagraph(chars, breakWidth)) {
            DisplayLine line;
            line.alignment = para.alignment;
            line.chars.assign(para.chars.begin() + l.start, para.chars.begin() + l.end);
            // For 10 characters broken into 0 to 6 and 6 to 10, only the second line ends the
            // paragraph. layoutPage() uses this to decide whether the paragraph mark's height
            // counts.
            line.endsParagraph = l.end >= qsizetype(para.chars.size());
            line.end = para.end;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<Screenful> layoutPage(const std::vector<DisplayLine> &lines, const PageLayoutOptions &o,
                                  const TextMetrics &metrics)
{
    // Starts with one screen, so the result is never empty, even without lines.
    std::vector<Screenful> screens(1);
    const qint64 width = o.width;
    qint64 y = 0;
    // The gap above the current line: the screen offset for a screen's first line, the line space
    // after that.
    qint64 spacing = o.screenOffset;
    auto clampInt = [](qint64 v) { return int(qBound(qint64(-(1 << 28)), v, qint64(1 << 28))); };
    std::vector<int> advances;
    for (size_t li = 0; li < lines.size(); ++li) {
        const DisplayLine &line = lines[li];
        // Each character's advance, asked once: the line's width places the line, then the
        // characters follow one another.
        advances.clear();
        qint64 lineWidth = 0;
        for (const RichText::Char &c : line.chars) {
            advances.push_back(metrics.charWidth(c.font, c.text));
            // The character space is also counted after the last character. In a width of 100,
            // three characters of 10 with space 2 make 36, so a right-aligned line starts at 64
            // and its last character ends at 98.
            lineWidth += advances.back() + o.charSpace;
        }
        qint64 x = 0;
        // A line wider than the area gets a negative start: 103 in 100 gives -3 here, and -1 when
        // centred.
        if (line.alignment == RichText::Alignment::Right)
            x = width - lineWidth;
        else if (line.alignment == RichText::Alignment::Center)
            x = (width - lineWidth) / 2; // truncates toward zero, as the card's layout always has
        // A line without characters keeps height 0 and moves the next one down by its spacing
        // alone.
        qint64 lineHeight = 0;
        for (size_t k = 0; k < line.chars.size(); ++k) {
            const RichText::Char &c = line.chars[k];
            lineHeight = qMax<qint64>(lineHeight, metrics.charHeight(c.font, c.text));
            screens.back().chars.push_back(PlacedChar{clampInt(x), clampInt(y + spacing), c.text, c.font});
            x += advances[k] + o.charSpace;
        }
        if (li + 1 == lines.size())
            break;
        y += lineHeight + spacing;
        spacing = o.lineSpace;
        const DisplayLine &next = lines[li + 1];
        qint64 nextHeight = 0;
        for (const RichText::Char &c : next.chars)
            nextHeight = qMax<qint64>(nextHeight, metrics.charHeight(c.font, c.text));
        // The position at the line's end counts too: the paragraph mark, or for a line broken
        // inside its paragraph the first character of the line after it.
        if (next.endsParagraph)
            nextHeight = qMax<qint64>(nextHeight, metrics.charHeight(next.end, u"\r"));
        else if (li + 2 < lines.size() && !lines[li + 2].chars.empty())
            nextHeight = qMax<qint64>(
                nextHeight, metrics.charHeight(lines[li + 2].chars.front().font, lines[li + 2].chars.front().text));
        // An exact fit stays on the screen. Continuing those numbers, y is 39 after the second
        // line, and a third needs 39 + 16 + 2 = 57, so height 57 holds it and 56 does not. A
        // screen's first line is not tested, so one taller than the area is still placed and the
        // loop advances.
        if (y + nextHeight + o.lineSpace > o.height) {
            if (o.firstScreenOnly)
                return screens;
            screens.emplace_back();
            y = 0;
            spacing = o.screenOffset;
        }
    }
    return screens;
}

bool RenderRichTextPage(const RenderContext &ctx, const QString &prefix, const QString &section,
                        const QString &pageFile, int pageNumber, WinColor background, int lineSpace, int screenOffset,
                        int charSpace, bool toFiles, QImage *areaImage)
{
    const int w = RenderedFrames::areaWidth(ctx.project, section);
    const int h = RenderedFrames::areaHeight(ctx.project, section);
    if (w < 1 || h < 1)
        return true; // an area without pixels has no frames

    QTextDocument doc;
    // A page that cannot be loaded is treated as an empty document, which still gives a frame in
    // the background colour.
    if (!RichText::load(pageFile, doc))
        doc.clear();
    const FontMetricsProvider fonts;
    const TextMetrics &metrics = ctx.metrics ? *ctx.metrics : fonts;
    // Lines are broken at three pixels more than the width they are placed in: an area 100 wide
    // breaks at 103.
    const std::vector<DisplayLine> lines = breakLines(RichText::paragraphs(doc), w + 3, metrics);
    PageLayoutOptions options;
    options.width = w;
    options.height = h;
    options.lineSpace = lineSpace;
    options.screenOffset = screenOffset;
    options.charSpace = charSpace;
    // The area image shows a single screen, so laying out the others would be wasted work.
    options.firstScreenOnly = !toFiles;
    const std::vector<Screenful> screens = layoutPage(lines, options, metrics);

    bool ok = true;
    for (size_t i = 0; i < screens.size(); ++i) {
        QImage bitmap = Canvas::makeBitmap(w, h, background);
        // Stops at once, leaving the frames already saved in place.
        if (bitmap.isNull())
            return false;
        drawScreenful(bitmap, screens[i], background, fonts);
        if (!toFiles) {
            RenderedFrames::copyToAreaImage(areaImage, bitmap);
            return true;
        }
        // The save stands before "&& ok" so that it still runs after an earlier failure; the
        // result stays false from then on. Frame numbers start at 1.
        ok = Canvas::saveBitmap(bitmap, RenderedFrames::pageFrame(prefix, section, pageNumber, int(i) + 1)) && ok;
    }
    return ok;
}

bool RenderTextAreaPages(const RenderContext &ctx, const QString &prefix, const QString &section)
{
    // A damaged count is taken no higher than the pages the project holds.
    const int count = ProjectFile::pageCount(ctx.project, section);
    const int w = RenderedFrames::areaWidth(ctx.project, section);
    const int h = RenderedFrames::areaHeight(ctx.project, section);
    bool ok = true;
    for (int k = 1; k <= count; ++k) {
        const QString page = section + u'n' + QString::number(k);
        const QString file =
            RenderedFrames::projectFile(ctx.projectFolder, ctx.project.readString(page, u"dir"_s, QString()));
        const int lineSpace = ctx.project.readInteger(page, u"LineSpace"_s, 0);
        const int charSpace = ctx.project.readInteger(page, u"wordSpace"_s, 0);
        const int screenOffset = ctx.project.readInteger(page, u"ScrSpace"_s, 0);
        const int type = ctx.project.readInteger(page, u"type"_s, 0);
        const WinColor background = RenderedFrames::backgroundColor(ctx.project.readInteger(page, u"Backcolor"_s, 0));
        // A page whose file is missing is skipped without counting as a failure.
        if (!RenderedFrames::fileExists(file))
            continue;
        switch (type) {
        case 2:
            ok = RenderRichTextPage(ctx, prefix, section, file, k, background, lineSpace, screenOffset, charSpace,
                                    true) &&
                 ok;
            break;
        case 3: {
            const QImage picture = Canvas::loadBitmap(file);
            if (picture.isNull() || w < 1 || h < 1)
                break; // a picture that cannot be read gives no frame, as a missing one
            ok = Canvas::saveBitmap(Canvas::stretched(picture, w, h),
                                    RenderedFrames::pageFrame(prefix, section, k, 1)) &&
                 ok;
            break;
        }
        case 4:
            // Only written is looked at, so a table refused on loading gives no frame but leaves
            // ok as it was.
            ok = DrawTableFile(ctx, prefix, section, true, k, file).written && ok;
            break;
        // Any other type, including the default 0 of a page without one, gives no frame.
        default:
            break;
        }
    }
    return ok;
}
