// Closing the program while the link waits for a reply, or while it sends request after request
// to a card that answers at once: the request fails without another transmission and the
// process ends.
#include "fakecard_programs.h"
#include "linkfixture.h"

#include <QDeadlineTimer>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

class QuitDuringWait : public LinkFixture, public ::testing::WithParamInterface<Transport> {};

namespace {

// Runs the child with `args` until it ends; the output it printed from the close on must be
// "closing", "failed", "ended" within `bound` ms of the close. The child must end normally.
void expectEndsAtTheClose(const QStringList &args)
{
    QProcess child;
    child.start(QStringLiteral(QUOR_LINK_QUIT_CHILD), args);
    ASSERT_TRUE(child.waitForStarted(30000));
    // Start-up and the sanitizers' work at exit may be slow on a loaded machine: the bound runs
    // from the close of the window to the end of the program's event loop.
    QByteArray out;
    while (!out.contains("closing\n") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("closing\n")) << child.readAllStandardError().toStdString();
    const QDeadlineTimer bound(2000);
    while (!out.contains("ended\n") && !bound.hasExpired() && child.waitForReadyRead(int(bound.remainingTime())))
        out += child.readAllStandardOutput();
    out += child.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("closing\nfailed\nended\n")) << out.toStdString();
    const bool exited = child.waitForFinished(30000);
    if (!exited) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace

// The child's card is silent and its "DalyTime" ten minutes; a wait that kept running (or a link
// that sent again) would hold the process for half an hour. The 2 s bound only separates
// "at once" from that.
TEST_P(QuitDuringWait, EndsTheProcessWithoutAnotherTransmission)
{
    QStringList args{ini().fileName(), FakeCard::linkAddress().toString()};
    if (GetParam() == Transport::Udp) {
        useUdp();
    } else {
        ASSERT_TRUE(card.openPty());
        setKey(1, u"Communicate"_s, u"0"_s);
        setKey(1, u"Comm"_s, u"0"_s);
        args.append(card.ptyDevice());
    }
    setKey(1, u"DalyTime"_s, u"600"_s);
    card.setBehaviour(20, FakeCard::Behaviour::Silent);
    expectEndsAtTheClose(args);
    EXPECT_EQ(sentNow(20), 1); // the one frame sent before the close
}

// A card on the network that answers at once: the link reads its replies straight from the
// socket, without the event loop, and gives the loop a pass only now and then. The close comes
// in such a pass during a run of requests (up to 100,000, some seconds), which must end there.
TEST_F(LinkFixture, QuitDuringRequestsAnsweredAtOnceEndsTheRun)
{
    FakeCardThread answering; // answers while this process waits for the child
    ASSERT_TRUE(answering.start(0));
    setKey(1, u"Communicate"_s, u"1"_s);
    setKey(1, u"IP"_s, answering.address());
    setKey(1, u"Port"_s, QString::number(answering.port()));
    expectEndsAtTheClose({ini().fileName(), FakeCard::linkAddress().toString(), u"answering"_s});
}

INSTANTIATE_TEST_SUITE_P(Transports, QuitDuringWait, ::testing::Values(Transport::Udp, Transport::Serial),
                         transportName);
