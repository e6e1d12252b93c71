#pragma once
// What the parts of the screen settings dialog (tscrsettingform*.cpp) share.

#include <QString>

class IniFile;
class QComboBox;

namespace ScrSettingParts {

// The open project's file; nullptr while none is open.
IniFile *projectIni();
// The main window's caption: the title of the dialog's message boxes.
QString caption();
// Chooses entry `index` of the list, none when the list has no such entry.
void setIndex(QComboBox *combo, int index);

} // namespace ScrSettingParts
