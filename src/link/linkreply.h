#pragma once
// What one exchange with a card left: whether the request went out, and the reply's state, code,
// status byte and data text. Both the main program's link and the wizard's give it.

#include <QByteArray>
#include <QString>

struct LinkReply {
    bool sent = false; // false: refused (another request waits) or no frame could be built
    bool complete = false;
    int code = 0;
    char status = 0; // first data byte
    QString text;    // ReplyText
    QByteArray data; // RecvData as a terminated string
    // Complete with the expected code.
    bool answered(int expectedCode) const { return sent && complete && code == expectedCode; }
    // ...and the first data byte "0" (accepted).
    bool accepted(int expectedCode) const { return answered(expectedCode) && status == '0'; }
};
