#include "platform/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

PromptAnswer defaultAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        return PromptAnswer::Retry;
    default:
        return PromptAnswer::Ok;
    }
}

void keepInside(QWidget *dialog);

// Puts a dialog into the stay-on-top layer, above the tool windows that stay on top, and moves it
// wholly inside the available area of its screen.
void placeOnTop(QWidget *dialog)
{
    // A window manager stacks a dialog with the window that owns it: owned by the main window, it
    // stays below the windows that stay on top, however high its own layer. A modal window
    // therefore goes without an owner, as the boxes do; it stays modal to the whole program and
    // centred on its parent widget. A window that is not modal keeps its owner: only as a window
    // of the modal dialog that opened it does it take input while that dialog runs.
    if (dialog->isModal()) {
        if (QWindow *window = dialog->windowHandle()) {
            window->setModality(Qt::ApplicationModal);
            window->setTransientParent(nullptr);
        }
    }
    if (dialog->windowFlags() & Qt::WindowStaysOnTopHint) {
        keepInside(dialog);
        return;
    }
    // Set without telling the window system yet: the flags go to it as the window is mapped,
    // which follows the show event (setWindowFlags would hide the dialog again).
    dialog->overrideWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow *window = dialog->windowHandle())
        window->setFlags(dialog->windowFlags());
    keepInside(dialog);
    dialog->raise();
}

// The window manager's border and title around a window. Until the window is mapped the window
// system knows none: the decoration of another decorated window of the program stands in for it,
// so that a dialog placed before it is mapped keeps its whole frame on the screen.
QMargins decorationOf(const QWidget *dialog)
{
    if (dialog->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QWindow *window = dialog->windowHandle(); window && !window->frameMargins().isNull())
        return window->frameMargins();
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == dialog || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint) ||
            !other->windowHandle())
            continue;
        const QMargins margins = other->windowHandle()->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    return {};
}

// Moves a window wholly inside the available area of its screen, its frame included.
void keepInside(QWidget *dialog)
{
    QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The window goes where its frame's corner is asked to go; the frame is the window with
        // its decoration, known or estimated.
        const QRect known = dialog->frameGeometry();
        const QRect frame(known.topLeft(), dialog->geometry().marginsAdded(decorationOf(dialog)).size());
        const QPoint offset = dialog->pos() - known.topLeft();
        const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
        const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
        if (QPoint(x, y) != frame.topLeft())
            dialog->move(QPoint(x, y) + offset);
    }
}

class DialogsOnTop : public QObject {
public:
    using QObject::QObject;

private:
    static constexpr const char *DecorationPending = "quorDecorationPending";
    static bool hasDecoration(const QWidget *w)
    {
        return (w->windowFlags() & Qt::FramelessWindowHint) ||
               (w->windowHandle() && !w->windowHandle()->frameMargins().isNull());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && (widget->isModal() || qobject_cast<QDialog *>(widget))) {
                placeOnTop(widget);
                widget->setProperty(DecorationPending, !hasDecoration(widget));
                // The frame extents come from the window manager a moment after the window is
                // mapped, with no event of their own: look once more then.
                QPointer<QWidget> guard(widget);
                QTimer::singleShot(250, widget, [guard] {
                    if (guard && guard->isVisible() && guard->property(DecorationPending).toBool() &&
                        hasDecoration(guard)) {
                        guard->setProperty(DecorationPending, false);
                        keepInside(guard);
                    }
                });
            }
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched->isWidgetType() &&
                   watched->property(DecorationPending).toBool()) {
            // The window manager has put its frame around the dialog: placed once more with the
            // frame as it is, the dialog stays wholly on the screen. Later moves are the user's.
            auto *widget = static_cast<QWidget *>(watched);
            if (hasDecoration(widget)) {
                widget->setProperty(DecorationPending, false);
                keepInside(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Centres a dialog on its parent (or on the screen when it has none) before it is shown.
void centre(QWidget *dialog, QWidget *parent)
{
    dialog->adjustSize();
    QRect area;
    if (parent && parent->isVisible())
        area = parent->window()->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        dialog->move(area.center() - dialog->rect().center());
}

class DialogPrompts : public Prompts {
public:
    PromptReply ask(QWidget *parent, const PromptRequest &r) override
    {
        const QString log = qEnvironmentVariable("QUORVALINE_PROMPT_LOG");
        if (!log.isEmpty()) {
            QFile f(log);
            if (f.open(QIODevice::Append))
                f.write((r.caption + u'|' + r.text + u'\n').toUtf8());
            return {defaultAnswer(r.buttons), {}};
        }
        switch (r.kind) {
        case PromptRequest::Kind::Message:
            return {showMessage(parent, r), {}};
        case PromptRequest::Kind::OpenFile:
            // Any typed name is handed back: the caller tells the user when it does not exist, in
            // its own words, rather than the dialog in Qt's.
            return {PromptAnswer::Ok, fileDialog(parent, r, QFileDialog::AcceptOpen, QFileDialog::AnyFile)};
        case PromptRequest::Kind::SaveFile:
            return {PromptAnswer::Ok, fileDialog(parent, r, QFileDialog::AcceptSave, QFileDialog::AnyFile)};
        case PromptRequest::Kind::Directory:
            return {PromptAnswer::Ok, fileDialog(parent, r, QFileDialog::AcceptOpen, QFileDialog::Directory)};
        case PromptRequest::Kind::Color: {
            QColorDialog dialog(QColor::fromString(r.text), parent);
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            centre(&dialog, parent);
            if (dialog.exec() != QDialog::Accepted)
                return {PromptAnswer::Cancel, {}};
            return {PromptAnswer::Ok, dialog.selectedColor().name()};
        }
        }
        return {};
    }

private:
    static PromptAnswer showMessage(QWidget *parent, const PromptRequest &r)
    {
        keepDialogsOnTop();
        // No owner window: a window manager keeps a dialog next to its owner, below the windows
        // that stay on top; without one it stays above every window of the program. It is
        // application-modal and centred on the parent all the same.
        QMessageBox box;
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        switch (r.icon) {
        case PromptIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptIcon::None:
            break;
        }
        QMessageBox::StandardButtons buttons;
        switch (r.buttons) {
        case PromptButtons::Ok:
            buttons = QMessageBox::Ok;
            break;
        case PromptButtons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case PromptButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case PromptButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case PromptButtons::RetryCancel:
            buttons = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(buttons);
        // Wide enough that the window manager shows the whole title, not "QUOR...E 3.0".
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
            const int titleWidth = box.fontMetrics().horizontalAdvance(r.caption) * 5 / 4 + 140;
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                          1, grid->columnCount());
        }
        centre(&box, parent);
        switch (box.exec()) {
        case QMessageBox::Ok:
            return PromptAnswer::Ok;
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        case QMessageBox::Retry:
            return PromptAnswer::Retry;
        default:
            return PromptAnswer::Cancel;
        }
    }

    static QString fileDialog(QWidget *parent, const PromptRequest &r, QFileDialog::AcceptMode mode,
                              QFileDialog::FileMode fileMode)
    {
        keepDialogsOnTop();
        QFileDialog dialog(nullptr, r.caption, r.text, qtFilter(r.filter)); // no owner, as the boxes above
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(fileMode);
        if (fileMode == QFileDialog::Directory)
            dialog.setOption(QFileDialog::ShowDirsOnly);
        centre(&dialog, parent);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

Prompts *&installed()
{
    static Prompts *prompts = nullptr;
    return prompts;
}

} // namespace

void Prompts::keepDialogsOnTop()
{
    static DialogsOnTop *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new DialogsOnTop(qApp);
    qApp->installEventFilter(filter);
}

Prompts &Prompts::instance()
{
    static DialogPrompts dialogs;
    Prompts *p = installed();
    return p ? *p : dialogs;
}

Prompts *Prompts::setInstance(Prompts *prompts)
{
    Prompts *previous = installed();
    installed() = prompts;
    return previous;
}

PromptAnswer Prompts::message(QWidget *parent, const QString &text, const QString &caption, PromptIcon icon,
                              PromptButtons buttons)
{
    PromptRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    return instance().ask(parent, r).answer;
}

void Prompts::information(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, text, caption, PromptIcon::Information);
}

void Prompts::warning(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, text, caption, PromptIcon::Warning);
}

void Prompts::error(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, text, caption.isEmpty() ? u"Error"_s : caption, PromptIcon::Error);
}

bool Prompts::question(QWidget *parent, const QString &text, const QString &caption)
{
    return message(parent, text, caption, PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes;
}

namespace {

// A filter entry's name and the patterns it shows in brackets at its end, if any: "All
// (*.avi;*.gif)" gives "All" and "*.avi;*.gif".
std::pair<QString, QString> splitFilterName(const QString &text)
{
    const QString name = text.trimmed();
    const qsizetype open = name.lastIndexOf(u'(');
    if (!name.endsWith(u')') || open < 0)
        return {name, {}};
    return {name.left(open).trimmed(), name.mid(open + 1, name.size() - open - 2)};
}

} // namespace

QString Prompts::qtFilter(const QString &filter)
{
    // With '|': names and their patterns in turn. Without: each entry (Qt's ";;" between them) is
    // a name alone, whose patterns are those it shows.
    const bool paired = filter.contains(u'|');
    const QStringList parts = paired ? filter.split(u'|') : filter.split(u";;"_s, Qt::SkipEmptyParts);
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += paired ? 2 : 1) {
        const auto [name, shown] = splitFilterName(parts[i]);
        const QString own = paired && i + 1 < parts.size() ? parts[i + 1] : QString();
        const QStringList patterns =
            QString(own.trimmed().isEmpty() ? shown : own).replace(u';', u' ').split(u' ', Qt::SkipEmptyParts);
        if (patterns.isEmpty()) {
            if (!name.isEmpty())
                entries.append(name);
            continue;
        }
        const QString list = u'(' + patterns.join(u' ') + u')';
        entries.append(name.isEmpty() ? list : name + u' ' + list);
    }
    return entries.join(u";;"_s);
}

static QString fileRequest(QWidget *parent, PromptRequest::Kind kind, const QString &caption, const QString &dir,
                           const QString &filter)
{
    PromptRequest r;
    r.kind = kind;
    r.caption = caption;
    r.text = dir;
    r.filter = filter;
    return Prompts::instance().ask(parent, r).path;
}

QString Prompts::openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return fileRequest(parent, PromptRequest::Kind::OpenFile, caption, dir, filter);
}

QString Prompts::saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return fileRequest(parent, PromptRequest::Kind::SaveFile, caption, dir, filter);
}

QString Prompts::directory(QWidget *parent, const QString &caption, const QString &dir)
{
    return fileRequest(parent, PromptRequest::Kind::Directory, caption, dir, {});
}

QColor Prompts::color(QWidget *parent, const QColor &initial)
{
    PromptRequest request;
    request.kind = PromptRequest::Kind::Color;
    request.text = initial.name();
    const PromptReply reply = instance().ask(parent, request);
    if (reply.answer != PromptAnswer::Ok || reply.path.isEmpty())
        return {};
    return QColor::fromString(reply.path);
}
