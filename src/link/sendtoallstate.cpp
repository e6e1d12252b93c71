/*
 * Holds the one shared send-to-all state and reads and writes target lists, whose "items" section
 * gives the number of "item1", "item2" and further sections. Both open and save leave their file
 * in that state as the current list.
 */
#include "link/sendtoallstate.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

SendToAllState &sendToAllState()
{
    static SendToAllState state;
    return state;
}

namespace TargetList {

int rowCount(const IniFile &list)
{
    // Clamped, so a damaged count can neither be negative nor make open read without end.
    return std::clamp(list.readInteger(u"items"_s, u"allnum"_s, 0), 0, MaxRowsRead);
}

QString withIniSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u".ini"_s : path;
}

QList<QStringList> open(const QString &path, const QStringList &keys)
{
    SendToAllState &state = sendToAllState();
    // Replaces the list held before and destroys it, so no reference to the old one may be kept
    // across this call.
    state.TargetListIni = std::make_unique<IniFile>(path);
    const IniFile &list = *state.TargetListIni;
    QList<QStringList> rows;
    const int n = rowCount(list);
    for (int j = 1; j <= n; ++j) {
        const QString section = u"item"_s + QString::number(j);
        QStringList values;
        for (const QString &key : keys)
            values.append(list.readString(section, key, QString()));
        rows.append(values);
    }
    return rows;
}

void save(const QString &path, const QList<QStringList> &rows, const QStringList &keys)
{
    SendToAllState &state = sendToAllState();
    state.TargetListIni = std::make_unique<IniFile>(path);
    IniFile &list = *state.TargetListIni;
    IniFile::Batch batch(list);
    list.writeInteger(u"items"_s, u"allnum"_s, int(rows.size()));
    for (int i = 1; i <= rows.size(); ++i) {
        const QString section = u"item"_s + QString::number(i);
        // A row shorter than the keys gives empty strings for the rest.
        for (int k = 0; k < keys.size(); ++k)
            list.writeString(section, keys.at(k), rows.at(i - 1).value(k));
    }
    batch.end();
}

} // namespace TargetList
