// Minimising and restoring the main window under a real window manager: the screen, tree and
// property windows come back every time, mapped, above the main window and kept on top.
#include "testxdisplay.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString hexId(const QString &decimal)
{
    return u"0x"_s + QString::number(decimal.toULongLong(), 16);
}

// True once `holds` has held on `times` looks in a row, a tenth of a second apart: the window
// manager works on its own time, and a window it iconifies late must not pass.
bool settles(const std::function<bool()> &holds, int times)
{
    const QDeadlineTimer deadline(15000);
    int inRow = 0;
    while (!deadline.hasExpired()) {
        inRow = holds() ? inRow + 1 : 0;
        if (inRow >= times)
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

// Five rounds, as the fault showed in three of five tries. Skipped only when Xvfb cannot start.
TEST(MinimiseOnX, RestoreBringsTheThreeWindowsBackOnTop)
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
    child.start(QString::fromLocal8Bit(QUOR_RESTORE_CHILD), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForReadyRead(60000));
    const QStringList ids = QString::fromLatin1(child.readLine().trimmed()).split(u' ');
    ASSERT_EQ(ids.size(), 4);
    const QString main = hexId(ids[0]);
    const QString followers[] = {hexId(ids[1]), hexId(ids[2]), hexId(ids[3])};

    const auto mapped = [&](const QString &id) {
        return run(u"xwininfo"_s, {u"-id"_s, id}, env).contains(u"IsViewable"_s);
    };
    // Mapped, not iconified, kept above, and stacked over the main window.
    const auto back = [&](const QString &id, QString *why) {
        const QString state = run(u"xprop"_s, {u"-id"_s, id, u"_NET_WM_STATE"_s}, env);
        QStringList stacking;
        const QString list = run(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s}, env);
        for (const QString &w : list.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
            stacking.append(u"0x"_s + QString::number(w.trimmed().toULongLong(nullptr, 16), 16));
        *why = id + u": "_s + state.trimmed() + u"; "_s + list.trimmed();
        return mapped(id) && state.contains(u"_NET_WM_STATE_ABOVE"_s) && !state.contains(u"_NET_WM_STATE_HIDDEN"_s) &&
               stacking.indexOf(id) > stacking.indexOf(main);
    };

    for (int round = 1; round <= 5; ++round) {
        run(u"xdotool"_s, {u"windowminimize"_s, main}, env);
        EXPECT_TRUE(settles(
            [&] {
                for (const QString &id : followers)
                    if (mapped(id))
                        return false;
                return true;
            },
            1))
            << "round " << round << ": a window stayed up";
        run(u"xdotool"_s, {u"windowactivate"_s, main}, env);
        QString why;
        EXPECT_TRUE(settles(
            [&] {
                for (const QString &id : followers)
                    if (!back(id, &why))
                        return false;
                return true;
            },
            5))
            << "round " << round << ": " << why.toStdString();
    }

    child.write("end\n");
    child.closeWriteChannel();
    EXPECT_TRUE(child.waitForFinished(30000));
}
