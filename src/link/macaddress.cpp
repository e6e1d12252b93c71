#include "link/macaddress.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace MacAddress {

std::optional<QString> MacDigits(const QString &macText)
{
    const QStringList groups = macText.trimmed().split(u'-');
    if (groups.size() != 6)
        return std::nullopt;
    QString digits;
    for (const QString &group : groups) {
        if (group.isEmpty() || group.size() > 2)
            return std::nullopt;
        bool ok = false;
        const int value = group.toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        digits += QString::number(value).rightJustified(3, u'0');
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
