#pragma once
// The UDP link: one socket whose local port is set before each use, that sends single datagrams
// and reports every datagram it receives with the sender's address and port (the read event).

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QUdpSocket;

class UdpPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UdpPort() override = default;

    // The local port to listen on; takes effect at the next activate().
    virtual void setLocalPort(quint16 port) = 0;
    virtual quint16 localPort() const = 0;
    // Binds the socket to the local port (again when the port changed). False with a reason when
    // the port cannot be bound.
    virtual bool activate(QString *error = nullptr) = 0;
    virtual void deactivate() = 0;
    virtual bool isActive() const = 0;
    // Sends one datagram. False with a reason when it cannot be sent.
    virtual bool send(const QByteArray &datagram, const QHostAddress &to, quint16 port, QString *error = nullptr) = 0;

signals:
    void datagramReceived(const QByteArray &data, const QHostAddress &from, quint16 fromPort);
};

// UdpPort over QUdpSocket, bound to every IPv4 address of the machine with address sharing, so
// that a card on another loopback address of the same machine can use the same port number.
class QtUdpPort : public UdpPort {
    Q_OBJECT
public:
    // Datagrams longer than this are cut to it.
    static constexpr int MaxDatagram = 1024;

    // The local address every QtUdpPort of this process binds (every IPv4 address by default).
    // A test process binds a loopback address of its own, so that no other process shares its
    // port and reads its replies.
    static void setBindAddress(const QHostAddress &address);
    static QHostAddress bindAddress();

    explicit QtUdpPort(QObject *parent = nullptr);
    ~QtUdpPort() override;
    void setLocalPort(quint16 port) override { m_wantedPort = port; }
    quint16 localPort() const override { return m_wantedPort; }
    bool activate(QString *error = nullptr) override;
    void deactivate() override;
    bool isActive() const override;
    bool send(const QByteArray &datagram, const QHostAddress &to, quint16 port, QString *error = nullptr) override;

private:
    void readPending();

    QUdpSocket *m_socket = nullptr;
    quint16 m_wantedPort = 0;
    quint16 m_boundPort = 0;
};
