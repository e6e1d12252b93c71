#include "link/screenparams.h"

#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString power2(qint64 exponent)
{
    return QString::number(1LL << std::clamp<qint64>(exponent, 0, 30));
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
        if (!n || *n < 0)
            return std::nullopt;
        out += QString::number(*n).rightJustified(3, u'0');
    }
    return out;
}

std::optional<QString> ScreenParams::buildBlock(const IniFile &ini, int screen, const ScreenParamInputs &in)
{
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
    if (!ip || !gateway || !mask)
        return std::nullopt;

    if (in.detectionOpen) {
        scanLines = in.curScanLines;
        scanPlay = in.curScanPlay;
        snap = in.curScanSnap;
        move = in.curScanMove;
    }

    if (in.netSettingsOpen) {
        if (!LetteredItems::isSafeValue(in.port))
            return std::nullopt;
        return u",P"_s + in.port + u",G"_s + *gateway + u",n"_s + *mask;
    }
    if (!LetteredItems::isSafeValue(name) || !LetteredItems::isSafeValue(in.baudText))
        return std::nullopt;
    // Sums in 64 bits: a damaged key near the integer limits must not overflow.
    auto n = [](qint64 v) { return QString::number(v); };
    return u"W"_s + n(width) + u",H"_s + n(height) + u",N"_s + name + u",A"_s + n(qint64(in.addressIndex) + 1) +
           u",L"_s + power2(scanLines) + u",l"_s + power2(scanPlay) + u",Z"_s + n(snap) + u",z"_s +
           power2(qint64(move) + 2) + u",B"_s + in.baudText + u",V"_s + n(combRow) + u",S"_s + n(str) + u",c"_s +
           n(qint64(color) + 1) + u",m"_s + n(combDate) + u",f"_s + n(scanHz) + u",s"_s + n(split) + u",o"_s +
           n(rowClear) + u",I"_s + *ip + u",M"_s + n(abcd);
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
