#include "screen/tframelocat.h"
#include "ui_tframelocat.h"

#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/focusleave.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/updown.h"
#include "screen/areaimage.h"
#include "screen/arearules.h"
#include "screen/tshowform.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

TFrameLocat::TFrameLocat(QWidget *parent)
    : QFrame(parent), Timer1(new QTimer(this)), Timer2(new QTimer(this)), ui(std::make_unique<Ui::TFrameLocat>())
{
    ui->setupUi(this);
    setObjectName(u"FrameLocat1"_s);
    ui->EdtWidth->setText(u"100"_s);
    ui->EdtHeigth->setText(u"100"_s);
    ui->EdtX->setText(u"0"_s);
    ui->EdtY->setText(u"0"_s);
    for (QLineEdit *e : {ui->EdtName, ui->EdtWidth, ui->EdtHeigth, ui->EdtX, ui->EdtY})
        e->installEventFilter(this);

    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(LinkTiming::instance().scaled(100));
    connect(Timer1, &QTimer::timeout, this, &TFrameLocat::Timer1Timer);
    Timer2->setObjectName(u"Timer2"_s);
    Timer2->setInterval(LinkTiming::instance().scaled(1000));
    connect(Timer2, &QTimer::timeout, this, [this] { guarded(this, [this] { Timer2Timer(); }); });
    Timer1->start();
    Timer2->start();
}

TFrameLocat::~TFrameLocat() = default;

const Ui::TFrameLocat &TFrameLocat::controls() const
{
    return *ui;
}

void TFrameLocat::EdtNameExit()
{
    if (!Timer2->isActive())
        Timer2->start();
}

void TFrameLocat::Timer1Timer()
{
    Timer1->stop();
}

void TFrameLocat::Timer2Timer()
{
    QTreeWidgetItem *node = TreeVForm ? TreeVForm->TreeView1->currentItem() : nullptr;
    if (TTreeVForm::levelOf(node) != 2 || !openProject().ProjectIni || !ShowForm) {
        Timer2->stop();
        return;
    }
    int s = 0, p = 0, a = 0;
    TTreeVForm::numbersOf(node, &s, &p, &a);
    const QString section = AreaSection(s, p, a);
    AreaImage *image = TreeVForm->findAreaImage(section);
    AreaRules::LocationInput in;
    in.width = ui->EdtWidth->text();
    in.height = ui->EdtHeigth->text();
    in.x = ui->EdtX->text();
    in.y = ui->EdtY->text();
    in.image = image ? image->geometry() : QRect();
    in.screen = ShowForm->size();
    const AreaRules::LocationResult r = AreaRules::applyLocation(in);
    // Writing an edit drops its selection and puts the cursor at the end, so the edit the user
    // is typing in keeps its text (it is applied as clamped, and shown so once the user leaves
    // it; a box or another window holding the focus for a while is no leaving) and an edit whose
    // text stays the same is not written at all.
    const auto show = [](QLineEdit *edit, const QString &text) {
        if (edit->text() != text && !FocusLeave::isIn(edit))
            edit->setText(text);
    };
    show(ui->EdtWidth, r.width);
    show(ui->EdtHeigth, r.height);
    show(ui->EdtX, r.x);
    show(ui->EdtY, r.y);
    if (r.status == AreaRules::LocationResult::Status::EmptyEdit)
        return; // again one interval later
    if (r.status == AreaRules::LocationResult::Status::NotANumber) {
        Timer2->stop();
        return;
    }
    if (image)
        image->setGeometry(r.rect);
    {
        const QSignalBlocker hold(TreeVForm->TreeView1);
        node->setText(0, ui->EdtName->text());
    }
    IniFile &ini = *openProject().ProjectIni;
    IniFile::Batch batch(ini);
    ini.writeString(section, ProjectKeys::Name, ui->EdtName->text());
    ini.writeInteger(section, ProjectKeys::Top, r.rect.top());
    ini.writeInteger(section, ProjectKeys::Left, r.rect.left());
    ini.writeInteger(section, ProjectKeys::With, r.rect.width());
    ini.writeInteger(section, ProjectKeys::Heigth, r.rect.height());
    batch.end();
    Timer2->stop();
}

bool TFrameLocat::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e)
        return QFrame::eventFilter(watched, event);
    const bool number = e != ui->EdtName;
    if (event->type() == QEvent::KeyPress && number) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Tab and Backtab move the focus on and shortcuts (Ctrl+A, Ctrl+V, ...) act on the edit, as
        // in every number edit; they type nothing.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!text.isEmpty() && !NumericKeyFilter::movesFocus(key) && !shortcut) {
            const QChar c = text.at(0);
            const bool kept =
                c.isDigit() || c == QChar(8) || c == u'\'' || c == u'.' || c == QChar(13) || c == QChar(16);
            if (!kept)
                return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        EdtWidthKeyUp();
    } else if (event->type() == QEvent::FocusOut && number) {
        // (The property window's frame leaves the name edit's exit unbound.) Leaving a number
        // applies it at once, so the edit shows the value the area took as soon as it is left.
        guarded(this, [this] { Timer2Timer(); });
    }
    return QFrame::eventFilter(watched, event);
}
