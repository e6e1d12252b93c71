#pragma once
// What the wizard's data makers ask of the wizard's link: one request sent and its reply. The
// wizard window implements it over its own link (ResetReceive, MakeFrame to the card address,
// SendAndWait with the wait and the expected code); tests implement it over the fake card.

#include <QByteArray>

class WizardDataLink {
public:
    struct Reply {
        bool sent = false;     // false: refused, nothing went out
        bool complete = false; // RecvState is RecvComplete
        int code = 0;          // RecvCode
        char status = 0;       // the first byte of RecvData
        bool answered(int expected) const { return sent && complete && code == expected; }
        bool accepted(int expected) const { return answered(expected) && status == '0'; }
        bool storageFull() const { return sent && complete && status == '2'; }
    };

    virtual ~WizardDataLink() = default;
    // One request: `data` framed for card `address` with `command`, sent and waited for at most
    // waitMs per transmission, the reply expected with code `expectedCode`.
    virtual Reply request(const QByteArray &data, int address, int command, int waitMs, int expectedCode) = 0;
    // The wait that the hidden "Delay_time" edit gives now, in milliseconds (its number x 1000).
    virtual int delayWaitMs() const = 0;
};
