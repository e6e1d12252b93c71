/*
 * Keeps groups of screens in the project ini: a group counter, and for each group a section with
 * its name, a member counter and numbered member keys. Nothing is cached, so each call reads the
 * ini again. Readers go only as far as the counters, so edits have to keep the numbering without
 * gaps and the counters in step. They therefore either append at the end or write the whole
 * section again through rewriteGroup, inside a batch.
 */
#include "model/screengroups.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace ScreenGroups {

int groupCount(const IniFile &ini)
{
    // The clamp keeps a damaged counter from driving the loops: -3 reads as 0.
    return std::clamp(ini.readInteger(ProjectSections::GroupNum, ProjectKeys::GroupNum, 0), 0, MaxGroupsRead);
}

QString groupName(const IniFile &ini, int g)
{
    return ini.readString(GroupSection(g), ProjectKeys::Name, QString());
}

int memberCount(const IniFile &ini, int g)
{
    return std::clamp(ini.readInteger(GroupSection(g), ProjectKeys::GNum, 0), 0, MaxMembersRead);
}

QString memberKey(int g, int k)
{
    // Member 3 of group 2 has the key "g2s3". The group number is part of the key, so a group that
    // changes its number needs new keys.
    return u'g' + QString::number(g) + u's' + QString::number(k);
}

QStringList memberEntries(const IniFile &ini, int g)
{
    QStringList out;
    const int m = memberCount(ini, g);
    const QString section = GroupSection(g);
    // A missing key gives "0" instead of being skipped, so the list is as long as the member count
    // and addMember can number the next key from its size.
    for (int k = 1; k <= m; ++k)
        out.append(ini.readString(section, memberKey(g, k), u"0"_s));
    return out;
}

QList<int> memberScreens(const IniFile &ini, int g, int screens)
{
    QList<int> out;
    for (const QString &entry : memberEntries(ini, g)) {
        const std::optional<int> screen = IniFile::toInteger(entry);
        // Entries that are no number or lie outside 1 to screens are dropped; order and duplicates
        // stay.
        if (screen && *screen >= 1 && *screen <= screens)
            out.append(*screen);
    }
    return out;
}

namespace {

// Whether a member entry names `screen`, read as every reader of the group reads it.
bool names(const QString &entry, int screen)
{
    // Text that is no number gives an empty optional, which equals no screen.
    return IniFile::toInteger(entry) == screen;
}

// Writes group g again from scratch: its name, its members in order, their count.
void rewriteGroup(IniFile &ini, int g, const QString &name, const QStringList &members)
{
    IniFile::Batch batch(ini);
    const QString section = GroupSection(g);
    // Without the erase, a group going from 4 members to 2 would keep its old third and fourth
    // keys. Name and members must be read before this point.
    ini.eraseSection(section);
    ini.writeString(section, ProjectKeys::Name, name);
    for (qsizetype k = 0; k < members.size(); ++k)
        ini.writeString(section, memberKey(g, int(k) + 1), members.at(k));
    ini.writeInteger(section, ProjectKeys::GNum, int(members.size()));
    batch.end();
}

} // namespace

// Returns the new group's number, one past the last. No member counter is written; memberCount
// reads a missing one as 0.
int addGroup(IniFile &ini, const QString &name)
{
    const int n = groupCount(ini) + 1;
    IniFile::Batch batch(ini);
    ini.writeString(GroupSection(n), ProjectKeys::Name, name);
    ini.writeInteger(ProjectSections::GroupNum, ProjectKeys::GroupNum, n);
    batch.end();
    return n;
}

void addMember(IniFile &ini, int g, int screen)
{
    const QStringList entries = memberEntries(ini, g);
    // A screen already in the group leaves the file untouched.
    if (std::any_of(entries.begin(), entries.end(), [screen](const QString &entry) { return names(entry, screen); }))
        return;
    const int m = int(entries.size());
    IniFile::Batch batch(ini);
    ini.writeString(GroupSection(g), memberKey(g, m + 1), QString::number(screen));
    ini.writeInteger(GroupSection(g), ProjectKeys::GNum, m + 1);
    batch.end();
}

void removeMember(IniFile &ini, int g, int screen)
{
    // A group written elsewhere may list a screen more than once: every entry naming it goes, or
    // the screen would still be sent with the group.
    QStringList entries = memberEntries(ini, g);
    if (entries.removeIf([screen](const QString &entry) { return names(entry, screen); }) == 0)
        return;
    rewriteGroup(ini, g, groupName(ini, g), entries);
}

void deleteGroup(IniFile &ini, int g)
{
    const int groups = groupCount(ini);
    if (g < 1 || g > groups)
        return;
    IniFile::Batch batch(ini);
    ini.eraseSection(GroupSection(g));
    // Going upwards, number k - 1 is always free by the time group k takes it. Deleting group 1 of
    // 3 moves 2 to 1, then 3 to 2.
    for (int k = g + 1; k <= groups; ++k) {
        // Group k becomes group k - 1: its member keys carry the new number.
        const QString name = groupName(ini, k);
        const QStringList members = memberEntries(ini, k);
        ini.eraseSection(GroupSection(k));
        rewriteGroup(ini, k - 1, name, members);
    }
    ini.writeInteger(ProjectSections::GroupNum, ProjectKeys::GroupNum, groups - 1);
    batch.end();
}

void clearGroup(IniFile &ini, int g)
{
    // The group stays, with its name and a member count of 0.
    rewriteGroup(ini, g, groupName(ini, g), {});
}

QString sendList(const IniFile &ini, int g, int screens)
{
    QList<int> members = memberScreens(ini, g, screens);
    // Sorting comes first because std::unique drops only neighbouring duplicates. Members 3, 1, 3
    // become 1, 3 and then the text "0,2,": numbers count from 0 here, and a comma follows the
    // last one too.
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    QString out;
    for (int screen : members)
        out += QString::number(screen - 1) + u',';
    return out;
}

} // namespace ScreenGroups
