/*
 * Shows and changes the brightness of the selected screen, either a manual level or an automatic
 * mode with an offset. Each opening starts a one-shot timer, whose handler reads the mode and
 * level from the card and sets the controls. Letting go of the slider sends the manual level at
 * once; OK sends the chosen mode and value, has the parameters saved and closes the dialog on
 * success. The requests follow one pattern: check the link, switch the controls off, work inside a
 * Waiting, then switch the controls on again.
 */
#include "tools/tadjustbrightform.h"
#include "ui_tadjustbrightform.h"

#include "link/controllerlink.h"
#include "link/fieldranges.h"
#include "link/singlecommands.h"
#include "platform/linktiming.h"

#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TAdjustBrightForm> AdjustBrightForm;

namespace {

const QString Squares = QString(6, QChar(0x25A0));

} // namespace

TAdjustBrightForm::TAdjustBrightForm(QWidget *parent)
    : ControllerToolDialog(parent), ui(std::make_unique<Ui::TAdjustBrightForm>())
{
    ui->setupUi(this);
    setObjectName(u"AdjustBrightForm"_s);
    GroupBox1 = ui->GroupBox1;
    RadioBUNAotuBright = ui->RadioBUNAotuBright;
    TrackBar1 = ui->TrackBar1;
    LabMinBright = ui->LabMinBright;
    LabMaxBright = ui->LabMaxBright;
    RadioBAotuBright = ui->RadioBAotuBright;
    LabAdjustVector = ui->LabAdjustVector;
    CombBright = ui->CombBright;
    Label1 = ui->Label1;
    ButOk = ui->ButOk;
    ButCancle = ui->ButCancle;
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);

    CombBright->addItems(u"3,2,1,0,-1,-2,-3"_s.split(u','));
    // Index 3 is the item "0", the middle of the list.
    CombBright->setCurrentIndex(3);
    // Called directly because toggled is emitted only on a change, and the controls must match the
    // button from the start.
    RadioBAotuBrightClick();
    // The release is seen after the slider has handled it, so a click on the groove sends the
    // level the click moved to.
    TrackBar1->installEventFilter(this);

    connect(RadioBAotuBright, &QRadioButton::toggled, this, &TAdjustBrightForm::RadioBAotuBrightClick);
    connect(ButOk, &QPushButton::clicked, this, &TAdjustBrightForm::ButOkClick);
    connect(ButCancle, &QPushButton::clicked, this, &TAdjustBrightForm::ButCancleClick);
    connect(Timer1, &QTimer::timeout, this, &TAdjustBrightForm::Timer1Timer);
    centreOnScreen();
}

TAdjustBrightForm::~TAdjustBrightForm() = default;

void TAdjustBrightForm::showEvent(QShowEvent *event)
{
    ControllerToolDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // they must not start another read.
    if (!event->spontaneous())
        FormShow();
}

bool TAdjustBrightForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TrackBar1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Calling event() directly goes past the event filter, so the slider finishes its move
        // before its value is read. The cast is needed because event() is public only in QObject.
        // Returning true keeps the release from being delivered a second time.
        static_cast<QObject *>(TrackBar1)->event(event);
        SendTrackBarLevel();
        return true;
    }
    return ControllerToolDialog::eventFilter(watched, event);
}

void TAdjustBrightForm::FormCloseQuery()
{
    // Stopped first, so that no read starts after the dialog has closed.
    Timer1->stop();
    ControllerToolDialog::FormCloseQuery();
}

void TAdjustBrightForm::FormShow()
{
    Timer1->setInterval(LinkTiming::instance().scaled(500));
    Timer1->start();
}

void TAdjustBrightForm::SetBrightControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox1, ButOk, ButCancle})
        w->setEnabled(enabled);
}

void TAdjustBrightForm::RadioBAotuBrightClick()
{
    const bool automatic = RadioBAotuBright->isChecked();
    CombBright->setEnabled(automatic);
    LabAdjustVector->setEnabled(automatic);
    TrackBar1->setEnabled(!automatic);
    LabMinBright->setEnabled(!automatic);
    LabMaxBright->setEnabled(!automatic);
    Label1->setVisible(automatic);
}

QString TAdjustBrightForm::brightText() const
{
    // The first item, "3", stands for 6, the item "0" for 3 and the last, "-3", for 0.
    // Timer1Timer() applies the same formula in reverse, so the two must be changed together.
    if (RadioBAotuBright->isChecked()) {
        // Item i is the value 6 - i; with no item chosen (a read-back the list cannot show) the
        // value is 7.
        return u"l1,L"_s + QString::number(FieldRanges::AutoBright.hold(6 - CombBright->currentIndex())) + u',';
    }
    return u"l0,L"_s + QString::number(FieldRanges::BrightLevel.hold(TrackBar1->value())) + u',';
}

void TAdjustBrightForm::Timer1Timer()
{
    Timer1->stop();
    const int s = selectedScreen();
    // linkRefusing() is also true without a link form, so link() can be dereferenced below.
    // PrepareScreenLink() comes last because it can put a message over the dialog.
    if (s <= 0 || linkRefusing() || !PrepareScreenLink(s))
        return;
    // Done before the Waiting, which records only children that are still enabled. These controls
    // therefore stay off when the wait ends, until the call with true at the end.
    SetBrightControlsEnabled(false);
    std::optional<int> mode;
    std::optional<int> level;
    {
        Waiting waiting(*this);
        SingleCommands commands(*link());
        // The level is asked for only once the mode has been answered, so a silent card costs one
        // request and not two.
        mode = commands.ReadLevelSmallLAnswer(s);
        if (mode)
            level = commands.ReadLevelBigLAnswer(s);
    }
    // Without an answer the controls keep what they showed: a silent card must not turn into
    // manual level 0, which OK would send.
    if (mode && level) {
        if (*mode != 0) {
            // Automatic mode stays automatic; an offset the list does not hold selects no item.
            const qint64 index = 6 - qint64(*level);
            RadioBAotuBright->setChecked(true);
            // Level 2 gives index 4, the item "-1"; level 9 gives -3 and clears the selection. The
            // subtraction is done in 64 bits so that an extreme answer cannot overflow.
            CombBright->setCurrentIndex(index >= 0 && index < CombBright->count() ? int(index) : -1);
        } else {
            RadioBUNAotuBright->setChecked(true);
            // A negative answer puts the slider at its maximum; other values go through the level
            // range.
            TrackBar1->setValue(*level < 0 ? TrackBar1->maximum() : int(FieldRanges::BrightLevel.hold(*level)));
        }
    }
    // Needed even after setChecked(): when the card's mode is the one already shown, toggled is
    // not emitted.
    RadioBAotuBrightClick();
    SetBrightControlsEnabled(true);
}

void TAdjustBrightForm::SendTrackBarLevel()
{
    const int s = selectedScreen();
    // The slider is off in automatic mode, so a release there sends nothing.
    if (s <= 0 || waiting() || linkRefusing() || !TrackBar1->isEnabled() || !PrepareScreenLink(s))
        return;
    SetBrightControlsEnabled(false);
    TrackBar1->setEnabled(false);
    setStatus(text(u"Sending_AdjustBright"_s, u"正在调节亮度"_s) + Squares);
    bool ok = false;
    {
        Waiting waiting(*this);
        link()->ResetReceive();
        // Sends the manual form whatever brightText() would give, and does not ask the card to
        // save it; only OK does that.
        ok = SingleCommands(*link()).SendControlText(
            u"l0,L"_s + QString::number(FieldRanges::BrightLevel.hold(TrackBar1->value())) + u',', s);
    }
    setStatus(ok ? text(u"Send_AdjustBright_Succeed"_s, u"亮度调节成功！"_s)
                 : text(u"Send_AdjustBright_Fail"_s, u"亮度调节失败！"_s));
    TrackBar1->setEnabled(true);
    SetBrightControlsEnabled(true);
}

void TAdjustBrightForm::ButOkClick()
{
    const int s = selectedScreen();
    if (s <= 0 || waiting() || linkRefusing() || !PrepareScreenLink(s))
        return;
    SetBrightControlsEnabled(false);
    setStatus(text(u"Sending_AdjustBright"_s, u"正在调节亮度"_s) + Squares);
    bool ok = false;
    {
        Waiting waiting(*this);
        link()->ResetReceive();
        SingleCommands commands(*link());
        // The save is requested only after the brightness was sent successfully, and both must
        // succeed for the dialog to close.
        ok = commands.SendControlText(brightText(), s) && commands.SaveDisplayParams(s);
    }
    setStatus(ok ? text(u"Send_AdjustBright_Succeed"_s, u"亮度调节成功！"_s)
                 : text(u"Send_AdjustBright_Fail"_s, u"亮度调节失败！"_s));
    SetBrightControlsEnabled(true);
    // Runs after the Waiting has ended, so done() carries the close out at once. It also discards
    // an Esc pressed during the send. After a failure the dialog stays open unless such a close
    // was held.
    if (ok)
        accept();
}

void TAdjustBrightForm::ButCancleClick()
{
    reject();
}
