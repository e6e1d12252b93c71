#pragma once
// The card-type table ("Setting.ini"): text lines of a card type code, "-" and a value, where the
// value may itself hold "-". The main program finds its controller code files through it, the
// update program the stem of its main-code file.

#include <QString>
#include <QStringList>
#include <optional>

namespace CardTypeTable {

// The lines of the table file (GBK), without line ends; empty when the file cannot be read.
QStringList readLines(const QString &path);

// The value of the first line, in file order, whose part before its first "-" equals `type`
// exactly (case counts). A line without "-" has an empty type and its whole text as the value.
// Nothing when no line matches.
std::optional<QString> lookup(const QStringList &lines, const QString &type);

} // namespace CardTypeTable
