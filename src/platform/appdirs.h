#pragma once
// The folders the program works in:
// - program(): the staged program folder ("beside the main program") with the shipped files;
// - writable(): where writable files live (path.ini, Config.ini, the user's Scan.ini, the default
//   "Project"): the program folder when it is writable, else the user's data folder, which is
//   seeded from the shipped files on first use;
// - scratch(): a folder of our own for scratch bitmaps (in place of a fixed "C:\tarvik\").

#include <QString>
#include <QStringList>

class AppDirs {
public:
    // userDataDir and scratchDir default to the platform's locations when empty.
    explicit AppDirs(QString programDir, QString userDataDir = {}, QString scratchDir = {});

    const QString &program() const { return m_program; }
    const QString &writable() const { return m_writable; }
    const QString &scratch() const { return m_scratch; }
    bool programIsWritable() const { return m_writable == m_program; }

    // program() or writable() joined with a relative path ("Language/Chinese.ini").
    QString programFile(const QString &relative) const;
    QString writableFile(const QString &relative) const;

    // Files seeded from the program folder into a separate writable folder when missing.
    static const QStringList &seededFiles();

    // The instance of this run, set up by main() (and by tests).
    static const AppDirs &current();
    static void setCurrent(const AppDirs &dirs);

private:
    QString m_program;
    QString m_writable;
    QString m_scratch;
};
