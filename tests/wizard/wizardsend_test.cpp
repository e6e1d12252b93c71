#include "wizardfixture.h"

#include "wizard/wizardsend.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

// The data makers as the sending calls them: records the calls, fails the one named.
class RecordingAreaData : public WizardAreaData {
public:
    QStringList calls;
    QString failAt;
    bool step(const QString &call)
    {
        calls.append(call);
        return call != failAt;
    }
    bool SendProgramParams() override { return step(u"program"_s); }
    bool SendAreaParams(int index, int type) override { return step(u"params %1 %2"_s.arg(index).arg(type)); }
    bool SendAreaData(int index, int type) override { return step(u"data %1 %2"_s.arg(index).arg(type)); }
};

class SendHost : public WizardProgramSender::Host {
public:
    QStringList messages;
    QList<bool> buttons;
    void message(const QString &text) override { messages.append(text); }
    void enableSendButtons(bool enabled) override { buttons.append(enabled); }
};

} // namespace

class WizardSendTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        wizardIni = std::make_unique<IniFile>(dir.file(u"Wizard.ini"_s));
        wizardIni->writeInteger(u"Scan"_s, u"Dnum"_s, 2);
        wizardIni->writeInteger(u"Scan1"_s, u"type"_s, 5);
        wizardIni->writeInteger(u"Scan2"_s, u"type"_s, 7);
        sender = std::make_unique<WizardProgramSender>(*link, sendHost, *wizardIni, data);
        card.setReplyData(25, "P0-2-0-500-0-0-0,");
    }
    QList<int> commands()
    {
        card.takeWaiting();
        QList<int> out;
        for (const FakeCard::Request &r : card.received)
            out.append(r.command);
        return out;
    }

    std::unique_ptr<IniFile> wizardIni;
    RecordingAreaData data;
    SendHost sendHost;
    std::unique_ptr<WizardProgramSender> sender;
};

TEST_F(WizardSendTest, WholeProgramBetweenScreenOffAndOn)
{
    useSerial(card);
    EXPECT_TRUE(sender->SendWizardAndShow());
    EXPECT_EQ(data.calls, (QStringList{u"program"_s, u"params 0 5"_s, u"data 0 5"_s, u"params 1 7"_s, u"data 1 7"_s}));
    EXPECT_EQ(commands(), (QList<int>{20, 24, 28, 25, 20}));
    EXPECT_EQ(card.dataOf(20), (QList<QByteArray>{"S0,", "S1,"}));
    EXPECT_EQ(sendHost.buttons, QList<bool>{false});
    // Two areas stored: the port is closed after the screen-on.
    EXPECT_FALSE(link->PortOpen);
}

TEST_F(WizardSendTest, FailedAreaStopsTheSendAndTheQueryDecidesTheRest)
{
    data.failAt = u"data 0 5"_s;
    useUdp(card);
    EXPECT_FALSE(sender->SendWizardAndShow());
    EXPECT_EQ(data.calls.last(), u"data 0 5"_s);
    // No save; on the network the query and the screen-on still go out.
    EXPECT_EQ(commands(), (QList<int>{20, 24, 25, 20}));

    // Over the serial link the port is closed first: nothing more reaches the card.
    FakeCard line;
    useSerial(line);
    data.calls.clear();
    EXPECT_FALSE(sender->SendWizardAndShow());
    line.takeWaiting();
    EXPECT_EQ(line.count(25), 0);
    EXPECT_EQ(line.dataOf(20), QList<QByteArray>{"S0,"});
    EXPECT_FALSE(link->PortOpen);
}

TEST_F(WizardSendTest, QueryReplyAndScreenOnDecideTheOutcome)
{
    useSerial(card);
    // One stored area over the serial link: screen-on, then the port closed.
    card.setReplyData(25, "P0-1-0,");
    EXPECT_TRUE(sender->SendWizardAndShow());
    EXPECT_FALSE(link->PortOpen);
    // A card that stored nothing ("0") or does not answer: no screen-on, a failure.
    card.setReplyData(25, "0");
    card.received.clear();
    EXPECT_FALSE(sender->SendWizardAndShow());
    EXPECT_EQ(commands().last(), 25);
    // A refused screen-on is a failure too.
    card.setReplyData(25, "P0-1-0,");
    data.calls.clear();
    card.setHandler(20, [](const FakeCard::Request &r) -> std::optional<QByteArray> {
        if (r.data == "S1,")
            return QByteArray("1");
        return std::nullopt;
    });
    EXPECT_FALSE(sender->SendWizardAndShow());
    EXPECT_EQ(data.calls.size(), 5);
}

TEST_F(WizardSendTest, RefusedSaveFailsTheProgram)
{
    useUdp(card);
    card.setBehaviour(28, FakeCard::Behaviour::Refuse);
    EXPECT_FALSE(sender->SendAreas());
    EXPECT_FALSE(sender->SendStepOk);
}

TEST_F(WizardSendTest, CardClockText)
{
    EXPECT_EQ(WizardProgramSender::cardTimeText(QDate(2009, 8, 5), QTime(15, 57, 3)), u"D2009-8-5-3,T15:57:03,"_s);
    EXPECT_TRUE(WizardProgramSender::cardTimeText(QDate(2009, 8, 9), QTime(0, 0)).startsWith(u"D2009-8-9-0,"_s));
    EXPECT_TRUE(WizardProgramSender::cardTimeText(QDate(2009, 8, 8), QTime(0, 0)).startsWith(u"D2009-8-8-6,"_s));
}

TEST_F(WizardSendTest, PrepareSendChecksTheLinkFirst)
{
    // Network link without a port: nothing sent, not ready, the buttons back.
    useUdp(card);
    link->udpPort.clear();
    EXPECT_FALSE(sender->PrepareSend(1, QDateTime(QDate(2009, 8, 5), QTime(15, 57, 3))));
    EXPECT_FALSE(sender->SendReady);
    EXPECT_EQ(sendHost.buttons, QList<bool>{true});
    EXPECT_TRUE(commands().isEmpty());

    // Serial: the probe, the clock at Delay_time and the save.
    FakeCard line;
    useSerial(line);
    link->DelayTime = u"15"_s;
    timing.clearWaits();
    EXPECT_TRUE(sender->PrepareSend(1, QDateTime(QDate(2009, 8, 5), QTime(15, 57, 3))));
    line.takeWaiting();
    EXPECT_EQ(line.dataOf(20), (QList<QByteArray>{"S1,", "D2009-8-5-3,T15:57:03,"}));
    EXPECT_EQ(line.count(28), 1);
    EXPECT_EQ(timing.waitMs(), (QList<unsigned>{2000, 15000, 3000}));

    // A card that does not answer the probe.
    line.setBehaviour(20, FakeCard::Behaviour::Silent);
    EXPECT_FALSE(sender->PrepareSend(1, QDateTime::currentDateTime()));
    EXPECT_EQ(sendHost.messages, QStringList{u"配置信息失败！"_s});
}
