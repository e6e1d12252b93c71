#pragma once
// Relative paths stored in INI values keep the Windows form ("liushui\\x"). They are read with
// "\" as a separator and, when the exact name does not exist, a case-insensitive match.

#include <QString>

namespace Paths {

// Joins base with a stored relative path and finds the real file (case-insensitive fallback).
// Returns the joined path even when nothing exists there.
QString resolve(const QString &base, const QString &stored);

// True when name is a bare file name: not empty, no separator, not "." or "..".
bool isBareFileName(const QString &name);

// Folder part with a trailing "/" (the native form of "folder ending in a backslash").
QString folderOf(const QString &filePath);

} // namespace Paths
