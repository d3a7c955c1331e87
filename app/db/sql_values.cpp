/*
 * Carries values between Qt and SQLite. bindValue picks the bind call from the QVariant's type;
 * columnValue and rowMap keep the type the row holds, while columnInt, columnReal and columnText
 * convert to the type asked for. Reals, and texts that are not plain integers, reach qint64
 * through truncated, which refuses what does not fit.
 */
#include "db/sql_values.h"

#include "core/clock.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <sqlite3.h>

namespace {

std::optional<qint64> truncated(double d)
{
    if (!std::isfinite(d) || d >= 9223372036854775807.0 || d < -9223372036854775808.0)
        return std::nullopt;
    return qint64(std::trunc(d));
}

} // namespace

void bindValue(SQLite::Statement &st, int index, const QVariant &v)
{
    // In Qt 6 a QVariant holding a null QString is not itself null, so it is bound as an empty
    // text, not as NULL.
    if (!v.isValid() || v.isNull()) {
        st.bind(index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        st.bind(index, int32_t(v.toBool() ? 1 : 0));
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        st.bind(index, int64_t(v.toLongLong()));
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // SQLite integers are signed 64-bit, so a larger value is bound as a real and may lose its
        // low digits.
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            st.bind(index, int64_t(u));
        else
            st.bind(index, double(u));
        return;
    }
    case QMetaType::Float:
    case QMetaType::Double:
        st.bind(index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // This bind copies the bytes, which matters because b ends with the block.
        st.bind(index, static_cast<const void *>(b.constData()), int(b.size()));
        return;
    }
    default:
        st.bind(index, v.toString().toStdString());
        return;
    }
}

void bindValues(SQLite::Statement &st, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(st, i + 1, values.at(i));
}

QVariant columnValue(const SQLite::Column &c)
{
    switch (c.getType()) {
    case SQLITE_INTEGER:
        return QVariant(qint64(c.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(c.getDouble());
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(c.getText(), c.getBytes()));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(c.getBlob()), c.getBytes()));
    default:
        return QVariant();
    }
}

// Columns with the same name leave one entry, the last; a join needs aliases to keep both.
QVariantMap rowMap(const SQLite::Statement &st)
{
    QVariantMap row;
    for (int i = 0; i < st.getColumnCount(); ++i)
        row.insert(QString::fromUtf8(st.getColumnName(i)), columnValue(st.getColumn(i)));
    return row;
}

std::optional<qint64> integerFromText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Tried before the double, which is exact only up to 2^53: "9007199254740993" would come out
    // one less. "3.9" and "1e3" fail here and give 3 and 1000 below; "9223372036854775808" fails
    // too, and truncated then refuses it.
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return truncated(d);
}

std::optional<qint64> columnInt(const SQLite::Column &c)
{
    switch (c.getType()) {
    case SQLITE_INTEGER:
        return qint64(c.getInt64());
    case SQLITE_FLOAT:
        return truncated(c.getDouble());
    case SQLITE_TEXT:
        return integerFromText(QString::fromUtf8(c.getText(), c.getBytes()));
    default:
        return std::nullopt;
    }
}

std::optional<double> columnReal(const SQLite::Column &c)
{
    switch (c.getType()) {
    case SQLITE_INTEGER:
        return double(c.getInt64());
    case SQLITE_FLOAT:
        return c.getDouble();
    case SQLITE_TEXT: {
        bool ok = false;
        const double d = QString::fromUtf8(c.getText(), c.getBytes()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A number is not absent here: SQLite converts it, so 5 reads as "5".
std::optional<QString> columnText(const SQLite::Column &c)
{
    if (c.isNull())
        return std::nullopt;
    return QString::fromUtf8(c.getText(), c.getBytes());
}

QString localIsoText(const QDateTime &time)
{
    // Converting first turns a UTC time into local time before the offset is dropped.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString nowIsoText()
{
    return localIsoText(Clock::now());
}
