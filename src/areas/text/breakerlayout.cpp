#include "areas/text/breakerlayout.h"

#include "platform/canvas.h"
#include "platform/linebreaker.h"
#include "platform/richtext.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <limits>

BreakerTextLayout::BreakerTextLayout(QTextDocument *doc)
    : QAbstractTextDocumentLayout(doc), m_metrics(new FontMetricsProvider)
{
}

BreakerTextLayout::~BreakerTextLayout()
{
    delete m_metrics;
}

void BreakerTextLayout::setAlignWidth(int width)
{
    m_alignWidth = width;
    relayout();
}

int BreakerTextLayout::breakWidth() const
{
    const qreal w = document()->pageSize().width() - 2 * document()->documentMargin();
    return w > 0 && w < 1e6 ? int(w) : std::numeric_limits<int>::max() / 4;
}

void BreakerTextLayout::documentChanged(int from, int, int charsAdded)
{
    // Only the blocks the change touched break again; the ones after it only move.
    const QTextDocument *doc = document();
    if (m_layingOut)
        return;
    QTextBlock first = doc->findBlock(from);
    if (!first.isValid())
        first = doc->lastBlock();
    QTextBlock last = doc->findBlock(from + charsAdded);
    if (!last.isValid())
        last = doc->lastBlock();
    if (followShaping(first, last))
        relayout(); // every block is shaped anew
    else
        layoutBlocks(first, last);
}

namespace {

// Whether text is drawn one glyph a character whether it is shaped or not: letters and signs of
// the scripts written that way, without combining marks, joiners or other format characters.
// Shaping such text could only join letters into ligatures, which the sign never shows either:
// it draws every character on its own.
bool drawnOneGlyphACharacter(QStringView text)
{
    for (const QChar ch : text) {
        switch (ch.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
            return false;
        default:
            break;
        }
        switch (ch.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
            break;
        case QChar::Script_Hangul: // whole syllables; the jamo join
            if ((ch.unicode() >= 0xAC00 && ch.unicode() <= 0xD7A3) ||
                (ch.unicode() >= 0x3130 && ch.unicode() <= 0x318F))
                break;
            return false;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

bool BreakerTextLayout::followShaping(const QTextBlock &first, const QTextBlock &last)
{
    QTextDocument *doc = document();
    QFont font = doc->defaultFont();
    const bool unshaped = font.styleStrategy() & QFont::PreferNoShaping;
    // Unshaped text stays so while the blocks a change touched are plain; shaped text is looked
    // at whole again.
    const QTextBlock from = unshaped ? first : doc->begin();
    const QTextBlock to = unshaped ? last : doc->lastBlock();
    bool plain = true;
    for (QTextBlock b = from; plain && b.isValid(); b = b.next()) {
        plain = drawnOneGlyphACharacter(b.text());
        if (b == to)
            break;
    }
    if (plain == unshaped)
        return false;
    const int strategy = font.styleStrategy();
    font.setStyleStrategy(
        QFont::StyleStrategy(plain ? strategy | QFont::PreferNoShaping : strategy & ~QFont::PreferNoShaping));
    m_layingOut = true; // (the document would lay itself out again at once; the caller does)
    doc->setDefaultFont(font);
    m_layingOut = false;
    return true;
}

void BreakerTextLayout::relayout()
{
    layoutBlocks(document()->begin(), document()->lastBlock());
}

namespace {

// The spacing added under each line of a block: the line spacing the editor shows.
qreal lineSpacing(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.lineHeightType() == QTextBlockFormat::LineDistanceHeight ? format.lineHeight() : 0;
}

// The height a laid-out block takes: its lines, each with the spacing under it.
qreal blockHeight(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    const int count = layout ? layout->lineCount() : 0;
    if (count == 0)
        return 0;
    const QTextLine line = layout->lineAt(count - 1);
    return line.y() + (line.height() + lineSpacing(block));
}

// Where the last line of a layout ends in its text.
int lineEnd(const QTextLayout &layout)
{
    if (layout.lineCount() == 0)
        return 0;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.textStart() + last.textLength();
}

} // namespace

void BreakerTextLayout::layoutBlocks(const QTextBlock &first, const QTextBlock &last)
{
    if (m_layingOut || !first.isValid())
        return;
    m_layingOut = true;
    const int width = breakWidth();
    const int alignWidth = m_alignWidth > 0 ? m_alignWidth : std::min(width, 1 << 20);
    const qreal margin = document()->documentMargin();
    const QTextBlock before = first.previous();
    qreal y = before.isValid() ? before.layout()->position().y() + blockHeight(before) : margin;
    bool changed = true;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (changed)
            layoutBlock(block, width, alignWidth);
        if (block == last)
            changed = false;
        block.layout()->setPosition(QPointF(margin, y));
        y += blockHeight(block);
    }
    m_height = y + margin;
    m_layingOut = false;
    emit documentSizeChanged(documentSize());
    emit update(QRectF(0, 0, 1e9, 1e9));
}

void BreakerTextLayout::layoutBlock(const QTextBlock &block, int width, int alignWidth)
{
    const FontSpec defaults = RichText::defaultFont();
    const QString text = block.text();
    std::vector<LineBreaker::Char> chars;
    std::vector<int> offsets; // block position of each character, and the block's length at the end
    chars.reserve(size_t(text.size()));
    offsets.reserve(size_t(text.size()) + 1);
    // The characters with the renderer's widths: one code point each, in its fragment's font.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const FontSpec font = RichText::fontOf(frag.charFormat(), defaults);
        const int start = frag.position() - block.position();
        for (int i = start; i < start + frag.length(); ++i) {
            const int len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            const QStringView ch = QStringView(text).mid(i, len);
            chars.push_back({ch, m_metrics->charWidth(font, ch)});
            offsets.push_back(i);
            i += len - 1;
        }
    }
    offsets.push_back(int(text.size()));

    // A line separator ends a paragraph inside the block, as the renderer reads it.
    std::vector<QPair<int, int>> lines; // [start, end) in characters
    size_t from = 0;
    for (size_t i = 0; i <= chars.size(); ++i) {
        const bool separator = i < chars.size() && chars[i].text.size() == 1 &&
                               (chars[i].text[0] == QChar::LineSeparator || chars[i].text[0] == QChar(0x0B));
        if (i < chars.size() && !separator)
            continue;
        const auto para = std::span<const LineBreaker::Char>(chars).subspan(from, i - from);
        for (const LineBreaker::Line &l : LineBreaker::breakParagraph(para, width))
            lines.push_back({int(from + l.start), int(from + l.end)});
        if (separator)
            lines.back().second = int(i + 1); // the separator ends the paragraph's last line
        from = i + 1;
    }

    QTextLayout *layout = block.layout();
    // The shaped runs are kept past the layout: the cursor and the paint after a key need them,
    // and would itemize the whole paragraph again.
    layout->setCacheEnabled(true);
    QTextOption option = document()->defaultTextOption();
    // Each line takes the breaker's characters (a count that ends the line wherever Qt would
    // break); the lines are aligned here, as the renderer aligns them.
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const qreal spacing = lineSpacing(block);
    layout->beginLayout();
    qreal ly = 0;
    const int length = int(text.size());
    const size_t most = lines.size() + size_t(length); // (a line holds a character at least)
    for (size_t i = 0; i < most && (i < lines.size() || lineEnd(*layout) < length); ++i) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // Qt counts columns in glyphs and may end a line short of them (at a tab): the count
        // grows until the line ends where the breaker's does. Text past the breaker's lines
        // (where Qt's lines ran short all the same) still gets lines, so that all of it shows.
        const int want =
            i < lines.size() ? offsets[size_t(lines[i].second)] - line.textStart() : length - line.textStart();
        int columns = std::max(want, 1);
        line.setNumColumns(columns);
        for (int tries = 0; tries < 4 && line.textLength() < want; ++tries) {
            columns += want - line.textLength();
            line.setNumColumns(columns);
        }
        qreal x = 0;
        if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const qreal rest = alignWidth - line.naturalTextWidth();
            x = alignment & Qt::AlignRight ? rest : std::trunc(rest / 2);
        }
        line.setPosition(QPointF(x, ly));
        ly += line.height() + spacing;
    }
    layout->endLayout();
    QTextBlock(block).setLineCount(layout->lineCount());
}

QList<QPair<int, int>> BreakerTextLayout::blockLines(const QTextBlock &block)
{
    QList<QPair<int, int>> out;
    const QTextLayout *layout = block.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        out.append({line.textStart(), line.textStart() + line.textLength()});
    }
    return out;
}

void BreakerTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        const QRectF box = layout->boundingRect().translated(layout->position());
        if (context.clip.isValid() && !box.adjusted(0, 0, 1e6, 0).intersects(context.clip))
            continue;
        const int bpos = block.position();
        const int blen = block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &s : context.selections) {
            const int a = qMax(s.cursor.selectionStart() - bpos, 0);
            const int b = qMin(s.cursor.selectionEnd() - bpos, blen);
            if (a < b)
                selections.append({a, b - a, s.format});
        }
        layout->draw(painter, QPointF(0, 0), selections, context.clip);
        if (context.cursorPosition >= bpos && context.cursorPosition < bpos + blen)
            layout->drawCursor(painter, QPointF(0, 0), context.cursorPosition - bpos, 1);
    }
}

int BreakerTextLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    QTextBlock last;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        last = block;
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = layout->position().y() + line.y();
            const bool lastLine = !block.next().isValid() && i + 1 == layout->lineCount();
            if (point.y() < top + line.height() || (lastLine && accuracy == Qt::FuzzyHit)) {
                const qreal x = point.x() - layout->position().x();
                if (accuracy == Qt::ExactHit &&
                    (point.y() < top || x < line.x() || x > line.x() + line.naturalTextWidth()))
                    return -1;
                return block.position() + line.xToCursor(point.x() - layout->position().x());
            }
        }
    }
    if (accuracy == Qt::ExactHit || !last.isValid())
        return -1;
    return last.position() + last.length() - 1;
}

int BreakerTextLayout::pageCount() const
{
    return 1;
}

QSizeF BreakerTextLayout::documentSize() const
{
    const qreal w = document()->pageSize().width();
    return QSizeF(w > 0 ? w : 0, m_height);
}

QRectF BreakerTextLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF BreakerTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || !block.layout())
        return QRectF();
    const QTextLayout *layout = block.layout();
    QRectF r = layout->boundingRect();
    r.moveTopLeft(layout->position());
    r.setWidth(std::max<qreal>(r.width(), documentSize().width()));
    return r;
}
