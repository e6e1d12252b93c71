#pragma once
// The summary of a screen that the property window shows for a selected screen node.

#include <QString>

class IniFile;
struct LanguageTexts;

struct ScreenSummary {
    QString Label1;  // the screen's name
    QString Label3;  // "显示屏"
    QString Label6;  // link kind
    QString Label7;  // card address
    QString Label8;  // serial port or IP address
    QString Label9;  // baud rate or port
    QString Label10; // width
    QString Label11; // height

    // Screen s (1-based) of the project file, labelled with the language texts.
    static ScreenSummary read(const IniFile &project, int s, const LanguageTexts &texts);
};
