/*
 * Hands out one replaceable launcher through a plain global pointer, which falls back to a
 * built-in one based on Qt's process and desktop services.
 */
#include "platform/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopLauncher : public Launcher {
public:
    bool start(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
    }
    bool open(const QString &fileOrUrl) override
    {
        const QUrl url = QUrl::fromUserInput(fileOrUrl, {}, QUrl::AssumeLocalFile);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
};

DesktopLauncher g_default;
Launcher *g_current = &g_default;

} // namespace

Launcher &Launcher::instance()
{
    return *g_current;
}

Launcher *Launcher::setInstance(Launcher *launcher)
{
    Launcher *previous = g_current;
    g_current = launcher ? launcher : &g_default;
    // The default is reported as nullptr, so passing the result back to setInstance restores what
    // was there before.
    return previous == &g_default ? nullptr : previous;
}
