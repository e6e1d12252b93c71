/*
 * Gives a FakeCard its firmware commands through two handlers that capture this object, so it has
 * to live as long as the card may call them.
 */
#include "fakecard_firmware.h"

FakeFirmware::FakeFirmware(FakeCard &card) : m_card(card)
{
    m_card.setHandler(4903, [this](const FakeCard::Request &request) -> std::optional<QByteArray> {
        if (request.data == "E,")
            return "E" + QByteArray::number(bank) + ",";
        return "V" + codeVersion.toLatin1() + ",";
    });
    m_card.setHandler(4902, [this](const FakeCard::Request &request) -> std::optional<QByteArray> {
        const QByteArray &data = request.data;
        if (data == "MAINOVER") {
            if (refuseEnd)
                return QByteArray("1");
            ended = true;
            return QByteArray("0");
        }
        if (!data.startsWith("MAINCODE") || data.size() < 16)
            return QByteArray("1");
        Block block;
        block.number = data.mid(8, 4).toInt();
        block.count = data.mid(12, 4).toInt();
        block.bytes = data.mid(16);
        if (block.number == refuseBlock)
            return QByteArray("1");
        // Numbers start at 0 and must equal the count of blocks already stored. A refused block
        // returned earlier and is not stored, so it can be sent again under its number. A faulty
        // block is still kept and acknowledged.
        if (block.count != block.bytes.size() || block.number != blocks.size())
            badBlock = true;
        blocks.append(block);
        return QByteArray("0");
    });
}

QByteArray FakeFirmware::image() const
{
    QByteArray out;
    for (const Block &b : blocks)
        out += b.bytes;
    return out;
}
