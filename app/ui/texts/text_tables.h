#pragma once

#include "ui/ui_language.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// One row of the main text tables: a text per full UI language. A slot may be empty.
struct TextRow {
    QString fa;
    QString en;
    QString de;

    const QString &slot(Lang lang) const { return lang == Lang::fa ? fa : lang == Lang::de ? de : en; }
};

// The row for a key from the main tables in search order (table 1, table 2, the extra table, tables 3
// to 18), or none. The pointer stays valid for the run (tests that swap the data excepted).
const TextRow *findTextEntry(const QString &key);
// The row for a key in the miscellaneous part of the extra table alone, or none.
const TextRow *findMiscTextEntry(const QString &key);
// The row for a chat key ("chat_...") in the chat table alone (the chat rows of the extra
// table's second part), or none.
const TextRow *findChatTextEntry(const QString &key);
// The overlay table's text for a key ("zh", "ar", "hi"), or none.
const QString *findOverlayEntry(const QString &overlayCode, const QString &key);

// The data behind the lookup: the files app/ui/texts/<table>.tsv compiled in as resources
// (":/texts/<table>.tsv"), parsed once on first use into one hash per table.
namespace texttables {

// The main tables in search order. e1 ... e9 are the parts of the extra table, copied in this order
// (a later part's row replaces an earlier one's), with the built-in rows appended last.
const QStringList &mainTableNames();
// The file holding the built-in rows at the extra table's tail.
inline QString builtinTableName() { return QStringLiteral("builtin"); }
const QStringList &overlayCodes();
inline QString overlayTableName(const QString &code) { return QStringLiteral("overlay_") + code; }

// A table file as read: its rows in file order and what was wrong with its lines.
struct ParsedMainTable {
    QList<std::pair<QString, TextRow>> rows;
    QStringList problems;
};
struct ParsedOverlayTable {
    QList<std::pair<QString, QString>> rows;
    QStringList problems;
};

// Lines "key<TAB>fa<TAB>en<TAB>de" with the escapes \n, \t and \\; empty lines are skipped and
// a line with missing slots gets empty ones (and a problem noted).
ParsedMainTable parseMainTable(const QByteArray &data);
// Lines "key<TAB>text".
ParsedOverlayTable parseOverlayTable(const QByteArray &data);
QString unescapeField(QStringView field);

// Where the table files come from: a function from table name to file content (none: no such
// file). The default reads the compiled-in resources. Setting a source drops the loaded tables,
// so tests can give their own rows; an empty function restores the default.
using Source = std::function<std::optional<QByteArray>(const QString &tableName)>;
void setSourceForTest(Source source);
// The file content of a table from the current source.
std::optional<QByteArray> readTable(const QString &tableName);

} // namespace texttables
