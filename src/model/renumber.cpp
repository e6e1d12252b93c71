#include "model/renumber.h"

#include "model/layerlist.h"
#include "model/projectedit.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace Renumber {

namespace {

// One deletion: the project-file work is done at once inside a batch, the file work is planned
// and carried out only after the project file took the change.
class Deletion {
public:
    Deletion(IniFile &ini, const QString &projectFolder)
        : m_ini(ini), m_fileDir(QDir(projectFolder).filePath(FileFolder))
    {
    }

    IniFile &ini() { return m_ini; }

    // The area's own data: its title file (named by its numbers, whatever its type), its pages
    // with their files, and its section.
    void removeArea(int s, int p, int a)
    {
        m_deletes.append(ProjectEdit::titleFileName(s, p, a));
        const int pages = pageCount(m_ini, s, p, a);
        for (int k = 1; k <= pages; ++k) {
            const QString page = PageSection(s, p, a, k);
            m_deletes.append(m_ini.readString(page, ProjectKeys::Dir, QString()));
            m_ini.eraseSection(page);
        }
        m_ini.eraseSection(AreaSection(s, p, a));
    }

    void removeProgram(int s, int p)
    {
        const int areas = areaCount(m_ini, s, p);
        for (int a = 1; a <= areas; ++a)
            removeArea(s, p, a);
        m_ini.eraseSection(ActSection(s, p));
    }

    // Moves area (s, p, from) with its pages to (s2, p2, to). Counts are read before anything
    // moves: a count holds only records whose sections are where it looks.
    void moveArea(int s, int p, int from, int s2, int p2, int to)
    {
        const int pages = pageCount(m_ini, s, p, from);
        m_ini.renameSection(AreaSection(s, p, from), AreaSection(s2, p2, to));
        for (int k = 1; k <= pages; ++k)
            m_ini.renameSection(PageSection(s, p, from, k), PageSection(s2, p2, to, k));
    }

    void moveProgram(int s, int p, int s2, int p2)
    {
        const int areas = areaCount(m_ini, s, p);
        m_ini.renameSection(ActSection(s, p), ActSection(s2, p2));
        for (int b = 1; b <= areas; ++b)
            moveArea(s, p, b, s2, p2, b);
    }

    // A title (or text) area at its new number takes the title file name of that number.
    void planTitleRename(int s, int p, int a)
    {
        const QString area = AreaSection(s, p, a);
        const int type = m_ini.readInteger(area, ProjectKeys::Type, CartoonArea);
        if (type != TextArea && type != TitleArea)
            return;
        const QString dir = m_ini.readString(area, ProjectKeys::Dir, QString());
        if (dir.isEmpty())
            return;
        m_renames.append({area, dir, ProjectEdit::titleFileName(s, p, a)});
    }

    void planTitleRenames(int s, int p)
    {
        const int areas = areaCount(m_ini, s, p);
        for (int b = 1; b <= areas; ++b)
            planTitleRename(s, p, b);
    }

    // Last inside the batch, when the project file holds every other change: plans the file work
    // on the "File" folder's listing (the deleted areas' files removed, then the title files
    // renamed in order, never over an existing file) and gives each moved title its new name in
    // "dir" where its text takes that name or it has no file. So the project file is written once,
    // with the new names, before any file is touched.
    void planFiles()
    {
        Paths::Folder files(m_fileDir);
        for (const QString &name : std::as_const(m_deletes)) {
            if (!Paths::isBareFileName(name))
                continue;
            if (const QString entry = files.entry(name); !entry.isEmpty()) {
                files.forget(entry);
                m_removals.append(entry);
            }
        }
        for (const Rename &r : std::as_const(m_renames)) {
            if (!Paths::isBareFileName(r.from) || r.from == r.to)
                continue;
            if (const QString entry = files.entry(r.from); !entry.isEmpty()) {
                // A file already holding the new name stays: the text keeps its name and "dir".
                if (files.holds(r.to))
                    continue;
                files.move(entry, r.to);
                m_moves.append({r.area, r.from, entry, r.to});
            }
            m_ini.writeString(r.area, ProjectKeys::Dir, r.to);
        }
    }

    // After the project file took the change: deletes the files of the deleted areas, then gives
    // the title files their new names. A text that cannot take its new name after all keeps its
    // old one, and its "dir" names that again.
    void carryOutFiles()
    {
        const QDir folder(m_fileDir);
        for (const QString &entry : std::as_const(m_removals))
            QFile::remove(folder.filePath(entry));
        Paths::Folder files(m_fileDir);
        QList<const Move *> failed;
        for (const Move &m : std::as_const(m_moves))
            if (!files.rename(folder.filePath(m.entry), m.to))
                failed.append(&m);
        if (failed.isEmpty())
            return;
        IniFile::Batch batch(m_ini);
        for (const Move *m : std::as_const(failed))
            m_ini.writeString(m->area, ProjectKeys::Dir, m->from);
        try {
            batch.end();
        } catch (const IniWriteError &e) {
            // The deletion itself is complete; the texts are in the folder under their old names.
            qWarning("%s", e.what());
        }
    }

private:
    struct Rename {
        QString area, from, to;
    };
    struct Move {
        QString area, from; // the area and its "dir" before
        QString entry, to;  // the file's name in the folder, and its new name
    };
    IniFile &m_ini;
    QString m_fileDir;
    QStringList m_deletes;
    QList<Rename> m_renames;
    QStringList m_removals;
    QList<Move> m_moves;
};

// The screen groups follow a deleted screen s: members behind it take their new numbers, the
// deleted screen leaves its group and the later members move up, so that a group keeps its other
// screens. A group that changes is written again with its keys in their order.
void renumberGroupMembers(IniFile &ini, int s)
{
    const int groups =
        std::clamp(ini.readInteger(ProjectSections::GroupNum, ProjectKeys::GroupNum, 0), 0, MaxScreensRead);
    for (int g = 1; g <= groups; ++g) {
        const QString section = GroupSection(g);
        const int members = std::clamp(ini.readInteger(section, ProjectKeys::GNum, 0), 0, MaxScreensRead);
        const QString memberPrefix = u'g' + QString::number(g) + u's';
        QStringList kept;
        bool changed = false;
        for (int k = 1; k <= members; ++k) {
            const QString text = ini.readString(section, memberPrefix + QString::number(k), u"0"_s);
            const std::optional<int> screen = IniFile::toInteger(text);
            if (screen && *screen == s) {
                changed = true;
            } else if (screen && *screen > s) {
                kept.append(QString::number(*screen - 1));
                changed = true;
            } else {
                kept.append(text); // a member that names no screen stays as it is
            }
        }
        if (!changed)
            continue;
        // Member k keeps its place in the section for k up to the new count; the rest go.
        QList<QPair<QString, QString>> values;
        const QStringList keys = ini.readSection(section);
        for (const QString &key : keys) {
            bool isMember = false;
            int k = 0;
            if (key.startsWith(memberPrefix, Qt::CaseInsensitive)) {
                k = key.mid(memberPrefix.size()).toInt(&isMember);
                isMember = isMember && k >= 1 && k <= members;
            }
            if (isMember) {
                if (k <= kept.size())
                    values.append({key, kept[k - 1]});
            } else if (key.compare(ProjectKeys::GNum, Qt::CaseInsensitive) == 0) {
                values.append({key, QString::number(kept.size())});
            } else {
                values.append({key, ini.readString(section, key, QString())});
            }
        }
        ini.eraseSection(section);
        for (const auto &[key, value] : std::as_const(values))
            ini.writeString(section, key, value);
    }
}

void removeLines(QStringList &lines, int first, int count)
{
    for (int i = 0; i < count && first >= 0 && first < lines.size(); ++i)
        lines.removeAt(first);
}

} // namespace

QString lineWithoutArea(const QString &line, int a)
{
    QStringList entries = LayerList::split(line);
    entries.removeOne(QString::number(a));
    for (QString &entry : entries) {
        bool ok = false;
        const int n = entry.toInt(&ok);
        if (ok && n > a)
            entry = QString::number(n - 1);
    }
    return LayerList::join(entries);
}

Result deleteScreen(IniFile &ini, QStringList &layerLines, const QString &projectFolder, int s)
{
    Result result;
    const int n = screenCount(ini);
    // The only screen is never deleted; a number the file does not hold changes nothing.
    if (n <= 1 || s < 1 || s > n)
        return result;
    Deletion del(ini, projectFolder);
    QStringList lines = layerLines;
    const int programs = programCount(ini, s);
    removeLines(lines, LayerList::GlobalActIndex(ini, s, 0), programs);

    IniFile::Batch batch(ini);
    for (int p = 1; p <= programs; ++p)
        del.removeProgram(s, p);
    ini.eraseSection(ScrSection(s));
    // The screen's scan section goes with it, and the later ones move with their screens.
    ini.eraseSection(ScrScanSection(s));
    ini.writeInteger(ProjectSections::ScrNum, ProjectKeys::ScrNum, n - 1);
    for (int t = s; t <= n - 1; ++t) {
        const int moved = programCount(ini, t + 1);
        ini.renameSection(ScrSection(t + 1), ScrSection(t));
        ini.renameSection(ScrScanSection(t + 1), ScrScanSection(t));
        for (int q = 1; q <= moved; ++q)
            del.moveProgram(t + 1, q, t, q);
    }
    renumberGroupMembers(ini, s);
    for (int t = s; t <= n - 1; ++t) {
        const int count = programCount(ini, t);
        for (int q = 1; q <= count; ++q)
            del.planTitleRenames(t, q);
    }
    del.planFiles();
    batch.end();

    layerLines = lines;
    result.done = true;
    del.carryOutFiles();
    return result;
}

Result deleteProgram(IniFile &ini, QStringList &layerLines, const QString &projectFolder, int s, int p)
{
    Result result;
    const int programs = programCount(ini, s);
    // A screen keeps at least one program.
    if (programs <= 1 || p < 1 || p > programs)
        return result;
    Deletion del(ini, projectFolder);
    QStringList lines = layerLines;
    removeLines(lines, LayerList::GlobalActIndex(ini, s, p) - 1, 1);

    IniFile::Batch batch(ini);
    const int areas = areaCount(ini, s, p);
    for (int a = 1; a <= areas; ++a)
        result.freedImages.append(AreaSection(s, p, a));
    del.removeProgram(s, p);
    ini.writeInteger(ScrSection(s), ProjectKeys::ActNum, programs - 1);
    for (int q = p; q <= programs - 1; ++q)
        del.moveProgram(s, q + 1, s, q);
    for (int q = p; q <= programs - 1; ++q)
        del.planTitleRenames(s, q);
    del.planFiles();
    batch.end();

    layerLines = lines;
    result.done = true;
    del.carryOutFiles();
    return result;
}

Result deleteArea(IniFile &ini, QStringList &layerLines, const QString &projectFolder, int s, int p, int a)
{
    Result result;
    const int areas = areaCount(ini, s, p);
    if (a < 1 || a > areas)
        return result;
    Deletion del(ini, projectFolder);
    QStringList lines = layerLines;
    const int line = LayerList::GlobalActIndex(ini, s, p) - 1;
    if (line >= 0 && line < lines.size())
        lines[line] = lineWithoutArea(lines[line], a);

    IniFile::Batch batch(ini);
    result.freedImages.append(AreaSection(s, p, a));
    del.removeArea(s, p, a);
    ini.writeInteger(ActSection(s, p), ProjectKeys::DNum, areas - 1);
    for (int b = a; b <= areas - 1; ++b) {
        del.moveArea(s, p, b + 1, s, p, b);
        result.renamedImages.append({AreaSection(s, p, b + 1), AreaSection(s, p, b)});
    }
    del.planTitleRenames(s, p);
    del.planFiles();
    batch.end();

    layerLines = lines;
    result.done = true;
    del.carryOutFiles();
    return result;
}

} // namespace Renumber
