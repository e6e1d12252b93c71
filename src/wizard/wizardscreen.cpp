/*
 * Builds the project entry for the screen that the wizard has set up. projectWithScreen drives the
 * work: it writes the keys of the screen and its program 1, then for each area lets the project
 * editor create it and copies the wizard's values over the defaults. areasOf supplies the list of
 * areas, pairing each area's number in the project with the section it is read from in the
 * wizard's file. Nothing is kept between calls; all results are in the IniFile passed in.
 */
#include "wizard/wizardscreen.h"

#include "model/projectedit.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "wizard/wizardtitlecopy.h"

using namespace Qt::Literals::StringLiterals;
using ProjectFile::ActSection;
using ProjectFile::AreaSection;
using ProjectFile::ScrSection;

namespace WizardScreen {

int newScreenNumber(const IniFile &project)
{
    // A missing or negative count is taken as 0, so the first screen gets number 1; a count of 4
    // gives 5.
    return std::max(0, project.readInteger(u"scrnum"_s, u"scrnum"_s, 0)) + 1;
}

QString screenName(const QString &screenText, int n)
{
    // Commas are removed after the number is added: "A,B" with n = 2 becomes "AB2".
    QString name = screenText + QString::number(n);
    name.remove(u',');
    return name;
}

void writeScreen(IniFile &project, int n, const Screen &screen)
{
    // The batch holds the writes together until end(), so the file does not change key by key.
    IniFile::Batch batch(project);
    const QString scr = ScrSection(n);
    // Taken from the common "Scr" section, the same key that WizardLink::commPort() opens by, and
    // stored again for this screen.
    const int comm = project.readInteger(u"Scr"_s, u"Comm"_s, 0);
    // From here on newScreenNumber returns n + 1, so the number has to be fetched before this
    // call.
    project.writeInteger(u"scrnum"_s, u"scrnum"_s, n);
    project.writeString(scr, u"name"_s, screen.name);
    project.writeInteger(scr, u"Communicate"_s, screen.linkMode);
    project.writeInteger(scr, u"DalyTime"_s, 3);
    project.writeInteger(scr, u"CardAddress"_s, 1);
    project.writeInteger(scr, u"ColorAdjust"_s, 32);
    project.writeInteger(scr, u"Comm"_s, comm);
    project.writeInteger(scr, u"Baud"_s, screen.baudIndex);
    project.writeString(scr, u"IP"_s, screen.ip);
    project.writeString(scr, u"Port"_s, screen.port);
    project.writeInteger(scr, u"ScrWidth"_s, screen.width);
    // Key spellings such as "ScrHeigth", and "with" and "heigth" in the areas, are part of the
    // file format; another spelling would be a different key.
    project.writeInteger(scr, u"ScrHeigth"_s, screen.height);
    project.writeInteger(scr, u"ScrColor"_s, screen.colour);
    // An unknown model leaves the key alone instead of storing an empty one.
    if (!screen.model.isEmpty())
        project.writeString(scr, u"xinghao"_s, screen.model);
    project.writeInteger(scr, u"actnum"_s, 1);
    const QString act = ActSection(n, 1);
    project.writeString(act, u"name"_s, screen.programName);
    project.writeInteger(act, u"display"_s, 0);
    project.writeInteger(act, u"play"_s, 12);
    project.writeInteger(act, u"speed"_s, 4);
    project.writeInteger(act, u"lswidth"_s, 0);
    project.writeInteger(act, u"lsheigth"_s, 0);
    project.writeInteger(act, u"fangxiang"_s, 1);
    project.writeString(act, u"lspath"_s, QString());
    batch.end();
}

// The number is the area's place in the project and the source its section in the wizard's file.
// Templates 4 and 6, like 5 and 7, share a list because they differ only in positions and sizes,
// which copyArea reads from the file.
QList<Area> areasOf(int t)
{
    const Area title1{Area::Title1, 1, u"Scan1"_s};
    const Area title2{Area::Title2, 2, u"Scan2"_s};
    switch (t) {
    case 0:
        return {title1};
    case 1:
        return {title1, {Area::Time, 2, u"Scan2"_s}};
    case 2:
        return {title1, {Area::Dial, 2, u"Scan2"_s}};
    case 3:
        return {title1, title2};
    case 4:
    case 6:
        return {title1, title2, {Area::Time, 3, u"Scan3"_s}};
    case 5:
    case 7:
        return {title1, title2, {Area::Dial, 3, u"Scan3"_s}};
    // With an empty list projectWithScreen writes the screen and its program without areas.
    default:
        return {};
    }
}

int areaType(Area::Kind kind)
{
    switch (kind) {
    case Area::Time:
        return TimeArea;
    case Area::Dial:
        return PlateArea;
    default:
        return TitleArea;
    }
}

// Runs after the area has been created, since it replaces only the keys named here and leaves the
// others as the editor set them.
void copyArea(IniFile &project, const IniFile &wizard, int s, const Area &area, int screenHeight)
{
    const QString &src = area.source;
    const QString act = ActSection(s, 1);
    const QString sec = AreaSection(s, 1, area.number);
    IniFile::Batch batch(project);
    // The number doubles as the area count, so areas must be copied in rising order: after areas
    // 1, 2 and 3 "Dnum" is 3.
    project.writeInteger(act, u"Dnum"_s, area.number);
    switch (area.kind) {
    case Area::Title1:
    case Area::Title2: {
        // One number serves both the visible name, "字幕1" or "字幕2", and the name of the copied
        // title text in "dir", which keeps the two in step.
        const int which = area.kind == Area::Title1 ? 1 : 2;
        project.writeInteger(sec, u"type"_s, TitleArea);
        project.writeString(sec, u"name"_s, u"字幕"_s + QString::number(which));
        project.writeInteger(sec, u"ScrWay"_s, wizard.readInteger(src, u"ScrWay"_s, 0));
        project.writeInteger(sec, u"BolContinu"_s, 1);
        project.writeInteger(sec, u"CycleNum"_s, 0);
        project.writeInteger(sec, u"CycleSpeed"_s, 4);
        project.writeInteger(sec, u"SleepTime"_s, 0);
        project.writeInteger(sec, u"with"_s, wizard.readInteger(src, u"width"_s, 0));
        project.writeInteger(sec, u"heigth"_s, wizard.readInteger(src, u"height"_s, 0));
        project.writeInteger(sec, u"top"_s, wizard.readInteger(src, u"top"_s, 0));
        project.writeInteger(sec, u"left"_s, wizard.readInteger(src, u"left"_s, 0));
        project.writeString(sec, u"dir"_s, WizardTitleCopy::projectTitleName(s, which));
        break;
    }
    case Area::Dial:
        project.writeInteger(sec, u"type"_s, PlateArea);
        project.writeString(sec, u"name"_s, u"表盘1"_s);
        // Time and dial areas keep their size under "sjwidth" and "sjheight"; "width" and "height"
        // are the keys of text areas.
        project.writeInteger(sec, u"with"_s, wizard.readInteger(src, u"sjwidth"_s, 0));
        project.writeInteger(sec, u"heigth"_s, wizard.readInteger(src, u"sjheight"_s, 0));
        project.writeInteger(sec, u"top"_s, wizard.readInteger(src, u"top"_s, 0));
        project.writeInteger(sec, u"left"_s, wizard.readInteger(src, u"left"_s, 0));
        break;
    case Area::Time: {
        // A missing or smaller font size is raised to 8.
        const int f = std::max(8, wizard.readInteger(src, u"font"_s, 8));
        // Integer arithmetic from left to right, cut off at each division, so regrouping the
        // factors can change the result. A height of 32 gives 352, 44, 396 and then 4; a height of
        // 64 gives 9.
        const int b = screenHeight * 11 / 8 * 9 / 88;
        const QString bt = QString::number(b);
        project.writeInteger(sec, u"type"_s, TimeArea);
        project.writeString(sec, u"textfont"_s, u"宋体/"_s + QString::number(f) + u"/0/0/0/0/0/0/2"_s);
        project.writeString(sec, u"name"_s, u"时间1"_s);
        project.writeInteger(sec, u"with"_s, wizard.readInteger(src, u"sjwidth"_s, 0));
        project.writeInteger(sec, u"heigth"_s, wizard.readInteger(src, u"sjheight"_s, 0));
        project.writeInteger(sec, u"top"_s, wizard.readInteger(src, u"top"_s, 0));
        project.writeInteger(sec, u"left"_s, wizard.readInteger(src, u"left"_s, 0));
        project.writeInteger(sec, u"Radio1Check"_s, 0);
        project.writeInteger(sec, u"Radio2Check"_s, 1);
        project.writeInteger(sec, u"CheckTime"_s, 1);
        project.writeInteger(sec, u"CheckDate"_s, 1);
        // The three records are built from b alone and not from the wizard's own records. With b =
        // 4 they are "宋体/4/0/1/4/0/0/0/0" for the date, "宋体/4/0/1/20/0/0/0/0/0/0" for the time and
        // "宋体/4/0/8/12/1/0/0/0/0/0" for the week.
        project.writeString(sec, u"datetype"_s, u"宋体/"_s + bt + u"/0/1/"_s + bt + u"/0/0/0/0"_s);
        project.writeString(sec, u"timetype"_s,
                            u"宋体/"_s + bt + u"/0/1/"_s + QString::number(5 * b) + u"/0/0/0/0/0/0"_s);
        project.writeString(sec, u"weektype"_s,
                            u"宋体/"_s + bt + u"/0/"_s + QString::number(2 * b) + u"/"_s + QString::number(3 * b) +
                                u"/1/0/0/0/0/0"_s);
        break;
    }
    }
    batch.end();
}

QByteArray projectWithScreen(IniFile &project, const IniFile &wizard, int n, const Screen &screen,
                             const QList<Area> &areas, int screenHeight)
{
    writeScreen(project, n, screen);
    QStringList layers; // the program list is the window's, not the file's
    for (int a = 1; a <= int(areas.size()); ++a) {
        // The area is created under a but copied under its own number, so the list must be
        // numbered 1, 2, 3 in order, as areasOf does.
        const ProjectEdit::AreaKind *kind = ProjectEdit::areaKind(areaType(areas[a - 1].kind));
        // The command's label only makes the area's first name, which the wizard's replaces.
        ProjectEdit::addArea(project, layers, n, 1, a, *kind, QString::fromUtf16(kind->defaultLabel));
        // Has to follow addArea, whose default values it overwrites.
        copyArea(project, wizard, n, areas[a - 1], screenHeight);
    }
    return project.contents();
}

} // namespace WizardScreen
