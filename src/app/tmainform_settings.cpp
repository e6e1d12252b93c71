// The main window's commands of the screen settings: the dialog on either page, the model
// query, the card configuration program and the dialog's progress tick.

#include "app/tmainform.h"

#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "settings/tscrsettingform.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

void TMainForm::NSetCardClick()
{
    if (!ScrSettingForm)
        return;
    ScrSettingForm->showParameterPage();
    ScrSettingForm->exec();
    if (ScrSettingForm->ReloadProject)
        NOpenFileClick();
    ScrSettingForm->ReloadProject = false;
}

void TMainForm::NSettingScrClick()
{
    if (!ScrSettingForm)
        return;
    ScrSettingForm->showScreenPage();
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
