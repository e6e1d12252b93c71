/*
 * Loads the program's modules on demand and remembers the outcome of each under its name. A lookup
 * goes through the folders in order until one library yields a table, and failures are remembered
 * like successes. One mutex guards the folder list and the records, and it stays held while a
 * library loads, so a second thread asking meanwhile waits for the finished result.
 */
#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <map>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace Modules {

namespace {

struct Loaded {
    bool tried = false;
    const void *table = nullptr;
    QString error;
};

struct State {
    QMutex mutex;
    QStringList folders; // empty: the usual places
    std::map<std::string, Loaded> modules;
};

State &state()
{
    static State s;
    return s;
}

QStringList usualFolders()
{
    QStringList out;
    // applicationDirPath() needs the application object; before that exists, the link to the
    // running executable is followed and its last part cut off: "/opt/q/app" gives "/opt/q".
    if (QCoreApplication::instance())
        out << QCoreApplication::applicationDirPath();
    else
        out << QFileInfo(u"/proc/self/exe"_s).canonicalFilePath().section(u'/', 0, -2);
#ifdef QUOR_MODULE_DIR
    const QString built = QString::fromUtf8(QUOR_MODULE_DIR);
    if (!out.contains(built))
        out << built;
#endif
    return out;
}

Loaded find(const QStringList &where, const char *name, const char *symbol)
{
    Loaded out;
    out.tried = true;
    const QString file = u"libquor_"_s + QString::fromUtf8(name) + u".so"_s;
    for (const QString &folder : where) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the library object may go, the module stays.
        QLibrary library(path);
        // A library that fails to load does not end the search; its error is kept in case no later
        // folder succeeds.
        if (!library.load()) {
            out.error = library.errorString();
            continue;
        }
        using Entry = const void *(*)();
        const auto get = reinterpret_cast<Entry>(library.resolve(symbol));
        if (!get) {
            out.error = library.errorString();
            continue;
        }
        out.table = get();
        if (out.table) {
            out.error.clear();
            return out;
        }
    }
    // Only when no folder left a more exact error is the module reported as not found.
    if (out.error.isEmpty())
        out.error = file + u" was not found in "_s + where.join(u", "_s);
    return out;
}

} // namespace

const void *entry(const char *name, const char *symbol, QString *error)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    Loaded &m = s.modules[name];
    // A failed lookup also sets tried, so it is not repeated until setFolders() clears the
    // records.
    if (!m.tried)
        m = find(s.folders.isEmpty() ? usualFolders() : s.folders, name, symbol);
    if (error)
        *error = m.error;
    return m.table;
}

bool isLoaded(const char *name)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    const auto it = s.modules.find(name);
    return it != s.modules.end() && it->second.table;
}

QStringList folders()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.folders.isEmpty() ? usualFolders() : s.folders;
}

void setFolders(const QStringList &folders)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.folders = folders;
    s.modules.clear();
}

} // namespace Modules
