/*
 * Checks how exam answers are collected, how graded results are read and how submissions are built
 * or stored for later sending. Most tests feed JSON text to a parsing or building function and
 * compare the outcome with a compact string or a JSON object, which needs no server or widget. The
 * last test alone uses ExamFixture, because it writes to the outbox and depends on who is signed
 * in. Rows favour irregular data: ids sent as text, entries of the wrong type and missing fields.
 */
#include "exam_fixture.h"
#include "exams/exam_submission.h"
#include "support/qv_test.h"

using namespace examtest;

namespace {

// Turns a literal into the value a reply field would hold. Text that does not parse gives an empty
// object, since a null document is not an array.
QJsonValue submissionJson(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Joins the keys in sorted order so that the comparison does not depend on the container's order.
// The sort is by text, so "10" would come before "2".
QString submissionKeys(const ExamTaskResults &items)
{
    QStringList keys = items.keys();
    keys.sort();
    return keys.join(QLatin1Char(','));
}

} // namespace

class ExamSubmissionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersKeepFirstOrder();
    void initialAttempt_data();
    void initialAttempt();
    void lesenResults_data();
    void lesenResults();
    void listeningDetails_data();
    void listeningDetails();
    void listeningBodies_data();
    void listeningBodies();
    void laterEntry_data();
    void laterEntry();
};

// Setting a key again replaces its value but keeps its place: after 2, 0, 2 the order is still 2,
// 0 and the size is 2. A key never set gives an empty result, which differs from a stored 0.
void ExamSubmissionTest::answersKeepFirstOrder()
{
    ExamAnswers a;
    a.set("2", 1);
    a.set("0", 3);
    a.set("2", 0);
    QCOMPARE(a.keys(), (QStringList { "2", "0" }));
    QCOMPARE(*a.value("2"), QJsonValue(0));
    QCOMPARE(a.size(), 2);
    QVERIFY(!a.value("1"));
}

void ExamSubmissionTest::initialAttempt_data()
{
    QTest::addColumn<QByteArray>("detail");
    QTest::addColumn<bool>("review");
    QTest::addColumn<bool>("fromCache");
    QTest::addColumn<QString>("field");
    // -9 marks an empty result, a number that none of the rows uses as a real id.
    QTest::addColumn<qint64>("expected"); // -9: none
    QTest::newRow("open attempt") << QByteArray(R"({"active_payment_id": 41})") << false << false << "active_payment_id"
                                  << qint64(41);
    QTest::newRow("as text") << QByteArray(R"({"active_payment_id": "41"})") << false << false << "active_payment_id"
                             << qint64(41);
    QTest::newRow("absent") << QByteArray(R"({})") << false << false << "active_payment_id" << qint64(-9);
    QTest::newRow("null") << QByteArray(R"({"active_payment_id": null})") << false << false << "active_payment_id"
                          << qint64(-9);
    // In review mode an open attempt is ignored even though the detail names one.
    QTest::newRow("review") << QByteArray(R"({"active_payment_id": 41})") << true << false << "active_payment_id"
                            << qint64(-9);
    // A detail from the cache is not trusted for an attempt id, for either of the two field names.
    QTest::newRow("cached detail") << QByteArray(R"({"active_payment_id": 41})") << false << true << "active_payment_id"
                                   << qint64(-9);
    QTest::newRow("submission id") << QByteArray(R"({"active_submission_id": 8})") << false << false
                                   << "active_submission_id" << qint64(8);
    QTest::newRow("cached submission id")
        << QByteArray(R"({"active_submission_id": 8})") << false << true << "active_submission_id" << qint64(-9);
}

void ExamSubmissionTest::initialAttempt()
{
    QFETCH(QByteArray, detail);
    QFETCH(bool, review);
    QFETCH(bool, fromCache);
    QFETCH(QString, field);
    QFETCH(qint64, expected);
    const auto got = initialAttemptId(QJsonDocument::fromJson(detail).object(), review, fromCache, field);
    QCOMPARE(got.value_or(-9), expected);
}

void ExamSubmissionTest::lesenResults_data()
{
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<QString>("expected"); // task: keys; ...
    // The key of an item depends on the task type: matching items go by label, while yesno items
    // and tasks without a type go by index. Ids and indexes sent as text are read as numbers, so
    // "2" and "3" end up as task 2 and key 3.
    QTest::newRow("three types") << QByteArray(
        R"([{"task_id": 1, "type": "matching", "items": [{"label": "A"}, {"label": "B"}]},
                          {"task_id": "2", "type": "yesno", "items": [{"index": 0}, {"index": "3"}]},
                          {"task_id": 3, "items": [{"index": 1}]}])")
                                 << "1:A,B;2:0,3;3:1";
    // The task is kept with no items, hence "4:" with nothing after the colon; it is not dropped.
    QTest::newRow("items not a list") << QByteArray(R"([{"task_id": 4, "type": "yesno", "items": {"index": 0}}])")
                                      << "4:";
    // Both levels skip what is not an object: the 7 in the outer list and the 3 among the items.
    QTest::newRow("non-map entries skipped")
        << QByteArray(R"([7, {"task_id": 5, "items": [3, {"index": 2}]}])") << "5:2";
    QTest::newRow("not a list") << QByteArray(R"({"task_id": 1})") << "";
}

void ExamSubmissionTest::lesenResults()
{
    QFETCH(QByteArray, results);
    QFETCH(QString, expected);
    const auto parsed = parseLesenResults(submissionJson(results.constData()));
    // The ids are sorted as numbers to give the expected string a fixed order of tasks.
    QList<qint64> ids = parsed.keys();
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id) + QLatin1Char(':') + submissionKeys(parsed.value(id));
    QCOMPARE(parts.join(QLatin1Char(';')), expected);
}

void ExamSubmissionTest::listeningDetails_data()
{
    QTest::addColumn<QByteArray>("details");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<QString>("keys");
    // Question ids serve as keys whether they come as numbers or as text.
    QTest::newRow("question list") << QByteArray(R"([{"question_id": 4}, {"question_id": "9"}])") << false << "4,9";
    QTest::newRow("map with items") << QByteArray(R"({"items": [{"question_id": 4}]})") << false << "4";
    // In photo mode the key is number; the question_id of 8 in the first entry is ignored.
    QTest::newRow("photo numbers") << QByteArray(R"([{"number": 1, "question_id": 8}, {"number": 2}])") << true
                                   << "1,2";
    // A bare object is not taken for a single entry: without an items list the result is empty.
    QTest::newRow("map without items") << QByteArray(R"({"question_id": 4})") << false << "";
}

void ExamSubmissionTest::listeningDetails()
{
    QFETCH(QByteArray, details);
    QFETCH(bool, photo);
    QFETCH(QString, keys);
    QCOMPARE(submissionKeys(parseListeningDetails(submissionJson(details.constData()), photo)), keys);
}

void ExamSubmissionTest::listeningBodies_data()
{
    QTest::addColumn<QByteArray>("task");
    QTest::addColumn<QStringList>("answers"); // key=value pairs, values as JSON
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    // The body follows the order of the task's questions, not the order of answering: 12 was
    // answered first but comes last. Question 11 has no answer and is sent with null, and the
    // stray 5 is skipped. The id "12" goes out as a number.
    QTest::newRow("questions with a gap")
        << QByteArray(R"({"listening_id": 3, "questions": [{"id": 10}, {"id": 11}, 5, {"id": "12"}]})")
        << QStringList { "12=2", "10=0" } << "listening_submit"
        << QByteArray(
               R"({"listening_id": 3, "answers": [{"question_id": 10, "chosen": 0}, {"question_id": 11, "chosen": null},
                                                         {"question_id": 12, "chosen": 2}]})");
    // The photo_matching object selects another action and other field names. The chosen value is
    // a text key here instead of an option number.
    QTest::newRow("photos")
        << QByteArray(R"({"listening_id": "4", "photo_matching": {"texts": [{"number": 1}, {"number": 2}]}})")
        << QStringList { "2=\"b\"" } << "listening_submit_matching"
        << QByteArray(
               R"({"listening_id": 4, "answers": [{"number": 1, "chosen_key": null}, {"number": 2, "chosen_key": "b"}]})");
}

void ExamSubmissionTest::listeningBodies()
{
    QFETCH(QByteArray, task);
    QFETCH(QStringList, answers);
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    ExamAnswers given;
    for (const QString &pair : answers) {
        const QString key = pair.section('=', 0, 0);
        // The value is wrapped in brackets because a JSON document holds an object or an array at
        // the top. For "12=2" the text parsed is [2], and for the photo row it is ["b"], so number
        // and text keep their types.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + pair.section('=', 1).toUtf8() + "]");
        given.set(key, doc.array().first());
    }
    const QJsonObject t = QJsonDocument::fromJson(task).object();
    // Action and body are derived from the same task object and have to agree on whether it is a
    // photo task.
    QCOMPARE(listeningSubmitAction(t), action);
    QCOMPARE(listeningSubmitBody(t, given), QJsonDocument::fromJson(body).object());
}

void ExamSubmissionTest::laterEntry_data()
{
    QTest::addColumn<bool>("withPay");
    QTest::addColumn<qint64>("attempt"); // 0: none given
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("storedOwner");
    // The fields that an entry has in any of these rows; the rows add the optional ones. An
    // optional value that was not given must leave no key behind, not even one holding null.
    const QStringList base { "at", "exam_id", "exam_type", "kind", "owner", "steps", "uid" };
    // An attempt of -1 is passed to the function, yet the entry has no attempt_id. Only a real id,
    // such as 41 in the next row, is stored.
    QTest::newRow("reading, offline attempt") << false << qint64(-1) << QString() << base << "u:7";
    QTest::newRow("known attempt") << false << qint64(41) << QString() << (base + QStringList { "attempt_id" })
                                   << "u:7";
    QTest::newRow("writing with pay fields")
        << true << qint64(0) << QString() << (base + QStringList { "pay_body", "pay_endpoint" }) << "u:7";
    // An owner passed in wins over the account that is signed in, so the entry stays with u:5
    // while user 7 is active.
    QTest::newRow("owner kept") << false << qint64(0) << "u:5" << base << "u:5";
}

void ExamSubmissionTest::laterEntry()
{
    QFETCH(bool, withPay);
    QFETCH(qint64, attempt);
    QFETCH(QString, owner);
    QFETCH(QStringList, keys);
    QFETCH(QString, storedOwner);
    ExamFixture f;
    f.signIn(7);
    // The steps are compared unchanged further down, so the submission_id of 0 has to survive
    // storing as it is.
    const QJsonArray steps { examPostStep("writing_submit", QJsonObject { { "submission_id", 0 } }) };
    // waitFor runs an event loop until the coroutine has finished, so the outbox can be read right
    // after it. The column values 0 and empty text become empty optionals here, whereas -1 counts
    // as given.
    const bool stored = QCoro::waitFor(submitExamLater(Outbox::instance(), 9, withPay ? "writing" : "lesen", steps,
        withPay ? std::optional(QJsonObject { { "topic_id", 2 } }) : std::nullopt,
        withPay ? std::optional(QStringLiteral("writing_pay")) : std::nullopt,
        attempt ? std::optional(attempt) : std::nullopt, owner.isEmpty() ? std::nullopt : std::optional(owner)));
    QVERIFY(stored);
    const QList<QJsonObject> items = f.outbox();
    QCOMPARE(items.size(), 1);
    QStringList got = items.first().keys();
    // QJsonObject returns its keys sorted, while the expected list has its optional keys appended
    // at the end. Sorting brings attempt_id, for example, in front of exam_id.
    keys.sort();
    QCOMPARE(got, keys);
    const QJsonObject item = items.first();
    QCOMPARE(item.value("kind").toString(), QStringLiteral("exam"));
    QCOMPARE(item.value("exam_id").toInt(), 9);
    QCOMPARE(item.value("steps").toArray(), steps);
    QCOMPARE(item.value("owner").toString(), storedOwner);
    if (withPay) {
        QCOMPARE(item.value("pay_endpoint").toString(), QStringLiteral("writing_pay"));
        QCOMPARE(item.value("pay_body").toObject(), (QJsonObject { { "topic_id", 2 } }));
    }
    if (attempt > 0)
        QCOMPARE(item.value("attempt_id").toInteger(), attempt);
}

QV_TEST(ExamSubmissionTest)
#include "exam_submission_test.moc"
