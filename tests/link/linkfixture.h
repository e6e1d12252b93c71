#pragma once
// A project file, a host that records what the link shows, a deterministic timing and the fake
// card, reached over UDP (a loopback address of this test process) or a pseudo-terminal.
//
// The timing runs in event passes: a wait ends when its reply has come or after
// LinkTiming::DefaultPasses event passes, never on the clock, and `timing.waits()` lists every
// wait and pause the link asked for (with the milliseconds it asked for). Count what the card was
// sent at the moment the program returns with `card.takeWaiting()` before `card.count()`.

#include "fakecard.h"
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TestHost : public LinkHost {
public:
    std::unique_ptr<IniFile> ini;
    int selected = 1;
    QHash<int, QString> panels;
    QStringList panel2History;
    bool usb = false;
    QList<QByteArray> usbLines;
    bool sendToAll = false;
    QString targetIP, targetPort;
    bool waitAfterFirstSend = false;
    std::optional<int> syncTo; // the baud list's resulting index when a sync is asked for
    int syncCalls = 0;
    int unlocks = 0;
    QHash<QString, QString> texts;

    IniFile *projectIni() override { return ini.get(); }
    int selectedScreen() const override { return selected; }
    void setStatusText(int panel, const QString &text) override
    {
        panels[panel] = text;
        if (panel == 2)
            panel2History.append(text);
    }
    QString languageText(const QString &key, const QString &builtin) const override
    {
        return texts.value(key, builtin);
    }
    bool usbRecording() const override { return usb; }
    void appendUsbRecord(const QByteArray &line) override { usbLines.append(line); }
    bool sendToAllRunning() const override { return sendToAll; }
    QString sendToAllTargetIP() const override { return targetIP; }
    QString sendToAllTargetPort() const override { return targetPort; }
    bool takeWaitAfterFirstSend() override { return std::exchange(waitAfterFirstSend, false); }
    std::optional<int> syncBaudCombo(int) override
    {
        ++syncCalls;
        return std::exchange(syncTo, std::nullopt);
    }
    void unlockParamControls() override { ++unlocks; }
    QStringList udpErrors; // the error boxes shown
    void showUdpError(const QString &text) override { udpErrors.append(text); }
};

enum class Transport { Udp, Serial };

inline std::string transportName(const ::testing::TestParamInfo<Transport> &info)
{
    return info.param == Transport::Udp ? "Udp" : "Serial";
}

class LinkFixture : public ::testing::Test {
protected:
    // The serial port number the tests use ("Comm" 2).
    static constexpr int TestPort = 3;

    void SetUp() override
    {
        timing.useEventPasses();
        host.ini = std::make_unique<IniFile>(dir.file(QStringLiteral("Project.ini")));
        link = std::make_unique<ControllerLink>(host, SerialPort::instance(), timing);
    }
    void TearDown() override
    {
        if (link && link->CommOpen)
            link->CloseCommPort(1);
        SerialPortMap::setDevice(TestPort, {});
    }

    IniFile &ini() { return *host.ini; }
    void setKey(int screen, const QString &key, const QString &value)
    {
        ini().writeString(QStringLiteral("Scr") + QString::number(screen), key, value);
    }

    void useUdp(int screen = 1)
    {
        ASSERT_TRUE(card.udpPort() != 0 || card.listenUdp());
        setKey(screen, QStringLiteral("Communicate"), QStringLiteral("1"));
        setKey(screen, QStringLiteral("IP"), card.udpAddress());
        setKey(screen, QStringLiteral("Port"), QString::number(card.udpPort()));
    }
    void useSerial(int screen = 1)
    {
        ASSERT_TRUE(card.openPty());
        SerialPortMap::setDevice(TestPort, card.ptyDevice());
        setKey(screen, QStringLiteral("Communicate"), QStringLiteral("0"));
        setKey(screen, QStringLiteral("Comm"), QString::number(TestPort - 1));
        link->OpenCommPort(screen);
        ASSERT_TRUE(link->CommOpen);
    }
    void use(Transport t)
    {
        if (t == Transport::Udp)
            useUdp();
        else
            useSerial();
    }

    // Runs `passes` event passes (no clock): lets a reply the card sends late arrive. Counting
    // what was sent needs none of it: card.takeWaiting() takes what reached the card.
    void settle(int passes = LinkTiming::DefaultPasses)
    {
        for (int i = 0; i < passes; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The requests the card has been sent so far with `command`, counted now.
    int sentNow(int command)
    {
        card.takeWaiting();
        return card.count(command);
    }

    TempDir dir;
    TestHost host;
    LinkTiming timing;
    FakeCard card;
    std::unique_ptr<ControllerLink> link;
};
