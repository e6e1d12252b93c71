#pragma once
// The running-border patterns shipped in "Image/liushui" beside the main program: four bitmaps
// per pattern, "<name>1.bmp" .. "<name>4.bmp". File 1 is the pattern on the screen window: its
// width is one repeat along the edge, its height the border's thickness.

#include <QString>
#include <QStringList>

namespace BorderPatterns {

constexpr int Count = 24;
// The pattern the border list starts with (正三角, "zsj").
constexpr int InitialIndex = 12;

// Pattern names in the order of the border list; index 0 .. 23.
const QStringList &names();

// "liushui\" + name, as a program stores it in "lspath"; empty for an index outside 0 .. 23.
QString storedPath(int index);

// The bitmap file i (1 .. 4) of a stored pattern path, below the program folder's "Image".
QString patternFile(const QString &programDir, const QString &storedPath, int i);

} // namespace BorderPatterns

#include <QImage>

namespace BorderPatterns {

// The four strips of the running border round a screen of the given size, tiled from the
// pattern stretched to w x h. Its row 0 lies on the screen's outer edge and its x runs
// clockwise round the screen: top as is, right turned a quarter clockwise, bottom half a turn
// from the right end, left a quarter anticlockwise up from the bottom end.
struct Strips {
    QImage top, right, left, bottom;
};
Strips tileBorder(const QImage &pattern, int w, int h, int screenWidth, int screenHeight);

} // namespace BorderPatterns
