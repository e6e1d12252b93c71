/*
 * Fills the text members of LanguageTexts from section "Setting" of a language file, falling back
 * to the built-in text per key. One macro list generates both the members and the table of
 * entries, and the loaders walk that table, so a text added to the list is declared and loaded
 * without further code.
 */
#include "shell/languagetexts.h"

#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

QString readLanguageText(const IniFile *language, const QString &key, const QString &def)
{
    if (!language)
        return def;
    return language->readString(u"Setting"_s, key, def);
}

const QList<LanguageTexts::Entry> &LanguageTexts::entries()
{
    // Built once, on first use. The macro must expand to the fields of Entry in their declared
    // order.
    static const QList<Entry> list = {
#define QUOR_LANGUAGE_TEXT(step, member, key, builtin) {step, &LanguageTexts::member, key, builtin},
#include "shell/languagetextlist.h"
#undef QUOR_LANGUAGE_TEXT
    };
    return list;
}

void LanguageTexts::loadStep(const IniFile *language, int step)
{
    for (const Entry &e : entries()) {
        // Only members of this step are written; the others keep what an earlier load gave them.
        if (e.step == step)
            this->*e.member = readLanguageText(language, QString::fromUtf16(e.key), QString::fromUtf16(e.builtin));
    }
}

void LanguageTexts::loadAll(const IniFile *language)
{
    for (const Entry &e : entries())
        this->*e.member = readLanguageText(language, QString::fromUtf16(e.key), QString::fromUtf16(e.builtin));
}

QStringList LanguageTexts::entryEffects() const
{
    // The index in this list is the effect number, so a new effect can only go at the end.
    return {CombDisplay_RanDom,
            CombDisplay_Display_Now,
            CombDisplay_From_Left_To_Right,
            CombDisplay_From_Right_To_Left,
            CombDisplay_From_UP_To_Down,
            CombDisplay_From_Down_To_UP,
            CombDisplay_From_Left_To_Right_Cover,
            CombDisplay_From_Right_To_Left_Cover,
            CombDisplay_From_UP_To_Down_Cover,
            CombDisplay_From_Down_To_UP_Cover,
            CombDisplay_From_Center_To_Left_Right_Open,
            CombDisplay_From_Center_To_Up_Down_Open,
            CombDisplay_From_Left_To_Right_Close,
            CombDisplay_From_Up_To_Down_Close,
            CombDisplay_From_Left_To_Right_Blinds,
            CombDisplay_From_Right_To_Left_Blinds,
            CombDisplay_From_Up_To_Down_Blinds,
            CombDisplay_From_Down_To_Up_Blinds,
            CombDisplay_Scintillation,
            CombDisplay_From_Left_To_Right_Brush,
            CombDisplay_From_Right_To_Left_Brush,
            CombDisplay_From_Up_To_Down_Brush,
            CombDisplay_From_Down_To_Up_Brush};
}

QStringList LanguageTexts::builtinEntryEffects()
{
    LanguageTexts texts;
    // Only step 10 is loaded, so members of other steps stay empty in this temporary object. An
    // effect name moved to another step would come out empty here.
    texts.loadStep(nullptr, 10);
    return texts.entryEffects();
}
