#pragma once
// The screen groups of a project: named sets of screens that the user sends in one go. Group j
// (1-based) is the section "group<j>" with its "name", its member count "gnum" and the members
// "g<j>s<k>" (k = 1 .. gnum), each the 1-based number of a screen; "groupnum" of section
// "groupnum" counts the groups. Every change is written to the project file at once.

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

namespace ScreenGroups {

// A damaged count (negative, or in the millions) is read as 0, or as at most these, so that no
// window hangs on it.
constexpr int MaxGroupsRead = 1000;
constexpr int MaxMembersRead = 1000;

int groupCount(const IniFile &ini);
QString groupName(const IniFile &ini, int g);
int memberCount(const IniFile &ini, int g);
// "g<g>s<k>".
QString memberKey(int g, int k);
// The member entries 1 .. gnum as stored ("0" for a missing one).
QStringList memberEntries(const IniFile &ini, int g);
// The members that name a screen of 1 .. screens, in entry order (others are skipped).
QList<int> memberScreens(const IniFile &ini, int g, int screens);

// Appends group groupCount() + 1 named `name` (no members, no "gnum" yet); returns its number.
int addGroup(IniFile &ini, const QString &name);
// Makes `screen` the next member of group g unless an entry already names it.
void addMember(IniFile &ini, int g, int screen);
// Removes every entry naming `screen` from group g; the later entries move down.
void removeMember(IniFile &ini, int g, int screen);
// Removes group g; the later groups take the numbers one lower with their names and members.
void deleteGroup(IniFile &ini, int g);
// Group g keeps its name and loses its members ("gnum" 0).
void clearGroup(IniFile &ini, int g);

// The screens of group g to send, as the group send takes them: the members that name a screen
// of 1 .. screens, each once, ascending, as zero-based indexes each followed by ","
// (members 4 and 2 give "1,3,").
QString sendList(const IniFile &ini, int g, int screens);

} // namespace ScreenGroups
