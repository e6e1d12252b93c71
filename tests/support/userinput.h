#pragma once
// What a user does at the keyboard and with other windows, for the tests of edits: keys typed
// into a control, and another window taking the focus for a while, as when the user turns to
// another program and comes back.

#include "platform/updown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Types digits, "-" and Tab ("\t") into `to`, each as a key press and release, then lets the
// events run.
inline void typeKeys(QWidget *to, const QString &text)
{
    for (const QChar c : text) {
        const int code = c == u'\t'  ? int(Qt::Key_Tab)
                         : c == u'-' ? int(Qt::Key_Minus)
                                     : int(Qt::Key_0) + c.digitValue();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &release);
    }
    QApplication::processEvents();
}

// A left click in the middle of `control`, press and release, as a user's.
inline void clickMiddle(QWidget *control)
{
    const QPointF at(control->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

// A click on the up (delta 1) or down arrow of the edit's up-down, which takes no focus.
inline void clickUpDownArrow(QLineEdit *edit, int delta)
{
    for (UpDown *upDown : edit->window()->findChildren<UpDown *>()) {
        if (upDown->associate() != edit)
            continue;
        for (QToolButton *arrow : upDown->findChildren<QToolButton *>()) {
            if (arrow->arrowType() != (delta > 0 ? Qt::UpArrow : Qt::DownArrow))
                continue;
            clickMiddle(arrow);
            QApplication::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "the edit has no up-down arrow";
}

// A plain window comes up and becomes the active one, `whileAway` runs, the window goes and the
// user comes back to `window`.
inline void focusElsewhereAndBack(QWidget *window, const std::function<void()> &whileAway)
{
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(other.isActiveWindow());
    whileAway();
    other.hide();
    window->activateWindow();
    QApplication::processEvents();
}
