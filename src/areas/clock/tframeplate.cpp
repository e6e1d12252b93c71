/*
 * Keeps the clock dial's controls, its keys and its picture in step by way of the PlateFrame
 * struct. Every bound control leads to CombNumColorChange, which reads all the controls, stores
 * them, shows the clamped time difference and draws the dial. LoadPlateArea runs the other way and
 * ends in apply(), while DrawPlateArea only draws from what the controls show. m_loading marks the
 * stretches where code, not the user, changes the controls.
 */
#include "areas/clock/tframeplate.h"
#include "ui_tframeplate.h"

#include "model/openproject.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockframeui.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/updown.h"

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrameUi;

TFramePlate::TFramePlate(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFramePlate>())
{
    ui->setupUi(this);
    setObjectName(u"FramePlate1"_s);
    for (QComboBox *box : {ui->CombNumColor, ui->CombFenColor, ui->CombAllNumColor, ui->CombHourHandColor,
                           ui->CombMinHandColor, ui->CombSecHandColor, ui->CombFontColor})
        fillColors(box);
    // The minute marks start on the second colour of the list. It is set before bindChanges, so it
    // does not count as an edit.
    ui->CombFenColor->setCurrentIndex(1);
    fillFontNames(ui->CombFontName);
    fillSizes(ui->CombFontSize);
    // The index is the sign: 0 is minus and 1 is plus, so the order of the two entries must stay.
    ui->ComboBDifferTime->addItems({u" -"_s, u" +"_s});
    ui->ComboBDifferTime->setCurrentIndex(0);
    // The three sizes change only through their arrows.
    for (QLineEdit *e : {ui->EditAllNumRad, ui->EditHourhandRad, ui->EditMinHandRad})
        e->setReadOnly(true);
    // Bound after all the lists and start values are in place. It gets the address of m_loading,
    // so each change sees the flag as it is at that moment.
    bindChanges(
        this, [this] { CombNumColorChange(); }, &m_loading);
    filterNumberKeys({ui->EditAllNumRad, ui->EditHourhandRad, ui->EditMinHandRad, ui->EditX, ui->EditY, ui->EditHour,
                      ui->EditMin, ui->EditSec});
}

TFramePlate::~TFramePlate() = default;

// Takes the controls as they are, including numbers that may not be usable; plateSettings and
// storePlateFrame report those through their ok results. Colours are list indexes, so the order of
// the colour list is part of the stored meaning.
ClockFrames::PlateFrame TFramePlate::values() const
{
    ClockFrames::PlateFrame f;
    f.showNumerals = ui->CheckBNum->isChecked();
    f.numeralColor = ui->CombNumColor->currentIndex();
    f.showMinuteMarks = ui->CheckBFen->isChecked();
    f.minuteMarkColor = ui->CombFenColor->currentIndex();
    f.hourMarkSize = NumericHold::text(ui->EditAllNumRad);
    f.hourMarkColor = ui->CombAllNumColor->currentIndex();
    f.hourHandWidth = NumericHold::text(ui->EditHourhandRad);
    f.hourHandColor = ui->CombHourHandColor->currentIndex();
    f.minuteHandWidth = NumericHold::text(ui->EditMinHandRad);
    f.minuteHandColor = ui->CombMinHandColor->currentIndex();
    f.secondHandColor = ui->CombSecHandColor->currentIndex();
    f.text = ui->EditText->text();
    f.bold = ui->TolPlateBold->isChecked();
    f.italic = ui->TolPlateItalic->isChecked();
    f.underline = ui->TolPlateUnder->isChecked();
    f.x = NumericHold::text(ui->EditX);
    f.y = NumericHold::text(ui->EditY);
    f.fontColor = ui->CombFontColor->currentIndex();
    f.fontSize = ui->CombFontSize->currentText();
    f.fontName = ui->CombFontName->currentText();
    // Sign and amount are separate: index 0 with 2, 15 and 0 means minus 2:15:00.
    f.diffSign = ui->ComboBDifferTime->currentIndex();
    f.diffHours = NumericHold::text(ui->EditHour);
    f.diffMinutes = NumericHold::text(ui->EditMin);
    f.diffSeconds = NumericHold::text(ui->EditSec);
    return f;
}

void TFramePlate::apply(const ClockFrames::PlateFrame &f)
{
    // Without the flag, the first control changed would store the new area's sign along with the
    // previous area's hands, marks and text.
    m_loading = true;
    selectIndex(ui->ComboBDifferTime, f.diffSign);
    setEditUpDown(this, u"EditHour"_s, f.diffHours);
    setEditUpDown(this, u"EditMin"_s, f.diffMinutes);
    setEditUpDown(this, u"EditSec"_s, f.diffSeconds);
    ui->EditText->setText(f.text);
    selectText(ui->CombFontSize, f.fontSize);
    selectText(ui->CombFontName, f.fontName);
    selectIndex(ui->CombFontColor, f.fontColor);
    ui->TolPlateBold->setChecked(f.bold);
    ui->TolPlateItalic->setChecked(f.italic);
    ui->TolPlateUnder->setChecked(f.underline);
    setEditUpDown(this, u"EditX"_s, f.x);
    setEditUpDown(this, u"EditY"_s, f.y);
    selectIndex(ui->CombNumColor, f.numeralColor);
    selectIndex(ui->CombFenColor, f.minuteMarkColor);
    selectIndex(ui->CombAllNumColor, f.hourMarkColor);
    selectIndex(ui->CombHourHandColor, f.hourHandColor);
    selectIndex(ui->CombMinHandColor, f.minuteHandColor);
    selectIndex(ui->CombSecHandColor, f.secondHandColor);
    // Read-only edits still accept values set by code, so loading works for the three sizes too.
    // The edits are found by these names, which must match the form.
    setEditUpDown(this, u"EditAllNumRad"_s, f.hourMarkSize);
    setEditUpDown(this, u"EditHourhandRad"_s, f.hourHandWidth);
    setEditUpDown(this, u"EditMinHandRad"_s, f.minuteHandWidth);
    ui->CheckBNum->setChecked(f.showNumerals);
    ui->CheckBFen->setChecked(f.showMinuteMarks);
    m_loading = false;
}

void TFramePlate::LoadPlateArea(const QString &section)
{
    if (!openProject().ProjectIni)
        return;
    // Begins with the shown values, so a field the loader leaves untouched goes back to its
    // control unchanged.
    ClockFrames::PlateFrame f = values();
    ClockFrames::loadPlateFrame(*openProject().ProjectIni, section, f);
    apply(f);
}

void TFramePlate::DrawPlateArea(const QString &section)
{
    // If any number cannot be used, nothing is drawn and the last picture stays. No message
    // appears on this path, unlike in the change handler.
    bool ok = true;
    const PlateAreaSettings s = ClockFrames::plateSettings(values(), &ok);
    if (ok)
        ClockAreaImages::drawPlate(section, s);
}

void TFramePlate::CombNumColorChange()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    // Must be a named copy: the store clamps the difference inside it, and the edits are refilled
    // from it below.
    ClockFrames::PlateFrame f = values();
    PlateAreaSettings draw;
    ClockFrames::StoreResult r;
    // If the store fails, f and draw may be incomplete, so neither the edits nor the dial are
    // touched.
    if (!guarded(this, [&] { r = ClockFrames::storePlateFrame(*openProject().ProjectIni, section, f, &draw); }))
        return;
    // The clamped difference shows in the edits (the keys hold it already).
    m_loading = true;
    // Each setText that changes the text emits a signal. Without the flag, a clamped hour would
    // start a second store while the minutes and seconds still held their old text.
    ui->EditHour->setText(f.diffHours);
    ui->EditMin->setText(f.diffMinutes);
    ui->EditSec->setText(f.diffSeconds);
    m_loading = false;
    // Checked after the edits are refilled, so the clamped difference appears even when some other
    // number is bad. In that case the message is shown and the dial is not redrawn.
    if (!r.ok) {
        showBadNumber(this, r.badNumber);
        return;
    }
    // Uses the settings the store produced, so the dial shows the clamped difference and not the
    // one typed.
    ClockAreaImages::drawPlate(section, draw);
}
