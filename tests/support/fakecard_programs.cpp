/*
 * Adds a program store to a FakeCard and decodes what was stored. Handlers for the program
 * commands collect program texts, area texts and numbered packets, note protocol errors in faults,
 * and answer with a status. Tests can then join an area's packets and turn them into pictures with
 * the decode functions. FakeCardThread runs a card and its store on a thread of their own, so that
 * reply delays do not block the caller.
 */
#include "fakecard_programs.h"

#include <QDir>

#include <QMetaObject>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

// The packets are keyed by sequence number and joined in that order, whatever order they arrived
// in.
QByteArray FakeCardPrograms::Area::bytes() const
{
    QByteArray out;
    for (const QByteArray &chunk : packets)
        out += chunk;
    return out;
}

FakeCardPrograms::FakeCardPrograms(FakeCard &card) : m_card(card)
{
    // The handlers capture this object, so the card must not process requests after the store is
    // gone.
    card.setHandler(24, [this](const FakeCard::Request &r) { return program(r); });
    card.setHandler(25, [this](const FakeCard::Request &r) { return query(r); });
    card.setHandler(26, [this](const FakeCard::Request &r) { return packet(r); });
    card.setHandler(28, [this](const FakeCard::Request &) -> std::optional<QByteArray> {
        delay();
        // The save applies to the program whose "P" text came last; without such a program it is
        // still acknowledged.
        if (programs.contains(m_current))
            programs[m_current].saved = true;
        return QByteArray("0");
    });
    // The other commands of a send only wait.
    for (int command : {1, 11, 20})
        card.setHandler(command, [this](const FakeCard::Request &) -> std::optional<QByteArray> {
            delay();
            // Returning nothing leaves the built-in answer of the card in place.
            return std::nullopt;
        });
}

// Blocks the whole thread the card runs on, so no other request is read in the meantime.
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
        // A "P" text starts the program afresh and drops the areas held under that index, so area
        // texts and packets have to follow it.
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

// For "P0," the reply is "P0-2-" when the program text began "P0-3-" and only areas 0 and 1 have
// arrived. An index that is not stored reports 0 areas.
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
    // Each of these counters falsifies one reply per count, by one area up or down. If both are
    // set they cancel out, and both are used up.
    if (extraAreaReports > 0) {
        --extraAreaReports;
        ++held;
    }
    if (missingAreaReports > 0 && held > 0) {
        --missingAreaReports;
        --held;
    }
    return "P" + QByteArray::number(index) + '-' + QByteArray::number(held) + '-';
}

std::optional<QByteArray> FakeCardPrograms::packet(const FakeCard::Request &request)
{
    delay();
    const QByteArray &d = request.data;
    // Every packet counts here, including malformed and refused ones. From number fullFromPacket
    // on, each is answered "2" and not stored.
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
        // Refused before it is stored, so the area keeps waiting for this sequence.
        if (sequence == refuseSequence)
            return QByteArray("1");
        if (length > frameLength)
            faults.append(u"chunk of %1 bytes over the packet size %2"_s.arg(length).arg(frameLength));
        Area &area = programs[index].areas[counter];
        // Only a gap is a fault: after 0 and 1, sequence 3 is noted because 2 was due. A repeated
        // sequence overwrites the earlier chunk. Packets with a gap are still stored and
        // acknowledged.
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

// The last unit may be shorter than unitSize; a unitSize of zero or less gives an empty list.
QList<QByteArray> FakeCardPrograms::units(int program, int counter, int unitSize) const
{
    const QByteArray all = programs.value(program).areas.value(counter).bytes();
    QList<QByteArray> out;
    for (qsizetype i = 0; unitSize > 0 && i < all.size(); i += unitSize)
        out.append(all.mid(i, unitSize));
    return out;
}

// Rows are padded to a multiple of 16 pixels: width 20 becomes 32 pixels or 4 bytes, so 16 rows
// need 64 bytes, and 128 in colour mode 1 with its second plane.
int FakeCardPrograms::planeBytes(int width, int height, int colorMode)
{
    const int padded = (width + 15) / 16 * 16;
    return padded / 8 * height * (colorMode == 1 ? 2 : 1);
}

// The red plane comes first and, in colour mode 1, the green plane after it. The highest bit of a
// byte is its leftmost pixel. Pixels whose bytes are missing stay dark.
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

namespace {

// High byte first: 0x01 0x40 is 320. Past the end it gives 0, so a cut-off header leads to empty
// pictures instead of a read out of range.
int get16(const QByteArray &bytes, int at)
{
    if (at + 1 >= bytes.size())
        return 0;
    return quint8(bytes[at]) * 256 + quint8(bytes[at + 1]);
}

// Reads pictures one after another from the area's bytes.
struct PictureReader {
    const QByteArray &bytes;
    int colorMode;
    qsizetype at = 0;
    bool shortOfBytes = false;

    QByteArray take(qsizetype n)
    {
        // The position moves on by n even when fewer bytes were left, so a short read also leaves
        // it beyond the end.
        if (at + n > bytes.size())
            shortOfBytes = true;
        const QByteArray out = bytes.mid(at, n);
        at += n;
        return out;
    }
    QImage picture(int w, int h)
    {
        // An empty size gives a null picture and uses up no bytes.
        if (w < 1 || h < 1)
            return {};
        return FakeCardPrograms::decodePlanes(take(FakeCardPrograms::planeBytes(w, h, colorMode)), w, h, colorMode);
    }
};

} // namespace

// Walks the area's bytes in the order fixed by its type: a header, a background of the area's
// size, then the cells whose sizes the header gives. The result is exact only if nothing was
// missing and nothing is left over.
FakeCardPrograms::ClockArea FakeCardPrograms::decodeClockArea(int type, const QByteArray &bytes, int width, int height,
                                                              int colorMode)
{
    ClockArea out;
    PictureReader r{bytes, colorMode};
    bool unitSizeWrong = false;
    const auto cells = [&](int count, int w, int h) {
        for (int i = 0; i < count; ++i)
            out.pictures.append(r.picture(w, h));
    };
    switch (type) {
    case 6: {
        out.head = r.take(4 + 56);
        // Offsets in this table count from behind the first 4 bytes of the header. A cell height
        // of 0 means that the set is not in the data.
        const QByteArray h = out.head.mid(4);
        out.pictures.append(r.picture(width, height));
        if (get16(h, 6) > 0)
            cells(10, get16(h, 4), get16(h, 6));
        if (get16(h, 28) > 0)
            cells(7, get16(h, 26), get16(h, 28));
        if (get16(h, 38) > 0)
            cells(13, get16(h, 36), get16(h, 38));
        break;
    }
    case 7: {
        out.head = r.take(8);
        out.pictures.append(r.picture(width, height));
        out.boxes.append(QRect(0, 0, width, height));
        // The background has no box in the data, so the full area stands in for it. Each of the
        // 180 others brings 8 bytes of x, y, width and height before its pixels; the total has to
        // be 181.
        for (int n = 1; n <= 180 && r.at < bytes.size(); ++n) {
            const QByteArray h = r.take(8);
            const QRect box(get16(h, 0), get16(h, 2), get16(h, 4), get16(h, 6));
            out.boxes.append(box);
            out.pictures.append(r.picture(box.width(), box.height()));
        }
        if (out.pictures.size() != 181)
            r.shortOfBytes = true;
        break;
    }
    case 8: {
        out.head = r.take(28);
        out.pictures.append(r.picture(width, height));
        if (!out.head.isEmpty() && quint8(out.head[0]) != 0) {
            out.pictures.append(r.picture(get16(out.head, 20), get16(out.head, 22)));
            cells(10, get16(out.head, 12), get16(out.head, 14));
        }
        break;
    }
    case 9:
    case 10:
    case 12: {
        // The card reads the unit glyph two cells wide, whatever width the header gives it.
        out.head = r.take(22);
        const int cw = get16(out.head, 4);
        const int ch = get16(out.head, 6);
        // With cells 16 wide, the header must give 32 as the unit's width and the same height as
        // the cells.
        unitSizeWrong = get16(out.head, 12) != 2 * cw || get16(out.head, 14) != ch;
        out.pictures.append(r.picture(width, height));
        out.pictures.append(r.picture(2 * cw, ch));
        cells(12, cw, ch);
        break;
    }
    case 13: {
        out.head = r.take(4 + 32);
        const QByteArray h = out.head.mid(4);
        const int flags = h.isEmpty() ? 0 : quint8(h[0]);
        out.pictures.append(r.picture(width, height));
        // One bit among the upper four is enough for the set of 42 cells; bits 0x08 and 0x04
        // select the other two sets independently.
        if (flags & 0xF0)
            cells(42, get16(h, 4), get16(h, 6));
        if (flags & 0x08)
            cells(24, get16(h, 12), get16(h, 14));
        if (flags & 0x04)
            cells(12, get16(h, 20), get16(h, 22));
        break;
    }
    default:
        return out;
    }
    out.exact = !r.shortOfBytes && !unitSizeWrong && r.at == bytes.size();
    return out;
}

// Writes nothing unless the environment variable names a folder. Null pictures are skipped without
// renumbering, so the number in a file name is the index in pictures.
void FakeCardPrograms::writePngsOnRequest(const ClockArea &area, const QString &stem)
{
    const QString folder = qEnvironmentVariable("QUOR_FAKECARD_PNG");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (qsizetype i = 0; i < area.pictures.size(); ++i)
        if (!area.pictures[i].isNull())
            area.pictures[i].save(folder + u'/' + stem + u'-' + QString::number(i) + QStringLiteral(".png"), "PNG");
}

FakeCardThread::FakeCardThread() = default;

FakeCardThread::~FakeCardThread()
{
    if (!m_thread)
        return;
    // The card's sockets belong to its thread, so it is deleted there, after the store that refers
    // to it. The blocking call must come from another thread, or it would deadlock.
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
    // A helper object living on the new thread makes the block below run there, so the card and
    // its sockets belong to that thread. The captured references stay valid because the call waits
    // for the block to finish.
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
