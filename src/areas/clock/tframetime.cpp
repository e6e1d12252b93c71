/*
 * Links the time area's controls with its stored keys and its picture. Loading reads a section's
 * keys into a TimeFrame and applies that to the controls. A change by the user goes the other way:
 * the controls are gathered into a TimeFrame, stored, and the area is drawn from the settings the
 * store filled in. Both directions share m_loading, which must be true while code sets the
 * controls, or their signals would store a half-filled frame. Storing goes to the area selected at
 * that moment, so the frame must show that area when a control changes.
 */
#include "areas/clock/tframetime.h"
#include "ui_tframetime.h"

#include "model/openproject.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockframeui.h"
#include "areas/clock/clockhooks.h"
#include "areas/clock/clockkeys.h"
#include "areas/clock/clocktime.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/updown.h"
#include "screen/areaimage.h"

#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrameUi;

TFrameTime::TFrameTime(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameTime>())
{
    ui->setupUi(this);
    setObjectName(u"FrameTime1"_s);

    // The lists are filled and given their start entries before any signal is connected, so none
    // of this stores anything.
    fillFontNames(ui->CombTextFontName);
    fillSizes(ui->CombTextFontSize);
    for (QComboBox *box : {ui->CombTextFontColor, ui->CombYMDColor, ui->CombWeekColor, ui->CombHMSColor})
        fillColors(box);
    ui->CombYMDType->addItems(ClockKeys::DateFormats);
    ui->CombYMDType->setCurrentIndex(2);
    ui->CombWeekType->addItems(ClockKeys::WeekFormats);
    ui->CombWeekType->setCurrentIndex(0);
    ui->CombHMSType->addItems(ClockKeys::TimeFormats);
    ui->CombHMSType->setCurrentIndex(1);
    // The list position is the value kept as diffSign: 0 for minus, 1 for plus.
    ui->CombDifferTime->addItems({u"  -"_s, u"  +"_s});
    ui->CombDifferTime->setCurrentIndex(0);

    // currentIndexChanged and textChanged also fire when code sets a control, so the flag is
    // tested at each signal.
    auto changed = [this] {
        if (!m_loading)
            CombTextFontNameChange();
    };
    for (QComboBox *box : {ui->CombTextFontName, ui->CombTextFontSize, ui->CombTextFontColor, ui->CombYMDColor,
                           ui->CombWeekType, ui->CombWeekColor, ui->CombHMSColor, ui->CombDifferTime})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    // DdChange and timeChang: the chosen pattern goes into its hidden edit, whose change stores.
    connect(ui->CombYMDType, &QComboBox::currentIndexChanged, this, [this, changed] {
        if (!m_loading)
            ui->Time_dataedit->setText(ui->CombYMDType->currentText());
        // Needed although the edit's own change stores: setText emits nothing when the edit
        // already holds this pattern. When the pattern differs, the area is stored twice.
        changed();
    });
    connect(ui->CombHMSType, &QComboBox::currentIndexChanged, this, [this, changed] {
        if (!m_loading)
            ui->Time_timeedit->setText(ui->CombHMSType->currentText());
        changed();
    });
    for (QLineEdit *e : {ui->EditTextX, ui->EditTextY, ui->TimeEdit, ui->EditHour, ui->EditMin, ui->EditSec,
                         ui->Time_dataedit, ui->Time_timeedit, ui->Edit1})
        connect(e, &QLineEdit::textChanged, this, changed);
    // clicked comes from the user's click and not from setChecked, so setting these buttons in
    // code starts no store. The list's type is spelled out because the buttons are of different
    // classes.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             ui->TolTextBold, ui->TolTextItalic, ui->TolTextUnder, ui->ToolButton1, ui->ToolButton2, ui->ToolButton3,
             ui->CheckBox1, ui->CheckBox2, ui->CheckBWeek, ui->Time_Check, ui->RadioButton1, ui->RadioButton2})
        connect(b, &QAbstractButton::clicked, this, changed);
    attachUpDowns(this);
    ui->EditTextX->installEventFilter(this);
    ui->EditTextY->installEventFilter(this);
    // The fixed text's y is placed by the layout (the spacing and the alignment), not typed: its
    // edit holds the loaded value out of sight and out of the Tab chain.
    ui->LabTextY->hide();
    ui->TextYBox->hide();
    ui->EditTextY->setFocusPolicy(Qt::NoFocus);
    // The clock-family hooks of the screen and the preview call the frames, which exist from now on.
    ClockHooks::install();
}

TFrameTime::~TFrameTime() = default;

bool TFrameTime::eventFilter(QObject *watched, QEvent *event)
{
    // EditTextXKeyPress: digits, "%", "'", "." and the control keys pass.
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Arrow keys carry no text and Backspace carries an unprintable character, so both get
        // through. Returning true swallows the key before the edit sees it.
        if (!text.isEmpty() && text.at(0).isPrint() && !ClockFrames::correctionKeyPasses(text.at(0)))
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

const Ui::TFrameTime &TFrameTime::controls() const
{
    return *ui;
}

// Takes a snapshot of the controls without checking it: numbers stay text here, and one that can't
// be used is reported by the store. List choices are positions, -1 when nothing is selected.
ClockFrames::TimeFrame TFrameTime::values() const
{
    ClockFrames::TimeFrame f;
    f.singleLine = ui->RadioButton1->isChecked();
    f.multiLine = ui->RadioButton2->isChecked();
    f.spacing = NumericHold::text(ui->EditTextX);
    f.textY = NumericHold::text(ui->EditTextY);
    f.fontName = ui->CombTextFontName->currentText();
    f.fontSize = ui->CombTextFontSize->currentText();
    f.bold = ui->TolTextBold->isChecked();
    f.italic = ui->TolTextItalic->isChecked();
    f.underline = ui->TolTextUnder->isChecked();
    // The button numbers don't follow the screen order: 2 is left, 1 is centre and 3 is right.
    f.alignLeft = ui->ToolButton2->isChecked();
    f.alignCentre = ui->ToolButton1->isChecked();
    f.alignRight = ui->ToolButton3->isChecked();
    f.swap = ui->CheckBox1->isChecked();
    f.fixedText = ui->TimeEdit->text();
    f.textColor = ui->CombTextFontColor->currentIndex();
    f.dateShown = ui->CheckBox2->isChecked();
    f.dateFormat = ui->CombYMDType->currentIndex();
    f.dateColor = ui->CombYMDColor->currentIndex();
    f.datePattern = ui->Time_dataedit->text();
    f.weekShown = ui->CheckBWeek->isChecked();
    f.weekFormat = ui->CombWeekType->currentIndex();
    f.weekColor = ui->CombWeekColor->currentIndex();
    f.timeShown = ui->Time_Check->isChecked();
    f.timeFormat = ui->CombHMSType->currentIndex();
    f.timeColor = ui->CombHMSColor->currentIndex();
    f.timePattern = ui->Time_timeedit->text();
    f.diffSign = ui->CombDifferTime->currentIndex();
    f.diffHours = NumericHold::text(ui->EditHour);
    f.diffMinutes = NumericHold::text(ui->EditMin);
    f.diffSeconds = NumericHold::text(ui->EditSec);
    return f;
}

void TFrameTime::apply(const ClockFrames::TimeFrame &f)
{
    // Stays set until the last control is filled; an early return in between would leave the frame
    // deaf to the user's changes.
    m_loading = true;
    ui->TimeEdit->setText(f.fixedText);
    selectText(ui->CombTextFontName, f.fontName);
    selectText(ui->CombTextFontSize, f.fontSize);
    selectIndex(ui->CombTextFontColor, f.textColor);
    ui->EditTextX->setText(f.spacing);
    ui->EditTextY->setText(f.textY);
    ui->TolTextBold->setChecked(f.bold);
    ui->TolTextItalic->setChecked(f.italic);
    ui->TolTextUnder->setChecked(f.underline);
    ui->ToolButton2->setChecked(f.alignLeft);
    ui->ToolButton1->setChecked(f.alignCentre);
    ui->ToolButton3->setChecked(f.alignRight);
    selectIndex(ui->CombYMDColor, f.dateColor);
    selectIndex(ui->CombYMDType, f.dateFormat);
    // The stored pattern is set on its own because the format list's handler copies nothing while
    // loading. A pattern that differs from the list entry thus survives.
    ui->Time_dataedit->setText(f.datePattern);
    selectIndex(ui->CombWeekColor, f.weekColor);
    ui->CheckBWeek->setChecked(f.weekShown);
    selectIndex(ui->CombWeekType, f.weekFormat);
    ui->CheckBox2->setChecked(f.dateShown);
    ui->Time_Check->setChecked(f.timeShown);
    // Radio buttons exclude each other: the stored mode, single-line when neither is stored.
    ui->RadioButton2->setChecked(f.multiLine);
    // Set last, so single-line wins when both modes are stored.
    ui->RadioButton1->setChecked(f.singleLine || !f.multiLine);
    selectIndex(ui->CombHMSColor, f.timeColor);
    selectIndex(ui->CombHMSType, f.timeFormat);
    ui->Time_timeedit->setText(f.timePattern);
    selectIndex(ui->CombDifferTime, f.diffSign);
    ui->EditHour->setText(f.diffHours);
    ui->EditMin->setText(f.diffMinutes);
    ui->EditSec->setText(f.diffSeconds);
    ui->CheckBox1->setChecked(f.swap);
    m_loading = false;
}

void TFrameTime::LoadTimeArea(const QString &section)
{
    if (!openProject().ProjectIni)
        return;
    // Starting from the controls' present values means that a field the load leaves untouched
    // keeps what is shown.
    ClockFrames::TimeFrame f = values();
    ClockFrames::loadTimeFrame(*openProject().ProjectIni, section, f);
    apply(f);
}

void TFrameTime::DrawTimeArea(const QString &section)
{
    ClockAreaImages::drawFromKeys(6, section);
}

// Reads the controls, stores them and redraws, in that order. With no selected area or no open
// project it does nothing.
void TFrameTime::CombTextFontNameChange()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    ClockFrames::TimeFrame f = values();
    TimeAreaSettings draw;
    ClockFrames::StoreResult r;
    const FontMetricsProvider metrics;
    // Today's weekday goes into the store, so the layout saved depends on the day of the change.
    const int weekday = ClockTime::weekdayOf(QDate::currentDate());
    if (!guarded(this,
                 [&] { r = ClockFrames::storeTimeFrame(*openProject().ProjectIni, section, f, metrics, weekday, &draw); }))
        return;
    // A number that can't be used is shown to the user and the picture stays as it was.
    if (!r.ok) {
        showBadNumber(this, r.badNumber);
        return;
    }
    // The alignment as the store left it in f goes back to the buttons, so that they agree with
    // the layout just made.
    m_loading = true;
    ui->ToolButton2->setChecked(f.alignLeft);
    ui->ToolButton1->setChecked(f.alignCentre);
    ui->ToolButton3->setChecked(f.alignRight);
    m_loading = false;
    // Uses the settings filled by the store above, so the keys needn't be read again.
    ClockAreaImages::drawTime(section, draw);
    // The area may have no image, hence the test. The colour is cyan; the value in the note has
    // its bytes in blue, green, red order.
    if (AreaImage *image = ClockAreaImages::areaImage(section))
        image->drawFrame(QColor(0, 255, 255)); // 0xFFFF00
}
