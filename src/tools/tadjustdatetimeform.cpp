/*
 * Sends the date and time held in two pickers to the selected screen's controller, then asks the
 * controller to save. The pickers are the only source of the value sent: the local-time button
 * just fills them, and OK reads them. The link has to be prepared before commands are built on it,
 * the controls are disabled during the exchange, and the serial port is closed afterwards whatever
 * the outcome.
 */
#include "tools/tadjustdatetimeform.h"
#include "ui_tadjustdatetimeform.h"

#include "link/controllerlink.h"
#include "link/singlecommands.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TAdjustDateTimeForm> AdjustDateTimeForm;

TAdjustDateTimeForm::TAdjustDateTimeForm(QWidget *parent)
    : ControllerToolDialog(parent), ui(std::make_unique<Ui::TAdjustDateTimeForm>())
{
    ui->setupUi(this);
    setObjectName(u"AdjustDateTimeForm"_s);
    GroupBox1 = ui->GroupBox1;
    LabDate = ui->LabDate;
    DateTimePicker1 = ui->DateTimePicker1;
    LabTime = ui->LabTime;
    DateTimePicker2 = ui->DateTimePicker2;
    ButGetLocatTime = ui->ButGetLocatTime;
    ButOK = ui->ButOK;
    ButExit = ui->ButExit;
    connect(ButGetLocatTime, &QPushButton::clicked, this, &TAdjustDateTimeForm::ButGetLocatTimeClick);
    connect(ButOK, &QPushButton::clicked, this, &TAdjustDateTimeForm::ButOKClick);
    connect(ButExit, &QPushButton::clicked, this, &TAdjustDateTimeForm::ButExitClick);
    centreOnScreen();
}

TAdjustDateTimeForm::~TAdjustDateTimeForm() = default;

void TAdjustDateTimeForm::SetClockControlsEnabled(bool enabled)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{DateTimePicker1, DateTimePicker2, ButGetLocatTime, ButOK, ButExit})
        w->setEnabled(enabled);
}

void TAdjustDateTimeForm::ButGetLocatTimeClick()
{
    // One reading supplies both pickers; two readings around midnight could pair the old date with
    // the new time.
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(now.date());
    // Rebuilding the time from three parts drops the milliseconds: 10:20:30.456 becomes 10:20:30.
    DateTimePicker2->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void TAdjustDateTimeForm::ButOKClick()
{
    const int s = selectedScreen();
    if (s <= 0 || waiting() || linkRefusing())
        return;
    // For the USB disk the request is recorded, not sent: there is no link to test.
    if (!usbRecording() && !PrepareScreenLink(s))
        return;
    SetClockControlsEnabled(false);
    bool ok = false;
    {
        Waiting waiting(*this);
        SingleCommands commands(*link());
        // The save is attempted only if the clock was set, and a failed save also counts as
        // failure, although the clock may already have changed.
        ok = commands.SetCardTime(s, DateTimePicker2->time(), DateTimePicker1->date()) &&
             commands.SaveDisplayParams(s);
    }
    setStatus(ok ? text(u"Send_AdjustDateTime_Succeed"_s, u"校时成功！"_s)
                 : text(u"Send_AdjustDateTime_Fail"_s, u"校时失败！"_s));
    // The serial port is let go at once; a UDP link when the dialog closes.
    closeSerialPort(s);
    SetClockControlsEnabled(true);
}

void TAdjustDateTimeForm::ButExitClick()
{
    reject();
}
