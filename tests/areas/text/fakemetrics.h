#pragma once
// Metrics that do not depend on a font: a character is as wide as its point size (CJK twice as
// wide) and its cell is the point size + 2 high.
#include "platform/canvas.h"

#include <QtMath>

class FakeMetrics : public TextMetrics {
public:
    int charWidth(const FontSpec &font, QStringView ch) const override
    {
        const int size = qRound(font.pointSize);
        return !ch.isEmpty() && ch[0].unicode() >= 0x2E80 ? 2 * size : size;
    }
    int charHeight(const FontSpec &font, QStringView) const override { return qRound(font.pointSize) + 2; }
};
