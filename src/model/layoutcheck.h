#pragma once
// The layout check of a screen before preview, sending and export (no two areas of a program
// overlap, none lies on the program's running border, none leaves the screen) and the fit of a
// program's areas into a running border.

#include <QString>
#include <optional>

class IniFile;

namespace LayoutCheck {

// The first problem of screen s as the message to show, or nothing when every test passed.
// All overlap tests of all programs come before any bounds test. Never writes.
std::optional<QString> checkScreenLayout(const IniFile &ini, int s);

// The first two areas of a program of screen s that overlap (edges that only touch do not), as
// the message to show; the overlap test of checkScreenLayout alone, also used by the group send.
std::optional<QString> firstOverlap(const IniFile &ini, int s);

// The scale factor (size - 2 * border) / size of the border fit: made in single precision,
// written as decimal text and cut to `chars` characters (6 for the width, 5 for the height).
double fitFactor(qint64 size, qint64 border, int chars);

// Shrinks and shifts every area of program section `act` into a running border of thickness b,
// from the size of screen section `scr`. Throws UserError when "ScrWidth" or "ScrHeigth" is no
// integer (nothing written then); does nothing on a screen of width or height 0 or less.
void fitAreasToBorder(IniFile &ini, int b, const QString &act, const QString &scr);

} // namespace LayoutCheck
