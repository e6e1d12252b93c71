// The page editor's line layout on a change: only the paragraphs the change touches break again,
// the others keep their lines and only move, and the result is the layout of the whole text.
#include "areas/text/breakerlayout.h"

#include "platform/canvas.h"
#include "platform/linebreaker.h"
#include "platform/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gmock/gmock.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kBreakWidth = 103;
constexpr int kAreaWidth = 100;

const QString kMixed = u"欢迎使用LED显示屏控制系统，本系统支持中文和English混合排版。注意：请勿断电！"
                       u"Supercalifragilistic长单词，以及（括号）和“引号”。 office fine-tuned, 2.0: "_s;

BreakerTextLayout *attachLayout(QTextDocument &doc)
{
    auto *layout = new BreakerTextLayout(&doc);
    doc.setDocumentLayout(layout);
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(kBreakWidth, -1));
    layout->setAlignWidth(kAreaWidth);
    return layout;
}

// Every line of every block: its text range, its place, and the block's place.
struct Line {
    int block;
    int start;
    int length;
    QPointF at;
    bool operator==(const Line &) const = default;
};

void PrintTo(const Line &l, std::ostream *os)
{
    *os << "block " << l.block << " [" << l.start << "+" << l.length << "] at (" << l.at.x() << ", " << l.at.y() << ")";
}

std::vector<Line> linesOf(const QTextDocument &doc)
{
    std::vector<Line> out;
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++n) {
        const QTextLayout *layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            out.push_back({n, line.textStart(), line.textLength(), layout->position() + line.position()});
        }
    }
    return out;
}

// The same text laid out whole in a document of its own.
std::vector<Line> freshLines(const QTextDocument &doc, QSizeF *size)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    attachLayout(*copy);
    *size = copy->documentLayout()->documentSize();
    return linesOf(*copy);
}

QTextBlock blockAt(QTextDocument &doc, int n)
{
    QTextBlock b = doc.begin();
    while (n-- > 0)
        b = b.next();
    return b;
}

} // namespace

TEST(BreakerLayout, AChangeBreaksOnlyTheParagraphsItTouchesAndTheResultIsTheWholeLayout)
{
    QTextDocument doc;
    attachLayout(doc);
    QTextCursor c(&doc);
    c.insertText(kMixed, RichText::charFormatOf({u"宋体"_s, 9, 0x0000FF}));
    c.insertBlock();
    c.insertText(kMixed.mid(7), RichText::charFormatOf({u"宋体"_s, 12, 0x00FFFF, true}));
    c.insertBlock();
    c.insertText(kMixed.left(40), RichText::charFormatOf({u"黑体"_s, 10, 0x00FF00}));
    ASSERT_EQ(doc.blockCount(), 3);

    // The first and the last paragraph's lines are marked: a key in the middle one leaves them as
    // they are (only the last one moves down with the lines the key adds).
    for (int n : {0, 2}) {
        QTextLine first = blockAt(doc, n).layout()->lineAt(0);
        first.setPosition(QPointF(777, first.y()));
    }
    const qreal lastTop = blockAt(doc, 2).layout()->position().y();
    QTextCursor middle(blockAt(doc, 1));
    middle.movePosition(QTextCursor::EndOfBlock);
    middle.insertText(kMixed.left(30));
    EXPECT_EQ(blockAt(doc, 0).layout()->lineAt(0).x(), 777);
    EXPECT_EQ(blockAt(doc, 2).layout()->lineAt(0).x(), 777);
    EXPECT_GT(blockAt(doc, 2).layout()->position().y(), lastTop);
    blockAt(doc, 0).layout()->lineAt(0).setPosition(QPointF(0, 0));
    blockAt(doc, 2).layout()->lineAt(0).setPosition(QPointF(0, 0));

    // Whatever the change, the lines and places are those of the whole text laid out afresh.
    const std::vector<std::pair<const char *, std::function<void()>>> edits = {
        {"typing inside a paragraph",
         [&] {
             QTextCursor k(blockAt(doc, 1));
             k.setPosition(blockAt(doc, 1).position() + 5);
             k.insertText(u"插入的文字 and words "_s);
         }},
        {"a break inserted",
         [&] {
             QTextCursor k(blockAt(doc, 0));
             k.setPosition(blockAt(doc, 0).position() + 12);
             k.insertBlock();
         }},
        {"a line separator inserted",
         [&] {
             QTextCursor k(blockAt(doc, 2));
             k.setPosition(blockAt(doc, 2).position() + 3);
             k.insertText(QString(QChar::LineSeparator));
         }},
        {"a removal across paragraphs",
         [&] {
             QTextCursor k(&doc);
             k.setPosition(blockAt(doc, 0).position() + 4);
             k.setPosition(blockAt(doc, 2).position() + 6, QTextCursor::KeepAnchor);
             k.removeSelectedText();
         }},
        {"an alignment",
         [&] {
             QTextBlockFormat f;
             f.setAlignment(Qt::AlignHCenter);
             QTextCursor(blockAt(doc, doc.blockCount() - 1)).mergeBlockFormat(f);
         }},
        {"a line spacing for all",
         [&] {
             QTextCursor all(&doc);
             all.select(QTextCursor::Document);
             QTextBlockFormat f;
             f.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
             all.mergeBlockFormat(f);
         }},
        {"a character format",
         [&] {
             QTextCursor k(&doc);
             k.setPosition(2);
             k.setPosition(9, QTextCursor::KeepAnchor);
             k.mergeCharFormat(RichText::charFormatOf({u"宋体"_s, 20, 0x0000FF}));
         }},
        {"an undo", [&] { doc.undo(); }},
        {"typing at the end", [&] { QTextCursor(doc.lastBlock()).insertText(kMixed); }},
        {"everything removed", [&] { doc.clear(); }},
    };
    for (const auto &[what, edit] : edits) {
        SCOPED_TRACE(what);
        edit();
        QSizeF size;
        EXPECT_EQ(linesOf(doc), freshLines(doc, &size));
        EXPECT_EQ(doc.documentLayout()->documentSize(), size);
    }
}

namespace {

bool unshaped(const QTextDocument &doc)
{
    return doc.defaultFont().styleStrategy() & QFont::PreferNoShaping;
}

// The document as the editor draws it, down to the height given.
QImage drawn(QTextDocument &doc, int height)
{
    QImage image(kAreaWidth + 20, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, image.width(), height);
    doc.documentLayout()->draw(&painter, context);
    return image;
}

// The lines the program's line breaker makes of a paragraph in one font (characters, not glyphs).
QList<QPair<int, int>> breakerLines(const QString &text, const FontSpec &font)
{
    FontMetricsProvider metrics;
    std::vector<LineBreaker::Char> chars;
    for (QStringView ch : LineBreaker::codePoints(text))
        chars.push_back({ch, metrics.charWidth(font, ch)});
    QList<QPair<int, int>> lines;
    for (const LineBreaker::Line &line : LineBreaker::breakParagraph(chars, kBreakWidth))
        lines.append({int(line.start), int(line.end)});
    return lines;
}

} // namespace

// Text whose characters are drawn one glyph each is laid out without shaping (Qt shapes every run
// of one script apart, thousands a paragraph of mixed text, at every key): each line holds the
// breaker's characters even where a font would join letters into a ligature, and text without
// ligatures looks as it did shaped. A character that needs shaping (a combining mark, joined
// letters, a joiner) shapes the whole text again; once it is removed the text is unshaped again.
TEST(BreakerLayout, PlainTextIsLaidOutUnshapedAndLooksAsShaped)
{
    struct Case {
        QString text;
        bool ligatures; // pairs that a font may join ("fi", "ffl")
    };
    const std::vector<Case> plain = {
        {u"欢迎使用LED显示屏控制系统，本系统支持中文和English混合排版。注意：请勿断电！长单词，以及（括号）和“引号”。"_s,
         false},
        {u"ひらがなカタカナ 한국어 Ελληνικά Кириллица ＡＢＣ１２３（括号）“引号”。 2.0"_s, false},
        {u"office fine-tuned, affluent waffle 2.0: fi fl ffi ffl 定义 definition"_s, true},
    };
    const QStringList shaped = {u"e\u0301"_s, u"مرحبا"_s, u"ก่า"_s, u"a\u200Db"_s, u"\U0001F600"_s};
    const FontSpec font{u"宋体"_s, 9, 0x0000FF};
    for (const auto &[text, ligatures] : plain) {
        SCOPED_TRACE(text.toStdString());
        QTextDocument doc;
        attachLayout(doc);
        QTextCursor c(&doc);
        c.insertText(text + text, RichText::charFormatOf(font));
        c.insertText(QString(QChar::LineSeparator) + text.left(10));
        c.insertBlock();
        c.insertText(text.left(10), RichText::charFormatOf({u"黑体"_s, 12, 0x00FF00, true}));
        EXPECT_TRUE(unshaped(doc));
        QList<QPair<int, int>> expected = breakerLines(text + text, font);
        expected.back().second += 1; // with the separator
        for (const auto &[start, end] : breakerLines(text.left(10), font))
            expected.append({2 * int(text.size()) + 1 + start, 2 * int(text.size()) + 1 + end});
        EXPECT_EQ(BreakerTextLayout::blockLines(doc.begin()), expected);
        const int height = int(doc.documentLayout()->documentSize().height());
        const QImage before = drawn(doc, height);
        const auto lines = linesOf(doc);

        for (const QString &mark : shaped) {
            SCOPED_TRACE(mark.toStdString());
            c.insertBlock();
            c.insertText(mark);
            EXPECT_FALSE(unshaped(doc));
            if (!ligatures) { // the plain text above looks the same in the same lines
                EXPECT_EQ(drawn(doc, height), before);
                auto shapedLines = linesOf(doc);
                shapedLines.resize(lines.size());
                EXPECT_EQ(shapedLines, lines);
            }
            c.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            EXPECT_TRUE(unshaped(doc));
            EXPECT_EQ(linesOf(doc), lines);
            EXPECT_EQ(drawn(doc, height), before);
        }
        // A font set from outside (as the title box sets its size on a load) keeps it unshaped.
        doc.setDefaultFont(QFont(u"Sans"_s, 9));
        EXPECT_TRUE(unshaped(doc));
    }
}

// Qt ends a line short of the columns it is given where a tab follows its glyphs: the lines still
// end where the breaker's do, and all the text is laid out (the end of a long title with tabs in
// it was in no line: it did not show, and the cursor there was drawn at the top).
TEST(BreakerLayout, LinesEndWhereTheBreakersDoAndHoldAllTheTextWithTabsInIt)
{
    const QString sample = u"office fine-tuned, 2.0:\t欢迎使用LED显示屏（括号）“引号”。\x2028"
                           u"ひらがなカタカナ 한국어 Ελληνικά Кириллица ＡＢＣ１２３ ffi fl "_s;
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += sample[i % sample.size()];
    const FontSpec font{u"宋体"_s, 11, 0x0000FF};
    for (int width : {103, 240}) {
        SCOPED_TRACE(width);
        QTextDocument doc;
        attachLayout(doc);
        doc.setPageSize(QSizeF(width, -1));
        QTextCursor(&doc).insertText(text, RichText::charFormatOf(font));
        // The breaker's lines, paragraph by paragraph (a line separator ends a paragraph's last line).
        FontMetricsProvider metrics;
        QList<QPair<int, int>> expected;
        int from = 0;
        for (int i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != QChar::LineSeparator)
                continue;
            std::vector<LineBreaker::Char> chars;
            for (QStringView ch : LineBreaker::codePoints(QStringView(text).mid(from, i - from)))
                chars.push_back({ch, metrics.charWidth(font, ch)});
            for (const LineBreaker::Line &line : LineBreaker::breakParagraph(chars, width))
                expected.append({from + int(line.start), from + int(line.end)});
            if (i < text.size())
                expected.back().second += 1;
            from = i + 1;
        }
        const QList<QPair<int, int>> lines = BreakerTextLayout::blockLines(doc.begin());
        ASSERT_EQ(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // (a tab after a line's last glyph hangs at its end, as Qt hangs spaces)
            const int end = expected[i].second;
            if (lines[i].second != end && !(text.at(end) == u'\t' && lines[i].second == end + 1))
                ADD_FAILURE() << "line " << i << " ends at " << lines[i].second << ", the breaker's at " << end;
        }
        EXPECT_EQ(lines.back().second, text.size());
    }
}
