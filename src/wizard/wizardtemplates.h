#pragma once
// The quick-start wizard's partition templates: the screen size taken in step 3 (held to the
// step's ranges), which of the eight templates a size allows (the enabling table of step 4), what
// step 4 shows for each template, and the areas each template divides the screen into.
// Pure functions of explicit arguments; no window, no file.

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace WizardTemplates {

// The eight templates in the order of their buttons: 1.1 RadioButton8, 2.1 RadioButton9,
// 2.2 RadioButton10, 2.3 RadioButton11, 3.1 RadioButton13, 3.2 RadioButton14, 3.3 RadioButton15,
// 3.4 RadioButton16.
enum class WizardTemplate { T11, T21, T22, T23, T31, T32, T33, T34 };
constexpr int TemplateCount = 8;
constexpr int indexOf(WizardTemplate t) { return int(t); }
WizardTemplate templateAt(int index); // 0 to 7, held

// ---- Step 3: the screen size --------------------------------------------------------------

// Step 3's ranges: width 32 to 2048, height 16 to 2048, both multiples of 8 (a value between two
// goes down to the lower one); boards 1 to 100 either way.
constexpr int MinWidth = 32, MaxWidth = 2048, MinHeight = 16, MaxHeight = 2048;
constexpr int MinBoards = 1, MaxBoards = 100;
int heldWidth(int width);
int heldHeight(int height);
int heldBoards(int boards);

struct ScreenSize {
    int width = 64;
    int height = 32;
    bool operator==(const ScreenSize &) const = default;
};

// The size step 3 gives: with boards (byBoards) across x down boards of 64 x 32 pixels (scan value
// 3 or 4) or 32 x 16 (scan value 2), else width x height in pixels; every number held to its range
// first and the result held to the pixel ranges. Another scan value takes no size from step 3:
// `previous` is kept.
ScreenSize screenSizeOfStep3(int scanPlay, bool byBoards, int across, int down, int width, int height,
                             const ScreenSize &previous);

// ---- Step 4: which templates a size allows --------------------------------------------------

using TemplateSet = std::array<bool, TemplateCount>;
// The enabling table: by height (below 32 only 1.1; below 48 not 3.3 and 3.4), then by shape
// (H >= W: no dial templates 2.2, 3.2, 3.4; W x 8 / 11 <= H: no clock templates 2.1, 3.1, 3.3).
TemplateSet enabledTemplates(int width, int height);
// The checked template after the table is applied: 1.1 when the checked one is disabled.
WizardTemplate checkedAfterEnabling(WizardTemplate checked, const TemplateSet &enabled);

// What step 4 shows for a template: its button caption, picture (relative to the program folder),
// the three labels and the two side edits (RichEdtTitle is never changed).
struct TemplateView {
    QString caption;
    QString picture;
    QString label11, label12, label13;
    bool richEdit1Enabled = false;
    QString richEdit1Text;
    QString richEdit2Text;
};
const TemplateView &templateView(WizardTemplate t);

// ---- The areas of a template --------------------------------------------------------------

enum AreaType { TextPictureArea = 4, TitleArea = 5, TimeArea = 6, DialArea = 7 };

// One area of the wizard's program. Text areas (4, 5) have name, place, size, display way and font
// size; time and dial areas have place and size ("sjwidth", "sjheight" in the program file).
struct TemplateArea {
    int type = 0;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    int scrWay = 0;
    int font = 0;
    bool isText() const { return type == TextPictureArea || type == TitleArea; }
    bool operator==(const TemplateArea &) const = default;
};

// The areas of template t on a W x H screen, area 1 first. The fixed text band of 2.3 is h = H / 5
// high and ends where the scrolling text starts; in 3.1 and 3.2 the fixed text is the right half,
// ending at the right edge, and the scrolling text takes the odd pixel: no two areas overlap.
std::vector<TemplateArea> templateAreas(WizardTemplate t, int width, int height);

// The time area's font records (date, week, time) for a time area sjwidth pixels wide:
// n = 9 x sjwidth / 88 for the size and the places.
struct TimeRecords {
    QString datetype, weektype, timetype;
};
TimeRecords timeRecords(int sjwidth);

} // namespace WizardTemplates
