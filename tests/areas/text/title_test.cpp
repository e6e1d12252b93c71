// Scrolling titles: strip length, cut columns, frame counts, vertical centring and backgrounds.
#include "areas/text/titlerenderer.h"

#include "renderfixture.h"

#include <QFile>
#include <gmock/gmock.h>

namespace {

std::vector<RichText::Char> chars(const QString &text, const FontSpec &font)
{
    std::vector<RichText::Char> out;
    for (QChar c : text)
        out.push_back(RichText::Char{QString(c), font});
    return out;
}

FontSpec sized(qreal points, WinColor color = 0x0000FF)
{
    return FontSpec{u"宋体"_s, points, color};
}

// Writes the title area's keys and file.
void titleArea(RenderFixture &f, const QString &area, int w, int h, const QString &text, const FontSpec &font)
{
    f.ini.writeInteger(area, u"with"_s, w);
    f.ini.writeInteger(area, u"heigth"_s, h);
    f.ini.writeString(area, u"dir"_s, u"字幕111.rtf"_s);
    f.richFile(u"字幕111.rtf"_s, {text}, font);
}

} // namespace

TEST(TitleLayout, FrameCountIsTheTotalOverTheWidthRoundedUp)
{
    const FakeMetrics m;
    struct Case {
        const char *what;
        std::vector<RichText::Char> title;
        int spacing;
        qint64 total;
        int frames;
    };
    auto join = [](std::vector<RichText::Char> a, const std::vector<RichText::Char> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"empty", {}, 0, 64, 1},
        {"shorter than the area", chars(u"abc"_s, sized(10)), 0, 64, 1},
        {"100", chars(u"0123456789"_s, sized(10)), 0, 100, 2},
        {"128", chars(u"0123456789abcdef"_s, sized(8)), 0, 128, 2},
        {"129", join(chars(u"0123456789abcdef"_s, sized(8)), chars(u"."_s, sized(1))), 0, 129, 3},
        {"spacing counts after every character", chars(u"0123456789"_s, sized(10)), 3, 130, 3},
        {"a GBK character is one character", chars(u"中文"_s, sized(10)), 0, 64, 1},
    };
    for (const Case &c : cases) {
        const TitleLayout layout = layoutTitle(c.title, 64, 16, c.spacing, m);
        EXPECT_EQ(layout.total, c.total) << c.what;
        EXPECT_EQ(titleFrameCount(layout.total, 64), c.frames) << c.what;
        EXPECT_EQ(layout.chars.size(), c.title.size()) << c.what;
    }
    EXPECT_EQ(titleFrameCount(100, 0), 0) << "no width, no frames";
    EXPECT_EQ(titleFrameCount(100, -5), 0);
    // A damaged spacing of two billion pixels per character stays a bounded number of frames.
    EXPECT_EQ(titleFrameCount(qint64(10) * 2000000000, 16), MaxTitleFrames);
    // Big frames: as many as 32 MiB of card memory holds, and at least one.
    EXPECT_EQ(titleFrameCount(qint64(10) * 2000000000, 512, 256), 682);
    EXPECT_EQ(titleFrameCount(512 * 682, 512, 256), 682);
    EXPECT_EQ(titleFrameCount(qint64(10) * 2000000000, 4096, 4096), 5);
    EXPECT_EQ(titleFrameCount(qint64(10) * 2000000000, 100000, 100000), 1);
}

TEST(TitleLayout, CharactersShareAMiddleLine)
{
    const FakeMetrics m;
    auto title = chars(u"a"_s, sized(12));
    title.push_back(RichText::Char{u"B"_s, sized(24)});
    const TitleLayout layout = layoutTitle(title, 64, 32, -2, m);
    // Heights 14 and 26 in 32: tops 9 and 3, middles both at 16.
    EXPECT_EQ(layout.chars[0].y, 9);
    EXPECT_EQ(layout.chars[1].y, 3);
    EXPECT_EQ(layout.chars[1].x, 10) << "spacing -2 starts the next character 2 pixels early";
    // Halving truncates toward zero when the character is taller than the area.
    EXPECT_EQ(layoutTitle(chars(u"x"_s, sized(30)), 64, 1, 0, m).chars[0].y, -15);
}

TEST(TitleFrames, CuttingFrameByFrameEqualsCuttingTheWholeStrip)
{
    // Real fonts, negative spacing so cells overlap, mixed sizes and colours.
    FontMetricsProvider fonts;
    std::vector<RichText::Char> title = chars(u"滚动字幕 Title 测试"_s, sized(12, 0x0000FF));
    for (auto &c : chars(u"大字WW"_s, FontSpec{u"黑体"_s, 20, 0x00FFFF, true, true, true}))
        title.push_back(c);
    const TitleLayout layout = layoutTitle(title, 48, 24, -2, fonts);
    const int n = titleFrameCount(layout.total, 48);
    QImage strip = Canvas::makeBitmap(int(layout.total) + 48, 24, 0xFF0000);
    {
        Canvas canvas(strip);
        canvas.setBrushColor(0xFF0000);
        for (const PlacedChar &c : layout.chars) {
            canvas.setFont(c.font);
            canvas.textOut(c.x, c.y, c.text);
        }
    }
    int count = 0;
    cutTitle(layout, 0xFF0000, [&](int i, const QImage &frame) {
        ++count;
        EXPECT_EQ(frame, strip.copy((i - 1) * 48, 0, 48, 24)) << "frame " << i;
        return true;
    });
    EXPECT_EQ(count, n);
    EXPECT_GE(n, 3);
}

TEST(TitleFrames, RenderWritesTheCutFrames)
{
    RenderFixture f;
    const QString area = u"Scr1j1t1"_s;
    titleArea(f, area, 64, 16, u"标题ABC标题ABC标题"_s, sized(9, 0x00FF00));
    f.ini.writeString(area, u"bcolor"_s, u"3"_s);
    ASSERT_TRUE(RenderTitleArea(f.realCtx, f.frames, area));

    FontMetricsProvider fonts;
    qint64 total = 0;
    for (QChar c : u"标题ABC标题ABC标题"_s)
        total += fonts.charWidth(sized(9), QString(c));
    const int n = titleFrameCount(total, 64);
    EXPECT_EQ(RenderedFrames::countStripFrames(f.frames, area), n);
    EXPECT_EQ(f.frameFiles().size(), n);
    // The end of the title, then background up to the last frame's right edge.
    const QImage last = Canvas::loadBitmap(RenderedFrames::stripFrame(f.frames, area, n));
    EXPECT_EQ(last.size(), QSize(64, 16));
    const int used = int(total - (n - 1) * 64);
    EXPECT_EQ(colorsIn(last, QRect(used, 0, 64 - used, 16)), QSet<WinColor>{0xFF0000}) << "blue background";
    for (int i = 1; i <= n; ++i) {
        for (WinColor c : colorsIn(Canvas::loadBitmap(RenderedFrames::stripFrame(f.frames, area, i))))
            EXPECT_TRUE(c == 0xFF0000 || c == 0x00FF00) << "frame " << i << ": " << std::hex << c;
    }

    // Data making and preview render the same frames.
    const QString preview = madeIn(f.dir.path() + u"/preview/"_s, QString());
    ASSERT_TRUE(RenderTitleArea(f.realCtx, preview, area));
    for (int i = 1; i <= n; ++i)
        EXPECT_EQ(readBytes(RenderedFrames::stripFrame(preview, area, i)),
                  readBytes(RenderedFrames::stripFrame(f.frames, area, i)));
}

TEST(TitleFrames, EmptyMissingAndZeroWidthTitles)
{
    RenderFixture f;
    const QString area = u"Scr1j1t2"_s;
    // No "dir", no file: one frame of background; a missing "bcolor" is black.
    f.ini.writeInteger(area, u"with"_s, 64);
    f.ini.writeInteger(area, u"heigth"_s, 16);
    ASSERT_TRUE(RenderTitleArea(f.realCtx, f.frames, area));
    EXPECT_EQ(f.frameFiles(), QStringList{u"Scr1j1t2b1.bmp"_s});
    EXPECT_EQ(colorsIn(Canvas::loadBitmap(f.frames + u"Scr1j1t2b1.bmp"_s)), QSet<WinColor>{0x000000});

    // Width 0: no frames rather than a division by zero.
    const QString zero = u"Scr1j1t3"_s;
    titleArea(f, zero, 0, 16, u"abc"_s, sized(9));
    EXPECT_TRUE(RenderTitleArea(f.realCtx, f.frames, zero));
    EXPECT_EQ(RenderedFrames::countStripFrames(f.frames, zero), 0);
    QImage image;
    DrawTitleArea(f.realCtx, zero, 0, f.project + u"/File/字幕111.rtf"_s, &image);
    EXPECT_TRUE(image.isNull());
}

TEST(TitleFrames, DrawShowsTheCharactersStartingInsideTheArea)
{
    RenderFixture f;
    const QString area = u"Scr1j1t1"_s;
    titleArea(f, area, 35, 16, u"0123456789"_s, sized(10, 0x00FFFF));
    QImage image;
    // Fake metrics: characters at 0, 10, 20, 30 start inside; 40 does not.
    DrawTitleArea(f.fakeCtx, area, 0xFFFF00, f.project + u"/File/字幕111.rtf"_s, &image);
    EXPECT_EQ(image.size(), QSize(35, 16));
    EXPECT_TRUE(colorsIn(image).contains(0x00FFFF));
    EXPECT_TRUE(f.frameFiles().isEmpty());
    // A single space as the path: no file, background only.
    DrawTitleArea(f.fakeCtx, area, 0xFFFF00, u" "_s, &image);
    EXPECT_EQ(colorsIn(image), QSet<WinColor>{0xFFFF00});
}

TEST(TitleFrames, ABoldRunRightAfterARegularOneKeepsItsOwnWidths)
{
    // A regular run and a bold run of the same text: each character takes its own font's advance
    // (bold a pixel more), so the frames are those of the strip laid out with every width
    // measured afresh, and none is cut short.
    RenderFixture f;
    const QString area = u"Scr1j1t1"_s;
    const FontSpec regular = sized(12, 0x00FF00);
    FontSpec bold = regular;
    bold.bold = true;
    std::vector<RichText::Char> title = chars(u"Title1"_s, regular);
    for (const RichText::Char &c : chars(u"Title1"_s, bold))
        title.push_back(c);
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(u"Title1"_s, RichText::charFormatOf(regular));
        cursor.insertText(u"Title1"_s, RichText::charFormatOf(bold));
        ASSERT_TRUE(RichText::save(doc, f.project + u"/File/字幕111.rtf"_s));
    }
    f.ini.writeInteger(area, u"with"_s, 32);
    f.ini.writeInteger(area, u"heigth"_s, 16);
    f.ini.writeString(area, u"dir"_s, u"字幕111.rtf"_s);
    ASSERT_TRUE(RenderTitleArea(f.realCtx, f.frames, area));

    // Each width by a provider of its own: no font asked for before plays a part.
    class Afresh : public TextMetrics {
    public:
        int charWidth(const FontSpec &font, QStringView ch) const override
        {
            return FontMetricsProvider().charWidth(font, ch);
        }
        int charHeight(const FontSpec &font, QStringView ch) const override
        {
            return FontMetricsProvider().charHeight(font, ch);
        }
    };
    const TitleLayout expected = layoutTitle(title, 32, 16, 0, Afresh());
    const qint64 regularRun = expected.chars[6].x;
    EXPECT_EQ(expected.total - regularRun, regularRun + 6) << "the bold run is a pixel a character wider";
    int n = 0;
    cutTitle(expected, 0x000000, [&](int i, const QImage &frame) {
        ++n;
        const QImage written = Canvas::loadBitmap(RenderedFrames::stripFrame(f.frames, area, i));
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32))
            << "frame " << i;
        return true;
    });
    EXPECT_GE(n, 3);
    EXPECT_EQ(RenderedFrames::countStripFrames(f.frames, area), n);
}
