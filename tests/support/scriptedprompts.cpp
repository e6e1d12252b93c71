#include "scriptedprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

ScriptedPrompts::ScriptedPrompts() : m_previous(Prompts::setInstance(this)) {}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::setInstance(m_previous);
    EXPECT_TRUE(m_expected.isEmpty()) << "expected prompts that never came: " << m_expected.size()
                                      << (m_expected.isEmpty()
                                              ? ""
                                              : (" first: " + m_expected.first().contains.toStdString()));
}

ScriptedPrompts &ScriptedPrompts::showBoxes()
{
    m_showBoxes = true;
    return *this;
}

ScriptedPrompts &ScriptedPrompts::showOpenDialogs()
{
    m_showOpenDialogs = true;
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expect(const QString &contains, PromptAnswer answer, const QString &path)
{
    m_expected.append({contains, {answer, path}});
    return *this;
}

namespace {

// Calls back on every event of the application, before it is delivered.
class EventWatch : public QObject {
public:
    explicit EventWatch(std::function<void(QObject *, QEvent *)> seen) : m_seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_seen;
};

// Puts a name into the file dialog's name box and presses Enter there.
void enterName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit) {
        ADD_FAILURE() << "the file dialog has no name box";
        dialog->reject();
        return;
    }
    edit->setText(name);
    QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
}

void failUnexpected(const PromptRequest &request)
{
    ADD_FAILURE() << "unexpected prompt: caption \"" << request.caption.toStdString() << "\" text \""
                  << request.text.toStdString() << "\"";
}

} // namespace

PromptReply FailingPrompts::ask(QWidget *, const PromptRequest &request)
{
    failUnexpected(request);
    return {PromptAnswer::Cancel, {}};
}

PromptReply ScriptedPrompts::ask(QWidget *parent, const PromptRequest &request)
{
    m_seen.append(request);
    if (!m_expected.isEmpty()) {
        const Expected &e = m_expected.first();
        if (e.contains.isEmpty() || request.text.contains(e.contains) || request.caption.contains(e.contains)) {
            const PromptReply reply = e.reply;
            m_expected.removeFirst();
            if (m_showBoxes && request.kind == PromptRequest::Kind::Message)
                return showBox(parent, request, reply);
            if (m_showOpenDialogs && request.kind == PromptRequest::Kind::OpenFile)
                return showOpenDialog(parent, request, reply);
            return reply;
        }
    }
    failUnexpected(request);
    return {PromptAnswer::Cancel, {}};
}

PromptReply ScriptedPrompts::showBox(QWidget *parent, const PromptRequest &request, const PromptReply &reply)
{
    // Watches for the box from inside its own modal loop. Ok is Enter on the box's default button,
    // as a user answers it; another answer clicks its button. The deadline only keeps a box that
    // never takes the focus from holding the test up for ever.
    const QDeadlineTimer guard(60'000);
    bool tookFocus = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        tookFocus = QApplication::activeWindow() == box && box->isAncestorOf(QApplication::focusWidget());
        if (!tookFocus && !guard.hasExpired())
            return;
        watch.stop();
        if (reply.answer == PromptAnswer::Ok) {
            QWidget *to = tookFocus ? QApplication::focusWidget() : box;
            QApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
            QApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
            return;
        }
        const QMessageBox::StandardButton button = reply.answer == PromptAnswer::Cancel ? QMessageBox::Cancel
                                                   : reply.answer == PromptAnswer::Yes  ? QMessageBox::Yes
                                                   : reply.answer == PromptAnswer::No   ? QMessageBox::No
                                                                                        : QMessageBox::Retry;
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    });
    watch.start();
    // The program's own handler shows the box.
    const QPointer<QWidget> before = QApplication::activeWindow();
    Prompts *self = Prompts::setInstance(nullptr);
    const PromptReply got = Prompts::instance().ask(parent, request);
    Prompts::setInstance(self);
    // A window manager gives the focus back to the window the box came up over when the box
    // closes; the offscreen platform has none, so the test does it.
    if (before && !QApplication::activeWindow())
        before->activateWindow();
    EXPECT_TRUE(tookFocus) << "the box never took the focus: " << request.text.toStdString();
    if (tookFocus)
        ++m_boxesShown;
    EXPECT_EQ(got.answer, reply.answer);
    return got;
}

PromptReply ScriptedPrompts::showOpenDialog(QWidget *parent, const PromptRequest &request, const PromptReply &reply)
{
    // Everything happens inside the dialog's own modal loop, on its events. The folders its model
    // has read are counted from its show, which comes before its loop runs and so before any
    // reading can be reported.
    const QFileInfo folder(QFileInfo(reply.path).absolutePath());
    QPointer<QFileDialog> dialog;
    QSet<QString> read;
    bool going = false, listed = false;
    m_listed.clear();
    const auto listWhenRead = [&] {
        if (!dialog || listed || !going || QFileInfo(dialog->directory().absolutePath()) != folder)
            return;
        if (std::none_of(read.cbegin(), read.cend(), [&](const QString &path) { return QFileInfo(path) == folder; }))
            return;
        listed = true;
        if (auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"))) {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                m_listed.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
        } else {
            ADD_FAILURE() << "the file dialog has no list";
        }
        enterName(dialog, reply.path);
    };
    const EventWatch watch([&](QObject *watched, QEvent *event) {
        auto *seen = qobject_cast<QFileDialog *>(watched);
        if (!seen)
            return;
        if (event->type() == QEvent::Show && !dialog) {
            dialog = seen;
            if (auto *model = seen->findChild<QFileSystemModel *>())
                QObject::connect(model, &QFileSystemModel::directoryLoaded, seen, [&](const QString &path) {
                    read.insert(path);
                    listWhenRead();
                });
            else
                ADD_FAILURE() << "the file dialog has no file system model";
        } else if (event->type() == QEvent::WindowActivate && seen == dialog && !going &&
                   QApplication::activeModalWidget() == seen) {
            going = true;
            if (reply.path.isEmpty()) {
                QMetaObject::invokeMethod(seen, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            enterName(seen, folder.absoluteFilePath());
            // After the Enter, in turn: a folder read before is listed at once.
            QMetaObject::invokeMethod(seen, listWhenRead, Qt::QueuedConnection);
        }
    });
    // Only keeps a dialog that never comes up or never reads the folder from holding the test up.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (dialog)
            dialog->reject();
    });
    guard.start(60'000);
    Prompts *self = Prompts::setInstance(nullptr);
    const PromptReply got = Prompts::instance().ask(parent, request);
    Prompts::setInstance(self);
    EXPECT_TRUE(going) << "the file dialog never became the active window";
    EXPECT_TRUE(listed || reply.path.isEmpty()) << "the file dialog never listed " << folder.filePath().toStdString();
    EXPECT_EQ(got.path.isEmpty() ? QString() : QFileInfo(got.path).absoluteFilePath(),
              reply.path.isEmpty() ? QString() : QFileInfo(reply.path).absoluteFilePath());
    return got;
}
