/*
 * Keeps the library of scan types in an ini, as numbered sections Scan1 to Scann with their count
 * under ScanNum. Entry numbers k start at 1, while list rows and the j of remove and followRemoval
 * start at 0. The sections must stay without gaps, so additions go after the last one and remove
 * moves the later ones down. After a removal, followRemoval has to run with the same j on a
 * project to keep its stored indexes on the same entries.
 */
#include "settings/scanlibrary.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace ScanLibrary {

namespace {

const QString IndexSection = u"Scan"_s;
const QString CountKey = u"ScanNum"_s;

QString section(int k)
{
    return u"Scan"_s + QString::number(k);
}

QString unnamed(int k)
{
    return u"未命名"_s + QString::number(k);
}

} // namespace

int count(const IniFile &ini)
{
    // The clamp keeps a negative or huge stored count from driving the loops that run up to it.
    return std::clamp(ini.readInteger(IndexSection, CountKey, 0), 0, 1000);
}

Entry entry(const IniFile &ini, int k)
{
    const QString s = section(k);
    Entry e;
    e.name = ini.readString(s, u"name"_s, QString());
    e.scanLines = ini.readInteger(s, u"ScanLines"_s, 0);
    e.scanPlay = ini.readInteger(s, u"ScanPlay"_s, 0);
    e.move = ini.readInteger(s, u"move"_s, 0);
    e.snap = ini.readInteger(s, u"snap"_s, 0);
    e.fen = ini.readInteger(s, u"fen"_s, 0);
    e.decoding = ini.readInteger(s, u"Decoding"_s, 0);
    return e;
}

QStringList listItems(const IniFile &ini)
{
    QStringList items;
    const int n = count(ini);
    for (int k = 1; k <= n; ++k)
        items.append(QString::number(k) + u">"_s + ini.readString(section(k), u"name"_s, QString()));
    // The custom item comes after the n entries, so its row is n, and row r below it is entry r +
    // 1.
    items.append(CustomItem);
    return items;
}

// Returns the number of the first entry whose four scan values agree, or 0 for none. Duplicates
// further down are never reached. Note that snap comes before move here but after it in
// appendFromCard; all are ints, so a swap would compile.
int match(const IniFile &ini, int scanLines, int scanPlay, int snap, int move)
{
    const int n = count(ini);
    for (int k = 1; k <= n; ++k) {
        const Entry e = entry(ini, k);
        if (e.scanLines == scanLines && e.scanPlay == scanPlay && e.snap == snap && e.move == move)
            return k;
    }
    return 0;
}

std::optional<int> appendFromCard(IniFile &ini, int scanLines, int scanPlay, int move, int snap)
{
    const int n = count(ini);
    if (n >= MaxEntries)
        return std::nullopt;
    const QString s = section(n + 1);
    IniFile::Batch batch(ini);
    // Keys left in this section from earlier would otherwise be read as part of the new entry, for
    // instance a fen that is not written here.
    ini.eraseSection(s);
    ini.writeString(s, u"name"_s, unnamed(n + 1));
    ini.writeInteger(s, u"ScanLines"_s, scanLines);
    ini.writeInteger(s, u"ScanPlay"_s, scanPlay);
    ini.writeInteger(s, u"move"_s, move);
    ini.writeInteger(s, u"snap"_s, snap);
    ini.writeInteger(IndexSection, CountKey, n + 1);
    batch.end();
    return n + 1;
}

void saveEdit(IniFile &ini, int k, const Entry &e)
{
    // Decoding is not among the keys written, so an edited entry keeps the value it has.
    const QString s = section(k);
    IniFile::Batch batch(ini);
    ini.writeString(s, u"name"_s, e.name);
    ini.writeInteger(s, u"ScanLines"_s, e.scanLines);
    ini.writeInteger(s, u"ScanPlay"_s, e.scanPlay);
    ini.writeInteger(s, u"move"_s, e.move);
    ini.writeInteger(s, u"snap"_s, e.snap);
    ini.writeInteger(s, u"fen"_s, e.fen);
    batch.end();
}

std::optional<int> saveNew(IniFile &ini, Entry e)
{
    const int n = count(ini);
    if (n >= MaxEntries)
        return std::nullopt;
    // After a removal the last entry can already carry the next default name: with n = 5 and entry
    // 5 named 未命名6, the new entry 6 is named 未命名7. Only the last entry is compared.
    if (e.name.isEmpty())
        e.name = ini.readString(section(n), u"name"_s, QString()) == unnamed(n + 1) ? unnamed(n + 2) : unnamed(n + 1);
    IniFile::Batch batch(ini);
    // A section left behind by hand holds no stale keys for the new entry.
    ini.eraseSection(section(n + 1));
    // saveEdit opens its own batch inside this one; the count is raised only after the entry's
    // keys are written.
    saveEdit(ini, n + 1, e);
    ini.writeInteger(IndexSection, CountKey, n + 1);
    batch.end();
    return n + 1;
}

QString remove(IniFile &ini, int j)
{
    const int n = count(ini);
    if (j < ProtectedEntries)
        return ProtectedMessage;
    // A row past the end removes nothing, and the empty text returned is the same as after a
    // removal.
    if (j >= n)
        return {};
    IniFile::Batch batch(ini);
    ini.eraseSection(section(j + 1));
    // Goes upwards so that each section is read before it is overwritten. With n = 5 and j = 2,
    // Scan4 moves to Scan3 and Scan5 to Scan4, then Scan5 is erased and the count becomes 4.
    for (int i = j + 1; i <= n - 1; ++i) {
        // Entry i becomes the former entry i + 1 and nothing else: its own keys go first.
        ini.eraseSection(section(i));
        const QString from = section(i + 1);
        // Copies whatever keys the section holds, including those that Entry has no field for.
        for (const QString &key : ini.readSection(from))
            ini.writeString(section(i), key, ini.readString(from, key, QString()));
    }
    ini.eraseSection(section(n));
    ini.writeInteger(IndexSection, CountKey, n - 1);
    batch.end();
    return {};
}

// Adjusts the scan type of each screen after row j was removed. With j = 2, a stored 2 becomes -1,
// 3 becomes 2 and 1 stays. Running it twice for one removal would shift the indexes twice.
void followRemoval(IniFile &project, int j)
{
    const int screens = ProjectFile::screenCount(project);
    IniFile::Batch batch(project);
    for (int s = 1; s <= screens; ++s) {
        const QString scr = ProjectFile::ScrSection(s);
        // Skipped so that a screen without the key does not gain one: the default of 0 could equal
        // j.
        if (!project.valueExists(scr, ProjectKeys::ScanType))
            continue;
        const int index = project.readInteger(scr, ProjectKeys::ScanType, 0);
        if (index == j)
            project.writeInteger(scr, ProjectKeys::ScanType, -1);
        else if (index > j)
            project.writeInteger(scr, ProjectKeys::ScanType, index - 1);
    }
    batch.end();
}

QString candidateSection(int family, int i)
{
    // The two numbers are simply joined: family 1 with i = 2 gives Scan12, which is also the name
    // of library entry 12, so candidates and library entries would overlap in one ini.
    return u"Scan"_s + QString::number(family) + QString::number(i);
}

QString candidateRemark(const IniFile &ini, int family, int i)
{
    return ini.readString(candidateSection(family, i), u"beizhu"_s, QString());
}

Entry candidate(const IniFile &ini, int family, int i)
{
    const QString s = candidateSection(family, i);
    // Only the four values that match() compares are read; the remark has to be fetched through
    // candidateRemark.
    Entry e;
    e.scanLines = ini.readInteger(s, u"ScanLines"_s, 0);
    e.scanPlay = ini.readInteger(s, u"ScanPlay"_s, 0);
    e.move = ini.readInteger(s, u"move"_s, 0);
    e.snap = ini.readInteger(s, u"snap"_s, 0);
    return e;
}

} // namespace ScanLibrary
