// The screen settings dialog's detections: the card search and its side of the scan-type detection.

#include "settings/tscrsettingform.h"
#include "ui_tscrsettingform.h"

#include "link/twriteandsendform.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "senddata/programsender.h"
#include "senddata/scantestsend.h"
#include "settings/carddetection.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform_parts.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace ScrSettingParts;
using ProjectFile::ScrSection;

namespace {

// The dialog's side of the card detection: its link, its stop button, its progress and lists.
class DialogDetectionHost : public CardDetection::Host {
public:
    DialogDetectionHost(TScrSettingForm &form, Ui::TScrSettingForm &ui) : m_form(form), m_ui(ui) {}
    // This and the other link calls use WriteAndSendForm without a test. Button1Click returns
    // before it creates the host if the window does not exist.
    bool commOpen() const override { return WriteAndSendForm->CommOpen(); }
    void openPort(int s) override { WriteAndSendForm->OpenCommPort(s); }
    void closePort(int s) override { WriteAndSendForm->CloseCommPort(s); }
    bool readModel(int s, bool anyAddress) override
    {
        // The flag is up only for this one query, since the link asks for it through
        // queryAnyAddress(). Left set, later model queries would ask the any-address too.
        m_form.QueryAnyAddress = anyAddress;
        WriteAndSendForm->ReadCardModel(s);
        m_form.QueryAnyAddress = false;
        // Success is taken from the link's ModelValid after the query.
        return WriteAndSendForm->link().ModelValid;
    }
    bool readAddress(int s) override { return WriteAndSendForm->ReadCardAddress(s); }
    bool running() const override { return m_form.DetectRunning; }
    void pause(unsigned ms) override
    {
        // The cancel click can only arrive while the pause handles window messages, so the button
        // must be enabled by then. The click clears DetectRunning, which running() reports to the
        // search.
        m_ui.Button1->setEnabled(true);
        m_form.pause(ms);
    }
    void status(const QString &text) override { m_ui.Label8->setText(text); }
    void progress(int steps) override { m_form.progress(steps); }
    void progressFull() override { m_ui.ProgressBar1->setValue(m_ui.ProgressBar1->maximum()); }
    void progressReset() override { m_ui.ProgressBar1->setValue(0); }
    void select(int portRow, int baudIndex) override
    {
        m_form.CombComm->setCurrentIndex(portRow);
        // A baud index of -1 changes the port only and keeps the baud rate shown.
        if (baudIndex != -1)
            setIndex(m_form.CombBaud, baudIndex);
    }
    void scanChanged() override { m_form.ComboBox4Change(); }

private:
    TScrSettingForm &m_form;
    Ui::TScrSettingForm &m_ui;
};

} // namespace

// One button starts and cancels the search, and its caption tells which. A cancel enters this
// method again from a pause inside the running search, clears DetectRunning and returns; the outer
// call then goes on and comes out with its own outcome.
void TScrSettingForm::Button1Click()
{
    IniFile *ini = projectIni();
    if (!ini || !WriteAndSendForm)
        return;
    const int s = currentScreen();
    if (s <= 0)
        return;
    ProgressTicks = 0;
    Timer6->start();
    showDetectControls(false);
    ui->ProgressBar1->show();
    ui->Label8->show();
    QueryAnyAddress = false;
    // Brings the caption back, which makes the next click a start again. UnlockParamControls also
    // stops the tick and applies the link mode.
    const auto idle = [&] {
        QueryAnyAddress = false;
        ui->Button1->setText(u"自动检测"_s);
        UnlockParamControls();
        ui->ProgressBar1->setValue(0);
    };
    ListSerialPorts();
    if (CombComm->count() == 0) {
        Prompts::information(this, u"没有查找到串口"_s, caption());
        stopProgress();
        ComboBox4Change();
        idle();
        return;
    }
    if (ui->Button1->text() != u"自动检测"_s) {
        DetectRunning = false;
        stopProgress();
        idle();
        return;
    }
    DetectRunning = true;
    ui->Button1->setText(u"取消"_s);
    LockParamControls();
    // The lock has just disabled this button with the rest, but it is now the only way to cancel.
    ui->Button1->setEnabled(true);
    ui->Button10->setEnabled(false);
    // A screen without a stored baud rate starts from row 4.
    setIndex(CombBaud, ini->readInteger(ScrSection(s), u"Baud"_s, 4));

    // The search works on a copy of the port names because a cancel click rebuilds CombComm while
    // the search is still on the stack.
    QStringList ports;
    for (int i = 0; i < CombComm->count(); ++i)
        ports.append(CombComm->itemText(i));
    DialogDetectionHost host(*this, *ui);
    switch (CardDetection::run(*ini, s, ports, host)) {
    case CardDetection::Outcome::Found:
        // The search's lock is released before the read, which locks and unlocks the controls
        // itself. The success message waits until the read is over.
        idle();
        Button6Click();
        Prompts::information(this, u"检测成功！"_s, caption());
        break;
    case CardDetection::Outcome::AddressFailed:
        stopProgress();
        ComboBox4Change();
        idle();
        Prompts::information(this, u"请求卡地址失败!"_s, caption());
        break;
    case CardDetection::Outcome::PortBusy:
        stopProgress();
        idle();
        Prompts::information(this, u"串口被占用或串口不可用!"_s, caption());
        break;
    case CardDetection::Outcome::Stopped:
        stopProgress();
        idle();
        break;
    case CardDetection::Outcome::NotFound:
        stopProgress();
        Prompts::information(this, u"检测失败！"_s, caption());
        idle();
        break;
    }
}

// ---- The scan detection window's side

void TScrSettingForm::sendTestScreen()
{
    // Without a sending window or its sender no test screen goes out, and the caller is not told.
    ProgramSender *sender = WriteAndSendForm ? WriteAndSendForm->sender() : nullptr;
    if (sender)
        ScanTestSend(*sender).SendTestScreen(selectedScreen(), serialChosen());
}

// Puts the candidate into the CurScan fields, from which screenParamInputs() fills the block for
// the write. The fields keep the candidate afterwards, even when the write fails, and CurScanSplit
// is left as it was.
bool TScrSettingForm::sendCandidate(const ScanLibrary::Entry &candidate)
{
    CurScanLines = candidate.scanLines;
    CurScanPlay = candidate.scanPlay;
    CurScanMove = candidate.move;
    CurScanSnap = candidate.snap;
    return WriteAndSendForm && WriteAndSendForm->WriteScreenParams();
}

void TScrSettingForm::closeSerialPort()
{
    // Closes the port only if it is open and a screen is selected, as closing needs the screen's
    // number.
    const int s = selectedScreen();
    if (WriteAndSendForm && WriteAndSendForm->CommOpen() && s > 0)
        WriteAndSendForm->CloseCommPort(s);
}

void TScrSettingForm::newScanEntry()
{
    if (Scantype) {
        // Set before the window is shown, so it appears already in that mode.
        Scantype->NewEntryMode = true;
        showOver(Scantype);
    }
}
