#pragma once
// One copy of the program per user session: a lock file named after the application title in the
// user's runtime folder. A lock left by a copy that has crashed is stale and does not block.

#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    // folder: where the lock lives; empty means the user's runtime folder.
    explicit SingleInstance(const QString &title, const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when no other running copy holds the lock; the lock is then held until destruction.
    bool tryAcquire();
    const QString &lockFileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
};
