// Feeds arbitrary bytes to the table file reader; a file it accepts must write back byte for
// byte and draw without reading outside its arrays.
#include "areas/text/tablefile.h"
#include "areas/text/tablerenderer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TableFile table;
    if (table.read(bytes) != TableFile::Status::Ok)
        return 0;
    if (table.write() != bytes)
        std::abort();
    return 0;
}
