#include "areas/clock/clockframeui.h"

#include "areas/clock/clockrecords.h"
#include "model/ttreevform.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/handlerguard.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace ClockFrameUi {

QString selectedAreaSection()
{
    if (!TreeVForm || !TreeVForm->TreeView1)
        return QString();
    const QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (!node || TTreeVForm::levelOf(node) != 2)
        return QString();
    int s = 0, p = 0, a = 0;
    TTreeVForm::numbersOf(node, &s, &p, &a);
    return u"Scr%1j%2t%3"_s.arg(s).arg(p).arg(a);
}

void fillSizes(QComboBox *box)
{
    for (int i = 8; i <= 72; ++i)
        box->addItem(QString::number(i));
    box->setCurrentIndex(3);
}

void fillFontNames(QComboBox *box)
{
    box->addItems(QFontDatabase::families());
}

void fillColors(QComboBox *box)
{
    const QStringList names = {u"红色"_s, u"绿色"_s, u"蓝色"_s, u"紫红色"_s, u"黄色"_s, u"青色"_s};
    for (int i = 0; i < names.size(); ++i) {
        box->addItem(names[i]);
        const QColor c(WinColors::toRgb(ClockRecords::colorOf(i)));
        box->setItemData(i, c, Qt::BackgroundRole);
        box->setItemData(i, c, Qt::ForegroundRole);
    }
    box->setCurrentIndex(0);
}

void selectText(QComboBox *box, const QString &text)
{
    int i = box->findText(text, Qt::MatchFixedString);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void selectIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void showBadNumber(QWidget *parent, const QString &text)
{
    guarded(parent, [&] { throw UserError(u"'"_s + text + u"' is not a valid integer value"_s); });
}

} // namespace ClockFrameUi
