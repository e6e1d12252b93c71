// Fuzzes the reply parser and the readers of reply data with bytes from the wire.
#include "link/cardinfo.h"
#include "link/cardqueries.h"
#include "link/lettereditems.h"
#include "link/replyparser.h"
#include "platform/gbk.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReplyParser parser;
    parser.reset();
    for (const char b : bytes) {
        parser.feed(b);
        // The data position never leaves the frame's length, and the state is one of the table's.
        const int s = parser.RecvState;
        if (!((s >= ReplyParser::RecvIdle && s <= ReplyParser::RecvChecksumDigits) || s == ReplyParser::RecvComplete ||
              s == ReplyParser::RecvBadChecksum))
            std::abort();
        if (s == ReplyParser::RecvDataBytes && (parser.RecvPos < 0 || parser.RecvPos >= parser.RecvLength))
            std::abort();
        if (parser.RecvLength < 0 || parser.RecvLength > 9999)
            std::abort();
    }
    const QString text = Gbk::decode(parser.replyBytes());
    bool complete = false;
    const auto items = LetteredItems::split(text, &complete);
    (void)items;
    CardInfo::ShowCardInfo(text, [](const QString &, const QString &builtin) { return builtin; });
    CardQueries::macDisplay(text);
    CardQueries::versionAbove109(text);
    return 0;
}
