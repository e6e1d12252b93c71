#pragma once
// What the sending window needs of the main window; the shell provides it (TMainForm or an
// adapter over it) through TWriteAndSendForm::setShell().

#include <QString>

class IniFile;

class LinkShell {
public:
    virtual ~LinkShell() = default;
    // ProjectIni; nullptr while no project is open.
    virtual IniFile *projectIni() = 0;
    // The screen whose tree node is, or contains, the selected node (1-based); 0 without one.
    virtual int selectedScreen() const = 0;
    // The selected node's own position among its siblings + 1 (the screen settings window keeps
    // the selection on the screen being set); 0 without one.
    virtual int selectedNodeIndex() const = 0;
    virtual void setStatusText(int panel, const QString &text) = 0;
    // The language field of `key` (ApplyLanguage fills them), `builtin` when unset.
    virtual QString languageText(const QString &key, const QString &builtin) const = 0;
    // The main window's caption: the title of the link's message boxes.
    virtual QString caption() const = 0;
    // SendToAllRunning of the main window.
    virtual bool sendToAllRunning() const = 0;
};
