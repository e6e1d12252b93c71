#include "link/cardtypetable.h"

#include "platform/gbk.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace CardTypeTable {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = Gbk::decode(file.readAll()).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final line end leaves no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> lookup(const QStringList &lines, const QString &type)
{
    for (const QString &line : lines) {
        const qsizetype dash = line.indexOf(u'-');
        const QString left = dash < 0 ? QString() : line.left(dash);
        if (left == type)
            return dash < 0 ? line : line.mid(dash + 1);
    }
    return std::nullopt;
}

} // namespace CardTypeTable
