#pragma once
// The open project: its file, its folder and name, whether one is loaded, and the layer order of its
// programs, shared by every window. These are what the main window's fields ProjectIni, ProjectName,
// ProjectPath, ProjectLoaded, ListBoxScr, LayerItems and GlobalActIndex are called; the main window
// owns the one instance and replaces its contents on New, Open and the reload after the screen
// settings. Windows reach it through openProject().

#include "platform/inifile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class OpenProject : public QObject {
    Q_OBJECT
public:
    OpenProject();
    ~OpenProject() override;

    std::unique_ptr<IniFile> ProjectIni; // the open project file; null while none is open
    QString ProjectName;                 // last component of the open project's folder
    QString ProjectPath;                 // the project path taken at first show
    bool ProjectLoaded = false;          // a project is open and its windows are filled
    QStringList ListBoxScr;              // the layer order: one line per program, in project order
    QStringList LayerItems;              // one line of ListBoxScr split into its entries

    // The 1-based line of ListBoxScr of program p of screen s (p = 0: the lines before screen s).
    int GlobalActIndex(int s, int p) const;
    // The folder of the project file, with its closing "/": the path recorded in path.ini when
    // there is one, else the open file's own folder; empty while nothing is open.
    QString projectFolder() const;
    // path.ini, whose "Path"/"path" key records the open project (kept by the shell).
    void setPathFile(const IniFile *pathIni) { m_pathIni = pathIni; }

    // Makes this the instance openProject() returns (the main window's); nullptr restores the
    // program's spare instance, used while no main window exists.
    static void install(OpenProject *project);

signals:
    // A project file was opened or replaced: windows showing the project refresh.
    void projectReplaced();

public:
    // Replaces the project file (null closes it) and says projectReplaced.
    void replaceFile(std::unique_ptr<IniFile> ini);

private:
    const IniFile *m_pathIni = nullptr;
};

// The open project of the program.
OpenProject &openProject();
