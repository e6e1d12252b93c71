#pragma once
// The entry effects of the preview: how a new frame comes onto an area, step by step, over the
// frame it replaces. Pure: (effect, new frame, old frame, step) gives the area's picture; the
// players only sequence the steps and their pauses.
//
// Effects: 1 at once, 2-5 move in, 6-9 cover, 10-13 curtains, 14-17 blinds, 18 flash,
// 19-22 brush. Effect 0 (random) is chosen by the player; numbers outside 0-22 play as 1.

#include <QImage>

namespace EffectEngine {

constexpr int Random = 0;
constexpr int Immediate = 1;
constexpr int Flash = 18;
constexpr int Count = 23;

// The effect actually played for a stored number (outside 0-22: 1).
int normalized(int effect);
// Brush effects draw one line per step.
constexpr bool isBrush(int effect)
{
    return effect >= 19 && effect <= 22;
}
// Effects that read the old frame (move in and curtains that open).
bool readsOld(int effect);

// Number of steps of one run on a w x h frame (steps are numbered 0 .. count - 1).
// Effect 1: one step; 18: two (the frame, then black).
int stepCount(int effect, int w, int h);

// Draws step `step` of the effect into `area`. Pixels read outside a frame count as black and
// pixels outside the area are not drawn. The last step of every effect but 18 leaves the area's
// w x h rectangle equal to the new frame; 18 ends black.
void drawStep(int effect, QImage &area, const QImage &newFrame, const QImage &oldFrame, int step);

// The picture after steps 0 .. step, from a given starting area (for tests and the benchmark).
QImage runTo(int effect, const QImage &start, const QImage &newFrame, const QImage &oldFrame, int step);

// The pixel format every frame and area is kept in.
constexpr QImage::Format Format = QImage::Format_RGB32;

} // namespace EffectEngine
