// The wizard window's side of its link: the controls of step 1 kept in step with the link, the
// card search behind Button1, what the card side asks of the window (messages, progress, status
// texts, the main window's status bar), and the steps of "发送并保存" over the link.

#include "ui_tform5.h"
#include "wizard/tform5.h"
#include "wizard/tform5host.h"

#include "link/linkshell.h"
#include "link/protocolframe.h"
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
#include "wizard/cardconfig.h"
#include "wizard/cardsearch.h"
#include "wizard/preparetemplate.h"
#include "wizard/scanwalk.h"
#include "wizard/wizardareadata.h"
#include "wizard/wizardclockdata.h"
#include "wizard/wizarddatalink.h"
#include "wizard/wizarddatamakers.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardlink.h"
#include "wizard/wizardsend.h"

#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// The data makers' requests over the wizard's link.
class FormDataLink : public WizardDataLink {
public:
    explicit FormDataLink(WizardLink &link) : m_link(link) {}
    Reply request(const QByteArray &data, int address, int command, int waitMs, int expectedCode) override
    {
        // The data goes as the bytes it is: pictures and glyphs are binary.
        m_link.ResetReceive();
        const bool sent = m_link.SendAndWait(Protocol::buildFrame(data, address, command),
                                             unsigned(std::max(0, waitMs)), expectedCode);
        const LinkReply reply = m_link.snapshot(sent);
        return {reply.sent, reply.complete, reply.code, reply.status};
    }
    int delayWaitMs() const override { return int(m_link.delayMs()); }

private:
    WizardLink &m_link;
};

// The program sending's and the board walk's side of the window: their progress and messages go
// where the card search's go.
class SendStepsHost : public WizardProgramSender::Host {
public:
    SendStepsHost(WizardHost &host, QWidget *b12, QWidget *b13, QWidget *b14) : m_host(host), m_buttons{b12, b13, b14}
    {
    }
    void message(const QString &text) override { m_host.message(text); }
    void setProgress(int position, int maximum) override { m_host.setProgress(position, maximum); }
    void advanceProgress(int steps) override { m_host.advanceProgress(steps); }
    void setStatus(const QString &text) override { m_host.setStatus(text); }
    void enableSendButtons(bool enabled) override
    {
        for (QWidget *button : m_buttons)
            button->setEnabled(enabled);
    }

private:
    WizardHost &m_host;
    QWidget *m_buttons[3];
};

class WalkHost : public ScanWalk::Host {
public:
    WalkHost(WizardHost &host, Ui::TForm5 &ui) : m_host(host), m_ui(ui) {}
    void message(const QString &text) override { m_host.message(text); }
    void setProgress(int position, int maximum) override { m_host.setProgress(position, maximum); }
    void advanceProgress(int steps) override { m_host.advanceProgress(steps); }
    void setStatus(const QString &text) override { m_host.setStatus(text); }
    void setBoardDescription(const QString &text) override { m_ui.Label5->setText(text); }
    void setWalkProgress(int position) override { m_ui.ProgressBar2->setValue(std::clamp(position, 0, 100)); }
    void setControls(const ScanWalk::Controls &c) override
    {
        m_ui.Button4->setEnabled(c.back);
        m_ui.Button5->setEnabled(c.next);
        m_ui.Button6->setEnabled(c.cancel);
        m_ui.Button7->setEnabled(c.start);
        m_ui.Button8->setEnabled(c.stop);
        m_ui.RadioButton1->setEnabled(c.choices);
        m_ui.RadioButton2->setEnabled(c.choices);
        m_ui.RadioButton3->setEnabled(c.choices);
    }

private:
    WizardHost &m_host;
    Ui::TForm5 &m_ui;
};

// The wizard's data makers behind the program sending, for the board and picture of the moment;
// a full store's message is shown at once.
class FormAreaData : public WizardAreaData {
public:
    explicit FormAreaData(TForm5 &form) : m_form(form), m_makers(form.dataLink(), *form.WizardIni, form.files(), {}) {}
    bool SendProgramParams() override { return m_makers.SendProgramParams(); }
    bool SendAreaParams(int index, int type) override { return m_makers.SendAreaParams(index, type); }
    bool SendAreaData(int index, int type) override
    {
        WizardData::MakerContext &context = m_makers.context();
        context.board = m_form.boardChosen();
        context.cardAddress = m_form.controls()->Combaddress->currentIndex() + 1;
        context.picturePath = m_form.PicturePath;
        const bool ok = m_makers.SendAreaData(index, type);
        const QString message = m_makers.takeMessage();
        if (!message.isEmpty())
            Prompts::message(&m_form, message, m_form.windowTitle(), PromptIcon::None);
        return ok;
    }

private:
    TForm5 &m_form;
    WizardData::WizardDataMakers m_makers;
};

} // namespace

int TForm5::boardChosen() const
{
    return ui->RadioButton1->isChecked() ? 1 : ui->RadioButton2->isChecked() ? 2 : 3;
}

CardSetup TForm5::cardSetup() const
{
    CardSetup setup;
    setup.scan = {ScanLines, ScanPlay, ScanSnap, ScanMove, CodingType};
    setup.ScreenWidth = ScreenWidth;
    setup.ScreenHeight = ScreenHeight;
    setup.twoColour = ui->RadioButton2->isChecked();
    setup.cardName = newScreenName();
    setup.ip = ui->Edit8->text();
    setup.gateway = ui->Edit10->text();
    setup.mask = ui->Edit5->text();
    setup.probeAddress = ui->Combaddress->currentIndex() + 1;
    setup.configFolder = AppDirs::current().programFile(u"Configuration Files/"_s);
    if (!setup.configFolder.endsWith(u'/'))
        setup.configFolder += u'/';
    return setup;
}

void TForm5::installSteps()
{
    m_files = std::make_unique<WizardFiles>(WizardFiles::of(AppDirs::current()));
    m_host = std::make_unique<Host>(*this);
    m_link = std::make_unique<WizardLink>(*m_host, SerialPort::instance(), LinkTiming::instance());
    m_dataLink = std::make_unique<FormDataLink>(*m_link);
    m_search = std::make_unique<CardSearch>(*m_link, *m_host);
    m_sendHost = std::make_unique<SendStepsHost>(*m_host, ui->Button12, ui->Button13, ui->Button14);
    m_config = std::make_unique<CardConfigurator>(*m_link, *m_host);
    m_variants = std::make_unique<IniFile>(m_files->scanVariants());
    m_walkHost = std::make_unique<WalkHost>(*m_host, *ui);
    m_walk = std::make_unique<ScanWalk>(
        *m_walkHost, m_variants.get(), LinkTiming::instance(),
        [this] {
            // The test program: the test picture on the whole 64 x 32 board.
            syncLink();
            ScanWalk::writeTestProgram(*WizardIni);
            PicturePath = m_files->testPicture();
            sender().SendWizardAndShow();
            syncControls();
        },
        [this] {
            // One variant of the walk configures the card. The card keeps its own name (the one
            // the search read): only 发送并保存 names it after the screen it adds, so a walk that
            // is stopped leaves no card named after a screen the project does not have.
            syncLink();
            CardSetup setup = cardSetup();
            setup.scan = m_walk->scan;
            setup.cardName = ui->Edit6->text();
            const bool ok = m_config->ConfigureCard(setup);
            syncControls();
            return ok;
        },
        this);
    connect(ui->RadioButton1, &QRadioButton::clicked, this, [this] { m_walk->RadioButton1Click(); });
    connect(ui->RadioButton2, &QRadioButton::clicked, this, [this] { m_walk->RadioButton2Click(); });
    connect(ui->RadioButton3, &QRadioButton::clicked, this, [this] { m_walk->RadioButton3Click(); });
    connect(ui->Button7, &QPushButton::clicked, this, [this] { guarded(this, [this] { m_walk->Button7Click(); }); });
    connect(ui->Button8, &QPushButton::clicked, this, [this] { guarded(this, [this] { m_walk->Button8Click(); }); });
    // A close that came during a step is carried out once the step is over.
    connect(m_walk.get(), &ScanWalk::idle, this, [this] {
        if (m_closeHeld)
            reject();
    });
    connect(ui->Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    m_steps.BoardChosen = [this](int board) {
        if (board == 1)
            m_walk->RadioButton1Click();
        else if (board == 2)
            m_walk->RadioButton2Click();
        else
            m_walk->RadioButton3Click();
    };
    m_steps.PrepareSend = [this] {
        const bool ready = sender().PrepareSend(ui->Combaddress->currentIndex() + 1, QDateTime::currentDateTime());
        syncControls();
        return ready;
    };
    m_steps.ScreenOff = [this] { return sender().ScreenOff(); };
    m_steps.ClearPrograms = [this] { return sender().ClearPrograms(1); };
    m_steps.ConfigureCard = [this] {
        const bool ok = m_config->ConfigureCard(cardSetup());
        syncControls();
        return ok;
    };
    m_steps.SendWizardAndShow = [this] {
        // The fixed text of the 3.x templates goes as the first frame of area 1.
        PicturePath = m_files->frameFile(1, 1);
        const bool ok = sender().SendWizardAndShow();
        syncControls();
        return ok;
    };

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
        WizardPrepare::PrepareTemplate(*m_files, *WizardIni,
                                       WizardTemplates::templateAt(std::max(0, checkedTemplate())),
                                       {ScreenWidth, ScreenHeight}, *ui->RichEdtTitle->document(),
                                       *ui->RichEdit1->document(), sendState().MakingSendData);
    };
}

WizardProgramSender &TForm5::sender()
{
    if (!m_areaData)
        m_areaData = std::make_unique<FormAreaData>(*this);
    if (!m_sender)
        m_sender = std::make_unique<WizardProgramSender>(*m_link, *m_sendHost, *WizardIni, *m_areaData);
    return *m_sender;
}

const ScanWalk &TForm5::walk() const
{
    return *m_walk;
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
