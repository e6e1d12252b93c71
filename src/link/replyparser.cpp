/*
 * Reads a reply one byte at a time, with RecvState as the place in the frame and RecvPos as the
 * count within the current field. Each field that ends moves the state on through changeState,
 * while a byte that does not fit drops back to RecvIdle, where the next byte starts a new frame.
 * The sum of the bytes up to the end marker is kept along the way and compared with the two
 * checksum digits last.
 */
#include "link/replyparser.h"

#include "link/protocolframe.h"

#include <cstring>

void ReplyParser::reset()
{
    RecvSum = RecvChecksum = RecvDest = RecvSource = RecvLength = RecvPos = RecvCode = 0;
    RecvState = RecvIdle;
    RecvData.fill(0);
    m_reply.clear();
}

void ReplyParser::startFrame()
{
    RecvPos = RecvSum = RecvChecksum = RecvDest = RecvSource = RecvCode = RecvLength = 0;
}

void ReplyParser::changeState(int state)
{
    RecvState = state;
    RecvPos = 0;
}

QByteArrayView ReplyParser::recvData() const
{
    // The array has one element more than feed ever fills, so a terminating zero is always found;
    // a zero byte inside the data ends the view early.
    return QByteArrayView(RecvData.data(), qsizetype(std::strlen(RecvData.data())));
}

void ReplyParser::fakeAccepted(int code)
{
    RecvCode = code;
    RecvData[0] = '0';
    RecvState = RecvComplete;
    RecvLength = 0;
}

void ReplyParser::feed(char byte)
{
    // Unsigned, because GBK bytes above 127 would count as negative in the sum where char is
    // signed.
    const auto b = static_cast<unsigned char>(byte);
    const bool digit = b >= '0' && b <= '9';

    // A four-digit field: a character that is no digit abandons the frame, so that a length
    // from the wire can never be negative or stall the parser.
    const auto fourDigits = [&](int &field, int next) {
        if (!digit) {
            changeState(RecvIdle);
            return false;
        }
        RecvSum += b;
        // Decimal digits arrive highest first: "0026" goes 0, 0, 2, 26.
        field = field * 10 + (b - '0');
        if (++RecvPos == 4)
            changeState(next);
        return true;
    };

    switch (RecvState) {
    case RecvIdle:
        startFrame();
        RecvState = RecvMatchStart;
        // The byte that leaves RecvIdle may itself be the first of the marker, so it is tested at
        // once.
        [[fallthrough]];
    case RecvMatchStart:
        if (b == static_cast<unsigned char>(Protocol::FrameBegin[RecvPos])) {
            RecvSum += b;
            if (++RecvPos == 3)
                changeState(RecvDestDigits);
        } else {
            changeState(RecvIdle);
        }
        break;
    case RecvDestDigits:
        // Judged only once the fourth digit has moved the state on: a reply must be addressed to
        // 0000, the source that requests carry.
        if (fourDigits(RecvDest, RecvSourceDigits) && RecvState == RecvSourceDigits && RecvDest != 0)
            changeState(RecvIdle);
        break;
    case RecvSourceDigits:
        fourDigits(RecvSource, RecvCodeDigits);
        break;
    case RecvCodeDigits:
        fourDigits(RecvCode, RecvLengthDigits);
        break;
    case RecvLengthDigits:
        // A frame without data goes straight to its end marker.
        if (fourDigits(RecvLength, RecvDataBytes) && RecvState == RecvDataBytes && RecvLength == 0)
            changeState(RecvMatchEnd);
        break;
    case RecvDataBytes:
        RecvSum += b;
        // Bytes beyond the 199 of RecvData go only to the reply text.
        if (RecvPos < DataCapacity)
            RecvData[size_t(RecvPos)] = char(b);
        m_reply.append(char(b));
        // Counts past the capacity of RecvData too, so that a long frame still ends at its stated
        // length.
        if (++RecvPos >= RecvLength)
            changeState(RecvMatchEnd);
        break;
    case RecvMatchEnd:
        if (b == static_cast<unsigned char>(Protocol::FrameEnd[RecvPos])) {
            RecvSum += b;
            if (++RecvPos == 3)
                changeState(RecvChecksumDigits);
        } else {
            changeState(RecvIdle);
        }
        break;
    case RecvChecksumDigits: {
        int value = -1;
        if (digit)
            value = b - '0';
        else if (b >= 'a' && b <= 'f')
            value = b - 'a' + 10;
        else if (b >= 'A' && b <= 'F')
            value = b - 'A' + 10;
        if (value < 0) {
            changeState(RecvIdle);
            break;
        }
        // Two hexadecimal digits, high one first: "1A" gives 1, then 1 * 16 + 10 = 26.
        RecvChecksum = RecvChecksum * 16 + value;
        if (++RecvPos == 2)
            changeState((RecvSum % 256) == RecvChecksum ? RecvComplete : RecvBadChecksum);
        break;
    }
    case RecvBadChecksum:
    case RecvComplete:
        break;
    default:
        changeState(RecvIdle);
        break;
    }
}
