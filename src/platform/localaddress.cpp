#include "platform/localaddress.h"

#include <QNetworkInterface>

namespace LocalAddress {

namespace {
std::function<QString()> g_lookup;

QString fromInterfaces()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QStringLiteral("0.0.0.0");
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
