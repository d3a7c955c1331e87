// The listening try page: modes, the all-answered rule, local scoring, locking and reset.
#include "support/qv_test.h"
#include "teacher/listening_try_page.h"
#include "teacher/mock_exams_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/learning/quiz_controls/recording_chip.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QLabel>

using namespace teachertest;
using namespace mocktest;

namespace {

// Opens the try page on a canned reply. The constructor returns once the page has its data, so a
// test can drive the state directly, with chooseOption(), chooseMatching() and finish(), or go
// through the widgets found by their object names.
struct TryEnv : TeacherEnv {
    explicit TryEnv(const QJsonObject &data, const QString &lang = QStringLiteral("en")) : TeacherEnv(QStringLiteral("teacher"), lang)
    {
        // The reply is registered before the page is pushed, because opening the page is what
        // sends the request.
        api.server.on(QStringLiteral("listening_admin_questions"), Reply::ok(data));
        page = push(new ListeningTryPage(40));
        QTRY_VERIFY(page->state()->data);
    }
    ListeningTryPageState *state() const { return page->state(); }
    AppButton *finishButton() const { return shown<AppButton>(page, QStringLiteral("tryFinish")); }
    // Gives an empty string while no score label is shown, so QTRY_COMPARE can keep asking until
    // the result appears.
    QString score() const
    {
        auto *label = shown<QLabel>(page, QStringLiteral("tryScore"));
        return label ? label->text() : QString();
    }
    ListeningTryPage *page = nullptr;
};

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the test
// of the same name.
class ListeningTryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modes_data();
    void modes();
    void nothingToAnswerScoresZero();
    void emptyKeyDoesNotAnswer();
    void questionsWithoutIdsScoredApart();
    void equalTextsCountForOwnRow();
    void lastChoiceHoldsAndLocksAfterScoring();
    void resetClearsAll();
    void tapsOnScreen();
    void answerColors_data();
    void answerColors();
    void persianRowNumbersAndScore();
    void audioOnlyWithAddress();
    void failedLoadHasNoRetry();
};

void ListeningTryTest::modes_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("matching");
    QTest::addColumn<int>("cards");
    // Pairs win over questions: with both in the reply, the three pair rows are shown and the two
    // questions are not.
    QTest::newRow("pairs and questions: matching only") << listeningData(sampleQuestions(), samplePairs()) << true << 3;
    QTest::newRow("questions only") << listeningData(sampleQuestions()) << false << 2;
    // An object where the list of pairs belongs counts as no pairs, so the page falls back to its
    // questions.
    QTest::newRow("pairs not a list") << listeningData(sampleQuestions(), QJsonObject {{"x", 1}}) << false << 2;
}

void ListeningTryTest::modes()
{
    QFETCH(QJsonObject, data);
    QFETCH(bool, matching);
    QFETCH(int, cards);
    TryEnv env(data);
    QCOMPARE(env.state()->matchingMode(), matching);
    QTRY_COMPARE(shownAll(env.page, matching ? QStringLiteral("tryRowCard") : QStringLiteral("tryQuestionCard")).size(), cards);
    // The other mode's cards must be missing altogether, which shows that the modes are never
    // mixed on one page.
    QCOMPARE(shownAll(env.page, matching ? QStringLiteral("tryQuestionCard") : QStringLiteral("tryRowCard")).size(), 0);
    QVERIFY(shown(env.page, QStringLiteral("tryBanner")));
    // Nothing has been chosen yet, so the all-answered rule keeps the button disabled.
    QVERIFY(!env.finishButton()->isEnabled());
    if (matching) {
        // Chips in the server's order, every pair's right text on every row.
        const QList<QWidget *> chips = shownAll(shownAll(env.page, QStringLiteral("tryRowCard")).at(1), QStringLiteral("tryChip"));
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0)->findChild<QLabel *>()->text(), QStringLiteral("platform"));
        QCOMPARE(chips.at(2)->findChild<QLabel *>()->text(), QStringLiteral("delay"));
        // Its questions are not scored.
        env.state()->chooseMatching(0, QStringLiteral("a"));
        // The same key may be given to two rows; choosing it here does not keep it from the next
        // row.
        env.state()->chooseMatching(1, QStringLiteral("c"));
        env.state()->chooseMatching(2, QStringLiteral("c"));
        env.state()->finish();
        // The total is the three pairs alone. Had the two questions been counted as well, it would
        // be 5.
        QCOMPARE(env.state()->result, std::optional(qMakePair(2, 3)));
    }
}

void ListeningTryTest::nothingToAnswerScoresZero()
{
    // With neither pairs nor questions the page is in question mode with an empty list.
    TryEnv env(listeningData({}));
    QVERIFY(!env.state()->matchingMode());
    // No item is left unanswered in an empty list, so finishing is allowed from the start and
    // gives 0 of 0 instead of a blocked page.
    QTRY_VERIFY(env.finishButton() && env.finishButton()->isEnabled());
    click(env.finishButton());
    QTRY_COMPARE(env.score(), QStringLiteral("0 / 0"));
}

void ListeningTryTest::emptyKeyDoesNotAnswer()
{
    // Only the first pair has a usable key, "x". The second has an empty one and the third has
    // none.
    TryEnv env(listeningData({}, QJsonArray {pair(1, "eins", "one", "x"), pair(2, "zwei", "two", ""),
                                         pair(3, "drei", "three", QJsonValue::Undefined)}));
    ListeningTryPageState *s = env.state();
    s->chooseMatching(0, QStringLiteral("x"));
    // An empty choice is no answer: after these calls only row 0 counts as answered, so
    // allAnswered() stays false.
    s->chooseMatching(1, QString());
    s->chooseMatching(2, QString());
    QVERIFY(!s->allAnswered());
    s->chooseMatching(1, QStringLiteral("x"));
    s->chooseMatching(2, QStringLiteral("x"));
    QVERIFY(s->allAnswered());
    // Row 0 matches its key. Rows 1 and 2 are answered with "x" but have no key to match, which
    // makes 1 of 3.
    s->finish();
    // Rows whose key is empty are never right, not even with an empty choice.
    QCOMPARE(s->result, std::optional(qMakePair(1, 3)));
}

void ListeningTryTest::questionsWithoutIdsScoredApart()
{
    // Two questions have no id and two share the id 7, so an id cannot tell the answers apart. The
    // last argument is the index of the right option.
    const QJsonArray questions {question(QJsonValue::Undefined, "Eins?", {"a", "b"}, 0),
        question(QJsonValue::Undefined, "Zwei?", {"a", "b"}, 1), question(7, "Drei?", {"a", "b"}, 1),
        question(7, "Vier?", {"a", "b"}, 0)};
    TryEnv env(listeningData(questions));
    ListeningTryPageState *s = env.state();
    // Answers are kept by the question's position. Kept by id, the choice for the second question
    // would overwrite that for the first, and the fourth would overwrite the third.
    s->chooseOption(0, 0);
    s->chooseOption(1, 1);
    s->chooseOption(2, 1);
    // Three of four positions are answered. The answer to the first question with id 7 must not
    // pass for the second one's.
    QVERIFY(!s->allAnswered());
    s->chooseOption(3, 1);
    QVERIFY(s->allAnswered());
    QTRY_VERIFY(env.finishButton()->isEnabled());
    s->finish();
    // The choices 0, 1, 1, 1 against the right options 0, 1, 1, 0 give 3 of 4.
    QCOMPARE(s->result, std::optional(qMakePair(3, 4)));
}

void ListeningTryTest::equalTextsCountForOwnRow()
{
    // Both chips read "bank", so only their keys k1 and k2 tell them apart.
    TryEnv env(listeningData({}, QJsonArray {pair(1, "die Bank (Geld)", "bank", "k1"), pair(2, "die Bank (Park)", "bank", "k2")}));
    ListeningTryPageState *s = env.state();
    // Each row takes the other row's chip: same text, wrong key.
    s->chooseMatching(0, QStringLiteral("k2"));
    s->chooseMatching(1, QStringLiteral("k1"));
    s->finish();
    QCOMPARE(s->result, std::optional(qMakePair(0, 2)));
    // The reset drops the first result and opens the rows again, so the second round is scored
    // afresh with each row's own key.
    s->reset();
    s->chooseMatching(0, QStringLiteral("k1"));
    s->chooseMatching(1, QStringLiteral("k2"));
    s->finish();
    QCOMPARE(s->result, std::optional(qMakePair(2, 2)));
}

void ListeningTryTest::lastChoiceHoldsAndLocksAfterScoring()
{
    TryEnv env(listeningData(sampleQuestions()));
    ListeningTryPageState *s = env.state();
    s->chooseOption(0, 1);
    // A second choice for the same question replaces the first. The full score below is reached
    // only if 2 counts and 1 is forgotten.
    s->chooseOption(0, 2);
    s->chooseOption(1, 0);
    s->finish();
    QCOMPARE(s->result, std::optional(qMakePair(2, 2)));
    // Locked until the reset.
    s->chooseOption(0, 3);
    // The late choice of option 3 is ignored and the scored answer stays as it was.
    QCOMPARE(s->choiceAnswers.value(0), 2);
    QTRY_VERIFY(shown(env.page, QStringLiteral("tryAgain")));
    // The two buttons take turns: once there is a result, trying again stands in the place of
    // finishing.
    QVERIFY(!shown(env.page, QStringLiteral("tryFinish")));
    // The scored page shows no PressScale, so the lock is visible on screen as well as kept in the
    // state.
    QVERIFY(!shown<PressScale>(env.page, {}));
}

void ListeningTryTest::resetClearsAll()
{
    TryEnv env(listeningData({}, samplePairs()));
    ListeningTryPageState *s = env.state();
    // Each row gets a choice, right or wrong, so that the round is complete before it is scored.
    for (int row = 0; row < 3; ++row)
        s->chooseMatching(row, QStringLiteral("a"));
    s->finish();
    QTRY_VERIFY(shown(env.page, QStringLiteral("tryAgain")));
    click(shown(env.page, QStringLiteral("tryAgain")));
    // Waits for the finish button to return, since the checks below dereference it.
    QTRY_VERIFY(env.finishButton());
    QVERIFY(!s->result);
    QVERIFY(s->matchingAnswers.isEmpty() && s->choiceAnswers.isEmpty());
    // The button is disabled again because the cleared answers no longer meet the all-answered
    // rule.
    QVERIFY(!env.finishButton()->isEnabled());
    QVERIFY(!shown(env.page, QStringLiteral("tryResult")));
}

void ListeningTryTest::tapsOnScreen()
{
    TryEnv env(listeningData(sampleQuestions()));
    QTRY_COMPARE(shownAll(env.page, QStringLiteral("tryQuestionCard")).size(), 2);
    // Looks the card and option up anew for each tap, so no widget pointer is held while the page
    // changes. The click goes to the option's inner PressScale if it has one, otherwise to the
    // option itself.
    auto tapOption = [&](int card, int option) {
        QWidget *c = shownAll(env.page, QStringLiteral("tryQuestionCard")).at(card);
        click(shownAll(c, QStringLiteral("tryOption")).at(option)->findChild<PressScale *>()
                ? shownAll(c, QStringLiteral("tryOption")).at(option)->findChild<PressScale *>()
                : shownAll(c, QStringLiteral("tryOption")).at(option));
    };
    tapOption(0, 2);
    // The default of -1 keeps a missing answer from being taken for option 0.
    QTRY_COMPARE(env.state()->choiceAnswers.value(0, -1), 2);
    tapOption(1, 3);
    QTRY_VERIFY(env.finishButton() && env.finishButton()->isEnabled());
    click(env.finishButton());
    // Option 2 is right for the first card and option 3 is wrong for the second, hence 1 of 2.
    QTRY_COMPARE(env.score(), QStringLiteral("1 / 2"));
    QWidget *second = shownAll(env.page, QStringLiteral("tryQuestionCard")).at(1);
    const QList<QWidget *> options = shownAll(second, QStringLiteral("tryOption"));
    // After scoring, the right option is marked even though it was not chosen, and the wrong
    // choice keeps its own mark.
    QVERIFY(options.at(0)->property("correct").toBool());
    QVERIFY(options.at(3)->property("chosen").toBool());
}

void ListeningTryTest::answerColors_data()
{
    QTest::addColumn<bool>("scored");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("color"); // accent, success, wrong or none
    // Before scoring, a chosen option gets the accent colour even if it is correct, so the colour
    // does not give the answer away.
    QTest::newRow("open, chosen") << false << true << true << "accent";
    QTest::newRow("open, not chosen") << false << true << false << "none";
    // Once scored, the right option is coloured whether or not the learner picked it.
    QTest::newRow("scored, correct") << true << true << false << "success";
    QTest::newRow("scored, chosen wrong") << true << false << true << "wrong";
    QTest::newRow("scored, neither") << true << false << false << "none";
}

void ListeningTryTest::answerColors()
{
    QFETCH(bool, scored);
    QFETCH(bool, correct);
    QFETCH(bool, chosen);
    QFETCH(QString, color);
    // An empty exercise can be finished without any choice, and answerColor() takes its two flags
    // as arguments, so no questions are needed here.
    TryEnv env(listeningData({}));
    if (scored)
        env.state()->finish();
    const std::optional<QColor> got = env.state()->answerColor(correct, chosen);
    const Palette &pal = appPalette();
    // The expected colours come from the current palette, so a change of theme values does not
    // break the test. "none" stands for no colour at all, an empty optional.
    const std::optional<QColor> want = color == QLatin1String("accent") ? std::optional(pal.accent)
        : color == QLatin1String("success")                           ? std::optional(pal.success)
        : color == QLatin1String("wrong")                             ? std::optional(pal.wrong)
                                                                       : std::nullopt;
    QCOMPARE(got, want);
}

void ListeningTryTest::persianRowNumbersAndScore()
{
    TryEnv env(listeningData({}, samplePairs()), QStringLiteral("fa"));
    QTRY_COMPARE(shownAll(env.page, QStringLiteral("tryRowCard")).size(), 3);
    // The row at index 1 is numbered from one and in Persian digits, while its German text stays
    // as it is.
    QCOMPARE(shown<QLabel>(shownAll(env.page, QStringLiteral("tryRowCard")).at(1), QStringLiteral("tryRowHeading"))->text(),
        QStringLiteral("۲. die Fahrkarte"));
    for (int row = 0; row < 3; ++row)
        env.state()->chooseMatching(row, QStringLiteral("b"));
    env.state()->finish();
    // Only one of the three rows has the key "b". Both numbers of the score use Persian digits.
    QTRY_COMPARE(env.score(), QStringLiteral("۱ / ۳"));
}

void ListeningTryTest::audioOnlyWithAddress()
{
    {
        // The server sends a path without a host; the chip's source must be a full http or https
        // address. Each block has its own environment, which is gone before the next one starts.
        TryEnv env(listeningData(sampleQuestions(), {}, QStringLiteral("/media/listening/b1_bahnhof.mp3")));
        RecordingChip *chip = nullptr;
        QTRY_VERIFY((chip = shown<RecordingChip>(env.page, QStringLiteral("examAudio"))));
        QCOMPARE(chip->label(), QStringLiteral("Hören B1: Am Bahnhof"));
        QVERIFY(chip->state()->source().startsWith(QLatin1String("http")));
    }
    {
        TryEnv env(listeningData(sampleQuestions(), {}, QStringLiteral("file:///etc/passwd")));
        RecordingChip *chip = shown<RecordingChip>(env.page, QStringLiteral("examAudio"));
        // A file address may lead to no chip or to one that cannot play; either outcome is
        // accepted.
        QVERIFY(!chip || !chip->state()->canPlay());
    }
    {
        TryEnv env(listeningData(sampleQuestions()));
        QVERIFY(!shown<RecordingChip>(env.page, QStringLiteral("examAudio")));
    }
}

void ListeningTryTest::failedLoadHasNoRetry()
{
    // Uses the plain environment, because TryEnv waits for data that a failed load never delivers.
    TeacherEnv env;
    env.api.server.on(QStringLiteral("listening_admin_questions"), Reply::fail(QStringLiteral("Kaputt"), 500));
    auto *page = env.push(new ListeningTryPage(40));
    ErrorView *view = nullptr;
    QTRY_VERIFY((view = shown<ErrorView>(page, {})));
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("retry")));
    // Exactly one request: the page does not repeat the failed load by itself either.
    QCOMPARE(env.api.server.count(QStringLiteral("listening_admin_questions")), 1);
}

QV_TEST(ListeningTryTest)
#include "listening_try_test.moc"
