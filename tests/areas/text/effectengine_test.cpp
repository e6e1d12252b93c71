// The entry effects: every run ends on the new frame, and chosen steps equal the copies that
// the effects are defined by.

#include "areas/text/effectengine.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The seed shifts red by 11, green by 7 and blue by 1, each modulo 256, so frames of seeds 1, 2
// and 3 differ at every pixel. A pixel left over from the start or old frame therefore can't pass
// for the new one.
QImage frameOf(int w, int h, int seed)
{
    QImage image(w, h, EffectEngine::Format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed * 11) & 255, (y * 53 + seed * 7) & 255, (x * y + seed) & 255));
    return image;
}

// Vertical stripes: column x in colour x (new) or 100 + x (old); horizontal for rows.
QImage columns(int w, int h, int base)
{
    // Red holds the column and green the row. With bases 0, 100 and 200 and widths up to 32 the
    // red ranges don't meet, so a wrong pixel tells which frame and column it came from.
    QImage image(w, h, EffectEngine::Format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(base + x, base + y, 7));
    return image;
}

// The area after a step, computed straight from the copies of the effects' table.
QImage expected(int effect, const QImage &start, const QImage &N, const QImage &O, int upTo)
{
    // Steps build on one another, so all of them from 0 to upTo are replayed on one copy of the
    // start frame.
    QImage area = start.copy();
    const int W = N.width(), H = N.height();
    // Copies n columns from sx to dx. Columns outside either image are skipped and n <= 0 copies
    // nothing, so the cases below need no clipping of their own.
    const auto col = [&](const QImage &src, int sx, int dx, int n) {
        for (int i = 0; i < n; ++i)
            for (int y = 0; y < H; ++y)
                if (dx + i >= 0 && dx + i < W && sx + i >= 0 && sx + i < W)
                    area.setPixel(dx + i, y, src.pixel(sx + i, y));
    };
    const auto row = [&](const QImage &src, int sy, int dy, int n) {
        for (int i = 0; i < n; ++i)
            for (int x = 0; x < W; ++x)
                if (dy + i >= 0 && dy + i < H && sy + i >= 0 && sy + i < H)
                    area.setPixel(x, dy + i, src.pixel(x, sy + i));
    };
    for (int c = 0; c <= upTo; ++c) {
        switch (effect) {
        case 2:
            // With W = 8 and c = 3, columns 5 to 7 of N land on 0 to 2 and columns 0 to 4 of O on
            // 3 to 7.
            col(N, W - c, 0, c);
            col(O, 0, c, W - c);
            break;
        case 4:
            row(N, H - c, 0, c);
            row(O, 0, c, H - c);
            break;
        case 10: {
            // With W = 8 and c = 1, N shows in columns 3 and 4, O's columns 1 to 3 move to 0 to 2
            // and its columns 4 to 6 to 5 to 7.
            const int h = W / 2;
            col(N, h - c, h - c, 2 * c);
            col(O, c, 0, h - c);
            col(O, h, h + c, W - c - h);
            break;
        }
        case 14: {
            const int b = W / 16;
            for (int i = 0; i <= 16; ++i)
                col(N, i * b + c - 1, i * b + c - 1, 1);
            break;
        }
        case 19: {
            // Each column takes H + 1 steps, the last of them painting nothing. With H = 4, step
            // 17 gives x = 3, y = 2, and that pixel of N fills row 2 from column 3 to the right
            // edge.
            const int x = c / (H + 1), y = c % (H + 1);
            const QRgb v = x < W && y < H ? N.pixel(x, y) : qRgb(0, 0, 0);
            for (int i = x; i < W; ++i)
                if (y < H)
                    area.setPixel(i, y, v);
            break;
        }
        }
    }
    return area;
}

} // namespace

TEST(EffectEngine, EveryRunEndsOnTheNewFrame)
{
    // Widths below 16 make W / 16 zero, and 33 leaves a remainder, which tries the rounding of
    // blinds and halves.
    const QSize sizes[] = {{1, 1}, {7, 5}, {15, 3}, {16, 8}, {33, 17}};
    for (const QSize size : sizes) {
        const QImage N = frameOf(size.width(), size.height(), 1);
        const QImage O = frameOf(size.width(), size.height(), 2);
        const QImage start = frameOf(size.width(), size.height(), 3);
        for (int effect = 1; effect <= 22; ++effect) {
            const int last = EffectEngine::stepCount(effect, size.width(), size.height()) - 1;
            const QImage area = EffectEngine::runTo(effect, start, N, O, last);
            // Flash leaves the area black after its last step, so it is compared with a black
            // image instead of N.
            if (effect == EffectEngine::Flash) {
                QImage black(size, EffectEngine::Format);
                black.fill(qRgb(0, 0, 0));
                EXPECT_EQ(area, black) << "effect 18, " << size.width() << "x" << size.height();
            } else {
                EXPECT_EQ(area, N) << "effect " << effect << ", " << size.width() << "x" << size.height();
            }
        }
    }
}

TEST(EffectEngine, StepsCopyAsTheEffectsSay)
{
    const QImage N = columns(8, 4, 0);
    const QImage O = columns(8, 4, 100);
    const QImage start = columns(8, 4, 200);
    const struct {
        int effect;
        QList<int> steps;
    } cases[] = {{2, {0, 1, 3, 8}}, {4, {0, 2, 4}}, {10, {0, 1, 2, 4}}, {19, {0, 4, 5, 17, 30}}};
    for (const auto &c : cases)
        for (int step : c.steps)
            EXPECT_EQ(EffectEngine::runTo(c.effect, start, N, O, step), expected(c.effect, start, N, O, step))
                << "effect " << c.effect << " step " << step;

    // Blinds on a width that 16 divides: 17 blinds of 2 columns.
    const QImage N32 = columns(32, 4, 0), O32 = columns(32, 4, 100), start32 = columns(32, 4, 200);
    // The engine rounds the blind width up while expected() rounds it down, so the two agree only
    // on widths that 16 divides.
    for (int step : {0, 1, 2})
        EXPECT_EQ(EffectEngine::runTo(14, start32, N32, O32, step), expected(14, start32, N32, O32, step)) << step;
}

TEST(EffectEngine, CountsAndNumbers)
{
    EXPECT_EQ(EffectEngine::stepCount(2, 128, 32), 129); // both ends counted
    EXPECT_EQ(EffectEngine::stepCount(14, 20, 4), 3);    // blinds of 20 / 16 rounded up
    // (3 + 1) * (2 + 1): one extra column and one extra row are counted.
    EXPECT_EQ(EffectEngine::stepCount(19, 3, 2), 12);
    EXPECT_EQ(EffectEngine::normalized(23), 1);
    EXPECT_EQ(EffectEngine::normalized(-1), 1);
    // Zero is kept, unlike other numbers outside 1 to 22, because the players take it as a request
    // for a random effect.
    EXPECT_EQ(EffectEngine::normalized(0), 0);
}
