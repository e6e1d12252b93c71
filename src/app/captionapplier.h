#pragma once
// Puts the texts of the caption table into the windows and controls that exist.

#include "shell/captiontable.h"

class QObject;
class QWidget;

namespace CaptionApplier {

// The top-level window whose objectName is the global instance name, or nullptr.
QWidget *findWindow(const QString &name);
// The first object named `name` below root, searched breadth-first; the property frames of the
// property window are searched only when skipFrames is false (their controls share names with
// the window's own).
QObject *findControl(QObject *root, const QString &name, bool skipFrames = true);
// The object that a row writes into (a window, menu, action, widget or tab page), or nullptr
// while its window, frame or control does not exist. Status-panel rows give the main window.
QObject *target(const CaptionRow &row);
// Writes text into the row's property. False when the target does not exist (yet).
bool apply(const CaptionRow &row, const QString &text);
// The text the row's property shows now (empty when the target does not exist).
QString current(const CaptionRow &row);

} // namespace CaptionApplier
