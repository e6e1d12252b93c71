// The wizard window's side of its link: the controls of step 1 kept in step with the link, the
// card search behind Button1, what the card side asks of the window (messages, progress, status
// texts, the main window's status bar), and the steps of "发送并保存" over the link.

#include "wizard/tform5.h"
#include "ui_tform5.h"
#include "wizard/tform5host.h"

#include "link/linkshell.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "platform/appdirs.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/prompts.h"
#include "platform/serialport.h"
#include "senddata/sendstate.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"
#include "wizard/cardsearch.h"
#include "wizard/preparetemplate.h"
#include "wizard/wizarddatalink.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardlink.h"

#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// The data makers' requests over the wizard's link.
class FormDataLink : public WizardDataLink {
public:
    explicit FormDataLink(WizardLink &link) : m_link(link) {}
    Reply request(const QByteArray &data, int address, int command, int waitMs, int expectedCode) override
    {
        m_link.ResetReceive();
        const bool sent = m_link.SendAndWait(WizardLink::MakeFrame(QString::fromLatin1(data), address, command),
                                             unsigned(std::max(0, waitMs)), expectedCode);
        const LinkReply reply = m_link.snapshot(sent);
        return {reply.sent, reply.complete, reply.code, reply.status};
    }
    int delayWaitMs() const override { return int(m_link.delayMs()); }

private:
    WizardLink &m_link;
};

} // namespace

void TForm5::installSteps()
{
    m_files = std::make_unique<WizardFiles>(WizardFiles::of(AppDirs::current()));
    m_host = std::make_unique<Host>(*this);
    m_link = std::make_unique<WizardLink>(*m_host, SerialPort::instance(), LinkTiming::instance());
    m_dataLink = std::make_unique<FormDataLink>(*m_link);
    m_search = std::make_unique<CardSearch>(*m_link, *m_host);

    m_steps.DeactivateUdp = [this] { m_link->deactivateUdp(); };
    m_steps.CloseCommPort = [this] { m_link->CloseCommPort(); };
    m_steps.StartSearch = [this] {
        // The ports of this machine, then the search as a click of Button1 starts it.
        ui->cb_comm->clear();
        const QStringList ports = CardSearch::ListSerialPorts(m_host.get());
        ui->cb_comm->addItems(ports);
        ui->Label2->setText(u"可用端口号"_s + ports.join(QString()));
        if (ui->cb_comm->count() > 0)
            ui->cb_comm->setCurrentIndex(0);
        ui->Button1->setText(u"重新扫描"_s);
        Button1Click();
    };
    m_steps.PrepareTemplate = [this] {
        WizardPrepare::PrepareTemplate(*m_files, *WizardIni, WizardTemplates::templateAt(std::max(0, checkedTemplate())),
                                       {ScreenWidth, ScreenHeight}, *ui->RichEdtTitle->document(),
                                       *ui->RichEdit1->document(), sendState().MakingSendData);
    };
}

void TForm5::syncLink()
{
    WizardLink &link = *m_link;
    link.mode = ui->RadioButton12->isChecked() ? WizardLink::Network : WizardLink::Serial;
    link.projectIni = openProject().ProjectIni.get();
    link.DelayTime = ui->Delay_time->text();
    link.ip = ui->Edit8->text();
    link.udpPort = ui->Edit9->text();
    link.FirstDataReplyPending = FirstDataReplyPending;
}

void TForm5::syncControls()
{
    const WizardLink &link = *m_link;
    ui->Delay_time->setText(link.DelayTime);
    ui->Edit8->setText(link.ip);
    ui->Edit9->setText(link.udpPort);
    FirstDataReplyPending = link.FirstDataReplyPending;
}

void TForm5::Button1Click()
{
    // A click while a search runs cancels it: it ends at the next rate it tries.
    if (m_search->running()) {
        m_search->cancel();
        ui->Button1->setText(u"重新扫描"_s);
        ui->Panel1->setEnabled(false);
        ui->Button2->setEnabled(true);
        ui->Button3->setEnabled(true);
        ui->RadioButton12->setEnabled(true);
        ui->RadioButton7->setEnabled(true);
        return;
    }
    guarded(this, [this] {
        syncLink();
        m_search->facts.addressIndex = std::max(0, ui->Combaddress->currentIndex());
        QStringList ports;
        for (int i = 0; i < ui->cb_comm->count(); ++i)
            ports << ui->cb_comm->itemText(i);
        const CardSearch::Outcome outcome = m_search->run(ports);
        // The port used last comes first in the list next time.
        ui->cb_comm->clear();
        ui->cb_comm->addItems(m_search->ports.isEmpty() ? ports : m_search->ports);
        syncControls();
        if (outcome == CardSearch::Outcome::Found || outcome == CardSearch::Outcome::NetworkFound) {
            const CardFacts &facts = m_search->facts;
            CardVersion = facts.CardVersion;
            ui->Combaddress->setCurrentIndex(std::clamp(facts.addressIndex, 0, ui->Combaddress->count() - 1));
            ui->ComboBox1->setCurrentIndex(std::clamp(facts.baudComboIndex, 0, ui->ComboBox1->count() - 1));
            ui->Edit6->setText(facts.name);
            if (!facts.gateway.isEmpty())
                ui->Edit10->setText(facts.gateway);
            ui->Edit5->setText(facts.mask);
        }
    });
}
