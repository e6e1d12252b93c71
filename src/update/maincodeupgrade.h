#pragma once
// The main-code upgrade of the update program: asks the card for its code version, version and
// hardware type, finds the card's main-code file through "Setting.ini" beside the program,
// compares versions, sends the code in numbered blocks and ends with "MAINOVER". The window
// supplies the link, its message boxes and the locking of its controls.

#include <QByteArray>
#include <QString>
#include <QStringList>

class UpdateLink;

class MainCodeUpgrade {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // A message box with the window's caption (or `caption`) and an information icon.
        virtual void message(const QString &text, const QString &caption = {}) = 0;
        // Disables or enables the combo boxes, buttons and labels of the window.
        virtual void lockControls(bool locked) = 0;
        virtual void setProgressRange(int maximum) = 0;
        virtual void setProgress(int position) = 0;
        virtual void advanceProgress(int steps) = 0;
    };

    static constexpr qsizetype HeaderSize = 16;

    // `folder`: the program's own folder, where "Setting.ini" and the code files lie.
    MainCodeUpgrade(UpdateLink &link, Host &host, const QString &folder);

    // The whole upgrade on port 1..8 at the baud list position, for card `address`.
    void ButUpdateClick(int port, int baudIndex, int address);

    bool ReadCodeVersion(int address);
    bool ReadCardType(int address);
    bool CodeFileIsOlder(const QString &stem);
    bool UploadMainCode(const QString &stem, int address);
    bool FinishMainCode(int address);
    // Ends the upgrade's lock of the window and closes the port.
    void EnableControls();

    // The comparison of a code file's 16-byte header with the card's version: true when the
    // file's version is the lower one.
    static bool headerIsOlder(const QByteArray &header, const QString &cardVersion);

    QString CardVersion;
    QString CardType;
    QString CodeVersion;

private:
    QString codeFilePath(const QString &stem) const;
    // The reply's text from its second character up to the first comma.
    QString itemValue() const;
    bool exchange(const QByteArray &data, int address, int command, int expected);

    UpdateLink &m_link;
    Host &m_host;
    QString m_folder;
    QStringList m_settingLines;
};
