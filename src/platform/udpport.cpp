#include "platform/udpport.h"

#include <QSocketNotifier>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

std::optional<UdpAddress> UdpAddress::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QChar c : trimmed) {
        const bool allowed = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
                             c == u'x' || c == u'X' || c == u'.';
        if (!allowed)
            return std::nullopt;
    }
    in_addr address{};
    if (inet_aton(trimmed.toLatin1().constData(), &address) == 0)
        return std::nullopt;
    return UdpAddress(ntohl(address.s_addr));
}

namespace {

UdpAddress &boundAddress()
{
    static UdpAddress address; // every IPv4 address
    return address;
}

sockaddr_in socketAddress(UdpAddress address, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address.toIPv4());
    return a;
}

// Why a socket call failed, in the words the link has always shown for the usual reasons.
QString reason(int error)
{
    switch (error) {
    case EADDRINUSE:
        return QStringLiteral("The bound address is already in use");
    case EACCES:
        return QStringLiteral("The address is protected");
    case EADDRNOTAVAIL:
        return QStringLiteral("The address is not available");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

void SystemUdpPort::setBindAddress(UdpAddress address)
{
    boundAddress() = address;
}

UdpAddress SystemUdpPort::bindAddress()
{
    return boundAddress();
}

SystemUdpPort::SystemUdpPort(QObject *parent) : UdpPort(parent) {}

SystemUdpPort::~SystemUdpPort()
{
    deactivate();
}

bool SystemUdpPort::isActive() const
{
    return m_socket >= 0;
}

bool SystemUdpPort::activate(QString *error)
{
    if (isActive() && m_boundPort == m_wantedPort)
        return true;
    deactivate();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = reason(errno);
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A screen's address may be a broadcast address: without this the system refuses the send.
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const sockaddr_in here = socketAddress(bindAddress(), m_wantedPort);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&here), sizeof here) != 0) {
        const int failure = errno;
        ::close(fd);
        if (error)
            *error = reason(failure);
        return false;
    }
    m_socket = fd;
    m_boundPort = m_wantedPort;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemUdpPort::readPending);
    return true;
}

void SystemUdpPort::deactivate()
{
    if (m_socket < 0)
        return;
    // The notifier may be the one whose signal runs now: it goes once that has returned.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_socket);
    m_socket = -1;
    m_boundPort = 0;
}

bool SystemUdpPort::send(const QByteArray &datagram, UdpAddress to, quint16 port, QString *error)
{
    if (!isActive() && !activate(error))
        return false;
    const sockaddr_in there = socketAddress(to, port);
    ssize_t sent = 0;
    do {
        sent = ::sendto(m_socket, datagram.constData(), size_t(datagram.size()), 0,
                        reinterpret_cast<const sockaddr *>(&there), sizeof there);
    } while (sent < 0 && errno == EINTR);
    if (sent != datagram.size()) {
        if (error)
            *error = reason(sent < 0 ? errno : EMSGSIZE);
        return false;
    }
    return true;
}

bool SystemUdpPort::waitForDatagram(int ms)
{
    if (m_socket < 0)
        return false;
    pollfd ready{m_socket, POLLIN, 0};
    if (::poll(&ready, 1, std::max(ms, 0)) <= 0 || !(ready.revents & POLLIN))
        return false; // none in time (a signal ending the poll early counts as none)
    readPending();
    return true;
}

void SystemUdpPort::readPending()
{
    char buffer[MaxDatagram];
    // The socket may be switched off by a receiver of the signal: checked again each round.
    while (m_socket >= 0) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // A longer datagram is cut to the buffer.
        const ssize_t got =
            ::recvfrom(m_socket, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &length);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waits
        }
        if (got == 0)
            continue;
        emit datagramReceived(QByteArray(buffer, int(got)), UdpAddress(ntohl(from.sin_addr.s_addr)),
                              ntohs(from.sin_port));
    }
}
