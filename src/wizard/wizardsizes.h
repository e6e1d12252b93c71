#pragma once
// The screen size of the wizard's step 3: typed in pixels or as a number of unit boards, each number
// held to the range of its up-down (widths 32 to 2048 and heights 16 to 2048 in multiples of 8,
// 1 to 100 boards), so that no size of 0 or beyond what the card holds goes further.

#include <QSize>
#include <QString>

namespace WizardSizes {

struct Range {
    int minimum;
    int maximum;
};
inline constexpr Range WidthRange{32, 2048};
inline constexpr Range HeightRange{16, 2048};
inline constexpr Range BoardRange{1, 100};

// A typed pixel count rounded down to a multiple of 8 and held to the range (7 gives 32).
int pixels(int value, Range range);
// A typed board count held to 1 .. 100.
int boards(int value);

// The texts of step 3.
struct Input {
    bool inBoards = false; // RadioButton5: the size as a number of boards
    QString boardsAcross, boardsDown, width, height;
};

// The screen size for the board's scan play: 3 or 4 are boards of 64 x 32, 2 boards of 32 x 16;
// with another scan play the size stays `current`. A text that is no integer throws UserError
// (the conversion message).
QSize screenSize(const Input &input, int scanPlay, QSize current);

} // namespace WizardSizes
