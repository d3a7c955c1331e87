/*
 * Reads when a cache entry was last updated and gives it as local time to the minute, or nullopt
 * when the entry is missing, its text is no ISO date or the read throws.
 */
#include "db/local_db.h"

#include <QDateTime>

std::optional<QString> cacheTimestampText(const QString &key)
{
    try {
        const QList<QVariantMap> rows
            = LocalDb::instance().select(QStringLiteral("SELECT updated_at FROM cache WHERE key = ?"), { key });
        if (rows.isEmpty())
            return std::nullopt;
        const QString text = rows.first().value(QStringLiteral("updated_at")).toString();
        QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!at.isValid())
            at = QDateTime::fromString(text, Qt::ISODate);
        if (!at.isValid())
            return std::nullopt;
        // In a zone two hours ahead of UTC, 2024-05-01T22:30:00Z becomes "2024-05-02 00:30".
        return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}
