// Rich-text pages: line breaking, line positions and paging with fixed metrics, and the frame
// files of a text-and-picture area.
#include "areas/text/textpagerenderer.h"

#include "renderfixture.h"

#include <gmock/gmock.h>

namespace {

// Colours keep red in the low byte: 0x0000FF is red and 0xFF0000 is blue throughout these tests.
const FontSpec k10{u"宋体"_s, 10, 0x0000FF}; // 10 wide, 12 high with the fake metrics

// The paragraph end gets a font too, so an empty text still yields a paragraph with a font to
// measure. Each QChar becomes one Char, so a text must not hold surrogate pairs, which would be
// split in two.
std::vector<RichText::Paragraph> paras(const QStringList &texts, const FontSpec &font = k10,
                                       RichText::Alignment alignment = RichText::Alignment::Left)
{
    std::vector<RichText::Paragraph> out;
    for (const QString &t : texts) {
        RichText::Paragraph p;
        p.alignment = alignment;
        p.end = font;
        for (QChar c : t)
            p.chars.push_back(RichText::Char{QString(c), font});
        out.push_back(p);
    }
    return out;
}

// Per screenful, the (x, y) of each line's first character.
std::vector<std::vector<QPoint>> lineStarts(const std::vector<Screenful> &screens)
{
    // Lines are told apart only by a change of y. An empty line places no character and so leaves
    // no entry, while a screenful without characters still gives an empty list.
    std::vector<std::vector<QPoint>> out;
    for (const Screenful &s : screens) {
        std::vector<QPoint> starts;
        // No line can sit at INT_MIN, so the first character always starts a line, even at y = 0.
        int lastY = INT_MIN;
        for (const PlacedChar &c : s.chars) {
            if (c.y != lastY)
                starts.emplace_back(c.x, c.y);
            lastY = c.y;
        }
        out.push_back(starts);
    }
    return out;
}

} // namespace

TEST(TextPageLayout, BreaksAtTheBufferWidthInTheCharactersOwnFonts)
{
    const FakeMetrics m;
    struct Case {
        const char *what;
        QString text;
        int breakWidth;
        QStringList lines;
    };
    // Latin characters are 10 wide: at 23 two fit (20) and a third (30) does not, but the space in
    // "aa bb" may hang over the edge. Two CJK characters fit in 43 and three do not. In the
    // punctuation cases a character that would fit moves down instead: "文" goes with its comma,
    // and "（" goes with the text it opens.
    const Case cases[] = {
        {"fits", u"abc"_s, 30, {u"abc"_s}},
        {"at the space, which hangs", u"aa bb"_s, 23, {u"aa "_s, u"bb"_s}},
        {"between CJK characters", u"中文字"_s, 43, {u"中文"_s, u"字"_s}},
        {"a word wider than the line", u"abcdef"_s, 23, {u"ab"_s, u"cd"_s, u"ef"_s}},
        {"empty paragraph is one empty line", QString(), 23, {QString()}},
        {"no line starts with closing punctuation", u"中文，字"_s, 43, {u"中"_s, u"文，"_s, u"字"_s}},
        {"no line ends with opening punctuation", u"中（文）"_s, 63, {u"中"_s, u"（文）"_s}},
    };
    for (const Case &c : cases) {
        const auto lines = breakLines(paras({c.text}), c.breakWidth, m);
        QStringList got;
        for (const DisplayLine &l : lines) {
            QString s;
            for (const auto &ch : l.chars)
                s += ch.text;
            got << s;
        }
        EXPECT_EQ(got, c.lines) << c.what;
        // Breaking must yield at least one line even for an empty text, or back() would have
        // nothing to refer to.
        EXPECT_TRUE(lines.back().endsParagraph) << c.what;
    }
}

TEST(TextPageLayout, LineTopsAddHeightsAndSpacing)
{
    const FakeMetrics m;
    PageLayoutOptions o;
    o.width = 100;
    o.height = 100;
    o.lineSpace = 3;
    o.screenOffset = 5;
    // The break width is passed apart from the area width in the options. Each text is 30 wide,
    // well under 103, so each paragraph stays one line and only the vertical positions are tested.
    const auto screens = layoutPage(breakLines(paras({u"aaa"_s, u"bbb"_s, u"ccc"_s}), 103, m), o, m);
    // Offset + heights above + (n - 1) x spacing: 5, 5 + 12 + 3, 5 + 24 + 6.
    EXPECT_EQ(lineStarts(screens), (std::vector<std::vector<QPoint>>{{{0, 5}, {0, 20}, {0, 35}}}));
}

TEST(TextPageLayout, PagingCases)
{
    const FakeMetrics m;
    const FontSpec k30{u"宋体"_s, 30, 0x0000FF}; // 32 high
    struct Case {
        const char *what;
        std::vector<RichText::Paragraph> paragraphs;
        int height, lineSpace, offset;
        std::vector<std::vector<QPoint>> starts;
    };
    // Builds three one-line paragraphs of heights 12, 32 and 12, since paras() gives all its texts
    // one font. In an area 20 high none of them can share a screenful.
    auto mixed = paras({u"a"_s});
    for (auto &p : paras({u"B"_s}, k30))
        mixed.push_back(p);
    for (auto &p : paras({u"c"_s}))
        mixed.push_back(p);
    // A line fits if its top plus its height stays within the area. Three lines of 12 end at 36 in
    // 40, a fourth would end at 48. With spacing 4 the third top is 32 and would end at 44. With
    // offset 3 in 30 the third would run from 27 to 39. Around the empty paragraph, "b" lands at
    // 12 + 4 + 0 + 4 = 20. The first line of a screenful is placed even when it does not fit,
    // otherwise paging could never get past it.
    const Case cases[] = {
        {"three lines of 12 fit 40 and the fourth opens a screenful",
         paras({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}),
         40,
         0,
         0,
         {{{0, 0}, {0, 12}, {0, 24}}, {{0, 0}, {0, 12}}}},
        {"the fit test counts the line spacing",
         paras({u"1"_s, u"2"_s, u"3"_s}),
         40,
         4,
         0,
         {{{0, 0}, {0, 16}}, {{0, 0}}}},
        {"each screenful starts at the offset",
         paras({u"1"_s, u"2"_s, u"3"_s}),
         30,
         0,
         3,
         {{{0, 3}, {0, 15}}, {{0, 3}}}},
        {"an empty paragraph adds only the spacing",
         paras({u"a"_s, QString(), u"b"_s}),
         100,
         4,
         0,
         {{{0, 0}, {0, 20}}}},
        {"a line taller than the area stands alone, clipped", mixed, 20, 0, 0, {{{0, 0}}, {{0, 0}}, {{0, 0}}}},
        {"a first line below the bottom is still drawn", paras({u"a"_s}), 5, 0, 10, {{{0, 10}}}},
        {"no text is one empty screenful", {}, 40, 0, 0, {{}}},
    };
    for (const Case &c : cases) {
        PageLayoutOptions o;
        o.width = 100;
        o.height = c.height;
        o.lineSpace = c.lineSpace;
        o.screenOffset = c.offset;
        EXPECT_EQ(lineStarts(layoutPage(breakLines(c.paragraphs, 103, m), o, m)), c.starts) << c.what;
    }
}

TEST(TextPageLayout, FitTestCountsTheLineEndOfABrokenLine)
{
    // "bbC" broken after "bb": the end of that line is the tall "C", whose height the fit test
    // takes (12 + 32 > 40), so "bb" opens the second screenful.
    const FakeMetrics m;
    auto text = paras({u"a"_s, u"bb"_s});
    // "C" is appended by hand to give it its own font. "bbC" is 20 + 30 = 50 wide against 25, so
    // it has to split inside the word.
    text[1].chars.push_back(RichText::Char{u"C"_s, FontSpec{u"宋体"_s, 30, 0x0000FF}});
    const auto lines = breakLines(text, 25, m);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_FALSE(lines[1].endsParagraph);
    PageLayoutOptions o;
    o.width = 100;
    o.height = 40;
    // By their own heights "a" and "bb" would take 24 of 40 and share a screenful; only the tall
    // line end separates them.
    EXPECT_EQ(lineStarts(layoutPage(lines, o, m)), (std::vector<std::vector<QPoint>>{{{0, 0}}, {{0, 0}}, {{0, 0}}}));
}

TEST(TextPageLayout, AlignmentPlacesTheLine)
{
    const FakeMetrics m;
    PageLayoutOptions o;
    o.width = 100;
    o.height = 100;
    o.charSpace = 2;
    // Right: "ab" is 2 x (10 + 2) wide; its last character ends 2 pixels left of the edge.
    auto right = layoutPage(breakLines(paras({u"ab"_s}, k10, RichText::Alignment::Right), 103, m), o, m);
    ASSERT_EQ(right[0].chars.size(), 2u);
    // 100 - 24 = 76. The second character starts at 76 + 12 = 88 and is 10 wide, so it ends at 98,
    // followed by its character spacing of 2.
    EXPECT_EQ(right[0].chars[0].x, 76);
    EXPECT_EQ(right[0].chars[1].x + 10, 98);
    // Centre: a line 5 pixels wider than the area starts at -2 (halving truncates toward zero).
    o.charSpace = 0;
    o.width = 100;
    const FontSpec k15{u"宋体"_s, 15, 0};
    // Seven characters of 15 make 105, and (100 - 105) / 2 is -2 in integer division, where
    // rounding down would give -3. The break width of 200 keeps them on one line; 103 would split
    // it.
    auto centre = layoutPage(breakLines(paras({u"1234567"_s}, k15, RichText::Alignment::Center), 200, m), o, m);
    EXPECT_EQ(centre[0].chars[0].x, -2);
    // Justified and left lines start at 0.
    auto justify = layoutPage(breakLines(paras({u"ab"_s}, k10, RichText::Alignment::Justify), 103, m), o, m);
    EXPECT_EQ(justify[0].chars[0].x, 0);
}

TEST(TextPageLayout, DrawModeStopsAtTheFirstFullScreenful)
{
    const FakeMetrics m;
    PageLayoutOptions o;
    o.width = 100;
    o.height = 30;
    o.firstScreenOnly = true;
    // Two lines of 12 fit in 30 and a third would end at 36, so without the flag these four lines
    // would fill two screenfuls.
    const auto screens = layoutPage(breakLines(paras({u"1"_s, u"2"_s, u"3"_s, u"4"_s}), 103, m), o, m);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].chars.size(), 2u);
}

TEST(TextAreaPages, WritesFramesPageByPage)
{
    // This test renders with fakeCtx, so the number of screenfuls follows from fixed line heights
    // and not from installed fonts.
    RenderFixture f;
    const QString area = u"Scr1j1t1"_s;
    f.ini.writeInteger(area, u"Nnum"_s, 4);
    f.ini.writeInteger(area, u"with"_s, 80);
    f.ini.writeInteger(area, u"heigth"_s, 40);
    // Page 1: four lines of 12 pixels in 40: two screenfuls; red background.
    f.richFile(u"p1.rtf"_s, {u"一"_s, u"二"_s, u"三"_s, u"四"_s}, k10);
    // A page's settings sit in the section named area + "n" + page number. Type 2 is a rich text
    // page and type 3 a picture, and "dir" names a file inside "File".
    f.ini.writeInteger(area + u"n1"_s, u"type"_s, 2);
    f.ini.writeString(area + u"n1"_s, u"dir"_s, u"p1.rtf"_s);
    f.ini.writeInteger(area + u"n1"_s, u"Backcolor"_s, 1);
    // Page 2: its file is missing.
    f.ini.writeInteger(area + u"n2"_s, u"type"_s, 2);
    f.ini.writeString(area + u"n2"_s, u"dir"_s, u"gone.rtf"_s);
    // Page 3: a 200 x 100 picture, squeezed whole into the area.
    QImage picture = Canvas::makeBitmap(200, 100, 0x00FF00);
    {
        // The inner scope destroys the canvas before the picture is saved.
        Canvas canvas(picture);
        canvas.fillRect(QRect(100, 50, 100, 50), 0xFF0000); // bottom-right quarter blue
    }
    ASSERT_TRUE(Canvas::saveBitmap(picture, f.project + u"/File/pic.bmp"_s));
    f.ini.writeInteger(area + u"n3"_s, u"type"_s, 3);
    f.ini.writeString(area + u"n3"_s, u"dir"_s, u"pic.bmp"_s);
    // Page 4: a picture that does not decode.
    QFile bad(f.project + u"/File/bad.bmp"_s);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not a bitmap");
    bad.close();
    f.ini.writeInteger(area + u"n4"_s, u"type"_s, 3);
    f.ini.writeString(area + u"n4"_s, u"dir"_s, u"bad.bmp"_s);

    // Pages 2 and 4 cannot be drawn, yet the result is still true: a bad page is skipped and does
    // not stop those after it.
    EXPECT_TRUE(RenderTextAreaPages(f.fakeCtx, f.frames, area));
    // Names carry the page number and then the screenful number, so page 3 stays n3 although page
    // 2 left no file.
    EXPECT_EQ(f.frameFiles(), (QStringList{u"Scr1j1t1n1b1.bmp"_s, u"Scr1j1t1n1b2.bmp"_s, u"Scr1j1t1n3b1.bmp"_s}));
    const QImage first = Canvas::loadBitmap(f.frames + u"Scr1j1t1n1b1.bmp"_s);
    EXPECT_EQ(first.size(), QSize(80, 40));
    // Three lines of 12 end at y = 36, so the bottom right corner shows only background.
    EXPECT_EQ(Canvas::pixel(first, 79, 39), 0x0000FFu) << "red background";
    const QImage pic = Canvas::loadBitmap(f.frames + u"Scr1j1t1n3b1.bmp"_s);
    EXPECT_EQ(pic.size(), QSize(80, 40));
    EXPECT_EQ(Canvas::pixel(pic, 0, 0), 0x00FF00u);
    // The picture shrinks by 0.4 both ways, so the edges at x = 100 and y = 50 land on 40 and 20.
    // Pixel (39, 19) is the last green one and (40, 20) the first blue one; cropping instead of
    // scaling would leave all four points green.
    EXPECT_EQ(Canvas::pixel(pic, 39, 19), 0x00FF00u);
    EXPECT_EQ(Canvas::pixel(pic, 40, 20), 0xFF0000u) << "the whole picture is squeezed in";
    EXPECT_EQ(Canvas::pixel(pic, 79, 39), 0xFF0000u);
    EXPECT_EQ(RenderedFrames::countPageFrames(f.frames, area, 1), 2);
    EXPECT_EQ(RenderedFrames::countPageFrames(f.frames, area, 2), 0);
}

TEST(TextAreaPages, BackgroundsSizesAndColoursUsed)
{
    struct Case {
        const char *what;
        QString backcolor; // empty: key missing
        WinColor background;
    };
    const Case cases[] = {{"missing key", QString(), 0x000000},
                          {"0 black", u"0"_s, 0x000000},
                          {"1 red", u"1"_s, 0x0000FF},
                          {"6 cyan", u"6"_s, 0xFFFF00}};
    for (const Case &c : cases) {
        // A new fixture for each case keeps keys and frames of the previous one from satisfying
        // this one's checks.
        RenderFixture f;
        const QString area = u"Scr1j1t2"_s;
        f.ini.writeInteger(area, u"Nnum"_s, 1);
        // The green text differs from each background in the table, so ink and background can be
        // told apart.
        f.richFile(u"p.rtf"_s, {u"字A"_s}, FontSpec{u"宋体"_s, 12, 0x00FF00});
        f.ini.writeInteger(area + u"n1"_s, u"type"_s, 2);
        f.ini.writeString(area + u"n1"_s, u"dir"_s, u"p.rtf"_s);
        // An empty backcolor leaves the key out altogether instead of storing an empty value.
        if (!c.backcolor.isEmpty())
            f.ini.writeString(area + u"n1"_s, u"Backcolor"_s, c.backcolor);
        ASSERT_TRUE(RenderTextAreaPages(f.realCtx, f.frames, area)) << c.what;
        const QImage frame = Canvas::loadBitmap(f.frames + u"Scr1j1t2n1b1.bmp"_s);
        // Neither size key is written, so the area takes its default of 100 x 80.
        EXPECT_EQ(frame.size(), QSize(100, 80)) << "missing with and heigth";
        EXPECT_EQ(Canvas::pixel(frame, 99, 79), c.background) << c.what;
        const QSet<WinColor> colors = colorsIn(frame);
        EXPECT_TRUE(colors.contains(0x00FF00)) << c.what;
        // The set must match exactly: smoothed glyph edges would add blends of text and background
        // as further colours.
        EXPECT_EQ(colors, (QSet<WinColor>{c.background, 0x00FF00})) << c.what << ": no antialiasing";
    }
}

TEST(TextAreaPages, EmptyPageIsOneBackgroundFrameAndFinalBreakAddsNothing)
{
    RenderFixture f;
    const QString area = u"Scr1j1t1"_s;
    f.ini.writeInteger(area, u"with"_s, 30);
    // At 12 high the area holds exactly one line of k10, so one extra line is enough to show up as
    // a second frame.
    f.ini.writeInteger(area, u"heigth"_s, 12);
    // A list with one empty string makes a document of one empty paragraph.
    const QString empty = f.richFile(u"e.rtf"_s, {QString()}, k10);
    RenderRichTextPage(f.fakeCtx, f.frames, area, empty, 1, 0xFF0000, 0, 0, 0, true);
    EXPECT_EQ(f.frameFiles(), QStringList{u"Scr1j1t1n1b1.bmp"_s});
    EXPECT_EQ(colorsIn(Canvas::loadBitmap(f.frames + u"Scr1j1t1n1b1.bmp"_s)), QSet<WinColor>{0xFF0000});

    // A full screenful whose text ends with Enter: the break adds no line, so no second (blank)
    // frame; a second Enter is an empty line of its own. The control's files, our own, and the
    // control's after a save of ours.
    auto frames = [&](const QString &path, int page) {
        // Each call below uses its own page number, so the count covers the frames of that call
        // and not those left by an earlier one.
        RenderRichTextPage(f.fakeCtx, f.frames, area, path, page, 0, 0, 0, 0, true);
        return RenderedFrames::countPageFrames(f.frames, area, page);
    };
    auto controlFile = [&](const QString &name, const QByteArray &ending) {
        const QString path = f.project + u"/File/"_s + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // RTF gives \fs in half points, so \fs20 is size 10 and "ab" fills the 12 pixel area just
        // as k10 text does.
        file.write("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
                   "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 ab" +
                   ending);
        return path;
    };
    // Two \par after "ab" stand for one Enter and must give one frame; the third \par in the next
    // file leaves an empty line, which opens a second frame.
    const QString oneEnter = controlFile(u"b1.rtf"_s, "\\par \\par }\r\n");
    EXPECT_EQ(frames(oneEnter, 2), 1);
    EXPECT_EQ(frames(controlFile(u"b2.rtf"_s, "\\par \\par \\par }\r\n"), 3), 2);
    // For richFile() each trailing empty string is one more paragraph, so one of them matches a
    // single Enter and two match a double one.
    EXPECT_EQ(frames(f.richFile(u"b3.rtf"_s, {u"ab"_s, QString()}, k10), 4), 1);
    EXPECT_EQ(frames(f.richFile(u"b4.rtf"_s, {u"ab"_s, QString(), QString()}, k10), 5), 2);
    QTextDocument doc;
    // Loads the control's file and saves it over itself, so a break gained in the round trip would
    // show as a second frame.
    ASSERT_TRUE(RichText::load(oneEnter, doc));
    ASSERT_TRUE(RichText::save(doc, oneEnter));
    EXPECT_EQ(frames(oneEnter, 6), 1);
    // A page file that cannot be read draws as an empty page.
    EXPECT_EQ(frames(f.project + u"/File/none.rtf"_s, 7), 1);
}

TEST(TextAreaPages, DrawModeShowsTheFirstScreenfulAndWritesNothing)
{
    RenderFixture f;
    const QString area = u"Scr1j1t1"_s;
    f.ini.writeInteger(area, u"with"_s, 40);
    f.ini.writeInteger(area, u"heigth"_s, 20);
    const QString page = f.richFile(u"p.rtf"_s, {u"一"_s, u"二"_s, u"三"_s}, FontSpec{u"宋体"_s, 9, 0x0000FF});
    QImage areaImage;
    // Passing false selects draw mode, in which the page goes into areaImage. The ink is red on a
    // black background, so finding red below proves that text was drawn.
    RenderRichTextPage(f.realCtx, u"c:\\"_s, area, page, 1, 0x000000, 0, 0, 0, false, &areaImage);
    EXPECT_EQ(areaImage.size(), QSize(40, 20));
    EXPECT_TRUE(colorsIn(areaImage).contains(0x0000FF));
    EXPECT_TRUE(f.frameFiles().isEmpty());
    EXPECT_TRUE(QDir(f.dir.path()).entryList({u"*.bmp"_s}).isEmpty());
}

TEST(TextAreaPages, NoPagesOrNoPixelsGiveNoFiles)
{
    RenderFixture f;
    // The ini has no page count yet: having no pages is a success, not a failure.
    EXPECT_TRUE(RenderTextAreaPages(f.fakeCtx, f.frames, u"Scr1j1t1"_s));
    f.ini.writeInteger(u"Scr1j1t1"_s, u"Nnum"_s, 1);
    // A width of 0 leaves no pixels to draw, which also counts as success although the page and
    // its file exist.
    f.ini.writeInteger(u"Scr1j1t1"_s, u"with"_s, 0);
    f.richFile(u"p.rtf"_s, {u"a"_s}, k10);
    f.ini.writeInteger(u"Scr1j1t1n1"_s, u"type"_s, 2);
    f.ini.writeString(u"Scr1j1t1n1"_s, u"dir"_s, u"p.rtf"_s);
    EXPECT_TRUE(RenderTextAreaPages(f.fakeCtx, f.frames, u"Scr1j1t1"_s));
    // A "dir" that leaves the project's File folder is no file.
    f.ini.writeInteger(u"Scr1j1t1"_s, u"with"_s, 10);
    // This path leads back to the same existing p.rtf, so it is turned down for leaving the folder
    // and not because the file is missing.
    f.ini.writeString(u"Scr1j1t1n1"_s, u"dir"_s, u"..\\File\\p.rtf"_s);
    EXPECT_TRUE(RenderTextAreaPages(f.fakeCtx, f.frames, u"Scr1j1t1"_s));
    // One check covers the three calls above, as nothing removes files between them.
    EXPECT_TRUE(f.frameFiles().isEmpty());
    // A damaged count is looped over no further than the pages a project holds (as stored it
    // would run for hours); the page that exists is drawn.
    f.ini.writeString(u"Scr1j1t1n1"_s, u"dir"_s, u"p.rtf"_s);
    // This is the largest 32-bit signed value. The "dir" is valid again by now, so page 1 must
    // still be drawn and the pages without settings must add no files.
    f.ini.writeInteger(u"Scr1j1t1"_s, u"Nnum"_s, 2147483647);
    EXPECT_TRUE(RenderTextAreaPages(f.fakeCtx, f.frames, u"Scr1j1t1"_s));
    EXPECT_EQ(f.frameFiles(), QStringList{u"Scr1j1t1n1b1.bmp"_s});
}
