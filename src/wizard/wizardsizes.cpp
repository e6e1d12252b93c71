/*
 * Turns the typed texts of step 3 into a screen size, converting each number and limiting it
 * through boards and pixels; only a size handed back as `current` skips those limits.
 */
#include "wizard/wizardsizes.h"

#include "platform/integertext.h"

#include <algorithm>

namespace WizardSizes {

int pixels(int value, Range range)
{
    // The pixel limits are multiples of 8 themselves, so the clamp keeps the rounding: a width of
    // 47 gives 40.
    const int rounded = value >= 0 ? value / 8 * 8 : 0;
    return std::clamp(rounded, range.minimum, range.maximum);
}

int boards(int value)
{
    return std::clamp(value, BoardRange.minimum, BoardRange.maximum);
}

QSize screenSize(const Input &input, int scanPlay, QSize current)
{
    int boardWidth = 0;
    int boardHeight = 0;
    if (scanPlay == 3 || scanPlay == 4) {
        boardWidth = 64;
        boardHeight = 32;
    } else if (scanPlay == 2) {
        boardWidth = 32;
        boardHeight = 16;
    } else {
        // Leaves before the texts are read, so one that is no integer raises nothing here.
        return current;
    }
    if (input.inBoards) {
        const int down = boards(strToInt(input.boardsDown));
        const int across = boards(strToInt(input.boardsAcross));
        return {pixels(across * boardWidth, WidthRange), pixels(down * boardHeight, HeightRange)};
    }
    const int height = pixels(strToInt(input.height), HeightRange);
    const int width = pixels(strToInt(input.width), WidthRange);
    return {width, height};
}

} // namespace WizardSizes
