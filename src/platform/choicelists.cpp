#include "platform/choicelists.h"

#include "platform/fontlist.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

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

// Paints the closed box: the frame and arrow of the style, and the current colour in the field.
class ClosedColorPainter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || event->type() != QEvent::Paint)
            return false;
        QPainter painter(combo);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        combo->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, combo);
        if (combo->currentIndex() >= 0) {
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            paintBar(&painter, field.adjusted(1, 1, -1, -1), combo->currentData(Qt::UserRole).value<QColor>(),
                     combo->hasFocus());
        }
        return true;
    }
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
        combo->setItemDelegate(new ColorItemDelegate(combo));
        combo->installEventFilter(new ClosedColorPainter(combo));
    }
}

} // namespace ChoiceLists
