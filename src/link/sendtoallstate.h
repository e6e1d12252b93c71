#pragma once
// What the send-to-many windows and the screen groups share with the link and the main window:
// whether a send to many runs (the link then sends to its current target), the target list file,
// the screens a group send is to send, and whether the group window edits or sends. These are
// what the main window's fields SendToAllRunning, TargetListIni, GroupSendList and ManageMode are
// called.

#include "platform/inifile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct SendToAllState {
    bool SendToAllRunning = false;
    std::unique_ptr<IniFile> TargetListIni; // the target list of the send-to-many windows
    QString GroupSendList;                  // "1,3," : the screens of a group send
    bool ManageMode = false;                // the group window edits (true) or sends (false)
};

// The program's one send-to-many state.
SendToAllState &sendToAllState();

// The target list file of the send-to-many windows: "allnum" in section "items" and row n's
// values in section "item<n>", under the window's keys ("IP" and "Port", or "Comm").
namespace TargetList {

// A damaged "allnum" (negative, or in the millions) reads as 0, or as at most this many rows.
constexpr int MaxRowsRead = 1000;
int rowCount(const IniFile &list);

// The chosen file name, with ".ini" added when it has no extension.
QString withIniSuffix(const QString &path);

// Makes `path` the program's target list and reads its rows, a value a key.
QList<QStringList> open(const QString &path, const QStringList &keys);
// Makes `path` the program's target list and writes the count and every row in one batch.
void save(const QString &path, const QList<QStringList> &rows, const QStringList &keys);

} // namespace TargetList
