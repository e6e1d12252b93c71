// The removable disks: which mounted volumes count (the removable flag of the disk, also for its
// partitions) and the list the environment variable puts in their place.
#include "platform/removabledisks.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A /sys of its own: disks with their removable flag, partitions inside them, and the links of
// class/block as the kernel lays them out.
void addDisk(const TempDir &sys, const QString &disk, bool removable, const QStringList &partitions = {})
{
    sys.write(u"block/"_s + disk + u"/removable"_s, removable ? "1\n" : "0\n");
    QDir().mkpath(sys.file(u"class/block"_s));
    QFile::link(sys.file(u"block/"_s + disk), sys.file(u"class/block/"_s + disk));
    for (const QString &p : partitions) {
        sys.write(u"block/"_s + disk + u'/' + p + u"/partition"_s, "1\n");
        QFile::link(sys.file(u"block/"_s + disk + u'/' + p), sys.file(u"class/block/"_s + p));
    }
}

} // namespace

TEST(RemovableDisks, TheRemovableFlagOfTheDiskDecidesForItsPartitions)
{
    TempDir sys;
    addDisk(sys, u"sda"_s, false, {u"sda1"_s, u"sda2"_s});
    addDisk(sys, u"sdb"_s, true, {u"sdb1"_s});
    addDisk(sys, u"sdc"_s, true);
    addDisk(sys, u"mmcblk0"_s, true, {u"mmcblk0p1"_s});
    const QList<RemovableDisks::Volume> volumes = {
        {u"/"_s, u"/dev/sda1"_s},
        {u"/home"_s, u"/dev/sda2"_s},
        {u"/media/u/STICK"_s, u"/dev/sdb1"_s},
        {u"/media/u/CARD"_s, u"/dev/mmcblk0p1"_s},
        {u"/media/u/WHOLE"_s, u"/dev/sdc"_s},
        {u"/proc"_s, u"proc"_s},              // no device node
        {u"/media/u/GONE"_s, u"/dev/sdz1"_s}, // a device the kernel does not know
        {u"/tmp"_s, u"tmpfs"_s},
    };
    EXPECT_EQ(RemovableDisks::removableOf(volumes, sys.path()),
              (QStringList{u"/media/u/CARD"_s, u"/media/u/STICK"_s, u"/media/u/WHOLE"_s}));
    EXPECT_TRUE(RemovableDisks::removableOf({}, sys.path()).isEmpty());
}

TEST(RemovableDisks, TheEnvironmentListReplacesTheScan)
{
    TempDir dir;
    QDir().mkpath(dir.file(u"e"_s));
    QDir().mkpath(dir.file(u"f"_s));
    dir.write(u"plain"_s, "x");
    // Missing folders, plain files and empty parts are left out; each folder once, in list order.
    const QString list = dir.file(u"f"_s) + u"::"_s + dir.file(u"missing"_s) + u':' + dir.file(u"e"_s) + u':' +
                         dir.file(u"plain"_s) + u':' + dir.file(u"f"_s);
    EXPECT_EQ(RemovableDisks::foldersOf(list), (QStringList{dir.file(u"f"_s), dir.file(u"e"_s)}));

    qputenv(RemovableDisks::EnvironmentVariable, list.toLocal8Bit());
    EXPECT_EQ(RemovableDisks::list(), (QStringList{dir.file(u"f"_s), dir.file(u"e"_s)}));
    qputenv(RemovableDisks::EnvironmentVariable, QByteArray());
    EXPECT_TRUE(RemovableDisks::list().isEmpty()); // set but empty: no disk at all
    qunsetenv(RemovableDisks::EnvironmentVariable);
}
