#pragma once
// Operations on project folders: making a new one, the first screen of a fresh project, the
// project's name, and copying a project folder (Save As).

#include <QString>
#include <memory>

class AppDirs;
class IniFile;

namespace ProjectStore {

// The project's name: the last component of the folder holding projectFile.
QString projectNameOf(const QString &projectFile);

// The full path of the project file of a project folder, in the native form path.ini keeps.
QString projectFileOf(const QString &folder);

// Writes "path" of section "Path" and "Succe" = "" of section "PID" into the path file.
void pointPathFileAt(IniFile &pathIni, const QString &projectFile);

// Why Open refuses the existing file `path`, in the message to show; empty when it may be opened
// as a project. Refused are the program's own settings files (path.ini, Scan.ini, the language,
// configuration and update files beside the program or in its writable folder), which the next
// edit would fill with project sections, and a file that holds sections but no project counter
// "scrnum". A file without any section opens as an empty project.
QString openRefusal(const QString &path, const AppDirs &dirs);

// Creates folder (with missing parents) and its "Image", "Image/Clock" and "File", points the
// path file at its "Project.ini" and returns that file opened, holding "scrnum" = 0.
// Throws CreateDirError when the folder cannot be made (nothing else is done then) and
// IniWriteError when a file refuses the write.
std::unique_ptr<IniFile> createProjectFolder(const QString &folder, IniFile &pathIni);

// The keys of the first screen of a fresh project: "scrnum" = s, screen s with the default link
// and size, and its program 1.
void writeDefaultScreen(IniFile &ini, int s, const QString &screenName, const QString &programName);

// Copies the folder source to destination the way the shell copies: a destination that does not
// exist becomes the copy; an existing folder receives the source folder inside it; files that
// exist there are overwritten. Refuses to copy a folder into itself. True when every file was
// copied.
bool copyProjectFolder(const QString &source, const QString &destination);

} // namespace ProjectStore
