#include "senddata/scantestsend.h"

#include "link/controllerlink.h"
#include "link/protocolframe.h"
#include "link/singlecommands.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"
#include "senddata/sendtexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;
using namespace Protocol;

namespace {

constexpr int PictureWidth = 64;
constexpr int PictureHeight = 32;

} // namespace

ScanTestSend::ScanTestSend(ProgramSender &programs) : m_programs(programs) {}

QString ScanTestSend::programText()
{
    return u"P0-1-0-500-0-0-0,"_s;
}

QString ScanTestSend::areaText()
{
    return u"E0-0-0-0-64-32-1-1,"_s;
}

QString ScanTestSend::picturePath(const QString &programFolder)
{
    return programFolder + u"Image/1.bmp"_s;
}

void ScanTestSend::closeSerial(int s)
{
    if (m_programs.link().CommOpen)
        m_programs.link().CloseCommPort(s);
}

void ScanTestSend::SendTestScreen(int s, bool serial)
{
    SendTestProgram(s, serial);
    if (m_programs.StepOk) {
        const ControllerLink::Reply reply = m_programs.link().request(u"P0,"_s, s, CmdQueryProgram);
        // Any reply data will do: the card holds only the test program now. Without a reply the
        // screen stays off and the port stays open.
        if (!reply.text.isEmpty()) {
            SingleCommands(m_programs.link()).ScreenOn(s);
            closeSerial(s);
        }
    }
    if (!m_programs.StepOk && !m_programs.ToolbarSend)
        closeSerial(s);
}

void ScanTestSend::SendTestProgram(int s, bool serial)
{
    // A stop before the test program leaves no success of an earlier send behind: the check query
    // would otherwise switch on a screen that got nothing.
    m_programs.StepOk = false;
    SendHost &host = m_programs.host();
    ControllerLink &link = m_programs.link();
    IniFile *ini = host.projectIni();
    if (s <= 0 || !ini)
        return;
    if (serial) {
        if (!link.CommOpen)
            link.OpenCommPort(s);
        if (!link.CommOpen)
            return;
    } else if (ini->readString(ScrSection(s), ProjectKeys::IP, QString()).isEmpty() ||
               ini->readString(ScrSection(s), ProjectKeys::Port, QString()).isEmpty()) {
        host.information(m_programs.text(u"Prompt_IP_Port_Format_Error", u"IP或者端口错误"));
        return;
    }
    SingleCommands commands(link);
    if (!commands.ScreenOff(s) || !commands.ClearPrograms(s)) {
        closeSerial(s);
        host.EnableForms();
        return;
    }
    if (!SendTestAreas(s)) {
        host.setStatusText(2, ini->readString(ScrSection(s), ProjectKeys::Name, QString()) +
                                  m_programs.text(u"Send_Fail", u"发送失败！"));
        closeSerial(s);
        host.EnableForms();
    }
}

bool ScanTestSend::SendTestAreas(int s)
{
    bool &ok = m_programs.StepOk;
    ok = true;
    ok = SendTestProgramParams(s);
    if (ok)
        ok = SendTestAreaParams(s);
    if (ok)
        ok = SendTestPicture(s);
    if (ok)
        ok = m_programs.SaveProgramParams(s);
    return ok;
}

bool ScanTestSend::SendTestProgramParams(int s)
{
    // A complete reply is enough, whatever it says.
    return m_programs.link().request(programText(), s, CmdProgram).complete;
}

bool ScanTestSend::SendTestAreaParams(int s)
{
    // Any reply, or none, will do; only a request that never went out fails.
    return m_programs.link().request(areaText(), s, CmdProgram).sent;
}

bool ScanTestSend::SendTestPicture(int s)
{
    const std::optional<QByteArray> planes =
        m_programs.packFile(picturePath(m_programs.host().programFolder()), PictureWidth, PictureHeight, s);
    if (!planes)
        return false;
    // Continuous, shown at once, speed 5, no pause, no repeat count.
    const QByteArray unit = SendTexts::pagePlayHeader(1, 1, 5, 0, 0) + *planes;
    const QList<QByteArray> chunks = SendTexts::cutUnit(unit, m_programs.frameLength(s));
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const ProgramSender::PacketResult result =
            m_programs.sendPacket(s, SendTexts::AreaDataPacket(0, 0, int(i), chunks[i]));
        if (result == ProgramSender::PacketResult::StorageFull) {
            m_programs.reportStorageFull();
            return false;
        }
        // The last packet counts as sent whatever else its reply says.
        if (i + 1 < chunks.size() && result != ProgramSender::PacketResult::Accepted)
            return false;
    }
    return true;
}
