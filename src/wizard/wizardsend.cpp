/*
 * Sends the wizard's program to the card as a chain of requests, each of which must be accepted
 * before the next step. PrepareSend opens and probes the link and sets the clock;
 * SendWizardAndShow then switches the screen off, clears the old programs, sends and saves the
 * areas, asks the card what it holds and switches the screen on. The link's StepOk carries the
 * result of switching off to the end, where it decides whether the port is closed.
 */
#include "wizard/wizardsend.h"

#include "platform/inifile.h"
#include "wizard/cardsearch.h"
#include "wizard/wizardlink.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

// An accepted reply carries the command's number plus 5000: 20 is answered by 5020, 24 by 5024 and
// 28 by 5028.
constexpr int CmdSetControl = 20;
constexpr int CmdProgram = 24;
constexpr int CmdQueryProgram = 25;
constexpr int CmdSaveProgram = 28;
constexpr unsigned CommandWaitMs = 3000;

} // namespace

WizardProgramSender::WizardProgramSender(WizardLink &link, Host &host, IniFile &wizardIni, WizardAreaData &data)
    : m_link(link), m_host(host), m_ini(wizardIni), m_data(data)
{
}

bool ScreenOff(WizardLink &link, WizardHost &host)
{
    host.setProgress(0, 20);
    return link.request(u"S0,"_s, 1, CmdSetControl, CommandWaitMs).accepted(5020);
}

bool WizardProgramSender::ScreenOff()
{
    // The leading :: is needed because the member hides the free function of the same name.
    return ::ScreenOff(m_link, m_host);
}

bool WizardProgramSender::ScreenOn(int address)
{
    return m_link.request(u"S1,"_s, address, CmdSetControl, CommandWaitMs).accepted(5020);
}

bool WizardProgramSender::ClearPrograms(int address)
{
    return m_link.request(u"DCLEAN,"_s, address, CmdProgram, CommandWaitMs).accepted(5024);
}

bool WizardProgramSender::SaveProgramParams(int address)
{
    return m_link.request(u"SAVE_PROGRAM_PARA"_s, address, CmdSaveProgram, CommandWaitMs).accepted(5028);
}

QString WizardProgramSender::cardTimeText(const QDate &date, const QTime &time)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // other days alone. Month and day have no leading zeros, while the time always has two digits.
    return u"D"_s + date.toString(u"yyyy-M-d"_s) + u"-"_s + QString::number(date.dayOfWeek() % 7) + u",T"_s +
           time.toString(u"HH:mm:ss"_s) + u","_s;
}

bool WizardProgramSender::SetCardTime(int address, const QTime &time, const QDate &date)
{
    return m_link.request(cardTimeText(date, time), address, CmdSetControl, m_link.delayMs()).accepted(5020);
}

bool WizardProgramSender::SendAreas()
{
    const int count = m_ini.readInteger(u"Scan"_s, u"Dnum"_s, 0);
    SendStepOk = m_data.SendProgramParams();
    if (!SendStepOk)
        return false;
    for (int i = 1; i <= count; ++i) {
        const int type = m_ini.readInteger(u"Scan"_s + QString::number(i), u"type"_s, 0);
        // Areas count from 1 in the file but from 0 in the requests, so "Scan1" is sent as area 0.
        SendStepOk = m_data.SendAreaParams(i - 1, type);
        if (!SendStepOk)
            return false;
        // Other types send their parameters only.
        if (type >= 2 && type <= 7) {
            SendStepOk = m_data.SendAreaData(i - 1, type);
            if (!SendStepOk)
                return false;
        }
    }
    // Reached only when every area went through, so a broken transfer is not saved.
    SendStepOk = SaveProgramParams(1);
    return SendStepOk;
}

bool WizardProgramSender::SendWizardProgram()
{
    if (m_link.mode == WizardLink::Serial && !m_link.PortOpen)
        m_link.OpenCommPort();
    // If the port did not open, this request cannot be sent and fails, which covers that case too.
    m_link.StepOk = ScreenOff();
    if (!m_link.StepOk)
        return false;
    if (!ClearPrograms(1) || !SendAreas()) {
        m_link.CloseCommPort();
        return false;
    }
    return true;
}

bool WizardProgramSender::SendWizardAndShow()
{
    m_host.enableSendButtons(false);
    const bool sent = SendWizardProgram();
    // Asked even after a failed send. Where the failure closed the serial port, the query is not
    // sent either and the empty text ends the function.
    const LinkReply query = m_link.request(u"P0,"_s, 1, CmdQueryProgram, CommandWaitMs);
    const QString text = query.text;
    if (text.isEmpty() || text.startsWith(u'0'))
        return false;
    int areas = 0;
    if (text.startsWith(u'P')) {
        bool ok = false;
        // The count is the second field between dashes: "P1-3" gives 3. A field that is no number
        // gives -1, a text without "P" leaves 0.
        areas = text.section(u'-', 1, 1).toInt(&ok);
        if (!ok)
            areas = -1;
    }
    // Must come before the port is closed below.
    const bool on = ScreenOn(1);
    if (areas == 1) {
        if (m_link.mode == WizardLink::Serial && m_link.StepOk)
            m_link.CloseCommPort();
    } else if (m_link.StepOk) {
        m_link.CloseCommPort();
    }
    return sent && on;
}

bool WizardProgramSender::PrepareSend(int probeAddress, const QDateTime &now)
{
    SendReady = true;
    const auto stopEarly = [this] {
        SendReady = false;
        m_host.enableSendButtons(true);
        return false;
    };
    if (m_link.mode == WizardLink::Serial) {
        if (!m_link.PortOpen)
            m_link.OpenCommPort();
        if (!m_link.PortOpen) {
            m_host.message(u"打开串口失败！"_s);
            return stopEarly();
        }
        if (!ProbeCard(m_link, m_host, probeAddress)) {
            m_host.message(u"配置信息失败！"_s);
            return stopEarly();
        }
    } else if (m_link.ip.isEmpty() || m_link.udpPort.isEmpty()) {
        // The network link is not probed here; sendUdp checks the form of address and port at the
        // first request.
        return stopEarly();
    }
    // A refused clock setting does not stop the program from being sent; it only skips the save.
    if (SetCardTime(1, now.time(), now.date()))
        SaveProgramParams(1);
    return SendReady;
}
