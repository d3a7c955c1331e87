/*
 * Loads the tab-separated text tables and answers key lookups from hashes. The first lookup of a
 * kind reads its files through the current source, parses them and publishes the finished hash
 * through an atomic pointer; later lookups read that hash without taking the lock. The main tables
 * are built together, with one merged hash for the general search and separate ones for misc and
 * chat keys, while each overlay loads on its own when first asked for. Published hashes are not
 * changed again, which keeps the returned pointers valid until setSourceForTest drops the tables.
 */
#include "ui/texts/text_tables.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>
#include <atomic>
#include <memory>

namespace {

using MainHash = QHash<QString, TextRow>;
using OverlayHash = QHash<QString, QString>;

// The three hashes are built in one go and never modified afterwards. misc and chat hold their own
// copies of rows, so they can answer with a row that lost its place in merged.
struct MainTables {
    // Every key once, holding the row that the search order reaches first.
    MainHash merged;
    // All rows of e6.
    MainHash misc;
    // The rows of e2 whose key starts with "chat_".
    MainHash chat;
};

// The mutex guards the source and the owning pointers. The atomics repeat the owners' addresses
// for readers that do not lock, and are set only once a table is complete.
struct State {
    QMutex mutex;
    texttables::Source source;
    std::atomic<const MainTables *> main{nullptr};
    std::unique_ptr<const MainTables> mainOwner;
    std::atomic<const OverlayHash *> overlays[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<const OverlayHash> overlayOwners[3];
};

State &state()
{
    static State s;
    return s;
}

std::optional<QByteArray> readResource(const QString &tableName)
{
    QFile f(QStringLiteral(":/texts/%1.tsv").arg(tableName));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<QByteArray> readWith(const texttables::Source &source, const QString &tableName)
{
    // An empty source function means the compiled-in resources.
    return source ? source(tableName) : readResource(tableName);
}

void warnProblems(const QString &table, const QStringList &problems)
{
    for (const QString &p : problems)
        qWarning().noquote() << "texts:" << table << p;
}

MainHash loadMainTable(const texttables::Source &source, const QString &name)
{
    MainHash hash;
    const auto data = readWith(source, name);
    // A missing file costs only its own rows: the empty hash lets the other tables load and be
    // searched as usual.
    if (!data) {
        qWarning().noquote() << "texts: table" << name << "is missing";
        return hash;
    }
    auto parsed = texttables::parseMainTable(*data);
    warnProblems(name, parsed.problems);
    hash.reserve(parsed.rows.size());
    for (auto &[key, row] : parsed.rows)
        hash.insert(key, std::move(row)); // within one file a later line wins, as across the parts
    return hash;
}

std::unique_ptr<MainTables> buildMainTables(const texttables::Source &source)
{
    auto tables = std::make_unique<MainTables>();
    tables->merged.reserve(4800);
    // The extra table is assembled on its own first: a key in two of its parts takes the later
    // part's row, while across tables the earlier table wins.
    MainHash extra;
    // Keeps a row that is already there, so the order of the calls decides between tables: a key
    // in both t02 and t03 shows the row of t02.
    auto addFirstHits = [&](const MainHash &table) {
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!tables->merged.contains(it.key()))
                tables->merged.insert(it.key(), it.value());
        }
    };
    for (const QString &name : texttables::mainTableNames()) {
        MainHash table = loadMainTable(source, name);
        // Taken before merging, so a misc lookup sees the row of e6 even when t01 or a later part
        // such as e8 has the same key.
        if (name == QLatin1String("e6"))
            tables->misc = table;
        if (name == QLatin1String("e2")) {
            for (auto it = table.cbegin(); it != table.cend(); ++it) {
                if (it.key().startsWith(QLatin1String("chat_")))
                    tables->chat.insert(it.key(), it.value());
            }
        }
        // The first letter decides the route: names starting with "e" are collected in extra, all
        // others go straight into merged.
        if (!name.startsWith(QLatin1Char('e'))) {
            addFirstHits(table);
            continue;
        }
        // Inserting a whole hash overwrites equal keys, so a key in e4 and e7 ends with the row of
        // e7.
        extra.insert(table);
        // e9 closes the extra table, so it has to stay the last "e" name in the list. The built-in
        // rows go in after it and win over all parts; then extra joins merged behind t01 and t02
        // and ahead of t03.
        if (name == QLatin1String("e9")) {
            extra.insert(loadMainTable(source, texttables::builtinTableName()));
            addFirstHits(extra);
        }
    }
    return tables;
}

const MainTables &mainTables()
{
    State &s = state();
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the complete tables behind it.
    if (const MainTables *t = s.main.load(std::memory_order_acquire))
        return *t;
    QMutexLocker lock(&s.mutex);
    // Checked again under the lock, since another thread may have built the tables while this one
    // waited. The source runs with the mutex held, and QMutex is not recursive, so a source
    // function must not call a lookup or readTable.
    if (!s.mainOwner) {
        s.mainOwner = buildMainTables(s.source);
        s.main.store(s.mainOwner.get(), std::memory_order_release);
    }
    return *s.mainOwner;
}

int overlaySlot(const QString &code)
{
    // These numbers have to match the order of overlayCodes(), which overlayTable indexes with
    // them to find the file. Any code other than "zh" and "ar" gets the Hindi slot.
    if (code == QLatin1String("zh"))
        return 0;
    if (code == QLatin1String("ar"))
        return 1;
    return 2;
}

const OverlayHash &overlayTable(const QString &code)
{
    State &s = state();
    const int i = overlaySlot(code);
    if (const OverlayHash *t = s.overlays[i].load(std::memory_order_acquire))
        return *t;
    QMutexLocker lock(&s.mutex);
    if (!s.overlayOwners[i]) {
        auto table = std::make_unique<OverlayHash>();
        const QString name = texttables::overlayTableName(texttables::overlayCodes().at(i));
        if (const auto data = readWith(s.source, name)) {
            auto parsed = texttables::parseOverlayTable(*data);
            warnProblems(name, parsed.problems);
            table->reserve(parsed.rows.size());
            for (auto &[key, text] : parsed.rows)
                table->insert(key, std::move(text));
        } else {
            // The empty table is stored all the same, so a missing file is reported once and not
            // read again at each lookup.
            qWarning().noquote() << "texts: table" << name << "is missing";
        }
        s.overlayOwners[i] = std::move(table);
        s.overlays[i].store(s.overlayOwners[i].get(), std::memory_order_release);
    }
    return *s.overlayOwners[i];
}

// Splits one line at raw tabs (escaped tabs are the two characters \t and do not split).
QList<QStringView> splitFields(QStringView line) { return line.split(QLatin1Char('\t')); }

template<typename Fn>
void forEachLine(const QByteArray &data, Fn &&fn)
{
    // The lines passed to fn are views into this local string, so a callback has to copy what it
    // keeps.
    QString text = QString::fromUtf8(data);
    // A byte order mark left in place would become part of the first key, which could then not be
    // found.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringView all(text);
    int lineNo = 0;
    for (QStringView line : all.split(QLatin1Char('\n'))) {
        // Skipped blank lines are counted too, so a reported line number matches the file.
        ++lineNo;
        // With CRLF line ends the carriage return would otherwise stay in the last field.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        fn(lineNo, line);
    }
}

} // namespace

const TextRow *findTextEntry(const QString &key)
{
    const MainTables &t = mainTables();
    const auto it = t.merged.constFind(key);
    // The pointer leads into the hash itself. It holds because the hash is const once built and so
    // never rehashes.
    return it == t.merged.cend() ? nullptr : &it.value();
}

const TextRow *findMiscTextEntry(const QString &key)
{
    const MainTables &t = mainTables();
    const auto it = t.misc.constFind(key);
    return it == t.misc.cend() ? nullptr : &it.value();
}

const TextRow *findChatTextEntry(const QString &key)
{
    const MainTables &t = mainTables();
    const auto it = t.chat.constFind(key);
    return it == t.chat.cend() ? nullptr : &it.value();
}

const QString *findOverlayEntry(const QString &overlayCode, const QString &key)
{
    const OverlayHash &t = overlayTable(overlayCode);
    const auto it = t.constFind(key);
    return it == t.cend() ? nullptr : &it.value();
}

namespace texttables {

const QStringList &mainTableNames()
{
    // The position in this list is the search priority. The "builtin" file is not listed, so code
    // that walks all files has to add it.
    static const QStringList names = {
        QStringLiteral("t01"), QStringLiteral("t02"),
        QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3"), QStringLiteral("e4"), QStringLiteral("e5"),
        QStringLiteral("e6"), QStringLiteral("e7"), QStringLiteral("e8"), QStringLiteral("e9"),
        QStringLiteral("t03"), QStringLiteral("t04"), QStringLiteral("t05"), QStringLiteral("t06"),
        QStringLiteral("t07"), QStringLiteral("t08"), QStringLiteral("t09"), QStringLiteral("t10"),
        QStringLiteral("t11"), QStringLiteral("t12"), QStringLiteral("t13"), QStringLiteral("t14"),
        QStringLiteral("t15"), QStringLiteral("t16"), QStringLiteral("t17"), QStringLiteral("t18"),
    };
    return names;
}

const QStringList &overlayCodes()
{
    static const QStringList codes = {QStringLiteral("zh"), QStringLiteral("ar"), QStringLiteral("hi")};
    return codes;
}

QString unescapeField(QStringView field)
{
    if (!field.contains(QLatin1Char('\\')))
        return field.toString();
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // One pass from left to right, so an escaped backslash uses up both characters: \\n gives
        // a backslash and the letter n, not a line break. An unknown escape such as \x, or a
        // backslash at the very end, stays as written.
        if (c == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar n = field[i + 1];
            if (n == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (n == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

ParsedMainTable parseMainTable(const QByteArray &data)
{
    ParsedMainTable out;
    forEachLine(data, [&](int lineNo, QStringView line) {
        const QList<QStringView> f = splitFields(line);
        // The count is only reported; the row is kept. With three fields the German text stays
        // empty, and fields after the fourth are ignored. The key is taken as it is, without
        // unescaping.
        if (f.size() != 4)
            out.problems << QStringLiteral("line %1: %2 fields instead of 4").arg(lineNo).arg(f.size());
        TextRow row;
        row.fa = f.size() > 1 ? unescapeField(f[1]) : QString();
        row.en = f.size() > 2 ? unescapeField(f[2]) : QString();
        row.de = f.size() > 3 ? unescapeField(f[3]) : QString();
        out.rows.append({f[0].toString(), std::move(row)});
    });
    return out;
}

ParsedOverlayTable parseOverlayTable(const QByteArray &data)
{
    ParsedOverlayTable out;
    forEachLine(data, [&](int lineNo, QStringView line) {
        const QList<QStringView> f = splitFields(line);
        if (f.size() != 2)
            out.problems << QStringLiteral("line %1: %2 fields instead of 2").arg(lineNo).arg(f.size());
        out.rows.append({f[0].toString(), f.size() > 1 ? unescapeField(f[1]) : QString()});
    });
    return out;
}

void setSourceForTest(Source source)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.source = std::move(source);
    // The published pointers are cleared before their owners free the tables, so a new lookup
    // cannot pick up a deleted one. Pointers and references handed out earlier dangle after this
    // call.
    s.main.store(nullptr, std::memory_order_release);
    s.mainOwner.reset();
    for (int i = 0; i < 3; ++i) {
        s.overlays[i].store(nullptr, std::memory_order_release);
        s.overlayOwners[i].reset();
    }
}

std::optional<QByteArray> readTable(const QString &tableName)
{
    // Returns the raw bytes afresh each time, neither parsed nor kept.
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return readWith(s.source, tableName);
}

} // namespace texttables
