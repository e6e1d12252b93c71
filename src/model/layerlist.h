#pragma once
// The drawing order of a program's areas: one line per program of the project, in project order,
// the area numbers front first, joined by "," without spaces ("3,2,1"; empty without areas).

#include <QString>
#include <QStringList>

class IniFile;

namespace LayerList {

// The 1-based line of program p of screen s: the programs of screens 1 .. s-1 plus p.
// With p = 0 it gives the number of lines before the first line of screen s.
int GlobalActIndex(const IniFile &ini, int s, int p);

// The line of a program of d areas as a project load builds it: "d,...,2,1".
QString loadedLine(int d);

QStringList split(const QString &line);
QString join(const QStringList &entries);

} // namespace LayerList
