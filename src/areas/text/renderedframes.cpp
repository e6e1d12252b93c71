/*
 * Builds the names of numbered frame bitmaps, counts those on disk by probing the same names, and
 * answers small lookups for colours, area sizes and files of the project folder. Nothing is
 * cached: a count reflects the files present at the moment of the call.
 */
#include "areas/text/renderedframes.h"

#include "model/projectfile.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace RenderedFrames {

QString pageFrame(const QString &prefix, const QString &section, int page, int frame)
{
    return prefix + section + u'n' + QString::number(page) + u'b' + QString::number(frame) + u".bmp"_s;
}

QString stripFrame(const QString &prefix, const QString &section, int frame)
{
    return prefix + section + u'b' + QString::number(frame) + u".bmp"_s;
}

int countPageFrames(const QString &prefix, const QString &section, int page)
{
    // m is the last number found, so the loop probes m + 1. With frames 1, 2 and 4 on disk it
    // stops at the missing 3 and returns 2.
    int m = 0;
    while (QFileInfo::exists(pageFrame(prefix, section, page, m + 1)))
        ++m;
    return m;
}

int countStripFrames(const QString &prefix, const QString &section)
{
    int m = 0;
    while (QFileInfo::exists(stripFrame(prefix, section, m + 1)))
        ++m;
    return m;
}

namespace {
constexpr WinColor kColorTable[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFFF00};
}

WinColor backgroundColor(int index)
{
    // Index 0 means black, so the table is shifted by one here: 1 gives red, while tableColor(1)
    // gives green.
    if (index >= 1 && index <= 6)
        return kColorTable[index - 1];
    return WinColors::Black;
}

WinColor tableColor(int index)
{
    if (index >= 0 && index <= 5)
        return kColorTable[index];
    return kColorTable[0];
}

int areaWidth(const IniFile &project, const QString &section)
{
    return ProjectFile::areaExtent(project, section, ProjectKeys::With, 100);
}

int areaHeight(const IniFile &project, const QString &section)
{
    return ProjectFile::areaExtent(project, section, ProjectKeys::Heigth, 80);
}

QString projectFile(const QString &projectFolder, const QString &name)
{
    // Page and title files are plain names inside "File"; a stored name that points elsewhere
    // ("..\\x", an absolute path) is taken as no file.
    if (!Paths::isBareFileName(name.trimmed()))
        return {};
    return Paths::resolve(projectFolder, u"File\\"_s + name.trimmed());
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void copyToAreaImage(QImage *areaImage, const QImage &bitmap)
{
    // copy() gives the area image pixels of its own. A null areaImage skips the copy.
    if (areaImage)
        *areaImage = bitmap.copy();
}

} // namespace RenderedFrames
