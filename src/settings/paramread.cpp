/*
 * Moves card parameters between the dialog and the project in two stages. storeLink records how to
 * reach the card before the request; after the reply, storeMatched or storeUnmatched stores the
 * values, depending on whether a library scan type fits. Each function writes only its own keys
 * and leaves the rest of the screen's section as it was.
 */
#include "settings/paramread.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace ParamRead {

void storeLink(IniFile &ini, int s, const LinkChoice &link)
{
    const QString scr = ProjectFile::ScrSection(s);
    // Without a chosen port the stored Comm stays; COM3 is stored as 2.
    if (link.port)
        ini.writeInteger(scr, u"Comm"_s, *link.port - 1);
    ini.writeInteger(scr, u"Baud"_s, link.baudIndex);
    ini.writeInteger(scr, u"CardAddress"_s, link.address);
    if (link.serial) {
        ini.writeInteger(scr, u"Communicate"_s, 0);
    } else {
        // IP and Port are written only for a network link, so a serial read keeps the network
        // values stored earlier.
        ini.writeInteger(scr, u"Communicate"_s, 1);
        ini.writeString(scr, u"IP"_s, link.ip);
        ini.writeString(scr, u"Port"_s, link.netPort);
    }
}

void storeMatched(IniFile &ini, int s, int scanEntry, const ReadValues &values)
{
    const QString scr = ProjectFile::ScrSection(s);
    ini.writeInteger(scr, u"scantype"_s, scanEntry);
    IniFile::Batch batch(ini);
    ini.writeInteger(ProjectFile::ScrScanSection(s), u"Split"_s, values.split);
    // The stored packet length stays: the card does not report it.
    ini.writeInteger(scr, u"ScrColor"_s, values.colorIndex);
    ini.writeString(scr, u"ScrWidth"_s, values.width);
    ini.writeString(scr, u"ScrHeigth"_s, values.height);
    ini.writeString(scr, u"name"_s, values.name);
    ini.writeInteger(scr, u"CardAddress"_s, values.address);
    // Converting to a number drops leading zeros, so "05005" is stored as 5005.
    ini.writeInteger(scr, u"Port"_s, values.netPort.toInt());
    batch.end();
}

void storeUnmatched(IniFile &ini, int s, const ReadValues &values)
{
    const QString scr = ProjectFile::ScrSection(s);
    IniFile::Batch batch(ini);
    // With no library entry to point to, the decoding is stored directly, and scantype keeps its
    // old value.
    ini.writeInteger(scr, u"Abcdmode"_s, values.decodingIndex);
    ini.writeInteger(scr, u"ScrColor"_s, values.colorIndex);
    ini.writeString(scr, u"ScrWidth"_s, values.width);
    ini.writeString(scr, u"ScrHeigth"_s, values.height);
    ini.writeString(scr, u"name"_s, values.name);
    batch.end();
}

} // namespace ParamRead
