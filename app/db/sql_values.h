#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <string>

namespace SQLite {
class Column;
class Statement;
} // namespace SQLite

// Binding and reading of SQLite values as Qt values. Integers, reals, texts and null are bound as
// they come (a bool as 0/1); a row column reads back as qint64, double, QString, QByteArray or a
// null QVariant.
void bindValue(SQLite::Statement &statement, int index, const QVariant &value);
void bindValues(SQLite::Statement &statement, const QVariantList &values);
QVariant columnValue(const SQLite::Column &column);
QVariantMap rowMap(const SQLite::Statement &statement);

// A text as the UTF-8 std::string that SQLiteCpp binds and prepares.
inline std::string utf8(const QString &text) { return text.toStdString(); }

// Readers for one column that treat NULL (and, for numbers, a text that is not a number) as
// absent. Integers also accept reals (truncated) and numeric text.
std::optional<qint64> columnInt(const SQLite::Column &column);
std::optional<double> columnReal(const SQLite::Column &column);
std::optional<QString> columnText(const SQLite::Column &column);

// A numeric text as an integer: decimal integers, or any finite number truncated toward zero.
std::optional<qint64> integerFromText(QStringView text);

// Stored times are local time as ISO 8601 text with milliseconds and no zone offset.
QString localIsoText(const QDateTime &time);
// The current local time (the app clock) in that form.
QString nowIsoText();
