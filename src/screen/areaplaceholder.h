#pragma once
// What an area image is made of: the area's rectangle and type from its section, and the
// placeholder drawn into it until the area's renderer draws the area.

#include <QImage>
#include <QRect>
#include <QString>

class IniFile;

namespace AreaPlaceholder {

struct Record {
    QString name; // the area's section, "Scr<s>j<p>t<a>"
    int type = 0;
    QRect rect; // left, top, "with", "heigth" (32 x 32 when missing)
};

Record readRecord(const IniFile &ini, int s, int p, int a);

// The placeholder text of an area type ("" for the clock dial and unknown types); textAreaLabel
// is the language text of the text-and-picture button.
QString placeholderText(int type, const QString &textAreaLabel);
// Types whose placeholder has a black background.
bool placeholderFilled(int type);

// Draws the placeholder into a picture of the image's size: red text of size 11 at (2, 2), over
// black for the filled types (the rest stays transparent, showing the screen window).
QImage placeholder(int type, const QSize &size, const QString &textAreaLabel);

// Only text-and-picture images react to a double click.
constexpr bool reactsToDoubleClick(int type)
{
    return type >= 2 && type <= 4;
}

} // namespace AreaPlaceholder
