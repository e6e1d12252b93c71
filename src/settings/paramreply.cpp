/*
 * Turns the card's lettered reply into a ParamReply whose fields are set only by usable items.
 * LetteredItems::split cuts the text into tag and value pairs, and parse converts each value to
 * the form the dialog needs: text, a plain number, a list index or a dotted address. Tags differ
 * by case, so L and l, or N and n, are separate items. When a tag comes twice, the later usable
 * value wins.
 */
#include "settings/paramreply.h"

#include "link/lettereditems.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The position of `value` in `values`, nullopt when absent.
template <size_t N> std::optional<int> indexOf(int value, const int (&values)[N])
{
    // N comes from the array itself, so a table can grow without a separate length to keep in
    // step.
    for (size_t i = 0; i < N; ++i) {
        if (values[i] == value)
            return int(i);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ParamReply::dotted12(const QString &digits)
{
    if (digits.size() != 12)
        return std::nullopt;
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        const QString group = digits.mid(i * 3, 3);
        for (QChar c : group) {
            // toInt() would also accept a sign or spaces around the digits, so each character is
            // tested first.
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        parts.append(QString::number(group.toInt()));
    }
    return parts.join(u'.');
}

ParamReply ParamReply::parse(const QString &text)
{
    ParamReply r;
    static constexpr int lineValues[] = {1, 2, 4, 8, 16};
    static constexpr int moveValues[] = {4, 8, 16};
    static constexpr int bauds[] = {9600, 19200, 38400, 57600, 115200};
    for (const LetteredItem &item : LetteredItems::split(text)) {
        const std::optional<int> number = LetteredItems::toInt(item.value);
        switch (item.tag.unicode()) {
        // A card that does not know its size answers 0: that is no size, and the screen keeps its own.
        case u'W':
            // An unset number also differs from 0, so text that is no number is kept as it came;
            // only a numeric zero is dropped.
            if (number != 0)
                r.width = item.value;
            break;
        case u'H':
            if (number != 0)
                r.height = item.value;
            break;
        case u'N':
            r.name = item.value;
            break;
        case u'o':
            r.rowClear = item.value;
            break;
        case u'P':
            r.port = item.value;
            break;
        case u'I':
            // An address that does not convert leaves the field as it was instead of clearing it.
            if (auto dotted = dotted12(item.value))
                r.ip = dotted;
            break;
        case u'G':
            if (auto dotted = dotted12(item.value))
                r.gateway = dotted;
            break;
        case u'n':
            if (auto dotted = dotted12(item.value))
                r.mask = dotted;
            break;
        case u'M':
            // Unlike the numeric items below, this one is always set once its tag appears, with 0
            // standing in for unreadable or out-of-range values. It therefore has to stay outside
            // the number test in the default branch.
            r.decoding = number && *number >= 0 && *number <= 2 ? *number : 0;
            break;
        default:
            if (!number)
                break;
            switch (item.tag.unicode()) {
            case u'A':
                // Cards count addresses from 1 and the list from 0, so address 1 becomes index 0.
                r.addressIndex = *number - 1;
                break;
            case u'L':
                // The dialog needs the position, not the value: 8 becomes 3, and a value missing
                // from the table, such as 3, leaves the field unset.
                if (auto i = indexOf(*number, lineValues))
                    r.scanLines = i;
                break;
            case u'l':
                if (auto i = indexOf(*number, lineValues))
                    r.scanPlay = i;
                break;
            case u'Z':
                r.snap = *number;
                break;
            case u'z':
                if (auto i = indexOf(*number, moveValues))
                    r.move = i;
                break;
            case u'B':
                if (auto i = indexOf(*number, bauds))
                    r.baudIndex = i;
                break;
            case u'V':
                r.rowAdjust = *number;
                break;
            case u'c':
                r.colorIndex = *number - 1;
                break;
            case u'm':
                r.dataDirection = *number;
                break;
            case u'f':
                r.dotClock = *number;
                break;
            case u's':
                r.split = *number;
                break;
            default:
                break;
            }
        }
    }
    return r;
}
