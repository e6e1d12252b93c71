/*
 * Supplies the border list's pattern names, turns an index or a stored path into file locations,
 * and paints one bitmap into the four strips round a screen. tileBorder stretches the pattern to w
 * x h once, then reads each strip pixel through one wrapping lookup, so strips of any length
 * repeat the tile. Input it cannot tile gives four null images.
 */
#include "screen/borderpatterns.h"

#include "platform/paths.h"

using namespace Qt::Literals::StringLiterals;

namespace BorderPatterns {

const QStringList &names()
{
    static const QStringList list = {u"h1l1"_s, u"h1l2"_s, u"h1l4"_s,  u"h1l8"_s, u"zx"_s,  u"dzx"_s,
                                     u"j1"_s,   u"szs"_s,  u"dsz"_s,   u"sjt"_s,  u"3jt"_s, u"mh"_s,
                                     u"zsj"_s,  u"dsj"_s,  u"bl"_s,    u"cq"_s,   u"tq"_s,  u"l"_s,
                                     u"g"_s,    u"win"_s,  u"china"_s, u"ok"_s,   u"lx"_s,  u"yx"_s};
    return list;
}

QString storedPath(int index)
{
    if (index < 0 || index >= Count)
        return {};
    return u"liushui\\"_s + names().at(index);
}

QString patternFile(const QString &programDir, const QString &storedPath, int i)
{
    return Paths::resolve(programDir, u"Image\\"_s + storedPath + QString::number(i) + u".bmp"_s);
}

} // namespace BorderPatterns

namespace BorderPatterns {

Strips tileBorder(const QImage &pattern, int w, int h, int screenWidth, int screenHeight)
{
    Strips strips;
    if (pattern.isNull() || w < 1 || h < 1 || screenWidth < 1 || screenHeight < 1)
        return strips;
    const QImage p =
        pattern.convertToFormat(QImage::Format_RGB32).scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The double remainder folds a coordinate into the tile from either side: with w = 32, x = 33
    // reads column 1 and x = -1 reads column 31.
    const auto P = [&](qint64 x, qint64 y) { return p.pixel(int(((x % w) + w) % w), int(((y % h) + h) % h)); };
    strips.top = QImage(screenWidth, h, QImage::Format_RGB32);
    strips.bottom = QImage(screenWidth, h, QImage::Format_RGB32);
    strips.right = QImage(h, screenHeight, QImage::Format_RGB32);
    strips.left = QImage(h, screenHeight, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            strips.top.setPixel(x, y, P(x, y));
            strips.bottom.setPixel(x, y, P(screenWidth - 1 - x, h - 1 - y));
        }
    for (int r = 0; r < screenHeight; ++r)
        for (int c = 0; c < h; ++c) {
            // Row 0 must land on the outer edge, which is column h - 1 on the right strip but
            // column 0 on the left. The left strip counts r from the bottom, so pattern x = 0 sits
            // at its lower end.
            strips.right.setPixel(c, r, P(r, h - 1 - c));
            strips.left.setPixel(c, r, P(screenHeight - 1 - r, c));
        }
    return strips;
}

} // namespace BorderPatterns
