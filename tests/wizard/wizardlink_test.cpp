/*
 * Checks how a request travels to the card and back: its framing, how often it is sent again and
 * which reply ends it, over a serial line and over UDP. Most tests put the fixture's fake card on
 * one of the two links, choose how it answers a command, and then look at the reply, the number of
 * sends and the recorded waits. The card's send counts run on through a test, while the waits are
 * cleared between steps. The last two tests cover a port that opens but takes no speed, and the
 * bare send loop driven by lambdas.
 */
#include "wizardfixture.h"

#include "link/sendloop.h"
#include "platform/udpport.h"

using namespace Qt::Literals::StringLiterals;

TEST(WizardFrame, CarriesTheAddressGivenAndItsChecksum)
{
    const QByteArray frame = WizardLink::MakeFrame(u"S1,"_s, 1, 20);
    // The 0020 is the command and the 0003 the length of the data. The checksum is the low byte of
    // the sum of all 25 body bytes, QZB and QZE included, as two upper-case hex digits: here the
    // sum is 1427, its low byte 147, the text 93. That makes 27 bytes in all.
    QByteArray body = "QZB0001000000200003S1,QZE";
    unsigned sum = 0;
    for (const char c : body)
        sum += quint8(c);
    EXPECT_EQ(frame, body + QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0').toUpper());
    EXPECT_EQ(frame.size(), 27);
    EXPECT_TRUE(WizardLink::MakeFrame(u"S1,"_s, 7, 20).startsWith("QZB0007"));
}

TEST_F(WizardFixture, SerialResendsOnlyOnAMissingOrOtherReply)
{
    useSerial(card);
    // The expected code ends the request after the first wait.
    EXPECT_TRUE(link->request(u"S1,"_s, 1, 20, 3000).accepted(5020));
    EXPECT_EQ(sentNow(card, 20), 1);
    // Another code: sent three times, each after the receive state was reset.
    card.setBehaviour(20, FakeCard::Behaviour::WrongCode);
    const LinkReply other = link->request(u"S1,"_s, 1, 20, 3000);
    // The count is cumulative: one send from the accepted request and three from this one.
    EXPECT_EQ(sentNow(card, 20), 4);
    // The wrong reply is still handed back after the last try, so a caller must compare the code:
    // 5021 here, where command 20 is answered by 5020.
    EXPECT_EQ(other.code, 5021);
    // Silent: three waits of the time asked.
    card.setBehaviour(20, FakeCard::Behaviour::Silent);
    timing.clearWaits();
    EXPECT_FALSE(link->request(u"S1,"_s, 1, 20, 3000).complete);
    EXPECT_EQ(timing.waitMs(), (QList<unsigned>{3000, 3000, 3000}));
    // SendOnce: one send, one wait.
    timing.clearWaits();
    link->request(u"S1,"_s, 1, 20, 2000, true);
    EXPECT_EQ(timing.waitMs(), QList<unsigned>{2000});
}

TEST_F(WizardFixture, UdpStopsAtTheFirstCompleteReplyOfAnyCode)
{
    useUdp(card);
    card.setBehaviour(20, FakeCard::Behaviour::WrongCode);
    const LinkReply reply = link->request(u"S1,"_s, 1, 20, 3000);
    EXPECT_TRUE(reply.complete);
    EXPECT_EQ(sentNow(card, 20), 1);
    EXPECT_FALSE(link->udp().isActive());
    EXPECT_EQ(link->LinkMode, int(WizardLink::Network));

    // Unanswered: three sends, and the server stays active for the next choice to switch off.
    card.setBehaviour(20, FakeCard::Behaviour::Silent);
    timing.clearWaits();
    link->request(u"S1,"_s, 1, 20, 3000);
    // One send from the request above and three from this one.
    EXPECT_EQ(sentNow(card, 20), 4);
    EXPECT_EQ(timing.waitMs().size(), 3);
    EXPECT_TRUE(link->udp().isActive());
    // SendOnce switches it off in every case.
    link->request(u"S1,"_s, 1, 20, 3000, true);
    EXPECT_FALSE(link->udp().isActive());
}

TEST_F(WizardFixture, UdpReplyFromAnotherPortLeavesTheStateAsItWas)
{
    useUdp(card);
    card.setBehaviour(20, FakeCard::Behaviour::OtherPort);
    const LinkReply reply = link->request(u"S1,"_s, 1, 20, 3000, true);
    EXPECT_FALSE(reply.complete);
    // An idle state shows that the datagram from the other port did not start a reception.
    EXPECT_EQ(link->receive().RecvState, int(ReplyParser::RecvIdle));
}

TEST_F(WizardFixture, FirstDataReplyOverSerialShortensTheWaitOnce)
{
    useSerial(card);
    link->FirstDataReplyPending = true;
    link->DelayTime = u"15"_s;
    // The flag alone does not shorten the wait: the reply to command 20 leaves 15 seconds in
    // place, and the reply to command 26 below brings it to 1.
    EXPECT_TRUE(link->request(u"S1,"_s, 1, 20, link->delayMs()).accepted(5020));
    EXPECT_EQ(link->DelayTime, u"15"_s);
    // The length is given because the constructor would otherwise stop at the first zero byte and
    // leave the data empty.
    EXPECT_TRUE(link->request(QByteArray("\x00\x00", 2), 1, 26, link->delayMs()).accepted(5026));
    EXPECT_EQ(link->DelayTime, u"1"_s);
    EXPECT_EQ(link->delayMs(), 1000u);
    EXPECT_FALSE(link->FirstDataReplyPending);
    // A second one changes nothing (the window may have set another wait meanwhile).
    link->DelayTime = u"5"_s;
    link->request(QByteArray("\x00\x00", 2), 1, 26, link->delayMs());
    EXPECT_EQ(link->DelayTime, u"5"_s);
}

TEST_F(WizardFixture, FirstDataReplyOverUdpChangesNothing)
{
    useUdp(card);
    link->FirstDataReplyPending = true;
    link->DelayTime = u"15"_s;
    EXPECT_TRUE(link->request(QByteArray("\x00\x00", 2), 1, 26, link->delayMs()).accepted(5026));
    EXPECT_EQ(link->DelayTime, u"15"_s);
    EXPECT_TRUE(link->FirstDataReplyPending);
}

namespace {

// The machine's serial lines, except that no line speed can be set: a port that opens but cannot
// be configured.
class NoSpeedPort : public SerialPort {
public:
    explicit NoSpeedPort(SerialPort &real) : m_real(real) {}
    int open(int port) override { return m_real.open(port); }
    int close(int port) override
    {
        closes.append(port);
        return m_real.close(port);
    }
    // The one call not passed on to the real port. Opening succeeds, so the link has a port to
    // give back when this fails.
    int setBaud(int, int, int) override { return Failed; }
    int setReceiveCallback(int port, ReceiveCallback cb, int threshold) override
    {
        return m_real.setReceiveCallback(port, std::move(cb), threshold);
    }
    int bytesQueued(int port) override { return m_real.bytesQueued(port); }
    int readByte(int port) override { return m_real.readByte(port); }
    int write(int port, QByteArrayView bytes) override { return m_real.write(port, bytes); }
    // Port numbers in the order they were closed, so that a missing or a second close shows up.
    QList<int> closes;

private:
    SerialPort &m_real;
};

} // namespace

TEST_F(WizardFixture, PortThatCannotBeConfiguredIsClosedAgain)
{
    ASSERT_TRUE(card.openPty());
    SerialPortMap::setDevice(TestPort, card.ptyDevice());
    project->writeInteger(u"Scr"_s, u"Comm"_s, TestPort - 1);
    // Declared before the link that uses it, and so destroyed after it.
    NoSpeedPort lines(SerialPort::instance());
    WizardLink own(host, lines, timing);
    own.projectIni = project.get();
    own.OpenCommPort();
    EXPECT_FALSE(own.PortOpen);
    EXPECT_EQ(lines.closes, QList<int>{TestPort});
    EXPECT_EQ(host.messages, QStringList{u"打开串口失败"_s});
    // The port is free again.
    EXPECT_EQ(SerialPort::instance().open(TestPort), SerialPort::Ok);
    SerialPort::instance().close(TestPort);

    // A port without a device is skipped quietly.
    host.messages.clear();
    // The key holds the port number less one, so 0 selects COM1, which the next line maps to a
    // path that does not exist.
    project->writeInteger(u"Scr"_s, u"Comm"_s, 0);
    SerialPortMap::setDevice(1, dir.file(u"no-such-line"_s));
    own.OpenCommPort();
    EXPECT_FALSE(own.PortOpen);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(SendLoop, JudgesBetweenTriesAndEndsOnTheWaitsWord)
{
    LinkTiming timing;
    int sends = 0;
    SendLoop::Steps steps;
    steps.transmit = [&] { return ++sends, true; };
    steps.wait = [] { return false; };
    // The wait returns false here, so only this check can end the loop early: it turns true after
    // the second of three sends.
    steps.settled = [&] { return sends == 2; };
    EXPECT_EQ(SendLoop::run(3, steps, timing), SendLoop::End::Settled);
    EXPECT_EQ(sends, 2);
    sends = 0;
    steps.settled = [] { return false; };
    EXPECT_EQ(SendLoop::run(3, steps, timing), SendLoop::End::Exhausted);
    EXPECT_EQ(sends, 3);
    sends = 0;
    // A wait that returns true ends the loop by itself: one send is enough although the settled
    // check still says false.
    steps.wait = [] { return true; };
    EXPECT_EQ(SendLoop::run(3, steps, timing), SendLoop::End::Settled);
    EXPECT_EQ(sends, 1);
    steps.transmit = [] { return false; };
    EXPECT_EQ(SendLoop::run(3, steps, timing), SendLoop::End::SendFailed);
}
