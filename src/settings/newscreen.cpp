/*
 * Fills in a new screen and its first program in the project, mixing fixed starting values with
 * the choices in Settings. All keys go through one batch, and the screen's keys come before those
 * of program 1.
 */
#include "settings/newscreen.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace ProjectFile;

namespace NewScreen {

void write(IniFile &ini, int s, const QString &screenName, const QString &programName, const Settings &settings)
{
    IniFile::Batch batch(ini);
    const QString scr = ScrSection(s);
    ini.writeInteger(ProjectSections::ScrNum, ProjectKeys::ScrNum, s);
    ini.writeString(scr, ProjectKeys::Name, screenName);
    ini.writeInteger(scr, ProjectKeys::Communicate, settings.sendMode);
    ini.writeInteger(scr, ProjectKeys::DalyTime, 3);
    // The list index starts at 0 and the address at 1, so the first item stores address 1.
    ini.writeInteger(scr, ProjectKeys::CardAddress, settings.cardAddressIndex + 1);
    ini.writeInteger(scr, ProjectKeys::ColorAdjust, settings.colorAdjust);
    ini.writeInteger(scr, ProjectKeys::Comm, 0);
    ini.writeInteger(scr, ProjectKeys::Baud, settings.baudIndex);
    // The network keys are written for a serial screen too, as Comm and Baud are for a network
    // one.
    ini.writeString(scr, ProjectKeys::IP, settings.ip);
    ini.writeString(scr, ProjectKeys::Port, DefaultPort);
    ini.writeInteger(scr, ProjectKeys::ScrWidth, 256);
    ini.writeInteger(scr, ProjectKeys::ScrHeigth, 64);
    // Must agree with the single program section written below.
    ini.writeInteger(scr, ProjectKeys::ActNum, 1);
    const QString act = ActSection(s, 1);
    ini.writeString(act, ProjectKeys::Name, programName);
    ini.writeInteger(act, ProjectKeys::Display, 1);
    // The border size and path in settings belong to this pattern, so another number here needs
    // other border values from the caller.
    ini.writeInteger(act, ProjectKeys::Play, 12);
    ini.writeInteger(act, ProjectKeys::Speed, 4);
    ini.writeInteger(act, ProjectKeys::LsWidth, settings.borderWidth);
    ini.writeInteger(act, ProjectKeys::LsHeigth, settings.borderHeight);
    ini.writeInteger(act, ProjectKeys::Fangxiang, 1);
    ini.writeString(act, ProjectKeys::LsPath, settings.borderPath);
    batch.end();
}

} // namespace NewScreen
