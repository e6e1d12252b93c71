#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/prompts.h"
#include "scriptedprompts.h"
#include "tempdir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Prompts, TestsAnswerPromptsInOrder)
{
    ScriptedPrompts prompts;
    prompts.expect(u"删除"_s, PromptAnswer::No).expectFile(u"/tmp/x.ini"_s);
    EXPECT_FALSE(Prompts::question(nullptr, u"确定删除吗？"_s, u"提示"_s));
    EXPECT_EQ(Prompts::openFile(nullptr, u"Open"_s, {}, u"All (*.ini)"_s), u"/tmp/x.ini"_s);
    EXPECT_TRUE(prompts.allAnswered());
    ASSERT_EQ(prompts.seen().size(), 2);
    EXPECT_EQ(prompts.seen()[1].kind, PromptRequest::Kind::OpenFile);
}

TEST(Prompts, RaisedErrorsEndTheHandlerAndShowTheirText)
{
    ScriptedPrompts prompts;
    prompts.expect(u"Unable to write to /x/Project.ini"_s);
    bool after = false;
    EXPECT_FALSE(guarded(nullptr, [&] {
        throw IniWriteError(u"/x/Project.ini"_s);
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(prompts.seen().at(0).icon, PromptIcon::Error);
    EXPECT_TRUE(guarded(nullptr, [] {}));
    EXPECT_EQ(CreateDirError(u"D:\\P"_s).message(), u"Cannot   create D:\\P directory."_s);
}

TEST(Prompts, EnvironmentSwitchLogsAndAnswersByItself)
{
    TempDir tmp;
    const QString log = tmp.file(u"prompts.log"_s);
    qputenv("QUORVALINE_PROMPT_LOG", log.toLocal8Bit());
    Prompts *const testHandler = Prompts::setInstance(nullptr); // the program's own handler
    const PromptAnswer a = Prompts::message(nullptr, u"程序已经在运行中!"_s, u"Error"_s, PromptIcon::Error);
    const bool yes = Prompts::question(nullptr, u"q"_s, u"c"_s);
    Prompts::setInstance(testHandler);
    qunsetenv("QUORVALINE_PROMPT_LOG");
    EXPECT_EQ(a, PromptAnswer::Ok);
    EXPECT_TRUE(yes);
    EXPECT_EQ(QString::fromUtf8(readBytes(log)), u"Error|程序已经在运行中!\nc|q\n"_s);
}

TEST(Prompts, AnUnexpectedPromptFailsTheTestAtOnce)
{
    // No script: the test main's handler answers, so a box nobody sees cannot hold a test up.
    PromptAnswer answer = PromptAnswer::Ok;
    EXPECT_NONFATAL_FAILURE(answer = Prompts::message(nullptr, u"确定要删除吗？"_s, u"c"_s, PromptIcon::None,
                                                      PromptButtons::YesNo),
                            "unexpected prompt");
    EXPECT_EQ(answer, PromptAnswer::Cancel);
    QString path = u"x"_s;
    EXPECT_NONFATAL_FAILURE(path = Prompts::openFile(nullptr, u"打开"_s, QString(), QString()), "unexpected prompt");
    EXPECT_TRUE(path.isEmpty());
}
