/*
 * Holds back a dialog's close while a request runs and gives the dialog guarded access to the
 * link. A handler puts a Waiting around its request; a close in that time reaches done(), which
 * only stores the result. When the Waiting ends, it enables the controls again and posts the
 * stored close. The link helpers go through WriteAndSendForm and fall back to a harmless answer
 * when it is null.
 */
#include "tools/controllertooldialog.h"

#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/linkshell.h"
#include "link/twriteandsendform.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

ControllerToolDialog::ControllerToolDialog(QWidget *parent) : QDialog(parent) {}

void ControllerToolDialog::centreOnScreen()
{
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ControllerToolDialog::done(int result)
{
    // A second close during the same wait overwrites the first, so the last result counts.
    if (m_waiting) {
        m_heldClose = result;
        return;
    }
    // Emptied here so that a close already posted by closeHeldBack() finds nothing and does not
    // run a second time.
    m_heldClose.reset();
    FormCloseQuery();
    QDialog::done(result);
}

ControllerToolDialog::Waiting::Waiting(ControllerToolDialog &dialog) : m_dialog(dialog)
{
    m_dialog.m_waiting = true;
    for (QWidget *child : m_dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isEnabledTo() asks for the child's state apart from the dialog's own. A child that was
        // already off is not recorded and so stays off after the wait.
        if (child->isEnabledTo(&m_dialog)) {
            child->setEnabled(false);
            m_switchedOff.append(child);
        }
    }
}

ControllerToolDialog::Waiting::~Waiting()
{
    // Must be false before the posted done() runs, or that close would be held again.
    m_dialog.m_waiting = false;
    for (const QPointer<QWidget> &child : std::as_const(m_switchedOff)) {
        // The pointer is null if the child was destroyed during the wait.
        if (child)
            child->setEnabled(true);
    }
    m_dialog.closeHeldBack();
}

void ControllerToolDialog::closeHeldBack()
{
    if (!m_heldClose)
        return;
    // Queued, so it runs from the event loop and not inside this destructor call. With the dialog
    // as context, the call is dropped if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The handler may have closed the dialog itself meanwhile (OK after a send).
            if (const std::optional<int> result = std::exchange(m_heldClose, std::nullopt); result && isVisible())
                done(*result);
        },
        Qt::QueuedConnection);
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
    // Counts a missing form as refusing, so a caller that has passed this test can dereference
    // link().
    return !WriteAndSendForm || WriteAndSendForm->link().refusing();
}
