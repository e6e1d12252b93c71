// The layers of the program. The logic library must never use Qt Widgets, in any spelling of the include. The build
// alone does not catch it (the shared include folder lets <QtWidgets/QWidget> compile), so every logic source and the
// project headers it includes are read here.
#include <QDir>
#include <QDirIterator>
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

// The main window sits on top: no logic source and no window outside the shell's window folder
// includes one of its headers or names the main window's instance, so a window's includes say
// what it may touch.
TEST(Layering, OnlyTheShellWindowsReachTheMainWindow)
{
    const QString srcDir = QString::fromLocal8Bit(QUOR_SOURCE_DIR);
    // The folders below the main window; each may use the ones before it in this table.
    const QStringList below = {u"platform"_s, u"model"_s,    u"link"_s,  u"senddata"_s, u"shell"_s, u"areas"_s,
                               u"screen"_s,   u"settings"_s, u"tools"_s, u"wizard"_s,   u"update"_s};
    static const QRegularExpression mainInstance(u"\\bMainForm\\b"_s);
    QStringList offenders;
    for (const QString &folder : below) {
        QDirIterator it(srcDir + u'/' + folder, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            for (const QString &inc : includesOf(file))
                if (inc.startsWith(u"app/"_s))
                    offenders.append(file + u": "_s + inc);
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) {
                // Caption keys of the language file ("MainForm_MenFile") are texts, not the instance.
                QString text = QString::fromUtf8(f.readAll());
                text.remove(QRegularExpression(u"u\"[^\"]*\""_s));
                text.remove(QRegularExpression(u"//[^\n]*"_s));
                if (text.contains(mainInstance))
                    offenders.append(file + u": names MainForm"_s);
            }
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();

    // Every logic source, wherever it lives, stays clear of the shell's windows too.
    QFile list(QString::fromLocal8Bit(QUOR_CORE_SOURCES_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    for (const QString &file : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_FALSE(file.contains(u"/src/app/"_s)) << file.toStdString();
        for (const QString &inc : includesOf(file))
            EXPECT_FALSE(inc.startsWith(u"app/"_s)) << file.toStdString() << ": " << inc.toStdString();
    }
}

// The link sits below the screen settings dialog: it reaches the dialog only through the
// interface the dialog implements (link/linksettings.h), never by its instance, its class, its
// header or the names of its controls.
TEST(Layering, TheLinkNeverNamesTheScreenSettingsDialog)
{
    const QString linkDir = QString::fromLocal8Bit(QUOR_SOURCE_DIR) + u"/link"_s;
    static const QRegularExpression dialog(u"\\bT?ScrSettingForm\\b"_s);
    static const QRegularExpression text(u"u\"[^\"]*\""_s);
    static const QRegularExpression comment(u"//[^\n]*"_s);
    QStringList offenders;
    int files = 0;
    QDirIterator it(linkDir, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        ++files;
        for (const QString &inc : includesOf(file))
            if (inc.toLower().startsWith(u"settings/tscrsettingform"_s))
                offenders.append(file + u": "_s + inc);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString code = QString::fromUtf8(f.readAll());
        code.remove(text);
        code.remove(comment);
        if (code.contains(dialog))
            offenders.append(file + u": names ScrSettingForm"_s);
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}
