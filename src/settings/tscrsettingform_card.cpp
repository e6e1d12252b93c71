// The screen settings dialog's card side: writing the parameters to the card and reading them back.

#include "settings/tscrsettingform.h"
#include "ui_tproform.h"
#include "ui_tscrsettingform.h"

#include "link/twriteandsendform.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "settings/cardmodels.h"
#include "settings/paramread.h"
#include "settings/paramreply.h"
#include "settings/scanlibrary.h"
#include "settings/screenkeys.h"
#include "settings/screenwrite.h"
#include "settings/tform2.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform_parts.h"
#include "shell/windowhooks.h"

#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ScrSettingParts;
using ProjectFile::ScrSection;

namespace {

// The editing windows are enabled again after a controller operation failed early.
void enableForms()
{
    // An installed hook replaces the whole fallback: the early return also skips the UDP
    // deactivation at the end, so a hook has to cover that itself.
    if (WindowHooks::EnableForms) {
        WindowHooks::EnableForms();
        return;
    }
    // Each window pointer may be null, so it is tested before use.
    for (QWidget *w : std::initializer_list<QWidget *>{ProForm, TreeVForm, ShowForm})
        if (w)
            w->setEnabled(true);
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
}

// Lets ScreenWrite::SendScreenParams report to this dialog without knowing its controls. It holds
// plain references to the form and its ui, so it must not outlive them; SendScreenParams keeps it
// as a local for one write.
class DialogWriteHost : public ScreenWrite::Host {
public:
    DialogWriteHost(TScrSettingForm &form, Ui::TScrSettingForm &ui) : m_form(form), m_ui(ui) {}
    void showMessage(const QString &text) override { Prompts::information(&m_form, text); }
    void advanceProgress(int steps) override
    {
        // QProgressBar ignores a value outside its range, so an unclamped overshoot would leave
        // the bar where it was. With a maximum of 100, a bar at 98 moved by 5 goes to 100 instead
        // of being refused at 103.
        m_ui.ProgressBar1->setValue(std::min(m_ui.ProgressBar1->maximum(), m_ui.ProgressBar1->value() + steps));
    }
    void setWaitAfterFirstSend(bool on) override { m_form.WaitAfterFirstSend = on; }
    void modelRead(const QString &model, int modelIndex) override
    {
        // Holds only while the write runs: SendScreenParams copies state.cardModel over this field
        // when the call returns.
        m_form.CardModel = model;
        setIndex(m_ui.ComboBox4, modelIndex);
    }
    void codeFileChosen(const QString &path) override { m_ui.Label6->setText(path); }
    // The leading :: picks the free function above; without it the method would call itself
    // without end.
    void enableForms() override { ::enableForms(); }

private:
    TScrSettingForm &m_form;
    Ui::TScrSettingForm &m_ui;
};

} // namespace

// Clamped for the same reason as in DialogWriteHost. While Timer6 runs, its next tick overwrites
// the value set here, because the tick takes the bar from ProgressTicks alone.
void TScrSettingForm::progress(int steps)
{
    ui->ProgressBar1->setValue(std::min(ui->ProgressBar1->maximum(), ui->ProgressBar1->value() + steps));
}

void TScrSettingForm::Timer6Timer()
{
    // The bar runs from 0 to 99 and starts over: tick 99 shows 99, tick 100 shows 0. At 100 ms a
    // tick one sweep takes ten seconds. The operations reset ProgressTicks before they start the
    // timer, so the sweep begins at the left.
    ui->ProgressBar1->setValue(ProgressTicks % 100);
    ++ProgressTicks;
}

// Stops the tick only. The bar keeps its last value until the caller or UnlockParamControls sets
// it to 0.
void TScrSettingForm::stopProgress()
{
    Timer6->stop();
}

// The condition passed is constantly false, so it never cuts the wait short. Clicks and timer
// ticks are handled during the pause, so callers lock the controls before they call it.
void TScrSettingForm::pause(unsigned ms)
{
    QEventLoop *wake = nullptr;
    LinkTiming::instance().wait(
        ms, [] { return false; }, wake);
}

// Stores the library row chosen in ComboBox1 for screen s and loads that entry into the CurScan
// fields. It must run before keysOf and SendScreenParams, which take the scan values from those
// fields and not from the list.
void TScrSettingForm::readScanEntry(int s)
{
    const int j = ui->ComboBox1->currentIndex();
    if (IniFile *ini = projectIni())
        ini->writeInteger(ScrSection(s), u"scantype"_s, j);
    // List rows count from 0 and library entries from 1, so row 2 loads entry 3. Without an open
    // library the fields get the values of a default-constructed entry.
    const ScanLibrary::Entry e = ScanIni ? ScanLibrary::entry(*ScanIni, j + 1) : ScanLibrary::Entry{};
    CurScanLines = e.scanLines;
    CurScanPlay = e.scanPlay;
    CurScanMove = e.move;
    CurScanSnap = e.snap;
    CurScanSplit = e.fen;
}

namespace {

// A snapshot of the controls, taken as they stand: texts are neither trimmed nor checked here. A
// caller that needs cut sizes or the chosen scan entry has to run the two size exits and
// readScanEntry first, and take a new snapshot after any later change.
ScreenWrite::Keys keysOf(const TScrSettingForm &f, const Ui::TScrSettingForm &ui)
{
    ScreenWrite::Keys k;
    k.frameLength = ui.ScrSet_zhengLengthConbox->currentText();
    k.color = f.CombScrColor->currentIndex();
    k.width = ui.EditScrWidth->text();
    k.height = ui.EditScrHeigth->text();
    k.name = ui.EditScrName->text();
    k.scanType = ui.ComboBox1->currentIndex();
    k.scanLines = f.CurScanLines;
    k.scanPlay = f.CurScanPlay;
    k.snap = f.CurScanSnap;
    k.move = f.CurScanMove;
    k.split = f.CurScanSplit;
    k.delayTime = ui.EditDelayTime->text();
    k.abcd = ui.CombAbcdmode->currentIndex();
    k.rowAdjust = ui.CombRowadjust->currentIndex();
    k.dataDirection = ui.CombDateReflow->currentIndex();
    k.rowClear = ui.EditRowClear->text();
    k.colorAdjust = f.EditColorAdjust->text();
    k.dotClock = ui.CombScanHZ->currentIndex();
    k.sendMode = f.CombSendMode->currentIndex();
    k.addressIndex = f.CombAddress->currentIndex();
    k.portItem = f.CombComm->count() > 0 ? f.CombComm->currentText() : QString();
    k.baudIndex = f.CombBaud->currentIndex();
    k.port = f.Edit3->text();
    k.ip = f.EditIP->text();
    return k;
}

// The tree nodes, the screen window and the areas follow a committed name and size.
void applyScreen(TScrSettingForm &f, const Ui::TScrSettingForm &ui, int s)
{
    // Both callers store the display and link keys before they come here, because the property
    // window refreshed at the end shows the stored keys and not the controls.
    const QString name = ui.EditScrName->text();
    const int width = ui.EditScrWidth->text().toInt();
    const int height = ui.EditScrHeigth->text().toInt();
    if (TreeVForm) {
        // Screens count from 1 and top-level nodes from 0: screen 2 is node 1. A number past the
        // end gives a null item and the rename is skipped.
        if (QTreeWidgetItem *node = TreeVForm->TreeView1->topLevelItem(s - 1))
            node->setText(0, name);
    }
    // A size that fitsAreas refuses leaves the screen window and the areas untouched, while the
    // new name still goes into both trees.
    if (ScreenWrite::fitsAreas(width, height)) {
        if (ShowForm)
            ShowForm->resize(width, height);
        if (IniFile *ini = projectIni())
            ScreenWrite::FitAreasToScreen(*ini, s, width, height);
    }
    if (QTreeWidgetItem *node = f.TreeVScrSet->topLevelItem(s - 1))
        node->setText(0, name);
    // The property window shows the selected node from the stored keys again: the screen
    // summary's size, link and port are the committed ones.
    if (TreeVForm)
        TreeVForm->TreeView1Change(nullptr);
}

} // namespace

// Writes the parameters to the card in a fixed order: check the link, cut the sizes, lock the
// controls, load the scan entry, store the display keys, send, and store the link keys only after
// the send succeeded. A failed send therefore leaves the new display keys in the project and the
// earlier link keys beside them.
void TScrSettingForm::Button5Click()
{
    IniFile *ini = projectIni();
    const int s = selectedScreen();
    if (!ini || s <= 0)
        return;
    // Checked before anything is locked, stored or started, so this exit has nothing to undo.
    if (const std::optional<QString> problem = ScreenWrite::linkProblem(keysOf(*this, *ui))) {
        Prompts::information(this, *problem, caption());
        ui->Label11->setText(u"修改参数失败！"_s);
        return;
    }
    // A size still being typed is cut as leaving its edit would cut it.
    EditScrWidthExit();
    EditScrHeigthExit();
    ProgressTicks = 0;
    Timer6->start();
    ui->Label11->setText(u"正在修改参数"_s);
    LockParamControls();
    // The model query of this write has to ask the screen's own address, not the any-address a
    // card search may use.
    QueryAnyAddress = false;
    // Comes before the next snapshot and the send, as both take the CurScan fields.
    readScanEntry(s);
    progress(1);
    // A new snapshot is needed: the one used for the link check was taken before the sizes were
    // cut and the scan entry was loaded.
    ScreenWrite::storeDisplayKeys(*ini, s, keysOf(*this, *ui));
    if (!SendScreenParams()) {
        stopProgress();
        ui->Label11->setText(u"修改参数失败！"_s);
        ui->ProgressBar1->setValue(0);
        UnlockParamControls();
        // Has to follow the unlock, which enables this button with the others. A successful read
        // in Button6Click enables it again.
        ui->Button5->setEnabled(false);
        return;
    }
    ScreenWrite::storeLinkKeys(*ini, s, keysOf(*this, *ui));
    ShowScreenSummary();
    stopProgress();
    applyScreen(*this, *ui, s);
    ui->Label11->setText(u"修改参数成功！"_s);
    ui->ProgressBar1->setValue(0);
    UnlockParamControls();
    ui->Button5->setEnabled(false);
}

// Commits the same keys as Button5Click but sends nothing to the card, then closes the dialog as
// accepted. Without a project or a selected screen it just closes.
void TScrSettingForm::Button9Click()
{
    IniFile *ini = projectIni();
    const int s = selectedScreen();
    if (ini && s > 0) {
        // A network screen whose address or port no card can take keeps the dialog open.
        if (const std::optional<QString> problem = ScreenWrite::linkProblem(keysOf(*this, *ui))) {
            Prompts::information(this, *problem, caption());
            return;
        }
        EditScrWidthExit();
        EditScrHeigthExit();
        readScanEntry(s);
        // One snapshot serves both stores because nothing changes the controls between them.
        const ScreenWrite::Keys keys = keysOf(*this, *ui);
        ScreenWrite::storeDisplayKeys(*ini, s, keys);
        ScreenWrite::storeLinkKeys(*ini, s, keys);
        applyScreen(*this, *ui, s);
    }
    accept();
}

// Gathers the controls into Inputs and what the dialog knows of the card into State, and lets
// ScreenWrite do the write. State goes in and comes out: the call may change it, and the fields
// are copied back afterwards. Returns false at once without a sending window.
bool TScrSettingForm::SendScreenParams()
{
    if (!WriteAndSendForm)
        return false;
    ScreenWrite::Inputs in;
    in.screen = selectedScreen();
    in.serial = ui->RadioButton1->isChecked();
    in.width = ui->EditScrWidth->text().toInt();
    in.height = ui->EditScrHeigth->text().toInt();
    in.color = CombScrColor->currentIndex();
    in.baudText = CombBaud->currentText();
    in.baudIndex = CombBaud->currentIndex();
    in.addressIndex = CombAddress->currentIndex();
    in.ip = EditIP->text();
    in.curScanLines = CurScanLines;
    in.curScanPlay = CurScanPlay;
    in.tablePath = AppDirs::current().programFile(u"Configuration Files/Setting.ini"_s);
    in.codeFolder = AppDirs::current().programFile(u"Configuration Files"_s) + u'/';
    in.modelList = CardModels::list();
    // The parameter block comes from the same method the sending window asks through LinkSettings,
    // so both describe the card alike.
    in.block = screenParamInputs();

    ScreenWrite::State state;
    state.cardModel = CardModel;
    state.cardType = CardType;
    state.parts = CodeParts;
    state.codeBaseName = CodeBaseName;
    state.tableLines = CardTypeLines;
    DialogWriteHost host(*this, *ui);
    const bool ok = ScreenWrite::SendScreenParams(WriteAndSendForm->link(), LinkTiming::instance(), in, state, host);
    // Copied back whether or not the write succeeded, so what it learned about the card is there
    // for the next attempt.
    CardModel = state.cardModel;
    CardType = state.cardType;
    CodeParts = state.parts;
    CodeBaseName = state.codeBaseName;
    CardTypeLines = state.tableLines;
    ui->ListBox1->clear();
    ui->ListBox1->addItems(CardTypeLines);
    if (ok)
        ui->StatusBar2->showMessage(u"发送成功！"_s);
    return ok;
}

// ---- Reading parameters

void TScrSettingForm::ParseParamReply(const QString &text)
{
    // Each field of the reply is optional. One the card did not report leaves its control or
    // CurScan field as it was, so a short reply changes only part of the dialog.
    const ParamReply r = ParamReply::parse(text);
    // Sizes the card reports are cut as typed ones are.
    if (r.width) {
        // The text goes in first because the exit method reads the edit, cuts the size and writes
        // the result back.
        ui->EditScrWidth->setText(*r.width);
        EditScrWidthExit();
    }
    if (r.height) {
        ui->EditScrHeigth->setText(*r.height);
        EditScrHeigthExit();
    }
    if (r.name) {
        ui->EditScrName->setText(*r.name);
        if (ProForm)
            ProForm->controls().Label1->setText(*r.name);
    }
    if (r.addressIndex)
        setIndex(CombAddress, *r.addressIndex);
    // The scan values have no control of their own here. They wait in the CurScan fields until
    // Button6Click looks them up in the scan library.
    if (r.scanLines)
        CurScanLines = *r.scanLines;
    if (r.scanPlay)
        CurScanPlay = *r.scanPlay;
    if (r.snap)
        CurScanSnap = *r.snap;
    if (r.move)
        CurScanMove = *r.move;
    if (r.baudIndex)
        CombBaud->setCurrentIndex(*r.baudIndex);
    if (r.rowAdjust)
        setIndex(ui->CombRowadjust, *r.rowAdjust);
    if (r.colorIndex)
        setIndex(CombScrColor, *r.colorIndex);
    if (r.dataDirection)
        setIndex(ui->CombDateReflow, *r.dataDirection);
    if (r.dotClock)
        setIndex(ui->CombScanHZ, *r.dotClock);
    if (r.split) {
        CurScanSplit = *r.split;
        if (Scantype)
            Scantype->showReadSplit(*r.split);
    }
    if (r.rowClear)
        ui->EditRowClear->setText(*r.rowClear);
    if (r.port) {
        // The port goes to the network settings window if there is one, and to this dialog's edit
        // in either case.
        if (Form2)
            Form2->showReadPort(*r.port);
        Edit3->setText(*r.port);
    }
    if (r.ip) {
        EditIP->setText(*r.ip);
        if (Form2)
            Form2->showReadIp(*r.ip);
    }
    // Gateway and mask are passed on only to the network settings window; without it they are
    // dropped.
    if (r.gateway && Form2)
        Form2->showReadGateway(*r.gateway);
    if (r.mask && Form2)
        Form2->showReadMask(*r.mask);
    if (r.decoding)
        setIndex(ui->CombAbcdmode, *r.decoding);
}

// Reads the controls after ParseParamReply has filled them, so the project gets the sizes as cut
// and not as the card sent them.
ParamRead::ReadValues TScrSettingForm::readValues() const
{
    ParamRead::ReadValues v;
    v.width = ui->EditScrWidth->text();
    v.height = ui->EditScrHeigth->text();
    v.name = ui->EditScrName->text();
    v.colorIndex = CombScrColor->currentIndex();
    // Address rows count from 0 and card addresses from 1: row 0 is stored as address 1.
    v.address = CombAddress->currentIndex() + 1;
    v.netPort = Edit3->text();
    v.decodingIndex = ui->CombAbcdmode->currentIndex();
    v.split = CurScanSplit;
    return v;
}

// Reads the card with the link as chosen in the controls. The reply arrives through the
// LinkSettings overrides while ReadCardParams runs, so afterwards the edits and CurScan fields
// hold the card's values. They are then matched with the scan library: a known scan type is
// selected and stored, an unknown one is stored as unmatched and offered to the library.
void TScrSettingForm::Button6Click()
{
    IniFile *ini = projectIni();
    if (!ini || !WriteAndSendForm)
        return;
    LockParamControls();
    ui->Label11->setText(u"正在读取参数"_s);
    // Window messages are handled during this pause, which lets the locked controls and the status
    // text be painted. The lock has to come first, or a click in these 200 ms could start a second
    // operation.
    pause(200);
    ProgressTicks = 0;
    Timer6->start();
    ui->Label13->clear();
    const int s = selectedScreen();
    const QString scr = ScrSection(s);
    ParamRead::LinkChoice link;
    link.port = ScreenWrite::portNumber(CombComm->count() > 0 ? CombComm->currentText() : QString());
    link.baudIndex = CombBaud->currentIndex();
    link.address = CombAddress->currentIndex() + 1;
    link.serial = ui->RadioButton1->isChecked();
    link.ip = EditIP->text();
    link.netPort = Edit3->text();
    // Stored before the read, so a read that fails still leaves the chosen link in the project.
    ParamRead::storeLink(*ini, s, link);
    // A one-time request: the first call of syncBaudCombo consumes it.
    SyncBaudCombo = true;
    // A stored frame length missing from the list gives -1 and leaves the combo without a
    // selection.
    ui->ScrSet_zhengLengthConbox->setCurrentIndex(
        ui->ScrSet_zhengLengthConbox->findText(ScreenKeys::frameLength(*ini, s), Qt::MatchExactly));
    if (!WriteAndSendForm->ReadCardParams()) {
        UnlockParamControls();
        stopProgress();
        ui->Label11->setText(u"读取参数失败！"_s);
        ui->ProgressBar1->setValue(0);
        return;
    }
    // Tests for an open port first, so calling it a second time, as the path for an unknown scan
    // type does, is harmless.
    const auto closePort = [&] {
        if (WriteAndSendForm->CommOpen())
            WriteAndSendForm->CloseCommPort(s);
    };
    const auto applyNameAndSize = [&] {
        const QString name = ui->EditScrName->text();
        if (QTreeWidgetItem *node = TreeVScrSet->topLevelItem(s - 1))
            node->setText(0, name);
        if (TreeVForm) {
            if (QTreeWidgetItem *node = TreeVForm->TreeView1->topLevelItem(s - 1))
                node->setText(0, name);
        }
        const int width = ui->EditScrWidth->text().toInt();
        const int height = ui->EditScrHeigth->text().toInt();
        // Text that is no number converts to 0; the test keeps the screen window from being shrunk
        // to nothing.
        if (ShowForm && width > 0 && height > 0)
            ShowForm->resize(width, height);
    };
    // The match is an entry number from 1, with 0 for none or for no open library. Entry 3 is
    // therefore list row 2. The split value read from the card takes no part in the comparison.
    const int match = ScanIni ? ScanLibrary::match(*ScanIni, CurScanLines, CurScanPlay, CurScanSnap, CurScanMove) : 0;
    if (match > 0) {
        ui->ComboBox1->setCurrentIndex(match - 1);
        closePort();
        ComboBox4Change();
        stopProgress();
        ui->EditDelayTime->setText(ini->readString(scr, u"DalyTime"_s, u"3"_s));
        ui->Label11->setText(u"读取参数成功！"_s);
        ui->Button5->setEnabled(true);
        ui->ProgressBar1->setValue(0);
        ParamRead::storeMatched(*ini, s, match - 1, readValues());
        applyNameAndSize();
        UnlockParamControls();
        ui->Button5->setEnabled(true);
        return;
    }
    closePort();
    ComboBox4Change();
    stopProgress();
    ui->Label11->setText(u"读取参数成功！"_s);
    ui->ProgressBar1->setValue(0);
    // Stored before the question is asked, so the values read are in the project whatever the user
    // answers.
    ParamRead::storeUnmatched(*ini, s, readValues());
    UnlockParamControls();
    ui->Button5->setEnabled(true);
    if (ScanIni && Prompts::message(this, u"未知的扫描方式，是否保存在常用扫描方式列表中!"_s, u"提示"_s,
                                    PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes) {
        // Clears the choice first: if the library is full, no row stays selected that does not
        // describe the card.
        ui->ComboBox1->setCurrentIndex(-1);
        // The result is the new entry's number from 1, or empty when the library takes no more,
        // which leads to the message in the else branch.
        if (const auto added =
                ScanLibrary::appendFromCard(*ScanIni, CurScanLines, CurScanPlay, CurScanMove, CurScanSnap)) {
            // Clearing and refilling the combo moves its current row several times; the blocker
            // keeps those passing selections from reaching any slot.
            const QSignalBlocker block(ui->ComboBox1);
            QStringList items = ScanLibrary::listItems(*ScanIni);
            items.removeLast(); // the list shows the entries only until it is rebuilt
            ui->ComboBox1->clear();
            ui->ComboBox1->addItems(items);
            ui->ComboBox1->setCurrentIndex(*added - 1);
        } else {
            Prompts::information(this, ScanLibrary::FullMessage, caption());
        }
    }
    ComboBox4Change();
    closePort();
    applyNameAndSize();
}
