#include "areas/clock/clockframeui.h"

#include "areas/clock/clockrecords.h"
#include "model/ttreevform.h"
#include "platform/canvas.h"
#include "platform/choicelists.h"
#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/integertext.h"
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
    // Sized for a usual name, not the longest installed one: the frames have a fixed width.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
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
    // The shared conversion raises its own message; guarded() shows it.
    guarded(parent, [&] { (void)strToInt(text); });
}

} // namespace ClockFrameUi

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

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
        if (!qobject_cast<QAbstractSpinBox *>(edit->parent()))
            QObject::connect(edit, &QLineEdit::textChanged, frame, run);
    // The arrows of an up-down write into its edit, whose textChanged runs the change once.
    for (QAbstractButton *button : frame->findChildren<QAbstractButton *>())
        if (!qobject_cast<UpDown *>(button->parent()))
            QObject::connect(button, &QAbstractButton::clicked, frame, run);
    for (QDateTimeEdit *picker : frame->findChildren<QDateTimeEdit *>())
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, frame, run);
    attachUpDowns(frame);
}

namespace {

// The width at which the edit shows the longest number of its range whole.
int widthForRange(const QLineEdit *edit, int minimum, int maximum)
{
    const QFontMetrics fm(edit->font());
    const int text =
        qMax(fm.horizontalAdvance(QString::number(minimum)), fm.horizontalAdvance(QString::number(maximum)));
    const QMargins margins = edit->textMargins();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    // A line edit keeps two pixels either side of its text, and one for the cursor.
    const QSize contents(text + 2 * 2 + 1 + margins.left() + margins.right(), fm.height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

} // namespace

void attachUpDowns(QWidget *frame)
{
    for (UpDown *upDown : frame->findChildren<UpDown *>()) {
        QLineEdit *edit = nullptr;
        for (QObject *sibling : upDown->parent()->children())
            if (auto *e = qobject_cast<QLineEdit *>(sibling))
                edit = e;
        upDown->setAssociate(edit);
        upDown->setRange(upDown->property("minimum").toInt(), upDown->property("maximum").toInt());
        // A typed number is held to the arrows' range: what the card and the drawing take of
        // these values (positions inside the area, the time difference, the dial's sizes, the
        // sensor corrections' byte) reaches at least that far.
        if (edit) {
            NumericHold::install(edit, upDown->minimum(), upDown->maximum());
            // Wide enough to show every number of its range whole.
            edit->setMinimumWidth(
                qMin(edit->maximumWidth(),
                     qMax(edit->minimumWidth(), widthForRange(edit, upDown->minimum(), upDown->maximum()))));
        }
    }
}

void setEditUpDown(QWidget *frame, const QString &editName, const QString &text)
{
    // The up-down reads its position from the edit, so the stored text alone sets both.
    if (auto *edit = frame->findChild<QLineEdit *>(editName))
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
