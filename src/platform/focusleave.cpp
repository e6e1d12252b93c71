#include "platform/focusleave.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

bool FocusLeave::leaves(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    switch (static_cast<const QFocusEvent *>(event)->reason()) {
    case Qt::ActiveWindowFocusReason: // a box or another window is active now
    case Qt::PopupFocusReason:        // a menu or a list dropped down
    case Qt::MenuBarFocusReason:      // Alt into the menu bar
        return false;
    default:
        return true;
    }
}

bool FocusLeave::isIn(const QWidget *control)
{
    if (control->hasFocus())
        return true;
    // The window keeps the control as its focus child while a box, another window or a menu
    // holds the focus.
    const QWidget *window = control->window();
    return window->focusWidget() == control && (!window->isActiveWindow() || QApplication::activePopupWidget());
}
