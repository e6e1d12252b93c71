#pragma once
// The machine's own network address, as the online update check asks for it: the first IPv4
// address of a running interface that is not loopback, in dotted decimal; "0.0.0.0" when none.
// Tests replace it.

#include <QString>
#include <functional>

namespace LocalAddress {

QString firstIPv4();
// Replaces the lookup (tests); an empty function restores the default.
void setLookup(std::function<QString()> lookup);

} // namespace LocalAddress
