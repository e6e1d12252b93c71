/*
 * Loads the lines of a card-type table for lookup to search, and cuts a code image into pieces
 * that each get their header from block.
 */
#include "link/cardtypetable.h"

#include "platform/gbk.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace CardTypeTable {

std::optional<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = Gbk::decode(file.readAll()).split(u'\n');
    for (QString &line : lines) {
        // The file is opened without text translation, so a CR LF ending still has its CR here.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final line break leaves one empty piece behind it; blank lines elsewhere stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> lookup(const QStringList &lines, const QString &cardType)
{
    if (cardType.isEmpty())
        return std::nullopt;
    for (const QString &line : lines) {
        const qsizetype dash = line.indexOf(u'-');
        // Above 0 rules out both a line without a dash (-1) and one that starts with a dash.
        if (dash > 0 && QStringView(line).left(dash) == cardType)
            return line.mid(dash + 1);
    }
    return std::nullopt;
}

} // namespace CardTypeTable

namespace CodeBlocks {

QByteArray block(QByteArrayView keyword, int number, QByteArrayView bytes)
{
    QByteArray data = keyword.toByteArray();
    // Block 3 with 1024 bytes gets "00031024" after the keyword.
    data += QByteArray::number(number).rightJustified(4, '0');
    data += QByteArray::number(bytes.size()).rightJustified(4, '0');
    data += bytes.toByteArray();
    return data;
}

QList<QByteArray> split(QByteArrayView keyword, QByteArrayView image)
{
    QList<QByteArray> blocks;
    qsizetype at = 0;
    int number = 0;
    // Strictly greater, so 2048 bytes give two full blocks and no empty third.
    while (image.size() - at > MaxBlockBytes) {
        blocks.append(block(keyword, number++, image.sliced(at, MaxBlockBytes)));
        at += MaxBlockBytes;
    }
    blocks.append(block(keyword, number, image.sliced(at)));
    return blocks;
}

} // namespace CodeBlocks
