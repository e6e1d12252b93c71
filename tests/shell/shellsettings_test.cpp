// What the shell reads from "About.ini" and "path.ini", where it places its windows, and the
// screen summary of the property window.
#include "shell/languagetexts.h"
#include "shell/screensummary.h"
#include "shell/shellplacement.h"
#include "shell/shellsettings.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;

// Checks what the shell takes from its settings files and what it derives from them. The readers
// take an IniFile and return plain values, with defaults where the file or a key is missing;
// Language::setCurrent writes the chosen language back. The placement tests are arithmetic on
// rectangles, and the summary tests go through summaryOf, which runs ScreenSummary::read on a
// small project file. The last test changes state of the whole process, the installed Qt
// translation.
TEST(AboutSettings, MissingFileGivesDefaults)
{
    TempDir dir;
    IniFile about(dir.file(u"About.ini"_s));
    const AboutSettings s = AboutSettings::read(about);
    EXPECT_EQ(s.caption, u"Quorvaline"_s);
    EXPECT_FALSE(s.showCallMe);
    EXPECT_FALSE(s.showHelp);
    EXPECT_TRUE(s.text1.isEmpty());

    const ContactLayout c = ContactLayout::read(about);
    EXPECT_EQ(c.width, 396);
    EXPECT_EQ(c.height, 249);
    EXPECT_TRUE(c.lines.isEmpty());
}

TEST(AboutSettings, PresentFileSetsCaptionSwitchesAndText)
{
    TempDir dir;
    // Aboutdisplay=2 also turns its switch on, so the value need not be 1.
    const QString path = dir.write(u"About.ini"_s, Gbk::encode(u"[items]\r\ncaption=演示系统\r\nAboutdisplay=2\r\n"
                                                               "Helpdisplay=0\r\nText1=服务热线\r\n"_s));
    IniFile about(path);
    const AboutSettings s = AboutSettings::read(about);
    EXPECT_EQ(s.caption, u"演示系统"_s);
    EXPECT_TRUE(s.showCallMe);
    EXPECT_FALSE(s.showHelp);
    EXPECT_EQ(s.text1, u"服务热线"_s);
}

TEST(ContactLayout, LinesComeFromNumberedSections)
{
    TempDir dir;
    // The key item gives the number of lines, and sections count from 1 while lines counts from 0:
    // top1=40 of [item2] ends up in lines[1].top1. A line holds two texts, each with its own
    // position.
    const QString path =
        dir.write(u"About.ini"_s, Gbk::encode(u"[items]\r\nitem=2\r\nform_width=500\r\nform_height=300\r\n"
                                              "[item1]\r\ntop1=10\r\nleft1=20\r\ntop2=10\r\nleft2=120\r\ntext1=电话\r\n"
                                              "text2=123\r\n[item2]\r\ntop1=40\r\nleft1=20\r\ntext1=邮箱\r\n"_s));
    IniFile about(path);
    const ContactLayout c = ContactLayout::read(about);
    EXPECT_EQ(c.width, 500);
    EXPECT_EQ(c.height, 300);
    ASSERT_EQ(c.lines.size(), 2);
    EXPECT_EQ(c.lines[0].text1, u"电话"_s);
    EXPECT_EQ(c.lines[0].left2, 120);
    EXPECT_EQ(c.lines[1].top1, 40);
    // A line without "text2" has an empty second text at its position.
    EXPECT_TRUE(c.lines[1].text2.isEmpty());
    EXPECT_EQ(c.lines[1].left2, 0);
}

TEST(ContactLayout, LineCountIsLimitedToTheSixLabels)
{
    // 9 is cut to 6 and -3 is raised to 0. The file has no [item1] or later section, so a line is
    // made even when its section is missing.
    for (const auto &[count, expected] : {std::pair{9, 6}, std::pair{-3, 0}, std::pair{6, 6}}) {
        TempDir dir;
        IniFile about(dir.write(u"About.ini"_s, u"[items]\r\nitem=%1\r\n"_s.arg(count).toLatin1()));
        EXPECT_EQ(ContactLayout::read(about).lines.size(), expected) << count;
    }
}

TEST(Language, CurrentLanguageComesFromPathIni)
{
    TempDir dir;
    IniFile pathIni(dir.file(u"path.ini"_s));
    EXPECT_EQ(Language::current(pathIni), u"Chinese"_s);
    Language::setCurrent(pathIni, u"English"_s);
    EXPECT_EQ(Language::current(pathIni), u"English"_s);
    // Read while pathIni is still alive, so setCurrent has to write the file itself and not leave
    // that to the destructor.
    EXPECT_EQ(readBytes(dir.file(u"path.ini"_s)), QByteArray("[Language]\r\nSetting=English\r\n"));
}

TEST(Language, OnlyTheTwoChineseNamesShowToolbarCaptions)
{
    EXPECT_TRUE(Language::showsToolbarCaptions(u"Chinese"_s));
    EXPECT_TRUE(Language::showsToolbarCaptions(u"China-Traditional"_s));
    for (const QString &name : {u"chinese"_s, u"English"_s, u"Other"_s, u"Chinese "_s, QString()})
        EXPECT_FALSE(Language::showsToolbarCaptions(name)) << name.toStdString();
}

TEST(Language, FileNamesStayInsideTheLanguageFolder)
{
    EXPECT_EQ(Language::filePath(u"/opt/q"_s, u"English"_s), u"/opt/q/Language/English.ini"_s);
    EXPECT_EQ(Language::filePath(u"/opt/q"_s, u"China-Traditional"_s), u"/opt/q/Language/China-Traditional.ini"_s);
    // A file copied from Windows may differ in case, folder and name alike.
    TempDir dir;
    const QString shipped = dir.write(u"language/CHINA-traditional.INI"_s, "[Setting]\r\n");
    // The path comes back as spelled on disk, because one built from the names would not open
    // where file names are case-sensitive.
    EXPECT_EQ(Language::filePath(dir.path(), u"China-Traditional"_s), shipped);
    // A name with a slash or backslash, or an empty one, gives an empty path instead of one that
    // leaves the folder.
    for (const QString &name : {u"../secret"_s, u"a/b"_s, u"a\\b"_s, QString()})
        EXPECT_TRUE(Language::filePath(u"/opt/q"_s, name).isEmpty()) << name.toStdString();
}

TEST(ShellPlacement, WindowsAroundTheMaximisedMainWindow)
{
    const QRect available(0, 0, 1600, 870);
    const QRect main = ShellPlacement::mainWindow(available);
    EXPECT_EQ(main, available);
    EXPECT_EQ(ShellPlacement::showFormStart(available), QPoint(200, 200));
    // The top, 115, is the 65 passed in plus 50; 115 + 720 = 835 leaves 35 free below the window.
    EXPECT_EQ(ShellPlacement::treeWindow(main, 182, 65), QRect(10, 115, 182, 720));
    EXPECT_EQ(ShellPlacement::proWindow(main, 182, 230, 17), QPoint(187, 870 - 230 - 34 + 5));
    // (1600 + 80 - 182 - 256) / 2 = 621; (870 - 230 - 64 - 55) / 2 = 260 (260.5 truncated)
    EXPECT_EQ(ShellPlacement::showFormCentred(main, 182, 230, QSize(256, 64), 65), QPoint(621, 260));
    // A screen larger than the space: below the title, menu and toolbars (the tree window's top),
    // never left of the main window, wherever the main window lies.
    const struct {
        QRect main;
        QSize show;
        QPoint expected;
    } large[] = {{QRect(0, 0, 100, 100), QSize(1001, 64), QPoint(0, 115)},
                 {QRect(0, 0, 1024, 738), QSize(8, 4096), QPoint(457, 115)},
                 {QRect(0, 0, 1024, 738), QSize(4096, 8), QPoint(0, 222)},
                 {QRect(30, 20, 1024, 738), QSize(8, 4096), QPoint(487, 135)}};
    // By the formula above, width 8 gives (1024 + 80 - 182 - 8) / 2 = 457, while height 4096 makes
    // y negative, so the limit 115 holds. Height 8 gives (738 - 230 - 8 - 55) / 2 = 222, which is
    // past the limit and stays. The last case adds the window's origin: 457 + 30 = 487 and 115 +
    // 20 = 135.
    for (const auto &c : large)
        EXPECT_EQ(ShellPlacement::showFormCentred(c.main, 182, 230, c.show, 65), c.expected)
            << c.show.width() << "x" << c.show.height();
}

namespace {

// Reads screen 1 with the built-in texts. loadAll has to run first, since a new LanguageTexts is
// empty and the labels would lack their captions.
ScreenSummary summaryOf(const QString &section)
{
    TempDir dir;
    IniFile project(dir.write(u"Project.ini"_s, Gbk::encode(section)));
    LanguageTexts texts;
    texts.loadAll(nullptr);
    return ScreenSummary::read(project, 1, texts);
}

} // namespace

TEST(ScreenSummary, SerialScreen)
{
    const ScreenSummary s =
        summaryOf(u"[Scr1]\r\nname=门头屏\r\nCommunicate=0\r\nComm=2\r\nBaud=1\r\nCardAddress=7\r\n"_s);
    EXPECT_EQ(s.Label6, u"通讯方式：串口通讯"_s);
    // Comm counts from 0, so 2 is shown as COM3. Baud is likewise a position in a list of rates,
    // not a rate.
    EXPECT_EQ(s.Label8, u"串口：COM3"_s);
    EXPECT_EQ(s.Label9, u"波特率：19200"_s);
    EXPECT_EQ(s.Label7, u"卡地址：7"_s); // the address every frame carries, as the tree's summary shows it
    EXPECT_EQ(summaryOf(u"[Scr1]\r\nCommunicate=1\r\nCardAddress=12\r\n"_s).Label7, u"卡地址：12"_s);
    EXPECT_EQ(s.Label10, u"屏宽：512"_s);
    EXPECT_EQ(s.Label11, u"屏高：256"_s);
    EXPECT_EQ(s.Label3, u"显示屏"_s);
    EXPECT_EQ(s.Label1, u"门头屏"_s);
    // 7 and -1 lie outside the list and give 115200. These sections have no Communicate key, so a
    // screen without one is shown as serial.
    for (const QString &baud : {u"7"_s, u"-1"_s})
        EXPECT_EQ(summaryOf(u"[Scr1]\r\nBaud="_s + baud + u"\r\n"_s).Label9, u"波特率：115200"_s);
}

TEST(ScreenSummary, NetworkScreen)
{
    const ScreenSummary s = summaryOf(u"[Scr1]\r\nCommunicate=1\r\nIP=192.168.1.9\r\nPort=5050\r\nScrWidth=128\r\n"_s);
    EXPECT_EQ(s.Label6, u"通讯方式：网络通讯"_s);
    EXPECT_EQ(s.Label8, u"IP地址：192.168.1.9"_s);
    EXPECT_EQ(s.Label9, u"端口：5050"_s);
    EXPECT_EQ(s.Label10, u"屏宽：128"_s);
    const ScreenSummary bare = summaryOf(u"[Scr1]\r\nCommunicate=1\r\n"_s);
    // A missing address or port leaves just the caption; unlike the width, they have no default.
    EXPECT_EQ(bare.Label8, u"IP地址："_s);
    EXPECT_EQ(bare.Label9, u"端口："_s);
    EXPECT_EQ(bare.Label1, QString());
}

// Qt's own texts (file dialogs, standard buttons) follow the language in use; Qt's English when
// the language has no translation of Qt.
TEST(Language, QtsOwnTextsFollowTheLanguageInUse)
{
    EXPECT_TRUE(Language::applyQtTranslation(u"Chinese"_s));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_s);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), u"Look in:"_s);
    EXPECT_TRUE(Language::applyQtTranslation(u"China-Traditional"_s));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"取消"_s);
    // False means that no translation is in use. The Chinese one must also be taken out, or
    // "Cancel" would still come back translated.
    EXPECT_FALSE(Language::applyQtTranslation(u"English"_s));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    EXPECT_EQ(Language::qtLocale(u"Other"_s), QString());
}
