/*
 * Plays whole lessons on the page and checks three sides at once: what the fake server was asked,
 * what the labels and tiles show, and what the page state and the fixture's records of results,
 * sounds, closes and speech stops hold. The usual path is open, waitReady, answer, tapNext, five
 * times until done. Replies must be scripted before open, since opening fetches the first
 * question. Tests about timing hold a reply back and release it later, and the last test drops
 * question requests so that the lesson runs from a local database.
 */
#include "core/detached_task.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"

#include "pet_lesson_fixture.h"
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "ui/kit/small_controls.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include <SQLiteCpp/SQLiteCpp.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

using namespace pettest;

namespace {

// The visible text of a label, without the isolates put around outside text.
QString plain(QString s) { return s.remove(QChar(0x2068)).remove(QChar(0x2069)); }

} // namespace

// The pet lesson: five questions asked and graded through the pet service, the crowns of the
// pet's unit, the feedback, the end with its score, and what reaches the pet home.
class PetLessonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void languages_data();
    void languages();
    void fiveAnswersEndWithScoreCheerAndReview();
    void noWrongAnswerNoReview();
    void crownSegments_data();
    void crownSegments();
    void crownPanel_data();
    void crownPanel();
    void heading_data();
    void heading();
    void feedback_data();
    void feedback();
    void hintAndTranslation();
    void answerWithoutPetKeepsThePet();
    void answerInFlightWhenClosed_data();
    void answerInFlightWhenClosed();
    void failedAnswerToastsAndAsksAgain();
    void failedLoadShowsNoQuestion();
    void doubleTapSendsOneAnswer();
    void pictureOnlyWhenItLoads_data();
    void pictureOnlyWhenItLoads();
    void closingStopsSpeechAndCloses();
    void restartStartsOver();
    void offlineLessonFromTheStarterPack();
};

void PetLessonTest::languages_data()
{
    // "asked" is the language in the question request, "answered" the one in the body of the
    // answer. They differ for a German UI, which asks in English but answers with "de". Arabic is
    // sent as it is, while Chinese falls back to English in both.
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("answered");
    QTest::newRow("German UI") << "de" << "en" << "de";
    QTest::newRow("Persian UI") << "fa" << "fa" << "fa";
    QTest::newRow("English UI") << "en" << "en" << "en";
    QTest::newRow("Arabic overlay") << "ar" << "ar" << "ar";
    QTest::newRow("Chinese overlay") << "zh" << "en" << "en";
}

void PetLessonTest::languages()
{
    QFETCH(QString, ui);
    QFETCH(QString, asked);
    QFETCH(QString, answered);
    LessonFixture f(ui);
    f.open();
    f.waitReady();
    QCOMPARE(f.server.last("pet_question").queryValue("lang"), asked);
    QVERIFY(!f.server.last("pet_question").query.hasQueryItem("mode"));
    f.answer(0);
    QCOMPARE(f.server.last("pet_answer").json().value("lang").toString(), answered);
    // The token of the question must come back with the answer. The fixture's server numbers its
    // questions, so the first one is srv-1.
    QCOMPARE(f.server.last("pet_answer").json().value("token").toString(), QStringLiteral("srv-1"));
    QCOMPARE(f.server.last("pet_answer").json().value("choice").toInt(), 0);
}

void PetLessonTest::fiveAnswersEndWithScoreCheerAndReview()
{
    LessonFixture f;
    f.open();
    // Choice 0 is the right one here, so questions 2 and 5 are wrong and the score is 3 of 5.
    // Ending on a wrong answer leaves the "oops" clip in place, which makes the change to "cheer"
    // at the end visible.
    const QList<int> choices { 0, 2, 0, 0, 1 };
    for (int i = 0; i < choices.size(); ++i) {
        f.waitReady();
        QCOMPARE(f.labelText("lessonOf"), QStringLiteral("Question %1 of 5").arg(i + 1));
        f.answer(choices[i]);
        // A failed check inside a helper returns from that helper alone, so the loop has to ask
        // whether the test has failed before it goes on.
        if (QTest::currentTestFailed())
            return;
        // The number stays on the question just answered and moves on with the next one.
        QCOMPARE(f.labelText("lessonOf"), QStringLiteral("Question %1 of 5").arg(i + 1));
        QCOMPARE(f.mainButtonText(), i < 4 ? QStringLiteral("Next") : QStringLiteral("Done!"));
        if (i < 4)
            f.tapNext();
    }
    QCOMPARE(f.results.size(), 5);
    QCOMPARE(f.sounds, (QStringList { "right", "wrong", "right", "right", "wrong" }));
    QCOMPARE(f.state()->reaction().clip, QStringLiteral("oops"));
    // Kept to show that the end raises the counter by exactly one, so the cheer counts as a new
    // reaction and not as a leftover of the last answer.
    const int counter = f.state()->reaction().counter;
    f.tapNext();
    QVERIFY(f.state()->done());
    QCOMPARE(f.labelText("lessonScore"), QStringLiteral("3 of 5 right"));
    QCOMPARE(f.labelText("lessonDone"), QStringLiteral("Done!"));
    QCOMPARE(f.state()->reaction(), (PetReaction { counter + 1, QStringLiteral("cheer") }));
    // Still five sounds: the cheer at the end is seen but adds no sound of its own.
    QCOMPARE(f.sounds.size(), 5);
    // The fifth tap on the button ends the lesson and fetches no sixth question.
    QCOMPARE(f.server.count("pet_question"), 5);
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "crownPanel"));
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "lessonQuestion"));
    QVERIFY(qvtest::shown<AppButton>(f.page.get(), "lessonMore"));
    // The path button stays away after a lesson with mistakes; the test without a wrong answer
    // finds and taps it.
    QVERIFY(!qvtest::shown<AppButton>(f.page.get(), "lessonPath"));
    PetLessonReview *review = f.page->review();
    QVERIFY(review && review->isVisible());
    QCOMPARE(review->state()->items().size(), 2);
    // The review keeps the order of the lesson: entry 0 is question 2 and entry 1 is question 5,
    // whose token is srv-5.
    QCOMPARE(review->state()->items()[0].rightIndex, 0);
    QCOMPARE(review->state()->items()[0].explanation, std::optional<QString>("Man wohnt in einem Haus."));
    QCOMPARE(review->state()->items()[1].question.token(), QStringLiteral("srv-5"));
}

void PetLessonTest::noWrongAnswerNoReview()
{
    bool left = false;
    LessonFixture f;
    // The callback given to open is run when the learner leaves for the learning path.
    f.open([&left] { left = true; });
    for (int i = 0; i < 5; ++i) {
        f.waitReady();
        f.answer(0);
        if (QTest::currentTestFailed())
            return;
        f.tapNext();
    }
    QVERIFY(f.state()->done());
    QCOMPARE(f.labelText("lessonScore"), QStringLiteral("5 of 5 right"));
    // With nothing to review the widget is not created at all, rather than created and hidden.
    QVERIFY(!f.page->review());
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "petLessonReview"));
    // The way to the learning path closes the sheet first.
    qvtest::reachAndTapNamed(f.page.get(), "lessonPath");
    QCOMPARE(f.closes, 1);
    QVERIFY(left);
}

void PetLessonTest::crownSegments_data()
{
    QTest::addColumn<qint64>("inCrown");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("crowns");
    QTest::addColumn<QList<bool>>("segments");
    // The number in the crown fills segments from the left, held between 0 and the size: 9 of 3
    // fills three, -2 of 2 fills none. A size of 0 or less still gives one segment, so the bar is
    // never empty.
    QTest::newRow("two of five") << qint64(2) << qint64(5) << qint64(0) << QList<bool> { true, true, false, false, false };
    // With three crowns the number in the crown no longer matters: 0 of 4 still fills all four.
    QTest::newRow("three crowns fill all") << qint64(0) << qint64(4) << qint64(3) << QList<bool> { true, true, true, true };
    QTest::newRow("more than the size") << qint64(9) << qint64(3) << qint64(1) << QList<bool> { true, true, true };
    QTest::newRow("negative in crown") << qint64(-2) << qint64(2) << qint64(0) << QList<bool> { false, false };
    QTest::newRow("size 0: one segment") << qint64(0) << qint64(0) << qint64(0) << QList<bool> { false };
    QTest::newRow("size below 0: one segment") << qint64(1) << qint64(-4) << qint64(0) << QList<bool> { true };
}

void PetLessonTest::crownSegments()
{
    QFETCH(qint64, inCrown);
    QFETCH(qint64, size);
    QFETCH(qint64, crowns);
    QFETCH(QList<bool>, segments);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function here.
    QCOMPARE(::crownSegments(inCrown, size, crowns), segments);
}

void PetLessonTest::crownPanel_data()
{
    QTest::addColumn<QJsonObject>("unit");
    QTest::addColumn<int>("earned");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("label");
    // An undefined value stands for a key that is not there; the size then counts as 5, which
    // gives five segments and the 5 in the label.
    QTest::newRow("crown_size missing") << lessonUnit(1, 2, QJsonValue(QJsonValue::Undefined)) << 1 << 5 << 2 << "2 of 5 to the next crown";
    QTest::newRow("crown_size 0") << lessonUnit(0, 0, 0) << 0 << 1 << 0 << "0 of 0 to the next crown";
    // The label prints the numbers as they came, even where the segments are limited: 1 of -3 is
    // drawn as one filled segment but reads "1 of -3".
    QTest::newRow("crown_size below 0") << lessonUnit(0, 1, -3) << 0 << 1 << 1 << "1 of -3 to the next crown";
    QTest::newRow("three crowns") << lessonUnit(3, 1, 4) << 3 << 4 << 4 << "1 of 4 to the next crown";
    QTest::newRow("in_crown above the size") << lessonUnit(2, 8, 5) << 2 << 5 << 5 << "8 of 5 to the next crown";
}

void PetLessonTest::crownPanel()
{
    QFETCH(QJsonObject, unit);
    QFETCH(int, earned);
    QFETCH(int, segments);
    QFETCH(int, filled);
    QFETCH(QString, label);
    LessonFixture f(QStringLiteral("en"), petWith({ { "lesson", unit } }));
    f.open();
    f.waitReady();
    QWidget *panel = qvtest::shown<QWidget>(f.page.get(), "crownPanel");
    QVERIFY(panel);
    QCOMPARE(int(panel->findChildren<QWidget *>("crownEarned").size()), earned);
    // Earned and faded crowns add up to three, so a unit with 1 crown shows one earned and two
    // faded.
    QCOMPARE(int(panel->findChildren<QWidget *>("crownFaded").size()), 3 - earned);
    QCOMPARE(f.labelText("crownProgress"), label);
    // The cells are worked out again from the unit the page state parsed, so this checks the
    // parsing and the limits together, not the painted bar.
    const QList<bool> cells = ::crownSegments(f.state()->unit()->inCrown, f.state()->unit()->crownSize, f.state()->unit()->crowns);
    QCOMPARE(int(cells.size()), segments);
    QCOMPARE(int(cells.count(true)), filled);
}

void PetLessonTest::heading_data()
{
    QTest::addColumn<bool>("petHasLesson");
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("crowns");
    // Without a unit of its own, the question leaves the heading to the unit of the pet.
    QJsonObject noUnit = lessonQuestion(1);
    noUnit.remove("unit");
    QJsonObject word { { "kind", "word" }, { "token", "w" }, { "word", "Baum" }, { "options", QJsonArray { "tree", "bird" } } };
    // The two units have different titles, "Home and life" on the question and "Home" on the pet,
    // so the heading tells which one was used. The question's wins when both are there.
    QTest::newRow("question's unit") << true << lessonQuestion(1) << "Today's lesson: Home and life" << true;
    QTest::newRow("pet's unit") << true << noUnit << "Today's lesson: Home" << true;
    // The crown panel follows the pet's lesson map alone: here the question has a unit and gives
    // the heading, yet no panel appears.
    QTest::newRow("no lesson map: question's unit") << false << lessonQuestion(1) << "Today's lesson: Home and life" << false;
    QTest::newRow("no lesson map, no unit") << false << noUnit << "Quick question" << false;
    // A word question has a general heading even though the pet has a lesson, while the crowns of
    // that lesson stay in view.
    QTest::newRow("word question") << true << word << "Quick question" << true;
}

void PetLessonTest::heading()
{
    QFETCH(bool, petHasLesson);
    QFETCH(QJsonObject, question);
    QFETCH(QString, heading);
    QFETCH(bool, crowns);
    LessonFixture f(QStringLiteral("en"), petHasLesson ? petWith({ { "lesson", lessonUnit(1, 2) } }) : petWith({}));
    f.server.on("pet_question", Reply::ok(question));
    f.open();
    f.waitReady();
    QCOMPARE(plain(f.labelText("lessonHeading")), heading);
    QCOMPARE(bool(qvtest::shown<QWidget>(f.page.get(), "crownPanel")), crowns);
    // The kind decides the layout: a lesson has its place in the five and a button to hear the
    // prompt, a word question has the word and its own listen button.
    const bool lesson = question.value("kind") == QLatin1String("lesson");
    QCOMPARE(bool(qvtest::shown<QWidget>(f.page.get(), "lessonOf")), lesson);
    QCOMPARE(f.labelText("lessonWord"), lesson ? QString() : QStringLiteral("Baum"));
    QCOMPARE(bool(qvtest::shown<ListenButton>(f.page.get(), "wordListen")), !lesson);
    QCOMPARE(bool(qvtest::shown<ListenButton>(f.page.get(), "promptListen")), lesson);
    QCOMPARE(f.tiles().size(), question.value("options").toArray().size());
}

void PetLessonTest::feedback_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("correctIndex");
    QTest::addColumn<QJsonValue>("crown");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("news");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("rightTile");
    QTest::addColumn<QString>("wrongTile");
    // An undefined value is not an object, so rows with it leave the crown of the fixture
    // untouched.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("right") << "lesson" << 0 << 0 << none << "Correct!" << "" << "chew" << "right" << "in einem Haus" << "";
    QTest::newRow("right with a crown") << "lesson" << 0 << 0 << QJsonValue(QJsonObject { { "gained", true }, { "after", 2 } })
                                        << "Correct!" << "🏆 You earned crown 2!" << "cheer" << "crown" << "in einem Haus" << "";
    // News of mastery comes with "mastered" and needs no "gained"; the clip and the sound are the
    // same as for a new crown.
    QTest::newRow("right, mastered") << "lesson" << 0 << 0 << QJsonValue(QJsonObject { { "mastered", true }, { "after", 3 } })
                                     << "Correct!" << "🏆 Lesson mastered — all crowns collected!" << "cheer" << "crown" << "in einem Haus" << "";
    // "gained" must be a real true. The text "yes" does not count, so this row ends like a plain
    // right answer.
    QTest::newRow("crown map without news") << "lesson" << 0 << 0 << QJsonValue(QJsonObject { { "gained", "yes" } })
                                            << "Correct!" << "" << "chew" << "right" << "in einem Haus" << "";
    QTest::newRow("wrong") << "lesson" << 1 << 0 << none << "The right answer: in einem Haus" << "" << "oops" << "wrong" << "in einem Haus"
                           << "in einem Baum";
    // Index 7 points at no option, so the verdict ends after the colon and no tile is marked
    // right. The chosen tile, 2, is still marked wrong.
    QTest::newRow("wrong, right index outside the options") << "lesson" << 2 << 7 << none << "The right answer: " << "" << "oops" << "wrong"
                                                            << "" << "im Meer";
    QTest::newRow("word question, wrong") << "word" << 1 << 0 << none << "Not quite — it's: in einem Haus" << "" << "oops" << "wrong"
                                          << "in einem Haus" << "in einem Baum";
    QTest::newRow("word question, right") << "word" << 0 << 0 << none << "Right!" << "" << "chew" << "right" << "in einem Haus" << "";
}

void PetLessonTest::feedback()
{
    QFETCH(QString, kind);
    QFETCH(int, choice);
    QFETCH(int, correctIndex);
    QFETCH(QJsonValue, crown);
    QFETCH(QString, verdict);
    QFETCH(QString, news);
    QFETCH(QString, clip);
    QFETCH(QString, sound);
    QFETCH(QString, rightTile);
    QFETCH(QString, wrongTile);
    LessonFixture f;
    QJsonObject q = lessonQuestion(1);
    q.insert("kind", kind);
    f.server.on("pet_question", Reply::ok(q));
    f.correctIndex = correctIndex;
    if (crown.isObject())
        f.crown = crown.toObject();
    f.open();
    f.waitReady();
    f.answer(choice);
    QCOMPARE(plain(f.labelText("verdictText")), verdict);
    QCOMPARE(f.labelText("crownNewsText"), news);
    QCOMPARE(f.state()->reaction().clip, clip);
    QVERIFY(f.labelText("explanationText").contains("Man wohnt in einem Haus."));
    QList<TapCard *> tiles = f.tiles();
    // Both stay empty when no tile carries the mark, which is what the empty columns in the data
    // expect.
    QString right, wrong;
    for (TapCard *t : tiles) {
        if (t->objectName() == "optionRight")
            right = t->accessibleName();
        if (t->objectName() == "optionWrong")
            wrong = t->accessibleName();
    }
    QCOMPARE(right, rightTile);
    QCOMPARE(wrong, wrongTile);
    // Graded: no tile takes another answer, and the hint is gone.
    qvtest::tap(tiles.value(0));
    qvtest::settleEventsAndLayouts();
    // The count is taken after the extra tap, so a second request would show here.
    QCOMPARE(f.server.count("pet_answer"), 1);
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "showHint"));
    QCOMPARE(f.results.size(), 1);
    QCOMPARE(f.results[0].second, false);
    // The pet handed on is the one from the reply: it has 3 in its crown.
    QCOMPARE(f.results[0].first.map().value("lesson").toObject().value("in_crown").toInt(), 3);
    // The pet beside the title shows the new pet and how the answer went.
    QCOMPARE(f.page->avatar()->look().mood, choice == correctIndex ? QStringLiteral("happy") : QStringLiteral("ok"));
    // Before an answer the avatar wants "play", as the hint test checks; once graded it wants
    // "happy", even after a wrong answer.
    QCOMPARE(f.page->avatar()->look().want, QStringLiteral("happy"));
    QVERIFY(f.page->avatar()->look().noTouch);
    // One answer makes one sound: the crown sound replaces the right sound and is not played after
    // it.
    QCOMPARE(f.sounds, QStringList { sound });
}

void PetLessonTest::hintAndTranslation()
{
    LessonFixture f(QStringLiteral("fa"));
    f.open();
    f.waitReady();
    QCOMPARE(f.page->avatar()->look().want, QStringLiteral("play"));
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "lessonHint"));
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "lessonTranslation"));
    // Tapped on the page and not set on the state, so the buttons are tested along with the flags
    // they change.
    qvtest::reachAndTapNamed(f.page.get(), "showHint");
    qvtest::reachAndTapNamed(f.page.get(), "showTranslation");
    qvtest::settleEventsAndLayouts();
    QVERIFY(f.state()->hintShown());
    QVERIFY(f.state()->translationShown());
    QWidget *hint = qvtest::shown<QWidget>(f.page.get(), "lessonHint");
    QVERIFY(hint);
    // The hint is German text on a Persian page, so right-to-left marks are taken out before the
    // words are compared.
    QCOMPARE(hint->findChild<QLabel *>()->text().remove(QChar(0x200F)), QStringLiteral("💡 Denk an dein Zuhause."));
    QVERIFY(qvtest::shown<QWidget>(f.page.get(), "lessonTranslation"));
    // Both sides lose their zero-width non-joiners, so a difference in those marks alone cannot
    // fail the test. The digits must be Persian.
    QCOMPARE(withoutZwnj(f.labelText("lessonOf")), withoutZwnj(QStringLiteral("سؤال ۱ از ۵")));
    // A new question closes both again.
    f.answer(0);
    // The hint goes away with the answer already, before the next question is asked for.
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "lessonHint"));
    f.tapNext();
    f.waitReady();
    QVERIFY(!f.state()->hintShown());
    QVERIFY(!f.state()->translationShown());
    QVERIFY(qvtest::shown<QWidget>(f.page.get(), "showHint"));
}

void PetLessonTest::answerWithoutPetKeepsThePet()
{
    // Stage 4 is the sign to follow: the reply below has no pet, so finding 4 in the state, the
    // result and the avatar shows that the old pet was kept.
    LessonFixture f(QStringLiteral("en"), petWith({ { "stage", 4 }, { "lesson", lessonUnit(2, 1) } }));
    f.server.on("pet_answer", Reply::ok(QJsonObject { { "correct", true }, { "correct_index", 0 } }));
    f.open();
    f.waitReady();
    f.answer(0);
    QCOMPARE(f.state()->shownPet().stage(), 4);
    QVERIFY(qvtest::shown<QWidget>(f.page.get(), "crownPanel"));
    // The answer is still reported once, with the kept pet, so the pet home hears of it either
    // way.
    QCOMPARE(f.results.size(), 1);
    QCOMPARE(f.results[0].first.stage(), 4);
    QCOMPARE(f.page->avatar()->look().stage, 4);
}

void PetLessonTest::answerInFlightWhenClosed_data()
{
    // "stops" is how often speech is stopped by the way the page ends. Closing the sheet and
    // destroying the page stop it once; a change of learner closes the lesson without a stop.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("stops");
    QTest::newRow("sheet closed") << "close" << 1;
    QTest::newRow("page gone") << "destroy" << 1;
    QTest::newRow("another learner signed in") << "switch" << 0;
}

void PetLessonTest::answerInFlightWhenClosed()
{
    QFETCH(QString, how);
    QFETCH(int, stops);
    LessonFixture f;
    // The reply is held until releaseHeld, which leaves time to close the page while the answer is
    // on its way.
    f.server.on("pet_answer", Reply::ok(QJsonObject { { "correct", true }, { "pet", petWith({}) } }).heldBack());
    f.open();
    f.waitReady();
    // The state can die with the page, so it is watched through a QPointer, which turns null then.
    // The checks at the end skip a state that is gone.
    QPointer<PetLessonPageState> state = f.state();
    qvtest::tap(f.tiles().value(0));
    // Closing before the server has the request would test a different case, so wait for it first.
    QTRY_COMPARE(f.server.count("pet_answer"), 1);
    QVERIFY(state->answering());
    if (how == "destroy") {
        f.page.reset();
        QVERIFY(!state);
    } else if (how == "close") {
        f.page->closeSheet();
        QCOMPARE(f.closes, 1);
    } else {
        AppState::instance().setUserAndNotify(userRecord(8));
        QVERIFY(!state->isOpen());
    }
    QCOMPARE(f.speechStops, stops);
    // Exactly one held reply shows that the request was still open while the page was being
    // closed.
    QCOMPARE(f.server.releaseHeld(), 1);
    // The answer arrives and is dropped, counted nowhere and handed to no one.
    QVERIFY(f.server.waitDelivered());
    qvtest::settleEventsAndLayouts();
    QCOMPARE(f.results.size(), 0);
    QCOMPARE(f.sounds, QStringList());
    if (state) {
        QVERIFY(!state->result());
        QCOMPARE(state->answered(), 0);
    }
}

void PetLessonTest::failedAnswerToastsAndAsksAgain()
{
    LessonFixture f;
    // This failure is queued for one request; the answer at the end of the test gets the normal
    // reply again.
    f.server.enqueue("pet_answer", Reply::fail("Nope", 500));
    f.open();
    f.waitReady();
    qvtest::tap(f.tiles().value(1));
    // After a failed answer the page does not send the same token again but asks for a new
    // question, so the second question request is the sign that the failure was handled.
    QTRY_COMPARE(f.server.count("pet_question"), 2);
    QTRY_VERIFY(f.host.findChild<Toast *>());
    f.waitReady();
    QCOMPARE(f.state()->question()->token(), QStringLiteral("srv-2"));
    // The failed try counts neither as answered nor as wrong, so the learner is still at question
    // 1 with srv-2.
    QCOMPARE(f.state()->answered(), 0);
    QVERIFY(f.state()->review().isEmpty());
    QVERIFY(!f.state()->answering());
    QCOMPARE(f.results.size(), 0);
    QCOMPARE(f.labelText("lessonOf"), QStringLiteral("Question 1 of 5"));
    // The next one goes through.
    f.answer(0);
    QCOMPARE(f.state()->answered(), 1);
}

void PetLessonTest::failedLoadShowsNoQuestion()
{
    LessonFixture f;
    f.server.on("pet_question", Reply::fail("down", 500));
    f.open();
    QTRY_VERIFY(f.state()->phase() == PetLessonPageState::Phase::none);
    qvtest::settleEventsAndLayouts();
    QCOMPARE(f.labelText("lessonNone"), QStringLiteral("No question right now. Try again later."));
    // A failed load says so on the page itself and shows no toast, unlike a failed answer.
    QVERIFY(!f.host.findChild<Toast *>());
    QVERIFY(!qvtest::shown<QWidget>(f.page.get(), "crownPanel"));
    QVERIFY(!qvtest::shown<AppButton>(f.page.get(), "lessonNext"));
    // With no question there is nothing to go on to, but the way out must remain.
    QVERIFY(qvtest::shown<AppButton>(f.page.get(), "lessonClose"));
}

void PetLessonTest::doubleTapSendsOneAnswer()
{
    LessonFixture f;
    f.server.on("pet_answer", Reply::ok(QJsonObject { { "correct", true }, { "pet", petWith({}) } }).heldBack());
    f.open();
    f.waitReady();
    QList<TapCard *> tiles = f.tiles();
    qvtest::tap(tiles.value(0));
    // While the answer is on its way the tiles are faded and take no tap.
    QVERIFY(f.state()->answering());
    // Tile 1 was not the one tapped: the lock covers the other options too.
    QVERIFY(!f.state()->optionTile(1).tappable);
    QVERIFY(f.state()->optionTile(1).faded);
    qvtest::settleEventsAndLayouts();
    qvtest::tap(f.tiles().value(1));
    // Goes past the tiles straight to the state, which has to refuse a second answer by itself.
    // The call is a coroutine, so it is started detached and not waited for.
    startDetached(f.state()->answer(2));
    QTRY_COMPARE(f.server.count("pet_answer"), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(!f.state()->answering());
    QCOMPARE(f.state()->answered(), 1);
    // Choice 0 stays the chosen one, although 1 was tapped and 2 was passed in after it.
    QCOMPARE(f.state()->chosen(), 0);
    QCOMPARE(f.server.count("pet_answer"), 1);
}

void PetLessonTest::pictureOnlyWhenItLoads_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("shown");
    QTest::newRow("missing picture on the server") << "/media/none.png" << false;
    // A file address is not shown, even if such a file exists, and neither is a data address; the
    // row that shows its picture loads it over http.
    QTest::newRow("file address") << "file:///etc/hostname" << false;
    QTest::newRow("data address") << "data:image/png;base64,AAAA" << false;
    QTest::newRow("picture over http") << "/media/pic.png" << true;
}

void PetLessonTest::pictureOnlyWhenItLoads()
{
    QFETCH(QString, address);
    QFETCH(bool, shown);
    LessonFixture f;
    QImage png(8, 6, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    // The bytes are copied into the handler, which runs later, when the page asks for the picture.
    f.server.onPath("/media/pic.png", [bytes](const auto &) { return Reply::raw(bytes, 200, "image/png"); });
    f.server.onPath("/media/none.png", [](const auto &) { return Reply::withStatus(404); });
    // Addresses that begin with a slash get the root of the fake server in front; the file and
    // data addresses are used as they stand.
    const QString url = address.startsWith('/') ? f.server.rootUrl() + address : address;
    QJsonObject q = lessonQuestion(1);
    q.insert("image", url);
    f.server.on("pet_question", Reply::ok(q));
    f.open();
    f.waitReady();
    QuestionImage *picture = f.page->findChild<QuestionImage *>();
    QVERIFY(picture);
    // Loading may end either way, so wait until it is over before looking; a picture still loading
    // would prove nothing about the rows that expect none.
    QTRY_VERIFY_WITH_TIMEOUT(picture->shown() != QuestionImage::Shown::loading, 10000);
    QCOMPARE(picture->isVisible(), shown);
    // The source is 6 pixels high, so 176 is the height the page gives a picture and not the size
    // of the image.
    if (shown)
        QCOMPARE(picture->height(), 176);
}

void PetLessonTest::closingStopsSpeechAndCloses()
{
    LessonFixture f;
    f.open();
    f.waitReady();
    f.answer(0);
    // The next question stops what was still being read.
    f.tapNext();
    // The answer itself stopped nothing; this one stop comes from the step to the next question.
    QCOMPARE(f.speechStops, 1);
    f.waitReady();
    qvtest::reachAndTapNamed(f.page.get(), "lessonClose");
    QCOMPARE(f.closes, 1);
    QCOMPARE(f.speechStops, 2);
    QVERIFY(!f.state()->isOpen());
    // In a sheet, the close button closes the sheet.
    auto *content = new QWidget;
    auto *overlay = new ModalOverlay(&f.host, content, ModalOverlay::Placement::bottom);
    // Turns null when the overlay is deleted, which is how the test sees that the sheet really
    // went.
    QPointer<ModalOverlay> guard = overlay;
    auto *page = new PetLessonPage(f.startPet, "en", "de", {}, {}, content);
    overlay->show();
    int stops = 0;
    // This page is made without the fixture's open, so it needs its own counter for speech stops.
    page->state()->setSpeechStopper([&stops] { ++stops; });
    QTRY_VERIFY(page->state()->phase() == PetLessonPageState::Phase::ready);
    page->closeSheet();
    // The overlay goes later through the event loop, so wait for it. The page lives inside its
    // content and must not be used after this.
    QTRY_VERIFY(!guard);
    QCOMPARE(stops, 1);
}

void PetLessonTest::restartStartsOver()
{
    LessonFixture f;
    f.open();
    for (int i = 0; i < 5; ++i) {
        f.waitReady();
        // One wrong answer first, so that there is a review for the restart to clear.
        f.answer(i == 0 ? 1 : 0);
        if (QTest::currentTestFailed())
            return;
        f.tapNext();
    }
    QVERIFY(f.page->review());
    qvtest::reachAndTapNamed(f.page.get(), "lessonMore");
    // The state starts over at once within the tap, while the review widget is checked after the
    // events have settled.
    QVERIFY(!f.state()->done());
    QCOMPARE(f.state()->answered(), 0);
    QCOMPARE(f.state()->right(), 0);
    QVERIFY(f.state()->review().isEmpty());
    qvtest::settleEventsAndLayouts();
    QVERIFY(!f.page->review());
    f.waitReady();
    QCOMPARE(f.labelText("lessonOf"), QStringLiteral("Question 1 of 5"));
    // Five questions from the first round and one for the new start.
    QCOMPARE(f.server.count("pet_question"), 6);
}

void PetLessonTest::offlineLessonFromTheStarterPack()
{
    LessonFixture f(QStringLiteral("de"));
    // The repository and the database are shared by the whole process, so they are reset before
    // use and again on every way out, early returns included. Being declared after the fixture,
    // the guard is destroyed before it.
    struct DbGuard {
        DbGuard() { ContentRepository::resetInstance(); LocalDb::resetInstance(); }
        ~DbGuard() { ContentRepository::resetInstance(); LocalDb::resetInstance(); }
    } db;
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    // The import gives back something that tests true when it fails, hence the negation. The pack
    // must be in the database before open, since the offline questions come from there.
    QVERIFY(!importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size()));
    // The level matches the one the pack was imported under.
    f.store().setLevel("A1");
    // The connection is dropped without a reply, which counts as being offline; the 500 in the
    // failed load test ends in no question instead.
    f.server.on("pet_question", Reply::drop());
    f.open();
    for (int i = 0; i < 5; ++i) {
        f.waitReady();
        // Copied, because the state moves on to another question while this round still needs the
        // token and options.
        const PetQuestion q = *f.state()->question();
        QVERIFY(isOfflinePetToken(q.token()));
        QVERIFY(q.isLesson());
        // Asked in English for a German UI; no hint offline, the English prompt as the translation.
        QVERIFY(q.promptUi().has_value());
        QVERIFY(!q.hint());
        // The question does not tell its right answer; offline the service keeps it under the
        // token.
        const int right = PetService::offlineAnswers().value(q.token()).correctIndex;
        // The wrong one last: until then every question picked is a new one (unmastered first).
        f.answer(i == 4 ? (right + 1) % int(q.optionTexts().size()) : right);
        if (QTest::currentTestFailed())
            return;
        // Graded without the server, so the result must still be right for the first four and
        // wrong for the last.
        QCOMPARE(f.state()->isRight(), i != 4);
        QVERIFY(!f.state()->hasCrownNews());
        f.tapNext();
    }
    QVERIFY(f.state()->done());
    QCOMPARE(f.server.count("pet_answer"), 0);
    // No answer was sent. Each one waits in the queue of learner 7 as a "learn" action, wrong
    // answer included.
    QCOMPARE(f.queuedActions(7), (QStringList { "learn", "learn", "learn", "learn", "learn" }));
    QCOMPARE(f.results.size(), 5);
    QCOMPARE(f.state()->review().size(), 1);
    QCOMPARE(f.labelText("lessonScore"), QStringLiteral("4 von 5 richtig"));
    SQLite::Database &conn = LocalDb::instance().db();
    // Five rows mean five different questions, each scheduled for repetition whether right or
    // wrong. Only the four right ones count as mastered; a repeated question would make these
    // numbers smaller.
    QCOMPARE(conn.execAndGet("SELECT COUNT(*) FROM srs").getInt64(), qint64(5));
    QCOMPARE(conn.execAndGet("SELECT COUNT(*) FROM mastered").getInt64(), qint64(4));
}

QV_TEST(PetLessonTest)
#include "pet_lesson_test.moc"
