#pragma once
// The byte-wise reply parser and its receive state. A reply takes the parser from RecvIdle to
// RecvComplete or RecvBadChecksum, where it stays until reset(): at most one frame is held per
// transmission and later bytes are ignored.

#include <QByteArray>
#include <QByteArrayView>
#include <array>

class ReplyParser {
public:
    enum State : int {
        RecvIdle = 0,
        RecvMatchStart = 1,
        RecvDestDigits = 2,
        RecvSourceDigits = 3,
        RecvCodeDigits = 4,
        RecvLengthDigits = 5,
        RecvDataBytes = 6,
        RecvMatchEnd = 7,
        RecvChecksumDigits = 8,
        RecvBadChecksum = 254,
        RecvComplete = 255,
    };
    static constexpr int DataCapacity = 199;

    int RecvState = RecvIdle;
    int RecvPos = 0;
    int RecvSum = 0;
    int RecvChecksum = 0;
    int RecvDest = 0;
    int RecvSource = 0;
    int RecvCode = 0;
    int RecvLength = 0;
    // The frame's data from position 0 (the first 199 bytes; zero-filled after them).
    std::array<char, DataCapacity + 1> RecvData{};

    // Clears the state, the data and the reply bytes (ResetReceive).
    void reset();
    // One step per received byte.
    void feed(char byte);
    void feed(QByteArrayView bytes)
    {
        for (const char b : bytes)
            feed(b);
    }

    bool complete() const { return RecvState == RecvComplete; }
    // Every data byte taken since the last reset(), in order (ReplyText, as GBK bytes).
    const QByteArray &replyBytes() const { return m_reply; }
    void setReplyBytes(const QByteArray &bytes) { m_reply = bytes; }
    // The first data byte, 0 when none.
    char firstDataByte() const { return RecvData[0]; }
    // The data held in RecvData as a terminated string.
    QByteArrayView recvData() const;

    // Marks the state as an accepted reply with `code` without anything received (USB recording).
    void fakeAccepted(int code);

private:
    void startFrame();
    void changeState(int state);

    QByteArray m_reply;
};
