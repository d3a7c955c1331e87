/*
 * Puts a listening exam into a test window, clicks through it and compares what the view shows
 * with its state, the requests the fake server received and the items left in the Outbox.
 * listeningDetail() supplies the exam as JSON and answerAll() clicks five fixed answers, so the
 * expected request bodies and scores further down depend on both. Server replies are registered
 * before the click that needs them, and results are awaited with QTRY macros because they arrive
 * through the event loop. Attempt id 41 stands for an attempt the server opened, -1 for one
 * started without a connection.
 */
#include "core/pref_store.h"
#include "exams/exam_audio.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_start_card.h"
#include "exams/listening_exam_view.h"
#include "exams/listening_pages.h"
#include "listening_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace listeningtest;

namespace {

// The third option is a JSON null on purpose: it still gets a tile, option_<id>_2, whose label
// must be empty. That makes the valid choices 0 to 2.
QJsonObject listeningQuestion(qint64 id, const QString &prompt, bool hint = false)
{
    return QJsonObject { { "id", id }, { "prompt_de", prompt },
        { "options", QJsonArray { "richtig", "falsch", QJsonValue() } }, { "has_hint", hint } };
}

// Three tasks: questions, a photo matching, questions again.
QJsonObject listeningDetail(const QJsonObject &extra = {})
{
    // The exam has five answers in all: two in task 11, two photo texts in task 12 and one in task
    // 13. Totals such as "4 of 5" rest on this, so a question added here changes the expected
    // scores and request bodies.
    QJsonObject d { { "id", 4 }, { "title_de", "Hören A1 – Modell 1" }, { "title_en", "Listening A1 – model 1" },
        { "level", "A1" },
        { "tasks",
            QJsonArray {
                QJsonObject { { "listening_id", 11 }, { "task_number", 1 }, { "title", "Sie hören kurze Gespräche." },
                    { "has_transcript", true },
                    { "questions",
                        QJsonArray { listeningQuestion(101, "Wo ist Anna?", true),
                            listeningQuestion(102, "Was kauft Tom?") } } },
                QJsonObject { { "listening_id", 12 }, { "task_number", 2 },
                    { "photo_matching",
                        QJsonObject { { "photos",
                                          QJsonArray { QJsonObject { { "key", "a" }, { "url", "/img/a.png" } },
                                              QJsonObject { { "key", "b" }, { "url", "/img/b.png" } } } },
                            { "texts",
                                QJsonArray { QJsonObject { { "number", 1 }, { "text", "Ein Hund" } },
                                    QJsonObject { { "number", 2 }, { "text", "" } } } } } } },
                QJsonObject { { "listening_id", 13 }, { "task_number", 3 },
                    { "questions", QJsonArray { listeningQuestion(301, "Wann kommt der Zug?") } } },
            } } };
    // Extra keys are laid over the top level and replace a key of the same name. Nothing is merged
    // deeper down, so tests that change a single task take the tasks array out and put it back
    // themselves.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d.insert(it.key(), it.value());
    return d;
}

// Without a "details" entry the reply carries a score but no verdict per question, which is enough
// where a test looks only at the totals.
QJsonObject scoreReply(int correct, int total)
{
    return QJsonObject { { "correct", correct }, { "total", total } };
}

// Every answer of the three tasks, by clicks.
void answerAll(ListeningExamView *view)
{
    // Tile names are option_<question id>_<option index> and photoKey_<text number>_<photo key>.
    // The picks are therefore 0 for 101, 1 for 102, a for text 1, b for text 2 and 0 for 301, and
    // the request bodies checked later repeat exactly these values.
    for (const QString &name : { QStringLiteral("option_101_0"), QStringLiteral("option_102_1"),
             QStringLiteral("photoKey_1_a"), QStringLiteral("photoKey_2_b"), QStringLiteral("option_301_0") }) {
        AnswerTile *tile = nullptr;
        // The lookup sits inside the macro so that it is repeated until the tile exists. The inner
        // parentheses mark the assignment as intended.
        QTRY_VERIFY((tile = view->findChild<AnswerTile *>(name)));
        qvtest::tap(tile);
    }
}

// The list holds plain pointers to the tiles of this moment. Callers ask again after a change of
// state instead of keeping an old list.
QList<AnswerTile *> tilesOf(QWidget *root)
{
    return root->findChildren<AnswerTile *>();
}

} // namespace

// Each test builds its own ListeningFixture, which resets AppState, Outbox and OfflineExams on the
// way in and out. The tests can therefore run singly or in any order.
class ListeningExamTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedUntilTheAttemptOpens();
    void answersAndTheSubmitButton();
    void handInTaskByTask_data();
    void handInTaskByTask();
    void offlineAttemptQueuesEverything();
    void unstoredQueueIsNotCalledSaved();
    void photoKeysKeepTheirCase();
    void photosAsTextLinesWithoutAFirstAddress();
    void review();
    void reviewPage_data();
    void reviewPage();
    void cachedDetailOffersTheStartCard();
    void queuedForWhoeverOpenedTheAttempt();
    void closedPageReleasesItsPlayers();
};

// The same view is checked twice, first without an attempt and then after the start button has
// opened one. Tiles, hints, audio cards and the transcript must all change from locked to open
// without a new view being built.
void ListeningExamTest::lockedUntilTheAttemptOpens()
{
    ListeningFixture f;
    f.signIn();
    auto *view = f.place(new ListeningExamView(listeningDetail(), false));
    QVERIFY(view->startCard());
    QTRY_VERIFY(view->startCard()->startButton());
    QVERIFY(!view->submitButton()->isVisible());
    QCOMPARE(view->taskCards().size(), 3);
    for (AnswerTile *t : tilesOf(view))
        QVERIFY(!t->isTappable());
    for (TaskHintLabel *h : view->findChildren<TaskHintLabel *>())
        QVERIFY(h->isLocked());
    for (ListeningTaskCard *c : view->taskCards())
        QVERIFY(c->audioCard()->isLocked());
    QVERIFY(view->taskCards().first()->transcript()->isLocked());

    // The payment_id of this reply becomes the attempt id of the view, so 41 here is the 41
    // awaited after the tap.
    f.server.on("exam_pay", Reply::ok(QJsonObject { { "payment_id", 41 } }));
    qvtest::tap(view->startCard()->startButton());
    QTRY_COMPARE(view->state()->attemptId(), std::optional<qint64>(41));
    // The whole body is compared, so an additional field would fail the test too. The exam_id 4 is
    // the "id" of listeningDetail().
    QCOMPARE(f.server.last("exam_pay").json(), (QJsonObject { { "exam_type", "listening" }, { "exam_id", 4 } }));
    QTRY_VERIFY(!view->startCard());
    QTRY_VERIFY(view->submitButton()->isVisible());
    // The emptiness check comes first because first() must not be called on an empty list, and the
    // condition is evaluated again on each try.
    QTRY_VERIFY(!tilesOf(view).isEmpty() && tilesOf(view).first()->isTappable());
    for (ListeningTaskCard *c : view->taskCards())
        QVERIFY(!c->audioCard()->isLocked());
    QVERIFY(!view->taskCards().first()->transcript()->isLocked());
    // A loop over an empty list would pass without checking anything, so a hint label must exist
    // before the loop starts.
    QTRY_VERIFY(!view->findChildren<TaskHintLabel *>().isEmpty());
    for (TaskHintLabel *h : view->findChildren<TaskHintLabel *>())
        QVERIFY(!h->isLocked());
}

void ListeningExamTest::answersAndTheSubmitButton()
{
    ListeningFixture f;
    f.signIn();
    // With an active_payment_id in the detail the attempt is already open: no start card appears
    // and no exam_pay reply is needed.
    auto *view = f.place(new ListeningExamView(listeningDetail({ { "active_payment_id", 41 } }), false));
    QVERIFY(!view->startCard());
    QTRY_VERIFY(view->submitButton()->isVisible());
    // Visible and enabled are separate conditions. An open attempt shows the button, but it stays
    // disabled, with the "answer all" note beside it, until the last answer is given.
    QVERIFY(!view->submitButton()->isEnabled());
    QVERIFY(qvtest::shown(view, QStringLiteral("listeningAnswerAll")));
    QCOMPARE(view->submitButton()->shownText(), QStringLiteral("Finish and submit"));

    AnswerTile *first = view->findChild<AnswerTile *>(QStringLiteral("option_101_0"));
    qvtest::tap(first);
    // The tile is looked up by name again after the tap rather than through the pointer held
    // above, so the check does not depend on the widget surviving the update.
    QTRY_COMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_0"))->state(), AnswerTileState::picked);
    // A second choice for the same question replaces the first.
    qvtest::tap(view->findChild<AnswerTile *>(QStringLiteral("option_101_2")));
    QTRY_COMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_2"))->state(), AnswerTileState::picked);
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_0"))->state(), AnswerTileState::none);
    QCOMPARE(view->state()->answersOf(11).size(), 1);
    // Answers are stored under the question id as text, with the option index as a number: the tap
    // on option_101_2 gives "101" and 2. The size of 1 checked before it shows that the earlier
    // choice 0 was replaced, not kept next to it.
    QCOMPARE(view->state()->answersOf(11).value(QStringLiteral("101")), std::optional<QJsonValue>(QJsonValue(2)));
    // An option shown as null reads as an empty text.
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_2"))->label(), QString());

    // This also answers question 101 again, moving it from option 2 back to option 0, before the
    // remaining questions are filled in.
    answerAll(view);
    QTRY_VERIFY(view->submitButton()->isEnabled());
    QVERIFY(!qvtest::shown(view, QStringLiteral("listeningAnswerAll")));
}

void ListeningExamTest::handInTaskByTask_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("no connection at the second task") << true;
    QTest::newRow("server error at the second task") << false;
}

// Tasks are handed in one after the other, 11, 12, 13, and the chain stops at the first failure.
// Here 11 succeeds and 12 fails, either through a lost connection or through a server error. The
// two rows share the checks on the first task and part afterwards: a lost connection queues the
// rest, a server error leaves it for another press.
void ListeningExamTest::handInTaskByTask()
{
    QFETCH(bool, offline);
    ListeningFixture f;
    f.signIn();
    // Tasks 11 and 13 use the same endpoint, so the reply is chosen by listening_id. Task 11 gets
    // 1 of 2 with details per question, task 13 gets a plain 1 of 1.
    f.server.on("listening_submit", [](const qvtest::FakeApiServer::Request &r) {
        const qint64 id = r.json().value("listening_id").toInteger();
        return Reply::ok(id == 11 ? QJsonObject { { "correct", 1 }, { "total", 2 },
                             { "details",
                                 QJsonArray { QJsonObject { { "question_id", 101 }, { "is_correct", true },
                                                  { "correct_index", 0 }, { "chosen", 0 } },
                                     QJsonObject { { "question_id", 102 }, { "is_correct", false },
                                         { "correct_index", 0 }, { "chosen", 1 } } } } }
                                  : scoreReply(1, 1));
    });
    // A dropped connection and an answer with status 500 must be told apart: the first means the
    // server was not reached, the second that it refused and has a message to show.
    f.server.on("listening_submit_matching", offline ? Reply::drop() : Reply::fail(QStringLiteral("Oops"), 500));
    auto *view = f.place(new ListeningExamView(listeningDetail({ { "active_payment_id", 41 } }), false));
    answerAll(view);
    QTRY_VERIFY(view->submitButton()->isEnabled());
    qvtest::tap(view->submitButton());
    QTRY_VERIFY(!view->state()->submitting());

    // The first task keeps its score and can no longer be changed.
    QCOMPARE(view->state()->scoreOf(11)->correct, qint64(1));
    QCOMPARE(view->state()->scoreOf(11)->total, qint64(2));
    ListeningTaskCard *first = view->taskCards().first();
    QCOMPARE(first->scoreText(), QStringLiteral("1 of 2"));
    QTRY_VERIFY(!view->findChild<AnswerTile *>(QStringLiteral("option_101_1"))->isTappable());
    // Question 101 was answered with 0 and 0 is right, so its tile is correct. Question 102 was
    // answered with 1 while 0 is right, so tile 1 turns wrong and tile 0 is marked correct to show
    // the solution.
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_0"))->state(), AnswerTileState::correct);
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_102_1"))->state(), AnswerTileState::wrong);
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_102_0"))->state(), AnswerTileState::correct);
    QVERIFY(!view->state()->scoreOf(12));
    QVERIFY(!view->state()->scoreOf(13));
    // The overall score card must not appear while tasks 12 and 13 still lack a score.
    QVERIFY(!view->findChild<ScoreCard *>());
    // Task 13 goes to this endpoint as well, so a count of 1 proves that it was not tried after
    // task 12 had failed.
    QCOMPARE(f.server.count("listening_submit"), 1);
    QCOMPARE(f.server.last("listening_submit").json(),
        (QJsonObject { { "listening_id", 11 },
            { "answers",
                QJsonArray { QJsonObject { { "question_id", 101 }, { "chosen", 0 } },
                    QJsonObject { { "question_id", 102 }, { "chosen", 1 } } } } }));
    QCOMPARE(f.server.last("listening_submit_matching").json(),
        (QJsonObject { { "listening_id", 12 },
            { "answers",
                QJsonArray { QJsonObject { { "number", 1 }, { "chosen_key", "a" } },
                    QJsonObject { { "number", 2 }, { "chosen_key", "b" } } } } }));

    if (offline) {
        // The two tasks without a score wait in the Outbox, for the attempt that is open.
        const QList<QJsonObject> items = Outbox::instance().load();
        // Both open tasks travel as steps of one Outbox item, which keeps them together under one
        // attempt and one owner.
        QCOMPARE(items.size(), 1);
        const QJsonObject item = items.first();
        QCOMPARE(item.value("exam_type").toString(), QStringLiteral("listening"));
        QCOMPARE(item.value("exam_id").toInteger(), qint64(4));
        QCOMPARE(item.value("attempt_id").toInteger(), qint64(41));
        QCOMPARE(item.value("owner").toString(), QStringLiteral("u:7"));
        // Attempt 41 already exists on the server, so the item must not carry the fields for
        // opening another one.
        QVERIFY(!item.contains("pay_endpoint"));
        QVERIFY(!item.contains("pay_body"));
        const QJsonArray steps = item.value("steps").toArray();
        // Task 11 has its score and is left out. The steps keep the task order, the photo matching
        // of 12 first and then the questions of 13.
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(0).toObject().value("endpoint").toString(), QStringLiteral("listening_submit_matching"));
        QCOMPARE(steps.at(1).toObject().value("endpoint").toString(), QStringLiteral("listening_submit"));
        QCOMPARE(steps.at(1).toObject().value("body").toObject().value("listening_id").toInteger(), qint64(13));
        QVERIFY(view->state()->queued());
        QTRY_VERIFY(qvtest::shown(view, QStringLiteral("listeningOfflineNotice")));
        QVERIFY(!view->submitButton()->isVisible());
        QVERIFY(!view->startCard());
        QVERIFY(f.errorToasts().isEmpty());
        return;
    }
    // The server's own message reaches the learner. Nothing goes to the Outbox, and the button
    // stays enabled so that the hand-in can be repeated.
    QCOMPARE(f.errorToasts(), QStringList { QStringLiteral("Oops") });
    QVERIFY(Outbox::instance().load().isEmpty());
    QVERIFY(view->submitButton()->isEnabled());

    // Pressed again: only the tasks without a score go out.
    f.server.on("listening_submit_matching", Reply::ok(scoreReply(2, 2)));
    qvtest::tap(view->submitButton());
    QTRY_VERIFY(view->state()->isGraded());
    // The count covers both presses: task 11 in the first and task 13 in the second. A third
    // request would mean that task 11 had been sent again.
    QCOMPARE(f.server.count("listening_submit"), 2);
    QCOMPARE(f.server.last("listening_submit").json().value("listening_id").toInteger(), qint64(13));
    ScoreCard *score = nullptr;
    QTRY_VERIFY((score = view->findChild<ScoreCard *>()));
    // The total is the sum over the tasks: 1 of 2, 2 of 2 and 1 of 1 make 4 of 5.
    QCOMPARE(score->scoreText(), QStringLiteral("4 of 5"));
    QCOMPARE(score->subtitle(), QStringLiteral("Your answers have been submitted."));
    QTRY_VERIFY(!view->submitButton()->isVisible());
    for (AnswerTile *t : tilesOf(view))
        QVERIFY(!t->isTappable());
}

// Here the connection is missing from the start. The dropped exam_pay still opens the exam, with
// attempt id -1, and the hand-in then goes straight to the Outbox without trying the submit
// endpoints.
void ListeningExamTest::offlineAttemptQueuesEverything()
{
    ListeningFixture f;
    f.signIn();
    auto *view = f.place(new ListeningExamView(listeningDetail(), false));
    f.server.on("exam_pay", Reply::drop());
    QTRY_VERIFY(view->startCard()->startButton());
    qvtest::tap(view->startCard()->startButton());
    QTRY_COMPARE(view->state()->attemptId(), std::optional<qint64>(-1));
    answerAll(view);
    QTRY_VERIFY(view->submitButton()->isEnabled());
    qvtest::tap(view->submitButton());
    QTRY_VERIFY(view->state()->queued());
    QCOMPARE(f.server.count("listening_submit"), 0);
    QCOMPARE(f.server.count("listening_submit_matching"), 0);
    const QList<QJsonObject> items = Outbox::instance().load();
    QCOMPARE(items.size(), 1);
    // The -1 is a local marker and not an id the server knows, so it must not be written into the
    // item. All three tasks are queued because none has a score.
    QVERIFY(!items.first().contains("attempt_id"));
    QCOMPARE(items.first().value("steps").toArray().size(), 3);
    QTRY_VERIFY(qvtest::shown(view, QStringLiteral("listeningOfflineNotice")));
    QCOMPARE(view->findChild<InfoNote *>()->text(), examOfflineNotice());
    for (AnswerTile *t : tilesOf(view))
        QTRY_VERIFY(!t->isTappable());
}

void ListeningExamTest::unstoredQueueIsNotCalledSaved()
{
    ListeningFixture f;
    f.signIn();
    // The preference file cannot be written: a folder stands where it belongs.
    const QString prefs = PrefStore::instance().filePath();
    // The path has to be read before this reset. Dropping the instance makes the next access start
    // afresh and meet the folder instead of the file.
    PrefStore::resetInstance();
    QFile::remove(prefs);
    QVERIFY(QDir().mkpath(prefs));
    // An active_payment_id of -1 puts the view directly into an offline attempt, so the test needs
    // neither the start card nor a failing exam_pay.
    auto *view = f.place(new ListeningExamView(listeningDetail({ { "active_payment_id", -1 } }), false));
    answerAll(view);
    QTRY_VERIFY(view->submitButton()->isEnabled());
    qvtest::tap(view->submitButton());
    // queued() and queueStored() say different things: the hand-in took the offline path, but its
    // item was not written. The view must then show an error and not the note that the answers are
    // saved.
    QTRY_VERIFY(view->state()->queued());
    QVERIFY(!view->state()->queueStored());
    QTRY_COMPARE(f.errorToasts(), QStringList { textFor(QStringLiteral("error_generic")) });
    QVERIFY(!view->findChild<InfoNote *>());
    QVERIFY(!view->submitButton()->isVisible());
    // The folder is removed and the store reset so that later tests find a path they can write to.
    QDir(prefs).removeRecursively();
    PrefStore::resetInstance();
}

void ListeningExamTest::photoKeysKeepTheirCase()
{
    ListeningFixture f;
    f.signIn();
    f.server.on("listening_submit", Reply::ok(scoreReply(0, 1)));
    // The server marks the capital letter right: keys compare case for case.
    f.server.on("listening_submit_matching",
        Reply::ok(QJsonObject { { "correct", 0 }, { "total", 2 },
            { "details",
                QJsonObject { { "items",
                    QJsonArray { QJsonObject { { "number", 1 }, { "is_correct", false }, { "correct_key", "A" },
                        { "chosen_key", "a" } } } } } } }));
    auto *view = f.place(new ListeningExamView(listeningDetail({ { "active_payment_id", 41 } }), false));
    AnswerTile *a = view->findChild<AnswerTile *>(QStringLiteral("photoKey_1_a"));
    QVERIFY(a);
    // The label is a capital letter only for display. The stored answer further down is still "a",
    // the key from the detail.
    QCOMPARE(a->label(), QStringLiteral("A"));
    answerAll(view);
    QCOMPARE(view->state()->answersOf(12).value(QStringLiteral("1")), std::optional<QJsonValue>(QJsonValue("a")));
    qvtest::tap(view->submitButton());
    QTRY_VERIFY(view->state()->isGraded());
    // The chosen key "a" is compared with the correct key "A". Ignoring case would turn this tile
    // correct; as it is, it is wrong, and no other tile is marked as the solution because neither
    // photo has the key "A".
    QTRY_COMPARE(view->findChild<AnswerTile *>(QStringLiteral("photoKey_1_a"))->state(), AnswerTileState::wrong);
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("photoKey_1_b"))->state(), AnswerTileState::none);
    // The photos themselves, under the API origin.
    QVERIFY(view->findChild<QWidget *>(QStringLiteral("listeningPhotos")));
    QVERIFY(view->findChild<QWidget *>(QStringLiteral("listeningPhoto_a")));
    QTRY_VERIFY(f.server.requests().size() > 0);
}

// The first photo decides for the whole task: its empty address switches both photos to text
// lines, although the second one has an address.
void ListeningExamTest::photosAsTextLinesWithoutAFirstAddress()
{
    ListeningFixture f;
    f.signIn();
    QJsonObject d = listeningDetail();
    // QJsonArray and QJsonObject are values, so the changes below touch copies. The photo task
    // must be put back into the array and the array back into the detail.
    QJsonArray tasks = d.value("tasks").toArray();
    QJsonObject photo = tasks.at(1).toObject();
    photo.insert("photo_matching",
        QJsonObject { { "photos",
                          QJsonArray { QJsonObject { { "key", "a" }, { "url", "" }, { "text", "Ein Park" } },
                              QJsonObject { { "key", "b" }, { "url", "/img/b.png" }, { "text", "Ein Zug" } } } },
            { "texts", QJsonArray { QJsonObject { { "number", 1 }, { "text", "" } } } } });
    tasks.replace(1, photo);
    d.insert("tasks", tasks);
    auto *view = f.place(new ListeningExamView(d, false));
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("listeningPhotos")));
    QStringList lines;
    for (QLabel *l : view->findChildren<QLabel *>(QStringLiteral("listeningPhotoLine")))
        lines << l->text();
    // A line is the key in capitals, two spaces and the photo's text, so "a" with "Ein Park" gives
    // "A  Ein Park". A text without content falls back to its number in the same way, as "1  Text
    // 1".
    QCOMPARE(lines, (QStringList { QStringLiteral("A  Ein Park"), QStringLiteral("B  Ein Zug") }));
    QStringList texts;
    for (QLabel *l : view->taskCards().at(1)->findChildren<QLabel *>())
        texts << l->text();
    QVERIFY2(texts.contains(QStringLiteral("1  Text 1")), qPrintable(texts.join(" | ")));
}

void ListeningExamTest::review()
{
    ListeningFixture f;
    f.signIn();
    // The 3 of 5 at the top level is the figure the score card must show. It is not a sum over the
    // tasks: only task 11 gets a result below, and that is 1 of 2.
    QJsonObject d = listeningDetail({ { "correct", 3 }, { "total", 5 }, { "submitted_at", "2026-02-11 09:30:00" } });
    QJsonArray tasks = d.value("tasks").toArray();
    QJsonObject t0 = tasks.at(0).toObject();
    t0.insert("result",
        QJsonObject { { "correct", 1 }, { "total", 2 },
            { "details",
                QJsonArray { QJsonObject {
                    { "question_id", 101 }, { "is_correct", false }, { "correct_index", 1 }, { "chosen", 0 } } } } });
    tasks.replace(0, t0);
    d.insert("tasks", tasks);
    auto *view = f.place(new ListeningExamView(d, true));
    QVERIFY(!view->startCard());
    // A review has no audio cards at all, while the transcript is open without any attempt.
    QVERIFY(view->findChildren<ListeningAudioCard *>().isEmpty());
    QVERIFY(!view->taskCards().first()->transcript()->isLocked());
    ScoreCard *score = view->findChild<ScoreCard *>();
    QVERIFY(score);
    QCOMPARE(score->scoreText(), QStringLiteral("3 of 5"));
    QCOMPARE(score->subtitle(), QStringLiteral("Submitted on 11 Feb 2026"));
    QCOMPARE(view->findChild<PageHeader *>()->subtitle(), QStringLiteral("Level A1 review"));
    // Question 101 was answered with 0 and 1 is right, so tile 0 is wrong and tile 1 correct.
    // Question 102 has no entry in the details and its tiles stay unmarked.
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_0"))->state(), AnswerTileState::wrong);
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_101_1"))->state(), AnswerTileState::correct);
    QCOMPARE(view->findChild<AnswerTile *>(QStringLiteral("option_102_0"))->state(), AnswerTileState::none);
    QCOMPARE(view->taskCards().first()->scoreText(), QStringLiteral("1 of 2"));
    QVERIFY(!view->submitButton()->isVisible());
    for (AnswerTile *t : tilesOf(view))
        QVERIFY(!t->isTappable());
}

void ListeningExamTest::reviewPage_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("served") << true;
    QTest::newRow("unreachable, nothing cached") << false;
}

// The review page loads its data by payment id. Without a connection and without a cached copy it
// has to end in the "online only" display instead of loading on.
void ListeningExamTest::reviewPage()
{
    QFETCH(bool, reachable);
    ListeningFixture f;
    f.signIn();
    f.server.on("listening_review",
        reachable ? Reply::ok(listeningDetail({ { "correct", 2 }, { "total", 5 } })) : Reply::drop());
    // Declared after the fixture on purpose: nav is destroyed first and leaves the window by
    // itself. In the other order the window would delete a child that lives on the stack.
    Navigator nav;
    f.place(&nav);
    nav.setHome(new QWidget);
    auto *page = new ListeningReviewPage(55);
    nav.push(page);
    QCOMPARE(page->appBar()->title(), QStringLiteral("Exam review"));
    // This waits only for the end of loading, whichever way it ends, so both rows can share it and
    // check their own outcome afterwards.
    QTRY_VERIFY(page->loader()->showing() != LoaderView::Showing::loading);
    QCOMPARE(f.server.last("listening_review").queryValue("payment_id"), QStringLiteral("55"));
    if (!reachable) {
        QCOMPARE(page->loader()->showing(), LoaderView::Showing::onlineOnly);
        return;
    }
    QVERIFY(page->view());
    QVERIFY(page->view()->state()->review());
    QCOMPARE(page->view()->findChild<ScoreCard *>()->scoreText(), QStringLiteral("2 of 5"));
}

// The same page is opened twice. The first visit is served and fills the response cache, the
// second has to live on that cache and must not take over the attempt stored in it.
void ListeningExamTest::cachedDetailOffersTheStartCard()
{
    ListeningFixture f;
    f.signIn();
    f.server.on("listening_exam_detail", Reply::ok(listeningDetail({ { "active_payment_id", 41 } })));
    Navigator nav;
    f.place(&nav);
    auto *home = new QWidget;
    nav.setHome(home);
    {
        auto *online = new ListeningExamPage(4);
        nav.push(online);
        QTRY_VERIFY(online->view());
        // Served by the server, the open attempt is taken.
        QCOMPARE(online->view()->state()->attemptId(), std::optional<qint64>(41));
        nav.pop();
    }
    // Offline, the detail comes from the response cache: its attempt may be over.
    f.server.on("listening_exam_detail", Reply::drop());
    f.server.on("exam_pay", Reply::drop());
    auto *page = new ListeningExamPage(4);
    nav.push(page);
    QTRY_VERIFY(page->view());
    // The cached detail still says active_payment_id 41, yet no attempt is set: the learner has to
    // press start again, which offline leads to -1.
    QVERIFY(!page->view()->state()->attemptId());
    QVERIFY(page->view()->startCard());
    QTRY_VERIFY(page->view()->startCard()->startButton());
    qvtest::tap(page->view()->startCard()->startButton());
    QTRY_COMPARE(page->view()->state()->attemptId(), std::optional<qint64>(-1));
    nav.pop();
}

// The account changes while a submission is on its way. The queued item must belong to the learner
// who opened the attempt, or the answers would be sent under the wrong account.
void ListeningExamTest::queuedForWhoeverOpenedTheAttempt()
{
    ListeningFixture f;
    f.signIn(7);
    auto *view = f.place(new ListeningExamView(listeningDetail({ { "active_payment_id", 41 } }), false));
    answerAll(view);
    // The first task's answer is kept back; meanwhile another learner signs in.
    f.server.enqueue("listening_submit", Reply::drop().heldBack());
    f.server.on("listening_submit", Reply::drop());
    qvtest::tap(view->submitButton());
    QTRY_COMPARE(f.server.count("listening_submit"), 1);
    // The switch has to come after the request has arrived and before the held reply is released.
    // Only then do the owner at the start, u:7, and the current owner, u:8, differ when the item
    // is written.
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 8 }, { "level", "A1" }, { "learn_lang", "de" } });
    QCOMPARE(Outbox::instance().currentOwner(), QStringLiteral("u:8"));
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(view->state()->queued());
    const QList<QJsonObject> items = Outbox::instance().load();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().value("owner").toString(), QStringLiteral("u:7"));
    QCOMPARE(items.first().value("steps").toArray().size(), 3);
    // The second learner's sync sends nothing of it.
    QCOMPARE(QCoro::waitFor(Outbox::instance().flush()), 0);
    QCOMPARE(Outbox::instance().load().size(), 1);
}

void ListeningExamTest::closedPageReleasesItsPlayers()
{
    ListeningFixture f;
    f.signIn();
    f.server.on("listening_exam_detail", Reply::ok(listeningDetail({ { "active_payment_id", 41 } })));
    f.server.on("listening_request_play", Reply::ok(QJsonObject { { "audio_url", "/a.mp3" } }));
    Navigator nav;
    f.place(&nav);
    nav.setHome(new QWidget);
    auto *page = new ListeningExamPage(4);
    nav.push(page);
    QTRY_VERIFY(page->view());
    // Each task card has its own player, so three taps on play must give three live players, even
    // though the server hands out the same address for all of them.
    for (ListeningTaskCard *card : page->view()->taskCards())
        qvtest::tap(card->audioCard()->playButton());
    QTRY_COMPARE(f.platform.liveAudioPlayers(), 3);
    nav.pop();
    // This carries out pending deleteLater() calls at once. Players are released together with the
    // widgets of the closed page, and an ordinary pass through the event loop need not delete them
    // yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(f.platform.liveAudioPlayers(), 0);
}

QV_TEST(ListeningExamTest)
#include "listening_exam_test.moc"
