#pragma once
// The wizard's card side against the fake card: a project file for "Scr" "Comm", a host that
// records messages, progress and status texts, event-pass timing (no clock) and the fake card on
// a pseudo-terminal (as COM3) or on UDP.

#include "fakecard.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "tempdir.h"
#include "wizard/wizardhost.h"
#include "wizard/wizardlink.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class RecordingWizardHost : public WizardHost {
public:
    QStringList messages;
    QStringList statuses;
    int position = 0;
    int maximum = 100;
    void message(const QString &text) override { messages.append(text); }
    void setProgress(int p, int m) override
    {
        position = p;
        if (m >= 0)
            maximum = m;
    }
    void advanceProgress(int steps) override { position += steps; }
    void setStatus(const QString &text) override { statuses.append(text); }
};

class WizardFixture : public ::testing::Test {
protected:
    static constexpr int TestPort = 3;

    void SetUp() override
    {
        timing.useEventPasses();
        project = std::make_unique<IniFile>(dir.file(QStringLiteral("Project.ini")));
        link = std::make_unique<WizardLink>(host, SerialPort::instance(), timing);
        link->projectIni = project.get();
    }
    void TearDown() override
    {
        link.reset();
        for (int port = 1; port <= 4; ++port)
            SerialPortMap::setDevice(port, {});
        SerialPortMap::setPortList(std::nullopt);
    }

    // The card on COM3, the link's port open at the card's rate.
    void useSerial(FakeCard &onLine, int baudIndex = 4)
    {
        ASSERT_TRUE(onLine.openPty());
        SerialPortMap::setDevice(TestPort, onLine.ptyDevice());
        project->writeInteger(QStringLiteral("Scr"), QStringLiteral("Comm"), TestPort - 1);
        link->mode = WizardLink::Serial;
        link->BaudIndex = baudIndex;
        link->OpenCommPort();
        ASSERT_TRUE(link->PortOpen);
    }
    void useUdp(FakeCard &onNet)
    {
        ASSERT_TRUE(onNet.udpPort() != 0 || onNet.listenUdp());
        link->mode = WizardLink::Network;
        link->ip = onNet.udpAddress();
        link->udpPort = QString::number(onNet.udpPort());
    }
    int sentNow(FakeCard &c, int command)
    {
        c.takeWaiting();
        return c.count(command);
    }

    TempDir dir;
    RecordingWizardHost host;
    LinkTiming timing;
    std::unique_ptr<IniFile> project;
    FakeCard card;
    std::unique_ptr<WizardLink> link;
};
