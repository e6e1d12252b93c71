// The card detection's walk over ports and rates, without the dialog: a scripted link stands for
// the cards, which answer only on their port at their rate.
#include "platform/inifile.h"
#include "settings/carddetection.h"
#include "tempdir.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the port and the card at once. It takes port and rate from the ini keys, not from
// call arguments, so a walk that fails to write "Comm" and "Baud" before opening or querying is
// caught. "Comm" is zero-based: 1 means COM2.
struct ScriptedLink : CardDetection::Host {
    IniFile &ini;
    QMap<int, int> cards; // port number -> baud index it answers at
    QSet<int> busy;       // ports that cannot be opened
    bool addressFails = false;
    int stopAfterTries = -1;
    bool open = false;
    QStringList tries; // "COM3@1" for every model query
    QStringList statuses;

    explicit ScriptedLink(IniFile &file) : ini(file) {}
    int key(const char16_t *k) const { return ini.readInteger(u"Scr1"_s, QString::fromUtf16(k), -1); }
    bool commOpen() const override { return open; }
    // Opening reports nothing itself; a busy port just leaves open false, which the walk can learn
    // only through commOpen().
    void openPort(int) override { open = !busy.contains(key(u"Comm") + 1); }
    void closePort(int) override { open = false; }
    bool readModel(int, bool anyAddress) override
    {
        EXPECT_TRUE(anyAddress);
        EXPECT_TRUE(open);
        const int port = key(u"Comm") + 1;
        tries.append(u"COM%1@%2"_s.arg(port).arg(key(u"Baud")));
        // The contains() test is needed because value() gives 0 for a port without a card, which
        // would pass for an answer at baud index 0.
        return cards.contains(port) && cards.value(port) == key(u"Baud");
    }
    bool readAddress(int) override
    {
        if (addressFails)
            return false;
        // 7 differs from the 5 stored by the cases, so the key shows whether the address query got
        // through.
        ini.writeInteger(u"Scr1"_s, u"CardAddress"_s, 7);
        return true;
    }
    // A negative limit never stops the walk; with 3, it reads as stopped once the third model
    // query is recorded.
    bool running() const override { return stopAfterTries < 0 || tries.size() < stopAfterTries; }
    void pause(unsigned) override {}
    void status(const QString &text) override { statuses.append(text); }
    void progress(int) override {}
    void select(int, int) override {}
};

struct Case {
    const char *name;
    QMap<int, int> cards;
    QSet<int> busy;
    bool addressFails;
    int stopAfterTries;
    CardDetection::Outcome outcome;
    int comm, baud, address; // the keys afterwards
    int tries;
};

} // namespace

// Found and AddressFailed leave the card's port and rate in the keys; the other outcomes put the
// stored ones back. The try counts add one query at the stored setting to five per port: COM3 at
// index 1 takes 1 + 5 + 5 + 4, the last four being rates 4, 3, 2, 1.
TEST(CardDetectionWalk, OutcomesAndTheKeysTheyLeave)
{
    using O = CardDetection::Outcome;
    // Stored: COM2 (Comm 1) at 57600 (Baud 3), address 5; ports COM1, COM2, COM3.
    const Case cases[] = {
        {"card on the stored port and rate", {{2, 3}}, {}, false, -1, O::Found, 1, 3, 7, 1},
        {"card on COM3 at 19200", {{3, 1}}, {}, false, -1, O::Found, 2, 1, 7, 1 + 5 + 5 + 4},
        {"no card anywhere", {}, {}, false, -1, O::NotFound, 1, 3, 5, 1 + 15},
        {"stopped after three tries", {}, {}, false, 3, O::Stopped, 1, 3, 5, 3},
        {"COM1 cannot be opened", {{3, 1}}, {1}, false, -1, O::PortBusy, 1, 3, 5, 1},
        {"address query fails", {{3, 0}}, {}, true, -1, O::AddressFailed, 2, 0, 5, 1 + 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own ini, since a run rewrites the keys.
        TempDir dir;
        IniFile ini(dir.file(u"Project.ini"_s));
        ini.writeInteger(u"Scr1"_s, u"Comm"_s, 1);
        ini.writeInteger(u"Scr1"_s, u"Baud"_s, 3);
        ini.writeInteger(u"Scr1"_s, u"CardAddress"_s, 5);
        ScriptedLink link(ini);
        link.cards = c.cards;
        link.busy = c.busy;
        link.addressFails = c.addressFails;
        link.stopAfterTries = c.stopAfterTries;
        EXPECT_EQ(CardDetection::run(ini, 1, {u"COM1"_s, u"COM2"_s, u"COM3"_s}, link), c.outcome);
        EXPECT_EQ(link.key(u"Comm"), c.comm);
        EXPECT_EQ(link.key(u"Baud"), c.baud);
        EXPECT_EQ(link.key(u"CardAddress"), c.address);
        EXPECT_EQ(link.tries.size(), c.tries) << link.tries.join(u' ').toStdString();
        EXPECT_FALSE(link.open) << "the port is closed whatever the outcome";
    }
}

// The list skips COM2, so "Comm" must come from the port's name, not its place in the list. COM3@0
// appears twice: the full walk does not leave out the setting tried first.
TEST(CardDetectionWalk, StoredPortFirstThenEveryPortFastToSlow)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    ini.writeInteger(u"Scr1"_s, u"Comm"_s, 2);
    ini.writeInteger(u"Scr1"_s, u"Baud"_s, 0);
    ScriptedLink link(ini);
    link.cards = {{4, 2}};
    ASSERT_EQ(CardDetection::run(ini, 1, {u"COM1"_s, u"COM3"_s, u"COM4"_s}, link), CardDetection::Outcome::Found);
    EXPECT_EQ(link.tries.join(u' '), u"COM3@0 COM1@4 COM1@3 COM1@2 COM1@1 COM1@0 COM3@4 COM3@3 COM3@2 COM3@1 "
                                     u"COM3@0 COM4@4 COM4@3 COM4@2"_s);
    // Baud index 2 is shown as 38400.
    EXPECT_EQ(link.statuses.last(), u"当前串口COM4波特率38400"_s);
}
