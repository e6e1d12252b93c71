#pragma once
// The read of a card's parameters (读取参数) as it reaches the project: the link keys written
// before the request from the dialog's link controls, and the read values written after the
// reply, with or without a scan type of the library that matches the card's scan settings.

#include <QString>
#include <optional>

class IniFile;

namespace ParamRead {

// The dialog's link controls when the read starts.
struct LinkChoice {
    std::optional<int> port; // COM number of the port list's item, none without one
    int baudIndex = 0;
    int address = 1; // the address list's index + 1
    bool serial = true;
    QString ip;
    QString netPort;
};
// Writes "Comm", "Baud", "CardAddress", "Communicate" (and "IP", "Port" for a network link).
void storeLink(IniFile &ini, int s, const LinkChoice &link);

// The values the reply put into the dialog.
struct ReadValues {
    QString width;
    QString height;
    QString name;
    int colorIndex = 0;
    int address = 1;
    QString netPort;
    int decodingIndex = 0;
    int split = 0;
};
// A scan type of the library matched (0-based entry `scanEntry`): the entry, the split, colour,
// size, name, address and port are stored in one write.
void storeMatched(IniFile &ini, int s, int scanEntry, const ReadValues &values);
// No entry matched: the decoding, colour, size and name are stored in one write.
void storeUnmatched(IniFile &ini, int s, const ReadValues &values);

} // namespace ParamRead
