#include "settings/tscrsettingform.h"
#include "ui_tscrsettingform.h"

#include "app/tmainform.h"
#include "model/layerlist.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "screen/tshowform.h"
#include "settings/newscreen.h"

#include <QIntValidator>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

TScrSettingForm *ScrSettingForm = nullptr;

TScrSettingForm::TScrSettingForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TScrSettingForm>())
{
    ui->setupUi(this);
    setObjectName(u"ScrSettingForm"_s);

    TreeVScrSet = ui->TreeVScrSet;
    CombSendMode = ui->CombSendMode;
    CombScrColor = ui->CombScrColor;
    CombComm = ui->CombComm;
    CombBaud = ui->CombBaud;
    CombAddress = ui->CombAddress;
    EditColorAdjust = ui->EditColorAdjust;
    EditIP = ui->EditIP;
    Edit3 = ui->Edit3;

    ReloadProject = false;
    CombSendMode->clear();
    CombSendMode->addItems({u"串口通讯"_s, u"网络通讯"_s});
    CombSendMode->setCurrentIndex(0);
    CombAddress->clear();
    for (int address = 1; address <= 255; ++address)
        CombAddress->addItem(QString::number(address));
    CombAddress->setCurrentIndex(0);
    CombBaud->clear();
    CombBaud->addItems({u"9600"_s, u"19200"_s, u"38400"_s, u"57600"_s, u"115200"_s});
    CombBaud->setCurrentIndex(4);
    CombScrColor->clear();
    CombScrColor->addItems({u"单色"_s, u"双基色"_s});
    CombScrColor->setCurrentIndex(1);
    EditColorAdjust->setValidator(new QIntValidator(0, 255, EditColorAdjust));
    EditColorAdjust->setText(u"32"_s);
    EditIP->setText(NewScreen::FactoryIp);
    Edit3->setText(NewScreen::DefaultPort);

    connect(ui->ButAddScr, &QPushButton::clicked, this, [this] { guarded(this, [this] { ButAddScrClick(); }); });
    connect(TreeVScrSet, &QTreeWidget::currentItemChanged, this, [this] { TreeVScrSetChange(); });
}

void TScrSettingForm::ButAddScrClick()
{
    // Without an open project there is nothing to add the screen to.
    if (!MainForm || !MainForm->ProjectIni || !TreeVForm)
        return;
    IniFile &ini = *MainForm->ProjectIni;
    const int n = ProjectFile::screenCount(ini) + 1;
    const QString screenName = MainForm->MianForm_ToolBAddScr + QString::number(n);
    const QString programName = MainForm->MianForm_ToolBAddAct + u"1"_s;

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
    const int row = std::clamp(LayerList::GlobalActIndex(ini, n, 1) - 1, 0, int(MainForm->ListBoxScr.size()));
    MainForm->ListBoxScr.insert(row, QString());
    TreeVForm->selectNode(programNode);
    TreeVScrSet->setCurrentItem(TreeVScrSet->topLevelItem(TreeVScrSet->topLevelItemCount() - 1));
}

void TScrSettingForm::TreeVScrSetChange()
{
    QTreeWidgetItem *node = TreeVScrSet->currentItem();
    if (!node || !TreeVForm)
        return;
    const int position = TreeVScrSet->indexOfTopLevelItem(node);
    if (QTreeWidgetItem *screen = TreeVForm->TreeView1->topLevelItem(position))
        TreeVForm->selectNode(screen);
}

TScrSettingForm::~TScrSettingForm() = default;
