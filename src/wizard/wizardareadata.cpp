/*
 * Turns the areas kept in the wizard's ini into card traffic: text records that describe the
 * program and its areas, and packed pictures that fill them. The picture senders read an area's
 * size from its section, pack the picture, put a page header in front and hand the bytes to
 * sendDataText, which stops at the first bad reply. The packet counter belongs to the caller, so
 * several pictures can share one numbering. Packets and records carry the 0-based position, while
 * section names and frame files use position + 1.
 */
#include "wizard/wizardareadata.h"

#include "link/fieldranges.h"
#include "platform/canvas.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "senddata/sendtexts.h"
#include "wizard/wizardini.h"
#include "wizard/wizardtemplates.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace WizardData {

// A number other than 1 or 2 falls through to all three planes, so an unexpected board loses no
// colour.
PlanesKept planesOfBoard(int board)
{
    return board == 1 ? PlanesKept::R : board == 2 ? PlanesKept::RG : PlanesKept::RGB;
}

// The clock and time senders pack with this, so their pictures get the same threshold and planes
// as those of PackBitmap.
ClockData::PackParams packOfBoard(int board)
{
    ClockData::PackParams pack;
    pack.threshold = Threshold;
    pack.kept = planesOfBoard(board);
    return pack;
}

BitPlanes PackBitmap(const QString &path, int width, int height, int board)
{
    QImage image = Canvas::loadBitmap(path);
    if (image.isNull())
        image = Canvas::makeBitmap(qMax(1, width), qMax(1, height), WinColors::Black);
    return packImage(image, width, height, Threshold, planesOfBoard(board));
}

QString storageFullMessage()
{
    return u"存储空间不足！！"_s;
}

DataOutcome sendDataText(WizardDataLink &link, const QByteArray &data, int programIndex, int areaIndex,
                         int *packetNo, int address, int waitMs)
{
    for (const QByteArray &chunk : SendTexts::cutUnit(data, ChunkSize)) {
        // The number advances before the reply is known: starting from 0 with the third packet
        // refused, *packetNo is left at 3.
        const QByteArray packet = SendTexts::AreaDataPacket(programIndex, areaIndex, (*packetNo)++, chunk);
        const WizardDataLink::Reply reply =
            link.request(packet, address, CmdData, waitMs < 0 ? link.delayWaitMs() : waitMs, 5026);
        // Must come before the accepted() test: status '2' is not accepted either, so the other
        // order would report a full store as Refused.
        if (reply.storageFull())
            return DataOutcome::StorageFull;
        if (!reply.accepted(5026))
            return DataOutcome::Refused;
    }
    return DataOutcome::Stored;
}

namespace {

// The planes follow one another whole, red, green, blue; they are not interleaved.
QByteArray planesData(const BitPlanes &p)
{
    return p.PlaneR + p.PlaneG + p.PlaneB;
}

} // namespace

AreaResult SendPageArea(WizardDataLink &link, const IniFile &wizardIni, int position, const QString &picturePath,
                        int board, int cardAddress)
{
    const QString sec = WizardIni::areaSection(position + 1);
    const int width = wizardIni.readInteger(sec, u"width"_s, 0);
    const int height = wizardIni.readInteger(sec, u"height"_s, 0);
    const QByteArray data =
        SendTexts::pagePlayHeader(0, 1, 0, 0, 0) + planesData(PackBitmap(picturePath, width, height, board));
    int packetNo = 0;
    switch (sendDataText(link, data, 0, position, &packetNo, cardAddress, DataWaitMs)) {
    case DataOutcome::Stored:
        return {true, {}};
    case DataOutcome::StorageFull:
        return {false, storageFullMessage()};
    case DataOutcome::Refused:
        // A refusal leaves the switch for the plain failure below, whose empty message keeps the
        // window silent.
        break;
    }
    return {false, {}};
}

AreaResult SendTitleArea(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int screen,
                         int program, int position, int board)
{
    const QString sec = WizardIni::areaSection(position + 1);
    const int width = wizardIni.readInteger(sec, u"width"_s, 0);
    const int height = wizardIni.readInteger(sec, u"height"_s, 0);
    const int way = wizardIni.readInteger(sec, u"ScrWay"_s, 0);
    const QByteArray header = SendTexts::pagePlayHeader(1, way, 2, 0, 0);
    // Declared outside the loop so the numbers run on: if frame 1 takes packets 0 to 2, frame 2
    // starts at 3.
    int packetNo = 0;
    // Has no upper bound: the loop ends at the first missing frame or the first failed packet.
    // With frames 1, 2 and 4 on disk, only 1 and 2 are sent.
    for (int m = 1;; ++m) {
        const QString file = files.frameFile(position + 1, m);
        if (!QFileInfo(file).isFile())
            return {true, {}};
        const QByteArray data = header + planesData(PackBitmap(file, width, height, board));
        if (sendDataText(link, data, program - 1, position, &packetNo, screen, DataWaitMs) != DataOutcome::Stored)
            return {false, {}};
    }
}

// A title area at position 0, placed at 0,0, sized 64 x 32 with 12 frames gives
// "E0-0-0-0-64-32-1-12,", as long as the numbers fit their fields.
QString areaRecord(const IniFile &wizardIni, const WizardFiles &files, int position, int areaType)
{
    using namespace FieldRanges;
    const QString sec = WizardIni::areaSection(position + 1);
    const int left = wizardIni.readInteger(sec, u"left"_s, 0);
    const int top = wizardIni.readInteger(sec, u"top"_s, 0);
    int kind = 0, width = 0, height = 0, pictures = 0;
    switch (areaType) {
    case 2:
    case 3:
    case 5:
    case 11:
        kind = 1;
        // Counted from the folder at this moment, so the frames must be on disk before the record
        // is built.
        pictures = SendTexts::countBitmaps(files.frameFolder(position + 1));
        break;
    case 4:
        kind = 1;
        pictures = 1;
        break;
    case 6:
        kind = 2;
        break;
    case 7:
        kind = 3;
        // One face and 180 hand pictures, the number SendClockArea sends; the two must change
        // together.
        pictures = 181;
        break;
    case 9:
    case 10:
    case 12:
    case 13:
        // Types 9, 10, 12 and 13 become kinds 6, 7, 9 and 10.
        kind = areaType - 3;
        break;
    default:
        break;
    }
    // The kind decides which size keys are read, matching the names writeTemplate uses. The
    // remaining kinds keep width and height 0.
    if (kind == 1) {
        width = wizardIni.readInteger(sec, u"width"_s, 0);
        height = wizardIni.readInteger(sec, u"height"_s, 0);
    } else if (kind == 2 || kind == 3) {
        width = wizardIni.readInteger(sec, u"sjwidth"_s, 0);
        height = wizardIni.readInteger(sec, u"sjheight"_s, 0);
    }
    const auto n = [](qint64 v, const FieldRange &r) { return QString::number(r.hold(v)); };
    return u"E0-"_s + n(position, AreaCount) + u'-' + n(left, AreaPlace) + u'-' + n(top, AreaPlace) + u'-' +
           n(width, AreaPlace) + u'-' + n(height, AreaPlace) + u'-' + QString::number(kind) + u'-' +
           n(pictures, PictureCount) + u',';
}

bool SendAreaParams(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int screen,
                    int position, int areaType)
{
    const QByteArray record = Gbk::encode(areaRecord(wizardIni, files, position, areaType));
    return link.request(record, screen, CmdParams, ParamsWaitMs, 5024).accepted(5024);
}

// Only the area count varies: with Dnum 2 the record is "P0-2-0-500-0-0-0,".
QString programRecord(const IniFile &wizardIni)
{
    return u"P0-"_s + QString::number(FieldRanges::AreaCount.hold(WizardIni::areaCount(wizardIni))) +
           u"-0-500-0-0-0,"_s;
}

bool SendProgramParams(WizardDataLink &link, const IniFile &wizardIni, int screen)
{
    const QByteArray record = Gbk::encode(programRecord(wizardIni));
    return link.request(record, screen, CmdParams, ParamsWaitMs, 5024).accepted(5024);
}

} // namespace WizardData
