#pragma once
// Starting other programs and opening files or web pages with the desktop's handler (the help
// file, the product page, the firmware upgrade program, a downloaded installer). Tests replace it
// with a recorder.

#include <QString>
#include <QStringList>

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` detached with `arguments`; false when it could not start.
    virtual bool start(const QString &program, const QStringList &arguments = {}) = 0;
    // Opens a file or URL with the desktop's handler; false when nothing took it.
    virtual bool open(const QString &fileOrUrl) = 0;

    static Launcher &instance();
    // Replaces the launcher (tests); nullptr restores the default. Returns the previous one.
    static Launcher *setInstance(Launcher *launcher);
};
