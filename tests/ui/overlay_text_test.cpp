// Checks the shipped overlay tables (zh, ar, hi) against the main tables: each holds exactly its key
// set in main order, every text keeps the English row's placeholders, is filled, translated and
// written in its language's script, and the lookup reads the overlay first and English otherwise.
#include "support/qv_test.h"
#include "ui/text_checks.h"
#include "ui/texts/text_lookup.h"
#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"

#include <QHash>
#include <QSet>

using namespace textcheck;

namespace {

// Keys the overlays hold beyond the main tables, after the main keys in this order.
const QStringList kOverlayOnlyKeys = { QStringLiteral("card_example_next"), QStringLiteral("card_example_prev"),
    QStringLiteral("match_invite_copied"), QStringLiteral("match_invite_text"), QStringLiteral("match_level_title"),
    QStringLiteral("snake_back"), QStringLiteral("snake_best_note"), QStringLiteral("tclips_all_levels"),
    QStringLiteral("tclips_search"), QStringLiteral("words_mistakes_none"), QStringLiteral("words_mistakes_peek"),
    QStringLiteral("words_search_ph") };

// The overlays' key sets are computed here from the main tables by the rule scripts/text_coverage
// prints, not kept as generated key lists: a list would go stale silently when a table changes,
// while the fixed sizes below fail at once. A key belongs to the table where it first occurs; of a
// family (key prefix) or a table only the first `keep` rows in main order stay in.
struct KeepFirst {
    enum Kind { table, family } kind;
    const char *name;
    int keep;
};
const KeepFirst kEveryOverlayKeeps[]
    = { { KeepFirst::table, "t13", 10 }, { KeepFirst::family, "qr_", 3 }, { KeepFirst::table, "t15", 450 } };
const KeepFirst kArabicHindiKeep[] = { { KeepFirst::family, "course_", 20 }, { KeepFirst::family, "faq_", 10 },
    { KeepFirst::family, "today_", 10 }, { KeepFirst::family, "ob_", 6 }, { KeepFirst::family, "wdg_", 11 } };
// Arabic and Hindi also leave out the teacher dashboard's web rows at the end of table 6.
constexpr int kArabicHindiDropLastOfT06 = 118;
// Kinds no overlay translates; their English row shows instead.
bool isUntranslatedKind(const QString &key)
{
    return key.startsWith(QLatin1String("pet_")) || key.startsWith(QLatin1String("myvid_"))
        || key.startsWith(QLatin1String("tour_"));
}

// English texts that are a code, unit, number or name (the games' and a textbook's names, a
// feature's German name): an overlay may keep them unchanged and need not write them in its own
// script. English texts without any letter (placeholders, digits, symbols) count the same.
const QSet<QString> kCodesAndNames = { QStringLiteral("MB"), QStringLiteral("Quori Duo"), QStringLiteral("Quori Flip"),
    QStringLiteral("Quori Search"), QStringLiteral("Quori Rain"), QStringLiteral("Quori Connections"),
    QStringLiteral("Sprechen Partner"), QStringLiteral("Netzwerk neu A1") };

struct MainKey {
    QString key;
    QString table;
};

// Every key of the main tables once, in search order at its first row.
QList<MainKey> mainKeysInOrder(QStringList *missing)
{
    QStringList names = texttables::mainTableNames();
    names.insert(names.indexOf(QStringLiteral("e9")) + 1, texttables::builtinTableName());
    QList<MainKey> out;
    QSet<QString> seen;
    for (const QString &name : names) {
        const auto data = texttables::readTable(name);
        if (!data) {
            missing->append(name + QStringLiteral(".tsv"));
            continue;
        }
        for (const auto &[key, row] : texttables::parseMainTable(*data).rows) {
            if (!seen.contains(key)) {
                seen.insert(key);
                out.append({ key, name });
            }
        }
    }
    return out;
}

QStringList expectedOverlayKeys(const QList<MainKey> &main, const QString &code)
{
    QSet<QString> leftOut;
    auto keepFirst = [&](const KeepFirst &rule) {
        int n = 0;
        for (const MainKey &m : main) {
            const bool inGroup = rule.kind == KeepFirst::table ? m.table == QLatin1String(rule.name)
                                                               : m.key.startsWith(QLatin1String(rule.name));
            if (inGroup && ++n > rule.keep)
                leftOut.insert(m.key);
        }
    };
    for (const KeepFirst &rule : kEveryOverlayKeeps)
        keepFirst(rule);
    if (code != QLatin1String("zh")) {
        for (const KeepFirst &rule : kArabicHindiKeep)
            keepFirst(rule);
        QStringList t06;
        for (const MainKey &m : main) {
            if (m.table == QLatin1String("t06"))
                t06.append(m.key);
        }
        for (const QString &k : t06.mid(qMax<qsizetype>(0, t06.size() - kArabicHindiDropLastOfT06)))
            leftOut.insert(k);
    }
    QStringList keys;
    for (const MainKey &m : main) {
        if (!isUntranslatedKind(m.key) && !leftOut.contains(m.key))
            keys.append(m.key);
    }
    return keys + kOverlayOnlyKeys;
}

struct OverlayTable {
    bool present = false;
    QList<std::pair<QString, QString>> rows;
    QHash<QString, QString> texts;
    QStringList problems;
};

OverlayTable readOverlay(const QString &code)
{
    OverlayTable t;
    const auto data = texttables::readTable(texttables::overlayTableName(code));
    if (!data)
        return t;
    t.present = true;
    auto parsed = texttables::parseOverlayTable(*data);
    t.rows = std::move(parsed.rows);
    t.problems = std::move(parsed.problems);
    for (const auto &[key, text] : t.rows)
        t.texts.insert(key, text);
    return t;
}

QString withoutPlaceholders(QString text)
{
    static const QRegularExpression re(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
    return text.remove(re);
}

bool hasLetter(const QString &text)
{
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (QChar::isLetter(c))
            return true;
    }
    return false;
}

bool hasScript(const QString &text, QChar::Script script)
{
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (QChar::script(c) == script)
            return true;
    }
    return false;
}

// An English row an overlay may leave as it is.
bool isCodeOrName(const QString &english)
{
    return kCodesAndNames.contains(english) || !hasLetter(withoutPlaceholders(english));
}

QString filled(QString text, const TextArgs &args)
{
    for (const auto &[name, value] : args)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.toString());
    return text;
}

void addOverlayRows()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : texttables::overlayCodes())
        QTest::newRow(qPrintable(code)) << code;
}

} // namespace

class OverlayTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void holdsItsKeysInMainOrder_data();
    void holdsItsKeysInMainOrder();
    void arabicAndHindiHoldTheSameKeys();
    void keepsTheEnglishPlaceholders_data() { addOverlayRows(); }
    void keepsTheEnglishPlaceholders();
    void textsAreFilledAndTranslated_data() { addOverlayRows(); }
    void textsAreFilledAndTranslated();
    void textsAreInTheirScript_data();
    void textsAreInTheirScript();
    void lookupReadsTheOverlayThenEnglish_data();
    void lookupReadsTheOverlayThenEnglish();

private:
    QList<MainKey> m_main;
    QStringList m_missingTables;
    QHash<QString, OverlayTable> m_overlays;
};

void OverlayTextTest::initTestCase()
{
    texttables::setSourceForTest({});
    UiLanguageState::instance().resetForTest();
    m_main = mainKeysInOrder(&m_missingTables);
    QVERIFY2(m_missingTables.isEmpty(),
        qPrintable(QStringLiteral("missing tables: ") + m_missingTables.join(QStringLiteral(", "))));
    for (const QString &code : texttables::overlayCodes())
        m_overlays.insert(code, readOverlay(code));
}

void OverlayTextTest::holdsItsKeysInMainOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("size");
    QTest::newRow("zh") << "zh" << 4001;
    QTest::newRow("ar") << "ar" << 3673;
    QTest::newRow("hi") << "hi" << 3673;
}

void OverlayTextTest::holdsItsKeysInMainOrder()
{
    QFETCH(QString, code);
    QFETCH(int, size);
    const QString name = texttables::overlayTableName(code) + QStringLiteral(".tsv");
    const QStringList want = expectedOverlayKeys(m_main, code);
    // The rule over today's main tables; a change to those tables shows up here first.
    QCOMPARE(want.size(), qsizetype(size));
    const OverlayTable &t = m_overlays[code];
    QVERIFY2(t.present, qPrintable(name + QStringLiteral(" missing")));

    QSet<QString> mainKeys;
    for (const MainKey &m : std::as_const(m_main))
        mainKeys.insert(m.key);
    const QSet<QString> wantSet(want.begin(), want.end());
    QStringList got;
    QSet<QString> gotSet;
    QStringList repeated;
    for (const auto &[key, text] : t.rows) {
        if (gotSet.contains(key))
            repeated.append(key);
        else
            got.append(key);
        gotSet.insert(key);
    }
    QStringList missing, outsideMain, leftOutByRule;
    for (const QString &k : want) {
        if (!gotSet.contains(k))
            missing.append(k);
    }
    for (const QString &k : std::as_const(got)) {
        if (!mainKeys.contains(k) && !kOverlayOnlyKeys.contains(k))
            outsideMain.append(k);
        else if (!wantSet.contains(k))
            leftOutByRule.append(k);
    }

    QStringList failures;
    for (const QString &p : t.problems)
        failures.append(QStringLiteral("%1 %2").arg(name, p));
    if (t.rows.size() != size)
        failures.append(QStringLiteral("%1 holds %2 entries instead of %3").arg(name).arg(t.rows.size()).arg(size));
    if (!missing.isEmpty())
        failures.append(
            QStringLiteral("%1 lacks %2 of its keys: %3").arg(name).arg(missing.size()).arg(listSome(missing)));
    if (!outsideMain.isEmpty())
        failures.append(QStringLiteral("%1 has keys no main table has: %2").arg(name, listSome(outsideMain)));
    if (!leftOutByRule.isEmpty())
        failures.append(QStringLiteral("%1 has %2 keys that its rule leaves out: %3")
                            .arg(name)
                            .arg(leftOutByRule.size())
                            .arg(listSome(leftOutByRule)));
    if (!repeated.isEmpty())
        failures.append(QStringLiteral("%1 repeats keys: %2").arg(name, listSome(repeated)));
    // Order over the keys both lists share, so one missing row does not hide the rest.
    QStringList gotShared, wantShared;
    for (const QString &k : std::as_const(got)) {
        if (wantSet.contains(k))
            gotShared.append(k);
    }
    for (const QString &k : want) {
        if (gotSet.contains(k))
            wantShared.append(k);
    }
    for (qsizetype i = 0; i < gotShared.size(); ++i) {
        if (gotShared[i] != wantShared[i]) {
            failures.append(QStringLiteral("%1 leaves main order at its entry %2: %3 where %4 belongs")
                                .arg(name)
                                .arg(i + 1)
                                .arg(gotShared[i], wantShared[i]));
            break;
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void OverlayTextTest::arabicAndHindiHoldTheSameKeys()
{
    auto keys = [this](const QString &code) {
        QSet<QString> out;
        for (const auto &[key, text] : m_overlays[code].rows)
            out.insert(key);
        return out;
    };
    const QSet<QString> ar = keys(QStringLiteral("ar"));
    const QSet<QString> hi = keys(QStringLiteral("hi"));
    QStringList onlyAr(ar.begin(), ar.end()), onlyHi(hi.begin(), hi.end());
    onlyAr.removeIf([&](const QString &k) { return hi.contains(k); });
    onlyHi.removeIf([&](const QString &k) { return ar.contains(k); });
    onlyAr.sort();
    onlyHi.sort();
    QVERIFY2(onlyAr.isEmpty() && onlyHi.isEmpty(),
        qPrintable(
            QStringLiteral("only in overlay_ar: %1\nonly in overlay_hi: %2").arg(listSome(onlyAr), listSome(onlyHi))));
}

void OverlayTextTest::keepsTheEnglishPlaceholders()
{
    QFETCH(QString, code);
    QStringList failures;
    for (const auto &[key, text] : m_overlays[code].rows) {
        const TextRow *row = findTextEntry(key);
        if (!row)
            continue; // an overlay-only key has no English row
        const QSet<QString> got = placeholdersIn(text);
        const QSet<QString> want = placeholdersIn(row->en);
        if (got != want)
            failures.append(QStringLiteral("%1 %2: %3, English has %4").arg(code, key, setText(got), setText(want)));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void OverlayTextTest::textsAreFilledAndTranslated()
{
    QFETCH(QString, code);
    QStringList empty, unchanged;
    for (const auto &[key, text] : m_overlays[code].rows) {
        const TextRow *row = findTextEntry(key);
        // A sentence tail that English leaves empty stays empty in the overlays too.
        if (text.isEmpty() && !(row && row->en.isEmpty()))
            empty.append(key);
        if (row && !text.isEmpty() && text == row->en && !isCodeOrName(row->en))
            unchanged.append(key);
    }
    QStringList failures;
    if (!empty.isEmpty())
        failures.append(QStringLiteral("%1: empty texts: %2").arg(code, listSome(empty, 40)));
    if (!unchanged.isEmpty())
        failures.append(QStringLiteral("%1: English left unchanged: %2").arg(code, listSome(unchanged, 40)));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void OverlayTextTest::textsAreInTheirScript_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("script");
    QTest::newRow("zh Han") << "zh" << int(QChar::Script_Han);
    QTest::newRow("ar Arabic") << "ar" << int(QChar::Script_Arabic);
    QTest::newRow("hi Devanagari") << "hi" << int(QChar::Script_Devanagari);
}

void OverlayTextTest::textsAreInTheirScript()
{
    QFETCH(QString, code);
    QFETCH(int, script);
    QStringList failures;
    for (const auto &[key, text] : m_overlays[code].rows) {
        if (text.isEmpty() || hasScript(text, QChar::Script(script)))
            continue;
        const TextRow *row = findTextEntry(key);
        if (row && isCodeOrName(row->en))
            continue;
        // Nothing but placeholders, digits and symbols: no English is left in it either.
        if (!hasLetter(withoutPlaceholders(text)))
            continue;
        failures.append(QStringLiteral("%1 %2: \"%3\"").arg(code, key, text));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void OverlayTextTest::lookupReadsTheOverlayThenEnglish_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("learn");
    QTest::addColumn<QString>("key");
    QTest::addColumn<TextArgs>("args");
    // "overlay": the overlay's entry of that key; empty: the English row of key.
    QTest::addColumn<QString>("overlayEntry");

    const TextArgs n12 = { { QStringLiteral("n"), 12 } };
    for (const QString &code : texttables::overlayCodes()) {
        const bool zh = code == QLatin1String("zh");
        auto row = [&](const char *what, const char *learn, const char *key, const TextArgs &args, const char *entry) {
            QTest::addRow("%s %s", qPrintable(code), what) << code << learn << key << args << entry;
        };
        row("plain row", "de", "loading", {}, "loading");
        row("placeholder in Latin digits", "de", "n_questions", n12, "n_questions");
        row("overlay-only key", "de", "words_search_ph", {}, "words_search_ph");
        row("German word, learning German", "de", "fc_word_de", {}, "fc_word_de");
        row("learn-language variant", "zh", "fc_word_de", {}, "fc_word_de__zh");
        row("pet row: English", "de", "pet_stage_1", {}, "");
        row("tour row: English", "de", "tour_offer_title", {}, "");
        row("qr_ after the first 3: English", "de", "qr_due_now", {}, "");
        row("stories after the first 10: English", "de", "stories_finish", {}, "");
        row("admin console from row 451: English", "de", "sprechen_partner_rules_page_title", {}, "");
        row(zh ? "course_ after 20: overlay" : "course_ after 20: English", "de", "course_homework_n", n12,
            zh ? "course_homework_n" : "");
        row(zh ? "faq_ after 10: overlay" : "faq_ after 10: English", "de", "faq_q_level", {}, zh ? "faq_q_level" : "");
        row(zh ? "end of table 6: overlay" : "end of table 6: English", "de", "w_teacher_dash_submission_pending", {},
            zh ? "w_teacher_dash_submission_pending" : "");
    }
}

void OverlayTextTest::lookupReadsTheOverlayThenEnglish()
{
    QFETCH(QString, code);
    QFETCH(QString, learn);
    QFETCH(QString, key);
    QFETCH(TextArgs, args);
    QFETCH(QString, overlayEntry);
    const OverlayTable &t = m_overlays[code];
    QString expected;
    if (!overlayEntry.isEmpty()) {
        QVERIFY2(
            t.texts.contains(overlayEntry), qPrintable(QStringLiteral("overlay_%1 lacks %2").arg(code, overlayEntry)));
        expected = filled(t.texts.value(overlayEntry), args);
    } else {
        QVERIFY2(!t.texts.contains(key),
            qPrintable(QStringLiteral("overlay_%1 holds %2, which it leaves out").arg(code, key)));
        const TextRow *row = findTextEntry(key);
        QVERIFY2(row, qPrintable(key + QStringLiteral(" is in no main table")));
        expected = filled(row->en, args);
    }

    applyUiLanguageCode(code);
    UiLanguageState::instance().setLearnLangCode(learn);
    QCOMPARE(uiLang(), Lang::en);
    QCOMPARE(lookupText(Lang::en, key, args), expected);
    QCOMPARE(textFor(key, args), expected);
}

QV_TEST(OverlayTextTest)
#include "overlay_text_test.moc"
