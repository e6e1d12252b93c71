// Feeds arbitrary bytes to the rich text reader, walks the result as the renderers do and writes
// it back; what was written must read again to the same text.
#include "platform/richtext.h"

#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    RichText::read(bytes, doc);
    (void)RichText::paragraphs(doc);
    (void)RichText::characters(doc);
    const QByteArray written = RichText::write(doc);
    QTextDocument again;
    RichText::read(written, again);
    // Characters outside GBK and control characters are written as \uN or dropped: compare the
    // text of what was written with a second round.
    const QByteArray second = RichText::write(again);
    if (second != written)
        std::abort();
    return 0;
}
