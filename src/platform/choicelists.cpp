#include "platform/choicelists.h"

#include "platform/fontlist.h"

#include <QComboBox>
#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <utility>

namespace {

const QColor kFocusOutline(0, 0, 255);
const QColor kOutline(255, 255, 255);

void paintBar(QPainter *painter, const QRect &rect, const QColor &color, bool focused)
{
    painter->save();
    painter->fillRect(rect, color);
    painter->setPen(focused ? kFocusOutline : kOutline);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

class ColorItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool focused = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        paintBar(painter, option.rect, index.data(Qt::UserRole).value<QColor>(), focused);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {option.rect.width(), 16};
    }
};

// Paints the closed box (the frame and arrow of the style, and the current colour in the field)
// and gives the open list its colour bars. The list's pop-up is made by Qt only when something
// asks for it, and a combo never opened costs the start-up nothing for it: the bars' delegate is
// set when a press or key reaches the box, before the box opens its list. A pop-up made some other
// way gets the delegate at the next turn of the event loop.
class ColorListControl : public QObject {
public:
    explicit ColorListControl(QComboBox *combo) : QObject(combo), m_combo(combo) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_combo)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            setDelegate();
            return false;
        case QEvent::ChildAdded:
            if (!m_delegateSet && static_cast<QChildEvent *>(event)->child()->isWidgetType())
                QMetaObject::invokeMethod(this, &ColorListControl::setDelegate, Qt::QueuedConnection);
            return false;
        case QEvent::Paint:
            paintClosed();
            return true;
        default:
            return false;
        }
    }

private:
    void setDelegate()
    {
        if (std::exchange(m_delegateSet, true))
            return;
        m_combo->setItemDelegate(new ColorItemDelegate(m_combo));
    }

    void paintClosed()
    {
        QPainter painter(m_combo);
        QStyleOptionComboBox option;
        option.initFrom(m_combo);
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        m_combo->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, m_combo);
        if (m_combo->currentIndex() >= 0) {
            const QRect field =
                m_combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_combo);
            paintBar(&painter, field.adjusted(1, 1, -1, -1), m_combo->currentData(Qt::UserRole).value<QColor>(),
                     m_combo->hasFocus());
        }
    }

    QComboBox *m_combo;
    bool m_delegateSet = false;
};

} // namespace

namespace ChoiceLists {

void fillFontNames(QComboBox *combo)
{
    combo->clear();
    combo->addItems(FontList::families());
}

int selectText(QComboBox *combo, const QString &text)
{
    int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    return index;
}

void makeColorList(QComboBox *combo, const QList<QColor> &colors)
{
    combo->clear();
    for (const QColor &c : colors)
        combo->addItem(QString(), c);
    if (!combo->property("quorColorList").toBool()) {
        combo->setProperty("quorColorList", true);
        combo->installEventFilter(new ColorListControl(combo));
    }
}

} // namespace ChoiceLists
