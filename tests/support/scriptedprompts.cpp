#include "scriptedprompts.h"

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

PromptReply ScriptedPrompts::ask(QWidget *, const PromptRequest &request)
{
    m_seen.append(request);
    if (!m_expected.isEmpty()) {
        const Expected &e = m_expected.first();
        if (e.contains.isEmpty() || request.text.contains(e.contains) || request.caption.contains(e.contains)) {
            const PromptReply reply = e.reply;
            m_expected.removeFirst();
            return reply;
        }
    }
    failUnexpected(request);
    return {PromptAnswer::Cancel, {}};
}
