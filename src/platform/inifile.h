#pragma once
// An INI file with the Windows profile functions' habits:
// - the file is GBK text; it is decoded before it is parsed (GBK trail bytes may be "[", "\" or "]");
// - section and key names are compared without regard to case; names and values are trimmed;
//   a value in matching double quotes reads without them;
// - lines without "=" and keys before the first section are ignored; the first of two equal keys wins;
// - CRLF or LF is read, CRLF is written; lines a write does not change keep their bytes;
// - a new key is appended to its section, a new section to the end of the file;
// - values are cut at 2047 bytes; integers accept "0x"; booleans are "1"/"0";
// - every write is on disk when it returns (temporary file renamed over the old one), unless a
//   Batch is open: then the writes reach the disk once, together, when the batch ends;
// - a refused write throws IniWriteError ("Unable to write to %s").
// All members are thread-safe. The parsed file is kept and re-read when the file on disk changes.

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <optional>

class StagedFile;

class IniFile {
public:
    static constexpr int MaxValueBytes = 2047;

    explicit IniFile(QString fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &fileName() const { return m_fileName; }

    // A copy of what this object reads now, held in memory: it never reads the file again and
    // its writes never reach the disk. Readers on other threads (the data-making pass's workers)
    // read it without a look at the disk per value and see one state of the file throughout.
    std::unique_ptr<IniFile> snapshot() const;

    // Each write goes through a temporary file beside the file, named after it plus "." and six
    // letters or digits, renamed over it when complete; a process killed in between leaves that
    // temporary behind. True when fileName is such a temporary of an INI file.
    static bool isTemporaryCopy(const QString &fileName);
    // Removes the temporaries left beside fileName that no write has touched for a minute (a
    // write takes milliseconds, so these belong to no write still going on). Returns how many.
    static int removeStaleTemporaries(const QString &fileName);

    QString readString(const QString &section, const QString &key, const QString &def) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    // The integer conversion of readInteger: decimal with a sign, or hexadecimal after "0x" or
    // "$"; nothing when the text is no integer.
    static std::optional<int> toInteger(const QString &text);
    QDate readDate(const QString &section, const QString &key, const QDate &def) const;
    QTime readTime(const QString &section, const QString &key, const QTime &def) const;
    QDateTime readDateTime(const QString &section, const QString &key, const QDateTime &def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeDate(const QString &section, const QString &key, const QDate &value);
    void writeTime(const QString &section, const QString &key, const QTime &value);
    void writeDateTime(const QString &section, const QString &key, const QDateTime &value);

    // Changes whenever what this object reads may have changed (the file read again, a write
    // through it); never the same for two contents, also across objects. Lets a reader keep
    // what it read while the number stays.
    quint64 revision() const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // Key names of a section, in file order (first of equal keys only).
    QStringList readSection(const QString &section) const;
    // The section's lines as "key=value", in file order.
    QStringList readSectionValues(const QString &section) const;
    // Every section name, in file order.
    QStringList readSections() const;
    void eraseSection(const QString &section);
    // Moves every key of section `from` to section `to`: `to` is erased first, so stale keys
    // never merge; the moved section is written at the end of the file, where a key-by-key move
    // leaves it, and `from` is erased. Used by renumbering.
    void renameSection(const QString &from, const QString &to);

    // The bytes a save writes now: what this object reads, in the file's form.
    QByteArray contents() const;
    // A save made ahead of writes still to come (a StagedFile of this file, written and synced
    // meanwhile): the flush that writes exactly its bytes renames its temporary over the file
    // instead of writing and syncing again; the next flush uses or drops it. dropStagedSave drops
    // it unused, its temporary removed.
    void stageSave(std::unique_ptr<StagedFile> staged);
    void dropStagedSave();

    // Groups many writes into one write to disk. Writes inside a batch are visible to readers of
    // this object at once. end() writes them (and throws IniWriteError when the disk refuses).
    // A batch left by an exception drops its writes, so a failed operation changes nothing on
    // disk; one left normally is written as if end() had been called (errors are swallowed
    // there, so call end() where a failure must be reported). Batches nest.
    class Batch {
    public:
        explicit Batch(IniFile &ini);
        ~Batch();
        void end();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        IniFile *m_ini;
        int m_exceptions;
    };

    // Holds what this object reads through a run of many reads in which no other program writes
    // the file (a send): a read looks at the disk only when the object has nothing loaded, not
    // at every value. Writes through this object reach the disk as always. Holds nest. The
    // object must outlive the hold.
    class Hold {
    public:
        explicit Hold(IniFile *ini);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        IniFile *m_ini;
    };

    struct Data; // parsed content, private to the implementation

private:
    void beginBatch();
    void endBatch(bool keep);
    void loadIfChanged() const;
    void flush();
    template <typename F> void modify(F &&change);

    QString m_fileName;
    mutable QMutex m_mutex;
    std::unique_ptr<Data> m_data;
    int m_batchDepth = 0;
    int m_holdDepth = 0;
    bool m_dirty = false;
    bool m_discard = false;
    bool m_inMemory = false; // a snapshot
    std::unique_ptr<StagedFile> m_staged;
};
