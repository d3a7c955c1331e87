// Checks the shipped main tables against the key lists: every table present with exactly its keys,
// placeholders intact in every language, and empty slots only where sentences are assembled. The
// overlay tables have their own checks in overlay_text_test.cpp.
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "ui/text_checks.h"
#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"

#include <QFile>
#include <QSet>

using namespace textcheck;

namespace {

// An unreadable file gives the same empty list as an empty one, so callers notice it through their
// later comparisons. Blank lines are dropped, and trimming takes off a carriage return along with
// other outer white space.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString s = QString::fromUtf8(line).trimmed();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

// The key list grouped by table. A QHash keeps no order, so the table names are held in a list of
// their own, which the test compares with mainTableNames().
struct ExpectedKeys {
    QStringList tables; // in file order
    QHash<QString, QStringList> keys;
};

// Each line reads table, tab, key. A table's lines need not stand together, but its keys keep
// their order in the file, because the test compares order too.
ExpectedKeys expectedKeys()
{
    ExpectedKeys e;
    for (const QString &line : readLines(qvtest::sourcePath("tests/ui/data/text_keys.txt"))) {
        const QString table = line.section(QLatin1Char('\t'), 0, 0);
        // Must run before the operator[] below, which creates the entry; the other way round,
        // contains() would be true for each line and no table would be listed.
        if (!e.keys.contains(table))
            e.tables.append(table);
        e.keys[table].append(line.section(QLatin1Char('\t'), 1, 1));
    }
    return e;
}

// Each line reads key, tab, comma-separated names: a second field of "n,name" gives the set
// {n,name}. A key listed twice keeps its last line and counts once in the size the test checks.
QHash<QString, QSet<QString>> expectedPlaceholders()
{
    QHash<QString, QSet<QString>> out;
    for (const QString &line : readLines(qvtest::sourcePath("tests/ui/data/text_placeholders.txt"))) {
        const QStringList names = line.section(QLatin1Char('\t'), 1, 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        out.insert(line.section(QLatin1Char('\t'), 0, 0), QSet<QString>(names.begin(), names.end()));
    }
    return out;
}

// Stands in for the key file where the built-in table is concerned. The order counts: the test
// compares this list with the rows as they stand.
const QStringList kBuiltinKeys = {QStringLiteral("wf_pos_noun"), QStringLiteral("wf_pos_verb"),
    QStringLiteral("wf_pos_adjective"), QStringLiteral("wf_pos_adverb"), QStringLiteral("wf_pos_preposition"),
    QStringLiteral("wf_pos_conjunction"), QStringLiteral("wf_pos_pronoun"), QStringLiteral("wf_pos_art"),
    QStringLiteral("wf_pos_numeral"), QStringLiteral("wf_pos_interj"), QStringLiteral("wf_pos_particle"),
    QStringLiteral("wf_pos_phrase"), QStringLiteral("wf_pos_other"), QStringLiteral("wf_present"),
    QStringLiteral("wf_praeteritum"), QStringLiteral("wf_perfekt"), QStringLiteral("wf_plusquam"),
    QStringLiteral("wf_futur1"), QStringLiteral("wf_konj1"), QStringLiteral("wf_konj2"), QStringLiteral("wf_imperativ"),
    QStringLiteral("wf_partizip2"), QStringLiteral("wf_plural"), QStringLiteral("wf_form_of"),
    QStringLiteral("wf_form_hint"), QStringLiteral("wf_request"), QStringLiteral("wf_requested"),
    QStringLiteral("wf_request_ok"), QStringLiteral("wf_report"), QStringLiteral("wf_reported"),
    QStringLiteral("wf_report_ok"), QStringLiteral("wf_show_conj"), QStringLiteral("wf_regular"),
    QStringLiteral("wf_irregular"), QStringLiteral("wf_aux"), QStringLiteral("syn_label"), QStringLiteral("ant_label"),
    QStringLiteral("ex_hint2")};

// key -> which slots (fa, en, de) are empty.
const QHash<QString, QString> kEmptySlots = {
    {QStringLiteral("home_hero_post"), QStringLiteral("en,de")},
    {QStringLiteral("w_profile_shared_history_subtitle_suffix"), QStringLiteral("en")},
    {QStringLiteral("w_lesen_empty_level_suffix"), QStringLiteral("en,de")},
    {QStringLiteral("w_writing_empty_level_title_suffix"), QStringLiteral("en,de")},
    {QStringLiteral("w_listening_empty_suffix"), QStringLiteral("en,de")},
    {QStringLiteral("w_sprechen_empty_level_suffix"), QStringLiteral("de")},
};

struct LoadedRow {
    QString table;
    QString key;
    TextRow row;
};

// Every row of every shipped main table in search order, the built-in rows after e9; the rows a
// later part of the extra table replaces are left out. Missing tables are listed.
QList<LoadedRow> loadAllRows(QStringList *missing, QStringList *problems)
{
    QList<LoadedRow> rows;
    QStringList names = texttables::mainTableNames();
    // indexOf() gives -1 for an absent name, so without an e9 in the list the built-in table would
    // land at index 0, ahead of all others.
    names.insert(names.indexOf(QStringLiteral("e9")) + 1, texttables::builtinTableName());
    for (const QString &name : names) {
        const auto data = texttables::readTable(name);
        if (!data) {
            missing->append(name);
            continue;
        }
        const auto parsed = texttables::parseMainTable(*data);
        for (const QString &p : parsed.problems)
            problems->append(name + QStringLiteral(": ") + p);
        for (const auto &[key, row] : parsed.rows)
            rows.append({name, key, row});
    }
    // Within the extra table a later part's row replaces an earlier one's.
    QHash<QString, qsizetype> lastInExtra;
    // Later rows overwrite the stored index, so it ends at the last one. With a key at index 100
    // in e1 and 900 in e9, the hash holds 900 and the loop below drops row 100.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].table.startsWith(QLatin1Char('e')) || rows[i].table == texttables::builtinTableName())
            lastInExtra[rows[i].key] = i;
    }
    QList<LoadedRow> effective;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows outside the extra table pass unfiltered, so a key in both t01 and e1 stays in the
        // result twice and both rows get checked.
        const bool inExtra = rows[i].table.startsWith(QLatin1Char('e')) || rows[i].table == texttables::builtinTableName();
        if (inExtra && lastInExtra.value(rows[i].key) != i)
            continue;
        effective.append(rows[i]);
    }
    return effective;
}

} // namespace

class TextDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyTableHoldsExactlyItsKeys();
    void placeholdersMatchInEverySlot();
    void onlyTheSuffixRowsHaveEmptySlots();
    void duplicateKeyTakesTheLaterPart();
};

// Qt Test runs this once before the other slots and skips them if it fails. Clearing the source
// keeps tables set by another test out of these checks. The key list is looked for here because
// readLines() cannot tell a missing file from an empty one.
void TextDataTest::initTestCase()
{
    texttables::setSourceForTest({});
    UiLanguageState::instance().resetForTest();
    QVERIFY2(QFile::exists(qvtest::sourcePath("tests/ui/data/text_keys.txt")), "key list missing");
}

void TextDataTest::everyTableHoldsExactlyItsKeys()
{
    const ExpectedKeys expected = expectedKeys();
    // A failed QCOMPARE returns at once, so a difference in the names or order of the tables ends
    // the test before a table is read.
    QCOMPARE(expected.tables, texttables::mainTableNames());
    QStringList failures;
    QStringList tables = expected.tables;
    QHash<QString, QStringList> keys = expected.keys;
    tables.insert(tables.indexOf(QStringLiteral("e9")) + 1, texttables::builtinTableName());
    keys.insert(texttables::builtinTableName(), kBuiltinKeys);

    QStringList missingTables;
    for (const QString &table : tables) {
        const auto data = texttables::readTable(table);
        if (!data) {
            missingTables.append(table + QStringLiteral(".tsv"));
            continue;
        }
        const auto parsed = texttables::parseMainTable(*data);
        for (const QString &p : parsed.problems)
            failures.append(QStringLiteral("%1.tsv %2").arg(table, p));
        // got keeps order and repeats, seen answers membership. A key found three times enters
        // duplicates twice, once for each repeat.
        QStringList got;
        QSet<QString> seen;
        QStringList duplicates;
        for (const auto &[key, row] : parsed.rows) {
            got.append(key);
            if (seen.contains(key))
                duplicates.append(key);
            seen.insert(key);
        }
        const QStringList &want = keys.value(table);
        const QSet<QString> wantSet(want.begin(), want.end());
        QStringList missingKeys;
        for (const QString &k : want) {
            if (!seen.contains(k))
                missingKeys.append(k);
        }
        QStringList extraKeys;
        for (const QString &k : got) {
            if (!wantSet.contains(k))
                extraKeys.append(k);
        }
        if (!missingKeys.isEmpty())
            failures.append(QStringLiteral("%1.tsv lacks %2 keys: %3").arg(table).arg(missingKeys.size()).arg(listSome(missingKeys)));
        if (!extraKeys.isEmpty())
            failures.append(QStringLiteral("%1.tsv has %2 keys not in its list: %3").arg(table).arg(extraKeys.size()).arg(listSome(extraKeys)));
        if (!duplicates.isEmpty())
            failures.append(QStringLiteral("%1.tsv repeats keys: %2").arg(table, listSome(duplicates)));
        // Order is compared when the key sets agree. A missing or extra key would make the lists
        // differ as well and report the same fault twice.
        if (missingKeys.isEmpty() && extraKeys.isEmpty() && duplicates.isEmpty() && got != want)
            failures.append(QStringLiteral("%1.tsv has its keys in another order than its list").arg(table));
    }
    // Put first because report() prints the first 60 failures; at the end this line could be cut
    // off.
    if (!missingTables.isEmpty())
        failures.prepend(QStringLiteral("missing tables: ") + missingTables.join(QStringLiteral(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void TextDataTest::placeholdersMatchInEverySlot()
{
    const auto expected = expectedPlaceholders();
    // Guards the list itself: an unreadable or shortened file would otherwise leave rows without
    // their expected names. The number has to change together with the file.
    QCOMPARE(expected.size(), 274);
    QStringList missingTables;
    QStringList problems;
    const QList<LoadedRow> rows = loadAllRows(&missingTables, &problems);
    QStringList failures;
    QSet<QString> found;
    for (const LoadedRow &r : rows) {
        // A key not in the list gives an empty set, so a placeholder in its texts fails too. Sets
        // ignore repeats and order: "{n} and {n}" yields {n}.
        const QSet<QString> want = expected.value(r.key);
        const QString slotTexts[3] = {r.row.fa, r.row.en, r.row.de};
        static const char *names[3] = {"fa", "en", "de"};
        for (int i = 0; i < 3; ++i) {
            const QSet<QString> got = placeholdersIn(slotTexts[i]);
            if (got != want)
                failures.append(QStringLiteral("%1 %2 [%3]: %4, expected %5")
                                    .arg(r.table, r.key, QLatin1String(names[i]), setText(got), setText(want)));
        }
        found.insert(r.key);
    }
    QStringList absent;
    // The loop above sees just the rows that exist, so a listed key that is in no table has to be
    // found from this side.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!found.contains(it.key()))
            absent.append(it.key());
    }
    absent.sort();
    if (!absent.isEmpty())
        failures.prepend(QStringLiteral("keys with placeholders not in any table: ") + listSome(absent));
    if (!missingTables.isEmpty())
        failures.prepend(QStringLiteral("missing tables: ") + missingTables.join(QStringLiteral(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void TextDataTest::onlyTheSuffixRowsHaveEmptySlots()
{
    QStringList missingTables;
    QStringList problems;
    const QList<LoadedRow> rows = loadAllRows(&missingTables, &problems);
    QStringList failures;
    QSet<QString> seen;
    for (const LoadedRow &r : rows) {
        QStringList empty;
        if (r.row.fa.isEmpty())
            empty << QStringLiteral("fa");
        if (r.row.en.isEmpty())
            empty << QStringLiteral("en");
        if (r.row.de.isEmpty())
            empty << QStringLiteral("de");
        const QString got = empty.join(QLatin1Char(','));
        // Slots are joined as fa, en, de, so kEmptySlots must spell them in that order: "de,en"
        // would never match. An unlisted key gives an empty string, meaning no slot may be empty,
        // and a listed slot that has been filled fails as well.
        const QString want = kEmptySlots.value(r.key);
        if (got != want)
            failures.append(QStringLiteral("%1 %2: empty [%3], expected [%4]").arg(r.table, r.key, got, want));
        seen.insert(r.key);
    }
    // findTextEntry() gives null for an unknown key, so the row is dereferenced only after the key
    // has been seen in a table.
    if (seen.contains(QStringLiteral("w_sprechen_empty_level_suffix")))
        QCOMPARE(findTextEntry(QStringLiteral("w_sprechen_empty_level_suffix"))->en, QStringLiteral("yet"));
    if (!missingTables.isEmpty())
        failures.prepend(QStringLiteral("missing tables: ") + missingTables.join(QStringLiteral(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

// Goes through the real lookup instead of loadAllRows(), so the choice among rows of one key is
// the lookup's own. The row with {name} must win, or the argument would have no place to go.
void TextDataTest::duplicateKeyTakesTheLaterPart()
{
    const TextRow *row = findTextEntry(QStringLiteral("match_waiting_for_you"));
    QVERIFY2(row, "match_waiting_for_you is in no table");
    QCOMPARE(row->en, QStringLiteral("{name} is waiting for you"));
    QCOMPARE(lookupText(Lang::en, QStringLiteral("match_waiting_for_you"), {{QStringLiteral("name"), QStringLiteral("Lea")}}),
        QStringLiteral("Lea is waiting for you"));
}

QV_TEST(TextDataTest)
#include "text_data_test.moc"
