// The data-making window under a real window manager: it opens and closes without taking the
// focus from the main window, so the windows behind it do not repaint for a change of focus.
#include "testxdisplay.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Skipped only when Xvfb cannot start.
TEST(PassWindowOnX, MainWindowKeepsTheFocusAcrossThePass)
{
    TestXDisplay display;
    const TestXDisplay::Start started = display.start();
    if (started == TestXDisplay::Start::NoXvfb || started == TestXDisplay::Start::XvfbFailed)
        GTEST_SKIP() << "Xvfb cannot start";
    ASSERT_EQ(started, TestXDisplay::Start::Ready) << "openbox is not installed";
    QProcessEnvironment &env = display.env();
    env.insert(u"QUORVALINE_PROMPT_LOG"_s, display.runtimeFile(u"prompts.log"_s));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(QUOR_PASS_CHILD), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    EXPECT_TRUE(child.waitForFinished(120000));
    // Active before, during and after; never deactivated; the pass window was up.
    EXPECT_EQ(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), u"active 1 1 1 deactivated 0 shown 1"_s);
}
