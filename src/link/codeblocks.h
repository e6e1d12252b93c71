#pragma once
// Controller code goes to a card in numbered blocks: a kind ("MAINCODE" or "CPLDCODE"), the block
// number and the count of code bytes as four digits each, then at most 1024 code bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace CodeBlocks {

inline constexpr qsizetype BlockSize = 1024;
inline constexpr char MainCode[] = "MAINCODE";
inline constexpr char CpldCode[] = "CPLDCODE";

// The data of block `number` holding `bytes` (at most BlockSize of them).
QByteArray blockData(QByteArrayView kind, int number, QByteArrayView bytes);

// The code cut into blocks of BlockSize bytes; the last holds the rest. Empty code gives one
// empty block, so that a card still learns that the code ended.
QList<QByteArray> split(QByteArrayView code);

} // namespace CodeBlocks
