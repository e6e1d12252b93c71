#pragma once
// The language in use: the language file and its texts (messages, status texts, default node
// names), path.ini (which records the language and the open project), About.ini, and the main
// window's caption that titles the other windows' message boxes. These are what the main window's
// fields LanguageIni, PathIni, AboutIni and the language texts are called; the shell fills them
// (ApplyLanguage), every window reads them through languageInUse().

#include "platform/inifile.h"
#include "shell/languagetexts.h"

#include <QString>
#include <memory>

class LanguageInUse {
public:
    LanguageInUse();
    ~LanguageInUse();
    LanguageInUse(const LanguageInUse &) = delete;
    LanguageInUse &operator=(const LanguageInUse &) = delete;

    LanguageTexts Texts;                  // the message texts of the language in use
    std::unique_ptr<IniFile> LanguageIni; // the current language file; null until the first show
    std::unique_ptr<IniFile> PathIni;     // "path.ini"
    std::unique_ptr<IniFile> AboutIni;    // "About.ini" (read only)
    QString Caption;                      // the main window's caption

    // The text of `key` of section "Setting" of the language file, `builtin` when it has none.
    QString text(const QString &key, const QString &builtin) const;

    // Makes this the instance languageInUse() returns (the shell's); nullptr restores the spare.
    static void install(LanguageInUse *language);
};

// The language in use of the program.
LanguageInUse &languageInUse();
// Its message texts.
inline const LanguageTexts &languageTexts() { return languageInUse().Texts; }
