#pragma once
// The clips of animation areas: GIF files through Qt's reader (full frames at the file's logical
// screen size) and AVI files through FFmpeg (the best video stream, decoded once, in order, to
// RGB), in the decoder module loaded on first use (avimodule.h); without that module every AVI
// reads as a clip that cannot be read. Frames go from memory to their targets; nothing is
// written to scratch files.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class IniFile;

namespace Cartoon {

enum class ClipKind { None, Gif, Avi };
// By the path's extension, without regard to case.
ClipKind clipKind(const QString &path);

// Number of frames; 0 when the clip cannot be read (and for any other extension). An AVI gives
// its stream's frame count, counted by decoding when the header has none.
int GetCartoonFrameCount(const QString &path);
// Frame interval in milliseconds: 100 for every GIF; for an AVI scale x 1000 div rate of its
// video stream, 100 when the rate is 0; 0 when the clip cannot be read.
int GetCartoonSpeed(const QString &path);
// The clip's own size (GIF logical screen, AVI frame size); invalid when it cannot be read.
QSize clipSize(const QString &path);

// Decodes the clip once, in order, handing frame n (from 1) to sink; stops when sink returns
// false or the clip ends or breaks. Returns the number of frames handed over.
int decodeClip(const QString &path, const std::function<bool(int, const QImage &)> &sink);

// Frame n (from 1), inverted when asked (each of red, green and blue v becomes 255 - v); null
// when the clip has no such frame.
QImage clipFrame(const QString &path, int n, bool invert);
// Writes frame n as a BMP file; false (and nothing written) when the frame cannot be had.
bool SaveCartoonFrame(const QString &path, const QString &target, int n, bool invert);

// Writes the area's frames prefix + section + "b" + m + ".bmp": frame 1 + (m - 1) x CartType
// of the clip in "dir", inverted by "Invert"; a "CartType" below 1 counts as 1. Returns the
// number of files written.
int RenderCartoonFrames(const IniFile &project, const QString &prefix, const QString &section);

// The area image's picture: frame 1 stretched over W x H, or the placeholder (black, "动画" in
// 11-point red at 2, 2) when the clip gives no frame.
QImage renderCartoonArea(QSize size, const QString &path, bool invert);

} // namespace Cartoon
