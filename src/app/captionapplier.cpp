/*
 * Turns a caption row into a live object in steps (window by objectName, then an optional frame,
 * then an optional control) and reads or writes one property of it. apply and current both go
 * through target, so a text is read back from the object it was written to. The object's type
 * picks the setter or getter; a type that doesn't fit the property is left unchanged or reads as
 * empty. Controls are searched afresh on every call, and only top-level windows are remembered
 * between calls.
 */
#include "app/captionapplier.h"

#include "app/tmainform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QQueue>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace CaptionApplier {

namespace {

// The tab widget and index of a tab page, when obj is one.
QTabWidget *tabOf(QObject *obj, int *index)
{
    auto *page = qobject_cast<QWidget *>(obj);
    if (!page)
        return nullptr;
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent, not its parent.
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (!stack)
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(page);
    return *index >= 0 ? tabs : nullptr;
}

// With isWindow true, obj must be a QWidget, because the cast is unchecked.
void setCaption(QObject *obj, const QString &text, bool isWindow)
{
    if (isWindow) {
        static_cast<QWidget *>(obj)->setWindowTitle(text);
        return;
    }
    // The plain QWidget test must stay last: menus, boxes, buttons, labels and tab pages are
    // widgets too and would get a window title instead. A group box used as a tab page gets its
    // own title, not the tab's text.
    int index = -1;
    if (auto *menu = qobject_cast<QMenu *>(obj))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(obj))
        action->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(obj))
        box->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(obj))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(obj))
        label->setText(text);
    else if (QTabWidget *tabs = tabOf(obj, &index))
        tabs->setTabText(index, text);
    else if (auto *widget = qobject_cast<QWidget *>(obj))
        widget->setWindowTitle(text);
}

// Asks the types in setCaption's order, so an object that fits two of them reads back the text
// that was written.
QString caption(QObject *obj, bool isWindow)
{
    if (isWindow)
        return static_cast<QWidget *>(obj)->windowTitle();
    int index = -1;
    if (auto *menu = qobject_cast<QMenu *>(obj))
        return menu->title();
    if (auto *action = qobject_cast<QAction *>(obj))
        return action->text();
    if (auto *box = qobject_cast<QGroupBox *>(obj))
        return box->title();
    if (auto *button = qobject_cast<QAbstractButton *>(obj))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(obj))
        return label->text();
    if (QTabWidget *tabs = tabOf(obj, &index))
        return tabs->tabText(index);
    return {};
}

} // namespace

QWidget *findWindow(const QString &name)
{
    // Listing the top-level windows walks every widget of the program, and the language is
    // applied row by row: the windows found are kept, by name, while they live and keep it.
    static QHash<QString, QPointer<QWidget>> known;
    // The QPointer turns null when its window is destroyed, and the name is compared again because
    // a window can be renamed after it was stored.
    if (const auto it = known.constFind(name); it != known.constEnd()) {
        QWidget *w = it->data();
        if (w && w->isWindow() && w->objectName() == name)
            return w;
    }
    // A miss rebuilds the whole table, so asking for a window that doesn't exist walks the
    // top-level windows each time. Of windows sharing a name, the first listed is kept.
    known.clear();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!known.contains(w->objectName()))
            known.insert(w->objectName(), w);
    }
    return known.value(name);
}

// Root itself is never compared with the name, only what lies below it.
QObject *findControl(QObject *root, const QString &name, bool skipFrames)
{
    const QStringList &frames = captionFrameNames();
    QQueue<QObject *> queue;
    queue.enqueue(root);
    while (!queue.isEmpty()) {
        QObject *obj = queue.dequeue();
        for (QObject *child : obj->children()) {
            // Compared before the two skips below, so a property frame or a nested window can
            // still be found by its own name; only its contents are left out. Menus count as
            // windows in Qt, hence their exception, without which their actions and submenus would
            // not be reached.
            if (child->objectName() == name)
                return child;
            if (skipFrames && frames.contains(child->objectName()))
                continue;
            // Another top-level window is no part of this one.
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isWindow() && !qobject_cast<QMenu *>(w))
                continue;
            queue.enqueue(child);
        }
    }
    return nullptr;
}

QObject *target(const CaptionRow &row)
{
    QWidget *window = findWindow(row.windowName());
    if (!window)
        return nullptr;
    if (row.property == CaptionProperty::StatusPanel)
        return window;
    QObject *root = window;
    if (row.frame[0] != 0) {
        // Frames are searched too here, so that a frame lying inside another one is found.
        root = findControl(window, row.frameName(), false);
        if (!root)
            return nullptr;
    }
    // Without a control name the row means the frame if it names one, else the window.
    if (row.control[0] == 0)
        return root;
    return findControl(root, row.controlName(), true);
}

bool apply(const CaptionRow &row, const QString &text)
{
    QObject *obj = target(row);
    if (!obj)
        return false;
    const bool isWindow = row.control[0] == 0;
    switch (row.property) {
    case CaptionProperty::Caption:
        setCaption(obj, text, isWindow);
        break;
    case CaptionProperty::Hint:
        if (auto *action = qobject_cast<QAction *>(obj))
            action->setToolTip(text);
        else if (auto *widget = qobject_cast<QWidget *>(obj))
            widget->setToolTip(text);
        break;
    case CaptionProperty::Text:
        if (auto *memo = qobject_cast<QPlainTextEdit *>(obj))
            memo->setPlainText(text);
        else if (auto *rich = qobject_cast<QTextEdit *>(obj))
            rich->setPlainText(text);
        break;
    case CaptionProperty::StatusPanel:
        if (auto *main = qobject_cast<TMainForm *>(obj))
            main->setStatusText(0, text + openProject().ProjectName);
        break;
    }
    // True says that the target exists, not that a text was written: a Text row aimed at a label
    // changes nothing and still gives true.
    return true;
}

QString current(const CaptionRow &row)
{
    QObject *obj = target(row);
    if (!obj)
        return {};
    switch (row.property) {
    case CaptionProperty::Caption:
        return caption(obj, row.control[0] == 0);
    case CaptionProperty::Hint:
        // For an action with no tooltip of its own, Qt returns one derived from its text, so this
        // can be non-empty before any hint was applied.
        if (auto *action = qobject_cast<QAction *>(obj))
            return action->toolTip();
        if (auto *widget = qobject_cast<QWidget *>(obj))
            return widget->toolTip();
        return {};
    case CaptionProperty::Text:
        if (auto *memo = qobject_cast<QPlainTextEdit *>(obj))
            return memo->toPlainText();
        if (auto *rich = qobject_cast<QTextEdit *>(obj))
            return rich->toPlainText();
        return {};
    // Gives the whole panel text, including the project name that apply appended.
    case CaptionProperty::StatusPanel:
        if (auto *main = qobject_cast<TMainForm *>(obj))
            return main->statusText(0);
        return {};
    }
    return {};
}

} // namespace CaptionApplier
