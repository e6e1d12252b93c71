#pragma once
// The sending window: never shown, it owns the controller link of the main program and offers
// one operation per controller request. The operations take the screen number and report in the
// main window's status bar or in the message boxes of their callers.

#include "link/cardmodelquery.h"
#include "link/cardqueries.h"
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/linksettings.h"

#include <QDate>
#include <QDialog>
#include <QTime>
#include <memory>

class LinkShell;
class ProgramSender;
class SendHost;
class UdpPort;

namespace Ui {
class TWriteAndSendForm;
}

class TWriteAndSendForm : public QDialog, private LinkHost {
    Q_OBJECT
public:
    explicit TWriteAndSendForm(QWidget *parent = nullptr);
    ~TWriteAndSendForm() override;

    // The main window's side (project file, tree selection, status bar, language texts).
    void setShell(LinkShell *shell) { m_shell = shell; }
    LinkShell *shell() const { return m_shell; }
    // The screen settings dialog's side of the link actions; nullptr without the dialog.
    void setSettings(LinkSettings *settings) { m_settings = settings; }
    LinkSettings *settings() const { return m_settings; }
    ControllerLink &link() { return *m_link; }
    const ControllerLink &link() const { return *m_link; }

    // Link (frames, transports, waits).
    void ResetReceive() { m_link->ResetReceive(); }
    QByteArray MakeFrame(const QString &data, int screen, int command) const
    {
        return m_link->MakeFrame(data, screen, command);
    }
    void OpenCommPort(int screen) { m_link->OpenCommPort(screen); }
    void CloseCommPort(int screen) { m_link->CloseCommPort(screen); }
    bool CommOpen() const { return m_link->CommOpen; }
    void SendAndWait(const QByteArray &frame, int screen, int expected)
    {
        m_link->SendAndWait(frame, screen, expected);
    }
    // One transmission; a UDP error is shown in the error box.
    void SendOnce(const QByteArray &frame, int screen);
    // Switches the UDP link off (IdUDPServer1 inactive).
    void deactivateUdp() { m_link->deactivateUdp(); }
    // The link check before a menu command's or a controller tool's first request to `screen`:
    // a network screen without "IP" or "Port" is named in a message box over `parent`; a serial
    // port that does not open has reported in the status bar. True when requests may be sent.
    bool PrepareScreenLink(int screen, QWidget *parent = nullptr);
    // Lets the link go (UDP off, an open serial port closed); nothing while a request waits.
    void ReleaseScreenLink(int screen);

    // Single commands.
    bool ScreenOff(int screen);
    bool ScreenOn(int screen);
    bool ClearPrograms(int screen);
    bool SaveDisplayParams(int screen);
    bool SaveVendorParams(int screen);
    bool SetCardTime(int screen, const QTime &time, const QDate &date);
    bool SendControlText(const QString &text, int screen);
    bool LockCard(int screen, const QString &password, const QString &days);
    bool UnlockCard(int screen, const QString &password);
    bool ChangeLockPassword(int screen, const QString &oldPassword, const QString &newPassword);
    int ReadLevelSmallL(int screen);
    int ReadLevelBigL(int screen);
    bool ReadOnOffSchedule(int screen);

    // Card identity and basic parameters.
    // The screen settings window's read-parameters command: version, parameter list (handed to
    // the settings side's paramListRead), MAC, model.
    bool ReadCardParams();
    bool ReadCardAddress(int screen);
    // Fills the screen settings window's size, name and colour; Prompt_Connect_Fail otherwise.
    void ReadBasicParams(int screen);
    bool CheckScreenMatchesCard(int screen, bool compareName);
    void ReadMac(int screen);
    // True when the card took the MAC and saved it.
    bool WriteMac(int screen);
    // The parameter block of the selected screen, from the screen settings windows.
    bool WriteScreenParams();
    // Card information: shows the card information window on success.
    void ReadCardInfo(int screen);
    // Card model.
    void ReadCardModel(int screen);
    void ShowCardModel(int screen);

    // Sending programs: the main window's side of a send, then the program chain over this link.
    void setSendHost(SendHost *host);
    // nullptr until the send host is set.
    ProgramSender *sender() const { return m_sender.get(); }
    // StepOk, ToolbarSend and AreaNotBorder are the sender's; SendProgram, SendProgramParams,
    // SendAreaParams, SaveProgramParams and the data packets are called on it.

private:
    // LinkHost
    IniFile *projectIni() override;
    int selectedScreen() const override;
    void setStatusText(int panel, const QString &text) override;
    QString languageText(const QString &key, const QString &builtin) const override;
    bool usbRecording() const override;
    void appendUsbRecord(const QByteArray &line) override;
    bool sendToAllRunning() const override;
    QString sendToAllTargetIP() const override;
    QString sendToAllTargetPort() const override;
    bool takeWaitAfterFirstSend() override;
    std::optional<int> syncBaudCombo(int baudIndex) override;
    void unlockParamControls() override;
    void showUdpError(const QString &text) override;

    void information(const QString &text);
    QStringList modelList() const;
    // A model query's findings into the settings side.
    void modelRead(const CardModelQuery::Result &result);

    std::unique_ptr<Ui::TWriteAndSendForm> ui;
    LinkShell *m_shell = nullptr;
    LinkSettings *m_settings = nullptr;
    ControllerLink *m_link = nullptr;
    std::unique_ptr<ProgramSender> m_sender;
};

extern TWriteAndSendForm *WriteAndSendForm;
