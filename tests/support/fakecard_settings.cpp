/*
 * Plays the receiving side of a code upload by registering four request handlers on a fake card.
 * The two queries are answered from public fields read at request time, so a test can change them
 * between requests. Main-code and logic-code blocks pass through one shared routine and append to
 * the same image and number list.
 */
#include "fakecard_settings.h"

namespace {

// Tags are answered in the order asked and unknown ones skipped; L always comes last, so "W,C"
// with the defaults gives "W512,C2,L16,".
QByteArray items(const FakeCodeCard::Config &c, const QByteArray &asked)
{
    QByteArray out;
    for (const QByteArray &tag : asked.split(',')) {
        if (tag == "V")
            out += "V" + c.V.toLatin1() + ",";
        else if (tag == "W")
            out += "W" + QByteArray::number(c.W) + ",";
        else if (tag == "C")
            out += "C" + QByteArray::number(c.C) + ",";
        else if (tag == "l")
            out += "l" + QByteArray::number(c.l) + ",";
        else if (tag == "I")
            out += "I" + QByteArray::number(c.I) + ",";
    }
    // The card also reports its scan lines.
    return out + "L" + QByteArray::number(c.L) + ",";
}

} // namespace

FakeCodeCard::FakeCodeCard(FakeCard &card)
{
    card.setHandler(4907,
                    [this](const FakeCard::Request &r) -> std::optional<QByteArray> { return items(config, r.data); });
    card.setHandler(
        4903, [this](const FakeCard::Request &) -> std::optional<QByteArray> { return QByteArray::number(bankWord); });
    const auto block = [this](const QByteArray &keyword, const FakeCard::Request &r) -> std::optional<QByteArray> {
        if (!r.data.startsWith(keyword))
            return std::nullopt;
        // After the 8-byte keyword come two 4-character decimal fields, number and length; the
        // payload starts at byte 16.
        const int number = r.data.mid(8, 4).toInt();
        const int count = r.data.mid(12, 4).toInt();
        if (number == refuseBlock)
            return QByteArray("1");
        // A repeated transmission of a block already taken is not taken twice.
        if (blockNumbers.isEmpty() || blockNumbers.last() != number) {
            blockNumbers.append(number);
            image += r.data.mid(16, count);
        }
        return QByteArray("0");
    };
    // The handler outlives this constructor, so it keeps its own copy of block.
    card.setHandler(4902, [this, block](const FakeCard::Request &r) -> std::optional<QByteArray> {
        if (r.data == "MAINOVER") {
            mainOver = true;
            return QByteArray("0");
        }
        return block("MAINCODE", r);
    });
    card.setHandler(4906, [this, block](const FakeCard::Request &r) -> std::optional<QByteArray> {
        if (r.data.startsWith("CPLDOVER")) {
            cpldOver = r.data;
            // Swapped before replying, so the next 4907 query reports the new configuration.
            if (afterCpldOver)
                config = *afterCpldOver;
            return QByteArray("0");
        }
        return block("CPLDCODE", r);
    });
}
