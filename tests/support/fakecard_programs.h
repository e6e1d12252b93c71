#pragma once
// The fake card's program store: what a card keeps of the programs sent to it. It takes the
// program and area texts (command 24) by program and area counter, the data packets (command 26)
// by area, checks their sequence numbers and chunk lengths, drops everything on "DCLEAN,", marks
// a program saved on "SAVE_PROGRAM_PARA", and answers the program query (command 25) with the
// number of areas it holds. It can be told to report full storage from the n-th packet on, to
// refuse a packet, or to report one area too many. It also decodes bit planes back into images.

#include "fakecard.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QStringList>

class QThread;

class FakeCardPrograms {
public:
    struct Area {
        QByteArray text;               // the area's (or the running border's) parameter text
        QMap<int, QByteArray> packets; // chunks by sequence number; a packet sent again replaces
        QByteArray bytes() const;      // the chunks in sequence order
    };
    struct Program {
        QByteArray text;
        QMap<int, Area> areas; // by area counter
        bool saved = false;
    };

    // Installs the store's handlers for commands 24, 25, 26 and 28 on `card`.
    explicit FakeCardPrograms(FakeCard &card);

    QMap<int, Program> programs; // by program index
    // Every fault found in what was sent (a sequence out of order, a chunk longer than the packet
    // size, a malformed packet); empty when all was well.
    QStringList faults;
    // The packet size the sender must keep to.
    int frameLength = 256;
    int packetsTaken = 0;

    // Answers "2" (storage full) from this 1-based data packet on; 0 never.
    int fullFromPacket = 0;
    // Answers "1" (refused) to every packet with this sequence number; -1 never.
    int refuseSequence = -1;
    // The next this many answered program queries report one area more than held.
    int extraAreaReports = 0;
    // The next this many answered program queries report one area fewer than held.
    int missingAreaReports = 0;
    // Milliseconds every request waits before it is answered (only for a card in a thread of its
    // own: the wait blocks the card's thread).
    int replyDelayMs = 0;

    // The area bytes of program `program`, counter `counter`, cut into units of `unitSize`.
    QList<QByteArray> units(int program, int counter, int unitSize) const;
    // Bit planes (red, then green when colorMode is 1) back into an image: red 0x0000FF... as
    // QRgb: a lit red LED is qRgb(255,0,0), green qRgb(0,255,0), both qRgb(255,255,0).
    static QImage decodePlanes(const QByteArray &planes, int width, int height, int colorMode);
    // Size in bytes of the planes of an area.
    static int planeBytes(int width, int height, int colorMode);

    // The pictures of a clock-family area (types 6 to 10, 12 and 13), cut from its bytes by the
    // headers in them: the bytes in front of the pictures (the time shift and the header; for a
    // dial the face's header), every picture decoded in data order, and for a dial the box of
    // each picture in the area (the face first). `exact` is false when the bytes end early or
    // hold more than the headers announce, or when a sensor header gives its unit picture
    // another size than the two cells the card reads.
    struct ClockArea {
        QByteArray head;
        QList<QImage> pictures;
        QList<QRect> boxes;
        bool exact = false;
    };
    static ClockArea decodeClockArea(int type, const QByteArray &bytes, int width, int height, int colorMode);
    // Writes the pictures as PNG files named stem + "-" + index into the folder that the
    // environment variable QUOR_FAKECARD_PNG names; nothing when it is not set.
    static void writePngsOnRequest(const ClockArea &area, const QString &stem);

private:
    std::optional<QByteArray> program(const FakeCard::Request &request);
    std::optional<QByteArray> query(const FakeCard::Request &request);
    std::optional<QByteArray> packet(const FakeCard::Request &request);
    void delay() const;

    FakeCard &m_card;
    int m_current = -1; // the program of the last program text
};

// A fake card listening on UDP in a thread of its own, with its program store.
class FakeCardThread {
public:
    FakeCardThread();
    ~FakeCardThread();
    bool start(int replyDelayMs);
    quint16 port() const { return m_port; }
    QString address() const { return m_address; }
    // Read only after the exchanges have ended (the card's thread writes them).
    FakeCard *card() const { return m_card; }
    FakeCardPrograms *store() const { return m_store; }

private:
    QThread *m_thread = nullptr;
    FakeCard *m_card = nullptr;
    FakeCardPrograms *m_store = nullptr;
    quint16 m_port = 0;
    QString m_address;
};
