/*
 * Maps conjugated forms and plurals to word ids, one index per database file, shared as read-only
 * objects. A request gets an index only when its stamp equals the caller's; otherwise it gets null
 * and, given a usable path and stamp, a pool worker scans the file unless one is already running.
 * The worker leaves its result in a process-wide map guarded by a mutex, where a later request
 * finds it.
 */
#include "db/inflected_form_index.h"

#include "db/sql_values.h"
#include "db/vocab_word.h"

#include <QJsonValue>
#include <QMutex>
#include <QtConcurrent>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>

namespace {

// An older index stays here while its successor is built; callers holding the replaced one keep it
// alive through their shared pointer.
struct FileIndex {
    std::shared_ptr<const InflectedFormIndex> index;
    bool building = false;
};

QMutex &indexMutex()
{
    static QMutex mutex;
    return mutex;
}

// By file path: each learned language's file has its own.
QHash<QString, FileIndex> &indexes()
{
    static QHash<QString, FileIndex> map;
    return map;
}

void startBuild(const QString &path)
{
    // Called with the mutex held and building set.
    QThreadPool::globalInstance()->start([path] {
        std::shared_ptr<const InflectedFormIndex> built;
        try {
            SQLite::Database db(utf8(path), SQLite::OPEN_READONLY);
            db.exec("PRAGMA busy_timeout=5000");
            built = InflectedFormIndex::build(db);
        } catch (const std::exception &) {
            // A file that cannot be read now is scanned by the look-ups; the next one tries again.
        }
        // Locked only after the scan, so look-ups do not wait for the file to be read.
        const QMutexLocker lock(&indexMutex());
        FileIndex &entry = indexes()[path];
        entry.building = false;
        // After a failed build the previous index stays, and the cleared flag lets a later request
        // start again.
        if (built)
            entry.index = std::move(built);
    });
}

} // namespace

qint64 vocabChangeStamp(SQLite::Database &db)
{
    // A file without the count (not brought to the current schema) has no index that fits it.
    if (!db.tableExists("vocab_stamp"))
        return -1;
    SQLite::Statement st(db, "SELECT n FROM vocab_stamp WHERE id = 1");
    if (!st.executeStep())
        return -1;
    return columnInt(st.getColumn(0)).value_or(-1);
}

QList<qint64> InflectedFormIndex::candidates(const QString &lowered, const QString &typed) const
{
    QList<qint64> out = m_forms.value(lowered);
    const QString folded = lowered.toCaseFolded();
    if (folded != lowered)
        out += m_forms.value(folded);
    out += m_plurals.value(typed);
    // unique drops only neighbouring duplicates, hence the sort: forms 3, 7 and plural 3 join as
    // 3, 7, 3 and end as 3, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::shared_ptr<const InflectedFormIndex> InflectedFormIndex::build(SQLite::Database &db)
{
    auto index = std::make_shared<InflectedFormIndex>();
    // Stamp and rows must come from one snapshot; a write between the two reads would file newer
    // words under an older stamp.
    SQLite::Transaction read(db);
    index->m_stamp = vocabChangeStamp(db);
    SQLite::Statement st(db,
        "SELECT id, plural, conj FROM vocab WHERE (conj IS NOT NULL AND conj != '') OR plural IS NOT NULL ORDER BY id");
    while (st.executeStep()) {
        const qint64 id = st.getColumn(0).getInt64();
        if (const auto plural = columnText(st.getColumn(1)); plural && !plural->isEmpty())
            index->m_plurals[*plural] << id;
        if (const auto conj = columnText(st.getColumn(2))) {
            // Forms that do not parse add no keys, but the word's plural is already filed.
            if (const auto map = parseConjugation(QJsonValue(*conj))) {
                for (const QString &key : conjugationLookupKeys(*map))
                    index->m_forms[key] << id;
            }
        }
    }
    read.commit();
    return index;
}

std::shared_ptr<const InflectedFormIndex> inflectedFormIndexFor(const QString &path, qint64 stamp)
{
    if (path.isEmpty() || stamp < 0)
        return nullptr;
    const QMutexLocker lock(&indexMutex());
    FileIndex &entry = indexes()[path];
    if (entry.index && entry.index->stamp() == stamp)
        return entry.index;
    if (!entry.building) {
        // Set before the mutex is released, so a second request cannot start a parallel build.
        entry.building = true;
        startBuild(path);
    }
    return nullptr;
}

void prepareInflectedFormIndex(const QString &path)
{
    if (path.isEmpty())
        return;
    const QMutexLocker lock(&indexMutex());
    FileIndex &entry = indexes()[path];
    // An index of any stamp is enough here; inflectedFormIndexFor replaces an outdated one when
    // asked.
    if (entry.index || entry.building)
        return;
    entry.building = true;
    startBuild(path);
}
