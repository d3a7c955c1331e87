// The open-homework review: the button's unfolding and its list, one card per learner, what a
// card's form sends, and the reload after a send.
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "review_fixture.h"
#include "teacher/dash_controls.h"
#include "teacher/open_review_button.h"
#include "teacher/open_submission_card.h"
#include "ui/kit/elements.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>

using namespace teachertest;

namespace {

// extra is merged last, so a key in it replaces the basic one of the same name. Each answer has
// student_id 41 unless extra says otherwise; the tests tell learners apart by name and
// submission_id.
QJsonObject answerOf(const char *name, const char *status, QJsonObject extra = {})
{
    QJsonObject a {{"name", name}, {"student_id", 41}, {"status", status}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// The review button on a page stack, with the list reply and a plain success for sent feedback set
// before the button exists. A test can replace either reply later, as the server uses the newest
// one for the next request.
struct ButtonEnv : ReviewEnv {
    explicit ButtonEnv(const QJsonArray &answers) : ReviewEnv()
    {
        api.server.on("homework_open_review_list", Reply::ok(answers));
        api.server.on("homework_open_feedback", Reply::ok());
        // 6 is the homework id; the request for the list carries it as homework_id.
        button = new OpenReviewButton(6);
        stack->push(button);
    }
    // The header is a toggle: one tap unfolds the list and the next one folds it.
    void unfold() { qvtest::tap(button->header()); }
    // Uses isVisible, so the cards of a folded list do not count, nor does a replaced card that is
    // hidden and waits for its deletion. An empty result therefore means that no card is on show,
    // not that none exists.
    QList<OpenSubmissionCard *> cards() const
    {
        QList<OpenSubmissionCard *> out;
        for (auto *c : button->findChildren<OpenSubmissionCard *>())
            if (c->isVisible())
                out << c;
        return out;
    }
    OpenReviewButton *button = nullptr;
};

} // namespace

class OpenReviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnFirstUnfolding();
    void noAnswers();
    void failedListRetries();
    void cardShows_data();
    void cardShows();
    void cardSends();
    void nothingToSend();
    void sendReloadsTheList();
    void noTeacherNoRequest();
};

// The list is asked for when the button is first unfolded, not when it is built, and what was
// loaded then is used again for later unfoldings.
void OpenReviewTest::loadsOnFirstUnfolding()
{
    ButtonEnv env({answerOf("Sara", "submitted", {{"submission_id", 90}, {"text_answer", "Hallo"}})});
    // Lets whatever the button may have sent reach the server first; without this the count of 0
    // could be read too early to mean anything.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("homework_open_review_list"), 0);
    env.unfold();
    QTRY_COMPARE(env.cards().size(), 1);
    const auto request = env.api.server.last("homework_open_review_list");
    QCOMPARE(request.queryValue("homework_id"), QStringLiteral("6"));
    QCOMPARE(request.queryValue("teacher_id"), QStringLiteral("7"));
    // This tap folds the list and the next one opens it again. The card is back while the count of
    // requests stays at 1, so the second opening used the stored list.
    env.unfold();
    QTRY_VERIFY(env.cards().isEmpty());
    env.unfold();
    QTRY_COMPARE(env.cards().size(), 1);
    QCOMPARE(env.api.server.count("homework_open_review_list"), 1);
}

// An empty list is a valid answer: the button shows neither a loading nor a failure line for it,
// and its label stays.
void OpenReviewTest::noAnswers()
{
    ButtonEnv env({});
    env.unfold();
    // submissions has no value until a reply has been taken in, so has_value() tells an empty list
    // from one that is still on its way. The checks for absent widgets below mean something only
    // after that and after the layouts have settled.
    QTRY_VERIFY(env.button->state()->submissions.has_value());
    qvtest::settleEventsAndLayouts();
    QVERIFY(env.cards().isEmpty());
    QVERIFY(!qvtest::shown<QWidget>(env.button, QStringLiteral("openReviewLoading")));
    QVERIFY(!qvtest::shown<QWidget>(env.button, QStringLiteral("openReviewFailed")));
    QVERIFY(qvtest::shown<QLabel>(env.button, QStringLiteral("openReviewLabel")));
}

void OpenReviewTest::failedListRetries()
{
    ButtonEnv env({});
    // Replaces the success that the environment set. This is early enough, because nothing is
    // requested before the first tap.
    env.api.server.on("homework_open_review_list", Reply::fail(QStringLiteral("Fehler"), 500));
    env.unfold();
    QTRY_VERIFY(qvtest::shown<QLabel>(env.button, QStringLiteral("openReviewFailed")));
    QVERIFY(!qvtest::shown<QWidget>(env.button, QStringLiteral("openReviewLoading")));
    QCOMPARE(qvtest::shown<QLabel>(env.button, QStringLiteral("openReviewFailed"))->text(),
        textFor(QStringLiteral("w_teacher_dash_hw_review_load_failed")));
    env.api.server.on("homework_open_review_list", Reply::ok(QJsonArray {answerOf("Sara", "submitted", {{"submission_id", 90}})}));
    // The first tap folds the failed list and the second unfolds it, which asks again. The count
    // of 2 below is the failed request plus this one: a failure is not kept as a result, unlike a
    // loaded list.
    env.unfold();
    env.unfold();
    QTRY_COMPARE(env.cards().size(), 1);
    QCOMPARE(env.api.server.count("homework_open_review_list"), 2);
}

// Each row gives one answer record and the parts its card should have. An empty text means that no
// answer text is expected on the card.
void OpenReviewTest::cardShows_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("statusKey"); // the pill's key, or the caption's
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("storedFeedback");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QString>("text");
    // The record does hold a text, "draft", yet the expected text is empty: what a learner has not
    // handed in stays off the teacher's card.
    QTest::newRow("not submitted: name and caption only")
        << answerOf("Mina", "pending", {{"text_answer", "draft"}}) << "teacher_dash_hw_review_not_submitted" << false
        << false << false << "";
    // submission_id is the string "91" here and a number in the next row, so the card has to take
    // an id in either form.
    QTest::newRow("submitted recording only: player and form")
        << answerOf("Reza", "submitted", {{"submission_id", "91"}, {"audio_url", "https://cdn.example.org/r.m4a"}})
        << "teacher_dash_hw_review_submitted_badge" << true << false << true << "";
    // The spaces around the stored answer are trimmed for display. recording is false although
    // there is a feedback_audio_url, since that column is about the learner's recording, not the
    // teacher's.
    QTest::newRow("reviewed: the stored feedback, no form")
        << answerOf("Sara", "reviewed",
               {{"submission_id", 90}, {"text_answer", "  Ich wohne in Köln.  "}, {"feedback_text", "Sehr schön"},
                   {"feedback_audio_url", "https://cdn.example.org/f.m4a"}})
        << "teacher_dash_hw_review_reviewed_badge" << false << true << false << "Ich wohne in Köln.";
}

void OpenReviewTest::cardShows()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, statusKey);
    QFETCH(bool, form);
    QFETCH(bool, storedFeedback);
    QFETCH(bool, recording);
    QFETCH(QString, text);
    ReviewEnv env;
    // The callback for a finished send does nothing, as this test sends nothing.
    auto *card = new OpenSubmissionCard(answer, [] {});
    env.stack->push(card);
    qvtest::settleEventsAndLayouts();
    QCOMPARE(card->findChild<ClampedText *>(QStringLiteral("openSubmissionName"))->text(), answer.value("name").toString());
    // An answer not yet handed in has a plain caption and no pill of any kind, so the search there
    // is by type; the other states are looked up by the pill's name and compared by text.
    if (statusKey == QLatin1String("teacher_dash_hw_review_not_submitted")) {
        QVERIFY(card->findChild<QLabel *>(QStringLiteral("openSubmissionNotSubmitted")));
        QVERIFY(!card->findChild<StatPill *>());
    } else {
        QCOMPARE(card->findChild<StatPill *>(QStringLiteral("openSubmissionStatus"))->text(), trWeb(statusKey));
    }
    QCOMPARE(card->form() != nullptr, form);
    QCOMPARE(card->findChild<FeedbackBox *>() != nullptr, storedFeedback);
    // The box that shows stored feedback on this card leaves out its own heading.
    if (storedFeedback)
        QVERIFY(!card->findChild<FeedbackBox *>()->findChild<QLabel *>(QStringLiteral("feedbackHead")));
    QCOMPARE(card->findChild<RecordingChip *>(QStringLiteral("openSubmissionRecording")) != nullptr, recording);
    auto *shownText = card->findChild<ClampedText *>(QStringLiteral("openSubmissionText"));
    // A card without the text widget counts as an empty text, so a row that expects "" passes when
    // the widget is not built at all.
    QCOMPARE(shownText ? shownText->text() : QString(), text);
}

// Sends a typed comment together with a recorded one, and checks the form fields that reach the
// server and that the card reports back exactly one finished send.
void OpenReviewTest::cardSends()
{
    ReviewEnv env;
    env.api.server.on("homework_open_feedback", Reply::ok());
    int done = 0;
    auto *card = new OpenSubmissionCard(answerOf("Reza", "submitted", {{"submission_id", "91"}}), [&done] { ++done; });
    env.stack->push(card);
    QVERIFY(card->form());
    card->form()->field()->setPlainText(QStringLiteral("Gut gesprochen"));
    QVERIFY(!recordComment(card->form()).isEmpty());
    qvtest::tap(card->form()->sendButton());
    // done rises when the card calls back after the send, so by then the request exists and last()
    // below has something to give.
    QTRY_COMPARE(done, 1);
    const auto parts = qvtest::parseForm(env.api.server.last("homework_open_feedback"));
    const auto fields = qvtest::textFields(parts);
    // The id came as a string in the record and goes out as the same "91".
    QCOMPARE(fields.value("submission_id"), QStringLiteral("91"));
    QCOMPARE(fields.value("teacher_id"), QStringLiteral("7"));
    QCOMPARE(fields.value("feedback_text"), QStringLiteral("Gut gesprochen"));
    // The toast after sending is the send button's own text.
    QCOMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_hw_review_send_feedback")));
    QCOMPARE(card->form()->state()->keys().submitted, card->form()->state()->keys().send);
}

// With neither text nor recording, the tap ends in a message that feedback is required. Once that
// message shows, the form has made its decision, so a count of 0 proves that nothing was sent.
void OpenReviewTest::nothingToSend()
{
    ReviewEnv env;
    auto *card = new OpenSubmissionCard(answerOf("Reza", "submitted", {{"submission_id", 91}}), [] {});
    env.stack->push(card);
    qvtest::tap(card->form()->sendButton());
    QTRY_COMPARE(toastText(&env.window), trWeb(QStringLiteral("teacher_dash_hw_review_feedback_required")));
    QCOMPARE(env.api.server.count("homework_open_feedback"), 0);
}

void OpenReviewTest::sendReloadsTheList()
{
    ButtonEnv env({answerOf("Reza", "submitted", {{"submission_id", 91}, {"text_answer", "Hallo"}}),
        answerOf("Mina", "pending")});
    env.unfold();
    QTRY_COMPARE(env.cards().size(), 2);
    // Belongs to the card from before the send. The reload may replace that card, so form is not
    // used after the tap and the cards are fetched again.
    FeedbackForm *form = env.cards().first()->form();
    QVERIFY(form);
    form->field()->setPlainText(QStringLiteral("Prima"));
    // Set before the tap, because the reload follows the send by itself and must already find Reza
    // as reviewed.
    env.api.server.on("homework_open_review_list",
        Reply::ok(QJsonArray {answerOf("Reza", "reviewed", {{"submission_id", 91}, {"text_answer", "Hallo"}, {"feedback_text", "Prima"}}),
            answerOf("Mina", "pending")}));
    qvtest::tap(form->sendButton());
    QTRY_COMPARE(env.api.server.count("homework_open_review_list"), 2);
    // Both conditions are polled together: the old list had two cards as well, so the number alone
    // would not show that the reloaded one is in place. The FeedbackBox does, as only the reviewed
    // answer has it.
    QTRY_VERIFY(env.cards().size() == 2 && env.cards().first()->findChild<FeedbackBox *>());
    QVERIFY(!env.cards().first()->form());
}

void OpenReviewTest::noTeacherNoRequest()
{
    ButtonEnv env({});
    // The user changes after the button was built and before it is unfolded, so the id has to be
    // read at the time of the tap. An id of 0 counts as no teacher.
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 0}, {"role", "teacher"}});
    env.unfold();
    // Gives a request the time to arrive before the count is read; otherwise 0 could just mean too
    // early.
    QVERIFY(env.api.server.waitDelivered());
    QCOMPARE(env.api.server.count("homework_open_review_list"), 0);
    // Nor a card that would send teacher_id 0.
    auto *card = new OpenSubmissionCard(answerOf("Reza", "submitted", {{"submission_id", 91}}), [] {});
    env.stack->push(card);
    QVERIFY(!card->form());
}

QV_TEST(OpenReviewTest)
#include "open_review_test.moc"
