#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/prompts.h"
#include "scriptedprompts.h"
#include "tempdir.h"
#include "testchild.h"
#include "testxdisplay.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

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
    EXPECT_NONFATAL_FAILURE(
        answer = Prompts::message(nullptr, u"确定要删除吗？"_s, u"c"_s, PromptIcon::None, PromptButtons::YesNo),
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

// Filters as the program writes them, pairs of names and ';'-separated patterns or names alone,
// reach the file dialog in Qt's form, whose patterns are separated by spaces.
TEST(Prompts, FiltersReachTheDialogInQtsForm)
{
    const struct {
        QString written, qt;
    } cases[] = {
        {u"All (*.avi;*.gif)|*.avi;*.gif"_s, u"All (*.avi *.gif)"_s},
        {u"All (*.avi;*.gif)"_s, u"All (*.avi *.gif)"_s},
        {u"All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp"_s,
         u"All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"_s},
        {u"RTF 文件(*.rtf)|*.rtf|文本文件(*.txt)|*.txt"_s, u"RTF 文件 (*.rtf);;文本文件 (*.txt)"_s},
        {u"All(*.ini)|*.ini"_s, u"All (*.ini)"_s},
        // The patterns that match are those after the name, whatever the name shows.
        {u"Clips (*.avi)|*.avi;*.gif"_s, u"Clips (*.avi *.gif)"_s},
        {u"Pictures|*.bmp; *.jpg"_s, u"Pictures (*.bmp *.jpg)"_s},
        // A name without patterns after it matches what it shows.
        {u"A (*.a)|*.a|B (*.b;*.c)"_s, u"A (*.a);;B (*.b *.c)"_s},
        // Qt's form is kept; no filter stays none.
        {u"RTF 文件 (*.rtf);;文本文件 (*.txt)"_s, u"RTF 文件 (*.rtf);;文本文件 (*.txt)"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Prompts::qtFilter(c.written), c.qt) << c.written.toStdString();
}

namespace {

// A stage of a child on a loaded machine takes seconds under the sanitizers; one that prints
// nothing for two minutes has stopped.
constexpr int Stage = 120000;

// Runs a program to its end and returns what it printed.
QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    TestChild p(env);
    if (!p.start(program, args, Stage))
        return {};
    p.process().waitForFinished(Stage);
    return QString::fromLocal8Bit(p.process().readAllStandardOutput());
}

} // namespace

// On a real X display with a window manager, a box, the Open dialog (also asked from a window along
// the bottom of the screen, its frame included), a dialog owned by the main
// window, the card information window and the screen settings dialog come up above a window that
// stays on top over the middle of the screen (the simulated screen, 512 x 256), wholly inside the
// screen. Skipped only when Xvfb cannot start. With QUOR_SCREENSHOT_DIR set, a screenshot of
// each is left there. The child is waited for stage by stage, by the progress lines it prints.
TEST(Prompts, DialogsComeUpAboveTheWindowsThatStayOnTop)
{
    TestXDisplay display;
    const TestXDisplay::Start started = display.start();
    if (started == TestXDisplay::Start::NoXvfb || started == TestXDisplay::Start::XvfbFailed)
        GTEST_SKIP() << "Xvfb cannot start";
    ASSERT_EQ(started, TestXDisplay::Start::Ready) << "openbox is not installed";
    QProcessEnvironment &env = display.env();
    env.remove(u"QUORVALINE_PROMPT_LOG"_s);

    for (const QString &kind : {u"box"_s, u"open"_s, u"low"_s, u"owned"_s, u"cardinfo"_s, u"settings"_s}) {
        TestChild child(env);
        ASSERT_TRUE(child.start(QString::fromLocal8Bit(QUOR_ONTOP_CHILD), {kind}, Stage)) << kind.toStdString();
        const std::optional<QByteArray> report = child.report(Stage);
        ASSERT_TRUE(report) << kind.toStdString() << ": nothing more after " << child.lastStep();
        const QStringList ids = QString::fromLatin1(*report).split(u' ');
        ASSERT_EQ(ids.size(), 2) << report->toStdString();
        const QString dialog = u"0x"_s + QString::number(ids[0].toULongLong(), 16);
        const QString onTop = u"0x"_s + QString::number(ids[1].toULongLong(), 16);

        // Bottom to top, as the window manager stacks its clients.
        const QString stacking = run(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s}, env);
        QStringList order;
        for (const QString &id : stacking.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
            order.append(u"0x"_s + QString::number(id.trimmed().toULongLong(nullptr, 16), 16));
        EXPECT_TRUE(order.contains(onTop)) << stacking.toStdString();
        EXPECT_FALSE(order.isEmpty());
        if (!order.isEmpty()) {
            EXPECT_EQ(order.last(), dialog) << kind.toStdString() << ": " << stacking.toStdString();
        }

        const QString geometry = run(u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, dialog}, env);
        QHash<QString, int> g;
        for (const QString &line : geometry.split(u'\n', Qt::SkipEmptyParts))
            g.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
        EXPECT_GE(g.value(u"X"_s, -1), 0) << geometry.toStdString();
        EXPECT_GE(g.value(u"Y"_s, -1), 0) << geometry.toStdString();
        EXPECT_LE(g.value(u"X"_s) + g.value(u"WIDTH"_s), 1024) << geometry.toStdString();
        EXPECT_LE(g.value(u"Y"_s) + g.value(u"HEIGHT"_s), 768) << geometry.toStdString();
        EXPECT_GT(g.value(u"WIDTH"_s), 0);

        const QString shots = qEnvironmentVariable("QUOR_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            run(u"import"_s, {u"-window"_s, u"root"_s, shots + u"/ontop-"_s + kind + u".png"_s}, env);

        child.process().write("close\n");
        child.process().closeWriteChannel();
        EXPECT_TRUE(child.finish(Stage)) << kind.toStdString() << ": nothing more after " << child.lastStep();
    }
}
