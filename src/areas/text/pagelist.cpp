/*
 * Keeps the page sections of an area in the project file in step with the page files on disk, and
 * draws one page into the area image. Pages are numbered from 1 without gaps and "Nnum" holds
 * their count, so adding, swapping and deleting rewrite whole sections inside one batch. A section
 * names its file in "dir", so moving a page moves only its keys while the file keeps its name.
 * DrawPage reads the same sections and hands each type to its own renderer.
 */
#include "areas/text/pagelist.h"

#include "areas/text/tablerenderer.h"
#include "areas/text/textpagerenderer.h"
#include "model/projectfile.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace PageList {

QString pageSection(const QString &areaSection, int k)
{
    return areaSection + u"n"_s + QString::number(k);
}

QString stem(int type)
{
    switch (type) {
    case TextPage:
        return u"文"_s;
    case PicturePage:
        return u"图"_s;
    case TablePage:
        return u"表"_s;
    default:
        return {};
    }
}

QString extension(int type)
{
    switch (type) {
    case TextPage:
        return u".rtf"_s;
    case PicturePage:
        return u".bmp"_s;
    case TablePage:
        return u".grd"_s;
    default:
        return {};
    }
}

QString fileFolder(const QString &projectFolder)
{
    return Paths::resolve(projectFolder, u"File"_s);
}

// Gaps are filled first: with numbers 0, 1 and 3 present the result is 2. Hidden and system files
// are listed too, so their names count as taken. The number is not reserved; two calls with no
// file created between them give the same one.
std::optional<int> FindFreeFileNumber(const QString &folder, const QString &stem, const QString &extension)
{
    // One listing instead of 32767 look-ups; names compare without regard to case, as on the
    // system the projects come from.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QSet<QString> taken;
    for (const QString &n : names)
        taken.insert(n.toCaseFolded());
    for (int i = 0; i <= MaxFileNumber; ++i)
        if (!taken.contains((stem + QString::number(i) + extension).toCaseFolded()))
            return i;
    return std::nullopt;
}

QString pageFilePath(const IniFile &project, const QString &projectFolder, const QString &areaSection, int k)
{
    return RenderedFrames::projectFile(projectFolder,
                                       project.readString(pageSection(areaSection, k), PageKeys::Dir, QString()));
}

// "Nnum" is set to k without reading its old value, so k must be the present count plus one; a
// smaller k would cut later pages out of the count. Colour and spacing keys are not written, and
// DrawPage reads them as 0 until they are.
void writeNewPage(IniFile &project, const QString &areaSection, int k, int type, const QString &dir,
                  const PageEffects &effects)
{
    IniFile::Batch batch(project);
    const QString page = pageSection(areaSection, k);
    project.writeInteger(areaSection, PageKeys::Nnum, k);
    project.writeInteger(page, PageKeys::Type, type);
    project.writeString(page, PageKeys::Dir, dir);
    project.writeInteger(page, PageKeys::ScrWay, effects.scrWay);
    project.writeInteger(page, PageKeys::BolContinu, effects.continuous ? 1 : 0);
    project.writeInteger(page, PageKeys::CycleNum, effects.cycleNum);
    project.writeInteger(page, PageKeys::CycleSpeed, effects.cycleSpeed);
    project.writeInteger(page, PageKeys::SleepTime, effects.sleepTime);
    batch.end();
}

namespace {

// One key of a section held in memory while sections are erased and rewritten; a list of these
// keeps the keys in file order.
struct KeyValue {
    QString key;
    QString value;
};

// The section's keys with their values (the text after the first "=").
QList<KeyValue> sectionValues(const IniFile &project, const QString &section)
{
    QList<KeyValue> out;
    for (const QString &line : project.readSectionValues(section)) {
        // Only the first "=" splits the line, so a value may contain more of them: "a=b=c" gives
        // key "a" and value "b=c". Lines without one are dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        out.append({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

// Adds or replaces keys but removes none, so callers erase the target section first; otherwise
// keys the incoming page lacks would survive from the old one.
void writeValues(IniFile &project, const QString &section, const QList<KeyValue> &values)
{
    for (const KeyValue &kv : values)
        project.writeString(section, kv.key, kv.value);
}

} // namespace

bool swapPages(IniFile &project, const QString &areaSection, int k, int j)
{
    const int count = ProjectFile::pageCount(project, areaSection);
    if (k < 1 || j < 1 || k > count || j > count || k == j)
        return false;
    const QString sk = pageSection(areaSection, k);
    const QString sj = pageSection(areaSection, j);
    // Both sections must be in memory before either is erased, since each is written back from its
    // copy under the other's number.
    const QList<KeyValue> oldK = sectionValues(project, sk);
    const QList<KeyValue> oldJ = sectionValues(project, sj);
    IniFile::Batch batch(project);
    project.eraseSection(sk);
    project.eraseSection(sj);
    writeValues(project, sj, oldK);
    writeValues(project, sk, oldJ);
    batch.end();
    return true;
}

bool deletePage(IniFile &project, const QString &projectFolder, const QString &areaSection, int k)
{
    const int count = ProjectFile::pageCount(project, areaSection);
    if (k < 1 || k > count)
        return false;
    // The path must be taken now: once the sections have moved, number k describes the following
    // page and its file would be deleted instead.
    const QString file = pageFilePath(project, projectFolder, areaSection, k);
    {
        IniFile::Batch batch(project);
        project.eraseSection(pageSection(areaSection, k));
        // Going upwards, section i + 1 is still untouched when it is copied down. With 4 pages and
        // k 2, 3 goes to 2 and 4 to 3, then 4 is erased and "Nnum" becomes 3. For the last page
        // the loop does nothing.
        for (int i = k; i < count; ++i) {
            const QList<KeyValue> next = sectionValues(project, pageSection(areaSection, i + 1));
            project.eraseSection(pageSection(areaSection, i));
            writeValues(project, pageSection(areaSection, i), next);
        }
        project.eraseSection(pageSection(areaSection, count));
        project.writeInteger(areaSection, PageKeys::Nnum, count - 1);
        batch.end(); // throws when the disk refuses: the file then stays
    }
    // The result of the removal is not looked at: true means the page has left the project, even
    // if its file could not be deleted.
    if (RenderedFrames::fileExists(file))
        QFile::remove(file);
    return true;
}

bool ConvertJpegToBmp(const QString &jpegPath, const QString &bmpPath)
{
    const QImage picture = Canvas::loadBitmap(jpegPath);
    if (picture.isNull())
        return false;
    return Canvas::saveBitmap(picture, bmpPath);
}

QImage stretchedPicture(const QString &path, int width, int height)
{
    const QImage picture = Canvas::loadBitmap(path);
    if (picture.isNull())
        return {};
    return Canvas::stretched(picture, width, height);
}

void DrawPage(const RenderContext &ctx, const QString &areaSection, const QString &pageFile, int k, QImage *areaImage,
              const QString &placeholderText)
{
    // An area image that exists decides the size, so the drawing fits it even when the project
    // holds other numbers.
    const int width =
        areaImage && !areaImage->isNull() ? areaImage->width() : RenderedFrames::areaWidth(ctx.project, areaSection);
    const int height =
        areaImage && !areaImage->isNull() ? areaImage->height() : RenderedFrames::areaHeight(ctx.project, areaSection);
    if (RenderedFrames::fileExists(pageFile)) {
        const QString page = pageSection(areaSection, k);
        // A section without a type reads as 0 and ends in the default branch, which leaves the
        // area image as it was.
        switch (ctx.project.readInteger(page, PageKeys::Type, 0)) {
        case TextPage:
            RenderRichTextPage(ctx, u"c:\\"_s, areaSection, pageFile, k,
                               RenderedFrames::backgroundColor(ctx.project.readInteger(page, PageKeys::Backcolor, 0)),
                               ctx.project.readInteger(page, PageKeys::LineSpace, 0),
                               ctx.project.readInteger(page, PageKeys::ScrSpace, 0),
                               ctx.project.readInteger(page, PageKeys::WordSpace, 0), false, areaImage);
            return;
        case PicturePage: {
            QImage picture = stretchedPicture(pageFile, width, height);
            // A file that exists but does not decode shows as plain black; the placeholder text is
            // kept for a file that does not exist.
            if (picture.isNull())
                picture = Canvas::makeBitmap(width, height, WinColors::Black);
            RenderedFrames::copyToAreaImage(areaImage, picture);
            return;
        }
        case TablePage:
            DrawTableFile(ctx, u"c:\\"_s, areaSection, false, k, pageFile, areaImage);
            return;
        default:
            return;
        }
    }
    QImage placeholder = Canvas::makeBitmap(width, height, WinColors::Black);
    if (!placeholder.isNull()) {
        Canvas canvas(placeholder);
        FontSpec font;
        font.name = u"宋体"_s;
        font.pointSize = 11;
        // Red sits in the low byte here, so this is red and not blue.
        font.color = 0x0000FF;
        canvas.setFont(font);
        canvas.setBrushColor(WinColors::Black);
        canvas.textOut(2, 2, placeholderText);
    }
    RenderedFrames::copyToAreaImage(areaImage, placeholder);
}

} // namespace PageList
