#pragma once
// The scan-type library "Scan.ini": the named scan types a user picks for a screen (entries
// "Scan1" .. "Scan" + "ScanNum", the first three shipped and protected) and the detection
// families, the candidate scan types that scan-type detection steps through.

#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

namespace ScanLibrary {

// The library holds at most 10 entries: entry 11 would share its section "Scan11" with the first
// static detection candidate.
constexpr int MaxEntries = 10;
constexpr int ProtectedEntries = 3;
inline const QString CustomItem = QStringLiteral("自定义....");
inline const QString FullMessage = QStringLiteral("常用扫描方式已满！");
inline const QString ProtectedMessage = QStringLiteral("不能删除该扫描方式");

struct Entry {
    QString name;
    int scanLines = 0;
    int scanPlay = 0;
    int move = 0;
    int snap = 0;
    int fen = 0;
    int decoding = 0;
};

int count(const IniFile &ini);
Entry entry(const IniFile &ini, int k);
// The list of the screen settings: "k>name" per entry, then the custom item.
QStringList listItems(const IniFile &ini);
// The first entry whose scan lines, play, snap and move equal the card's; 0 when none.
int match(const IniFile &ini, int scanLines, int scanPlay, int snap, int move);
// Appends the card's scan as "未命名" + (N + 1) without "fen" and "Decoding"; its number, or
// nullopt when the library is full.
std::optional<int> appendFromCard(IniFile &ini, int scanLines, int scanPlay, int move, int snap);
// The editor's save of a new entry (an empty name becomes "未命名" + N + 1, or + N + 2 when entry
// N already bears that name); its number, or nullopt when the library is full.
std::optional<int> saveNew(IniFile &ini, Entry e);
// The editor's save of entry k: its six keys.
void saveEdit(IniFile &ini, int k, const Entry &e);
// Deletes the entry at list index j; the message to show when refused (protected entry), empty
// when it went ahead or there was nothing to delete (the custom item).
QString remove(IniFile &ini, int j);
// The project's screens follow the deletion of the entry at list index j: a later entry's index
// drops by one with it, and a screen of the deleted entry chooses none (-1, the index of no
// selection) and keeps its own scan keys, so that nothing sends another entry's scan in its place.
void followRemoval(IniFile &project, int j);

// Detection families in stepping order: 1/16, 1/8, 1/4, 1/2, static; their section numbers
// (16, 8, 4, 2, 1) and candidate counts.
struct Family {
    int section;
    int candidates;
};
constexpr Family Families[5] = {{16, 1}, {8, 5}, {4, 12}, {2, 6}, {1, 10}};
QString candidateSection(int family, int i);
QString candidateRemark(const IniFile &ini, int family, int i);
Entry candidate(const IniFile &ini, int family, int i);

} // namespace ScanLibrary
