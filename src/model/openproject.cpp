/*
 * Holds the project state that windows share and hands out one instance of it: the installed one,
 * or a static spare when none is installed.
 */
#include "model/openproject.h"

#include "model/layerlist.h"
#include "platform/paths.h"

using namespace Qt::Literals::StringLiterals;

namespace {
OpenProject *installed = nullptr;
}

OpenProject::OpenProject() = default;

OpenProject::~OpenProject()
{
    // Keeps openProject() from returning a destroyed object.
    if (installed == this)
        installed = nullptr;
}

int OpenProject::GlobalActIndex(int s, int p) const
{
    return ProjectIni ? LayerList::GlobalActIndex(*ProjectIni, s, p) : p;
}

QString OpenProject::projectFolder() const
{
    const QString path = m_pathIni ? m_pathIni->readString(u"Path"_s, u"path"_s, QString()) : QString();
    if (!path.isEmpty())
        return Paths::folderOf(path);
    return ProjectIni ? Paths::folderOf(ProjectIni->fileName()) : QString();
}

void OpenProject::replaceFile(std::unique_ptr<IniFile> ini)
{
    // The previous file object is destroyed here, before the signal, so pointers to it must not be
    // kept.
    ProjectIni = std::move(ini);
    emit projectReplaced();
}

void OpenProject::install(OpenProject *project)
{
    installed = project;
}

OpenProject &openProject()
{
    if (installed)
        return *installed;
    static OpenProject spare;
    return spare;
}
