#include "link/screenparams.h"

#include "link/controllerlink.h"
#include "link/fieldranges.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "platform/inifile.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace FieldRanges;

QString power2(qint64 exponent, const FieldRange &range)
{
    return QString::number(1LL << range.hold(exponent));
}

} // namespace

std::optional<QString> ScreenParams::address12(const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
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
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    return ok && n <= qulonglong(FieldRanges::UdpPort.max) && FieldRanges::UdpPort.holds(qint64(n));
}

std::optional<QString> ScreenParams::buildBlock(const IniFile &ini, int screen, const ScreenParamInputs &in,
                                                QString *problem)
{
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

    if (in.detectionOpen) {
        scanLines = in.curScanLines;
        scanPlay = in.curScanPlay;
        snap = in.curScanSnap;
        move = in.curScanMove;
    }

    if (in.netSettingsOpen) {
        if (!isPort(in.port))
            return refuse(IpOrPortError);
        return u",P"_s + QString::number(in.port.trimmed().toInt()) + u",G"_s + *gateway + u",n"_s + *mask;
    }
    if (!LetteredItems::isSafeValue(name))
        return refuse(NameCommaError + name);
    if (!LetteredItems::isSafeValue(in.baudText) || in.baudText.isEmpty())
        return refuse(u"波特率错误："_s + in.baudText);
    // Every number held to what the card's field takes; sums in 64 bits, so that a damaged key
    // near the integer limits cannot overflow.
    auto n = [](qint64 v, const FieldRange &range) { return QString::number(range.hold(v)); };
    return u"W"_s + n(width, ScreenSize) + u",H"_s + n(height, ScreenSize) + u",N"_s + name + u",A"_s +
           n(qint64(in.addressIndex) + 1, CardAddress) + u",L"_s + power2(scanLines, ScanExponent) + u",l"_s +
           power2(scanPlay, ScanExponent) + u",Z"_s + n(snap, Wiring) + u",z"_s + power2(Fold.hold(move) + 2, {2, 4}) +
           u",B"_s + in.baudText + u",V"_s + n(combRow, RowAdjust) + u",S"_s + n(str, Str) + u",c"_s +
           n(qint64(color) + 1, ColourMode) + u",m"_s + n(combDate, DataDirection) + u",f"_s + n(scanHz, DotClock) +
           u",s"_s + n(split, Split) + u",o"_s + n(rowClear, RowBlanking) + u",I"_s + *ip + u",M"_s +
           n(abcd, CodingType);
}

bool ScreenParams::WriteScreenParams(ControllerLink &link, int screen, const ScreenParamInputs &in)
{
    IniFile *ini = link.host().projectIni();
    if (!ini)
        return false;
    const std::optional<QString> block = buildBlock(*ini, screen, in);
    if (!block)
        return false;
    const ControllerLink::Reply reply = link.request(*block, screen, Protocol::CmdWriteParams);
    if (!reply.accepted(Protocol::replyCode(Protocol::CmdWriteParams)))
        return false;
    if (!in.netSettingsOpen)
        ini->writeInteger(u"Scr"_s + QString::number(screen), u"Baud"_s, in.baudIndex);
    return true;
}
