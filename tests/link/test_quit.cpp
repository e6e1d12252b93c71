// Closing the program while the link waits for a reply, or while it sends request after request
// to a card that answers at once: the request fails without another transmission and the
// process ends.
#include "fakecard_programs.h"
#include "linkfixture.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

class QuitDuringWait : public LinkFixture, public ::testing::WithParamInterface<Transport> {};

namespace {

// Runs the child with `args` until it ends, and returns what it reports: the requests it had
// begun when the window closed (the one the close came in included), or -1 when its output was
// not "closing", "failed", "requests <n>", "ended". The child must end normally. A wait or a run
// of requests that went on after the close would hold the child for a long time: the guard only
// keeps a hung child from holding the suite.
int requestsUpToTheClose(const QStringList &args)
{
    constexpr int HangGuardMs = 120000;
    QProcess child;
    child.start(QStringLiteral(QUOR_LINK_QUIT_CHILD), args);
    EXPECT_TRUE(child.waitForStarted(HangGuardMs));
    const bool exited = child.waitForFinished(HangGuardMs);
    if (!exited) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    const bool shape = lines.size() == 5 && lines[0] == "closing" && lines[1] == "failed" &&
                       lines[2].startsWith("requests ") && lines[3] == "ended" && lines[4].isEmpty();
    EXPECT_TRUE(shape) << lines.join('\n').toStdString() << child.readAllStandardError().toStdString();
    bool ok = false;
    const int requests = shape ? lines[2].mid(9).toInt(&ok) : -1;
    return ok ? requests : -1;
}

} // namespace

// The child's card is silent and its "DalyTime" an hour: a wait that kept running (or a link that
// sent again) would hold the process until the guard.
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
    setKey(1, u"DalyTime"_s, u"3600"_s);
    card.setBehaviour(20, FakeCard::Behaviour::Silent);
    EXPECT_EQ(requestsUpToTheClose(args), 1);
    EXPECT_EQ(sentNow(20), 1); // the one frame sent before the close
}

// A card on the network that answers at once: the link reads its replies straight from the
// socket, without the event loop, and gives the loop a pass only now and then. The close comes
// in such a pass (or, when a reply is late, in the wait for it) during a run of requests, which
// ends there: the card is sent exactly the requests begun up to the close.
TEST_F(LinkFixture, QuitDuringRequestsAnsweredAtOnceEndsTheRun)
{
    FakeCardThread answering; // answers while this process waits for the child
    ASSERT_TRUE(answering.start(0));
    setKey(1, u"Communicate"_s, u"1"_s);
    setKey(1, u"IP"_s, answering.address());
    setKey(1, u"Port"_s, QString::number(answering.port()));
    setKey(1, u"DalyTime"_s, u"3600"_s); // a late reply is waited for, never asked for again
    const int requests = requestsUpToTheClose({ini().fileName(), FakeCard::linkAddress().toString(), u"answering"_s});
    EXPECT_GE(requests, 1);
    int taken = -1;
    FakeCard *card = answering.card();
    QMetaObject::invokeMethod(
        card,
        [&] {
            card->takeWaiting();
            taken = card->count(20);
        },
        Qt::BlockingQueuedConnection);
    EXPECT_EQ(taken, requests);
}

INSTANTIATE_TEST_SUITE_P(Transports, QuitDuringWait, ::testing::Values(Transport::Udp, Transport::Serial),
                         transportName);
