/*
 * Builds a dialog centred on the desktop, whose button puts a chosen folder into the path field.
 */
#include "app/tform_systemset.h"
#include "ui_tform_systemset.h"

#include "platform/prompts.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm_SystemSet> Form_SystemSet;

TForm_SystemSet::TForm_SystemSet(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm_SystemSet>())
{
    ui->setupUi(this);
    setObjectName(u"Form_SystemSet"_s);
    resize(425, 291);
    // Must follow the resize: at 425 by 291 the centre of rect() is (212, 145), subtracted from
    // the centre of the whole virtual desktop.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->virtualGeometry().center() - rect().center());
    connect(ui->Button1, &QPushButton::clicked, this, &TForm_SystemSet::Button1Click);
}

TForm_SystemSet::~TForm_SystemSet() = default;

void TForm_SystemSet::Button1Click()
{
    // Prompts centres the folder browser on this window.
    const QString folder = Prompts::directory(this, u"请选择保存的路径"_s, QString());
    // An empty result keeps the path already shown.
    if (!folder.isEmpty())
        ui->edit_Path->setText(folder);
}
