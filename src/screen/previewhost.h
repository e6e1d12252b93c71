#pragma once
// What the preview asks of the main window: its commands, menus and toolbars switched off while a
// preview runs, the layout check before a start, and the timer that redraws the clock areas. The
// main window implements it; tests give their own.

#include <QList>

class QAction;
class QMenu;
class QTimer;
class QToolBar;

// The main window's commands the preview reaches, by the names they have in the main window.
struct PreviewCommands {
    QAction *ToolBPreview = nullptr; // its caption says whether a click starts or stops
    // Off while a preview runs: deleting, the quick start, adding a program. (The USB export,
    // on a tool bar of its own, stays on.)
    QAction *ToolButton4 = nullptr;
    QAction *ToolButton1 = nullptr;
    QAction *ToolBAddAct = nullptr;
    // Their commands go off at a start (2 and 3) and on again at the stop (2, 3 and 4).
    QToolBar *ToolBar2 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QToolBar *ToolBar4 = nullptr;
    QList<QMenu *> menus; // the menu bar's menus
    // The View menu's items: a window whose item is ticked comes back at the stop.
    QAction *NProForm = nullptr; // the property window
    QAction *NActForm = nullptr; // the tree
};

class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    // Asked at each start and stop of a preview.
    virtual PreviewCommands commands() = 0;
    // The layout check of screen s; shows its finding and returns false on a problem.
    virtual bool CheckScreenLayout(int s) = 0;
    // The preview clock's timer (Timer1, 1000 ms).
    virtual QTimer &previewTimer() = 0;
};
