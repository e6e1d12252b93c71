#include "settings/tscrsettingform.h"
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
#include "platform/linktiming.h"
#include "platform/prompts.h"
#include "platform/serialport.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "senddata/programsender.h"
#include "senddata/scantestsend.h"
#include "settings/carddetection.h"
#include "settings/newscreen.h"
#include "settings/paramread.h"
#include "settings/paramreply.h"
#include "settings/scanlibrary.h"
#include "settings/screenwrite.h"
#include "settings/tdetection.h"
#include "settings/tform2.h"
#include "settings/tscantype.h"
#include "shell/languageinuse.h"
#include "shell/windowhooks.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using ProjectFile::ScrSection;

TScrSettingForm *ScrSettingForm = nullptr;

namespace {

const QString FactoryNote = u"（网口卡出厂IP："_s + NewScreen::FactoryIp + u" 端口号：5050）"_s;

IniFile *projectIni()
{
    return openProject().ProjectIni.get();
}

QString caption()
{
    return languageInUse().Caption;
}

void setIndex(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The editing windows are enabled again after a controller operation failed early.
void enableForms()
{
    if (WindowHooks::EnableForms) {
        WindowHooks::EnableForms();
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ProForm, TreeVForm, ShowForm})
        if (w)
            w->setEnabled(true);
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
}

class DialogWriteHost : public ScreenWrite::Host {
public:
    explicit DialogWriteHost(TScrSettingForm &form) : m_form(form) {}
    void showMessage(const QString &text) override { Prompts::information(&m_form, text); }
    void advanceProgress(int steps) override
    {
        auto *bar = m_form.findChild<QProgressBar *>(u"ProgressBar1"_s);
        bar->setValue(std::min(bar->maximum(), bar->value() + steps));
    }
    void setWaitAfterFirstSend(bool on) override { m_form.WaitAfterFirstSend = on; }
    void modelRead(const QString &model, int modelIndex) override
    {
        m_form.CardModel = model;
        setIndex(m_form.findChild<QComboBox *>(u"ComboBox4"_s), modelIndex);
    }
    void codeFileChosen(const QString &path) override { m_form.findChild<QLabel *>(u"Label6"_s)->setText(path); }
    void enableForms() override { ::enableForms(); }

private:
    TScrSettingForm &m_form;
};

} // namespace

TScrSettingForm::TScrSettingForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TScrSettingForm>())
{
    ui->setupUi(this);
    setObjectName(u"ScrSettingForm"_s);
    Timer6 = new QTimer(this);
    Timer6->setObjectName(u"Timer6"_s);
    Timer6->setInterval(100);
    connect(Timer6, &QTimer::timeout, this, &TScrSettingForm::Timer6Timer);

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
    for (int address = 1; address <= 255; ++address)
        CombAddress->addItem(QString::number(address));
    CombAddress->setCurrentIndex(0);
    CombBaud->addItems({u"9600"_s, u"19200"_s, u"38400"_s, u"57600"_s, u"115200"_s});
    CombBaud->setCurrentIndex(4);
    CombScrColor->addItems({u"单色"_s, u"双基色"_s});
    CombScrColor->setCurrentIndex(1);
    ui->ScrSet_zhengLengthConbox->addItems({u"64"_s, u"128"_s, u"256"_s, u"512"_s, u"1024"_s});
    ui->ScrSet_zhengLengthConbox->setCurrentIndex(2);
    ui->ScrSet_jicolorCombox->addItems({u"R+G"_s, u"R+B"_s, u"B+G"_s});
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
    connect(TreeVScrSet, &QTreeWidget::currentItemChanged, this,
            [this] { guarded(this, [this] { TreeVScrSetChange(); }); });
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Change(); }); });
    connect(ui->ComboBox4, &QComboBox::currentIndexChanged, this, [this] { ComboBox4Change(); });
    connect(CombScrColor, &QComboBox::activated, this, [this] { guarded(this, [this] { Bcolorchange(); }); });
    connect(ui->EditScrWidth, &QLineEdit::editingFinished, this, &TScrSettingForm::EditScrWidthExit);
    connect(ui->EditScrHeigth, &QLineEdit::editingFinished, this, &TScrSettingForm::EditScrHeigthExit);
}

TScrSettingForm::~TScrSettingForm()
{
    if (WriteAndSendForm && WriteAndSendForm->settings() == this)
        WriteAndSendForm->setSettings(nullptr);
    if (detection && detection->host() == this)
        detection->setHost(nullptr);
}

// ---- Screens

int TScrSettingForm::currentScreen() const
{
    QTreeWidgetItem *node = TreeVScrSet->currentItem();
    return node ? TreeVScrSet->indexOfTopLevelItem(node) + 1 : 0;
}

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
    const int n = ProjectFile::screenCount(ini) + 1;
    const QString screenName = languageTexts().MianForm_ToolBAddScr + QString::number(n);
    const QString programName = languageTexts().MianForm_ToolBAddAct + u"1"_s;

    NewScreen::Settings settings;
    settings.sendMode = std::max(0, CombSendMode->currentIndex());
    settings.cardAddressIndex = std::max(0, CombAddress->currentIndex());
    bool ok = false;
    const int threshold = EditColorAdjust->text().toInt(&ok);
    settings.colorAdjust = ok ? threshold : 32;
    settings.baudIndex = CombBaud->currentIndex();
    settings.ip = EditIP->text();
    if (ShowForm) {
        settings.borderWidth = ShowForm->borderPatternSize().width();
        settings.borderHeight = ShowForm->borderPatternSize().height();
        settings.borderPath = ShowForm->BorderImagePath;
    }
    // The keys first: when the file refuses them, the lists stay as they were.
    NewScreen::write(ini, n, screenName, programName, settings);

    TreeVScrSet->addTopLevelItem(new QTreeWidgetItem(QStringList{screenName}));
    QTreeWidgetItem *screenNode = TreeVForm->addScreenNode(screenName);
    QTreeWidgetItem *programNode = TreeVForm->addProgramNode(screenNode, programName);
    const int row = std::clamp(LayerList::GlobalActIndex(ini, n, 1) - 1, 0, int(openProject().ListBoxScr.size()));
    openProject().ListBoxScr.insert(row, QString());
    TreeVForm->selectNode(programNode);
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
    QTreeWidgetItem *mainNode = TreeVForm->TreeView1->currentItem();
    QTreeWidgetItem *node = TreeVScrSet->currentItem();
    if (!mainNode || !node || mainNode->parent())
        return;
    const int position = TreeVScrSet->indexOfTopLevelItem(node);
    if (TreeVForm->TreeView1->indexOfTopLevelItem(mainNode) != position)
        return;
    const int s = position + 1;
    if (ProjectFile::screenCount(*ini) <= 1)
        return;
    const QString folder = QFileInfo(ini->fileName()).absolutePath();
    // The screen groups keep their other screens: the deletion renumbers their members.
    if (!Renumber::deleteScreen(*ini, openProject().ListBoxScr, folder, s).done)
        return;
    ReloadProject = true;
    delete mainNode;
    delete node;
    if (TreeVScrSet->topLevelItemCount() > 0)
        TreeVScrSet->setCurrentItem(TreeVScrSet->topLevelItem(TreeVScrSet->topLevelItemCount() - 1));
}

void TScrSettingForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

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

void TScrSettingForm::FormShow()
{
    ui->Label11->clear();
    ui->Button5->setEnabled(false);
    ui->Button11->setText(u"高级设置"_s);
    ui->Panel1->hide();
    ui->Label8->clear();
    const int s0 = std::max(1, selectedScreen());
    {
        const QSignalBlocker block(ui->ComboBox4);
        ui->ComboBox4->clear();
        ui->ComboBox4->addItems(ModelNames());
        ui->ComboBox4->addItem(u"未知型号"_s);
        ui->ComboBox4->setCurrentIndex(0);
    }
    DetectionOpen = false;
    NetSettingsOpen = false;
    IniFile *ini = projectIni();
    {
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
    if (CombComm->count() > 0)
        CombComm->setCurrentIndex(0);
    // The controls of the link mode; the screen's own "Communicate" is not touched before the
    // screen is loaded (it would turn a network screen into a serial one).
    applyLinkMode(ui->RadioButton3->isChecked(), false);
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
    if (TreeVForm) {
        if (QTreeWidgetItem *screen = TreeVForm->TreeView1->topLevelItem(position))
            if (TreeVForm->TreeView1->currentItem() != screen)
                TreeVForm->selectNode(screen);
    }
    loadScreen(position + 1, true);
}

void TScrSettingForm::loadScreen(int s, bool withRowAndClock)
{
    IniFile *ini = projectIni();
    if (!ini)
        return;
    const QString scr = ScrSection(s);
    const auto num = [&](const char16_t *key, int def) { return ini->readInteger(scr, QString::fromUtf16(key), def); };
    const QString fallback = languageTexts().MianForm_ToolBAddScr;
    ui->EditScrName->setText(ini->readString(scr, u"name"_s, fallback + QString::number(s)));
    setIndex(CombSendMode, num(u"Communicate", 0));
    ui->UpDDelayTime->setValue(num(u"DalyTime", 3));
    ui->EditDelayTime->setText(QString::number(ui->UpDDelayTime->value()));
    setIndex(CombAddress, num(u"CardAddress", 1) - 1);
    ui->UpDColorAdjust->setValue(num(u"ColorAdjust", 32));
    EditColorAdjust->setText(QString::number(ui->UpDColorAdjust->value()));
    const int found = CombComm->findText(u"COM"_s + QString::number(num(u"Comm", 0) + 1), Qt::MatchExactly);
    if (found >= 0)
        CombComm->setCurrentIndex(found);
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
        setIndex(ui->CombRowadjust, num(u"CombRow", 7));
    setIndex(CombBaud, num(u"Baud", 3));
    EditIP->setText(ini->readString(scr, u"IP"_s, NewScreen::FactoryIp));
    Edit3->setText(ini->readString(scr, u"Port"_s, NewScreen::DefaultPort));
    ui->UpDScrWidth->setValue(num(u"ScrWidth", 512));
    ui->EditScrWidth->setText(QString::number(ui->UpDScrWidth->value()));
    setIndex(ui->ComboBox1, num(u"scantype", 0));
    ui->UpDScrHeigth->setValue(num(u"ScrHeigth", 256));
    ui->EditScrHeigth->setText(QString::number(ui->UpDScrHeigth->value()));
    setIndex(CombScrColor, num(u"ScrColor", 1));
    if (withRowAndClock)
        setIndex(ui->CombScanHZ, num(u"ScanHZ", 0));
    ui->ScrSet_zhengLengthConbox->setCurrentIndex(
        ui->ScrSet_zhengLengthConbox->findText(ini->readString(scr, u"Framelength"_s, u"256"_s), Qt::MatchExactly));
    ui->ScrSet_jicolorCombox->setCurrentIndex(
        ui->ScrSet_jicolorCombox->findText(ini->readString(scr, u"Basecolor"_s, u"R+G"_s), Qt::MatchExactly));
    ShowScreenSummary();
    if (!ui->Label8->text().isEmpty() && ui->RadioButton1->isChecked()) {
        QLabel *baudLine = ProForm ? ProForm->findChild<QLabel *>(u"Label9"_s) : nullptr;
        ui->Label8->setText(u"当前串口"_s + CombComm->currentText() + (baudLine ? baudLine->text() : QString()));
    }
}

void TScrSettingForm::Button11Click()
{
    const bool show = ui->Button11->text() == u"高级设置"_s;
    ui->Panel1->setVisible(show);
    ui->Button11->setText(show ? u"隐藏设置"_s : u"高级设置"_s);
}

void TScrSettingForm::ShowScreenSummary()
{
    QWidget *box = ProForm ? ProForm->findChild<QWidget *>(u"GroupBScreenInfo"_s) : nullptr;
    if (!box)
        return;
    const auto label = [box](const char16_t *name) { return box->findChild<QLabel *>(QString::fromUtf16(name)); };
    const auto set = [&](const char16_t *name, const QString &text) {
        if (QLabel *l = label(name))
            l->setText(text);
    };
    const LanguageTexts &t = languageTexts();
    if (CombSendMode->currentIndex() != 0) {
        if (QLabel *l = label(u"Label8"))
            l->show();
        set(u"Label4", QString());
        set(u"Label6", t.ScrSettingForm_LabSendMode + t.ScrSetting_Net_Send);
        set(u"Label8", t.ScrSettingForm_LabIP + EditIP->text());
        set(u"Label9", t.ScrSettingForm_LabPort + Edit3->text());
    } else {
        set(u"Label6", t.ScrSettingForm_LabSendMode + t.ScrSetting_Comm_Send);
        set(u"Label4", CombComm->currentText());
        set(u"Label7", t.ScrSettingForm_LabCardAddress + QString::number(CombAddress->currentIndex() + 1));
        set(u"Label9",
            t.ScrSettingForm_LabBaudRate + QString::number(ProjectFile::baudRateOfIndex(CombBaud->currentIndex())));
        if (QLabel *l = label(u"Label8"))
            l->hide();
    }
    set(u"Label10", t.ScrSettingForm_LabScrWidth + ui->EditScrWidth->text());
    set(u"Label11", t.ScrSettingForm_LabScrHeigth + ui->EditScrHeigth->text());
    set(u"Label3", u"显示屏"_s);
    const IniFile *ini = projectIni();
    set(u"Label1", ini ? ini->readString(ScrSection(currentScreen()), u"name"_s, QString()) : QString());
}

void TScrSettingForm::releaseLink()
{
    // A running card search or scan detection ends with the dialog.
    DetectRunning = false;
    if (detection) {
        detection->stopDetection();
        if (detection->isVisible())
            detection->close();
    }
    if (Scantype && Scantype->isVisible())
        Scantype->close();
    const int s = selectedScreen();
    IniFile *ini = projectIni();
    if (s <= 0 || !WriteAndSendForm || !ini)
        return;
    if (ini->readInteger(ScrSection(s), u"Communicate"_s, 0) != 0)
        WriteAndSendForm->deactivateUdp();
    if (WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(s);
}

void TScrSettingForm::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}

void TScrSettingForm::done(int result)
{
    if (!m_releasing) {
        m_releasing = true;
        guarded(this, [this] { releaseLink(); });
        m_releasing = false;
    }
    QDialog::done(result);
}

// ---- Link settings and input rules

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

void TScrSettingForm::applyLinkMode(bool network, bool store)
{
    if (!network) {
        applySerialMode(store);
        return;
    }
    const int s = selectedScreen();
    EditIP->setEnabled(true);
    Edit3->setEnabled(true);
    CombSendMode->setCurrentIndex(1);
    CombComm->setEnabled(false);
    CombBaud->setEnabled(false);
    CombAddress->setEnabled(false);
    ui->Button2->setEnabled(true);
    ui->Button1->setEnabled(false);
    ui->Button10->setEnabled(false);
    if (IniFile *ini = projectIni(); store && ini && s > 0)
        ini->writeInteger(ScrSection(s), u"Communicate"_s, 1);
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
        ini->writeInteger(ScrSection(s), u"Communicate"_s, 0);
}

void TScrSettingForm::ListSerialPorts()
{
    CombComm->clear();
    for (int port : SerialPortMap::availablePorts())
        CombComm->addItem(u"COM"_s + QString::number(port));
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

void TScrSettingForm::Button10Click()
{
    showDetectControls(true);
    ui->Label8->hide();
}

void TScrSettingForm::Button2Click()
{
    LockParamControls();
    if (Form2)
        Form2->exec();
    UnlockParamControls();
}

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
    if (ui->RadioButton1->isChecked())
        RadioButton1Click();
    else if (ui->RadioButton3->isChecked())
        RadioButton3Click();
}

void TScrSettingForm::EditScrWidthExit()
{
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

bool TScrSettingForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() == 1 && text.at(0).isPrint()) {
            const QChar c = text.at(0);
            const bool allowed =
                (c >= u'0' && c <= u'9') || c == u'%' || c == u'\'' || c == u'.' || (c == u'n' && watched == EditIP);
            if (!allowed)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TScrSettingForm::Bcolorchange()
{
    if (IniFile *ini = projectIni(); ini && currentScreen() > 0)
        ini->writeInteger(ScrSection(currentScreen()), u"ScrColor"_s, CombScrColor->currentIndex());
    ui->ScrSet_jicolorCombox->clear();
    if (CombScrColor->currentIndex() != 0)
        ui->ScrSet_jicolorCombox->addItems({u"R+G"_s, u"R+B"_s, u"B+G"_s});
    else
        ui->ScrSet_jicolorCombox->addItems({u"R"_s, u"G"_s, u"B"_s});
    ui->ScrSet_jicolorCombox->setCurrentIndex(0);
}

// ---- Writing parameters

void TScrSettingForm::progress(int steps)
{
    ui->ProgressBar1->setValue(std::min(ui->ProgressBar1->maximum(), ui->ProgressBar1->value() + steps));
}

void TScrSettingForm::Timer6Timer()
{
    ui->ProgressBar1->setValue(ProgressTicks % 100);
    ++ProgressTicks;
}

void TScrSettingForm::stopProgress()
{
    Timer6->stop();
}

void TScrSettingForm::pause(unsigned ms)
{
    QEventLoop *wake = nullptr;
    LinkTiming::instance().wait(
        ms, [] { return false; }, wake);
}

void TScrSettingForm::readScanEntry(int s)
{
    const int j = ui->ComboBox1->currentIndex();
    if (IniFile *ini = projectIni())
        ini->writeInteger(ScrSection(s), u"scantype"_s, j);
    const ScanLibrary::Entry e = ScanIni ? ScanLibrary::entry(*ScanIni, j + 1) : ScanLibrary::Entry{};
    CurScanLines = e.scanLines;
    CurScanPlay = e.scanPlay;
    CurScanMove = e.move;
    CurScanSnap = e.snap;
    CurScanSplit = e.fen;
}

namespace {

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
    const QString name = ui.EditScrName->text();
    const int width = ui.EditScrWidth->text().toInt();
    const int height = ui.EditScrHeigth->text().toInt();
    if (TreeVForm) {
        if (QTreeWidgetItem *node = TreeVForm->TreeView1->topLevelItem(s - 1))
            node->setText(0, name);
    }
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

void TScrSettingForm::Button5Click()
{
    IniFile *ini = projectIni();
    const int s = selectedScreen();
    if (!ini || s <= 0)
        return;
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
    QueryAnyAddress = false;
    readScanEntry(s);
    progress(1);
    ScreenWrite::storeDisplayKeys(*ini, s, keysOf(*this, *ui));
    if (!SendScreenParams()) {
        stopProgress();
        ui->Label11->setText(u"修改参数失败！"_s);
        ui->ProgressBar1->setValue(0);
        UnlockParamControls();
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
        const ScreenWrite::Keys keys = keysOf(*this, *ui);
        ScreenWrite::storeDisplayKeys(*ini, s, keys);
        ScreenWrite::storeLinkKeys(*ini, s, keys);
        applyScreen(*this, *ui, s);
    }
    accept();
}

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
    in.modelList = ModelNames();
    in.modelList.append(u"未知型号"_s);
    in.block = screenParamInputs();

    ScreenWrite::State state;
    state.cardModel = CardModel;
    state.cardType = CardType;
    state.parts = CodeParts;
    state.codeBaseName = CodeBaseName;
    state.tableLines = CardTypeLines;
    DialogWriteHost host(*this);
    const bool ok = ScreenWrite::SendScreenParams(WriteAndSendForm->link(), LinkTiming::instance(), in, state, host);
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
    const ParamReply r = ParamReply::parse(text);
    const auto form2Edit = [](const char16_t *name) {
        return Form2 ? Form2->findChild<QLineEdit *>(QString::fromUtf16(name)) : nullptr;
    };
    // Sizes the card reports are cut as typed ones are.
    if (r.width) {
        ui->EditScrWidth->setText(*r.width);
        EditScrWidthExit();
    }
    if (r.height) {
        ui->EditScrHeigth->setText(*r.height);
        EditScrHeigthExit();
    }
    if (r.name) {
        ui->EditScrName->setText(*r.name);
        if (QLabel *l = ProForm ? ProForm->findChild<QLabel *>(u"Label1"_s) : nullptr)
            l->setText(*r.name);
    }
    if (r.addressIndex)
        setIndex(CombAddress, *r.addressIndex);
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
        if (auto *c = Scantype ? Scantype->findChild<QComboBox *>(u"ComboBox3"_s) : nullptr)
            setIndex(c, *r.split);
    }
    if (r.rowClear)
        ui->EditRowClear->setText(*r.rowClear);
    if (r.port) {
        if (QLineEdit *e = form2Edit(u"Edit2"))
            e->setText(*r.port);
        Edit3->setText(*r.port);
    }
    if (r.ip) {
        EditIP->setText(*r.ip);
        if (QLineEdit *e = form2Edit(u"Edit1"))
            e->setText(*r.ip);
    }
    if (r.gateway) {
        if (QLineEdit *e = form2Edit(u"Edit4"))
            e->setText(*r.gateway);
    }
    if (r.mask) {
        if (QLineEdit *e = form2Edit(u"Edit3"))
            e->setText(*r.mask);
    }
    if (r.decoding)
        setIndex(ui->CombAbcdmode, *r.decoding);
}

ParamRead::ReadValues TScrSettingForm::readValues() const
{
    ParamRead::ReadValues v;
    v.width = ui->EditScrWidth->text();
    v.height = ui->EditScrHeigth->text();
    v.name = ui->EditScrName->text();
    v.colorIndex = CombScrColor->currentIndex();
    v.address = CombAddress->currentIndex() + 1;
    v.netPort = Edit3->text();
    v.decodingIndex = ui->CombAbcdmode->currentIndex();
    v.split = CurScanSplit;
    return v;
}

void TScrSettingForm::Button6Click()
{
    IniFile *ini = projectIni();
    if (!ini || !WriteAndSendForm)
        return;
    LockParamControls();
    ui->Label11->setText(u"正在读取参数"_s);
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
    ParamRead::storeLink(*ini, s, link);
    SyncBaudCombo = true;
    ui->ScrSet_zhengLengthConbox->setCurrentIndex(
        ui->ScrSet_zhengLengthConbox->findText(ini->readString(scr, u"Framelength"_s, u"256"_s), Qt::MatchExactly));
    if (!WriteAndSendForm->ReadCardParams()) {
        UnlockParamControls();
        stopProgress();
        ui->Label11->setText(u"读取参数失败！"_s);
        ui->ProgressBar1->setValue(0);
        return;
    }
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
        if (ShowForm && width > 0 && height > 0)
            ShowForm->resize(width, height);
    };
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
    ParamRead::storeUnmatched(*ini, s, readValues());
    UnlockParamControls();
    ui->Button5->setEnabled(true);
    if (ScanIni && Prompts::message(this, u"未知的扫描方式，是否保存在常用扫描方式列表中!"_s, u"提示"_s,
                                    PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes) {
        ui->ComboBox1->setCurrentIndex(-1);
        if (const auto added =
                ScanLibrary::appendFromCard(*ScanIni, CurScanLines, CurScanPlay, CurScanMove, CurScanSnap)) {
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

// ---- Card detection

namespace {

// The dialog's side of the card detection: its link, its stop button, its progress and lists.
class DialogDetectionHost : public CardDetection::Host {
public:
    DialogDetectionHost(TScrSettingForm &form, Ui::TScrSettingForm &ui) : m_form(form), m_ui(ui) {}
    bool commOpen() const override { return WriteAndSendForm->CommOpen(); }
    void openPort(int s) override { WriteAndSendForm->OpenCommPort(s); }
    void closePort(int s) override { WriteAndSendForm->CloseCommPort(s); }
    bool readModel(int s, bool anyAddress) override
    {
        m_form.QueryAnyAddress = anyAddress;
        WriteAndSendForm->ReadCardModel(s);
        m_form.QueryAnyAddress = false;
        return WriteAndSendForm->link().ModelValid;
    }
    bool readAddress(int s) override { return WriteAndSendForm->ReadCardAddress(s); }
    bool running() const override { return m_form.DetectRunning; }
    void pause(unsigned ms) override
    {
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
        if (baudIndex != -1)
            setIndex(m_form.CombBaud, baudIndex);
    }
    void scanChanged() override { m_form.ComboBox4Change(); }

private:
    TScrSettingForm &m_form;
    Ui::TScrSettingForm &m_ui;
};

} // namespace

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
    ui->Button1->setEnabled(true);
    ui->Button10->setEnabled(false);
    setIndex(CombBaud, ini->readInteger(ScrSection(s), u"Baud"_s, 4));

    QStringList ports;
    for (int i = 0; i < CombComm->count(); ++i)
        ports.append(CombComm->itemText(i));
    DialogDetectionHost host(*this, *ui);
    switch (CardDetection::run(*ini, s, ports, host)) {
    case CardDetection::Outcome::Found:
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

// ---- Scan-type library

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

// ---- The sending window's side

bool TScrSettingForm::takeWaitAfterFirstSend()
{
    return std::exchange(WaitAfterFirstSend, false);
}

std::optional<int> TScrSettingForm::syncBaudCombo(int baudIndex)
{
    if (!std::exchange(SyncBaudCombo, false))
        return std::nullopt;
    setIndex(CombBaud, baudIndex);
    return CombBaud->currentIndex();
}

ScreenParamInputs TScrSettingForm::screenParamInputs() const
{
    ScreenParamInputs in;
    in.addressIndex = CombAddress->currentIndex();
    in.baudText = CombBaud->currentText();
    in.baudIndex = CombBaud->currentIndex();
    in.ip = EditIP->text();
    if (Form2) {
        in.port = Form2->portText();
        in.gateway = Form2->gatewayText();
        in.mask = Form2->maskText();
    }
    in.netSettingsOpen = NetSettingsOpen;
    in.detectionOpen = DetectionOpen;
    in.curScanLines = CurScanLines;
    in.curScanPlay = CurScanPlay;
    in.curScanSnap = CurScanSnap;
    in.curScanMove = CurScanMove;
    return in;
}

QStringList TScrSettingForm::modelList() const
{
    QStringList models;
    for (int i = 0; i < ui->ComboBox4->count(); ++i)
        models.append(ui->ComboBox4->itemText(i));
    return models;
}

void TScrSettingForm::showReadState(const QString &text)
{
    ui->Label11->setText(text);
}

void TScrSettingForm::selectModel(int index)
{
    ui->ComboBox4->setCurrentIndex(index);
}

void TScrSettingForm::addressRead(int index)
{
    CombAddress->setCurrentIndex(index);
}

void TScrSettingForm::basicParamsRead(const CardQueries::BasicParams &params)
{
    if (params.width) {
        ui->EditScrWidth->setText(*params.width);
        ui->UpDScrWidth->setValue(params.width->toInt());
    }
    if (params.height) {
        ui->EditScrHeigth->setText(*params.height);
        ui->UpDScrHeigth->setValue(params.height->toInt());
    }
    if (params.name)
        ui->EditScrName->setText(*params.name);
    if (params.colorIndex)
        CombScrColor->setCurrentIndex(*params.colorIndex);
}

void TScrSettingForm::progressDone()
{
    ui->ProgressBar1->setValue(ui->ProgressBar1->maximum());
    ui->ProgressBar1->setValue(0);
}

// ---- The scan detection window's side

void TScrSettingForm::sendTestScreen()
{
    ProgramSender *sender = WriteAndSendForm ? WriteAndSendForm->sender() : nullptr;
    if (sender)
        ScanTestSend(*sender).SendTestScreen(selectedScreen(), serialChosen());
}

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
    const int s = selectedScreen();
    if (WriteAndSendForm && WriteAndSendForm->CommOpen() && s > 0)
        WriteAndSendForm->CloseCommPort(s);
}

void TScrSettingForm::newScanEntry()
{
    if (Scantype) {
        Scantype->NewEntryMode = true;
        showOver(Scantype);
    }
}
