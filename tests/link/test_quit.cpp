// Closing the program while the link waits for a reply: the wait ends at once, the request fails
// without another transmission and the process ends.
#include "linkfixture.h"

#include <QDeadlineTimer>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

class QuitDuringWait : public LinkFixture, public ::testing::WithParamInterface<Transport> {};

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
    EXPECT_EQ(sentNow(20), 1); // the one frame sent before the close
}

INSTANTIATE_TEST_SUITE_P(Transports, QuitDuringWait, ::testing::Values(Transport::Udp, Transport::Serial),
                         transportName);
