#include "platform/udpport.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

QHostAddress &boundAddress()
{
    static QHostAddress address(QHostAddress::AnyIPv4);
    return address;
}

} // namespace

void QtUdpPort::setBindAddress(const QHostAddress &address)
{
    boundAddress() = address;
}

QHostAddress QtUdpPort::bindAddress()
{
    return boundAddress();
}

QtUdpPort::QtUdpPort(QObject *parent) : UdpPort(parent) {}

QtUdpPort::~QtUdpPort() = default;

bool QtUdpPort::isActive() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

bool QtUdpPort::activate(QString *error)
{
    if (isActive() && m_boundPort == m_wantedPort)
        return true;
    deactivate();
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(bindAddress(), m_wantedPort,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        if (error)
            *error = m_socket->errorString();
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    m_boundPort = m_wantedPort;
    connect(m_socket, &QUdpSocket::readyRead, this, &QtUdpPort::readPending);
    return true;
}

void QtUdpPort::deactivate()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
    m_boundPort = 0;
}

bool QtUdpPort::send(const QByteArray &datagram, const QHostAddress &to, quint16 port, QString *error)
{
    if (!isActive() && !activate(error))
        return false;
    if (m_socket->writeDatagram(datagram, to, port) != datagram.size()) {
        if (error)
            *error = m_socket->errorString();
        return false;
    }
    return true;
}

void QtUdpPort::readPending()
{
    // The socket may be switched off by a receiver of the signal: re-check each round.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        QNetworkDatagram datagram = m_socket->receiveDatagram(MaxDatagram);
        if (!datagram.isValid())
            continue;
        QByteArray data = datagram.data();
        if (data.isEmpty())
            continue;
        emit datagramReceived(data, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}
