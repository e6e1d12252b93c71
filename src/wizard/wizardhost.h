#pragma once
// What the quick-start wizard's card side (link, card search, card configuration, code upload,
// program sending and the scan-variant walk) needs of the wizard window: its message boxes, its
// progress bar and status line. The window implements it; tests record it.

#include <QString>

class WizardHost {
public:
    virtual ~WizardHost() = default;
    // A modal message box with `text`.
    virtual void message(const QString &text) { (void)text; }
    // ProgressBar1: position and maximum set (a maximum below 0 keeps the maximum), or advanced by
    // single steps.
    virtual void setProgress(int position, int maximum) { (void)position, (void)maximum; }
    virtual void advanceProgress(int steps) { (void)steps; }
    // StatusBar2, panel 0.
    virtual void setStatus(const QString &text) { (void)text; }
};
