/*
 * Holds the one ProjectCommands pointer that windows call through, without owning it.
 */
#include "model/projectcommands.h"

namespace {
ProjectCommands *installed = nullptr;
}

ProjectCommands *ProjectCommands::instance()
{
    return installed;
}

void ProjectCommands::install(ProjectCommands *commands)
{
    installed = commands;
}
