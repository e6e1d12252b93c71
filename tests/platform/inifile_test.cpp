#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/stagedfile.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ReadCase {
    const char *name;
    QByteArray file;
    QString section;
    QString key;
    QString expected; // readString with default "<def>"
    int expectedInt;  // readInteger with default -1
};

// GBK characters whose second byte is "\", "[" or "]".
const QString kBackslashChar = QString(QChar(0x4E57)); // 81 5C
const QString kOpenChar = QString(QChar(0x4E55));      // 81 5B
const QString kCloseChar = QString(QChar(0x4E5A));     // 81 5D

class IniFileTest : public ::testing::Test {
protected:
    TempDir dir;
    QString path = dir.file(u"t.ini"_s);
    void put(const QByteArray &bytes) { dir.write(u"t.ini"_s, bytes); }
    QByteArray bytes() const { return readBytes(path); }
};

TEST_F(IniFileTest, ReadingHabits)
{
    const QByteArray longLine = "[s]\r\nk=" + QByteArray(5000, 'x') + "\r\n";
    const QList<ReadCase> cases = {
        {"names ignore case", "[Scr1]\r\nWordSpace=5\r\n", u"scr1"_s, u"wordspace"_s, u"5"_s, 5},
        {"hex with 0x", "[s]\r\nk=0x10\r\n", u"s"_s, u"k"_s, u"0x10"_s, 16},
        {"hex with 0X", "[s]\r\nk=0X1f\r\n", u"s"_s, u"k"_s, u"0X1f"_s, 31},
        {"no integer gives default", "[s]\r\nk=abc\r\n", u"s"_s, u"k"_s, u"abc"_s, -1},
        {"trailing junk gives default", "[s]\r\nk=12abc\r\n", u"s"_s, u"k"_s, u"12abc"_s, -1},
        {"negative", "[s]\r\nk=-3\r\n", u"s"_s, u"k"_s, u"-3"_s, -3},
        {"names and values trimmed", "[ s ]\r\n  k  =  256  \r\n", u"s"_s, u"k"_s, u"256"_s, 256},
        {"quoted value", "[s]\r\nk= \"a b\" \r\n", u"s"_s, u"k"_s, u"a b"_s, -1},
        {"unmatched quote kept", "[s]\r\nk=\"a\r\n", u"s"_s, u"k"_s, u"\"a"_s, -1},
        {"key before any section ignored", "k=1\r\n[s]\r\n", u"s"_s, u"k"_s, u"<def>"_s, -1},
        {"first of two equal keys", "[s]\r\nk=1\r\nK=2\r\n", u"s"_s, u"k"_s, u"1"_s, 1},
        {"first of two equal sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n", u"s"_s, u"k"_s, u"1"_s, 1},
        {"line without = ignored", "[s]\r\nk\r\nj=2\r\n", u"s"_s, u"k"_s, u"<def>"_s, -1},
        {"LF line ends", "[s]\nk=7\n", u"s"_s, u"k"_s, u"7"_s, 7},
        {"no final line end", "[s]\r\nk=8", u"s"_s, u"k"_s, u"8"_s, 8},
        {"missing section", "[s]\r\nk=8\r\n", u"t"_s, u"k"_s, u"<def>"_s, -1},
        {"empty value", "[s]\r\nk=\r\n", u"s"_s, u"k"_s, QString(), -1},
        {"GBK value", "[s]\r\nname=\xc6\xc1\xc4\xbb\r\n", u"s"_s, u"name"_s, u"屏幕"_s, -1},
        {"GBK trail byte ] in a section name", "[\x81]]\r\nk=1\r\n", kCloseChar, u"k"_s, u"1"_s, 1},
        {"GBK trail byte [ in a key", "[s]\r\n\x81[=2\r\n", u"s"_s, kOpenChar, u"2"_s, 2},
        {"GBK trail byte \\ ends a value", "[s]\r\nk=\x81\\\r\n", u"s"_s, u"k"_s, kBackslashChar, -1},
        {"value cut at 2047 bytes", longLine, u"s"_s, u"k"_s, QString(2047, u'x'), -1},
        {"integer overflow gives default", "[s]\r\nk=99999999999\r\n", u"s"_s, u"k"_s, u"99999999999"_s, -1},
    };
    for (const ReadCase &c : cases) {
        put(c.file);
        IniFile ini(path);
        EXPECT_EQ(ini.readString(c.section, c.key, u"<def>"_s), c.expected) << c.name;
        EXPECT_EQ(ini.readInteger(c.section, c.key, -1), c.expectedInt) << c.name;
    }
}

TEST_F(IniFileTest, BooleansReadAnyNonZeroAsTrue)
{
    put("[s]\r\na=1\r\nb=0\r\nc=2\r\nd=x\r\n");
    IniFile ini(path);
    EXPECT_TRUE(ini.readBool(u"s"_s, u"a"_s, false));
    EXPECT_FALSE(ini.readBool(u"s"_s, u"b"_s, true));
    EXPECT_TRUE(ini.readBool(u"s"_s, u"c"_s, false));
    // No number: the caller's default, either way.
    EXPECT_TRUE(ini.readBool(u"s"_s, u"d"_s, true));
    EXPECT_FALSE(ini.readBool(u"s"_s, u"d"_s, false));
    EXPECT_FALSE(ini.readBool(u"s"_s, u"missing"_s, false));
    EXPECT_TRUE(ini.readBool(u"s"_s, u"missing"_s, true));
    ini.writeBool(u"s"_s, u"a"_s, false);
    ini.writeBool(u"s"_s, u"b"_s, true);
    EXPECT_EQ(bytes(), "[s]\r\na=0\r\nb=1\r\nc=2\r\nd=x\r\n");
}

TEST_F(IniFileTest, WritesAppendInOrderAndKeepOtherLines)
{
    // Blank lines, odd lines, invalid GBK and a key before any section survive a write.
    put("k0=before\n[A]\nx=1\n; note\n\n[B]\ny=\xff\xfe\xff\ngarbage line \x80\n");
    IniFile ini(path);
    ini.writeString(u"a"_s, u"new"_s, u"2"_s); // into A, after its last key
    ini.writeString(u"C"_s, u"z"_s, u"3"_s);   // new section at the end
    ini.writeString(u"C"_s, u"w"_s, u"4"_s);   // appended in C
    ini.writeInteger(u"A"_s, u"X"_s, 5);       // existing key rewritten where it stands
    EXPECT_EQ(bytes(), "k0=before\r\n[A]\r\nX=5\r\nnew=2\r\n; note\r\n\r\n[B]\r\ny=\xff\xfe\xff\r\n"
                       "garbage line \x80\r\n[C]\r\nz=3\r\nw=4\r\n");
}

TEST_F(IniFileTest, NewFileAndValueLimit)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger(u"scrnum"_s, u"scrnum"_s, 0), 0);
    ini.writeInteger(u"scrnum"_s, u"scrnum"_s, 0);
    EXPECT_EQ(bytes(), "[scrnum]\r\nscrnum=0\r\n");

    ini.writeString(u"s"_s, u"ascii"_s, QString(3000, u'a'));
    EXPECT_EQ(ini.readString(u"s"_s, u"ascii"_s, {}).size(), 2047);
    // 1500 double-byte characters: cut at 2046 bytes, never inside a character.
    ini.writeString(u"s"_s, u"wide"_s, QString(1500, QChar(0x5C4F)));
    EXPECT_EQ(ini.readString(u"s"_s, u"wide"_s, {}), QString(1023, QChar(0x5C4F)));
    IniFile again(path);
    EXPECT_EQ(again.readString(u"s"_s, u"wide"_s, {}), QString(1023, QChar(0x5C4F)));
    // A line break in a value never splits the line.
    ini.writeString(u"s"_s, u"lines"_s, u"a\r\nb"_s);
    EXPECT_EQ(IniFile(path).readString(u"s"_s, u"lines"_s, {}), u"a  b"_s);
}

TEST_F(IniFileTest, GbkRoundTripsByteForByte)
{
    IniFile ini(path);
    const QString text = u"宋体"_s + kBackslashChar + kOpenChar + kCloseChar;
    const QString section = u"节目"_s + kCloseChar;
    ini.writeString(section, u"名称"_s, text);
    EXPECT_EQ(bytes(), "[\xbd\xda\xc4\xbf\x81]]\r\n\xc3\xfb\xb3\xc6=\xcb\xce\xcc\xe5\x81\\\x81[\x81]\r\n");
    IniFile other(path);
    EXPECT_EQ(other.readString(section, u"名称"_s, {}), text);
    EXPECT_EQ(other.readSections(), QStringList{section});
}

TEST_F(IniFileTest, SectionListingErasingAndMoving)
{
    put("[s1]\r\na=1\r\nB=2\r\nb=3\r\n[s2]\r\nstale=9\r\n[s3]\r\nc=4\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readSection(u"S1"_s), (QStringList{u"a"_s, u"B"_s}));
    EXPECT_EQ(ini.readSectionValues(u"s1"_s), (QStringList{u"a=1"_s, u"B=2"_s, u"b=3"_s}));
    EXPECT_TRUE(ini.sectionExists(u"S3"_s));
    EXPECT_TRUE(ini.valueExists(u"s3"_s, u"C"_s));
    EXPECT_FALSE(ini.valueExists(u"s3"_s, u"d"_s));

    // Moving s3 onto s2: the stale keys of s2 are gone, the moved section is written at the end.
    ini.renameSection(u"s3"_s, u"s2"_s);
    EXPECT_EQ(bytes(), "[s1]\r\na=1\r\nB=2\r\nb=3\r\n[s2]\r\nc=4\r\n");
    ini.renameSection(u"s1"_s, u"s9"_s);
    EXPECT_EQ(bytes(), "[s2]\r\nc=4\r\n[s9]\r\na=1\r\nB=2\r\nb=3\r\n");
    ini.eraseSection(u"S9"_s);
    EXPECT_EQ(bytes(), "[s2]\r\nc=4\r\n");
    ini.eraseSection(u"missing"_s);
    EXPECT_EQ(ini.readSections(), QStringList{u"s2"_s});
}

TEST_F(IniFileTest, RefusedWritesRaiseAndChangeNothing)
{
    put("[s]\r\nk=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    IniFile ini(path);
    try {
        ini.writeString(u"s"_s, u"k"_s, u"2"_s);
        FAIL() << "no exception";
    } catch (const IniWriteError &e) {
        EXPECT_EQ(e.message(), u"Unable to write to "_s + path);
    }
    EXPECT_EQ(ini.readString(u"s"_s, u"k"_s, {}), u"1"_s);
    EXPECT_EQ(bytes(), "[s]\r\nk=1\r\n");

    IniFile missingFolder(dir.file(u"no/such/folder/x.ini"_s));
    EXPECT_THROW(missingFolder.writeInteger(u"s"_s, u"k"_s, 1), IniWriteError);
    EXPECT_EQ(missingFolder.readInteger(u"s"_s, u"k"_s, 0), 0);
}

TEST_F(IniFileTest, SeesChangesMadeThroughAnotherObject)
{
    IniFile a(path), b(path);
    a.writeString(u"s"_s, u"k"_s, u"1"_s);
    EXPECT_EQ(b.readString(u"s"_s, u"k"_s, {}), u"1"_s);
    b.writeString(u"s"_s, u"k"_s, u"22"_s);
    EXPECT_EQ(a.readString(u"s"_s, u"k"_s, {}), u"22"_s);
}

// A reader that keeps what it read while the revision stays never misses a change: a write
// through the object, one through another object, a batch dropped by an exception.
TEST_F(IniFileTest, TheRevisionChangesWithEveryChangeSeen)
{
    IniFile a(path), b(path);
    a.writeString(u"s"_s, u"k"_s, u"1"_s);
    const quint64 first = a.revision();
    EXPECT_EQ(a.revision(), first);
    EXPECT_NE(b.revision(), first); // another object's reading is another revision

    a.writeString(u"s"_s, u"k"_s, u"2"_s);
    const quint64 written = a.revision();
    EXPECT_NE(written, first);

    b.writeString(u"s"_s, u"k"_s, u"3"_s);
    const quint64 seen = a.revision();
    EXPECT_NE(seen, written);
    EXPECT_EQ(a.readString(u"s"_s, u"k"_s, {}), u"3"_s);

    quint64 inBatch = 0;
    try {
        IniFile::Batch batch(a);
        a.writeString(u"s"_s, u"k"_s, u"lost"_s);
        inBatch = a.revision();
        throw UserError(u"stop"_s);
    } catch (const UserError &) {
    }
    EXPECT_NE(inBatch, seen);
    EXPECT_NE(a.revision(), inBatch);
    EXPECT_EQ(a.readString(u"s"_s, u"k"_s, {}), u"3"_s);
}

// A snapshot reads what the file held when it was taken, with its duplicate sections found as
// the file finds them, whatever happens to the file afterwards; its writes stay in memory.
TEST_F(IniFileTest, ASnapshotKeepsWhatTheFileHeldAndNeverTouchesTheDisk)
{
    put("[a]\r\nk=1\r\n[B]\r\nk=first\r\n[b]\r\nk=second\r\nonly=x\r\n");
    IniFile live(path);
    const std::unique_ptr<IniFile> snap = live.snapshot();
    live.writeString(u"a"_s, u"k"_s, u"2"_s);
    live.eraseSection(u"b"_s);
    EXPECT_EQ(snap->readInteger(u"a"_s, u"k"_s, 0), 1);
    EXPECT_EQ(snap->readString(u"b"_s, u"k"_s, {}), u"first"_s);
    EXPECT_FALSE(snap->valueExists(u"b"_s, u"only"_s));
    EXPECT_EQ(snap->readSections(), (QStringList{u"a"_s, u"B"_s, u"b"_s}));

    const QByteArray onDisk = bytes();
    snap->eraseSection(u"B"_s);
    EXPECT_EQ(snap->readString(u"b"_s, u"k"_s, {}), u"second"_s); // the later one of the name
    snap->writeString(u"c"_s, u"k"_s, u"3"_s);
    EXPECT_EQ(snap->readInteger(u"c"_s, u"k"_s, 0), 3);
    EXPECT_EQ(bytes(), onDisk);
    EXPECT_EQ(live.readString(u"B"_s, u"k"_s, {}), u"second"_s);
    EXPECT_FALSE(live.sectionExists(u"c"_s));
}

// A hold reads what the object held when it began, without a look at the disk per value; writes
// through the object still reach the disk at once, and one the disk refuses is undone as always.
// Once the hold ends, the object follows the disk again.
TEST_F(IniFileTest, AHoldReadsWithoutTheDiskAndStillWritesThrough)
{
    IniFile held(path), other(path);
    held.writeString(u"s"_s, u"k"_s, u"1"_s);
    {
        const IniFile::Hold hold(&held);
        const IniFile::Hold nested(&held);
        other.writeString(u"s"_s, u"k"_s, u"2"_s);
        EXPECT_EQ(held.readString(u"s"_s, u"k"_s, {}), u"1"_s);
        held.writeString(u"s"_s, u"mine"_s, u"3"_s);
        EXPECT_EQ(held.readString(u"s"_s, u"mine"_s, {}), u"3"_s);
        EXPECT_EQ(IniFile(path).readString(u"s"_s, u"mine"_s, {}), u"3"_s);

        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        EXPECT_THROW(held.writeString(u"s"_s, u"k"_s, u"refused"_s), IniWriteError);
        EXPECT_EQ(held.readString(u"s"_s, u"k"_s, {}), u"1"_s); // what is on disk
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        other.writeString(u"s"_s, u"k"_s, u"4"_s);
    }
    EXPECT_EQ(held.readString(u"s"_s, u"k"_s, {}), u"4"_s);
}

TEST_F(IniFileTest, DamagedFilesReadAsDefaults)
{
    QByteArray junk;
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < 200000; ++i)
        junk.append(char(rng->bounded(256)));
    junk += "\n[s]\nk=" + QByteArray(3 * 1024 * 1024, '\x81') + "\n";
    put(junk);
    IniFile ini(path);
    (void)ini.readSections();
    EXPECT_EQ(ini.readInteger(u"nothing"_s, u"k"_s, 42), 42);
    ini.writeString(u"added"_s, u"k"_s, u"v"_s);
    const QByteArray after = bytes();
    EXPECT_TRUE(after.endsWith("[added]\r\nk=v\r\n"));
    // Every line but the line ends is kept as it was.
    QByteArray normalized = junk;
    normalized.replace("\r\n", "\n");
    QByteArray written = after.left(after.size() - qsizetype(strlen("[added]\r\nk=v\r\n")));
    written.replace("\r\n", "\n");
    normalized.replace("\r", "");
    written.replace("\r", "");
    EXPECT_EQ(written, normalized);
}

TEST_F(IniFileTest, BatchesWriteOnceAndDropOnException)
{
    IniFile ini(path);
    ini.writeString(u"s"_s, u"k"_s, u"0"_s);
    {
        IniFile::Batch batch(ini);
        ini.writeString(u"s"_s, u"k"_s, u"1"_s);
        {
            IniFile::Batch inner(ini);
            ini.writeString(u"t"_s, u"k"_s, u"2"_s);
        }
        EXPECT_EQ(ini.readString(u"t"_s, u"k"_s, {}), u"2"_s); // visible to the same object
        EXPECT_EQ(bytes(), "[s]\r\nk=0\r\n");                  // not yet on disk
        batch.end();
    }
    EXPECT_EQ(bytes(), "[s]\r\nk=1\r\n[t]\r\nk=2\r\n");

    try {
        IniFile::Batch batch(ini);
        ini.writeString(u"s"_s, u"k"_s, u"lost"_s);
        throw UserError(u"stop"_s);
    } catch (const UserError &) {
    }
    EXPECT_EQ(ini.readString(u"s"_s, u"k"_s, {}), u"1"_s);
    EXPECT_EQ(bytes(), "[s]\r\nk=1\r\n[t]\r\nk=2\r\n");

    // A batch that cannot reach the disk reports it when it ends.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    IniFile::Batch batch(ini);
    ini.writeString(u"s"_s, u"k"_s, u"3"_s);
    EXPECT_THROW(batch.end(), IniWriteError);
    EXPECT_EQ(ini.readString(u"s"_s, u"k"_s, {}), u"1"_s);
}

TEST_F(IniFileTest, ReadersOnOtherThreadsWhileWriting)
{
    IniFile ini(path);
    ini.writeInteger(u"s"_s, u"k"_s, 0);
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    QThread *reader = QThread::create([&] {
        while (!stop) {
            const int v = ini.readInteger(u"s"_s, u"k"_s, -1);
            if (v < 0 || v > 200)
                ++bad;
        }
    });
    reader->start();
    for (int i = 1; i <= 200; ++i)
        ini.writeInteger(u"s"_s, u"k"_s, i);
    stop = true;
    reader->wait();
    delete reader;
    EXPECT_EQ(bad, 0);
}

// A writer killed at any moment leaves a file that parses, each key either old or new.
TEST_F(IniFileTest, KilledWriterLeavesAWholeFile)
{
    auto *rng = QRandomGenerator::global();
    for (int run = 0; run < 8; ++run) {
        // Each writer starts from no file: its rounds count from 1 again, and keys a killed
        // writer left would read as a third round.
        QFile::remove(path);
        QProcess child;
        child.start(QString::fromLocal8Bit(QUOR_INI_CHILD), {path});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForReadyRead(30000));
        QThread::usleep(rng->bounded(1000, 40000));
        child.kill();
        child.waitForFinished(10000);

        IniFile ini(path);
        for (const QString &section : {u"A"_s, u"B"_s}) {
            // Within a section a round writes every key; batched rounds (A) are all-or-nothing.
            // Every key holds a round's number (from 1) or is not yet written: no torn value.
            QSet<int> values;
            for (int k = 0; k < 40; ++k) {
                const QString text = ini.readString(section, u"k"_s + QString::number(k), u"-1"_s);
                const std::optional<int> v = IniFile::toInteger(text);
                ASSERT_TRUE(v && (*v == -1 || *v >= 1)) << "run " << run << ": " << text.toStdString();
                values.insert(*v);
            }
            if (section == u"A"_s)
                EXPECT_EQ(values.size(), 1) << "run " << run;
            else
                EXPECT_LE(values.size(), 2) << "run " << run;
        }
        const QByteArray all = bytes();
        EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
    }
}

// A kill between writing the temporary file and the rename leaves the temporary: opening the
// project clears those no write is still busy with; the file itself and other files stay.
TEST_F(IniFileTest, StaleTemporariesOfTheFileAreCleared)
{
    put("[s]\r\nk=1\r\n");
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    const QString name = QFileInfo(path).fileName();
    auto make = [&](const QString &file, int ageSeconds) {
        QFile f(folder + file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[s]\r\nk=0\r\n");
        f.flush();
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    make(name + u".aB3xY9"_s, 3600);   // stale: cleared
    make(name + u".Qw12er"_s, 0);      // a write going on now: kept
    make(name + u".ab-cd1"_s, 3600);   // not a name the writer makes: kept
    make(name + u".abcdefg"_s, 3600);  // seven letters: kept
    make(u"Other.ini.aB3xY9"_s, 3600); // another file's: kept
    EXPECT_EQ(IniFile::removeStaleTemporaries(path), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + name + u".aB3xY9"_s));
    for (const QString &kept : {name + u".Qw12er"_s, name + u".ab-cd1"_s, name + u".abcdefg"_s, u"Other.ini.aB3xY9"_s})
        EXPECT_TRUE(QFileInfo::exists(folder + kept)) << kept.toStdString();
    EXPECT_EQ(bytes(), "[s]\r\nk=1\r\n");

    const struct {
        const char16_t *name;
        bool temporary;
    } names[] = {{u"Project.ini.aB3xY9", true}, {u"config.INI.000000", true},   {u"Project.ini", false},
                 {u"Project.ini.aB3xY", false}, {u"Project.ini.a_3xY9", false}, {u"picture.bmp.aB3xY9", false}};
    for (const auto &c : names)
        EXPECT_EQ(IniFile::isTemporaryCopy(QString::fromUtf16(c.name)), c.temporary)
            << QString::fromUtf16(c.name).toStdString();
}

// A save staged ahead: the flush that writes its bytes renames its temporary (the file is then the
// very file staged, with the old file's permissions); a flush that writes other bytes, one the
// file refuses, or dropping it, removes it unused. No temporary is left either way.
TEST_F(IniFileTest, AStagedSaveIsRenamedOnlyWhenItHoldsWhatIsWritten)
{
    enum End { Matching, Other, ReadOnly, Dropped };
    const struct {
        const char *name;
        End end;
        QByteArray expected;
    } cases[] = {
        {"matching", Matching, "[s]\r\nk=1\r\nn=2\r\n"},
        {"other bytes", Other, "[s]\r\nk=1\r\nn=3\r\n"},
        {"read-only file", ReadOnly, "[s]\r\nk=1\r\n"},
        {"dropped", Dropped, "[s]\r\nk=1\r\n"},
    };
    const auto inode = [](const QString &file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const auto mode = [](const QString &file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        put("[s]\r\nk=1\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.end == ReadOnly ? 0444 : 0640), 0);
        IniFile ini(path);
        const std::unique_ptr<IniFile> copy = ini.snapshot();
        auto staged = std::make_unique<StagedFile>(path, [&copy] {
            copy->writeInteger(u"s"_s, u"n"_s, 2);
            return std::optional<QByteArray>(copy->contents());
        });
        ASSERT_EQ(staged->bytes(), QByteArray("[s]\r\nk=1\r\nn=2\r\n"));
        const QStringList temporaries =
            QDir(dir.path()).entryList({u"t.ini.??????"_s}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(temporaries.size(), 1);
        const ino_t stagedInode = inode(dir.file(temporaries[0]));
        ini.stageSave(std::move(staged));
        switch (c.end) {
        case Matching:
        case Other:
            ini.writeInteger(u"s"_s, u"n"_s, c.end == Matching ? 2 : 3);
            EXPECT_EQ(inode(path) == stagedInode, c.end == Matching);
            EXPECT_EQ(mode(path), 0640u);
            break;
        case ReadOnly:
            EXPECT_THROW(ini.writeInteger(u"s"_s, u"n"_s, 2), IniWriteError);
            break;
        case Dropped:
            ini.dropStagedSave();
            break;
        }
        EXPECT_EQ(bytes(), c.expected);
        EXPECT_EQ(QDir(dir.path()).entryList({u"t.ini.*"_s}, QDir::Files | QDir::Hidden), QStringList());
        ::chmod(QFile::encodeName(path).constData(), 0640);
    }
}

} // namespace
