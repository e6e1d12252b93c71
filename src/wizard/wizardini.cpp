/*
 * Stores a chosen template in the wizard's ini and reads it back. Areas lie in the sections Scan1,
 * Scan2 and so on, with their number in "Scan", and the type decides which key names hold an
 * area's size. Writer and readers must agree on those names, as the data senders read the same
 * keys directly.
 */
#include "wizard/wizardini.h"

#include "platform/inifile.h"

#include <QList>
#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;
using namespace WizardTemplates;

namespace WizardIni {

QString areaSection(int area)
{
    return u"Scan"_s + QString::number(area);
}

// All keys are collected first, so the comparison and the writing work from the same list.
void writeTemplate(IniFile &ini, const std::vector<TemplateArea> &areas)
{
    QList<std::array<QString, 3>> keys; // section, key, value
    // Sections left by a larger earlier template are not erased; Dnum tells how many of them
    // count.
    keys.append({u"Scan"_s, u"Dnum"_s, QString::number(areas.size())});
    for (size_t k = 0; k < areas.size(); ++k) {
        const TemplateArea &a = areas[k];
        const QString sec = areaSection(int(k) + 1);
        keys.append({sec, u"type"_s, QString::number(a.type)});
        if (a.isText()) {
            keys.append({sec, u"name"_s, a.name});
            keys.append({sec, u"left"_s, QString::number(a.left)});
            keys.append({sec, u"top"_s, QString::number(a.top)});
            keys.append({sec, u"width"_s, QString::number(a.width)});
            keys.append({sec, u"height"_s, QString::number(a.height)});
            keys.append({sec, u"ScrWay"_s, QString::number(a.scrWay)});
            keys.append({sec, u"font"_s, QString::number(a.font)});
        } else {
            keys.append({sec, u"left"_s, QString::number(a.left)});
            keys.append({sec, u"top"_s, QString::number(a.top)});
            keys.append({sec, u"sjwidth"_s, QString::number(a.width)});
            keys.append({sec, u"sjheight"_s, QString::number(a.height)});
            if (a.type == TimeArea) {
                const TimeRecords r = timeRecords(a.width);
                // Goes to the fixed section "Scan2", not to sec, because readTimeRecords looks
                // only there. The records depend on the area's width.
                keys.append({u"Scan2"_s, u"datetype"_s, r.datetype});
                keys.append({u"Scan2"_s, u"weektype"_s, r.weektype});
                keys.append({u"Scan2"_s, u"timetype"_s, r.timetype});
            }
        }
    }
    // The same template again (every send of an unchanged step 4) finds its keys in the file:
    // nothing is written.
    const bool held = std::all_of(keys.cbegin(), keys.cend(), [&ini](const std::array<QString, 3> &k) {
        // The existence test is needed because a missing key reads as an empty string, which would
        // pass for a stored empty name.
        return ini.valueExists(k[0], k[1]) && ini.readString(k[0], k[1], QString()) == k[2];
    });
    if (held)
        return;
    IniFile::Batch batch(ini);
    for (const auto &k : keys)
        ini.writeString(k[0], k[1], k[2]);
    batch.end();
}

// An ini without the key gives 0, that is, a program without areas.
int areaCount(const IniFile &ini)
{
    return ini.readInteger(u"Scan"_s, u"Dnum"_s, 0);
}

TemplateArea readArea(const IniFile &ini, int area)
{
    const QString sec = areaSection(area);
    TemplateArea a;
    a.type = ini.readInteger(sec, u"type"_s, 0);
    a.left = ini.readInteger(sec, u"left"_s, 0);
    a.top = ini.readInteger(sec, u"top"_s, 0);
    // The type has to be read before this point, as it selects the size keys. For time and dial
    // areas the name, scrWay and font keep TemplateArea's initial values.
    if (a.type == TimeArea || a.type == DialArea) {
        a.width = ini.readInteger(sec, u"sjwidth"_s, 0);
        a.height = ini.readInteger(sec, u"sjheight"_s, 0);
    } else {
        a.name = ini.readString(sec, u"name"_s, QString());
        a.width = ini.readInteger(sec, u"width"_s, 0);
        a.height = ini.readInteger(sec, u"height"_s, 0);
        a.scrWay = ini.readInteger(sec, u"ScrWay"_s, 0);
        a.font = ini.readInteger(sec, u"font"_s, 0);
    }
    return a;
}

// Each record falls back by itself, so one missing key does not discard the other two.
TimeRecords readTimeRecords(const IniFile &ini)
{
    return {ini.readString(u"Scan2"_s, u"datetype"_s, u"宋体/11/0/1/1/0/0/0/0"_s),
            ini.readString(u"Scan2"_s, u"weektype"_s, u"宋体/11/0/1/64/0/0/0/0/0"_s),
            ini.readString(u"Scan2"_s, u"timetype"_s, u"宋体/11/0/1/32/0/0/0/0/0"_s)};
}

} // namespace WizardIni
