/*
 * Checks where settings are kept and how names stored in Windows form are found on a
 * case-sensitive file system. The AppDirs tests build a temporary tree, construct the object, then
 * read the result from disk, because the scratch folder and the copied settings appear without any
 * further call. The Paths tests use resolve() as the yardstick for a Folder, whose kept listing
 * has to follow each removal and rename made through it.
 */
#include "platform/appdirs.h"
#include "platform/paths.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

TEST(AppDirs, WritableProgramFolderHoldsEverything)
{
    TempDir tmp;
    QDir().mkpath(tmp.file(u"prog"_s));
    const AppDirs dirs(tmp.file(u"prog"_s), tmp.file(u"user"_s), tmp.file(u"scratch"_s));
    EXPECT_TRUE(dirs.programIsWritable());
    EXPECT_EQ(dirs.writable(), dirs.program());
    EXPECT_EQ(dirs.writableFile(u"path.ini"_s), tmp.file(u"prog/path.ini"_s));
    // The test never creates this folder, so it exists only because AppDirs made it.
    EXPECT_TRUE(QDir(tmp.file(u"scratch"_s)).exists());
    EXPECT_FALSE(QDir(tmp.file(u"user"_s)).exists());
}

TEST(AppDirs, ReadOnlyProgramFolderSeedsTheUserFolder)
{
    TempDir tmp;
    tmp.write(u"prog/path.ini"_s, "[Path]\r\npath=x\r\n");
    tmp.write(u"prog/Scan.ini"_s, "[scan]\r\n");
    tmp.write(u"prog/Configuration Files/Config.ini"_s, "[c]\r\n");
    tmp.write(u"prog/Language/Chinese.ini"_s, "[Setting]\r\n");
    tmp.write(u"user/Scan.ini"_s, "mine"); // the user's own copy is never overwritten
    const QString prog = tmp.file(u"prog"_s);
    // Mode 0555 blocks new entries in the folder but still lets its files be listed and read,
    // which the copying needs.
    ASSERT_EQ(::chmod(QFile::encodeName(prog).constData(), 0555), 0);
    if (::geteuid() == 0 && ::access(QFile::encodeName(prog).constData(), W_OK) == 0) {
        // root writes anywhere: make the folder immutable instead, when the file system lets us.
        if (std::system(("chattr +i '" + prog.toStdString() + "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "cannot make a folder read-only for root here";
    }
    const AppDirs dirs(prog, tmp.file(u"user"_s), tmp.file(u"scratch"_s));
    // The immutable flag goes first, since chmod fails on an immutable folder even for root.
    std::system(("chattr -i '" + prog.toStdString() + "' 2>/dev/null").c_str());
    ::chmod(QFile::encodeName(prog).constData(), 0755);

    // The folder is writable again by now, so a false here shows that the answer dates from
    // construction.
    EXPECT_FALSE(dirs.programIsWritable());
    EXPECT_EQ(dirs.writable(), tmp.file(u"user"_s));
    EXPECT_EQ(readBytes(tmp.file(u"user/path.ini"_s)), "[Path]\r\npath=x\r\n");
    EXPECT_EQ(readBytes(tmp.file(u"user/Configuration Files/Config.ini"_s)), "[c]\r\n");
    EXPECT_EQ(readBytes(tmp.file(u"user/Scan.ini"_s)), "mine");
    EXPECT_FALSE(QFile::exists(tmp.file(u"user/Language/Chinese.ini"_s))); // shipped only
    EXPECT_EQ(dirs.programFile(u"Language/Chinese.ini"_s), tmp.file(u"prog/Language/Chinese.ini"_s));
}

TEST(Paths, StoredWindowsPathsResolve)
{
    TempDir tmp;
    tmp.write(u"Image/liushui/Red.bmp"_s, "x");
    EXPECT_EQ(Paths::resolve(tmp.path(), u"Image\\liushui\\Red.bmp"_s), tmp.file(u"Image/liushui/Red.bmp"_s));
    EXPECT_EQ(Paths::resolve(tmp.path(), u"image\\LIUSHUI\\red.BMP"_s), tmp.file(u"Image/liushui/Red.bmp"_s));
    // With no match on disk the name stays as asked, with only its separators turned.
    EXPECT_EQ(Paths::resolve(tmp.path(), u"Image\\none.bmp"_s), tmp.file(u"Image/none.bmp"_s));
    EXPECT_EQ(Paths::folderOf(u"C:\\a\\Project.ini"_s), u"C:/a/"_s);

    // None of these names a plain file inside a folder: they are empty, step upwards, hold a
    // separator or carry a drive prefix.
    for (const QString &bad : {QString(), u"."_s, u".."_s, u"../x.rtf"_s, u"/etc/passwd"_s, u"a\\b.rtf"_s, u"C:x"_s})
        EXPECT_FALSE(Paths::isBareFileName(bad)) << bad.toStdString();
    EXPECT_TRUE(Paths::isBareFileName(u"字幕111.rtf"_s));
}

// A folder listed once resolves bare names as resolve() does, also after files were removed and
// renamed through it; a file made behind its back after the listing is not seen by the fallback.
TEST(Paths, AFolderListedOnceResolvesAsResolveDoes)
{
    TempDir tmp;
    tmp.write(u"File/Title.RTF"_s, "t");
    tmp.write(u"File/b.rtf"_s, "b");
    tmp.write(u"File/B.rtf"_s, "B");
    const QString folder = tmp.file(u"File"_s);
    Paths::Folder files(folder + u'/');
    for (const QString &name : {u"Title.RTF"_s, u"title.rtf"_s, u"none.rtf"_s, u"b.RTF"_s, u"sub\\x.rtf"_s})
        EXPECT_EQ(files.resolve(name), Paths::resolve(folder, name)) << name.toStdString();
    // "b.RTF" matches neither spelling exactly, and "B" (0x42) sorts before "b" (0x62).
    EXPECT_EQ(files.resolve(u"b.RTF"_s), folder + u"/B.rtf"_s); // the smallest of the matches
    // The same names from the listing alone, and a plan that touches no file.
    Paths::Folder plan(folder);
    // "b.rtf" is the exact case: it must win over "B.rtf", although that sorts first.
    for (const QString &name : {u"Title.RTF"_s, u"title.rtf"_s, u"b.RTF"_s, u"b.rtf"_s})
        EXPECT_EQ(folder + u'/' + plan.entry(name), Paths::resolve(folder, name)) << name.toStdString();
    // Unlike resolve(), which hands back a path for a missing file, entry() gives an empty string.
    EXPECT_EQ(plan.entry(u"none.rtf"_s), QString());
    EXPECT_TRUE(plan.holds(u"B.rtf"_s));
    EXPECT_FALSE(plan.holds(u"title.rtf"_s));
    plan.forget(u"B.rtf"_s);
    plan.move(u"Title.RTF"_s, u"t.rtf"_s);
    // With "B.rtf" forgotten, the other spelling is the only match left.
    EXPECT_EQ(plan.entry(u"B.RTF"_s), u"b.rtf"_s);
    EXPECT_EQ(plan.entry(u"title.rtf"_s), QString());
    EXPECT_EQ(plan.entry(u"T.RTF"_s), u"t.rtf"_s);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{u"B.rtf"_s, u"Title.RTF"_s, u"b.rtf"_s}));

    // The plan's changes stayed in its own listing, so this one still finds "Title.RTF" by
    // ignoring case.
    EXPECT_TRUE(files.remove(u"TITLE.rtf"_s));
    EXPECT_FALSE(QFile::exists(folder + u"/Title.RTF"_s));
    EXPECT_EQ(files.resolve(u"title.rtf"_s), folder + u"/title.rtf"_s);
    EXPECT_FALSE(files.rename(folder + u"/b.rtf"_s, u"B.rtf"_s)); // never replaces a file
    EXPECT_TRUE(files.rename(folder + u"/B.rtf"_s, u"Moved.rtf"_s));
    EXPECT_EQ(files.resolve(u"b.RTF"_s), folder + u"/b.rtf"_s);
    EXPECT_EQ(files.resolve(u"MOVED.rtf"_s), folder + u"/Moved.rtf"_s);
    // The content tells the two files apart: the one holding "B" was moved.
    EXPECT_EQ(readBytes(folder + u"/Moved.rtf"_s), "B");
}
