#pragma once
// One request to the card of a screen, as the main menu's controller commands make it: a network
// screen needs its "IP" and "Port"; a serial screen's port is opened when it is closed; after the
// request the UDP link is switched off and an open serial port is closed again.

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

// The link check before the requests to a screen (the menu commands and the screen senders):
// a network screen needs its "IP" and "Port" (used as they stand); a serial screen's port is
// opened, and a port left open for another screen is closed first. Done when the link is ready.
Outcome openLink(ControllerLink &link, const IniFile &project, int screen);

Outcome run(ControllerLink &link, const IniFile &project, int screen, const std::function<void()> &request);

} // namespace ScreenCommand
