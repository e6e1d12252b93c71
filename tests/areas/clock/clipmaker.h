#pragma once
// Clips made by the tests with FFmpeg: AVI files (raw BGR24 or MPEG-4 frames) and GIF files
// (FFmpeg's GIF encoder, 8-bit with an explicit palette, later frames written as sub-rectangles).

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

enum class AviCodec { RawBgr24, Mpeg4 };

// Writes the frames (all of one size) as an AVI whose stream time base is num/den.
bool makeAvi(const QString &path, const std::vector<QImage> &frames, AviCodec codec, int num, int den);
// The same with count frames made one at a time by frameAt(i), i from 0.
bool makeAvi(const QString &path, int count, const std::function<QImage(int)> &frameAt, AviCodec codec, int num,
             int den);
// Writes the frames as an animated GIF; colours must be among the first 16 of the palette
// (black, red, green, blue, yellow, cyan, magenta, white, ...).
bool makeGif(const QString &path, const std::vector<QImage> &frames);

// A solid frame.
QImage solidFrame(int width, int height, QRgb colour);
// Patches the dwRate of the AVI's video stream header.
bool patchAviRate(const QString &path, quint32 rate);
