// Feeds arbitrary bytes to the table file reader; a file it accepts must write back byte for
// byte and draw without reading outside its arrays (the sanitizers catch a read outside), its
// first page being one area-sized bitmap.
#include "areas/text/tablefile.h"
#include "areas/text/tablerenderer.h"
#include "platform/inifile.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

// Font matching keeps caches in the system libraries that are never freed; they are no leak of
// the table code.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Drawing text needs the GUI application; the offscreen platform needs no display.
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(*argc, *argv);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TableFile table;
    if (table.read(bytes) != TableFile::Status::Ok)
        return 0;
    if (table.write() != bytes)
        std::abort();

    static QTemporaryDir dir;
    static IniFile project(dir.filePath(u"Project.ini"_s));
    static const bool areaWritten = [] {
        project.writeInteger(u"Scr1j1t1"_s, u"with"_s, 96);
        project.writeInteger(u"Scr1j1t1"_s, u"heigth"_s, 48);
        return true;
    }();
    (void)areaWritten;
    const RenderContext ctx{project, dir.path(), nullptr};
    QImage areaImage;
    const TableDrawResult drawn = drawTable(ctx, table, QString(), u"Scr1j1t1"_s, false, 1, &areaImage);
    if (drawn.status != TableFile::Status::Ok || drawn.pages != 1 || areaImage.size() != QSize(96, 48))
        std::abort();
    return 0;
}
