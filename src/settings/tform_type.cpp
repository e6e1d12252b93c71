/*
 * Fills a dialog with four texts that the sending window's controller link holds when the dialog
 * is shown; the link is only read, never asked for new values.
 */
#include "settings/tform_type.h"
#include "ui_tform_type.h"

#include "link/twriteandsendform.h"

#include <QScreen>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm_Type> Form_Type;

TForm_Type::TForm_Type(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm_Type>())
{
    ui->setupUi(this);
    setObjectName(u"Form_Type"_s);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    adjustSize();
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm_Type::~TForm_Type() = default;

void TForm_Type::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restored window, and leave
    // the labels as they are.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Type::FormShow()
{
    if (!WriteAndSendForm)
        return;
    const ControllerLink &link = WriteAndSendForm->link();
    ui->Label4->setText(link.ModelText);
    ui->Label5->setText(link.VersionText);
    ui->Label8->setText(link.TypeCodeText);
    ui->Label6->setText(link.MemoryText);
}
