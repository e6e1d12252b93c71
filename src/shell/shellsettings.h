#pragma once
// What the main window reads at start from "path.ini" and "About.ini", and the layout of the
// contact box.

#include <QList>
#include <QLocale>
#include <QString>

class IniFile;

// Section "items" of "About.ini" as the main window uses it.
struct AboutSettings {
    QString caption = QStringLiteral("Quorvaline");
    bool showCallMe = false; // "Aboutdisplay" non-zero: the menu item NCallme is visible
    bool showHelp = false;   // "Helpdisplay" non-zero: the menu item NHelp is visible
    QString text1;           // text of the label at the right of the toolbars; empty hides it

    static AboutSettings read(const IniFile &about);
};

// The contact box: its outer size and up to six lines of two texts each.
struct ContactLayout {
    static constexpr int MaxLines = 6;
    struct Line {
        int top1 = 0, left1 = 0, top2 = 0, left2 = 0;
        QString text1, text2;
    };
    int width = 396;
    int height = 249;
    QList<Line> lines;

    // Lines beyond the six the box has labels for are ignored; a negative count shows none.
    static ContactLayout read(const IniFile &about);
};

namespace Language {

inline constexpr char16_t DefaultName[] = u"Chinese";

// The language named in "path.ini" (section "Language", key "Setting"), default "Chinese".
QString current(const IniFile &pathIni);
// Records the language in "path.ini".
void setCurrent(IniFile &pathIni, const QString &name);
// The toolbars ToolBar2, ToolBar3 and ToolBar4 show their captions only for these two names,
// compared exactly (case counts).
bool showsToolbarCaptions(const QString &name);
// The language file of a language: programDir + "/Language/" + name + ".ini". A name that is not
// a bare file name (a separator, "..") gives an empty path: no file, the built-in texts.
QString filePath(const QString &programDir, const QString &name);
// The locale of Qt's own texts (file dialogs, standard buttons) for a language: "zh_CN" for
// "Chinese", "zh_TW" for "China-Traditional", "fr", "de", "ja"; empty (Qt's English) otherwise.
QString qtLocale(const QString &name);
// The locale the date pickers' calendars speak for a language: the one of qtLocale(), English
// (United States) for a language Qt has none for.
QLocale locale(const QString &name);
// Puts Qt's translation for the language in force for the whole application, replacing the one
// installed before. False when the language has none or its file is not installed.
bool applyQtTranslation(const QString &name);

} // namespace Language
