#pragma once
// The language texts of the main window: one text per message, status text or default node name.
// Each member holds the text of the language-file key of its own name (CommText: key "Comm"), or
// the built-in Chinese text when the file lacks the key.

#include <QString>
#include <QStringList>

class IniFile;

struct LanguageTexts {
#define QUOR_LANGUAGE_TEXT(step, member, key, builtin) QString member;
#include "shell/languagetextlist.h"
#undef QUOR_LANGUAGE_TEXT

    // Reads the texts that the language pass takes in the given step (2, 4, 10 or 11) from
    // section "Setting" of the language file; a null file gives every built-in text.
    void loadStep(const IniFile *language, int step);
    // Every step at once.
    void loadAll(const IniFile *language);

    // The 23 entry-effect names in list order (index = effect number).
    QStringList entryEffects() const;
    // The built-in entry-effect names ("00随机" .. "22从下到上刷字").
    static QStringList builtinEntryEffects();

    struct Entry {
        int step;
        QString LanguageTexts::*member;
        const char16_t *key;
        const char16_t *builtin;
    };
    // Every text with its key and built-in text, in declaration order.
    static const QList<Entry> &entries();
};

// Reads one text of section "Setting": the key's value, or def when the file or key is missing.
QString readLanguageText(const IniFile *language, const QString &key, const QString &def);
