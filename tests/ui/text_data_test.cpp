// Checks the shipped text tables against the key lists: every table present with exactly its keys,
// placeholders intact in every language, and empty slots only where sentences are assembled.
#include "support/qv_test.h"
#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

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

struct ExpectedKeys {
    QStringList tables; // in file order
    QHash<QString, QStringList> keys;
};

ExpectedKeys expectedKeys()
{
    ExpectedKeys e;
    for (const QString &line : readLines(QStringLiteral(QV_SOURCE_DIR "/tests/ui/data/text_keys.txt"))) {
        const QString table = line.section(QLatin1Char('\t'), 0, 0);
        if (!e.keys.contains(table))
            e.tables.append(table);
        e.keys[table].append(line.section(QLatin1Char('\t'), 1, 1));
    }
    return e;
}

QHash<QString, QSet<QString>> expectedPlaceholders()
{
    QHash<QString, QSet<QString>> out;
    for (const QString &line : readLines(QStringLiteral(QV_SOURCE_DIR "/tests/ui/data/text_placeholders.txt"))) {
        const QStringList names = line.section(QLatin1Char('\t'), 1, 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        out.insert(line.section(QLatin1Char('\t'), 0, 0), QSet<QString>(names.begin(), names.end()));
    }
    return out;
}

QSet<QString> placeholdersIn(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1));
    return out;
}

QString setText(const QSet<QString> &s)
{
    QStringList l(s.begin(), s.end());
    l.sort();
    return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The first failures, one a line.
QString report(const QStringList &failures)
{
    QString out = QLatin1Char('\n') + failures.mid(0, 60).join(QLatin1Char('\n'));
    if (failures.size() > 60)
        out += QStringLiteral("\n... (%1 in all)").arg(failures.size());
    return out;
}

QString listSome(const QStringList &items, int max = 15)
{
    QStringList shown = items.mid(0, max);
    QString out = shown.join(QStringLiteral(", "));
    if (items.size() > max)
        out += QStringLiteral(" ... (%1 in all)").arg(items.size());
    return out;
}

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

// Keys the overlays hold beyond the main tables.
const QStringList kOverlayOnlyKeys = {QStringLiteral("card_example_next"), QStringLiteral("card_example_prev"),
    QStringLiteral("match_invite_copied"), QStringLiteral("match_invite_text"), QStringLiteral("match_level_title"),
    QStringLiteral("snake_back"), QStringLiteral("snake_best_note"), QStringLiteral("tclips_all_levels"),
    QStringLiteral("tclips_search"), QStringLiteral("words_mistakes_none"), QStringLiteral("words_mistakes_peek"),
    QStringLiteral("words_search_ph")};

// Kinds of rows that no overlay translates; their English row is shown instead.
bool isUntranslatedKind(const QString &key)
{
    return key.startsWith(QLatin1String("pet_")) || key.startsWith(QLatin1String("myvid_"))
        || key.startsWith(QLatin1String("tour_"));
}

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
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].table.startsWith(QLatin1Char('e')) || rows[i].table == texttables::builtinTableName())
            lastInExtra[rows[i].key] = i;
    }
    QList<LoadedRow> effective;
    for (qsizetype i = 0; i < rows.size(); ++i) {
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
    void overlaysTranslateKnownKeysWithTheirPlaceholders();
    void duplicateKeyTakesTheLaterPart();
};

void TextDataTest::initTestCase()
{
    texttables::setSourceForTest({});
    UiLanguageState::instance().resetForTest();
    QVERIFY2(QFile::exists(QStringLiteral(QV_SOURCE_DIR "/tests/ui/data/text_keys.txt")), "key list missing");
}

void TextDataTest::everyTableHoldsExactlyItsKeys()
{
    const ExpectedKeys expected = expectedKeys();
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
        if (missingKeys.isEmpty() && extraKeys.isEmpty() && duplicates.isEmpty() && got != want)
            failures.append(QStringLiteral("%1.tsv has its keys in another order than its list").arg(table));
    }
    if (!missingTables.isEmpty())
        failures.prepend(QStringLiteral("missing tables: ") + missingTables.join(QStringLiteral(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void TextDataTest::placeholdersMatchInEverySlot()
{
    const auto expected = expectedPlaceholders();
    QCOMPARE(expected.size(), 272);
    QStringList missingTables;
    QStringList problems;
    const QList<LoadedRow> rows = loadAllRows(&missingTables, &problems);
    QStringList failures;
    QSet<QString> found;
    for (const LoadedRow &r : rows) {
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
        const QString want = kEmptySlots.value(r.key);
        if (got != want)
            failures.append(QStringLiteral("%1 %2: empty [%3], expected [%4]").arg(r.table, r.key, got, want));
        seen.insert(r.key);
    }
    if (seen.contains(QStringLiteral("w_sprechen_empty_level_suffix")))
        QCOMPARE(findTextEntry(QStringLiteral("w_sprechen_empty_level_suffix"))->en, QStringLiteral("yet"));
    if (!missingTables.isEmpty())
        failures.prepend(QStringLiteral("missing tables: ") + missingTables.join(QStringLiteral(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void TextDataTest::overlaysTranslateKnownKeysWithTheirPlaceholders()
{
    const ExpectedKeys expected = expectedKeys();
    QSet<QString> mainKeys(kBuiltinKeys.begin(), kBuiltinKeys.end());
    for (const QStringList &keys : expected.keys)
        mainKeys.unite(QSet<QString>(keys.begin(), keys.end()));
    const auto placeholders = expectedPlaceholders();
    // The tables every overlay translates so far. Kept out: the kinds no overlay translates, and rows
    // with an empty English text (an overlay stands in for English, so there is nothing to translate).
    QStringList mustTranslate;
    for (const QString &table : {QStringLiteral("t01"), QStringLiteral("t02"), QStringLiteral("e8"), QStringLiteral("t18")}) {
        const auto data = texttables::readTable(table);
        QVERIFY2(data, qPrintable(table + QStringLiteral(".tsv missing")));
        for (const auto &[key, row] : texttables::parseMainTable(*data).rows) {
            if (!isUntranslatedKind(key) && !row.en.isEmpty())
                mustTranslate.append(key);
        }
    }
    QVERIFY(mustTranslate.size() > 500);

    QStringList failures;
    QHash<QString, QSet<QString>> keysByOverlay;
    for (const QString &code : texttables::overlayCodes()) {
        const QString name = texttables::overlayTableName(code);
        const auto data = texttables::readTable(name);
        if (!data) {
            failures.append(QStringLiteral("missing table: %1.tsv").arg(name));
            continue;
        }
        const auto parsed = texttables::parseOverlayTable(*data);
        for (const QString &p : parsed.problems)
            failures.append(QStringLiteral("%1.tsv %2").arg(name, p));
        QSet<QString> keys;
        QStringList unknown;
        QStringList empty;
        for (const auto &[key, text] : parsed.rows) {
            keys.insert(key);
            if (!mainKeys.contains(key) && !kOverlayOnlyKeys.contains(key))
                unknown.append(key);
            if (text.isEmpty())
                empty.append(key);
            if (mainKeys.contains(key)) {
                const QSet<QString> got = placeholdersIn(text);
                const QSet<QString> want = placeholders.value(key);
                if (got != want)
                    failures.append(QStringLiteral("%1 %2: %3, expected %4").arg(name, key, setText(got), setText(want)));
            }
        }
        keysByOverlay.insert(code, keys);
        if (!unknown.isEmpty())
            failures.append(QStringLiteral("%1.tsv has keys no table has: %2").arg(name, listSome(unknown)));
        if (!empty.isEmpty())
            failures.append(QStringLiteral("%1.tsv has empty texts: %2").arg(name, listSome(empty)));
        QStringList lacking;
        for (const QString &k : kOverlayOnlyKeys + QStringList{QStringLiteral("fc_word_de__zh"), QStringLiteral("fc_word_de__en")}) {
            if (!keys.contains(k))
                lacking.append(k);
        }
        if (!lacking.isEmpty())
            failures.append(QStringLiteral("%1.tsv lacks %2").arg(name, lacking.join(QStringLiteral(", "))));
        QStringList notTranslated;
        for (const QString &k : std::as_const(keys)) {
            if (isUntranslatedKind(k))
                notTranslated.append(k);
        }
        if (!notTranslated.isEmpty())
            failures.append(QStringLiteral("%1.tsv holds pet_/myvid_/tour_ keys: %2").arg(name, listSome(notTranslated)));
        QStringList untranslated;
        for (const QString &k : std::as_const(mustTranslate)) {
            if (!keys.contains(k))
                untranslated.append(k);
        }
        if (!untranslated.isEmpty())
            failures.append(QStringLiteral("%1.tsv lacks %2 keys of tables 1, 2, E8 and 18: %3")
                                .arg(name)
                                .arg(untranslated.size())
                                .arg(listSome(untranslated)));
    }
    if (keysByOverlay.contains(QStringLiteral("ar")) && keysByOverlay.contains(QStringLiteral("hi"))
        && keysByOverlay.value(QStringLiteral("ar")) != keysByOverlay.value(QStringLiteral("hi")))
        failures.append(QStringLiteral("overlay_ar and overlay_hi hold different keys"));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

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
