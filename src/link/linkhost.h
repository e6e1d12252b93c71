#pragma once
// What the controller link needs of the windows around it: the project file, the tree
// selection, the status bar, the language texts and the flags of the screen settings, USB export
// and send-to-many windows. The sending window implements it; tests give their own.

#include <QByteArray>
#include <QString>
#include <optional>

class IniFile;

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The project file ("Project.ini"); nullptr while none is open.
    virtual IniFile *projectIni() = 0;
    // The screen whose tree node is, or contains, the selected node (1-based); 0 without a selection.
    virtual int selectedScreen() const { return 0; }

    // Main window status bar, panels counted from 0.
    virtual void setStatusText(int panel, const QString &text) {}
    // The language text of `key`, `builtin` when the language file has none.
    virtual QString languageText(const QString &key, const QString &builtin) const { return builtin; }

    // USB export: while its window shows, requests are recorded instead of sent.
    virtual bool usbRecording() const { return false; }
    virtual void appendUsbRecord(const QByteArray &line) {}

    // Send-one-screen-to-many run over the network: its current target.
    virtual bool sendToAllRunning() const { return false; }
    virtual QString sendToAllTargetIP() const { return {}; }
    virtual QString sendToAllTargetPort() const { return {}; }

    // Screen settings window: its one-shot request to sleep after the first wait of the next UDP
    // request (returns the flag and clears it).
    virtual bool takeWaitAfterFirstSend() { return false; }
    // Screen settings window: when its read-parameters command asked for it, sets its baud list to
    // `baudIndex`, clears the request and returns the list's resulting index (-1 for none);
    // otherwise nullopt.
    virtual std::optional<int> syncBaudCombo(int baudIndex) { return std::nullopt; }
    // Screen settings window: re-enable its controls after a failed UDP send.
    virtual void unlockParamControls() {}
    // The error of the UDP send of a one-transmission request: the standard error box.
    virtual void showUdpError(const QString &text) {}
};
