#pragma once
// Deleting a screen, a program or an area with everything below it, and renumbering everything
// behind it: sections move down by one number, the parent's counter drops by one, title files
// take the names of their new numbers, layer lines and area images follow. A deleted screen
// leaves its screen group, and the groups' later members take their new numbers with the screens.
//
// The project file is changed first, in one write that already names the title files by their
// new names: when the file refuses it (a read-only project), IniWriteError is thrown and nothing
// has changed, no file removed and no line edited. Only then are the title and page files deleted
// and the title files renamed.
// Files are touched only when a name is a bare file name inside the project's "File" folder.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class IniFile;

namespace Renumber {

struct Result {
    bool done = false; // false: refused (the only screen, the only program), nothing changed
    // Area images to free, by section name, and images to rename (old name, new name), in order.
    QStringList freedImages;
    QList<QPair<QString, QString>> renamedImages;
};

// projectFolder holds "Project.ini" and the "File" folder. layerLines: one line per program of
// the project, in project order.
Result deleteScreen(IniFile &ini, QStringList &layerLines, const QString &projectFolder, int s);
Result deleteProgram(IniFile &ini, QStringList &layerLines, const QString &projectFolder, int s, int p);
Result deleteArea(IniFile &ini, QStringList &layerLines, const QString &projectFolder, int s, int p, int a);

// The line of a program after area a was deleted: a's entry removed, larger entries lowered by 1.
QString lineWithoutArea(const QString &line, int a);

} // namespace Renumber
