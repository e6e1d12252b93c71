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
    for (int i = 0; i < 6; ++i)
        groups.append(QString::number(random.bounded(239u) + 16u, 16).toUpper());
    return groups.join(u'-');
}

QString GenerateMac()
{
    return GenerateMac(*QRandomGenerator::global());
}

} // namespace MacAddress
