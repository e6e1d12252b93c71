#pragma once
// The font names that the font lists of the frames and editors offer: the installed families and
// the Windows face names of the alias table, so that a project written on Windows ("宋体",
// "黑体") finds its font in the list and a user can choose those names too.

#include <QStringList>

namespace FontList {

// The Windows names of the alias table first, in table order, then the installed families sorted
// without regard to case; each name once.
// Asked of the font database once a run.
QStringList families();

} // namespace FontList
