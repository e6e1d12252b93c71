// Closing the program while the link waits for a reply: the wait ends at once, the request fails
// without another transmission and the process ends.
#include "linkfixture.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

class QuitDuringWait : public LinkFixture, public ::testing::WithParamInterface<Transport> {};

// The child's card is silent and its "DalyTime" ten minutes; a wait that kept running (or a link
// that sent again) would hold the process for half an hour. The 2 s bound only separates
// "at once" from that, on a child process started under the sanitizers.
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
    // Start-up may be slow on a loaded machine; the bound starts when the window closes.
    QByteArray out;
    while (!out.contains("closing\n") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("closing\n")) << child.readAllStandardError().toStdString();
    const bool ended = child.waitForFinished(2000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(ended);
    out += child.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("failed\n")) << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(sentNow(20), 1); // the one frame sent before the close
}

INSTANTIATE_TEST_SUITE_P(Transports, QuitDuringWait, ::testing::Values(Transport::Udp, Transport::Serial),
                         transportName);
