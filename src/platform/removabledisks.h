#pragma once
// The removable disks the USB-disk export can write to: the mount folders of the mounted volumes
// whose block device the kernel marks removable (/sys/block/<disk>/removable), in the order of
// their paths.
//
// The environment variable QUORVALINE_REMOVABLE_DISKS (folders separated by ":") replaces that
// list, for machines whose disks the scan cannot see and for tests; of its folders only those
// that exist are listed.

#include <QList>
#include <QString>
#include <QStringList>

namespace RemovableDisks {

inline constexpr char EnvironmentVariable[] = "QUORVALINE_REMOVABLE_DISKS";

// A mounted volume: its mount folder and the device node it comes from ("/dev/sdb1").
struct Volume {
    QString mountPath;
    QString device;
};

// The mount folders of the removable disks now, sorted.
QStringList list();

// The removable ones of `volumes`, sorted by mount folder; `sysRoot` stands for "/sys" (tests
// give a folder of their own). A partition counts as removable when its disk does.
QStringList removableOf(const QList<Volume> &volumes, const QString &sysRoot = QStringLiteral("/sys"));

// The existing folders of a ":"-separated list, in its order, each once.
QStringList foldersOf(const QString &list);

} // namespace RemovableDisks
