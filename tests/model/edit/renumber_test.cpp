// Deleting screens, programs and areas with renumbering: the project file, title and page files,
// layer lines and area images, and the faults mended on the way.

#include "model/projectedit.h"
#include "model/projectfile.h"
#include "model/projecttree.h"
#include "model/renumber.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;
using ProjectEdit::titleFileName;

namespace {

QString num(int n)
{
    return QString::number(n);
}

// Screens x programs x areas; area 1 a title with its file, area 2 a text area with two pages and
// their files, area 3 a time area. Each title file holds the name of the area it was made for.
struct Project {
    TempDir dir;
    IniFile ini{dir.file(u"Project.ini"_s)};
    QStringList lines;

    explicit Project(int screens, int programs = 3, int areas = 3)
    {
        IniFile::Batch batch(ini);
        ini.writeInteger(u"scrnum"_s, u"scrnum"_s, screens);
        for (int s = 1; s <= screens; ++s) {
            ini.writeString(ScrSection(s), u"name"_s, u"S"_s + num(s));
            ini.writeInteger(ScrSection(s), u"actnum"_s, programs);
            ini.writeInteger(ScrScanSection(s), u"Split"_s, s);
            for (int p = 1; p <= programs; ++p) {
                ini.writeString(ActSection(s, p), u"name"_s, u"S%1P%2"_s.arg(s).arg(p));
                ini.writeInteger(ActSection(s, p), u"Dnum"_s, areas);
                QStringList line;
                for (int a = areas; a >= 1; --a)
                    line.append(num(a));
                lines.append(line.join(u','));
                for (int a = 1; a <= areas; ++a) {
                    const QString area = AreaSection(s, p, a);
                    const QString tag = u"S%1P%2A%3"_s.arg(s).arg(p).arg(a);
                    ini.writeString(area, u"name"_s, tag);
                    const int type = a % 3 == 1 ? TitleArea : a % 3 == 2 ? TextArea : TimeArea;
                    ini.writeInteger(area, u"type"_s, type);
                    if (type == TitleArea) {
                        ini.writeString(area, u"dir"_s, titleFileName(s, p, a));
                        dir.write(u"File/"_s + titleFileName(s, p, a), tag.toUtf8());
                    } else if (type == TextArea) {
                        ini.writeInteger(area, u"Nnum"_s, 2);
                        for (int k = 1; k <= 2; ++k) {
                            const QString file = u"page_"_s + tag + u"_"_s + num(k) + u".rtf"_s;
                            ini.writeInteger(PageSection(s, p, a, k), u"type"_s, 2);
                            ini.writeString(PageSection(s, p, a, k), u"dir"_s, file);
                            dir.write(u"File/"_s + file, tag.toUtf8());
                        }
                    }
                }
            }
        }
        batch.end();
    }

    QString fileText(const QString &name) const { return QString::fromUtf8(readBytes(dir.file(u"File/"_s + name))); }
    QStringList files() const { return QDir(dir.file(u"File"_s)).entryList(QDir::Files, QDir::Name); }
};

// The tree on screen: names only, deleted alongside the file.
using Tree = QList<QList<QStringList>>; // screens -> programs -> area names

Tree treeOf(const IniFile &ini)
{
    Tree tree;
    const ProjectTree read = ProjectTree::read(ini);
    for (const auto &screen : read.screens) {
        QList<QStringList> programs;
        for (const auto &program : screen.programs) {
            QStringList areas{program.name};
            for (const auto &area : program.areas)
                areas.append(area.name);
            programs.append(areas);
        }
        tree.append(programs);
    }
    return tree;
}

} // namespace

TEST(Renumber, DeletingAnAreaMovesTheLaterAreasTheirFilesImagesAndLine)
{
    Project project(1, 1, 4); // areas: title, text, time, title
    project.lines = {u"3,2,4,1"_s};
    const Renumber::Result result = Renumber::deleteArea(project.ini, project.lines, project.dir.path(), 1, 1, 2);
    ASSERT_TRUE(result.done);
    EXPECT_EQ(project.lines, QStringList({u"2,3,1"_s}));
    EXPECT_EQ(result.freedImages, QStringList({u"Scr1j1t2"_s}));
    EXPECT_EQ(result.renamedImages,
              (QList<QPair<QString, QString>>{{u"Scr1j1t3"_s, u"Scr1j1t2"_s}, {u"Scr1j1t4"_s, u"Scr1j1t3"_s}}));
    const QString golden = uR"([scrnum]
scrnum=1
[Scr1]
name=S1
actnum=1
[Scan1]
Split=1
[Scr1j1]
name=S1P1
Dnum=3
[Scr1j1t1]
name=S1P1A1
type=5
dir=字幕111.rtf
[Scr1j1t2]
name=S1P1A3
type=6
[Scr1j1t3]
name=S1P1A4
type=5
dir=字幕113.rtf
)"_s;
    QString expected = golden;
    expected.replace(u"\n"_s, u"\r\n"_s);
    EXPECT_EQ(Gbk::decode(readBytes(project.ini.fileName())), expected);
    // The deleted area's pages are gone; the title of the old area 4 now bears area 3's name.
    EXPECT_EQ(project.files(), QStringList({u"字幕111.rtf"_s, u"字幕113.rtf"_s}));
    EXPECT_EQ(project.fileText(u"字幕113.rtf"_s), u"S1P1A4"_s);
}

TEST(Renumber, DeletingAProgramRenamesTheTitleFilesOfTheLaterPrograms)
{
    Project project(1, 3, 1);
    project.lines = {u"1"_s, u"1"_s, u"1"_s};
    project.lines[2] = u"x"_s; // the lines of the other programs keep their content
    const Renumber::Result result = Renumber::deleteProgram(project.ini, project.lines, project.dir.path(), 1, 1);
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.freedImages, QStringList({u"Scr1j1t1"_s}));
    EXPECT_EQ(project.lines, QStringList({u"1"_s, u"x"_s}));
    EXPECT_EQ(project.ini.readInteger(u"Scr1"_s, u"actnum"_s, 0), 2);
    EXPECT_EQ(project.ini.readString(u"Scr1j1"_s, u"name"_s, {}), u"S1P2"_s); // names are not renumbered
    EXPECT_EQ(project.ini.readString(u"Scr1j2t1"_s, u"dir"_s, {}), u"字幕121.rtf"_s);
    EXPECT_FALSE(project.ini.sectionExists(u"Scr1j3"_s));
    EXPECT_EQ(project.files(), QStringList({u"字幕111.rtf"_s, u"字幕121.rtf"_s}));
    EXPECT_EQ(project.fileText(u"字幕111.rtf"_s), u"S1P2A1"_s);
    EXPECT_EQ(project.fileText(u"字幕121.rtf"_s), u"S1P3A1"_s);
}

TEST(Renumber, DeletingAScreenMovesEverythingBehindItTheScanSectionsIncluded)
{
    Project project(3);
    const QStringList lines = project.lines;
    const Renumber::Result result = Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 1);
    ASSERT_TRUE(result.done);
    EXPECT_TRUE(result.freedImages.isEmpty());
    EXPECT_EQ(project.lines, lines.mid(3));
    EXPECT_EQ(project.ini.readInteger(u"scrnum"_s, u"scrnum"_s, 0), 2);
    EXPECT_EQ(project.ini.readString(u"Scr1"_s, u"name"_s, {}), u"S2"_s);
    EXPECT_EQ(project.ini.readString(u"Scr2j3t2n2"_s, u"dir"_s, {}), u"page_S3P3A2_2.rtf"_s);
    EXPECT_FALSE(project.ini.sectionExists(u"Scr3"_s));
    EXPECT_FALSE(project.ini.sectionExists(u"Scr3j1t2n1"_s));
    EXPECT_EQ(project.ini.readInteger(u"Scan1"_s, u"Split"_s, 0), 2);
    EXPECT_EQ(project.ini.readInteger(u"Scan2"_s, u"Split"_s, 0), 3);
    EXPECT_FALSE(project.ini.sectionExists(u"Scan3"_s));
    EXPECT_EQ(project.fileText(u"字幕111.rtf"_s), u"S2P1A1"_s);
    EXPECT_EQ(project.fileText(u"字幕231.rtf"_s), u"S3P3A1"_s);
    EXPECT_FALSE(QFile::exists(project.dir.file(u"File/字幕331.rtf"_s)));
    EXPECT_FALSE(QFile::exists(project.dir.file(u"File/page_S1P1A2_1.rtf"_s)));
    EXPECT_EQ(project.files().size(), 2 * 3 * 3);

    // Deleting the last screen takes its scan section too.
    Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 2);
    EXPECT_FALSE(project.ini.sectionExists(u"Scan2"_s));
}

// The whole file after a screen in the middle goes: the screen behind it moves to the end of the
// file under its new numbers, sections, keys and their order otherwise as they were.
TEST(Renumber, DeletingAScreenWritesTheFileGolden)
{
    Project project(3, 1, 2);
    project.ini.writeInteger(u"groupnum"_s, u"groupnum"_s, 1);
    project.ini.writeString(u"group1"_s, u"name"_s, u"G"_s);
    project.ini.writeInteger(u"group1"_s, u"gnum"_s, 2);
    project.ini.writeInteger(u"group1"_s, u"g1s1"_s, 1);
    project.ini.writeInteger(u"group1"_s, u"g1s2"_s, 3);
    ASSERT_TRUE(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 2).done);
    const QString golden = uR"([scrnum]
scrnum=2
[Scr1]
name=S1
actnum=1
[Scan1]
Split=1
[Scr1j1]
name=S1P1
Dnum=2
[Scr1j1t1]
name=S1P1A1
type=5
dir=字幕111.rtf
[Scr1j1t2]
name=S1P1A2
type=2
Nnum=2
[Scr1j1t2n1]
type=2
dir=page_S1P1A2_1.rtf
[Scr1j1t2n2]
type=2
dir=page_S1P1A2_2.rtf
[groupnum]
groupnum=1
[Scr2]
name=S3
actnum=1
[Scan2]
Split=3
[Scr2j1]
name=S3P1
Dnum=2
[Scr2j1t1]
name=S3P1A1
type=5
dir=字幕211.rtf
[Scr2j1t2]
name=S3P1A2
type=2
Nnum=2
[Scr2j1t2n1]
type=2
dir=page_S3P1A2_1.rtf
[Scr2j1t2n2]
type=2
dir=page_S3P1A2_2.rtf
[group1]
name=G
gnum=2
g1s1=1
g1s2=2
)"_s;
    QString expected = golden;
    expected.replace(u"\n"_s, u"\r\n"_s);
    EXPECT_EQ(Gbk::decode(readBytes(project.ini.fileName())), expected);
    EXPECT_EQ(project.files(), QStringList({u"page_S1P1A2_1.rtf"_s, u"page_S1P1A2_2.rtf"_s, u"page_S3P1A2_1.rtf"_s,
                                            u"page_S3P1A2_2.rtf"_s, u"字幕111.rtf"_s, u"字幕211.rtf"_s}));
    EXPECT_EQ(project.fileText(u"字幕211.rtf"_s), u"S3P1A1"_s);
}

// The project file is written once a deletion, its title files' new names included (each write
// puts a whole new file in place: counted as files moved onto its name); a title file that cannot
// take its new name keeps its "dir" without a second write.
TEST(Renumber, ADeletionWritesTheProjectFileOnce)
{
    const auto writesDuring = [](Project &project, const std::function<void()> &deletion) {
        const int fd = inotify_init1(IN_NONBLOCK);
        EXPECT_GE(fd, 0);
        inotify_add_watch(fd, QFile::encodeName(project.dir.path()).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
        deletion();
        int writes = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0 && QString::fromUtf8(event->name) == u"Project.ini"_s)
                    ++writes;
                at += sizeof(inotify_event) + event->len;
            }
        close(fd);
        return writes;
    };
    Project screens(3);
    EXPECT_EQ(writesDuring(
                  screens,
                  [&] { ASSERT_TRUE(Renumber::deleteScreen(screens.ini, screens.lines, screens.dir.path(), 1).done); }),
              1);
    EXPECT_EQ(screens.ini.readString(u"Scr1j1t1"_s, u"dir"_s, {}), titleFileName(1, 1, 1));
    EXPECT_EQ(screens.fileText(titleFileName(1, 1, 1)), u"S2P1A1"_s);

    Project areas(1, 1, 4);
    areas.lines = {u"4,3,2,1"_s};
    areas.dir.write(u"File/"_s + titleFileName(1, 1, 3), "stray"); // where area 4's title would go
    EXPECT_EQ(
        writesDuring(
            areas, [&] { ASSERT_TRUE(Renumber::deleteArea(areas.ini, areas.lines, areas.dir.path(), 1, 1, 2).done); }),
        1);
    EXPECT_EQ(areas.ini.readString(u"Scr1j1t3"_s, u"dir"_s, {}), titleFileName(1, 1, 4));
    EXPECT_EQ(areas.fileText(titleFileName(1, 1, 4)), u"S1P1A4"_s);
    EXPECT_EQ(areas.fileText(titleFileName(1, 1, 3)), u"stray"_s);
}

// The screen groups follow a deleted screen: it leaves its group, the later members take their new
// numbers and move up; a group it was not in, or a member that names no screen, stays as it was.
TEST(Renumber, DeletingAScreenRenumbersTheGroupMembersAndDropsOnlyItsOwn)
{
    Project project(4, 1, 1);
    const QString groups = u"[groupnum]\r\ngroupnum=4\r\n"
                           "[group1]\r\nname=A\r\ng1s1=4\r\ngnum=3\r\ng1s2=2\r\ng1s3=1\r\n"
                           "[group2]\r\nname=B\r\ng2s1=2\r\ngnum=1\r\n"
                           "[group3]\r\nname=C\r\ng3s1=1\r\ngnum=1\r\nextra=2\r\n"
                           "[group4]\r\nname=D\r\ng4s1=abc\r\ng4s2=3\r\ngnum=2\r\ng4s3=4\r\n"_s;
    {
        QFile file(project.ini.fileName());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(Gbk::encode(groups));
    }
    ASSERT_TRUE(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 2).done);
    const auto values = [&](int g) { return project.ini.readSectionValues(GroupSection(g)); };
    EXPECT_EQ(project.ini.readInteger(u"groupnum"_s, u"groupnum"_s, 0), 4);
    EXPECT_EQ(values(1), QStringList({u"name=A"_s, u"g1s1=3"_s, u"gnum=2"_s, u"g1s2=1"_s}));
    EXPECT_EQ(values(2), QStringList({u"name=B"_s, u"gnum=0"_s}));
    EXPECT_EQ(values(3), QStringList({u"name=C"_s, u"g3s1=1"_s, u"gnum=1"_s, u"extra=2"_s}));
    // "g4s3" lies beyond the group's count: not a member, kept as it stands.
    EXPECT_EQ(values(4), QStringList({u"name=D"_s, u"g4s1=abc"_s, u"g4s2=2"_s, u"gnum=2"_s, u"g4s3=4"_s}));

    // The last screen goes from its group too.
    ASSERT_TRUE(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 3).done);
    EXPECT_EQ(values(1), QStringList({u"name=A"_s, u"g1s1=1"_s, u"gnum=1"_s}));
}

TEST(Renumber, TheOnlyScreenAndTheOnlyProgramAreNeverDeleted)
{
    Project project(1, 1, 1);
    const QByteArray before = readBytes(project.ini.fileName());
    const QStringList lines = project.lines;
    EXPECT_FALSE(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 1).done);
    EXPECT_FALSE(Renumber::deleteProgram(project.ini, project.lines, project.dir.path(), 1, 1).done);
    EXPECT_EQ(readBytes(project.ini.fileName()), before);
    EXPECT_EQ(project.lines, lines);
    EXPECT_EQ(project.files().size(), 1);

    // The last area of a program may go.
    ASSERT_TRUE(Renumber::deleteArea(project.ini, project.lines, project.dir.path(), 1, 1, 1).done);
    EXPECT_EQ(project.ini.readInteger(u"Scr1j1"_s, u"Dnum"_s, -1), 0);
    EXPECT_EQ(project.lines, QStringList({QString()}));
    EXPECT_TRUE(project.files().isEmpty());
}

TEST(Renumber, DeletionsInAnyOrderKeepTheFileTheTreeAndTheTitleFilesInStep)
{
    for (quint32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        Project project(3);
        Tree tree = treeOf(project.ini);
        for (int step = 0; step < 10; ++step) {
            const int s = random.bounded(int(tree.size()));
            const int p = random.bounded(int(tree[s].size()));
            const int level = random.bounded(3);
            if (level == 0 && tree.size() > 1) {
                ASSERT_TRUE(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), s + 1).done);
                tree.removeAt(s);
            } else if (level == 1 && tree[s].size() > 1) {
                ASSERT_TRUE(Renumber::deleteProgram(project.ini, project.lines, project.dir.path(), s + 1, p + 1).done);
                tree[s].removeAt(p);
            } else if (level == 2 && tree[s][p].size() > 1) {
                const int a = random.bounded(int(tree[s][p].size()) - 1);
                ASSERT_TRUE(
                    Renumber::deleteArea(project.ini, project.lines, project.dir.path(), s + 1, p + 1, a + 1).done);
                tree[s][p].removeAt(a + 1);
            } else {
                continue;
            }
            ASSERT_EQ(treeOf(project.ini), tree);
            // One layer line per program, each with the area numbers 1 .. D.
            int line = 0;
            int titles = 0;
            for (int si = 0; si < tree.size(); ++si)
                for (int pi = 0; pi < tree[si].size(); ++pi, ++line) {
                    const int d = int(tree[si][pi].size()) - 1;
                    QStringList entries = project.lines.value(line).split(u',', Qt::SkipEmptyParts);
                    std::sort(entries.begin(), entries.end());
                    QStringList expected;
                    for (int a = 1; a <= d; ++a)
                        expected.append(num(a));
                    ASSERT_EQ(entries, expected);
                    // Every title area's file bears its numbers and still holds its own text.
                    for (int a = 1; a <= d; ++a) {
                        const QString area = AreaSection(si + 1, pi + 1, a);
                        if (project.ini.readInteger(area, u"type"_s, 0) != TitleArea)
                            continue;
                        ++titles;
                        const QString name = titleFileName(si + 1, pi + 1, a);
                        ASSERT_EQ(project.ini.readString(area, u"dir"_s, {}), name);
                        ASSERT_EQ(project.fileText(name), project.ini.readString(area, u"name"_s, {}));
                    }
                }
            ASSERT_EQ(line, project.lines.size());
            ASSERT_EQ(titles, project.files().filter(u"字幕"_s).size());
        }
    }
}

TEST(Renumber, ATitleFileThatCannotTakeItsNewNameKeepsItsNameAndItsDir)
{
    Project project(1, 1, 4);
    project.lines = {u"4,3,2,1"_s};
    // A stray file already holds the name area 4's title would take as area 3.
    project.dir.write(u"File/字幕113.rtf"_s, "stray");
    ASSERT_TRUE(Renumber::deleteArea(project.ini, project.lines, project.dir.path(), 1, 1, 2).done);
    EXPECT_EQ(project.ini.readString(u"Scr1j1t3"_s, u"dir"_s, {}), u"字幕114.rtf"_s);
    EXPECT_EQ(project.fileText(u"字幕114.rtf"_s), u"S1P1A4"_s);
    EXPECT_EQ(project.fileText(u"字幕113.rtf"_s), u"stray"_s);

    // A title whose file was never written takes the new name: nothing to lose.
    QFile::remove(project.dir.file(u"File/字幕114.rtf"_s));
    QFile::remove(project.dir.file(u"File/字幕113.rtf"_s));
    ASSERT_TRUE(Renumber::deleteArea(project.ini, project.lines, project.dir.path(), 1, 1, 2).done);
    EXPECT_EQ(project.ini.readString(u"Scr1j1t2"_s, u"dir"_s, {}), u"字幕112.rtf"_s);
}

TEST(Renumber, DirValuesNamingAnythingButABareFileInTheFileFolderTouchNothing)
{
    Project project(1, 2, 2);
    const QString outside = project.dir.write(u"outside.rtf"_s, "keep");
    const QString absolute = project.dir.write(u"abs.rtf"_s, "keep");
    project.dir.write(u"File/sub/x.rtf"_s, "keep");
    // Pages of the program to be deleted point outside the File folder, or at nothing.
    project.ini.writeString(u"Scr1j1t2n1"_s, u"dir"_s, u"..\\outside.rtf"_s);
    project.ini.writeString(u"Scr1j1t2n2"_s, u"dir"_s, absolute);
    // A title of a program that moves points into a subfolder; another at the folder itself.
    project.ini.writeString(u"Scr1j2t1"_s, u"dir"_s, u"sub\\x.rtf"_s);
    project.ini.writeInteger(u"Scr1j2t2"_s, u"type"_s, TitleArea);
    project.ini.writeString(u"Scr1j2t2"_s, u"dir"_s, u".."_s);
    ASSERT_TRUE(Renumber::deleteProgram(project.ini, project.lines, project.dir.path(), 1, 1).done);
    EXPECT_EQ(readBytes(outside), "keep");
    EXPECT_EQ(readBytes(absolute), "keep");
    EXPECT_EQ(readBytes(project.dir.file(u"File/sub/x.rtf"_s)), "keep");
    EXPECT_EQ(project.ini.readString(u"Scr1j1t1"_s, u"dir"_s, {}), u"sub\\x.rtf"_s);
    EXPECT_EQ(project.ini.readString(u"Scr1j1t2"_s, u"dir"_s, {}), u".."_s);
    EXPECT_TRUE(QDir(project.dir.path()).exists());
}

TEST(Renumber, AMovedSectionNeverMergesWithStaleKeysAtItsNewNumber)
{
    Project project(2, 1, 1);
    // Screen 1 counts one program, but a damaged file left a section of a second one.
    project.ini.writeString(u"Scr1j2"_s, u"name"_s, u"old"_s);
    project.ini.writeString(u"Scr1j2"_s, u"stale"_s, u"1"_s);
    project.ini.writeInteger(u"Scr2"_s, u"actnum"_s, 2);
    project.ini.writeString(u"Scr2j2"_s, u"name"_s, u"S2P2"_s);
    project.lines.append(QString());
    ASSERT_TRUE(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 1).done);
    EXPECT_EQ(project.ini.readSectionValues(u"Scr1j2"_s), QStringList({u"name=S2P2"_s}));
}

TEST(Renumber, OnAReadOnlyProjectNothingIsRemovedAndTheWriteErrorIsRaised)
{
    Project project(2);
    const QByteArray before = readBytes(project.ini.fileName());
    const QStringList lines = project.lines;
    const QStringList files = project.files();
    QFile::setPermissions(project.ini.fileName(), QFileDevice::ReadOwner);
    EXPECT_THROW(Renumber::deleteScreen(project.ini, project.lines, project.dir.path(), 1), IniWriteError);
    EXPECT_THROW(Renumber::deleteProgram(project.ini, project.lines, project.dir.path(), 1, 1), IniWriteError);
    EXPECT_THROW(Renumber::deleteArea(project.ini, project.lines, project.dir.path(), 1, 1, 1), IniWriteError);
    QFile::setPermissions(project.ini.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(project.ini.fileName()), before);
    EXPECT_EQ(project.lines, lines);
    EXPECT_EQ(project.files(), files);
    EXPECT_EQ(project.ini.readInteger(u"scrnum"_s, u"scrnum"_s, 0), 2);
}

TEST(Renumber, LineWithoutAreaLowersTheLargerEntries)
{
    EXPECT_EQ(Renumber::lineWithoutArea(u"3,2,1"_s, 2), u"2,1"_s);
    EXPECT_EQ(Renumber::lineWithoutArea(u"1,4,3,2"_s, 1), u"3,2,1"_s);
    EXPECT_EQ(Renumber::lineWithoutArea(u"1"_s, 1), QString());
    EXPECT_EQ(Renumber::lineWithoutArea(u"3,1"_s, 2), u"2,1"_s); // no entry 2: only the lowering
}

TEST(Renumber, SectionsOfEqualNamesStayFoundAfterErasingAndMoving)
{
    TempDir dir;
    const QString file = dir.write(u"Project.ini"_s, "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\n[C]\r\nk=4\r\n");
    IniFile ini(file);
    ini.eraseSection(u"A"_s); // the second [a] comes first now
    EXPECT_EQ(ini.readString(u"A"_s, u"k"_s, {}), u"3"_s);
    EXPECT_EQ(ini.readString(u"C"_s, u"k"_s, {}), u"4"_s);
    ini.renameSection(u"C"_s, u"B"_s);
    EXPECT_EQ(ini.readString(u"B"_s, u"k"_s, {}), u"4"_s);
    EXPECT_FALSE(ini.sectionExists(u"C"_s));
    EXPECT_EQ(ini.readSections(), QStringList({u"a"_s, u"B"_s}));
    ini.writeString(u"C"_s, u"k"_s, u"5"_s);
    EXPECT_EQ(readBytes(file), "[a]\r\nk=3\r\n[B]\r\nk=4\r\n[C]\r\nk=5\r\n");
}
