/*
 * Builds the item lists for the border and link selections, taking some texts from the language
 * file through readLanguageText and fixing the rest. Position carries the meaning, so items must
 * not be reordered without the Selected constants: pattern 12 is "正三角", direction 1 is "顺时针".
 */
#include "shell/languagelists.h"

#include "shell/languagetexts.h"

using namespace Qt::Literals::StringLiterals;

namespace LanguageLists {

QStringList borderPatterns()
{
    return {u"单点间隔"_s, u"两点间隔"_s, u"四点间隔"_s, u"八点间隔"_s, u"砖形"_s,     u"倒砖形"_s,
            u"箭头"_s,     u"双砖形"_s,   u"双倒砖形"_s, u"双方向"_s,   u"三方向"_s,   u"梅花"_s,
            u"正三角"_s,   u"倒三角"_s,   u"波浪"_s,     u"城墙"_s,     u"圆形方空"_s, u"笑脸"_s,
            u"工字型"_s,   u"WIN"_s,      u"CHINA"_s,    u"OK OK"_s,    u"菱形"_s,     u"圆形"_s};
}

QStringList borderDirections()
{
    return {u"逆时针"_s, u"顺时针"_s};
}

QStringList borderSpeeds(const IniFile *language)
{
    // The item at index i stands for speed i + 1, so the preselected index 4 shows "5".
    QStringList items{readLanguageText(language, u"CombDisplay_Lspeed"_s, u"最快"_s)};
    for (int i = 2; i <= 19; ++i)
        items.append(QString::number(i));
    items.append(readLanguageText(language, u"CombDisplay_Sspeed"_s, u"最慢"_s));
    return items;
}

QStringList macLinks(const IniFile *language)
{
    return {readLanguageText(language, u"Comm_Serial"_s, u"串口通讯"_s),
            readLanguageText(language, u"Comm_Network"_s, u"网络通讯"_s)};
}

} // namespace LanguageLists
