// Sending through the main window against the fake card: the current screen end to end over UDP
// and the serial line, the card's misbehaviours, group runs and the USB-disk recording.
#include "app/startup.h"
#include "app/statuspacer.h"
#include "app/tmainform.h"
#include "areas/clock/tframetime.h"
#include "areas/text/renderedframes.h"
#include "areas/text/tablefile.h"
#include "fakecard.h"
#include "fakecard_programs.h"
#include "link/sendtoallstate.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/canvas.h"
#include "platform/gbk.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "screen/areaimage.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "scriptedprompts.h"
#include "userinput.h"
#include "senddata/bitplanes.h"
#include "senddata/clockdata.h"
#include "senddata/makedatapass.h"
#include "senddata/programsender.h"
#include "senddata/sendstate.h"
#include "senddata/sendtexts.h"
#include "senddata/tmakeinfaceform.h"
#include "settings/tdetection.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"
#include "shell/shortcutkeys.h"
#include "tempdir.h"
#include "tools/tusb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TestPort = 3;  // "Comm" 2
constexpr int OtherPort = 1; // "Comm" 0: another screen's line

// The card's log in short: "command:data" for texts, "26xN" for a run of N data packets.
QStringList logOf(const FakeCard &card)
{
    QStringList out;
    int packets = 0;
    const auto flush = [&] {
        if (packets)
            out.append(u"26x"_s + QString::number(packets));
        packets = 0;
    };
    const FakeCard::Request *previous = nullptr;
    for (const FakeCard::Request &r : card.received) {
        // A transmission again of the same request (its reply came late) counts once.
        const bool again = previous && previous->command == r.command && previous->data == r.data;
        previous = &r;
        if (again)
            continue;
        if (r.command == 26) {
            ++packets;
            continue;
        }
        flush();
        out.append(QString::number(r.command) + u':' + Gbk::decode(r.data));
    }
    flush();
    return out;
}

// A frame as the card should light it: every pixel through ClassifyPixel, red and green LEDs.
QImage seenByCard(const QImage &frame, int threshold = 32)
{
    QImage out(frame.size(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            const int c =
                ClassifyPixel(quint32(qRed(p)) | (quint32(qGreen(p)) << 8) | (quint32(qBlue(p)) << 16), threshold);
            const bool r = c == 1 || c == 2 || c == 3;
            const bool g = c == 3 || c == 5 || c == 6;
            out.setPixel(x, y, qRgb(r ? 255 : 0, g ? 255 : 0, 0));
        }
    return out;
}

int packetsOf(int unitSize, int frameLength)
{
    return std::max(1, (unitSize + frameLength - 1) / frameLength);
}

QString rtf(const QString &text)
{
    return u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 SimSun;}}{\\colortbl "
           u";\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"
           "\\f0\\fs24\\cf1 "_s +
           text + u"\\cf2 XY\\par}"_s;
}

} // namespace

class SendWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
        // The running-border patterns beside the program.
        QDir().mkpath(dir->file(u"Image/liushui"_s));
        for (const QString &pattern : {u"bl"_s, u"zsj"_s, u"h1l8"_s})
            for (int i = 1; i <= 4; ++i) {
                const QString name = u"/Image/liushui/"_s + pattern + QString::number(i) + u".bmp"_s;
                QFile::copy(QStringLiteral(QUOR_SOURCE_DIR) + u"/data"_s + name, dir->path() + name);
            }
        // Waits of 150 ms: room for a loaded machine, short for the silent cards.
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
        sendToAllState().GroupSendList.clear();
        sendState().UsbExporting = false;
        languageInUse().PathIni->writeString(u"Language"_s, u"Setting"_s, u"Chinese"_s);
    }
    void TearDown() override
    {
        if (WriteAndSendForm->CommOpen())
            WriteAndSendForm->CloseCommPort(1);
        SerialPortMap::setDevice(TestPort, {});
        SerialPortMap::setDevice(OtherPort, {});
        if (TUSB *usb = USB.existing())
            usb->hide();
    }

    // Writes and opens a project in a folder of its own, path.ini pointing at it, and selects
    // the node at the path of row numbers given (screen, program, area).
    QString open(const QString &text, QList<int> select = {0})
    {
        const QString folder = u"p"_s + QString::number(++projects) + u'/';
        const QString file = dir->write(folder + u"Project.ini"_s, Gbk::encode(text));
        TreeVForm->TreeView1->clear();
        MainForm->LoadProject(file);
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        QTreeWidgetItem *node = TreeVForm->TreeView1->topLevelItem(select.takeFirst());
        for (int row : select)
            node = node ? node->child(row) : nullptr;
        TreeVForm->TreeView1->setCurrentItem(node);
        return dir->path() + u'/' + folder;
    }
    static QString udpLink(const FakeCard &card)
    {
        return u"Communicate=1\nIP="_s + card.udpAddress() + u"\nPort="_s + QString::number(card.udpPort()) + u'\n';
    }
    // Puts the card on a pseudo-terminal (at the test port) or on UDP; returns the screen's link
    // keys, empty when the card could not be reached.
    static QString attach(FakeCard &card, bool serial)
    {
        if (serial) {
            if (!card.openPty())
                return {};
            SerialPortMap::setDevice(TestPort, card.ptyDevice());
            return u"Communicate=0\nComm=2\nBaud=4\n"_s;
        }
        return card.listenUdp() ? udpLink(card) : QString();
    }
    // The card's own screen: 512 x 256, two colours, named 屏幕1.
    static QString screen(int s, const QString &link, int programs, const QString &more = {})
    {
        return u"[Scr"_s + QString::number(s) + u"]\nname=屏幕1\nScrWidth=512\nScrHeigth=256\nScrColor=1\nactnum="_s +
               QString::number(programs) + u'\n' + link + more;
    }
    // One program with one title area of 64 x 16.
    static QString titleProgram(int s, int p, const QString &folder = {})
    {
        const QString act = u"[Scr"_s + QString::number(s) + u'j' + QString::number(p);
        return act + u"]\nname=节目\nDnum=1\n"_s + act +
               u"t1]\ntype=5\nleft=0\ntop=0\nwith=64\nheigth=16\ndir=t.rtf\n"_s;
    }
    void writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(folder + u"File"_s);
        QFile f(folder + u"File/"_s + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool formsEnabled() const
    {
        return MainForm->isEnabled() && ProForm->isEnabled() && TreeVForm->isEnabled() && ShowForm->isEnabled();
    }

    static inline TempDir *dir = nullptr;
    static inline int projects = 0;
};

// ---------------------------------------------------------------------------------------------

class SendEndToEnd : public SendWindows, public ::testing::WithParamInterface<bool> {};

// F6 sends the selected screen: two programs with rich-text, picture and table pages, a title
// and a running border. The card gets every text, every packet in sequence and within the packet
// size, and each picture as the frame file looks through the pixel classes.
TEST_P(SendEndToEnd, F6SendsEveryProgramAndTheBorder)
{
    const bool serial = GetParam();
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    const QString link = attach(card, serial);
    ASSERT_FALSE(link.isEmpty());
    const QString text =
        u"[scrnum]\nscrnum=1\n"_s + screen(1, link, 2, u"xinghao=T16KR\nFramelength=256\n"_s) +
        u"[Scr1j1]\nname=A\nDnum=2\n"
        "[Scr1j1t1]\ntype=2\nleft=0\ntop=0\nwith=64\nheigth=32\nNnum=3\n"
        "[Scr1j1t1n1]\ntype=2\ndir=page.rtf\nScrWay=5\nCycleSpeed=3\nSleepTime=6\nCycleNum=2\n"
        "[Scr1j1t1n2]\ntype=3\ndir=pic.bmp\n"
        "[Scr1j1t1n3]\ntype=4\ndir=table.grd\n"
        "[Scr1j1t2]\ntype=5\nleft=64\ntop=0\nwith=64\nheigth=16\ndir=title.rtf\n"
        "[Scr1j2]\nname=B\nDnum=1\ndisplay=1\nplay=1\nspeed=0\nfangxiang=0\nlspath=liushui\\bl\nlswidth=8\nlsheigth=4\n"
        "[Scr1j2t1]\ntype=2\nleft=8\ntop=8\nwith=32\nheigth=16\nNnum=1\n[Scr1j2t1n1]\ntype=2\ndir=page.rtf\n"_s;
    const QString folder = open(text, {0, 1});
    writeFile(folder, u"page.rtf"_s, rtf(u"AB CD EF GH IJ KL MN OP QR ST"_s).toLatin1());
    writeFile(folder, u"title.rtf"_s, rtf(u"Hello title, longer than the area"_s).toLatin1());
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int x = 10; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            picture.setPixel(x, y, y < 5 ? qRgb(0, 255, 0) : qRgb(255, 255, 0));
    ASSERT_TRUE(picture.save(folder + u"File/pic.bmp"_s, "BMP"));
    TableFile table = TableFile::blank(2, 2);
    for (TableCell &c : table.cells)
        c.setFillColor(0x00FF00);
    writeFile(folder, u"table.grd"_s, table.write());

    MainForm->FormKeyUp(Qt::Key_F6, {});

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    // Frames the pass wrote, by area.
    const auto frames = [&](int p, int a, const QString &section, int pages) {
        QStringList files;
        const QString prefix = SendTexts::SendImageDir(folder, 1, p, a);
        if (pages == 0) {
            for (int m = 1; m <= RenderedFrames::countStripFrames(prefix, section); ++m)
                files.append(RenderedFrames::stripFrame(prefix, section, m));
        }
        for (int k = 1; k <= pages; ++k)
            for (int m = 1; m <= RenderedFrames::countPageFrames(prefix, section, k); ++m)
                files.append(RenderedFrames::pageFrame(prefix, section, k, m));
        return files;
    };
    const QStringList page1 = frames(1, 1, u"Scr1j1t1"_s, 3);
    const QStringList title = frames(1, 2, u"Scr1j1t2"_s, 0);
    const QStringList page2 = frames(2, 1, u"Scr1j2t1"_s, 1);
    ASSERT_GE(page1.size(), 3); // one screenful at least of each kind of page
    ASSERT_GE(title.size(), 2);
    ASSERT_GE(page2.size(), 1);
    const int unit1 = 8 + FakeCardPrograms::planeBytes(64, 32, 1);
    const int unitT = 8 + FakeCardPrograms::planeBytes(64, 16, 1);
    const int unit2 = 8 + FakeCardPrograms::planeBytes(32, 16, 1);
    const auto n = [](qsizetype v) { return QString::number(v); };
    const QStringList expected = {u"11:W,H,N,c,"_s,
                                  u"20:S0,"_s,
                                  u"24:DCLEAN,"_s,
                                  u"24:P0-2-0-500-0-0-0,"_s,
                                  u"24:E0-0-0-0-64-32-1-"_s + n(page1.size()) + u',',
                                  u"26x"_s + n(page1.size() * packetsOf(unit1, 256)),
                                  u"24:E0-1-64-0-64-16-1-"_s + n(title.size()) + u',',
                                  u"26x"_s + n(title.size() * packetsOf(unitT, 256)),
                                  u"28:SAVE_PROGRAM_PARA"_s,
                                  u"24:P1-1-0-500-1-1-0-0,"_s,
                                  u"24:E1-0-8-8-32-16-1-"_s + n(page2.size()) + u',',
                                  u"26x"_s + n(page2.size() * packetsOf(unit2, 256)),
                                  u"24:E1-1-8-8-8-4-0-1,"_s,
                                  u"26x4"_s,
                                  u"28:SAVE_PROGRAM_PARA"_s,
                                  u"25:P0,"_s,
                                  u"20:S1,"_s};
    EXPECT_EQ(logOf(card), expected);

    // Every picture as sent, against its frame file.
    const auto check = [&](int program, int counter, const QStringList &files, int w, int h, int unit,
                           const QByteArray &header) {
        const QList<QByteArray> units = store.units(program, counter, unit);
        ASSERT_EQ(units.size(), files.size());
        for (qsizetype i = 0; i < units.size(); ++i) {
            if (!header.isEmpty()) {
                EXPECT_EQ(units[i].left(8), header) << files[i].toStdString();
            }
            const QImage frame = Canvas::loadBitmap(files[i]);
            ASSERT_EQ(frame.size(), QSize(w, h));
            const QImage got = FakeCardPrograms::decodePlanes(units[i].mid(8), w, h, 1);
            const QImage want = seenByCard(frame);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (got.pixel(x, y) != want.pixel(x, y)) {
                        ADD_FAILURE() << files[i].toStdString() << " differs at " << x << "," << y << " " << std::hex
                                      << got.pixel(x, y) << " " << want.pixel(x, y) << " " << frame.pixel(x, y);
                        return;
                    }
        }
    };
    QStringList pageOne = page1.filter(u"n1b"_s);
    check(0, 0, page1, 64, 32, unit1, {});
    {
        // The first page's play settings in front of its frames, the defaults in front of the others.
        const QList<QByteArray> units = store.units(0, 0, unit1);
        for (qsizetype i = 0; i < units.size(); ++i)
            EXPECT_EQ(units[i].left(8), i < pageOne.size() ? SendTexts::pagePlayHeader(1, 5, 3, 6, 2)
                                                           : SendTexts::pagePlayHeader(1, 0, 0, 0, 0));
    }
    check(0, 1, title, 64, 16, unitT, SendTexts::pagePlayHeader(1, 3, 0, 0, 0));
    check(1, 0, page2, 32, 16, unit2, {});
    // The picture page shows red, green and yellow where the picture has them.
    const QImage shown = FakeCardPrograms::decodePlanes(store.units(0, 0, unit1).at(pageOne.size()).mid(8), 64, 32, 1);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(63, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(63, 31), qRgb(255, 255, 0));
    // The border: pictures 1 and 2 at 8 x 4, 3 and 4 at 4 x 8, no header.
    const QByteArray border = store.programs.value(1).areas.value(1).bytes();
    ASSERT_EQ(border.size(), 2 * 16 + 2 * 32);
    for (int i = 0; i < 4; ++i) {
        const int w = i < 2 ? 8 : 4, h = i < 2 ? 4 : 8;
        const QImage pattern =
            Canvas::loadBitmap(dir->file(u"Image/liushui/bl"_s + QString::number(i + 1) + u".bmp"_s));
        EXPECT_EQ(
            FakeCardPrograms::decodePlanes(border.mid(i < 2 ? i * 16 : 32 + (i - 2) * 32, i < 2 ? 16 : 32), w, h, 1),
            seenByCard(pattern.scaled(w, h)))
            << i;
    }
    EXPECT_TRUE(store.programs.value(0).saved);
    EXPECT_TRUE(store.programs.value(1).saved);
    EXPECT_TRUE(card.screenOn);

    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    EXPECT_TRUE(formsEnabled());
    EXPECT_TRUE(ShortcutKeys::KeysEnabled);
    EXPECT_FALSE(WriteAndSendForm->CommOpen());
    EXPECT_FALSE(sendState().MakingSendData);
    EXPECT_TRUE(WriteAndSendForm->sender()->ToolbarSend);
}

INSTANTIATE_TEST_SUITE_P(Transports, SendEndToEnd, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Serial" : "Udp"; });

// One program with a time, clock-dial, countdown, temperature, humidity, noise and lunar-calendar
// area and a title, sent with F6: each clock-family area's bytes are what its data maker makes of
// the same keys, and the fake card cuts every picture out of them by their headers.
TEST_P(SendEndToEnd, F6SendsTheClockFamilyAreas)
{
    const bool serial = GetParam();
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    const QString link = attach(card, serial);
    ASSERT_FALSE(link.isEmpty());
    struct Area {
        int type, left, top, width, height;
        QString keys;
    };
    const QList<Area> areas = {
        {5, 0, 0, 64, 16, u"dir=title.rtf\n"_s},
        {6, 0, 16, 128, 64,
         u"dir=北京\ntextfont=宋体/9/4/90/0/0/0/0\ndatatext1=20Yy年Mm月Dd日\ndatetype=宋体/11/0/1/1/0/0/0/0\n"
         u"weektype=宋体/11/2/1/20/1/0/0/0/0\ndatatime1=Hh:Nn:Ss\ntimetype=宋体/11/1/1/40/1/0/0/0/0\n"
         u"timedifference=1/8/30/0\n"_s},
        {7, 128, 16, 64, 64, u"platestype=0/0/1/1/4/0/1/4/3/5/2\n"_s},
        {8, 192, 16, 128, 32, u"dir=倒计时\nshowtype=1/1/1/1\ndate=2024-5-1\ntime=2024-5-1 13:05:09\n"_s},
        {9, 320, 16, 64, 16, u"Sensor=3\n"_s},
        {10, 384, 16, 64, 16, u""_s},
        {12, 448, 16, 64, 16, u"font=11/宋体/2/5/2/1/0/0/0\n"_s},
        {13, 0, 80, 128, 64, u"dir=农历\nFestivaltype=宋体/11/1/0/20/1/0/0/0\njieqtype=宋体/11/4/0/40/1/0/0/0\n"_s},
    };
    QString text = u"[scrnum]\nscrnum=1\n"_s + screen(1, link, 1, u"Framelength=256\n"_s) +
                   u"[Scr1j1]\nname=A\nDnum="_s + QString::number(areas.size()) + u'\n';
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const Area &a = areas[i];
        text += u"[Scr1j1t%1]\ntype=%2\nleft=%3\ntop=%4\nwith=%5\nheigth=%6\n"_s.arg(i + 1)
                    .arg(a.type)
                    .arg(a.left)
                    .arg(a.top)
                    .arg(a.width)
                    .arg(a.height) +
                a.keys;
    }
    const QString folder = open(text, {0, 0});
    writeFile(folder, u"title.rtf"_s, rtf(u"Hello"_s).toLatin1());

    MainForm->FormKeyUp(Qt::Key_F6, {});

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    EXPECT_TRUE(store.programs.value(0).saved);
    EXPECT_TRUE(card.screenOn);
    ASSERT_EQ(store.programs.value(0).areas.size(), areas.size());
    // The face stays in the project's Image/Clock folder.
    EXPECT_EQ(Canvas::loadBitmap(folder + u"Image/Clock/clock.bmp"_s).size(), QSize(64, 64));

    const IniFile &ini = *openProject().ProjectIni;
    const ClockData::PackParams pack{32, 1};
    int checked = 0;
    for (const FakeCardPrograms::Area &got : store.programs.value(0).areas) {
        // "E0-c-left-top-w-h-kind-pictures,": find the area by its place.
        const QList<QByteArray> f = got.text.mid(1).split('-');
        ASSERT_GE(f.size(), 8);
        qsizetype i = 0;
        while (i < areas.size() && !(areas[i].left == f[2].toInt() && areas[i].top == f[3].toInt()))
            ++i;
        ASSERT_LT(i, areas.size());
        const Area &a = areas[i];
        const QString section = u"Scr1j1t"_s + QString::number(i + 1);
        SCOPED_TRACE(section.toStdString());
        QByteArray want;
        switch (a.type) {
        case 5:
            continue;
        case 6:
            want = ClockData::makeTimeArea(ClockData::readTimeSettings(ini, section)).data(pack);
            break;
        case 7: {
            const ClockData::DialSettings d = ClockData::readDialSettings(ini, section);
            want = ClockData::dialFaceUnit(d, ClockData::DrawClockDial(d), pack);
            for (int n = 1; n <= 180; ++n)
                want += ClockData::handUnit(ClockData::DrawClockHands(d, n), pack);
            EXPECT_TRUE(got.text.endsWith("-3-181,")) << got.text.constData();
            break;
        }
        case 8:
            want = ClockData::makeCountdownArea(ClockData::readCountdownSettings(ini, section, QDateTime())).data(pack);
            break;
        case 13:
            want = ClockData::makeLunarArea(ClockData::readLunarSettings(ini, section)).data(pack);
            break;
        default: {
            const auto kind = a.type == 9    ? ClockData::SensorKind::Temperature
                              : a.type == 10 ? ClockData::SensorKind::Humidity
                                             : ClockData::SensorKind::Noise;
            want = ClockData::makeSensorArea(ClockData::readSensorSettings(ini, section, kind, u"噪声"_s)).data(pack);
        }
        }
        EXPECT_EQ(got.bytes(), want);
        const FakeCardPrograms::ClockArea decoded =
            FakeCardPrograms::decodeClockArea(a.type, got.bytes(), a.width, a.height, 1);
        EXPECT_TRUE(decoded.exact);
        EXPECT_GE(decoded.pictures.size(), 12);
        FakeCardPrograms::writePngsOnRequest(decoded, u"type"_s + QString::number(a.type));
        ++checked;
    }
    EXPECT_EQ(checked, 7);

    // With QUOR_SCREENSHOT_DIR set, the main window with its status bar after the send.
    if (const QString shots = qEnvironmentVariable("QUOR_SCREENSHOT_DIR"); !shots.isEmpty()) {
        MainForm->show();
        QCoreApplication::processEvents();
        MainForm->grab().save(shots + u"/clock-send-"_s + (serial ? u"serial"_s : u"udp"_s) + u".png"_s, "PNG");
        MainForm->hide();
    }
}

// ---------------------------------------------------------------------------------------------

// The time difference a user types after the conversion box is the one the card gets. 时 shows 2;
// Ctrl+A and BackSpace bring the box, which takes the focus; Enter closes it and the user types 3:
// the area goes out three hours ahead, not the 23 of the old digit and the new one.
TEST_F(SendWindows, ATimeDifferenceTypedAfterTheConversionBoxIsSent)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    const QString link = attach(card, false);
    ASSERT_FALSE(link.isEmpty());
    open(u"[scrnum]\nscrnum=1\n"_s + screen(1, link, 1, u"Framelength=256\n"_s) +
             u"[Scr1j1]\nname=A\nDnum=1\n[Scr1j1t1]\ntype=6\nleft=0\ntop=0\nwith=128\nheigth=64\ndir=北京\n"
             u"timedifference=1/2/0/0\n"_s,
         {0, 0, 0});
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    auto *hours = ProForm->FrameTime1->findChild<QLineEdit *>(u"EditHour"_s);
    ASSERT_TRUE(hours && hours->isVisible());
    ASSERT_EQ(hours->text(), u"2"_s);
    hours->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(hours->hasFocus());

    prompts.showBoxes().expect(u"不是有效的整数值"_s);
    const auto key = [hours](int code, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(hours, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(hours, &release);
        QApplication::processEvents();
    };
    key(Qt::Key_A, {}, Qt::ControlModifier);
    key(Qt::Key_Backspace, u"\b"_s);
    ASSERT_EQ(prompts.boxesShown(), 1);
    EXPECT_TRUE(hours->hasFocus());
    key(Qt::Key_3, u"3"_s);
    key(Qt::Key_Tab, u"\t"_s);
    EXPECT_EQ(hours->text(), u"3"_s);
    ProForm->hide();

    MainForm->FormKeyUp(Qt::Key_F6, {});

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    ASSERT_EQ(store.programs.value(0).areas.size(), 1);
    const FakeCardPrograms::ClockArea sent =
        FakeCardPrograms::decodeClockArea(6, store.programs.value(0).areas.first().bytes(), 128, 64, 1);
    EXPECT_TRUE(sent.exact);
    // The time shift: sign, hours, minutes, seconds.
    EXPECT_EQ(sent.head.left(4), QByteArray::fromHex("01030000"));
}

// ---------------------------------------------------------------------------------------------

// 时 emptied after the conversion box, then the arrow of 分 clicked: 时 first shows its stored 5
// again and 分 steps to 1, without a second box. 时 emptied once more, the user turns to the main
// window and presses F6: the card gets what is stored, 0/5/1/0, and the send's lock leaves 时
// showing it, as the property window's focus control again, where the next keys go.
TEST_F(SendWindows, ANumberLeftEmptyBesideAnArrowAndASendShowsWhatIsStoredAndSent)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    const QString link = attach(card, false);
    ASSERT_FALSE(link.isEmpty());
    open(u"[scrnum]\nscrnum=1\n"_s + screen(1, link, 1, u"Framelength=256\n"_s) +
             u"[Scr1j1]\nname=A\nDnum=1\n[Scr1j1t1]\ntype=6\nleft=0\ntop=0\nwith=128\nheigth=64\ndir=北京\n"
             u"timedifference=0/5/0/0\n"_s,
         {0, 0, 0});
    MainForm->show();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    auto *hours = ProForm->FrameTime1->findChild<QLineEdit *>(u"EditHour"_s);
    auto *minutes = ProForm->FrameTime1->findChild<QLineEdit *>(u"EditMin"_s);
    ASSERT_TRUE(hours && hours->isVisible() && minutes);
    hours->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(hours->hasFocus());
    const auto empty = [hours] {
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(hours, &selectAll);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, u"\b"_s);
        QApplication::sendEvent(hours, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, u"\b"_s);
        QApplication::sendEvent(hours, &release);
        QApplication::processEvents();
    };
    const auto storedShift = [] {
        return openProject().ProjectIni->readString(u"Scr1j1t1"_s, u"timedifference"_s, QString());
    };

    prompts.showBoxes().expect(u"不是有效的整数值"_s);
    empty();
    ASSERT_EQ(prompts.boxesShown(), 1);
    ASSERT_TRUE(hours->hasFocus());
    clickUpDownArrow(minutes, 1);
    EXPECT_EQ(prompts.boxesShown(), 1);
    EXPECT_EQ(hours->text(), u"5"_s);
    EXPECT_EQ(minutes->text(), u"1"_s);
    EXPECT_EQ(storedShift(), u"0/5/1/0"_s);

    prompts.expect(u"不是有效的整数值"_s);
    empty();
    ASSERT_EQ(prompts.boxesShown(), 2);
    ASSERT_EQ(hours->text(), QString());
    MainForm->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(MainForm->isActiveWindow());
    ASSERT_EQ(ProForm->focusWidget(), hours);

    MainForm->FormKeyUp(Qt::Key_F6, {});

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    ASSERT_EQ(store.programs.value(0).areas.size(), 1);
    const FakeCardPrograms::ClockArea sent =
        FakeCardPrograms::decodeClockArea(6, store.programs.value(0).areas.first().bytes(), 128, 64, 1);
    EXPECT_TRUE(sent.exact);
    EXPECT_EQ(sent.head.left(4), QByteArray::fromHex("00050100"));
    EXPECT_EQ(storedShift(), u"0/5/1/0"_s);
    EXPECT_EQ(hours->text(), u"5"_s);
    EXPECT_EQ(ProForm->focusWidget(), hours);
    ProForm->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(hours->hasFocus());
    ProForm->hide();
    MainForm->hide();
}

// ---------------------------------------------------------------------------------------------

// How the clock-family makers end on the card's refusals: a middle packet of a hand picture, a
// full store in a lunar area, the last packet of a time area.
TEST_F(SendWindows, ClockAreaFailures)
{
    struct Case {
        const char *name;
        QString area;
        int frameLength;
        std::function<void(FakeCardPrograms &)> setup;
        const char16_t *prompt;
        std::function<void(const FakeCard &, const FakeCardPrograms &)> check;
    };
    // At 32 bytes a packet, the face of a 64 x 64 dial and its first hand picture take several.
    ClockData::DialSettings dial;
    dial.width = dial.height = 64;
    const int faceUnit = 8 + FakeCardPrograms::planeBytes(64, 64, 1);
    const int facePackets = (faceUnit + 31) / 32;
    const int handPackets = int((ClockData::handUnit(ClockData::DrawClockHands(dial, 1), {32, 1}).size() + 31) / 32);
    ASSERT_GE(handPackets, 3);
    const int refused = facePackets + 1; // the second packet of the first hand picture
    const Case cases[] = {
        {"a middle packet of a hand picture refused: no later picture", u"type=7\nwith=64\nheigth=64\n"_s, 32,
         [&](FakeCardPrograms &s) { s.refuseSequence = refused; }, nullptr,
         [&](const FakeCard &c, const FakeCardPrograms &s) {
             EXPECT_EQ(s.programs.value(0).areas.value(0).packets.lastKey(), refused - 1);
             for (const QByteArray &d : c.dataOf(26))
                 EXPECT_LE(d.mid(2, 4).toInt(), refused);
             EXPECT_EQ(c.count(28), 0);
             EXPECT_TRUE(WriteAndSendForm->sender()->ToolbarSend);
         }},
        {"storage full in a lunar area", u"type=13\nwith=64\nheigth=32\n"_s, 256,
         [](FakeCardPrograms &s) { s.fullFromPacket = 2; }, u"存储空间不足！！",
         [](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(26), 2);
             EXPECT_EQ(c.count(28), 0);
             EXPECT_FALSE(WriteAndSendForm->sender()->ToolbarSend);
         }},
        {"the last packet of a time area refused", u"type=6\nwith=32\nheigth=16\n"_s, 256,
         [](FakeCardPrograms &s) { s.refuseSequence = 0; }, nullptr,
         [](const FakeCard &c, const FakeCardPrograms &s) {
             // Time shift, header and a 32 x 16 background: one packet, refused.
             EXPECT_TRUE(s.programs.value(0).areas.value(0).packets.isEmpty());
             EXPECT_GE(c.count(26), 1);
             EXPECT_EQ(c.count(28), 0);
             EXPECT_EQ(c.count(20), 1); // off only, never on
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        store.frameLength = c.frameLength;
        ASSERT_TRUE(card.listenUdp());
        const QString text = u"[scrnum]\nscrnum=1\n"_s +
                             screen(1, udpLink(card), 1, u"Framelength="_s + QString::number(c.frameLength) + u'\n') +
                             u"[Scr1j1]\nname=A\nDnum=1\n[Scr1j1t1]\nleft=0\ntop=0\n"_s + c.area;
        open(text);
        c.setup(store);
        if (c.prompt)
            prompts.expect(QString::fromUtf16(c.prompt));
        MainForm->ToolBSendScrDataClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送失败！"_s);
        EXPECT_TRUE(formsEnabled());
        EXPECT_TRUE(ShortcutKeys::KeysEnabled);
        c.check(card, store);
    }
}

// A "Clock" folder that cannot be made stops the dial with the folder error; nothing of the
// area is sent and the windows come back.
TEST_F(SendWindows, DialWithoutItsClockFolder)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(card.listenUdp());
    const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) +
                                u"[Scr1j1]\nname=A\nDnum=1\n[Scr1j1t1]\ntype=7\nleft=0\ntop=0\nwith=32\nheigth=32\n"_s);
    // A file where the folder belongs.
    QDir(folder + u"Image/Clock"_s).removeRecursively();
    dir->write(folder.mid(dir->path().size() + 1) + u"Image/Clock"_s, "not a folder");
    prompts.expect(u"Cannot   create Screen directory."_s);
    MainForm->ToolBSendScrDataClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(card.dataOf(24).size(), 3); // cleared, program and area parameters
    EXPECT_EQ(card.count(26), 0);
    EXPECT_EQ(card.count(28), 0);
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送失败！"_s);
    EXPECT_TRUE(formsEnabled());
}

// ---------------------------------------------------------------------------------------------

// How the send of the current screen answers the card's behaviours.
TEST_F(SendWindows, CardBehaviours)
{
    struct Case {
        const char *name;
        int programs;
        std::function<void(FakeCard &, FakeCardPrograms &)> setup;
        const char16_t *prompt; // expected message box, or nullptr
        const char16_t *panel;  // status panel 2 at the end
        std::function<void(const FakeCard &, const FakeCardPrograms &)> check;
    };
    const auto sent = [](const FakeCard &c, int command, const QByteArray &data) {
        return int(c.dataOf(command).count(data));
    };
    const Case cases[] = {
        {"one area too many: the screen again, then on without a second query", 1,
         [](FakeCard &, FakeCardPrograms &s) { s.extraAreaReports = 1; }, nullptr, u"屏幕1发送成功！",
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(11), 2);
             EXPECT_EQ(sent(c, 24, "DCLEAN,"), 2);
             EXPECT_EQ(c.count(25), 1);
             EXPECT_EQ(sent(c, 20, "S1,"), 1);
         }},
        {"one area missing: the screen again, then on without a second query", 1,
         [](FakeCard &, FakeCardPrograms &s) { s.missingAreaReports = 1; }, nullptr, u"屏幕1发送成功！",
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(11), 2);
             EXPECT_EQ(sent(c, 24, "DCLEAN,"), 2);
             EXPECT_EQ(c.count(25), 1);
             EXPECT_EQ(sent(c, 20, "S1,"), 1);
         }},
        {"no query answered: failed, the screen stays off", 1,
         [](FakeCard &c, FakeCardPrograms &) { c.setBehaviour(25, FakeCard::Behaviour::Silent); }, nullptr,
         u"屏幕1发送失败！",
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(25), 3);
             EXPECT_EQ(sent(c, 20, "S1,"), 0);
         }},
        {"first query silent, the second decides", 2,
         [](FakeCard &c, FakeCardPrograms &) { c.setBehaviour(25, FakeCard::Behaviour::Silent, 3); }, nullptr,
         u"屏幕1发送成功！",
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.dataOf(25), (QList<QByteArray>{"P0,", "P0,", "P0,", "P1,"}));
             EXPECT_EQ(sent(c, 20, "S1,"), 1);
         }},
        {"storage full at the second packet", 1, [](FakeCard &, FakeCardPrograms &s) { s.fullFromPacket = 2; },
         u"存储空间不足！！", u"屏幕1发送失败！",
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(26), 2);
             EXPECT_EQ(c.count(28), 0);
             EXPECT_EQ(c.count(25), 0);
             EXPECT_FALSE(WriteAndSendForm->sender()->ToolbarSend);
         }},
        {"a unit's last packet refused", 1, [](FakeCard &, FakeCardPrograms &s) { s.refuseSequence = 0; }, nullptr,
         u"屏幕1发送失败！",
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(26), 3); // three transmissions of the one packet of the unit
             EXPECT_EQ(c.count(28), 0);
             EXPECT_EQ(sent(c, 20, "S1,"), 0);
         }},
        {"a card that does not match", 1, [](FakeCard &c, FakeCardPrograms &) { c.params[u'W'] = u"256"_s; }, u"不",
         nullptr, [&](const FakeCard &c, const FakeCardPrograms &) { EXPECT_EQ(c.received.size(), 1); }},
        {"no program: off and cleared, no query", 0, [](FakeCard &, FakeCardPrograms &) {}, nullptr, nullptr,
         [&](const FakeCard &c, const FakeCardPrograms &) {
             EXPECT_EQ(c.count(25), 0);
             EXPECT_EQ(sent(c, 24, "DCLEAN,"), 1);
             EXPECT_FALSE(c.screenOn);
         }},
        {"a packet answered with a bad checksum is sent again and kept once", 1,
         [](FakeCard &c, FakeCardPrograms &) { c.setBehaviour(26, FakeCard::Behaviour::BadChecksum, 1); }, nullptr,
         u"屏幕1发送成功！",
         [&](const FakeCard &c, const FakeCardPrograms &s) {
             const QList<QByteArray> packets = c.dataOf(26);
             ASSERT_GE(packets.size(), 2);
             EXPECT_EQ(packets[0], packets[1]);
             EXPECT_EQ(s.programs.value(0).areas.value(0).packets.size(), packets.size() - 1);
             EXPECT_TRUE(s.faults.isEmpty());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        ASSERT_TRUE(card.listenUdp());
        QString text = u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), c.programs);
        for (int p = 1; p <= c.programs; ++p)
            text += titleProgram(1, p);
        const QString folder = open(text);
        writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
        c.setup(card, store);
        if (c.prompt)
            prompts.expect(QString::fromUtf16(c.prompt));
        MainForm->ToolBSendScrDataClick();
        EXPECT_TRUE(prompts.allAnswered());
        if (c.panel) {
            EXPECT_EQ(MainForm->statusText(2), QString::fromUtf16(c.panel));
        }
        EXPECT_TRUE(formsEnabled());
        EXPECT_TRUE(ShortcutKeys::KeysEnabled);
        c.check(card, store);
    }
}

// The storage-full box speaks path.ini's language.
TEST_F(SendWindows, StorageFullInTheLanguageOfPathIni)
{
    for (const auto &[language, box] :
         {std::pair{u"China-Traditional"_s, u"存儲空間不足！！"_s}, std::pair{u"English"_s, u"Storage space"_s}}) {
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        ASSERT_TRUE(card.listenUdp());
        store.fullFromPacket = 1;
        const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
        writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
        languageInUse().PathIni->writeString(u"Language"_s, u"Setting"_s, language);
        prompts.expect(box);
        MainForm->NSendScrDataClick();
        EXPECT_TRUE(prompts.allAnswered()) << language.toStdString();
        EXPECT_EQ(prompts.seen().value(0).text, box);
    }
}

// While the card takes the requests of a send, over either link, the windows are locked, and the
// status bar follows the send at most once a display frame: with a frame longer than the send no
// text of the send shows meanwhile, and the last one shows at its end.
TEST_F(SendWindows, WindowsLockedAndStatusShownOnceAFrameWhileTheCardTakesTheSend)
{
    StatusPacer::main().frameMs = 3600 * 1000;
    const auto restore = qScopeGuard([] { StatusPacer::main().frameMs = 16; });
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "udp");
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        const QString link = attach(card, serial);
        ASSERT_FALSE(link.isEmpty());
        const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, link, 1) + titleProgram(1, 1));
        writeFile(folder, u"t.rtf"_s, rtf(u"A title longer than its area"_s).toLatin1());
        MainForm->setStatusText(2, u"before"_s);
        QStringList seen;
        bool unlocked = false;
        QObject::connect(&card, &FakeCard::requestTaken, &card, [&](int) {
            seen.append(MainForm->statusText(2));
            unlocked = unlocked || MainForm->isEnabled() || ProForm->isEnabled() || TreeVForm->isEnabled() ||
                       ShowForm->isEnabled();
        });

        MainForm->FormKeyUp(Qt::Key_F6, {});

        EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
        ASSERT_GE(seen.size(), 8);
        EXPECT_EQ(seen, QStringList(seen.size(), u"before"_s));
        EXPECT_FALSE(unlocked);
        EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
        EXPECT_TRUE(formsEnabled());
        EXPECT_TRUE(card.screenOn);
    }
}

// Refusals before anything is sent: no selection, the layout, an incomplete address, a bad
// program key, a pass that cannot write its folders.
TEST_F(SendWindows, NothingIsSentWhenTheSendCannotStart)
{
    ScriptedPrompts prompts;
    FakeCard card;
    ASSERT_TRUE(card.listenUdp());
    QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
    TreeVForm->TreeView1->setCurrentItem(nullptr);
    prompts.expect(u"请选择屏体！"_s);
    MainForm->NSendScrDataClick();
    prompts.expect(u"请选择要整理的节目！"_s);
    MainForm->NMakeDataClick();

    // Two areas that overlap.
    open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) +
         u"[Scr1j1]\nname=A\nDnum=2\n[Scr1j1t1]\ntype=5\nwith=20\nheigth=10\n[Scr1j1t2]\ntype=5\nleft=19\nwith=20\n"
         "heigth=10\n"_s);
    prompts.expect(u"屏幕1包含的A中区域1与2重叠"_s);
    MainForm->NSendScrDataClick();

    open(u"[scrnum]\nscrnum=1\n"_s + screen(1, u"Communicate=1\nIP=127.0.0.2\n"_s, 1) + titleProgram(1, 1));
    prompts.expect(u"IP或者端口错误"_s);
    MainForm->NSendScrDataClick();

    // A project folder where the screen folder cannot be made: the pass fails, nothing is sent.
    folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
    QDir(folder + u"Image"_s).removeRecursively();
    QFile blocker(folder + u"Image"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.expect(u"Cannot   create Screen directory."_s);
    MainForm->NSendScrDataClick();
    EXPECT_FALSE(sendState().MakingSendData);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(card.received.isEmpty());
    EXPECT_TRUE(formsEnabled());

    // A play length that would add items: refused before the program text.
    folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
    openProject().ProjectIni->writeString(u"Scr1j1"_s, u"FixLength"_s, u"5,E1"_s);
    FakeCardPrograms store(card);
    MainForm->NSendScrDataClick();
    EXPECT_EQ(card.dataOf(24), QList<QByteArray>{"DCLEAN,"});
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送失败！"_s);
    EXPECT_FALSE(card.screenOn);
}

// The data-making pass lets the event loop turn while it runs (the windows behind its window
// repaint then), with the busy flag held and input to the other windows blocked by its window;
// closing its window stops the pass, and the send that asked for it sends nothing.
TEST_F(SendWindows, DataMakingPassTurnsTheEventLoopAndStopsWhenItsWindowCloses)
{
    ScriptedPrompts prompts;
    FakeCard card;
    ASSERT_TRUE(card.listenUdp());
    // A screen of title areas: four in one program, or a full program of eight and one more.
    const auto project = [&](bool fullProgramAndOne) {
        const QList<int> areas = fullProgramAndOne ? QList<int>{8, 1} : QList<int>{4};
        QString text = u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), int(areas.size()));
        for (int p = 1; p <= areas.size(); ++p) {
            const QString act = u"Scr1j"_s + QString::number(p);
            text += u'[' + act + u"]\nname=A\nDnum="_s + QString::number(areas[p - 1]) + u'\n';
            for (int a = 1; a <= areas[p - 1]; ++a)
                text += u'[' + act + u't' + QString::number(a) + u"]\ntype=5\nleft="_s +
                        QString::number(32 * ((a - 1) % 4)) + u"\ntop="_s + QString::number(16 * ((a - 1) / 4)) +
                        u"\nwith=32\nheigth=16\ndir=t.rtf\n"_s;
        }
        const QString folder = open(text, {0, 0});
        writeFile(folder, u"t.rtf"_s, rtf(u"A title"_s).toLatin1());
        return folder;
    };
    QString folder = project(false);
    MakeInfaceForm->progressIntervalMs = 0;
    const int workers = MakeInfaceForm->workerThreads;
    const auto restore = qScopeGuard([workers] {
        MakeInfaceForm->progressIntervalMs = 16;
        MakeInfaceForm->onProgress = nullptr;
        MakeInfaceForm->workerThreads = workers;
    });

    // What of a key sent to the main window and a click on the property window reaches them,
    // behind the program's own filters.
    struct InputProbe : QObject {
        int reached = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            reached += e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress ? 1 : 0;
            return false;
        }
        int sendKeyAndClick()
        {
            reached = 0;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(MainForm, &key);
            const QPointF at(5, 5);
            QMouseEvent click(QEvent::MouseButtonPress, at, ProForm->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(ProForm, &click);
            return reached;
        }
    } probe;
    MainForm->installEventFilter(&probe);
    ProForm->installEventFilter(&probe);

    struct Turn {
        int position = -1;
        bool making = false;
        bool blocked = false;
    };
    std::optional<Turn> turn;
    int position = 0;
    int maximum = 0;
    MakeInfaceForm->onProgress = [&](int at, int of) {
        position = at;
        maximum = of;
        if (at == 1)
            QTimer::singleShot(0, MainForm, [&] {
                turn = Turn{position, sendState().MakingSendData,
                            MakeInfaceForm->isVisible() && probe.sendKeyAndClick() == 0};
            });
    };
    EXPECT_TRUE(MainForm->MakeSendData());
    ASSERT_TRUE(turn.has_value());
    EXPECT_LT(turn->position, maximum);
    EXPECT_TRUE(turn->making);
    EXPECT_TRUE(turn->blocked);
    EXPECT_FALSE(sendState().MakingSendData);
    EXPECT_EQ(MakeInfaceForm->result(), TMakeInfaceForm::PassResult::Done);
    // The windows take input again once the pass window has closed.
    EXPECT_EQ(probe.sendKeyAndClick(), 2);

    // Closed after its first area, by its close box or Esc in the main window: areas not yet begun
    // get no frames and nothing is sent. Up to a program's areas are made on the GUI thread, which
    // sees the close before the next area; more go to the workers, and one worker is handed the
    // areas one after another (and one ahead), so the last is not begun.
    // Whether a worker thread of the pass is running now, by the name the system lists.
    const auto workerRunning = [] {
        const QDir tasks(u"/proc/self/task"_s);
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + u"/comm"_s));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == MakeDataPass::ThreadName)
                return true;
        }
        return false;
    };
    const std::pair<const char *, std::function<void()>> closers[] = {
        {"close box", [] { MakeInfaceForm->close(); }},
        {"Esc in the main window",
         [] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(MainForm, &esc);
         }},
    };
    for (const bool onWorkers : {false, true}) {
        SCOPED_TRACE(onWorkers ? "nine areas, on a worker" : "four areas, on the GUI thread");
        folder = project(onWorkers);
        const QString lastArea = onWorkers ? u"Image/Screen1/Act2/Area1"_s : u"Image/Screen1/Act1/Area4"_s;
        for (const auto &[name, closeIt] : closers) {
            SCOPED_TRACE(name);
            QDir(folder + u"Image"_s).removeRecursively();
            MakeInfaceForm->workerThreads = 1;
            bool workersSeen = false;
            bool closeAsked = false; // once: a close left queued would end the next pass
            MakeInfaceForm->onProgress = [&](int at, int) {
                workersSeen = workersSeen || workerRunning();
                if (at > 6 && MakeInfaceForm->isVisible() && !std::exchange(closeAsked, true))
                    QTimer::singleShot(0, MakeInfaceForm, closeIt); // (at 1 at the start, 6 as area 1 begins here)
            };
            MainForm->ToolBSendScrDataClick();
            EXPECT_EQ(MakeInfaceForm->result(), TMakeInfaceForm::PassResult::Cancelled);
            EXPECT_EQ(workersSeen, onWorkers);
            EXPECT_FALSE(MakeInfaceForm->isVisible());
            EXPECT_FALSE(sendState().MakingSendData);
            EXPECT_TRUE(QFileInfo::exists(folder + u"Image/Screen1/Act1/Area1"_s));
            EXPECT_FALSE(QFileInfo::exists(folder + lastArea));
            EXPECT_TRUE(card.received.isEmpty());
            EXPECT_TRUE(formsEnabled());
        }
    }

    // Opened from a modal window (the sends to many cards), which holds back every other window,
    // the pass window is modal above it, so that it can still be closed.
    QDialog modal;
    bool modalAbove = false;
    MakeInfaceForm->onProgress = [&](int, int) { modalAbove = QApplication::activeModalWidget() == MakeInfaceForm; };
    QTimer::singleShot(0, &modal, [&] {
        EXPECT_TRUE(MainForm->MakeSendData());
        modal.close();
    });
    modal.exec();
    EXPECT_TRUE(modalAbove);
    EXPECT_TRUE(prompts.allAnswered());
}

// Counters of a damaged project are read as far as the file holds records: a screen of one
// program sends that program and no phantom ones, and the pass makes folders for real screens only.
TEST_F(SendWindows, DamagedCountersSendWhatTheProjectHolds)
{
    struct Case {
        const char *name;
        const char16_t *scrnum;
        const char16_t *actnum;
    };
    const Case cases[] = {{"scrnum at the integer limit", u"2147483647", u"1"},
                          {"actnum far beyond 8", u"1", u"999999999"},
                          {"actnum below zero", u"1", u"-7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        ASSERT_TRUE(card.listenUdp());
        const QString screenText =
            screen(1, udpLink(card), 1).replace(u"actnum=1\n"_s, u"actnum="_s + QString::fromUtf16(c.actnum) + u'\n');
        const QString folder =
            open(u"[scrnum]\nscrnum="_s + QString::fromUtf16(c.scrnum) + u'\n' + screenText + titleProgram(1, 1));
        writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
        EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 1);
        EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(0)->childCount(), 1);
        MainForm->NSendScrDataClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(store.programs.keys(), QList<int>{0});
        EXPECT_TRUE(store.programs.value(0).saved);
        EXPECT_TRUE(card.screenOn);
        EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
        EXPECT_EQ(QDir(folder + u"Image"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"Screen1"_s});
    }
}

// Another screen's serial port left open is not this screen's line: F6 and the group run close it
// and open the screen's own port, as the menu commands do, and the send reaches the card.
TEST_F(SendWindows, SendClosesAnotherScreensPortFirst)
{
    ScriptedPrompts prompts;
    FakeCard other;
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(other.openPty());
    ASSERT_TRUE(card.openPty());
    SerialPortMap::setDevice(OtherPort, other.ptyDevice());
    SerialPortMap::setDevice(TestPort, card.ptyDevice());
    const QString folder = open(u"[scrnum]\nscrnum=2\n"_s + screen(1, u"Communicate=0\nComm=0\nBaud=4\n"_s, 0) +
                                    screen(2, u"Communicate=0\nComm=2\nBaud=4\n"_s, 1) + titleProgram(2, 1),
                                {1});
    writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group run" : "F6");
        card.received.clear();
        WriteAndSendForm->OpenCommPort(1);
        ASSERT_EQ(WriteAndSendForm->link().openPort(), OtherPort);
        if (group) {
            sendToAllState().GroupSendList = u"1,"_s;
            MainForm->NSendAllDataClick();
        } else {
            MainForm->FormKeyUp(Qt::Key_F6, {});
        }
        EXPECT_EQ(card.count(11), 1); // answered at once: no request went out three times
        EXPECT_EQ(card.dataOf(20).value(1), "S1,");
        EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
        EXPECT_FALSE(WriteAndSendForm->CommOpen());
        EXPECT_TRUE(other.received.isEmpty());
    }
}

// Extreme numbers of a damaged project open, show and send without an overflow (the test build
// stops at any): every area is selected, so its frame and image are drawn, then the screen is
// sent. An area outside the screen once its size is read within 4096 is refused by the layout
// check; a dial's hand widths and a clock's time difference are held to what the frames offer, and
// a damaged border size to what a screen can be.
TEST_F(SendWindows, DamagedExtremesOpenShowAndSendWithoutOverflow)
{
    struct Case {
        const char *name;
        QString area;    // keys of area 1 of program 1
        QString program; // more keys of program 1
        const char16_t *refusal;
        std::function<void(const FakeCardPrograms::Area &)> check;
    };
    const auto shift = [](const char *bytes) {
        return [want = QByteArray::fromHex(bytes)](const FakeCardPrograms::Area &a) {
            EXPECT_EQ(a.bytes().left(4).toHex(), want.toHex());
        };
    };
    const Case cases[] = {
        {"a text area 2147483647 wide",
         u"type=2\nwith=2147483647\nheigth=16\nNnum=1\n[Scr1j1t1n1]\ntype=2\ndir=t.rtf\n"_s,
         {},
         u"区域1超出屏体",
         {}},
        {"an area at the integer limit",
         u"type=5\ntop=2147483647\nheigth=999999\ndir=t.rtf\n"_s,
         {},
         u"区域1超出屏体",
         {}},
        {"an area of 100000 x 100000",
         u"type=5\nleft=-2147483648\nwith=100000\nheigth=100000\ndir=t.rtf\n"_s,
         {},
         u"区域1超出屏体",
         {}},
        {"dial hand widths and time difference at the integer limits",
         u"type=7\nwith=64\nheigth=64\nplatestype=0/0/0/1/0/0/0/0/2147483647/-2147483648/2147483647\n"
         u"timedifference=1/2147483647/-2147483648/2147483647\n"_s,
         {},
         nullptr,
         [](const FakeCardPrograms::Area &a) {
             EXPECT_EQ(a.bytes().left(4).toHex(), QByteArray("0118003c"));
             const ClockData::DialSettings d = ClockData::readDialSettings(*openProject().ProjectIni, u"Scr1j1t1"_s);
             EXPECT_EQ(d.hourMarkSize, 10);
             EXPECT_EQ(d.hourHandWidth, 0);
             EXPECT_EQ(d.minuteHandWidth, 100);
             const ClockData::PackParams pack = ClockData::packParamsOf(*openProject().ProjectIni, 1);
             QByteArray want = ClockData::dialFaceUnit(d, ClockData::DrawClockDial(d), pack);
             for (int n = 1; n <= 180; ++n)
                 want += ClockData::handUnit(ClockData::DrawClockHands(d, n), pack);
             EXPECT_EQ(a.bytes(), want);
         }},
        {"a time area shifted 2147483647 hours",
         u"type=6\nwith=128\nheigth=32\ntimedifference=0/2147483647/-1/99999\n"_s,
         {},
         nullptr,
         shift("0018003c")},
        {"a lunar area shifted by the integer limits",
         u"type=13\nwith=128\nheigth=32\ntimedifference=1/-2147483648/2147483647/-7\n"_s,
         {},
         nullptr,
         shift("01003c00")},
        {"a border of damaged size",
         u"type=5\nleft=8\ntop=8\nwith=64\nheigth=16\ndir=t.rtf\n"_s,
         u"display=1\nlswidth=2147483647\nlsheigth=-2147483648\n"_s,
         nullptr,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        ASSERT_TRUE(card.listenUdp());
        const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) +
                                        u"[Scr1j1]\nname=A\nDnum=1\n"_s + c.program + u"[Scr1j1t1]\n"_s + c.area,
                                    {0, 0, 0});
        writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
        ASSERT_NE(TreeVForm->findAreaImage(u"Scr1j1t1"_s), nullptr);
        EXPECT_LE(TreeVForm->findAreaImage(u"Scr1j1t1"_s)->width(), ProjectFile::MaxPixels);
        if (c.refusal)
            prompts.expect(QString::fromUtf16(c.refusal));
        MainForm->NSendScrDataClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
        if (c.refusal) {
            EXPECT_TRUE(store.programs.isEmpty());
            continue;
        }
        EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
        ASSERT_TRUE(store.programs.contains(0));
        EXPECT_TRUE(store.programs.value(0).saved);
        if (c.check)
            c.check(store.programs.value(0).areas.value(0));
    }
}

// Areas go out from the back-most to the front-most of the program's layer line; a line that is
// not the numbers 1 to "Dnum" once each is read as the order of a project load.
TEST_F(SendWindows, LayerLineDecidesTheAreaOrder)
{
    const std::pair<const char16_t *, QList<QByteArray>> cases[] = {
        {u"1,2", {"E0-0-64-0-64-16-1-", "E0-1-0-0-64-16-1-"}},
        {u"1,1", {"E0-0-0-0-64-16-1-", "E0-1-64-0-64-16-1-"}},
        {u"1,2,3", {"E0-0-0-0-64-16-1-", "E0-1-64-0-64-16-1-"}},
        {u"x,1", {"E0-0-0-0-64-16-1-", "E0-1-64-0-64-16-1-"}},
    };
    for (const auto &[line, order] : cases) {
        ScriptedPrompts prompts;
        FakeCard card;
        FakeCardPrograms store(card);
        ASSERT_TRUE(card.listenUdp());
        const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1) +
                                    u"[Scr1j1t2]\ntype=5\nleft=64\ntop=0\nwith=64\nheigth=16\ndir=t.rtf\n"_s);
        openProject().ProjectIni->writeInteger(u"Scr1j1"_s, u"Dnum"_s, 2);
        openProject().ListBoxScr[0] = QString::fromUtf16(line);
        writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
        MainForm->NSendScrDataClick();
        QList<QByteArray> areas;
        for (const QByteArray &d : card.dataOf(24))
            if (d.startsWith('E'))
                areas.append(d.left(d.lastIndexOf('-') + 1));
        EXPECT_EQ(areas, order) << QString::fromUtf16(line).toStdString();
    }
}

// ---------------------------------------------------------------------------------------------

class GroupRun : public SendWindows {
protected:
    void SetUp() override
    {
        SendWindows::SetUp();
        WriteAndSendForm->sender()->ToolbarSend = false;
        for (auto &card : cards) {
            card = std::make_unique<FakeCard>();
            stores.emplace_back(std::make_unique<FakeCardPrograms>(*card));
            ASSERT_TRUE(card->listenUdp());
        }
    }
    QString project(const QString &extra = {}, const QStringList &framelengths = {u"256"_s, u"256"_s, u"256"_s})
    {
        QString text = u"[scrnum]\nscrnum=3\n"_s;
        for (int s = 1; s <= 3; ++s)
            text += screen(s, udpLink(*cards[s - 1]), 1, u"Framelength="_s + framelengths[s - 1] + u'\n') +
                    titleProgram(s, 1);
        const QString folder = open(text + extra);
        writeFile(folder, u"t.rtf"_s, rtf(u"Hello title, longer than the area"_s).toLatin1());
        return folder;
    }
    QList<int> screensSent() const
    {
        QList<int> out;
        for (int i = 0; i < 3; ++i)
            if (!cards[i]->received.isEmpty())
                out.append(i + 1);
        return out;
    }
    std::array<std::unique_ptr<FakeCard>, 3> cards;
    std::vector<std::unique_ptr<FakeCardPrograms>> stores;
};

TEST_F(GroupRun, SendsTheListedScreensInTurn)
{
    ScriptedPrompts prompts;
    project();
    sendToAllState().GroupSendList = u"1,"_s;
    MainForm->NSendAllDataClick();
    EXPECT_EQ(screensSent(), QList<int>{2});
    EXPECT_TRUE(sendToAllState().GroupSendList.isEmpty());
    EXPECT_TRUE(cards[1]->screenOn);
    EXPECT_TRUE(stores[1]->programs.value(0).saved);
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    EXPECT_TRUE(formsEnabled());

    // An entry out of order is skipped when its turn has passed.
    for (auto &card : cards)
        card->received.clear();
    sendToAllState().GroupSendList = u"2,0,"_s;
    MainForm->NSendAllDataClick();
    EXPECT_EQ(screensSent(), QList<int>{3});
    EXPECT_EQ(sendToAllState().GroupSendList, u"0,"_s);
}

TEST_F(GroupRun, OverlapAnywhereSendsNothingTouchingAreasSend)
{
    ScriptedPrompts prompts;
    const auto secondArea = [](int left) {
        IniFile &ini = *openProject().ProjectIni;
        ini.writeInteger(u"Scr3j1"_s, u"Dnum"_s, 2);
        for (const auto &[key, value] :
             {std::pair{u"type"_s, 5}, {u"left"_s, left}, {u"with"_s, 10}, {u"heigth"_s, 10}})
            ini.writeInteger(u"Scr3j1t2"_s, key, value);
        openProject().ListBoxScr[2] = u"2,1"_s;
    };
    project();
    secondArea(63);
    sendToAllState().GroupSendList = u"0,"_s;
    prompts.expect(u"重叠"_s);
    MainForm->NSendAllDataClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(screensSent().isEmpty());

    project();
    secondArea(64);
    sendToAllState().GroupSendList = u"0,2,"_s;
    MainForm->NSendAllDataClick();
    EXPECT_EQ(screensSent(), (QList<int>{1, 3}));
}

// Each screen's packets are cut to its own "Framelength", whichever screen the tree selects.
TEST_F(GroupRun, PacketSizeOfTheScreenBeingSent)
{
    ScriptedPrompts prompts;
    project({}, {u"64"_s, u"1024"_s, u"256"_s});
    stores[0]->frameLength = 64;
    stores[1]->frameLength = 1024;
    sendToAllState().GroupSendList = u"0,1,"_s;
    MainForm->NSendAllDataClick();
    EXPECT_TRUE(stores[0]->faults.isEmpty()) << stores[0]->faults.join(u'\n').toStdString();
    EXPECT_TRUE(stores[1]->faults.isEmpty());
    qsizetype longest = 0;
    for (const QByteArray &d : cards[1]->dataOf(26))
        longest = std::max(longest, d.size());
    const int unit = 8 + FakeCardPrograms::planeBytes(64, 16, 1);
    EXPECT_EQ(longest, 10 + unit); // one packet per unit
    EXPECT_GT(cards[0]->count(26), cards[1]->count(26));
}

// A card that reports fewer areas than were sent, or more, gets the screen once more.
TEST_F(GroupRun, ResendsWhenTheCardReportsAnotherAreaCount)
{
    ScriptedPrompts prompts;
    project();
    stores[0]->missingAreaReports = 1;
    stores[1]->extraAreaReports = 1;
    sendToAllState().GroupSendList = u"0,1,2,"_s;
    MainForm->NSendAllDataClick();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->dataOf(24).count("DCLEAN,"), i < 2 ? 2 : 1);
        EXPECT_TRUE(cards[i]->screenOn);
    }
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
}

// A failed resend counts the screen as failed: no screen-on, the run stops there.
TEST_F(GroupRun, FailedResendStopsTheRun)
{
    ScriptedPrompts prompts;
    project();
    stores[0]->extraAreaReports = 1;
    // The card reports an area too many, then refuses the clear of the second send.
    QObject::connect(cards[0].get(), &FakeCard::requestTaken, cards[0].get(), [&](int command) {
        if (command == 25)
            cards[0]->setBehaviour(24, FakeCard::Behaviour::Refuse);
    });
    sendToAllState().GroupSendList = u"0,1,"_s;
    MainForm->NSendAllDataClick();
    EXPECT_EQ(cards[0]->dataOf(20).count("S1,"), 0);
    EXPECT_TRUE(cards[1]->received.isEmpty());
    EXPECT_EQ(MainForm->statusText(2), u"清屏失败！"_s);
    EXPECT_TRUE(formsEnabled());
}

// ---------------------------------------------------------------------------------------------

// While the USB export window shows, every request is recorded: off and clear without a card
// check, the queries each followed by the success text, no screen-on, and the border whenever
// "display" is 1.
TEST_F(SendWindows, UsbExportRecordsTheSend)
{
    ScriptedPrompts prompts;
    QString text =
        u"[scrnum]\nscrnum=1\n"_s + screen(1, u"Communicate=1\n"_s, 2) + titleProgram(1, 1) + titleProgram(1, 2);
    text.replace(u"left=0\ntop=0\nwith=64"_s, u"left=4\ntop=4\nwith=64"_s);
    const QString folder = open(text);
    for (const auto &[key, value] : {std::pair{u"display"_s, u"1"_s},
                                     {u"play"_s, u"0"_s},
                                     {u"lspath"_s, u"liushui\\bl"_s},
                                     {u"lswidth"_s, u"8"_s},
                                     {u"lsheigth"_s, u"4"_s}})
        openProject().ProjectIni->writeString(u"Scr1j2"_s, key, value);
    writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
    USB->UsbLines.clear();
    USB->show();
    sendState().UsbExporting = true;
    MainForm->NSendScrDataClick();
    USB->hide();

    QStringList commands;
    for (const QByteArray &line : USB->UsbLines) {
        const QByteArray frame = line.mid(13, line.size() - 18);
        commands.append(
            QString::fromLatin1(frame.mid(11, 4)) +
            (frame.mid(11, 4) == "0026" ? QString() : u':' + Gbk::decode(frame.mid(19, frame.size() - 24))));
        EXPECT_EQ(frame.mid(3, 4), "9999");
    }
    commands.removeAll(u"0026"_s);
    const int pictures = int(QDir(SendTexts::SendImageDir(folder, 1, 1, 1)).entryList({u"*.bmp"_s}).size());
    EXPECT_EQ(commands.mid(0, 5), (QStringList{u"0020:S0,"_s, u"0024:DCLEAN,"_s, u"0024:P0-1-0-500-0-0-0,"_s,
                                               u"0024:E0-0-4-4-64-16-1-"_s + QString::number(pictures) + u',',
                                               u"0028:SAVE_PROGRAM_PARA"_s}));
    EXPECT_TRUE(commands.contains(u"0024:E1-1-4-4-8-4-0-1,"_s));
    EXPECT_EQ(commands.filter(u"0025:"_s), (QStringList{u"0025:P0,"_s, u"0025:P1,"_s}));
    EXPECT_TRUE(commands.filter(u"S1,"_s).isEmpty());
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    EXPECT_TRUE(formsEnabled());
}

// A border switched on with no pattern chosen ("lswidth" and "lsheigth" 0) has no pixels: four
// empty units, one packet of length 0000 each, and no pattern picture is looked for (there is no
// Image/2.bmp beside the program).
TEST_F(SendWindows, BorderWithoutPatternSendsFourEmptyUnits)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(card.listenUdp());
    const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
    for (const auto &[key, value] : {std::pair{u"display"_s, u"1"_s},
                                     {u"play"_s, u"3"_s},
                                     {u"lspath"_s, u""_s},
                                     {u"lswidth"_s, u"0"_s},
                                     {u"lsheigth"_s, u"0"_s}})
        openProject().ProjectIni->writeString(u"Scr1j1"_s, key, value);
    ASSERT_FALSE(QFileInfo::exists(dir->file(u"Image/2.bmp"_s)));
    writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
    MainForm->ToolBSendScrDataClick();

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(card.dataOf(24).contains("E0-1-0-0-0-0-0-1,"));
    QList<QByteArray> border;
    for (const QByteArray &d : card.dataOf(26))
        if (d.startsWith("01"))
            border.append(d);
    EXPECT_EQ(border, (QList<QByteArray>{"0100000000", "0100010000", "0100020000", "0100030000"}));
    EXPECT_TRUE(store.programs.value(0).saved);
    EXPECT_TRUE(card.screenOn);
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
}

// A screen added in the screen settings while a program with another border shows: its first
// program goes out with the border it starts on, 正三角, that pattern's four pictures at its size.
TEST_F(SendWindows, AnAddedScreensFirstProgramSendsThePatternItStartsOn)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(card.listenUdp());
    // The card's panel is the new screen's.
    card.params[u'W'] = u"256"_s;
    card.params[u'H'] = u"64"_s;
    card.params[u'N'] = u"屏幕2"_s;
    MainForm->ApplyLanguage(); // the border list's patterns, as at the program's start
    open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) +
             u"[Scr1j1]\nname=A\ndisplay=1\nplay=3\nspeed=4\nfangxiang=1\nlspath=liushui\\h1l8\nlswidth=16\n"
             "lsheigth=1\n"_s,
         {0, 0});

    ASSERT_EQ(ShowForm->BorderImagePath, u"liushui\\h1l8"_s);
    // 添加: the new screen takes the shown screen's network link; the card's port is typed, 确定.
    QTimer::singleShot(0, ScrSettingForm, [&] {
        ScrSettingForm->findChild<QPushButton *>(u"ButAddScr"_s)->click();
        ScrSettingForm->Edit3->setText(QString::number(card.udpPort()));
        ScrSettingForm->findChild<QPushButton *>(u"Button9"_s)->click();
    });
    MainForm->NSettingScrClick();
    ASSERT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(1));
    MainForm->FormKeyUp(Qt::Key_F6, {});

    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    EXPECT_TRUE(card.dataOf(24).contains("E0-0-0-0-8-4-0-1,"));
    // Pictures 1 and 2 at 8 x 4, 3 and 4 at 4 x 8, as the pattern's files hold them.
    const QByteArray border = store.programs.value(0).areas.value(0).bytes();
    const int wide = FakeCardPrograms::planeBytes(8, 4, 1), tall = FakeCardPrograms::planeBytes(4, 8, 1);
    ASSERT_EQ(border.size(), 2 * wide + 2 * tall);
    for (int i = 0; i < 4; ++i) {
        const int w = i < 2 ? 8 : 4, h = i < 2 ? 4 : 8;
        const QImage pattern =
            Canvas::loadBitmap(dir->file(u"Image/liushui/zsj"_s + QString::number(i + 1) + u".bmp"_s));
        EXPECT_EQ(FakeCardPrograms::decodePlanes(
                      border.mid(i < 2 ? i * wide : 2 * wide + (i - 2) * tall, i < 2 ? wide : tall), w, h, 1),
                  seenByCard(pattern.scaled(w, h)))
            << i;
    }
    EXPECT_TRUE(store.programs.value(0).saved);
    EXPECT_EQ(MainForm->statusText(2), u"屏幕2发送成功！"_s);
}

// ---------------------------------------------------------------------------------------------

class SendGuard : public SendWindows {};

// A send asked for while one runs (a key, a timer: both reach the window inside the send's waits)
// is ignored.
TEST_F(SendGuard, SecondSendIgnored)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(card.listenUdp());
    const QString folder = open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
    writeFile(folder, u"t.rtf"_s, rtf(u"T"_s).toLatin1());
    bool keysDuringSend = true;
    QObject::connect(&card, &FakeCard::requestTaken, &card, [&](int command) {
        if (command != 26 || card.count(26) != 1)
            return;
        MainForm->FormKeyUp(Qt::Key_F6, {});
        MainForm->ToolBSendScrDataClick();
        MainForm->NSendAllDataClick();
        keysDuringSend = ShortcutKeys::KeysEnabled;
    });
    MainForm->ToolBSendScrDataClick();
    EXPECT_EQ(card.dataOf(24).count("DCLEAN,"), 1);
    EXPECT_EQ(card.dataOf(20).count("S1,"), 1);
    EXPECT_FALSE(keysDuringSend);
    EXPECT_TRUE(ShortcutKeys::KeysEnabled);
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    EXPECT_FALSE(MainForm->sending());
}

// Closing the main window during F6 ends the program, in a child process: the send stops at once
// without another transmission and without a box, and the process ends. The card is silent and
// its "DalyTime" ten minutes; a send that ran on would hold the process for half an hour, which
// the two-minute guard below tells apart from an end at the close, however loaded the machine.
TEST_F(SendGuard, ClosingTheMainWindowDuringASendEndsTheProgram)
{
    FakeCard card;
    ASSERT_TRUE(card.listenUdp());
    card.setBehaviour(11, FakeCard::Behaviour::Silent);
    TempDir child;
    const QString project = child.write(
        u"p/Project.ini"_s,
        Gbk::encode(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1, u"DalyTime=600\n"_s) + titleProgram(1, 1)));
    child.write(u"p/File/t.rtf"_s, rtf(u"T"_s).toLatin1());
    const QString promptLog = child.file(u"prompts.log"_s);
    ASSERT_TRUE(QDir().mkpath(child.file(u"prog"_s)));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QUORVALINE_PROMPT_LOG"_s, promptLog);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUOR_SEND_QUIT_CHILD),
                  {child.file(u"prog"_s), project, FakeCard::linkAddress().toString()});
    ASSERT_TRUE(process.waitForStarted(30000));
    // The test waits for the end of the program's event loop after the close; the guard is only
    // the way out of a send that runs on.
    QByteArray out;
    while (!out.contains("closing\n") && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("closing\n")) << process.readAllStandardError().toStdString();
    const QDeadlineTimer bound(120000);
    while (!out.contains("ended\n") && !bound.hasExpired() && process.waitForReadyRead(int(bound.remainingTime())))
        out += process.readAllStandardOutput();
    out += process.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith("closing\nended\n")) << out.toStdString();
    const bool exited = process.waitForFinished(30000);
    if (!exited) {
        process.kill();
        process.waitForFinished();
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The one card check sent before the close, once; nothing after it.
    card.takeWaiting();
    ASSERT_EQ(card.received.size(), 1);
    EXPECT_EQ(card.received[0].command, 11);
    QFile log(promptLog);
    EXPECT_TRUE(!log.exists() || log.size() == 0) << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "");
}

// 开始 in the scan detection window puts the test picture on the card before the first scan type
// is tried: the card keeps the test program alone and the screen is on.
TEST_F(SendWindows, ScanDetectionStartsWithTheTestPicture)
{
    ScriptedPrompts prompts;
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(card.listenUdp());
    open(u"[scrnum]\nscrnum=1\n"_s + screen(1, udpLink(card), 1) + titleProgram(1, 1));
    QDir().mkpath(dir->file(u"Image"_s));
    QFile::copy(QStringLiteral(QUOR_SOURCE_DIR) + u"/data/Image/1.bmp"_s, dir->file(u"Image/1.bmp"_s));
    const std::function<void()> read = detection->ReadParams;
    detection->ReadParams = [] {};
    ScrSettingForm->show();
    ScrSettingForm->Button4Click();
    auto *start = detection->findChild<QPushButton *>(u"Button6"_s);
    ASSERT_NE(start, nullptr);
    start->click();
    detection->stopDetection();
    detection->reject();
    ScrSettingForm->reject();
    detection->ReadParams = read;

    ASSERT_EQ(store.programs.keys(), QList<int>{0});
    EXPECT_EQ(store.programs[0].areas[0].text, "E0-0-0-0-64-32-1-1,");
    EXPECT_EQ(store.programs[0].areas[0].bytes().size(), 8 + 512);
    EXPECT_TRUE(store.programs[0].saved);
    EXPECT_EQ(card.dataOf(20).last(), "S1,");
    EXPECT_EQ(card.count(10), 0); // no scan type yet
}
