#include "scriptedprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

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

ScriptedPrompts &ScriptedPrompts::expect(const QString &contains, PromptAnswer answer, const QString &path)
{
    m_expected.append({contains, {answer, path}});
    return *this;
}

namespace {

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
