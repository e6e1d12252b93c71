#include "tools/controllertooldialog.h"

#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/linkshell.h"
#include "link/twriteandsendform.h"

#include <QGuiApplication>
#include <QScreen>

ControllerToolDialog::ControllerToolDialog(QWidget *parent) : QDialog(parent) {}

void ControllerToolDialog::centreOnScreen()
{
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ControllerToolDialog::done(int result)
{
    if (m_waiting)
        return;
    FormCloseQuery();
    QDialog::done(result);
}

void ControllerToolDialog::FormCloseQuery()
{
    if (const int s = selectedScreen(); s > 0)
        ReleaseScreenLink(s);
}

int ControllerToolDialog::selectedScreen()
{
    LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr;
    return shell ? shell->selectedScreen() : 0;
}

bool ControllerToolDialog::PrepareScreenLink(int screen)
{
    return WriteAndSendForm && WriteAndSendForm->PrepareScreenLink(screen, this);
}

void ControllerToolDialog::ReleaseScreenLink(int screen)
{
    if (WriteAndSendForm)
        WriteAndSendForm->ReleaseScreenLink(screen);
}

void ControllerToolDialog::closeSerialPort(int screen)
{
    if (WriteAndSendForm && WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(screen);
}

void ControllerToolDialog::setStatus(const QString &text)
{
    if (LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr)
        shell->setStatusText(2, text);
}

QString ControllerToolDialog::text(const QString &key, const QString &builtin)
{
    LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr;
    return shell ? shell->languageText(key, builtin) : builtin;
}

QString ControllerToolDialog::caption()
{
    LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr;
    return shell ? shell->caption() : QString();
}

ControllerLink *ControllerToolDialog::link()
{
    return WriteAndSendForm ? &WriteAndSendForm->link() : nullptr;
}

bool ControllerToolDialog::usbRecording()
{
    return WriteAndSendForm && WriteAndSendForm->link().host().usbRecording();
}

bool ControllerToolDialog::linkRefusing()
{
    return !WriteAndSendForm || WriteAndSendForm->link().refusing();
}
