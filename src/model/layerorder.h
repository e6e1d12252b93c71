#pragma once
// The four restacking commands of an area: bring to front, one layer up, one layer down, send to
// back. They work on the program's layer line (area numbers, front first) and say how the area
// images are to be restacked; they write nothing to the project file.

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

namespace LayerOrder {

// An area's rectangle: left, top, right = left + with, bottom = top + heigth.
struct Rect {
    qint64 l = 0, t = 0, r = 0, b = 0;
};
Rect areaRect(const IniFile &ini, int s, int p, int a);

// True when `other` counts as overlapping the selected area `sel` for restacking: a corner of
// other strictly inside sel, or other spanning sel's width or height (touching counts then).
// Not symmetric.
bool overlaps(const Rect &other, const Rect &sel);

enum class Command { Top, Up1, Down1, Bottom };

struct Step {
    int area;   // the area whose image moves
    bool front; // true: to the front of the screen window's controls, false: to the back
    bool operator==(const Step &) const = default;
};

struct Result {
    bool changed = false; // the line differs from before
    QString line;         // the line to write back (the old one when nothing ran)
    QList<Step> restack;  // image moves, in order; empty when the command did nothing at all
};

// Runs a command for area a of program (s, p) on the program's line.
Result apply(Command command, const IniFile &ini, int s, int p, int a, const QString &line);

} // namespace LayerOrder
