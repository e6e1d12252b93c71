#pragma once
// Windows font names ("宋体", "MS Sans Serif", ...) as stored in rich text, table files and
// font records, mapped to a font installed on this machine. One table for the whole program,
// so data making, preview and the editors draw with the same face.

#include <QString>
#include <QStringList>

namespace FontAlias {

// The installed family that stands in for a Windows face name. Names without an entry that are
// installed themselves are used as they are; anything else gets the substitute face.
QString family(const QString &windowsName);

// The face used for names that are neither in the table nor installed.
QString substitute();

} // namespace FontAlias

namespace FontAlias {

// The Windows face names of the alias table, in table order; font lists offer them beside the
// installed families so that a stored "宋体" finds its entry.
QStringList windowsNames();

} // namespace FontAlias
