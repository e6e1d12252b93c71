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
#include "ui_tframeact.h"

#include "screen/tshowform.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

TProForm *ProForm = nullptr;

const Ui::TProForm &TProForm::controls() const
{
    return *ui;
}

// The frames lie on top of each other; the selected node decides which one shows. A frame made
// after the language pass gets its captions and lists from the main window.
template <typename Frame> void TProForm::makeOnFirstUse(LazyWindow<Frame> &frame, int left, const QString &name)
{
    frame.setMaker([this, left, name] {
        auto *made = new Frame(this);
        made->setObjectName(name);
        made->move(left, 0);
        made->hide();
        if (WindowHooks::FollowLanguageInFrame)
            WindowHooks::FollowLanguageInFrame(made);
        return made;
    });
}

TProForm::TProForm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TProForm>())
{
    ui->setupUi(this);
    setObjectName(u"ProForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    setFixedSize(1024, 202);
    makeOnFirstUse(FrameAct1, 4, u"FrameAct1"_s);
    makeOnFirstUse(FrameText1, 184, u"FrameText1"_s);
    makeOnFirstUse(FrameTitle1, 184, u"FrameTitle1"_s);
    makeOnFirstUse(FrameLocat1, 4, u"FrameLocat1"_s);
    makeOnFirstUse(FrameTemperature1, 184, u"FrameTemperature1"_s);
    makeOnFirstUse(FrameHum1, 184, u"FrameHum1"_s);
    makeOnFirstUse(FrameTime1, 184, u"FrameTime1"_s);
    makeOnFirstUse(FrameCountdown1, 184, u"FrameCountdown1"_s);
    makeOnFirstUse(FramePlate1, 184, u"FramePlate1"_s);
    makeOnFirstUse(FrameNoise1, 184, u"FrameNoise1"_s);
    makeOnFirstUse(FrameCartoon1, 184, u"FrameCartoon1"_s);
    makeOnFirstUse(FrameLunarCalendar1, 184, u"FrameLunarCalendar1"_s);

    // The screen window's area images draw and open text pages through the page list's own
    // routines: a mouse edit redraws the selected page, a double click opens it in its editor.
    AreaHooks::DrawPage = [this](const QString &area, const QString &file, int k) {
        if (TFrameText *frame = FrameText1)
            frame->DrawPage(area, file, k);
    };
    AreaHooks::OpenPage = [this](const QString &, int k) {
        if (TFrameText *frame = FrameText1)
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
    TFrameAct *act = FrameAct1;
    if (ShowForm)
        ShowForm->ShowBorder(act ? act->controls().cb_bian->currentIndex() : -1, sender != nullptr);
    if (act)
        act->EdtNameChange();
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
    // No frame is made while the window goes.
    const auto stopMaking = [](auto &...frame) { (frame.setMaker({}), ...); };
    stopMaking(FrameAct1, FrameText1, FrameTitle1, FrameLocat1, FrameTemperature1, FrameHum1, FrameTime1,
               FrameCountdown1, FramePlate1, FrameNoise1, FrameCartoon1, FrameLunarCalendar1);
}

void TProForm::closeEvent(QCloseEvent *event)
{
    if (WindowHooks::SetViewItemChecked)
        WindowHooks::SetViewItemChecked(WindowHooks::ViewItem::PropertyWindow, false);
    event->accept();
}

QWidget *TProForm::makeOneMoreFrame()
{
    QWidget *made = nullptr;
    const auto makeFirst = [&made](auto &...frame) { ((!frame.exists() && (made = frame.get()) != nullptr) || ...); };
    makeFirst(FrameAct1, FrameText1, FrameTitle1, FrameLocat1, FrameTemperature1, FrameHum1, FrameTime1,
              FrameCountdown1, FramePlate1, FrameNoise1, FrameCartoon1, FrameLunarCalendar1);
    if (made) {
        // What its first show would do, done now: the style's look and the layout's sizes.
        made->ensurePolished();
        if (QLayout *layout = made->layout())
            layout->activate();
    }
    return made;
}

QList<QWidget *> TProForm::frames() const
{
    const QList<QWidget *> all = {FrameAct1.existing(),   FrameText1.existing(),        FrameTitle1.existing(),
                                  FrameLocat1.existing(), FrameTemperature1.existing(), FrameHum1.existing(),
                                  FrameTime1.existing(),  FrameCountdown1.existing(),   FramePlate1.existing(),
                                  FrameNoise1.existing(), FrameCartoon1.existing(),     FrameLunarCalendar1.existing()};
    QList<QWidget *> made;
    for (QWidget *frame : all)
        if (frame)
            made.append(frame);
    return made;
}
