#include "platform/windowlock.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The control that had the window's focus when it was locked; a child of the window, so it goes
// with it.
class LockedFocus : public QObject {
public:
    LockedFocus(QWidget *window, QWidget *focus) : QObject(window), control(focus)
    {
        setObjectName(u"LockedFocus"_s);
    }
    QPointer<QWidget> control;
};

LockedFocus *lockedFocus(QWidget *window)
{
    return window->findChild<LockedFocus *>(u"LockedFocus"_s, Qt::FindDirectChildrenOnly);
}

} // namespace

void WindowLock::lock(QWidget *window)
{
    if (!window || !window->isEnabled())
        return;
    delete lockedFocus(window);
    new LockedFocus(window, window->focusWidget());
    window->setEnabled(false);
}

void WindowLock::unlock(QWidget *window)
{
    if (!window)
        return;
    window->setEnabled(true);
    LockedFocus *locked = lockedFocus(window);
    if (!locked)
        return;
    QWidget *control = locked->control;
    delete locked;
    if (control && control->window() == window && control->isEnabled() && control->isVisibleTo(window))
        control->setFocus(Qt::OtherFocusReason);
}
