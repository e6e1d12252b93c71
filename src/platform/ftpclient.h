#pragma once
// Downloads from an FTP server (passive transfers, through libcurl in the FTP module loaded at the
// first download, ftpmodule.h; without that module every download fails as an unreachable server
// does). Each transfer runs on a worker thread while the calling thread waits in a local event
// loop, so windows repaint and progress shows. A connect that takes 15 s, or a transfer that
// stalls for 30 s, fails.

#include <QString>
#include <functional>

class FtpClient {
public:
    struct Login {
        QString server; // "ftp://host[:port]"
        QString user;
        QString password;
    };
    using Progress = std::function<void(qint64 bytes)>;

    static constexpr long ConnectTimeoutSeconds = 15;
    static constexpr long StallSeconds = 30;

    explicit FtpClient(Login login) : m_login(std::move(login)) {}

    // Downloads `remotePath` ("/updatelog.ini") to `localPath`, replacing an existing file only
    // when the whole file arrived. `progress` runs on the calling thread. False on any failure;
    // error() then says why (never the password).
    bool download(const QString &remotePath, const QString &localPath, const Progress &progress = {});
    const QString &error() const { return m_error; }

private:
    Login m_login;
    QString m_error;
};
