/*
 * Makes, names, checks and copies project folders, each holding its project as an ini file. For a
 * new project, createProjectFolder makes the folders, writes a screen counter of 0, points the
 * path file at the result and returns the open ini, which writeDefaultScreen can then fill.
 * openRefusal judges a file before it is opened as a project. copyProjectFolder settles the real
 * target and rules out a copy into itself before the recursive copyTree starts. Nothing is kept
 * between calls: the state is in the ini files and on disk.
 */
#include "model/projectstore.h"

#include "model/projectfile.h"
#include "platform/appdirs.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace ProjectStore {

QString projectNameOf(const QString &projectFile)
{
    // On Windows "C:\Work\Sign\Project.ini" gives the folder "C:/Work/Sign" and the name "Sign".
    const QString folder = QFileInfo(QDir::fromNativeSeparators(projectFile)).path();
    return QFileInfo(folder).fileName();
}

QString projectFileOf(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    // "D:/Sign//" becomes "D:/Sign", so that a single separator stands before the file name.
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return QDir::toNativeSeparators(f + u'/' + ProjectFile::FileName);
}

void pointPathFileAt(IniFile &pathIni, const QString &projectFile)
{
    // One batch writes the path and the emptied "Succe" together.
    IniFile::Batch batch(pathIni);
    pathIni.writeString(u"Path"_s, u"path"_s, projectFile);
    pathIni.writeString(u"PID"_s, u"Succe"_s, QString());
    batch.end();
}

QString openRefusal(const QString &path, const AppDirs &dirs)
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    // The folders that hold the program's settings: the program's own and its writable folder,
    // with their language, configuration and update folders.
    const QString folder = file.canonicalPath();
    for (const QString &base : {dirs.program(), dirs.writable()}) {
        // The empty entry stands for the base folder itself. Only the file's immediate folder is
        // compared, so a project in some deeper subfolder is not refused here.
        for (const QString &sub :
             {QString(), u"Configuration Files"_s, u"Language"_s, u"OnlineUpdate"_s, u"Update"_s}) {
            const QString settings = QFileInfo(sub.isEmpty() ? base : base + u'/' + sub).canonicalFilePath();
            // canonicalFilePath is empty for a folder that does not exist. Without the first test,
            // a missing settings folder would match a file whose own folder is missing too.
            if (!settings.isEmpty() && settings == folder)
                return u"“%1”是本程序的设置文件，不是工程文件！"_s.arg(shown);
        }
    }
    const IniFile ini(path);
    // The key only has to exist. Its value is not judged, so a new project with a counter of 0
    // passes.
    if (!ini.readSections().isEmpty() && !ini.valueExists(ProjectSections::ScrNum, ProjectKeys::ScrNum))
        return u"“%1”不是工程文件！"_s.arg(shown);
    return {};
}

std::unique_ptr<IniFile> createProjectFolder(const QString &folder, IniFile &pathIni)
{
    // mkpath also succeeds for a folder that is already there, so an existing one is reused and
    // its counter is set to 0 below.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw CreateDirError(folder);
    QDir dir(folder);
    dir.mkpath(ImageFolder);
    dir.mkpath(ClockFolder);
    dir.mkpath(FileFolder);

    const QString file = projectFileOf(folder);
    // The project file first: when it cannot be written the path file keeps naming the old one.
    auto ini = std::make_unique<IniFile>(file);
    ini->writeInteger(ProjectSections::ScrNum, ProjectKeys::ScrNum, 0);
    pointPathFileAt(pathIni, file);
    return ini;
}

// s becomes the screen count as well as the number of the screen written, so it has to be the last
// screen: a smaller s would hide the later ones from readers that loop up to the counter.
void writeDefaultScreen(IniFile &ini, int s, const QString &screenName, const QString &programName)
{
    IniFile::Batch batch(ini);
    const QString scr = ScrSection(s);
    ini.writeInteger(ProjectSections::ScrNum, ProjectKeys::ScrNum, s);
    ini.writeString(scr, ProjectKeys::Name, screenName);
    ini.writeInteger(scr, ProjectKeys::Communicate, 0);
    ini.writeInteger(scr, ProjectKeys::DalyTime, 3);
    ini.writeInteger(scr, ProjectKeys::CardAddress, 1);
    ini.writeInteger(scr, ProjectKeys::ColorAdjust, 32);
    ini.writeInteger(scr, ProjectKeys::Comm, 0);
    ini.writeInteger(scr, ProjectKeys::Baud, 4);
    ini.writeInteger(scr, ProjectKeys::ScrWidth, 256);
    ini.writeInteger(scr, ProjectKeys::ScrHeigth, 64);
    // This count matches the one program section named just below.
    ini.writeInteger(scr, ProjectKeys::ActNum, 1);
    ini.writeString(ActSection(s, 1), ProjectKeys::Name, programName);
    batch.end();
}

// Copies what is inside from into to, calling itself for subfolders. A failed entry does not stop
// the rest; it only turns the result false.
static bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    // Hidden and system entries are listed only on request; without these flags they would be left
    // out while the result still said true.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + u'/' + info.fileName();
        if (info.isSymLink() || IniFile::isTemporaryCopy(info.fileName())) {
            // A project folder holds plain files; links are not followed out of it, and a
            // temporary left by an interrupted write is no part of the project.
            continue;
        } else if (info.isDir()) {
            // The call stands left of && so that it runs even after an earlier failure.
            ok = copyTree(info.filePath(), target) && ok;
        } else {
            // QFile::copy refuses to overwrite, so an existing target has to go first.
            if (QFileInfo::exists(target))
                QFile::remove(target);
            ok = QFile::copy(info.filePath(), target) && ok;
        }
    }
    return ok;
}

bool copyProjectFolder(const QString &source, const QString &destination)
{
    const QFileInfo src(source);
    if (source.isEmpty() || destination.isEmpty() || !src.isDir())
        return false;
    const QFileInfo dest(destination);
    QString target = dest.absoluteFilePath();
    if (dest.exists()) {
        if (!dest.isDir())
            return false;
        // Copying "D:/Jobs/Sign" to an existing "E:/Backup" gives "E:/Backup/Sign"; if "E:/Backup"
        // does not exist, it becomes the copy itself.
        target = QDir(dest.absoluteFilePath()).filePath(src.fileName());
    }
    // Copying a folder into itself would never end.
    const QString from = QDir::cleanPath(src.canonicalFilePath()) + u'/';
    QString probe = QDir::cleanPath(target);
    // A target that does not exist has no canonical path, so its nearest existing parent is tested
    // instead. A root is its own path, which ends the loop.
    while (!QFileInfo::exists(probe) && probe != QFileInfo(probe).path())
        probe = QFileInfo(probe).path();
    // The closing slash makes the prefix test compare whole names: "D:/Jobs/Sign2/" does not start
    // with "D:/Jobs/Sign/".
    const QString existing = QFileInfo(probe).canonicalFilePath() + u'/';
    if (existing.startsWith(from))
        return false;
    return copyTree(src.canonicalFilePath(), target);
}

} // namespace ProjectStore
