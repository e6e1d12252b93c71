// The drawing canvas: colours, sizes, pixels, stretching, opaque text without antialiasing, and
// the font alias table.
#include "platform/canvas.h"
#include "platform/fontalias.h"
#include "platform/scratchfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSet>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

QSet<WinColor> colorsIn(const QImage &image)
{
    QSet<WinColor> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(Canvas::pixel(image, x, y));
    return colors;
}

} // namespace

TEST(Canvas, ConvertsWindowsColoursWithRedInTheLowestByte)
{
    EXPECT_EQ(WinColors::toRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(WinColors::toRgb(0xFF0000), qRgb(0, 0, 255));
    EXPECT_EQ(WinColors::toRgb(0x00FFFF), qRgb(255, 255, 0));
    EXPECT_EQ(WinColors::fromRgb(qRgb(255, 0, 255)), 0xFF00FFu);
    EXPECT_EQ(WinColors::fromRgb(qRgba(1, 2, 3, 4)), 0x030201u);
    // System colours: the window colour is white, window text black.
    EXPECT_EQ(WinColors::toRgb(0x80000005u), qRgb(255, 255, 255));
    EXPECT_EQ(WinColors::toRgb(0x80000008u), qRgb(0, 0, 0));
    EXPECT_EQ(WinColors::toRgb(0x800000FFu), qRgb(0, 0, 0));
}

TEST(Canvas, PointsBecomePixelsAt96Dpi)
{
    EXPECT_EQ(pixelsFromPoints(9), 12);
    EXPECT_EQ(pixelsFromPoints(11), 15);
    EXPECT_EQ(pixelsFromPoints(8.25), 11);
    EXPECT_EQ(pixelsFromPoints(72), 96);
    EXPECT_EQ(pixelsFromPoints(0), 1);
    EXPECT_EQ(pixelsFromPoints(-5), 1);
    EXPECT_EQ(FontMetricsProvider::qtFont(FontSpec{u"宋体"_s, 9}).pixelSize(), 12);
}

TEST(Canvas, BitmapsAreFilledAndReadBlackOutside)
{
    const QImage image = Canvas::makeBitmap(3, 2, 0x00FF00);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    EXPECT_EQ(Canvas::pixel(image, 2, 1), 0x00FF00u);
    EXPECT_EQ(Canvas::pixel(image, 3, 0), 0u);
    EXPECT_EQ(Canvas::pixel(image, -1, 0), 0u);
    EXPECT_EQ(Canvas::pixel(image, 0, 2), 0u);
    EXPECT_TRUE(Canvas::makeBitmap(0, 5, 0).isNull());
    EXPECT_TRUE(Canvas::makeBitmap(5, -1, 0).isNull());
}

// A frame written in a scratch scope (no sync) has the bytes of one written durably; one that
// cannot be written reports it and leaves nothing behind.
TEST(Canvas, ScratchFilesWriteTheSameBitmap)
{
    QTemporaryDir dir;
    QImage image = Canvas::makeBitmap(13, 7, 0x0000FF);
    image.setPixel(12, 6, qRgb(0, 255, 0));
    const QString durable = dir.filePath(u"durable.bmp"_s);
    const QString scratch = dir.filePath(u"scratch.bmp"_s);
    ASSERT_TRUE(Canvas::saveBitmap(image, durable));
    {
        const ScratchFiles scope;
        ASSERT_TRUE(Canvas::saveBitmap(image, scratch));
        EXPECT_FALSE(Canvas::saveBitmap(image, dir.filePath(u"no/such/folder/x.bmp"_s)));
    }
    QFile a(durable), b(scratch);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(Canvas::loadBitmap(scratch), Canvas::loadBitmap(durable));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"durable.bmp"_s, u"scratch.bmp"_s}));
}

// A plain 24-bit bitmap (the running-border patterns, the frames) reads as Qt's reader reads it,
// pixels and resolution, whatever its width's row padding; any other file reads as nothing, for
// the caller to hand to Qt.
TEST(Canvas, PlainBitmapsReadAsQtReadsThem)
{
    QTemporaryDir dir;
    const auto picture = [](int width, int height, int dotsPerMeter) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 53 % 256, y * 71 % 256, (x * y) % 256));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter + 1);
        return image;
    };
    for (const auto &[width, height, dotsPerMeter] : {std::tuple(8, 4, 3780), std::tuple(3, 5, 2835)}) {
        const QString file = dir.filePath(u"plain"_s + QString::number(width) + u".bmp"_s);
        ASSERT_TRUE(picture(width, height, dotsPerMeter).save(file, "BMP"));
        const QImage qt(file);
        const QImage read = Canvas::readPlainBitmap(file);
        EXPECT_EQ(read.format(), QImage::Format_RGB32);
        EXPECT_EQ(read, qt.convertToFormat(QImage::Format_RGB32)) << width;
        EXPECT_EQ(read.dotsPerMeterX(), qt.dotsPerMeterX());
        EXPECT_EQ(read.dotsPerMeterY(), qt.dotsPerMeterY());
    }
    QImage indexed(9, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(dir.filePath(u"indexed.bmp"_s), "BMP")); // 8 bits a pixel
    ASSERT_TRUE(indexed.save(dir.filePath(u"png.bmp"_s), "PNG"));
    for (const QString &name : {u"indexed.bmp"_s, u"png.bmp"_s, u"missing.bmp"_s}) {
        EXPECT_TRUE(Canvas::readPlainBitmap(dir.filePath(name)).isNull()) << name.toStdString();
        if (name != u"missing.bmp"_s) {
            EXPECT_FALSE(Canvas::loadBitmap(dir.filePath(name)).isNull()) << name.toStdString();
        }
    }
}

// A bitmap file has the bytes of Qt's own BMP writer: widths with and without row padding, the
// picture's resolution or Qt's default when it has none, pictures of other formats; also when it
// is written over a longer or shorter one.
TEST(Canvas, BitmapFilesHaveTheBytesOfQtsWriter)
{
    QTemporaryDir dir;
    const ScratchFiles scope; // each picture written over the last, longer or shorter
    QImage noResolution(5, 3, QImage::Format_RGB32);
    noResolution.fill(qRgb(10, 20, 30));
    noResolution.setDotsPerMeterX(0);
    noResolution.setDotsPerMeterY(0);
    QImage argb(6, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(200, 100, 50, 255));
    for (const QImage &image : {Canvas::makeBitmap(1, 1, 0x123456), Canvas::makeBitmap(13, 7, 0x0000FF),
                                Canvas::makeBitmap(128, 32, 0x00FF00), noResolution, argb}) {
        SCOPED_TRACE(image.width());
        QImage patterned = image;
        for (int y = 0; y < patterned.height(); ++y)
            patterned.setPixel(patterned.width() - 1, y, qRgb(y * 30, 255 - y, 7));
        const QString ours = dir.filePath(u"ours.bmp"_s);
        ASSERT_TRUE(Canvas::saveBitmap(patterned, ours));
        QByteArray qts;
        QBuffer buffer(&qts);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(patterned.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"));
        QFile file(ours);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), qts);
    }
}

TEST(Canvas, StretchesNearestNeighbour)
{
    QImage source = Canvas::makeBitmap(2, 1, 0x0000FF);
    source.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage wide = Canvas::stretched(source, 5, 2);
    // Column x takes source column x * 2 / 5: 0 0 0 1 1 (red red red blue blue), no blend.
    const WinColor red = 0x0000FF, blue = 0xFF0000;
    const WinColor expected[5] = {red, red, red, blue, blue};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Canvas::pixel(wide, x, y), expected[x]) << x << "," << y;
    // Squeezing keeps only source pixels too.
    QImage big = Canvas::makeBitmap(200, 100, 0xFFFFFF);
    for (int x = 0; x < 200; x += 2)
        big.setPixel(x, 50, qRgb(255, 0, 0));
    EXPECT_THAT(colorsIn(Canvas::stretched(big, 80, 40)).values(),
                testing::IsSubsetOf(QList<WinColor>{0xFFFFFF, 0x0000FF}));
}

TEST(Canvas, TextUsesOnlyTheBackgroundAndTextColours)
{
    QImage image = Canvas::makeBitmap(120, 40, 0x00FF00);
    {
        Canvas canvas(image);
        canvas.setBrushColor(0xFF0000);
        for (const QString &name : {u"宋体"_s, u"MS Sans Serif"_s}) {
            FontSpec font{name, 12, 0x0000FF, true, true, true, false};
            canvas.setFont(font);
            canvas.textOut(2, 2, u"汉字Ag"_s);
        }
    }
    const QSet<WinColor> colors = colorsIn(image);
    EXPECT_TRUE(colors.contains(0x0000FF)) << "text drawn";
    EXPECT_TRUE(colors.contains(0xFF0000)) << "opaque cell";
    for (WinColor c : colors)
        EXPECT_TRUE(c == 0x0000FF || c == 0xFF0000 || c == 0x00FF00) << std::hex << c;
}

TEST(Canvas, TextCellIsAdvanceWideAndCellHigh)
{
    QImage image = Canvas::makeBitmap(100, 50, 0x000000);
    Canvas canvas(image);
    canvas.setFont(FontSpec{u"宋体"_s, 9, 0x0000FF});
    canvas.setBrushColor(0xFFFF00);
    const int w = canvas.textWidth(u"中");
    const int h = canvas.textHeight();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    canvas.textOut(10, 5, u"中");
    // The cell's corners carry the brush unless a glyph pixel is there; just outside it is black.
    EXPECT_EQ(Canvas::pixel(image, 9, 5), 0u);
    EXPECT_EQ(Canvas::pixel(image, 10 + w, 5 + h - 1), 0u);
    EXPECT_EQ(Canvas::pixel(image, 10, 5 + h), 0u);
    EXPECT_NE(Canvas::pixel(image, 10 + w - 1, 5 + h - 1), 0u);
}

namespace {

int inkPixels(const QImage &image, int top, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Canvas::pixel(image, x, y) != 0;
    return n;
}

} // namespace

TEST(Canvas, EveryCellHoldsItsWholeInk)
{
    // Drawn at the top of a bitmap exactly one cell high, a character keeps every ink pixel it has
    // in a taller bitmap, and none of them lies outside its cell there.
    const FontMetricsProvider fonts;
    for (int pt = 8; pt <= 72; ++pt) {
        for (const bool bold : {false, true}) {
            const FontSpec font{u"宋体"_s, qreal(pt), 0xFFFFFF, bold};
            const int h = fonts.cell(font).height();
            for (const QString &ch : {u"国"_s, u"王"_s, u"营"_s, u"鬱"_s, u"，"_s, u"g"_s, u"É"_s, u"|"_s, u"€"_s}) {
                const int w = fonts.textWidth(font, ch) + 2;
                QImage exact = Canvas::makeBitmap(w, h, 0);
                QImage tall = Canvas::makeBitmap(w, 3 * h, 0);
                for (auto [image, top] : {std::pair{&exact, 0}, std::pair{&tall, h}}) {
                    Canvas canvas(*image, &fonts);
                    canvas.setFont(font);
                    canvas.setBrushColor(0);
                    canvas.textOut(0, top, ch);
                }
                const int inside = inkPixels(tall, h, 2 * h);
                EXPECT_GT(inside, 0) << pt << " pt " << qPrintable(ch);
                EXPECT_EQ(inkPixels(tall, 0, 3 * h), inside) << pt << " pt " << qPrintable(ch) << " bold " << bold;
                EXPECT_EQ(inkPixels(exact, 0, h), inside) << pt << " pt " << qPrintable(ch) << " bold " << bold;
            }
        }
    }
}

TEST(Canvas, CellHeightFollowsTheEm)
{
    const FontMetricsProvider fonts;
    // 宋体's stand-in at the sizes the page editor offers most.
    const std::pair<qreal, int> pinned[] = {{8, 12},  {9, 13},  {10, 14}, {10.5, 15}, {11, 16}, {12, 17},
                                            {13, 18}, {14, 20}, {16, 21}, {24, 33},   {48, 64}, {72, 97}};
    for (auto [pt, height] : pinned)
        EXPECT_EQ(fonts.cell(FontSpec{u"宋体"_s, pt}).height(), height) << pt << " pt";
    // At every size: at least the em, at most 3 pixels more, and never lower than a smaller size's.
    int previous = 0;
    for (int pt = 8; pt <= 72; ++pt) {
        const int em = pixelsFromPoints(pt);
        const int h = fonts.cell(FontSpec{u"宋体"_s, qreal(pt)}).height();
        EXPECT_GE(h, em) << pt;
        EXPECT_LE(h, em + 3) << pt;
        EXPECT_GE(h, previous) << pt;
        previous = h;
    }
}

TEST(Canvas, BoldShowsAtEverySize)
{
    // Simulated as Windows does: strokes a pixel wider and each character a pixel further.
    const FontMetricsProvider fonts;
    for (int pt = 8; pt <= 72; ++pt) {
        const FontSpec regular{u"宋体"_s, qreal(pt), 0xFFFFFF};
        FontSpec bold = regular;
        bold.bold = true;
        EXPECT_EQ(fonts.textWidth(bold, u"中a1"), fonts.textWidth(regular, u"中a1") + 3) << pt;
        int lit[2] = {};
        for (int b = 0; b < 2; ++b) {
            QImage image = Canvas::makeBitmap(5 * pixelsFromPoints(pt), 2 * pixelsFromPoints(pt), 0);
            Canvas canvas(image, &fonts);
            canvas.setFont(b ? bold : regular);
            canvas.setBrushColor(0);
            canvas.textOut(0, 0, u"中王a1");
            lit[b] = inkPixels(image, 0, image.height());
        }
        EXPECT_GT(lit[1], lit[0] * 11 / 10) << pt << " pt";
    }
}

TEST(Canvas, RectangleOutlineRunsThroughFirstAndLastColumn)
{
    QImage image = Canvas::makeBitmap(10, 10, 0x000000);
    Canvas canvas(image);
    canvas.setPenColor(0x0000FF);
    canvas.setBrushColor(0x00FF00);
    canvas.rectangle(2, 3, 7, 9); // outline columns 2 and 6, rows 3 and 8
    EXPECT_EQ(Canvas::pixel(image, 2, 5), 0x0000FFu);
    EXPECT_EQ(Canvas::pixel(image, 6, 5), 0x0000FFu);
    EXPECT_EQ(Canvas::pixel(image, 4, 3), 0x0000FFu);
    EXPECT_EQ(Canvas::pixel(image, 4, 8), 0x0000FFu);
    EXPECT_EQ(Canvas::pixel(image, 4, 5), 0x00FF00u);
    EXPECT_EQ(Canvas::pixel(image, 7, 5), 0u);
    EXPECT_EQ(Canvas::pixel(image, 4, 9), 0u);
    EXPECT_EQ(Canvas::pixel(image, 1, 5), 0u);
    // A one-pixel-high rectangle is a line in the pen.
    canvas.rectangle(0, 0, 5, 1);
    EXPECT_EQ(Canvas::pixel(image, 3, 0), 0x0000FFu);
}

TEST(Canvas, DrawTextBreaksAtWordsAndLineBreaks)
{
    QImage image = Canvas::makeBitmap(200, 100, 0);
    Canvas canvas(image);
    canvas.setFont(FontSpec{u"MS Sans Serif"_s, 9, 0xFFFFFF});
    const int lh = canvas.textHeight();
    const int word = canvas.textWidth(u"word");
    const QRect narrow(0, 0, word + canvas.textWidth(u" ") + 1, 100);
    const unsigned calc = DrawTextFlags::CalcRect;
    EXPECT_EQ(canvas.drawText(narrow, u"word word word", calc), lh);
    EXPECT_EQ(canvas.drawText(narrow, u"word word word", calc | DrawTextFlags::WordBreak), 3 * lh);
    EXPECT_EQ(canvas.drawText(narrow, u"a\r\nb\nc", calc), 3 * lh);
    EXPECT_EQ(canvas.drawText(narrow, u"wordwordwordword", calc | DrawTextFlags::WordBreak), lh);
    EXPECT_EQ(canvas.drawText(narrow, u"", calc), 0);
    // CJK text breaks between characters.
    const int cjk = canvas.textWidth(u"中");
    EXPECT_EQ(canvas.drawText(QRect(0, 0, 2 * cjk, 100), u"中文字符", calc | DrawTextFlags::WordBreak), 2 * lh);
}

TEST(Canvas, DrawTextKeepsClosingPunctuationOffTheLineStart)
{
    // Table cells break with the pages' breaker: "，" takes "字" down with it.
    const FontSpec font{u"宋体"_s, 12, 0xFFFFFF};
    QImage broken = Canvas::makeBitmap(120, 60, 0);
    QImage placed = broken;
    int lh = 0;
    {
        Canvas canvas(broken);
        canvas.setFont(font);
        lh = canvas.textHeight();
        const QRect box(0, 0, 3 * canvas.textWidth(u"中"), 60);
        EXPECT_EQ(canvas.drawText(box, u"中文字，"_s, DrawTextFlags::WordBreak), 2 * lh);
    }
    {
        Canvas canvas(placed);
        canvas.setFont(font);
        canvas.textOut(0, 0, u"中文");
        canvas.textOut(0, lh, u"字，");
    }
    EXPECT_EQ(broken, placed);
}

TEST(Canvas, DrawTextIsClippedToItsBox)
{
    QImage image = Canvas::makeBitmap(100, 40, 0);
    {
        Canvas canvas(image);
        canvas.setFont(FontSpec{u"宋体"_s, 20, 0xFFFFFF});
        canvas.setBrushColor(0x00FF00);
        canvas.drawText(QRect(10, 10, 8, 8), u"中中中", DrawTextFlags::Left);
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (x < 10 || x >= 18 || y < 10 || y >= 18) {
                ASSERT_EQ(Canvas::pixel(image, x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST(FontAlias, WindowsNamesMapToInstalledFaces)
{
    for (const QString &name : {u"宋体"_s, u"黑体"_s, u"MS Sans Serif"_s, u"Arial"_s, u"楷体_GB2312"_s, u"新宋体"_s}) {
        const QString family = FontAlias::family(name);
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << qPrintable(name) << " -> " << qPrintable(family);
    }
    EXPECT_EQ(FontAlias::family(u"arial"_s), FontAlias::family(u"Arial"_s));
    EXPECT_EQ(FontAlias::family(u"No Such Face 123"_s), FontAlias::substitute());
    EXPECT_EQ(FontAlias::family(QString()), FontAlias::substitute());
    EXPECT_TRUE(QFontDatabase::hasFamily(FontAlias::substitute()));
}

TEST(Canvas, DrawTextIntoABoxWithoutRoomDrawsNothing)
{
    // A cell squeezed below its margins gives a box whose bottom lies above its top (or right left
    // of left): DrawText clips to it, so nothing appears anywhere.
    for (const QRect &box : {QRect(QPoint(10, 20), QSize(60, -7)), QRect(QPoint(10, 20), QSize(-7, 30)),
                             QRect(QPoint(10, 20), QSize(60, 0))}) {
        QImage image = Canvas::makeBitmap(100, 60, 0);
        {
            Canvas canvas(image);
            canvas.setFont(FontSpec{u"宋体"_s, 12, 0xFFFFFF});
            canvas.setBrushColor(0x00FF00);
            canvas.drawText(box, u"中文字符 text"_s, DrawTextFlags::Center | DrawTextFlags::WordBreak);
        }
        EXPECT_EQ(colorsIn(image), QSet<WinColor>{0})
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }
}

TEST(FontMetrics, WidthsAreMeasuredOnceAThreadAndStayTheFontsOwn)
{
    // The advances a renderer or the page editor asks for character by character: measured once
    // and shared by every provider of the thread, always the font's own advance (a pixel more in
    // bold), whatever provider asked first.
    const FontSpec fonts[] = {{u"宋体"_s, 9},
                              {u"宋体"_s, 9, 0x0000FF, true},
                              {u"黑体"_s, 20, 0x00FF00, false, true},
                              {u"Arial"_s, 11, 0, true, false, true},
                              {u"宋体"_s, 72}};
    const QString chars[] = {
        u"a"_s, u"W"_s, u" "_s, u"字"_s, u"，"_s, u"\t"_s, u"😀"_s, u"\U00020000"_s, QString(QChar(0xDC00)), u"é"_s};
    auto fresh = [](const FontSpec &font, const QString &ch) {
        const QFontMetrics fm(FontMetricsProvider::qtFont(font));
        return fm.horizontalAdvance(ch) + (font.bold && !ch[0].isLowSurrogate() ? 1 : 0);
    };
    {
        const FontMetricsProvider first;
        const FontMetricsProvider second;
        for (const FontSpec &font : fonts) {
            EXPECT_EQ(&first.metrics(font), &second.metrics(font)) << font.name.toStdString();
            for (const QString &ch : chars) {
                SCOPED_TRACE(font.name.toStdString() + " " + ch.toStdString());
                const int width = first.charWidth(font, ch);
                EXPECT_EQ(width, fresh(font, ch));
                EXPECT_EQ(second.charWidth(font, ch), width);
                EXPECT_EQ(second.textWidth(font, ch), width);
                FontSpec coloured = font;
                coloured.color = 0x123456;
                EXPECT_EQ(second.charWidth(coloured, ch), width);
            }
            // A text of several characters is measured as a whole, as before.
            EXPECT_EQ(first.textWidth(font, u"a字W"_s),
                      QFontMetrics(FontMetricsProvider::qtFont(font)).horizontalAdvance(u"a字W"_s) +
                          (font.bold ? 3 : 0));
        }
    }
    // With the last provider gone the fonts are let go; the next one measures them again.
    const FontMetricsProvider later;
    EXPECT_EQ(later.charWidth(fonts[1], u"字"_s), fresh(fonts[1], u"字"_s));
}

TEST(FontMetrics, ARunRightAfterAnotherFontIsMeasuredInItsOwn)
{
    // Text comes in runs of one format, so the font asked for last is found without a lookup: a
    // run in another shape right after it is still measured in its own. A bold run taken for the
    // regular one would lose its pixel a character, and the title's frames would cut it short.
    const FontSpec regular{u"宋体"_s, 12};
    FontSpec bold = regular, italic = regular, bigger = regular, face = regular;
    bold.bold = true;
    italic.italic = true;
    bigger.pointSize = 16;
    face.name = u"Arial"_s;
    const QString text = u"Title1标题"_s;
    auto fresh = [](const FontSpec &font, const QString &ch) {
        const QFontMetrics fm(FontMetricsProvider::qtFont(font));
        return fm.horizontalAdvance(ch) + (font.bold ? 1 : 0);
    };
    auto run = [&](const FontSpec &font, auto &&measure) {
        int width = 0;
        for (QChar c : text)
            width += measure(font, QString(c));
        return width;
    };
    EXPECT_EQ(run(bold, fresh), run(regular, fresh) + text.size()) << "bold and regular measure apart";
    struct Pair {
        const char *what;
        FontSpec before, after;
    };
    const Pair pairs[] = {{"bold after regular", regular, bold},
                          {"regular after bold", bold, regular},
                          {"italic after regular", regular, italic},
                          {"a size after another", regular, bigger},
                          {"a face after another", regular, face}};
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.what);
        const FontMetricsProvider fonts;
        const auto byChar = [&](const FontSpec &font, const QString &ch) { return fonts.charWidth(font, ch); };
        const auto whole = [](const FontSpec &font, const QString &t) {
            return QFontMetrics(FontMetricsProvider::qtFont(font)).horizontalAdvance(t) +
                   (font.bold ? int(t.size()) : 0);
        };
        // Each run measured twice over, the second time from the widths kept; then as a whole.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(run(p.before, byChar), run(p.before, fresh));
            EXPECT_EQ(run(p.after, byChar), run(p.after, fresh));
        }
        EXPECT_EQ(fonts.textWidth(p.before, text), whole(p.before, text));
        EXPECT_EQ(fonts.textWidth(p.after, text), whole(p.after, text));
    }
}
