/*
 * Plays a controller card on a UDP socket, on a pseudo-terminal, or on both. Bytes from either
 * side go through takeBytes(), which cuts out and checks frames; take() records each accepted
 * request, answer() settles the reply data, code and misbehaviour, and deliver() sends the result
 * back the way the request came. Requests arrive only once a listen method or openPty() has
 * succeeded, or another card passes them on through shareLine(). Reading is driven by the event
 * loop of the card's thread; takeWaiting() reads without it.
 */
#include "fakecard.h"

#include "platform/gbk.h"
#include "platform/udpport.h"

#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pads to four digits but does not cut: 7 becomes "0007", while 12345 stays five digits long and
// would shift the fields behind it.
QByteArray field(int value)
{
    return QByteArray::number(value).rightJustified(4, '0');
}

} // namespace

FakeCard::FakeCard(QObject *parent) : QObject(parent)
{
    params = {{u'W', u"512"_s},
              {u'H', u"256"_s},
              {u'N', u"屏幕1"_s},
              {u'A', u"1"_s},
              {u'L', u"16"_s},
              {u'l', u"16"_s},
              {u'Z', u"0"_s},
              {u'z', u"8"_s},
              {u'B', u"115200"_s},
              {u'V', u"7"_s},
              {u'S', u"0"_s},
              {u'c', u"2"_s},
              {u'C', u"1"_s},
              {u'm', u"0"_s},
              {u'f', u"0"_s},
              {u's', u"0"_s},
              {u'o', u"0"_s},
              {u'P', u"5050"_s},
              {u'I', u"192168001100"_s},
              {u'G', u"192168001001"_s},
              {u'n', u"255255255000"_s},
              {u'M', u"0"_s}};
}

FakeCard::~FakeCard()
{
    // The notifier goes first, so that it is not left watching a descriptor that is already
    // closed.
    delete m_notifier;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

namespace {

QHostAddress ownLoopback(quint32 role)
{
    // 22 bits of process id and 2 bits of role fill 127.x.y.z; role 1 or 2 keeps z off 0 and 255.
    const auto pid = quint32(::getpid()) & 0x3FFFFF;
    return QHostAddress((127u << 24) | (pid << 2) | role);
}

} // namespace

QHostAddress FakeCard::cardAddress()
{
    return ownLoopback(1);
}

QHostAddress FakeCard::linkAddress()
{
    return ownLoopback(2);
}

bool FakeCard::listenUdp(quint16 port, const QHostAddress &requested)
{
    QHostAddress address = requested;
    // Only the default address also moves the links of the process to linkAddress(); a caller that
    // passes an address has to set the bind address itself, as listenUdpTogether() does.
    if (address.isNull()) {
        address = cardAddress();
        SystemUdpPort::setBindAddress(UdpAddress(linkAddress().toIPv4Address()));
    }
    m_udp = new QUdpSocket(this);
    // Not shared: no other socket may take this address and port while the card holds it.
    if (!m_udp->bind(address, port, QAbstractSocket::DontShareAddress))
        return false;
    m_udpAddress = address;
    m_udpPort = m_udp->localPort();
    connect(m_udp, &QUdpSocket::readyRead, this, &FakeCard::readUdp);
    // A second socket on the same address with a port of its own, used as the sender for
    // Behaviour::OtherPort.
    m_other = new QUdpSocket(this);
    m_other->bind(address, 0);
    return true;
}

// The card keeps both ends open. It talks through the master, while its own slave descriptor keeps
// the pair alive when the program closes the device and lets readPty() look up the line speed.
bool FakeCard::openPty()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        return false;
    // Raw mode stops the terminal layer from echoing, translating or line-buffering the frames.
    // The master is non-blocking because readPty() reads until nothing is left and would otherwise
    // hang there.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_ptyName = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeCard::readPty);
    return true;
}

// A new rule replaces the earlier one for the command, including its remaining count. A count of
// zero or less does not run down, so such a rule stays until it is replaced.
void FakeCard::setBehaviour(int command, Behaviour behaviour, int times)
{
    m_rules.insert(command, {behaviour, times});
}

void FakeCard::setReplyData(int command, const QByteArray &data)
{
    m_replyData.insert(command, data);
}

int FakeCard::count(int command) const
{
    int n = 0;
    for (const Request &r : received)
        n += r.command == command ? 1 : 0;
    return n;
}

QList<QByteArray> FakeCard::dataOf(int command) const
{
    QList<QByteArray> out;
    for (const Request &r : received) {
        if (r.command == command)
            out.append(r.data);
    }
    return out;
}

// The checksum is the sum of all bytes before it, modulo 256, as two hex digits. For source 1,
// code 5020 and data "0" the frame is "QZB00000001502000010QZE" with a byte sum of 1302, and 1302
// mod 256 = 22 gives "16". A sumOffset of 1 would make it "17".
QByteArray FakeCard::replyFrame(int source, int code, const QByteArray &data, bool lowerCase, int sumOffset)
{
    QByteArray frame = "QZB0000" + field(source) + field(code) + field(int(data.size())) + data + "QZE";
    unsigned sum = 0;
    for (const char c : frame)
        sum += static_cast<unsigned char>(c);
    sum = (sum + unsigned(sumOffset)) & 0xFF;
    QByteArray hex = QByteArray::number(sum, 16).rightJustified(2, '0');
    frame += lowerCase ? hex.toLower() : hex.toUpper();
    return frame;
}

void FakeCard::readPty()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_serialBuffer.append(buffer, qsizetype(n));
    }
    // The speed is compared when the bytes are read, not when they were written. On a mismatch the
    // whole buffer goes, including the start of a frame kept from an earlier read. A lineSpeed not
    // listed here counts as 115200.
    if (lineSpeed != 0) {
        // The speed the program set on its side of the pair.
        termios tio{};
        const speed_t want = lineSpeed == 9600    ? B9600
                             : lineSpeed == 19200 ? B19200
                             : lineSpeed == 38400 ? B38400
                             : lineSpeed == 57600 ? B57600
                                                  : B115200;
        if (::tcgetattr(m_slave, &tio) != 0 || ::cfgetospeed(&tio) != want) {
            m_serialBuffer.clear();
            return;
        }
    }
    // The new bytes are already in m_serialBuffer, so none are passed along.
    takeBytes({}, false, {}, 0);
}

// Reads both inputs directly with answers muted. Requests are still recorded and requestTaken() is
// still emitted. Requests passed on to line mates land in their own lists and are not part of the
// returned count.
int FakeCard::takeWaiting()
{
    const qsizetype before = received.size();
    m_mute = true;
    if (m_master >= 0)
        readPty();
    if (m_udp)
        readUdp();
    m_mute = false;
    return int(received.size() - before);
}

void FakeCard::readUdp()
{
    while (m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_udp->receiveDatagram();
        takeBytes(d.data(), true, d.senderAddress(), quint16(d.senderPort()));
    }
}

// Frame layout by offset: 0 "QZB", 3 destination, 7 a field not read here, 11 command, 15 data
// length, 19 data, then "QZE" and two checksum digits. The fixed parts take 19 + 5 bytes, so a
// request with the 7 data bytes "DCLEAN," is 31 bytes long.
void FakeCard::takeBytes(const QByteArray &bytes, bool fromUdp, const QHostAddress &from, quint16 fromPort)
{
    // A datagram is one frame; the serial line is a stream, cut into frames here.
    QByteArray local = bytes;
    QByteArray &buffer = fromUdp ? local : m_serialBuffer;
    for (;;) {
        const qsizetype start = buffer.indexOf("QZB");
        if (start < 0) {
            buffer.clear();
            return;
        }
        buffer.remove(0, start);
        // An incomplete frame waits in m_serialBuffer for the next read. For a datagram the buffer
        // is the local copy, so the incomplete rest is dropped on return.
        if (buffer.size() < 19)
            return;
        bool ok = false;
        const int length = buffer.mid(15, 4).toInt(&ok);
        if (!ok) {
            // Steps past this marker; otherwise the next search would find the same "QZB" again
            // and the loop would not end.
            buffer.remove(0, 3);
            continue;
        }
        if (buffer.size() < 19 + length + 5)
            return;
        const QByteArray frame = buffer.left(19 + length + 5);
        buffer.remove(0, frame.size());
        unsigned sum = 0;
        for (qsizetype i = 0; i < frame.size() - 2; ++i)
            sum += static_cast<unsigned char>(frame[i]);
        // A damaged frame is dropped without a record or a reply. Hex digits of either case are
        // accepted. The check of ok matters because unreadable digits convert to 0, which would
        // match a sum that happens to be 0.
        if (frame.mid(19 + length, 3) != "QZE" || frame.right(2).toUInt(&ok, 16) != (sum & 0xFF) || !ok)
            continue;
        Request request;
        request.destination = frame.mid(3, 4).toInt();
        request.command = frame.mid(11, 4).toInt();
        request.data = frame.mid(19, length);
        request.frame = frame;
        // Destination 9999 is accepted whatever the card's own address. On a shared line such a
        // frame is taken by the line owner alone, since only frames for other addresses reach the
        // mates.
        if (request.destination != address && request.destination != 9999) {
            if (!fromUdp) {
                for (FakeCard *mate : std::as_const(m_lineMates))
                    if (mate->address == request.destination)
                        mate->take(request, fromUdp, from, fromPort);
            }
            continue;
        }
        take(request, fromUdp, from, fromPort);
    }
}

// The request is recorded before it is answered, and the signal comes last, so a slot finds the
// request in received and a one-piece reply already sent. A card on a shared line also keeps quiet
// while the line's owner is muted.
void FakeCard::take(const Request &request, bool fromUdp, const QHostAddress &from, quint16 fromPort)
{
    received.append(request);
    if (!m_mute && !(m_lineOwner && m_lineOwner->m_mute))
        answer(request, fromUdp, from, fromPort);
    emit requestTaken(request.command);
}

// Both sides keep plain pointers and the destructor does not unlink them, so both cards have to
// exist for as long as the line is in use.
void FakeCard::shareLine(FakeCard &other)
{
    other.m_lineOwner = this;
    m_lineMates.append(&other);
}

bool FakeCard::listenUdpTogether(const QList<FakeCard *> &cards, const QList<QHostAddress> &addresses)
{
    SystemUdpPort::setBindAddress(UdpAddress(linkAddress().toIPv4Address()));
    // A port that is free on the first address may be taken on another, so each failed round
    // starts over with a new port, up to 20 times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The first card takes a free port; the others try to join it.
        QUdpSocket probe;
        if (!probe.bind(addresses.value(0), 0, QAbstractSocket::DontShareAddress))
            return false;
        const quint16 port = probe.localPort();
        // The probe has to let go of the port before the first card can bind it, because neither
        // socket shares its address.
        probe.close();
        bool all = true;
        for (qsizetype i = 0; i < cards.size() && all; ++i) {
            FakeCard *card = cards.at(i);
            // Sockets left from an earlier round, or an earlier listen, would still hold their
            // ports.
            delete card->m_udp;
            delete card->m_other;
            card->m_udp = card->m_other = nullptr;
            all = card->listenUdp(port, addresses.value(i));
        }
        if (all)
            return true;
    }
    return false;
}

// Works out the reply data and applies the request to the card's state. A handler that returns
// data replaces the built-in case completely, state changes included. Commands without a case are
// answered with "0".
QByteArray FakeCard::plausibleData(const Request &request)
{
    if (auto handler = m_handlers.find(request.command); handler != m_handlers.end()) {
        if (std::optional<QByteArray> data = (*handler)(request))
            return *data;
    }
    const QString text = Gbk::decode(request.data);
    const QStringList items = text.split(u',', Qt::SkipEmptyParts);
    // Answers a list of tags with tag, value and comma for each: "W,H," gives "W512,H256," with
    // the starting parameters. An unknown tag comes back with an empty value. Empty parts were
    // skipped in the split, so item.at(0) exists.
    auto itemsOf = [&](const std::function<QString(QChar)> &value) {
        QString out;
        for (const QString &item : items)
            out += item.left(1) + value(item.at(0)) + u',';
        return out;
    };
    QString out = u"0"_s;
    switch (request.command) {
    case 0:
        if (text.startsWith(u'M'))
            mac = text.mid(1).section(u',', 0, 0);
        break;
    case 1:
        out = itemsOf([&](QChar tag) -> QString {
            switch (tag.unicode()) {
            case u'V':
                return version;
            case u'P':
                return model;
            case u'D':
                return memory;
            case u'p':
                return typeCode;
            case u'M':
                return mac;
            default:
                return {};
            }
        });
        break;
    case 10:
        for (const QString &item : items)
            params.insert(item.at(0), item.mid(1));
        break;
    case 11:
        // A bare "A" asks for the card's address; "A," with the comma takes the other branch and
        // reads parameter A.
        if (text == u"A"_s)
            out = u"A"_s + QString::number(address) + u',';
        else
            out = itemsOf([&](QChar tag) { return params.value(tag); });
        break;
    case 12:
        lock = text;
        break;
    case 20:
        if (text == u"S0,"_s)
            screenOn = false;
        else if (text == u"S1,"_s)
            screenOn = true;
        else if (text.startsWith(u'D'))
            clock = text;
        break;
    case 21:
        if (text == u"l,"_s)
            out = u"l"_s + QString::number(levelSmall) + u',';
        else if (text == u"L,"_s)
            out = u"L"_s + QString::number(levelBig) + u',';
        else
            out = schedule;
        break;
    case 24:
        if (text == u"DCLEAN,"_s)
            ++clearCount;
        break;
    default:
        break;
    }
    return Gbk::encode(out);
}

// Later choices override earlier ones: built-in or handler data, then setReplyData(), then the
// status of Refuse or Full.
void FakeCard::answer(const Request &request, bool fromUdp, const QHostAddress &from, quint16 fromPort)
{
    Behaviour behaviour = Behaviour::Answer;
    auto rule = m_rules.find(request.command);
    if (rule != m_rules.end()) {
        behaviour = rule->behaviour;
        // With times = 2 the first request leaves 1, the second reaches 0 and removes the rule,
        // and the third is answered normally. The behaviour is copied beforehand because the
        // iterator is invalid after the erase.
        if (rule->times > 0 && --rule->times == 0)
            m_rules.erase(rule);
    }
    // Runs even for Silent and Refuse, so the card's state changes although the program sees no
    // reply or a refusal.
    QByteArray data = plausibleData(request);
    if (m_replyData.contains(request.command))
        data = m_replyData.value(request.command);
    int code = replyCodes.value(request.command, request.command + 5000);
    switch (behaviour) {
    case Behaviour::Silent:
        return;
    case Behaviour::Refuse:
        data = "1";
        break;
    case Behaviour::Full:
        data = "2";
        break;
    case Behaviour::WrongCode:
        code += 1;
        break;
    default:
        break;
    }
    const QByteArray frame = replyFrame(address, code, data, behaviour == Behaviour::LowerCaseChecksum,
                                        behaviour == Behaviour::BadChecksum ? 1 : 0);
    QList<QByteArray> pieces{frame};
    if (behaviour == Behaviour::Split) {
        pieces.clear();
        // A reply with one data byte is 25 bytes long and goes out as pieces of 7, 7, 7 and 4.
        for (qsizetype i = 0; i < frame.size(); i += 7)
            pieces.append(frame.mid(i, 7));
    } else if (behaviour == Behaviour::TwoFrames) {
        pieces = {frame + replyFrame(address, code, "9,")};
    }
    deliver(pieces, fromUdp, from, fromPort, behaviour == Behaviour::OtherPort);
}

void FakeCard::deliver(const QList<QByteArray> &pieces, bool fromUdp, const QHostAddress &from, quint16 fromPort,
                       bool otherPort)
{
    // Pieces go out one per event pass (chained zero timers), so a split reply takes a known
    // number of passes whatever the load of the machine.
    auto sends = std::make_shared<QList<std::function<void()>>>();
    for (const QByteArray &piece : pieces) {
        auto send = [this, piece, fromUdp, from, fromPort, otherPort] {
            if (fromUdp) {
                (otherPort ? m_other : m_udp)->writeDatagram(piece, from, fromPort);
            } else if (const int master = m_lineOwner ? m_lineOwner->m_master : m_master; master >= 0) {
                qsizetype done = 0;
                // The master is non-blocking, so a write may be partial or find no room. The loop
                // retries until the program has read enough, and gives up on other errors.
                while (done < piece.size()) {
                    const ssize_t n = ::write(master, piece.constData() + done, size_t(piece.size() - done));
                    if (n < 0 && errno != EAGAIN && errno != EINTR)
                        break;
                    done += n > 0 ? n : 0;
                }
            }
        };
        sends->append(send);
    }
    // A single piece is sent before this call returns; only split replies need the event loop.
    if (sends->size() == 1)
        sends->first()();
    else
        sendInPasses(sends);
}

void FakeCard::sendInPasses(const std::shared_ptr<QList<std::function<void()>>> &sends)
{
    // The card is the timer's context, so pieces still waiting are not sent once it is destroyed.
    // The shared pointer keeps the list alive from one timer to the next.
    QTimer::singleShot(0, this, [this, sends] {
        if (sends->isEmpty())
            return;
        sends->takeFirst()();
        if (!sends->isEmpty())
            sendInPasses(sends);
    });
}
