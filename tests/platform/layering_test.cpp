// The logic library must never use Qt Widgets, in any spelling of the include. The build alone
// does not catch it (the shared include folder lets <QtWidgets/QWidget> compile), so every logic
// source and the project headers it includes are read here.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QSet<QString> headerNames(const QString &dir)
{
    QSet<QString> names;
    for (const QString &e : QDir(dir).entryList(QDir::Files))
        names.insert(e.toLower());
    return names;
}

QStringList includesOf(const QString &file)
{
    static const QRegularExpression re(u"^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"_s,
                                       QRegularExpression::MultilineOption);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

} // namespace

TEST(Layering, LogicSourcesNeverIncludeQtWidgets)
{
    const QString widgetsDir = QString::fromLocal8Bit(QUOR_WIDGETS_DIR);
    ASSERT_TRUE(QDir(widgetsDir).exists()) << widgetsDir.toStdString();
    // Names only Qt Widgets has (a few class headers exist in Qt Gui too).
    QSet<QString> widgets = headerNames(widgetsDir);
    QDir base(widgetsDir);
    base.cdUp();
    widgets.subtract(headerNames(base.filePath(u"QtGui"_s)));
    widgets.subtract(headerNames(base.filePath(u"QtCore"_s)));
    ASSERT_TRUE(widgets.contains(u"qwidget"_s));

    auto forbidden = [&](const QString &include) {
        const QString lower = include.toLower();
        if (lower.startsWith(u"qtwidgets"_s))
            return true;
        return widgets.contains(lower.section(u'/', -1));
    };

    QFile list(QString::fromLocal8Bit(QUOR_CORE_SOURCES_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList pending = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(pending.isEmpty());
    const QString srcDir = QString::fromLocal8Bit(QUOR_SOURCE_DIR);
    QSet<QString> seen;
    QStringList offenders;
    while (!pending.isEmpty()) {
        const QString file = pending.takeLast();
        if (seen.contains(file))
            continue;
        seen.insert(file);
        for (const QString &inc : includesOf(file)) {
            if (forbidden(inc))
                offenders.append(file + u": "_s + inc);
            // Follow the project's own headers, relative to src/ or to the including file.
            for (const QString &candidate : {srcDir + u'/' + inc, QFileInfo(file).absolutePath() + u'/' + inc})
                if (QFileInfo::exists(candidate))
                    pending.append(QFileInfo(candidate).canonicalFilePath());
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}
