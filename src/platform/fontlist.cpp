#include "platform/fontlist.h"

#include "platform/fontalias.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

namespace FontList {

namespace {

QStringList collect()
{
    QStringList names = FontAlias::windowsNames();
    QSet<QString> seen;
    for (const QString &n : names)
        seen.insert(n.toCaseFolded());
    QStringList installed;
    // The font database needs the GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        installed = QFontDatabase::families();
    std::sort(installed.begin(), installed.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &f : installed) {
        // Private faces (their names start with "." or "@" for vertical CJK) are no choice for a user.
        if (f.isEmpty() || f.startsWith(u'.') || f.startsWith(u'@'))
            continue;
        if (seen.contains(f.toCaseFolded()))
            continue;
        seen.insert(f.toCaseFolded());
        names.append(f);
    }
    return names;
}

} // namespace

QStringList families()
{
    // The installed fonts are asked for once a run: every font box of the frames fills from the
    // same list, and the font database answers slowly.
    static QStringList cached;
    if (!cached.isEmpty())
        return cached;
    QStringList names = collect();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        cached = names;
    return names;
}

} // namespace FontList
