/*
 * Reads the project ini from the top down into plain values: screens, the programs of each screen,
 * the areas of each program, with the counters in the file bounding every loop. layerLines works
 * on the tree already read. pageLabels goes back to the ini for one area, because the tree holds
 * no pages.
 */
#include "model/projecttree.h"

#include "model/layerlist.h"
#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

ProjectTree ProjectTree::read(const IniFile &ini)
{
    ProjectTree tree;
    const int n = screenCount(ini);
    // File numbers start at 1 and list indexes at 0: area 3 of program 1 on screen 2 becomes
    // screens[1].programs[0].areas[2]. Counted entries are appended even when their keys are
    // missing, which keeps this relation intact.
    for (int s = 1; s <= n; ++s) {
        const QString scr = ScrSection(s);
        Screen screen;
        screen.name = ini.readString(scr, ProjectKeys::Name, u"0"_s);
        const QSize size = screenWindowSize(ini, s);
        screen.width = size.width();
        screen.height = size.height();
        const int m = programCount(ini, s);
        for (int p = 1; p <= m; ++p) {
            Program program;
            program.name = ini.readString(ActSection(s, p), ProjectKeys::Name, u"0"_s);
            const int d = areaCount(ini, s, p);
            for (int a = 1; a <= d; ++a) {
                const QString area = AreaSection(s, p, a);
                program.areas.append(
                    {ini.readString(area, ProjectKeys::Name, u"0"_s), ini.readInteger(area, ProjectKeys::Type, 0)});
            }
            screen.programs.append(std::move(program));
        }
        tree.screens.append(std::move(screen));
    }
    return tree;
}

QStringList ProjectTree::layerLines() const
{
    QStringList lines;
    for (const Screen &screen : screens)
        for (const Program &program : screen.programs)
            lines.append(LayerList::loadedLine(int(program.areas.size())));
    return lines;
}

QStringList ProjectTree::pageLabels(const IniFile &ini, int s, int p, int a)
{
    QStringList labels;
    int texts = 1, pictures = 1, tables = 1;
    const int pages = pageCount(ini, s, p, a);
    for (int k = 1; k <= pages; ++k) {
        // Page types 2, 3, 2, 5 give "文本1", "图片1", "文本2". The fourth page adds no label, so an
        // index in this list is not always the page number less one.
        switch (ini.readInteger(PageSection(s, p, a, k), ProjectKeys::Type, 0)) {
        case 2:
            labels.append(u"文本"_s + QString::number(texts++));
            break;
        case 3:
            labels.append(u"图片"_s + QString::number(pictures++));
            break;
        case 4:
            labels.append(u"表格"_s + QString::number(tables++));
            break;
        default:
            break;
        }
    }
    return labels;
}
