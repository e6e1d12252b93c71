#include "platform/updown.h"

#include "platform/focusleave.h"
#include "platform/inifile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

void NumericKeyFilter::install(QWidget *edit)
{
    edit->installEventFilter(new NumericKeyFilter(edit));
}

bool NumericKeyFilter::passes(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == QChar(8) || c == QChar(13) || c == u'%' || c == u'\'' || c == u'.';
}

bool NumericKeyFilter::movesFocus(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (movesFocus(key))
            return false;
        // Shortcuts (Ctrl+C, Ctrl+V, ...) are no typed characters.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0) != QChar(127) && !passes(text.at(0)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Watches the whole program for a user who turns from a number edit without leaving it: a press,
// a click or the wheel on another control of the edit's window, or a shortcut of that window. The
// arrows of another field and the tool buttons take no focus, so the edit keeps it; the held edit
// that is its window's focus child is settled first, before the other control acts.
class ActingBeside : public QObject {
public:
    using QObject::QObject;

    static void installOnce()
    {
        static QPointer<ActingBeside> filter;
        if (!filter && qApp) {
            filter = new ActingBeside(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            if (watched->isWidgetType()) {
                const auto *control = static_cast<QWidget *>(watched);
                auto *edit = qobject_cast<QLineEdit *>(control->window()->focusWidget());
                if (edit && edit != control && !edit->isAncestorOf(control))
                    NumericHold::settle(edit);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void NumericHold::install(QLineEdit *edit, int minimum, int maximum)
{
    ActingBeside::installOnce();
    auto *hold = edit->findChild<NumericHold *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hold) {
        hold = new NumericHold(edit);
        edit->installEventFilter(hold);
        hold->m_stored = edit->text();
        // textEdited comes just before the textChanged of the same typing.
        connect(edit, &QLineEdit::textEdited, hold, [hold] { hold->m_typed = true; });
        connect(edit, &QLineEdit::textChanged, hold, [hold, edit] { hold->follow(edit); });
    }
    hold->m_min = minimum;
    hold->m_max = std::max(minimum, maximum);
}

QString NumericHold::text(const QLineEdit *edit)
{
    const auto *hold = edit->findChild<NumericHold *>(QString(), Qt::FindDirectChildrenOnly);
    return hold ? held(edit->text(), hold->m_min, hold->m_max) : edit->text();
}

QString NumericHold::held(const QString &text, int minimum, int maximum)
{
    if (const auto value = IniFile::toInteger(text))
        return QString::number(std::clamp(*value, minimum, maximum));
    // Digits beyond what an integer holds: a number above any range.
    const QString digits = text.trimmed();
    const bool negative = digits.startsWith(u'-');
    const QStringView run = QStringView(digits).sliced(negative ? 1 : 0);
    if (run.isEmpty() || !std::all_of(run.begin(), run.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text;
    return QString::number(negative ? minimum : maximum);
}

void NumericHold::follow(const QLineEdit *edit)
{
    // A text the program sets is what was loaded or stored; a typed one is stored only when it
    // is a whole number (held to the range).
    const bool typed = std::exchange(m_typed, false);
    const QString shown = held(edit->text(), m_min, m_max);
    if (!typed || IniFile::toInteger(shown))
        m_stored = shown;
}

QString NumericHold::settled(const QLineEdit *edit) const
{
    const QString shown = held(edit->text(), m_min, m_max);
    return IniFile::toInteger(shown) ? shown : m_stored;
}

void NumericHold::settle(QLineEdit *edit)
{
    const auto *hold = edit ? edit->findChild<NumericHold *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!hold)
        return;
    const QString shown = hold->settled(edit);
    if (shown == edit->text())
        return;
    const QSignalBlocker quiet(edit);
    edit->setText(shown);
}

bool NumericHold::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = static_cast<QLineEdit *>(watched);
    // Only when the user leaves the edit: a box (the conversion message among them), a menu or
    // another window taking the focus for a while leaves the text as typed. Leaving writes the
    // edit, so its change handler stores the held value.
    if (FocusLeave::leaves(event)) {
        const QString shown = settled(edit);
        if (shown != edit->text())
            edit->setText(shown);
    } else if (event->type() == QEvent::Hide || (event->type() == QEvent::EnabledChange && !edit->isEnabled())) {
        // The window is hidden or locked for a send: the user cannot go on typing.
        settle(edit);
    }
    return QObject::eventFilter(watched, event);
}

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    setFixedWidth(16);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit *edit)
{
    if (m_edit) {
        m_edit->removeEventFilter(this);
        disconnect(m_edit, nullptr, this, nullptr);
    }
    m_edit = edit;
    if (m_edit) {
        m_edit->installEventFilter(this);
        // The position follows every whole number the edit shows: typed, loaded or stepped.
        connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (const auto value = IniFile::toInteger(text))
                m_position = std::clamp(*value, m_min, m_max);
        });
    }
}

void UpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = std::max(minimum, maximum);
}

int UpDown::position() const
{
    if (m_edit)
        if (const auto value = IniFile::toInteger(m_edit->text()))
            return *value;
    return m_position;
}

void UpDown::setPosition(int value)
{
    m_position = std::clamp(value, m_min, m_max);
    if (m_edit)
        m_edit->setText(QString::number(m_position));
}

void UpDown::step(int delta)
{
    // A half-typed edit (empty, a lone "-") steps from the value stored, which it shows first.
    NumericHold::settle(m_edit);
    const int before = position();
    const qint64 next = std::clamp<qint64>(qint64(before) + delta, m_min, m_max);
    setPosition(int(next));
    emit clicked(m_position);
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
