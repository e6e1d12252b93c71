#pragma once
// What the send-to-many windows and the screen groups share with the link and the main window:
// whether a send to many runs (the link then sends to its current target), the target list file,
// the screens a group send is to send, and whether the group window edits or sends. These are
// what the main window's fields SendToAllRunning, TargetListIni, GroupSendList and ManageMode are
// called.

#include "platform/inifile.h"

#include <QString>
#include <memory>

struct SendToAllState {
    bool SendToAllRunning = false;
    std::unique_ptr<IniFile> TargetListIni; // the target list of the send-to-many windows
    QString GroupSendList;                  // "1,3," : the screens of a group send
    bool ManageMode = false;                // the group window edits (true) or sends (false)
};

// The program's one send-to-many state.
SendToAllState &sendToAllState();
