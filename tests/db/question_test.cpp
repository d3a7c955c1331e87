/*
 * Checks how a Question is read from a JSON object and from a database row, how option lists are
 * parsed, and what the answer helpers return. Where a slot has a partner ending in _data, Qt Test
 * runs it once per row that the partner adds, and QFETCH picks up that row's columns by name. The
 * JSON and helper tests need no database, while the row tests open one through OpenDb and hand a
 * stepped statement to Question::fromRow. The expected values also pin where the two sources
 * differ, such as the default for a missing correct index.
 */
#include "db_fixture.h"
#include "support/qv_test.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace dbtest;

namespace {

// Malformed JSON yields an empty object here rather than an error, so a typo in a test literal
// shows up as a question without an id.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The first row of a question query over a one-row table built from the given column values.
Question rowQuestion(SQLite::Database &db, const std::string &insert)
{
    // rowFields calls this twice on one database. Without the clean-up the second query could step
    // onto the first call's question.
    db.exec("DELETE FROM questions; DELETE FROM sub_i18n;");
    // The values are positional, in the order name_fa, en, de.
    db.exec("INSERT INTO sub_i18n VALUES ('خانه', 'Home', 'Zuhause')");
    db.exec(insert);
    // The LEFT JOIN keeps a question whose subcategory has no entry in sub_i18n; its sub_en and
    // sub_de are then NULL, which the second half of rowFields depends on.
    SQLite::Statement st(db,
        "SELECT q.*, s.en AS sub_en, s.de AS sub_de FROM questions q LEFT JOIN sub_i18n s ON s.name_fa = "
        "q.subcategory");
    // The statement must stand on a row before fromRow reads its columns.
    if (!st.executeStep())
        throw std::runtime_error("no row");
    return Question::fromRow(st);
}

} // namespace

class QuestionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jsonNumbersAreReadLeniently_data();
    void jsonNumbersAreReadLeniently();
    void jsonDefaultsAndTexts();
    void jsonRejectsBadIdOrNonTextText_data();
    void jsonRejectsBadIdOrNonTextText();
    void optionLists_data();
    void optionLists();
    void rowFields();
    void rowWithoutId();
    void answerHelpers_data();
    void answerHelpers();
};

void QuestionTest::jsonNumbersAreReadLeniently_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("category");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("hour"); // -99: none
    QTest::newRow("integers") << QByteArray(R"({"id":12,"category_id":3,"correct_index":2,"clock_hour":7})")
                              << qint64(12) << qint64(3) << 2 << 7;
    // Truncation, not rounding: 3.9 gives 3 and 1.5 gives 1, where rounding would give 4 and 2.
    QTest::newRow("reals are truncated") << QByteArray(R"({"id":12.0,"category_id":3.9,"correct_index":1.5})")
                                         << qint64(12) << qint64(3) << 1 << -99;
    // Spaces around the digits are tolerated, so " 7 " reads as 7.
    QTest::newRow("numeric text") << QByteArray(
        R"({"id":"12","category_id":" 7 ","correct_index":"0","clock_hour":"9"})")
                                  << qint64(12) << qint64(7) << 0 << 9;
    // Each optional number has its own fallback: category 0, correct index -1 and no clock hour.
    // An explicit null and an absent key end up the same.
    QTest::newRow("absent or null") << QByteArray(R"({"id":5,"category_id":null,"clock_hour":null})") << qint64(5)
                                    << qint64(0) << -1 << -99;
    // Unreadable text in these fields falls back as null does; only in the id is it an error, as
    // the "text id" row further down shows.
    QTest::newRow("non-numeric text in an optional number")
        << QByteArray(R"({"id":5,"category_id":"x","correct_index":"?","clock_hour":"noon"})") << qint64(5) << qint64(0)
        << -1 << -99;
}

void QuestionTest::jsonNumbersAreReadLeniently()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, id);
    QFETCH(qint64, category);
    QFETCH(int, correct);
    QFETCH(int, hour);
    const Question q = Question::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(q.id, id);
    QCOMPARE(q.categoryId, category);
    QCOMPARE(q.correctIndex, correct);
    // Both branches spell out std::optional<int> so that the sentinel -99 becomes an empty
    // optional and any other number, 0 included, a filled one.
    QCOMPARE(q.clockHour, hour == -99 ? std::optional<int>() : std::optional<int>(hour));
}

void QuestionTest::jsonDefaultsAndTexts()
{
    // The id alone is enough for a valid question; everything else takes a default or stays unset.
    const Question bare = Question::fromJson(parse(R"({"id":1})"));
    QCOMPARE(bare.level, QStringLiteral("A1"));
    QCOMPARE(bare.qType, QStringLiteral("choice"));
    QCOMPARE(bare.promptDe, QString());
    QVERIFY(bare.options.isEmpty());
    QVERIFY(!bare.optionsEn && !bare.promptEn && !bare.subcategory && !bare.tiles && !bare.hintFa);
    QCOMPARE(bare.correctIndex, -1);

    // Besides the filled fields, this object carries a key the reader does not know, which must be
    // ignored and not rejected.
    const Question q = Question::fromJson(parse(R"({"id":2,"level":"B1","q_type":"fill","prompt_de":"Das ist ein ___.",
        "subcategory":"خانه","subcategory_en":"Home","subcategory_de":"Zuhause","accept_answer":"Haus|das Haus",
        "explanation_fa":"fa","explanation_en":"en","explanation_de":"de","image_url":"https://x/i.png",
        "hint_fa":"ignored","tiles":["Das","ist"],"unknown":{"a":1}})"));
    QCOMPARE(q.level, QStringLiteral("B1"));
    QCOMPARE(q.subcategoryDe, std::optional<QString>(QStringLiteral("Zuhause")));
    QCOMPARE(q.explanationEn, std::optional<QString>(QStringLiteral("en")));
    QCOMPARE(q.tiles, std::optional<QStringList>(QStringList { "Das", "ist" }));
    QVERIFY(!q.hintFa); // only the database carries hints
}

void QuestionTest::jsonRejectsBadIdOrNonTextText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no id") << QByteArray(R"({"prompt_de":"x"})");
    QTest::newRow("null id") << QByteArray(R"({"id":null})");
    QTest::newRow("text id") << QByteArray(R"({"id":"twelve"})");
    // A bool is not taken as the number 1, although numeric text is accepted as an id.
    QTest::newRow("bool id") << QByteArray(R"({"id":true})");
    // Text fields are strict where numbers are lenient: 5 is not turned into "5", unlike a number
    // inside an option list.
    QTest::newRow("number in a text field") << QByteArray(R"({"id":1,"prompt_de":5})");
    QTest::newRow("list in a text field") << QByteArray(R"({"id":1,"level":["A1"]})");
}

void QuestionTest::jsonRejectsBadIdOrNonTextText()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Question::fromJson(QJsonDocument::fromJson(json).object()));
}

void QuestionTest::optionLists_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("list of texts") << QJsonValue(QJsonArray { "a", "b" }) << true << QStringList { "a", "b" };
    // A null element becomes an empty text instead of being dropped, so the options after it keep
    // their positions and an index into the list still points at the same one.
    QTest::newRow("null and number elements") << QJsonValue(QJsonArray { "a", QJsonValue(), 3, 2.5, true }) << true
                                              << QStringList { "a", "", "3", "2.5", "true" };
    // The list may also arrive as text holding JSON, which is how the options column of a row
    // stores it.
    QTest::newRow("JSON text of a list") << QJsonValue(QStringLiteral(R"(["a",null,3])")) << true
                                         << QStringList { "a", "", "3" };
    // Valid JSON that is not a list counts as no list at all, which differs from an empty list.
    QTest::newRow("JSON text null") << QJsonValue(QStringLiteral("null")) << false << QStringList();
    QTest::newRow("text that is not JSON") << QJsonValue(QStringLiteral("[a, b")) << false << QStringList();
    QTest::newRow("an object") << QJsonValue(QJsonObject { { "a", 1 } }) << false << QStringList();
    QTest::newRow("null") << QJsonValue() << false << QStringList();
}

void QuestionTest::optionLists()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, present);
    QFETCH(QStringList, expected);
    const auto list = parseOptionList(value);
    QCOMPARE(bool(list), present);
    // The optional is dereferenced only when a list is expected; the comparison above has already
    // ended the test if the two disagree.
    if (present)
        QCOMPARE(*list, expected);
}

void QuestionTest::rowFields()
{
    OpenDb open;
    SQLite::Database &db = open.db();
    // The minute is inserted as the text '30' and must still come out as the number 30.
    Question q = rowQuestion(db,
        "INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, options, options_en, "
        "correct_index, accept_answer, expl_fa, hint_fa, clock_hour, clock_minute, vocab_id) VALUES (7, 'A2', 3, "
        "'خانه', 'choice', 'Wie spät?', '[\"a\",null,3]', NULL, NULL, NULL, 'توضیح', 'راهنما', 8, '30', 99)");
    QCOMPARE(q.id, qint64(7));
    QCOMPARE(q.level, QStringLiteral("A2"));
    QCOMPARE(q.categoryId, qint64(3));
    QCOMPARE(q.subcategoryEn, std::optional<QString>(QStringLiteral("Home")));
    QCOMPARE(q.subcategoryDe, std::optional<QString>(QStringLiteral("Zuhause")));
    // The parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(q.options, (QStringList { "a", "", "3" }));
    QVERIFY(!q.optionsEn);
    // JSON without a correct index gives -1 instead, so the two readers must not share one
    // default.
    QCOMPARE(q.correctIndex, 0); // NULL in a row
    QCOMPARE(q.explanationFa, std::optional<QString>(QStringLiteral("توضیح")));
    QCOMPARE(q.hintFa, std::optional<QString>(QStringLiteral("راهنما")));
    QCOMPARE(q.clockHour, std::optional<int>(8));
    QCOMPARE(q.clockMinute, std::optional<int>(30));
    QVERIFY(!q.tiles);

    // This subcategory has no translation, the options hold the JSON text null, and level and type
    // are explicit NULLs, so the row exercises the fallbacks.
    q = rowQuestion(db,
        "INSERT INTO questions (id, subcategory, options, level, q_type) VALUES (8, 'نامعلوم', "
        "'null', NULL, NULL)");
    QVERIFY(q.subcategory);
    QVERIFY(!q.subcategoryEn && !q.subcategoryDe);
    QVERIFY(q.options.isEmpty());
    QCOMPARE(q.level, QStringLiteral("A1"));
    QCOMPARE(q.qType, QStringLiteral("choice"));
}

void QuestionTest::rowWithoutId()
{
    OpenDb open;
    // A SELECT without a table still returns one row, so the exception comes from the NULL id and
    // not from a missing row.
    SQLite::Statement st(open.db(), "SELECT NULL AS id, 'A1' AS level");
    QVERIFY(st.executeStep());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Question::fromRow(st));
}

void QuestionTest::answerHelpers_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("accept"); // "<none>" for none
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("speak");
    QTest::newRow("fill takes the first answer") << "fill"
                                                 << "Haus|das Haus"
                                                 << "Haus" << true << false;
    // With no accepted answers the result is empty; it does not fall back to the prompt, which the
    // test sets for every row.
    QTest::newRow("fill without answers") << "fill"
                                          << "<none>"
                                          << "" << true << false;
    // The accepted answers are ignored for this type even when they are present.
    QTest::newRow("order takes the prompt") << "order"
                                            << "x|y"
                                            << "Ich bin hier" << true << false;
    QTest::newRow("speak") << "speak"
                           << "<none>"
                           << "Ich bin hier" << false << true;
    QTest::newRow("choice") << "choice"
                            << "<none>"
                            << "Ich bin hier" << false << false;
}

void QuestionTest::answerHelpers()
{
    QFETCH(QString, type);
    QFETCH(QString, accept);
    QFETCH(QString, expected);
    QFETCH(bool, typed);
    QFETCH(bool, speak);
    Question q;
    q.qType = type;
    q.promptDe = QStringLiteral("Ich bin hier");
    if (accept != QLatin1String("<none>"))
        q.acceptAnswer = accept;
    QCOMPARE(q.expectedAnswerText(), expected);
    QCOMPARE(q.isTypedAnswer(), typed);
    QCOMPARE(q.isSpeak(), speak);
}

QV_TEST(QuestionTest)
#include "question_test.moc"
