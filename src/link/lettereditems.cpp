/*
 * Cuts a run of comma-closed items into tag and value pairs in one pass, which a lookup by tag
 * then searches in order; the remaining helpers are stateless and read or check a single value.
 */
#include "link/lettereditems.h"

QList<LetteredItem> LetteredItems::split(QStringView text, bool *complete)
{
    QList<LetteredItem> items;
    bool whole = true;
    while (!text.isEmpty()) {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0) {
            whole = false; // no closing comma: stop instead of taking the same item again
            break;
        }
        // A comma at the front is an empty item and is skipped, as it has no tag to read:
        // "W64,,H32," gives W and H only.
        if (comma > 0)
            items.append({text.at(0), text.mid(1, comma - 1).toString()});
        text = text.mid(comma + 1);
    }
    if (complete)
        *complete = whole;
    return items;
}

std::optional<QString> LetteredItems::find(QStringView text, QChar tag)
{
    bool complete = true;
    const QList<LetteredItem> items = split(text, &complete);
    for (const LetteredItem &item : items) {
        if (item.tag == tag)
            return item.value;
    }
    return std::nullopt;
}

std::optional<int> LetteredItems::toInt(QStringView value)
{
    value = value.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = value.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

int LetteredItems::leadingNumber(QStringView firstItem)
{
    long long value = 0;
    // Index 0 is the tag, so "L12,T3," gives 12, the comma ending the run.
    for (qsizetype i = 1; i < firstItem.size(); ++i) {
        const QChar c = firstItem.at(i);
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so the value stops growing long before 64 bits could overflow;
        // larger numbers come back as INT_MAX.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return int(value);
}

bool LetteredItems::isSafeValue(QStringView value, QChar extraSeparator)
{
    if (value.contains(u','))
        return false;
    if (!extraSeparator.isNull() && value.contains(extraSeparator))
        return false;
    return true;
}
