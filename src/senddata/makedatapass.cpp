#include "senddata/makedatapass.h"

#include "areas/clock/cartoonclip.h"

#include "areas/text/textpagerenderer.h"
#include "areas/text/titlerenderer.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/scratchfiles.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

void makeFolder(const QString &path, const QString &level)
{
    if (QDir(path).exists())
        return;
    if (!QDir().mkpath(path))
        throw CreateDirError(level);
}

} // namespace

QHash<int, MakeDataPass::Renderer> MakeDataPass::standardRenderers(IniFile &project, const QString &projectFolder)
{
    QHash<int, Renderer> table;
    table.insert(2, [&project, projectFolder](const QString &prefix, const QString &section) {
        return RenderTextAreaPages(RenderContext{project, projectFolder}, prefix, section);
    });
    table.insert(5, [&project, projectFolder](const QString &prefix, const QString &section) {
        return RenderTitleArea(RenderContext{project, projectFolder}, prefix, section);
    });
    // An animation's frames; a clip that gives none leaves no files, which is no failure.
    table.insert(11, [&project](const QString &prefix, const QString &section) {
        Cartoon::RenderCartoonFrames(project, prefix, section);
        return true;
    });
    return table;
}

bool MakeDataPass::run(const IniFile &project, const QString &projectFolder, int position, int maximum)
{
    // The frames are made again before every send: written without a sync each.
    const ScratchFiles scratch;
    const auto step = [&](int n) {
        position += n;
        if (progress)
            progress(position, maximum);
        return !keepGoing || keepGoing();
    };
    if (!step(1))
        return false;
    const int screens = screenCount(project);
    for (int s = 1; s <= screens; ++s) {
        const int programs = programCount(project, s);
        const QString screenDir = projectFolder + ImageFolder + u"/Screen"_s + QString::number(s);
        makeFolder(screenDir, u"Screen"_s);
        for (int p = 1; p <= programs; ++p) {
            const QString actDir = screenDir + u"/Act"_s + QString::number(p);
            makeFolder(actDir, u"Act"_s);
            const int areas = areaCount(project, s, p);
            maximum += areas * 10;
            for (int a = 1; a <= areas; ++a) {
                if (!step(5))
                    return false;
                const int type = project.readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0);
                if (rendersType(type)) {
                    const QString areaDir = actDir + u"/Area"_s + QString::number(a);
                    makeFolder(areaDir, u"Area"_s);
                    QDir folder(areaDir);
                    for (const QString &old : folder.entryList({u"*.bmp"_s}, QDir::Files))
                        folder.remove(old);
                    const auto renderer = renderers.constFind(type);
                    if (renderer != renderers.constEnd() && !(*renderer)(areaDir + u'/', AreaSection(s, p, a)))
                        throw UserError(u"Unable to write to "_s + QDir::toNativeSeparators(areaDir));
                }
                if (!step(5))
                    return false;
            }
        }
    }
    if (progress)
        progress(maximum, maximum);
    return true;
}
