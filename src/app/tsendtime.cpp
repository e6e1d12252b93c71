/*
 * Stores the state of one check box as "true" or "false" in Config.ini when the send button is
 * clicked, then closes the dialog.
 */
#include "app/tsendtime.h"
#include "ui_tsendtime.h"

#include "platform/appdirs.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

LazyWindow<Tsendtime> sendtime;

Tsendtime::Tsendtime(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tsendtime>())
{
    ui->setupUi(this);
    setObjectName(u"sendtime"_s);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(339, 130);
    // Needs the size set above: for 339 by 130 the centre is (169, 64), so the corner lands that
    // far left of and above the desktop's middle.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->virtualGeometry().center() - rect().center());
    connect(ui->send, &QPushButton::clicked, this, &Tsendtime::sendClick);
    // Creates ConfigIni, which sendClick uses without a test.
    FormCreate();
}

Tsendtime::~Tsendtime() = default;

void Tsendtime::FormCreate()
{
    ConfigIni = std::make_unique<IniFile>(AppDirs::current().writableFile(u"Configuration Files/Config.ini"_s));
}

void Tsendtime::sendClick()
{
    guarded(this, [this] {
        // The "Configuration Files" folder may not exist yet where writable files live.
        QDir().mkpath(QFileInfo(ConfigIni->fileName()).absolutePath());
        ConfigIni->writeString(u"items"_s, u"check1"_s, ui->CheckBox1->isChecked() ? u"true"_s : u"false"_s);
        close();
    });
}
