#pragma once
// A safe save made ahead: a file's next content written to a temporary beside it and synced to
// the disk on a thread of its own while the caller goes on, then renamed over the file once the
// caller keeps it. The temporary is named as a save's own (the file's name, "." and six letters
// or digits), so one that a killed process left behind is what the stale-temporary cleanup
// removes. A staged file not kept leaves nothing behind.

#include <QByteArray>
#include <QString>
#include <functional>
#include <future>
#include <optional>

class StagedFile {
public:
    // `make` gives the content on the writing thread (nothing: no temporary is made). It must
    // touch nothing the caller's thread uses meanwhile.
    StagedFile(QString fileName, std::function<std::optional<QByteArray>()> make);
    // Waits for the writer; removes the temporary unless it was committed.
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    const QString &fileName() const { return m_fileName; }
    // Waits for the writer: the content, when it is in the temporary whole and synced.
    const std::optional<QByteArray> &bytes();
    // Waits for the writer and renames the temporary over the file. True when the file now holds
    // bytes(); false leaves the file as it was.
    bool commit();

private:
    struct Written {
        std::optional<QByteArray> bytes;
        QString temporary; // empty: none was left
    };
    const Written &written();

    QString m_fileName;
    std::future<Written> m_writer;
    std::optional<Written> m_written;
    bool m_committed = false;
};
