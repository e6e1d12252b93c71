#pragma once
// Sending one program to the card: its parameter text, every area's parameter text and data
// (made by the maker of the area's type), the running border, the save request. Also the
// sending of data packets that every maker, and the scan test send, use.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class ControllerLink;
class IniFile;
class SendHost;

class ProgramSender {
public:
    ProgramSender(ControllerLink &link, SendHost &host);

    ControllerLink &link() const { return m_link; }
    SendHost &host() const { return m_host; }
    IniFile *ini() const;

    // Result of the last step of a send chain.
    bool StepOk = false;
    // Set by the toolbar send; cleared when the card reports full storage.
    bool ToolbarSend = false;
    // False only while the running border's parameter text is due.
    bool AreaNotBorder = true;
    // The present moment of the schedule and countdown texts (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // The whole chain of program p of screen s (both 1-based); returns StepOk.
    bool SendProgram(int s, int p);
    bool SendProgramParams(int s, int p);
    bool SendAreaParams(int s, int p, int a, int c);
    bool SaveProgramParams(int s);

    // --- data packets ---
    enum class PacketResult { Accepted, StorageFull, NotAccepted };
    // One command-26 request with the packet's data, judged by its reply.
    PacketResult sendPacket(int s, const QByteArray &packetData);
    // The storage-full box in path.ini's language; clears ToolbarSend.
    void reportStorageFull();

    // The packets of one area: its program index and counter, and the sequence that runs on over
    // all its units.
    struct PacketRun {
        int programIndex = 0;
        int counter = 0;
        int sequence = 0;
    };
    // Cuts a unit of data with screen s's packet size and sends it. Full storage shows its box;
    // any other packet not accepted puts failText into status panel 2. False at the first packet
    // not accepted.
    bool sendUnit(int s, PacketRun &run, const QByteArray &unit, const QString &failText);
    // The packet size of screen s: its own "Framelength".
    int frameLength(int s) const;

    // Work for what is sent next (a frame packed, an area's pictures drawn), run while the next
    // request of this sender crosses the line; dropped when that request sends nothing. The
    // result must not depend on when it is made.
    void aheadOfNextRequest(std::function<void()> work) { m_ahead = std::move(work); }
    // Makes at once what each area of screen s sends first, and the area parameter texts, for a
    // send over a link whose replies return sooner than they could be made between two requests.
    // Taken as the send comes to them; a send without this makes them while the request before
    // crosses the line.
    void makeScreenAhead(int s);
    // Drops everything made ahead (the send has ended).
    void dropMadeAhead();
    // The data unit of area a of program p of screen s made ahead, taken once; nullopt when none
    // was made.
    std::optional<QByteArray> takePrepared(int s, int p, int a);

    // The planes of a bitmap file packed for an area of width x height on screen s, red, green and
    // blue one after the other; nullopt when the file cannot be read as a picture.
    std::optional<QByteArray> packFile(const QString &path, int width, int height, int s) const;

    void status(const QString &text) const;
    QString text(const char16_t *key, const char16_t *builtin) const;

    // The area numbers of program p, front first: its layer line when that holds the numbers
    // 1 to "Dnum" once each, otherwise the order of a project load.
    QStringList layerEntries(int s, int p, int areas) const;

private:
    bool request(int s, const QString &data, int command);
    // Makes what area a sends first ahead, while its parameter text crosses the line: a glyph
    // area's data, or the first frame of a page, title or animation area, packed.
    void prepareArea(int s, int p, int a);
    // Makes the parameter texts of program p's areas ahead, while the program's own crosses the line.
    void prepareAreaParams(int s, int p, const QStringList &entries);

    ControllerLink &m_link;
    SendHost &m_host;
    std::function<void()> m_ahead;
    struct Prepared {
        int s = 0, p = 0, a = 0;
        QByteArray unit;
    };
    std::optional<Prepared> m_prepared;
    // A frame file packed ahead, taken by packFile when the same file is packed the same way.
    struct PreparedFrame {
        QString path;
        int width = 0, height = 0, s = 0;
        QByteArray planes;
    };
    mutable std::optional<PreparedFrame> m_preparedFrame;
    // The area parameter texts of one program made ahead, by counter: the area and its text.
    struct PreparedParams {
        int s = 0, p = 0;
        QList<std::pair<int, QString>> texts;
    };
    std::optional<PreparedParams> m_preparedParams;
    // What area a sends first: a glyph area's data unit or a first frame packed.
    struct AreaStart {
        std::optional<Prepared> unit;
        std::optional<PreparedFrame> frame;
    };
    AreaStart makeAreaStart(int s, int p, int a);
    PreparedParams makeAreaParams(int s, int p, const QStringList &entries) const;
    static quint64 areaKey(int p, int a) { return (quint64(quint32(p)) << 32) | quint32(a); }
    // A whole screen's made at once (makeScreenAhead), by program and by area.
    struct ScreenMade {
        int s = 0;
        QHash<int, PreparedParams> params;
        QHash<quint64, AreaStart> starts;
    };
    std::optional<ScreenMade> m_screenMade;
};
