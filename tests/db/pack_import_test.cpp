/*
 * Tests what a pack import stores, what it refuses and what it leaves alone. The helpers build a
 * valid pack as JSON, which the tests then damage or extend at single places, write to a temporary
 * folder and import through ImportEnv into a fresh database file. A refusal or a faulty row comes
 * back as an error text and must leave the database as it was, while input that cannot be used at
 * all raises an exception. The last test runs the same import on a worker and expects both kinds
 * of failure to reach the caller unchanged.
 */
#include "db/pack_import.h"
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace dbtest;

namespace {

// A valid question of 21 fields. Tests overwrite single positions, such as 0 for the id, 7 for the
// options and 20 for de_unavailable, so the order must stay as it is. The values for
// correct_index, the clock and vocab_id differ from one another, which lets a mix-up of columns
// show.
QJsonArray questionRow(qint64 id, qint64 category = 3, const QString &prompt = QStringLiteral("Frage"))
{
    return QJsonArray { id, category, QStringLiteral("خانه"), QStringLiteral("choice"), prompt,
        QStringLiteral("Question"), QStringLiteral("سوال"), QJsonArray { "a", "b" }, QJsonValue(),
        QJsonArray { "A", "B" }, 1, QJsonValue(), QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de"),
        QJsonValue(), 8, 30, 77, QStringLiteral("hint"), 0 };
}

QJsonArray word(qint64 id)
{
    // The twelve required fields; optional ones are appended after them by the tests. The inner
    // list is wrapped in QJsonValue because a single QJsonArray in braces could be read as a copy
    // of that list instead of a list that contains it. The same wrapping is used below wherever a
    // list has one row.
    return QJsonArray { id, QStringLiteral("Haus"), QStringLiteral("das"), QStringLiteral("Häuser"),
        QStringLiteral("خانه"), QStringLiteral("house"), QStringLiteral("Ein Gebäude"), QStringLiteral("Das Haus"),
        QStringLiteral("خانه"), QStringLiteral("The house"), id, QJsonArray { QJsonValue(QJsonArray { "a", "b", "c" }) } };
}

QJsonObject pack(const QJsonArray &questions, const QJsonArray &vocab, const QString &version = QStringLiteral("v1"))
{
    // The category has no name_en, which the first test expects to find as NULL. A subcategory
    // name maps to a list with the English name first and the German one second.
    QJsonObject data { { "categories",
                           QJsonArray { QJsonObject { { "id", 3 }, { "slug", "alltag" }, { "name_fa", "روزمره" },
                               { "name_de", "Alltag" }, { "sort", 1 } } } },
        { "subcategory_i18n", QJsonObject { { "خانه", QJsonArray { "Home", "Zuhause" } } } },
        { "questions", questions }, { "vocab", vocab }, { "version", version } };
    return QJsonObject { { "success", true }, { "data", data } };
}

QString writePack(const QString &dir, const QByteArray &bytes)
{
    // Shared by all tests of the process, so two packs written to one folder never have the same
    // name.
    static int n = 0;
    const QString path = dir + QStringLiteral("/pack_%1.json").arg(++n);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    // The file is closed by the destructor of f on return, so its bytes are written out before a
    // caller can pass the path on.
    return path;
}

QString writePack(const QString &dir, const QJsonObject &obj)
{
    // toJson() without an argument writes the indented form, so packs from here reach the importer
    // with spaces and line breaks. Those that the failure table builds with doc() are compact.
    return writePack(dir, QJsonDocument(obj).toJson());
}

// What a failed import must leave as it was.
QString snapshot(SQLite::Database &db)
{
    // The ids are put in order inside a subquery, because group_concat by itself promises no
    // order. Names and slugs are included so that an overwritten row shows as well as an added or
    // removed one.
    return text(db, "SELECT group_concat(id) FROM (SELECT id FROM questions ORDER BY id)") + QLatin1Char('|')
        + text(db, "SELECT group_concat(id) FROM (SELECT id FROM vocab ORDER BY id)") + QLatin1Char('|')
        + text(db, "SELECT group_concat(level || version || count || vocab_count) FROM packs") + QLatin1Char('|')
        + text(db, "SELECT group_concat(name_fa) FROM sub_i18n") + QLatin1Char('|')
        + text(db, "SELECT group_concat(id || slug) FROM categories");
}

// A fresh database file for each test, with a connection for preparing and checking rows; the
// importer is given only the path.
class ImportEnv {
public:
    ImportEnv()
    {
        const QString folder = dir.path() + QStringLiteral("/quorivelta");
        QDir().mkpath(folder);
        dbPath = folder + QStringLiteral("/offline.db");
        db = openOfflineDb(dbPath);
    }
    // The default for bytes is an arbitrary number and need not match the file: the size is stored
    // in packs as it was passed, as the first test shows with 4321.
    std::optional<QString> import(
        const QString &packPath, const QString &level = QStringLiteral("A1"), qint64 bytes = 1234)
    {
        return importPackFile(dbPath, packPath, level, bytes);
    }
    qvtest::TempSupportDir dir;
    QString dbPath;
    // Declared last so that it is destroyed first, which closes the connection before dir goes.
    std::unique_ptr<SQLite::Database> db;
};

} // namespace

class PackImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importsRowsAsTheyCome();
    void failedPackLeavesDatabaseUnchanged_data();
    void failedPackLeavesDatabaseUnchanged();
    void unusableInputThrows_data();
    void unusableInputThrows();
    void reimportReplacesTheLevel();
    void optionalWordFields();
    void subcategoryNamesAreOptional_data();
    void subcategoryNamesAreOptional();
    void workerImportReportsBack();
};

void PackImportTest::importsRowsAsTheyCome()
{
    ImportEnv env;
    // Fixes the time that ends up in downloaded_at, so that column can be compared as exact text,
    // down to the milliseconds.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 120), Qt::LocalTime));
    QJsonArray qs { questionRow(1), questionRow(2), questionRow(2) }; // duplicate ids count as entries
    QJsonArray q3 = questionRow(3);
    q3[7] = QJsonValue(); // options null: stored as the JSON text "null"
    q3[20] = QJsonValue(); // de_unavailable null: NULL
    // A 22nd field. Surplus fields at the end must not make the question fail.
    q3.append(QStringLiteral("ignored"));
    qs.append(q3);
    // Texts with escapes in the file are stored decoded; JSON columns hold valid JSON of them.
    QJsonArray q4 = questionRow(4, 3, QStringLiteral("Sag \"Hallo\"\n\tjetzt \u00e4 \U0001F600"));
    // A quotation mark, a backslash and a letter outside ASCII: the first two must be escaped
    // again when the list is stored as JSON, the third stays as it is.
    q4[7] = QJsonArray { QStringLiteral("a\"b"), QStringLiteral("c\\d"), QStringLiteral("ü") };
    qs.append(q4);
    const QString path = writePack(env.dir.path(), pack(qs, QJsonArray { word(1), word(2) }));
    QCOMPARE(env.import(path, QStringLiteral("A1"), 4321), std::optional<QString>());

    SQLite::Database &db = *env.db;
    // The pack lists 1, 2, 2, 3 and 4. Id 2 fills one row, so there are four rows, while the count
    // in packs is the number of entries, 5.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE level = 'A1' AND extra = 0"), 4);
    QCOMPARE(text(db,
                 "SELECT level || '|' || version || '|' || count || '|' || vocab_count || '|' || bytes || '|' || "
                 "downloaded_at FROM packs"),
        QStringLiteral("A1|v1|5|2|4321|2026-03-01T09:30:15.120"));
    QCOMPARE(text(db, "SELECT prompt_de FROM questions WHERE id = 4"),
        QStringLiteral("Sag \"Hallo\"\n\tjetzt \u00e4 \U0001F600"));
    QCOMPARE(text(db, "SELECT options FROM questions WHERE id = 4"), QStringLiteral(R"(["a\"b","c\\d","ü"])"));
    // SQLite can store any type in most columns, so the types are checked apart from the values:
    // numbers must arrive as integers and JSON null as a real NULL, not as text.
    QCOMPARE(text(db,
                 "SELECT typeof(id) || typeof(category_id) || typeof(correct_index) || typeof(clock_hour) || "
                 "typeof(vocab_id) || typeof(image_url) || typeof(accept_answer) FROM questions WHERE id = 1"),
        QStringLiteral("integerintegerintegerintegerintegernullnull"));
    QCOMPARE(text(db,
                 "SELECT options || '|' || ifnull(options_en, 'NULL') || '|' || options_de || '|' || prompt_fa "
                 "FROM questions WHERE id = 1"),
        QStringLiteral("[\"a\",\"b\"]|NULL|[\"A\",\"B\"]|سوال"));
    // Null is treated differently by column: as options it becomes the four letters null, as
    // de_unavailable it becomes SQL NULL. ifnull writes the latter in capitals, which keeps the
    // two apart.
    QCOMPARE(text(db, "SELECT options || '|' || ifnull(de_unavailable, 'NULL') FROM questions WHERE id = 3"),
        QStringLiteral("null|NULL"));
    QCOMPARE(text(db, "SELECT examples || '|' || sort || '|' || typeof(sort) FROM vocab WHERE id = 2"),
        QStringLiteral("[[\"a\",\"b\",\"c\"]]|2|integer"));
    QCOMPARE(text(db, "SELECT en || '|' || de FROM sub_i18n WHERE name_fa = 'خانه'"), QStringLiteral("Home|Zuhause"));
    QCOMPARE(text(db, "SELECT slug || '|' || ifnull(name_en, 'NULL') || '|' || sort FROM categories WHERE id = 3"),
        QStringLiteral("alltag|NULL|1"));

    // What was stored reads back as the same question.
    LocalDb::instance().adopt(openOfflineDb(env.dbPath), QStringLiteral("de"), env.dbPath);
    // ContentRepository reads through the LocalDb instance, so the imported file had to be adopted
    // there first.
    const QList<Question> back = ContentRepository::instance().questionsByIds({ 1, 4 });
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].options, (QStringList { "a\"b", "c\\d", "ü" }));
    QCOMPARE(back[0].options, (QStringList { "a", "b" }));
    QCOMPARE(back[0].optionsDe, std::optional<QStringList>(QStringList { "A", "B" }));
    QCOMPARE(back[0].clockMinute, std::optional<int>(30));
    // Not part of the question row: it is found through the subcategory name in sub_i18n, whose
    // second entry is the German one.
    QCOMPARE(back[0].subcategoryDe, std::optional<QString>(QStringLiteral("Zuhause")));
    // Both are shared by the whole process. Without the reset, later tests would start with a
    // connection to this test's database.
    LocalDb::resetInstance();
    ContentRepository::resetInstance();
}

void PackImportTest::failedPackLeavesDatabaseUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The two forms exist because texts meant for the user are fixed, while an internal error
    // carries details after its prefix.
    QTest::addColumn<QString>("expected"); // exact text, or a prefix ending in ':'
    const QString generic = QString::fromUtf8(kPackGenericErrorText);
    const QString invalid = QString::fromUtf8(kPackInvalidReplyText);
    const auto doc = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
    // Its ids, version and slug differ from what the test puts in the database first, so anything
    // left over from a failed import shows in the snapshot.
    QJsonObject good = pack(QJsonArray { QJsonValue(questionRow(10)) }, QJsonArray { QJsonValue(word(10)) }, "v2");

    QTest::newRow("success false, no message") << QByteArray(R"({"success":false})") << generic;
    QTest::newRow("success false, null message") << QByteArray(R"({"success":false,"message":null})") << generic;
    QTest::newRow("success false, message")
        << QByteArray(R"({"success":false,"message":"سطح پیدا نشد"})") << QStringLiteral("سطح پیدا نشد");
    // Only the JSON value true counts as success. The number 1 and the text "true" are refused
    // like false, with the generic text when the reply brings no message.
    QTest::newRow("success 1") << QByteArray(R"({"success":1,"data":{}})") << generic;
    QTest::newRow("success \"true\"") << QByteArray(R"({"success":"true","data":{}})") << generic;
    QTest::newRow("no success") << QByteArray(R"({"data":{}})") << generic;
    QTest::newRow("a JSON list") << QByteArray("[1,2]") << invalid;
    // The first 60 bytes end in the middle of the document, as after an interrupted download.
    QTest::newRow("cut off") << doc(good).left(60) << invalid;
    QTest::newRow("empty file") << QByteArray() << invalid;
    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << invalid;

    // Swaps one entry of data in a copy of the good pack. toObject() returns a copy, so the
    // changed object has to be inserted again to have an effect.
    auto withData = [&](const char *key, const QJsonValue &v) {
        QJsonObject p = good;
        QJsonObject d = p.value("data").toObject();
        d.insert(QLatin1String(key), v);
        p.insert("data", d);
        return doc(p);
    };
    // One field short of the 21 needed. It is placed behind a good question, so the import fails
    // only at the second entry.
    QJsonArray shortQ = questionRow(11);
    shortQ.removeLast();
    QJsonArray shortW = word(11);
    shortW.removeLast();
    // The row still has all its fields, so it passes the length rule and fails on the null id
    // alone.
    QJsonArray noId = questionRow(0);
    noId[0] = QJsonValue();
    QTest::newRow("question of 20 fields")
        << withData("questions", QJsonArray { questionRow(10), shortQ }) << QStringLiteral("internal:");
    QTest::newRow("word of 11 fields") << withData("vocab", QJsonArray { word(10), shortW })
                                       << QStringLiteral("internal:");
    QTest::newRow("question that is no list")
        << withData("questions", QJsonArray { questionRow(10), 5 }) << QStringLiteral("internal:");
    QTest::newRow("question without id") << withData("questions", QJsonArray { QJsonValue(noId) }) << QStringLiteral("internal:");
    QTest::newRow("question with a text id") << withData("questions", QJsonArray { QJsonValue([] {
        QJsonArray q = questionRow(1);
        q[0] = QStringLiteral("x");
        return q;
    }()) }) << QStringLiteral("internal:");
    QTest::newRow("category that is no object")
        << withData("categories", QJsonArray { 5 }) << QStringLiteral("internal:");
    // QJsonValue() is JSON null, so in these three rows the key is present but holds no list.
    QTest::newRow("no categories") << withData("categories", QJsonValue()) << QStringLiteral("internal:");
    QTest::newRow("no questions") << withData("questions", QJsonValue()) << QStringLiteral("internal:");
    QTest::newRow("no vocab") << withData("vocab", QJsonValue()) << QStringLiteral("internal:");
    QTest::newRow("subcategory names that are no list")
        << withData("subcategory_i18n", QJsonObject { { "x", "y" } }) << QStringLiteral("internal:");
}

void PackImportTest::failedPackLeavesDatabaseUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    ImportEnv env;
    QCOMPARE(env.import(writePack(
                 env.dir.path(), pack(QJsonArray { questionRow(1), questionRow(2) }, QJsonArray { QJsonValue(word(1)) }))),
        std::optional<QString>());
    // The packs carry the slug "alltag". With another value in the table, a category write that
    // survived the failure would change the snapshot.
    env.db->exec("UPDATE categories SET slug = 'before'");
    const QString before = snapshot(*env.db);

    const auto result = env.import(writePack(env.dir.path(), bytes));
    // Comes before the uses of *result below, which need a text to be there.
    QVERIFY(result);
    // A trailing colon selects the comparison by prefix, and the size test demands some detail
    // after it. Other texts must match in full.
    if (expected.endsWith(QLatin1Char(':')))
        QVERIFY2(result->startsWith(expected) && result->size() > expected.size(), qPrintable(*result));
    else
        QCOMPARE(*result, expected);
    QCOMPARE(snapshot(*env.db), before);
    // The failed import left no lock behind.
    env.db->exec("INSERT INTO meta VALUES ('after', '1')");
}

void PackImportTest::unusableInputThrows_data()
{
    // Packs in this table raise an exception instead of giving an error text; the neighbouring
    // case with "success" false and a proper message gives a text.
    QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file
    QTest::addColumn<bool>("badDb");
    QTest::newRow("no pack file") << QByteArray("<missing>") << false;
    QTest::newRow("message is a number") << QByteArray(R"({"success":false,"message":5})") << false;
    QTest::newRow("data is a list") << QByteArray(R"({"success":true,"data":[]})") << false;
    QTest::newRow("no data") << QByteArray(R"({"success":true})") << false;
    // SQLite can create a missing database file but not the folders above it, so opening a path
    // below no/such/folder has to fail.
    QTest::newRow("database cannot be opened") << QByteArray(R"({"success":true,"data":{}})") << true;
}

void PackImportTest::unusableInputThrows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, badDb);
    qvtest::TempSupportDir dir;
    const QString packPath
        = bytes == "<missing>" ? dir.filePath(QStringLiteral("none.json")) : writePack(dir.path(), bytes);
    const QString dbPath = badDb ? dir.filePath(QStringLiteral("no/such/folder/offline.db"))
                                 : dir.filePath(QStringLiteral("offline.db"));
    // Accepts std::exception and anything derived from it; which type and text arrive is tested
    // only for the import on the worker.
    QVERIFY_THROWS_EXCEPTION(std::exception, importPackFile(dbPath, packPath, QStringLiteral("A1"), 1));
}

void PackImportTest::reimportReplacesTheLevel()
{
    ImportEnv env;
    SQLite::Database &db = *env.db;
    QCOMPARE(env.import(writePack(env.dir.path(),
                 pack(QJsonArray { questionRow(1), questionRow(2), questionRow(3) }, QJsonArray { word(1), word(2) },
                     "v1"))),
        std::optional<QString>());
    // A second level next to A1, to show further down that importing A1 again leaves it alone.
    QCOMPARE(env.import(writePack(env.dir.path(), pack(QJsonArray { QJsonValue(questionRow(50)) }, QJsonArray { QJsonValue(word(50)) }, "b1")),
                 QStringLiteral("B1")),
        std::optional<QString>());
    // A question the offline-state pull added to the level survives re-imports.
    db.exec("INSERT INTO questions (id, level, category_id, extra) VALUES (900, 'A1', 3, 1)");
    // This name and category 8 below occur in no pack, so an import that cleared the shared tables
    // would lose them.
    db.exec("INSERT INTO sub_i18n VALUES ('قدیمی', 'Old', 'Alt')");
    db.exec("INSERT INTO categories (id, slug) VALUES (8, 'other')");

    QCOMPARE(env.import(writePack(env.dir.path(),
                 pack(QJsonArray { questionRow(2, 3, "Neu"), questionRow(4) }, QJsonArray { QJsonValue(word(7)) }, "v2"))),
        std::optional<QString>());
    // From 1, 2, 3 to 2, 4: questions 1 and 3 are gone, 2 is replaced by its new wording and 4 is
    // added.
    QCOMPARE(text(db,
                 "SELECT group_concat(id) FROM (SELECT id FROM questions WHERE level = 'A1' AND extra = 0 "
                 "ORDER BY id)"),
        QStringLiteral("2,4"));
    QCOMPARE(text(db, "SELECT prompt_de FROM questions WHERE id = 2"), QStringLiteral("Neu"));
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE id = 900"), 1);
    QCOMPARE(text(db, "SELECT group_concat(id) FROM vocab WHERE level = 'A1'"), QStringLiteral("7"));
    // The row of A1 is replaced, not joined by a second one: version v2 with two questions and one
    // word. B1 keeps its own.
    QCOMPARE(text(db,
                 "SELECT group_concat(level || ':' || version || ':' || count || ':' || vocab_count) FROM "
                 "(SELECT * FROM packs ORDER BY level)"),
        QStringLiteral("A1:v2:2:1,B1:b1:1:1"));
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE level = 'B1'"), 1);
    // Categories and subcategory names are shared by all levels and never removed.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sub_i18n"), 2);
    // Category 3 from the packs and category 8 from the insert above.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM categories"), 2);

    // An empty question list clears the level.
    QCOMPARE(env.import(writePack(env.dir.path(), pack(QJsonArray {}, QJsonArray {}, "v3"))), std::optional<QString>());
    QCOMPARE(count(db, "SELECT COUNT(*) FROM questions WHERE level = 'A1' AND extra = 0"), 0);
    // The level stays listed with zero counts, so an empty level is still recorded as imported.
    QCOMPARE(text(db, "SELECT count || ':' || vocab_count FROM packs WHERE level = 'A1'"), QStringLiteral("0:0"));
}

void PackImportTest::optionalWordFields()
{
    ImportEnv env;
    QJsonArray w12 = word(1);
    QJsonArray empties = word(2);
    // Five optional fields follow the twelve: syn, ant, pos, conj and pron. An empty list or an
    // empty text is stored as NULL, but an empty object is kept as {}.
    empties << QJsonArray() << QJsonArray { "Gegenteil" } << QString() << QJsonObject() << QString();
    QJsonArray full = word(3);
    // The last entry is an 18th field, one more than a word can use, and has to be ignored.
    full << QJsonArray { "Gebäude" } << QJsonArray() << QStringLiteral("noun") << QJsonObject { { "pl", "Häuser" } }
         << QStringLiteral("haʊs") << QStringLiteral("ignored");
    QJsonArray wrongTypes = word(4);
    // Each optional field gets a value of the wrong type. Unlike a faulty required field this does
    // not stop the import; the fields become NULL.
    wrongTypes << QStringLiteral("syn") << QJsonObject { { "a", 1 } } << 5 << QJsonArray { "x" } << 7;
    QCOMPARE(env.import(writePack(env.dir.path(), pack(QJsonArray {}, QJsonArray { w12, empties, full, wrongTypes }))),
        std::optional<QString>());
    const auto row = [&](int id) {
        // N stands for NULL, so an empty text in a column would show as nothing between the bars
        // and fail the comparison.
        return text(*env.db,
            "SELECT ifnull(syn, 'N') || '|' || ifnull(ant, 'N') || '|' || ifnull(pos, 'N') || '|' || "
            "ifnull(conj, 'N') || '|' || ifnull(pron, 'N') FROM vocab WHERE id = "
                + std::to_string(id));
    };
    QCOMPARE(row(1), QStringLiteral("N|N|N|N|N"));
    QCOMPARE(row(2), QStringLiteral("N|[\"Gegenteil\"]|N|{}|N"));
    QCOMPARE(row(3), QStringLiteral("[\"Gebäude\"]|N|noun|{\"pl\":\"Häuser\"}|haʊs"));
    QCOMPARE(row(4), QStringLiteral("N|N|N|N|N"));
}

void PackImportTest::subcategoryNamesAreOptional_data()
{
    QTest::addColumn<QJsonValue>("names");
    QTest::addColumn<QString>("expected");
    // Undefined stands for a key that is not there at all, which JSON null could not express; the
    // test removes the key when it sees it.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "old:Old:Alt";
    QTest::newRow("a list") << QJsonValue(QJsonArray { "x" }) << "old:Old:Alt";
    // Names missing at the end of a list become NULL: an empty list gives a:N:N, and a list with
    // only "B" gives b:B:N.
    QTest::newRow("short arrays") << QJsonValue(QJsonObject { { "a", QJsonArray {} }, { "b", QJsonArray { "B" } } })
                                  << "a:N:N,b:B:N,old:Old:Alt";
}

void PackImportTest::subcategoryNamesAreOptional()
{
    QFETCH(QJsonValue, names);
    QFETCH(QString, expected);
    ImportEnv env;
    // A row from before the import. It must come through in all cases, including those where the
    // names are absent or unusable.
    env.db->exec("INSERT INTO sub_i18n VALUES ('old', 'Old', 'Alt')");
    QJsonObject p = pack(QJsonArray { QJsonValue(questionRow(1)) }, QJsonArray {});
    QJsonObject d = p.value("data").toObject();
    if (names.isUndefined())
        d.remove("subcategory_i18n");
    else
        d.insert("subcategory_i18n", names);
    p.insert("data", d);
    QCOMPARE(env.import(writePack(env.dir.path(), p)), std::optional<QString>());
    // The subquery sorts by name, so "old" follows "a" and "b" in the expected text.
    QCOMPARE(text(*env.db,
                 "SELECT group_concat(name_fa || ':' || ifnull(en, 'N') || ':' || ifnull(de, 'N')) FROM "
                 "(SELECT * FROM sub_i18n ORDER BY name_fa)"),
        expected);
}

void PackImportTest::workerImportReportsBack()
{
    ImportEnv env;
    const QString good = writePack(env.dir.path(), pack(QJsonArray { QJsonValue(questionRow(1)) }, QJsonArray { QJsonValue(word(1)) }));
    // waitFor runs an event loop until the task has finished, so the rows can be counted straight
    // after it.
    QCOMPARE(QCoro::waitFor(runPackImport(env.dbPath, good, QStringLiteral("A1"), 10)), std::optional<QString>());
    QCOMPARE(count(*env.db, "SELECT COUNT(*) FROM questions"), 1);

    // A refused pack is an ordinary result and not an exception: its message comes back as the
    // return value, as in a direct call.
    const QString failed = writePack(env.dir.path(), QByteArray(R"({"success":false,"message":"nein"})"));
    QCOMPARE(QCoro::waitFor(runPackImport(env.dbPath, failed, QStringLiteral("A1"), 10)),
        std::optional<QString>(QStringLiteral("nein")));

    // An error raised on the worker reaches the caller as itself.
    std::exception_ptr error;
    // Two layers: the outer optional tells whether the task returned at all, the inner one is the
    // import's own answer. With the outer one empty, the exception is in error.
    std::optional<std::optional<QString>> result;
    QCoro::waitFor(
        catching(runPackImport(env.dbPath, env.dir.filePath(QStringLiteral("missing.json")), QStringLiteral("A1"), 10),
            error, result));
    QVERIFY(!result);
    QVERIFY(messageOf(error).contains(QStringLiteral("missing.json")));
    // Throwing the stored exception again is the way to examine its type. A std::runtime_error
    // ends in the empty handler and passes; any other type, even another std::exception, reaches
    // QFAIL.
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error &) {
    } catch (...) {
        QFAIL("the worker's error type was lost");
    }
}

QV_TEST(PackImportTest)
#include "pack_import_test.moc"
