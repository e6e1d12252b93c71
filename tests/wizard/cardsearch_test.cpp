/*
 * Runs CardSearch against fake cards on pseudo terminals and on UDP, and checks which ports and
 * rates it tries, what it reports and what state it leaves behind. The fixture maps COM1, COM3 and
 * COM4 to three fake lines and gives the searcher a host that keeps its callbacks. A test sets the
 * cards' behaviour, calls run() and compares result lines, waits and link fields. The Comm value
 * in the project file decides which port comes first, and a successful serial search writes it.
 */
#include "wizardfixture.h"

#include "platform/udpport.h"
#include "wizard/cardsearch.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the searcher's reports in plain fields to be read after run(); messages and progress go on
// to the shared RecordingWizardHost, so they appear in host.messages.
class SearchHost : public CardSearch::Host {
public:
    explicit SearchHost(RecordingWizardHost &messages) : m(messages) {}
    void message(const QString &text) override { m.message(text); }
    void setProgress(int p, int max) override { m.setProgress(p, max); }
    void advanceProgress(int steps) override { m.advanceProgress(steps); }
    // The text is stored before onLine runs, so a callback already finds it in label and lines.
    // Calling an empty std::function throws, hence the check.
    void setResultLine(const QString &text) override
    {
        label = text;
        lines.append(text);
        if (onLine)
            onLine(text);
    }
    void searching(bool running) override { states.append(running); }
    void closeMainPort() override { ++mainPortCloses; }
    void setMainStatus(int panel, const QString &text) override { panels[panel] = text; }
    void setCardIdentity(const QString &model, const QString &type) override { identity = {model, type}; }

    RecordingWizardHost &m;
    QString label;
    QStringList lines;
    QList<bool> states;
    int mainPortCloses = 0;
    QHash<int, QString> panels;
    QStringList identity;
    std::function<void(const QString &)> onLine;
};

} // namespace

class CardSearchTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // COM1 holds a line nobody answers on, COM3 the card at 19200, COM4 another silent line.
        ASSERT_TRUE(silent1.openPty());
        ASSERT_TRUE(silent4.openPty());
        ASSERT_TRUE(card.openPty());
        // Command 20 is the search probe; a line silent to it costs the search all five rates.
        silent1.setBehaviour(20, FakeCard::Behaviour::Silent);
        silent4.setBehaviour(20, FakeCard::Behaviour::Silent);
        card.lineSpeed = 19200;
        card.params[u'N'] = u"门口屏"_s;
        SerialPortMap::setDevice(1, silent1.ptyDevice());
        SerialPortMap::setDevice(3, card.ptyDevice());
        SerialPortMap::setDevice(4, silent4.ptyDevice());
        // The list skips COM2, so a port's place differs from its number: COM3 is at index 1 here
        // but is stored in Comm as 2.
        SerialPortMap::setPortList(QList<int>{1, 3, 4});
        searcher = std::make_unique<CardSearch>(*link, searchHost);
    }
    void TearDown() override
    {
        // The searcher was built on *link, so it goes before the base fixture is taken down.
        searcher.reset();
        WizardFixture::TearDown();
    }
    // Counts probes by their wait, recorded in timing as exactly 2000 ms. The count covers
    // everything since the last clearWaits(), so a test with two runs must clear in between.
    int probes() const
    {
        int n = 0;
        for (unsigned ms : timing.waitMs())
            n += ms == 2000 ? 1 : 0;
        return n;
    }

    FakeCard silent1, silent4;
    SearchHost searchHost{host};
    std::unique_ptr<CardSearch> searcher;
};

TEST_F(CardSearchTest, FindsTheCardAtItsRateOnTheSecondPort)
{
    EXPECT_EQ(CardSearch::ListSerialPorts(), (QStringList{u"COM1"_s, u"COM3"_s, u"COM4"_s}));
    project->writeInteger(u"Scr"_s, u"Comm"_s, 0);
    EXPECT_EQ(searcher->run(CardSearch::ListSerialPorts()), CardSearch::Outcome::Found);
    // Five rates on COM1, then 115200, 57600, 38400 and 19200 (the one that answers) on COM3.
    EXPECT_EQ(probes(), 9);
    // The index runs against the order of trying: 19200 is tried fourth of five and has index 1.
    EXPECT_EQ(link->BaudIndex, 1);
    EXPECT_EQ(searcher->CurrentBaudRate, 19200);
    EXPECT_EQ(link->DelayTime, u"5"_s);
    // The 0 written above is replaced by COM3's number minus one, which puts that port first in
    // the next search.
    EXPECT_EQ(project->readInteger(u"Scr"_s, u"Comm"_s, -1), 2);
    EXPECT_EQ(searchHost.label, u"卡名称:门口屏串口：COM3波特率:19200读取成功!             "_s);
    EXPECT_EQ(searchHost.panels.value(2), u"型号：T16KR    版本：1.10    容量：512K"_s);
    EXPECT_EQ(searchHost.panels.value(4), u"3857"_s);
    EXPECT_EQ(searchHost.identity, (QStringList{u"T16KR"_s, u"3857"_s}));
    EXPECT_EQ(searcher->facts.CardVersion, u"1.10"_s);
    EXPECT_EQ(searchHost.states, (QList<bool>{true, false}));
    EXPECT_EQ(searchHost.mainPortCloses, 1);
    EXPECT_FALSE(link->PortOpen);
    EXPECT_TRUE(host.messages.isEmpty());
    // The parameter query of a 1.10 card asks for M; no probe went to another address.
    card.takeWaiting();
    EXPECT_TRUE(card.dataOf(11).value(0).endsWith("n,M,"));
    for (const QByteArray &frame : card.dataOf(20))
        EXPECT_EQ(frame, "S1,");
}

TEST_F(CardSearchTest, PortUsedLastIsTriedFirst)
{
    project->writeInteger(u"Scr"_s, u"Comm"_s, 2);
    EXPECT_EQ(searcher->run(CardSearch::ListSerialPorts()), CardSearch::Outcome::Found);
    EXPECT_EQ(probes(), 4);
    // The port used last moves to the front; the others keep their order.
    EXPECT_EQ(searcher->ports, (QStringList{u"COM3"_s, u"COM1"_s, u"COM4"_s}));
    EXPECT_EQ(silent1.takeWaiting() + silent1.count(20), 0);
}

TEST_F(CardSearchTest, BusyPortIsSkippedAndTheSearchGoesOn)
{
    // No device exists under this path, so COM1 cannot be opened and costs no probe; the four
    // counted are those on COM3.
    SerialPortMap::setDevice(1, dir.file(u"gone"_s));
    EXPECT_EQ(searcher->run({u"COM1"_s, u"COM3"_s, u"COM4"_s}), CardSearch::Outcome::Found);
    EXPECT_EQ(probes(), 4);

    // Nothing to find anywhere: the one message after the last port.
    SerialPortMap::setDevice(3, dir.file(u"gone"_s));
    host.messages.clear();
    timing.clearWaits();
    EXPECT_EQ(searcher->run({u"COM1"_s, u"COM3"_s, u"COM4"_s}), CardSearch::Outcome::Failed);
    // COM1 and COM3 do not open, so the silent COM4 alone is probed, once at each of five rates.
    EXPECT_EQ(probes(), 5);
    EXPECT_EQ(host.messages, QStringList{u"串口查找失败"_s});
    // A null QString equals an empty one: no text is left in the result line.
    EXPECT_EQ(searchHost.label, QString());
}

TEST_F(CardSearchTest, CancelEndsAtTheNextRateWithThePortClosed)
{
    // Called from within run() when the line for the second rate appears. The search ends before
    // it probes 57600, so just the 115200 probe is counted.
    searchHost.onLine = [&](const QString &line) {
        if (line.contains(u"COM1波特率:57600"_s))
            searcher->cancel();
    };
    EXPECT_EQ(searcher->run(CardSearch::ListSerialPorts()), CardSearch::Outcome::Cancelled);
    EXPECT_EQ(probes(), 1);
    EXPECT_EQ(host.messages, QStringList{u"串口查找失败"_s});
    EXPECT_TRUE(searchHost.label.endsWith(u"读取失败 !"_s));
    EXPECT_FALSE(link->PortOpen);
    EXPECT_FALSE(searcher->running());
    // Opening COM1 succeeds only if the search has released it. SerialPort is one shared instance,
    // so the port is closed again for the tests that follow.
    EXPECT_EQ(SerialPort::instance().open(1), SerialPort::Ok);
    SerialPort::instance().close(1);
}

TEST_F(CardSearchTest, NetworkSearchIgnoresAReplyFromAnotherPort)
{
    FakeCard net;
    useUdp(net);
    net.params[u'I'] = QString();
    const QString port = QString::number(net.udpPort());
    EXPECT_EQ(searcher->run({}), CardSearch::Outcome::NetworkFound);
    EXPECT_EQ(searchHost.label, u"卡名称:屏幕1IP:"_s + net.udpAddress() + u"  端口号:"_s + port + u" 读取成功!     "_s);

    // The card named 5050 as its port; the next search goes to the card's port again.
    link->udpPort = port;
    // The reply now comes from a port other than the one asked, and the search treats it as no
    // reply.
    net.setBehaviour(20, FakeCard::Behaviour::OtherPort);
    EXPECT_EQ(searcher->run({}), CardSearch::Outcome::NetworkFailed);
    EXPECT_TRUE(searchHost.label.endsWith(u"  端口号:"_s + port + u" 读取失败!    "_s));
    EXPECT_FALSE(link->udp().isActive());
}

// The result line names the name this search read (none read: empty, not the hidden edit's text
// nor the name of an earlier search) and, on the network, the port the requests went to, which
// need not be the port the card names in its parameters (5050).
TEST_F(CardSearchTest, ResultLineShowsTheNameReadAndThePortUsed)
{
    FakeCard net;
    ASSERT_TRUE(net.listenUdp());
    net.params[u'I'] = QString(); // the line's address stays the one typed
    const QString port = QString::number(net.udpPort());
    // With 5050 as the real port, the line could not show which of the two numbers was used.
    ASSERT_NE(port, u"5050"_s);
    const QString serialFound = u"串口：COM3波特率:19200读取成功!             "_s;
    const QString udp = u"IP:"_s + net.udpAddress() + u"  端口号:"_s + port;
    // The same searcher runs the cases in order, so a name left over would show: each case without
    // a name comes right after one that read 门口屏 or 屏幕1.
    const struct {
        bool network;
        bool answersProbe;
        bool answersParameters;
        QString line;
    } cases[] = {
        {false, true, true, u"卡名称:门口屏"_s + serialFound},
        {false, true, false, u"卡名称:"_s + serialFound},
        {true, true, true, u"卡名称:屏幕1"_s + udp + u" 读取成功!     "_s},
        {true, true, false, u"卡名称:"_s + udp + u" 读取成功!     "_s},
        {true, true, true, u"卡名称:屏幕1"_s + udp + u" 读取成功!     "_s},
        {true, false, true, u"卡名称:"_s + udp + u" 读取失败!    "_s},
    };
    // Puts COM3 first, so the serial cases find the card without going through the silent COM1.
    project->writeInteger(u"Scr"_s, u"Comm"_s, 2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        FakeCard &answering = c.network ? net : card;
        answering.setBehaviour(20, c.answersProbe ? FakeCard::Behaviour::Answer : FakeCard::Behaviour::Silent);
        answering.setBehaviour(11, c.answersParameters ? FakeCard::Behaviour::Answer : FakeCard::Behaviour::Silent);
        if (c.network) {
            // Repeated for each network case, because a parameter reply that names port 5050
            // changes link->udpPort.
            useUdp(net);
        } else {
            link->mode = WizardLink::Serial;
        }
        searcher->run({u"COM1"_s, u"COM3"_s, u"COM4"_s});
        EXPECT_EQ(searchHost.label, c.line);
    }
}

TEST_F(CardSearchTest, ParameterReplyItems)
{
    // An item is a letter and its value. Address 3 becomes index 2, counted from zero.
    searcher->ParseParamReply(u"A3,B57600,N,P5050,"_s);
    EXPECT_EQ(searcher->facts.addressIndex, 2);
    EXPECT_EQ(searcher->facts.baudComboIndex, 3);
    EXPECT_EQ(searcher->facts.name, QString());
    EXPECT_EQ(link->udpPort, u"5050"_s);
    // Items that do not parse, and addresses outside 1..9, are skipped; the walk goes on.
    searcher->ParseParamReply(u"A0,A12,Ax,B1234,I010000000001,G19216800100x,n255255255000,P70000,Nname,Zq"_s);
    EXPECT_EQ(searcher->facts.addressIndex, 2);
    EXPECT_EQ(searcher->facts.baudComboIndex, 3);
    // Twelve digits are read in groups of three: 010 000 000 001 gives 10.0.0.1.
    EXPECT_EQ(link->ip, u"10.0.0.1"_s);
    EXPECT_EQ(searcher->facts.gateway, QString());
    EXPECT_EQ(searcher->facts.mask, u"255.255.255.0"_s);
    // 70000 is above 65535, the largest port number, so the earlier value stays.
    EXPECT_EQ(link->udpPort, u"5050"_s);
    EXPECT_EQ(searcher->facts.name, u"name"_s);
}

TEST_F(CardSearchTest, IdentityLineAndOldVersions)
{
    useSerial(card, 1);
    card.version = u"1.09"_s;
    card.model = u"XY-1"_s;
    card.memory = u"4M"_s;
    card.typeCode = u"AB"_s;
    searcher->ReadCardInfo();
    card.takeWaiting();
    EXPECT_TRUE(card.dataOf(11).value(0).endsWith("G,n,"));
    EXPECT_EQ(searchHost.panels.value(2), u"型号：XY-1    版本：1.09    容量：M4"_s);
    EXPECT_EQ(searchHost.panels.value(4), u"AB"_s);

    // No answer to either version query: nothing more is asked.
    card.received.clear();
    // Command 1 asks for the version. Without an answer the version becomes 1.00 instead of
    // staying at the 1.09 read before, and the parameter query, command 11, is not sent.
    card.setBehaviour(1, FakeCard::Behaviour::Silent);
    searcher->ReadCardInfo();
    card.takeWaiting();
    EXPECT_EQ(card.count(11), 0);
    EXPECT_EQ(searcher->facts.CardVersion, u"1.00"_s);
}
