#pragma once
// The keys that the screen settings' add button writes for a new screen and its first program.

#include "link/cardfactory.h"

#include <QString>

class IniFile;

namespace NewScreen {

// The controller's factory network address: the initial text of the IP edit and the "IP" that a
// screen added before the settings were ever shown takes.
inline const QString FactoryIp = CardFactory::Ip;
inline const QString DefaultPort = CardFactory::Port;

// What the add button takes from the dialog's controls, and the border pattern of "play" 12 (正三角).
struct Settings {
    int sendMode = 0;         // index of CombSendMode: 0 serial, 1 network
    int cardAddressIndex = 0; // index of CombAddress; the address is index + 1
    int colorAdjust = 32;     // EditColorAdjust
    int baudIndex = 4;        // index of CombBaud
    QString ip = FactoryIp;   // EditIP
    int borderWidth = 0;      // size of the pattern's picture 1
    int borderHeight = 0;
    QString borderPath; // the pattern below "Image" ("liushui\zsj")
};

// Writes "scrnum" = s, screen s and its program 1, in the order the add button writes them.
void write(IniFile &ini, int s, const QString &screenName, const QString &programName, const Settings &settings);

} // namespace NewScreen
