#include "link/macaddress.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace MacAddress {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<QString> MacDigits(const QString &macText)
{
    QStringList groups = macText.trimmed().split(u'-');
    // A MAC read from a card is shown with a "-" after every group: the one empty group it
    // leaves at the end is no group.
    if (groups.size() == 7 && groups.last().isEmpty())
        groups.removeLast();
    if (groups.size() != 6)
        return std::nullopt;
    QString digits;
    for (const QString &group : std::as_const(groups)) {
        if (group.isEmpty() || group.size() > 2 || !std::all_of(group.begin(), group.end(), isHexDigit))
            return std::nullopt;
        digits += QString::number(group.toInt(nullptr, 16)).rightJustified(3, u'0');
    }
    return digits;
}

QString GenerateMac(QRandomGenerator &random)
{
    QStringList groups;
    for (int i = 0; i < 6; ++i) {
        quint32 value = random.bounded(239u) + 16u;
        // The first byte's lowest bit marks a group (multicast) address, which cuts the card off
        // the network: it is always clear.
        if (i == 0)
            value &= ~1u;
        groups.append(QString::number(value, 16).toUpper());
    }
    return groups.join(u'-');
}

QString GenerateMac()
{
    return GenerateMac(*QRandomGenerator::global());
}

} // namespace MacAddress
