#pragma once
// The program's own modules: the parts that need large libraries only some commands use (the AVI
// decoder, the FTP client) are kept in small libraries beside the executable ("libquor_<name>.so")
// and loaded the first time they are needed, so that starting the program never loads those
// libraries. A module that is missing or cannot be loaded is reported as absent; its callers then
// act as they do when a clip cannot be read or a server cannot be reached.

#include <QString>
#include <QStringList>

namespace Modules {

// The table of functions module `name` hands out from its entry point `symbol`, loaded on the
// first call (from any thread); null when the module is missing or lacks the entry point, and
// `error` (when given) then says why. A module once loaded stays loaded.
const void *entry(const char *name, const char *symbol, QString *error = nullptr);

template <class Table> const Table *load(const char *name, const char *symbol, QString *error = nullptr)
{
    return static_cast<const Table *>(entry(name, symbol, error));
}

// Whether module `name` has been loaded.
bool isLoaded(const char *name);

// Where modules are looked for, in order: the executable's folder, then the program folder of the
// build that made this program (so tests and benchmarks run from the build tree find them).
QStringList folders();

// Makes modules be looked for only in `folders` (empty: where they are normally looked for), and
// forgets which were found, so the next use looks again. For tests.
void setFolders(const QStringList &folders);

} // namespace Modules
