/*
 * Binds the countdown area's controls to its keys through one struct, CountdownFrame. A user edit
 * runs CombFontNameChange, which snapshots the controls with values(), stores them and draws from
 * the settings the store hands back. Loading goes the other way, from the ini through the struct
 * to apply(). Both directions raise m_loading while they set controls, so that programmatic
 * changes do not come back as edits.
 */
#include "areas/clock/tframecountdown.h"
#include "ui_tframecountdown.h"

#include "model/openproject.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockframeui.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/updown.h"

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrameUi;

TFrameCountdown::TFrameCountdown(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameCountdown>())
{
    ui->setupUi(this);
    setObjectName(u"FrameCountdown1"_s);
    fillFontNames(ui->CombFontName);
    fillFontNames(ui->CombCountTimeName);
    fillSizes(ui->CombFontSize);
    fillSizes(ui->CombCountTimeSize);
    fillColors(ui->CombCountTimeColor);
    fillColors(ui->CombTextColor);
    // The formats only hide half of each value: both pickers carry a full date and time, which
    // matters when values() reads them.
    ui->DateTimePicker1->setDisplayFormat(u"yyyy-M-d"_s);
    ui->DateTimePicker2->setDisplayFormat(u"H:mm:ss"_s);
    ui->DateTimePicker1->setDateTime(QDateTime::currentDateTime());
    ui->DateTimePicker2->setDateTime(QDateTime::currentDateTime());
    // Bound last, so the fills and start values above store nothing. The address of m_loading is
    // passed rather than its value, because the flag changes later, around each programmatic
    // update.
    bindChanges(
        this, [this] { CombFontNameChange(); }, &m_loading);
    filterNumberKeys({ui->EditTimeX, ui->EditTimeY, ui->EditTextX, ui->EditTextY});
}

TFrameCountdown::~TFrameCountdown() = default;

// Copies the controls without checking them. Positions stay as entered, and a bad number shows up
// only in countdownSettings or storeCountdownFrame, so callers must look at their result. A field
// added here needs its counterpart in apply().
ClockFrames::CountdownFrame TFrameCountdown::values() const
{
    ClockFrames::CountdownFrame f;
    f.targetDate = ui->DateTimePicker1->dateTime();
    f.targetTime = ui->DateTimePicker2->dateTime();
    f.days = ui->CheckBDay->isChecked();
    f.hours = ui->CheckBHour->isChecked();
    f.minutes = ui->CheckBMin->isChecked();
    f.seconds = ui->CheckBSecond->isChecked();
    f.countX = NumericHold::text(ui->EditTimeX);
    f.countY = NumericHold::text(ui->EditTimeY);
    f.countSize = ui->CombCountTimeSize->currentText();
    f.countFont = ui->CombCountTimeName->currentText();
    f.countBold = ui->TolCountTimeBold->isChecked();
    f.countItalic = ui->TolCountTimeItalic->isChecked();
    f.countUnderline = ui->TolCountTimeUnder->isChecked();
    f.countColor = ui->CombCountTimeColor->currentIndex();
    f.fixedText = ui->CountdownEdit->text();
    f.textX = NumericHold::text(ui->EditTextX);
    f.textY = NumericHold::text(ui->EditTextY);
    f.textSize = ui->CombFontSize->currentText();
    f.textFont = ui->CombFontName->currentText();
    f.textBold = ui->TolFontBold->isChecked();
    f.textItalic = ui->TolFontItalic->isChecked();
    f.textUnderline = ui->TolFontUnder->isChecked();
    f.textColor = ui->CombTextColor->currentIndex();
    return f;
}

void TFrameCountdown::apply(const ClockFrames::CountdownFrame &f)
{
    // Raised over the whole block: otherwise the first setter would store a mix of the new area's
    // text and the old area's remaining values.
    m_loading = true;
    ui->CountdownEdit->setText(f.fixedText);
    ui->DateTimePicker1->setDateTime(f.targetDate);
    ui->DateTimePicker2->setDateTime(f.targetTime);
    selectText(ui->CombFontName, f.textFont);
    selectText(ui->CombFontSize, f.textSize);
    selectIndex(ui->CombTextColor, f.textColor);
    // The edits are addressed by object name, so renaming one in the form compiles but breaks this
    // call.
    setEditUpDown(this, u"EditTextX"_s, f.textX);
    setEditUpDown(this, u"EditTextY"_s, f.textY);
    ui->TolFontBold->setChecked(f.textBold);
    ui->TolFontItalic->setChecked(f.textItalic);
    ui->TolFontUnder->setChecked(f.textUnderline);
    selectText(ui->CombCountTimeName, f.countFont);
    selectText(ui->CombCountTimeSize, f.countSize);
    selectIndex(ui->CombCountTimeColor, f.countColor);
    setEditUpDown(this, u"EditTimeX"_s, f.countX);
    setEditUpDown(this, u"EditTimeY"_s, f.countY);
    ui->TolCountTimeBold->setChecked(f.countBold);
    ui->TolCountTimeItalic->setChecked(f.countItalic);
    ui->TolCountTimeUnder->setChecked(f.countUnderline);
    ui->CheckBDay->setChecked(f.days);
    ui->CheckBHour->setChecked(f.hours);
    ui->CheckBMin->setChecked(f.minutes);
    ui->CheckBSecond->setChecked(f.seconds);
    m_loading = false;
}

void TFrameCountdown::LoadCountdownArea(const QString &section)
{
    if (!openProject().ProjectIni)
        return;
    // Starts from the current controls, so any field the loader leaves alone keeps what is shown
    // now and apply() sets it back unchanged.
    ClockFrames::CountdownFrame f = values();
    ClockFrames::loadCountdownFrame(*openProject().ProjectIni, section, QDateTime::currentDateTime(), f);
    apply(f);
}

void TFrameCountdown::DrawCountdownArea(const QString &section)
{
    // With a number that cannot be used the area keeps its previous picture, and no message
    // appears; only the change handler reports bad numbers.
    bool ok = true;
    const CountdownAreaSettings s = ClockFrames::countdownSettings(values(), &ok);
    if (ok)
        ClockAreaImages::drawCountdown(section, s);
}

void TFrameCountdown::CombFontNameChange()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    // A named copy, because the store works on it and the pickers are set from it afterwards.
    ClockFrames::CountdownFrame f = values();
    CountdownAreaSettings draw;
    ClockFrames::StoreResult r;
    // On failure the handler stops before touching the pickers or the picture.
    if (!guarded(this, [&] { r = ClockFrames::storeCountdownFrame(*openProject().ProjectIni, section, f, &draw); }))
        return;
    // Both pickers now hold the same full date and time.
    m_loading = true;
    // With 2024-5-1 in the date picker and 18:30:00 in the time picker, both end up at 2024-5-1
    // 18:30:00. The raised flag keeps these two calls from starting another store.
    ui->DateTimePicker1->setDateTime(f.targetDate);
    ui->DateTimePicker2->setDateTime(f.targetTime);
    m_loading = false;
    // Tested after the pickers are updated, so they agree even when another field holds a bad
    // number. The message then replaces the redraw.
    if (!r.ok) {
        showBadNumber(this, r.badNumber);
        return;
    }
    // Draws from the settings filled by the store, so the picture matches what was stored without
    // reading the controls again.
    ClockAreaImages::drawCountdown(section, draw);
}
