/*
 * Checks that the tallies and round keys the database keeps beside its content agree with the same
 * figures worked out afresh from the content tables. Env writes packs into a temporary folder and
 * imports them into one database file, while the tests change progress and read results through
 * Env's own connection. The kept and the direct reader of a figure build text of the same form, so
 * a check is a comparison of strings that also shows the difference. The tests follow the figures
 * through repeated imports, a failed import, the stamp of the words and a database with an
 * additional trigger.
 */
#include "db/pack_import.h"
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace dbtest;

namespace importcounts {

// The tests fill this by position in brace lists, so a change in the order of the fields changes
// the meaning of each pack below.
struct Q {
    qint64 id;
    qint64 category;
    // A QJsonValue rather than a QString, so that a question can carry JSON null here and land in
    // the group without a subcategory.
    QJsonValue subcategory;
    QString prompt;
    // Inverted in the tallies: 0 gives de_ok 1, and 1 gives de_ok 0.
    int deUnavailable;
};

QJsonArray questionRow(const Q &q)
{
    // The importer reads fields by position, so all 21 must be present and in this order; the
    // unused ones are held open by null. The last is index 20, the flag for the German text.
    return QJsonArray { q.id, q.category, q.subcategory, QStringLiteral("choice"), q.prompt, QStringLiteral("Question"),
        QStringLiteral("سوال"), QJsonArray { "a", "b" }, QJsonValue(), QJsonValue(), 0, QJsonValue(),
        QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de"), QJsonValue(), QJsonValue(), QJsonValue(),
        QJsonValue(), QJsonValue(), q.deUnavailable };
}

QJsonArray wordRow(qint64 id)
{
    // Twelve fields, the fewest a word may have. The id is used a second time, at index 10, as the
    // sort value.
    return QJsonArray { id, QStringLiteral("Haus"), QStringLiteral("das"), QStringLiteral("Häuser"),
        QStringLiteral("خانه"), QStringLiteral("house"), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), id,
        QJsonArray {} };
}

QByteArray packBytes(const QList<Q> &questions, const QList<qint64> &words, bool brokenLastQuestion = false)
{
    QJsonArray qs, ws;
    for (const Q &q : questions)
        qs << questionRow(q);
    // Two fields where 21 are needed. The row goes after the good questions, so the importer meets
    // the fault only when it has already dealt with those.
    if (brokenLastQuestion)
        qs << QJsonArray { 999, 3 };
    for (qint64 w : words)
        ws << wordRow(w);
    const QJsonObject data { { "categories", QJsonArray { QJsonObject { { "id", 3 }, { "slug", "a" } } } },
        { "questions", qs }, { "vocab", ws }, { "version", "v" } };
    // QJsonObject keeps its keys sorted, so "data" stands before "success" in the file, whatever
    // order the braces have.
    return QJsonDocument(QJsonObject { { "success", true }, { "data", data } }).toJson(QJsonDocument::Compact);
}

// The German prompt quotes Persian text: hidden outside a Persian UI.
const QString kQuotesPersian = QStringLiteral("Was heißt \u201E\u062E\u0627\u0646\u0647\u201C?");

// Each row of a query as its columns' texts joined by '|'.
QStringList rowTexts(SQLite::Database &db, const char *sql)
{
    // Rows are compared by position later, so a query passed in needs an ORDER BY that settles the
    // order of its rows.
    QStringList out;
    SQLite::Statement st(db, sql);
    while (st.executeStep()) {
        QStringList row;
        for (int i = 0; i < st.getColumnCount(); ++i)
            row << QString::fromStdString(st.getColumn(i).getString());
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// The kept counts of every group with questions, and those summed over the questions table.
QStringList keptGroups(SQLite::Database &db)
{
    // Rows with n = 0 may stay in the table when a group loses its last question, and HAVING hides
    // them because the direct query cannot produce them. quote() writes a missing level or
    // subcategory as NULL, which keeps it apart from an empty text.
    return rowTexts(db,
        "SELECT quote(level), quote(category_id), quote(subcategory), de_ok, quote_ok, SUM(n), SUM(mastered), "
        "SUM(ok), SUM(wrong) FROM question_tally GROUP BY 1, 2, 3, 4, 5 HAVING SUM(n) > 0 ORDER BY 1, 2, 3, 4, 5");
}

QStringList directGroups(SQLite::Database &db)
{
    // The progress figures overlap: a question in both mastered and mistakes counts as mastered
    // and wrong but not as ok. COALESCE turns an unknown flag into 0, so a question with a NULL
    // prompt or NULL de_unavailable counts as not ok. The GLOB looks for an opening quotation mark
    // followed, at any distance, by a letter of the Persian range. Extra questions are left out.
    return rowTexts(db,
        "SELECT quote(q.level), quote(q.category_id), quote(q.subcategory), COALESCE(q.de_unavailable = 0, 0), "
        "COALESCE(q.prompt_de NOT GLOB '*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*', 0), COUNT(*), "
        "SUM(m.question_id IS NOT NULL), SUM(m.question_id IS NOT NULL AND w.question_id IS NULL), "
        "SUM(w.question_id IS NOT NULL) FROM questions q LEFT JOIN mastered m ON m.question_id = q.id "
        "LEFT JOIN mistakes w ON w.question_id = q.id WHERE q.extra = 0 GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5");
}

// Each level's kept word counts (words, with progress, in review, struggling), and counted.
QString keptWords(SQLite::Database &db)
{
    return text(db,
        "SELECT group_concat(r, ' ') FROM (SELECT level || ':' || n || '/' || seen || '/' || review || '/' || "
        "struggling AS r FROM vocab_tally WHERE n > 0 ORDER BY level)");
}

QString directWords(SQLite::Database &db)
{
    // COUNT(p.vocab_id) skips words without a progress row, which gives the second figure. For a
    // level where no word has progress SUM yields NULL, and one NULL would wipe out the whole
    // joined text, hence COALESCE.
    return text(db,
        "SELECT group_concat(r, ' ') FROM (SELECT v.level || ':' || COUNT(*) || '/' || COUNT(p.vocab_id) || '/' || "
        "COALESCE(SUM(p.strength >= 1), 0) || '/' || COALESCE(SUM(p.strength < 1), 0) AS r FROM vocab v "
        "LEFT JOIN vocab_progress p ON p.vocab_id = v.id WHERE v.level IS NOT NULL GROUP BY v.level ORDER BY v.level)");
}

// The mistakes of each level (by their question's), kept and counted.
QString keptMistakes(SQLite::Database &db)
{
    // The test is n <> 0 and not n > 0, so a count that had slipped below zero would show up as a
    // difference.
    return text(db,
        "SELECT group_concat(r, ' ') FROM (SELECT quote(level) || ':' || n AS r FROM mistake_tally WHERE n <> 0 "
        "ORDER BY level)");
}

QString directMistakes(SQLite::Database &db)
{
    // Unlike the question groups, this has no filter on extra: a mistake on an extra question
    // counts for its level, and one on a question without a level counts under NULL. A mistake
    // whose question is not in the table drops out through the inner join.
    return text(db,
        "SELECT group_concat(r, ' ') FROM (SELECT quote(q.level) || ':' || COUNT(*) AS r FROM mistakes w "
        "JOIN questions q ON q.id = w.question_id GROUP BY q.level ORDER BY q.level)");
}

QString keptDraw(SQLite::Database &db)
{
    // An entry reads level, the two flags, id. In the first pack below question 1 gives A1:11:1,
    // question 2, which quotes Persian, A1:01:2, and question 3, which has no German text,
    // A1:10:3.
    return text(db,
        "SELECT group_concat(r, ' ') FROM (SELECT level || ':' || quote_ok || de_ok || ':' || id AS r FROM "
        "question_draw ORDER BY level, id)");
}

QString directDraw(SQLite::Database &db)
{
    return text(db,
        "SELECT group_concat(r, ' ') FROM (SELECT level || ':' || COALESCE(prompt_de NOT GLOB "
        "'*[\"\u201C\u00AB\u201E]*[\u0622-\u06CC]*', 0) || COALESCE(de_unavailable = 0, 0) || ':' || id AS r "
        "FROM questions WHERE extra = 0 AND level IS NOT NULL ORDER BY level, id)");
}

// One database file with a connection that stays open across the imports, so the checks also show
// that this connection sees what an import committed.
class Env {
public:
    Env()
    {
        const QString folder = dir.path() + QStringLiteral("/quorivelta");
        QDir().mkpath(folder);
        dbPath = folder + QStringLiteral("/offline.db");
        db = openOfflineDb(dbPath);
    }
    // Returns nothing on success and the error text otherwise. A pack that cannot be written is
    // reported the same way, with a text that lacks the "internal:" prefix, so no test can mistake
    // it for the expected import error.
    std::optional<QString> import(const QString &level, const QByteArray &bytes)
    {
        const QString path = dir.path() + QStringLiteral("/pack_%1.json").arg(++m_packs);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QStringLiteral("cannot write the pack");
        // Writes out what QFile still buffers; the importer opens the file by its path and could
        // otherwise read it cut short.
        f.close();
        return importPackFile(dbPath, path, level, bytes.size());
    }
    qint64 stamp() { return count(*db, "SELECT n FROM vocab_stamp"); }

    // Declared before db on purpose of order: members are destroyed in reverse, so the connection
    // is closed before the folder object goes.
    qvtest::TempSupportDir dir;
    QString dbPath;
    std::unique_ptr<SQLite::Database> db;

private:
    // Raised before use, so each import of an Env reads a file of its own, beginning with
    // pack_1.json.
    int m_packs = 0;
};

} // namespace importcounts

using namespace importcounts;

class PackImportCountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptCountsFollowImports();
    void failedImportKeepsTheCounts();
    void wordsChangeStampMovesOnImport();
    void anotherTriggerStillFires();
};

void PackImportCountsTest::keptCountsFollowImports()
{
    Env env;
    SQLite::Database &db = *env.db;
    // What differs between the kept rows and the questions table; empty when nothing.
    const auto mismatch = [&]() -> QString {
        // The comparisons run one after another and the first difference is returned, so a message
        // about words means that groups and round keys already agreed.
        const QStringList kept = keptGroups(db);
        const QStringList direct = directGroups(db);
        if (kept != direct)
            return QStringLiteral("counts: kept ") + kept.join(QStringLiteral("; ")) + QStringLiteral(" direct ")
                + direct.join(QStringLiteral("; "));
        if (keptDraw(db) != directDraw(db))
            return QStringLiteral("round keys: kept ") + keptDraw(db) + QStringLiteral(" direct ") + directDraw(db);
        if (keptWords(db) != directWords(db))
            return QStringLiteral("words: kept ") + keptWords(db) + QStringLiteral(" direct ") + directWords(db);
        if (keptMistakes(db) != directMistakes(db))
            return QStringLiteral("mistakes: kept ") + keptMistakes(db) + QStringLiteral(" direct ")
                + directMistakes(db);
        // A group left without questions holds no progress either.
        if (count(db, "SELECT COUNT(*) FROM question_tally WHERE n = 0 AND (mastered OR ok OR wrong)") != 0)
            return QStringLiteral("progress in an empty group");
        return QString();
    };
// A macro and not a function, because QVERIFY2 leaves the function it stands in: inside a lambda
// it would end only the lambda and the test would go on. The step has to be a string literal,
// since it is joined to ": " at compile time.
#define check(step)                                                                                                    \
    do {                                                                                                               \
        const QString problem = mismatch();                                                                            \
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral(step ": ") + problem));                                  \
    } while (false)
    const QString sub = QStringLiteral("خانه");
    QCOMPARE(
        env.import(QStringLiteral("A1"),
            packBytes({ { 1, 3, sub, "Eins", 0 }, { 2, 3, sub, kQuotesPersian, 0 }, { 3, 4, QJsonValue(), "Drei", 1 },
                          { 4, 4, QJsonValue(), "Vier", 0 }, { 5, 3, sub, "Fünf", 0 } },
                { 1, 2 })),
        std::optional<QString>());
    // Five questions make four groups here: 1 and 5 share one, 2 stands alone because of its
    // quotation, and 3 and 4, both without a subcategory, are split by de_ok.
    check("first level");
    // Progress on the app's connection (its triggers on), and a second level.
    db.exec("INSERT INTO mastered VALUES (1), (2), (4), (50)");
    // Question 51, like question 50 and word 50 in the other two inserts, does not exist yet. Its
    // progress must not count now, but has to be picked up when the B1 pack brings the row.
    db.exec("INSERT INTO mistakes (question_id) VALUES (2), (3), (51)");
    db.exec("INSERT INTO vocab_progress (vocab_id, strength) VALUES (1, 2), (2, 0), (50, 1)");
    check("word progress");
    // The second level's pack takes word 1 from the first.
    QCOMPARE(
        env.import(QStringLiteral("B1"), packBytes({ { 50, 3, sub, "Fünfzig", 0 }, { 51, 4, sub, "X", 0 } }, { 50, 1 })),
        std::optional<QString>());
    // Word 1 has left A1, so the words now read A1:1/1/0/1 and B1:2/2/2/0: word 2 with strength 0
    // is struggling, words 1 and 50 with strengths 2 and 1 are in review.
    check("second level with progress");
    // Rows the level's pack takes over: a question of B1, an extra question of B1, a question
    // without a level; an extra question of A1 that stays.
    db.exec("INSERT INTO questions (id, level, category_id, prompt_de, extra) VALUES (52, 'B1', 3, 'Extra', 1), "
            "(60, NULL, 3, 'Ohne', 0), (61, NULL, 3, 'Ohne', 0), (900, 'A1', 3, 'Extra', 1)");
    db.exec("INSERT INTO mastered VALUES (60)");
    // Mistakes of the rows taken over: they move with their questions, or leave with them.
    db.exec("INSERT INTO mistakes (question_id) VALUES (52), (60), (61), (900), (1), (4)");
    check("extra rows");
    // Questions 3, 4 and 5 are missing from this pack and leave the level. Question 1 changes
    // category and prompt and question 2 loses its German text, so their progress has to move to
    // other groups.
    QCOMPARE(
        env.import(QStringLiteral("A1"),
            packBytes({ { 1, 4, sub, kQuotesPersian, 0 }, { 2, 3, sub, "Zwei", 1 }, { 50, 3, QJsonValue(), "Neu", 0 },
                          { 52, 3, sub, "Neu", 0 }, { 60, 4, sub, "Neu", 0 }, { 6, 3, sub, "Sechs", 0 } },
                { 2, 3 })),
        std::optional<QString>());
    check("re-import taking rows of other levels");
    // Only 51 is left in B1, as 50 and 52 went to A1. Of the two questions without a level 61
    // stays, and 60 was taken over.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE level = 'B1'"), qint64(1));
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE level IS NULL"), qint64(1));
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE id = 900 AND extra = 1"), qint64(1));
    // Fixed figures, so that the two readers cannot agree on a shared error. A1 has words 2 and 3,
    // of which only 2 has progress, with strength 0; B1 still has 50 and 1.
    QCOMPARE(keptWords(db), QStringLiteral("A1:2/1/0/1 B1:2/2/2/0"));
    // Progress after the import still moves the counts (the app's triggers are untouched).
    db.exec("INSERT INTO mistakes (question_id) VALUES (6)");
    db.exec("DELETE FROM mastered WHERE question_id = 1");
    check("progress after the import");
    QCOMPARE(env.import(QStringLiteral("A1"), packBytes(QList<Q>(), {})), std::optional<QString>());
    check("level emptied");
#undef check
    // Zero rows may remain for the level, but none that still claims questions.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM question_tally WHERE level = 'A1' AND n > 0"), qint64(0));
}

void PackImportCountsTest::failedImportKeepsTheCounts()
{
    Env env;
    SQLite::Database &db = *env.db;
    QCOMPARE(env.import(QStringLiteral("A1"), packBytes({ { 1, 3, "s", "Eins", 0 }, { 2, 4, "s", "Zwei", 0 } }, { 1 })),
        std::optional<QString>());
    // Gives the tallies a progress figure too, so a rollback that restored only the numbers of
    // questions would be noticed.
    db.exec("INSERT INTO mastered VALUES (1)");
    const QStringList groups = keptGroups(db);
    const QString draw = keptDraw(db);
    const QString words = keptWords(db);
    const qint64 stamp = env.stamp();
    // The last question of the pack is short of fields: the import fails after the level's rows
    // were deleted and most of the new ones inserted.
    const auto result = env.import(QStringLiteral("A1"), packBytes({ { 7, 3, "s", "Sieben", 0 } }, { 7 }, true));
    // The first half guards the second: a successful import returns an empty optional, which must
    // not be dereferenced.
    QVERIFY(result && result->startsWith(QStringLiteral("internal:")));
    QCOMPARE(keptGroups(db), groups);
    QCOMPARE(keptDraw(db), draw);
    QCOMPARE(keptWords(db), words);
    QCOMPARE(env.stamp(), stamp);
    // Read from the questions table itself: the old rows 1 and 2 are back, and neither 7 nor 999
    // has stayed.
    QCOMPARE(text(db, "SELECT group_concat(id) FROM (SELECT id FROM questions ORDER BY id)"), QStringLiteral("1,2"));
}

void PackImportCountsTest::wordsChangeStampMovesOnImport()
{
    // The look-up's index of word forms is rebuilt when the stamp has moved.
    Env env;
    const qint64 before = env.stamp();
    QCOMPARE(env.import(QStringLiteral("A1"), packBytes(QList<Q>(), { 1, 2 })), std::optional<QString>());
    const qint64 afterFirst = env.stamp();
    QVERIFY(afterFirst > before);
    QCOMPARE(env.import(QStringLiteral("A1"), packBytes(QList<Q>(), { 1, 2 })), std::optional<QString>());
    // The same two words come in again, yet the stamp has to rise, because their rows were
    // replaced. Only the direction is tested, not the size of the step.
    QVERIFY(env.stamp() > afterFirst);
}

void PackImportCountsTest::anotherTriggerStillFires()
{
    // The import stands in for the schema's own triggers only; a file with any other keeps them
    // all firing row by row.
    Env env;
    SQLite::Database &db = *env.db;
    // Taken before the additional trigger exists, so the opposite answer below can only come from
    // that trigger.
    QVERIFY(contentTriggersAreKnown(db));
    db.exec("CREATE TABLE seen (id INTEGER); CREATE TRIGGER seen_q AFTER INSERT ON questions BEGIN "
            "INSERT INTO seen VALUES (NEW.id); END;");
    QVERIFY(!contentTriggersAreKnown(db));
    // Several words of one level: each replacing write keeps the level's counts of those before it.
    QCOMPARE(env.import(QStringLiteral("A1"),
                 packBytes({ { 1, 3, "s", "Eins", 0 }, { 2, 3, "s", kQuotesPersian, 0 } }, { 1, 2, 3 })),
        std::optional<QString>());
    // One entry for each imported question. An import that went past the triggers would leave this
    // table empty, and one that wrote a row twice would repeat its id.
    QCOMPARE(text(db, "SELECT group_concat(id) FROM (SELECT id FROM seen ORDER BY id)"), QStringLiteral("1,2"));
    QCOMPARE(keptGroups(db), directGroups(db));
    QCOMPARE(keptDraw(db), directDraw(db));
    QCOMPARE(keptWords(db), directWords(db));
    QCOMPARE(keptWords(db), QStringLiteral("A1:3/0/0/0"));
    QCOMPARE(keptMistakes(db), directMistakes(db));
}

QV_TEST(PackImportCountsTest)
#include "pack_import_counts_test.moc"
