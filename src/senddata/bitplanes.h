#pragma once
// Packing a bitmap into the card's bit planes: red, green and blue, one bit per LED, rows from
// top to bottom, each row padded to a multiple of 16 pixels, bit 7 the leftmost pixel of a byte.

#include <QByteArray>
#include <QImage>
#include <QString>

class IniFile;

// The pixel classes of ClassifyPixel: which LEDs a pixel lights.
enum PixelClass {
    ClassRed = 1,
    ClassRedBlue = 2,
    ClassRedGreen = 3,
    ClassBlue = 4,
    ClassGreen = 5,
    ClassGreenBlue = 6,
    ClassDark = 7,
};

// The planes of the bitmap packed last.
struct BitPlanes {
    QByteArray PlaneR;
    QByteArray PlaneG;
    QByteArray PlaneB;
};

// Class 1 to 7 of a colour with red in the lowest byte: a channel is on above the threshold and
// zero at exactly 0; anything between makes the pixel dark.
int ClassifyPixel(quint32 color, int threshold);

// Width rounded up to a multiple of 16.
int paddedWidth(int width);

// Which planes a packing keeps (the others come back empty).
enum class PlanesKept { R, RG, RGB };
// A screen's "ScrColor": 1 keeps red and green, any other value red only.
PlanesKept planesKeptOf(int colorMode);

// The planes of an image scaled (nearest neighbour) to width x height. colorMode 1 keeps red and
// green; any other value keeps red only. Width or height below 1 gives empty planes.
BitPlanes packImage(const QImage &image, int width, int height, int threshold, int colorMode);
BitPlanes packImage(const QImage &image, int width, int height, int threshold, PlanesKept kept);

// A picture file read for packing: an uncompressed 24-bit bottom-up bitmap (the frames the
// data-making pass writes) is read straight; any other file as Canvas::loadBitmap reads it. The
// pixels are Canvas::loadBitmap's either way; null when the file cannot be read as a picture.
QImage readBitmapForPacking(const QString &path);

// The planes of a bitmap file for an area of width x height on screen `screen` (1-based): its
// section "Scr" + screen holds "ColorAdjust" (threshold, default 32) and "ScrColor" (colour mode,
// default 1). A file that cannot be read packs as a black bitmap, so the planes keep their size.
BitPlanes PackBitmap(const QString &path, int width, int height, int screen, const IniFile &project);
