#pragma once
// What the preview does with each area type: which renderer writes its frames into the preview
// folder, which player plays them, and which area types the preview clock draws each second.
// The entries of the animation and clock areas are hooks that their own code fills.

#include "areas/text/renderedframes.h"

#include <QImage>
#include <functional>

class IniFile;

namespace PreviewTable {

enum class Player { None, Text, Title };

// Writes an area's frame files under prefix; false when a file could not be written.
using Render = std::function<bool(const RenderContext &ctx, const QString &prefix, const QString &section)>;
// Draws an area for the current time into its picture, from the area's keys.
using ClockDraw = std::function<void(IniFile &project, const QString &section, QImage *picture)>;

struct Entry {
    Render render;
    Player player = Player::None;
    bool clock = false; // the preview clock redraws it (time, clock dial, countdown)
    ClockDraw clockDraw;
};

// The entry of an area type; types without one get an empty entry.
Entry &entry(int type);

} // namespace PreviewTable
