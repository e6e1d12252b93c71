#pragma once
// The rules of the mouse work on the area images and of the alignment commands: rectangles in,
// rectangles out. The windows read the keys and the screen, call these and store the result.

#include <QList>
#include <QRect>
#include <QString>
#include <Qt>

namespace AreaRules {

// The screen an area lies on: its size and the running border, when shown, of thickness border.
struct Screen {
    int width = 0;
    int height = 0;
    bool borderShown = false;
    int border = 0;
};

// Edges grabbed by the mouse: 1 top, 2 left, 4 right, 8 bottom; 0 moves the whole area.
enum Edge { Top = 1, Left = 2, Right = 4, Bottom = 8 };

// The edges under the mouse at (x, y) inside an image of w x h (5 pixels from an edge).
int edgesAt(int x, int y, int w, int h);
// The mouse cursor for those edges.
Qt::CursorShape cursorFor(int edges);

// The location edits a drag step writes: X, Y, width, height.
enum Edit { EditX = 1, EditY = 2, EditWidth = 4, EditHeight = 8 };

struct DragStep {
    QRect rect;    // left, top, width, height after the step
    int edits = 0; // which location edits show the new values
};

// One mouse event of a drag: the area's rectangle before it, the edges grabbed, the image's
// size when the button went down, and the mouse movement (dx, dy) inside the image. The clock
// dial (type 7) stays square; every other type follows the general rules.
DragStep dragStep(int type, const QRect &area, int edges, QSize start, int dx, int dy, const Screen &screen);

enum class Direction { Up, Down, Left, Right };
// The alignment commands: the new top (up, down) or left (left, right) of `area`, pushed until it
// touches the nearest of `others` in its way or the screen's edge. The running border does not
// count.
int align(Direction direction, const QRect &area, const QList<QRect> &others, int screenWidth, int screenHeight);

} // namespace AreaRules

namespace AreaRules {

// The location frame's apply: the four edits' texts clamped to the screen. An empty edit becomes
// "0" and the apply waits for the next tick; a text that is no whole number applies nothing.
struct LocationInput {
    QString width, height, x, y;
    QRect image;  // the image's rectangle before the apply
    QSize screen; // the screen window's size
};
struct LocationResult {
    enum class Status { Applied, EmptyEdit, NotANumber } status = Status::Applied;
    QString width, height, x, y; // the edits' texts afterwards
    QRect rect;                  // the applied rectangle (Applied only)
};
LocationResult applyLocation(const LocationInput &input);

} // namespace AreaRules

namespace AreaRules {
// A program's drawing-order line with area a moved to the front (added when missing).
QString layerToFront(const QString &line, int a);
} // namespace AreaRules
