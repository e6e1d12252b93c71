// The screen settings dialog's parameter edits and their checks, and the link mode they follow.

#include "settings/tscrsettingform.h"
#include "ui_tscrsettingform.h"

#include "model/projectfile.h"
#include "platform/focusleave.h"
#include "platform/inifile.h"
#include "platform/serialport.h"
#include "settings/screenkeys.h"
#include "settings/screenwrite.h"
#include "settings/tform2.h"
#include "settings/tscrsettingform_parts.h"

#include <QKeyEvent>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ScrSettingParts;
using ProjectFile::ScrSection;

// Switches the dialog between network and serial link, lists the serial ports, locks the controls
// around an operation and checks what is typed. Both radio buttons go through applyLinkMode, which
// enables one link's controls and disables the other's. UnlockParamControls first enables the
// controls of both links and then applies the chosen mode again, so each lock has to end with it.
// Sizes are cut when the focus leaves their edits, and keys are filtered before the edits see
// them.
void TScrSettingForm::RadioButton3Click()
{
    applyLinkMode(true, true);
}

bool TScrSettingForm::serialChosen() const
{
    return ui->RadioButton1->isChecked();
}

void TScrSettingForm::RadioButton1Click()
{
    applyLinkMode(false, true);
}

// With store false only the controls change; with store true the mode is also written to the
// project, provided one is open and a screen is selected.
void TScrSettingForm::applyLinkMode(bool network, bool store)
{
    if (!network) {
        applySerialMode(store);
        return;
    }
    const int s = selectedScreen();
    EditIP->setEnabled(true);
    Edit3->setEnabled(true);
    // Row 1 of the send mode list is the network link, row 0 the serial one set by
    // applySerialMode.
    CombSendMode->setCurrentIndex(1);
    CombComm->setEnabled(false);
    CombBaud->setEnabled(false);
    CombAddress->setEnabled(false);
    ui->Button2->setEnabled(true);
    ui->Button1->setEnabled(false);
    ui->Button10->setEnabled(false);
    if (IniFile *ini = projectIni(); store && ini && s > 0)
        ScreenKeys::storeLinkMode(*ini, s, true);
}

void TScrSettingForm::applySerialMode(bool store)
{
    const int s = selectedScreen();
    CombSendMode->setCurrentIndex(0);
    EditIP->setEnabled(false);
    Edit3->setEnabled(false);
    ui->Button2->setEnabled(false);
    CombComm->setEnabled(true);
    CombBaud->setEnabled(true);
    CombAddress->setEnabled(true);
    ui->Button1->setEnabled(true);
    ui->Button10->setEnabled(true);
    if (IniFile *ini = projectIni(); store && ini && s > 0)
        ScreenKeys::storeLinkMode(*ini, s, false);
}

void TScrSettingForm::ListSerialPorts()
{
    CombComm->clear();
    for (int port : SerialPortMap::availablePorts())
        CombComm->addItem(u"COM"_s + QString::number(port));
    // A system without ports still gets one row, so the combo has something to show; Label8 tells
    // the user that no port was found.
    if (CombComm->count() == 0) {
        CombComm->addItem(u"COM1"_s);
        ui->Label8->setText(u"没有查找到串口"_s);
    }
}

void TScrSettingForm::showDetectControls(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->LabComm, ui->LabBaudRate, ui->LabCardAddress, CombAddress,
                                                       CombBaud, CombComm})
        w->setVisible(shown);
}

// Brings back the port, baud rate and address controls that Button1Click hides for the search, and
// hides the search's status text.
void TScrSettingForm::Button10Click()
{
    showDetectControls(true);
    ui->Label8->hide();
}

void TScrSettingForm::Button2Click()
{
    LockParamControls();
    // exec() returns only when the window is closed, so the controls stay locked all the while it
    // is open.
    if (Form2)
        Form2->exec();
    UnlockParamControls();
}

// Locks do not nest: nothing counts them, and one UnlockParamControls enables the controls however
// often they were locked. An operation that calls another locking one gets its controls back when
// the inner one ends.
void TScrSettingForm::LockParamControls()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->TabSheet1, ui->Button5, ui->ButSure, ui->Button6, ui->Button7, ui->Button8, ui->Button9,
             ui->EditScrHeigth, ui->EditScrWidth, ui->EditScrName, ui->ComboBox4, ui->ComboBox1, CombScrColor,
             ui->CombRowadjust, ui->CombDateReflow, ui->CombScanHZ, CombComm, CombBaud, CombAddress, ui->Button1,
             ui->RadioButton1, ui->RadioButton3, EditIP, Edit3, ui->Button2, ui->Button4, ui->Button10, EditColorAdjust,
             ui->EditRowClear, ui->ScrSet_zhengLengthConbox,
             // No screen is added or deleted under a running controller operation.
             TreeVScrSet, ui->ButAddScr, ui->ButDelScr})
        w->setEnabled(false);
}

void TScrSettingForm::UnlockParamControls()
{
    ui->ProgressBar1->setValue(0);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->TabSheet2, ui->TabSheet1, ui->EditScrHeigth,
                                                       ui->EditScrWidth, ui->EditScrName, ui->ButSure, ui->Button6})
        w->setEnabled(true);
    // Also ends the tick, so a path that unlocks cannot leave the bar running.
    stopProgress();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->ComboBox1,
                                                       CombScrColor,
                                                       ui->Button4,
                                                       ui->Button5,
                                                       ui->Button7,
                                                       ui->Button8,
                                                       ui->Button9,
                                                       CombComm,
                                                       CombBaud,
                                                       CombAddress,
                                                       ui->Button1,
                                                       ui->RadioButton1,
                                                       ui->RadioButton3,
                                                       EditIP,
                                                       Edit3,
                                                       ui->Button2,
                                                       ui->Button10,
                                                       ui->CombRowadjust,
                                                       ui->CombDateReflow,
                                                       ui->CombScanHZ,
                                                       EditColorAdjust,
                                                       ui->EditRowClear,
                                                       ui->ScrSet_zhengLengthConbox,
                                                       TreeVScrSet,
                                                       ui->ButAddScr,
                                                       ui->ButDelScr})
        w->setEnabled(true);
    // Must come last: the loop above has enabled the controls of both links, and this disables
    // those of the link not chosen. Because it goes through the click methods, each unlock also
    // stores the link mode for the selected screen.
    if (ui->RadioButton1->isChecked())
        RadioButton1Click();
    else if (ui->RadioButton3->isChecked())
        RadioButton3Click();
}

void TScrSettingForm::EditScrWidthExit()
{
    // The typed text is cut with the last number at hand, and the result goes to both controls so
    // that they agree again.
    const int v = ScreenWrite::cutSize(ui->EditScrWidth->text(), ui->UpDScrWidth->value());
    ui->UpDScrWidth->setValue(v);
    ui->EditScrWidth->setText(QString::number(v));
}

void TScrSettingForm::EditScrHeigthExit()
{
    const int v = ScreenWrite::cutSize(ui->EditScrHeigth->text(), ui->UpDScrHeigth->value());
    ui->UpDScrHeigth->setValue(v);
    ui->EditScrHeigth->setText(QString::number(v));
}

// Cuts a size when its edit loses the focus and stops keys that are not allowed. Returning true
// swallows the key before the edit gets it; everything else goes on to QDialog.
bool TScrSettingForm::eventFilter(QObject *watched, QEvent *event)
{
    // A box or another window taking the focus for a while leaves a size as typed.
    if (FocusLeave::leaves(event)) {
        if (watched == ui->EditScrWidth)
            EditScrWidthExit();
        else if (watched == ui->EditScrHeigth)
            EditScrHeigthExit();
    }
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only a single printable character is checked. Backspace, Enter and the arrow keys carry
        // a control character or no text at all and so stay usable.
        if (text.size() == 1 && text.at(0).isPrint()) {
            // The second argument tells the rule whether the key is meant for the IP edit, whose
            // allowed characters are judged apart from the others.
            if (!ScreenKeys::keyAllowed(text.at(0), watched == EditIP))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The base colours offered depend on the screen colour, so a change stores the colour for the
// dialog's current screen and rebuilds the second list. Without a project or a screen only the
// list changes.
void TScrSettingForm::Bcolorchange()
{
    if (IniFile *ini = projectIni(); ini && currentScreen() > 0)
        ini->writeInteger(ScrSection(currentScreen()), u"ScrColor"_s, CombScrColor->currentIndex());
    // Cleared first because addItems appends. The old row may not exist in the new list, so the
    // choice goes back to the first.
    ui->ScrSet_jicolorCombox->clear();
    ui->ScrSet_jicolorCombox->addItems(ScreenKeys::baseColors(CombScrColor->currentIndex()));
    ui->ScrSet_jicolorCombox->setCurrentIndex(0);
}
