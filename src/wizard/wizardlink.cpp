/*
 * Carries the wizard's requests to the card and collects the replies, over a serial port or UDP.
 * request() clears the receive state, builds a frame, runs the resend loop with the steps of the
 * chosen link and returns a snapshot of what came back. Serial bytes are pulled in by the wait's
 * own polling, while datagrams arrive through the UDP port's signal; both end in m_recv. m_busy
 * keeps a second request, a port opening or a reset from disturbing the one that waits, and
 * m_aborted stops sending until resume().
 */
#include "wizard/wizardlink.h"

#include "link/lettereditems.h"
#include "link/protocolframe.h"
#include "link/sendloop.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "platform/udpport.h"
#include "wizard/wizardhost.h"

#include <QEventLoop>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int DataReplyCode = 5026;
// BaudIndex picks from this list, so its order and the 0 to 4 test in OpenCommPort belong
// together.
constexpr int Rates[] = {9600, 19200, 38400, 57600, 115200};

} // namespace

bool WizardReplyParser::feedBytes(QByteArrayView bytes, bool firstDataRule, bool &firstDataReplyPending)
{
    bool fired = false;
    for (const char b : bytes) {
        feed(b);
        // Testing after each byte catches the code even when later bytes of the same chunk replace
        // it. Clearing the flag lets the rule fire once until someone sets the flag again.
        if (firstDataRule && firstDataReplyPending && RecvCode == DataReplyCode) {
            firstDataReplyPending = false;
            fired = true;
        }
    }
    return fired;
}

WizardLink::WizardLink(WizardHost &host, SerialPort &serial, LinkTiming &timing, UdpPort *udp, QObject *parent)
    : QObject(parent), m_host(host), m_serial(serial), m_timing(timing), m_udp(udp ? udp : new SystemUdpPort)
{
    // Being the parent makes the link the owner of the port, whether it was passed in or made
    // here.
    m_udp->setParent(this);
    connect(m_udp, &UdpPort::datagramReceived, this, &WizardLink::IdUDPServer1UDPRead);
}

WizardLink::~WizardLink()
{
    // The receive callback captures this link, so it has to be removed before the link is gone.
    if (m_openPort > 0) {
        m_serial.setReceiveCallback(m_openPort, {}, 1);
        m_serial.close(m_openPort);
    }
}

int WizardLink::commPort() const
{
    return (projectIni ? projectIni->readInteger(u"Scr"_s, u"Comm"_s, 0) : 0) + 1;
}

unsigned WizardLink::delayMs() const
{
    // The clamp keeps the product small enough for unsigned: "5000" counts as 3600 seconds and
    // gives 3600000, "-2" gives 0.
    const int seconds = LetteredItems::toInt(DelayTime.trimmed()).value_or(15);
    return unsigned(std::clamp(seconds, 0, 3600)) * 1000u;
}

void WizardLink::OpenCommPort()
{
    if (m_busy)
        return;
    const int port = commPort();
    // Even the same COM number is closed and opened again, so that a changed baud rate takes
    // effect.
    if (m_openPort > 0)
        CloseCommPort();
    PortOpen = false;
    if (m_serial.open(port) != SerialPort::Ok)
        return;
    // Recorded before the port is configured, because CloseCommPort closes only the port held in
    // m_openPort and is needed if the setup fails.
    m_openPort = port;
    bool configured = true;
    // An index outside the list leaves the port's rate as it is and does not count as a failure.
    if (BaudIndex >= 0 && BaudIndex <= 4)
        configured =
            m_serial.setBaud(port, SerialPort::codeOfBaud(Rates[BaudIndex]), SerialPort::Line8N1) == SerialPort::Ok;
    // The waits poll the port; a byte's arrival only wakes the wait that runs.
    configured = configured && m_serial.setReceiveCallback(
                                   port,
                                   [this](int) {
                                       if (m_wake)
                                           m_wake->quit();
                                   },
                                   1) == SerialPort::Ok;
    if (!configured) {
        // A port that cannot be set up is let go again, so that no later search finds it held.
        CloseCommPort();
        m_host.message(u"打开串口失败"_s);
        return;
    }
    PortOpen = true;
    StepOk = true;
}

void WizardLink::CloseCommPort()
{
    if (m_openPort > 0) {
        m_serial.setReceiveCallback(m_openPort, {}, 1);
        m_serial.close(m_openPort);
    }
    m_openPort = 0;
    PortOpen = false;
}

void WizardLink::ResetReceive()
{
    // A reset in the middle of a request would throw away the part of the reply that has already
    // come in.
    if (!m_busy)
        m_recv.reset();
}

QByteArray WizardLink::MakeFrame(const QString &data, int address, int command)
{
    return Protocol::buildFrame(Gbk::encode(data), address, command);
}

bool WizardLink::WaitReply(unsigned ms)
{
    // The condition only looks at m_recv, which the datagram handler fills. Any complete reply
    // ends the wait, whatever its code.
    return m_timing.wait(
        ms, [this] { return m_recv.complete() || m_aborted; }, m_wake);
}

void WizardLink::WaitReplyPolling(unsigned ms)
{
    m_host.advanceProgress(10);
    const bool done = m_timing.wait(
        ms,
        [this] {
            // The condition also does the reading: without this call no serial byte would ever
            // reach the parser during the wait.
            ParseReplyBytes();
            return m_recv.complete() || m_aborted;
        },
        m_wake);
    if (done && !m_aborted)
        m_host.advanceProgress(10);
}

void WizardLink::ParseReplyBytes()
{
    // CloseCommPort does not look at m_busy, so the port can go away while a wait runs; each poll
    // therefore checks again.
    if (!PortOpen || m_openPort <= 0)
        return;
    QByteArray bytes;
    // One poll takes at most 1024 bytes; the rest stays queued for the next.
    const int queued = std::min(m_serial.bytesQueued(m_openPort), 1024);
    for (int i = 0; i < queued; ++i) {
        const int b = m_serial.readByte(m_openPort);
        if (b < 0)
            break;
        bytes.append(char(b));
    }
    // Only later calls of delayMs() see the new value, since the running request was given its
    // wait in milliseconds beforehand.
    if (m_recv.feedBytes(bytes, true, FirstDataReplyPending))
        DelayTime = u"1"_s;
}

bool WizardLink::sendSerial(const QByteArray &frame, unsigned waitMs, int expected, int transmissions)
{
    LinkMode = Serial;
    if (!PortOpen || m_openPort <= 0)
        return false;
    SendLoop::Steps steps;
    steps.transmit = [&] {
        if (m_aborted)
            return false;
        // What came in before this send (a reply to an earlier request that came too late) is no
        // reply to it.
        while (m_serial.bytesQueued(m_openPort) > 0 && m_serial.readByte(m_openPort) >= 0) {
        }
        m_serial.write(m_openPort, frame);
        return true;
    };
    // False is returned even for a complete reply, which leaves the decision to settled: a reply
    // with another code is then sent for again.
    steps.wait = [&] {
        WaitReplyPolling(waitMs);
        return false;
    };
    steps.betweenTries = [this] { m_host.setProgress(0, -1); };
    steps.settled = [&] { return (m_recv.complete() && m_recv.RecvCode == expected) || m_aborted; };
    // A complete reply with the wrong code would otherwise end the next wait at once.
    steps.beforeResend = [this] { m_recv.reset(); };
    SendLoop::run(transmissions, steps, m_timing);
    if (transmissions == 1)
        m_host.setProgress(0, -1);
    // True means only that the port was open. An unanswered or aborted request also ends here, so
    // callers must judge the reply itself.
    return true;
}

bool WizardLink::sendUdp(const QByteArray &frame, unsigned waitMs, int expected, int transmissions)
{
    LinkMode = Network;
    // The window may change ip and udpPort during a wait, so the datagram filter compares with
    // these copies of what was really used.
    PeerIP = ip;
    PeerPort = udpPort;
    bool ok = false;
    const uint port = PeerPort.trimmed().toUInt(&ok);
    const std::optional<UdpAddress> parsed = UdpAddress::parse(PeerIP);
    // Texts such as "abc", "0" or "70000" are turned down before the UDP port is touched.
    if (!ok || port == 0 || port > 65535 || !parsed)
        return false;
    const UdpAddress address = *parsed;
    m_udp->setLocalPort(quint16(port));
    if (!m_udp->activate())
        return false;
    SendLoop::Steps steps;
    steps.transmit = [&] { return !m_aborted && m_udp->send(frame, address, quint16(port)); };
    steps.wait = [&] { return WaitReply(waitMs); };
    steps.settled = [&] { return (m_recv.complete() && m_recv.RecvCode == expected) || m_aborted; };
    steps.beforeResend = [this] {
        m_host.setProgress(0, -1);
        m_recv.reset();
    };
    const SendLoop::End end = SendLoop::run(transmissions, steps, m_timing);
    // Unanswered, the server stays active (the next link choice or search switches it off);
    // SendOnce switches it off in every case.
    if (end == SendLoop::End::Settled || transmissions == 1 || m_aborted)
        m_udp->deactivate();
    // No answer still counts as sent; false comes from a failed or aborted transmission.
    return end != SendLoop::End::SendFailed;
}

bool WizardLink::SendAndWait(const QByteArray &frame, unsigned waitMs, int expected)
{
    if (m_busy || frame.isEmpty() || m_timing.stopped() || m_aborted)
        return false;
    // The rollback clears the flag on every way out of the function.
    QScopedValueRollback busy(m_busy, true);
    return mode == Serial ? sendSerial(frame, waitMs, expected, Transmissions)
                          : sendUdp(frame, waitMs, expected, Transmissions);
}

bool WizardLink::SendOnce(const QByteArray &frame, unsigned waitMs)
{
    if (m_busy || frame.isEmpty() || m_timing.stopped() || m_aborted)
        return false;
    QScopedValueRollback busy(m_busy, true);
    // With a single transmission there is nothing to resend, so no particular reply code is asked
    // for.
    return mode == Serial ? sendSerial(frame, waitMs, 0, 1) : sendUdp(frame, waitMs, 0, 1);
}

LinkReply WizardLink::request(const QString &data, int address, int command, unsigned waitMs, bool once)
{
    return request(Gbk::encode(data), address, command, waitMs, once);
}

LinkReply WizardLink::request(const QByteArray &data, int address, int command, unsigned waitMs, bool once)
{
    // m_recv belongs to the request in progress, so the refusal returns an empty reply before
    // touching it.
    if (m_busy)
        return {};
    m_recv.reset();
    const QByteArray frame = Protocol::buildFrame(data, address, command);
    const bool sent = once ? SendOnce(frame, waitMs) : SendAndWait(frame, waitMs, Protocol::replyCode(command));
    return snapshot(sent);
}

LinkReply WizardLink::snapshot(bool sent) const
{
    LinkReply reply;
    reply.sent = sent;
    reply.complete = m_recv.complete();
    reply.code = m_recv.RecvCode;
    reply.status = m_recv.firstDataByte();
    reply.text = ReplyText();
    reply.data = m_recv.recvData().toByteArray();
    return reply;
}

QString WizardLink::ReplyText() const
{
    return Gbk::decode(m_recv.replyBytes());
}

void WizardLink::setReplyText(const QString &text)
{
    m_recv.setReplyBytes(Gbk::encode(text));
}

void WizardLink::IdUDPServer1UDPRead(const QByteArray &data, UdpAddress from, quint16 fromPort)
{
    // An address that cannot be parsed gives an empty optional, which equals no sender, so the
    // datagram is dropped.
    if (data.isEmpty() || QString::number(fromPort) != PeerPort.trimmed() || UdpAddress::parse(PeerIP) != from)
        return;
    // Datagrams never shorten DelayTime; the variable only fills the parameter.
    bool noRule = false;
    m_recv.feedBytes(data.left(MaxDatagram), false, noRule);
    // A partial reply stays in m_recv and the wait goes on, so one reply may be spread over
    // several datagrams.
    if (m_recv.complete() && m_wake)
        m_wake->quit();
}

void WizardLink::abort()
{
    // Set before the wake-up, so that the wait's condition already finds it true.
    m_aborted = true;
    if (m_wake)
        m_wake->quit();
}

void WizardLink::deactivateUdp()
{
    m_udp->deactivate();
}
