#pragma once
// Routines of other parts of the program that the area images call: filled where those parts
// are set up, empty (doing nothing) until then.

#include <QString>
#include <array>
#include <functional>

namespace AreaHooks {

// Draws page k of a text-and-picture area from its page file into the area image.
inline std::function<void(const QString &area, const QString &pageFile, int page)> DrawPage;
// Opens the editor of page k of a text-and-picture area (the page list's double click).
inline std::function<void(const QString &area, int page)> OpenPage;

// Draws an area again after a mouse edit from its frame's controls, by area type (6 .. 13).
inline std::array<std::function<void(const QString &area)>, 14> MouseUpRedraw;

} // namespace AreaHooks
