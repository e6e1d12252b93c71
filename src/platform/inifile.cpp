#include "platform/inifile.h"

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inidates.h"
#include "platform/stagedfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <exception>
#include <list>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Entry {
    QByteArray raw; // the line as read (without its line end); rebuilt when the entry changes
    QString key;    // trimmed key name; empty for a line without "="
    QString lowerKey;
    QString value; // trimmed, quotes removed, cut at the value limit
    bool isKey = false;
};

struct Section {
    QByteArray headerRaw;
    QString name;
    QString lower;
    QList<Entry> entries;
};

// Identity of the file on disk, to notice changes made by others.
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &fileName)
{
    struct stat st {};
    Stamp s;
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        s.exists = true;
        s.size = st.st_size;
        s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.inode = st.st_ino;
    }
    return s;
}

QString cutValue(const QString &value)
{
    // Cheap test first: a value of at most 1023 characters is at most 2046 GBK bytes.
    if (value.size() <= IniFile::MaxValueBytes / 2)
        return value;
    const QByteArray bytes = Gbk::encode(value);
    if (bytes.size() <= IniFile::MaxValueBytes)
        return value;
    return Gbk::decode(Gbk::truncated(bytes, IniFile::MaxValueBytes));
}

Entry parseEntry(QByteArray raw)
{
    Entry e;
    const QString text = Gbk::decode(raw);
    e.raw = std::move(raw);
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return e;
    e.isKey = true;
    e.key = text.left(eq).trimmed();
    e.lowerKey = e.key.toLower();
    QString value = text.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    e.value = cutValue(value);
    return e;
}

Entry makeEntry(const QString &key, const QString &value)
{
    Entry e;
    e.isKey = true;
    e.key = key;
    e.lowerKey = key.toLower();
    QString clean = value;
    // A line break in a value would split the line and corrupt the file.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray bytes = Gbk::truncated(Gbk::encode(clean), IniFile::MaxValueBytes);
    e.value = Gbk::decode(bytes);
    e.raw = Gbk::encode(key) + '=' + bytes;
    return e;
}

} // namespace

struct IniFile::Data {
    using SectionIt = std::list<Section>::iterator;

    QList<Entry> preamble; // lines before the first section: kept, never read
    // A list, so that erasing a section and appending one (what renumbering does thousands of
    // times) touch neither the other sections nor the index.
    std::list<Section> sections;
    QHash<QString, SectionIt> index; // lower-case name -> first section of that name
    QSet<QString> repeated;          // names held by more than one section
    Stamp stamp;
    bool loaded = false;
    quint64 revision = 0;

    Data() = default;
    // The index points into the list: a copy would point into the original.
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;

    // The copy a snapshot holds (its own list, indexed anew).
    void copyFrom(const Data &other)
    {
        preamble = other.preamble;
        sections = other.sections;
        stamp = other.stamp;
        loaded = other.loaded;
        revision = other.revision;
        reindex();
    }

    void reindex()
    {
        index.clear();
        repeated.clear();
        for (auto it = sections.begin(); it != sections.end(); ++it)
            add(it);
    }

    // Enters a section appended behind all others: it is found only while no earlier one of
    // its name is left.
    void add(SectionIt it)
    {
        if (index.contains(it->lower))
            repeated.insert(it->lower);
        else
            index.insert(it->lower, it);
    }

    Section *find(const QString &section)
    {
        const auto it = index.constFind(section.trimmed().toLower());
        return it == index.constEnd() ? nullptr : &**it;
    }

    const Entry *findKey(const QString &section, const QString &key)
    {
        Section *s = find(section);
        if (!s)
            return nullptr;
        const QString lk = key.trimmed().toLower();
        for (const Entry &e : s->entries)
            if (e.isKey && e.lowerKey == lk)
                return &e;
        return nullptr;
    }

    void parse(const QByteArray &bytes)
    {
        preamble.clear();
        sections.clear();
        qsizetype pos = 0;
        QList<Entry> *target = &preamble;
        while (pos < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', pos);
            if (end < 0)
                end = bytes.size();
            QByteArray raw = bytes.mid(pos, end - pos);
            if (raw.endsWith('\r'))
                raw.chop(1);
            pos = end + 1;
            // A section line: "[" name "]" (the name is read from decoded text, since a GBK
            // trail byte can be "]").
            const QByteArray trimmed = raw.trimmed();
            if (trimmed.startsWith('[')) {
                const QString text = Gbk::decode(trimmed);
                qsizetype close = text.indexOf(u']');
                if (close < 0)
                    close = text.size();
                Section s;
                s.headerRaw = raw;
                s.name = text.mid(1, close - 1).trimmed();
                s.lower = s.name.toLower();
                sections.push_back(std::move(s));
                target = &sections.back().entries;
                continue;
            }
            target->append(parseEntry(std::move(raw)));
        }
        reindex();
    }

    QByteArray serialize() const
    {
        // The size is known before the text is built: one allocation, not one per growth step.
        qsizetype size = 0;
        for (const Entry &e : preamble)
            size += e.raw.size() + 2;
        for (const Section &s : sections) {
            size += s.headerRaw.size() + 2;
            for (const Entry &e : s.entries)
                size += e.raw.size() + 2;
        }
        QByteArray out;
        out.reserve(size);
        auto line = [&out](const QByteArray &raw) {
            out += raw;
            out += "\r\n";
        };
        for (const Entry &e : preamble)
            line(e.raw);
        for (const Section &s : sections) {
            line(s.headerRaw);
            for (const Entry &e : s.entries)
                line(e.raw);
        }
        return out;
    }

    Section &ensureSection(const QString &section)
    {
        if (Section *s = find(section))
            return *s;
        Section s;
        s.name = section.trimmed();
        s.lower = s.name.toLower();
        s.headerRaw = '[' + Gbk::encode(s.name) + ']';
        sections.push_back(std::move(s));
        add(std::prev(sections.end()));
        return sections.back();
    }

    void setValue(const QString &section, const QString &key, const QString &value)
    {
        Section &s = ensureSection(section);
        const QString k = key.trimmed();
        const QString lk = k.toLower();
        qsizetype lastKey = -1;
        for (qsizetype i = 0; i < s.entries.size(); ++i) {
            Entry &e = s.entries[i];
            if (!e.isKey)
                continue;
            if (e.lowerKey == lk) {
                e = makeEntry(k, value);
                return;
            }
            lastKey = i;
        }
        // New key: after the section's last key line, so blank lines before the next section stay.
        s.entries.insert(lastKey + 1, makeEntry(k, value));
    }

    bool erase(const QString &section)
    {
        const QString lower = section.trimmed().toLower();
        const auto it = index.constFind(lower);
        if (it == index.constEnd())
            return false;
        const SectionIt next = sections.erase(*it);
        index.erase(it);
        // A later section of the same name now comes first.
        if (repeated.contains(lower)) {
            const auto later = std::find_if(next, sections.end(), [&](const Section &s) { return s.lower == lower; });
            if (later != sections.end())
                index.insert(lower, later);
            else
                repeated.remove(lower);
        }
        return true;
    }
};

namespace {

// The name QSaveFile gives the temporary of "x.ini": "x.ini." and six letters or digits.
bool isTemporaryName(const QString &name, const QString &ofName)
{
    if (name.size() != ofName.size() + 7 || !name.startsWith(ofName) || name.at(ofName.size()) != u'.')
        return false;
    for (qsizetype i = ofName.size() + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

} // namespace

bool IniFile::isTemporaryCopy(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (name.size() <= 7)
        return false;
    const QString base = name.left(name.size() - 7);
    return base.endsWith(u".ini"_s, Qt::CaseInsensitive) && isTemporaryName(name, base);
}

int IniFile::removeStaleTemporaries(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QDir folder = file.absoluteDir();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    int removed = 0;
    for (const QFileInfo &info : folder.entryInfoList({file.fileName() + u".??????"_s}, QDir::Files | QDir::Hidden))
        if (isTemporaryName(info.fileName(), file.fileName()) && info.lastModified().toUTC() < before &&
            QFile::remove(info.absoluteFilePath()))
            ++removed;
    return removed;
}

namespace {

// One count for every IniFile, so two objects never hand out the same number.
quint64 nextRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)), m_data(std::make_unique<Data>()) {}

IniFile::~IniFile() = default;

std::unique_ptr<IniFile> IniFile::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    auto copy = std::make_unique<IniFile>(m_fileName);
    copy->m_data->copyFrom(*m_data);
    copy->m_inMemory = true;
    return copy;
}

void IniFile::loadIfChanged() const
{
    if (m_inMemory)
        return;
    // Inside a batch or a hold the object's own content is the newest; otherwise follow the disk.
    if ((m_batchDepth > 0 || m_holdDepth > 0) && m_data->loaded)
        return;
    const Stamp now = stampOf(m_fileName);
    if (m_data->loaded && now == m_data->stamp)
        return;
    QByteArray bytes;
    if (now.exists) {
        QFile f(m_fileName);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    m_data->parse(bytes);
    m_data->stamp = now;
    m_data->loaded = true;
    m_data->revision = nextRevision();
}

quint64 IniFile::revision() const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    return m_data->revision;
}

void IniFile::flush()
{
    if (m_inMemory) {
        m_dirty = false;
        return;
    }
    const QFileInfo info(m_fileName);
    // A file without its write bit is read-only, also for root (as the read-only attribute is).
    bool ok = !(info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)));
    // A save staged for this flush is used when it holds what is written now, else dropped.
    const std::unique_ptr<StagedFile> staged = std::move(m_staged);
    if (ok) {
        const QByteArray bytes = m_data->serialize();
        if (!staged || staged->bytes() != bytes || !staged->commit()) {
            QSaveFile f(m_fileName);
            f.setDirectWriteFallback(false);
            ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
        }
    }
    if (!ok) {
        // What is on disk holds: forget the change that did not reach it.
        m_data->loaded = false;
        m_dirty = false;
        throw IniWriteError(m_fileName);
    }
    m_data->stamp = stampOf(m_fileName);
    m_dirty = false;
}

QByteArray IniFile::contents() const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    return m_data->serialize();
}

void IniFile::stageSave(std::unique_ptr<StagedFile> staged)
{
    QMutexLocker lock(&m_mutex);
    if (!m_inMemory)
        m_staged = std::move(staged);
}

void IniFile::dropStagedSave()
{
    std::unique_ptr<StagedFile> staged;
    QMutexLocker lock(&m_mutex);
    staged = std::move(m_staged);
}

template <typename F> void IniFile::modify(F &&change)
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    if (!change())
        return;
    m_data->revision = nextRevision();
    m_dirty = true;
    if (m_batchDepth == 0)
        flush();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    const Entry *e = m_data->findKey(section, key);
    return e ? e->value : def;
}

std::optional<int> IniFile::toInteger(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value;
    if (t.startsWith(u"0x"_s, Qt::CaseInsensitive))
        value = int(t.mid(2).toUInt(&ok, 16));
    else if (t.startsWith(u'$'))
        value = int(t.mid(1).toUInt(&ok, 16));
    else
        value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    return toInteger(readString(section, key, QString())).value_or(def);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString &section, const QString &key, const QDate &def) const
{
    return IniDates::parseDate(readString(section, key, QString())).value_or(def);
}

QTime IniFile::readTime(const QString &section, const QString &key, const QTime &def) const
{
    return IniDates::parseTime(readString(section, key, QString())).value_or(def);
}

QDateTime IniFile::readDateTime(const QString &section, const QString &key, const QDateTime &def) const
{
    return IniDates::parseDateTime(readString(section, key, QString())).value_or(def);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    modify([&] {
        m_data->setValue(section, key, value);
        return true;
    });
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? u"1"_s : u"0"_s);
}

void IniFile::writeDate(const QString &section, const QString &key, const QDate &value)
{
    writeString(section, key, IniDates::formatDate(value));
}

void IniFile::writeTime(const QString &section, const QString &key, const QTime &value)
{
    writeString(section, key, IniDates::formatTime(value));
}

void IniFile::writeDateTime(const QString &section, const QString &key, const QDateTime &value)
{
    writeString(section, key, IniDates::formatDateTime(value));
}

bool IniFile::sectionExists(const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    return m_data->find(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    return m_data->findKey(section, key) != nullptr;
}

QStringList IniFile::readSection(const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    QStringList keys;
    if (const Section *s = m_data->find(section)) {
        QStringList seen;
        for (const Entry &e : s->entries) {
            if (!e.isKey || seen.contains(e.lowerKey))
                continue;
            seen.append(e.lowerKey);
            keys.append(e.key);
        }
    }
    return keys;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    QStringList lines;
    if (const Section *s = m_data->find(section))
        for (const Entry &e : s->entries)
            if (e.isKey)
                lines.append(e.key + u'=' + e.value);
    return lines;
}

QStringList IniFile::readSections() const
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    QStringList names;
    for (const Section &s : m_data->sections)
        names.append(s.name);
    return names;
}

void IniFile::eraseSection(const QString &section)
{
    modify([&] { return m_data->erase(section); });
}

void IniFile::renameSection(const QString &from, const QString &to)
{
    modify([&] {
        if (from.trimmed().compare(to.trimmed(), Qt::CaseInsensitive) == 0)
            return false;
        bool changed = m_data->erase(to);
        Section *source = m_data->find(from);
        if (!source)
            return changed;
        // Written under the new name at the end of the file, then the old section is erased,
        // as a key-by-key move would leave it.
        Section moved;
        moved.name = to.trimmed();
        moved.lower = moved.name.toLower();
        moved.headerRaw = '[' + Gbk::encode(moved.name) + ']';
        for (const Entry &e : source->entries)
            if (e.isKey)
                moved.entries.append(e);
        m_data->erase(from);
        m_data->sections.push_back(std::move(moved));
        // The moved section is the first of its name unless an older one of that name is left.
        m_data->add(std::prev(m_data->sections.end()));
        return true;
    });
}

void IniFile::beginBatch()
{
    QMutexLocker lock(&m_mutex);
    loadIfChanged();
    ++m_batchDepth;
}

void IniFile::endBatch(bool keep)
{
    QMutexLocker lock(&m_mutex);
    if (!keep)
        m_discard = true;
    if (--m_batchDepth > 0)
        return;
    const bool discard = m_discard;
    m_discard = false;
    if (discard) {
        m_data->loaded = false;
        m_dirty = false;
        return;
    }
    if (m_dirty)
        flush();
}

IniFile::Batch::Batch(IniFile &ini) : m_ini(&ini), m_exceptions(std::uncaught_exceptions())
{
    ini.beginBatch();
}

IniFile::Hold::Hold(IniFile *ini) : m_ini(ini)
{
    if (!m_ini)
        return;
    QMutexLocker lock(&m_ini->m_mutex);
    m_ini->loadIfChanged();
    ++m_ini->m_holdDepth;
}

IniFile::Hold::~Hold()
{
    if (!m_ini)
        return;
    QMutexLocker lock(&m_ini->m_mutex);
    --m_ini->m_holdDepth;
}

void IniFile::Batch::end()
{
    IniFile *ini = m_ini;
    m_ini = nullptr;
    if (ini)
        ini->endBatch(true);
}

IniFile::Batch::~Batch()
{
    if (!m_ini)
        return;
    const bool unwinding = std::uncaught_exceptions() > m_exceptions;
    try {
        m_ini->endBatch(!unwinding);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}
