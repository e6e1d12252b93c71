#pragma once
// Test folders under the system's temporary directory, removed when the test ends.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDir {
public:
    TempDir();
    const QString &path() const { return m_root; }
    // path() + "/" + relative
    QString file(const QString &relative) const;
    // Writes bytes to a file below the folder (parents created); returns its path.
    QString write(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// Reads a whole file (empty when it cannot be read).
QByteArray readBytes(const QString &path);
