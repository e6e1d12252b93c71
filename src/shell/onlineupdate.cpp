/*
 * Runs one update check from start to finish, with the dialogs left to the host. run() fetches the
 * server's log, has UpdateIsNewer compare it with the kept log, asks the user for consent and a
 * folder, then downloads the installer and checks its hash. The downloaded log must stay on disk
 * until the end, because the hash is read from it and it then becomes the kept log. The kept log
 * is replaced only after the hash matches, so a failed download is offered again next time.
 */
#include "shell/onlineupdate.h"

#include "platform/appdirs.h"
#include "platform/inidates.h"
#include "platform/inifile.h"
#include "platform/localaddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

OnlineUpdate::Settings OnlineUpdate::Settings::read(const QString &configIni)
{
    Settings s;
    const IniFile ini(configIni);
    s.server = ini.readString(u"Update"_s, u"Server"_s, {});
    s.user = ini.readString(u"Update"_s, u"User"_s, {});
    s.password = ini.readString(u"Update"_s, u"Password"_s, {});
    s.webPage = ini.readString(u"Update"_s, u"WebPage"_s, {});
    // setPermissions() replaces the whole set, so group and other access is dropped. A file
    // without a password keeps its permissions.
    if (!s.password.isEmpty() && QFileInfo::exists(configIni))
        QFile::setPermissions(configIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return s;
}

OnlineUpdate::Paths OnlineUpdate::Paths::standard()
{
    const AppDirs &dirs = AppDirs::current();
    return {dirs.programFile(u"updateLog.ini"_s), dirs.writableFile(u"OnlineUpdate/Log.ini"_s),
            dirs.writableFile(u"OnlineUpdate/updateLog.ini"_s)};
}

OnlineUpdate::OnlineUpdate(Settings settings, Paths paths, Host &host)
    : m_settings(std::move(settings)), m_paths(std::move(paths)), m_host(host)
{
}

QString OnlineUpdate::setupPath() const
{
    // Follows SetupFolder, so it is meaningful only once run() or the caller has set that folder.
    return QDir(SetupFolder).filePath(u"setup.exe"_s);
}

namespace {

// The number after a version's first letter, read in the C locale ("V3.10" and "V3.1" are equal).
std::optional<float> versionNumber(const QString &version)
{
    bool ok = false;
    // The C locale keeps "." as the decimal point on every system. "V3.2" gives 3.2; "V" alone or
    // "V3.1.2" does not convert and gives nothing.
    const float value = QLocale::c().toFloat(version.mid(1), &ok);
    return ok ? std::optional<float>(value) : std::nullopt;
}

} // namespace

std::optional<bool> OnlineUpdate::UpdateIsNewer(const QString &downloadedLog, const QString &keptLog)
{
    const IniFile downloaded(downloadedLog);
    const std::optional<QDateTime> newDate =
        IniDates::parseDateTime(downloaded.readString(u"content"_s, u"UpdateDate"_s, {}));
    const std::optional<float> newVersion = versionNumber(downloaded.readString(u"content"_s, u"version"_s, {}));
    // Tested before the kept log is looked for, so an unreadable download never counts as newer,
    // even on a fresh machine.
    if (!newDate || !newVersion)
        return std::nullopt;
    // Nothing downloaded before (every fresh machine): whatever the server offers is newer.
    if (!QFileInfo::exists(keptLog))
        return true;
    const IniFile kept(keptLog);
    const std::optional<QDateTime> oldDate = IniDates::parseDateTime(kept.readString(u"content"_s, u"UpdateDate"_s, {}));
    const std::optional<float> oldVersion = versionNumber(kept.readString(u"content"_s, u"version"_s, {}));
    // An existing kept log that does not convert also gives no answer, which run() reports like a
    // failed connection.
    if (!oldDate || !oldVersion)
        return std::nullopt;
    // Either value is enough: V3.1 dated a day after a kept V3.2 still counts as newer.
    return *newDate > *oldDate || *newVersion > *oldVersion;
}

void OnlineUpdate::IdFTP1Work(qint64 bytes)
{
    m_host.setPanel2(u"下载进度为"_s + QString::number(bytes) + u"   byte"_s);
}

bool OnlineUpdate::installerMatchesLog(const QString &installer) const
{
    const IniFile log(m_paths.downloadedLog);
    // toHex() yields lower-case digits, so the log's value is brought to the same form. A log
    // without a hash makes the check fail.
    const QString expected = log.readString(u"content"_s, u"sha256"_s, {}).trimmed().toLower();
    QFile file(installer);
    if (expected.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the open file to its end; false means a read error, not a different hash.
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()) == expected;
}

OnlineUpdate::Ending OnlineUpdate::run()
{
    const QString address = LocalAddress::firstIPv4();
    if (address == u"0.0.0.0"_s || address == u"127.0.0.1"_s) {
        m_host.message(u"not connected "_s);
        return Ending::A;
    }

    const IniFile installed(m_paths.installedLog);
    // Ends without any message. A missing installed log reads as an empty version and lets the
    // check go on.
    if (installed.readString(u"content"_s, u"version"_s, {}).startsWith(u'S'))
        return Ending::B;

    FtpClient ftp({m_settings.server, m_settings.user, m_settings.password});
    auto progress = [this](qint64 bytes) { IdFTP1Work(bytes); };
    // The download needs its folder to exist; on a first run it may not.
    QDir().mkpath(QFileInfo(m_paths.downloadedLog).absolutePath());
    if (!ftp.download(u"/updatelog.ini"_s, m_paths.downloadedLog, progress)) {
        m_host.message(u"连接超时! "_s);
        return Ending::H;
    }
    const std::optional<bool> newer = UpdateIsNewer(m_paths.downloadedLog, m_paths.keptLog);
    if (!newer) {
        m_host.message(u"连接超时! "_s);
        return Ending::H;
    }
    if (!*newer) {
        m_host.message(u"软件已经是最新版本，无需更新！"_s);
        return Ending::C;
    }
    if (!m_host.question(u"有新的软件，是否更新？"_s)) {
        // Declining leaves the kept log untouched, so the same installer is offered at the next
        // check.
        QFile::remove(m_paths.downloadedLog);
        return Ending::D;
    }
    const QString start = QFileInfo(SetupFolder).isDir() ? SetupFolder : QString();
    const QString folder = m_host.chooseFolder(u"请选择保存的路径"_s, start);
    if (folder.isEmpty()) {
        QFile::remove(m_paths.downloadedLog);
        return Ending::E;
    }
    SetupFolder = folder;

    // The installer is handed over only when it is the one the server's log names.
    UpdateDownloaded = false;
    // The hash is computed only after a complete download, and setupPath() already points into the
    // folder just chosen.
    if (!ftp.download(u"/setup.exe"_s, setupPath(), progress) || !installerMatchesLog(setupPath())) {
        m_host.message(u"升级过程中发生异常"_s);
        return Ending::G;
    }
    // QFile::copy() does not overwrite, so the old log has to go first. If the copy then fails, no
    // kept log remains and the next check treats the server's version as newer.
    QFile::remove(m_paths.keptLog);
    if (!QFile::copy(m_paths.downloadedLog, m_paths.keptLog)) {
        m_host.message(u"升级过程中发生异常"_s);
        return Ending::G;
    }
    QFile::remove(m_paths.downloadedLog);
    UpdateDownloaded = true;
    m_host.setPanel2(u"下载成功!"_s);
    m_host.message(u"升级完成！"_s);
    return Ending::F;
}
