#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/prompts.h"
#include "scriptedprompts.h"
#include "tempdir.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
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

// The program's own Open dialog hands back a typed name that does not exist, so the open command
// can answer it with its own "文件不存在！" instead of Qt's warning.
TEST(Prompts, OpenHandsBackATypedNameThatDoesNotExist)
{
    TempDir tmp;
    Prompts *const testHandler = Prompts::setInstance(nullptr); // the real dialogs
    bool typed = false, qtWarned = false;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            qtWarned = true;
            box->reject();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (typed) {
                dialog->reject();
                return;
            }
            typed = true;
            dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"missing.ini"_s);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    driver.start();
    const QString path = Prompts::openFile(nullptr, u"打开"_s, tmp.path(), u"All (*.ini)"_s);
    driver.stop();
    Prompts::setInstance(testHandler);
    EXPECT_TRUE(typed);
    EXPECT_FALSE(qtWarned);
    EXPECT_EQ(QFileInfo(path).fileName(), u"missing.ini"_s);
}
