#pragma once
// The project file read into a plain structure: what the program tree, the program list and the
// screen window show after a project is loaded. Missing keys give the loader's defaults
// (names "0", screens 512 x 256); counters are read within their limits.

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

struct ProjectTree {
    struct Area {
        QString name;
        int type = 0; // also the node's image index
    };
    struct Program {
        QString name;
        QList<Area> areas;
    };
    struct Screen {
        QString name;
        int width = 512;
        int height = 256;
        QList<Program> programs;
    };
    QList<Screen> screens;

    static ProjectTree read(const IniFile &ini);

    // The layer lines that a load puts into the program list, one per program in project order.
    QStringList layerLines() const;

    // The page list of a text-and-picture area: "文本" / "图片" / "表格" followed by a number
    // counted per page type; pages of any other type are left out.
    static QStringList pageLabels(const IniFile &ini, int s, int p, int a);
};
