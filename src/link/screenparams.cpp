/*
 * Turns the stored keys of a screen, and the values of the settings windows, into the text blocks
 * of tagged items that a card takes. buildBlock makes the block for the link and buildUsbBlock the
 * one for the USB disk; both write through BlockWriter, which places the commas and holds numbers
 * to their ranges. WriteScreenParams joins building and sending: it takes the project from the
 * link's host, sends the block and stores the baud position only after the card has accepted. Text
 * values are not held to a range, so they are checked before they enter a block.
 */
#include "link/screenparams.h"

#include "link/controllerlink.h"
#include "link/fieldranges.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "platform/inifile.h"

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace FieldRanges;

QString power2(qint64 exponent, const FieldRange &range)
{
    // The exponent is held to its range before the shift, so a damaged key cannot shift by a
    // negative or too large count. An exponent of 3 gives "8".
    return QString::number(1LL << range.hold(exponent));
}

// The items of a parameter block: each its tag letter and value, joined by "," with none after
// the last. Numbers are held to their field's range.
class BlockWriter {
public:
    BlockWriter &add(char16_t tag, const QString &value)
    {
        // The comma goes in front of each item but the first, which gives "W64,H32" without one at
        // the end.
        if (!m_text.isEmpty())
            m_text += u',';
        m_text += QChar(tag);
        m_text += value;
        return *this;
    }
    BlockWriter &add(char16_t tag, qint64 value, const FieldRange &range)
    {
        return add(tag, QString::number(range.hold(value)));
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The line speed of a stored "Baud" position as the USB-disk block gives it: positions outside
// the list are 57600.
int usbBaudOfIndex(int index)
{
    static constexpr int rates[] = {9600, 19200, 38400, 57600, 115200};
    // Position 1 gives 19200; -1 or 5 gives 57600.
    return index >= 0 && index < int(std::size(rates)) ? rates[index] : 57600;
}

} // namespace

std::optional<QString> ScreenParams::address12(const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
    // split keeps empty parts, so "1.2.3." has four parts and is turned down by the number check
    // below, not here.
    if (parts.size() != 4)
        return std::nullopt;
    QString out;
    for (const QString &part : parts) {
        const std::optional<int> n = LetteredItems::toInt(part);
        if (!n || !AddressPart.holds(*n))
            return std::nullopt;
        out += QString::number(*n).rightJustified(3, u'0');
    }
    return out;
}

bool ScreenParams::isPort(const QString &text)
{
    const QString t = text.trimmed();
    // Digits only, because the number conversion alone would also take a sign such as "+80".
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    // The upper limit is compared while the number is still unsigned: a huge value turned into
    // qint64 first could come out negative. Text too long for 64 bits has already cleared ok.
    return ok && n <= qulonglong(FieldRanges::UdpPort.max) && FieldRanges::UdpPort.holds(qint64(n));
}

std::optional<QString> ScreenParams::buildBlock(const IniFile &ini, int screen, const ScreenParamInputs &in,
                                                QString *problem)
{
    // Lets each check leave in one step; the reason is stored only when the caller passed a place
    // for it.
    const auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QString s = u"Scr"_s + QString::number(screen);
    auto num = [&](const char16_t *key, int def) { return ini.readInteger(s, QString::fromUtf16(key), def); };
    const int width = num(u"ScrWidth", 0);
    const int height = num(u"ScrHeigth", 0);
    const int color = num(u"ScrColor", 0);
    const QString name = ini.readString(s, u"name"_s, u"name1"_s);
    int scanLines = num(u"ScanLines", 0);
    int scanPlay = num(u"ScanPlay", 0);
    int move = num(u"move", 0);
    int snap = num(u"snap", 0);
    const int combRow = num(u"CombRow", 0);
    const int str = num(u"STR", 0);
    const int scanHz = num(u"ScanHZ", 0);
    const int combDate = num(u"CombDate", 0);
    const int rowClear = num(u"RowClear", 0);
    const int abcd = num(u"Abcdmode", 0);
    const int split = ini.readInteger(u"Scan"_s + QString::number(screen), u"Split"_s, 0);

    // All three addresses convert every time, whichever block is built.
    const std::optional<QString> ip = address12(in.ip);
    const std::optional<QString> gateway = address12(in.gateway);
    const std::optional<QString> mask = address12(in.mask);
    if (!ip)
        return refuse(IpOrPortError);
    if (!gateway)
        return refuse(u"网关错误（高级参数）："_s + in.gateway);
    if (!mask)
        return refuse(u"子网掩码错误（高级参数）："_s + in.mask);

    // While detection is open, its current scan values replace the stored ones in the block; the
    // project file itself is not changed here.
    if (in.detectionOpen) {
        scanLines = in.curScanLines;
        scanPlay = in.curScanPlay;
        snap = in.curScanSnap;
        move = in.curScanMove;
    }

    // The network block returns early, so neither the name nor the baud text is checked for it.
    if (in.netSettingsOpen) {
        if (!isPort(in.port))
            return refuse(IpOrPortError);
        return u",P"_s + QString::number(in.port.trimmed().toInt()) + u",G"_s + *gateway + u",n"_s + *mask;
    }
    // A comma in the name would end its item early, and the card would read the rest as further
    // items.
    if (!LetteredItems::isSafeValue(name))
        return refuse(NameCommaError + name);
    if (!LetteredItems::isSafeValue(in.baudText) || in.baudText.isEmpty())
        return refuse(u"波特率错误："_s + in.baudText);
    // Every number held to what the card's field takes; sums in 64 bits, so that a damaged key
    // near the integer limits cannot overflow.
    BlockWriter block;
    // List positions count from 0 and the card's values from 1, hence the + 1 on address and
    // colour. For z, a held move of 1 gives the exponent 3 and so the value 8.
    block.add(u'W', width, ScreenSize)
        .add(u'H', height, ScreenSize)
        .add(u'N', name)
        .add(u'A', qint64(in.addressIndex) + 1, CardAddress)
        .add(u'L', power2(scanLines, ScanExponent))
        .add(u'l', power2(scanPlay, ScanExponent))
        .add(u'Z', snap, Wiring)
        .add(u'z', power2(Fold.hold(move) + 2, {2, 4}))
        .add(u'B', in.baudText)
        .add(u'V', combRow, RowAdjust)
        .add(u'S', str, Str)
        .add(u'c', qint64(color) + 1, ColourMode)
        .add(u'm', combDate, DataDirection)
        .add(u'f', scanHz, DotClock)
        .add(u's', split, Split)
        .add(u'o', rowClear, RowBlanking)
        .add(u'I', *ip)
        .add(u'M', abcd, CodingType);
    return block.text();
}

std::optional<QString> ScreenParams::buildUsbBlock(const IniFile &project, const IniFile &scanLibrary, int screen,
                                                   QString *problem)
{
    const QString s = u"Scr"_s + QString::number(screen);
    auto num = [&](const char16_t *key, int def) { return project.readInteger(s, QString::fromUtf16(key), def); };
    const QString name = project.readString(s, u"name"_s, u"NONAME"_s);
    if (!LetteredItems::isSafeValue(name)) {
        if (problem)
            *problem = NameCommaError + name;
        return std::nullopt;
    }
    // The scan comes from the library entry the screen's scan type names ("scantype" is the
    // position in the library's list). A scan type that names no entry (its entry was deleted, or
    // the library is another machine's) keeps the screen's own scan keys.
    const QString entry = u"Scan"_s + QString::number(qint64(num(u"scantype", 1)) + 1);
    // A position of 0 names the section "Scan1"; without a stored "scantype" the default 1 leads
    // to "Scan2".
    const bool listed = scanLibrary.sectionExists(entry);
    auto scan = [&](const char16_t *key) {
        // In a listed entry a missing key counts as 0; it does not fall back to the screen's own
        // key.
        return listed ? scanLibrary.readInteger(entry, QString::fromUtf16(key), 0) : num(key, 0);
    };
    BlockWriter block;
    // Missing keys have other defaults here than in buildBlock, such as 64 by 64 for the size.
    // "CardAddress" goes out as stored, without the + 1 that the list position needs there.
    block.add(u'W', num(u"ScrWidth", 64), ScreenSize)
        .add(u'H', num(u"ScrHeigth", 64), ScreenSize)
        .add(u'N', name)
        .add(u'A', num(u"CardAddress", 1), CardAddress)
        .add(u'L', power2(scan(u"ScanLines"), ScanExponent))
        .add(u'l', power2(scan(u"ScanPlay"), ScanExponent))
        .add(u'Z', scan(u"snap"), Wiring)
        .add(u'z', power2(Fold.hold(scan(u"move")) + 2, {2, 4}))
        .add(u'B', QString::number(usbBaudOfIndex(num(u"Baud", 1))))
        .add(u'V', num(u"CombRow", 0), RowAdjust)
        .add(u'S', u"0"_s)
        .add(u'c', qint64(num(u"ScrColor", 1)) + 1, ColourMode)
        .add(u'f', u"0"_s)
        .add(u's', project.readInteger(u"Scan"_s + QString::number(screen), u"Split"_s, 0), Split)
        .add(u'o', num(u"RowClear", 0), RowBlanking)
        .add(u'M', num(u"Abcdmode", 0), CodingType);
    return block.text();
}

bool ScreenParams::WriteScreenParams(ControllerLink &link, int screen, const ScreenParamInputs &in)
{
    IniFile *ini = link.host().projectIni();
    if (!ini)
        return false;
    // Called without a place for the reason, so a block that cannot be built shows up only as
    // false, and nothing is sent.
    const std::optional<QString> block = buildBlock(*ini, screen, in);
    if (!block)
        return false;
    const ControllerLink::Reply reply = link.request(*block, screen, Protocol::CmdWriteParams);
    // Accepted means a reply to this very command, with the code 10 + 5000 = 5010.
    if (!reply.accepted(Protocol::replyCode(Protocol::CmdWriteParams)))
        return false;
    // The network block carries no baud item, so the stored position stays as it is after one.
    if (!in.netSettingsOpen)
        ini->writeInteger(u"Scr"_s + QString::number(screen), u"Baud"_s, in.baudIndex);
    return true;
}
