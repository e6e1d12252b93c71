#pragma once
// Factory settings of a network controller card: the address and UDP port a new card answers on.
// They are the defaults wherever a screen's "IP" or "Port" is missing or a new screen is made.

#include <QString>

namespace CardFactory {

inline const QString Ip = QStringLiteral("192.168.1.100");
inline const QString Port = QStringLiteral("5050");

} // namespace CardFactory
