// The screen settings dialog: its controls, the screen list, a screen's keys and summary, closing.

#include "settings/tscrsettingform.h"
#include "ui_tproform.h"
#include "ui_tscrsettingform.h"

#include "link/twriteandsendform.h"
#include "model/layerlist.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/renumber.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "screen/borderpatterns.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "settings/cardmodels.h"
#include "settings/newscreen.h"
#include "settings/screenkeys.h"
#include "settings/tdetection.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform_parts.h"
#include "shell/languageinuse.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ScrSettingParts;
using ProjectFile::ScrSection;

LazyWindow<TScrSettingForm> ScrSettingForm;

namespace {

const QString FactoryNote = u"（网口卡出厂IP："_s + NewScreen::FactoryIp + u" 端口号：5050）"_s;

} // namespace

// Null while no project is open, so callers check it first. The pointer is borrowed from
// openProject(), which keeps the ownership.
IniFile *ScrSettingParts::projectIni()
{
    return openProject().ProjectIni.get();
}

QString ScrSettingParts::caption()
{
    return languageInUse().Caption;
}

// An index the list does not hold clears the choice: in a list of five, 4 selects the last item,
// while 5 and -1 both leave nothing selected. Lists must therefore be filled before a screen is
// loaded into them.
void ScrSettingParts::setIndex(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

TScrSettingForm::TScrSettingForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TScrSettingForm>())
{
    ui->setupUi(this);
    setObjectName(u"ScrSettingForm"_s);
    // The timer is only prepared here, with a tick of 100 ms; the constructor does not start it.
    Timer6 = new QTimer(this);
    Timer6->setObjectName(u"Timer6"_s);
    Timer6->setInterval(100);
    connect(Timer6, &QTimer::timeout, this, &TScrSettingForm::Timer6Timer);

    // Plain pointers to widgets that setupUi created and the dialog owns. The rest of the
    // constructor already works through them, so they have to be set before the lists are filled.
    TreeVScrSet = ui->TreeVScrSet;
    CombSendMode = ui->CombSendMode;
    CombScrColor = ui->CombScrColor;
    CombComm = ui->CombComm;
    CombBaud = ui->CombBaud;
    CombAddress = ui->CombAddress;
    EditColorAdjust = ui->EditColorAdjust;
    EditIP = ui->EditIP;
    Edit3 = ui->Edit3;

    const QString icon = AppDirs::current().programFile(u"Configuration Files/Image/20100624060437566.ico"_s);
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    ReloadProject = false;
    CombSendMode->addItems({u"串口通讯"_s, u"网络通讯"_s});
    CombSendMode->setCurrentIndex(0);
    ui->EditDelayTime->setReadOnly(true);
    // The row is the address minus one: row 0 is address 1 and row 254 is address 255.
    // ShowScreenSummary adds the one back.
    for (int address = 1; address <= 255; ++address)
        CombAddress->addItem(QString::number(address));
    CombAddress->setCurrentIndex(0);
    CombBaud->addItems({u"9600"_s, u"19200"_s, u"38400"_s, u"57600"_s, u"115200"_s});
    CombBaud->setCurrentIndex(4);
    CombScrColor->addItems({u"单色"_s, u"双基色"_s});
    CombScrColor->setCurrentIndex(1);
    ui->ScrSet_zhengLengthConbox->addItems({u"64"_s, u"128"_s, u"256"_s, u"512"_s, u"1024"_s});
    ui->ScrSet_zhengLengthConbox->setCurrentIndex(2);
    // The base colours offered depend on the colour choice, so CombScrColor needs its index before
    // this line.
    ui->ScrSet_jicolorCombox->addItems(ScreenKeys::baseColors(CombScrColor->currentIndex()));
    ui->ScrSet_jicolorCombox->setCurrentIndex(0);
    ui->CombAbcdmode->addItems({u"138译码"_s, u"直译高有效"_s, u"直译低有效"_s});
    ui->CombAbcdmode->setCurrentIndex(0);
    EditColorAdjust->setText(u"32"_s);
    EditIP->setText(NewScreen::FactoryIp);
    Edit3->setText(NewScreen::DefaultPort);
    ui->Label9->setText(FactoryNote);

    // An up-down shows its position in its edit.
    const std::pair<QSpinBox *, QLineEdit *> pairs[] = {{ui->UpDScrWidth, ui->EditScrWidth},
                                                        {ui->UpDScrHeigth, ui->EditScrHeigth},
                                                        {ui->UpDRowClear, ui->EditRowClear},
                                                        {ui->UpDColorAdjust, EditColorAdjust},
                                                        {ui->UpDDelayTime, ui->EditDelayTime}};
    // The link runs one way, from up-down to edit, and fires only when the value changes. If the
    // up-down stands at 32 and the user typed 50 into the edit, setting 32 again emits nothing and
    // the 50 would stay, which is why loadScreen writes the edit text itself after each setValue.
    for (const auto &[spin, edit] : pairs) {
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        connect(spin, &QSpinBox::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
    }
    for (QWidget *w : std::initializer_list<QWidget *>{EditIP, Edit3, ui->EditScrWidth, ui->EditScrHeigth,
                                                       ui->ScrSet_zhengLengthConbox, ui->EditDelayTime,
                                                       ui->CombRowadjust, ui->EditRowClear, EditColorAdjust})
        w->installEventFilter(this);
    // A screen name goes to the card as one item of the parameter block, which "," would end.
    ui->EditScrName->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[^,]*"_s), ui->EditScrName));

    // Connects a button to a member handler run through guarded. The handler pointer is captured
    // by value because the connection outlives this helper's call.
    const auto on = [this](QAbstractButton *button, void (TScrSettingForm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
    };
    on(ui->ButAddScr, &TScrSettingForm::ButAddScrClick);
    on(ui->ButDelScr, &TScrSettingForm::ButDelScrClick);
    on(ui->Button11, &TScrSettingForm::Button11Click);
    on(ui->RadioButton1, &TScrSettingForm::RadioButton1Click);
    on(ui->RadioButton3, &TScrSettingForm::RadioButton3Click);
    on(ui->Button10, &TScrSettingForm::Button10Click);
    on(ui->Button2, &TScrSettingForm::Button2Click);
    on(ui->Button5, &TScrSettingForm::Button5Click);
    on(ui->Button9, &TScrSettingForm::Button9Click);
    on(ui->Button6, &TScrSettingForm::Button6Click);
    on(ui->Button1, &TScrSettingForm::Button1Click);
    on(ui->Button7, &TScrSettingForm::Button7Click);
    on(ui->Button8, &TScrSettingForm::Button8Click);
    on(ui->Button4, &TScrSettingForm::Button4Click);
    // This signal also fires when code moves the selection. ButAddScrClick relies on that to load
    // the new screen, while FormShow and ButDelScrClick block it and call TreeVScrSetChange
    // themselves, so that a half-built list is never loaded.
    connect(TreeVScrSet, &QTreeWidget::currentItemChanged, this,
            [this] { guarded(this, [this] { TreeVScrSetChange(); }); });
    // activated comes only from a choice by the user, so loadScreen can set this list without
    // running the handler.
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Change(); }); });
    // Unlike activated, this signal also fires when code changes the index, so FormShow blocks it
    // while refilling the list and then calls the handler once by hand.
    connect(ui->ComboBox4, &QComboBox::currentIndexChanged, this, [this] { ComboBox4Change(); });
    connect(CombScrColor, &QComboBox::activated, this, [this] { guarded(this, [this] { Bcolorchange(); }); });
    // The sizes are cut to the card's steps when the user leaves their edit (see eventFilter) or
    // presses Enter in it.
    connect(ui->EditScrWidth, &QLineEdit::returnPressed, this, &TScrSettingForm::EditScrWidthExit);
    connect(ui->EditScrHeigth, &QLineEdit::returnPressed, this, &TScrSettingForm::EditScrHeigthExit);
}

TScrSettingForm::~TScrSettingForm()
{
    // The sending window and the detection window may hold a pointer to this dialog, which would
    // dangle after it is gone. Each is cleared only if it still points here, so a pointer to
    // another dialog stays.
    if (WriteAndSendForm && WriteAndSendForm->settings() == this)
        WriteAndSendForm->setSettings(nullptr);
    if (detection.exists() && detection->host() == this)
        detection->setHost(nullptr);
}

// ---- Screens

int TScrSettingForm::currentScreen() const
{
    QTreeWidgetItem *node = TreeVScrSet->currentItem();
    // Screens are numbered from 1 by their position in the list, the same number that names their
    // section in the project file; 0 means nothing is selected.
    return node ? TreeVScrSet->indexOfTopLevelItem(node) + 1 : 0;
}

// The counterpart of currentScreen for the main window's tree. The selection there may be a node
// below a screen, so the loop climbs to the top level first: any node under the second screen
// gives 2. The result is 0 when there is no tree or no selection.
int TScrSettingForm::selectedScreen()
{
    if (!TreeVForm)
        return 0;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (!node)
        return 0;
    while (node->parent())
        node = node->parent();
    return TreeVForm->TreeView1->indexOfTopLevelItem(node) + 1;
}

void TScrSettingForm::ButAddScrClick()
{
    // Without an open project there is nothing to add the screen to.
    if (!openProject().ProjectIni || !TreeVForm)
        return;
    IniFile &ini = *openProject().ProjectIni;
    // A new screen goes to the end: in a project with two screens it gets number 3, which matches
    // the position its nodes take in both trees below.
    const int n = ProjectFile::screenCount(ini) + 1;
    const QString screenName = languageTexts().MianForm_ToolBAddScr + QString::number(n);
    const QString programName = languageTexts().MianForm_ToolBAddAct + u"1"_s;

    NewScreen::Settings settings;
    // A list without a choice has index -1, which the maximum turns into the first item.
    settings.sendMode = std::max(0, CombSendMode->currentIndex());
    settings.cardAddressIndex = std::max(0, CombAddress->currentIndex());
    bool ok = false;
    const int threshold = EditColorAdjust->text().toInt(&ok);
    // Text that is not a whole number falls back to 32, the value the constructor puts into the
    // edit.
    settings.colorAdjust = ok ? threshold : 32;
    settings.baudIndex = CombBaud->currentIndex();
    settings.ip = EditIP->text();
    if (ShowForm) {
        // The program starts on the pattern the border list starts with, stored as the program
        // frame stores it when the user picks it, whatever border the screen window shows now.
        const TShowForm::BorderPattern border = ShowForm->borderPattern(BorderPatterns::InitialIndex);
        settings.borderWidth = border.picture.width();
        settings.borderHeight = border.picture.height();
        settings.borderPath = border.path;
    }
    // The keys first: when the file refuses them, the lists stay as they were.
    NewScreen::write(ini, n, screenName, programName, settings);

    TreeVScrSet->addTopLevelItem(new QTreeWidgetItem(QStringList{screenName}));
    QTreeWidgetItem *screenNode = TreeVForm->addScreenNode(screenName);
    QTreeWidgetItem *programNode = TreeVForm->addProgramNode(screenNode, programName);
    // Asked after the write, when the file already holds the new screen's keys. The index counts
    // from 1 and the rows from 0, so index 4 inserts at row 3; the clamp keeps the row between 0
    // and the list's size, the range insert accepts.
    const int row = std::clamp(LayerList::GlobalActIndex(ini, n, 1) - 1, 0, int(openProject().ListBoxScr.size()));
    openProject().ListBoxScr.insert(row, QString());
    TreeVForm->selectNode(programNode);
    // The selection signal runs TreeVScrSetChange, which loads the new screen into the controls
    // and moves the main tree from the program node to its screen node.
    TreeVScrSet->setCurrentItem(TreeVScrSet->topLevelItem(TreeVScrSet->topLevelItemCount() - 1));
}

void TScrSettingForm::ButDelScrClick()
{
    if (Prompts::message(this, u"是否删除"_s, u"是否删除"_s, PromptIcon::Information, PromptButtons::OkCancel) !=
        PromptAnswer::Ok)
        return;
    IniFile *ini = projectIni();
    if (!ini || !TreeVForm)
        return;
    // The nodes of both trees are deleted as a pair, so both selections must be the same screen. A
    // program selected in the main tree, or a screen at another position, ends the call with
    // nothing changed.
    QTreeWidgetItem *mainNode = TreeVForm->TreeView1->currentItem();
    QTreeWidgetItem *node = TreeVScrSet->currentItem();
    if (!mainNode || !node || mainNode->parent())
        return;
    const int position = TreeVScrSet->indexOfTopLevelItem(node);
    if (TreeVForm->TreeView1->indexOfTopLevelItem(mainNode) != position)
        return;
    const int s = position + 1;
    // The last screen cannot be deleted, so a project that has screens keeps at least one.
    if (ProjectFile::screenCount(*ini) <= 1)
        return;
    const QString folder = QFileInfo(ini->fileName()).absolutePath();
    // The screen groups keep their other screens: the deletion renumbers their members.
    if (!Renumber::deleteScreen(*ini, openProject().ListBoxScr, folder, s).done)
        return;
    ReloadProject = true;
    // Deleting an item also takes it and its children out of its tree. This waits until the file
    // has been renumbered, so a failed deletion leaves both trees as they were and a finished one
    // leaves positions and screen numbers matching.
    delete mainNode;
    {
        // Taking the node out moves the list's selection while the node still counts, and the
        // last node may be selected already: the screen it lands on is loaded below in any case.
        const QSignalBlocker block(TreeVScrSet);
        delete node;
        if (TreeVScrSet->topLevelItemCount() > 0)
            TreeVScrSet->setCurrentItem(TreeVScrSet->topLevelItem(TreeVScrSet->topLevelItemCount() - 1));
    }
    // The dialog shows the screen it selects: 确定 writes what it shows over that screen.
    TreeVScrSetChange();
}

void TScrSettingForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

// Rebuilds the dialog at each show. The order matters: the lists are filled first, then the link
// mode is applied, and the screen is loaded last, because loading selects items by index or text
// and finds nothing in an empty list.
void TScrSettingForm::FormShow()
{
    ui->Label11->clear();
    ui->Button5->setEnabled(false);
    ui->Button11->setText(u"高级设置"_s);
    ui->Panel1->hide();
    ui->Label8->clear();
    // Taken from the main tree before the dialog's own list is rebuilt; with nothing selected
    // there, the first screen is used.
    const int s0 = std::max(1, selectedScreen());
    {
        const QSignalBlocker block(ui->ComboBox4);
        ui->ComboBox4->clear();
        ui->ComboBox4->addItems(CardModels::list());
        ui->ComboBox4->setCurrentIndex(0);
    }
    DetectionOpen = false;
    NetSettingsOpen = false;
    IniFile *ini = projectIni();
    {
        // Without the blocker, clearing the list could run TreeVScrSetChange on a half-built list
        // and move the main tree's selection away from the user's screen.
        const QSignalBlocker block(TreeVScrSet);
        TreeVScrSet->clear();
        const int n = ini ? ProjectFile::screenCount(*ini) : 0;
        const QString fallback = languageTexts().MianForm_ToolBAddScr;
        for (int i = 1; i <= n; ++i)
            TreeVScrSet->addTopLevelItem(new QTreeWidgetItem(
                QStringList{ini->readString(ScrSection(i), u"name"_s, fallback + QString::number(i))}));
    }
    openScanLibrary();
    rebuildScanList(1);
    {
        const QSignalBlocker b1(ui->CombRowadjust), b2(ui->CombScanHZ), b3(ui->CombDateReflow);
        ui->CombRowadjust->clear();
        ui->CombRowadjust->addItems(u"-7,-6,-5,-4,-3,-2,-1,0,+1,+2,+3,+4,+5,+6,+7"_s.split(u','));
        // Row 7 is the entry 0: the adjustment shown is the row minus 7, so row 10 is +3.
        ui->CombRowadjust->setCurrentIndex(7);
        ui->CombScanHZ->clear();
        ui->CombScanHZ->addItems({u"11.06MHz"_s, u"5.53MHz"_s, u"2.76MHz"_s});
        ui->CombScanHZ->setCurrentIndex(0);
        ui->CombDateReflow->clear();
        ui->CombDateReflow->addItems({u"正常"_s, u"镜像"_s});
        ui->CombDateReflow->setCurrentIndex(0);
    }
    ComboBox4Change();
    ListSerialPorts();
    // Only a starting choice; loadScreen replaces it when the screen's stored port is in the list.
    if (CombComm->count() > 0)
        CombComm->setCurrentIndex(0);
    // The controls of the link mode; the screen's own "Communicate" is not touched before the
    // screen is loaded (it would turn a network screen into a serial one).
    applyLinkMode(ui->RadioButton3->isChecked(), false);
    // The item is null when the project has no such screen; nothing is selected then, and
    // TreeVScrSetChange returns at once. The signal is blocked so that the screen is loaded once,
    // by the call below.
    if (QTreeWidgetItem *node = TreeVScrSet->topLevelItem(s0 - 1)) {
        const QSignalBlocker block(TreeVScrSet);
        TreeVScrSet->setCurrentItem(node);
    }
    // The whole screen, row adjust and dot clock included, whichever screen it is.
    TreeVScrSetChange();
    ui->TabSheet1->setEnabled(true);
    ui->TabSheet2->setEnabled(true);
    stopProgress();
}

void TScrSettingForm::TreeVScrSetChange()
{
    QTreeWidgetItem *node = TreeVScrSet->currentItem();
    if (!node)
        return;
    ui->Label13->clear();
    const int position = TreeVScrSet->indexOfTopLevelItem(node);
    // Keeps the main tree on the same screen, because releaseLink and the deletion go by its
    // selection. If a program of this screen was selected, the selection moves up to the screen
    // node.
    if (TreeVForm) {
        if (QTreeWidgetItem *screen = TreeVForm->TreeView1->topLevelItem(position))
            if (TreeVForm->TreeView1->currentItem() != screen)
                TreeVForm->selectNode(screen);
    }
    loadScreen(position + 1, true);
}

// Shows the stored keys of screen s in the controls, without saving anything that was typed for
// the screen shown before. With withRowAndClock false, the row adjust and dot clock lists keep
// their present choice.
void TScrSettingForm::loadScreen(int s, bool withRowAndClock)
{
    IniFile *ini = projectIni();
    if (!ini)
        return;
    const ScreenKeys::Shown k = ScreenKeys::read(*ini, s, languageTexts().MianForm_ToolBAddScr);
    ui->EditScrName->setText(k.name);
    setIndex(CombSendMode, k.sendMode);
    ui->UpDDelayTime->setValue(k.delayTime);
    // The text is read back from the up-down instead of taken from the file, since setValue cuts a
    // value to the up-down's range and the edit has to show the result. Threshold, width and
    // height below work the same way.
    ui->EditDelayTime->setText(QString::number(ui->UpDDelayTime->value()));
    setIndex(CombAddress, k.addressIndex);
    ui->UpDColorAdjust->setValue(k.colorAdjust);
    EditColorAdjust->setText(QString::number(ui->UpDColorAdjust->value()));
    const int found = CombComm->findText(k.portItem, Qt::MatchExactly);
    // A stored port that this computer does not list leaves the present choice in place.
    if (found >= 0)
        CombComm->setCurrentIndex(found);
    // The radio buttons follow the stored mode. setChecked does not emit clicked, so the handler
    // is called directly, and only when the mode really changes.
    if (CombSendMode->currentIndex() != 0) {
        if (!ui->RadioButton3->isChecked()) {
            ui->RadioButton3->setChecked(true);
            RadioButton3Click();
        }
    } else if (!ui->RadioButton1->isChecked()) {
        ui->RadioButton1->setChecked(true);
        RadioButton1Click();
    }
    if (withRowAndClock)
        setIndex(ui->CombRowadjust, k.rowAdjust);
    setIndex(CombBaud, k.baudIndex);
    EditIP->setText(k.ip);
    Edit3->setText(k.port);
    ui->UpDScrWidth->setValue(k.width);
    ui->EditScrWidth->setText(QString::number(ui->UpDScrWidth->value()));
    setIndex(ui->ComboBox1, k.scanType);
    ui->UpDScrHeigth->setValue(k.height);
    ui->EditScrHeigth->setText(QString::number(ui->UpDScrHeigth->value()));
    setIndex(CombScrColor, k.color);
    if (withRowAndClock)
        setIndex(ui->CombScanHZ, k.dotClock);
    // findText gives -1 for a text the list does not hold, which clears the choice.
    ui->ScrSet_zhengLengthConbox->setCurrentIndex(
        ui->ScrSet_zhengLengthConbox->findText(k.frameLength, Qt::MatchExactly));
    ui->ScrSet_jicolorCombox->setCurrentIndex(ui->ScrSet_jicolorCombox->findText(k.baseColor, Qt::MatchExactly));
    // The summary is built from the controls, so it comes after all of them are set. It also
    // writes the baud rate line into ProForm's Label9, which the lines below read back.
    ShowScreenSummary();
    if (!ui->Label8->text().isEmpty() && ui->RadioButton1->isChecked()) {
        const QString baudLine = ProForm ? ProForm->controls().Label9->text() : QString();
        ui->Label8->setText(u"当前串口"_s + CombComm->currentText() + baudLine);
    }
}

// Lends the scan list to the scan-type editor, which takes the entry to show from its current row.
QComboBox *TScrSettingForm::scanLibraryList() const
{
    return ui->ComboBox1;
}

void TScrSettingForm::showParameterPage()
{
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    // The checked radio button decides the link mode here and CombSendMode is made to follow it.
    // The controls of the other mode are disabled: with serial chosen, the IP edit is off while
    // the port, baud rate and address lists are on.
    const bool serial = ui->RadioButton1->isChecked();
    CombSendMode->setCurrentIndex(serial ? 0 : 1);
    EditIP->setEnabled(!serial);
    ui->Button2->setEnabled(!serial);
    for (QWidget *w : std::initializer_list<QWidget *>{CombComm, CombBaud, CombAddress, ui->Button1, ui->Button10})
        w->setEnabled(serial);
}

void TScrSettingForm::showScreenPage()
{
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
}

void TScrSettingForm::Button11Click()
{
    // The caption is the only record of whether the panel is open. FormShow therefore resets the
    // caption and hides the panel together; changing just one would make the next click do the
    // opposite of what the button says.
    const bool show = ui->Button11->text() == u"高级设置"_s;
    ui->Panel1->setVisible(show);
    ui->Button11->setText(show ? u"隐藏设置"_s : u"高级设置"_s);
}

// Writes the shown screen's data into the labels of the program frame. Sizes and link values come
// from the controls, so values not saved yet appear too. Does nothing until that frame exists.
void TScrSettingForm::ShowScreenSummary()
{
    if (!ProForm)
        return;
    const Ui::TProForm &info = ProForm->controls();
    const LanguageTexts &t = languageTexts();
    // Both modes share the labels: Label9 holds the port of a network screen but the baud rate of
    // a serial one, and Label8 is visible only for the IP address.
    if (CombSendMode->currentIndex() != 0) {
        info.Label8->setVisible(true);
        info.Label4->setText(QString());
        info.Label6->setText(t.ScrSettingForm_LabSendMode + t.ScrSetting_Net_Send);
        info.Label8->setText(t.ScrSettingForm_LabIP + EditIP->text());
        info.Label9->setText(t.ScrSettingForm_LabPort + Edit3->text());
    } else {
        info.Label6->setText(t.ScrSettingForm_LabSendMode + t.ScrSetting_Comm_Send);
        info.Label4->setText(CombComm->currentText());
        info.Label7->setText(t.ScrSettingForm_LabCardAddress + QString::number(CombAddress->currentIndex() + 1));
        info.Label9->setText(t.ScrSettingForm_LabBaudRate +
                             QString::number(ProjectFile::baudRateOfIndex(CombBaud->currentIndex())));
        info.Label8->setVisible(false);
    }
    info.Label10->setText(t.ScrSettingForm_LabScrWidth + ui->EditScrWidth->text());
    info.Label11->setText(t.ScrSettingForm_LabScrHeigth + ui->EditScrHeigth->text());
    info.Label3->setText(u"显示屏"_s);
    const IniFile *ini = projectIni();
    // The name is read from the project file and not from its edit, so a name typed but not saved
    // does not show here.
    info.Label1->setText(ini ? ini->readString(ScrSection(currentScreen()), u"name"_s, QString()) : QString());
}

void TScrSettingForm::releaseLink()
{
    // A running card search or scan detection ends with the dialog.
    DetectRunning = false;
    // Windows not made yet have nothing running or shown.
    if (detection.exists()) {
        detection->stopDetection();
        if (detection->isVisible())
            detection->close();
    }
    if (Scantype.exists() && Scantype->isVisible())
        Scantype->close();
    // The main tree's screen decides which link is let go; without a screen, a project or the
    // sending window there is none to release.
    const int s = selectedScreen();
    IniFile *ini = projectIni();
    if (s <= 0 || !WriteAndSendForm || !ini)
        return;
    if (ini->readInteger(ScrSection(s), u"Communicate"_s, 0) != 0)
        WriteAndSendForm->deactivateUdp();
    // Checked apart from the mode above, so an open serial port is closed for a network screen as
    // well.
    if (WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(s);
}

// The base class rejects a visible dialog, which leads to done, so closing by the title bar
// releases the link without further code here.
void TScrSettingForm::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}

// Accepting, rejecting and closing the visible dialog all end here, which makes it the one place
// that releases the link. The flag stops a second release when closing the helper windows leads
// back into done; such a nested call goes straight to the base class. The release comes first,
// while the dialog is still open.
void TScrSettingForm::done(int result)
{
    if (!m_releasing) {
        m_releasing = true;
        guarded(this, [this] { releaseLink(); });
        m_releasing = false;
    }
    QDialog::done(result);
}
