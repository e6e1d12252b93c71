/*
 * Moves the lunar area's settings between controls, the LunarFrame struct and the project's ini.
 * Its four parts have the same kinds of controls, so each is described once as a PartControls,
 * looked up by object name, and values() and apply() run one lambda over all four. A user edit
 * stores the whole frame and redraws from the settings the store returns. Loading fills the
 * controls under m_loading, so it triggers no store.
 */
#include "areas/clock/tframelunarcalendar.h"
#include "ui_tframelunarcalendar.h"

#include "model/openproject.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockframeui.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/updown.h"

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrameUi;

namespace {

// The controls of one part (tab).
struct PartControls {
    // Borrowed pointers to children of the frame. findChild gives null for an unknown name, so a
    // control renamed in the form fails at run time, not at compile time.
    QComboBox *name, *size, *color;
    // Names instead of pointers, because setEditUpDown takes a name; values() looks up the
    // QLineEdit by the same name.
    QString x, y;
    QToolButton *bold, *italic, *underline;
    // Null for a part without a box, so test it before use.
    QCheckBox *shown;
};

// The controls of a part by their names: font, size and colour lists, x and y edits, the
// style buttons' prefix and the shown box (none for the fixed text and the date line).
PartControls partControls(const QWidget *frame, const QString &name, const QString &size, const QString &color,
                          const QString &x, const QString &y, const QString &tools, const QString &shown)
{
    // The values must keep the member order of PartControls. Font, size and colour share one type,
    // so swapping them would still compile. The style names are built from the prefix: "TolText"
    // gives TolTextBold, TolTextItalic and TolTextUnder.
    return {frame->findChild<QComboBox *>(name),
            frame->findChild<QComboBox *>(size),
            frame->findChild<QComboBox *>(color),
            x,
            y,
            frame->findChild<QToolButton *>(tools + u"Bold"_s),
            frame->findChild<QToolButton *>(tools + u"Italic"_s),
            frame->findChild<QToolButton *>(tools + u"Under"_s),
            shown.isEmpty() ? nullptr : frame->findChild<QCheckBox *>(shown)};
}

PartControls textPart(const QWidget *f)
{
    return partControls(f, u"CombTextFontName"_s, u"CombTextFontSize"_s, u"CombTextFontColor"_s, u"EditTextX"_s,
                        u"EditTextY"_s, u"TolText"_s, QString());
}
PartControls datePart(const QWidget *f)
{
    return partControls(f, u"CombDateFontName"_s, u"CombDateFontSize"_s, u"CombDateColor"_s, u"EditDateX"_s,
                        u"EditDateY"_s, u"TolDate"_s, QString());
}
// The term part uses the controls named Festival, and festivalPart the ones named JieQ, so go by
// these functions and not by the control names. CombFestivalX and CombFestivalY are line edits in
// spite of their prefix.
PartControls termPart(const QWidget *f)
{
    return partControls(f, u"CombFestivalFontName"_s, u"CombFestivalFontSize"_s, u"CombFestivalColor"_s,
                        u"CombFestivalX"_s, u"CombFestivalY"_s, u"TolFestival"_s, u"CheckBFestival"_s);
}
PartControls festivalPart(const QWidget *f)
{
    return partControls(f, u"CombJieQFontName"_s, u"CombJieQFontSize"_s, u"CombJieQColor"_s, u"EditJieQX"_s,
                        u"EditJieQY"_s, u"TolJieQ"_s, u"CheckBJieQ"_s);
}

} // namespace

TFrameLunarCalendar::TFrameLunarCalendar(QWidget *parent)
    : QFrame(parent), ui(std::make_unique<Ui::TFrameLunarCalendar>())
{
    ui->setupUi(this);
    setObjectName(u"FrameLunarCalendar1"_s);
    for (QComboBox *box : {ui->CombTextFontName, ui->CombDateFontName, ui->CombFestivalFontName, ui->CombJieQFontName})
        fillFontNames(box);
    for (QComboBox *box : {ui->CombTextFontSize, ui->CombDateFontSize, ui->CombFestivalFontSize, ui->CombJieQFontSize})
        fillSizes(box);
    for (QComboBox *box : {ui->CombTextFontColor, ui->CombDateColor, ui->CombFestivalColor, ui->CombJieQColor})
        fillColors(box);
    // The index serves as the sign: 0 is minus, 1 is plus. Reordering the entries would flip the
    // meaning of stored differences.
    ui->CombDifferTime->addItems({u"  -"_s, u"  +"_s});
    ui->CombDifferTime->setCurrentIndex(0);
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
    // Comes after the lists are filled, so that filling them does not count as an edit.
    bindChanges(
        this, [this] { CombTextFontNameChange(); }, &m_loading);
}

TFrameLunarCalendar::~TFrameLunarCalendar() = default;

ClockFrames::LunarFrame TFrameLunarCalendar::values() const
{
    // Reads one part; the write lambda in apply() is its mirror, and a new field has to go into
    // both.
    auto read = [this](const PartControls &c) {
        ClockFrames::LunarFramePart p;
        p.fontName = c.name->currentText();
        p.size = c.size->currentText();
        p.color = c.color->currentIndex();
        p.x = NumericHold::text(findChild<QLineEdit *>(c.x));
        p.y = NumericHold::text(findChild<QLineEdit *>(c.y));
        // The null test comes first, so the fixed text and the date line, which have no box, read
        // as not shown.
        p.shown = c.shown && c.shown->isChecked();
        p.bold = c.bold->isChecked();
        p.italic = c.italic->isChecked();
        p.underline = c.underline->isChecked();
        return p;
    };
    ClockFrames::LunarFrame f;
    f.fixedText = ui->TextEdit->text();
    f.text = read(textPart(this));
    f.year = ui->CheckBYear->isChecked();
    f.month = ui->CheckBMonth->isChecked();
    f.day = ui->CheckBDay->isChecked();
    f.hour = ui->CheckBHour->isChecked();
    f.date = read(datePart(this));
    f.term = read(termPart(this));
    f.festival = read(festivalPart(this));
    // The difference is kept as a sign index and three separate entries: index 1 with 1, 30 and 0
    // means plus 1:30:00.
    f.diffSign = ui->CombDifferTime->currentIndex();
    f.diffHours = NumericHold::text(ui->EditHour);
    f.diffMinutes = NumericHold::text(ui->EditMin);
    f.diffSeconds = NumericHold::text(ui->EditSec);
    return f;
}

void TFrameLunarCalendar::apply(const ClockFrames::LunarFrame &f)
{
    auto write = [this](const PartControls &c, const ClockFrames::LunarFramePart &p) {
        selectText(c.name, p.fontName);
        selectText(c.size, p.size);
        selectIndex(c.color, p.color);
        setEditUpDown(this, c.x, p.x);
        setEditUpDown(this, c.y, p.y);
        // Parts without a box drop the shown value.
        if (c.shown)
            c.shown->setChecked(p.shown);
        c.bold->setChecked(p.bold);
        c.italic->setChecked(p.italic);
        c.underline->setChecked(p.underline);
    };
    // Covers all four parts and the difference. Without it, the first changed control would store
    // the new fixed text with the old area's fonts and places.
    m_loading = true;
    ui->TextEdit->setText(f.fixedText);
    write(textPart(this), f.text);
    write(datePart(this), f.date);
    ui->CheckBYear->setChecked(f.year);
    ui->CheckBMonth->setChecked(f.month);
    ui->CheckBDay->setChecked(f.day);
    ui->CheckBHour->setChecked(f.hour);
    write(termPart(this), f.term);
    write(festivalPart(this), f.festival);
    selectIndex(ui->CombDifferTime, f.diffSign);
    setEditUpDown(this, u"EditHour"_s, f.diffHours);
    setEditUpDown(this, u"EditMin"_s, f.diffMinutes);
    setEditUpDown(this, u"EditSec"_s, f.diffSeconds);
    m_loading = false;
}

void TFrameLunarCalendar::LoadLunarArea(const QString &section)
{
    if (!openProject().ProjectIni)
        return;
    // Prefilled from the controls, so a field the loader does not set stays as it is shown.
    ClockFrames::LunarFrame f = values();
    ClockFrames::loadLunarFrame(*openProject().ProjectIni, section, f);
    apply(f);
}

void TFrameLunarCalendar::DrawLunarArea(const QString &section)
{
    // A bad number in the frame means no drawing at all, not just for its own part; the old
    // picture stays and no message is shown.
    bool ok = true;
    const LunarAreaSettings s = ClockFrames::lunarSettings(values(), &ok);
    if (ok)
        ClockAreaImages::drawLunar(section, s);
}

// The single handler for every bound control: whichever one changed, the whole frame is read and
// stored again.
void TFrameLunarCalendar::CombTextFontNameChange()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    LunarAreaSettings draw;
    ClockFrames::StoreResult r;
    // The snapshot is passed as a temporary, so nothing the store works out returns to the
    // controls; only the result and the drawing settings come back.
    if (!guarded(this, [&] { r = ClockFrames::storeLunarFrame(*openProject().ProjectIni, section, values(), &draw); }))
        return;
    // A bad number is reported and the picture stays as it was, since the drawing settings may not
    // be usable.
    if (!r.ok) {
        showBadNumber(this, r.badNumber);
        return;
    }
    ClockAreaImages::drawLunar(section, draw);
}
