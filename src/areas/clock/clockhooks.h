#pragma once
// What the simulated screen and the preview call for the clock-family areas:
// - after a mouse edit (move or resize) of an area of type 6 to 13: its redraw with the values of
//   its frame (a time area is also laid out again and stored);
// - at each tick of the preview's clock timer, for types 6, 7 and 8: the redraw from the keys
//   with the timer's defaults;
// - before a preview or a send, for type 11: the frame files (Cartoon::RenderCartoonFrames).

#include <QString>

namespace ClockHooks {

// False for types outside 6 to 13.
bool mouseUpRedraw(int areaType, const QString &section);
// False for types other than 6, 7 and 8.
bool previewTick(int areaType, const QString &section);

// Fills the screen's mouse-up redraw hooks of types 6 to 13 and the preview table's entries of
// types 6, 7, 8 (clock drawing) and 11 (frame files). Called once the property frames exist.
void install();

} // namespace ClockHooks
