#pragma once
// Preview control: starting and stopping the preview of the selected program, the preparation
// run by the progress window, and the preview clock's redraw of the clock areas.
//
// Stopping asks every player to stop, ends every pause at once, waits until each player has
// ended and frees it; only then are images redrawn or freed or the preview folder made again.

#include <QString>

#include "screen/previewhost.h"

#include <QThread>
#include <array>

class TReadyPreviewForm;

namespace PreviewControl {

// The running players of a preview: ten of each kind (the main window's PreviewThreads).
struct PreviewPlayers {
    std::array<QThread *, 10> Text{};  // text-area players
    std::array<QThread *, 10> Title{}; // title-area players
    int TextCount = 0;
    int TitleCount = 0;
};
const PreviewPlayers &players();

// The main window's side of the preview; the progress window's preparation uses it.
void setHost(PreviewHost *host);

// True from a preview's start to its stop.
bool running();

// The preview folder, ours below the scratch folder.
QString folder();

// ToolBPreviewClick: starts a preview when none runs, stops it otherwise.
void toggle(PreviewHost &main);
// Stops a running preview; with none running it only joins any players that remain.
void stop(PreviewHost &main);
// Stops, joins and frees every player; both counts become 0.
void stopPlayers(PreviewHost &main);

// The progress window's preparation.
void prepare(TReadyPreviewForm &form);

// One tick of the preview clock (the main window's Timer1).
void clockTick(PreviewHost &main);

} // namespace PreviewControl
