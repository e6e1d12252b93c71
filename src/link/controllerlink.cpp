#include "link/controllerlink.h"

#include "link/cardfactory.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "link/sendloop.h"
#include "model/projectfile.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "platform/udpport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHash>
#include <QScopedValueRollback>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

QString scrSection(int screen)
{
    return u"Scr"_s + QString::number(screen);
}

int readInt(IniFile *ini, int screen, const QString &key, int def)
{
    return ini ? ini->readInteger(scrSection(screen), key, def) : def;
}

QString readText(IniFile *ini, int screen, const QString &key, const QString &def)
{
    return ini ? ini->readString(scrSection(screen), key, def) : def;
}

// Largest packet payload accepted from "Framelength": a packet must stay within a frame.
constexpr int MaxFrameLength = 8192;

// The keys of one section read from the file at once (one look at the file, not one a key), with
// the file's reading rules: names without regard to case, the first of two equal keys.
class SectionKeys {
public:
    SectionKeys(const IniFile *ini, const QString &section)
    {
        if (!ini)
            return;
        for (const QString &line : ini->readSectionValues(section)) {
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq).toLower();
            if (!m_values.contains(key))
                m_values.insert(key, line.mid(eq + 1));
        }
    }
    std::optional<QString> value(const QString &key) const
    {
        const auto it = m_values.constFind(key.toLower());
        return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QString text(const QString &key, const QString &def) const { return value(key).value_or(def); }
    int integer(const QString &key, int def) const { return IniFile::toInteger(text(key, QString())).value_or(def); }

private:
    QHash<QString, QString> m_values;
};

// True when the application is leaving its event loop (it took a quit): a new local loop then
// ends at once. Otherwise the probe hands out the events waiting, once, and returns.
bool applicationQuitting()
{
    QEventLoop probe;
    QMetaObject::invokeMethod(
        &probe, [&probe] { probe.exit(0); }, Qt::QueuedConnection);
    return probe.exec() < 0;
}

} // namespace

// What one request needs of its screen's section, read once.
struct ControllerLink::ScreenLink {
    bool udp = false;
    int serialPort = 1;
    unsigned waitMs = 3000;
    QString ip;
    QString port;
    int cardAddress = 1;
    std::optional<QString> frameLength; // the screen's own "Framelength"
};

struct ControllerLink::LastLink {
    const IniFile *ini = nullptr;
    quint64 revision = 0;
    int screen = 0;
    bool once = false;
    ScreenLink link;
};

ControllerLink::ControllerLink(LinkHost &host, SerialPort &serial, LinkTiming &timing, UdpPort *udp, QObject *parent)
    : QObject(parent), m_host(host), m_serial(serial), m_timing(timing), m_udp(udp ? udp : new SystemUdpPort)
{
    m_udp->setParent(this);
    connect(m_udp, &UdpPort::datagramReceived, this, &ControllerLink::IdUDPServer1UDPRead);
    m_eventsRan.start();
    if (QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance())
        connect(events, &QAbstractEventDispatcher::awake, this, [this] { m_eventsRan.restart(); });
    // The application quits (its main window closed) while replies are read without the event
    // loop: no wait's loop sees it. Every quit handed to the application is noted (eventFilter),
    // so that the link stops in the pass that delivered it; and the link stops when the
    // application says it is about to quit, which some Qt versions say only once its event loop
    // has returned.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_timing.stop(); });
    }
}

ControllerLink::~ControllerLink()
{
    if (m_openPort > 0)
        m_serial.setReceiveCallback(m_openPort, {}, 1);
}

bool ControllerLink::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        m_quitDelivered = true;
    return QObject::eventFilter(watched, event);
}

bool ControllerLink::stopOnQuit()
{
    // A quit posted and not handed over yet (a window closed in a pass, or in a wait's loop that
    // ended on its reply first) is handed over now: a new event loop, a later wait's, would drop
    // it. A window may refuse it (the application then goes on): only a quit taken stops.
    if (QCoreApplication *app = QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(app, QEvent::Quit);
    if (std::exchange(m_quitDelivered, false) && applicationQuitting())
        m_timing.stop();
    return m_timing.stopped();
}

void ControllerLink::resetInternal()
{
    m_recv.reset();
}

bool ControllerLink::ResetReceive()
{
    if (m_busy)
        return false;
    resetInternal();
    return true;
}

QByteArray ControllerLink::MakeFrame(const QString &data, int screen, int command) const
{
    return MakeFrame(Gbk::encode(data), screen, command);
}

QByteArray ControllerLink::MakeFrame(const QByteArray &data, int screen, int command) const
{
    const int address =
        m_host.usbRecording() ? Protocol::AnyCardAddress : readInt(m_host.projectIni(), screen, u"CardAddress"_s, 1);
    return frameTo(data, address, command);
}

QByteArray ControllerLink::frameTo(const QByteArray &data, int cardAddress, int command) const
{
    const int destination = m_host.usbRecording() ? Protocol::AnyCardAddress : TargetCardAddress.value_or(cardAddress);
    // A damaged address builds no frame: sending it to another card (on a shared serial line,
    // another sign) would be worse than failing.
    if (destination < 0 || destination > Protocol::MaxField)
        return {};
    return Protocol::buildFrame(data, destination, command);
}

int ControllerLink::BaudToCode(int baud)
{
    return SerialPort::codeOfBaud(baud);
}

int ControllerLink::baudOfIndex(int baudIndex)
{
    return ProjectFile::baudRateOfIndex(baudIndex);
}

void ControllerLink::OpenCommPort(int screen)
{
    if (m_busy)
        return;
    IniFile *ini = m_host.projectIni();
    const int port = readInt(ini, screen, u"Comm"_s, 0) + 1;
    int baudIndex = readInt(ini, screen, u"Baud"_s, 4);
    if (const std::optional<int> synced = m_host.syncBaudCombo(baudIndex)) {
        baudIndex = *synced;
        if (ini)
            ini->writeInteger(scrSection(screen), u"Baud"_s, baudIndex);
    }
    const int code = BaudToCode(baudOfIndex(baudIndex));
    const QString prefix = m_host.languageText(u"Comm"_s, u"串口"_s) + QString::number(port);
    QString status;
    if (m_openPort > 0 && m_openPort != port) {
        // Another screen's port is still held: let it go, so only one port is ever open.
        m_serial.setReceiveCallback(m_openPort, {}, 1);
        m_serial.close(m_openPort);
        m_openPort = 0;
    }
    const int result = m_serial.open(port);
    if (result == SerialPort::Ok) {
        m_serial.setBaud(port, code, SerialPort::Line8N1);
        status = prefix + m_host.languageText(u"Comm_Open_Succeed"_s, u"打开成功！"_s);
        m_serial.setReceiveCallback(
            port, [this](int p) { CommReceiveCallback(p); }, 1);
        m_openPort = port;
        CommOpen = true;
    } else if (result == SerialPort::InUseOrMissing) {
        status = prefix + m_host.languageText(u"Comm_Has_Occupied"_s, u"已经被其他程序占用或者串口不存在！"_s);
        m_openPort = port == m_openPort ? 0 : m_openPort;
        CommOpen = false;
    } else {
        status = prefix + m_host.languageText(u"Comm_Open_Fail"_s, u"打开失败！"_s);
        m_openPort = port == m_openPort ? 0 : m_openPort;
        CommOpen = false;
    }
    m_host.setStatusText(1, status);
    emit commStatusChanged(status);
}

void ControllerLink::CloseCommPort(int)
{
    if (m_busy)
        return;
    // The port this link opened is the one to close, whichever screen asks. With none open there
    // is nothing to close: that is no failure, and nothing is reported.
    CommOpen = false;
    if (m_openPort <= 0)
        return;
    const int port = m_openPort;
    const int result = m_serial.close(port);
    m_openPort = 0;
    const QString prefix = m_host.languageText(u"Comm"_s, u"串口"_s) + QString::number(port);
    const QString status =
        prefix + (result == SerialPort::Ok ? m_host.languageText(u"Comm_Close_Succeed"_s, u"关闭成功！"_s)
                                           : m_host.languageText(u"Comm_Close_Fail"_s, u"关闭失败！"_s));
    m_host.setStatusText(1, status);
    emit commStatusChanged(status);
}

ControllerLink::ScreenLink ControllerLink::readLink(int screen, bool once) const
{
    // A send asks for the same screen's link at every packet: read its section again only when
    // the project file has changed since (on disk or through the program).
    const IniFile *ini = m_host.projectIni();
    const quint64 revision = ini ? ini->revision() : 0;
    if (ini && m_lastLink && m_lastLink->ini == ini && m_lastLink->revision == revision &&
        m_lastLink->screen == screen && m_lastLink->once == once)
        return m_lastLink->link;
    const SectionKeys keys(ini, scrSection(screen));
    ScreenLink link;
    link.udp = keys.integer(u"Communicate"_s, 0) != 0;
    link.serialPort = keys.integer(u"Comm"_s, 0) + 1;
    const int seconds = keys.integer(u"DalyTime"_s, 3);
    link.waitMs = seconds <= 0 ? 0u : unsigned(std::min(seconds, 3600)) * 1000u;
    link.ip = keys.text(u"IP"_s, CardFactory::Ip);
    link.port = keys.text(u"Port"_s, once ? u"0"_s : CardFactory::Port);
    link.cardAddress = keys.integer(u"CardAddress"_s, 1);
    link.frameLength = keys.value(u"Framelength"_s);
    if (ini) {
        if (!m_lastLink)
            m_lastLink = std::make_unique<LastLink>();
        *m_lastLink = {ini, revision, screen, once, link};
    }
    return link;
}

bool ControllerLink::overUdp(int screen) const
{
    return !m_host.usbRecording() && readLink(screen, false).udp;
}

void ControllerLink::reloadFrameLength(const QString &fallback, int screen, const ScreenLink &link)
{
    // The packet size comes from the screen of the tree selection, even when another screen is
    // addressed; without a selection, or with a value that is no usable size, it stays.
    const int selected = m_host.selectedScreen();
    if (selected <= 0)
        return;
    const QString text = selected == screen ? link.frameLength.value_or(fallback)
                                            : readText(m_host.projectIni(), selected, u"Framelength"_s, fallback);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value > 0 && value <= MaxFrameLength)
        FrameLength = value;
}

void ControllerLink::recordForUsb(const QByteArray &frame, int expected)
{
    auto padded = [](qsizetype n) {
        QByteArray digits = QByteArray::number(n);
        return digits.size() < 4 ? QByteArray(4 - digits.size(), '0') + digits : digits;
    };
    QByteArray line = "PHEAD";
    line += padded(UsbRecordSeq++);
    line += padded(frame.size());
    line += frame;
    line += "PTAIL";
    m_host.appendUsbRecord(line);
    ExpectedCodeText = QString::number(expected);
    m_recv.fakeAccepted(expected);
}

bool ControllerLink::acceptedBetweenTries(int expected) const
{
    return m_recv.RecvState == ReplyParser::RecvComplete && m_recv.RecvLength != 0 && m_recv.firstDataByte() != '1' &&
           m_recv.RecvCode == expected;
}

bool ControllerLink::sendUdp(const QByteArray &frame, const ScreenLink &link, int expected, bool once)
{
    QString ip = link.ip;
    QString port = link.port;
    if (m_host.sendToAllRunning()) {
        ip = m_host.sendToAllTargetIP();
        port = m_host.sendToAllTargetPort();
    }
    PeerIP = ip;
    PeerPort = port;
    UdpError.clear();
    resetInternal();

    bool ok = false;
    const uint portNumber = port.trimmed().toUInt(&ok);
    const std::optional<UdpAddress> address = UdpAddress::parse(ip);
    if (!ok || portNumber == 0 || portNumber > 65535 || !address) {
        m_peerAddress = UdpAddress();
        m_peerPort = 0;
        UdpError = u"Invalid address "_s + ip + u":"_s + port;
        return false;
    }
    m_peerAddress = *address;
    m_peerPort = quint16(portNumber);
    m_udp->setLocalPort(m_peerPort);
    if (!m_udp->activate(&UdpError))
        return false;
    SendLoop::Steps steps;
    steps.transmit = [&] {
        if (!m_udp->send(frame, m_peerAddress, m_peerPort, &UdpError))
            return false;
        transmitted();
        return true;
    };
    steps.wait = [&] {
        WaitReply(link.waitMs, true);
        return false;
    };
    steps.settled = [&] { return acceptedBetweenTries(expected); };
    steps.beforeResend = [this] { resetInternal(); };
    steps.afterFirstWait = [this] {
        if (m_host.takeWaitAfterFirstSend())
            m_timing.sleep(AfterFirstSendSleepMs);
    };
    return SendLoop::run(once ? 1 : Transmissions, steps, m_timing) != SendLoop::End::SendFailed;
}

void ControllerLink::sendSerial(const QByteArray &frame, const ScreenLink &link, int expected, bool once)
{
    resetInternal();
    if (!once)
        ExpectedCodeText = QString::number(expected);
    SendLoop::Steps steps;
    steps.transmit = [&] {
        m_serial.write(link.serialPort, frame);
        transmitted();
        return true;
    };
    steps.wait = [&] {
        WaitReply(link.waitMs);
        return false;
    };
    steps.settled = [&] { return acceptedBetweenTries(expected); };
    steps.beforeResend = [this] { resetInternal(); };
    SendLoop::run(once ? 1 : Transmissions, steps, m_timing);
}

bool ControllerLink::refusing() const
{
    return m_busy || m_timing.stopped();
}

void ControllerLink::stop()
{
    m_timing.stop();
    if (m_wake)
        m_wake->quit();
}

bool ControllerLink::stopped() const
{
    return m_timing.stopped();
}

bool ControllerLink::SendAndWait(const QByteArray &frame, int screen, int expected)
{
    if (refusing() || frame.isEmpty())
        return false;
    if (m_host.usbRecording())
        return sendAndWait(frame, screen, ScreenLink(), expected);
    return sendAndWait(frame, screen, readLink(screen, false), expected);
}

bool ControllerLink::sendAndWait(const QByteArray &frame, int screen, const ScreenLink &link, int expected)
{
    if (refusing() || frame.isEmpty())
        return false;
    if (m_host.usbRecording()) {
        UdpError.clear();
        recordForUsb(frame, expected);
        transmitted();
        return true;
    }
    QScopedValueRollback busy(m_busy, true);
    // A quit the application took since the last request: nothing more goes out.
    if (stopOnQuit())
        return false;
    UdpError.clear();
    reloadFrameLength(u"256"_s, screen, link);
    if (link.udp) {
        // This branch leaves ExpectedCodeText as it is (it decides the one long wait).
        if (!sendUdp(frame, link, expected, false)) {
            resetInternal();
            m_host.unlockParamControls();
        }
    } else {
        sendSerial(frame, link, expected, false);
    }
    return true;
}

bool ControllerLink::SendOnce(const QByteArray &frame, int screen)
{
    if (refusing() || frame.isEmpty())
        return false;
    return sendOnce(frame, screen, readLink(screen, true));
}

bool ControllerLink::sendOnce(const QByteArray &frame, int screen, const ScreenLink &link)
{
    if (refusing() || frame.isEmpty())
        return false;
    QScopedValueRollback busy(m_busy, true);
    if (stopOnQuit())
        return false;
    UdpError.clear(); // a serial send must not report the error of an earlier UDP send
    reloadFrameLength(u"1024"_s, screen, link);
    if (link.udp) {
        if (!sendUdp(frame, link, 0, true)) {
            resetInternal();
            m_host.showUdpError(UdpError);
        }
    } else {
        sendSerial(frame, link, 0, true);
    }
    return true;
}

void ControllerLink::WaitReply(unsigned timeout, bool network)
{
    if (ExpectedCodeText == u"5026"_s && !LongWaitUsed) {
        LongWaitUsed = true;
        timeout = LongWaitMs;
    }
    if (network)
        readReplyStraight(timeout);
    m_timing.wait(
        timeout, [this] { return m_recv.complete(); }, m_wake);
    // A quit taken during the wait: the request is not sent again, nor any other.
    stopOnQuit();
}

// A card on the network answers within a millisecond or so. Its reply is read straight from the
// socket, so that no paint or other work of the windows falls between the reply and the next
// request. The windows still get a pass of the event loop whenever it has not run for
// EventPassMs (scaled with the timing); a reply that takes longer than StraightReadMs is waited
// for in the event loop.
void ControllerLink::readReplyStraight(unsigned timeout)
{
    constexpr int StraightReadMs = 2;
    constexpr unsigned EventPassMs = 10;
    if (m_timing.stopped() || m_recv.complete())
        return;
    const int limit = std::min(StraightReadMs, m_timing.scaled(timeout));
    if (limit <= 0)
        return;
    if (m_eventsRan.elapsed() >= m_timing.scaled(EventPassMs)) {
        QCoreApplication::processEvents();
        m_eventsRan.restart();
        // A window closed in the pass posts the application's quit: taken, it ends the run here.
        if (stopOnQuit())
            return;
    }
    const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
    while (!m_recv.complete() && !m_timing.stopped() && m_udp->isActive()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !m_udp->waitForDatagram(int(left)))
            break;
    }
}

void ControllerLink::transmitted()
{
    // Once a request: a transmission again finds the work done.
    if (const std::function<void()> work = std::exchange(m_onWire, {}))
        work();
}

void ControllerLink::feed(QByteArrayView bytes)
{
    m_recv.feed(bytes);
    if (m_recv.complete() && m_wake)
        m_wake->quit();
}

void ControllerLink::CommReceiveCallback(int port)
{
    const int n = m_serial.bytesQueued(port);
    QByteArray bytes;
    bytes.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int b = m_serial.readByte(port);
        if (b < 0)
            break;
        bytes.append(char(b));
    }
    feed(bytes);
}

void ControllerLink::IdUDPServer1UDPRead(const QByteArray &data, UdpAddress from, quint16 fromPort)
{
    if (data.isEmpty() || m_peerPort == 0 || fromPort != m_peerPort || from != m_peerAddress)
        return;
    feed(data.left(1024));
}

void ControllerLink::deactivateUdp()
{
    // A request that waits keeps its socket: closed now, its reply would be lost.
    if (m_busy)
        return;
    m_udp->deactivate();
}

QString ControllerLink::ReplyText() const
{
    return Gbk::decode(m_recv.replyBytes());
}

void ControllerLink::setReplyText(const QString &text)
{
    m_recv.setReplyBytes(Gbk::encode(text));
}

ControllerLink::Reply ControllerLink::snapshot(bool sent) const
{
    Reply reply;
    reply.sent = sent;
    reply.complete = m_recv.complete();
    reply.code = m_recv.RecvCode;
    reply.status = m_recv.firstDataByte();
    reply.text = ReplyText();
    reply.data = m_recv.recvData().toByteArray();
    return reply;
}

ControllerLink::Reply ControllerLink::request(const QString &data, int screen, int command, bool once,
                                              const std::function<void()> &onWire)
{
    return request(Gbk::encode(data), screen, command, once, onWire);
}

ControllerLink::Reply ControllerLink::request(const QByteArray &data, int screen, int command, bool once,
                                              const std::function<void()> &onWire)
{
    const std::function<void()> beside = std::exchange(m_beside, {});
    if (refusing())
        return {};
    resetInternal();
    // The screen's keys are read once for the frame and the send (a recording reads none).
    const bool recording = m_host.usbRecording() && !once;
    const ScreenLink link = recording ? ScreenLink() : readLink(screen, once);
    const QByteArray frame = frameTo(data, link.cardAddress, command);
    if (frame.isEmpty())
        return {};
    // Only while this request runs: a request refused before it sends leaves no work behind.
    QScopedValueRollback work(m_onWire, onWire);
    if (beside && (recording || link.udp)) {
        beside();
    } else if (beside) {
        m_onWire = [beside, onWire] {
            beside();
            if (onWire)
                onWire();
        };
    }
    const bool sent =
        once ? sendOnce(frame, screen, link) : sendAndWait(frame, screen, link, Protocol::replyCode(command));
    return snapshot(sent);
}
