#pragma once
// The online update check: compares the update log on the FTP server with the log of the last
// installer downloaded, offers a newer installer, downloads it into a folder the user picks and
// hands it over to be started, only when its SHA-256 matches the one the server's log names.
// The windows' part (locking, the watchdog, starting the installer, closing) stays with the
// main window; questions and messages go through the host.

#include "platform/ftpclient.h"

#include <QString>
#include <optional>

class OnlineUpdate {
public:
    // How a check ended (see the table in the main window's handler).
    enum class Ending { A, B, C, D, E, F, G, H };

    // The settings of the update server: "Configuration Files/Config.ini", section "Update".
    struct Settings {
        QString server;   // "Server": ftp://host[:port]; empty: nothing is contacted
        QString user;     // "User"
        QString password; // "Password"
        QString webPage;  // "WebPage": the product page of the help menu
        // Reads the settings; a file holding a password is made readable by its owner only.
        static Settings read(const QString &configIni);
    };

    // Where the logs lie: the installed log beside the program, the server's log as downloaded
    // and the log of the last installer downloaded (both in a folder of their own).
    struct Paths {
        QString installedLog;
        QString downloadedLog;
        QString keptLog;
        static Paths standard();
    };

    class Host {
    public:
        virtual ~Host() = default;
        // A plain message box titled with the application's title.
        virtual void message(const QString &text) = 0;
        // Yes/No, titled with the main window's caption.
        virtual bool question(const QString &text) = 0;
        // The folder browser; empty when cancelled.
        virtual QString chooseFolder(const QString &caption, const QString &start) = 0;
        virtual void setPanel2(const QString &text) = 0;
    };

    OnlineUpdate(Settings settings, Paths paths, Host &host);

    // Steps 3 to 10 of the check; the caller starts the installer on ending F.
    Ending run();

    // True when the downloaded log describes a newer installer than the kept one; nothing when a
    // value of the downloaded log does not convert. A missing kept log counts as older.
    static std::optional<bool> UpdateIsNewer(const QString &downloadedLog, const QString &keptLog);
    // Progress of the downloads: "下载进度为" + bytes + "   byte" in panel 2.
    void IdFTP1Work(qint64 bytes);

    // The folder chosen last, and whether this check fetched the installer.
    QString SetupFolder;
    bool UpdateDownloaded = false;
    // The installer of ending F.
    QString setupPath() const;

private:
    bool installerMatchesLog(const QString &installer) const;

    Settings m_settings;
    Paths m_paths;
    Host &m_host;
};
