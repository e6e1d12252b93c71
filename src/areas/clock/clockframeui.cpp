#include "areas/clock/clockframeui.h"

#include "areas/clock/clockrecords.h"
#include "model/ttreevform.h"
#include "platform/canvas.h"
#include "platform/choicelists.h"
#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/updown.h"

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
    ChoiceLists::fillFontNames(box);
}

void fillColors(QComboBox *box)
{
    QList<QColor> colors;
    for (int i = 0; i < 6; ++i)
        colors << QColor(WinColors::toRgb(ClockRecords::colorOf(i)));
    ChoiceLists::makeColorList(box, colors);
    box->setCurrentIndex(0);
}

void selectText(QComboBox *box, const QString &text)
{
    ChoiceLists::selectText(box, text);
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

#include "platform/inifile.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>

namespace ClockFrameUi {

void bindChanges(QWidget *frame, const std::function<void()> &change, const bool *holding)
{
    auto run = [change, holding] {
        if (!*holding)
            change();
    };
    for (QComboBox *box : frame->findChildren<QComboBox *>())
        QObject::connect(box, &QComboBox::currentIndexChanged, frame, run);
    for (QLineEdit *edit : frame->findChildren<QLineEdit *>())
        if (!qobject_cast<QSpinBox *>(edit->parent()) && !qobject_cast<QDateTimeEdit *>(edit->parent()))
            QObject::connect(edit, &QLineEdit::textChanged, frame, run);
    for (QAbstractButton *button : frame->findChildren<QAbstractButton *>())
        QObject::connect(button, &QAbstractButton::clicked, frame, run);
    for (QDateTimeEdit *picker : frame->findChildren<QDateTimeEdit *>())
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, frame, run);
    for (QSpinBox *upDown : frame->findChildren<QSpinBox *>()) {
        QLineEdit *edit = nullptr;
        for (QObject *sibling : upDown->parent()->children())
            if (auto *e = qobject_cast<QLineEdit *>(sibling))
                edit = e;
        if (edit)
            QObject::connect(upDown, &QSpinBox::valueChanged, frame, [edit, holding](int v) {
                if (!*holding)
                    edit->setText(QString::number(v));
            });
    }
}

void setEditUpDown(QWidget *frame, const QString &editName, const QString &text)
{
    auto *edit = frame->findChild<QLineEdit *>(editName);
    if (!edit)
        return;
    for (QObject *sibling : edit->parent()->children())
        if (auto *upDown = qobject_cast<QSpinBox *>(sibling))
            if (const auto v = IniFile::toInteger(text))
                upDown->setValue(*v);
    edit->setText(text);
}

} // namespace ClockFrameUi

#include "areas/clock/clockframes.h"

namespace ClockFrameUi {

void filterNumberKeys(const QList<QWidget *> &edits)
{
    for (QWidget *edit : edits)
        if (edit)
            NumericKeyFilter::install(edit);
}

} // namespace ClockFrameUi
