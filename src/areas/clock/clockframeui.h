#pragma once
// Small pieces the clock-family frames share: the selected area's section, the lists of sizes,
// fonts and colours, selecting by text while keeping a stored text the list lacks.

#include <QString>

class QComboBox;
class QWidget;

namespace ClockFrameUi {

// "Scr" + s + "j" + p + "t" + a of the tree's selected node when it is an area, else empty.
QString selectedAreaSection();
// "8" to "72".
void fillSizes(QComboBox *box);
void fillFontNames(QComboBox *box);
// The six colours, each item painted in its colour.
void fillColors(QComboBox *box);
// Selects the item with that text; a text the list does not hold is added, so it is kept and
// written back unchanged.
void selectText(QComboBox *box, const QString &text);
// Selects an index; one outside the list selects nothing.
void selectIndex(QComboBox *box, int index);
// Shows the conversion error of a store.
void showBadNumber(QWidget *parent, const QString &text);

} // namespace ClockFrameUi

#include <functional>

namespace ClockFrameUi {
// Binds change to every list, edit, button and date-time picker of the frame (not while *holding
// is true), and each up-down to the edit beside it: its arrows set the edit's text.
void bindChanges(QWidget *frame, const std::function<void()> &change, const bool *holding);
// Associates every up-down of the frame with the edit beside it, in the range its "minimum" and
// "maximum" properties give; a typed number is held to that range (NumericHold), so the frame
// reads its edits through NumericHold::text.
void attachUpDowns(QWidget *frame);
// Sets an edit (and so its up-down's position) to the text as stored.
void setEditUpDown(QWidget *frame, const QString &editName, const QString &text);
} // namespace ClockFrameUi

namespace ClockFrameUi {
// The key filter of the number edits (EditTextXKeyPress, EditTimeXKeyPress,
// EditAllNumRadKeyPress): digits, ".", "%", "'" and the control keys pass.
void filterNumberKeys(const QList<QWidget *> &edits);
} // namespace ClockFrameUi
