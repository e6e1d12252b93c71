// The online update check against a real FTP server on loopback (pyftpdlib), and the help-menu
// commands of the main window: help file, upgrade program, the watchdog, clock setting of all
// screens.

#include "shell/onlineupdate.h"
#include "shell/languageinuse.h"
#include "shell/shortcutkeys.h"
#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/launcher.h"
#include "platform/ftpclient.h"
#include "platform/ftpmodule.h"
#include "platform/linktiming.h"
#include "platform/modules.h"
#include "platform/localaddress.h"
#include "scriptedprompts.h"
#include "tempdir.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An FTP server on 127.0.0.1 serving a folder, user "zor" with password "zor".
class FtpServer {
public:
    // The constructor blocks until the server accepts connections, so a test can use url() as soon
    // as the object exists. On failure it doesn't throw; it leaves ready false, so each test
    // asserts ready first.
    explicit FtpServer(const QString &root)
    {
        // Listening on port 0 makes the system pick a free port. The probe has to close again
        // before the server starts, because two listeners can't hold the same port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        process.setProgram(u"/usr/bin/python3"_s);
        process.setArguments({u"-m"_s, u"pyftpdlib"_s, u"-i"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(port),
                              u"-d"_s, root, u"-u"_s, u"zor"_s, u"-P"_s, u"zor"_s});
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        // The server is up once its port accepts a connection.
        QDeadlineTimer deadline(20000);
        // The wait ends at the first accepted connection, when the process exits early (for
        // instance because the Python module is missing), or after 20 seconds. Only the first way
        // sets ready.
        while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(200)) {
                ready = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    ~FtpServer()
    {
        // Waiting after the kill reaps the process, so the QProcess isn't destroyed while its
        // child still runs and the served folder is no longer in use when it is removed.
        process.kill();
        process.waitForFinished(5000);
    }
    QString url() const { return u"ftp://127.0.0.1:"_s + QString::number(port); }

    QProcess process;
    quint16 port = 0;
    bool ready = false;
};

// Plays the user for OnlineUpdate: it keeps each text it is shown and answers from answerYes and
// folder. An empty folder acts as a cancelled folder dialog.
class RecordingHost : public OnlineUpdate::Host {
public:
    void message(const QString &text) override { messages.append(text); }
    bool question(const QString &text) override
    {
        questions.append(text);
        return answerYes;
    }
    QString chooseFolder(const QString &, const QString &start) override
    {
        folderStarts.append(start);
        return folder;
    }
    void setPanel2(const QString &text) override { panel2.append(text); }

    QStringList messages, questions, folderStarts, panel2;
    bool answerYes = true;
    QString folder;
};

class RecordingLauncher : public Launcher {
public:
    // The launcher installs itself for its own lifetime and puts the previous one back when it
    // goes out of scope. Without that, the global instance would point to a dead stack object.
    RecordingLauncher() { previous = Launcher::setInstance(this); }
    ~RecordingLauncher() override { Launcher::setInstance(previous); }
    bool start(const QString &program, const QStringList &arguments) override
    {
        // The space is added even when there are no arguments, so a program started alone is
        // recorded with a trailing space, and expectations must include it.
        started.append(program + u' ' + arguments.join(u' '));
        return true;
    }
    bool open(const QString &fileOrUrl) override
    {
        opened.append(fileOrUrl);
        return true;
    }
    QStringList started, opened;
    Launcher *previous = nullptr;
};

// Builds an update log in the form the check reads. Without a checksum the sha256 line is left out
// entirely rather than written empty, which is what the "no checksum" case needs.
QByteArray logText(const char *version, const char *date, const QByteArray &sha = {})
{
    QByteArray text = "[content]\r\nversion=" + QByteArray(version) + "\r\nUpdateDate=" + date + "\r\n";
    if (!sha.isEmpty())
        text += "sha256=" + sha + "\r\n";
    return text;
}

// The literal keeps its full length of 21 bytes, including the zero byte after the 18 characters
// of text. A transfer or comparison that treated the data as a C string or as text would lose or
// change the end.
const QByteArray Installer = "MZ installer bytes\0\x01\x02"_ba;

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class OnlineUpdateCheck : public ::testing::Test {
public:
    void SetUp() override
    {
        // A fixed address makes the result independent of the network of the machine running the
        // tests. The lookup is global, so TearDown has to reset it.
        LocalAddress::setLookup([] { return u"192.0.2.7"_s; });
        server.write(u"setup.exe"_s, Installer);
        paths = {dir.file(u"prog/updateLog.ini"_s), dir.file(u"data/OnlineUpdate/Log.ini"_s),
                 dir.file(u"data/OnlineUpdate/updateLog.ini"_s)};
        host.folder = dir.file(u"chosen"_s);
        QDir().mkpath(host.folder);
    }
    void TearDown() override { LocalAddress::setLookup({}); }

    void keep(const QByteArray &text) { dir.write(u"data/OnlineUpdate/updateLog.ini"_s, text); }
    // The password is a parameter so that a test can log in wrongly while the address and user
    // stay right.
    OnlineUpdate::Settings settings(const QString &password = u"zor"_s) const
    {
        return {ftp.url(), u"zor"_s, password, {}};
    }

    // The order of these members matters: ftp takes the path of server in its initializer, so
    // server must be declared before it. Destruction runs in reverse and stops the FTP process
    // before its folder is deleted.
    TempDir dir;
    TempDir server;
    FtpServer ftp{server.path()};
    RecordingHost host;
    OnlineUpdate::Paths paths;
};

TEST_F(OnlineUpdateCheck, Endings)
{
    ASSERT_TRUE(ftp.ready) << "pyftpdlib did not start";
    using E = OnlineUpdate::Ending;
    // Both logs carry the same date, so the version alone decides: V3.10 against V3.00 makes the
    // server's log the newer one.
    const QByteArray kept = logText("V3.00", "2026-5-1 10:00:00");
    const QByteArray newer = logText("V3.10", "2026-5-1 10:00:00", sha256(Installer));
    // One way for the check to end. An empty serverLog means the server has no log at all, and
    // arrange, if set, runs after the common preparation so that it can override it.
    struct Case {
        const char *name;
        QByteArray serverLog;
        std::function<void(OnlineUpdateCheck &)> arrange;
        E ending;
        QStringList messages;
        bool downloadedLogLeft;
        bool keptReplaced;
    };
    // Each name begins with the expected ending. The two F cases show both routes to an update: a
    // higher version on the same date, and a later date even though V2.00 is lower than V3.00. The
    // G cases offer a newer version too, but fail on the checksum and leave the kept log alone.
    const Case cases[] = {
        {"A: no address", newer, [](OnlineUpdateCheck &) { LocalAddress::setLookup([] { return u"127.0.0.1"_s; }); },
         E::A, {u"not connected "_s}, false, false},
        {"B: installation blocked", newer,
         [](OnlineUpdateCheck &t) { t.dir.write(u"prog/updateLog.ini"_s, logText("S1.0", "2026-1-1")); }, E::B, {},
         false, false},
        {"C: same date, lower version", logText("V2.99", "2026-5-1 10:00:00", sha256(Installer)), nullptr, E::C,
         {u"软件已经是最新版本，无需更新！"_s}, true, false},
        {"D: answered No", newer, [](OnlineUpdateCheck &t) { t.host.answerYes = false; }, E::D, {}, false, false},
        {"E: no folder", newer, [](OnlineUpdateCheck &t) { t.host.folder.clear(); }, E::E, {}, false, false},
        {"F: installer fetched", newer, nullptr, E::F, {u"升级完成！"_s}, false, true},
        {"F: later date, lower version", logText("V2.00", "2026-6-1", sha256(Installer)), nullptr, E::F,
         {u"升级完成！"_s}, false, true},
        {"G: no checksum", logText("V3.10", "2026-5-1 10:00:00"), nullptr, E::G, {u"升级过程中发生异常"_s}, true,
         false},
        {"G: wrong checksum", logText("V3.10", "2026-5-1 10:00:00", QByteArray(64, 'a')), nullptr, E::G,
         {u"升级过程中发生异常"_s}, true, false},
        {"H: no server log", {}, nullptr, E::H, {u"连接超时! "_s}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host drops the recordings of the previous case and sets answerYes back to true.
        // It also empties the folder, which therefore has to be set again.
        host = RecordingHost();
        host.folder = dir.file(u"chosen"_s);
        // Files from earlier cases would change later ones: the installed log written for B would
        // block every following check, and a setup.exe left by F would hide a failed download.
        QFile::remove(paths.downloadedLog);
        QFile::remove(paths.installedLog);
        QFile::remove(host.folder + u"/setup.exe"_s);
        // Case A replaces the lookup with the loopback address, so it is set anew for each case.
        LocalAddress::setLookup([] { return u"192.0.2.7"_s; });
        keep(kept);
        if (c.serverLog.isEmpty())
            QFile::remove(server.file(u"updatelog.ini"_s));
        else
            server.write(u"updatelog.ini"_s, c.serverLog);
        if (c.arrange)
            c.arrange(*this);

        OnlineUpdate check(settings(), paths, host);
        EXPECT_EQ(check.run(), c.ending);
        EXPECT_EQ(host.messages, c.messages);
        EXPECT_EQ(QFile::exists(paths.downloadedLog), c.downloadedLogLeft);
        // Only a completed update replaces the kept log, and then byte for byte with the server's.
        // After any other ending it must be unchanged, so that the same update can be offered
        // again.
        EXPECT_EQ(readBytes(paths.keptLog), c.keptReplaced ? c.serverLog : kept);
        EXPECT_EQ(check.UpdateDownloaded, c.ending == E::F);
        if (c.ending == E::F) {
            EXPECT_EQ(readBytes(check.setupPath()), Installer);
            EXPECT_EQ(check.setupPath(), host.folder + u"/setup.exe"_s);
            EXPECT_EQ(host.panel2.last(), u"下载成功!"_s);
            EXPECT_TRUE(host.panel2.first().startsWith(u"下载进度为"_s));
        }
    }
}

TEST_F(OnlineUpdateCheck, WrongPasswordOrNoServerEndsAsTimeout)
{
    ASSERT_TRUE(ftp.ready);
    server.write(u"updatelog.ini"_s, logText("V9.0", "2030-1-1"));
    // The second settings object is default-constructed and so names no server. Both failures must
    // look to the user just like a missing server log.
    for (const OnlineUpdate::Settings &s : {settings(u"wrong"_s), OnlineUpdate::Settings{}}) {
        host = RecordingHost();
        OnlineUpdate check(s, paths, host);
        EXPECT_EQ(check.run(), OnlineUpdate::Ending::H);
        EXPECT_EQ(host.messages, QStringList{u"连接超时! "_s});
    }
}

TEST_F(OnlineUpdateCheck, TheFtpModuleIsLoadedAtTheFirstDownloadAndAMissingOneEndsAsTimeout)
{
    ASSERT_TRUE(ftp.ready);
    const QByteArray log = logText("V1.0", "2020-1-1", sha256(Installer));
    server.write(u"updatelog.ini"_s, log);
    const QString got = dir.file(u"got.ini"_s);
    // Restores the default module folders at the end of the scope, also when a test returns early,
    // because the setting is global.
    struct ModuleFolders {
        explicit ModuleFolders(const QStringList &folders) { Modules::setFolders(folders); }
        ~ModuleFolders() { Modules::setFolders({}); }
    };
    {
        // An existing but empty folder as the only place to search makes loading fail, whatever is
        // installed on the machine.
        const QString empty = dir.file(u"no modules"_s);
        QDir().mkpath(empty);
        ModuleFolders only({empty});
        FtpClient client({ftp.url(), u"zor"_s, u"zor"_s});
        EXPECT_FALSE(client.download(u"/updatelog.ini"_s, got));
        EXPECT_TRUE(client.error().contains(u"FTP module"_s)) << client.error().toStdString();
        EXPECT_FALSE(QFile::exists(got));
        // The same failure seen through the whole check: the client's detailed error is not shown,
        // and the user gets the ordinary timeout message.
        OnlineUpdate check(settings(), paths, host);
        EXPECT_EQ(check.run(), OnlineUpdate::Ending::H);
        EXPECT_EQ(host.messages, QStringList{u"连接超时! "_s});
    }
    ModuleFolders usual({});
    // The failed attempts above must not count as loaded. The module may appear only through the
    // download that follows.
    EXPECT_FALSE(Modules::isLoaded(FtpModuleName));
    FtpClient client({ftp.url(), u"zor"_s, u"zor"_s});
    // No progress report can be -1, so the final comparison also proves that the callback was
    // called, and that its last value was the full size.
    qint64 shown = -1;
    EXPECT_TRUE(client.download(u"/updatelog.ini"_s, got, [&](qint64 bytes) { shown = bytes; }))
        << client.error().toStdString();
    EXPECT_TRUE(Modules::isLoaded(FtpModuleName));
    EXPECT_EQ(readBytes(got), log);
    EXPECT_EQ(shown, log.size());
}

// The server's log is deliberately old. With no kept log to compare against, even V1.0 of 2020 is
// offered, and answering No ends the check with D.
TEST_F(OnlineUpdateCheck, MissingKeptLogOffersTheUpdate)
{
    ASSERT_TRUE(ftp.ready);
    server.write(u"updatelog.ini"_s, logText("V1.0", "2020-1-1", sha256(Installer)));
    host.answerYes = false;
    OnlineUpdate check(settings(), paths, host);
    EXPECT_EQ(check.run(), OnlineUpdate::Ending::D);
    EXPECT_EQ(host.questions, QStringList{u"有新的软件，是否更新？"_s});
}

TEST(OnlineUpdateLogs, VersionsAndDates)
{
    TempDir dir;
    // Each log is written as "version|date". An empty optional in newer means that the two can't
    // be compared, which is a different result from false.
    struct Case {
        const char *downloaded;
        const char *kept;
        std::optional<bool> newer;
    } cases[] = {
        {"V3.10|2026-5-1", "V3.1|2026-5-1", false},
        {"V3.2|2026-5-1", "V3.1|2026-5-1", true},
        {"V3.0|2026-5-2", "V3.1|2026-5-1", true},
        {"V3.0|2026/5/1 9:00", "V3.0|2026-5-1 9:00:00", false},
        {"V|2026-5-1", "V3.1|2026-5-1", std::nullopt},
        {"V3.1|", "V3.1|2026-5-1", std::nullopt},
        {"V3.1|2026-5-1", "X|2026-5-1", std::nullopt},
    };
    // The date is compared before the version: V3.0 a day later beats V3.1. Versions compare as
    // decimal numbers, so V3.10 is not newer than V3.1, though comparing the parts would put 10
    // above 1. Slashes, dashes and missing seconds make no difference to a date.
    for (const Case &c : cases) {
        // For "V3.1|" the split still gives two parts, the second one empty, so the log gets an
        // UpdateDate line without a value.
        const QList<QByteArray> d = QByteArray(c.downloaded).split('|');
        const QList<QByteArray> k = QByteArray(c.kept).split('|');
        const QString a = dir.write(u"a.ini"_s, logText(d[0].constData(), d[1].constData()));
        const QString b = dir.write(u"b.ini"_s, logText(k[0].constData(), k[1].constData()));
        EXPECT_EQ(OnlineUpdate::UpdateIsNewer(a, b), c.newer) << c.downloaded << " " << c.kept;
    }
}

TEST(OnlineUpdateSettings, PasswordFileIsOwnerOnly)
{
    TempDir dir;
    const QString path = dir.write(u"Config.ini"_s, "[Update]\r\nServer=ftp://h\r\nUser=u\r\nPassword=p\r\n");
    // The file is first made readable by others, so the check below proves that reading the
    // settings itself takes that right away.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const OnlineUpdate::Settings s = OnlineUpdate::Settings::read(path);
    EXPECT_EQ(s.password, u"p"_s);
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

// The main window's commands, with all windows of the program in a folder of their own.
class HelpCommands : public ::testing::Test {
protected:
    // The windows are created once for the whole suite, after the program folders point into the
    // temporary folder. The tests share these windows, so state such as the loaded project carries
    // over from one to the next.
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
    }
    static void TearDownTestSuite()
    {
        // The windows go first, while the folder they work in still exists.
        Startup::destroyWindows();
        delete dir;
        dir = nullptr;
    }
    // Undoes the timing chosen by a test, since the instance is shared by the whole process.
    void TearDown() override { LinkTiming::instance().useEventPasses(0); }

    // Writes the project in GBK and loads it. The tree is cleared first so that only the screens
    // of this project remain in it.
    void loadProject(const QString &body)
    {
        const QString file = dir->write(u"p/Project.ini"_s, Gbk::encode(body));
        TreeVForm->TreeView1->clear();
        MainForm->LoadProject(file);
    }

    static TempDir *dir;
};
TempDir *HelpCommands::dir = nullptr;

TEST_F(HelpCommands, HelpFileUpgradeProgramAndWatchdog)
{
    RecordingLauncher launcher;
    // With the keys switched off, F1 must open nothing. The flag is global and is switched on
    // again for the second press.
    ShortcutKeys::KeysEnabled = false;
    MainForm->FormKeyUp(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(launcher.opened.isEmpty());
    ShortcutKeys::KeysEnabled = true;
    MainForm->FormKeyUp(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(launcher.opened, QStringList{QDir(dir->path()).filePath(u"help.chm"_s)});

    MainForm->N7Click();
    EXPECT_EQ(launcher.started, QStringList{QDir(dir->path()).filePath(u"Update/update"_s) + u' '});

    // The timer is started only to show that its handler stops it. Calling the handler directly
    // avoids waiting for the interval.
    MainForm->Timer3->start();
    MainForm->Timer3Timer();
    EXPECT_FALSE(MainForm->Timer3->isActive());
    // The same handler call must also leave its mark in the settings file and start a program
    // whose last argument is /PID=0.
    EXPECT_EQ(languageInUse().PathIni->readString(u"PID"_s, u"Succe"_s, {}), u"1"_s);
    EXPECT_TRUE(launcher.started.last().endsWith(u" /PID=0"_s));
}

TEST_F(HelpCommands, ClockOfAllScreensListsTheFailures)
{
    ScriptedPrompts prompts;
    LinkTiming::instance().useEventPasses();
    std::vector<std::unique_ptr<FakeCard>> cards;
    QString body = u"[scrnum]\r\nscrnum=5\r\n"_s;
    for (int s = 1; s <= 5; ++s) {
        cards.push_back(std::make_unique<FakeCard>());
        ASSERT_TRUE(cards.back()->listenUdp());
        // Screens 2 and 5 refuse command 20 while the others answer it, so failures occur both in
        // the middle and at the end of the run.
        if (s == 2 || s == 5)
            cards.back()->setBehaviour(20, FakeCard::Behaviour::Refuse);
        // The first arg fills both %1 places with the screen number, and the second call fills %2
        // and %3 together. For s = 2 this gives [Scr2] and name=S2 with the address and port of
        // the second card.
        body += u"[Scr%1]\r\nname=S%1\r\nCommunicate=1\r\nIP=%2\r\nPort=%3\r\nactnum=0\r\n"_s.arg(s).arg(
            cards.back()->udpAddress(), QString::number(cards.back()->udpPort()));
    }
    loadProject(body);
    // Each failed number is followed by a comma, including the last, so screens 2 and 5 give
    // "2,5,".
    prompts.expect(u"2,5,号屏幕校时失败！"_s);
    MainForm->N5Click();
    EXPECT_TRUE(prompts.allAnswered());
    for (int s = 1; s <= 5; ++s) {
        // A refused command 20 is sent three times in all, and command 22 then never follows. A
        // card that accepts gets each of them once. A failing screen doesn't keep the later ones
        // from being set.
        EXPECT_EQ(cards[s - 1]->count(20), s == 2 || s == 5 ? 3 : 1) << s;
        EXPECT_EQ(cards[s - 1]->count(22), s == 2 || s == 5 ? 0 : 1) << s;
    }
    EXPECT_TRUE(MainForm->isEnabled());
    EXPECT_TRUE(TreeVForm->isEnabled());

    // A network screen without its port stops the run there.
    loadProject(u"[scrnum]\r\nscrnum=2\r\n[Scr1]\r\nCommunicate=1\r\nIP=127.0.0.2\r\n"
                "[Scr2]\r\nCommunicate=1\r\nIP=127.0.0.2\r\nPort=1\r\n"_s);
    // Only screen 1 is listed, although screen 2 comes after it: the missing port ends the run
    // instead of moving on, unlike a refusal by a card.
    prompts.expect(u"IP或者端口错误"_s).expect(u"1,号屏幕校时失败！"_s);
    MainForm->N5Click();
    EXPECT_TRUE(prompts.allAnswered());

    // No screens: nothing shown.
    loadProject(u"[scrnum]\r\nscrnum=0\r\n"_s);
    MainForm->N5Click();
    EXPECT_TRUE(MainForm->isEnabled());
}

TEST_F(HelpCommands, UpdateCheckStartsTheInstallerAndCloses)
{
    // The folder is declared before the server process so that it outlives it.
    TempDir server;
    FtpServer ftp(server.path());
    ASSERT_TRUE(ftp.ready);
    server.write(u"setup.exe"_s, Installer);
    server.write(u"updatelog.ini"_s, logText("V9.0", "2030-1-1", sha256(Installer)));
    // The command takes its settings from this file, so the port picked for this run has to be
    // written before the click.
    dir->write(u"Configuration Files/Config.ini"_s,
               "[Update]\r\nServer=" + ftp.url().toLatin1() + "\r\nUser=zor\r\nPassword=zor\r\n");
    LocalAddress::setLookup([] { return u"192.0.2.7"_s; });
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    const QString folder = dir->file(u"setupdir"_s);
    QDir().mkpath(folder);
    // The prompts are listed in the order in which the check raises them: the question, the choice
    // of folder, then the closing message.
    prompts.expect(u"有新的软件，是否更新？"_s, PromptAnswer::Yes).expectFile(folder).expect(u"升级完成！"_s);
    // The window must be visible beforehand, or finding it hidden afterwards would prove nothing.
    MainForm->show();
    MainForm->N8Click();
    // This fixture's TearDown doesn't reset the lookup, so it is done here, before any assertion.
    LocalAddress::setLookup({});
    EXPECT_TRUE(prompts.allAnswered());
    // The installer is handed to open, not to start, so it appears in the other list than the
    // upgrade program does.
    EXPECT_EQ(launcher.opened, QStringList{folder + u"/setup.exe"_s});
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_FALSE(MainForm->Timer3->isActive());
    EXPECT_TRUE(MainForm->isEnabled());
    EXPECT_EQ(MainForm->SetupFolder, folder);
    // The kept log now equals the server's, so another check against the same log would find the
    // same date and version and offer nothing.
    EXPECT_EQ(readBytes(AppDirs::current().writableFile(u"OnlineUpdate/updateLog.ini"_s)),
              readBytes(server.file(u"updatelog.ini"_s)));
}

} // namespace
