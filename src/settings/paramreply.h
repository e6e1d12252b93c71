#pragma once
// The card's answer to the parameter query, read item by item into what the screen settings
// show: size, name, address, scan codes, baud, row adjust, colour, data direction, dot clock,
// split, row blanking, the network values and the decoding mode. Items the card did not send
// (or sent unreadably) stay unset.

#include <QString>
#include <optional>

struct ParamReply {
    std::optional<QString> width;     // W; a size of 0 is none
    std::optional<QString> height;    // H; a size of 0 is none
    std::optional<QString> name;      // N
    std::optional<int> addressIndex;  // A, address - 1
    std::optional<int> scanLines;     // L (1, 2, 4, 8, 16 as 0..4)
    std::optional<int> scanPlay;      // l
    std::optional<int> snap;          // Z
    std::optional<int> move;          // z (4, 8, 16 as 0..2)
    std::optional<int> baudIndex;     // B (9600 .. 115200 as 0..4)
    std::optional<int> rowAdjust;     // V
    std::optional<int> colorIndex;    // c, count - 1
    std::optional<int> dataDirection; // m
    std::optional<int> dotClock;      // f
    std::optional<int> split;         // s
    std::optional<QString> rowClear;  // o
    std::optional<QString> port;      // P
    std::optional<QString> ip;        // I, dotted
    std::optional<QString> gateway;   // G, dotted
    std::optional<QString> mask;      // n, dotted
    std::optional<int> decoding;      // M ("0", "1", "2"; any other text 0)

    // Walks the items from the front. An unknown tag or a value that is no number where one is
    // needed skips that item; the walk stops at a remainder without its ",".
    static ParamReply parse(const QString &text);
    // "001002003004" as "1.2.3.4"; nullopt unless twelve digits.
    static std::optional<QString> dotted12(const QString &digits);
};
