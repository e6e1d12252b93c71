#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>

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
