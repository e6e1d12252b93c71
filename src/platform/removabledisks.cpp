/*
 * Finds the mount folders of volumes on removable disks by reading the kernel's flag through
 * sysfs. list() either takes the folders of the environment variable or gathers the mounted
 * volumes and hands them to removableOf(), which follows each device node to its disk's folder
 * there. Nothing is cached, so each call looks again.
 */
#include "platform/removabledisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace RemovableDisks {

namespace {

// The block device's folder under <sys>/class/block, or of the disk that holds the partition.
QString diskFolder(const QString &device, const QString &sysRoot)
{
    // A link such as /dev/disk/by-label/X names the node it points to.
    const QString node = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(node.isEmpty() ? device : node).fileName();
    if (name.isEmpty())
        return {};
    const QString entry = sysRoot + u"/class/block/"_s + name;
    // The entries here are links. For /dev/sdb1 the link resolves to a folder such as
    // .../block/sdb/sdb1, whose parent is the disk sdb, the one that carries the removable flag.
    QString folder = QFileInfo(entry).canonicalFilePath();
    if (folder.isEmpty())
        folder = QFileInfo(sysRoot + u"/block/"_s + name).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    // A partition's folder lies inside its disk's folder and holds the file "partition".
    if (QFileInfo::exists(folder + u"/partition"_s))
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

bool removableDevice(const QString &device, const QString &sysRoot)
{
    // Volumes such as tmpfs or network shares have no node under /dev and are dropped before sysfs
    // is asked.
    if (!device.startsWith(u"/dev/"_s))
        return false;
    const QString folder = diskFolder(device, sysRoot);
    if (folder.isEmpty())
        return false;
    QFile flag(folder + u"/removable"_s);
    if (!flag.open(QIODevice::ReadOnly))
        return false;
    return flag.read(8).trimmed() == "1";
}

} // namespace

QStringList foldersOf(const QString &list)
{
    QStringList out;
    for (const QString &part : list.split(u':', Qt::SkipEmptyParts)) {
        const QFileInfo info(part);
        if (!info.isDir())
            continue;
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (!out.contains(path))
            out.append(path);
    }
    return out;
}

QStringList removableOf(const QList<Volume> &volumes, const QString &sysRoot)
{
    QStringList out;
    for (const Volume &v : volumes)
        if (!v.mountPath.isEmpty() && removableDevice(v.device, sysRoot) && !out.contains(v.mountPath))
            out.append(v.mountPath);
    std::sort(out.begin(), out.end());
    return out;
}

QStringList list()
{
    // A variable that is set but empty also counts, and gives an empty list without a scan.
    if (qEnvironmentVariableIsSet(EnvironmentVariable))
        return foldersOf(qEnvironmentVariable(EnvironmentVariable));
    QList<Volume> volumes;
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes())
        if (info.isValid() && info.isReady())
            volumes.append({info.rootPath(), QString::fromLocal8Bit(info.device())});
    return removableOf(volumes);
}

} // namespace RemovableDisks
