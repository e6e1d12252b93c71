// The main window's commands of the screen settings: the dialog on either page, the model
// query, the card configuration program and the dialog's progress tick.

#include "app/tmainform.h"

#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "settings/tscrsettingform.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename W> W *settingsControl(const char16_t *name)
{
    return ScrSettingForm->findChild<W *>(QString::fromUtf16(name));
}

void showSettingsPage(const char16_t *page)
{
    auto *pages = settingsControl<QTabWidget>(u"PageControl1");
    if (QWidget *tab = settingsControl<QWidget>(page); pages && tab)
        pages->setCurrentWidget(tab);
}

} // namespace

void TMainForm::NSetCardClick()
{
    if (!ScrSettingForm)
        return;
    showSettingsPage(u"TabSheet2");
    const bool serial = settingsControl<QRadioButton>(u"RadioButton1")->isChecked();
    ScrSettingForm->CombSendMode->setCurrentIndex(serial ? 0 : 1);
    ScrSettingForm->EditIP->setEnabled(!serial);
    settingsControl<QPushButton>(u"Button2")->setEnabled(!serial);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ScrSettingForm->CombComm, ScrSettingForm->CombBaud, ScrSettingForm->CombAddress,
             settingsControl<QPushButton>(u"Button1"), settingsControl<QPushButton>(u"Button10")})
        w->setEnabled(serial);
    ScrSettingForm->exec();
    if (ScrSettingForm->ReloadProject)
        NOpenFileClick();
    ScrSettingForm->ReloadProject = false;
}

void TMainForm::NSettingScrClick()
{
    if (!ScrSettingForm)
        return;
    showSettingsPage(u"TabSheet1");
    ScrSettingForm->exec();
    // After a deletion the tree and the sections are renumbered: the project is read again.
    if (ScrSettingForm->ReloadProject)
        NOpenFileClick();
    ScrSettingForm->ReloadProject = false;
}

void TMainForm::N9Click()
{
    setStatusText(2, QString());
    const int s = TScrSettingForm::selectedScreen();
    if (s <= 0) {
        Prompts::information(this, u"请选择屏体！"_s, windowTitle());
        return;
    }
    if (!WriteAndSendForm || !openProject().ProjectIni)
        return;
    const QString scr = u"Scr"_s + QString::number(s);
    if (openProject().ProjectIni->readInteger(scr, u"Communicate"_s, 0) != 0) {
        if (openProject().ProjectIni->readString(scr, u"IP"_s, QString()).isEmpty() ||
            openProject().ProjectIni->readString(scr, u"Port"_s, QString()).isEmpty()) {
            Prompts::information(this, languageTexts().Prompt_IP_Port_Format_Error, windowTitle());
            return;
        }
    } else if (!WriteAndSendForm->CommOpen()) {
        WriteAndSendForm->OpenCommPort(s);
        if (!WriteAndSendForm->CommOpen())
            return;
    }
    WriteAndSendForm->ShowCardModel(s);
    WriteAndSendForm->deactivateUdp();
    if (WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(s);
}

void TMainForm::NSetCardInfoClick()
{
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
    // The card configuration program is not part of this system; started when it is there.
    const QString program = AppDirs::current().programFile(u"Configuration Files/Set.exe"_s);
    if (QFileInfo::exists(program))
        QDesktopServices::openUrl(QUrl::fromLocalFile(program));
}
