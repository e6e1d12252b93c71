#pragma once
// The wizard's screen in the project: what "发送并保存" records in the open project file after the
// program reached the card. The screen and program keys go to the file first (before any node is
// added), then the main window's area commands add the template's areas and the copy operations
// here overwrite their keys with the wizard's values; the title texts are copied into "File".

#include <QByteArray>
#include <QList>
#include <QString>

class IniFile;

namespace WizardScreen {

// What the new screen records of the wizard's link and size.
struct Screen {
    QString name;        // the language's screen text + n
    QString programName; // the language's program text + "1"
    int linkMode = 0;    // "Communicate": 0 serial, 1 network
    int baudIndex = 0;   // "Baud"
    QString ip;          // "IP": the card's address of step 1
    QString port;        // "Port": the UDP port the wizard used
    int width = 0;
    int height = 0;
    int colour = 0; // "ScrColor": 0 single colour, 1 two colours (the board given to the card)
    QString model;  // "xinghao": the card's model as the search read it (empty: not written)
};

// The number the new screen gets: "scrnum" + 1.
int newScreenNumber(const IniFile &project);
// The name of screen n: the language's screen text + n. It is also the name the card is given,
// so it holds no "," (which would end the card's item).
QString screenName(const QString &screenText, int n);
// Writes "scrnum" = n, the keys of screen n and of its program 1, in one write.
void writeScreen(IniFile &project, int n, const Screen &screen);

// One area of a template, in the order it is added.
struct Area {
    enum Kind { Title1, Title2, Time, Dial };
    Kind kind;
    int number;     // the area's number in the program
    QString source; // the wizard file's section: "Scan1", "Scan2" or "Scan3"
};
// The areas of template t (0 .. 7 for 1.1, 2.1, 2.2, 2.3, 3.1, 3.2, 3.3, 3.4; others: none).
QList<Area> areasOf(int t);
// The area type that the main window's area command adds for the kind (5 title, 6 time, 7 dial).
int areaType(Area::Kind kind);

// Overwrite the keys of area `area.number` of screen s, program 1 with the wizard's values from
// its program file. Time areas take their font sizes from the screen height.
void copyArea(IniFile &project, const IniFile &wizard, int s, const Area &area, int screenHeight);

// The bytes of the project file once screen n is added as the wizard adds it: the screen's keys,
// each area as the main window's area command adds it to program 1, then the wizard's values.
// `project` is a copy of the open project (IniFile::snapshot) that this changes.
QByteArray projectWithScreen(IniFile &project, const IniFile &wizard, int n, const Screen &screen,
                             const QList<Area> &areas, int screenHeight);

} // namespace WizardScreen
