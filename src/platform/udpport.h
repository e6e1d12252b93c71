#pragma once
// The UDP link: one socket whose local port is set before each use, that sends single datagrams
// and reports every datagram it receives with the sender's address and port (the read event).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

class QSocketNotifier;

// An IPv4 address of the UDP link, in host byte order; default-made it is 0.0.0.0, every address.
class UdpAddress {
public:
    constexpr UdpAddress() = default;
    constexpr explicit UdpAddress(quint32 ip) : m_ip(ip) {}
    // The address a text names, as typed or stored for a screen: dotted parts, decimal, octal or
    // hexadecimal, the last part filling the bytes left ("192.168.1" is 192.168.0.1); surrounding
    // white space is ignored. Nothing for any other text.
    static std::optional<UdpAddress> parse(const QString &text);
    quint32 toIPv4() const { return m_ip; }
    // Dotted decimal; written here so that the machine's own address is shown alike.
    QString toString() const
    {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(m_ip >> 24)
            .arg((m_ip >> 16) & 0xff)
            .arg((m_ip >> 8) & 0xff)
            .arg(m_ip & 0xff);
    }
    friend bool operator==(UdpAddress a, UdpAddress b) { return a.m_ip == b.m_ip; }
    friend bool operator!=(UdpAddress a, UdpAddress b) { return a.m_ip != b.m_ip; }

private:
    quint32 m_ip = 0;
};
Q_DECLARE_METATYPE(UdpAddress)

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
    virtual bool send(const QByteArray &datagram, UdpAddress to, quint16 port, QString *error = nullptr) = 0;
    // Blocks up to `ms` for a datagram, without the event loop; hands on every datagram waiting
    // then (the read event) and returns true, or false when none came in time.
    virtual bool waitForDatagram(int ms) = 0;

signals:
    void datagramReceived(const QByteArray &data, UdpAddress from, quint16 fromPort);
};

// UdpPort over the system's IPv4 datagram socket, bound to every IPv4 address of the machine with
// address sharing, so that a card on another loopback address of the same machine can use the
// same port number. It may send to a broadcast address.
class SystemUdpPort : public UdpPort {
    Q_OBJECT
public:
    // Datagrams longer than this are cut to it.
    static constexpr int MaxDatagram = 1024;

    // The local address every SystemUdpPort of this process binds (every IPv4 address by
    // default). A test process binds a loopback address of its own, so that no other process
    // shares its port and reads its replies.
    static void setBindAddress(UdpAddress address);
    static UdpAddress bindAddress();

    explicit SystemUdpPort(QObject *parent = nullptr);
    ~SystemUdpPort() override;
    void setLocalPort(quint16 port) override { m_wantedPort = port; }
    quint16 localPort() const override { return m_wantedPort; }
    bool activate(QString *error = nullptr) override;
    void deactivate() override;
    bool isActive() const override;
    bool send(const QByteArray &datagram, UdpAddress to, quint16 port, QString *error = nullptr) override;
    bool waitForDatagram(int ms) override;

private:
    void readPending();

    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    quint16 m_wantedPort = 0;
    quint16 m_boundPort = 0;
};
