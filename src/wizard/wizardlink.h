#pragma once
// The quick-start wizard's own link to the controller card, apart from the sending window's:
// the serial port chosen by the card search (polled inside the waits) or UDP datagrams to the
// address typed in step 1. Requests are built and their replies parsed as the main link's; the
// send policies (serial: resend on an incomplete reply or another code; UDP: stop at the first
// complete reply; SendOnce) are steps of the one resend loop both links share (link/sendloop.h).
//
// Offers: OpenCommPort/CloseCommPort, ResetReceive, MakeFrame, SendAndWait, SendOnce, the
// receive state (receive(), ReplyText()), request() = ResetReceive + MakeFrame + SendAndWait as
// one call, and the link settings the window mirrors (link choice, Delay_time, BaudIndex, Edit8,
// Edit9, the project's "Scr" "Comm").

#include "link/linkreply.h"
#include "link/replyparser.h"
#include "platform/udpport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class IniFile;
class LinkTiming;
class QEventLoop;
class SerialPort;
class WizardHost;

// The wizard's reply parser: the link's parser with one rule of its own. While
// `firstDataReplyPending` is set, the first reply code 5026 (a data packet's reply) taken over
// the serial link clears it and shortens the wait of later requests to 1 second.
class WizardReplyParser : public ReplyParser {
public:
    // Feeds bytes; with `firstDataRule` (serial replies) the 5026 rule is checked after each byte.
    // Returns true when the rule fired.
    bool feedBytes(QByteArrayView bytes, bool firstDataRule, bool &firstDataReplyPending);
};

class WizardLink : public QObject {
    Q_OBJECT
public:
    enum Mode { Serial = 0, Network = 1 };
    static constexpr int Transmissions = 3;
    static constexpr int MaxDatagram = 1024;

    // `udp` is owned by the link; nullptr makes a SystemUdpPort.
    WizardLink(WizardHost &host, SerialPort &serial, LinkTiming &timing, UdpPort *udp = nullptr,
               QObject *parent = nullptr);
    ~WizardLink() override;

    // Settings read at every send (the window keeps them in step with its controls).
    Mode mode = Serial;                       // RadioButton7 (serial) or RadioButton12 (network)
    IniFile *projectIni = nullptr;            // the open project: section "Scr", key "Comm" = COM number - 1
    int BaudIndex = 0;                        // 0..4: 9600, 19200, 38400, 57600, 115200
    QString DelayTime = QStringLiteral("15"); // Delay_time: the wait of most requests in seconds
    QString ip;                               // Edit8
    QString udpPort = QStringLiteral("5050"); // Edit9
    bool FirstDataReplyPending = false;

    // State of the latest sends.
    int LinkMode = Serial;
    QString PeerIP;
    QString PeerPort;
    bool PortOpen = false;
    bool StepOk = false;

    // The COM number the serial link opens: "Scr" "Comm" + 1.
    int commPort() const;
    // Delay_time in milliseconds (a text that is no number of seconds counts as 15).
    unsigned delayMs() const;

    // Opens and configures the port of commPort() at BaudIndex. A port that cannot be opened
    // leaves PortOpen false without a message; one that opens but cannot be configured shows
    // "打开串口失败" and is closed again.
    void OpenCommPort();
    void CloseCommPort();

    void ResetReceive();
    static QByteArray MakeFrame(const QString &data, int address, int command);
    // Up to three sends, each followed by a wait of `waitMs`; the caller judges the reply.
    // False when nothing could be sent (another request waits, no frame, a bad UDP address).
    bool SendAndWait(const QByteArray &frame, unsigned waitMs, int expected);
    bool SendOnce(const QByteArray &frame, unsigned waitMs);
    // ResetReceive, MakeFrame and SendAndWait (or SendOnce) as one exchange.
    LinkReply request(const QString &data, int address, int command, unsigned waitMs, bool once = false);
    LinkReply request(const QByteArray &data, int address, int command, unsigned waitMs, bool once = false);

    const WizardReplyParser &receive() const { return m_recv; }
    QString ReplyText() const;
    void setReplyText(const QString &text);
    LinkReply snapshot(bool sent) const;

    // The UDP read event: a datagram counts only from PeerIP and PeerPort.
    void IdUDPServer1UDPRead(const QByteArray &data, UdpAddress from, quint16 fromPort);
    UdpPort &udp() const { return *m_udp; }
    void deactivateUdp();
    LinkTiming &timing() const { return m_timing; }
    WizardHost &host() const { return m_host; }
    bool busy() const { return m_busy; }
    // The wizard closed: the wait in progress ends at once and nothing more is sent until
    // resume() (the next showing).
    void abort();
    void resume() { m_aborted = false; }
    bool aborted() const { return m_aborted; }

private:
    bool sendSerial(const QByteArray &frame, unsigned waitMs, int expected, int transmissions);
    bool sendUdp(const QByteArray &frame, unsigned waitMs, int expected, int transmissions);
    bool WaitReply(unsigned ms);
    void WaitReplyPolling(unsigned ms);
    void ParseReplyBytes();

    WizardHost &m_host;
    SerialPort &m_serial;
    LinkTiming &m_timing;
    UdpPort *m_udp;
    WizardReplyParser m_recv;
    QEventLoop *m_wake = nullptr;
    int m_openPort = 0;
    bool m_busy = false;
    bool m_aborted = false;
};
