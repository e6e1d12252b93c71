#include "shell/languageinuse.h"

namespace {
LanguageInUse *installed = nullptr;
}

LanguageInUse::LanguageInUse()
{
    // Built-in texts until a language file is applied, so no window reads an empty default name.
    Texts.loadAll(nullptr);
}

LanguageInUse::~LanguageInUse()
{
    if (installed == this)
        installed = nullptr;
}

QString LanguageInUse::text(const QString &key, const QString &builtin) const
{
    return readLanguageText(LanguageIni.get(), key, builtin);
}

void LanguageInUse::install(LanguageInUse *language)
{
    installed = language;
}

LanguageInUse &languageInUse()
{
    if (installed)
        return *installed;
    static LanguageInUse spare;
    return spare;
}
