/*
 * Switches a screen's display on or off at once, or turns the controls into a text schedule that
 * is sent to the controller and saved there. Each showing starts a one-shot timer whose handler
 * reads the controller's schedule and writes it back into the controls item by item. Both
 * directions share one text form, a letter (N for open, F for close), 14 flags, then date and
 * time, so scheduleFlags, scheduleItem and takeScheduleItem have to change together. Exchanges
 * with the controller run inside a Waiting block, which waiting() guards against a second start.
 */
#include "tools/topenandclosescrform.h"
#include "ui_topenandclosescrform.h"

#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "link/singlecommands.h"
#include "platform/linktiming.h"

#include <QShowEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TOpenAndCloseScrForm> OpenAndCloseScrForm;

namespace {

const QString Opened = u"显示屏已打开"_s;
const QString Closed = u"显示屏已关闭"_s;
const QString NoInfo = u"无法获取信息"_s;

// A one-character flag of the read-back; nullopt when it is no digit.
std::optional<int> flagAt(const QString &value, qsizetype index)
{
    // The bounds test comes first, so a reply that is too short gives nullopt and not an
    // out-of-range at().
    if (index >= value.size() || !value.at(index).isDigit())
        return std::nullopt;
    return value.at(index).digitValue();
}

struct DateTimeField {
    QDate date;
    QTime time;
};

// The date and time after the 14 flags: year-month-day-hour-minute-second.
std::optional<DateTimeField> dateTimeAfterFlags(const QString &value)
{
    // Fourteen one-digit flags with a dash after each take 28 characters, so the date starts at
    // index 28. mid() past the end gives an empty string, so splitting before the size test does
    // no harm. An extra or missing dash changes the count from six and rejects the value.
    const QStringList parts = value.mid(28).split(u'-');
    if (value.size() <= 28 || parts.size() != 6)
        return std::nullopt;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<int> number = LetteredItems::toInt(parts.at(i));
        if (!number)
            return std::nullopt;
        n[i] = *number;
    }
    const QDate date(n[0], n[1], n[2]);
    const QTime time(n[3], n[4], n[5]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return DateTimeField{date, time};
}

} // namespace

TOpenAndCloseScrForm::TOpenAndCloseScrForm(QWidget *parent)
    : ControllerToolDialog(parent), ui(std::make_unique<Ui::TOpenAndCloseScrForm>())
{
    ui->setupUi(this);
    setObjectName(u"OpenAndCloseScrForm"_s);
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    RadioButton1 = ui->RadioButton1;
    RadioButton2 = ui->RadioButton2;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    GroupBox2 = ui->GroupBox2;
    CheckBCloseOpenScr = ui->CheckBCloseOpenScr;
    LabOpen = ui->LabOpen;
    DateOpen = ui->DateOpen;
    TimeOpen = ui->TimeOpen;
    LabClose = ui->LabClose;
    DateClose = ui->DateClose;
    TimeClose = ui->TimeClose;
    GroupBox3 = ui->GroupBox3;
    RadioBOnlyOne = ui->RadioBOnlyOne;
    RadioBEveryDay = ui->RadioBEveryDay;
    RadioBEveryMonth = ui->RadioBEveryMonth;
    RadioBCustom = ui->RadioBCustom;
    GroupBCustom = ui->GroupBCustom;
    CheckBWeek1 = ui->CheckBWeek1;
    CheckBWeek2 = ui->CheckBWeek2;
    CheckBWeek3 = ui->CheckBWeek3;
    CheckBWeek4 = ui->CheckBWeek4;
    CheckBWeek5 = ui->CheckBWeek5;
    CheckBWeek6 = ui->CheckBWeek6;
    CheckBWeek7 = ui->CheckBWeek7;
    ButOK = ui->ButOK;
    ButExit = ui->ButExit;
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);

    // Today, now, and the close an hour later (or now, in the day's last hour).
    const QDateTime now = QDateTime::currentDateTime();
    const QTime open(now.time().hour(), now.time().minute(), now.time().second());
    DateOpen->setDate(now.date());
    DateClose->setDate(now.date());
    TimeOpen->setTime(open);
    TimeClose->setTime(defaultCloseTime(open));
    // Run once by hand so that the enabled states match the form's initial check marks: toggled
    // fires only on a change, and nothing is connected yet.
    CheckBCloseOpenScrClick();
    RadioBCustomClick();
    RadioButton1Click();

    connect(RadioButton1, &QRadioButton::toggled, this, &TOpenAndCloseScrForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &TOpenAndCloseScrForm::RadioButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TOpenAndCloseScrForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TOpenAndCloseScrForm::Button2Click);
    connect(CheckBCloseOpenScr, &QCheckBox::toggled, this, &TOpenAndCloseScrForm::CheckBCloseOpenScrClick);
    for (QRadioButton *r : {RadioBOnlyOne, RadioBEveryDay, RadioBEveryMonth, RadioBCustom})
        connect(r, &QRadioButton::toggled, this, &TOpenAndCloseScrForm::RadioBCustomClick);
    connect(ButOK, &QPushButton::clicked, this, &TOpenAndCloseScrForm::ButOKClick);
    connect(ButExit, &QPushButton::clicked, this, &TOpenAndCloseScrForm::ButExitClick);
    connect(Timer1, &QTimer::timeout, this, &TOpenAndCloseScrForm::Timer1Timer);
    centreOnScreen();
}

TOpenAndCloseScrForm::~TOpenAndCloseScrForm() = default;

QTime TOpenAndCloseScrForm::defaultCloseTime(const QTime &open)
{
    // addSecs wraps at midnight: 23:10 plus an hour would be 00:10, before the open time on the
    // same date. 22:30 gives 23:30.
    return open.hour() == 23 ? open : open.addSecs(3600);
}

QString TOpenAndCloseScrForm::scheduleFlags(Repeat repeat, const std::array<bool, 7> &weekdays)
{
    // Flag 2 marks Once, flag 4 marks EveryMonth, and flags 8 to 14 are the weekdays. EveryDay
    // equals the custom pattern with all seven days set, so it reads back as Custom with every day
    // ticked.
    switch (repeat) {
    case Repeat::Once:
        return u"1-1-1-1-1-1-1-1-1-1-1-1-1-1"_s;
    case Repeat::EveryDay:
        return u"1-0-0-0-1-1-1-1-1-1-1-1-1-1"_s;
    case Repeat::EveryMonth:
        return u"1-0-0-1-1-1-1-1-1-1-1-1-1-1"_s;
    case Repeat::Custom:
        break;
    }
    // Seven fixed flags, then one for each day. Monday and Friday alone give
    // 1-0-0-0-1-1-1-0-1-0-0-0-1-0.
    QString flags = u"1-0-0-0-1-1-1"_s;
    for (const bool day : weekdays)
        flags += day ? u"-1"_s : u"-0"_s;
    return flags;
}

QString TOpenAndCloseScrForm::scheduleItem(QChar letter, const QString &flags, const QDate &date, const QTime &time)
{
    // Month and day are not padded, the time is: month 3 stays 3 while hour 8 becomes 08. The
    // closing comma is what Timer1Timer splits the reply on.
    return QString(letter) + flags + u'-' + QString::number(date.year()).rightJustified(4, u'0') + u'-' +
           QString::number(date.month()) + u'-' + QString::number(date.day()) + u'-' + time.toString(u"HH-mm-ss"_s) +
           u',';
}

QString TOpenAndCloseScrForm::scheduleText() const
{
    if (!CheckBCloseOpenScr->isChecked())
        return u"N0,F0,"_s;
    Repeat repeat = Repeat::Custom;
    if (RadioBOnlyOne->isChecked())
        repeat = Repeat::Once;
    else if (RadioBEveryDay->isChecked())
        repeat = Repeat::EveryDay;
    else if (RadioBEveryMonth->isChecked())
        repeat = Repeat::EveryMonth;
    // The boxes are numbered from Monday but the flags run from Sunday, so CheckBWeek7 goes first.
    // takeScheduleItem lists the boxes in the same order.
    const std::array<bool, 7> weekdays{CheckBWeek7->isChecked(), CheckBWeek1->isChecked(), CheckBWeek2->isChecked(),
                                       CheckBWeek3->isChecked(), CheckBWeek4->isChecked(), CheckBWeek5->isChecked(),
                                       CheckBWeek6->isChecked()};
    const QString flags = scheduleFlags(repeat, weekdays);
    return scheduleItem(u'N', flags, DateOpen->date(), TimeOpen->time()) +
           scheduleItem(u'F', flags, DateClose->date(), TimeClose->time());
}

void TOpenAndCloseScrForm::showEvent(QShowEvent *event)
{
    ControllerToolDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; a
    // read-back then would overwrite what the user has set.
    if (!event->spontaneous())
        FormShow();
}

void TOpenAndCloseScrForm::FormCloseQuery()
{
    Timer1->stop();
    ControllerToolDialog::FormCloseQuery();
}

void TOpenAndCloseScrForm::FormShow()
{
    Timer1->setInterval(LinkTiming::instance().scaled(500));
    Timer1->start();
}

void TOpenAndCloseScrForm::SetOnOffControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton1, RadioButton2, GroupBox2, GroupBox3, ButOK, ButExit,
                                                      Button1, Button2})
        w->setEnabled(enabled);
}

void TOpenAndCloseScrForm::RadioButton1Click()
{
    // toggled also fires for the button that goes off. Only the one that went on may set the
    // controls, or the two handlers would undo each other.
    if (!RadioButton1->isChecked())
        return;
    GroupBox3->setEnabled(false);
    GroupBox2->setEnabled(false);
    ButOK->setEnabled(false);
    Button1->setEnabled(true);
    Button2->setEnabled(true);
}

void TOpenAndCloseScrForm::RadioButton2Click()
{
    if (!RadioButton2->isChecked())
        return;
    GroupBox3->setEnabled(true);
    GroupBox2->setEnabled(true);
    ButOK->setEnabled(true);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
}

void TOpenAndCloseScrForm::CheckBCloseOpenScrClick()
{
    const bool on = CheckBCloseOpenScr->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{DateOpen, TimeOpen, DateClose, TimeClose})
        w->setEnabled(on);
}

void TOpenAndCloseScrForm::RadioBCustomClick()
{
    // A change of choice toggles two buttons and so calls this twice. It depends on nothing but
    // RadioBCustom's present state, so the order of the calls does not matter.
    const bool custom = RadioBCustom->isChecked();
    GroupBCustom->setEnabled(custom);
    for (QCheckBox *day : {CheckBWeek1, CheckBWeek2, CheckBWeek3, CheckBWeek4, CheckBWeek5, CheckBWeek6, CheckBWeek7})
        day->setEnabled(custom);
}

void TOpenAndCloseScrForm::switchDisplay(bool on)
{
    setStatus(QString());
    const int s = selectedScreen();
    // Tested from left to right: the link is prepared only once a screen is selected, no wait is
    // on and the link is not refusing.
    if (s <= 0 || waiting() || linkRefusing() || !PrepareScreenLink(s))
        return;
    bool ok = false;
    {
        Waiting waiting(*this);
        SingleCommands commands(*link());
        ok = on ? commands.ScreenOn(s) : commands.ScreenOff(s);
    }
    ReleaseScreenLink(s);
    // The state shown is the card's: a refused or unanswered switch leaves it as it was.
    if (ok)
        Label2->setText(on ? Opened : Closed);
}

void TOpenAndCloseScrForm::Button1Click()
{
    switchDisplay(true);
}

void TOpenAndCloseScrForm::Button2Click()
{
    switchDisplay(false);
}

void TOpenAndCloseScrForm::ButOKClick()
{
    const int s = selectedScreen();
    if (s <= 0 || waiting() || linkRefusing())
        return;
    // For the USB disk the request is recorded, not sent: there is no link to test.
    if (!usbRecording() && !PrepareScreenLink(s))
        return;
    setStatus(text(u"Sending_Open_Close_scr"_s, u"正在发送定时开关屏"_s) + QString(6, QChar(0x25A0)));
    bool sent = false;
    bool saved = false;
    {
        Waiting waiting(*this);
        link()->ResetReceive();
        SingleCommands commands(*link());
        sent = commands.SendControlText(scheduleText(), s);
        // Saving is tried only after the schedule was sent. If either step fails, the failure text
        // appears and the dialog stays open; accept() is reached only when both worked.
        saved = sent && commands.SaveDisplayParams(s);
    }
    if (!saved) {
        setStatus(text(u"Send_Open_Close_scr_Fail"_s, u"定时开关屏发送失败！"_s));
        return;
    }
    setStatus(text(u"Send_Open_Close_scr_Succeed"_s, u"定时开关屏发送成功！"_s));
    accept();
}

void TOpenAndCloseScrForm::ButExitClick()
{
    reject();
}

bool TOpenAndCloseScrForm::takeScheduleItem(QChar letter, const QString &value)
{
    // The first flag decides whether there is more to read: a 0, as in "N0" or "F0", ends the item
    // without a date. Only N clears the check box; F0 leaves it alone.
    const std::optional<int> on = flagAt(value, 0);
    if (!on)
        return false;
    Label2->setText(Opened);
    if (*on == 0) {
        if (letter == u'N')
            CheckBCloseOpenScr->setChecked(false);
        return true;
    }
    // Slot 0 stays unused so that the indexes match flag numbers 1 to 14. Flag k sits at character
    // 2k - 2: flag 4 at 6, flag 14 at 26.
    int flags[15] = {};
    for (int k = 1; k <= 14; ++k) {
        const std::optional<int> flag = flagAt(value, 2 * k - 2);
        if (!flag)
            return false;
        flags[k] = *flag;
    }
    const std::optional<DateTimeField> when = dateTimeAfterFlags(value);
    if (!when)
        return false;
    // Flags, date and time have all been read by now, so a malformed item changes no picker, radio
    // button or check box. A close item sets just its own two pickers; the repeat mode comes from
    // the N item.
    if (letter == u'F') {
        DateClose->setDate(when->date);
        TimeClose->setTime(when->time);
        return true;
    }
    CheckBCloseOpenScr->setChecked(true);
    // Once has to be tested first, because its pattern has flag 4 set as well.
    if (flags[2] != 0)
        RadioBOnlyOne->setChecked(true);
    else if (flags[4] != 0)
        RadioBEveryMonth->setChecked(true);
    else
        RadioBCustom->setChecked(true);
    QCheckBox *const days[7] = {CheckBWeek7, CheckBWeek1, CheckBWeek2, CheckBWeek3, CheckBWeek4, CheckBWeek5, CheckBWeek6};
    for (int d = 0; d < 7; ++d)
        days[d]->setChecked(flags[8 + d] != 0);
    DateOpen->setDate(when->date);
    TimeOpen->setTime(when->time);
    return true;
}

void TOpenAndCloseScrForm::Timer1Timer()
{
    Timer1->stop();
    const int s = selectedScreen();
    if (s <= 0 || linkRefusing() || !PrepareScreenLink(s))
        return;
    // Locked for the length of the read, so that no switch or send is started from the dialog
    // while the reply is awaited.
    SetOnOffControlsEnabled(false);
    bool answered = false;
    QString reply;
    {
        Waiting waiting(*this);
        answered = SingleCommands(*link()).ReadOnOffSchedule(s);
        reply = link()->ReplyText();
    }
    if (!answered) {
        Label2->setText(NoInfo);
        SetOnOffControlsEnabled(true);
        return;
    }
    // Item by item up to its ","; a remainder without one, or an item whose flags, date or time
    // are no numbers, ends the walk there.
    qsizetype pos = 0;
    // "N0,F0," gives N0 and moves pos to 3, then F0 and moves it to 6, the length, which ends the
    // loop. pos passes the comma before the item is looked at, so each pass advances.
    while (pos < reply.size()) {
        const qsizetype comma = reply.indexOf(u',', pos);
        if (comma < 0)
            break;
        const QString item = reply.mid(pos, comma - pos);
        pos = comma + 1;
        // An empty item, as between two commas, gets a null letter and so takes the NoInfo branch;
        // the walk then goes on.
        const QChar letter = item.isEmpty() ? QChar() : item.at(0);
        if (letter == u'N' || letter == u'F') {
            if (!takeScheduleItem(letter, item.mid(1)))
                break;
        } else {
            Label2->setText(NoInfo);
        }
        SetOnOffControlsEnabled(true);
    }
    // Needed after the loop as well: an empty reply or a break gets past the call inside it.
    SetOnOffControlsEnabled(true);
}
