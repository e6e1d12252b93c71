#include "senddata/screensender.h"

#include "link/cardqueries.h"
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "link/screencommand.h"
#include "link/singlecommands.h"
#include "model/layoutcheck.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;
using namespace Protocol;

ScreenSender::ScreenSender(ProgramSender &programs, SendHost &host)
    : m_programs(programs), m_link(programs.link()), m_host(host)
{
}

void ScreenSender::stop()
{
    m_link.stop();
}

void ScreenSender::closeSerial(int s)
{
    if (m_link.CommOpen)
        m_link.CloseCommPort(s);
}

void ScreenSender::succeeded(int s)
{
    m_host.setStatusText(2, m_host.projectIni()->readString(ScrSection(s), ProjectKeys::Name, QString()) +
                                m_programs.text(u"Send_Succeed", u"发送成功！"));
}

void ScreenSender::failed(int s)
{
    m_host.setStatusText(2, m_host.projectIni()->readString(ScrSection(s), ProjectKeys::Name, QString()) +
                                m_programs.text(u"Send_Fail", u"发送失败！"));
}

bool ScreenSender::screenOn(int s)
{
    return SingleCommands(m_link).ScreenOn(s);
}

// The card check, screen off and clear. `withCheck` runs with the check's request (see
// ControllerLink::besideNextRequest), or not at all when the check sends nothing.
bool ScreenSender::prepareCard(int s, std::function<void()> withCheck)
{
    m_link.besideNextRequest(std::move(withCheck));
    const CardQueries::Match match = CardQueries(m_link).CheckScreenMatchesCard(s, true);
    m_link.besideNextRequest({});
    if (match != CardQueries::Match::Matches) {
        // A program that is ending (its main window closed during the wait) shows no box.
        if (!m_link.stopped())
            m_host.information(match == CardQueries::Match::Differs
                                   ? CardQueries::mismatchMessage()
                                   : m_programs.text(u"Prompt_Connect_Fail", u"请检查连接是否正常！"));
        return false;
    }
    SingleCommands commands(m_link);
    return commands.ScreenOff(s) && commands.ClearPrograms(s);
}

// The link check of the menu commands: true when the screen's link is ready. An incomplete
// network address shows its message; a port that cannot be opened was reported by the link.
bool ScreenSender::openLink(int s)
{
    const ScreenCommand::Outcome ready = ScreenCommand::openLink(m_link, *m_host.projectIni(), s);
    if (ready == ScreenCommand::Outcome::AddressMissing)
        m_host.information(m_programs.text(u"Prompt_IP_Port_Format_Error", u"IP或者端口错误"));
    return ready == ScreenCommand::Outcome::Done;
}

bool ScreenSender::sendPrograms(int s)
{
    const int programs = programCount(*m_host.projectIni(), s);
    for (int p = 1; p <= programs; ++p) {
        if (!m_programs.SendProgram(s, p)) {
            failed(s);
            return false;
        }
    }
    return true;
}

void ScreenSender::StartSendSelectedScreen()
{
    m_programs.StepOk = false;
    m_link.LongWaitUsed = false;
    m_host.setStatusText(2, QString());
    const int s = m_host.selectedScreen();
    if (s <= 0 || !m_host.projectIni()) {
        m_host.layoutMessage(u"请选择屏体！"_s);
        return;
    }
    SendScrNo = s;
    if (!m_host.checkScreenLayout(s))
        return;
    // A pass that failed or was cancelled leaves no current frames: nothing is sent.
    if (!m_host.makeSendData())
        return;
    if (m_link.host().usbRecording()) {
        SingleCommands commands(m_link);
        commands.ScreenOff(s);
        commands.ClearPrograms(s);
    } else {
        if (!openLink(s))
            return;
        // The windows are locked before the first wait lets input through: over a serial line
        // while the check crosses it. Over UDP, whose replies return sooner than the next request
        // could be made, what the areas send first is made now too.
        const auto lock = [this, s] {
            m_host.lockForms();
            m_host.paintForms();
            if (m_link.overUdp(s))
                m_programs.makeScreenAhead(s);
        };
        if (!prepareCard(s, lock)) {
            closeSerial(s);
            m_host.EnableForms();
            return;
        }
    }
    if (!sendPrograms(s)) {
        m_programs.StepOk = false;
        closeSerial(s);
        m_host.EnableForms();
        return;
    }
    m_programs.StepOk = true;
}

int ScreenSender::storedCount(const QString &reply)
{
    if (!reply.startsWith(u'P'))
        return 0;
    const QString number = reply.section(u'-', 1, 1);
    bool ok = false;
    const int count = number.toInt(&ok);
    return ok ? count : 0;
}

bool ScreenSender::queryProgram(int s, int p, int *stored)
{
    const ControllerLink::Reply reply = m_link.request(u"P"_s + QString::number(p - 1) + u',', s, CmdQueryProgram);
    *stored = 0;
    if (!reply.answered(replyCode(CmdQueryProgram)) || reply.text.isEmpty())
        return false;
    *stored = storedCount(reply.text);
    return true;
}

void ScreenSender::SendSelectedScreen()
{
    if (m_running)
        return;
    QScopedValueRollback running(m_running, true);
    // The project stays open through the send: the windows that could close it take no input.
    const IniFile::Hold hold(m_host.projectIni());
    const auto dropMade = qScopeGuard([this] { m_programs.dropMadeAhead(); });
    m_host.setKeysEnabled(false);
    StartSendSelectedScreen();
    if (m_programs.StepOk) {
        const int s = SendScrNo;
        const bool usb = m_link.host().usbRecording();
        const int programs = programCount(*m_host.projectIni(), s);
        bool answered = false;
        for (int p = 1; p <= programs && !answered; ++p) {
            int stored = 0;
            const bool got = queryProgram(s, p, &stored);
            if (usb) {
                m_host.EnableForms();
                succeeded(s);
                continue;
            }
            if (!got)
                continue;
            answered = true;
            if (stored != areaCount(*m_host.projectIni(), s, p)) {
                // The whole screen once more; when that fails the screen stays off.
                StartSendSelectedScreen();
                if (!m_programs.StepOk) {
                    closeSerial(s);
                    m_host.EnableForms();
                    failed(s);
                    break;
                }
            }
            const bool on = screenOn(s);
            closeSerial(s);
            m_host.EnableForms();
            if (on)
                succeeded(s);
        }
        if (!answered) {
            closeSerial(s);
            m_host.EnableForms();
            // The programs went out but the card confirmed none of them.
            if (!usb && programs > 0)
                failed(s);
        }
    }
    m_host.setKeysEnabled(true);
}

void ScreenSender::StartSendScreen(int m)
{
    m_programs.StepOk = false;
    if (!openLink(m)) {
        m_host.EnableForms();
        return;
    }
    if (!prepareCard(m, [this, m] {
            m_host.paintForms();
            if (m_link.overUdp(m))
                m_programs.makeScreenAhead(m);
        })) {
        closeSerial(m);
        m_host.EnableForms();
        return;
    }
    if (!sendPrograms(m)) {
        m_programs.StepOk = false;
        closeSerial(m);
        return;
    }
    m_programs.StepOk = true;
}

bool ScreenSender::anyAreasOverlap()
{
    const IniFile &ini = *m_host.projectIni();
    const int screens = screenCount(ini);
    for (int s = 1; s <= screens; ++s) {
        if (const std::optional<QString> overlap = LayoutCheck::firstOverlap(ini, s)) {
            m_host.layoutMessage(*overlap);
            return true;
        }
    }
    return false;
}

void ScreenSender::SendListedScreens()
{
    if (m_running || !m_host.projectIni())
        return;
    QScopedValueRollback running(m_running, true);
    const IniFile::Hold hold(m_host.projectIni());
    const auto dropMade = qScopeGuard([this] { m_programs.dropMadeAhead(); });
    const int screens = screenCount(*m_host.projectIni());
    if (anyAreasOverlap())
        return;
    if (!m_host.makeSendData())
        return;
    m_host.setStatusText(2, QString());
    for (int m = 1; m <= screens; ++m) {
        QString &list = m_host.groupSendList();
        const qsizetype comma = list.indexOf(u',');
        bool ok = false;
        const int entry = comma < 0 ? -1 : list.left(comma).toInt(&ok);
        if (!ok || entry + 1 != m)
            continue;
        list.remove(0, comma + 1);

        // The windows stay locked while a screen is sent.
        m_host.lockForms();
        StartSendScreen(m);
        if (m_programs.StepOk) {
            const int programs = programCount(*m_host.projectIni(), m);
            for (int n = 1; n <= programs && m_programs.StepOk; ++n) {
                int stored = 0;
                if (!queryProgram(m, n, &stored) || stored == areaCount(*m_host.projectIni(), m, n))
                    continue;
                // The card lost something: the screen once more, link and windows kept for the
                // remaining queries and the screen-on.
                StartSendScreen(m);
                if (m_programs.StepOk && screenOn(m))
                    succeeded(m);
            }
        }
        if (m_programs.StepOk) {
            const bool on = screenOn(m);
            closeSerial(m);
            m_host.EnableForms();
            if (!on)
                return;
            succeeded(m);
        }
        if (!m_programs.StepOk && !m_programs.ToolbarSend) {
            closeSerial(m);
            m_host.pause(1000);
            m_host.EnableForms();
            return;
        }
        m_host.pause(1000);
    }
    m_host.EnableForms();
}
