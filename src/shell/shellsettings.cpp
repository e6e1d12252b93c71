/*
 * Turns "About.ini" and "path.ini" into plain values and maps a language name to the file and
 * locale that go with it. The readers give every key a default, so a caller gets a filled struct
 * even from an empty file. The language name ties the rest together: current() supplies it and the
 * lookups take it as a parameter. qtLocale() holds the single table of names, on which locale()
 * and applyQtTranslation() build. Only applyQtTranslation() keeps state between calls.
 */
#include "shell/shellsettings.h"

#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

AboutSettings AboutSettings::read(const IniFile &about)
{
    const QString items = u"items"_s;
    AboutSettings s;
    s.caption = about.readString(items, u"caption"_s, u"Quorvaline"_s);
    s.showCallMe = about.readInteger(items, u"Aboutdisplay"_s, 0) != 0;
    s.showHelp = about.readInteger(items, u"Helpdisplay"_s, 0) != 0;
    s.text1 = about.readString(items, u"Text1"_s, QString());
    return s;
}

ContactLayout ContactLayout::read(const IniFile &about)
{
    const QString items = u"items"_s;
    ContactLayout c;
    c.width = about.readInteger(items, u"form_width"_s, 396);
    c.height = about.readInteger(items, u"form_height"_s, 249);
    // Clamped before the loop, so a count of 9 reads "item1" to "item6" and a count of -2 reads
    // nothing.
    const int count = std::clamp(about.readInteger(items, u"item"_s, 0), 0, MaxLines);
    for (int i = 1; i <= count; ++i) {
        const QString section = u"item"_s + QString::number(i);
        Line line;
        line.top1 = about.readInteger(section, u"top1"_s, 0);
        line.left1 = about.readInteger(section, u"left1"_s, 0);
        line.top2 = about.readInteger(section, u"top2"_s, 0);
        line.left2 = about.readInteger(section, u"left2"_s, 0);
        line.text1 = about.readString(section, u"text1"_s, QString());
        line.text2 = about.readString(section, u"text2"_s, QString());
        c.lines.append(line);
    }
    return c;
}

namespace Language {

QString current(const IniFile &pathIni)
{
    return pathIni.readString(u"Language"_s, u"Setting"_s, QString::fromUtf16(DefaultName));
}

void setCurrent(IniFile &pathIni, const QString &name)
{
    pathIni.writeString(u"Language"_s, u"Setting"_s, name);
}

bool showsToolbarCaptions(const QString &name)
{
    return name == u"Chinese"_s || name == u"China-Traditional"_s;
}

QString filePath(const QString &programDir, const QString &name)
{
    const QString file = name + u".ini"_s;
    // An empty name has its own test, since with the suffix it has already become ".ini".
    if (!Paths::isBareFileName(file) || name.isEmpty())
        return {};
    // Found whatever the case of its name ("chinese.ini" from a Windows copy).
    return Paths::resolve(programDir, u"Language/"_s + file);
}

QString qtLocale(const QString &name)
{
    static const QHash<QString, QString> locales = {{u"Chinese"_s, u"zh_CN"_s},
                                                    {u"China-Traditional"_s, u"zh_TW"_s},
                                                    {u"French"_s, u"fr"_s},
                                                    {u"German"_s, u"de"_s},
                                                    {u"Japan"_s, u"ja"_s}};
    // A name outside the table yields an empty string, which the callers below test for.
    return locales.value(name);
}

QLocale locale(const QString &name)
{
    const QString code = qtLocale(name);
    return code.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(code);
}

bool applyQtTranslation(const QString &name)
{
    // Outlives the call, so that the next one can find the translator to remove.
    static QTranslator *installed = nullptr;
    // The old translator goes before the new language is looked up: changing from "French" to a
    // name outside the table returns false, but French is gone.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const QString locale = qtLocale(name);
    if (locale.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(u"qtbase_"_s + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Released only after a successful load; until then the unique_ptr frees it on the early
    // return. installTranslator() takes no ownership, so this pointer keeps it for the delete
    // above.
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

} // namespace Language
