/*
 * Decides whether a screen fits a controller card and picks the code parts for its scan. check
 * first applies the size and area limits tied to the card model, then those tied to the card type,
 * and returns at the first failure. It fills parts along the way, so the caller should use them
 * only after nullopt.
 */
#include "settings/controllerlimits.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace ControllerLimits {

namespace {

int power2(int exponent)
{
    // An exponent out of range counts as 1, so the result is never 0 and check can divide by it.
    return exponent >= 0 && exponent <= 4 ? 1 << exponent : 1;
}

QString heightLimitText(int limit)
{
    return u"此种扫描方式最多支持"_s + QString::number(limit) + u"的高度！"_s;
}

std::optional<QString> scanPartOf(int rows)
{
    switch (rows) {
    case 1:
        return u"L16l16"_s;
    case 2:
        return u"L16l8"_s;
    case 4:
        return u"L16l4"_s;
    case 8:
        return u"L16l2"_s;
    case 16:
        return u"L16l1"_s;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<int> capacityNumber(const QString &model)
{
    // The length test comes first because at() must not be called beyond the end of the string.
    if (model.size() < 3 || !model.at(1).isDigit() || !model.at(2).isDigit())
        return std::nullopt;
    return model.mid(1, 2).toInt();
}

bool turnsOnAfterWrite(const QString &model)
{
    const std::optional<int> n = capacityNumber(model);
    return n && *n >= 64 && model != u"T64KS"_s && model != u"W64KP"_s && model != u"L64KP"_s;
}

std::optional<QString> check(const Inputs &in, CodeParts &parts)
{
    const int W = in.width;
    const int H = in.height;
    const std::optional<int> n = capacityNumber(in.cardModel);
    if (in.cardModel == u"T64KS"_s || in.cardModel == u"L64KP"_s || (n && (*n == 16 || *n == 32))) {
        if (W > 1024)
            return u"宽度不能大于1024!"_s;
        if (H > 64)
            return u"高度不能大于64！"_s;
        const qint64 area = qint64(W) * H;
        // The capacity number counts units of 1024 dots for one colour and 512 for two: a 16 model
        // takes 16384 dots, such as 1024 x 16, or 8192 in dual colour.
        if (area > qint64(n.value_or(0)) * (in.color == 1 ? 512 : 1024))
            return u"面积超出控制卡支持范围！"_s;
    }

    const bool firstGroup = QStringList{u"3851"_s, u"38574"_s, u"49311"_s, u"493174"_s}.contains(in.cardType);
    const bool secondGroup = in.cardType == u"385"_s || in.cardType == u"3857"_s;
    // Other card types have no further limits here and leave parts untouched.
    if (!firstGroup && !secondGroup)
        return std::nullopt;

    int threshold = 512;
    if (firstGroup) {
        if (in.cardType == u"3851"_s || in.cardType == u"38574"_s) {
            if (W > 1024)
                return u"宽度不能大于1024!"_s;
        } else {
            if (W > 2048)
                return u"宽度不能大于2048！"_s;
            threshold = 1024;
        }
    } else if (W > 1024) {
        return u"宽度不能大于1024！"_s;
    }
    if (H > 128)
        return u"高度不能大于128！"_s;
    if (in.baudText == u"115200"_s)
        return u"波特率最大支持57600！"_s;
    const int L = power2(in.scanLines);
    const int P = power2(in.scanPlay);
    const int rows = H / L;
    parts.scanRows = L / P;
    // Both are powers of two, so a remainder appears just when P is larger than L, as with 4 and
    // 8.
    if (L % P != 0)
        return u"不支持此扫描方式！"_s;
    if (const std::optional<QString> scanPart = scanPartOf(L / P))
        parts.scanPart = *scanPart;

    if (firstGroup && in.color == 0) {
        if (H > 8 * L)
            return heightLimitText(8 * L);
        parts.iPart = u"I8"_s;
        parts.colorPart = u"C1"_s;
        return std::nullopt;
    }
    if (firstGroup)
        parts.colorPart = u"C2"_s;
    // A screen wider than the threshold gets half the height. With L = 16 and threshold 512, a
    // width of 512 allows 128 rows and a width of 640 allows 64.
    const int limit = W > threshold ? 4 * L : 8 * L;
    if (H > limit)
        return heightLimitText(limit);
    // rows is a whole-number quotient: a height of 64 with L = 16 gives 4 and I4, while 80 gives 5
    // and I8.
    parts.iPart = rows <= 4 ? u"I4"_s : u"I8"_s;
    return std::nullopt;
}

} // namespace ControllerLimits
