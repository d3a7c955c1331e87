#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace SQLite {
class Database;
} // namespace SQLite

// The schema version every file is brought to.
inline constexpr int kOfflineDbSchemaVersion = 13;

// Learned-language codes that have a database file of their own.
QStringList learnedLanguageCodes();

// "offline.db" for German, "offline_<code>.db" for the other learned languages.
QString offlineDbFileName(const QString &languageCode);

// Opens (creating when absent) a database file read-write with extended result codes, sets the
// journal, sync, foreign-key and busy-time-out pragmas and migrates it to the current schema.
// Every connection to a language file is made here. Throws on failure.
std::unique_ptr<SQLite::Database> openOfflineDb(const QString &path);

// The process-wide holder of the main connection: the database file of the current learned
// language, under <support>/quorivelta. The main connection is used on the UI thread only, one
// short prepared statement at a time; pack imports open their own connection on a worker.
class LocalDb {
public:
    static LocalDb &instance();
    // Closes and drops the process-wide holder (tests, between temporary support folders).
    static void resetInstance();

    LocalDb();
    ~LocalDb();
    LocalDb(const LocalDb &) = delete;
    LocalDb &operator=(const LocalDb &) = delete;

    // Opens the file of that language as the main connection. The file is opened and migrated on
    // a worker thread; the connection is installed on the caller's thread. Throws on failure.
    QCoro::Task<void> open(QString languageCode);
    // Makes the file of that language the main connection. The current connection stays in use
    // until the new one is ready, and stays when opening the new one fails (the error is thrown).
    QCoro::Task<void> switchLanguage(QString languageCode);

    bool isOpen() const { return bool(m_db); }
    // The main connection; throws when no file is open.
    SQLite::Database &db();
    QString folder() const;
    QString filePath() const { return m_filePath; }
    QString lang() const { return m_lang; }

    // Brings a file at an older version to the current schema (called by openOfflineDb).
    static void migrate(SQLite::Database &db, int storedVersion);
    // Adds each column definition to the table; a failure (the column exists) is ignored.
    static void addColumns(SQLite::Database &db, const char *table, const QStringList &definitions);

    // Runs one statement with positional "?" parameters bound to the values.
    void execute(const QString &sql, const QVariantList &params = {});
    // Runs a query; each row as a map from column name to value.
    QList<QVariantMap> select(const QString &sql, const QVariantList &params = {});

    // The key/value texts of the meta table. A value of none deletes the key.
    std::optional<QString> getMeta(const QString &key);
    void setMeta(const QString &key, const std::optional<QString> &value);

    // Cached answers of server actions, as JSON text, with the time of the last write.
    std::optional<QString> cacheGet(const QString &key);
    void cachePut(const QString &key, const QString &json);

    // Empties the user tables and deletes the user meta keys of the open file.
    void wipeUserTables();
    // A different user signed in: wipes the user tables and user meta keys of the open file and of
    // every other learned language's file that exists. Runs to completion before it returns, so no
    // queued answer of the previous user can be sent in between. Files that do not exist are not
    // created. Every file is tried; when any of them could not be wiped the error is thrown after.
    void wipeUserData();

    // Deletes the cache rows of these keys in the open file and in every other learned language's
    // file that exists (a sign-out: the rows were the signed-in user's). Files that do not exist
    // are not created; a file that cannot be opened is skipped.
    void removeCacheKeysEverywhere(const QStringList &keys);

    // Installs an already opened connection (tests and tools that open files themselves).
    void adopt(std::unique_ptr<SQLite::Database> db, const QString &languageCode, const QString &filePath);
    void close();

private:
    // Runs work on each other learned language's file that exists on the device (the open one is
    // the caller's own business); a failure of one file goes to failed and the rest still run.
    void forOtherLanguageFiles(const std::function<void(SQLite::Database &)> &work,
        const std::function<void(const QString &code, const char *why)> &failed);

    std::unique_ptr<SQLite::Database> m_db;
    QString m_folder;
    QString m_filePath;
    QString m_lang = QStringLiteral("de");
    quint64 m_openSeq = 0;
};

// The meta table of the open file (LocalDb::instance()).
std::optional<QString> getMeta(const QString &key);
void setMeta(const QString &key, const std::optional<QString> &value);

// The cache table of the open file; errors reach the caller.
std::optional<QString> readApiCache(const QString &key);
void writeApiCache(const QString &key, const QJsonValue &value);
// The same for callers that only want a value or nothing: any failure gives none / is ignored.
std::optional<QJsonValue> dbCacheGet(const QString &key);
void dbCachePut(const QString &key, const QJsonValue &value);
// When the cache row of the key was written, in local time as yyyy-MM-dd HH:mm; none when there
// is no row or it cannot be read.
std::optional<QString> cacheTimestampText(const QString &key);

// For a bulk writer of questions and words that runs with the triggers off (the pack import, on
// a connection of its own, inside its transaction): the kept question counts and round keys and
// the words' change count are then brought up to date by the calls below instead.
// True when the file's triggers are exactly this schema's, whose work on questions and words
// these calls stand in for; a file with any other trigger keeps the triggers on.
bool contentTriggersAreKnown(SQLite::Database &db);
// Recomputes the kept counts and round keys of one level's questions (none: the questions
// without a level) from the questions, mastered and mistakes tables.
void recountQuestionLevel(SQLite::Database &db, const std::optional<std::string> &level);
// Counts that many writes to the words.
void bumpVocabStamp(SQLite::Database &db, qint64 writes);
// Recomputes every level's kept word counts from the words and their progress.
void recountVocabLevels(SQLite::Database &db);
