#pragma once
// The controller request and reply frame:
//   "QZB", destination (4 digits), source "0000", command (4 digits), data length in bytes
//   (4 digits), data, "QZE", then the byte sum of everything before it modulo 256 as two
//   upper-case hexadecimal digits.
// A reply carries the request's command + 5000; its first data byte "0" means accepted.

#include <QByteArray>
#include <QByteArrayView>

namespace Protocol {

inline constexpr char FrameBegin[] = "QZB";
inline constexpr char FrameEnd[] = "QZE";
// Every card takes destination 9999 as its own address.
inline constexpr int AnyCardAddress = 9999;
// Largest value of a four-digit field.
inline constexpr int MaxField = 9999;
inline constexpr int ReplyOffset = 5000;

enum Command : int {
    CmdWriteIdentity = 0,
    CmdReadIdentity = 1,
    CmdSaveVendorParams = 8,
    CmdWriteParams = 10,
    CmdReadParams = 11,
    CmdLock = 12,
    CmdSetControl = 20,
    CmdReadControl = 21,
    CmdSaveDisplayParams = 22,
    CmdProgram = 24,
    CmdQueryProgram = 25,
    CmdData = 26,
    CmdSaveProgram = 28,
    CmdMainCode = 4902,
    CmdCodeQuery = 4903,
    CmdCpldCode = 4906,
    CmdCpldQuery = 4907,
};

// The reply code of a command.
constexpr int replyCode(int command)
{
    return command + ReplyOffset;
}

// The one-byte sum of bytes.
quint8 byteSum(QByteArrayView bytes);

// A complete frame for `destination` with the data bytes (GBK). Empty when a field does not fit
// in four digits (a destination outside 0-9999, a command outside 0-9999, data over 9999 bytes):
// such a frame could not be read by a card.
QByteArray buildFrame(QByteArrayView data, int destination, int command);

} // namespace Protocol
