#include "screen/tproform.h"
#include "shell/windowhooks.h"
#include "ui_tproform.h"

#include "areas/clock/tframecartoon.h"
#include "areas/clock/tframecountdown.h"
#include "areas/clock/tframehum.h"
#include "areas/clock/tframelunarcalendar.h"
#include "areas/clock/tframenoise.h"
#include "areas/clock/tframeplate.h"
#include "areas/clock/tframetemperature.h"
#include "areas/clock/tframetime.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "screen/areahooks.h"
#include "screen/tframeact.h"
#include "screen/tframelocat.h"

#include "screen/tshowform.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

TProForm *ProForm = nullptr;

namespace {

// The frames lie on top of each other; the selected node decides which one shows.
template <typename Frame> Frame *addFrame(QWidget *owner, int left, const QString &name)
{
    auto *frame = new Frame(owner);
    frame->setObjectName(name);
    frame->move(left, 0);
    return frame;
}

} // namespace

TProForm::TProForm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TProForm>())
{
    ui->setupUi(this);
    setObjectName(u"ProForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    setFixedSize(1024, 202);
    FrameAct1 = addFrame<TFrameAct>(this, 4, u"FrameAct1"_s);
    FrameText1 = addFrame<TFrameText>(this, 184, u"FrameText1"_s);
    FrameTitle1 = addFrame<TFrameTitle>(this, 184, u"FrameTitle1"_s);
    FrameLocat1 = addFrame<TFrameLocat>(this, 4, u"FrameLocat1"_s);
    FrameTemperature1 = addFrame<TFrameTemperature>(this, 184, u"FrameTemperature1"_s);
    FrameHum1 = addFrame<TFrameHum>(this, 184, u"FrameHum1"_s);
    FrameTime1 = addFrame<TFrameTime>(this, 184, u"FrameTime1"_s);
    FrameCountdown1 = addFrame<TFrameCountdown>(this, 184, u"FrameCountdown1"_s);
    FramePlate1 = addFrame<TFramePlate>(this, 184, u"FramePlate1"_s);
    FrameNoise1 = addFrame<TFrameNoise>(this, 184, u"FrameNoise1"_s);
    FrameCartoon1 = addFrame<TFrameCartoon>(this, 184, u"FrameCartoon1"_s);
    FrameLunarCalendar1 = addFrame<TFrameLunarCalendar>(this, 184, u"FrameLunarCalendar1"_s);

    // The screen window's area images draw and open text pages through the page list's own
    // routines: a mouse edit redraws the selected page, a double click opens it in its editor.
    AreaHooks::DrawPage = [frame = QPointer<TFrameText>(FrameText1)](const QString &area, const QString &file, int k) {
        if (frame)
            frame->DrawPage(area, file, k);
    };
    AreaHooks::OpenPage = [frame = QPointer<TFrameText>(FrameText1)](const QString &, int k) {
        if (frame)
            frame->openPage(k);
    };

    // The position edits and their labels lie hidden in the screen summary; the language pass
    // sets the labels' captions.
    const auto hiddenLabel = [this](const QString &name, const QString &text) {
        auto *label = new QLabel(text, ui->GroupBScreenInfo);
        label->setObjectName(name);
        label->hide();
        return label;
    };
    const auto hiddenEdit = [this](const QString &name, const QString &text) {
        auto *edit = new QLineEdit(text, ui->GroupBScreenInfo);
        edit->setObjectName(name);
        edit->hide();
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &TProForm::EditXChange);
        return edit;
    };
    LabX = hiddenLabel(u"LabX"_s, u"横坐标："_s);
    LabY = hiddenLabel(u"LabY"_s, u"纵坐标："_s);
    EditX = hiddenEdit(u"EditX"_s, u"200"_s);
    EditY = hiddenEdit(u"EditY"_s, u"300"_s);
    const auto spin = [this](const QString &name, QLineEdit *edit, int position) {
        auto *box = new QSpinBox(ui->GroupBScreenInfo);
        box->setObjectName(name);
        box->setRange(-1000, 1000);
        box->setValue(position);
        box->setWrapping(false);
        box->setGroupSeparatorShown(false);
        box->hide();
        connect(box, &QSpinBox::valueChanged, edit, [edit](int value) { edit->setText(QString::number(value)); });
        return box;
    };
    UpDown1 = spin(u"UpDown1"_s, EditX, 200);
    UpDown2 = spin(u"UpDown2"_s, EditY, 300);
}

void TProForm::EditXChange()
{
    // A minus sign alone is a number being typed.
    if (EditY->text() == u"-"_s || EditX->text() == u"-"_s)
        return;
    // Each of these writes runs the handler again, which then moves the window.
    if (EditY->text().isEmpty()) {
        EditY->setText(u"0"_s);
        return;
    }
    if (EditX->text().isEmpty()) {
        EditX->setText(u"0"_s);
        return;
    }
    bool okX = false, okY = false;
    const int x = EditX->text().toInt(&okX);
    const int y = EditY->text().toInt(&okY);
    // A text that is no whole number (the key filter lets "%" and the apostrophe in) moves nothing.
    if (!okX || !okY || !ShowForm)
        return;
    ShowForm->move(x, y);
}

void TProForm::ApplyBorderChoice(QObject *sender)
{
    const auto *pattern = FrameAct1 ? FrameAct1->findChild<QComboBox *>(u"cb_bian"_s) : nullptr;
    if (ShowForm)
        ShowForm->ShowBorder(pattern ? pattern->currentIndex() : -1, sender != nullptr);
    if (FrameAct1)
        FrameAct1->EdtNameChange();
}

bool TProForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == EditX || watched == EditY) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            const bool kept = c.isDigit() || c == QChar(8) || c == u'-' || c == u'%' || c == u'\'';
            if (!kept)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TProForm::~TProForm()
{
    AreaHooks::DrawPage = nullptr;
    AreaHooks::OpenPage = nullptr;
}

void TProForm::closeEvent(QCloseEvent *event)
{
    if (WindowHooks::SetViewItemChecked)
        WindowHooks::SetViewItemChecked(u"NProForm"_s, false);
    event->accept();
}

QList<QWidget *> TProForm::frames() const
{
    return {FrameAct1,  FrameText1,      FrameTitle1, FrameLocat1, FrameTemperature1, FrameHum1,
            FrameTime1, FrameCountdown1, FramePlate1, FrameNoise1, FrameCartoon1,     FrameLunarCalendar1};
}
