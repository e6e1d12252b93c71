#include "senddata/makedatapass.h"

#include "areas/clock/cartoonclip.h"

#include "areas/text/textpagerenderer.h"
#include "areas/text/titlerenderer.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/scratchfiles.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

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

// The pictures in an area folder before its renderer runs; when it has run (or failed), those it
// did not write again are removed. Each is first made one byte shorter (no block of it is freed):
// one written again has its own length or another modification time, never both of the marked
// picture's (a bitmap's length is 2 more than a multiple of 4).
class LeftPictures {
public:
    explicit LeftPictures(const QString &folder) : m_folder(folder)
    {
        for (const QString &name : m_folder.entryList({u"*.bmp"_s}, QDir::Files)) {
            const Stamp found = stampOf(name);
            if (found.size > 0)
                QFile::resize(m_folder.filePath(name), found.size - 1);
            m_before.insert(name, stampOf(name));
        }
    }
    ~LeftPictures()
    {
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
            if (stampOf(it.key()) == *it)
                m_folder.remove(it.key());
    }
    LeftPictures(const LeftPictures &) = delete;
    LeftPictures &operator=(const LeftPictures &) = delete;

private:
    struct Stamp {
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stampOf(const QString &name) const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(m_folder.filePath(name)).constData(), &st) != 0)
            return {};
        return {quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    }

    QDir m_folder;
    QHash<QString, Stamp> m_before;
};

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
        screen = s;
        program = 0;
        const int programs = programCount(project, s);
        const QString screenDir = projectFolder + ImageFolder + u"/Screen"_s + QString::number(s);
        makeFolder(screenDir, u"Screen"_s);
        for (int p = 1; p <= programs; ++p) {
            program = p;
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
                    // The pictures left there go when the renderer has not written them again
                    // (frames written again are written over in place, which is much cheaper
                    // than removing them first).
                    const LeftPictures left(areaDir);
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
