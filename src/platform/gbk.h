#pragma once
// Text in the Chinese GBK code page (CP936). In memory every text is a QString;
// GBK bytes exist only where a file or the wire is read or written.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Gbk {

// Decodes GBK bytes. Bytes that are no GBK become U+FFFD and set *ok to false.
QString decode(QByteArrayView bytes, bool *ok = nullptr);

// Encodes text to GBK. A character GBK cannot hold becomes "?" and sets *ok to false;
// callers that store a name or path must check ok and refuse the text.
QByteArray encode(QStringView text, bool *ok = nullptr);

// True when every character of text has a GBK form.
bool canEncode(QStringView text);

// Number of GBK bytes of text (what frame lengths count).
qsizetype byteLength(QStringView text);

// The longest prefix of bytes of at most maxBytes that does not split a double-byte character.
QByteArray truncated(const QByteArray &bytes, qsizetype maxBytes);

} // namespace Gbk
