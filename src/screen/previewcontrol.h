#pragma once
// Preview control: starting and stopping the preview of the selected program, the preparation
// run by the progress window, and the preview clock's redraw of the clock areas.
//
// Stopping asks every player to stop, ends every pause at once, waits until each player has
// ended and frees it; only then are images redrawn or freed or the preview folder made again.

#include <QString>

class TMainForm;
class TReadyPreviewForm;

namespace PreviewControl {

// True from a preview's start to its stop.
bool running();

// The preview folder, ours below the scratch folder.
QString folder();

// ToolBPreviewClick: starts a preview when none runs, stops it otherwise.
void toggle(TMainForm &main);
// Stops a running preview (nothing when none runs).
void stop(TMainForm &main);
// Stops, joins and frees every player; both counts become 0.
void stopPlayers(TMainForm &main);

// The progress window's preparation.
void prepare(TReadyPreviewForm &form);

// One tick of the preview clock (the main window's Timer1).
void clockTick(TMainForm &main);

} // namespace PreviewControl
