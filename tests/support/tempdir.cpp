/*
 * Builds paths and files below a temporary folder, and reads whole files back.
 */
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// m_root is initialised from m_dir, so m_dir must stay declared first.
TempDir::TempDir() : m_dir(QDir::tempPath() + u"/quorvaline-test-XXXXXX"_s), m_root(m_dir.path()) {}

QString TempDir::file(const QString &relative) const
{
    return m_root + u'/' + relative;
}

QString TempDir::write(const QString &relative, const QByteArray &bytes) const
{
    const QString p = file(relative);
    // Opening for writing creates no folders, so the parents must exist first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return p;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
