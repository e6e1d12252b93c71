/*
 * Exercises the life of a project on disk: creating its folder, writing the first screen, copying
 * it under another name and adding a further screen. Each test works in its own temporary folder
 * and mostly compares whole files as bytes, so key order, CRLF line ends and GBK encoding are all
 * part of what is checked. Creating a folder reports failure by an exception, while copying
 * reports it by its return value.
 */
#include "model/projectfile.h"
#include "model/projectstore.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "settings/newscreen.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray gbk(const QString &text)
{
    return Gbk::encode(text);
}

// The project file of a first start: "scrnum" 0 written by the folder's creation, then the
// default screen with its first program.
const char16_t FirstStartProject[] = u"[scrnum]\r\nscrnum=1\r\n"
                                     u"[Scr1]\r\nname=屏幕1\r\nCommunicate=0\r\nDalyTime=3\r\nCardAddress=1\r\n"
                                     u"ColorAdjust=32\r\nComm=0\r\nBaud=4\r\nScrWidth=256\r\nScrHeigth=64\r\n"
                                     u"actnum=1\r\n"
                                     u"[Scr1j1]\r\nname=节目1\r\n";

} // namespace

// The order of calls matters: the folder's creation leaves a project with scrnum 0, and writing
// the default screen then raises it to 1 in the same file.
TEST(ProjectStore, FirstStartFilesAreWrittenByteForByte)
{
    TempDir dir;
    IniFile pathIni(dir.file(u"path.ini"_s));
    const QString folder = dir.file(u"Project"_s);

    auto ini = ProjectStore::createProjectFolder(folder, pathIni);
    ASSERT_TRUE(ini);
    EXPECT_EQ(readBytes(dir.file(u"Project/Project.ini"_s)), QByteArray("[scrnum]\r\nscrnum=0\r\n"));
    ProjectStore::writeDefaultScreen(*ini, 1, u"屏幕1"_s, u"节目1"_s);

    EXPECT_EQ(readBytes(dir.file(u"Project/Project.ini"_s)), gbk(QString::fromUtf16(FirstStartProject)));
    // path.ini stores the path with the platform's own separators, so the expected text has to be
    // converted in the same way.
    const QString projectFile = QDir::toNativeSeparators(folder + u"/Project.ini"_s);
    EXPECT_EQ(readBytes(dir.file(u"path.ini"_s)),
              gbk(u"[Path]\r\npath="_s + projectFile + u"\r\n[PID]\r\nSucce=\r\n"_s));
    for (const QString &sub : {u"Image"_s, u"Image/Clock"_s, u"File"_s})
        EXPECT_TRUE(QFileInfo(folder + u'/' + sub).isDir()) << sub.toStdString();
    EXPECT_EQ(ini->fileName(), projectFile);
}

TEST(ProjectStore, AFolderThatCannotBeMadeChangesNothing)
{
    TempDir dir;
    // A plain file in place of the parent folder makes creation fail without depending on access
    // rights.
    dir.write(u"blocker"_s, "a file where the folder should go");
    dir.write(u"path.ini"_s, "[Path]\r\npath=/old/Project.ini\r\n");
    IniFile pathIni(dir.file(u"path.ini"_s));
    const QString folder = dir.file(u"blocker/Project"_s);
    try {
        ProjectStore::createProjectFolder(folder, pathIni);
        // Reached only if nothing was thrown; without it a silent success would pass the test.
        FAIL() << "no error raised";
    } catch (const CreateDirError &e) {
        EXPECT_EQ(e.message(), u"Cannot   create "_s + folder + u" directory."_s);
    }
    // The old path must survive, so path.ini may be changed only once the folder exists. Otherwise
    // a failed attempt would lose track of the previous project.
    EXPECT_EQ(readBytes(dir.file(u"path.ini"_s)), QByteArray("[Path]\r\npath=/old/Project.ini\r\n"));
}

TEST(ProjectStore, ProjectNameIsTheFoldersLastComponent)
{
    // The name comes from the folder that holds the file, not from the file, whose name is the
    // same in each project here.
    EXPECT_EQ(ProjectStore::projectNameOf(u"/home/u/工程/展厅/Project.ini"_s), u"展厅"_s);
    EXPECT_EQ(ProjectStore::projectNameOf(u"/data/Project/Project.ini"_s), u"Project"_s);
    // A trailing slash on the folder must not be doubled.
    EXPECT_EQ(ProjectStore::projectFileOf(u"/data/x/"_s), QDir::toNativeSeparators(u"/data/x/Project.ini"_s));
}

TEST(ProjectStore, SaveAsCopiesTheWayTheShellDoes)
{
    TempDir dir;
    dir.write(u"src/Project.ini"_s, "[scrnum]\r\nscrnum=0\r\n");
    dir.write(u"src/File/字幕111.rtf"_s, "{\\rtf1 x}");
    dir.write(u"src/Project.ini.k3J9xQ"_s, "[scrnum]\r\n"); // left by an interrupted write
    // An empty folder, to show that folders are copied even when they hold no files.
    QDir().mkpath(dir.file(u"src/Image/Clock"_s));
    const QString source = dir.file(u"src"_s);

    // A new name becomes the copy.
    ASSERT_TRUE(ProjectStore::copyProjectFolder(source, dir.file(u"copy"_s)));
    EXPECT_EQ(readBytes(dir.file(u"copy/Project.ini"_s)), QByteArray("[scrnum]\r\nscrnum=0\r\n"));
    EXPECT_EQ(readBytes(dir.file(u"copy/File/字幕111.rtf"_s)), QByteArray("{\\rtf1 x}"));
    EXPECT_TRUE(QFileInfo(dir.file(u"copy/Image/Clock"_s)).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"copy/Project.ini.k3J9xQ"_s))); // never carried along

    // An existing folder receives the project folder inside it; files there are overwritten.
    dir.write(u"existing/src/Project.ini"_s, "stale");
    // The same call gives a different layout when the target exists: the files land in
    // existing/src, not directly in existing.
    ASSERT_TRUE(ProjectStore::copyProjectFolder(source, dir.file(u"existing"_s)));
    EXPECT_EQ(readBytes(dir.file(u"existing/src/Project.ini"_s)), QByteArray("[scrnum]\r\nscrnum=0\r\n"));

    // Failures are results.
    EXPECT_FALSE(ProjectStore::copyProjectFolder(source, source));
    // A target inside the source would make the copy feed on itself. It is refused before the
    // folder is made, as the next check shows.
    EXPECT_FALSE(ProjectStore::copyProjectFolder(source, dir.file(u"src/File/inner"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"src/File/inner"_s)));
    EXPECT_FALSE(ProjectStore::copyProjectFolder(dir.file(u"missing"_s), dir.file(u"copy2"_s)));
    EXPECT_FALSE(ProjectStore::copyProjectFolder(QString(), dir.file(u"copy3"_s)));
    dir.write(u"afile"_s, "x");
    // The target exists but is a file, so it can neither become the copy nor receive it.
    EXPECT_FALSE(ProjectStore::copyProjectFolder(source, dir.file(u"afile"_s)));
}

TEST(NewScreen, AddScreenWritesTheDialogsValuesAndTheBorder)
{
    TempDir dir;
    const QString path = dir.write(u"Project.ini"_s, "[scrnum]\r\nscrnum=2\r\n");
    IniFile ini(path);
    NewScreen::Settings settings;
    settings.sendMode = 1;
    // The dialog's index is zero-based while the stored address starts at 1, so 4 is written as
    // CardAddress=5. The baud index below is stored unchanged.
    settings.cardAddressIndex = 4;
    settings.colorAdjust = 40;
    settings.baudIndex = 2;
    settings.ip = u"10.0.0.7"_s;
    settings.borderWidth = 8;
    settings.borderHeight = 4;
    // The doubled backslash is C++ escaping; the file holds a single one.
    settings.borderPath = u"liushui\\zsj"_s;
    // Writing screen 3 also raises scrnum from 2 to 3, so the number passed should be the next
    // free one.
    NewScreen::write(ini, 3, u"屏幕3"_s, u"节目1"_s, settings);
    // Port, screen size, play, speed and direction are not set above, so their values here pin the
    // defaults. The border keys belong to the first program's section, not the screen's.
    EXPECT_EQ(readBytes(path),
              gbk(u"[scrnum]\r\nscrnum=3\r\n"
                  u"[Scr3]\r\nname=屏幕3\r\nCommunicate=1\r\nDalyTime=3\r\nCardAddress=5\r\nColorAdjust=40\r\n"
                  u"Comm=0\r\nBaud=2\r\nIP=10.0.0.7\r\nPort=5050\r\nScrWidth=256\r\nScrHeigth=64\r\nactnum=1\r\n"
                  u"[Scr3j1]\r\nname=节目1\r\ndisplay=1\r\nplay=12\r\nspeed=4\r\nlswidth=8\r\nlsheigth=4\r\n"
                  u"fangxiang=1\r\nlspath=liushui\\zsj\r\n"_s));
}
