#pragma once
// What windows ask of the main window about the open project: reading it again after a change made
// behind the tree, and the toolbar's adding of a program or an area to the selected node (the
// quick-start wizard builds its screen with them). The main window implements it and installs
// itself; without one, instance() is null.

#include <QString>

class ProjectCommands {
public:
    virtual ~ProjectCommands() = default;

    // Opens a "Project.ini" as the project: tree, program list, screen window, area images.
    virtual void LoadProject(const QString &path) = 0;
    // Reads the open project again from its file, as Open does: the tree, the screen window and
    // the area images then show what the file holds.
    virtual void ReloadProject() = 0;
    // The toolbar's 节目: a program added to the selected screen or after the selected program.
    virtual void ToolBAddActClick() = 0;
    // The toolbar's area commands: an area of the given type (ProjectFile's area types) added to
    // the selected program.
    virtual void addArea(int type) = 0;

    static ProjectCommands *instance();
    static void install(ProjectCommands *commands);
};
