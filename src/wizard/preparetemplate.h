#pragma once
// Template preparation: the template checked in step 4 becomes the wizard's program. Its areas go
// into WizardIni, the two text fields are saved as 字幕1.rtf and 字幕2.rtf, every area's frame
// folder is left with the frames of its text area's text. The preview and the
// send and save run it before anything reads the program file.

#include "platform/canvas.h"
#include "wizard/wizardfiles.h"
#include "wizard/wizardtemplates.h"

class IniFile;
class QTextDocument;

namespace WizardPrepare {

// Saves a text field's content as rich text, text without a format of its own in 宋体 at
// pointSize (10 when below 1) and red, as the field's default font gives it. The folder is made
// when missing. False when the file cannot be written.
bool saveWizardText(const QTextDocument &text, int pointSize, const QString &path);

// PrepareTemplate for template t on a screen of `size` (held to step 3's ranges first): writes the
// areas into wizardIni, saves firstText (RichEdtTitle) as files.textFile(1) and secondText
// (RichEdit1) as files.textFile(2), and for each area 1 to "Dnum" makes its frame folder (with its
// parents), renders a text area's frames over the old ones and deletes the other .bmp files in it.
// The texts and frames are the wizard's scratch: written without waiting for the disk, a file
// that already holds its bytes left alone. Throws UserError:
// IniWriteError for a refused key, "Cannot create file ..." for a text that cannot be saved,
// "Cannot   create Area directory." for a frame folder that cannot be made, and "Cannot create
// file ..." for a frame that cannot be written; what was done before stays.
void PrepareTemplate(const WizardFiles &files, IniFile &wizardIni, WizardTemplates::WizardTemplate t,
                     const WizardTemplates::ScreenSize &size, const QTextDocument &firstText,
                     const QTextDocument &secondText, bool makingSendData);

} // namespace WizardPrepare
