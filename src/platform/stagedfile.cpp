/*
 * Runs the whole preparation in one task started by the constructor, which hands back a Written
 * through a future. bytes(), commit() and the destructor all reach that result through written(),
 * so whichever comes first waits for the task. A failure at any step yields an empty Written,
 * which makes commit() return false and leaves the destructor nothing to remove.
 */
#include "platform/stagedfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new name beside the file, as QSaveFile makes its temporary's: "." and six letters or digits.
QByteArray temporaryName(const QByteArray &file)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = file + '.';
    // sizeof counts the closing NUL, so 63 - 1 = 62 and bounded() picks an index from 0 to 61.
    for (int i = 0; i < 6; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return name;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // One write may take only part: of 10 bytes with 4 taken, p moves on by 4 and 6 are left.
    // Empty content succeeds without a write.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

StagedFile::StagedFile(QString fileName, std::function<std::optional<QByteArray>()> make)
    : m_fileName(std::move(fileName))
{
    // The task captures its own copy of the name and not this, so it shares no member with the
    // caller's thread.
    m_writer = std::async(std::launch::async, [file = QFile::encodeName(m_fileName), make = std::move(make)] {
        Written out;
        // A link is saved through to its target by a save; this one does not follow it.
        struct stat existing {};
        const bool exists = ::lstat(file.constData(), &existing) == 0;
        if (exists && !S_ISREG(existing.st_mode))
            return out;
        std::optional<QByteArray> bytes;
        // An exception let through would come out of get(), possibly inside the destructor, where
        // it would end the program.
        try {
            bytes = make();
        } catch (...) {
            return out;
        }
        if (!bytes)
            return out;
        QByteArray temporary;
        int fd = -1;
        // O_EXCL refuses a name already taken, and only that error is worth another name.
        for (int tries = 0; fd < 0 && tries < 100; ++tries) {
            temporary = temporaryName(file);
            // As a save: private until it takes the file's own permissions; a new file's are the
            // usual ones less the umask.
            fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
            if (fd < 0 && errno != EEXIST)
                return out;
        }
        if (fd < 0)
            return out;
        bool ok = writeAll(fd, *bytes) && (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) &&
                  ::fdatasync(fd) == 0;
        // close() stands first so that it runs even when an earlier step failed.
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(temporary.constData());
            return out;
        }
        out.bytes = std::move(bytes);
        out.temporary = QFile::decodeName(temporary);
        return out;
    });
}

StagedFile::~StagedFile()
{
    const Written &w = written();
    if (!m_committed && !w.temporary.isEmpty())
        ::unlink(QFile::encodeName(w.temporary).constData());
}

const StagedFile::Written &StagedFile::written()
{
    // A future gives its result only once, so it is kept here for later calls.
    if (!m_written)
        m_written = m_writer.get();
    return *m_written;
}

const std::optional<QByteArray> &StagedFile::bytes()
{
    return written().bytes;
}

bool StagedFile::commit()
{
    const Written &w = written();
    // A repeated call after success returns true without a second rename; after a failed rename it
    // tries again.
    if (m_committed || w.temporary.isEmpty())
        return m_committed;
    m_committed =
        ::rename(QFile::encodeName(w.temporary).constData(), QFile::encodeName(m_fileName).constData()) == 0;
    return m_committed;
}
