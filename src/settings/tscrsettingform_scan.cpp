// The screen settings dialog's scan-type library list and its controller model list.

#include "settings/tscrsettingform.h"
#include "ui_tscrsettingform.h"

#include "model/projectfile.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "settings/scanlibrary.h"
#include "settings/tdetection.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform_parts.h"

using namespace Qt::Literals::StringLiterals;
using namespace ScrSettingParts;
using ProjectFile::ScrSection;

void TScrSettingForm::openScanLibrary()
{
    ScanIni = std::make_unique<IniFile>(AppDirs::current().writableFile(u"Scan.ini"_s));
}

void TScrSettingForm::rebuildScanList(int select)
{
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
    const int e = j + 1;
    CurScanEntry = e;
    const ScanLibrary::Entry entry = ScanIni ? ScanLibrary::entry(*ScanIni, e) : ScanLibrary::Entry{};
    CurScanLines = entry.scanLines;
    CurScanPlay = entry.scanPlay;
    CurScanMove = entry.move;
    CurScanSnap = entry.snap;
    CurScanDecoding = entry.decoding;
    if (ini && s > 0) {
        const QString scr = ScrSection(s);
        IniFile::Batch batch(*ini);
        ini->writeInteger(scr, u"scantype"_s, j);
        ini->writeInteger(scr, u"ScanLines"_s, CurScanLines);
        ini->writeInteger(scr, u"ScanPlay"_s, CurScanPlay);
        ini->writeInteger(scr, u"DalyTime"_s, ui->EditDelayTime->text().toInt());
        ini->writeInteger(scr, u"snap"_s, CurScanSnap);
        ini->writeInteger(scr, u"move"_s, CurScanMove);
        ini->writeInteger(scr, u"Abcdmode"_s, CurScanDecoding);
        batch.end();
        setIndex(CombScrColor, ini->readInteger(scr, u"ScrColor"_s, 0));
    }
    setIndex(ui->CombAbcdmode, CurScanDecoding);
    ui->Label13->clear();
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
    window->show();
    window->raise();
}

void TScrSettingForm::Button8Click()
{
    LockParamControls();
    if (Scantype) {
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
        showOver(detection);
        detection->RefreshScanCandidates();
    }
    UnlockParamControls();
}

// ---- Controller model

const QStringList &TScrSettingForm::ModelNames()
{
    static const QStringList names{u"T16KR"_s,  u"V16KP"_s,  u"L16KP"_s,  u"W16KP"_s,   u"T32KP"_s,    u"V32KP"_s,
                                   u"L32KP"_s,  u"W32KP"_s,  u"T64KR"_s,  u"T64KR+T"_s, u"T64KS"_s,    u"V64KP"_s,
                                   u"L64KP"_s,  u"W64KP"_s,  u"T128KR"_s, u"T128KR+"_s, u"T128KR+T"_s, u"L128KR"_s,
                                   u"T256KS"_s, u"L256KS"_s, u"T512KT"_s, u"L512KT"_s};
    return names;
}

QString TScrSettingForm::ModelDescription(const QString &model)
{
    if (model == u"未知型号"_s)
        return u"未知型号卡，请升级软件至新版本。"_s;
    struct Capacity {
        const char16_t *a, *b;
        int w, h;
    };
    const int index = int(ModelNames().indexOf(model));
    if (index < 0)
        return {};
    Capacity c;
    if (index < 4)
        c = {u"1.6", u"0.8", 1024, 64};
    else if (index < 8)
        c = {u"3.2", u"1.6", 1024, 64};
    else if (index < 14)
        c = {u"6.5", u"3.2", 1024, 64};
    else if (index == 14)
        // T128KR: the capacity of its own family.
        c = {u"13", u"6.5", 2048, 512};
    else if (index < 18)
        c = {u"13", u"6.5", 2048, 512};
    else if (index < 20)
        c = {u"26", u"13", 2048, 512};
    else
        c = {u"52", u"26", 2048, 512};
    return model + (index == 0 ? QString() : u" "_s) + u"单色"_s + QString::fromUtf16(c.a) + u"万点，双色"_s +
           QString::fromUtf16(c.b) + u"万点，最大宽度"_s + QString::number(c.w) + u"，最大高度"_s +
           QString::number(c.h) + u"。自由分区，支持串口通讯。"_s;
}

void TScrSettingForm::ComboBox4Change()
{
    const QString model = ui->ComboBox4->currentText();
    if (QLabel *l = ProForm ? ProForm->findChild<QLabel *>(u"Label12"_s) : nullptr)
        l->setText(model);
    const QString description = ModelDescription(model);
    if (!description.isEmpty())
        ui->Memo1->setPlainText(description);
}
