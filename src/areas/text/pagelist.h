#pragma once
// The pages of a text-and-picture area as the project file holds them: the page sections, the
// page files in the project's "File" folder and their names, adding, moving and deleting pages,
// and drawing the selected page into the area image (DrawPage). The page list frame and the
// editors call these; so do the screen window's double click and mouse release.

#include "areas/text/renderedframes.h"

#include <QImage>
#include <QString>
#include <optional>

class IniFile;

// Keys of a page section.
namespace PageKeys {
inline const QString Type = QStringLiteral("type");
inline const QString Dir = QStringLiteral("dir");
inline const QString ScrWay = QStringLiteral("ScrWay");
inline const QString BolContinu = QStringLiteral("BolContinu");
inline const QString CycleNum = QStringLiteral("CycleNum");
inline const QString CycleSpeed = QStringLiteral("CycleSpeed");
inline const QString SleepTime = QStringLiteral("SleepTime");
inline const QString Backcolor = QStringLiteral("Backcolor");
inline const QString LineSpace = QStringLiteral("LineSpace");
inline const QString WordSpace = QStringLiteral("wordSpace");
inline const QString ScrSpace = QStringLiteral("ScrSpace");
inline const QString Nnum = QStringLiteral("Nnum");
} // namespace PageKeys

enum PageType { TextPage = 2, PicturePage = 3, TablePage = 4 };

// The entry-effect settings the frame shows; a new page takes them.
struct PageEffects {
    int scrWay = 0;
    bool continuous = true;
    int cycleNum = 0;
    int cycleSpeed = 2;
    int sleepTime = 0;
};

namespace PageList {

// Highest page file number of a stem.
constexpr int MaxFileNumber = 32766;

// area section + "n" + k
QString pageSection(const QString &areaSection, int k);
// "文", "图", "表" and ".rtf", ".bmp", ".grd" by page type; empty for other types.
QString stem(int type);
QString extension(int type);

// The project folder's "File" folder.
QString fileFolder(const QString &projectFolder);

// The smallest i in 0 .. MaxFileNumber with no file stem + i + extension in fileFolder; nothing
// when every number is taken.
std::optional<int> FindFreeFileNumber(const QString &fileFolder, const QString &stem, const QString &extension);

// The page file of page k: the project's "File" folder + its "dir"; empty when "dir" is empty or
// not a bare file name (such a page file is never written or deleted).
QString pageFilePath(const IniFile &project, const QString &projectFolder, const QString &areaSection, int k);

// Appends page k = "Nnum" + 1 of the type with file name dir and the effects, in one write.
void writeNewPage(IniFile &project, const QString &areaSection, int k, int type, const QString &dir,
                  const PageEffects &effects);

// Swaps page sections k and j key for key (every key moves). False when j is no page (k = 1 up,
// the last page down); nothing is written then.
bool swapPages(IniFile &project, const QString &areaSection, int k, int j);

// Deletes page k: later sections move down exactly, the last is erased, "Nnum" lowered, in one
// write; the page's own file is deleted only after that write is on disk. Returns false (and
// changes nothing) when k is no page.
bool deletePage(IniFile &project, const QString &projectFolder, const QString &areaSection, int k);

// Decodes a JPEG (or any picture Qt reads) and saves it as BMP under bmpPath. False when the
// picture does not decode or the file cannot be written.
bool ConvertJpegToBmp(const QString &jpegPath, const QString &bmpPath);

// The chosen picture stretched over width x height (aspect ratio not kept); a null image when the
// file is no picture. JPEG files are decoded in memory.
QImage stretchedPicture(const QString &path, int width, int height);

// Draws page k into the area image: a rich-text page's first screenful, a picture stretched to
// the image's size, a table's first page; the placeholder text (red on black at (2, 2)) when the
// page file does not exist. areaImage keeps its size; when it is null, the area's size is taken.
void DrawPage(const RenderContext &ctx, const QString &areaSection, const QString &pageFile, int k, QImage *areaImage,
              const QString &placeholderText);

} // namespace PageList
