#pragma once
// The data of the wizard's clock-dial and time areas. The dial (SendClockArea) is the program's
// own dial with its default settings at the area's "sjwidth" x "sjheight": the face and 180 hand
// pictures, packed in memory by board type. The time area (SendTimeArea) is the program's time
// area with the wizard's inputs and rules (wizardTimeSettings): fixed date and time texts, the
// font records of "Scan2", ColorTable colours, the digit advance and year place of the text,
// padded English week names; its glyphs are packed in memory, no scratch files.

#include "senddata/clockdata.h"
#include "wizard/wizardareadata.h"

class IniFile;

namespace WizardData {

constexpr int HandWaitMs = 1000;

// The dial of area `position`: ClockData's defaults (red marks and hands, mark size 3, hand half
// widths 50 and 20, no minute marks, no text) at "sjwidth" x "sjheight".
ClockData::DialSettings wizardDialSettings(const IniFile &wizardIni, int position);

// SendClockArea: the face ("clock.bmp" in files.clockDir(), kept) to card `screen` waiting
// delayWaitMs per packet, then hand pictures 1 to 180 to card `cardAddress` (Combaddress) waiting
// 1000 ms per packet, packet numbers running on from 0 over all 181 pictures; the last hand's whole
// picture stays as files.lastHandPicture(). Any packet not accepted fails the area; a full store on
// a hand packet carries storageFullMessage(), on a face packet none. Throws CreateDirError
// ("Cannot   create Screen directory.") when the clock folder cannot be made.
AreaResult SendClockArea(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int screen,
                         int program, int position, int board, int cardAddress);

// The wizard's differences from the program's time area.
ClockData::TimeSettings::Rules wizardTimeRules();
// The time area at `position`: size "sjwidth" x "sjheight" of its own section, the three records
// of "Scan2", dates "20Yy年Mm月Dd日" and times "Hh时Nn分Ss秒", no time shift, no fixed text.
ClockData::TimeSettings wizardTimeSettings(const IniFile &wizardIni, int position);

// SendTimeArea: the time area's data (time shift, header, picture, glyphs) in packets of 256
// bytes to card `screen`, numbered from 0, each waited for delayWaitMs at its sending. Fails at the
// first packet not accepted, without a message (a full store included).
AreaResult SendTimeArea(WizardDataLink &link, const IniFile &wizardIni, int screen, int program, int position,
                        int board);

} // namespace WizardData
