/*
 * Builds complete request frames as bytes: buildFrame writes the fields in order, then byteSum
 * runs over all of them to give the two closing digits.
 */
#include "link/protocolframe.h"

namespace Protocol {

namespace {

void appendField(QByteArray &out, int value)
{
    char digits[4];
    // Filled from the last digit back, so 26 becomes "0026".
    for (int i = 3; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(digits, 4);
}

constexpr char Hex[] = "0123456789ABCDEF";

} // namespace

quint8 byteSum(QByteArrayView bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return quint8(sum & 0xFF);
}

QByteArray buildFrame(QByteArrayView data, int destination, int command)
{
    if (destination < 0 || destination > MaxField || command < 0 || command > MaxField || data.size() > MaxField)
        return {};
    QByteArray frame;
    frame.reserve(24 + data.size());
    frame.append(FrameBegin, 3);
    appendField(frame, destination);
    frame.append("0000", 4);
    appendField(frame, command);
    appendField(frame, int(data.size()));
    frame.append(data);
    frame.append(FrameEnd, 3);
    // Taken before the digits are appended, as the sum does not cover them; a sum of 0x1A ends the
    // frame with "1A".
    const quint8 sum = byteSum(frame);
    frame.append(Hex[sum >> 4]);
    frame.append(Hex[sum & 0x0F]);
    return frame;
}

} // namespace Protocol
