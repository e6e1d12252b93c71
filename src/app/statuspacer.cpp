#include "app/statuspacer.h"

#include "app/tmainform.h"

#include <utility>

StatusPacer::StatusPacer(Show show) : m_show(std::move(show))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StatusPacer::flush);
}

void StatusPacer::set(int panel, const QString &text)
{
    m_held.insert(panel, text);
    if (!m_pacing) {
        flush();
        return;
    }
    // Shown at the next frame: a frame after the last showing, or one from now.
    if (m_timer.isActive())
        return;
    const qint64 since = m_shown.isValid() ? m_shown.elapsed() : 0;
    m_timer.start(int(since >= 0 && since < frameMs ? frameMs - since : frameMs));
}

void StatusPacer::setPacing(bool on)
{
    m_pacing = on;
    if (!on)
        flush();
}

void StatusPacer::flush()
{
    m_timer.stop();
    if (m_held.isEmpty())
        return;
    // Taken first: showing a text may run code that sets another.
    const QMap<int, QString> held = std::exchange(m_held, {});
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        m_show(it.key(), it.value());
    m_shown.start();
}

StatusPacer &StatusPacer::main()
{
    static StatusPacer pacer([](int panel, const QString &text) {
        if (MainForm)
            MainForm->setStatusText(panel, text);
    });
    return pacer;
}
