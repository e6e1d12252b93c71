#pragma once
// The captions, hints and texts that the language pass writes into windows and controls: one row
// per read of the language file, in the order of the pass.

#include <QList>
#include <QString>

enum class CaptionProperty {
    Caption,     // caption of a window, menu, menu item, label, button, check box, group box, tab page
    Hint,        // hint (tool tip) of a tool button
    Text,        // the whole text of a memo
    StatusPanel, // text of the main window's first status panel, followed by the project name
};

struct CaptionRow {
    int step;                // step of the language pass (1 .. 13) the row belongs to
    const char16_t *key;     // key in section "Setting" of the language file
    const char16_t *window;  // global instance name of the window ("MainForm", "ProForm", ...)
    const char16_t *frame;   // property frame of the window ("FrameAct1"), or empty
    const char16_t *control; // objectName of the control; empty for the window's own caption
    CaptionProperty property;
    const char16_t *builtin; // text when the key is missing
    const char16_t *suffix;  // appended to the text read ("  " for some labels of the time frame)

    QString keyText() const { return QString::fromUtf16(key); }
    QString windowName() const { return QString::fromUtf16(window); }
    QString frameName() const { return QString::fromUtf16(frame); }
    QString controlName() const { return QString::fromUtf16(control); }
    QString builtinText() const { return QString::fromUtf16(builtin); }
    QString suffixText() const { return QString::fromUtf16(suffix); }
};

const QList<CaptionRow> &captionTable();

// The names of the twelve property frames of the property window that rows may name.
const QStringList &captionFrameNames();
