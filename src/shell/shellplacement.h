#pragma once
// Where the main window puts itself and the tree, property and screen windows at its first show.
// Computed from the screen's available geometry and the windows' outer sizes, never from what a
// window manager answers (there may be none, and maximising is asynchronous).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ShellPlacement {

// The maximised main window: the whole available geometry.
QRect mainWindow(const QRect &available);
// The screen window before a project is loaded: left 200, top 200.
QPoint showFormStart(const QRect &available);
// The tree window: 10 from the main window's left edge, 50 below the toolbar area, 150 shorter
// than the main window.
QRect treeWindow(const QRect &main, int treeWidth, int controlBarHeight);
// The property window: right of the tree window, near the bottom of the main window.
QPoint proWindow(const QRect &main, int treeWidth, int proHeight, int statusBarHeight);
// The screen window centred in the space left of the tree window and above the property window
// (quotients truncated toward zero). A screen too large for that space starts no higher than the
// tree window's top, below the title, menu and toolbars, and never left of the main window.
QPoint showFormCentred(const QRect &main, int treeWidth, int proHeight, const QSize &show, int controlBarHeight);

} // namespace ShellPlacement
