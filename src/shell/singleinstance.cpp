#include "shell/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

SingleInstance::SingleInstance(const QString &title, const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_fileName = QDir(dir).filePath(title + u".lock"_s);
    m_lock = std::make_unique<QLockFile>(m_fileName);
    // The lock is held for the whole run: it must never turn stale by age, only when the
    // process that holds it is gone.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_lock->isLocked())
        return true;
    return m_lock->tryLock(0);
}
