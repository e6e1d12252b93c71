/*
 * Builds the version box at a fixed size and centres it on the primary screen's available area.
 */
#include "app/teditionform.h"
#include "ui_teditionform.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TEditionForm> EditionForm;

TEditionForm::TEditionForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TEditionForm>())
{
    ui->setupUi(this);
    setObjectName(u"EditionForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(341, 110);
    // Comes after setFixedSize, since rect() must already have the final size for the centring.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TEditionForm::~TEditionForm() = default;
