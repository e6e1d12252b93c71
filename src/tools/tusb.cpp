#include "tools/tusb.h"
#include "ui_tusb.h"

#include "link/controllerlink.h"
#include "link/protocolframe.h"
#include "link/screenparams.h"
#include "link/singlecommands.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "platform/appdirs.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "platform/removabledisks.h"
#include "senddata/makedatapass.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"
#include "senddata/sendstate.h"
#include "tools/tadjustdatetimeform.h"
#include "tools/topenandclosescrform.h"
#include "tools/usbcommandfile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <exception>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TUSB> USB;

namespace {

const QString NoDiskMessage = u"没有可移动磁盘"_s;
const QString DiskGoneMessage = u"找不到移动磁盘"_s;
const QString FailedMessage = u"发送失败，请检查U盘！"_s;
const QString DoneMessage = u"发送成功"_s;
const QString NoScreenMessage = u"请选择屏体！"_s;

// A program of the screen whose data could not be made stops the export: nothing is written to
// the disk, and the message names the program, not the disk. Program 0: the screen's own folder.
struct ProgramNotMade : std::exception {
    int screen = 0;
    int program = 0;
};

QString notMadeMessage(const IniFile &project, const ProgramNotMade &e)
{
    const QString screen =
        project.readString(ProjectFile::ScrSection(e.screen), ProjectKeys::Name, u"屏幕"_s + QString::number(e.screen));
    if (e.program <= 0)
        return u"屏幕“"_s + screen + u"”的数据无法生成，导出已停止！"_s;
    const QString program = project.readString(ProjectFile::ActSection(e.screen, e.program), ProjectKeys::Name,
                                               u"节目"_s + QString::number(e.program));
    return u"屏幕“"_s + screen + u"”的节目“"_s + program + u"”无法生成，导出已停止！"_s;
}

} // namespace

TUSB::TUSB(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TUSB>())
{
    ui->setupUi(this);
    setObjectName(u"USB"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->ComboBox1->setEditable(false);
    // The pickers start at the present moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (QDateEdit *date : {ui->DateOpen, ui->DateClose})
        date->setDate(now.date());
    ui->TimeOpen->setTime(now.time());
    ui->TimeClose->setTime(TOpenAndCloseScrForm::defaultCloseTime(now.time()));

    connect(ui->Button1, &QPushButton::clicked, this, &TUSB::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TUSB::Button2Click);
    connect(ui->CheckBox2, &QCheckBox::clicked, this, &TUSB::CheckBox2Click);
    connect(ui->CheckBCloseOpenScr, &QCheckBox::clicked, this, &TUSB::CheckBCloseOpenScrClick);
    connect(ui->RadioBOnlyOne, &QRadioButton::clicked, this, &TUSB::RadioBOnlyOneClick);
    connect(ui->RadioBEveryDay, &QRadioButton::clicked, this, &TUSB::RadioBEveryDayClick);
    connect(ui->RadioBEveryMonth, &QRadioButton::clicked, this, &TUSB::RadioBEveryMonthClick);
    connect(ui->RadioBCustom, &QRadioButton::clicked, this, &TUSB::RadioBCustomClick);
    const QCheckBox *weeks[] = {ui->CheckBWeek1, ui->CheckBWeek2, ui->CheckBWeek3, ui->CheckBWeek4,
                                ui->CheckBWeek5, ui->CheckBWeek6, ui->CheckBWeek7};
    for (int day = 1; day <= 7; ++day)
        connect(weeks[day - 1], &QCheckBox::clicked, this, [this, day] { CheckBWeekClick(day); });
    for (QDateTimeEdit *edit :
         {static_cast<QDateTimeEdit *>(ui->DateOpen), static_cast<QDateTimeEdit *>(ui->TimeOpen),
          static_cast<QDateTimeEdit *>(ui->DateClose), static_cast<QDateTimeEdit *>(ui->TimeClose)})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &TUSB::DateTimeChange);
}

TUSB::~TUSB() = default;

// ---- where the export reaches the rest of the program

ControllerLink *TUSB::link() const
{
    return WriteAndSendForm ? &WriteAndSendForm->link() : nullptr;
}

ProgramSender *TUSB::sender() const
{
    return WriteAndSendForm ? WriteAndSendForm->sender() : nullptr;
}

SendHost *TUSB::host() const
{
    return sender() ? &sender()->host() : nullptr;
}

int TUSB::selectedScreen() const
{
    return host() ? host()->selectedScreen() : 0;
}

void TUSB::say(const QString &text)
{
    Prompts::message(this, text, QCoreApplication::applicationName(), PromptIcon::None);
}

// ---- show and disk scan

void TUSB::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TUSB::closeEvent(QCloseEvent *event)
{
    if (m_exporting)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TUSB::reject()
{
    if (!m_exporting)
        QDialog::reject();
}

void TUSB::FormShow()
{
    const int s = selectedScreen();
    const IniFile *project = openProject().ProjectIni.get();
    // Without a selected screen the label names none (the export then asks for one).
    const QString name =
        s > 0 && project ? project->readString(ProjectFile::ScrSection(s), u"name"_s, u"0"_s) : QString();
    ui->Label1->setText(u"当前屏幕："_s + name + QString(24, u' '));
    ui->CheckBox4->setChecked(true);
    Button2Click();
}

void TUSB::Button2Click()
{
    ui->ComboBox1->clear();
    // Every removable disk, the last one selected; the item keeps the disk's folder.
    for (const QString &disk : RemovableDisks::list()) {
        UsbDrive = disk;
        ui->ComboBox1->addItem(QDir::toNativeSeparators(disk), disk);
        ui->ComboBox1->setCurrentIndex(ui->ComboBox1->count() - 1);
    }
    if (ui->ComboBox1->count() == 0) {
        ui->ComboBox1->addItem(NoDiskItem);
        ui->ComboBox1->setCurrentIndex(0);
    }
}

// ---- the export

void TUSB::Button1Click()
{
    if (m_exporting)
        return;
    QScopedValueRollback busy(m_exporting, true);
    ui->Panel1->setEnabled(false);
    // However the export ends, the window takes input again and the program sender sends as
    // over a link.
    const auto restore = qScopeGuard([this] {
        ui->Panel1->setEnabled(true);
        sendState().UsbExporting = false;
    });
    if (runExport())
        say(DoneMessage);
}

bool TUSB::runExport()
{
    // The link records only while this window shows: hidden, the requests would go to a card.
    if (!isVisible())
        return false;
    if (UsbDrive.isEmpty()) {
        say(NoDiskMessage);
        return false;
    }
    IniFile *project = openProject().ProjectIni.get();
    const int s = selectedScreen();
    if (s <= 0 || !project || !link() || !sender()) {
        say(NoScreenMessage);
        return false;
    }
    if (!host()->checkScreenLayout(s))
        return false;
    // The parameter block is checked before anything is made on the disk.
    QString block;
    if (ui->CheckBox4->isChecked()) {
        const IniFile library(AppDirs::current().writableFile(u"Scan.ini"_s));
        QString problem;
        const std::optional<QString> built = ScreenParams::buildUsbBlock(*project, library, s, &problem);
        if (!built) {
            say(problem);
            return false;
        }
        block = *built;
    }
    // The chosen item must be a disk that is still there: the item that says there is none is
    // no folder, and a disk taken out since the scan is no longer listed.
    const QString disk = ui->ComboBox1->currentData().toString();
    if (disk.isEmpty() || !RemovableDisks::list().contains(disk)) {
        say(DiskGoneMessage);
        return false;
    }
    UsbFolder = UsbCommandFile::folderOn(disk);
    if (!QFileInfo(UsbFolder).isDir()) {
        // Only proves that the disk takes a folder: the export makes it again below.
        if (!QDir(disk).mkdir(UsbCommandFile::FolderName)) {
            say(DiskGoneMessage);
            return false;
        }
        QDir(disk).rmdir(UsbCommandFile::FolderName);
    }

    bool written = false;
    try {
        sendState().UsbExporting = true;
        link()->UsbRecordSeq = 0;
        UsbCommandFile::makeFolders(UsbFolder);
        UsbLines.clear();
        UsbLines.append(UsbCommandFile::header());
        if (ui->CheckBox1->isChecked())
            ExportClock();
        if (ui->CheckBox4->isChecked())
            ExportScreenParams(s, block);
        if (ui->CheckBox2->isChecked())
            ExportOnOffSchedule(s);
        ExportBrightness(s);
        ExportOnOffDialog();
        ExportPrograms(s);
        SingleCommands(*link()).ScreenOn(s);
        // The program query of the disk carries no comma after the program number.
        link()->request(u"P0"_s, s, Protocol::CmdQueryProgram);
        UsbLines.append(UsbCommandFile::Trailer);
        written = UsbCommandFile::write(UsbFolder, UsbLines);
    } catch (const ProgramNotMade &e) {
        say(notMadeMessage(*project, e));
        return false;
    } catch (const std::exception &) {
        written = false;
    }
    if (!written)
        say(FailedMessage);
    return written;
}

void TUSB::ExportScreenParams(int s, const QString &block)
{
    link()->request(block, s, Protocol::CmdWriteParams);
    SingleCommands(*link()).SaveVendorParams(s);
}

void TUSB::ExportOnOffSchedule(int s)
{
    SingleCommands commands(*link());
    commands.SendControlText(scheduleText(), s);
    commands.SaveDisplayParams(s);
}

void TUSB::ExportBrightness(int s)
{
    SingleCommands commands(*link());
    link()->ResetReceive();
    commands.SendControlText(u"l0,L"_s + QString::number(ui->TrackBar1->value()) + u',', s);
    commands.SaveDisplayParams(s);
}

void TUSB::ExportPrograms(int s)
{
    IniFile &project = *openProject().ProjectIni;
    const QString folder = openProject().projectFolder();
    // The send data of the whole project; a folder or frame that cannot be written ends the
    // export, naming the program whose data it is.
    MakeDataPass pass;
    pass.renderers = MakeDataPass::standardRenderers(project, folder);
    try {
        pass.run(project, folder, 0, 20);
    } catch (const UserError &) {
        ProgramNotMade notMade;
        notMade.screen = pass.screen;
        notMade.program = pass.program;
        throw notMade;
    }

    SingleCommands commands(*link());
    commands.ScreenOff(s);
    commands.ClearPrograms(s);
    const int programs = ProjectFile::programCount(project, s);
    for (int p = 1; p <= programs; ++p) {
        if (sender()->SendProgram(s, p))
            continue;
        host()->setStatusText(2, project.readString(ProjectFile::ScrSection(s), u"name"_s, QString()) +
                                     host()->languageText(u"Send_Fail"_s, u"发送失败！"_s));
        if (link()->CommOpen)
            link()->CloseCommPort(s);
        host()->EnableForms();
        ProgramNotMade notMade;
        notMade.screen = s;
        notMade.program = p;
        throw notMade;
    }
    host()->EnableForms();
}

QString TUSB::scheduleText() const
{
    // The items of the timed on/off dialog, from this window's own controls.
    if (!ui->CheckBCloseOpenScr->isChecked())
        return u"N0,F0,"_s;
    using Repeat = TOpenAndCloseScrForm::Repeat;
    const Repeat repeat = ui->RadioBOnlyOne->isChecked()      ? Repeat::Once
                          : ui->RadioBEveryDay->isChecked()   ? Repeat::EveryDay
                          : ui->RadioBEveryMonth->isChecked() ? Repeat::EveryMonth
                                                              : Repeat::Custom;
    const std::array<bool, 7> weekdays{ui->CheckBWeek7->isChecked(), ui->CheckBWeek1->isChecked(),
                                       ui->CheckBWeek2->isChecked(), ui->CheckBWeek3->isChecked(),
                                       ui->CheckBWeek4->isChecked(), ui->CheckBWeek5->isChecked(),
                                       ui->CheckBWeek6->isChecked()};
    const QString flags = TOpenAndCloseScrForm::scheduleFlags(repeat, weekdays);
    return TOpenAndCloseScrForm::scheduleItem(u'N', flags, ui->DateOpen->date(), ui->TimeOpen->time()) +
           TOpenAndCloseScrForm::scheduleItem(u'F', flags, ui->DateClose->date(), ui->TimeClose->time());
}

// ---- the clock and timed on/off dialogs

void TUSB::ExportClock()
{
    // The PC's date and time into the clock dialog's pickers, then its send: recorded, no link.
    if (!AdjustDateTimeForm)
        return;
    AdjustDateTimeForm->ButGetLocatTimeClick();
    AdjustDateTimeForm->ButOKClick();
}

namespace {

// Selects a radio of the timed on/off dialog as a click would, running the dialog's handler.
void selectDialogRadio(QRadioButton *radio)
{
    if (!radio)
        return;
    radio->setChecked(true);
    TOpenAndCloseScrForm *d = OpenAndCloseScrForm;
    if (radio == d->RadioButton1)
        d->RadioButton1Click();
    else if (radio == d->RadioButton2)
        d->RadioButton2Click();
    else
        d->RadioBCustomClick();
}

} // namespace

void TUSB::copyScheduleToDialog()
{
    TOpenAndCloseScrForm *d = OpenAndCloseScrForm;
    if (!d)
        return;
    // The whole schedule, so that nothing an earlier read-back left in the dialog goes to the
    // disk; its switch is off while the window does not export a schedule.
    const bool timed = ui->CheckBox2->isChecked();
    selectDialogRadio(timed ? d->RadioButton2 : d->RadioButton1);
    d->CheckBCloseOpenScr->setChecked(timed && ui->CheckBCloseOpenScr->isChecked());
    d->CheckBCloseOpenScrClick();
    if (ui->RadioBOnlyOne->isChecked())
        selectDialogRadio(d->RadioBOnlyOne);
    else if (ui->RadioBEveryDay->isChecked())
        selectDialogRadio(d->RadioBEveryDay);
    else if (ui->RadioBEveryMonth->isChecked())
        selectDialogRadio(d->RadioBEveryMonth);
    else
        selectDialogRadio(d->RadioBCustom);
    for (int day = 1; day <= 7; ++day)
        CheckBWeekClick(day);
    DateTimeChange();
}

void TUSB::ExportOnOffDialog()
{
    if (!OpenAndCloseScrForm)
        return;
    copyScheduleToDialog();
    OpenAndCloseScrForm->ButOKClick();
}

void TUSB::CheckBox2Click()
{
    const bool timed = ui->CheckBox2->isChecked();
    ui->GroupBox2->setEnabled(timed);
    ui->GroupBox3->setEnabled(timed);
    if (OpenAndCloseScrForm)
        selectDialogRadio(timed ? OpenAndCloseScrForm->RadioButton2 : OpenAndCloseScrForm->RadioButton1);
}

void TUSB::CheckBCloseOpenScrClick()
{
    if (!OpenAndCloseScrForm)
        return;
    OpenAndCloseScrForm->CheckBCloseOpenScr->setChecked(ui->CheckBCloseOpenScr->isChecked());
    OpenAndCloseScrForm->CheckBCloseOpenScrClick();
}

void TUSB::RadioBOnlyOneClick()
{
    ui->GroupBCustom->setEnabled(false);
    if (OpenAndCloseScrForm)
        selectDialogRadio(OpenAndCloseScrForm->RadioBOnlyOne);
}

void TUSB::RadioBEveryDayClick()
{
    ui->GroupBCustom->setEnabled(false);
    if (OpenAndCloseScrForm)
        selectDialogRadio(OpenAndCloseScrForm->RadioBEveryDay);
}

void TUSB::RadioBEveryMonthClick()
{
    ui->GroupBCustom->setEnabled(false);
    if (OpenAndCloseScrForm)
        selectDialogRadio(OpenAndCloseScrForm->RadioBEveryMonth);
}

void TUSB::RadioBCustomClick()
{
    // The weekdays can be changed exactly while 自定义 is selected.
    ui->GroupBCustom->setEnabled(true);
    if (OpenAndCloseScrForm)
        selectDialogRadio(OpenAndCloseScrForm->RadioBCustom);
}

void TUSB::CheckBWeekClick(int day)
{
    TOpenAndCloseScrForm *d = OpenAndCloseScrForm;
    if (!d || day < 1 || day > 7)
        return;
    const QCheckBox *ours[] = {ui->CheckBWeek1, ui->CheckBWeek2, ui->CheckBWeek3, ui->CheckBWeek4,
                               ui->CheckBWeek5, ui->CheckBWeek6, ui->CheckBWeek7};
    QCheckBox *theirs[] = {d->CheckBWeek1, d->CheckBWeek2, d->CheckBWeek3, d->CheckBWeek4,
                           d->CheckBWeek5, d->CheckBWeek6, d->CheckBWeek7};
    theirs[day - 1]->setChecked(ours[day - 1]->isChecked());
}

void TUSB::DateTimeChange()
{
    TOpenAndCloseScrForm *d = OpenAndCloseScrForm;
    if (!d)
        return;
    d->DateOpen->setDate(ui->DateOpen->date());
    d->TimeOpen->setTime(ui->TimeOpen->time());
    d->DateClose->setDate(ui->DateClose->date());
    d->TimeClose->setTime(ui->TimeClose->time());
}
