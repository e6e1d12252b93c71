#pragma once
// The quick-start wizard's program sending: its one program (the wizard program file) goes to
// the card between screen-off and screen-on over the wizard's link, and the single requests
// around it (screen off and on, programs cleared, program save, card clock) and the connection
// check before a send.
//
// Offers: WizardProgramSender with ScreenOff, ScreenOn, ClearPrograms, SaveProgramParams,
// SetCardTime, SendAreas, SendWizardProgram, SendWizardAndShow and PrepareSend. The area records
// and data come from the wizard's data makers through WizardAreaData.

#include "wizard/wizardhost.h"

#include <QDate>
#include <QString>
#include <QTime>

class IniFile;
class WizardLink;

// "S0," (display off) to card 1, 3000 ms: accepted. The program sending and the card
// configuration both start with it.
bool ScreenOff(WizardLink &link, WizardHost &host);

// The wizard's data makers, as the program sending calls them: the program record, each area's
// record and each area's data by its type (2 to 7). Each returns true when the card stored it.
class WizardAreaData {
public:
    virtual ~WizardAreaData() = default;
    virtual bool SendProgramParams() = 0;
    // `index`: the area's 0-based position in the program file; `type`: its AreaType.
    virtual bool SendAreaParams(int index, int type) = 0;
    virtual bool SendAreaData(int index, int type) = 0;
};

class WizardProgramSender {
public:
    class Host : public WizardHost {
    public:
        // Button12, Button13 and Button14 of step 4.
        virtual void enableSendButtons(bool enabled) { (void)enabled; }
    };

    // `wizardIni`: the wizard program file (section "Scan" "Dnum", "Scan" + i "type").
    WizardProgramSender(WizardLink &link, Host &host, IniFile &wizardIni, WizardAreaData &data);

    // "S0," (20), card 1, 3000 ms: accepted.
    bool ScreenOff();
    // "S1," (20), 3000 ms: accepted (a refusal is a failure).
    bool ScreenOn(int address);
    // "DCLEAN," (24), 3000 ms: accepted.
    bool ClearPrograms(int address);
    // "SAVE_PROGRAM_PARA" (28), 3000 ms: accepted (a refusal is a failure).
    bool SaveProgramParams(int address);
    // The clock text "D" yyyy-m-d "-" weekday (0 Sunday) ",T" HH:mm:ss ","; Delay_time wait.
    bool SetCardTime(int address, const QTime &time, const QDate &date);
    static QString cardTimeText(const QDate &date, const QTime &time);

    // Program record, each area's record and data in the file's order, then the save.
    bool SendAreas();
    // Screen off, programs cleared, SendAreas; the serial port is closed after a failure past
    // the screen-off. True when every step succeeded.
    bool SendWizardProgram();
    // SendWizardProgram, then the query "P0," (25) and screen-on. True only when the program went
    // out whole, the card reports a stored program and took the screen-on.
    bool SendWizardAndShow();
    // The connection check before a send-and-save: the port opened and the card probed (serial)
    // or the address given (network), then the card's clock set. Leaves SendReady.
    // `probeAddress`: Combaddress + 1. Messages "打开串口失败！", "配置信息失败！".
    bool PrepareSend(int probeAddress, const QDateTime &now);

    bool SendStepOk = false;
    bool SendReady = false;

private:
    WizardLink &m_link;
    Host &m_host;
    IniFile &m_ini;
    WizardAreaData &m_data;
};
