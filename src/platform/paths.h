#pragma once
// Relative paths stored in INI values keep the Windows form ("liushui\\x"). They are read with
// "\" as a separator and, when the exact name does not exist, a case-insensitive match.

#include <QMultiHash>
#include <QString>

namespace Paths {

// Joins base with a stored relative path and finds the real file (case-insensitive fallback).
// Returns the joined path even when nothing exists there.
QString resolve(const QString &base, const QString &stored);

// True when name is a bare file name: not empty, no separator, not "." or "..".
bool isBareFileName(const QString &name);

// One folder whose bare file names are resolved many times in a row (a deletion removes and
// renames hundreds of files in the project's "File" folder): the folder is listed once, at the
// first name that is not there exactly, instead of once per such name. Files removed and renamed
// through it keep the listing true; changes made around it are not seen.
class Folder {
public:
    explicit Folder(QString path);
    // resolve(path, name) for a bare name.
    QString resolve(const QString &name);
    // Removes the file `name` resolves to.
    bool remove(const QString &name);
    // Renames the file at path `from` (inside this folder) to the bare name `to`; never replaces
    // an existing file.
    bool rename(const QString &from, const QString &to);

    // The listing alone (made at the first call; no look at the disk per name), to plan a series
    // of removals and renames before any is carried out:
    // the entry a bare name resolves to (the name itself when listed, else the smallest listed
    // name that matches it without regard to case), empty when none;
    QString entry(const QString &name);
    // whether exactly this name is listed;
    bool holds(const QString &name);
    // the listing as removing the entry, or renaming it to `to`, leaves it (no file is touched).
    void forget(const QString &entry);
    void move(const QString &entry, const QString &to);

private:
    void list();
    QString m_path;
    bool m_listed = false;
    QMultiHash<QString, QString> m_names; // case-folded name -> entry
};

// Folder part with a trailing "/" (the native form of "folder ending in a backslash").
QString folderOf(const QString &filePath);

} // namespace Paths
