#pragma once
// The items of the selection lists that the language pass fills.

#include <QStringList>

class IniFile;

namespace LanguageLists {

// The 24 running-border patterns (not translated).
QStringList borderPatterns();
// The two running-border directions (not translated).
QStringList borderDirections();
// The 20 running-border speeds: the fastest text, "2" .. "19", the slowest text.
QStringList borderSpeeds(const IniFile *language);
// The two links of the MAC address dialog.
QStringList macLinks(const IniFile *language);

inline constexpr int BorderPatternSelected = 12;
inline constexpr int BorderDirectionSelected = 1;
inline constexpr int BorderSpeedSelected = 4;
inline constexpr int TitleEffectSelected = 1;

} // namespace LanguageLists
