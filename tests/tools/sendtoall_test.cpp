// Sending one screen to many cards: over the network to three fake cards on 127.0.0.2 to .4 at
// one port, over one serial line to several card addresses, and the target lists.
#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "fakecard_programs.h"
#include "link/controllerlink.h"
#include "link/sendtoallstate.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "scriptedprompts.h"
#include "senddata/tmakeinfaceform.h"
#include "shell/languageinuse.h"
#include "shell/shortcutkeys.h"
#include "tempdir.h"
#include "tools/tsendonescrtoallform.h"
#include "tools/tsendtoallcommform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TestPort = 3; // "Comm" 2

// The picture of the one page: red on the left, green top right, yellow bottom right.
QImage picture()
{
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, x < 32 ? qRgb(255, 0, 0) : y < 16 ? qRgb(0, 255, 0) : qRgb(255, 255, 0));
    return image;
}

// The page as a card shows it: what program 0, area 0 of its store holds, decoded.
QImage shownBy(const FakeCardPrograms &store)
{
    const QList<QByteArray> units = store.units(0, 0, 8 + FakeCardPrograms::planeBytes(64, 32, 1));
    if (units.isEmpty())
        return {};
    return FakeCardPrograms::decodePlanes(units.first().mid(8), 64, 32, 1).convertToFormat(QImage::Format_RGB32);
}

// Runs `drive` once the modal window opened by `open` shows, then closes the window.
template <typename Open, typename Drive> void whileShown(QDialog *window, Open open, Drive drive)
{
    bool ran = false;
    QTimer::singleShot(0, window, [&] {
        ran = true;
        EXPECT_TRUE(window->isVisible());
        drive();
        window->close();
    });
    open();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(window->isVisible());
}

} // namespace

class SendToAllWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
        LinkTiming::instance().useEventPasses();
    }
    static void TearDownTestSuite()
    {
        LinkTiming::instance().useEventPasses(0);
        Startup::destroyWindows();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ShortcutKeys::KeysEnabled = true;
        sendToAllState().SendToAllRunning = false;
        languageInUse().PathIni->writeString(u"Language"_s, u"Setting"_s, u"Chinese"_s);
        LinkTiming::instance().clearWaits();
    }
    void TearDown() override
    {
        if (WriteAndSendForm->CommOpen())
            WriteAndSendForm->CloseCommPort(1);
        SerialPortMap::setDevice(TestPort, {});
        SendOneScrToAllForm->hide();
        SendToAllCommForm->hide();
    }

    // A project of one screen (512 x 256, two colours, 屏幕1) with one program: a text-and-picture
    // area of 64 x 32 whose one page is the picture. The screen node is selected.
    QString open(const QString &link, const QString &more = {})
    {
        const QString folder = u"p"_s + QString::number(++projects) + u'/';
        const QString text = u"[scrnum]\nscrnum=1\n[Scr1]\nname=屏幕1\nScrWidth=512\nScrHeigth=256\nScrColor=1\n"
                             "actnum=1\n"_s +
                             link + more +
                             u"[Scr1j1]\nname=A\nDnum=1\n"
                             "[Scr1j1t1]\ntype=2\nleft=0\ntop=0\nwith=64\nheigth=32\nNnum=1\n"
                             "[Scr1j1t1n1]\ntype=3\ndir=pic.bmp\n"_s;
        const QString file = dir->write(folder + u"Project.ini"_s, Gbk::encode(text));
        QDir().mkpath(dir->file(folder + u"File"_s));
        EXPECT_TRUE(picture().save(dir->file(folder + u"File/pic.bmp"_s), "BMP"));
        TreeVForm->TreeView1->clear();
        MainForm->LoadProject(file);
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));
        return file;
    }
    static QLineEdit *edit(const QString &name) { return SendOneScrToAllForm->findChild<QLineEdit *>(name); }
    static QComboBox *combo(const QString &name) { return SendToAllCommForm->findChild<QComboBox *>(name); }

    static inline TempDir *dir = nullptr;
    static inline int projects = 0;
};

// Five rows to three cards at one port: row 2 reaches the card with another name, row 5 the card
// that falls silent after clearing. The closing message lists row 2 once and row 5 for its program
// and for the screen-on; every card that was sent to shows the picture; the window cannot be
// closed while the run goes on.
TEST_F(SendToAllWindows, NetworkRowsReachTheirCards)
{
    FakeCard good, named, silent;
    FakeCardPrograms goodStore(good), namedStore(named), silentStore(silent);
    ASSERT_TRUE(FakeCard::listenUdpTogether({&good, &named, &silent},
                                            {QHostAddress(u"127.0.0.2"_s), QHostAddress(u"127.0.0.3"_s),
                                             QHostAddress(u"127.0.0.4"_s)}));
    ASSERT_EQ(good.udpPort(), silent.udpPort());
    named.params.insert(u'N', u"别的屏"_s);
    QObject::connect(&silent, &FakeCard::requestTaken, &silent, [&silent](int command) {
        if (command == 24 && silent.clearCount == 1)
            for (int c : {20, 24, 26, 28})
                silent.setBehaviour(c, FakeCard::Behaviour::Silent);
    });
    // The screen's own address is never used while the rows are served.
    open(u"Communicate=1\nIP=127.0.0.9\nPort=1\n"_s);
    const QString port = QString::number(good.udpPort());

    ScriptedPrompts prompts;
    prompts.expect(u"2,5,5,发送失败！"_s);
    bool closeRefused = false;
    QObject::connect(&good, &FakeCard::requestTaken, &good, [&] {
        if (!closeRefused) {
            SendOneScrToAllForm->close();
            closeRefused = SendOneScrToAllForm->isVisible() && SendOneScrToAllForm->rows().count() == 5;
        }
    });
    whileShown(SendOneScrToAllForm, [] { MainForm->NSenOneScrToAllClick(); }, [&] {
        EXPECT_EQ(SendOneScrToAllForm->rows().count(), 0);
        const QStringList hosts = {u"127.0.0.2"_s, u"127.0.0.3"_s, u"127.0.0.2"_s, u"127.0.0.2"_s, u"127.0.0.4"_s};
        for (int n = 1; n <= 5; ++n) {
            SendOneScrToAllForm->ButAddClick();
            edit(u"I"_s + QString::number(n))->setText(hosts.at(n - 1));
            edit(u"P"_s + QString::number(n))->setText(port);
        }
        SendOneScrToAllForm->ButSendClick();
        EXPECT_FALSE(sendToAllState().SendToAllRunning);
    });
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(closeRefused);

    good.takeWaiting();
    EXPECT_EQ(good.clearCount, 3);
    EXPECT_TRUE(good.screenOn);
    EXPECT_EQ(shownBy(goodStore), picture());
    EXPECT_TRUE(goodStore.faults.isEmpty()) << goodStore.faults.join(u'\n').toStdString();
    // Checked, found to differ, left alone.
    EXPECT_EQ(named.count(11), 1);
    EXPECT_EQ(named.clearCount, 0);
    EXPECT_TRUE(named.screenOn);
    // Switched off, cleared, then silent: it holds no program.
    EXPECT_EQ(silent.dataOf(20).value(0), "S0,");
    EXPECT_EQ(silent.clearCount, 1);
    EXPECT_TRUE(shownBy(silentStore).isNull());
    EXPECT_EQ(SendOneScrToAllForm->TargetIP, u"127.0.0.4"_s);
}

// A row without an address or port fails without a request; all rows succeeding give the
// success text alone.
TEST_F(SendToAllWindows, NetworkEmptyRowFailsAndSuccessIsShownAlone)
{
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(FakeCard::listenUdpTogether({&card}, {QHostAddress(u"127.0.0.2"_s)}));
    open(u"Communicate=1\nIP=127.0.0.9\nPort=1\n"_s);
    SendOneScrToAllForm->show();
    SendOneScrToAllForm->ButAddClick();
    edit(u"I1"_s)->setText(u"127.0.0.2"_s);
    edit(u"P1"_s)->setText(QString::number(card.udpPort()));
    {
        ScriptedPrompts prompts;
        prompts.expect(u"发送成功！"_s);
        SendOneScrToAllForm->ButSendClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().last().text, u"发送成功！"_s);
    }
    SendOneScrToAllForm->ButAddClick();
    edit(u"I2"_s)->setText(u"127.0.0.2"_s);
    card.takeWaiting();
    const qsizetype before = card.received.size();
    {
        ScriptedPrompts prompts;
        prompts.expect(u"2,发送失败！"_s);
        SendOneScrToAllForm->ButSendClick();
        EXPECT_TRUE(prompts.allAnswered());
    }
    card.takeWaiting();
    EXPECT_EQ(card.count(11), 2); // row 1 twice, row 2 never
    EXPECT_GT(card.received.size(), before);
}

// A screen on the serial line is refused before anything is made or sent; the serial window
// refuses a network screen in the same way.
TEST_F(SendToAllWindows, WrongLinkIsRefused)
{
    FakeCard card;
    ASSERT_TRUE(card.openPty());
    SerialPortMap::setDevice(TestPort, card.ptyDevice());
    open(u"Communicate=0\nComm=2\nBaud=4\n"_s);
    SendOneScrToAllForm->show();
    SendOneScrToAllForm->ButAddClick();
    edit(u"I1"_s)->setText(u"127.0.0.2"_s);
    edit(u"P1"_s)->setText(u"5050"_s);
    {
        ScriptedPrompts prompts;
        prompts.expect(u"请选择网络通讯的屏体！"_s);
        SendOneScrToAllForm->ButSendClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().size(), 1);
    }
    EXPECT_EQ(card.takeWaiting(), 0);
    EXPECT_FALSE(WriteAndSendForm->CommOpen());

    open(u"Communicate=1\nIP=127.0.0.9\nPort=1\n"_s);
    SendToAllCommForm->show();
    SendToAllCommForm->ButAddClick();
    {
        ScriptedPrompts prompts;
        prompts.expect(u"请选择串口通讯的屏体！"_s);
        SendToAllCommForm->ButSendClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().size(), 1);
    }
    EXPECT_FALSE(WriteAndSendForm->CommOpen());

    // Without a selection: the plain message, nothing else.
    TreeVForm->TreeView1->setCurrentItem(nullptr);
    ScriptedPrompts prompts;
    prompts.expect(u"请选择屏体！"_s);
    SendToAllCommForm->ButSendClick();
    EXPECT_TRUE(prompts.allAnswered());
}

// Rows 1 to 3 on one serial line reach the cards at addresses 1, 2 and 3, each into its own
// store, with the pause after each; a row without an address (read from a list) fails without a
// request; "CardAddress" and the closed port are as before.
TEST_F(SendToAllWindows, SerialRowsReachTheirAddresses)
{
    FakeCard line, second, third, zero;
    second.address = 2;
    third.address = 3;
    zero.address = 0; // would hear a row sent without an address
    line.shareLine(second);
    line.shareLine(third);
    line.shareLine(zero);
    FakeCardPrograms store1(line), store2(second), store3(third);
    ASSERT_TRUE(line.openPty());
    SerialPortMap::setDevice(TestPort, line.ptyDevice());
    const QString file = open(u"Communicate=0\nComm=2\nBaud=4\nCardAddress=7\n"_s);
    const QString list = dir->write(u"serial.ini"_s, "[items]\nallnum=4\n[item1]\nComm=0\n[item2]\nComm=1\n"
                                                     "[item3]\nComm=2\n[item4]\nComm=200\n");
    WriteAndSendForm->OpenCommPort(1); // left open: closed first, opened for the run, closed after
    // The rows' addresses never reach the project, on disk or in memory, at any moment of the run.
    QStringList addressesSeen;
    for (FakeCard *card : {&line, &second, &third})
        QObject::connect(card, &FakeCard::requestTaken, card, [&] {
            addressesSeen.append(IniFile(file).readString(u"Scr1"_s, u"CardAddress"_s, {}) + u'/' +
                                 openProject().ProjectIni->readString(u"Scr1"_s, u"CardAddress"_s, {}));
        });

    ScriptedPrompts prompts;
    prompts.expectFile(list).expect(u"4,发送失败！"_s);
    whileShown(SendToAllCommForm, [] { MainForm->NSenOneScrToAllCommClick(); }, [&] {
        SendToAllCommForm->ButOpenClick();
        ASSERT_EQ(SendToAllCommForm->rows().count(), 4);
        EXPECT_EQ(combo(u"I2"_s)->currentText(), u"2"_s);
        EXPECT_EQ(combo(u"I4"_s)->currentIndex(), -1);
        SendToAllCommForm->ButSendClick();
    });
    EXPECT_TRUE(prompts.allAnswered());

    line.takeWaiting();
    for (const auto &[card, store, address] :
         {std::tuple{&line, &store1, 1}, std::tuple{&second, &store2, 2}, std::tuple{&third, &store3, 3}}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(card->clearCount, 1);
        EXPECT_TRUE(card->screenOn);
        EXPECT_EQ(shownBy(*store), picture());
        for (const FakeCard::Request &r : card->received)
            EXPECT_EQ(r.destination, address);
    }
    EXPECT_TRUE(zero.received.isEmpty());
    EXPECT_FALSE(addressesSeen.isEmpty());
    EXPECT_EQ(addressesSeen.filter(u"7/7"_s).size(), addressesSeen.size()) << addressesSeen.join(u' ').toStdString();
    EXPECT_EQ(IniFile(file).readString(u"Scr1"_s, u"CardAddress"_s, {}), u"7"_s);
    EXPECT_EQ(MainForm->statusText(2), u"4,发送失败！"_s);
    EXPECT_FALSE(WriteAndSendForm->CommOpen());
    int pauses = 0;
    for (const LinkTiming::Wait &w : LinkTiming::instance().waits())
        pauses += w.ms == 1500 ? 1 : 0;
    EXPECT_EQ(pauses, 3);
}

// Every row failing (the port cannot be opened) leaves the project as it was: a screen without
// "CardAddress" still has none.
TEST_F(SendToAllWindows, SerialRowsFailingLeaveTheProjectAlone)
{
    SerialPortMap::setDevice(TestPort, dir->file(u"no-such-device"_s));
    const QString file = open(u"Communicate=0\nComm=2\nBaud=4\n"_s);
    SendToAllCommForm->show();
    SendToAllCommForm->ButAddClick();
    SendToAllCommForm->ButAddClick();
    combo(u"I2"_s)->setCurrentIndex(41);
    ScriptedPrompts prompts;
    prompts.expect(u"1,2,发送失败！"_s);
    SendToAllCommForm->ButSendClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(IniFile(file).readString(u"Scr1"_s, u"CardAddress"_s, u"none"_s), u"none"_s);
    EXPECT_FALSE(WriteAndSendForm->link().TargetCardAddress.has_value());
}

// Every run ends with its result in status panel 2, also when its only row fails the card check
// (whose progress text would stay otherwise): over the network and over the serial line.
TEST_F(SendToAllWindows, RunEndsWithItsResultInThePanel)
{
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(FakeCard::listenUdpTogether({&card}, {QHostAddress(u"127.0.0.2"_s)}));
    ASSERT_TRUE(card.openPty());
    SerialPortMap::setDevice(TestPort, card.ptyDevice());
    const struct {
        const char *what;
        QString link;
        QString name; // the name the card reports
        QString width;
        QString result;
    } cases[] = {
        {"network, card named otherwise", u"Communicate=1\n"_s, u"别的屏"_s, u"512"_s, u"1,发送失败！"_s},
        {"network, sent", u"Communicate=1\n"_s, u"屏幕1"_s, u"512"_s, u"发送成功！"_s},
        {"serial, card of another width", u"Communicate=0\nComm=2\nBaud=4\n"_s, u"屏幕1"_s, u"256"_s,
         u"1,发送失败！"_s},
        {"serial, sent", u"Communicate=0\nComm=2\nBaud=4\n"_s, u"屏幕1"_s, u"512"_s, u"发送成功！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        card.params.insert(u'N', c.name);
        card.params.insert(u'W', c.width);
        open(c.link + u"IP=127.0.0.9\nPort=1\n"_s);
        const bool network = c.link.startsWith(u"Communicate=1"_s);
        QDialog *window = network ? static_cast<QDialog *>(SendOneScrToAllForm) : SendToAllCommForm;
        window->show();
        if (network) {
            SendOneScrToAllForm->ButAddClick();
            edit(u"I1"_s)->setText(u"127.0.0.2"_s);
            edit(u"P1"_s)->setText(QString::number(card.udpPort()));
        } else {
            SendToAllCommForm->ButAddClick();
        }
        ScriptedPrompts prompts;
        prompts.expect(c.result);
        if (network)
            SendOneScrToAllForm->ButSendClick();
        else
            SendToAllCommForm->ButSendClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(MainForm->statusText(2), c.result);
        window->hide();
    }
}

// Saving 2 rows over a list of 5 writes "allnum" 2 and the two rows, keeps items 3 to 5, and
// opening it gives the 2 rows. A damaged "allnum" reads as no rows, or as 1,000 at most.
TEST_F(SendToAllWindows, TargetListSavedOverALongerOne)
{
    QByteArray five = "[items]\nallnum=5\n";
    for (int i = 1; i <= 5; ++i)
        five += "[item" + QByteArray::number(i) + "]\nIP=10.0.0." + QByteArray::number(i) + "\nPort=500" +
                QByteArray::number(i) + "\n";
    const QString file = dir->write(u"five.ini"_s, five);
    SendOneScrToAllForm->show();
    SendOneScrToAllForm->ButAddClick();
    SendOneScrToAllForm->ButAddClick();
    edit(u"I1"_s)->setText(u"192.168.1.20"_s);
    edit(u"P1"_s)->setText(u"5050"_s);
    edit(u"I2"_s)->setText(u"192.168.1.21"_s);
    edit(u"P2"_s)->setText(u"6060"_s);
    {
        ScriptedPrompts prompts;
        prompts.expectFile(file);
        SendOneScrToAllForm->ButSaveClick();
        EXPECT_TRUE(prompts.allAnswered());
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().replace("\r\n", "\n"),
              "[items]\nallnum=2\n[item1]\nIP=192.168.1.20\nPort=5050\n[item2]\nIP=192.168.1.21\nPort=6060\n"
              "[item3]\nIP=10.0.0.3\nPort=5003\n[item4]\nIP=10.0.0.4\nPort=5004\n[item5]\nIP=10.0.0.5\nPort=5005\n");
    EXPECT_EQ(sendToAllState().TargetListIni->fileName(), file);

    SendOneScrToAllForm->ButAddClick();
    const struct {
        QString path;
        int rows;
    } cases[] = {{file, 2},
                 {dir->write(u"none.ini"_s, "[items]\nallnum=-5\n"), 0},
                 {dir->write(u"huge.ini"_s, "[items]\nallnum=99999999\n"), 1000},
                 {dir->write(u"empty.ini"_s, "[other]\nx=1\n"), 0}};
    for (const auto &c : cases) {
        ScriptedPrompts prompts;
        prompts.expectFile(c.path);
        SendOneScrToAllForm->ButOpenClick();
        EXPECT_EQ(SendOneScrToAllForm->rows().count(), c.rows) << c.path.toStdString();
        EXPECT_EQ(SendOneScrToAllForm->rows().CurrentRow, c.rows);
    }
    // Cancelled: the rows stay.
    ScriptedPrompts prompts;
    prompts.expectFile(QString());
    SendOneScrToAllForm->ButOpenClick();
    EXPECT_EQ(SendOneScrToAllForm->rows().count(), 0);
}

// Deleting row 2 of 4 moves rows 3 and 4 up (names, captions, places) and makes the last row
// current; rows added by hand take only the filtered characters, rows read from a list any.
TEST_F(SendToAllWindows, RowsRenumberAndFilterKeys)
{
    SendOneScrToAllForm->show();
    for (int n = 1; n <= 4; ++n) {
        SendOneScrToAllForm->ButAddClick();
        edit(u"I"_s + QString::number(n))->setText(u"ip"_s + QString::number(n));
    }
    SendOneScrToAllForm->MouseDown1(2);
    EXPECT_EQ(SendOneScrToAllForm->rows().CurrentRow, 2);
    SendOneScrToAllForm->ButDelClick();
    EXPECT_EQ(SendOneScrToAllForm->rows().count(), 3);
    EXPECT_EQ(SendOneScrToAllForm->rows().CurrentRow, 3);
    EXPECT_EQ(edit(u"I2"_s)->text(), u"ip3"_s);
    EXPECT_EQ(edit(u"I3"_s)->text(), u"ip4"_s);
    EXPECT_EQ(edit(u"I3"_s)->y(), 90);
    EXPECT_EQ(edit(u"P3"_s)->y(), 90);
    auto *label = SendOneScrToAllForm->findChild<QLabel *>(u"L3"_s);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), u"3"_s);
    EXPECT_EQ(label->y(), 94);
    EXPECT_EQ(edit(u"I4"_s), nullptr);

    const auto type = [](QLineEdit *box, const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
    };
    QLineEdit *port = edit(u"P1"_s);
    type(port, u"5a0%b'.5"_s);
    EXPECT_EQ(port->text(), u"50%'.5"_s);

    const QString list = dir->write(u"one.ini"_s, "[items]\nallnum=1\n[item1]\nIP=x\nPort=1\n");
    ScriptedPrompts prompts;
    prompts.expectFile(list);
    SendOneScrToAllForm->ButOpenClick();
    type(edit(u"I1"_s), u"ab"_s);
    EXPECT_EQ(edit(u"I1"_s)->text(), u"xab"_s);
}
