/*
 * Cuts controller code into raw pieces with split; blockData puts the kind, number and size in
 * front of one piece.
 */
#include "link/codeblocks.h"

namespace CodeBlocks {

namespace {
QByteArray fourDigits(qsizetype value)
{
    // Zero-padded to four digits, written in full when larger.
    return QByteArray::number(value).rightJustified(4, '0');
}
} // namespace

QByteArray blockData(QByteArrayView kind, int number, QByteArrayView bytes)
{
    QByteArray data(kind.data(), kind.size());
    data += fourDigits(number);
    data += fourDigits(bytes.size());
    data.append(bytes.data(), bytes.size());
    return data;
}

QList<QByteArray> split(QByteArrayView code)
{
    QList<QByteArray> blocks;
    qsizetype at = 0;
    // Strictly greater keeps an exact multiple from ending in an empty block: 2048 bytes give two
    // blocks, 1025 give 1024 and 1.
    while (code.size() - at > BlockSize) {
        blocks.append(code.sliced(at, BlockSize).toByteArray());
        at += BlockSize;
    }
    blocks.append(code.sliced(at).toByteArray());
    return blocks;
}

} // namespace CodeBlocks
