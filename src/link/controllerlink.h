#pragma once
// The controller link of the main program: builds request frames for a screen, sends them over
// the screen's serial line or UDP (or records them for the USB disk), and waits for the matching
// reply, sending a request up to three times.
//
// Only one request is outstanding at a time. The waits run a local event loop, so other handlers
// run inside them; a request, a reset of the receive state or an open or close of the serial port
// started from such a handler is refused, never interleaved with the one that waits.

#include "link/linkreply.h"
#include "link/replyparser.h"
#include "platform/udpport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class IniFile;
class LinkHost;
class LinkTiming;
class QEventLoop;
class SerialPort;

class ControllerLink : public QObject {
    Q_OBJECT
public:
    static constexpr int InitialFrameLength = 256;
    static constexpr unsigned LongWaitMs = 15000;
    static constexpr unsigned AfterFirstSendSleepMs = 5000;
    static constexpr int Transmissions = 3;

    // `udp` is owned by the link; nullptr makes a SystemUdpPort.
    ControllerLink(LinkHost &host, SerialPort &serial, LinkTiming &timing, UdpPort *udp = nullptr,
                   QObject *parent = nullptr);
    ~ControllerLink() override;

    LinkHost &host() const { return m_host; }
    UdpPort &udp() const { return *m_udp; }
    const ReplyParser &receive() const { return m_recv; }

    // Clears the receive state and the reply text. Refused (false) while a request waits.
    bool ResetReceive();
    // The request frame for `screen` (1-based): destination 9999 while recording for the USB
    // disk, else the screen's "CardAddress" (default 1). Text data is sent as GBK.
    QByteArray MakeFrame(const QString &data, int screen, int command) const;
    QByteArray MakeFrame(const QByteArray &data, int screen, int command) const;

    void OpenCommPort(int screen);
    void CloseCommPort(int screen);
    static int BaudToCode(int baud);
    // The line speed of a "Baud" list position (any value above 3 is 115200).
    static int baudOfIndex(int baudIndex);

    // Sends `frame` to `screen` and waits for a reply with code `expected`, at most three
    // transmissions; the caller judges the receive state. False when refused (another request
    // waits, the program is quitting, or `frame` is empty because no frame could be built):
    // nothing was sent and the receive state is left as it was.
    bool SendAndWait(const QByteArray &frame, int screen, int expected);
    // One transmission and one wait. A failed UDP send is shown (LinkHost::showUdpError).
    bool SendOnce(const QByteArray &frame, int screen);
    // Waits until the reply is complete or `timeout` ms have passed; with `network`, a reply that
    // comes at once is read straight from the UDP socket first (readReplyStraight).
    void WaitReply(unsigned timeout, bool network = false);

    // True while a request waits for its reply.
    bool busy() const { return m_busy; }
    // True when a request would be refused now: another one waits, or the program is quitting.
    bool refusing() const;
    // The program is ending: the wait running ends now and nothing more is sent, ever.
    void stop();
    bool stopped() const;
    // The serial port this link holds open (0: none).
    int openPort() const { return m_openPort; }

    // What the drivers feed: the serial receive callback and the UDP read event.
    void CommReceiveCallback(int port);
    void IdUDPServer1UDPRead(const QByteArray &data, UdpAddress from, quint16 fromPort);
    // Switches the UDP link off (the operations that used it do so when they end).
    void deactivateUdp();

    // The reply's data since the last reset, decoded from GBK (ReplyText).
    QString ReplyText() const;
    void setReplyText(const QString &text);

    // The snapshot of one exchange: ResetReceive, MakeFrame, then SendAndWait (or SendOnce).
    using Reply = LinkReply;
    // The screen's keys (address, link, wait, packet size) are read once a request. `onWire` runs once, right after the
    // first transmission and before the wait for the reply: work for what is sent next, done while the request crosses
    // the line. It must not send; it does not run when nothing goes out.
    Reply request(const QString &data, int screen, int command, bool once = false,
                  const std::function<void()> &onWire = {});
    Reply request(const QByteArray &data, int screen, int command, bool once = false,
                  const std::function<void()> &onWire = {});
    // Work that must not hold up the send, done with the next request that goes out: over a serial
    // line while the request crosses it; over UDP, where the reply returns sooner than any work of
    // the windows, just before it is sent. Dropped when that request is refused.
    void besideNextRequest(std::function<void()> work) { m_beside = std::move(work); }
    // The requests to `screen` go over UDP (not a serial line, not recorded for the USB disk).
    bool overUdp(int screen) const;

    // Link fields.
    QString PeerIP;
    QString PeerPort;
    QString ExpectedCodeText;
    bool LongWaitUsed = false;
    int UsbRecordSeq = 0;
    QString CardVersion;
    int FrameLength = InitialFrameLength;
    bool CommOpen = false;
    // Card model query results.
    bool ModelValid = false;
    QString ModelText;
    QString VersionText;
    QString TypeCodeText;
    QString MemoryText;
    // Why the last UDP send failed (empty when it did not).
    QString UdpError;
    // The card address every frame goes to in place of the screen's "CardAddress", while a send to
    // many over one serial line serves a row; the project is never written for it.
    std::optional<int> TargetCardAddress;

signals:
    // Panel 1 status text after an open or close (also written through the host).
    void commStatusChanged(const QString &text);

protected:
    // Notes every quit handed to the application (m_quitDelivered).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ScreenLink;
    ScreenLink readLink(int screen, bool once) const;
    QByteArray frameTo(const QByteArray &data, int cardAddress, int command) const;
    bool sendAndWait(const QByteArray &frame, int screen, const ScreenLink &link, int expected);
    bool sendOnce(const QByteArray &frame, int screen, const ScreenLink &link);
    void recordForUsb(const QByteArray &frame, int expected);
    void reloadFrameLength(const QString &fallback, int screen, const ScreenLink &link);
    bool sendUdp(const QByteArray &frame, const ScreenLink &link, int expected, bool once);
    void sendSerial(const QByteArray &frame, const ScreenLink &link, int expected, bool once);
    bool acceptedBetweenTries(int expected) const;
    void resetInternal();
    Reply snapshot(bool sent) const;
    void feed(QByteArrayView bytes);
    void transmitted();
    void readReplyStraight(unsigned timeout);
    // Hands a posted quit to the application, and stops the link when a quit was handed to it
    // since the last look and it took it (it is leaving its event loop). Returns stopped().
    bool stopOnQuit();

    LinkHost &m_host;
    SerialPort &m_serial;
    LinkTiming &m_timing;
    UdpPort *m_udp;
    ReplyParser m_recv;
    QEventLoop *m_wake = nullptr;
    QElapsedTimer m_eventsRan; // since the event loop of this thread last ran
    bool m_busy = false;
    bool m_quitDelivered = false; // a quit was handed to the application since stopOnQuit looked
    int m_openPort = 0;
    UdpAddress m_peerAddress;
    quint16 m_peerPort = 0;
    std::function<void()> m_onWire; // the request's work while it crosses the line
    std::function<void()> m_beside; // work for the next request to go out
    // The last screen's link read, kept while the project file's revision stays.
    struct LastLink;
    mutable std::unique_ptr<LastLink> m_lastLink;
};
