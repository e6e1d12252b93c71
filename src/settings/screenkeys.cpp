/*
 * Turns one screen's section of the settings into the values the dialog displays, and writes back
 * the few choices that are stored at once. Reading gives a default for a missing key, so a new
 * screen still shows complete settings. The two store functions touch just the keys of their own
 * choice, and the last two functions supply the dialog's colour list and typing filter. No state
 * is kept between calls.
 */
#include "settings/screenkeys.h"

#include "link/cardfactory.h"
#include "model/projectfile.h"
#include "platform/inifile.h"

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;
using ProjectFile::ScrSection;

ScreenKeys::Shown ScreenKeys::read(const IniFile &ini, int s, const QString &defaultName)
{
    const QString scr = ScrSection(s);
    const auto num = [&](const char16_t *key, int def) { return ini.readInteger(scr, QString::fromUtf16(key), def); };
    Shown k;
    k.name = ini.readString(scr, u"name"_s, defaultName + QString::number(s));
    k.sendMode = num(u"Communicate", 0);
    k.delayTime = num(u"DalyTime", 3);
    // Wide enough that no stored number overflows.
    k.addressIndex = int(std::clamp<qint64>(qint64(num(u"CardAddress", 1)) - 1, INT_MIN, INT_MAX));
    k.colorAdjust = num(u"ColorAdjust", 32);
    // The stored number counts from 0, so "Comm" 2 shows as "COM3"; ScreenWrite::storeLinkKeys
    // takes the 1 off again.
    k.portItem = u"COM"_s + QString::number(qint64(num(u"Comm", 0)) + 1);
    k.rowAdjust = num(u"CombRow", 7);
    k.baudIndex = num(u"Baud", 3);
    k.ip = ini.readString(scr, u"IP"_s, CardFactory::Ip);
    k.port = ini.readString(scr, u"Port"_s, CardFactory::Port);
    k.width = num(u"ScrWidth", 512);
    k.scanType = num(u"scantype", 0);
    k.height = num(u"ScrHeigth", 256);
    k.color = num(u"ScrColor", 1);
    k.dotClock = num(u"ScanHZ", 0);
    k.frameLength = frameLength(ini, s);
    k.baseColor = ini.readString(scr, u"Basecolor"_s, u"R+G"_s);
    return k;
}

QString ScreenKeys::frameLength(const IniFile &ini, int s)
{
    return ini.readString(ScrSection(s), u"Framelength"_s, u"256"_s);
}

void ScreenKeys::storeScanChoice(IniFile &ini, int s, int listIndex, const ScanLibrary::Entry &entry, int delayTime)
{
    const QString scr = ScrSection(s);
    IniFile::Batch batch(ini);
    ini.writeInteger(scr, u"scantype"_s, listIndex);
    ini.writeInteger(scr, u"ScanLines"_s, entry.scanLines);
    ini.writeInteger(scr, u"ScanPlay"_s, entry.scanPlay);
    ini.writeInteger(scr, u"DalyTime"_s, delayTime);
    ini.writeInteger(scr, u"snap"_s, entry.snap);
    ini.writeInteger(scr, u"move"_s, entry.move);
    // The entry's decoding value is kept under "Abcdmode"; its fen is not stored with the screen.
    ini.writeInteger(scr, u"Abcdmode"_s, entry.decoding);
    batch.end();
}

void ScreenKeys::storeLinkMode(IniFile &ini, int s, bool network)
{
    ini.writeInteger(ScrSection(s), u"Communicate"_s, network ? 1 : 0);
}

QStringList ScreenKeys::baseColors(int colorIndex)
{
    // The defaults in read agree with this: colour 1 offers the pairs, and "R+G" is the first of
    // them.
    if (colorIndex != 0)
        return {u"R+G"_s, u"R+B"_s, u"B+G"_s};
    return {u"R"_s, u"G"_s, u"B"_s};
}

bool ScreenKeys::keyAllowed(QChar c, bool ipEdit)
{
    return (c >= u'0' && c <= u'9') || c == u'%' || c == u'\'' || c == u'.' || (c == u'n' && ipEdit);
}
