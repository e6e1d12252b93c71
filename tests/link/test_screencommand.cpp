// The main menu's one-request commands: which screen's link is used, what stops them, and that
// the link is left closed.
#include "link/screencommand.h"
#include "link/singlecommands.h"
#include "linkfixture.h"
#include "platform/udpport.h"

#include <QTimer>
#include <functional>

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

// A release while a request waits, over UDP (screen 1) and the serial line (screen 2), through the
// tools' release and the link's own switches: the link stays as the request needs it, the reply
// that comes during the wait is taken at the first transmission, and the release after the
// request lets the link go.
TEST_F(ScreenCommandTest, ReleaseWhileARequestWaitsKeepsItsReply)
{
    useUdp(1);
    useSerial(2);
    link->CloseCommPort(2);
    const std::pair<const char *, std::function<void(ControllerLink &, int)>> releases[] = {
        {"the tools' release", [](ControllerLink &l, int s) { ScreenCommand::ReleaseScreenLink(l, s); }},
        {"the link's switches",
         [](ControllerLink &l, int s) {
             l.deactivateUdp();
             l.CloseCommPort(s);
         }},
    };
    for (const int screen : {1, 2}) {
        for (const auto &[how, release] : releases) {
            SCOPED_TRACE(std::string(screen == 1 ? "UDP, " : "serial, ") + how);
            ASSERT_EQ(ScreenCommand::PrepareScreenLink(*link, ini(), screen), Outcome::Done);
            card.takeWaiting();
            card.received.clear();
            // The card takes the request, the release runs inside the wait, then the card answers.
            card.setHandler(20, [&, screen](const FakeCard::Request &) {
                release(*link, screen);
                return std::optional<QByteArray>();
            });
            EXPECT_TRUE(SingleCommands(*link).ScreenOff(screen));
            card.clearHandler(20);
            EXPECT_EQ(sentNow(20), 1);
            EXPECT_FALSE(card.screenOn);
            EXPECT_EQ(link->CommOpen, screen == 2);
            EXPECT_EQ(link->udp().isActive(), screen == 1);

            ScreenCommand::ReleaseScreenLink(*link, screen);
            EXPECT_FALSE(link->CommOpen);
            EXPECT_FALSE(link->udp().isActive());
            card.screenOn = true;
        }
    }
}
