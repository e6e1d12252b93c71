#pragma once
// The drop-down lists that several frames and editors share: the font list, with the installed
// families and the Windows face names, and the owner-drawn colour list, whose items are bars of
// their colour without text.

#include <QColor>
#include <QList>
#include <QString>

class QComboBox;

namespace ChoiceLists {

// Replaces the combo's items with FontList::families().
void fillFontNames(QComboBox *combo);

// Selects the item whose text is text. A text the list does not hold (a font that is not installed,
// a size not in the list) is appended as an extra item and selected, so that it is shown and
// written back unchanged. Signals of the combo fire as for any change of the current index; block
// them while loading. Returns the index selected.
int selectText(QComboBox *combo, const QString &text);

// Makes the combo an owner-drawn colour list: one item per colour, each painted as a bar of its
// colour outlined one pixel in blue when it has the focus (the highlighted item of the open list,
// the closed box while it has the keyboard focus) and in white otherwise; no item text. The
// colour of item i is also its Qt::UserRole data.
void makeColorList(QComboBox *combo, const QList<QColor> &colors);

} // namespace ChoiceLists
