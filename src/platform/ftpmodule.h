#pragma once
// The FTP transfer of FtpClient, kept in its own module (libquor_ftp.so, built from
// ftpmodule.cpp) so that libcurl is loaded only when a download first starts. Only Qt and
// standard types cross between the program and the module.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

struct FtpTransfer {
    QByteArray url; // "ftp://host[:port]/path", without the login
    QByteArray user;
    QByteArray password;
    long connectTimeoutSeconds = 0;
    long stallSeconds = 0;
    // Takes each piece of the file as it arrives; false stops the transfer.
    std::function<bool(const char *data, qint64 size)> write;
    // Set from another thread to give the transfer up.
    const std::atomic<bool> *abort = nullptr;
};

struct FtpModule {
    // Prepares the transfer library; called on the calling thread before any transfer.
    void (*init)();
    // Runs the transfer on the calling thread: true when the whole file arrived, otherwise false
    // with `error` saying why (never the password).
    bool (*perform)(const FtpTransfer &transfer, QString *error);
};

inline constexpr char FtpModuleName[] = "ftp";
inline constexpr char FtpModuleEntry[] = "quor_ftp_module_v1";
