// The page editor's line layout on a change: only the paragraphs the change touches break again,
// the others keep their lines and only move, and the result is the layout of the whole text.
#include "areas/text/breakerlayout.h"

#include "platform/richtext.h"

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
