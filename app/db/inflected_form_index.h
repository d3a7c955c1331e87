#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace SQLite {
class Database;
} // namespace SQLite

// The vocabulary words of one database file by the words their forms are looked up with (the
// keys of conjugationLookupKeys) and by their plural as stored. A tapped word then reads only the
// few words that can hold it instead of every verb's forms. Built on a worker from the file's own
// connection; it belongs to the vocabulary as it was at its stamp (vocabChangeStamp).
class InflectedFormIndex {
public:
    // The ids (ascending) of the words with a form compared with the lower-cased word, or with the
    // plural typed exactly so.
    QList<qint64> candidates(const QString &lowered, const QString &typed) const;
    qint64 stamp() const { return m_stamp; }

    // Reads the stamp and every word with forms or a plural in one read transaction.
    static std::shared_ptr<const InflectedFormIndex> build(SQLite::Database &db);

private:
    qint64 m_stamp = 0;
    QHash<QString, QList<qint64>> m_forms;
    QHash<QString, QList<qint64>> m_plurals;
};

// The count of writes to the vocab table of this connection's file (kept by triggers); -1 for a
// file without it.
qint64 vocabChangeStamp(SQLite::Database &db);

// The index of the file at path when one of the vocabulary at stamp is ready. Otherwise none, and
// a build of the file's current vocabulary starts on a worker (one at a time per file).
std::shared_ptr<const InflectedFormIndex> inflectedFormIndexFor(const QString &path, qint64 stamp);
// Starts a build for the file when none is ready or running (after the file is opened).
void prepareInflectedFormIndex(const QString &path);
