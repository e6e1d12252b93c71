#pragma once
// The screen parameter block (command 10): the display and link parameters of one screen as
// lettered items, built from the project file and the screen settings windows' values.

#include <QString>
#include <optional>

class ControllerLink;
class IniFile;

struct ScreenParamInputs {
    int addressIndex = 0; // selection of the card-address list (address = index + 1)
    QString baudText;     // text of the selected baud entry ("115200")
    int baudIndex = 4;    // position of that entry (written back as "Baud" after acceptance)
    QString ip;           // the card's IP address, dotted
    QString port;         // network settings: the card's UDP port as typed
    QString gateway;      // network settings: gateway, dotted
    QString mask;         // network settings: subnet mask, dotted
    bool netSettingsOpen = false;
    bool detectionOpen = false;
    int curScanLines = 0;
    int curScanPlay = 0;
    int curScanSnap = 0;
    int curScanMove = 0;
};

class ScreenParams {
public:
    // The 12-digit form of a dotted address: four numbers, each at least three digits with
    // leading zeros. nullopt unless it has exactly four dot-separated decimal parts.
    static std::optional<QString> address12(const QString &dotted);

    // The block to send for `screen`: the network block while the network settings window is
    // open, else the screen block. nullopt when an address does not convert, or a name or port
    // would add items (it holds a comma).
    static std::optional<QString> buildBlock(const IniFile &ini, int screen, const ScreenParamInputs &in);

    // Sends the block and returns true when the card accepted it; after an accepted screen block
    // the baud position is written as "Baud".
    static bool WriteScreenParams(ControllerLink &link, int screen, const ScreenParamInputs &in);
};
