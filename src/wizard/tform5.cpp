#include "wizard/tform5.h"
#include "ui_tform5.h"

#include "model/openproject.h"
#include "platform/appdirs.h"
#include "platform/errors.h"
#include "platform/focusleave.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"
#include "platform/linktiming.h"
#include "platform/prompts.h"
#include "platform/updown.h"
#include "settings/tscrsettingform.h"
#include "wizard/cardconfig.h"
#include "wizard/cardsearch.h"
#include "wizard/preparetemplate.h"
#include "wizard/tform5host.h"
#include "wizard/tform6.h"
#include "wizard/tmythread.h"
#include "wizard/wizardareadata.h"
#include "wizard/wizarddatalink.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardlink.h"
#include "wizard/wizardtemplates.h"
#include "wizard/wizardtextframes.h"
#include "wizard/wizardtitlecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm5> Form5;

TForm5::TForm5(QWidget *parent)
    : QDialog(parent), Timer1(new QTimer(this)), Timer3(new QTimer(this)), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    setObjectName(u"Form5"_s);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setSingleShot(true);
    Timer3->setObjectName(u"Timer3"_s);
    connect(Timer1, &QTimer::timeout, this, &TForm5::Timer1Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm5::Timer3Timer);

    // The step buttons.
    connect(ui->Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm5::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm5::Button5Click);
    connect(ui->Button9, &QPushButton::clicked, this, &TForm5::Button9Click);
    connect(ui->Button10, &QPushButton::clicked, this, &TForm5::Button10Click);
    connect(ui->Button14, &QPushButton::clicked, this, &TForm5::Button14Click);
    connect(ui->Button12, &QPushButton::clicked, this, &TForm5::Button12Click);
    connect(ui->Button15, &QPushButton::clicked, this, &TForm5::Button15Click);
    for (QPushButton *cancel : {ui->Button3, ui->Button6, ui->Button11, ui->Button13})
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->RadioButton5, &QRadioButton::clicked, this, &TForm5::RadioButton5Click);
    connect(ui->RadioButton6, &QRadioButton::clicked, this, &TForm5::RadioButton6Click);
    connect(ui->RadioButton7, &QRadioButton::clicked, this, &TForm5::RadioButton7Click);
    connect(ui->RadioButton12, &QRadioButton::clicked, this, &TForm5::RadioButton12Click);

    // The size edits of step 3: the numeric key filter, their up-downs, the exit rule.
    using namespace WizardTemplates;
    const struct {
        QLineEdit *edit;
        UpDown *upDown;
        int minimum, maximum;
    } sizes[] = {{ui->Edit3, ui->UpDown1, MinWidth, MaxWidth},
                 {ui->Edit4, ui->UpDown2, MinHeight, MaxHeight},
                 {ui->Edit1, ui->UpDown3, MinBoards, MaxBoards},
                 {ui->Edit2, ui->UpDown4, MinBoards, MaxBoards}};
    for (const auto &size : sizes) {
        NumericKeyFilter::install(size.edit);
        size.upDown->setAssociate(size.edit);
        size.upDown->setRange(size.minimum, size.maximum);
    }
    ui->UpDown1->setPosition(32);
    ui->UpDown2->setPosition(16);
    ui->UpDown3->setPosition(1);
    ui->UpDown4->setPosition(1);
    // The width and height arrows step by 8, like the up-downs of the design.
    for (UpDown *upDown : {ui->UpDown1, ui->UpDown2}) {
        connect(upDown, &UpDown::clicked, this, [upDown](int position) {
            if (position % 8 == 1)
                upDown->setPosition(position + 7);
            else if (position % 8 == 7)
                upDown->setPosition(position - 7);
        });
    }
    ui->Edit3->installEventFilter(this);
    ui->Edit4->installEventFilter(this);
    ui->UpDown5->setAssociate(ui->Edit7);
    ui->UpDown5->setRange(0, 100);
    ui->UpDown5->setPosition(5);
    ui->UpDown5->hide();

    for (QTextEdit *edit : {ui->RichEdtTitle, ui->RichEdit1, ui->RichEdit2}) {
        QFont font = edit->font();
        font.setPixelSize(15);
        edit->setFont(font);
        edit->setTextColor(Qt::red);
    }
    // The template buttons: a button's handler runs when it becomes checked.
    QRadioButton *templates[] = {ui->RadioButton8,  ui->RadioButton9,  ui->RadioButton10, ui->RadioButton11,
                                 ui->RadioButton13, ui->RadioButton14, ui->RadioButton15, ui->RadioButton16};
    for (int t = 0; t < 8; ++t) {
        connect(templates[t], &QRadioButton::toggled, this, [this, t](bool checked) {
            if (checked)
                guarded(this, [this, t] { TemplateClick(t); });
        });
    }
    connect(ui->RichEdit1, &QTextEdit::textChanged, this, [this] { guarded(this, [this] { RichEdit1Change(); }); });
    installSteps();
    FormCreate();
}

TForm5::~TForm5()
{
    // A preview thread still finishing its frame is waited for before the window goes.
    Timer1->stop();
    Timer3->stop();
    if (PreviewThread) {
        PreviewThread->requestStop();
        PreviewThread->wait();
        delete PreviewThread;
        PreviewThread = nullptr;
    }
}

QString TForm5::shippedFile(const QString &relative)
{
    return AppDirs::current().programFile(u"Configuration Files/"_s + relative);
}

QString TForm5::writtenFile(const QString &relative)
{
    return AppDirs::current().writableFile(u"Configuration Files/"_s + relative);
}

void TForm5::FormCreate()
{
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui->ComboBox1->setCurrentIndex(0);
    ui->ComboBox2->setCurrentIndex(0);
    ui->Combaddress->setCurrentIndex(0);
    ui->Edit8->setEnabled(false);
    ui->Edit9->setEnabled(false);
    ui->Edit10->setEnabled(false);
    ui->ComboBox1->setEnabled(false);
    // The wizard writes its program file and texts below "Configuration Files/Image".
    QDir().mkpath(m_files->imageDir());
    WizardIni = std::make_unique<IniFile>(m_files->wizardIni());
}

void TForm5::dressForFirstShow()
{
    if (std::exchange(m_dressed, true))
        return;
    // The four step panels are white under a blue title bar.
    const QString title = u"background-color: #1f5fa8; color: white; font-size: 20px; font-weight: bold; "
                          u"padding-left: 24px;"_s;
    const struct {
        QFrame *panel;
        QLabel *title;
    } steps[] = {
        {ui->Panel1, ui->Image10}, {ui->Panel2, ui->Image11}, {ui->Panel3, ui->Image12}, {ui->Panel4, ui->Image13}};
    for (const auto &step : steps) {
        step.panel->setStyleSheet(u"QFrame#"_s + step.panel->objectName() + u" { background-color: white; }"_s);
        step.title->setStyleSheet(title);
    }
    // The thumbnails beside the template buttons: the templates' pictures.
    QLabel *thumbnails[] = {ui->Image1, ui->Image2, ui->Image3, ui->Image4,
                            ui->Image5, ui->Image6, ui->Image7, ui->Image8};
    for (int t = 0; t < 8; ++t) {
        const QImage picture(m_files->templatePicture(t + 1));
        if (!picture.isNull())
            thumbnails[t]->setPixmap(QPixmap::fromImage(picture));
    }
}

void TForm5::showEvent(QShowEvent *event)
{
    dressForFirstShow();
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm5::done(int result)
{
    if (m_sending)
        return;
    if (m_walk && m_walk->busy()) {
        // The step under way finishes with the card (so the sign keeps a whole configuration);
        // no further one starts, and the window closes when it ends.
        m_walk->stop();
        m_closeHeld = true;
        return;
    }
    // A close held back during a step ends the walk now, as "停止并保存" does.
    if (std::exchange(m_closeHeld, false))
        m_walk->Button8Click();
    FormClose();
    QDialog::done(result);
}

void TForm5::FormShow()
{
    m_link->resume();
    showStep(1);
    FirstDataReplyPending = true;
    Timer1->setInterval(LinkTiming::instance().scaled(100));
    Timer1->start();
    ui->Label2->setText(u"可用端口号"_s);
    setWindowTitle(u"第一步：建立连接"_s);
    UnlockContentStep();
}

void TForm5::FormClose()
{
    Timer1->stop();
    // A search still running ends without a word; the walk of step 2 ends as "停止并保存" ends it.
    if (m_search && m_search->running())
        m_search->stop();
    if (m_walk && m_walk->walking())
        m_walk->Button8Click();
    if (m_steps.DeactivateUdp)
        m_steps.DeactivateUdp();
}

void TForm5::showStep(int step)
{
    QWidget *panels[] = {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4};
    for (int i = 0; i < 4; ++i)
        panels[i]->setVisible(i + 1 == step);
}

void TForm5::Timer1Timer()
{
    Timer1->stop();
    if (m_steps.StartSearch)
        m_steps.StartSearch();
}

void TForm5::Timer3Timer()
{
    // The count is the screen settings dialog's when it exists; a tick does not make the dialog,
    // the wizard then counts on its own.
    TScrSettingForm *dialog = ScrSettingForm.existing();
    int &ticks = dialog ? dialog->ProgressTicks : m_progressTicks;
    ui->ProgressBar3->setValue(ticks % 100);
    ++ticks;
}

void TForm5::LockContentStep()
{
    ui->Panel4->setEnabled(false);
}

void TForm5::UnlockContentStep()
{
    ui->Panel4->setEnabled(true);
    ui->Delay_time->setText(u"15"_s);
}

int TForm5::checkedTemplate() const
{
    const QRadioButton *buttons[] = {ui->RadioButton8,  ui->RadioButton9,  ui->RadioButton10, ui->RadioButton11,
                                     ui->RadioButton13, ui->RadioButton14, ui->RadioButton15, ui->RadioButton16};
    for (int i = 0; i < 8; ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return -1;
}

// --- moving between the steps -------------------------------------------------------------------

namespace {

void writeScan1Default(IniFile &wizard)
{
    IniFile::Batch batch(wizard);
    wizard.writeInteger(u"Scan1"_s, u"left"_s, 0);
    wizard.writeInteger(u"Scan1"_s, u"top"_s, 0);
    wizard.writeInteger(u"Scan1"_s, u"width"_s, 64);
    wizard.writeInteger(u"Scan1"_s, u"height"_s, 32);
    batch.end();
}

} // namespace

void TForm5::Button2Click()
{
    guarded(this, [this] {
        ui->RadioButton3->setEnabled(!ui->RadioButton12->isChecked());
        ScreenWidth = 64;
        ScreenHeight = 32;
        showStep(2);
        ui->Button7->setEnabled(false);
        ui->Button8->setEnabled(false);
        if (m_steps.BoardChosen)
            m_steps.BoardChosen(1);
        setWindowTitle(u"第二步:确定单元板型号"_s);
        PicturePath = m_files->testPicture();
        writeScan1Default(*WizardIni);
        if (ui->RadioButton3->isChecked())
            ui->Button7->setEnabled(true);
        // The board chosen earlier is applied again.
        if (m_steps.BoardChosen) {
            const int board = ui->RadioButton1->isChecked() ? 1 : ui->RadioButton2->isChecked() ? 2 : 3;
            m_steps.BoardChosen(board);
        }
        // The automatic scan needs the serial link.
        ui->RadioButton3->setEnabled(!ui->RadioButton12->isChecked());
    });
}

void TForm5::Button4Click()
{
    showStep(1);
    setWindowTitle(u"第一步:建立连接"_s);
    m_host->setProgress(0, -1);
    ui->Button1->setText(u"重新扫描"_s);
}

void TForm5::Button5Click()
{
    showStep(3);
    setWindowTitle(u"第三步:输入屏体尺寸"_s);
    if (ui->RadioButton6->isChecked())
        RadioButton6Click();
    if (ui->RadioButton5->isChecked())
        RadioButton5Click();
    if (ui->RadioButton2->isChecked()) {
        ScanLines = 4;
        ScanPlay = 4;
        ScanSnap = 1;
        ScanMove = 1;
    }
    if (ui->RadioButton1->isChecked()) {
        ScanLines = 4;
        ScanPlay = 2;
        ScanSnap = 1;
        ScanMove = 1;
    }
    // With the automatic scan the values the walk left stay.
    if (ui->RadioButton3->isChecked()) {
        const ScanValues &scan = walk().scan;
        ScanLines = scan.ScanLines;
        ScanPlay = scan.ScanPlay;
        ScanSnap = scan.ScanSnap;
        ScanMove = scan.ScanMove;
        CodingType = scan.CodingType;
    }
}

void TForm5::Button9Click()
{
    guarded(this, [this] {
        ScreenWidth = 64;
        ScreenHeight = 32;
        ui->RadioButton3->setEnabled(!ui->RadioButton12->isChecked());
        showStep(2);
        ui->Button7->setEnabled(false);
        ui->Button8->setEnabled(false);
        writeScan1Default(*WizardIni);
        setWindowTitle(u"第二步:选择单元板类型"_s);
    });
}

void TForm5::Button10Click()
{
    guarded(this, [this] {
        using namespace WizardTemplates;
        ui->StatusBar2->hide();
        // The size from step 3, in pixels or in boards, each number held to its range.
        const bool byBoards = ui->RadioButton5->isChecked();
        const ScreenSize previous{ScreenWidth, ScreenHeight};
        ScreenSize size = previous;
        if (ScanPlay >= 2 && ScanPlay <= 4) {
            if (byBoards)
                size = screenSizeOfStep3(ScanPlay, true, strToInt(ui->Edit1->text()), strToInt(ui->Edit2->text()), 0, 0,
                                         previous);
            else
                size = screenSizeOfStep3(ScanPlay, false, 0, 0, strToInt(ui->Edit3->text()),
                                         strToInt(ui->Edit4->text()), previous);
        }
        ScreenWidth = size.width;
        ScreenHeight = size.height;
        setWindowTitle(u"第四步:编辑内容"_s);
        showStep(4);
        ui->Button12->setEnabled(true);
        ui->Button13->setEnabled(true);
        ui->Button14->setEnabled(true);
        PicturePath = m_files->frameFile(1, 1);
        // The templates the size allows; a disabled one checked gives way to 1.1.
        QRadioButton *buttons[] = {ui->RadioButton8,  ui->RadioButton9,  ui->RadioButton10, ui->RadioButton11,
                                   ui->RadioButton13, ui->RadioButton14, ui->RadioButton15, ui->RadioButton16};
        const TemplateSet enabled = enabledTemplates(ScreenWidth, ScreenHeight);
        for (int t = 0; t < TemplateCount; ++t)
            buttons[t]->setEnabled(enabled[size_t(t)]);
        const WizardTemplate checked = checkedAfterEnabling(templateAt(std::max(0, checkedTemplate())), enabled);
        const QSignalBlocker blocker(buttons[indexOf(checked)]);
        buttons[indexOf(checked)]->setChecked(true);
        TemplateClick(indexOf(checked));
        if (m_steps.EnterTemplates)
            m_steps.EnterTemplates();
    });
}

void TForm5::TemplateClick(int t)
{
    const WizardTemplates::TemplateView &view = WizardTemplates::templateView(WizardTemplates::templateAt(t));
    ui->Label11->setText(view.label11);
    ui->Label12->setText(view.label12);
    ui->Label13->setText(view.label13);
    const QString picture = m_files->templatePicture(t + 1);
    const QImage image(picture);
    if (image.isNull())
        throw UserError(u"Cannot open file \""_s + QDir::toNativeSeparators(picture) + u"\""_s);
    ui->Image9->setPixmap(QPixmap::fromImage(image));
    ui->RichEdit1->setEnabled(view.richEdit1Enabled);
    ui->RichEdit1->setPlainText(view.richEdit1Text);
    ui->RichEdit2->setEnabled(false);
    ui->RichEdit2->setPlainText(view.richEdit2Text);
    // The fonts of the template's texts are opened while the user fills them in, not when
    // 发送并保存 lays out their frames before the first byte goes to the card.
    using namespace WizardTemplates;
    for (const TemplateArea &area : templateAreas(templateAt(t), heldWidth(ScreenWidth), heldHeight(ScreenHeight)))
        if (area.isText())
            WizardText::OpenFrameFonts(area.font);
}

void TForm5::RichEdit1Change()
{
    if (checkedTemplate() <= 0)
        return;
    // The second text as typed, beside the program; the text sent is the one PrepareTemplate saves.
    if (!WizardPrepare::saveWizardText(*ui->RichEdit1->document(), 10, m_files->secondTextCopy()))
        throw UserError(u"Cannot create file \""_s + QDir::toNativeSeparators(m_files->secondTextCopy()) + u"\""_s);
}

void TForm5::Button14Click()
{
    showStep(3);
    PicturePath = m_files->testPicture();
    setWindowTitle(u"第三步:输入屏体尺寸"_s);
}

void TForm5::RadioButton6Click()
{
    ui->Edit1->setEnabled(false);
    ui->Edit2->setEnabled(false);
    ui->Edit3->setEnabled(true);
    ui->Edit4->setEnabled(true);
    for (UpDown *upDown : {ui->UpDown1, ui->UpDown2, ui->UpDown3, ui->UpDown4})
        upDown->setEnabled(true);
}

void TForm5::RadioButton5Click()
{
    ui->Edit1->setEnabled(true);
    ui->Edit2->setEnabled(true);
    ui->Edit3->setEnabled(false);
    ui->Edit4->setEnabled(false);
    ui->UpDown3->setEnabled(true);
    ui->UpDown4->setEnabled(true);
}

void TForm5::RadioButton7Click()
{
    if (!ui->RadioButton7->isChecked())
        return;
    ui->Edit8->setEnabled(false);
    ui->Edit9->setEnabled(false);
    ui->Edit10->setEnabled(false);
    ui->ComboBox1->setEnabled(false);
    ui->Button2->setEnabled(true);
    ui->Button3->setEnabled(true);
    ui->Label3->clear();
}

void TForm5::RadioButton12Click()
{
    if (m_steps.DeactivateUdp)
        m_steps.DeactivateUdp();
    if (!ui->RadioButton12->isChecked())
        return;
    ui->Edit8->setEnabled(true);
    ui->Edit9->setEnabled(true);
    ui->Edit10->setEnabled(true);
    ui->ComboBox1->setEnabled(true);
    ui->Label3->clear();
}

bool TForm5::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a size edit fits the size; a box or another window taking the focus for a while
    // leaves the text as typed.
    if (FocusLeave::leaves(event)) {
        if (watched == ui->Edit3)
            Edit3Exit();
        else if (watched == ui->Edit4)
            Edit4Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm5::Edit3Exit()
{
    sizeEditExit(0);
}

void TForm5::Edit4Exit()
{
    sizeEditExit(1);
}

void TForm5::sizeEditExit(int which)
{
    QLineEdit *edit = which == 0 ? ui->Edit3 : ui->Edit4;
    guarded(this, [&] {
        // A text that is no number gets the conversion message and stays as typed.
        const int value = strToInt(edit->text());
        const QString fitted =
            QString::number(which == 0 ? WizardTemplates::heldWidth(value) : WizardTemplates::heldHeight(value));
        if (fitted != edit->text())
            edit->setText(fitted);
    });
}

// --- send and save ------------------------------------------------------------------------------

void TForm5::endSendProgress()
{
    Timer3->stop();
    // Full, then back to the start: the bar is painted once, from the event loop, not at each value.
    ui->ProgressBar3->setUpdatesEnabled(false);
    ui->ProgressBar3->setValue(ui->ProgressBar3->maximum());
    ui->ProgressBar3->setValue(0);
    ui->ProgressBar3->setUpdatesEnabled(true);
}

void TForm5::failSend(const QString &message)
{
    dropStagedScreen();
    endSendProgress();
    if (!message.isEmpty())
        Prompts::message(this, message, windowTitle(), PromptIcon::None);
    if (m_steps.CloseCommPort)
        m_steps.CloseCommPort();
    UnlockContentStep();
    ui->Button12->setEnabled(true);
    ui->Button13->setEnabled(true);
    ui->Button14->setEnabled(true);
}

void TForm5::Button12Click()
{
    const QScopedValueRollback sending(m_sending, true);
    if (m_steps.DeactivateUdp)
        m_steps.DeactivateUdp();
    syncLink();
    LockContentStep();
    Timer3->setInterval(LinkTiming::instance().scaled(100));
    Timer3->start();
    ui->Button14->setEnabled(false);
    ui->Button13->setEnabled(false);
    ui->Button12->setEnabled(false);

    const bool ran = guarded(this, [this] {
        if (m_steps.PrepareTemplate)
            m_steps.PrepareTemplate();
    });
    if (!ran) {
        // The template could not be written: nothing reached the card.
        failSend(QString());
        return;
    }
    if (!m_steps.PrepareSend || !m_steps.PrepareSend()) {
        failSend(u"连接失败！"_s);
        return;
    }
    if (ui->RadioButton7->isChecked()) {
        if (!m_steps.ScreenOff || !m_steps.ScreenOff()) {
            failSend(u"关屏失败！"_s);
            return;
        }
        // A card that refused to clear its programs is not configured; the program goes all the same.
        if (m_steps.ClearPrograms && m_steps.ClearPrograms()) {
            if (!m_steps.ConfigureCard || !m_steps.ConfigureCard()) {
                failSend(u"配置信息失败！"_s);
                return;
            }
        }
    } else if (!m_steps.ConfigureCard || !m_steps.ConfigureCard()) {
        failSend(u"配置信息失败！"_s);
        return;
    }
    // What AddWizardScreen saves is staged from the event loop of the send's first wait, while its
    // first request is on the line rather than before it; a send that ends before stages nothing.
    // A program that did not reach the card is not recorded in the project: what was staged for
    // it is dropped then.
    const auto sendRuns = std::make_shared<bool>(true);
    QMetaObject::invokeMethod(
        this,
        [this, sendRuns] {
            if (*sendRuns)
                stageWizardScreen();
        },
        Qt::QueuedConnection);
    const bool sent = m_steps.SendWizardAndShow && m_steps.SendWizardAndShow();
    *sendRuns = false;
    if (!sent) {
        failSend(u"发送失败！"_s);
        return;
    }
    ui->Button12->setEnabled(true);
    ui->Button13->setEnabled(true);
    ui->Button14->setEnabled(true);
    AddWizardScreen();
}
