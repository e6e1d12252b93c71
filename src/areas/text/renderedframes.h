#pragma once
// What the page, title and table renderers share: where they read their settings, the names of
// the frame files they write, the background colours, and the copy into an area image.

#include "platform/canvas.h"

#include <QImage>
#include <QString>

class IniFile;

// The project the renderers read: its INI file and its folder (where "File" lives). metrics, when
// given, replaces the installed fonts for layout (positions, line breaks, paging); drawing always
// uses the installed fonts.
struct RenderContext {
    IniFile &project;
    QString projectFolder;
    const TextMetrics *metrics = nullptr;
};

namespace RenderedFrames {

// prefix + section + "n" + page + "b" + frame + ".bmp"
QString pageFrame(const QString &prefix, const QString &section, int page, int frame);
// prefix + section + "b" + frame + ".bmp"
QString stripFrame(const QString &prefix, const QString &section, int frame);
// Frames 1, 2, ... that exist, up to the first missing number.
int countPageFrames(const QString &prefix, const QString &section, int page);
int countStripFrames(const QString &prefix, const QString &section);

// Background colour index: 0 black, 1 to 6 the ColorTable colours; other values black.
WinColor backgroundColor(int index);
// ColorTable entry 0 to 5 (red, green, blue, magenta, yellow, cyan); other values red.
WinColor tableColor(int index);

// The area's "with" and "heigth" (defaults 100 and 80).
int areaWidth(const IniFile &project, const QString &section);
int areaHeight(const IniFile &project, const QString &section);

// The full path of a file of the project's "File" folder; empty when name is not a plain file name.
QString projectFile(const QString &projectFolder, const QString &name);
// True when path names an existing regular file.
bool fileExists(const QString &path);

// Replaces the area image's picture with the bitmap (the image takes the bitmap's size).
void copyToAreaImage(QImage *areaImage, const QImage &bitmap);

} // namespace RenderedFrames
