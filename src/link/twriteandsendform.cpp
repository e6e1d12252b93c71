/*
 * Joins the controller link to the rest of the program. Requests come in through the public
 * operations, which hand them to short-lived helpers working on the one shared link, and then pass
 * the findings to the settings side, the tool windows or a message box. In the other direction the
 * link asks this object, as its LinkHost, for the project file, texts, send-to-all target and
 * export state. The shell, the settings side and the tool windows may each be absent, so they are
 * tested at the point of use and a neutral value stands in.
 */
#include "link/twriteandsendform.h"
#include "ui_twriteandsendform.h"

#include "link/cardinfo.h"
#include "link/cardmodelquery.h"
#include "link/linkshell.h"
#include "link/screencommand.h"
#include "link/screenparams.h"
#include "link/singlecommands.h"
#include "platform/linktiming.h"
#include "platform/prompts.h"
#include "platform/serialport.h"
#include "senddata/programsender.h"
#include "settings/tform2.h"
#include "settings/tform_type.h"
#include "tools/tcardinfoform.h"
#include "tools/tform_mac.h"
#include "tools/tsendonescrtoallform.h"
#include "tools/tusb.h"

using namespace Qt::Literals::StringLiterals;

TWriteAndSendForm *WriteAndSendForm = nullptr;

TWriteAndSendForm::TWriteAndSendForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TWriteAndSendForm>())
{
    ui->setupUi(this);
    setObjectName(u"WriteAndSendForm"_s);
    // The form passes itself as the link's host, so the link's questions and status texts arrive
    // at the LinkHost overrides below.
    m_link = new ControllerLink(*this, SerialPort::instance(), LinkTiming::instance(), nullptr, this);
}

// Defined here because the unique_ptr members need the complete Ui and ProgramSender types to
// delete them, and the header only declares those.
TWriteAndSendForm::~TWriteAndSendForm() = default;

void TWriteAndSendForm::setSendHost(SendHost *host)
{
    // Setting the same host again keeps the existing sender and its state. Another host replaces
    // the sender and null drops it, so a pointer taken from sender() earlier is invalid after
    // either.
    if (!host)
        m_sender.reset();
    else if (!m_sender || &m_sender->host() != host)
        m_sender = std::make_unique<ProgramSender>(*m_link, *host);
}

// ---- LinkHost: the main window through the shell, the other windows directly.

IniFile *TWriteAndSendForm::projectIni()
{
    return m_shell ? m_shell->projectIni() : nullptr;
}

int TWriteAndSendForm::selectedScreen() const
{
    return m_shell ? m_shell->selectedScreen() : 0;
}

void TWriteAndSendForm::setStatusText(int panel, const QString &text)
{
    if (m_shell)
        m_shell->setStatusText(panel, text);
}

QString TWriteAndSendForm::languageText(const QString &key, const QString &builtin) const
{
    // Without a shell the built-in text is used, so messages still have wording before setShell()
    // is called.
    return m_shell ? m_shell->languageText(key, builtin) : builtin;
}

// Asked at every request: only an export window that exists can be open, and asking makes none.
bool TWriteAndSendForm::usbRecording() const
{
    const TUSB *usb = USB.existing();
    return usb && usb->isVisible();
}

void TWriteAndSendForm::appendUsbRecord(const QByteArray &line)
{
    // Without an export window the line is dropped; usbRecording() answers false in that case.
    if (TUSB *usb = USB.existing())
        usb->UsbLines.append(line);
}

bool TWriteAndSendForm::sendToAllRunning() const
{
    return m_shell && m_shell->sendToAllRunning();
}

QString TWriteAndSendForm::sendToAllTargetIP() const
{
    // Empty without the send-to-all window; the link should ask for the target only while
    // sendToAllRunning() is true.
    return SendOneScrToAllForm ? SendOneScrToAllForm->TargetIP : QString();
}

QString TWriteAndSendForm::sendToAllTargetPort() const
{
    return SendOneScrToAllForm ? SendOneScrToAllForm->TargetPort : QString();
}

bool TWriteAndSendForm::takeWaitAfterFirstSend()
{
    return m_settings && m_settings->takeWaitAfterFirstSend();
}

std::optional<int> TWriteAndSendForm::syncBaudCombo(int baudIndex)
{
    return m_settings ? m_settings->syncBaudCombo(baudIndex) : std::nullopt;
}

void TWriteAndSendForm::unlockParamControls()
{
    // The screen settings window's own unlock: its parameter controls, not every child.
    if (m_settings)
        m_settings->unlockParamControls();
}

void TWriteAndSendForm::showUdpError(const QString &text)
{
    Prompts::error(parentWidget(), text);
}

bool TWriteAndSendForm::PrepareScreenLink(int screen, QWidget *parent)
{
    IniFile *ini = projectIni();
    // Screens count from 1, so 0, which selectedScreen() gives without a shell, is refused before
    // the link is touched.
    if (!ini || screen <= 0)
        return false;
    const ScreenCommand::Outcome outcome = ScreenCommand::PrepareScreenLink(*m_link, *ini, screen);
    // Only a missing address is reported here. Other failures just return false, as a port that
    // does not open has already shown its own status text.
    if (outcome == ScreenCommand::Outcome::AddressMissing)
        Prompts::message(parent ? parent : parentWidget(),
                         languageText(u"Prompt_IP_Port_Format_Error"_s, u"IP或者端口错误"_s),
                         m_shell ? m_shell->caption() : QString(), PromptIcon::Information);
    return outcome == ScreenCommand::Outcome::Done;
}

void TWriteAndSendForm::ReleaseScreenLink(int screen)
{
    ScreenCommand::ReleaseScreenLink(*m_link, screen);
}

void TWriteAndSendForm::information(const QString &text)
{
    Prompts::message(parentWidget(), text, m_shell ? m_shell->caption() : QString(), PromptIcon::Information);
}

QStringList TWriteAndSendForm::modelList() const
{
    return m_settings ? m_settings->modelList() : QStringList();
}

// ---- Link

void TWriteAndSendForm::SendOnce(const QByteArray &frame, int screen)
{
    m_link->SendOnce(frame, screen);
}

// ---- Single commands

bool TWriteAndSendForm::ScreenOff(int screen)
{
    // SingleCommands holds nothing but a reference to the link, so a temporary per call loses no
    // state; the same goes for the wrappers that follow.
    return SingleCommands(*m_link).ScreenOff(screen);
}

bool TWriteAndSendForm::ScreenOn(int screen)
{
    return SingleCommands(*m_link).ScreenOn(screen);
}

bool TWriteAndSendForm::ClearPrograms(int screen)
{
    return SingleCommands(*m_link).ClearPrograms(screen);
}

bool TWriteAndSendForm::SaveDisplayParams(int screen)
{
    return SingleCommands(*m_link).SaveDisplayParams(screen);
}

bool TWriteAndSendForm::SaveVendorParams(int screen)
{
    return SingleCommands(*m_link).SaveVendorParams(screen);
}

bool TWriteAndSendForm::SetCardTime(int screen, const QTime &time, const QDate &date)
{
    return SingleCommands(*m_link).SetCardTime(screen, time, date);
}

bool TWriteAndSendForm::SendControlText(const QString &text, int screen)
{
    return SingleCommands(*m_link).SendControlText(text, screen);
}

bool TWriteAndSendForm::LockCard(int screen, const QString &password, const QString &days)
{
    return SingleCommands(*m_link).LockCard(screen, password, days);
}

bool TWriteAndSendForm::UnlockCard(int screen, const QString &password)
{
    return SingleCommands(*m_link).UnlockCard(screen, password);
}

bool TWriteAndSendForm::ChangeLockPassword(int screen, const QString &oldPassword, const QString &newPassword)
{
    return SingleCommands(*m_link).ChangeLockPassword(screen, oldPassword, newPassword);
}

int TWriteAndSendForm::ReadLevelSmallL(int screen)
{
    return SingleCommands(*m_link).ReadLevelSmallL(screen);
}

int TWriteAndSendForm::ReadLevelBigL(int screen)
{
    return SingleCommands(*m_link).ReadLevelBigL(screen);
}

bool TWriteAndSendForm::ReadOnOffSchedule(int screen)
{
    return SingleCommands(*m_link).ReadOnOffSchedule(screen);
}

// ---- Card identity and basic parameters

bool TWriteAndSendForm::ReadCardParams()
{
    // Taken from the tree node, not from a parameter: this command serves the screen selected in
    // the main window.
    const int screen = m_shell ? m_shell->selectedNodeIndex() : 0;
    if (screen <= 0)
        return false;
    if (m_settings && m_settings->serialChosen()) {
        // An open port is closed first so that it is opened anew for this screen. OpenCommPort()
        // returns nothing here, so CommOpen tells whether it worked.
        CloseCommPort(screen);
        OpenCommPort(screen);
        if (!m_link->CommOpen)
            return false;
    }
    CardQueries queries(*m_link);
    // The version read comes first and acts as the test of the connection: if it fails, no further
    // request is made.
    if (!queries.ReadVersion(screen)) {
        if (m_settings)
            m_settings->showReadState(u"读取型号失败！"_s);
        return false;
    }
    const std::optional<QString> reply = queries.ReadParamList(screen);
    if (!reply)
        return false;
    if (m_settings)
        m_settings->paramListRead(*reply);
    // The results of these two reads do not affect the return value; a card that leaves them
    // unanswered can still end in success.
    ReadMac(screen);
    ReadCardModel(screen);
    // Read after ReadCardModel(), so a name found here has the last word on the selected model.
    const std::optional<QString> model = queries.ReadModelName(screen);
    if (model && m_settings) {
        // A name the list does not hold shows its last entry, the unknown model.
        const QStringList models = m_settings->modelList();
        // With three models and no match the index stays 2; an empty list gives -1, meaning no
        // entry.
        int index = int(models.size()) - 1;
        for (int i = 0; i < models.size(); ++i) {
            if (models.at(i).compare(*model, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
        m_settings->selectModel(index);
    }
    if (m_link->CommOpen)
        CloseCommPort(screen);
    // True means that the model name was read, even if the list does not hold it.
    return model.has_value();
}

bool TWriteAndSendForm::ReadCardAddress(int screen)
{
    int address = 0;
    if (!CardQueries(*m_link).ReadCardAddress(screen, &address))
        return false;
    // The settings side takes a zero-based value: address 1 is passed as 0. Address 0 is not
    // passed on, yet the read still counts as done.
    if (address > 0 && m_settings)
        m_settings->addressRead(address - 1);
    return true;
}

void TWriteAndSendForm::ReadBasicParams(int screen)
{
    const auto params = CardQueries(*m_link).ReadBasicParams(screen);
    if (!params) {
        information(languageText(u"Prompt_Connect_Fail"_s, u"请检查连接是否正常！"_s));
        return;
    }
    if (m_settings)
        m_settings->basicParamsRead(*params);
}

bool TWriteAndSendForm::CheckScreenMatchesCard(int screen, bool compareName)
{
    const CardQueries::Match match = CardQueries(*m_link).CheckScreenMatchesCard(screen, compareName);
    if (match == CardQueries::Match::Matches)
        return true;
    // During a send to many no box is shown, since it would hold up the run at each failing
    // screen; the caller gets only false. Otherwise a differing card and a missing answer have
    // separate texts.
    if (!sendToAllRunning())
        information(match == CardQueries::Match::Differs
                        ? CardQueries::mismatchMessage()
                        : languageText(u"Prompt_Connect_Fail"_s, u"请检查连接是否正常！"_s));
    return false;
}

void TWriteAndSendForm::ReadMac(int screen)
{
    const auto mac = CardQueries(*m_link).ReadMac(screen);
    if (!mac)
        return;
    // One read fills two windows, each with its own form of the address, and either window may not
    // exist.
    if (Form2)
        Form2->setMacText(mac->netSettings);
    if (Form_Mac)
        Form_Mac->setMacText(mac->macWindow);
}

bool TWriteAndSendForm::WriteMac(int screen)
{
    const QString digits = Form_Mac ? Form_Mac->MacDigits : QString();
    const CardQueries::MacWrite result = CardQueries(*m_link).WriteMac(screen, digits);
    const QString fail = languageText(u"Update_Mac_File"_s, u"修改MAC地址失败！"_s);
    // This failure is reported even while the network settings are open, and progressDone() is not
    // called for it.
    if (result == CardQueries::MacWrite::FailedBeforeSave) {
        information(fail);
        return false;
    }
    if (m_settings)
        m_settings->progressDone();
    const bool written = result == CardQueries::MacWrite::Written;
    // While the network settings are open no box appears for a later result, good or bad; the
    // return value carries it.
    if (m_settings && m_settings->netSettingsOpen())
        return written;
    information(written ? languageText(u"Update_Mac_Succ"_s, u"修改MAC地址成功！"_s) : fail);
    return written;
}

bool TWriteAndSendForm::WriteScreenParams()
{
    // The screen number comes from the shell and the values from the settings side, so both must
    // be present before anything is sent.
    if (!m_shell || !m_settings)
        return false;
    return ScreenParams::WriteScreenParams(*m_link, m_shell->selectedNodeIndex(), m_settings->screenParamInputs());
}

// ---- Card information and model

void TWriteAndSendForm::ReadCardInfo(int screen)
{
    const CardInfo::Result result = CardInfo::ReadCardInfo(*m_link, screen);
    if (!CardInfoForm)
        return;
    // Labels decoded before a bad item keep their new captions.
    CardInfoForm->showCaptions(result.captions.labels);
    // exec() blocks until the user closes the window, so the captions are set before it.
    if (result.shown)
        CardInfoForm->exec();
}

void TWriteAndSendForm::ReadCardModel(int screen)
{
    // Without a settings side the query runs in its ordinary form, not in the detecting one.
    const bool detecting = m_settings && m_settings->queryAnyAddress();
    const CardModelQuery::Result result = CardModelQuery::ReadCardModel(*m_link, screen, detecting, modelList());
    if (result.valid)
        modelRead(result);
}

void TWriteAndSendForm::modelRead(const CardModelQuery::Result &result)
{
    if (!m_settings)
        return;
    // Model and type code are separate findings: a reply may carry one without the other, and the
    // missing one leaves its setting unchanged.
    if (result.model) {
        m_settings->setCardModel(*result.model);
        m_settings->selectModel(result.modelIndex);
    }
    if (result.typeCode)
        m_settings->setCardType(*result.typeCode);
}

void TWriteAndSendForm::ShowCardModel(int screen)
{
    const bool detecting = m_settings && m_settings->queryAnyAddress();
    const CardModelQuery::Result result = CardModelQuery::ShowCardModel(*m_link, screen, detecting, modelList());
    if (!result.valid)
        return;
    // Handed on before the modal window opens, so the settings are current while it is shown. That
    // window appears for a valid reply even when no model was recognised.
    modelRead(result);
    // The model window shows the link's texts of this reply.
    if (Form_Type)
        Form_Type->exec();
}
