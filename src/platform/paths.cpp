#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>

using namespace Qt::Literals::StringLiterals;

namespace Paths {

namespace {

// The entry of folder that matches name without regard to case, or empty. One pass over the
// folder's names as the system lists them: no sorting, and no file information asked of any entry
// (a project's "File" folder holds hundreds of files). Among several matches the smallest name
// wins, so the choice does not depend on the listing's order.
QString entryMatching(const QString &folder, const QString &name)
{
    QString found;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return found;
    while (const dirent *e = readdir(dir)) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry == u"."_s || entry == u".."_s)
            continue;
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || entry < found))
            found = entry;
    }
    closedir(dir);
    return found;
}

// The key two names share when they match without regard to case: each character folded on its
// own, as the case-insensitive comparison does.
QString folded(const QString &name)
{
    auto chars = name.toUcs4();
    for (auto &c : chars)
        c = QChar::toCaseFolded(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size());
}

} // namespace

QString resolve(const QString &base, const QString &stored)
{
    QString rel = stored;
    rel.replace(u'\\', u'/');
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    QString current = base;
    if (current.endsWith(u'/'))
        current.chop(1);
    QString exact = current;
    for (const QString &part : parts)
        exact += u'/' + part;
    if (QFileInfo::exists(exact))
        return exact;
    // Walk the parts, matching each without regard to case where the exact name is not there.
    for (const QString &part : parts) {
        QString next = current + u'/' + part;
        if (!QFileInfo::exists(next)) {
            if (const QString entry = entryMatching(current, part); !entry.isEmpty())
                next = current + u'/' + entry;
            else
                return exact; // nothing further down can exist
        }
        current = next;
    }
    return QFileInfo::exists(current) ? current : exact;
}

Folder::Folder(QString path) : m_path(std::move(path))
{
    if (m_path.endsWith(u'/'))
        m_path.chop(1);
}

void Folder::list()
{
    m_listed = true;
    DIR *dir = opendir(QFile::encodeName(m_path).constData());
    if (!dir)
        return;
    while (const dirent *e = readdir(dir)) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry != u"."_s && entry != u".."_s)
            m_names.insert(folded(entry), entry);
    }
    closedir(dir);
}

QString Folder::resolve(const QString &name)
{
    if (!isBareFileName(name))
        return Paths::resolve(m_path, name);
    const QString exact = m_path + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    if (!m_listed)
        list();
    // As entryMatching(): the smallest of the names that match.
    QString found;
    for (auto it = m_names.constFind(folded(name)); it != m_names.constEnd() && it.key() == folded(name); ++it)
        if (it->compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || *it < found))
            found = *it;
    if (found.isEmpty())
        return exact;
    const QString path = m_path + u'/' + found;
    return QFileInfo::exists(path) ? path : exact;
}

QString Folder::entry(const QString &name)
{
    if (!m_listed)
        list();
    const QString key = folded(name);
    QString found;
    for (auto it = m_names.constFind(key); it != m_names.constEnd() && it.key() == key; ++it) {
        if (*it == name)
            return name;
        if (it->compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || *it < found))
            found = *it;
    }
    return found;
}

bool Folder::holds(const QString &name)
{
    if (!m_listed)
        list();
    const QString key = folded(name);
    for (auto it = m_names.constFind(key); it != m_names.constEnd() && it.key() == key; ++it)
        if (*it == name)
            return true;
    return false;
}

void Folder::forget(const QString &entry)
{
    if (!m_listed)
        list();
    m_names.remove(folded(entry), entry);
}

void Folder::move(const QString &entry, const QString &to)
{
    forget(entry);
    m_names.insert(folded(to), to);
}

bool Folder::remove(const QString &name)
{
    const QString path = resolve(name);
    if (!QFile::remove(path))
        return false;
    if (m_listed)
        m_names.remove(folded(QFileInfo(path).fileName()), QFileInfo(path).fileName());
    return true;
}

bool Folder::rename(const QString &from, const QString &to)
{
    // One call that refuses to replace a file, instead of QFile::rename's look first; a file
    // system without it gets QFile::rename.
    const QString target = m_path + u'/' + to;
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                    RENAME_NOREPLACE) != 0 &&
        ((errno != EINVAL && errno != ENOSYS) || !QFile::rename(from, target)))
        return false;
    if (m_listed) {
        const QString old = QFileInfo(from).fileName();
        m_names.remove(folded(old), old);
        m_names.insert(folded(to), to);
    }
    return true;
}

bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(u':') && !name.contains(QChar(0));
}

QString folderOf(const QString &filePath)
{
    QString p = filePath;
    p.replace(u'\\', u'/');
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash < 0 ? QString() : p.left(slash + 1);
}

} // namespace Paths
