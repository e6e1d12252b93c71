#pragma once
// What the preview asks of the main window: its commands, menus and toolbars switched off while a
// preview runs, the layout check before a start, and the timer that redraws the clock areas. The
// main window implements it; tests give their own.

class QTimer;
class QWidget;

class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    // The window whose commands (QAction), menus and toolbars are found by name.
    virtual QWidget &commandWindow() = 0;
    // The layout check of screen s; shows its finding and returns false on a problem.
    virtual bool CheckScreenLayout(int s) = 0;
    // The preview clock's timer (Timer1, 1000 ms).
    virtual QTimer &previewTimer() = 0;
};
