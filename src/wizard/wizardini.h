#pragma once
// The wizard's program file (WizardIni, "Configuration Files/Project.ini" under the writable
// folder): one program of one to three areas. Section "Scan" holds "Dnum"; area i is section
// "Scan" + i. Text areas keep "type", "name", "left", "top", "width", "height", "ScrWay", "font";
// time and dial areas "type", "left", "top", "sjwidth", "sjheight"; the time area's font records
// "datetype", "weektype", "timetype" are always in "Scan2". The file is never emptied: readers look
// only at areas 1 to "Dnum" and at the keys of each area's type.

#include "wizard/wizardtemplates.h"

#include <QString>
#include <vector>

class IniFile;

namespace WizardIni {

QString areaSection(int area); // "Scan" + area (1-based)

// Writes the areas of a template (from templateAreas) and "Dnum"; the time area's records go to
// "Scan2" with n from its width. Nothing is erased, and nothing written when the file holds every
// value already. Throws IniWriteError when the file refuses.
void writeTemplate(IniFile &ini, const std::vector<WizardTemplates::TemplateArea> &areas);

// "Dnum" of "Scan" (default 0).
int areaCount(const IniFile &ini);

// Area i (1-based) as stored: every key read with default 0 or "". For time and dial areas
// width and height are "sjwidth" and "sjheight".
WizardTemplates::TemplateArea readArea(const IniFile &ini, int area);

// The time area's records of "Scan2" with their readers' defaults: "datetype" defaults to
// "宋体/11/0/1/1/0/0/0/0"; "weektype" and "timetype", which the wizard writes before every send,
// default to the time area's own defaults of the same layouts.
WizardTemplates::TimeRecords readTimeRecords(const IniFile &ini);

} // namespace WizardIni
