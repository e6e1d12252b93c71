#pragma once
// One screen's stored settings as the screen settings dialog shows them (each key with the value
// the dialog shows without it), the keys its choices write at once, and its edits' input rules.

#include "settings/scanlibrary.h"

#include <QChar>
#include <QString>
#include <QStringList>

class IniFile;

namespace ScreenKeys {

struct Shown {
    QString name;         // "name"
    int sendMode = 0;     // "Communicate": 0 serial, else network
    int delayTime = 3;    // "DalyTime"
    int addressIndex = 0; // "CardAddress" - 1
    int colorAdjust = 32; // "ColorAdjust"
    QString portItem;     // the serial port list's item of "Comm" (0 is "COM1")
    int rowAdjust = 7;    // "CombRow"
    int baudIndex = 3;    // "Baud"
    QString ip;           // "IP"
    QString port;         // "Port"
    int width = 512;      // "ScrWidth"
    int height = 256;     // "ScrHeigth"
    int scanType = 0;     // "scantype"
    int color = 1;        // "ScrColor"
    int dotClock = 0;     // "ScanHZ"
    QString frameLength;  // "Framelength"
    QString baseColor;    // "Basecolor"
};
// Screen s's keys; `defaultName` + s names a screen without "name".
Shown read(const IniFile &ini, int s, const QString &defaultName);
// Screen s's "Framelength", "256" without one.
QString frameLength(const IniFile &ini, int s);

// An entry of the scan-type library chosen at list position `listIndex`: the position, the
// entry's scan values and the delay time, in one write.
void storeScanChoice(IniFile &ini, int s, int listIndex, const ScanLibrary::Entry &entry, int delayTime);
// The link mode chosen: "Communicate" 1 for the network, 0 for the serial link.
void storeLinkMode(IniFile &ini, int s, bool network);

// The base colours offered for a colour choice: pairs for two colours, single ones for one.
QStringList baseColors(int colorIndex);
// Whether a number edit takes the typed character (`ipEdit`: the IP edit also takes 'n').
bool keyAllowed(QChar c, bool ipEdit);

} // namespace ScreenKeys
