// Bit-plane packing: the pixel classes and the byte layout of the planes, as goldens.
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "senddata/bitplanes.h"

#include "tempdir.h"

#include <QFile>
#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;

namespace {

quint32 rgb(int r, int g, int b)
{
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

void put(QImage &image, int x, int y, int r, int g, int b)
{
    image.setPixel(x, y, qRgb(r, g, b));
}

// 20 x 2 pixels, padded to 32: four bytes a row.
QImage sample()
{
    QImage image = Canvas::makeBitmap(20, 2, 0);
    put(image, 0, 0, 255, 0, 0);     // red, column 0: bit 0x80 of byte 0
    put(image, 9, 0, 0, 255, 0);     // green, column 9: bit 0x40 of byte 1
    put(image, 15, 0, 255, 255, 0);  // yellow: red and green, bit 0x01 of byte 1
    put(image, 19, 0, 255, 0, 255);  // magenta: red and blue, bit 0x10 of byte 2
    put(image, 0, 1, 255, 255, 255); // white: dark
    put(image, 1, 1, 255, 10, 0);    // green neither on nor zero: dark
    put(image, 2, 1, 255, 40, 0);    // red and green
    put(image, 3, 1, 33, 0, 0);      // red
    put(image, 4, 1, 32, 0, 0);      // at the threshold: dark
    put(image, 5, 1, 0, 0, 255);     // blue
    put(image, 6, 1, 0, 255, 255);   // cyan: green and blue
    return image;
}

} // namespace

TEST(BitPlanes, ClassifiesPixelsAgainstTheThreshold)
{
    struct Case {
        quint32 color;
        int threshold;
        int expected;
    };
    const Case cases[] = {
        {rgb(255, 0, 0), 32, ClassRed},        {rgb(255, 0, 255), 32, ClassRedBlue},
        {rgb(255, 255, 0), 32, ClassRedGreen}, {rgb(0, 0, 255), 32, ClassBlue},
        {rgb(0, 255, 0), 32, ClassGreen},      {rgb(0, 255, 255), 32, ClassGreenBlue},
        {rgb(255, 255, 255), 32, ClassDark},   {rgb(0, 0, 0), 32, ClassDark},
        {rgb(255, 10, 0), 32, ClassDark},      {rgb(255, 40, 0), 32, ClassRedGreen},
        {rgb(33, 0, 0), 32, ClassRed},         {rgb(32, 0, 0), 32, ClassDark},
        {rgb(255, 0, 0), 255, ClassDark},      {rgb(255, 255, 0), 255, ClassDark},
        {rgb(1, 0, 0), 0, ClassRed},           {rgb(1, 1, 0), 0, ClassRedGreen},
        {rgb(0, 0, 1), 0, ClassBlue},          {rgb(0, 0, 0), -1, ClassRed},
        {0x800000FFu, 32, ClassRed}, // bytes above the third are not looked at
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyPixel(c.color, c.threshold), c.expected) << std::hex << c.color << " t=" << c.threshold;
}

TEST(BitPlanes, PadsRowsToSixteenPixels)
{
    struct Case {
        int width;
        int padded;
    };
    for (const Case c :
         {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{20, 32}, Case{32, 32}, Case{33, 48}})
        EXPECT_EQ(paddedWidth(c.width), c.padded) << c.width;
}

TEST(BitPlanes, PacksRowsTopDownLeftmostPixelInBit7)
{
    const BitPlanes planes = packImage(sample(), 20, 2, 32, 1);
    EXPECT_EQ(planes.PlaneR, bytes({0x80, 0x01, 0x10, 0x00, 0x30, 0x00, 0x00, 0x00}));
    EXPECT_EQ(planes.PlaneG, bytes({0x00, 0x41, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(planes.PlaneB.isEmpty()) << "two-colour screens send no blue plane";
}

TEST(BitPlanes, ColourModeAndSizeEdgeCases)
{
    struct Case {
        const char *what;
        int width, height, colorMode;
        qsizetype r, g, b;
    };
    const Case cases[] = {
        {"single colour keeps red only", 20, 2, 0, 8, 0, 0},
        {"two colours keep red and green", 20, 2, 1, 8, 8, 0},
        {"other modes keep red only", 20, 2, 7, 8, 0, 0},
        {"width 16 has no padding", 16, 3, 1, 6, 6, 0},
        {"width 17 pads to 32", 17, 1, 1, 4, 4, 0},
        {"width 0", 0, 5, 1, 0, 0, 0},
        {"height 0", 20, 0, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const BitPlanes p = packImage(sample(), c.width, c.height, 32, c.colorMode);
        EXPECT_EQ(p.PlaneR.size(), c.r) << c.what;
        EXPECT_EQ(p.PlaneG.size(), c.g) << c.what;
        EXPECT_EQ(p.PlaneB.size(), c.b) << c.what;
    }
    // Padding columns stay 0 even when the picture is lit up to its right edge.
    const BitPlanes full = packImage(Canvas::makeBitmap(17, 1, 0x0000FF), 17, 1, 32, 1);
    EXPECT_EQ(full.PlaneR, bytes({0xFF, 0xFF, 0x80, 0x00}));
}

TEST(BitPlanes, PackBitmapReadsTheScreenKeysAndScalesTheFile)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    // A 10 x 1 file for a 20 x 1 area: every pixel becomes two.
    QImage image = Canvas::makeBitmap(10, 1, 0);
    put(image, 0, 0, 255, 0, 0);
    put(image, 9, 0, 40, 0, 0);
    const QString file = dir.file(u"frame.bmp"_s);
    ASSERT_TRUE(Canvas::saveBitmap(image, file));

    // Missing keys: threshold 32, two colours.
    BitPlanes p = PackBitmap(file, 20, 1, 1, ini);
    EXPECT_EQ(p.PlaneR, bytes({0xC0, 0x00, 0x30, 0x00}));
    EXPECT_EQ(p.PlaneG.size(), 4);
    EXPECT_TRUE(p.PlaneB.isEmpty());

    ini.writeInteger(u"Scr2"_s, u"ColorAdjust"_s, 50);
    ini.writeInteger(u"Scr2"_s, u"ScrColor"_s, 0);
    p = PackBitmap(file, 20, 1, 2, ini);
    EXPECT_EQ(p.PlaneR, bytes({0xC0, 0x00, 0x00, 0x00})) << "40 is below threshold 50";
    EXPECT_TRUE(p.PlaneG.isEmpty());

    // A file that cannot be read packs as a dark picture of the area's size.
    p = PackBitmap(dir.file(u"missing.bmp"_s), 20, 3, 1, ini);
    EXPECT_EQ(p.PlaneR, QByteArray(12, '\0'));
    EXPECT_EQ(p.PlaneG, QByteArray(12, '\0'));
}

// A picture read for packing has Canvas::loadBitmap's pixels, whether it is a frame as the pass
// writes it (read straight, rows padded to four bytes) or any other file (read through Qt): other
// bitmap layouts, a cut file, damaged headers, another format under a .bmp name, no file.
TEST(BitPlanes, PicturesReadForPackingAreTheCanvasPictures)
{
    TempDir dir;
    QStringList files;
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(5, 7), QSize(128, 32)}) {
        QImage frame = Canvas::makeBitmap(size.width(), size.height(), 0);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                frame.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x + y) * 13 % 256));
        const QString file = dir.file(u"frame"_s + QString::number(size.width()) + u".bmp"_s);
        ASSERT_TRUE(Canvas::saveBitmap(frame, file));
        files.append(file);
    }
    const QByteArray plain = [&] {
        QFile f(files.last());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(plain.size(), 54);
    const auto damaged = [&](const QString &name, int at, const QByteArray &with) {
        files.append(dir.write(name, QByteArray(plain).replace(at, with.size(), with)));
    };
    damaged(u"topdown.bmp"_s, 22, QByteArray("\xe0\xff\xff\xff", 4)); // height -32: rows from the top
    damaged(u"offset.bmp"_s, 10, QByteArray("\x36\x01\x00\x00", 4));
    damaged(u"colours.bmp"_s, 46, QByteArray("\x02\x00\x00\x00", 4));
    damaged(u"bits.bmp"_s, 28, QByteArray("\x20\x00", 2));
    damaged(u"wide.bmp"_s, 18, QByteArray("\x00\x00\x01\x00", 4));
    files.append(dir.write(u"cut.bmp"_s, plain.left(plain.size() - 10)));
    files.append(dir.write(u"header.bmp"_s, plain.left(40)));
    QImage indexed(9, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)});
    indexed.fill(1);
    indexed.setPixel(3, 2, 2);
    ASSERT_TRUE(indexed.save(dir.file(u"indexed.bmp"_s), "BMP"));
    files.append(dir.file(u"indexed.bmp"_s));
    ASSERT_TRUE(indexed.convertToFormat(QImage::Format_RGB32).save(dir.file(u"png.bmp"_s), "PNG"));
    files.append(dir.file(u"png.bmp"_s));
    files.append(dir.file(u"missing.bmp"_s));

    // Qt's reader leaves the pixels it finds no bytes for unset in these: two reads agree on the
    // size only.
    const QStringList unsetPixels = {dir.file(u"offset.bmp"_s), dir.file(u"bits.bmp"_s), dir.file(u"cut.bmp"_s)};
    for (const QString &file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        const QImage want = Canvas::loadBitmap(file);
        const QImage got = readBitmapForPacking(file);
        ASSERT_EQ(got.isNull(), want.isNull());
        if (want.isNull())
            continue;
        if (unsetPixels.contains(file))
            EXPECT_EQ(got.size(), want.size());
        else
            EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), want.convertToFormat(QImage::Format_RGB32));
    }
}
