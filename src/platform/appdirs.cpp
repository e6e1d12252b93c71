/*
 * Resolves the folders once, in the constructor, and afterwards only joins relative paths to them.
 * A probe file decides whether the program folder doubles as the writable one; otherwise the
 * seeded files are copied to a user folder. One process-wide instance sits behind current() and
 * setCurrent().
 */
#include "platform/appdirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString clean(const QString &path)
{
    // Made absolute here, so a later change of working directory does not move the folders.
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// A folder is writable when a file can really be created in it (permission bits alone do not
// tell, for root or on read-only mounts).
bool canWriteIn(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    // The probe is deleted again when it goes out of scope.
    QTemporaryFile probe(dir + u"/.quorvaline-write-probe-XXXXXX"_s);
    return probe.open();
}

// Existing target files are kept, so settings the user changed survive later starts.
void copyTree(const QString &from, const QString &to)
{
    const QFileInfo fi(from);
    if (fi.isDir()) {
        QDir().mkpath(to);
        // Without NoDotAndDotDot the recursion would re-enter the same folder and its parent.
        const QStringList entries = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &e : entries)
            copyTree(from + u'/' + e, to + u'/' + e);
    } else if (fi.isFile() && !QFileInfo::exists(to)) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
}

std::optional<AppDirs> &currentDirs()
{
    static std::optional<AppDirs> dirs;
    return dirs;
}

} // namespace

AppDirs::AppDirs(QString programDir, QString userDataDir, QString scratchDir) : m_program(clean(programDir))
{
    if (canWriteIn(m_program)) {
        // The identical string is what makes programIsWritable() true.
        m_writable = m_program;
    } else {
        if (userDataDir.isEmpty())
            userDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quorvaline"_s;
        m_writable = clean(userDataDir);
        QDir().mkpath(m_writable);
        for (const QString &rel : seededFiles())
            copyTree(m_program + u'/' + rel, m_writable + u'/' + rel);
    }
    if (scratchDir.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // RuntimeLocation can be empty on some systems.
        if (base.isEmpty())
            base = QDir::tempPath();
        scratchDir = base + u"/quorvaline-scratch"_s;
    }
    m_scratch = clean(scratchDir);
    QDir().mkpath(m_scratch);
}

QString AppDirs::programFile(const QString &relative) const
{
    return m_program + u'/' + relative;
}

QString AppDirs::writableFile(const QString &relative) const
{
    return m_writable + u'/' + relative;
}

const QStringList &AppDirs::seededFiles()
{
    static const QStringList files{u"path.ini"_s, u"Configuration Files/Config.ini"_s, u"Scan.ini"_s};
    return files;
}

const AppDirs &AppDirs::current()
{
    auto &dirs = currentDirs();
    // Without an earlier setCurrent(), the working directory counts as the program folder.
    if (!dirs)
        dirs.emplace(QDir::currentPath());
    return *dirs;
}

void AppDirs::setCurrent(const AppDirs &dirs)
{
    // References handed out by current() see the new folders too.
    currentDirs() = dirs;
}
