// The USB-disk export onto a temporary folder standing for a disk: the command file read back by
// a decoder of its own (header, records, trailer, frames with their checksums), the records in
// their order for the option sets, the disk and failure paths, and a golden file.
#include "app/startup.h"
#include "app/tmainform.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/linktiming.h"
#include "platform/removabledisks.h"
#include "screen/previewcontrol.h"
#include "screen/tshowform.h"
#include "screen/tproform.h"
#include "scriptedprompts.h"
#include "senddata/sendstate.h"
#include "shell/languageinuse.h"
#include "tempdir.h"
#include "tools/topenandclosescrform.h"
#include "tools/tusb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// ---- the command file as the card reads it

struct Record {
    int sequence = -1;
    QByteArray frame;
    int destination = -1;
    int command = -1;
    QByteArray data;
};

struct CommandFile {
    QString problem; // empty when the file is well formed
    QByteArray header;
    QList<Record> records;
};

int digits(const QByteArray &bytes, qsizetype at, int count, bool *ok)
{
    const QByteArray field = bytes.mid(at, count);
    bool good = field.size() == count;
    for (char c : field)
        good = good && c >= '0' && c <= '9';
    *ok = *ok && good;
    return good ? field.toInt() : -1;
}

// Reads a frame: "QZB", destination, "0000", command, length, data, "QZE", two hex digits of the
// byte sum of everything before them.
QString readFrame(const QByteArray &frame, Record *r)
{
    bool ok = frame.startsWith("QZB") && frame.mid(7, 4) == "0000";
    r->destination = digits(frame, 3, 4, &ok);
    r->command = digits(frame, 11, 4, &ok);
    const int length = digits(frame, 15, 4, &ok);
    if (!ok || frame.size() != 19 + length + 5)
        return u"frame fields"_s;
    r->data = frame.mid(19, length);
    if (frame.mid(19 + length, 3) != "QZE")
        return u"frame end"_s;
    quint8 sum = 0;
    for (qsizetype i = 0; i < 19 + length + 3; ++i)
        sum += quint8(frame[i]);
    if (frame.right(2) != QByteArray::number(sum, 16).rightJustified(2, '0').toUpper())
        return u"checksum"_s;
    return {};
}

// The file: a 134-character header line, records "PHEAD" + sequence (4 digits) + frame length
// (4 digits) + the frame + "PTAIL", each line ended by CR LF, and "FILETAIL" with CR LF last. A
// record's end is found from its length field: frames may hold CR LF themselves.
CommandFile decode(const QByteArray &file)
{
    CommandFile out;
    out.header = file.left(134);
    if (file.mid(134, 2) != "\r\n")
        return {u"header line"_s, {}, {}};
    qsizetype at = 136;
    while (at < file.size()) {
        if (file.mid(at) == "FILETAIL\r\n")
            return out;
        if (file.mid(at, 5) != "PHEAD") {
            out.problem = u"record start at "_s + QString::number(at);
            return out;
        }
        Record r;
        bool ok = true;
        r.sequence = digits(file, at + 5, 4, &ok);
        const int length = digits(file, at + 9, 4, &ok);
        if (!ok) {
            out.problem = u"record numbers"_s;
            return out;
        }
        r.frame = file.mid(at + 13, length);
        at += 13 + length;
        if (file.mid(at, 7) != "PTAIL\r\n") {
            out.problem = u"record end"_s;
            return out;
        }
        at += 7;
        if (const QString bad = readFrame(r.frame, &r); !bad.isEmpty()) {
            out.problem = bad;
            return out;
        }
        out.records.append(r);
    }
    out.problem = u"no FILETAIL"_s;
    return out;
}

// The records in short: "command:data" (data packets of command 26 as "26").
QStringList summary(const CommandFile &f)
{
    QStringList out;
    for (const Record &r : f.records)
        out.append(r.command == 26 ? u"26"_s : QString::number(r.command) + u':' + Gbk::decode(r.data));
    return out;
}

const QByteArray Header = "FILEHEAD9999ffffffffffffffffff20110102122030"
                          "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff";

} // namespace

class UsbExport : public ::testing::Test {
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
        disk = dir->file(u"disk"_s + QString::number(++disks));
        QDir().mkpath(disk);
        qputenv(RemovableDisks::EnvironmentVariable, disk.toLocal8Bit());
        sendState().UsbExporting = false;
        USB->UsbDrive.clear();
        // The window keeps its options between shows: back to the form's own.
        control<QSlider>(u"TrackBar1")->setValue(15);
        for (const char16_t *box : {u"CheckBox1", u"CheckBox2", u"CheckBCloseOpenScr"})
            control<QCheckBox>(box)->setChecked(false);
        control<QRadioButton>(u"RadioBOnlyOne")->setChecked(true);
        for (const char16_t *day : {u"CheckBWeek1", u"CheckBWeek2", u"CheckBWeek3", u"CheckBWeek4", u"CheckBWeek5",
                                    u"CheckBWeek6", u"CheckBWeek7"})
            control<QCheckBox>(day)->setChecked(true);
    }
    void TearDown() override
    {
        USB->hide();
        qunsetenv(RemovableDisks::EnvironmentVariable);
    }

    template <typename W> static W *control(const char16_t *name)
    {
        W *w = USB->findChild<W *>(QString::fromUtf16(name));
        EXPECT_NE(w, nullptr) << QString::fromUtf16(name).toStdString();
        return w;
    }

    // Writes and opens a project in a folder of its own and selects the node at the rows given
    // (screen, program, area); an empty list selects nothing.
    QString open(const QString &text, QList<int> select = {0})
    {
        const QString folder = u"p"_s + QString::number(++projects) + u'/';
        const QString file = dir->write(folder + u"Project.ini"_s, Gbk::encode(text));
        TreeVForm->TreeView1->clear();
        MainForm->LoadProject(file);
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        QTreeWidgetItem *node = select.isEmpty() ? nullptr : TreeVForm->TreeView1->topLevelItem(select.takeFirst());
        for (int row : select)
            node = node ? node->child(row) : nullptr;
        TreeVForm->TreeView1->setCurrentItem(node);
        return dir->path() + u'/' + folder;
    }

    // One serial screen (its port maps to no device) of 64 x 32 with one program of one
    // text-and-picture area of 16 x 8 whose page is a picture. The picture's first row packs
    // into the red bytes 0D 0A: the data frame holds CR LF.
    QString pictureProject(const QList<int> &select = {0})
    {
        const QString folder =
            open(u"[scrnum]\nscrnum=1\n[Scr1]\nname=门头\nScrWidth=64\nScrHeigth=32\nScrColor=1\nCommunicate=0\n"
                 "Comm=19\nactnum=1\n"
                 "[Scr1j1]\nname=A\nDnum=1\n[Scr1j1t1]\ntype=2\nleft=0\ntop=0\nwith=16\nheigth=8\nNnum=1\n"
                 "[Scr1j1t1n1]\ntype=3\ndir=pic.bmp\n"_s,
                 select);
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int x : {4, 5, 7, 12, 14})
            picture.setPixel(x, 0, qRgb(255, 0, 0));
        picture.setPixel(0, 7, qRgb(0, 255, 0));
        QDir().mkpath(folder + u"File"_s);
        EXPECT_TRUE(picture.save(folder + u"File/pic.bmp"_s, "BMP"));
        return folder;
    }

    // Shows the window (its scan finds the disk), lets `set` change the options, exports.
    void exportNow(const std::function<void()> &set = {})
    {
        USB->show();
        if (set)
            set();
        USB->Button1Click();
    }

    QString commandFilePath() const { return disk + u"/MIRDO/FILEPRO/USBODEFT.MRP"_s; }
    CommandFile commandFile() const { return decode(readBytes(commandFilePath())); }

    static inline TempDir *dir = nullptr;
    static inline int projects = 0;
    static inline int disks = 0;
    QString disk;
};

// ---------------------------------------------------------------------------------------------

// The file decoded: its header, every record to any card in sequence from 0000, the folders on
// the disk, the parameter block and the brightness first, the program query "P0" without a comma
// last; the flag of the export is down afterwards.
TEST_F(UsbExport, FileLayoutAndRecords)
{
    ScriptedPrompts prompts;
    prompts.expect(u"发送成功"_s);
    pictureProject();
    exportNow([] { control<QSlider>(u"TrackBar1")->setValue(9); });
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(sendState().UsbExporting);
    EXPECT_EQ(USB->UsbFolder, disk + u"/MIRDO"_s);
    for (const QString &folder : {u"MIRDO"_s, u"MIRDO/Image"_s, u"MIRDO/Image/Clock"_s, u"MIRDO/FILEPRO"_s})
        EXPECT_TRUE(QFileInfo(disk + u'/' + folder).isDir()) << folder.toStdString();
    // Nothing but the command file: no temporary file stays behind.
    EXPECT_EQ(QDir(disk + u"/MIRDO/FILEPRO"_s).entryList(QDir::Files | QDir::Hidden), QStringList{u"USBODEFT.MRP"_s});

    const CommandFile file = commandFile();
    ASSERT_TRUE(file.problem.isEmpty()) << file.problem.toStdString();
    EXPECT_EQ(file.header, Header);
    EXPECT_EQ(file.header.size(), 134);
    for (qsizetype i = 0; i < file.records.size(); ++i) {
        EXPECT_EQ(file.records[i].sequence, i);
        EXPECT_EQ(file.records[i].destination, 9999);
    }
    const QStringList records = summary(file);
    ASSERT_GE(records.size(), 8);
    EXPECT_EQ(records.mid(0, 4),
              (QStringList{u"10:W64,H32,N门头,A1,L1,l1,Z0,z4,B19200,V0,S0,c2,f0,s0,o0,M0"_s,
                           u"8:SAVE_VENDOE_CARD_PARA"_s, u"20:l0,L9,"_s, u"22:SAVE_DISPLAY_PARA"_s}));
    EXPECT_EQ(records.mid(records.size() - 2), (QStringList{u"20:S1,"_s, u"25:P0"_s}));
    // The name keeps its GBK bytes.
    EXPECT_TRUE(file.records[0].data.contains(Gbk::encode(u"N门头,"_s)));
}

// An area-data frame whose bytes hold CR LF is kept whole: its length field gives its size and
// the decoder reads on after it.
TEST_F(UsbExport, DataFrameHoldingCrLfIsKeptWhole)
{
    ScriptedPrompts prompts;
    prompts.expect(u"发送成功"_s);
    pictureProject();
    exportNow();
    const QByteArray bytes = readBytes(commandFilePath());
    const CommandFile file = decode(bytes);
    ASSERT_TRUE(file.problem.isEmpty()) << file.problem.toStdString();
    const auto data = std::find_if(file.records.begin(), file.records.end(),
                                   [](const Record &r) { return r.command == 26 && r.data.contains("\r\n"); });
    ASSERT_NE(data, file.records.end());
    // The packet's 10 numbering bytes, the page's 8 bytes of play header, then the red plane: its
    // first row is 0D 0A.
    EXPECT_EQ(data->data.mid(18, 2), QByteArray("\r\n"));
    EXPECT_TRUE(bytes.contains("PHEAD" + QByteArray::number(data->sequence).rightJustified(4, '0') +
                               QByteArray::number(data->frame.size()).rightJustified(4, '0') + data->frame +
                               "PTAIL\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nFILETAIL\r\n"));
}

// Two exports in a row: each file begins its records at 0000; the old file is replaced and other
// files on the disk stay.
TEST_F(UsbExport, EveryExportStartsItsRecordsAtZero)
{
    ScriptedPrompts prompts;
    prompts.expect(u"发送成功"_s).expect(u"发送成功"_s);
    pictureProject();
    exportNow();
    const CommandFile first = commandFile();
    dir->write(disk.mid(dir->path().size() + 1) + u"/MIRDO/FILEPRO/other.txt"_s, "keep");
    USB->hide();
    exportNow([] { control<QSlider>(u"TrackBar1")->setValue(3); });
    const CommandFile second = commandFile();
    ASSERT_TRUE(second.problem.isEmpty());
    ASSERT_FALSE(first.records.isEmpty());
    EXPECT_EQ(second.records.first().sequence, 0);
    EXPECT_EQ(second.records.size(), first.records.size());
    EXPECT_TRUE(summary(second).contains(u"20:l0,L3,"_s));
    EXPECT_EQ(readBytes(disk + u"/MIRDO/FILEPRO/other.txt"_s), "keep");
    EXPECT_TRUE(prompts.allAnswered());
}

// The command file of pictureProject() with the window's own options.
const QString Golden = QStringLiteral(QUOR_SOURCE_DIR) + u"/tests/tools/usb/golden/USBODEFT.MRP"_s;

// The golden file of a one-area project with a picture page (no font involved).
// QUOR_UPDATE_GOLDEN=1 writes it anew.
TEST_F(UsbExport, GoldenFile)
{
    ScriptedPrompts prompts;
    prompts.expect(u"发送成功"_s);
    pictureProject();
    exportNow();
    const QByteArray bytes = readBytes(commandFilePath());
    const QString &golden = Golden;
    if (qEnvironmentVariableIntValue("QUOR_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(golden).path());
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    EXPECT_EQ(bytes, readBytes(golden));
}

// Where the export cannot write: a message, no command file, the flag down, the window usable.
TEST_F(UsbExport, NoDiskDiskGoneAndUnwritableFolder)
{
    pictureProject();
    struct Case {
        const char *what;
        std::function<void(const QString &disk)> before; // after the show's scan
        QString message;
        QString listed = {}; // what the disk list shows afterwards, when it matters
    };
    const Case cases[] = {
        {"no disk found by the scan",
         [](const QString &) {
             qputenv(RemovableDisks::EnvironmentVariable, QByteArray());
             USB->UsbDrive.clear();
             USB->Button2Click();
         },
         u"没有可移动磁盘"_s},
        {"the disk gone since an earlier scan found one, no new scan",
         [](const QString &d) { QDir(d).removeRecursively(); }, u"找不到移动磁盘"_s},
        {"the disk gone and scanned again: the item that says there is none",
         [](const QString &d) {
             QDir(d).removeRecursively();
             USB->Button2Click();
         },
         u"找不到移动磁盘"_s, u"没有查找到可移动磁盘"_s},
        {"a plain file where FILEPRO must be",
         [](const QString &d) {
             QDir().mkpath(d + u"/MIRDO"_s);
             QFile f(d + u"/MIRDO/FILEPRO"_s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         u"发送失败，请检查U盘！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ScriptedPrompts prompts;
        prompts.expect(c.message);
        USB->show();
        c.before(disk);
        USB->Button1Click();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(commandFilePath()));
        EXPECT_FALSE(sendState().UsbExporting);
        EXPECT_TRUE(control<QWidget>(u"Panel1")->isEnabled());
        if (c.message == u"找不到移动磁盘"_s || c.message == u"没有可移动磁盘"_s) {
            EXPECT_FALSE(QFileInfo::exists(disk + u"/MIRDO"_s));
        }
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(control<QComboBox>(u"ComboBox1")->currentText(), c.listed);
        }
    }
}

// Without a selected screen the window names none and the export asks for one.
TEST_F(UsbExport, NoSelectionAndProgramsNotMade)
{
    {
        pictureProject();
        TreeVForm->TreeView1->setCurrentItem(nullptr);
        ScriptedPrompts prompts;
        prompts.expect(u"请选择屏体！"_s);
        exportNow();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(control<QLabel>(u"Label1")->text(), u"当前屏幕："_s + QString(24, u' '));
        EXPECT_FALSE(QFileInfo::exists(disk + u"/MIRDO"_s));
        USB->hide();
    }
    // A program whose data cannot be made (the sender refuses it, its area folder or the screen's
    // folder cannot be made in the project) ends the export naming it, not the disk: no file.
    const struct {
        const char *what;
        std::function<void(const QString &folder)> spoil;
        QString message;
        QString panel; // status panel 2 after the export, when the sender said it
    } notMade[] = {
        {"the sender refuses the program",
         [](const QString &) { openProject().ProjectIni->writeString(u"Scr1j1"_s, u"FixLength"_s, u"abc"_s); },
         u"屏幕“门头”的节目“A”无法生成，导出已停止！"_s, u"门头发送失败！"_s},
        {"a plain file where the area's send folder must be made",
         [](const QString &folder) {
             QDir().mkpath(folder + u"Image/Screen1/Act1"_s);
             QDir(folder + u"Image/Screen1/Act1/Area1"_s).removeRecursively();
             QFile(folder + u"Image/Screen1/Act1/Area1"_s).open(QIODevice::WriteOnly);
         },
         u"屏幕“门头”的节目“A”无法生成，导出已停止！"_s, {}},
        {"a plain file where the send data's folder must be made",
         [](const QString &folder) {
             QDir(folder + u"Image"_s).removeRecursively();
             QFile(folder + u"Image"_s).open(QIODevice::WriteOnly);
         },
         u"屏幕“门头”的数据无法生成，导出已停止！"_s, {}},
    };
    for (const auto &c : notMade) {
        SCOPED_TRACE(c.what);
        c.spoil(pictureProject());
        ScriptedPrompts prompts;
        prompts.expect(c.message);
        exportNow();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(commandFilePath()));
        EXPECT_FALSE(sendState().UsbExporting);
        EXPECT_TRUE(control<QWidget>(u"Panel1")->isEnabled());
        if (!c.panel.isEmpty()) {
            EXPECT_EQ(MainForm->statusText(2), c.panel);
        }
        USB->hide();
    }
}

// The window at its show: the screen named, the disks listed in order with the last selected.
TEST_F(UsbExport, ShowNamesTheScreenAndListsTheDisks)
{
    pictureProject();
    const QString e = dir->file(u"E"_s), f = dir->file(u"F"_s), g = dir->file(u"G"_s);
    for (const QString &d : {e, f, g})
        QDir().mkpath(d);
    qputenv(RemovableDisks::EnvironmentVariable, (e + u':' + f + u':' + g).toLocal8Bit());
    control<QCheckBox>(u"CheckBox4")->setChecked(false);
    USB->show();
    EXPECT_EQ(control<QLabel>(u"Label1")->text(), u"当前屏幕：门头"_s + QString(24, u' '));
    EXPECT_TRUE(control<QCheckBox>(u"CheckBox4")->isChecked());
    QComboBox *list = control<QComboBox>(u"ComboBox1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), e);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(USB->UsbDrive, g);
}

// The records in the order of the export for every set of options: the clock, the parameter
// block, the schedule of the window, the brightness, the on/off dialog's schedule, the programs,
// screen on and the program query; all to any card.
TEST_F(UsbExport, RecordOrderForEveryOptionSet)
{
    pictureProject();
    const QString block = u"10:W64,H32,N门头,A1,L1,l1,Z0,z4,B19200,V0,S0,c2,f0,s0,o0,M0"_s;
    const QString schedule = u"20:N1-0-0-0-1-1-1-0-1-0-0-0-1-0-2012-3-5-07-05-09,"
                             "F1-0-0-0-1-1-1-0-1-0-0-0-1-0-2012-3-5-18-00-00,"_s;
    const QString save = u"22:SAVE_DISPLAY_PARA"_s;
    const QStringList programs = {u"20:S0,"_s,
                                  u"24:DCLEAN,"_s,
                                  u"24:P0-1-0-500-0-0-0,"_s,
                                  u"24:E0-0-0-0-16-8-1-1,"_s,
                                  u"26"_s,
                                  u"28:SAVE_PROGRAM_PARA"_s,
                                  u"20:S1,"_s,
                                  u"25:P0"_s};
    const QRegularExpression clockForm(u"^20:D\\d{4}-\\d{1,2}-\\d{1,2}-[0-6],T\\d\\d:\\d\\d:\\d\\d,$"_s);
    for (int set = 0; set < 8; ++set) {
        const bool clock = set & 1, params = set & 2, timed = set & 4;
        SCOPED_TRACE(set);
        TearDown();
        SetUp();
        ScriptedPrompts prompts;
        prompts.expect(u"发送成功"_s);
        exportNow([&] {
            control<QCheckBox>(u"CheckBox1")->setChecked(clock);
            control<QCheckBox>(u"CheckBox4")->setChecked(params);
            control<QSlider>(u"TrackBar1")->setValue(0);
            if (!timed)
                return;
            // As a user sets it: the option, the switch, the custom days (Monday and Friday).
            control<QCheckBox>(u"CheckBox2")->click();
            control<QCheckBox>(u"CheckBCloseOpenScr")->click();
            control<QRadioButton>(u"RadioBCustom")->click();
            for (const char16_t *day : {u"CheckBWeek2", u"CheckBWeek3", u"CheckBWeek4", u"CheckBWeek6", u"CheckBWeek7"})
                control<QCheckBox>(day)->click();
            control<QDateEdit>(u"DateOpen")->setDate({2012, 3, 5});
            control<QTimeEdit>(u"TimeOpen")->setTime({7, 5, 9});
            control<QDateEdit>(u"DateClose")->setDate({2012, 3, 5});
            control<QTimeEdit>(u"TimeClose")->setTime({18, 0, 0});
        });
        EXPECT_TRUE(prompts.allAnswered());
        const CommandFile file = commandFile();
        ASSERT_TRUE(file.problem.isEmpty()) << file.problem.toStdString();
        QStringList records = summary(file);
        for (QString &r : records)
            if (clockForm.match(r).hasMatch())
                r = u"20:<clock>"_s;
        QStringList expected;
        if (clock)
            expected << u"20:<clock>"_s << save;
        if (params)
            expected << block << u"8:SAVE_VENDOE_CARD_PARA"_s;
        if (timed)
            expected << schedule << save;
        expected << u"20:l0,L0,"_s << save;
        // The on/off dialog holds what the window's schedule controls hold, switched off while
        // the schedule is not exported.
        expected << (timed ? schedule : u"20:N0,F0,"_s) << save;
        expected << programs;
        EXPECT_EQ(records, expected);
        for (qsizetype i = 0; i < file.records.size(); ++i) {
            EXPECT_EQ(file.records[i].destination, 9999);
            EXPECT_EQ(file.records[i].sequence, i);
        }
    }
}

// The window's schedule controls follow into the timed on/off dialog as they are used, and at the
// start of an export the whole schedule is copied: what an earlier read-back left in the dialog
// never reaches the disk.
TEST_F(UsbExport, ScheduleControlsFollowIntoTheOnOffDialog)
{
    pictureProject();
    TOpenAndCloseScrForm *d = OpenAndCloseScrForm;
    USB->show();
    control<QCheckBox>(u"CheckBox2")->click();
    EXPECT_TRUE(d->RadioButton2->isChecked());
    EXPECT_TRUE(control<QGroupBox>(u"GroupBox2")->isEnabled());
    control<QCheckBox>(u"CheckBCloseOpenScr")->click();
    EXPECT_TRUE(d->CheckBCloseOpenScr->isChecked());
    EXPECT_TRUE(d->DateOpen->isEnabled()); // the dialog's own handler ran
    control<QRadioButton>(u"RadioBCustom")->click();
    EXPECT_TRUE(d->RadioBCustom->isChecked());
    EXPECT_TRUE(control<QGroupBox>(u"GroupBCustom")->isEnabled());
    control<QCheckBox>(u"CheckBWeek7")->click();
    EXPECT_FALSE(d->CheckBWeek7->isChecked());
    control<QTimeEdit>(u"TimeClose")->setTime({23, 4, 5});
    EXPECT_EQ(d->TimeClose->time(), QTime(23, 4, 5));
    control<QRadioButton>(u"RadioBEveryMonth")->click();
    EXPECT_TRUE(d->RadioBEveryMonth->isChecked());
    EXPECT_FALSE(control<QGroupBox>(u"GroupBCustom")->isEnabled());
    control<QCheckBox>(u"CheckBCloseOpenScr")->click();
    EXPECT_FALSE(d->CheckBCloseOpenScr->isChecked());
    control<QCheckBox>(u"CheckBox2")->click();
    EXPECT_TRUE(d->RadioButton1->isChecked());
    EXPECT_FALSE(control<QGroupBox>(u"GroupBox2")->isEnabled());
    USB->hide();

    struct Case {
        const char *what;
        bool timed;
        QString row5;
    };
    const Case cases[] = {
        {"schedule not exported: the dialog's switch is off", false, u"20:N0,F0,"_s},
        {"schedule exported: the window's, not the read-back's", true,
         u"20:N1-1-1-1-1-1-1-1-1-1-1-1-1-1-2024-3-5-08-30-00,F1-1-1-1-1-1-1-1-1-1-1-1-1-1-2024-3-5-18-00-00,"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // What a read-back of another schedule leaves in the dialog.
        d->CheckBCloseOpenScr->setChecked(true);
        d->RadioBCustom->setChecked(true);
        d->CheckBWeek3->setChecked(false);
        d->DateOpen->setDate({2020, 1, 1});
        d->TimeClose->setTime({1, 2, 3});
        ScriptedPrompts prompts;
        prompts.expect(u"发送成功"_s);
        exportNow([&] {
            control<QCheckBox>(u"CheckBox4")->setChecked(false);
            control<QCheckBox>(u"CheckBox2")->setChecked(c.timed);
            control<QCheckBox>(u"CheckBCloseOpenScr")->setChecked(true);
            control<QDateEdit>(u"DateOpen")->setDate({2024, 3, 5});
            control<QTimeEdit>(u"TimeOpen")->setTime({8, 30, 0});
            control<QDateEdit>(u"DateClose")->setDate({2024, 3, 5});
            control<QTimeEdit>(u"TimeClose")->setTime({18, 0, 0});
        });
        const QStringList records = summary(commandFile());
        const qsizetype brightness = records.indexOf(u"20:l0,L15,"_s);
        ASSERT_GE(brightness, 0);
        EXPECT_EQ(records.value(brightness + 2), c.row5);
        EXPECT_EQ(records.value(brightness + 3), u"22:SAVE_DISPLAY_PARA"_s);
        if (c.timed) {
            EXPECT_EQ(records.value(0), c.row5); // row 3: the same schedule
        }
    }
}

// The menu entry 导出到U盘 and the toolbar button 导入USB show the window modally, recording while
// it shows.
TEST_F(UsbExport, MenuEntryAndToolbarButtonShowTheWindow)
{
    pictureProject();
    for (const char16_t *command : {u"U1", u"ToolButton2"}) {
        SCOPED_TRACE(QString::fromUtf16(command).toStdString());
        QAction *action = MainForm->findChild<QAction *>(QString::fromUtf16(command));
        ASSERT_NE(action, nullptr);
        bool shown = false;
        QTimer::singleShot(0, USB, [&] {
            shown = USB->isVisible() && USB->isModal();
            EXPECT_TRUE(WriteAndSendForm->link().MakeFrame(u"S1,"_s, 1, 20).startsWith("QZB9999"));
            USB->reject();
        });
        action->trigger();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(USB->isVisible());
    }
}

// While a preview plays the program, 导入USB stays on and exports what it exports without one
// (the golden file): the preview's frames and players touch neither the project file nor what
// the export makes. The preview plays on behind the window and keeps the editing windows locked.
TEST_F(UsbExport, TheToolbarButtonExportsDuringAPreview)
{
    const QString folder = pictureProject({0, 0, 0}); // the area: its program is previewed
    const QByteArray project = readBytes(folder + u"Project.ini"_s).replace("\r\n", "\n");
    struct StopPreview { // the flag outlives the windows, also when an assertion fails
        ~StopPreview() { PreviewControl::stop(MainForm->previewHost()); }
    } stopPreview;
    LinkTiming::instance().setScale(0.001); // the preparation at once
    MainForm->ToolBPreviewClick();
    LinkTiming::instance().setScale(1.0);
    ASSERT_TRUE(PreviewControl::running());
    ASSERT_EQ(PreviewControl::players().TextCount, 1);
    QAction *button = MainForm->findChild<QAction *>(u"ToolButton2"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());

    ScriptedPrompts prompts;
    prompts.expect(u"发送成功"_s);
    bool shown = false;
    QTimer::singleShot(0, USB, [&] {
        shown = USB->isVisible();
        control<QPushButton>(u"Button1")->click();
        USB->reject();
    });
    button->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(readBytes(commandFilePath()), readBytes(Golden));
    // The same keys and values: a frame may write a value again as it stands, which writes the
    // file in its own line ends.
    EXPECT_EQ(readBytes(folder + u"Project.ini"_s).replace("\r\n", "\n"), project);
    EXPECT_FALSE(sendState().UsbExporting);

    EXPECT_TRUE(PreviewControl::running());
    EXPECT_EQ(PreviewControl::players().TextCount, 1);
    EXPECT_FALSE(ShowForm->isEnabled());
    EXPECT_TRUE(TreeVForm->isHidden());
    EXPECT_TRUE(ProForm->isHidden());
    EXPECT_FALSE(MainForm->findChild<QAction *>(u"ToolBSendScrData"_s)->isEnabled());
    MainForm->ToolBPreviewClick();
    EXPECT_FALSE(PreviewControl::running());
    EXPECT_TRUE(ShowForm->isEnabled());
}
