#pragma once
// The fake card's firmware side: answers the code-version query (4903), takes main-code blocks
// (4902 "MAINCODE" + number + count + bytes) in order, reassembles them and ends with "MAINOVER".

#include "fakecard.h"

#include <QByteArray>
#include <QList>

class FakeFirmware {
public:
    explicit FakeFirmware(FakeCard &card);

    // What the card reports: "V" + codeVersion + "," to "V,", a bank number to "E,".
    QString codeVersion = QStringLiteral("1.00");
    int bank = 1;
    // Refuses ("1") every transmission of block `refuseBlock` (-1: none) and of "MAINOVER".
    int refuseBlock = -1;
    bool refuseEnd = false;

    // The blocks taken, in order of arrival (number and count as sent), and their bytes in order.
    struct Block {
        int number = 0;
        int count = 0;
        QByteArray bytes;
    };
    QList<Block> blocks;
    QByteArray image() const;
    bool ended = false;
    // A block out of order or whose count does not match its bytes.
    bool badBlock = false;

private:
    FakeCard &m_card;
};
