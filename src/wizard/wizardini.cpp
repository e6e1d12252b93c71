#include "wizard/wizardini.h"

#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using namespace WizardTemplates;

namespace WizardIni {

QString areaSection(int area)
{
    return u"Scan"_s + QString::number(area);
}

void writeTemplate(IniFile &ini, const std::vector<TemplateArea> &areas)
{
    IniFile::Batch batch(ini);
    ini.writeInteger(u"Scan"_s, u"Dnum"_s, int(areas.size()));
    for (size_t k = 0; k < areas.size(); ++k) {
        const TemplateArea &a = areas[k];
        const QString sec = areaSection(int(k) + 1);
        ini.writeInteger(sec, u"type"_s, a.type);
        if (a.isText()) {
            ini.writeString(sec, u"name"_s, a.name);
            ini.writeInteger(sec, u"left"_s, a.left);
            ini.writeInteger(sec, u"top"_s, a.top);
            ini.writeInteger(sec, u"width"_s, a.width);
            ini.writeInteger(sec, u"height"_s, a.height);
            ini.writeInteger(sec, u"ScrWay"_s, a.scrWay);
            ini.writeInteger(sec, u"font"_s, a.font);
        } else {
            ini.writeInteger(sec, u"left"_s, a.left);
            ini.writeInteger(sec, u"top"_s, a.top);
            ini.writeInteger(sec, u"sjwidth"_s, a.width);
            ini.writeInteger(sec, u"sjheight"_s, a.height);
            if (a.type == TimeArea) {
                const TimeRecords r = timeRecords(a.width);
                ini.writeString(u"Scan2"_s, u"datetype"_s, r.datetype);
                ini.writeString(u"Scan2"_s, u"weektype"_s, r.weektype);
                ini.writeString(u"Scan2"_s, u"timetype"_s, r.timetype);
            }
        }
    }
    batch.end();
}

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

TimeRecords readTimeRecords(const IniFile &ini)
{
    return {ini.readString(u"Scan2"_s, u"datetype"_s, u"宋体/11/0/1/1/0/0/0/0"_s),
            ini.readString(u"Scan2"_s, u"weektype"_s, u"宋体/11/0/1/64/0/0/0/0/0"_s),
            ini.readString(u"Scan2"_s, u"timetype"_s, u"宋体/11/0/1/32/0/0/0/0/0"_s)};
}

} // namespace WizardIni
