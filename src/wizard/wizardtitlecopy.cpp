/*
 * Copies the wizard's title texts into a project folder, optionally in two stages. StageTitleTexts
 * prepares copies ahead of time, and CopyTitleTexts later reads each source again and either
 * commits the matching prepared copy or writes the file anew. The two find each other by the full
 * target path, so both calls need the same folder spelling, screen and template.
 */
#include "wizard/wizardtitlecopy.h"

#include "platform/stagedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;
using WizardTemplates::WizardTemplate;

namespace WizardTitleCopy {

bool hasSecondTitle(WizardTemplate t)
{
    return t != WizardTemplate::T11 && t != WizardTemplate::T21 && t != WizardTemplate::T22;
}

QString projectTitleName(int screen, int area)
{
    // Screen 3, area 2 gives "字幕312.rtf".
    return u"字幕"_s + QString::number(screen) + u'1' + QString::number(area) + u".rtf"_s;
}

namespace {

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = source.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // partial text from a whole one.
    if (source.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

bool copyWhole(const QString &from, const QString &to, StagedCopies *staged)
{
    const std::optional<QByteArray> bytes = readWhole(from);
    if (!bytes)
        return false;
    if (staged) {
        for (std::unique_ptr<StagedFile> &copy : staged->copies) {
            if (!copy || copy->fileName() != to)
                continue;
            // A source edited since staging no longer matches, so its staged copy is dropped and
            // the current bytes are written below. A failed commit takes the same way.
            const bool renamed = copy->bytes() == bytes && copy->commit();
            copy.reset();
            if (renamed)
                return true;
        }
    }
    QSaveFile target(to);
    // QSaveFile replaces the target only at commit; a short write leaves an existing file as it
    // was.
    return target.open(QIODevice::WriteOnly) && target.write(*bytes) == bytes->size() && target.commit();
}

} // namespace

// Defined here because the header only declares StagedFile, and destroying the unique_ptrs needs
// the complete type.
StagedCopies::StagedCopies() = default;
StagedCopies::~StagedCopies() = default;

std::unique_ptr<StagedCopies> StageTitleTexts(const WizardFiles &files, const QString &fileFolder, int screen,
                                              WizardTemplate t)
{
    auto staged = std::make_unique<StagedCopies>();
    if (!QFileInfo(fileFolder).isDir())
        return staged;
    // The source path is captured by value, so the reader does not depend on `files` or the loop
    // still being there.
    for (int area = 1; area <= (hasSecondTitle(t) ? 2 : 1); ++area)
        staged->copies.push_back(std::make_unique<StagedFile>(fileFolder + u'/' + projectTitleName(screen, area),
                                                              [from = files.textFile(area)] { return readWhole(from); }));
    return staged;
}

bool CopyTitleTexts(const WizardFiles &files, const QString &fileFolder, int screen, WizardTemplate t,
                    StagedCopies *staged)
{
    QDir().mkpath(fileFolder);
    bool ok = copyWhole(files.textFile(1), fileFolder + u'/' + projectTitleName(screen, 1), staged);
    if (hasSecondTitle(t))
        ok = copyWhole(files.textFile(2), fileFolder + u'/' + projectTitleName(screen, 2), staged) && ok;
    return ok;
}

} // namespace WizardTitleCopy
