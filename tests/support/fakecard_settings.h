#pragma once
// The code upload of the fake card: it answers the configuration query (4907) with settable
// items, the code bank query (4903), takes main-code (4902) and logic-code (4906) blocks into
// the received image, can refuse a chosen block, and reports a settable configuration after
// the logic-code end.

#include "fakecard.h"

#include <QByteArray>
#include <QString>
#include <optional>

class FakeCodeCard {
public:
    struct Config {
        QString V = QStringLiteral("1.0");
        int W = 512, C = 2, l = 1, L = 16, I = 4;
    };

    explicit FakeCodeCard(FakeCard &card);

    Config config;
    std::optional<Config> afterCpldOver; // the configuration reported after "CPLDOVER"
    int bankWord = 43605;                // 0xAA55: "FIRST"
    int refuseBlock = -1;                // the block number refused with "1"
    QByteArray image;                    // the blocks received, in order
    QList<int> blockNumbers;
    bool mainOver = false;
    QByteArray cpldOver; // the logic-code end text received
};
