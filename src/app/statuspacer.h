#pragma once
// The status bar's texts while a screen is sent. The send changes them at every request, up to
// hundreds of times a second over a fast link, and each change would lay out and paint the status
// bar between a reply and the next request. While pacing they are shown at most once a display
// frame, each panel's latest text; everything held is shown at once when pacing ends.

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class StatusPacer : public QObject {
public:
    using Show = std::function<void(int panel, const QString &text)>;

    explicit StatusPacer(Show show);

    void set(int panel, const QString &text);
    // On while a screen is sent; off shows what is held.
    void setPacing(bool on);
    bool pacing() const { return m_pacing; }
    // Shows every panel's held text now.
    void flush();

    // The display frame (tests make it long).
    int frameMs = 16;

    // The main window's status bar.
    static StatusPacer &main();

private:
    Show m_show;
    QTimer m_timer;
    QMap<int, QString> m_held;
    QElapsedTimer m_shown; // since the last showing
    bool m_pacing = false;
};
