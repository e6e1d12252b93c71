// Rich text files: what the Windows control writes loads, what we write loads back with every
// character format and alignment, and damaged input never crashes.
#include "platform/gbk.h"
#include "platform/richtext.h"

#include "tempdir.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;
using RichText::Alignment;

namespace {

// A page as the rich edit control of a Chinese Windows writes it: GBK font names and text as
// \'hh pairs, a colour table, format changes inside a line, a final \par.
const char kWindowsSample[] =
    "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset134 "
    "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\qc\\lang2052\\f0\\fs18\\cf1\\b\\'c4\\'e3"
    "\\'ba\\'c3\\b0  World\\par\r\n"
    "\\pard\\sl360\\slmult1\\cf2\\i\\f1\\fs24 a\\{b\\}\\tab c\\i0\\ul d\\ulnone\\strike e\\strike0\\par\r\n"
    "\\pard\\qr\\par\r\n"
    "\\pard\\qj\\f0\\fs36 x\\line y\\par\r\n"
    "}\r\n";

std::vector<RichText::Paragraph> parse(const QByteArray &rtf)
{
    QTextDocument doc;
    RichText::read(rtf, doc);
    return RichText::paragraphs(doc);
}

QString textOf(const RichText::Paragraph &p)
{
    QString s;
    for (const auto &c : p.chars)
        s += c.text;
    return s;
}

} // namespace

TEST(RichText, ReadsWhatTheWindowsControlWrites)
{
    QTextDocument doc;
    ASSERT_TRUE(RichText::read(QByteArray(kWindowsSample), doc));
    const auto paras = RichText::paragraphs(doc);
    ASSERT_EQ(paras.size(), 5u);

    EXPECT_EQ(textOf(paras[0]), u"你好 World"_s);
    EXPECT_EQ(paras[0].alignment, Alignment::Center);
    const FontSpec ni = paras[0].chars[0].font;
    EXPECT_EQ(ni.name, u"宋体"_s);
    EXPECT_EQ(ni.pointSize, 9);
    EXPECT_EQ(ni.color, 0x0000FFu);
    EXPECT_TRUE(ni.bold);
    EXPECT_FALSE(paras[0].chars[2].font.bold);
    EXPECT_EQ(paras[0].chars.size(), 8u) << "a GBK pair is one character";

    EXPECT_EQ(textOf(paras[1]), u"a{b}\tcde"_s);
    EXPECT_EQ(paras[1].alignment, Alignment::Left);
    const auto &chars = paras[1].chars;
    EXPECT_EQ(chars[0].font.name, u"Arial"_s);
    EXPECT_EQ(chars[0].font.pointSize, 12);
    EXPECT_EQ(chars[0].font.color, 0x00FF00u);
    EXPECT_TRUE(chars[0].font.italic);
    EXPECT_FALSE(chars[6].font.italic);
    EXPECT_TRUE(chars[6].font.underline);
    EXPECT_FALSE(chars[7].font.underline);
    EXPECT_TRUE(chars[7].font.strikeOut);

    EXPECT_TRUE(paras[2].chars.empty()) << "empty paragraph";
    EXPECT_EQ(paras[2].alignment, Alignment::Right);

    // \line splits a paragraph into two lines of the same alignment.
    EXPECT_EQ(textOf(paras[3]), u"x"_s);
    EXPECT_EQ(textOf(paras[4]), u"y"_s);
    EXPECT_EQ(paras[4].alignment, Alignment::Justify);
    EXPECT_EQ(paras[4].chars[0].font.pointSize, 18);

    // Line spacing is kept as the control wrote it.
    const QTextBlock second = doc.begin().next();
    EXPECT_EQ(second.blockFormat().intProperty(RichText::LineSpacingProperty), 360);
    EXPECT_EQ(second.blockFormat().intProperty(RichText::LineSpacingRuleProperty), 1);
}

TEST(RichText, EveryFormatAndAlignmentSurvivesARoundTrip)
{
    struct Case {
        const char *what;
        FontSpec font;
        Alignment alignment;
        QString text;
    };
    const FontSpec base{u"宋体"_s, 9, 0x0000FF};
    auto with = [&](auto change) {
        FontSpec f = base;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"plain", base, Alignment::Left, u"plain"_s},
        {"bold", with([](FontSpec &f) { f.bold = true; }), Alignment::Left, u"粗体"_s},
        {"italic", with([](FontSpec &f) { f.italic = true; }), Alignment::Center, u"斜体"_s},
        {"underline", with([](FontSpec &f) { f.underline = true; }), Alignment::Right, u"下划线"_s},
        {"strike-out", with([](FontSpec &f) { f.strikeOut = true; }), Alignment::Justify, u"删除"_s},
        {"colour", with([](FontSpec &f) { f.color = 0xFFFF00; }), Alignment::Left, u"cyan"_s},
        {"size", with([](FontSpec &f) { f.pointSize = 36; }), Alignment::Left, u"大"_s},
        {"half point size", with([](FontSpec &f) { f.pointSize = 10.5; }), Alignment::Left, u"x"_s},
        {"latin face", with([](FontSpec &f) { f.name = u"Arial"_s; }), Alignment::Left, u"Arial"_s},
        {"GBK face", with([](FontSpec &f) { f.name = u"楷体_GB2312"_s; }), Alignment::Left, u"楷"_s},
        {"all styles", with([](FontSpec &f) { f.bold = f.italic = f.underline = f.strikeOut = true; }),
         Alignment::Center, u"全"_s},
        {"specials", base, Alignment::Left, u"a\\b{c}\td ;e"_s},
        {"outside GBK", base, Alignment::Left, u"€😀ё"_s},
        {"leading space", base, Alignment::Left, u"  two spaces"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        // First paragraph: base format; second: the case's format and alignment.
        cursor.insertText(u"前"_s, RichText::charFormatOf(base));
        QTextBlockFormat block;
        block.setAlignment(c.alignment == Alignment::Center    ? Qt::AlignHCenter
                           : c.alignment == Alignment::Right   ? Qt::AlignRight
                           : c.alignment == Alignment::Justify ? Qt::AlignJustify
                                                               : Qt::AlignLeft);
        cursor.insertBlock(block, RichText::charFormatOf(c.font));
        cursor.insertText(c.text, RichText::charFormatOf(c.font));

        const QByteArray rtf = RichText::write(doc);
        const auto paras = parse(rtf);
        ASSERT_EQ(paras.size(), 2u) << rtf.constData();
        EXPECT_EQ(textOf(paras[1]), c.text) << rtf.constData();
        EXPECT_EQ(paras[1].alignment, c.alignment);
        for (const auto &ch : paras[1].chars)
            EXPECT_EQ(ch.font, c.font) << rtf.constData();
        EXPECT_EQ(paras[0].chars[0].font, base);
        // Written once more, the file is the same: nothing drifts.
        QTextDocument again;
        RichText::read(rtf, again);
        EXPECT_EQ(RichText::write(again).toStdString(), rtf.toStdString());
    }
}

TEST(RichText, WritesGbkThroughHexPairsWithCharset134)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(u"你好"_s, RichText::charFormatOf(FontSpec{u"宋体"_s, 9, 0x0000FF}));
    const QByteArray rtf = RichText::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    EXPECT_TRUE(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\'c4\\'e3\\'ba\\'c3")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}")) << rtf.constData();
    for (char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "7-bit file";
}

TEST(RichText, EmptyParagraphsKeepTheirSize)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const FontSpec big{u"宋体"_s, 24, 0x00FF00};
    cursor.insertText(u"a"_s, RichText::charFormatOf(FontSpec{u"宋体"_s, 9, 0x0000FF}));
    cursor.insertBlock(QTextBlockFormat(), RichText::charFormatOf(big));
    cursor.insertBlock(QTextBlockFormat(), RichText::charFormatOf(big));
    cursor.insertText(u"b"_s, RichText::charFormatOf(big));
    const auto paras = parse(RichText::write(doc));
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_TRUE(paras[1].chars.empty());
    EXPECT_EQ(paras[1].end.pointSize, 24);
}

TEST(RichText, FinalBreakAndEmptyTextMakeNoParagraph)
{
    EXPECT_EQ(parse("{\\rtf1 abc\\par}").size(), 1u);
    EXPECT_EQ(parse("{\\rtf1 abc}").size(), 1u);
    EXPECT_EQ(parse("{\\rtf1 abc\\par\\par}").size(), 2u);
    EXPECT_TRUE(parse("{\\rtf1 }").empty());
    // An empty page as the control saves it: its one empty line.
    const auto emptyPage = parse("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\par}");
    ASSERT_EQ(emptyPage.size(), 1u);
    EXPECT_TRUE(emptyPage[0].chars.empty());
    EXPECT_EQ(emptyPage[0].end.pointSize, 10);
    // The final mark is not a character of a title either.
    QTextDocument title;
    RichText::read("{\\rtf1 ab\\par}", title);
    EXPECT_EQ(RichText::characters(title).size(), 2u);
    RichText::read("{\\rtf1 a\\par b\\par}", title);
    EXPECT_EQ(RichText::characters(title).size(), 3u);
    RichText::read("{\\rtf1 a\\par\\par}", title);
    EXPECT_EQ(RichText::characters(title).size(), 2u);
    QTextDocument empty;
    EXPECT_TRUE(parse(RichText::write(empty)).empty());
}

TEST(RichText, SkipsUnknownDestinationsAndReadsUnicode)
{
    const auto paras = parse("{\\rtf1{\\info{\\author me}}{\\*\\unknown {nested} text}\\foo12 a"
                             "\\u20320?\\uc2\\u22909\\'ba\\'c3b{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt c}}"
                             "{\\pict\\bin3 {}}}d}");
    ASSERT_EQ(paras.size(), 1u);
    EXPECT_EQ(textOf(paras[0]), u"a你好bcd"_s);
}

TEST(RichText, TextThatIsNotRichTextLoadsAsPlainText)
{
    QTextDocument doc;
    EXPECT_FALSE(RichText::read(Gbk::encode(u"第一行\r\n第二行") + "\r\n", doc));
    const auto paras = RichText::paragraphs(doc);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(textOf(paras[1]), u"第二行"_s);
    EXPECT_EQ(paras[0].chars[0].font, RichText::defaultFont());
}

TEST(RichText, MissingFileLoadsNothing)
{
    TempDir dir;
    QTextDocument doc;
    doc.setPlainText(u"old"_s);
    EXPECT_FALSE(RichText::load(dir.file(u"none.rtf"_s), doc));
    EXPECT_TRUE(doc.isEmpty());
    const QString path = dir.file(u"page.rtf"_s);
    QTextCursor(&doc).insertText(u"页"_s);
    ASSERT_TRUE(RichText::save(doc, path));
    QTextDocument back;
    ASSERT_TRUE(RichText::load(path, back));
    EXPECT_EQ(back.toPlainText(), u"页"_s);
}

TEST(RichText, DamagedInputNeverCrashes)
{
    const QByteArray inputs[] = {
        "{\\rtf1",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'c",
        "{\\rtf1 \\'c4",
        "{\\rtf1 }}}}}} text after",
        "{\\rtf1 {{{{{{{{{{{{",
        "{\\rtf1 \\u-99999999999999999999 \\fs99999999999999 \\cf-5 x\\f-3 y}",
        "{\\rtf1 {\\colortbl ;;\\red999;}\\cf2 z\\cf900 w}",
        "{\\rtf1 \\bin999999 ab}",
        "{\\rtf1 \\" + QByteArray(100, 'a') + "}",
        "{\\rtf1 " + QByteArray(50000, '{') + "x" + QByteArray(50000, '}') + "}",
    };
    for (const QByteArray &in : inputs) {
        QTextDocument doc;
        RichText::read(in, doc);
        (void)RichText::paragraphs(doc);
        (void)RichText::write(doc);
    }
    SUCCEED();
}
