/*
 * Works out how one area moves within its program's drawing order. apply() finds the area in the
 * line, compares its rectangle from the project file with those of its neighbours, and moves it
 * past areas it overlaps. It changes neither file nor windows: the caller gets the new line and
 * the restacking steps, to be carried out in the order given.
 */
#include "model/layerorder.h"

#include "model/layerlist.h"
#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace LayerOrder {

Rect areaRect(const IniFile &ini, int s, int p, int a)
{
    const QString section = ProjectFile::AreaSection(s, p, a);
    Rect r;
    r.l = ProjectFile::areaPosition(ini, section, ProjectKeys::Left, 0);
    r.t = ProjectFile::areaPosition(ini, section, ProjectKeys::Top, 0);
    // The right and bottom edges lie one past the area: left 10 and width 20 give 30.
    r.r = r.l + ProjectFile::areaExtent(ini, section, ProjectKeys::With, 0);
    r.b = r.t + ProjectFile::areaExtent(ini, section, ProjectKeys::Heigth, 0);
    return r;
}

bool overlaps(const Rect &o, const Rect &sel)
{
    const qint64 L = sel.l, T = sel.t, R = sel.r, B = sel.b;
    // Strict comparisons: a corner of o lying exactly on an edge of sel does not count as inside.
    const bool leftInside = o.l > L && o.l < R;
    const bool rightInside = o.r > L && o.r < R;
    const bool topInside = o.t > T && o.t < B;
    const bool bottomInside = o.b > T && o.b < B;
    if ((leftInside && topInside) || (leftInside && bottomInside) || (rightInside && bottomInside) ||
        (rightInside && topInside))
        return true;
    // Here touching counts: with sel from 0 to 16 in height, an equally wide area starting at 16
    // overlaps it.
    if (o.l <= L && o.r >= R && (o.t >= T || o.b >= T) && (o.t <= B || o.b <= B))
        return true;
    if (o.t <= T && o.b >= B && (o.l >= L || o.r >= L) && (o.l <= R || o.r <= R))
        return true;
    return o.l <= L && o.r >= R && o.t <= T && o.b >= B;
}

namespace {

int entryArea(const QStringList &entries, int q)
{
    // An entry that is no number gives 0, which hits() never treats as an overlap.
    bool ok = false;
    const int n = entries.value(q).toInt(&ok);
    return ok ? n : 0;
}

void moveEntry(QStringList &entries, int from, int to)
{
    const QString entry = entries.takeAt(from);
    entries.insert(to, entry);
}

} // namespace

Result apply(Command command, const IniFile &ini, int s, int p, int a, const QString &line)
{
    Result result;
    result.line = line;
    QStringList entries = LayerList::split(line);
    int i = entries.indexOf(QString::number(a));
    if (i < 0)
        return result; // the line does not hold the area: nothing to restack
    const Rect sel = areaRect(ini, s, p, a);
    const auto hits = [&](int q) {
        const int other = entryArea(entries, q);
        return other > 0 && overlaps(areaRect(ini, s, p, other), sel);
    };
    const int last = int(entries.size()) - 1;

    switch (command) {
    case Command::Top:
        // Each hit moves the area there and the search goes on, so it ends before the frontmost
        // area it overlaps. In "3,2,1", if area 1 overlaps only 3, the line becomes "1,3,2".
        for (int q = i - 1; q >= 0; --q)
            if (hits(q)) {
                moveEntry(entries, i, q);
                i = q;
            }
        result.restack.append({a, true});
        break;
    case Command::Bottom:
        for (int q = i + 1; q <= last; ++q)
            if (hits(q)) {
                moveEntry(entries, i, q);
                i = q;
            }
        result.restack.append({a, false});
        break;
    case Command::Up1: {
        // Already in front: no step and no change.
        if (i == 0)
            return result;
        int k = 0;
        // Only the nearest overlapping area is passed. In "3,2,1", if area 1 overlaps 2, the line
        // becomes "3,1,2", and areas 1 and then 3 are raised.
        for (int q = i - 1; q >= 0; --q)
            if (hits(q)) {
                moveEntry(entries, i, q);
                k = q;
                break;
            }
        // From k to the front, so that entry 0 ends on top.
        for (int q = k; q >= 0; --q)
            result.restack.append({entryArea(entries, q), true});
        break;
    }
    case Command::Down1: {
        if (i == last)
            return result;
        int k = 0;
        for (int q = i + 1; q <= last; ++q)
            if (hits(q)) {
                moveEntry(entries, i, q);
                k = q;
                break;
            }
        // From k to the back, so that the last entry ends at the bottom.
        for (int q = k; q <= last; ++q)
            result.restack.append({entryArea(entries, q), false});
        break;
    }
    }
    result.line = LayerList::join(entries);
    // Concerns the line only; restacking steps may exist although it stayed the same.
    result.changed = result.line != line;
    return result;
}

} // namespace LayerOrder
