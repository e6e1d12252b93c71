/*
 * Carries the wizard from a screen size to the areas of its program. A size is first held to the
 * step's limits, then decides which templates are enabled, and a checked template that drops out
 * is replaced by 1.1. For the template left, one function gives the texts of step 4 and another
 * divides the screen into areas by integer arithmetic. Nothing is kept between calls except the
 * constant view table, but the area arithmetic counts on a size that passed the limits and the
 * enabling table.
 */
#include "wizard/wizardtemplates.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace WizardTemplates {

WizardTemplate templateAt(int index)
{
    // The clamp comes before the cast, so -1 gives T11 and 8 gives T34 instead of a value outside
    // the enum.
    return WizardTemplate(std::clamp(index, 0, TemplateCount - 1));
}

namespace {

int heldPixels(int value, int low, int high)
{
    const int v = std::clamp(value, low, high);
    // After the clamp v is positive, so taking off the remainder only rounds down. The limits are
    // multiples of 8, so the result cannot drop below `low`: 47 gives 40.
    return v - v % 8;
}

} // namespace

int heldWidth(int width)
{
    return heldPixels(width, MinWidth, MaxWidth);
}

int heldHeight(int height)
{
    return heldPixels(height, MinHeight, MaxHeight);
}

int heldBoards(int boards)
{
    return std::clamp(boards, MinBoards, MaxBoards);
}

ScreenSize screenSizeOfStep3(int scanPlay, bool byBoards, int across, int down, int width, int height,
                             const ScreenSize &previous)
{
    int boardWidth = 0, boardHeight = 0;
    if (scanPlay == 3 || scanPlay == 4) {
        boardWidth = 64;
        boardHeight = 32;
    } else if (scanPlay == 2) {
        boardWidth = 32;
        boardHeight = 16;
    } else {
        return previous;
    }
    // Counts are held before the multiplication, which keeps the product small: 500 boards across
    // become 100, 100 x 64 is 6400, and the width ends at 2048.
    if (byBoards)
        return {heldWidth(heldBoards(across) * boardWidth), heldHeight(heldBoards(down) * boardHeight)};
    return {heldWidth(width), heldHeight(height)};
}

TemplateSet enabledTemplates(int width, int height)
{
    using T = WizardTemplate;
    TemplateSet on{};
    // Every template starts enabled and the rules below only switch some off, so their order does
    // not matter. T11 is in none of the lists and always stays on; checkedAfterEnabling needs that
    // for its fallback.
    on.fill(true);
    const auto set = [&](std::initializer_list<T> ts, bool value) {
        for (T t : ts)
            on[size_t(indexOf(t))] = value;
    };
    if (height < 32)
        set({T::T21, T::T22, T::T23, T::T31, T::T32, T::T33, T::T34}, false);
    else if (height < 48)
        set({T::T33, T::T34}, false);
    if (height >= width)
        set({T::T22, T::T32, T::T34}, false);
    // A full-height clock is 11 x H / 8 wide, so this asks whether it would leave no width for
    // text. At 88 x 64 the left side is 64 and the clock templates go off; at 96 x 64 it is 69 and
    // this rule leaves them on.
    if (width * 8 / 11 <= height)
        set({T::T21, T::T31, T::T33}, false);
    return on;
}

WizardTemplate checkedAfterEnabling(WizardTemplate checked, const TemplateSet &enabled)
{
    return enabled[size_t(indexOf(checked))] ? checked : WizardTemplate::T11;
}

const TemplateView &templateView(WizardTemplate t)
{
    static const QString scrolling = u"滚动文字区域："_s;
    static const QString fixed = u"固定文字区域："_s;
    static const QString scrolling2 = u"滚动文字区域:"_s;
    static const QString clockNote = u"数字时钟区域无需编辑"_s;
    static const QString dialNote = u"模拟表盘区域无需编辑"_s;
    // The rows stand in the order of the enum, because indexOf picks the row. The table is built
    // on the first call and lives until the program ends, so the returned reference stays valid.
    static const std::array<TemplateView, TemplateCount> views = {{
        {u"分区模板1.1"_s, u"Configuration Files/Image/M1.jpg"_s, scrolling, {}, {}, false, {}, {}},
        {u"分区模板2.1"_s, u"Configuration Files/Image/M2.jpg"_s, scrolling, u"数字时钟区域:"_s, {}, false, clockNote, {}},
        {u"分区模板2.2"_s, u"Configuration Files/Image/M3.jpg"_s, scrolling, u"表盘区域:"_s, {}, false, dialNote, {}},
        {u"分区模板2.3"_s, u"Configuration Files/Image/M4.jpg"_s, fixed, scrolling2, {}, true, {}, {}},
        {u"分区模板3.1"_s, u"Configuration Files/Image/M5.jpg"_s, fixed, scrolling2, u"数字时钟区域："_s, true, {}, clockNote},
        {u"分区模板3.2"_s, u"Configuration Files/Image/M6.jpg"_s, fixed, scrolling2, u"表盘区域："_s, true, {}, dialNote},
        {u"分区模板3.3"_s, u"Configuration Files/Image/M7.jpg"_s, fixed, scrolling2, u"数字时钟区域："_s, true, {}, clockNote},
        {u"分区模板3.4"_s, u"Configuration Files/Image/M8.jpg"_s, fixed, scrolling2, u"表盘区域："_s, true, {}, dialNote},
    }};
    return views[size_t(indexOf(t))];
}

namespace {

TemplateArea text(int type, int number, int left, int top, int width, int height, int scrWay, int font)
{
    return {type, u"字幕"_s + QString::number(number), left, top, width, height, scrWay, font};
}

TemplateArea box(int type, int left, int top, int width, int height)
{
    return {type, {}, left, top, width, height, 0, 0};
}

} // namespace

std::vector<TemplateArea> templateAreas(WizardTemplate t, int W, int H)
{
    const int c = 11 * H / 8; // a digital clock H high
    // h and g are rounded down separately, so together they never exceed H: a height of 32 gives 6
    // and 25.
    const int h = H / 5;      // the fixed-text band
    const int g = 4 * H / 5;  // the upper row of 3.3 and 3.4
    const int cg = 11 * g / 8;
    switch (t) {
    case WizardTemplate::T11:
        return {text(TitleArea, 1, 0, 0, W, H, 3, 2 * H / 3)};
    case WizardTemplate::T21:
        return {text(TitleArea, 1, c, 0, W - c, H, 3, 2 * H / 3), box(TimeArea, 0, 0, c, H)};
    case WizardTemplate::T22:
        return {text(TitleArea, 1, H, 0, W - H, H, 3, 2 * H / 3), box(DialArea, 0, 0, H, H)};
    case WizardTemplate::T23:
        return {text(TitleArea, 1, 0, 0, W, h, 1, h * 4 / 5), text(TitleArea, 2, 0, h, W, g, 3, 2 * g / 3)};
    case WizardTemplate::T31:
    case WizardTemplate::T32: {
        const bool clock = t == WizardTemplate::T31;
        const int side = clock ? c : H;
        // The fixed text gets the rounded-down half and the scrolling text whatever remains. For
        // T31 at 128 x 40 the clock takes 55 and the fixed text 36, so the scrolling text is 37
        // wide and ends at 92, where the fixed text starts.
        const int half = (W - side) / 2;
        return {text(TextPictureArea, 1, W - half, 0, half, H, 1, 2 * H / 3),
                text(TitleArea, 2, side, 0, W - side - half, H, 3, 2 * H / 3),
                box(clock ? TimeArea : DialArea, 0, 0, side, H)};
    }
    case WizardTemplate::T33:
        return {text(TextPictureArea, 1, 0, g, W, h, 1, 2 * h / 3), text(TitleArea, 2, cg, 0, W - cg, g, 3, 2 * g / 3),
                box(TimeArea, 0, 0, cg, g)};
    case WizardTemplate::T34:
        return {text(TextPictureArea, 1, 0, g, W, h, 1, 2 * h / 3), text(TitleArea, 2, g, 0, W - g, g, 3, 2 * H / 3),
                box(DialArea, 0, 0, g, g)};
    }
    return {};
}

TimeRecords timeRecords(int sjwidth)
{
    // n is rounded down before it is multiplied, so the places stay exact multiples of the size: a
    // width of 44 gives n = 4 and the places 8, 12 and 20.
    const int n = 9 * sjwidth / 88;
    const QString ns = QString::number(n);
    return {u"宋体/"_s + ns + u"/0/1/"_s + ns + u"/0/0/0/0"_s,
            u"宋体/"_s + ns + u"/0/"_s + QString::number(2 * n) + u"/"_s + QString::number(3 * n) + u"/1/0/0/0/0/0"_s,
            u"宋体/"_s + ns + u"/0/1/"_s + QString::number(5 * n) + u"/0/0/0/0/0/0"_s};
}

} // namespace WizardTemplates
