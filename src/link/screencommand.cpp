#include "link/screencommand.h"

#include "link/controllerlink.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace ScreenCommand {

Outcome PrepareScreenLink(ControllerLink &link, const IniFile &project, int screen)
{
    // Started from a handler while another request waits: touch nothing (no status text, no
    // port closed, the UDP link left on for the request that waits).
    if (link.refusing())
        return Outcome::Refused;
    const QString section = u"Scr"_s + QString::number(screen);
    if (project.readInteger(section, u"Communicate"_s, 0) != 0) {
        // The address and port are used as they stand; only empty ones stop the command.
        if (project.readString(section, u"IP"_s, QString()).isEmpty() ||
            project.readString(section, u"Port"_s, QString()).isEmpty())
            return Outcome::AddressMissing;
    } else {
        // A port left open for another screen is not this screen's line: close it and open ours.
        const int port = project.readInteger(section, u"Comm"_s, 0) + 1;
        if (link.CommOpen && link.openPort() != port)
            link.CloseCommPort(screen);
        if (!link.CommOpen)
            link.OpenCommPort(screen);
        if (!link.CommOpen)
            return Outcome::PortNotOpen;
    }
    return Outcome::Done;
}

void ReleaseScreenLink(ControllerLink &link, int screen)
{
    if (link.busy())
        return;
    link.deactivateUdp();
    if (link.CommOpen)
        link.CloseCommPort(screen);
}

Outcome run(ControllerLink &link, const IniFile &project, int screen, const std::function<void()> &request)
{
    if (const Outcome ready = PrepareScreenLink(link, project, screen); ready != Outcome::Done)
        return ready;
    request();
    ReleaseScreenLink(link, screen);
    return Outcome::Done;
}

} // namespace ScreenCommand
