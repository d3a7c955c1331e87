// Checks the starter packs the app installs on its first start: each imports into a fresh database,
// every question can be judged on the device the way the quiz judges it, every topic it names has
// names in three languages, ids are unique across the packs and no text carries markup. Then a
// guest without a connection practises each language from the imported bank.
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "quiz/typed_answer.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <map>

namespace {

const QStringList kLanguages
    = { QStringLiteral("de"), QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("tr") };
const QStringList kUiLanguages = { QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de") };

QString packPath(const QString &lang)
{
    return qvtest::sourcePath("assets/starter/%1.json").arg(lang);
}

// A file that cannot be opened or parsed gives an empty object. Lookups in it then yield empty
// arrays, so callers need their own check that something was read.
QJsonObject packData(const QString &lang)
{
    QFile f(packPath(lang));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("data")).toObject();
}

// Caps a long list so the test log stays readable: 75 failures print the first 60 and then "...
// (75 in all)".
QString report(const QStringList &failures)
{
    QString out = QLatin1Char('\n') + failures.mid(0, 60).join(QLatin1Char('\n'));
    if (failures.size() > 60)
        out += QStringLiteral("\n... (%1 in all)").arg(failures.size());
    return out;
}

// Markup a screen would show literally: tags, character references, bold/code markers, links.
bool hasMarkup(const QString &text)
{
    // A tag needs a letter after the bracket, so "3 < 5" passes while "<b>" is caught. A character
    // reference needs its semicolon, so "a & b" passes and "&amp;" does not. One single backtick
    // is enough to count as markup.
    static const QRegularExpression re(QStringLiteral(
        "<\\s*/?\\s*[A-Za-z][^>]*>|&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z]+);|\\*\\*|`|\\[[^\\]]*\\]\\([^)]*\\)"));
    return re.match(text).hasMatch();
}

// Every text anywhere inside a JSON value, with where it was found.
void collectTexts(const QJsonValue &v, const QString &where, QList<std::pair<QString, QString>> &out)
{
    // Numbers, booleans and nulls carry no text and fall through. The path grows with the
    // recursion, so a finding reads like "de.vocab[3][1]" and leads straight to the entry.
    if (v.isString()) {
        out.append({ where, v.toString() });
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            collectTexts(a.at(i), where + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), out);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Keys are collected as well as values, because the subcategory table is keyed by the
            // very text that questions name.
            out.append({ where + QStringLiteral(" key"), it.key() });
            collectTexts(it.value(), where + QLatin1Char('.') + it.key(), out);
        }
    }
}

// The words an order question is played with: its tiles, or the German prompt split at white space.
QStringList orderTiles(const Question &q)
{
    if (q.tiles && !q.tiles->isEmpty())
        return *q.tiles;
    // Empty parts are skipped, so leading, trailing or doubled white space in the prompt does not
    // turn into an empty tile.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return q.promptDe.split(space, Qt::SkipEmptyParts);
}

// What is wrong with one imported question, judged as the quiz judges it.
QStringList questionProblems(const Question &q)
{
    // Problems are gathered without stopping at the first, each prefixed with the question's id.
    // An empty list means the question passed.
    QStringList p;
    const QString id = QString::number(q.id);
    if (q.qType == QLatin1String("choice")) {
        // Options are compared trimmed, because "Haus" and " Haus" look the same on a screen and a
        // learner could not tell which one is right.
        QSet<QString> seen;
        for (const QString &o : q.options) {
            if (o.trimmed().isEmpty())
                p << id + QStringLiteral(": empty option");
            else if (seen.contains(o.trimmed()))
                p << id + QStringLiteral(": option \"%1\" twice").arg(o);
            seen.insert(o.trimmed());
        }
        if (q.options.size() < 2)
            p << id + QStringLiteral(": %1 options").arg(q.options.size());
        // The index counts from zero: with three options 0 to 2 are valid, and 3 or -1 is
        // reported.
        if (q.correctIndex < 0 || q.correctIndex >= q.options.size())
            p << id + QStringLiteral(": correct_index %1 of %2 options").arg(q.correctIndex).arg(q.options.size());
        // Translated option lists are shown in place of the options, so they must line up.
        for (const auto &translated : { q.optionsEn, q.optionsDe }) {
            if (translated && translated->size() != q.options.size())
                p << id + QStringLiteral(": translated options do not line up");
        }
    } else if (q.qType == QLatin1String("fill")) {
        // The text shown as the solution is fed back into the judge. If the two disagreed, a
        // learner who copied the displayed answer would be marked wrong.
        const QString shown = q.expectedAnswerText();
        if (shown.trimmed().isEmpty())
            p << id + QStringLiteral(": no answer to show");
        else if (!acceptsTypedAnswer(q, shown))
            p << id + QStringLiteral(": does not accept its shown answer \"%1\"").arg(shown);
        if (!q.promptDe.contains(QLatin1String("___")))
            p << id + QStringLiteral(": prompt has no gap");
    } else if (q.qType == QLatin1String("order")) {
        // Two words leave just one wrong order, so a question needs at least three tiles to count
        // as an exercise.
        const QStringList tiles = orderTiles(q);
        if (tiles.size() < 3)
            p << id + QStringLiteral(": %1 words to order").arg(tiles.size());
        // The learner's answer is the tiles in the right order joined by spaces.
        if (!acceptsTypedAnswer(q, tiles.join(QLatin1Char(' '))))
            p << id + QStringLiteral(": does not accept its own sentence");
    } else {
        p << id + QStringLiteral(": type \"%1\" cannot be judged offline").arg(q.qType);
    }
    // Both clock fields are optional and judged separately. An absent one is fine, a present one
    // must be a real time, so hour 24 and minute 60 are reported.
    if (q.clockHour && (*q.clockHour < 0 || *q.clockHour > 23))
        p << id + QStringLiteral(": clock_hour %1").arg(*q.clockHour);
    if (q.clockMinute && (*q.clockMinute < 0 || *q.clockMinute > 59))
        p << id + QStringLiteral(": clock_minute %1").arg(*q.clockMinute);
    if (!q.explanationFa || q.explanationFa->isEmpty() || !q.explanationEn || q.explanationEn->isEmpty()
        || !q.explanationDe || q.explanationDe->isEmpty())
        p << id + QStringLiteral(": explanation missing in a language");
    return p;
}

// The id is the first field of a question row. The order of the pack is kept and duplicates are
// not removed, so the size of this list is the number of rows in the file.
QList<qint64> packQuestionIds(const QJsonObject &data)
{
    QList<qint64> ids;
    for (const QJsonValue &q : data.value(QLatin1String("questions")).toArray())
        ids << q.toArray().at(0).toInteger();
    return ids;
}

// Opens the main connection on a language's file; the first call opens, later ones switch.
bool openLanguage(const QString &lang)
{
    // Failures of the awaited database calls arrive as exceptions. Turning them into a warning and
    // false lets the caller fail through QVERIFY with the reason in the log.
    try {
        if (LocalDb::instance().isOpen())
            QCoro::waitFor(LocalDb::instance().switchLanguage(lang));
        else
            QCoro::waitFor(LocalDb::instance().open(lang));
    } catch (const std::exception &e) {
        qWarning("opening %s failed: %s", qPrintable(lang), e.what());
        return false;
    }
    // Asking the database for its language catches a switch that returned without an error but
    // left another file open.
    return LocalDb::instance().lang() == lang;
}

// An empty result means success, and a value is the error text. The import writes into the file
// that is open at this moment, so openLanguage must have succeeded for the same language first.
std::optional<QString> importStarter(const QString &lang)
{
    return importPackFile(
        LocalDb::instance().filePath(), packPath(lang), QStringLiteral("A1"), QFileInfo(packPath(lang)).size());
}

} // namespace

class StarterPackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void packsAreWellFormed_data();
    void packsAreWellFormed();
    void idsAreUniqueAcrossPacks();
    void importedQuestionsCanBeJudged_data();
    void importedQuestionsCanBeJudged();
    void guestPractisesEachLanguageOffline();
};

// Runs before each data row as well as each test. Both singletons outlive a test function, so
// without the reset one language's open database would still be there for the next.
void StarterPackTest::init()
{
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
}

// Runs after a failed check too, so a test that returned early leaves no open database behind.
void StarterPackTest::cleanup()
{
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
}

void StarterPackTest::packsAreWellFormed_data()
{
    QTest::addColumn<QString>("lang");
    for (const QString &l : kLanguages)
        QTest::newRow(qPrintable(l)) << l;
}

void StarterPackTest::packsAreWellFormed()
{
    QFETCH(QString, lang);
    QFile f(packPath(lang));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject top = doc.object();
    // The pack is wrapped like a server answer, with the content under "data". The comparison is
    // strict: the text "true" or the number 1 would fail.
    QCOMPARE(top.value(QLatin1String("success")), QJsonValue(true));
    const QJsonObject data = top.value(QLatin1String("data")).toObject();
    QVERIFY(data.value(QLatin1String("version")).toString().startsWith(QLatin1String("starter")));

    QStringList failures;
    // Category ids are collected here, ahead of the questions, so that each question's reference
    // can be looked up in the later loop.
    QSet<qint64> categoryIds;
    for (const QJsonValue &v : data.value(QLatin1String("categories")).toArray()) {
        const QJsonObject c = v.toObject();
        const qint64 id = c.value(QLatin1String("id")).toInteger();
        categoryIds.insert(id);
        for (const char *name : { "name_fa", "name_en", "name_de" }) {
            if (c.value(QLatin1String(name)).toString().trimmed().isEmpty())
                failures << QStringLiteral("category %1 has no %2").arg(id).arg(QLatin1String(name));
        }
    }
    // Maps the subcategory text used by questions to an array with the English name first and the
    // German one second.
    const QJsonObject subs = data.value(QLatin1String("subcategory_i18n")).toObject();
    for (auto it = subs.begin(); it != subs.end(); ++it) {
        const QJsonArray names = it.value().toArray();
        if (names.size() < 2 || names.at(0).toString().trimmed().isEmpty()
            || names.at(1).toString().trimmed().isEmpty())
            failures << QStringLiteral("subcategory %1 lacks its English or German name").arg(it.key());
    }

    // A question may point to a vocabulary word, so these ids have to be complete before the
    // question loop starts.
    QSet<qint64> vocabIds;
    for (const QJsonValue &v : data.value(QLatin1String("vocab")).toArray())
        vocabIds.insert(v.toArray().at(0).toInteger());
    for (const QJsonValue &v : data.value(QLatin1String("questions")).toArray()) {
        const QJsonArray q = v.toArray();
        const qint64 id = q.at(0).toInteger();
        // A short row is reported but still examined, since reading past its end is harmless. Such
        // a row can produce follow-up messages: with no field 18, the word id reads as 0 and is
        // normally reported as not in the pack.
        if (q.size() < 21)
            failures << QStringLiteral("question %1 has %2 fields").arg(id).arg(q.size());
        if (!categoryIds.contains(q.at(1).toInteger()))
            failures << QStringLiteral("question %1: category %2 is not in the pack").arg(id).arg(q.at(1).toInteger());
        const QString sub = q.at(2).toString();
        if (sub.isEmpty() || !subs.contains(sub))
            failures << QStringLiteral("question %1: subcategory \"%2\" has no names").arg(id).arg(sub);
        // Null means the question belongs to no particular word, which is allowed. Another value
        // must be an id from the same pack's vocabulary.
        if (!q.at(18).isNull() && !vocabIds.contains(q.at(18).toInteger()))
            failures << QStringLiteral("question %1: word %2 is not in the pack").arg(id).arg(q.at(18).toInteger());
    }

    QList<std::pair<QString, QString>> texts;
    // Starts at the data object, so categories, subcategory names, vocabulary and questions are
    // all covered, including fields added later.
    collectTexts(data, lang, texts);
    for (const auto &[where, text] : std::as_const(texts)) {
        if (hasMarkup(text))
            failures << QStringLiteral("markup in %1: %2").arg(where, text);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void StarterPackTest::idsAreUniqueAcrossPacks()
{
    QStringList failures;
    for (const char *table : { "categories", "questions", "vocab" }) {
        // Started afresh for each table, so a category and a question may share a number. The map
        // keeps the last pack that used an id, and a repeat inside one pack is caught too, reading
        // "in de and de".
        QHash<qint64, QString> owner;
        for (const QString &lang : kLanguages) {
            for (const QJsonValue &v : packData(lang).value(QLatin1String(table)).toArray()) {
                // Categories are objects with a named id, while questions and vocabulary are
                // arrays with the id in front.
                const qint64 id = v.isObject() ? v.toObject().value(QLatin1String("id")).toInteger()
                                               : v.toArray().at(0).toInteger();
                if (owner.contains(id))
                    failures << QStringLiteral("%1 id %2 in %3 and %4")
                                    .arg(QLatin1String(table))
                                    .arg(id)
                                    .arg(owner.value(id), lang);
                owner.insert(id, lang);
            }
        }
        // Counts the ids of all four packs together. It stops unreadable packs or a renamed table
        // from passing as free of duplicates.
        QVERIFY(owner.size() > 40);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void StarterPackTest::importedQuestionsCanBeJudged_data()
{
    packsAreWellFormed_data();
}

void StarterPackTest::importedQuestionsCanBeJudged()
{
    QFETCH(QString, lang);
    qvtest::TempSupportDir dir;
    QVERIFY(openLanguage(lang));
    const auto result = importStarter(lang);
    QVERIFY2(!result, qPrintable(result.value_or(QString())));

    const QJsonObject data = packData(lang);
    const QList<qint64> ids = packQuestionIds(data);
    const QList<Question> questions = ContentRepository::instance().questionsByIds(ids);
    // The ids come from the pack file and the questions from the database, so a row the import
    // rejected or the repository could not read shows up as a smaller count.
    QCOMPARE(questions.size(), ids.size());
    // The same comparison for the words, restricted to the level the pack was imported under. A
    // word lost or stored under another level makes the count too small.
    QCOMPARE(LocalDb::instance()
                 .select(QStringLiteral("SELECT COUNT(*) AS n FROM vocab WHERE level = 'A1'"))
                 .first()
                 .value("n")
                 .toLongLong(),
        qint64(data.value(QLatin1String("vocab")).toArray().size()));

    QStringList failures;
    // The map is ordered by type name, so the counts in the log come out in the same order for
    // each language.
    std::map<QString, int> byType;
    for (const Question &q : questions) {
        failures << questionProblems(q);
        ++byType[q.qType];
        // Subcategory names reach the question through the import's name table.
        if (!q.subcategoryEn || q.subcategoryEn->isEmpty() || !q.subcategoryDe || q.subcategoryDe->isEmpty())
            failures << QStringLiteral("%1: subcategory without English or German name").arg(q.id);
    }
    QStringList counts;
    for (const auto &[type, n] : byType)
        counts << QStringLiteral("%1 %2").arg(type).arg(n);
    qInfo("%s: %d questions (%s), %d words", qPrintable(lang), int(questions.size()),
        qPrintable(counts.join(QStringLiteral(", "))), int(data.value(QLatin1String("vocab")).toArray().size()));
    QVERIFY2(failures.isEmpty(), qPrintable(report(failures)));
}

void StarterPackTest::guestPractisesEachLanguageOffline()
{
    qvtest::TempSupportDir dir;
    // A fixed local time keeps the recorded answers from depending on when the test happens to
    // run.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime));
    // All packs go in before anything is counted. Importing and checking one language at a time
    // would not show whether a later import disturbs an earlier file.
    for (const QString &lang : kLanguages) {
        QVERIFY(openLanguage(lang));
        const auto result = importStarter(lang);
        QVERIFY2(!result, qPrintable(result.value_or(QString())));
    }

    // Every language again, now with every pack installed: each file answers only its own language.
    for (const QString &lang : kLanguages) {
        QVERIFY(openLanguage(lang));
        auto &repo = ContentRepository::instance();
        // The expected total is taken from the pack file, independently of the database that is
        // being counted.
        const qint64 packQuestions = packQuestionIds(packData(lang)).size();
        QStringList line;
        for (const QString &ui : kUiLanguages) {
            const QList<PracticeCategory> categories = repo.categoriesWithCounts(QStringLiteral("A1"), ui);
            QVERIFY2(categories.size() >= 8, qPrintable(lang + QLatin1Char('/') + ui));
            qint64 total = 0;
            for (const PracticeCategory &c : categories) {
                // A topic without questions must not be listed, since choosing it would start an
                // empty round.
                QVERIFY(c.n > 0);
                QVERIFY(!c.nameFa.isEmpty() && !c.nameDe.isEmpty() && c.nameEn && !c.nameEn->isEmpty());
                // The topic list and the single-topic count are separate calls given the same
                // filters. They must agree, or a learner would see one number in the list and
                // another on opening the topic.
                QCOMPARE(repo.countQuestions(c.id, ui, QStringLiteral("A1")), c.n);
                total += c.n;
            }
            // With the Persian interface nothing is filtered out; the others lose the prompts that
            // quote Persian words.
            if (ui == QLatin1String("fa")) {
                QCOMPARE(total, packQuestions);
                QVERIFY(total >= 300);
            } else {
                // The filter may remove questions but must neither add to them nor leave a
                // language with nothing to practise.
                QVERIFY(total > 0 && total <= packQuestions);
            }
            line << QStringLiteral("%1 UI: %2 topics, %3 questions").arg(ui).arg(categories.size()).arg(total);
        }
        qInfo("%s offline: %s", qPrintable(lang), qPrintable(line.join(QStringLiteral("; "))));

        // A round of ten questions of the first topic, all answered right, in the Persian interface
        // (which every question passes).
        const PracticeCategory topic = repo.categoriesWithCounts(QStringLiteral("A1"), QStringLiteral("fa")).first();
        QList<qint64> ids;
        // Ordering by id before the limit picks the same ten questions on each run. A topic with
        // fewer than ten fails the size check below.
        for (const QVariantMap &row : LocalDb::instance().select(
                 QStringLiteral("SELECT id FROM questions WHERE level = 'A1' AND category_id = ? ORDER BY id LIMIT 10"),
                 { topic.id }))
            ids << row.value(QStringLiteral("id")).toLongLong();
        const QList<Question> round = repo.questionsByIds(ids);
        QCOMPARE(round.size(), 10);
        for (const Question &q : round) {
            QCOMPARE(q.level, QStringLiteral("A1"));
            QCOMPARE(q.categoryId, topic.id);
            // Checked again here because these questions were read after all four packs were
            // installed, not just their own.
            QVERIFY2(questionProblems(q).isEmpty(), qPrintable(questionProblems(q).join(QLatin1Char('\n'))));
            repo.recordLocalAnswer(q, true, q.correctIndex, true);
        }
        // Progress is asked for with the same interface language as the topic, so its total is
        // comparable with topic.n. A topic of 42 questions must now show 10 right, 0 wrong and 32
        // unanswered.
        const ProgressCounts progress = repo.progressCounts(QStringLiteral("A1"), topic.id, QStringLiteral("fa"));
        QCOMPARE(progress.ok, 10);
        QCOMPARE(progress.wrong, 0);
        QCOMPARE(progress.notAnswered, topic.n - 10);
    }
    // Four languages with ten answers each make 40. The count is read while just the last language
    // is open, so it has to survive the switches between files.
    QCOMPARE(ContentRepository::instance().localUseCount(), 40);
}

QV_TEST(StarterPackTest)
#include "starter_pack_test.moc"
