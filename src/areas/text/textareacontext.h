#pragma once
// What the text-area frames and editors look up around them: the area selected in the program
// tree, the open project, the page selected in the page list, the area's image on the screen
// window, and how a modal editor is shown (tests replace that).

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;

class AreaImage;
class IniFile;
class QDialog;
class QImage;
struct RenderContext;

namespace TextAreaContext {

struct Area {
    int s = 0;
    int p = 0;
    int a = 0;
    QString section; // "Scr" + s + "j" + p + "t" + a
};

// The area node selected in the program tree; nothing when no node or no area node is selected.
std::optional<Area> selectedArea();
// True when any node of the program tree is selected.
bool anyNodeSelected();
// The open project file; nullptr when none is open.
IniFile *project();
// The folder of the open project file.
QString projectFolder();
// The page selected in FrameText1's page list (1-based), 0 when none.
int selectedPage();
// The area's image on the screen window, nullptr when there is none.
AreaImage *areaImage(const QString &section);
// Draws into the area image through draw(), then shows the result.
void drawIntoAreaImage(const QString &section, const std::function<void(const RenderContext &, QImage *)> &draw);

// Shows a modal editor and returns when it is closed. Tests install a runner that drives the
// window instead of entering its event loop; nullptr restores exec().
void runModal(QDialog *dialog);
void setModalRunner(std::function<void(QDialog *)> runner);

} // namespace TextAreaContext

namespace TextAreaContext {
// The seven-entry colour list of the editors and the title frame: black, then the colour table.
QList<QColor> sevenColors();
// Lets the editors show the Windows face names of documents with their stand-in faces.
void installFontSubstitutes();
// The size list "8" to "72".
QStringList sizeList();
// The font, size and colour lists of the page and table editors as they start: 宋体, the second
// size, red text on black.
void setUpFormatLists(QComboBox *fontName, QComboBox *fontSize, QComboBox *fontColor, QComboBox *backColor);
// The left, centre and right buttons of an editor as one group of its owner: one down at a time.
QButtonGroup *alignmentGroup(QObject *owner, std::initializer_list<QAbstractButton *> buttons);
// Shows `down` down and the group's other buttons up; nullptr puts all of them up.
void showDown(QButtonGroup *group, QAbstractButton *down);
// A 96-DPI device on which the editors lay out their text, in pixels as the renderers measure,
// whatever the screen's DPI.
QImage &layoutDevice();
} // namespace TextAreaContext
