// The screen settings dialog's scan-type library list and its controller model list.

#include "settings/tscrsettingform.h"
#include "ui_tproform.h"
#include "ui_tscrsettingform.h"

#include "model/projectfile.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "settings/cardmodels.h"
#include "settings/scanlibrary.h"
#include "settings/screenkeys.h"
#include "settings/tdetection.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform_parts.h"

using namespace Qt::Literals::StringLiterals;
using namespace ScrSettingParts;
using ProjectFile::ScrSection;

void TScrSettingForm::openScanLibrary()
{
    // The assignment frees any library opened before, so keep no pointer to the old IniFile across
    // this call. Until it has run, ScanIni is null and the methods below fall back to an empty
    // entry or return.
    ScanIni = std::make_unique<IniFile>(AppDirs::current().writableFile(u"Scan.ini"_s));
}

void TScrSettingForm::rebuildScanList(int select)
{
    // Clearing and filling move the current index, which would run connected slots on a half-built
    // list. The block lasts until return and so covers the final selection too: a caller that
    // wants the selected entry applied must do that itself.
    const QSignalBlocker block(ui->ComboBox1);
    ui->ComboBox1->clear();
    if (ScanIni)
        ui->ComboBox1->addItems(ScanLibrary::listItems(*ScanIni));
    else
        ui->ComboBox1->addItem(ScanLibrary::CustomItem);
    setIndex(ui->ComboBox1, select);
}

void TScrSettingForm::ComboBox1Change()
{
    const int j = ui->ComboBox1->currentIndex();
    // Matched by text because the custom item has no fixed row: without a library it is the only
    // item, at row 0.
    if (ui->ComboBox1->currentText() == ScanLibrary::CustomItem) {
        // The custom item opens the editor for a new entry and changes nothing else.
        ui->Label13->clear();
        if (Scantype) {
            Scantype->NewEntryMode = true;
            showOver(Scantype);
        }
        return;
    }
    IniFile *ini = projectIni();
    const int s = selectedScreen();
    // Rows count from 0 and library entries from 1, so row 2 reads entry 3. The project is given
    // the row j, not e.
    const int e = j + 1;
    CurScanEntry = e;
    const ScanLibrary::Entry entry = ScanIni ? ScanLibrary::entry(*ScanIni, e) : ScanLibrary::Entry{};
    CurScanLines = entry.scanLines;
    CurScanPlay = entry.scanPlay;
    CurScanMove = entry.move;
    CurScanSnap = entry.snap;
    CurScanDecoding = entry.decoding;
    // With no project or no selected screen, nothing is stored, but the fields above and the
    // decoding list still follow the choice.
    if (ini && s > 0) {
        ScreenKeys::storeScanChoice(*ini, s, j, entry, ui->EditDelayTime->text().toInt());
        setIndex(CombScrColor, ini->readInteger(ScrSection(s), u"ScrColor"_s, 0));
    }
    setIndex(ui->CombAbcdmode, CurScanDecoding);
    ui->Label13->clear();
    // The first three rows fix the colour: row 0 selects 0, rows 1 and 2 select 1. Later rows keep
    // the ScrColor just read from the project.
    if (j == 0) {
        CombScrColor->setCurrentIndex(0);
    } else if (j == 1) {
        CombScrColor->setCurrentIndex(1);
    } else if (j == 2) {
        ui->Label13->setText(u"硬件上的DATA跳线帽拔掉,STR正向"_s);
        CombScrColor->setCurrentIndex(1);
    }
}

void TScrSettingForm::Button7Click()
{
    if (!ScanIni)
        return;
    const int j = ui->ComboBox1->currentIndex();
    // Counted before the removal. With 5 entries, removing row 4 passes the later test j >= n; a
    // count taken afterwards would be 4 and the project would not be updated.
    const int n = ScanLibrary::count(*ScanIni);
    const QString refused = ScanLibrary::remove(*ScanIni, j);
    if (!refused.isEmpty()) {
        Prompts::information(this, refused, caption());
        return;
    }
    if (j >= n || j < 0)
        return;
    if (IniFile *project = projectIni())
        ScanLibrary::followRemoval(*project, j);
    rebuildScanList(0);
}

void TScrSettingForm::showOver(QDialog *window)
{
    // A window opened without being modal from this modal dialog must take input: it becomes a
    // window of the dialog (it is destroyed before the dialog at the end of the program).
    if (window->parentWidget() != this)
        window->setParent(this, Qt::Dialog);
    // setParent() hides a widget, so show() has to come after it.
    window->show();
    window->raise();
}

void TScrSettingForm::Button8Click()
{
    LockParamControls();
    if (Scantype) {
        // Choosing the custom item leaves this flag true in the shared window, so it is reset
        // before each edit. exec() returns when the editor closes, which keeps the controls locked
        // until then.
        Scantype->NewEntryMode = false;
        Scantype->exec();
    }
    UnlockParamControls();
}

void TScrSettingForm::Button4Click()
{
    LockParamControls();
    if (detection) {
        detection->setHost(this);
        // Unlike exec(), this returns at once: the controls are unlocked again while the detection
        // window is still open.
        showOver(detection);
        detection->RefreshScanCandidates();
    }
    UnlockParamControls();
}

// ---- Controller model

void TScrSettingForm::ComboBox4Change()
{
    const QString model = ui->ComboBox4->currentText();
    if (ProForm)
        ProForm->controls().Label12->setText(model);
    const QString description = CardModels::description(model);
    // A model without a description leaves the previous text in the memo.
    if (!description.isEmpty())
        ui->Memo1->setPlainText(description);
}
