/*
 * Checks the placement test that works without a server: loading a language's question set,
 * drawing a run from it and grading the answers. The shipped sets are used to check the size and
 * order of a run, while small sets built in code check quotas, repeated passages and grading
 * limits. A drawn run no longer contains the right answers, so grading takes the full set together
 * with the list of answers. Loading is a coroutine, and the tests block on it with QCoro::waitFor.
 */
#include "core/app_paths.h"
#include "db/question.h"
#include "lessons/placement/placement_question_set.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

// Builds a question as a set stores it, with its solution and explanations. The right option is
// always index 1, so chosen 1 counts as correct and any other choice as wrong.
QJsonObject placementQ(qint64 id, const QString &level, const QString &aspect, const QString &prompt = QString())
{
    return QJsonObject { { "id", id }, { "level", level }, { "aspect", aspect },
        { "prompt_de", prompt.isEmpty() ? QStringLiteral("Frage %1").arg(id) : prompt },
        { "prompt_en", QStringLiteral("Question %1").arg(id) }, { "prompt_fa", QStringLiteral("سؤال %1").arg(id) },
        { "options", QJsonArray { "a", "b", "c", "d" } }, { "correct_index", 1 }, { "explanation_fa", "ت" },
        { "explanation_en", "E" }, { "explanation_de", "D" } };
}

// A failed load becomes an empty set here. A caller therefore has to check that there are
// questions before relying on the rest.
PlacementQuestionSet shippedSet(const QString &lang)
{
    const auto set = QCoro::waitFor(PlacementQuestionSet::load(lang));
    return set.value_or(PlacementQuestionSet {});
}

// "A1 3/5 B1 0/0 ..." → a set with that many questions a level (all structure) and answers with
// that many right ones (the rest wrong).
struct PlacementRun {
    PlacementQuestionSet set;
    QList<QJsonObject> answers;
};

// Turns a short text into a set with matching answers. "A1 1/2 B1 0/1" gives questions 1 and 2 on
// A1 and 3 on B1, answered with 1, 2 and 2, so only the first is right.
PlacementRun placementRunOf(const QString &lang, const QString &spec)
{
    PlacementRun run;
    run.set.lang = lang;
    // The id runs on across the levels. Starting again at 1 for each level would make answers
    // point to more than one question.
    qint64 id = 1;
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Reads the parts in pairs of level and count. An empty text has no parts and gives an empty
    // run, which the row without answers uses.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString level = parts.at(i);
        const QStringList ct = parts.at(i + 1).split(QLatin1Char('/'));
        const int correct = ct.at(0).toInt();
        const int total = ct.at(1).toInt();
        for (int k = 0; k < total; ++k, ++id) {
            run.set.questions << placementQ(id, level, QStringLiteral("structure"));
            run.answers << QJsonObject { { "question_id", id }, { "chosen", k < correct ? 1 : 2 } };
        }
    }
    return run;
}

// Writes the level statistics in one line so that a row can state them as text. A passed level
// gets a plus: "A1 3/5 60+", while an unanswered one reads "A2 0/0 0".
QString placementStatsText(const QJsonObject &result)
{
    QStringList out;
    for (const QJsonValue &v : result.value("level_stats").toArray()) {
        const QJsonObject s = v.toObject();
        out << QStringLiteral("%1 %2/%3 %4%5")
                   .arg(s.value("level").toString())
                   .arg(s.value("correct").toInt())
                   .arg(s.value("total").toInt())
                   .arg(s.value("pct").toInt())
                   .arg(s.value("passed").toBool() ? QStringLiteral("+") : QString());
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class PlacementQuestionSetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedSetsGiveTheAnnouncedRun_data();
    void shippedSetsGiveTheAnnouncedRun();
    void runsDifferFromRunToRun();
    void quotaAndPassages_data();
    void quotaAndPassages();
    void noSetFor_data();
    void noSetFor();
    void estimateLevel_data();
    void estimateLevel();
    void estimateReviewAndSections();
    void examEstimateOnlyForEnglish_data();
    void examEstimateOnlyForEnglish();
};

// Each level has three structure, two vocab and the given number of reading questions: 3 + 2 + 2 =
// 7 for German, 8 for the others. Five levels give 35 or 40, and the six levels of Chinese give
// 48.
void PlacementQuestionSetTest::shippedSetsGiveTheAnnouncedRun_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perLevel");
    QTest::addColumn<int>("reading");
    QTest::newRow("de") << "de" << 35 << 7 << 2;
    QTest::newRow("en") << "en" << 40 << 8 << 3;
    QTest::newRow("tr") << "tr" << 40 << 8 << 3;
    QTest::newRow("zh") << "zh" << 48 << 8 << 3;
}

void PlacementQuestionSetTest::shippedSetsGiveTheAnnouncedRun()
{
    QFETCH(QString, lang);
    QFETCH(int, total);
    QFETCH(int, perLevel);
    QFETCH(int, reading);
    qvtest::TempSupportDir dir;
    const PlacementQuestionSet set = shippedSet(lang);
    QCOMPARE(set.lang, lang);
    QVERIFY(!set.questions.isEmpty());
    // A fixed seed draws the same questions from the same set each time, so a failure can be
    // repeated.
    QRandomGenerator random(7);
    const QList<QJsonObject> run = selectPlacementQuestions(set, random);
    QCOMPARE(run.size(), total);
    // Level by level from A1 up, each level structure, vocab, reading.
    QStringList expectedOrder;
    // Builds the whole expected sequence first, so one comparison covers both the order and the
    // number of questions in each section.
    for (const QString &level : set.levels()) {
        for (int i = 0; i < 3; ++i)
            expectedOrder << level + QStringLiteral(" structure");
        for (int i = 0; i < 2; ++i)
            expectedOrder << level + QStringLiteral(" vocab");
        for (int i = 0; i < reading; ++i)
            expectedOrder << level + QStringLiteral(" reading");
    }
    QStringList order;
    QSet<QString> passages;
    QSet<qint64> ids;
    for (const QJsonObject &q : run) {
        const QString level = q.value("level").toString();
        order << level + QLatin1Char(' ') + q.value("aspect").toString();
        ids.insert(q.value("id").toInteger());
        QCOMPARE(q.value("q_type").toString(), QStringLiteral("choice"));
        QCOMPARE(q.value("has_hint"), QJsonValue(false));
        // The Persian prompt has to be there on A1 and A2 and absent on every higher level.
        const bool low = level == QLatin1String("A1") || level == QLatin1String("A2");
        QCOMPARE(q.contains("prompt_fa"), low);
        // The solution must not travel with the questions handed to the page.
        QCOMPARE(q.contains("correct_index"), false);
        if (q.value("aspect").toString() == QLatin1String("reading")) {
            // The level and the first 100 characters of the prompt stand for the passage. Two
            // reading questions on one text share that beginning and would give the same key. For
            // German the selection itself permits repeats, so there the check depends on the
            // shipped set and the seed.
            const QString key = level + q.value("prompt_de").toString().left(100);
            QVERIFY2(!passages.contains(key), qPrintable(key));
            passages.insert(key);
        }
        // The page reads every selected question as a quiz question.
        const Question read = Question::fromJson(q);
        QCOMPARE(read.options.size(), 4);
        QVERIFY(!read.promptDe.isEmpty());
        if (low)
            QVERIFY(read.promptTranslation(QStringLiteral("fa")));
    }
    QCOMPARE(order, expectedOrder);
    // The set of ids drops duplicates, so an equal size means that no question was drawn twice.
    QCOMPARE(ids.size(), total);
    QCOMPARE(total, perLevel * int(set.levels().size()));
}

// Uses the call without a generator, where the draw is not fixed by the test.
void PlacementQuestionSetTest::runsDifferFromRunToRun()
{
    qvtest::TempSupportDir dir;
    const PlacementQuestionSet set = shippedSet(QStringLiteral("de"));
    const auto idsOf = [](const QList<QJsonObject> &run) {
        QList<qint64> out;
        for (const QJsonObject &q : run)
            out << q.value("id").toInteger();
        return out;
    };
    QSet<QList<qint64>> seen;
    // Lists of ids are compared with their order. Five draws need to give just two different
    // lists, so an occasional repeat does not fail the test.
    for (int i = 0; i < 5; ++i)
        seen.insert(idsOf(selectPlacementQuestions(set)));
    QVERIFY(seen.size() > 1);
}

// The number taken is limited by the quota and by what the set holds: German takes two of four,
// English three of four, and a single question is simply taken. Outside German a passage also
// counts only once, so three questions on one text yield one.
void PlacementQuestionSetTest::quotaAndPassages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("reading"); // reading questions of A1 in the set
    QTest::addColumn<bool>("samePassage");
    QTest::addColumn<int>("taken");
    QTest::newRow("de, one reading question: one taken") << "de" << 1 << false << 1;
    QTest::newRow("de, four: two taken") << "de" << 4 << false << 2;
    QTest::newRow("de may repeat a passage") << "de" << 3 << true << 2;
    QTest::newRow("en, four distinct: three taken") << "en" << 4 << false << 3;
    QTest::newRow("en, three on one passage: one taken") << "en" << 3 << true << 1;
    QTest::newRow("zh, three on one passage: one taken") << "zh" << 3 << true << 1;
}

void PlacementQuestionSetTest::quotaAndPassages()
{
    QFETCH(QString, lang);
    QFETCH(int, reading);
    QFETCH(bool, samePassage);
    QFETCH(int, taken);
    PlacementQuestionSet set;
    set.lang = lang;
    // Exactly 100 characters, the length over which passages are compared. With samePassage the
    // prompts differ only after it, in the question number. Otherwise "Text 0 " and "Text 1 "
    // already differ near the start.
    const QString passage = QString(100, QLatin1Char('x'));
    for (int i = 0; i < reading; ++i) {
        // The same first 100 characters, or passages that differ from the start.
        const QString prompt
            = samePassage ? passage + QStringLiteral(" Frage %1?").arg(i) : QStringLiteral("Text %1 ").arg(i) + passage;
        set.questions << placementQ(i + 1, QStringLiteral("A1"), QStringLiteral("reading"), prompt);
    }
    // Added after the reading questions but expected first in the run, which shows that the order
    // comes from the sections and not from the set.
    set.questions << placementQ(90, QStringLiteral("A1"), QStringLiteral("vocab"));
    set.questions << placementQ(91, QStringLiteral("B1"), QStringLiteral("other")); // no section of the run
    QRandomGenerator random(3);
    const QList<QJsonObject> run = selectPlacementQuestions(set, random);
    int readingTaken = 0;
    for (const QJsonObject &q : run)
        readingTaken += q.value("aspect").toString() == QLatin1String("reading");
    QCOMPARE(readingTaken, taken);
    // The reading questions plus the one vocab question. The B1 question with the aspect "other"
    // must not be drawn.
    QCOMPARE(run.size(), taken + 1);
    QCOMPARE(run.first().value("id").toInteger(), 90); // vocab comes before reading
}

// The rows go from no file at all, through broken JSON and JSON of the wrong shape, to a proper
// list without a single object in it. Each must give no set, not an empty one.
void PlacementQuestionSetTest::noSetFor_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file
    QTest::newRow("missing file") << QByteArray("<missing>");
    QTest::newRow("not JSON") << QByteArray("{\"questions\": [");
    QTest::newRow("a list, not an object") << QByteArray("[{\"id\": 1}]");
    QTest::newRow("no questions") << QByteArray("{\"items\": [{\"id\": 1}]}");
    QTest::newRow("questions not a list") << QByteArray("{\"questions\": {\"id\": 1}}");
    QTest::newRow("empty list") << QByteArray("{\"questions\": []}");
    QTest::newRow("no object in the list") << QByteArray("{\"questions\": [1, \"x\"]}");
}

void PlacementQuestionSetTest::noSetFor()
{
    QFETCH(QByteArray, bytes);
    qvtest::TempSupportDir dir;
    // A folder of assets of our own, so a missing or broken file can be tried.
    const QString assets = dir.path() + QStringLiteral("/assets");
    QVERIFY(QDir().mkpath(assets + QStringLiteral("/starter")));
    AppPaths::setAssetsDir(assets);
    // The assets folder is a process-wide setting, and a failing QVERIFY returns from the function
    // at once. Restoring it in a destructor covers that exit too, so later tests find the real
    // assets again.
    struct AssetsBack {
        ~AssetsBack() { AppPaths::setAssetsDir(qvtest::sourcePath("assets")); }
    } assetsBack;
    if (bytes != "<missing>") {
        // assetPath() is asked only after the folder has been switched, so that the file lands in
        // the temporary one. The file object ends with this block, which closes it and writes its
        // buffer out before the load.
        QFile file(PlacementQuestionSet::assetPath(QStringLiteral("de")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QVERIFY(!QCoro::waitFor(PlacementQuestionSet::load(QStringLiteral("de"))));
    // A good file in the same place loads.
    QFile file(PlacementQuestionSet::assetPath(QStringLiteral("de")));
    // Opening with Truncate removes the bad content, so no remains of it follow the new JSON.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject { { "questions", QJsonArray { placementQ(1, "A1", "vocab") } } }).toJson());
    // Closed by hand because this file object lives until the end of the test. Without it the load
    // could read a file whose content is still in the buffer.
    file.close();
    // The same language has just failed to load in this process, so this also shows that a failure
    // is not remembered.
    const auto good = QCoro::waitFor(PlacementQuestionSet::load(QStringLiteral("de")));
    QVERIFY(good);
    QCOMPARE(good->questions.size(), 1);
}

// The rows show how the level is found: going up from A1, passed levels lead on, an answered level
// that is not passed ends the climb, and unanswered levels are stepped over. The result is the
// level after the last one passed, A1 if none was, and never above the language's top level.
void PlacementQuestionSetTest::estimateLevel_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("spec"); // level right/answered ...
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("stats");
    // 3 of 5 is exactly 60 %, so the limit itself counts as passed.
    QTest::newRow("3 of 5 passes (exactly 60 %)") << "de"
                                                  << "A1 3/5"
                                                  << "A2"
                                                  << "A1 3/5 60+ A2 0/0 0 B1 0/0 0 B2 0/0 0 C1 0/0 0";
    QTest::newRow("2 of 5 does not") << "de"
                                     << "A1 2/5"
                                     << "A1"
                                     << "A1 2/5 40 A2 0/0 0 B1 0/0 0 B2 0/0 0 C1 0/0 0";
    // 4 of 7 is 57.1 %, shown as 57 and not passed. 5 of 7 is 71.4 % and shows as 71.
    QTest::newRow("4 of 7 is below 60 %") << "de"
                                          << "A1 5/7 A2 4/7"
                                          << "A2"
                                          << "A1 5/7 71+ A2 4/7 57 B1 0/0 0 B2 0/0 0 C1 0/0 0";
    // Both shares end in a half, 62.5 and 12.5, and become 63 and 13. Rounding halves to the even
    // number would give 62 and 12 and fail here.
    QTest::newRow("5 of 8 passes, 1 of 8 is 13 %") << "en"
                                                   << "A1 5/8 A2 1/8"
                                                   << "A2"
                                                   << "A1 5/8 63+ A2 1/8 13 B1 0/0 0 B2 0/0 0 C1 0/0 0";
    QTest::newRow("2 of 3 is 67 %") << "tr"
                                    << "A1 2/3"
                                    << "A2"
                                    << "A1 2/3 67+ A2 0/0 0 B1 0/0 0 B2 0/0 0 C1 0/0 0";
    // B2 and C1 keep their plus in the statistics, but they no longer raise the level once B1 has
    // failed.
    QTest::newRow("A1 and A2 passed, B1 failed") << "de"
                                                 << "A1 3/3 A2 3/3 B1 1/3 B2 3/3 C1 3/3"
                                                 << "B1"
                                                 << "A1 3/3 100+ A2 3/3 100+ B1 1/3 33 B2 3/3 100+ C1 3/3 100+";
    QTest::newRow("A1 failed, the rest passed") << "de"
                                                << "A1 1/3 A2 3/3 B1 3/3 B2 3/3 C1 3/3"
                                                << "A1"
                                                << "A1 1/3 33 A2 3/3 100+ B1 3/3 100+ B2 3/3 100+ C1 3/3 100+";
    QTest::newRow("A1 failed, A2 passed") << "de"
                                          << "A1 0/3 A2 3/3"
                                          << "A1"
                                          << "A1 0/3 0 A2 3/3 100+ B1 0/0 0 B2 0/0 0 C1 0/0 0";
    // There is no level after C1 in this set, so the result stays at C1.
    QTest::newRow("every level passed") << "de"
                                        << "A1 3/3 A2 3/3 B1 3/3 B2 3/3 C1 3/3"
                                        << "C1"
                                        << "A1 3/3 100+ A2 3/3 100+ B1 3/3 100+ B2 3/3 100+ C1 3/3 100+";
    // Chinese has C2 as a sixth level. It appears in the statistics of this language only, and
    // passing everything ends there.
    QTest::newRow("every level passed, Chinese") << "zh"
                                                 << "A1 3/3 A2 3/3 B1 3/3 B2 3/3 C1 3/3 C2 3/3"
                                                 << "C2"
                                                 << "A1 3/3 100+ A2 3/3 100+ B1 3/3 100+ B2 3/3 100+ C1 3/3 100+ "
                                                    "C2 3/3 100+";
    // B1 has no answers: it gets no plus, yet it does not stop the climb. B2 is passed, so the
    // result is C1.
    QTest::newRow("a level without answers keeps the run going") << "de"
                                                                 << "A1 3/3 A2 3/3 B2 3/3"
                                                                 << "C1"
                                                                 << "A1 3/3 100+ A2 3/3 100+ B1 0/0 0 B2 3/3 100+ C1 "
                                                                    "0/0 0";
    QTest::newRow("no answers at all") << "de"
                                       << ""
                                       << "A1"
                                       << "A1 0/0 0 A2 0/0 0 B1 0/0 0 B2 0/0 0 C1 0/0 0";
}

void PlacementQuestionSetTest::estimateLevel()
{
    QFETCH(QString, lang);
    QFETCH(QString, spec);
    QFETCH(QString, level);
    QFETCH(QString, stats);
    const PlacementRun run = placementRunOf(lang, spec);
    const QJsonObject result = estimatePlacement(run.set, run.answers);
    QCOMPARE(result.value("level").toString(), level);
    QCOMPARE(placementStatsText(result), stats);
    QCOMPARE(result.value("lang").toString(), lang);
    QCOMPARE(result.value("questions").toArray().size(), run.answers.size());
    QCOMPARE(result.value("reasoning").toString(QStringLiteral("<none>")), QString());
    QCOMPARE(result.value("suggestions").toArray().size(), 0);
    // A missing key would read as undefined, for which isNull() is false. The key therefore has to
    // be present and hold null.
    QVERIFY(result.value("weak_category_slug").isNull());
}

// Grades one mixed list by hand: a right answer, a plain skip, a skip that also carries the right
// choice, a wrong answer and two entries that match no question.
void PlacementQuestionSetTest::estimateReviewAndSections()
{
    PlacementQuestionSet set;
    set.lang = QStringLiteral("de");
    set.questions = { placementQ(1, "A1", "structure"), placementQ(2, "A1", "vocab"), placementQ(3, "A1", "reading"),
        placementQ(4, "A1", "reading") };
    const QList<QJsonObject> answers { QJsonObject { { "question_id", 1 }, { "chosen", 1 } },
        QJsonObject { { "question_id", 2 }, { "chosen", -1 }, { "skipped", true } },
        // Skipped wins over a choice that would be right.
        QJsonObject { { "question_id", 3 }, { "chosen", 1 }, { "skipped", true } },
        QJsonObject { { "question_id", 4 }, { "chosen", 0 } },
        // Not in the set: ignored.
        QJsonObject { { "question_id", 99 }, { "chosen", 1 } }, QJsonObject { { "chosen", 1 } } };
    const QJsonObject result = estimatePlacement(set, answers);
    const QJsonArray review = result.value("questions").toArray();
    // Six answers went in and four come out, in the order given: id 99 and the entry without an id
    // leave no trace.
    QCOMPARE(review.size(), 4);
    const QJsonObject first = review.at(0).toObject();
    QCOMPARE(first.value("question_id").toInteger(), 1);
    QCOMPARE(first.value("is_correct"), QJsonValue(true));
    QCOMPARE(first.value("your_choice").toInteger(), 1);
    QCOMPARE(first.value("correct_index").toInteger(), 1);
    QCOMPARE(first.value("prompt_en").toString(), QStringLiteral("Question 1"));
    QCOMPARE(first.value("explanation_de").toString(), QStringLiteral("D"));
    QCOMPARE(first.value("options").toArray().size(), 4);
    const QJsonObject skipped = review.at(1).toObject();
    // A skipped question is listed in the review as well, with -1 as the choice and counted as
    // wrong.
    QCOMPARE(skipped.value("your_choice").toInteger(), -1);
    QCOMPARE(skipped.value("skipped"), QJsonValue(true));
    QCOMPARE(skipped.value("is_correct"), QJsonValue(false));
    QCOMPARE(review.at(2).toObject().value("is_correct"), QJsonValue(false));
    // The answer carried choice 1, which is right for question 3. Because it was skipped, the
    // choice is replaced by -1 in the review.
    QCOMPARE(review.at(2).toObject().value("your_choice").toInteger(), -1);
    // One right of four: A1 not passed; the sections in their fixed order with the same form.
    QCOMPARE(placementStatsText(result).left(9), QStringLiteral("A1 1/4 25"));
    QStringList sections;
    for (const QJsonValue &v : result.value("aspect_stats").toArray()) {
        const QJsonObject s = v.toObject();
        QCOMPARE(s.value("label"), s.value("aspect"));
        sections << QStringLiteral("%1 %2/%3 %4")
                        .arg(s.value("aspect").toString())
                        .arg(s.value("correct").toInt())
                        .arg(s.value("total").toInt())
                        .arg(s.value("pct").toInt());
    }
    // The skipped vocab question still counts towards its total, so it gives 0 of 1. Reading has
    // one skipped and one wrong answer and gives 0 of 2.
    QCOMPARE(sections, (QStringList { "structure 1/1 100", "vocab 0/1 0", "reading 0/2 0" }));
}

// Each English row passes one level more than the row before, so the estimated level climbs from
// A1 to C1 and every range is met once. The other languages pass A1 and reach A2, where English
// has ranges, so only the language can explain why they have none.
void PlacementQuestionSetTest::examEstimateOnlyForEnglish_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("ielts"); // empty: no estimate
    QTest::addColumn<QString>("toefl");
    QTest::newRow("en A1") << "en"
                           << "A1 0/3"
                           << "1.0 - 2.5"
                           << "0 - 17";
    QTest::newRow("en A2") << "en"
                           << "A1 3/3"
                           << "3.0 - 3.5"
                           << "18 - 41";
    QTest::newRow("en B1") << "en"
                           << "A1 3/3 A2 3/3"
                           << "4.0 - 5.0"
                           << "42 - 71";
    QTest::newRow("en B2") << "en"
                           << "A1 3/3 A2 3/3 B1 3/3"
                           << "5.5 - 6.5"
                           << "72 - 94";
    QTest::newRow("en C1") << "en"
                           << "A1 3/3 A2 3/3 B1 3/3 B2 3/3"
                           << "7.0 - 8.0"
                           << "95 - 113";
    QTest::newRow("de") << "de"
                        << "A1 3/3"
                        << ""
                        << "";
    QTest::newRow("zh") << "zh"
                        << "A1 3/3"
                        << ""
                        << "";
    QTest::newRow("tr") << "tr"
                        << "A1 3/3"
                        << ""
                        << "";
}

void PlacementQuestionSetTest::examEstimateOnlyForEnglish()
{
    QFETCH(QString, lang);
    QFETCH(QString, spec);
    QFETCH(QString, ielts);
    QFETCH(QString, toefl);
    const PlacementRun run = placementRunOf(lang, spec);
    const QJsonObject result = estimatePlacement(run.set, run.answers);
    // The key has to exist for every language. Where there is no estimate it holds null, so a
    // reader need not tell a missing key from an empty estimate.
    QVERIFY(result.contains("exam_estimate"));
    const QJsonValue exam = result.value("exam_estimate");
    // An empty text in the ielts column marks a row without an estimate. The test ends here for
    // it, as there is no object to read ranges from.
    if (ielts.isEmpty()) {
        QVERIFY(exam.isNull());
        return;
    }
    QVERIFY(exam.isObject());
    QCOMPARE(exam.toObject().value("ielts").toString(), ielts);
    QCOMPARE(exam.toObject().value("toefl").toString(), toefl);
}

QV_TEST(PlacementQuestionSetTest)
#include "placement_question_set_test.moc"
