/*
 * Builds the texts and bytes of a program send from project settings, using shared field ranges to
 * limit numbers. The parameter texts join their fields with '-' and end with ','; an area's text
 * gets its kind from areaKindCode and hands that to pictureCount, which may look in the picture
 * folder on disk. For the data itself, a play header precedes the picture, cutUnit splits the
 * unit, and AreaDataPacket wraps a chunk. No send progress is kept between calls, so counters,
 * sequence numbers and the current time come from the caller.
 */
#include "senddata/sendtexts.h"

#include "link/fieldranges.h"
#include "model/projectfile.h"
#include "platform/inifile.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;
using namespace FieldRanges;

namespace SendTexts {

namespace {

QString num(qint64 v)
{
    return QString::number(v);
}

// A number of a frame, held to what the card's field takes.
QString num(qint64 v, const FieldRange &range)
{
    return QString::number(range.hold(v));
}

// Pads but never cuts: 7 becomes "0007", while 12345 keeps its five digits.
QByteArray padded4(qint64 v)
{
    QByteArray digits = QByteArray::number(v);
    return digits.size() < 4 ? QByteArray(4 - digits.size(), '0') + digits : digits;
}

bool digitsOnly(const QString &text, bool emptyAllowed)
{
    if (text.isEmpty())
        return emptyAllowed;
    // Only ASCII digits pass. A '-' or ',' must not, because those characters separate and end the
    // fields of the text.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A 16-bit value high byte first, held to 0..65535.
void append16(QByteArray &out, qint64 value)
{
    // Holding first means the two bytes lose nothing: 1000 gives 3 and 232, and 70000 gives 255
    // and 255 instead of wrapping.
    const qint64 v = Word.hold(value);
    out.append(char(quint8(v / 256)));
    out.append(char(quint8(v % 256)));
}

// One byte, held to 0..255.
void append8(QByteArray &out, qint64 value)
{
    out.append(char(quint8(Byte.hold(value))));
}

// Year, month, day, hour, minute and second compared in this order.
bool laterToTheSecond(const QDateTime &a, const QDateTime &b)
{
    const QDate da = a.date(), db = b.date();
    const QTime ta = a.time(), tb = b.time();
    const auto key = [](const QDate &d, const QTime &t) {
        return std::array<int, 6>{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    };
    // Arrays compare element by element, so the year decides first. Milliseconds are left out: two
    // times within the same second are not later than each other.
    return key(da, ta) > key(db, tb);
}

} // namespace

QString SendImageDir(const QString &projectFolder, int s, int p, int a)
{
    return projectFolder + ImageFolder + u"/Screen"_s + num(s) + u"/Act"_s + num(p) + u"/Area"_s + num(a) + u'/';
}

int countBitmaps(const QString &folder)
{
    // Qt matches the name filter without regard to case here, so "1.BMP" counts too.
    return int(QDir(folder).entryList({u"*.bmp"_s}, QDir::Files).size());
}

// With p = 1, three areas, mode 0, length 500 and no border, the result is "P0-3-0-500-0-0-0," as
// long as the ranges leave these values alone. A mode other than 0 or 1 adds no schedule fields.
std::optional<QString> programParamText(const IniFile &ini, int s, int p, const QDateTime &now)
{
    const QString act = ActSection(s, p);
    QString text = u"P"_s + num(qint64(p) - 1, ProgramIndex) + u'-' + num(areaCount(ini, s, p), AreaCount);
    const int mode = ini.readInteger(act, u"actplaytype"_s, 0);
    text += u'-' + num(mode);
    if (mode == 0) {
        const QString length = ini.readString(act, u"FixLength"_s, u"500"_s);
        if (!digitsOnly(length, false))
            return std::nullopt;
        text += u'-' + PlayLength.holdDigits(length);
    } else if (mode == 1) {
        const QString week = ini.readString(act, u"StrWeek"_s, u"1-1-1-1-1-1-1-1"_s);
        static const QRegularExpression weekForm(u"^[01](-[01]){7}$"_s);
        if (!weekForm.match(week).hasMatch())
            return std::nullopt;
        const auto date = [](const QDate &d) { return num(d.year()) + u'-' + num(d.month()) + u'-' + num(d.day()); };
        const auto time = [](const QTime &t) { return t.toString(u"HH-mm-ss"_s); };
        // The eight flags sit at even positions 0 to 14, so the form check above makes at(14)
        // valid. The eighth flag goes in front of the first date, and left(13) puts the other
        // seven between that date and the first time. Missing dates and times fall back to now.
        text += u'-' + QString(week.at(14) != u'0' ? u"1"_s : u"0"_s) + u"-1-"_s +
                date(ini.readDate(act, u"FixDate1"_s, now.date())) + u'-' + week.left(13) + u'-' +
                time(ini.readTime(act, u"FixTime1"_s, now.time())) + u'-' +
                date(ini.readDate(act, u"FixDate2"_s, now.date())) + u'-' +
                time(ini.readTime(act, u"FixTime2"_s, now.time()));
    }
    if (ini.readInteger(act, ProjectKeys::Display, 0) != 0) {
        const QString play = ini.readString(act, ProjectKeys::Play, u"1"_s);
        const QString speed = ini.readString(act, ProjectKeys::Speed, QString());
        const QString direction = ini.readString(act, ProjectKeys::Fangxiang, QString());
        if (!digitsOnly(play, false) || !digitsOnly(speed, true) || !digitsOnly(direction, true))
            return std::nullopt;
        text += u"-1-"_s + BorderPattern.holdDigits(play) + u'-' + BorderSpeed.holdDigits(speed) + u'-' +
                BorderDirection.holdDigits(direction);
    } else {
        text += u"-0-0-0"_s;
    }
    return text + u',';
}

int areaKindCode(const IniFile &ini, const QString &areaSection, const QDateTime &now)
{
    switch (ini.readInteger(areaSection, ProjectKeys::Type, 0)) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 11:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    case 8: {
        // Date and time come from separate keys, and only the matching half of each value is used.
        // A target in the same second as now already counts as reached and gives 4.
        const QDate date = ini.readDateTime(areaSection, u"date"_s, now).date();
        const QTime time = ini.readDateTime(areaSection, u"time"_s, now).time();
        return laterToTheSecond(QDateTime(date, time), now) ? 5 : 4;
    }
    case 9:
        return 6;
    case 10:
        return 7;
    case 12:
        return 8;
    case 13:
        return 9;
    default:
        return 0;
    }
}

int pictureCount(int kindCode, const QString &sendImageDir)
{
    // This reads the disk, so the area's bitmaps must be in place before its text is built, or the
    // count is too low.
    if (kindCode == 1)
        return countBitmaps(sendImageDir);
    return kindCode == 3 ? 181 : 0;
}

// The number a picks the project section and picture folder, while counter is what the text
// carries; the two may differ. An area at 0,16 sized 64 by 32, of kind 1 with five bitmaps, gives
// "E0-2-0-16-64-32-1-5," for p = 1 and counter 2.
QString areaParamText(const IniFile &ini, int s, int p, int a, int counter, const QString &projectFolder,
                      const QDateTime &now)
{
    const QString area = AreaSection(s, p, a);
    const int kind = areaKindCode(ini, area, now);
    return u"E"_s + num(qint64(p) - 1, ProgramIndex) + u'-' + num(counter, AreaCount) + u'-' +
           num(areaPosition(ini, area, ProjectKeys::Left, 0), AreaPlace) + u'-' +
           num(areaPosition(ini, area, ProjectKeys::Top, 0), AreaPlace) + u'-' +
           num(areaExtent(ini, area, ProjectKeys::With, 0), AreaPlace) + u'-' +
           num(areaExtent(ini, area, ProjectKeys::Heigth, 0), AreaPlace) + u'-' + num(kind) + u'-' +
           num(pictureCount(kind, SendImageDir(projectFolder, s, p, a)), PictureCount) + u',';
}

// Position comes from the last area's section but size from the program's own section, so lastArea
// must name an existing area for the border to get its place.
QString borderParamText(const IniFile &ini, int s, int p, int lastArea, int counter)
{
    const QString act = ActSection(s, p);
    const QString area = AreaSection(s, p, lastArea);
    return u"E"_s + num(qint64(p) - 1, ProgramIndex) + u'-' + num(counter, AreaCount) + u'-' +
           num(areaPosition(ini, area, ProjectKeys::Left, 0), AreaPlace) + u'-' +
           num(areaPosition(ini, area, ProjectKeys::Top, 0), AreaPlace) + u'-' +
           num(borderExtent(ini, act, ProjectKeys::LsWidth), AreaPlace) + u'-' +
           num(borderExtent(ini, act, ProjectKeys::LsHeigth), AreaPlace) + u"-0-1,"_s;
}

QByteArray pagePlayHeader(int bolContinu, int scrWay, int cycleSpeed, int sleepTime, int cycleNum)
{
    QByteArray h;
    // The continuous flag lands in the top bit above the effect number: 1 and 5 give 133.
    append8(h, Continuous.hold(bolContinu) * 128 + PageEffect.hold(scrWay));
    append8(h, cycleSpeed);
    // Widened before multiplying so a large sleepTime cannot overflow int. 20 gives 1000; from
    // 1311 on the product exceeds 65535 and is held there.
    append16(h, qint64(sleepTime) * 50);
    append16(h, cycleNum);
    // Two zero bytes bring the header to its fixed eight.
    h.append(2, '\0');
    return h;
}

QByteArray animationPlayHeader(int scrWay, int sleepTime, int delayTime, int cycleSpeed, int cycleNum)
{
    QByteArray h;
    append8(h, scrWay);
    append8(h, sleepTime);
    // Whole steps of 50 only: delayTime 120 with cycleSpeed 3 gives 2 * 4 = 8, and a delay below
    // 50 gives 0.
    append16(h, qint64(delayTime / 50) * (Byte.hold(cycleSpeed) + 1));
    append16(h, cycleNum);
    h.append(2, '\0');
    return h;
}

QByteArray AreaDataPacket(int programIndex, int counter, int sequence, QByteArrayView chunk)
{
    // The fields follow each other without separators: index 0, counter 2, sequence 7 and 256
    // bytes start with "0200070256". The length is taken from the chunk itself, so it matches the
    // bytes appended.
    QByteArray data = QByteArray::number(ProgramIndex.hold(programIndex)) +
                      QByteArray::number(AreaCount.hold(counter)) + padded4(sequence) + padded4(chunk.size());
    data.append(chunk.data(), chunk.size());
    return data;
}

QList<QByteArray> cutUnit(const QByteArray &unit, int frameLength)
{
    // At least 1, since a zero or negative length would keep the loop from advancing.
    const qsizetype n = std::max(1, frameLength);
    QList<QByteArray> chunks;
    qsizetype pos = 0;
    // Strictly greater, so an exact multiple leaves no empty chunk at the end: at 256, 512 bytes
    // give two chunks and 600 give 256, 256 and 88.
    while (unit.size() - pos > n) {
        chunks.append(unit.mid(pos, n));
        pos += n;
    }
    chunks.append(unit.mid(pos));
    return chunks;
}

int frameLengthOf(const IniFile &ini, int s, int fallback)
{
    bool ok = false;
    // A missing key reads as 256, not as fallback; fallback serves text that is no number and
    // sizes outside 1 to 8192.
    const int value = ini.readString(ScrSection(s), ProjectKeys::Framelength, u"256"_s).trimmed().toInt(&ok);
    // Larger packets would not fit the frame's four-digit length.
    return ok && value > 0 && value <= 8192 ? value : fallback;
}

} // namespace SendTexts
