#pragma once

#include "db/content_repository.h"
#include "db/local_db.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QSet>
#include <SQLiteCpp/SQLiteCpp.h>
#include <exception>

namespace dbtest {

// QCoro::waitFor never returns when the task throws, so tests that expect an error wait for a
// wrapper that catches it.
template <typename T>
QCoro::Task<void> catching(QCoro::Task<T> task, std::exception_ptr &error, std::optional<T> &result)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<void> catching(QCoro::Task<void> task, std::exception_ptr &error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}

// The error the task ended with, or none.
inline std::exception_ptr errorOf(QCoro::Task<void> task)
{
    std::exception_ptr error;
    QCoro::waitFor(catching(std::move(task), error));
    return error;
}

inline QString messageOf(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// A temporary support folder with the main connection open on one language's file; the
// process-wide services are dropped again at the end so the next test starts clean.
class OpenDb {
public:
    explicit OpenDb(const QString &lang = QStringLiteral("de"))
    {
        ContentRepository::resetInstance();
        LocalDb::resetInstance();
        QCoro::waitFor(LocalDb::instance().open(lang));
    }
    ~OpenDb()
    {
        ContentRepository::resetInstance();
        LocalDb::resetInstance();
    }
    SQLite::Database &db() { return LocalDb::instance().db(); }
    QString folder() const { return LocalDb::instance().folder(); }
    qvtest::TempSupportDir dir;
};

inline QSet<QString> columnsOf(SQLite::Database &db, const char *table)
{
    QSet<QString> out;
    SQLite::Statement st(db, std::string("PRAGMA table_info(") + table + ")");
    while (st.executeStep())
        out.insert(QString::fromUtf8(st.getColumn(1).getText()));
    return out;
}

inline QSet<QString> schemaNames(SQLite::Database &db, const char *type)
{
    QSet<QString> out;
    SQLite::Statement st(db, "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%'");
    st.bind(1, type);
    while (st.executeStep())
        out.insert(QString::fromUtf8(st.getColumn(0).getText()));
    return out;
}

inline qint64 count(SQLite::Database &db, const std::string &sql)
{
    return db.execAndGet(sql).getInt64();
}

inline QString text(SQLite::Database &db, const std::string &sql)
{
    SQLite::Statement st(db, sql);
    if (!st.executeStep() || st.getColumn(0).isNull())
        return QStringLiteral("<null>");
    return QString::fromUtf8(st.getColumn(0).getText());
}

} // namespace dbtest
