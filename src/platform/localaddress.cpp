/*
 * Finds the IPv4 address of the first running, non-loopback interface, unless a replacement lookup
 * is set.
 */
#include "platform/localaddress.h"
#include "platform/udpport.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace LocalAddress {

namespace {
std::function<QString()> g_lookup;

QString fromInterfaces()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return QStringLiteral("0.0.0.0");
    QString found = QStringLiteral("0.0.0.0");
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const quint32 ip = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr);
        if ((ip >> 24) == 127)
            continue;
        found = UdpAddress(ip).toString();
        break;
    }
    freeifaddrs(list);
    return found;
}
} // namespace

QString firstIPv4()
{
    return g_lookup ? g_lookup() : fromInterfaces();
}

void setLookup(std::function<QString()> lookup)
{
    g_lookup = std::move(lookup);
}

} // namespace LocalAddress
