/*
 * Keeps one table of 14 preview entries, indexed by area type and built on first use; callers get
 * references, so a hook written into an entry stays for later calls.
 */
#include "screen/previewtable.h"

#include "areas/text/textpagerenderer.h"
#include "areas/text/titlerenderer.h"

#include <array>

namespace PreviewTable {

namespace {

std::array<Entry, 14> makeTable()
{
    std::array<Entry, 14> table;
    table[2] = {RenderTextAreaPages, Player::Text, false, {}};
    table[5] = {RenderTitleArea, Player::Title, false, {}};
    table[11] = {{}, Player::Title, false, {}}; // renderer: the animation area's own code
    for (int type : {6, 7, 8})
        table[size_t(type)].clock = true;
    return table;
}

} // namespace

Entry &entry(int type)
{
    static std::array<Entry, 14> table = makeTable();
    static Entry none;
    if (type < 0 || type >= int(table.size())) {
        // Emptied on each miss, so that nothing written through an earlier reference shows up for
        // the next unknown type.
        none = Entry();
        return none;
    }
    return table[size_t(type)];
}

} // namespace PreviewTable
