#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace Paths {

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
    // Walk the parts, matching each without regard to case.
    for (const QString &part : parts) {
        QString next = current + u'/' + part;
        if (!QFileInfo::exists(next)) {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + u'/' + entry;
                    break;
                }
            }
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
