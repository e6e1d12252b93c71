#pragma once
// Adding programs and areas to the open project: names with the smallest free number, the first
// size and position of a new area, the first keys of titles and times, and the limits of 8.
// The numbers come from the program tree; the caller adds the node and the area image.

#include <QString>
#include <QStringList>

class IniFile;

namespace ProjectEdit {

// One row of the area adders' table.
struct AreaKind {
    int type;          // AreaType
    const char *label; // language key of the name's label
    const char16_t *defaultLabel;
    int w0, h0; // size used when the screen is wider than x and higher than y
    int x, y;
    bool silentWithoutProgram; // no message when no program or area is selected
    bool hintCaption;          // the limit box is titled "提示" instead of the main window's caption
};

// The row of an area type (2, 5 .. 13); nullptr for any other type.
const AreaKind *areaKind(int type);
// Every row, in the order of the Insert menu.
const QList<AreaKind> &areaKinds();

// The title text file of an area: "字幕" + s + p + a + ".rtf", the numbers run together.
QString titleFileName(int s, int p, int a);

// The name of a new area a of program (s, p): the label followed by the smallest n for which no
// area 1 .. a-1 of the same type carries that name (exact comparison).
QString newAreaName(const IniFile &ini, int s, int p, int a, int type, const QString &label);
// The name of a new program p of screen s, counted over programs 1 .. p-1 alike.
QString newProgramName(const IniFile &ini, int s, int p, const QString &label);

struct AreaRect {
    int with = 0, heigth = 0, top = 0, left = 0;
};
// The first rectangle of a new area of this kind on screen s: centred at its default size when
// the screen is larger than the kind's threshold, else half the screen's size.
AreaRect newAreaRect(const IniFile &ini, int s, const AreaKind &kind);

struct Added {
    bool refused = false; // the limit of 8 was reached: nothing changed
    int number = 0;       // the new program's or area's number
    QString name;
};

// Adds area a (the program's child count + 1) of the given kind to program (s, p): writes "Dnum",
// the area's keys in their order, "dir" for a title, and puts a in front of the program's line of
// layerLines (project order, line GlobalActIndex(s, p)). Refused when a > 8. The file is written
// once, at the end (IniWriteError when refused; then nothing changed, layerLines included).
Added addArea(IniFile &ini, QStringList &layerLines, int s, int p, int a, const AreaKind &kind, const QString &label);

// Adds program p (the screen's child count + 1) to screen s: "actnum" and the program's "name",
// and an empty layer line at its place. Refused when p > 8.
Added addProgram(IniFile &ini, QStringList &layerLines, int s, int p, const QString &label);

} // namespace ProjectEdit
