#pragma once
// The card-type table ("Setting.ini" of the program's "Configuration Files" folder, and the one
// beside the update program): one line per card type, "type-value", where the value names the
// controller code files of that card type. Also the blocks in which a code file goes to a card.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CardTypeTable {

// The lines of the table file (CR LF or LF); nullopt when the file is missing or unreadable.
std::optional<QStringList> readLines(const QString &path);

// The value of the first line whose part before its first "-" equals `cardType` exactly (case
// and blanks count); the rest of the line, further "-" included. A line without "-" never
// matches; nor does any line for an empty card type.
std::optional<QString> lookup(const QStringList &lines, const QString &cardType);

} // namespace CardTypeTable

namespace CodeBlocks {

constexpr int MaxBlockBytes = 1024;

// One block request: `keyword` ("MAINCODE" or "CPLDCODE"), the block number and the byte count
// as four digits each, then the bytes (at most 1024).
QByteArray block(QByteArrayView keyword, int number, QByteArrayView bytes);

// The image cut from the front into blocks of 1024 bytes, the last one holding the rest (an
// empty image gives one empty block).
QList<QByteArray> split(QByteArrayView keyword, QByteArrayView image);

} // namespace CodeBlocks
