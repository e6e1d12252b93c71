#pragma once
// The wizard's title texts copied into the open project when its screen is added: 字幕1.rtf (and
// 字幕2.rtf for the templates with a second title) become "字幕" + n + "11.rtf" (and "12.rtf") in
// the project's "File" folder. The sources are read where they are, never renamed; any path
// length works.

#include "wizard/wizardfiles.h"
#include "wizard/wizardtemplates.h"

#include <QString>
#include <memory>
#include <vector>

class StagedFile;

namespace WizardTitleCopy {

// True for the templates with a second title: 2.3 and the 3.x templates.
bool hasSecondTitle(WizardTemplates::WizardTemplate t);

// "字幕" + screen + "1" + area + ".rtf": the name of title `area` (1 or 2) of the new screen.
QString projectTitleName(int screen, int area);

// The copies written ahead, while the program goes to the card: each title text as it is now,
// synced beside its project name in fileFolder (only when that folder is there already).
// Dropped unused, they leave nothing behind.
struct StagedCopies {
    StagedCopies();
    ~StagedCopies();
    std::vector<std::unique_ptr<StagedFile>> copies;
};
std::unique_ptr<StagedCopies> StageTitleTexts(const WizardFiles &files, const QString &fileFolder, int screen,
                                              WizardTemplates::WizardTemplate t);

// Copies the template's title texts into fileFolder (the project's "File" folder, made with its
// parents when missing), replacing files of the same names; each copy is whole or not there.
// A staged copy whose source still holds its bytes is renamed into place instead of written.
// False when a source is missing or a copy cannot be written (the others are still made).
bool CopyTitleTexts(const WizardFiles &files, const QString &fileFolder, int screen,
                    WizardTemplates::WizardTemplate t, StagedCopies *staged = nullptr);

} // namespace WizardTitleCopy
