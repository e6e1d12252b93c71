// The data-making window under a real window manager: it opens and closes without taking the
// focus from the main window, so the windows behind it do not repaint for a change of focus.
#include "tempdir.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Skipped only when Xvfb cannot start.
TEST(PassWindowOnX, MainWindowKeepsTheFocusAcrossThePass)
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    server.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(20000))
        GTEST_SKIP() << "Xvfb cannot start";
    TempDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, u":"_s + QString::fromLatin1(server.readLine().trimmed()));
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"QUORVALINE_PROMPT_LOG"_s, runtime.file(u"prompts.log"_s));

    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.start(QStandardPaths::findExecutable(u"openbox"_s), {u"--startup"_s, u"echo ready"_s});
    ASSERT_TRUE(manager.waitForStarted(10000)) << "openbox is not installed";
    ASSERT_TRUE(manager.waitForReadyRead(20000));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(QUOR_PASS_CHILD), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    EXPECT_TRUE(child.waitForFinished(120000));
    // Active before, during and after; never deactivated; the pass window was up.
    EXPECT_EQ(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), u"active 1 1 1 deactivated 0 shown 1"_s);

    manager.kill();
    manager.waitForFinished(10000);
    server.kill();
    server.waitForFinished(10000);
}
