/*
 * Lets the user edit one program's name, play mode, schedule and running border, and keeps the
 * tree, the screen window and the project's ini in step with the controls. Signals from the
 * controls meet in EdtNameChange, which rebuilds a complete ProgramFrame::State from the widgets,
 * adjusts which of them are enabled, and hands it to ProgramFrame::store. The widgets are
 * therefore the source of truth, and whoever fills them from code must block their signals or
 * start a save. Timer1Timer goes the other way once, loading border settings from the ini with
 * signals blocked.
 */
#include "screen/tframeact.h"
#include "ui_tframeact.h"

#include "link/fieldranges.h"
#include "model/openproject.h"
#include "model/layoutcheck.h"
#include "model/projectfile.h"
#include "model/selectiondisplay.h"
#include "model/ttreevform.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/updown.h"
#include "screen/programframe.h"
#include "screen/tshowform.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <list>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

TFrameAct::TFrameAct(QWidget *parent) : QFrame(parent), Timer1(new QTimer(this)), ui(std::make_unique<Ui::TFrameAct>())
{
    ui->setupUi(this);
    setObjectName(u"FrameAct1"_s);

    // Dates as the short date and times in the 24-hour form, whatever the machine's locale.
    for (QDateEdit *date : {ui->DateTimePicker1, ui->DateTimePicker3}) {
        date->setDisplayFormat(u"yyyy-M-d"_s);
        date->setCalendarPopup(true);
    }
    for (QTimeEdit *time : {ui->DateTimePicker2, ui->DateTimePicker4})
        time->setDisplayFormat(u"H:mm:ss"_s);

    // A new schedule starts today, now, and ends an hour later; when that would pass midnight
    // the end time is now as well.
    const QDateTime now = QDateTime::currentDateTime();
    // Rebuilt from hour, minute and second to drop the milliseconds.
    const QTime start = QTime(now.time().hour(), now.time().minute(), now.time().second());
    ui->DateTimePicker1->setDate(now.date());
    ui->DateTimePicker3->setDate(now.date());
    ui->DateTimePicker2->setTime(start);
    // 22:30:15 gives an end of 23:30:15. At 23:10:00 the next hour would be 24, so the end stays
    // 23:10:00 and does not wrap to 00:10:00, before the start.
    ui->DateTimePicker4->setTime(start.hour() + 1 < 24 ? start.addSecs(3600) : start);

    // The play length goes to the card as typed: digits only, held to what the card's field takes
    // (shown so once the edit is left).
    ui->EditFixLen->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), ui->EditFixLen));
    ui->EditFixLen->installEventFilter(this);
    NumericHold::install(ui->EditFixLen, int(FieldRanges::PlayLength.min), int(FieldRanges::PlayLength.max));

    // Connected only after the initial dates and times are set, so filling them above saves
    // nothing.
    const auto save = [this] { guarded(this, [this] { EdtNameChange(); }); };
    connect(ui->EdtName, &QLineEdit::textChanged, this, save);
    connect(ui->EditFixLen, &QLineEdit::textChanged, this, save);
    for (QDateTimeEdit *picker :
         {static_cast<QDateTimeEdit *>(ui->DateTimePicker1), static_cast<QDateTimeEdit *>(ui->DateTimePicker2),
          static_cast<QDateTimeEdit *>(ui->DateTimePicker3), static_cast<QDateTimeEdit *>(ui->DateTimePicker4)})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, save);
    connect(ui->cb_bian, &QComboBox::currentIndexChanged, this, save);
    connect(ui->cb_su, &QComboBox::currentIndexChanged, this, save);
    // Radio buttons save when they become checked, check boxes on every change, also from code.
    for (QRadioButton *radio : {ui->RadFixLen, ui->RadFixTime})
        connect(radio, &QRadioButton::toggled, this, [save](bool checked) {
            // A switch turns one button off and the other on; reacting only to the checked one
            // gives a single save per switch.
            if (checked)
                save();
        });
    for (QCheckBox *box : {ui->CheckBCompareDate, ui->CheckBWeek1, ui->CheckBWeek2, ui->CheckBWeek3, ui->CheckBWeek4,
                           ui->CheckBWeek5, ui->CheckBWeek6, ui->CheckBWeek7, ui->CheckBox1})
        connect(box, &QCheckBox::toggled, this, save);
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { guarded(this, [this] { ComboBox1Change(); }); });

    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(LinkTiming::instance().scaled(100));
    connect(Timer1, &QTimer::timeout, this, &TFrameAct::Timer1Timer);
    // The load runs from the event loop, after the constructor has returned.
    Timer1->start();
}

// The reference is valid only as long as the frame lives. Changing a control through it fires the
// save handler unless that control's signals are blocked.
const Ui::TFrameAct &TFrameAct::controls() const
{
    return *ui;
}

// Defined here, where Ui::TFrameAct is a complete type, because the unique_ptr needs that to
// delete it.
TFrameAct::~TFrameAct() = default;

void TFrameAct::ComboBox1Change()
{
    EdtNameChange();
}

void TFrameAct::EdtNameChange()
{
    if (!TreeVForm || !openProject().ProjectIni)
        return;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    // Level 1 is a program node; with another node selected the controls describe no program, so
    // nothing may be written.
    if (TTreeVForm::levelOf(node) != 1)
        return;
    IniFile &ini = *openProject().ProjectIni;
    if (!ui->CheckBox1->isChecked() && ShowForm)
        for (QLabel *strip : {ShowForm->Image1, ShowForm->Image3, ShowForm->Image4, ShowForm->Image5})
            strip->hide();
    int s = 0, p = 0;
    TTreeVForm::numbersOf(node, &s, &p, nullptr);
    const QString act = ActSection(s, p);
    {
        // Renaming the node would make the tree emit its change signal; blocking it keeps the
        // tree's listeners out of this save.
        const QSignalBlocker hold(TreeVForm->TreeView1);
        node->setText(0, ui->EdtName->text());
    }

    const QList<QWidget *> schedule = {
        ui->GroupFixTime,    ui->LabBegin,        ui->LabEnd,      ui->DateTimePicker1, ui->DateTimePicker2,
        ui->DateTimePicker3, ui->DateTimePicker4, ui->CheckBWeek1, ui->CheckBWeek2,     ui->CheckBWeek3,
        ui->CheckBWeek4,     ui->CheckBWeek5,     ui->CheckBWeek6, ui->CheckBWeek7,     ui->CheckBCompareDate};
    ProgramFrame::State st;
    st.name = ui->EdtName->text();
    st.fixedLength = ui->RadFixLen->isChecked();
    // Fixed length wins, so at most one of the two flags is ever set.
    st.onSchedule = !st.fixedLength && ui->RadFixTime->isChecked();
    // In this mode the dates, times, week days and compareDate in st keep their defaults.
    if (st.fixedLength) {
        for (QWidget *w : schedule)
            w->setEnabled(false);
        ui->EditFixLen->setEnabled(true);
        ui->Label4->setEnabled(true);
        st.fixLength = ui->EditFixLen->text();
    } else if (st.onSchedule) {
        for (QWidget *w : schedule)
            w->setEnabled(true);
        // Must follow the loop above, which enables all the schedule widgets: the four pickers are
        // then usable only while the date range is checked.
        for (QWidget *w : std::initializer_list<QWidget *>{ui->DateTimePicker1, ui->DateTimePicker2,
                                                           ui->DateTimePicker3, ui->DateTimePicker4})
            w->setEnabled(ui->CheckBCompareDate->isChecked());
        ui->EditFixLen->setEnabled(false);
        ui->Label4->setEnabled(false);
        st.date1 = ui->DateTimePicker1->date();
        st.time1 = ui->DateTimePicker2->time();
        st.date2 = ui->DateTimePicker3->date();
        st.time2 = ui->DateTimePicker4->time();
        const QCheckBox *days[] = {ui->CheckBWeek1, ui->CheckBWeek2, ui->CheckBWeek3, ui->CheckBWeek4,
                                   ui->CheckBWeek5, ui->CheckBWeek6, ui->CheckBWeek7};
        // Index 0 is CheckBWeek1, the Monday of State::week, and index 6 is Sunday.
        for (int d = 0; d < 7; ++d)
            st.week[size_t(d)] = days[d]->isChecked();
        st.compareDate = ui->CheckBCompareDate->isChecked();
    }

    st.borderShown = ui->CheckBox1->isChecked();
    if (st.borderShown && ShowForm) {
        ShowForm->ShowBorder(ui->cb_bian->currentIndex());
        // Read before store runs at the end, so this is the height from before the current change.
        // ShowBorder comes first because the thickness below is taken from the strip it has just
        // updated.
        ShowForm->StoredBorderHeight = borderExtent(ini, act, ProjectKeys::LsHeigth);
        const int thickness = ShowForm->Image1->height();
        // Only a thicker border with an area on it squeezes the areas, so switching the border
        // off and on again does not shrink them a second time.
        if (thickness > ShowForm->StoredBorderHeight) {
            // With 4 stored and a new thickness of 8 the areas are checked; saving again with 8
            // stored compares 8 with 8 and leaves them alone.
            const QString scr = ScrSection(s);
            const int w = screenExtent(ini, s, ProjectKeys::ScrWidth, 512);
            const int h = screenExtent(ini, s, ProjectKeys::ScrHeigth, 128);
            const int b = ShowForm->Image2->height();
            if (ProgramFrame::areaOnBorder(ini, s, p, b, w, h))
                LayoutCheck::fitAreasToBorder(ini, b, act, scr);
        }
        for (QWidget *w : {ui->cb_bian, ui->cb_su, ui->ComboBox1})
            w->setEnabled(true);
        st.pattern = ui->cb_bian->currentIndex();
        st.speed = ui->cb_su->currentIndex();
        st.direction = ui->ComboBox1->currentIndex();
        st.patternWidth = ShowForm->Image2->width();
        st.patternHeight = ShowForm->Image2->height();
        st.patternPath = ShowForm->BorderImagePath;
    } else {
        for (QWidget *w : {ui->cb_bian, ui->ComboBox1, ui->cb_su})
            w->setEnabled(false);
    }
    ProgramFrame::store(ini, act, st);
}

void TFrameAct::Timer1Timer()
{
    // Stopping first makes the timer fire once, even when one of the returns below is taken.
    Timer1->stop();
    if (!TreeVForm || !openProject().ProjectIni)
        return;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (TTreeVForm::levelOf(node) != 1)
        return;
    const IniFile &ini = *openProject().ProjectIni;
    int s = 0, p = 0;
    TTreeVForm::numbersOf(node, &s, &p, nullptr);
    const QString act = ActSection(s, p);
    // Filled with the handlers held off: loading stores nothing.
    std::list<QSignalBlocker> hold;
    // findChildren also reaches nested widgets. The blockers live in the list and release together
    // when the function ends, so the list must outlast the setters below.
    for (QWidget *w : findChildren<QWidget *>())
        hold.emplace_back(w);
    if (ini.readInteger(act, ProjectKeys::Display, 1) == 1) {
        // The stored play number is not the list index, so it is translated first; the speed is
        // used as an index directly.
        ui->cb_bian->setCurrentIndex(SelectionDisplay::patternIndexOfPlay(ini.readInteger(act, ProjectKeys::Play, 0)));
        ui->cb_su->setCurrentIndex(ini.readInteger(act, ProjectKeys::Speed, 0));
        ui->CheckBox1->setChecked(true);
    } else {
        ui->cb_bian->setEnabled(false);
        ui->cb_su->setEnabled(false);
    }
}

bool TFrameAct::eventFilter(QObject *watched, QEvent *event)
{
    // Checked on release, when the key press has already changed the text. Deleting the 5 of "5"
    // first saves an empty length; the release then sets "0", whose textChanged saves again.
    if (watched == ui->EditFixLen && event->type() == QEvent::KeyRelease && ui->EditFixLen->text().isEmpty())
        ui->EditFixLen->setText(u"0"_s);
    // The event is passed on, so the edit still handles the key itself.
    return QFrame::eventFilter(watched, event);
}
