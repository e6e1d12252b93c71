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
    // What is said when the card's IP address or its port is no address or port.
    static inline const QString IpOrPortError = QStringLiteral("IP或者端口错误");
    // What is said when a screen name holds the item separator (the name follows it).
    static inline const QString NameCommaError = QStringLiteral("屏幕名称不能含有“,”：");

    // The 12-digit form of a dotted address: four numbers, each written with three digits.
    // nullopt unless it has exactly four dot-separated decimal parts, each 0..255.
    static std::optional<QString> address12(const QString &dotted);
    // True when text is a UDP port a card takes: decimal digits, 1..65535.
    static bool isPort(const QString &text);

    // The block to send for `screen`: the network block while the network settings window is
    // open, else the screen block, every number held to its field's range. nullopt, with what is
    // wrong in `problem`, when an address or the port is none, or the name or baud text would add
    // items (it holds a comma).
    static std::optional<QString> buildBlock(const IniFile &ini, int screen, const ScreenParamInputs &in,
                                             QString *problem = nullptr);

    // The block the USB-disk export records for `screen`: from the stored screen record, the
    // scan-type library entry its "scantype" names and the project's "Split" of "Scan" + screen,
    // with S and f fixed at 0, no m, I or network item; every number held to its field's range.
    // nullopt, with what is wrong in `problem`, when the name holds the item separator.
    static std::optional<QString> buildUsbBlock(const IniFile &project, const IniFile &scanLibrary, int screen,
                                                QString *problem = nullptr);

    // Sends the block and returns true when the card accepted it; after an accepted screen block
    // the baud position is written as "Baud".
    static bool WriteScreenParams(ControllerLink &link, int screen, const ScreenParamInputs &in);
};
