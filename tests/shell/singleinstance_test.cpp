// One copy per user session: the lock, a stale lock after a crash, and a real second copy of the
// program, which answers its prompt through the prompt log and ends with exit code 0.
#include "shell/singleinstance.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Title = u"QUORVALINE 3.0"_s;

QProcessEnvironment childEnvironment(const TempDir &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, dir.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    env.insert(u"QUORVALINE_PROMPT_LOG"_s, dir.file(u"prompts.log"_s));
    return env;
}

} // namespace

TEST(SingleInstance, SecondHolderOfTheSameTitleIsRefused)
{
    TempDir dir;
    SingleInstance first(Title, dir.path());
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.tryAcquire()); // holding it already
    EXPECT_TRUE(first.lockFileName().endsWith(u"/QUORVALINE 3.0.lock"_s));

    SingleInstance second(Title, dir.path());
    EXPECT_FALSE(second.tryAcquire());

    // A title that differs by one character is another program.
    SingleInstance other(u"QUORVALINE 3.1"_s, dir.path());
    EXPECT_TRUE(other.tryAcquire());
}

TEST(SingleInstance, LockIsFreeAgainWhenItsHolderEnds)
{
    TempDir dir;
    {
        SingleInstance first(Title, dir.path());
        ASSERT_TRUE(first.tryAcquire());
    }
    SingleInstance next(Title, dir.path());
    EXPECT_TRUE(next.tryAcquire());
}

// Run only as a child of the test below: takes the lock and waits to be killed.
TEST(SingleInstanceChild, DISABLED_HoldLock)
{
    SingleInstance lock(Title, qEnvironmentVariable("QUOR_LOCK_DIR"));
    ASSERT_TRUE(lock.tryAcquire());
    std::printf("locked\n");
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST(SingleInstance, LockOfACrashedCopyDoesNotBlock)
{
    TempDir dir;
    QProcess child;
    QProcessEnvironment env = childEnvironment(dir);
    env.insert(u"QUOR_LOCK_DIR"_s, dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=SingleInstanceChild.DISABLED_HoldLock"_s});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("locked") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("locked")) << out.constData();

    SingleInstance whileRunning(Title, dir.path());
    EXPECT_FALSE(whileRunning.tryAcquire());

    child.kill(); // a crash: the lock file stays behind
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(dir.file(u"QUORVALINE 3.0.lock"_s)));

    SingleInstance after(Title, dir.path());
    EXPECT_TRUE(after.tryAcquire());
}

TEST(SingleInstance, SecondCopyOfTheProgramShowsItsMessageAndEndsWithZero)
{
    TempDir dir;
    SingleInstance running(Title, dir.path());
    ASSERT_TRUE(running.tryAcquire());

    QProcess second;
    second.setProcessEnvironment(childEnvironment(dir));
    second.start(QStringLiteral(QUOR_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_EQ(readBytes(dir.file(u"prompts.log"_s)), u"Error|程序已经在运行中!\n"_s.toUtf8());
}
