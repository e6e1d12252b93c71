// Fuzzes the readers of the card's parameter and code-configuration replies and the card-type
// table lookup with bytes from the wire or a file.
#include "link/cardtypetable.h"
#include "platform/gbk.h"
#include "settings/paramreply.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Gbk::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const ParamReply r = ParamReply::parse(text);
    // Indexes come only from values that are in their tables.
    if ((r.scanLines && (*r.scanLines < 0 || *r.scanLines > 4)) || (r.move && (*r.move < 0 || *r.move > 2)) ||
        (r.baudIndex && (*r.baudIndex < 0 || *r.baudIndex > 4)) || (r.decoding && (*r.decoding < 0 || *r.decoding > 2)))
        std::abort();
    if (r.ip && r.ip->count(u'.') != 3)
        std::abort();
    const QStringList lines = text.split(u'\n');
    if (const auto value = CardTypeTable::lookup(lines, text.left(4)); value && value->size() >= text.size())
        std::abort();
    return 0;
}
