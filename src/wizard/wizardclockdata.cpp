/*
 * Builds and sends the two kinds of area that show the time: a dial, as a face picture followed by
 * a run of hand pictures, and a time area, as one block of glyph data. Settings are gathered from
 * the ini first, then drawn and packed for the board, and sendDataText carries the result. The
 * dial also leaves two bitmaps on disk: the face before the first packet, the last hands only
 * after every packet was accepted.
 */
#include "wizard/wizardclockdata.h"

#include "areas/clock/clockrecords.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/scratchfiles.h"
#include "wizard/wizardini.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace ClockData;

namespace WizardData {

// A missing size key reads as 0; nothing but the size is taken from the ini.
DialSettings wizardDialSettings(const IniFile &wizardIni, int position)
{
    const QString sec = WizardIni::areaSection(position + 1);
    DialSettings s;
    s.width = wizardIni.readInteger(sec, u"sjwidth"_s, 0);
    s.height = wizardIni.readInteger(sec, u"sjheight"_s, 0);
    return s;
}

AreaResult SendClockArea(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int screen,
                         int program, int position, int board, int cardAddress)
{
    const DialSettings s = wizardDialSettings(wizardIni, position);
    const PackParams pack = packOfBoard(board);
    const QImage face = DrawClockDial(s);
    // Done before the first packet, so a folder that cannot be made throws with nothing sent yet.
    // An existing folder counts as success.
    if (!QDir().mkpath(files.clockDir()))
        throw CreateDirError(u"Screen"_s);
    if (!face.isNull()) {
        const ScratchFiles scratch; // made again on every send: written straight
        Canvas::saveBitmap(face, files.clockDir() + u"/clock.bmp"_s);
    }

    // One counter serves face and hands: if the face takes packets 0 to 8, hand 1 starts at 9.
    int packetNo = 0;
    const DataOutcome faceSent =
        sendDataText(link, dialFaceUnit(s, face, pack), program - 1, position, &packetNo, screen, -1);
    if (faceSent != DataOutcome::Stored)
        return {false, {}};
    QImage lastHand;
    // Each hand picture is drawn just before it is sent, so the 180 pictures are never all held in
    // memory.
    for (int n = 1; n <= 180; ++n) {
        HandPicture hand = DrawClockHands(s, n);
        const DataOutcome sent =
            sendDataText(link, handUnit(hand, pack), program - 1, position, &packetNo, cardAddress, HandWaitMs);
        if (sent == DataOutcome::StorageFull)
            return {false, storageFullMessage()};
        if (sent == DataOutcome::Refused)
            return {false, {}};
        // Moving is fine because hand ends with this pass and its packets are already out; each
        // pass replaces the picture before.
        lastHand = std::move(hand.full);
    }
    // Reached only when all hands were accepted; an earlier failure returns above and leaves the
    // file from a former send as it was.
    if (!lastHand.isNull()) {
        const ScratchFiles scratch;
        Canvas::saveBitmap(lastHand, files.lastHandPicture());
    }
    return {true, {}};
}

TimeSettings::Rules wizardTimeRules()
{
    TimeSettings::Rules r;
    r.darkGreenIndex2 = false;
    r.dateAdvanceOfText = true;
    r.italicDateFactor = 0.25;
    r.yearExtra = 0;
    // Sunday comes first. The spaces are part of the drawn text, so trimming them changes what is
    // shown.
    r.englishWeek = {u" Sun. "_s, u" Mon. "_s, u" Tues. "_s, u"  Wed.  "_s, u" Thurs. "_s, u"    Fri.  "_s,
                     u"   Sat.  "_s};
    r.englishCellText = u"Thurs.  "_s;
    r.englishItalicText = u"Thurs. "_s;
    return r;
}

namespace {

// Fills PartFont in its field order; the last three arguments are all bool, so a swapped pair
// would compile unnoticed.
PartFont partFont(const QString &name, int size, int color, bool bold, bool italic, bool underline)
{
    return PartFont{name, size, color, bold, italic, underline};
}

} // namespace

TimeSettings wizardTimeSettings(const IniFile &wizardIni, int position)
{
    using namespace ClockRecords;
    const QString sec = WizardIni::areaSection(position + 1);
    // These records come from "Scan2" whatever the position is; only the size below is read from
    // the area's own section.
    const WizardTemplates::TimeRecords records = WizardIni::readTimeRecords(wizardIni);
    TimeSettings s;
    s.width = wizardIni.readInteger(sec, u"sjwidth"_s, 0);
    s.height = wizardIni.readInteger(sec, u"sjheight"_s, 0);
    s.textFont = PartFont{u"宋体"_s, 11, 3};
    // The second argument repeats the default readTimeRecords uses for a missing key, here and for
    // the week and time records; keep them in step.
    const TimeDateType d = readTimeDateType(records.datetype, u"宋体/11/0/1/1/0/0/0/0"_s);
    s.dateFont = partFont(d.name, d.size, d.color, d.bold, d.italic, d.underline);
    s.dx = d.x;
    s.dy = d.y;
    s.dateFormat = u"20Yy年Mm月Dd日"_s;
    const TimeWeekType w = readTimeWeekType(records.weektype, u"宋体/11/0/1/64/0/0/0/0/0"_s);
    s.weekFont = partFont(w.name, w.size, w.color, w.bold, w.italic, w.underline);
    s.wx = w.x;
    s.wy = w.y;
    // Only the week takes a shown flag and a style from its record; the date and time formats are
    // constants.
    s.weekShown = w.shown;
    s.weekStyle = w.format;
    const TimeTimeType t = readTimeTimeType(records.timetype, u"宋体/11/0/1/32/0/0/0/0/0"_s);
    s.timeFont = partFont(t.name, t.size, t.color, t.bold, t.italic, t.underline);
    s.tx = t.x;
    s.ty = t.y;
    s.timeFormat = u"Hh时Nn分Ss秒"_s;
    s.rules = wizardTimeRules();
    return s;
}

// The whole area is a single block to a single address, unlike the dial. The 1-based program goes
// into the packets as program - 1.
AreaResult SendTimeArea(WizardDataLink &link, const IniFile &wizardIni, int screen, int program, int position,
                        int board)
{
    const GlyphArea area = makeTimeArea(wizardTimeSettings(wizardIni, position));
    int packetNo = 0;
    const DataOutcome sent = sendDataText(link, area.data(packOfBoard(board)), program - 1, position, &packetNo,
                                          screen, -1);
    return {sent == DataOutcome::Stored, {}};
}

} // namespace WizardData
