#pragma once
// A fake controller card for the tests: it answers request frames on UDP and on a pseudo-terminal
// pair, keeps what it was sent, and can be told per command to misbehave.
//
// Over UDP the card listens on a loopback address of this test process (cardAddress()), and
// every link of the process binds another one (linkAddress()): parallel test processes never
// share a port and never read each other's replies.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QUdpSocket;

class FakeCard : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer,            // a plausible reply
        Silent,            // no reply
        Refuse,            // data "1"
        Full,              // data "2" (storage full)
        WrongCode,         // reply code one above the right one
        BadChecksum,       // checksum one off
        LowerCaseChecksum, // checksum digits in lower case (still right)
        Split,             // the reply in several pieces (writes or datagrams), one per event pass
        TwoFrames,         // the reply followed by a second frame in the same write or datagram
        OtherPort,         // the reply sent from another UDP port
    };

    struct Request {
        int destination = 0;
        int command = 0;
        QByteArray data;
        QByteArray frame;
    };

    explicit FakeCard(QObject *parent = nullptr);
    ~FakeCard() override;

    // UDP on `address` (cardAddress() by default, which also makes the links of this process
    // bind linkAddress()); port 0 takes a free one. False when it cannot bind.
    bool listenUdp(quint16 port = 0, const QHostAddress &address = QHostAddress());
    // The loopback addresses of this process: 127.x.y.z from its process id, the card's and the
    // links' differing in the last two bits.
    static QHostAddress cardAddress();
    static QHostAddress linkAddress();
    quint16 udpPort() const { return m_udpPort; }
    QString udpAddress() const { return m_udpAddress.toString(); }
    // A pseudo-terminal pair; the program opens ptyDevice(). False when none can be made.
    bool openPty();
    QString ptyDevice() const { return m_ptyName; }
    // Several cards on one serial line: `other` (with another address) takes the requests for
    // its address that reach this card's pseudo-terminal and answers on it, with its own store.
    void shareLine(FakeCard &other);
    // Several cards on one UDP port: card i listens on addresses[i] (127.0.0.2, 127.0.0.3, ...),
    // all at one free port, and the links of this process bind linkAddress(). False when no
    // common port was found.
    static bool listenUdpTogether(const QList<FakeCard *> &cards, const QList<QHostAddress> &addresses);

    // What the card reports.
    int address = 1;
    QString version = QStringLiteral("1.10");
    QString model = QStringLiteral("T16KR");
    QString memory = QStringLiteral("K512");
    QString typeCode = QStringLiteral("3857");
    QString mac = QStringLiteral("030026243146000005");
    // Parameter items by tag (W, H, N, A, L, ...), as read by command 11 and set by command 10.
    QHash<QChar, QString> params;
    int levelSmall = 5;
    int levelBig = 9;
    QString schedule = QStringLiteral("N0,F0,");
    bool screenOn = true;
    QString clock;      // the last clock text set
    QString lock;       // the last lock text
    int clearCount = 0; // "DCLEAN," requests taken
    // The line speed the card answers at on its pseudo-terminal (0: any); bytes sent at another
    // speed are lost, as on a real line.
    int lineSpeed = 0;

    // Misbehaves for the next `times` requests with `command` (-1: always).
    void setBehaviour(int command, Behaviour behaviour, int times = -1);
    // Replaces the reply data of `command` (the status or items), for every request.
    void setReplyData(int command, const QByteArray &data);
    void clearReplyData(int command) { m_replyData.remove(command); }

    // Card behaviours kept in files of their own (stored programs, code upload, firmware) answer
    // a command through a handler: it sees the request before the built-in answer and returns the
    // reply data, or nothing to leave the built-in answer in place. One handler per command.
    using Handler = std::function<std::optional<QByteArray>(const Request &request)>;
    void setHandler(int command, Handler handler) { m_handlers.insert(command, std::move(handler)); }
    void clearHandler(int command) { m_handlers.remove(command); }
    // Reply codes other than the request's command + 5000, by command.
    QHash<int, int> replyCodes;

    // Takes the frames that reached the card but were not read yet (on the line or in the
    // socket), without running an event loop and without answering them: the count at the
    // moment the program returns. Returns the number of requests taken.
    int takeWaiting();

    // Every request taken, in order (frames for another address are not taken).
    QList<Request> received;
    int count(int command) const;
    QList<QByteArray> dataOf(int command) const;

    // The reply frame a card sends: "QZB0000", its address, code, length, data, "QZE", checksum.
    static QByteArray replyFrame(int source, int code, const QByteArray &data, bool lowerCase = false,
                                 int sumOffset = 0);

signals:
    void requestTaken(int command);

private:
    void takeBytes(const QByteArray &bytes, bool fromUdp, const QHostAddress &from, quint16 fromPort);
    void take(const Request &request, bool fromUdp, const QHostAddress &from, quint16 fromPort);
    void answer(const Request &request, bool fromUdp, const QHostAddress &from, quint16 fromPort);
    QByteArray plausibleData(const Request &request);
    void deliver(const QList<QByteArray> &pieces, bool fromUdp, const QHostAddress &from, quint16 fromPort,
                 bool otherPort);
    void sendInPasses(const std::shared_ptr<QList<std::function<void()>>> &sends);
    void readPty();
    void readUdp();

    QUdpSocket *m_udp = nullptr;
    QUdpSocket *m_other = nullptr;
    QHostAddress m_udpAddress;
    quint16 m_udpPort = 0;
    int m_master = -1;
    int m_slave = -1;
    QString m_ptyName;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_serialBuffer;
    struct Rule {
        Behaviour behaviour;
        int times;
    };
    QHash<int, Rule> m_rules;
    QHash<int, QByteArray> m_replyData;
    QHash<int, Handler> m_handlers;
    bool m_mute = false; // takeWaiting(): record without answering
    QList<FakeCard *> m_lineMates;  // cards answering on this card's pseudo-terminal
    FakeCard *m_lineOwner = nullptr; // the card whose pseudo-terminal this one answers on
};
