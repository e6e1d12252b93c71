#pragma once
// What sending needs of the windows around it: the project, the status bar and language texts,
// the storage-full box and the other messages, the program layer lines, locking and unlocking
// the four editing windows, the data-making pass, the tree selection and the main window's flags.
// The main window implements it; tests give their own.

#include <QString>

class IniFile;

class SendHost {
public:
    virtual ~SendHost() = default;

    // ProjectIni; nullptr while no project is open.
    virtual IniFile *projectIni() = 0;
    // The folder of the project file, with its closing "/".
    virtual QString projectFolder() const = 0;
    // path.ini's language ("Chinese" when unset): chooses the storage-full text.
    virtual QString languageName() const = 0;
    // The folder of the main program, with its closing "/" (the running-border patterns).
    virtual QString programFolder() const = 0;

    virtual void setStatusText(int panel, const QString &text) = 0;
    virtual QString languageText(const QString &key, const QString &builtin) const = 0;
    // The storage-full message box.
    virtual void storageFull(const QString &text) = 0;
    // A message box titled with the main window's caption, with the information icon.
    virtual void information(const QString &text) = 0;
    // The standard error box of an operation stopped by an error (a folder that cannot be made).
    virtual void errorBox(const QString &text) { information(text); }
    // A message box as the layout check shows its findings.
    virtual void layoutMessage(const QString &text) = 0;

    // Line `row` (1-based) of the program layer lines; empty when there is none.
    virtual QString layerLine(int row) const = 0;
    // UsbExporting of the main window: the USB export writes its command file.
    virtual bool usbExporting() const = 0;

    // The main window, the property window, the tree window and the screen window.
    virtual void lockForms() = 0;
    // Lays out and paints now what changed in the windows (their locked look), rather than in the
    // waits of the send, between a reply and the next request.
    virtual void paintForms() {}
    // Unlocks them and switches the UDP link off.
    virtual void EnableForms() = 0;

    // The screen of the selected tree node: 0 without a node, -1 for a node at another level.
    virtual int selectedScreen() const = 0;
    // The layout check of screen s; shows its finding and returns false on a problem.
    virtual bool checkScreenLayout(int s) = 0;
    // The data-making pass (NMakeDataClick); false when it did not complete.
    virtual bool makeSendData() = 0;
    virtual void setKeysEnabled(bool enabled) = 0;
    // GroupSendList of the main window.
    virtual QString &groupSendList() = 0;
    // A pause that keeps the window messages flowing.
    virtual void pause(unsigned ms) = 0;
};
