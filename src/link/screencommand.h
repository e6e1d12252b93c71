#pragma once
// The link to the card of a screen, as the main menu's controller commands and the controller
// tools use it: a network screen needs its "IP" and "Port"; a serial screen's port is opened when
// it is closed (PrepareScreenLink). Releasing switches the UDP link off and closes an open serial
// port (ReleaseScreenLink). A menu command runs one request between the two (run); a tool keeps
// the link between its requests and releases it when its dialog closes, or at once.

#include <functional>

class ControllerLink;
class IniFile;

namespace ScreenCommand {

enum class Outcome {
    Done,           // the request ran
    AddressMissing, // a network screen without "IP" or "Port": nothing was sent
    PortNotOpen,    // the serial port could not be opened (the link reported it): nothing was sent
    Refused,        // another request waits (or the program is quitting): nothing was touched
};

// The link check before the requests to a screen (the menu commands, the tools and the screen
// senders): a network screen needs its "IP" and "Port" (used as they stand); a serial screen's
// port is opened, and a port left open for another screen is closed first. Done when the link is
// ready.
Outcome PrepareScreenLink(ControllerLink &link, const IniFile &project, int screen);
// The screen senders' name for it.
inline Outcome openLink(ControllerLink &link, const IniFile &project, int screen)
{
    return PrepareScreenLink(link, project, screen);
}

// Lets the link go after the requests: the UDP link off, and an open serial port closed (also one
// left open by an earlier command, also for a network screen). Touches nothing while a request
// waits: that request's handler releases when it ends.
void ReleaseScreenLink(ControllerLink &link, int screen);

// A menu command: the check, one request, the release.
Outcome run(ControllerLink &link, const IniFile &project, int screen, const std::function<void()> &request);

} // namespace ScreenCommand
