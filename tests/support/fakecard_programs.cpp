#include "fakecard_programs.h"

#include <QMetaObject>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

QByteArray FakeCardPrograms::Area::bytes() const
{
    QByteArray out;
    for (const QByteArray &chunk : packets)
        out += chunk;
    return out;
}

FakeCardPrograms::FakeCardPrograms(FakeCard &card) : m_card(card)
{
    card.setHandler(24, [this](const FakeCard::Request &r) { return program(r); });
    card.setHandler(25, [this](const FakeCard::Request &r) { return query(r); });
    card.setHandler(26, [this](const FakeCard::Request &r) { return packet(r); });
    card.setHandler(28, [this](const FakeCard::Request &) -> std::optional<QByteArray> {
        delay();
        if (programs.contains(m_current))
            programs[m_current].saved = true;
        return QByteArray("0");
    });
    // The other commands of a send only wait.
    for (int command : {1, 11, 20})
        card.setHandler(command, [this](const FakeCard::Request &) -> std::optional<QByteArray> {
            delay();
            return std::nullopt;
        });
}

void FakeCardPrograms::delay() const
{
    if (replyDelayMs > 0)
        QThread::msleep(replyDelayMs);
}

std::optional<QByteArray> FakeCardPrograms::program(const FakeCard::Request &request)
{
    delay();
    const QByteArray &d = request.data;
    if (d == "DCLEAN,") {
        programs.clear();
        ++m_card.clearCount;
        return QByteArray("0");
    }
    const QList<QByteArray> fields = d.mid(1).split('-');
    bool ok = false;
    const int index = fields.value(0).toInt(&ok);
    if (!ok || !d.endsWith(',')) {
        faults.append(u"malformed text "_s + QString::fromLatin1(d));
        return QByteArray("1");
    }
    if (d.startsWith('P')) {
        programs[index] = Program{d, {}, false};
        m_current = index;
    } else if (d.startsWith('E')) {
        const int counter = fields.value(1).toInt(&ok);
        if (!ok)
            faults.append(u"malformed area text "_s + QString::fromLatin1(d));
        programs[index].areas[counter].text = d;
    } else {
        faults.append(u"unknown text "_s + QString::fromLatin1(d));
        return QByteArray("1");
    }
    return QByteArray("0");
}

std::optional<QByteArray> FakeCardPrograms::query(const FakeCard::Request &request)
{
    delay();
    const QByteArray &d = request.data;
    bool ok = false;
    const int index = d.mid(1, d.size() - 2).toInt(&ok);
    if (!d.startsWith('P') || !d.endsWith(',') || !ok)
        return QByteArray("1");
    // The areas the program text announced that the card holds.
    const Program program = programs.value(index);
    const int announced = program.text.isEmpty() ? 0 : program.text.mid(1).split('-').value(1).toInt();
    int held = 0;
    for (auto it = program.areas.begin(); it != program.areas.end(); ++it)
        held += it.key() < announced ? 1 : 0;
    if (extraAreaReports > 0) {
        --extraAreaReports;
        ++held;
    }
    return "P" + QByteArray::number(index) + '-' + QByteArray::number(held) + '-';
}

std::optional<QByteArray> FakeCardPrograms::packet(const FakeCard::Request &request)
{
    delay();
    const QByteArray &d = request.data;
    ++packetsTaken;
    if (fullFromPacket > 0 && packetsTaken >= fullFromPacket)
        return QByteArray("2");
    // Program index and counter (one digit each), sequence (4 or 5 digits), length (4), chunk.
    for (int digits = 4; digits <= 5; ++digits) {
        bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
        const int index = d.mid(0, 1).toInt(&ok1);
        const int counter = d.mid(1, 1).toInt(&ok2);
        const int sequence = d.mid(2, digits).toInt(&ok3);
        const int length = d.mid(2 + digits, 4).toInt(&ok4);
        if (!ok1 || !ok2 || !ok3 || !ok4 || 2 + digits + 4 + length != d.size())
            continue;
        if ((digits == 5) != (sequence >= 10000)) {
            faults.append(u"sequence %1 written with %2 digits"_s.arg(sequence).arg(digits));
            return QByteArray("1");
        }
        if (sequence == refuseSequence)
            return QByteArray("1");
        if (length > frameLength)
            faults.append(u"chunk of %1 bytes over the packet size %2"_s.arg(length).arg(frameLength));
        Area &area = programs[index].areas[counter];
        const int expected = area.packets.isEmpty() ? 0 : area.packets.lastKey() + 1;
        if (sequence > expected)
            faults.append(
                u"program %1 area %2: sequence %3 where %4 was due"_s.arg(index).arg(counter).arg(sequence).arg(
                    expected));
        area.packets[sequence] = d.mid(2 + digits + 4);
        return QByteArray("0");
    }
    faults.append(u"malformed packet of %1 bytes"_s.arg(d.size()));
    return QByteArray("1");
}

QList<QByteArray> FakeCardPrograms::units(int program, int counter, int unitSize) const
{
    const QByteArray all = programs.value(program).areas.value(counter).bytes();
    QList<QByteArray> out;
    for (qsizetype i = 0; unitSize > 0 && i < all.size(); i += unitSize)
        out.append(all.mid(i, unitSize));
    return out;
}

int FakeCardPrograms::planeBytes(int width, int height, int colorMode)
{
    const int padded = (width + 15) / 16 * 16;
    return padded / 8 * height * (colorMode == 1 ? 2 : 1);
}

QImage FakeCardPrograms::decodePlanes(const QByteArray &planes, int width, int height, int colorMode)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const int rowBytes = (width + 15) / 16 * 2;
    const int plane = rowBytes * height;
    const auto bit = [&](int offset, int x, int y) {
        const qsizetype i = offset + qsizetype(y) * rowBytes + x / 8;
        return i < planes.size() && (quint8(planes[i]) & (0x80 >> (x % 8))) != 0;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool r = bit(0, x, y);
            const bool g = colorMode == 1 && bit(plane, x, y);
            image.setPixel(x, y, qRgb(r ? 255 : 0, g ? 255 : 0, 0));
        }
    return image;
}

FakeCardThread::FakeCardThread() = default;

FakeCardThread::~FakeCardThread()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_card,
        [this] {
            delete m_store;
            delete m_card;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool FakeCardThread::start(int replyDelayMs)
{
    m_thread = new QThread;
    m_thread->start();
    bool ok = false;
    auto *context = new QObject;
    context->moveToThread(m_thread);
    QMetaObject::invokeMethod(
        context,
        [&] {
            m_card = new FakeCard;
            m_store = new FakeCardPrograms(*m_card);
            m_store->replyDelayMs = replyDelayMs;
            m_store->frameLength = 8192;
            ok = m_card->listenUdp();
            m_port = m_card->udpPort();
            m_address = m_card->udpAddress();
        },
        Qt::BlockingQueuedConnection);
    context->deleteLater();
    return ok;
}
