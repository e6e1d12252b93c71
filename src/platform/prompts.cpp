#include "platform/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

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
            return {PromptAnswer::Ok, fileDialog(parent, r, QFileDialog::AcceptOpen, QFileDialog::ExistingFile)};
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
        QMessageBox box(parent);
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
        QFileDialog dialog(parent, r.caption, r.text, r.filter);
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
