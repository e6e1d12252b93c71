// The main menu's one-request commands: which screen's link is used, what stops them, and that
// the link is left closed.
#include "link/screencommand.h"
#include "link/singlecommands.h"
#include "linkfixture.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using Outcome = ScreenCommand::Outcome;

class ScreenCommandTest : public LinkFixture {};

TEST_F(ScreenCommandTest, NetworkScreenNeedsAddressAndPort)
{
    useUdp(1);
    bool ran = false;
    setKey(1, u"Port"_s, QString());
    EXPECT_EQ(ScreenCommand::run(*link, ini(), 1, [&] { ran = true; }), Outcome::AddressMissing);
    EXPECT_FALSE(ran);

    setKey(1, u"Port"_s, QString::number(card.udpPort()));
    EXPECT_EQ(ScreenCommand::run(*link, ini(), 1, [&] { SingleCommands(*link).ScreenOff(1); }), Outcome::Done);
    EXPECT_EQ(card.dataOf(20), QList<QByteArray>{"S0,"});
    EXPECT_FALSE(card.screenOn);
}

TEST_F(ScreenCommandTest, SerialPortIsOpenedForTheRequestAndClosedAfter)
{
    useSerial(1);
    link->CloseCommPort(1);
    ASSERT_FALSE(link->CommOpen);
    bool openDuring = false;
    EXPECT_EQ(ScreenCommand::run(*link, ini(), 1,
                                 [&] {
                                     openDuring = link->CommOpen;
                                     SingleCommands(*link).ScreenOff(1);
                                 }),
              Outcome::Done);
    EXPECT_TRUE(openDuring);
    EXPECT_FALSE(link->CommOpen);
    EXPECT_EQ(card.count(20), 1);

    // A port that cannot be opened stops the command before anything is sent.
    SerialPortMap::setDevice(TestPort, dir.file(u"no-such-device"_s));
    bool ran = false;
    ASSERT_EQ(host.panels.value(1), u"串口3关闭成功！"_s);
    EXPECT_EQ(ScreenCommand::run(*link, ini(), 1, [&] { ran = true; }), Outcome::PortNotOpen);
    EXPECT_FALSE(ran);
    EXPECT_EQ(host.panels.value(1), u"串口3已经被其他程序占用或者串口不存在！"_s);
}

// A tool keeps the link between its requests and lets it go when it closes; a release while a
// request waits touches nothing (the port stays open for the request).
TEST_F(ScreenCommandTest, PrepareKeepsTheLinkUntilReleased)
{
    useSerial(1);
    link->CloseCommPort(1);
    EXPECT_EQ(ScreenCommand::PrepareScreenLink(*link, ini(), 1), Outcome::Done);
    EXPECT_TRUE(link->CommOpen);
    SingleCommands(*link).ScreenOff(1);
    EXPECT_TRUE(link->CommOpen);

    bool openAfterNestedRelease = false;
    card.setBehaviour(20, FakeCard::Behaviour::Silent, 1);
    QTimer::singleShot(0, link.get(), [&] {
        ScreenCommand::ReleaseScreenLink(*link, 1);
        openAfterNestedRelease = link->CommOpen;
    });
    SingleCommands(*link).ScreenOn(1);
    EXPECT_TRUE(openAfterNestedRelease);

    ScreenCommand::ReleaseScreenLink(*link, 1);
    EXPECT_FALSE(link->CommOpen);
}
