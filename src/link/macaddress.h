#pragma once
// The MAC address of a network card as the user sees it ("1E-23-F3-92-00-1C") and as the card
// takes it: 18 decimal digits, three per byte.

#include <QRandomGenerator>
#include <QString>
#include <optional>

namespace MacAddress {

// The digit form: each of the six hexadecimal groups as three decimal digits with leading zeros.
// nullopt unless the text is exactly six groups of one or two hexadecimal digits joined by "-";
// one "-" after the last group (the form a MAC read from a card is shown in) is taken too.
std::optional<QString> MacDigits(const QString &macText);

// A new random MAC: six groups of two upper-case hexadecimal digits, each byte 16 to 254, the
// first byte even (a single card's address, never a multicast one).
QString GenerateMac(QRandomGenerator &random);
QString GenerateMac();

} // namespace MacAddress
