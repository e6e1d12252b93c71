/*
 * Connects the widgets of one sensor frame with the project's stored section and the area's
 * picture. An edit by the user collects the widget values, stores them in the selected area's
 * section and redraws the picture from the settings that storing produced. Loading goes the other
 * way and raises a flag so that filling the widgets does not count as an edit. Drawing alone uses
 * the current widget values and stores nothing.
 */
#include "areas/clock/sensorframe.h"

#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockframeui.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/updown.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrameUi;

// The frame is the QObject parent, so this object is deleted with it. The widgets are found by
// name, and the frame must already contain them, as the pointers are used straight away.
SensorFrame::SensorFrame(QFrame *frame, SensorKind kind, const QString &editName, const QString &prefix,
                         const QString &toolPrefix, const QString &units, bool filterCorrections)
    : QObject(frame), m_frame(frame), m_kind(kind), m_filter(filterCorrections)
{
    auto combo = [frame](const QString &name) { return frame->findChild<QComboBox *>(name); };
    m_text = frame->findChild<QLineEdit *>(editName);
    m_size = combo(prefix + u"CombFontSize"_s);
    m_name = combo(prefix + u"CombFontName"_s);
    m_color = combo(prefix + u"CombFontColor"_s);
    m_format = combo(prefix + u"CombShowType"_s);
    m_sensor = combo(prefix + u"CombSensor"_s);
    m_bold = frame->findChild<QToolButton *>(toolPrefix + u"Bold"_s);
    m_italic = frame->findChild<QToolButton *>(toolPrefix + u"Italic"_s);
    m_underline = frame->findChild<QToolButton *>(toolPrefix + u"Under"_s);
    m_adjust1 = frame->findChild<QLineEdit *>(u"EditAdjust1"_s);
    m_adjust2 = frame->findChild<QLineEdit *>(u"EditAdjust2"_s);

    fillFontNames(m_name);
    fillSizes(m_size);
    fillColors(m_color);
    // The index of the chosen entry is what gets passed on as the format, so the order of the
    // units matters.
    m_format->addItems(units.split(u','));
    m_format->setCurrentIndex(0);
    for (int i = 1; i <= 8; ++i)
        m_sensor->addItem(QString::number(i));
    m_sensor->setCurrentIndex(0);

    // Connected after the lists are filled, so that filling them does not call change().
    for (QComboBox *box : {m_size, m_name, m_color, m_format, m_sensor})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_loading)
                change();
        });
    // clicked comes from a click and not from setChecked, so load() cannot trigger it and no
    // m_loading test is needed.
    for (QToolButton *b : {m_bold, m_italic, m_underline})
        connect(b, &QToolButton::clicked, this, &SensorFrame::change);
    for (QLineEdit *e : {m_text, m_adjust1, m_adjust2})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                change();
        });
    // The up-downs write into their edits; typed values are not clamped.
    attachUpDowns(frame);
    m_adjust1->installEventFilter(this);
    m_adjust2->installEventFilter(this);
}

bool SensorFrame::eventFilter(QObject *watched, QEvent *event)
{
    // EditAdjust1KeyPress, on both correction edits of every member: a "/" would shift the
    // fields of "font", read by position.
    if (event->type() == QEvent::KeyPress && m_filter) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Returning true swallows the key before the edit sees it. Keys without text, such as the
        // arrows, and control characters such as Backspace go through, so editing still works.
        if (!text.isEmpty() && !ClockFrames::correctionKeyPasses(text.at(0)) && text.at(0).isPrint())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// Size and font name are taken as text; colour, format and sensor as list indexes, so sensor "1"
// is 0.
ClockFrames::SensorFrame SensorFrame::values() const
{
    ClockFrames::SensorFrame f;
    f.fixedText = m_text->text();
    f.size = m_size->currentText();
    f.fontName = m_name->currentText();
    f.color = m_color->currentIndex();
    f.format = m_format->currentIndex();
    f.bold = m_bold->isChecked();
    f.italic = m_italic->isChecked();
    f.underline = m_underline->isChecked();
    f.correction1 = NumericHold::text(m_adjust1);
    f.correction2 = NumericHold::text(m_adjust2);
    f.sensor = m_sensor->currentIndex();
    return f;
}

void SensorFrame::load(const QString &section)
{
    if (!openProject().ProjectIni)
        return;
    ClockFrames::SensorFrame f;
    ClockFrames::loadSensorFrame(*openProject().ProjectIni, section, m_kind, languageTexts().MianForm_ToolBAddNoise, f);
    // Without the flag, the first widget set here would call change() and store a mix of new and
    // old values.
    m_loading = true;
    m_text->setText(f.fixedText);
    selectText(m_size, f.size);
    selectText(m_name, f.fontName);
    selectIndex(m_color, f.color);
    m_adjust1->setText(f.correction1);
    m_adjust2->setText(f.correction2);
    selectIndex(m_format, f.format);
    m_bold->setChecked(f.bold);
    m_italic->setChecked(f.italic);
    m_underline->setChecked(f.underline);
    selectIndex(m_sensor, f.sensor);
    m_loading = false;
}

void SensorFrame::draw(const QString &section)
{
    // When the values cannot be turned into settings, the picture stays as it was.
    bool ok = true;
    const SensorAreaSettings s = ClockFrames::sensorSettings(values(), &ok);
    if (ok)
        ClockAreaImages::drawSensor(section, m_kind, s);
}

void SensorFrame::change()
{
    // With no area selected or no project open there is nowhere to store, so the edit stays in the
    // widgets only.
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    SensorAreaSettings s;
    ClockFrames::StoreResult r;
    // The store fills both r and s. If guarded reports failure, neither is used and the old
    // picture remains.
    if (!guarded(m_frame, [&] { r = ClockFrames::storeSensorFrame(*openProject().ProjectIni, section, values(), &s); }))
        return;
    // A rejected number is reported and the redraw skipped, so the picture does not show values
    // that were refused.
    if (!r.ok) {
        showBadNumber(m_frame, r.badNumber);
        return;
    }
    ClockAreaImages::drawSensor(section, m_kind, s);
}
