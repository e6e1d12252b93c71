/*
 * Turns pictures into red, green and blue bit planes for LEDs. PackBitmap takes the threshold and
 * colour mode from the project, loads the file and calls packImage, whose colour-mode form only
 * translates the mode into the planes to keep. The PlanesKept form does the work: it brings the
 * image to size, classifies pixels through a table built from ClassifyPixel, and sets one bit per
 * lit LED. No state is kept between calls.
 */
#include "senddata/bitplanes.h"

#include "platform/canvas.h"
#include "platform/inifile.h"


using namespace Qt::Literals::StringLiterals;

// A colour that fits none of the six patterns is dark. With threshold 32, (200, 0, 0) is ClassRed
// but (200, 10, 0) is ClassDark, since its green is neither above 32 nor exactly 0.
int ClassifyPixel(quint32 color, int threshold)
{
    const int r = int(color & 0xFF);
    const int g = int((color >> 8) & 0xFF);
    const int b = int((color >> 16) & 0xFF);
    const bool rOn = r > threshold, gOn = g > threshold, bOn = b > threshold;
    const bool rZero = r == 0, gZero = g == 0, bZero = b == 0;
    if (rOn && gZero && bZero)
        return ClassRed;
    if (rOn && gZero && bOn)
        return ClassRedBlue;
    if (rOn && gOn && bZero)
        return ClassRedGreen;
    if (rZero && gZero && bOn)
        return ClassBlue;
    if (rZero && gOn && bZero)
        return ClassGreen;
    if (rZero && gOn && bOn)
        return ClassGreenBlue;
    return ClassDark;
}

int paddedWidth(int width)
{
    if (width <= 0)
        return 0;
    // 20 becomes 20 - 4 + 16 = 32, while 32 stays 32.
    return width % 16 == 0 ? width : width - width % 16 + 16;
}

namespace {

// Lit LEDs of each class, bit 0 red, bit 1 green, bit 2 blue; index 0 unused.
constexpr quint8 kClassBits[8] = {0, 0b001, 0b101, 0b011, 0b100, 0b010, 0b110, 0b000};

} // namespace

PlanesKept planesKeptOf(int colorMode)
{
    return colorMode == 1 ? PlanesKept::RG : PlanesKept::R;
}

BitPlanes packImage(const QImage &image, int width, int height, int threshold, int colorMode)
{
    return packImage(image, width, height, threshold, planesKeptOf(colorMode));
}

BitPlanes packImage(const QImage &image, int width, int height, int threshold, PlanesKept kept)
{
    BitPlanes planes;
    if (width < 1 || height < 1)
        return planes;
    // The pixel loop reads scan lines as QRgb, so an image already at the right size still has to
    // be brought to 32 bits per pixel.
    const QImage scaled = (image.width() == width && image.height() == height)
                              ? image.convertToFormat(QImage::Format_RGB32)
                              : Canvas::stretched(image, width, height);
    const int padded = paddedWidth(width);
    const qsizetype rowBytes = padded / 8;
    const qsizetype size = rowBytes * height;
    planes.PlaneR = QByteArray(size, '\0');
    planes.PlaneG = QByteArray(size, '\0');
    planes.PlaneB = QByteArray(size, '\0');
    auto *outR = reinterpret_cast<quint8 *>(planes.PlaneR.data());
    auto *outG = reinterpret_cast<quint8 *>(planes.PlaneG.data());
    auto *outB = reinterpret_cast<quint8 *>(planes.PlaneB.data());

    // ClassifyPixel looks at each channel only as "above the threshold" and "exactly 0": four
    // states per channel, so the class of every pixel comes from a 64-entry table made with
    // ClassifyPixel itself.
    quint8 state[256];
    int representative[4] = {-1, -1, -1, -1};
    for (int v = 0; v < 256; ++v) {
        // With threshold 32, value 0 gets state 2, 1 to 32 get state 0 and 33 to 255 state 1.
        // State 3 arises only for 0 under a negative threshold.
        state[v] = quint8((v > threshold ? 1 : 0) | (v == 0 ? 2 : 0));
        if (representative[state[v]] < 0)
            representative[state[v]] = v;
    }
    quint8 bitsOf[64] = {};
    for (int rs = 0; rs < 4; ++rs)
        for (int gs = 0; gs < 4; ++gs)
            for (int bs = 0; bs < 4; ++bs) {
                // A state that no channel value reaches has no sample colour; its entries stay 0
                // and are not looked up.
                if (representative[rs] < 0 || representative[gs] < 0 || representative[bs] < 0)
                    continue;
                // ClassifyPixel wants red in the lowest byte, the reverse of QRgb.
                const quint32 color = quint32(representative[rs]) | (quint32(representative[gs]) << 8) |
                                      (quint32(representative[bs]) << 16);
                bitsOf[rs * 16 + gs * 4 + bs] = kClassBits[ClassifyPixel(color, threshold)];
            }

    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        quint8 *r = outR + rowBytes * y;
        quint8 *g = outG + rowBytes * y;
        quint8 *b = outB + rowBytes * y;
        // Padding columns read as black, which is dark: their bits stay 0.
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            // (200, 0, 0) at threshold 32 has the states 1, 2 and 2, so it reads entry 16 + 8 + 2
            // = 26, which holds the red bit.
            const quint8 bits = bitsOf[state[qRed(p)] * 16 + state[qGreen(p)] * 4 + state[qBlue(p)]];
            // Column 10 is bit 0x20 of byte 1.
            const quint8 mask = quint8(0x80u >> (x & 7));
            const int k = x >> 3;
            if (bits & 1)
                r[k] |= mask;
            if (bits & 2)
                g[k] |= mask;
            if (bits & 4)
                b[k] |= mask;
        }
    }
    if (kept != PlanesKept::RGB)
        planes.PlaneB.clear();
    if (kept == PlanesKept::R)
        planes.PlaneG.clear();
    return planes;
}

QImage readBitmapForPacking(const QString &path)
{
    const QImage plain = Canvas::readPlainBitmap(path);
    return plain.isNull() ? Canvas::loadBitmap(path) : plain;
}

BitPlanes PackBitmap(const QString &path, int width, int height, int screen, const IniFile &project)
{
    const QString section = u"Scr"_s + QString::number(screen);
    const int threshold = project.readInteger(section, u"ColorAdjust"_s, 32);
    const int colorMode = project.readInteger(section, u"ScrColor"_s, 1);
    QImage image = Canvas::loadBitmap(path);
    // qMax keeps the substitute bitmap at least 1 x 1; packImage still returns empty planes for a
    // width or height below 1.
    if (image.isNull())
        image = Canvas::makeBitmap(qMax(1, width), qMax(1, height), WinColors::Black);
    return packImage(image, width, height, threshold, colorMode);
}
