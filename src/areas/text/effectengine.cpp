/*
 * Paints an area picture step by step while a new frame replaces an old one. A caller takes the
 * length of a run from stepCount and calls drawStep with 0 upwards, in order; runTo does that in
 * one go. Nothing is remembered here between calls: the area itself carries what earlier steps
 * painted, and several effects only add to it. The pixel helpers clip to the pictures, so the step
 * arithmetic may point outside them. They treat scan lines as 32-bit pixels, so the images must be
 * in Format.
 */
#include "areas/text/effectengine.h"

#include <algorithm>
#include <cstring>

namespace EffectEngine {

namespace {

// Copies columns [sx, sx + n) of src to columns [dx, dx + n) of dst at full height, clipped to
// both pictures; columns outside src are drawn black.
void copyColumns(QImage &dst, int dx, const QImage &src, int sx, int n)
{
    // The part of the span inside dst, then the part of that inside src.
    const int i0 = std::max(0, -dx);
    const int i1 = std::min(n, dst.width() - dx);
    // An empty span must leave here: std::clamp below needs its lower bound not above its upper
    // one.
    if (i1 <= i0)
        return;
    // Offsets i0 to j0 and j1 to i1 have no source column and turn black. With a 6 wide src, sx 0
    // and n 7, j0 is 0 and j1 is 6, so the last column is black.
    const int j0 = std::clamp(-sx, i0, i1);
    const int j1 = std::clamp(src.width() - sx, j0, i1);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < dst.height(); ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        if (y >= src.height()) {
            std::fill(out + dx + i0, out + dx + i1, black);
            continue;
        }
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        std::fill(out + dx + i0, out + dx + j0, black);
        if (j1 > j0)
            std::memmove(out + dx + j0, in + sx + j0, size_t(j1 - j0) * sizeof(QRgb));
        std::fill(out + dx + j1, out + dx + i1, black);
    }
}

// Rows [sy, sy + n) of src to rows [dy, dy + n) of dst at full width, clipped; rows outside src
// are black.
void copyRows(QImage &dst, int dy, const QImage &src, int sy, int n)
{
    if (n <= 0)
        return;
    const int w = dst.width();
    const int common = std::min(w, src.width());
    for (int i = 0; i < n; ++i) {
        const int y = dy + i;
        const int from = sy + i;
        if (y < 0 || y >= dst.height())
            continue;
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        if (from >= 0 && from < src.height()) {
            // A source narrower than dst fills only the common columns; the rest of the row is
            // blackened so no earlier pixels remain.
            std::memcpy(out, src.constScanLine(from), size_t(std::max(common, 0)) * sizeof(QRgb));
            std::fill(out + std::max(common, 0), out + w, qRgb(0, 0, 0));
        } else {
            std::fill(out, out + w, qRgb(0, 0, 0));
        }
    }
}

// Covers the whole area, not just the frame's rectangle: what lies beyond a smaller frame turns
// black.
void copyWhole(QImage &area, const QImage &frame)
{
    copyRows(area, 0, frame, 0, area.height());
}

QRgb pixelOf(const QImage &image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return qRgb(0, 0, 0);
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

void setPixel(QImage &image, int x, int y, QRgb value)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = value;
}

// A blind's width: the frame's size in 16 parts rounded up, so 16 blinds always cover it.
int blindSize(int size)
{
    // A size of 100 gives 7, and 16 blinds of 7 reach 112. The minimum of 1 matters for an empty
    // frame.
    return std::max(1, (size + 15) / 16);
}

} // namespace

int normalized(int effect)
{
    // Random (0) passes through unchanged. If no effect was picked for it, the default branches
    // below play it as a single full copy.
    return effect >= 0 && effect < Count ? effect : Immediate;
}

bool readsOld(int effect)
{
    return (effect >= 2 && effect <= 5) || effect == 10 || effect == 11;
}

int stepCount(int effect, int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    switch (normalized(effect)) {
    case 2:
    case 3:
    case 6:
    case 7:
        // Step c shows c columns, from none to all of them, hence one step more than the width.
        return w + 1;
    case 4:
    case 5:
    case 8:
    case 9:
        return h + 1;
    case 10:
    case 12:
        return w / 2 + 1;
    case 11:
    case 13:
        return h / 2 + 1;
    case 14:
    case 15:
        return blindSize(w) + 1;
    case 16:
    case 17:
        return blindSize(h) + 1;
    case Flash:
        return 2;
    case 19:
    case 20:
    case 21:
    case 22:
        // Both the outer and the inner count run one past the frame's size; a 64 x 32 frame takes
        // 65 * 33 = 2145 steps.
        return (w + 1) * (h + 1);
    default:
        return 1;
    }
}

// The new frame's size, not the area's, sets the geometry. Effects 2-5, 10 and 11 redraw the full
// frame rectangle at each step, while covers, closing curtains, blinds and brushes rely on the
// steps before, so none may be skipped.
void drawStep(int effect, QImage &area, const QImage &N, const QImage &O, int c)
{
    const int W = N.width();
    const int H = N.height();
    effect = normalized(effect);
    const bool last = c >= stepCount(effect, W, H) - 1;
    switch (effect) {
    case 2:
        // With W 64 and c 3, the new frame's columns 61-63 land on 0-2 and the old frame's 0-60 on
        // 3-63: both slide right together.
        copyColumns(area, 0, N, W - c, c);
        copyColumns(area, c, O, 0, W - c);
        break;
    case 3:
        copyColumns(area, W - c, N, 0, c);
        copyColumns(area, 0, O, c, W - c);
        break;
    case 4:
        copyRows(area, 0, N, H - c, c);
        copyRows(area, c, O, 0, H - c);
        break;
    case 5:
        copyRows(area, H - c, N, 0, c);
        copyRows(area, 0, O, c, H - c);
        break;
    case 6:
        copyColumns(area, 0, N, W - c, c);
        break;
    case 7:
        copyColumns(area, W - c, N, 0, c);
        break;
    case 8:
        copyRows(area, 0, N, H - c, c);
        break;
    case 9:
        copyRows(area, H - c, N, 0, c);
        break;
    case 10: {
        const int h = W / 2;
        // The new frame is uncovered in place while the old halves slide outwards. With W 8 and c
        // 1, new columns 3-4 stay put, old 1-3 move to 0-2 and old 4-6 to 5-7.
        copyColumns(area, h - c, N, h - c, 2 * c);
        copyColumns(area, 0, O, c, h - c);
        copyColumns(area, h + c, O, h, W - c - h);
        // Odd widths leave one column between the two halves: the last step shows the whole frame.
        if (last)
            copyWhole(area, N);
        break;
    }
    case 11: {
        const int h = H / 2;
        copyRows(area, h - c, N, h - c, 2 * c);
        copyRows(area, 0, O, c, h - c);
        copyRows(area, h + c, O, h, H - c - h);
        if (last)
            copyWhole(area, N);
        break;
    }
    case 12: {
        const int h = W / 2;
        // The new frame's halves enter with their inner edges first. At W 5 the last step puts
        // columns 2 and 3 on 3 and 4, so the full copy below also sets the right half straight.
        copyColumns(area, 0, N, h - c, c);
        copyColumns(area, W - c, N, h, c);
        if (last)
            copyWhole(area, N);
        break;
    }
    case 13: {
        const int h = H / 2;
        copyRows(area, 0, N, h - c, c);
        copyRows(area, H - c, N, h, c);
        if (last)
            copyWhole(area, N);
        break;
    }
    case 14:
    case 15: {
        const int b = blindSize(W);
        // Step 0 draws the column just before each blind, so i must reach 16 and x can be -1; the
        // range check drops what falls outside. With W 32 a blind is 2 wide: step 0 draws the odd
        // columns, step 1 the even ones.
        for (int i = 0; i <= 16; ++i) {
            const int x = i * b + c - 1;
            if (x >= 0 && x < W)
                copyColumns(area, x, N, x, 1);
        }
        break;
    }
    case 16:
    case 17: {
        const int b = blindSize(H);
        for (int i = 0; i <= 16; ++i) {
            const int y = i * b + c - 1;
            if (y >= 0 && y < H)
                copyRows(area, y, N, y, 1);
        }
        break;
    }
    case Flash:
        if (c == 0)
            copyWhole(area, N);
        else
            area.fill(qRgb(0, 0, 0));
        break;
    case 19:
    case 20:
    case 21:
    case 22: {
        // Step c is line (outer, inner), drawn within the frame; the lines drawn towards column
        // or row 0 include it, so the last line of each row or column is not lost.
        const int outer = c / ((effect <= 20 ? H : W) + 1);
        const int inner = c % ((effect <= 20 ? H : W) + 1);
        // Each pixel is smeared to the frame's edge and later lines overwrite all but their own
        // column. With H 32, step 70 is outer 2, inner 4: row 4 takes the colour of column 2 from
        // there to the right.
        if (effect == 19) {
            const int x = outer, y = inner;
            const QRgb v = pixelOf(N, x, y);
            for (int i = x; i < W; ++i)
                setPixel(area, i, y, v);
        } else if (effect == 20) {
            // Outer 0 starts at column W, outside the new frame, so it reads black and wipes the
            // row first. Column 0 is reached only at outer W.
            const int x = W - outer, y = inner;
            const QRgb v = pixelOf(N, x, y);
            for (int i = std::min(x, W - 1); i >= 0; --i)
                setPixel(area, i, y, v);
        } else if (effect == 21) {
            const int y = outer, x = inner;
            const QRgb v = pixelOf(N, x, y);
            for (int j = y; j < H; ++j)
                setPixel(area, x, j, v);
        } else {
            const int y = H - outer, x = inner;
            const QRgb v = pixelOf(N, x, y);
            for (int j = std::min(y, H - 1); j >= 0; --j)
                setPixel(area, x, j, v);
        }
        break;
    }
    default: // 1
        copyWhole(area, N);
        break;
    }
}

QImage runTo(int effect, const QImage &start, const QImage &newFrame, const QImage &oldFrame, int step)
{
    QImage area = start.convertToFormat(Format);
    const QImage n = newFrame.convertToFormat(Format);
    const QImage o = oldFrame.convertToFormat(Format);
    // Replays from step 0 because later steps may depend on earlier ones. A negative step returns
    // the converted start picture.
    for (int c = 0; c <= step; ++c)
        drawStep(effect, area, n, o, c);
    return area;
}

} // namespace EffectEngine
