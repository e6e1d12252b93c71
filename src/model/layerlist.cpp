/*
 * Converts drawing-order lines to and from entry lists and finds a program's line.
 */
#include "model/layerlist.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace LayerList {

int GlobalActIndex(const IniFile &ini, int s, int p)
{
    // After screens of 3 and 2 programs, s = 3 and p = 1 give 6.
    int index = p;
    for (int i = 1; i < s; ++i)
        index += ProjectFile::programCount(ini, i);
    return index;
}

QString loadedLine(int d)
{
    QStringList entries;
    for (int a = d; a >= 1; --a)
        entries.append(QString::number(a));
    return join(entries);
}

QStringList split(const QString &line)
{
    // QString::split() would make one empty entry of an empty line.
    if (line.isEmpty())
        return {};
    return line.split(u',');
}

QString join(const QStringList &entries)
{
    return entries.join(u',');
}

} // namespace LayerList
