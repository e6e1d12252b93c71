#pragma once
// Runs the body of an event handler. An exception that the body raises (a refused INI write, a
// folder that cannot be created) ends the handler there, and its text is shown in the standard
// error box: a Qt event loop does not carry exceptions, so every handler that may raise one
// runs its body through guarded().

#include <functional>

class QWidget;

// Returns true when the body ran to its end.
bool guarded(QWidget *parent, const std::function<void()> &body);
