#pragma once
// What the sending window's link needs of the main window: the open project, the screen of the
// tree's selection, the status bar, the language texts and the main window's caption.

#include "link/linkshell.h"

class MainLinkShell : public LinkShell {
public:
    IniFile *projectIni() override;
    int selectedScreen() const override;
    int selectedNodeIndex() const override;
    void setStatusText(int panel, const QString &text) override;
    QString languageText(const QString &key, const QString &builtin) const override;
    QString caption() const override;
    bool sendToAllRunning() const override;

    // The one instance, handed to the sending window at start-up.
    static MainLinkShell &instance();
};
