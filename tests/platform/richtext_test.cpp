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

// The document dies on return, so the result must stand without it; the callers below use it
// afterwards. What read answers is dropped: input it rejects or finds damaged gives the paragraphs
// of whatever was loaded.
std::vector<RichText::Paragraph> parse(const QByteArray &rtf)
{
    QTextDocument doc;
    RichText::read(rtf, doc);
    return RichText::paragraphs(doc);
}

// Joins the characters in order. Format and the paragraph mark leave no trace, so an empty
// paragraph gives an empty string, and those have to be checked apart from the text.
QString textOf(const RichText::Paragraph &p)
{
    QString s;
    for (const auto &c : p.chars)
        s += c.text;
    return s;
}

} // namespace

// Checks the sample paragraph by paragraph; the expected values follow from its control words, so
// a change to the sample shifts the counts and indexes here.
TEST(RichText, ReadsWhatTheWindowsControlWrites)
{
    QTextDocument doc;
    ASSERT_TRUE(RichText::read(QByteArray(kWindowsSample), doc));
    const auto paras = RichText::paragraphs(doc);
    // Four \par and one \line: the \line makes x and y two paragraphs, and the last \par only
    // closes y without opening a sixth.
    ASSERT_EQ(paras.size(), 5u);

    EXPECT_EQ(textOf(paras[0]), u"你好 World"_s);
    EXPECT_EQ(paras[0].alignment, Alignment::Center);
    const FontSpec ni = paras[0].chars[0].font;
    EXPECT_EQ(ni.name, u"宋体"_s);
    // \fs counts half points, so \fs18 is 9 points.
    EXPECT_EQ(ni.pointSize, 9);
    // Red sits in the low byte and blue in the high one. \cf1 is the first colour after the empty
    // entry that opens the table, red 255, hence 0x0000FF.
    EXPECT_EQ(ni.color, 0x0000FFu);
    EXPECT_TRUE(ni.bold);
    // Character 2 is the space before World. The first space after \b0 only ends the control word;
    // the second is text, and already not bold.
    EXPECT_FALSE(paras[0].chars[2].font.bold);
    EXPECT_EQ(paras[0].chars.size(), 8u) << "a GBK pair is one character";

    EXPECT_EQ(textOf(paras[1]), u"a{b}\tcde"_s);
    EXPECT_EQ(paras[1].alignment, Alignment::Left);
    // Indexes run a 0, { 1, b 2, } 3, tab 4, c 5, d 6, e 7. An escaped brace and \tab count as one
    // character, so 6 is the underlined d and 7 the struck-out e.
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

// Writes a document of two paragraphs per case, reads it back and compares text, alignment and the
// font of the characters, then writes the copy again to catch changes that only show on a second
// pass.
TEST(RichText, EveryFormatAndAlignmentSurvivesARoundTrip)
{
    struct Case {
        const char *what;
        FontSpec font;
        Alignment alignment;
        QString text;
    };
    const FontSpec base{u"宋体"_s, 9, 0x0000FF};
    // Copies the base font and applies one change to the copy, so a case differs from the
    // paragraph before it only in what it names and a failure points at that attribute.
    auto with = [&](auto change) {
        FontSpec f = base;
        change(f);
        return f;
    };
    // Some values press on the format: 10.5 points is 21 half points, so it still fits the whole
    // number of \fs; 0xFFFF00 is cyan because blue is the high byte; and the specials hold a
    // backslash and braces, which would be read as syntax if written bare.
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
        // Translates to Qt's flags, with anything not named falling to the left. Justify needs its
        // own flag, as it is neither centred nor right.
        block.setAlignment(c.alignment == Alignment::Center    ? Qt::AlignHCenter
                           : c.alignment == Alignment::Right   ? Qt::AlignRight
                           : c.alignment == Alignment::Justify ? Qt::AlignJustify
                                                               : Qt::AlignLeft);
        // The character format goes to the new block as well as to the text, so the paragraph mark
        // and its characters agree.
        cursor.insertBlock(block, RichText::charFormatOf(c.font));
        cursor.insertText(c.text, RichText::charFormatOf(c.font));

        const QByteArray rtf = RichText::write(doc);
        const auto paras = parse(rtf);
        // Fatal on purpose: the lines after it index both paragraphs.
        ASSERT_EQ(paras.size(), 2u) << rtf.constData();
        EXPECT_EQ(textOf(paras[1]), c.text) << rtf.constData();
        EXPECT_EQ(paras[1].alignment, c.alignment);
        for (const auto &ch : paras[1].chars)
            EXPECT_EQ(ch.font, c.font) << rtf.constData();
        // The case's format must not leak back into the paragraph before it.
        EXPECT_EQ(paras[0].chars[0].font, base);
        // Written once more, the file is the same: nothing drifts.
        QTextDocument again;
        RichText::read(rtf, again);
        EXPECT_EQ(RichText::write(again).toStdString(), rtf.toStdString());
    }
}

// Looks at the written bytes themselves, since a round trip alone would also pass with an encoding
// only our own reader understands.
TEST(RichText, WritesGbkThroughHexPairsWithCharset134)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(u"你好"_s, RichText::charFormatOf(FontSpec{u"宋体"_s, 9, 0x0000FF}));
    const QByteArray rtf = RichText::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    // The four bytes are the two characters of the font name in GBK, and charset 134 is what tells
    // a reader to decode them so.
    EXPECT_TRUE(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\'c4\\'e3\\'ba\\'c3")) << rtf.constData();
    // The bare semicolon is entry 0, the automatic colour, which makes the red of the text entry
    // 1.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}")) << rtf.constData();
    // Where char is signed, a byte from 0x80 up is negative and would pass the comparison; the
    // cast makes it count as 128 or more.
    for (char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "7-bit file";
}

// An empty paragraph has no character to carry a font, so its size, and with it the height of the
// blank line, can only come from the format of its mark.
TEST(RichText, EmptyParagraphsKeepTheirSize)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const FontSpec big{u"宋体"_s, 24, 0x00FF00};
    cursor.insertText(u"a"_s, RichText::charFormatOf(FontSpec{u"宋体"_s, 9, 0x0000FF}));
    // This block stays empty and is the one under test; the next insertBlock begins the paragraph
    // of b.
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
    // The control ends every paragraph with \par, the last one (the document's end mark) too: a
    // page whose text ends with Enter ends in "\par \par }" and has no empty line after its text.
    EXPECT_EQ(parse("{\\rtf1 abc\\par}").size(), 1u);
    EXPECT_EQ(parse("{\\rtf1 abc}").size(), 1u);
    EXPECT_EQ(parse("{\\rtf1 abc\\par \\par }").size(), 1u);
    // After text, one or two \par give one paragraph and three give two: the last is the end mark,
    // and the empty line left at the very end is not counted.
    EXPECT_EQ(parse("{\\rtf1 abc\\par\\par\\par}").size(), 2u);
    EXPECT_TRUE(parse("{\\rtf1 }").empty());
    // An empty page as the control saves it: no line.
    EXPECT_TRUE(parse("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\par}").empty());
    // The end mark is not a character of a title; a final Enter is.
    QTextDocument title;
    // The same document is read into three times. A read replaces the old content, otherwise the
    // counts would add up.
    RichText::read("{\\rtf1 ab\\par}", title);
    EXPECT_EQ(RichText::characters(title).size(), 2u);
    RichText::read("{\\rtf1 a\\par b\\par}", title);
    // The characters are a, the break and b; the break between paragraphs counts, the last \par
    // does not.
    EXPECT_EQ(RichText::characters(title).size(), 3u);
    RichText::read("{\\rtf1 a\\par\\par}", title);
    EXPECT_EQ(RichText::characters(title).size(), 2u);
    QTextDocument empty;
    EXPECT_TRUE(parse(RichText::write(empty)).empty());
    // Our own files keep a final Enter and read back the same.
    for (const QString &text : {u"abc"_s, u"abc\n"_s, u"abc\n\n"_s, u"\n"_s, QString()}) {
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument back;
        RichText::read(RichText::write(doc), back);
        EXPECT_EQ(back.toPlainText(), text);
        // Blocks are compared instead of paragraphs(), which leaves out an empty last line and so
        // could not tell "abc" from "abc" with a final Enter.
        EXPECT_EQ(back.blockCount(), doc.blockCount());
    }
}

// One line of input mixes what must vanish with what must stay; the letters a, b, c and d mark
// that reading resumed at the right place after each skipped piece.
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
    // False means the bytes were not rich text, not that nothing was loaded: the document is
    // filled all the same. A carriage return with its line feed is one break, and the final one
    // adds no paragraph.
    EXPECT_FALSE(RichText::read(Gbk::encode(u"第一行\r\n第二行") + "\r\n", doc));
    const auto paras = RichText::paragraphs(doc);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(textOf(paras[1]), u"第二行"_s);
    // Plain text brings no format of its own, so the default font applies.
    EXPECT_EQ(paras[0].chars[0].font, RichText::defaultFont());
}

TEST(RichText, MissingFileLoadsNothing)
{
    TempDir dir;
    QTextDocument doc;
    doc.setPlainText(u"old"_s);
    EXPECT_FALSE(RichText::load(dir.file(u"none.rtf"_s), doc));
    // A failed load also clears the document, so the old text cannot pass for the content of the
    // missing file.
    EXPECT_TRUE(doc.isEmpty());
    const QString path = dir.file(u"page.rtf"_s);
    QTextCursor(&doc).insertText(u"页"_s);
    ASSERT_TRUE(RichText::save(doc, path));
    QTextDocument back;
    ASSERT_TRUE(RichText::load(path, back));
    EXPECT_EQ(back.toPlainText(), u"页"_s);
}

// The rule for broken input is to keep the text that can be made out, and what was kept must then
// survive a write and a read unchanged.
TEST(RichText, DamagedInputReadsWhatIsReadable)
{
    struct Case {
        QByteArray input;
        QString text; // the document's plain text
    };
    const Case cases[] = {
        {"{\\rtf1", QString()},
        {"{\\rtf1 ab\\'", u"ab"_s},
        {"{\\rtf1 ab\\'c", u"ab"_s},
        {"{\\rtf1 \\'c4", u"\uFFFD"_s}, // a lead byte without its trail
        {"{\\rtf1 \\'c4\\'e3", u"你"_s},
        {"{\\rtf1 x}}}}}} text after", u"x"_s},
        {"{\\rtf1 {{{{{{{{{{{{a", u"a"_s},
        {"{\\rtf1 \\u-99999999999999999999 \\fs99999999999999 \\cf-5 x\\f-3 y}", u"y"_s},
        {"{\\rtf1 {\\colortbl ;;\\red999;}\\cf2 z\\cf900 w}", u"zw"_s},
        {"{\\rtf1 \\bin999999 ab}", QString()},
        {"{\\rtf1 a{\\pict\\bin3 {}}}b}", u"ab"_s},
        {"{\\rtf1 \\" + QByteArray(20, 'a') + " b}", u"b"_s},
        // A control word ends after 32 letters; the rest is text.
        {"{\\rtf1 \\" + QByteArray(100, 'a') + " b}", QString(68, u'a') + u" b"_s},
        // Groups nested deeper than the reader follows are skipped whole.
        {"{\\rtf1 a" + QByteArray(50000, '{') + "x" + QByteArray(50000, '}') + "b}", u"ab"_s},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        RichText::read(c.input, doc);
        // Only the first 60 bytes go into the message, as one input is over 100000 bytes long.
        EXPECT_EQ(doc.toPlainText(), c.text) << c.input.left(60).constData();
        (void)RichText::paragraphs(doc);
        QTextDocument back;
        RichText::read(RichText::write(doc), back);
        EXPECT_EQ(back.toPlainText(), c.text) << c.input.left(60).constData();
    }
}

TEST(RichText, WesternFontRunsAreCodePage1252)
{
    // \'80 \'85 \'99 in a \fcharset0 run and a font name: the euro, the ellipsis, the trade mark.
    QTextDocument doc;
    RichText::read("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                   "{\\f1\\fswiss\\fcharset0 Caf\\'e9\\'99;}}\\f1 \\'80 5\\'85\\'99\\'e9\\'81\\f0 \\'d6\\'d0\\par}",
                   doc);
    const auto paras = RichText::paragraphs(doc);
    ASSERT_EQ(paras.size(), 1u);
    // The charset of the font in use decides the decoding, not the \ansicpg936 of the header. A
    // space after a hex pair is text, unlike one after a control word. \'81 has no character in
    // code page 1252 and adds none; after \f0 the last two bytes are one GBK character again.
    EXPECT_EQ(textOf(paras[0]), u"€ 5…™é中"_s);
    EXPECT_EQ(paras[0].chars[0].font.name, u"Café™"_s);
    QTextDocument back;
    RichText::read(RichText::write(doc), back);
    EXPECT_EQ(back.toPlainText(), u"€ 5…™é中"_s);
    EXPECT_EQ(RichText::paragraphs(back)[0].chars[0].font.name, u"Café™"_s);
}

TEST(RichText, ReadWriteReadKeepsEachParagraphMarksFormat)
{
    // Non-empty paragraphs whose marks differ from their last run, as the control writes them.
    const QByteArray page = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                            "\\pard\\f0\\fs48 a\\fs18 b\\fs48\\par c\\fs72\\par\\fs20 d\\par}";
    QTextDocument doc;
    RichText::read(page, doc);
    const auto first = RichText::paragraphs(doc);
    ASSERT_EQ(first.size(), 3u);
    // The last run, b, is 9 points, but \fs48 stands before the \par, so the mark is 24. In the
    // next paragraph c is 24 and its mark 36.
    EXPECT_EQ(first[0].end.pointSize, 24);
    EXPECT_EQ(first[1].end.pointSize, 36);
    QTextDocument back;
    RichText::read(RichText::write(doc), back);
    const auto second = RichText::paragraphs(back);
    // Fatal, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].end, first[i].end) << i;
        EXPECT_EQ(textOf(second[i]), textOf(first[i])) << i;
        for (size_t k = 0; k < first[i].chars.size(); ++k)
            EXPECT_EQ(second[i].chars[k].font, first[i].chars[k].font) << i << "," << k;
    }
}

TEST(RichText, FontNamesGbkCannotHoldSurvive)
{
    // Two faces whose names GBK cannot hold stay two faces with their own names.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(u"a"_s, RichText::charFormatOf(FontSpec{u"Ÿÿ Sans"_s, 12}));
    // In a font table a semicolon ends the name and braces open or close groups, so this name also
    // shows that they are escaped.
    cursor.insertText(u"b"_s, RichText::charFormatOf(FontSpec{u"ÿŸ;{Serif}"_s, 12}));
    // The last letter lies outside the basic plane and takes two UTF-16 units, which have to come
    // back as a pair.
    cursor.insertText(u"c"_s, RichText::charFormatOf(FontSpec{u"宋体 𝔸"_s, 12}));
    const QByteArray written = RichText::write(doc);
    for (char c : written)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "7-bit file";
    QTextDocument back;
    RichText::read(written, back);
    const auto chars = RichText::characters(back);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].font.name, u"Ÿÿ Sans"_s);
    EXPECT_EQ(chars[1].font.name, u"ÿŸ;{Serif}"_s);
    EXPECT_EQ(chars[2].font.name, u"宋体 𝔸"_s);
    // Writing the copy gives the same bytes, so the names do not change form from one save to the
    // next.
    EXPECT_EQ(RichText::write(back), written);
}
