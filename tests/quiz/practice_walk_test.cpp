// The training tab and a flashcard deck on a real X display, driven by clicks and keys. A new guest
// without a connection, on the German starter pack, opens the shell's training tab, a topic and one
// of its subtopics, answers a round of ten (some wrong on purpose), sees the result and the new
// counts on the subtopics page and the hub, opens the mistakes from the hub and practises them.
// Then a signed-in learner against the fake server reviews a local deck: a grade by button, an
// "again" swipe, an undo and a hide. Run by CTest on a virtual display (practice_walk); skipped
// elsewhere.
#include "state/outbox.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "db/pack_import.h"
#include "db/sync_fixture.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "core/flashcard_prefs.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "quiz/practice/hub_page.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_page_bars.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_result_page.h"
#include "shell/app_theme.h"
#include "shell/main_bottom_nav.h"
#include "shell/main_shell.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// Writes into the file behind the current LocalDb, so the database must be set up before the call.
// The import returns an error text or nothing, and the text is printed because the caller's
// QVERIFY would show just "false".
bool practiceWalkImportStarter()
{
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    const auto failed
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    if (failed)
        qWarning("%s", qPrintable(*failed));
    return !failed;
}

// A click where a user would click a card: on its pressable surface.
void practiceWalkClick(QWidget *w)
{
    // Looks outward first, from the widget itself to its nearest pressable ancestor, then inward
    // for a PressScale and after that for a TapCard. If none is found, the widget itself gets the
    // click.
    QWidget *target = nullptr;
    for (QWidget *up = w; up && !target; up = up->parentWidget())
        if (qobject_cast<PressScale *>(up) || qobject_cast<TapCard *>(up))
            target = up;
    if (!target)
        target = w->findChild<PressScale *>();
    if (!target)
        target = w->findChild<TapCard *>();
    if (!target)
        target = w;
    // The rectangle starts at 0,0, so its centre is in the target's own coordinates, as mouseClick
    // expects.
    QTest::mouseClick(target, Qt::LeftButton, {}, QRect(QPoint(), target->size()).center());
}

// The hub's totals as drawn: questions, mastered, mistakes.
QList<int> practiceWalkHubTotals(const TrainingHubPage *hub)
{
    QList<int> out;
    // A hub that is not built yet gives an empty list instead of a crash, so callers can poll this
    // function until the numbers appear.
    const QWidget *totals
        = hub->topArea() ? hub->topArea()->findChild<QWidget *>(QStringLiteral("hubTotals")) : nullptr;
    if (!totals)
        return out;
    // Reads the text of the labels instead of the state, so the test sees what the user sees. Text
    // that is not a plain number would count as 0.
    for (const QLabel *l : totals->findChildren<QLabel *>(QStringLiteral("hubStatValue")))
        out << l->text().toInt();
    return out;
}

// The subtopics page header's tiles as drawn: questions, mastered, mistakes.
QList<int> practiceWalkHeaderTiles(const TopicSubcategoriesPage *page)
{
    QList<int> out;
    // Tiles that are hidden are left out, and the result has three numbers when the header is
    // complete.
    for (const StatTile *tile : page->findChildren<StatTile *>())
        if (tile->isVisible())
            if (const auto *value = tile->findChild<ClampedText *>(QStringLiteral("value")))
                out << value->text().toInt();
    return out;
}

// Finds the card by name at the moment of the call. A card kept from before a round may have been
// replaced when the page was redrawn, and null lets a caller go on polling.
SubtopicCard *practiceWalkSubtopic(const TopicSubcategoriesPage *page, const QString &name)
{
    for (SubtopicCard *card : page->findChildren<SubtopicCard *>())
        if (card->isVisible() && card->row().name == name)
            return card;
    return nullptr;
}

// The hub's parts are on screen, not only built: the goal card, the links and the topic cards.
bool practiceWalkHubOnScreen(const TrainingHubPage *hub)
{
    // The order matters: the pointers and the empty list are tested before they are used, so this
    // can be polled while the hub is still being built.
    return hub->topArea() && hub->topArea()->isVisible() && hub->listArea() && hub->listArea()->isVisible()
        && !hub->topicCards().isEmpty() && hub->topicCards().first()->isVisible();
}

LinkTile *practiceWalkMistakesLink(const TrainingHubPage *hub)
{
    for (LinkTile *tile : hub->linkTiles())
        if (tile->objectName() == QLatin1String("hubLinkMistakes") && tile->isVisible())
            return tile;
    return nullptr;
}

} // namespace

// The two walks share the helpers below, which work on m_window. A test has to set it before it
// takes a picture or plays a round.
class PracticeWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestPractisesATopicAndItsMistakes();
    void signedInLearnerReviewsALocalDeck();

private:
    // Answers the current question by clicks and keys: right, or wrong on purpose (another option,
    // a wrong word typed, the words in reverse order). Tells whether the page judged it right.
    void answerCurrent(QuizPage *page, bool right, bool *judgedRight);
    // A whole round on the shown quiz page, then the result page; the ids answered wrong.
    void playRound(const QSet<int> &wrongAt, QList<qint64> *missed, QList<qint64> *answered, const QString &shotPrefix);
    void snap(const QString &step);
    // Points to a window on the stack of the running test, so it is valid no longer than that
    // test.
    QWidget *m_window = nullptr;
    // Numbers the pictures. The guest walk sets it to 0 and the learner's walk goes on counting,
    // so the file names of the two do not collide.
    int m_shot = 0;
};

void PracticeWalkTest::snap(const QString &step)
{
    // Pending layout and paint events are handled first, so that the picture shows the current
    // step.
    QCoreApplication::processEvents();
    // The counter is padded to two digits, which keeps the files in the order of the walk: the
    // first picture is practice_walk_01_hub.
    qvtest::saveScreenshot(m_window,
        QStringLiteral("practice_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

// The verdict comes back through a pointer because the QVERIFY macros need a function that returns
// void. A failure in here leaves just this function, so the caller has to check for it.
void PracticeWalkTest::answerCurrent(QuizPage *page, bool right, bool *judgedRight)
{
    QuizPageState *state = page->state();
    const std::optional<Question> q = state->current();
    QVERIFY(q);
    // Asked before the type is looked at: whatever the page shows as a choice is answered through
    // its tiles.
    if (state->shownAsChoice()) {
        const int stored = q->correctIndex >= 0 ? q->correctIndex : 0;
        // The wrong option is the first one, unless that is the right one: a right index of 2
        // gives 0, a right index of 0 gives 1.
        const int wanted = right ? stored : (stored == 0 ? 1 : 0);
        OptionTile *tile = nullptr;
        // The lambda runs again at each poll, because the tiles may appear later than the
        // question. A tile is found by its text and must be visible.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (OptionTile *t : page->findChildren<OptionTile *>())
                    if (t->isVisible() && t->text() == state->shownOptions().value(wanted))
                        tile = t;
                return tile != nullptr;
            }(),
            5000);
        QTest::mouseClick(
            tile->findChild<TapCard *>(), Qt::LeftButton, {}, tile->findChild<TapCard *>()->rect().center());
    } else if (q->qType == QLatin1String("fill")) {
        auto *field = qvtest::shown<QLineEdit>(page);
        QVERIFY(field);
        // The accepted answers are separated by a bar and the first is typed: "a|b" gives "a". A
        // question without any gives empty text.
        QTest::keyClicks(field,
            right ? q->acceptAnswer.value_or(QString()).split(QLatin1Char('|')).value(0) : QStringLiteral("Quatsch"));
        QTest::keyClick(field, Qt::Key_Return);
        // Return normally hands in the answer. The button is used if neither a verdict nor a
        // running check shows that it did.
        if (!state->check() && !state->busy() && page->bottomBar()->button())
            qvtest::tap(page->bottomBar()->button());
    } else if (q->qType == QLatin1String("order")) {
        // The German prompt, split at blanks, is the right order of the words, and turning it
        // round makes the wrong answer.
        QStringList words = q->promptDe.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!right)
            std::reverse(words.begin(), words.end());
        for (const QString &word : words) {
            WordChip *chip = nullptr;
            // Takes the first visible chip with this word that is not chosen yet, so a word that
            // occurs twice in the sentence uses two chips.
            for (WordChip *c : page->findChildren<WordChip *>())
                if (!chip && c->isVisible() && !c->selected() && c->label() == word)
                    chip = c;
            // A word without a chip of its own is passed over, and the verdict then shows whether
            // the order was accepted.
            if (!chip)
                continue;
            QTest::mouseClick(
                chip->findChild<TapCard *>(), Qt::LeftButton, {}, chip->findChild<TapCard *>()->rect().center());
            // The choice has to take effect before the next search, or the same chip could be
            // found again.
            QCoreApplication::processEvents();
        }
        QTest::keyClick(page, Qt::Key_Return);
    } else if (page->bottomBar()->button()) {
        // Questions of other types are not answered but handed in as they are with the bottom
        // button.
        qvtest::tap(page->bottomBar()->button());
    }
    // Whatever could not be answered is given up with the bottom button; an answer taken is
    // being judged (busy) or judged already, and is waited for below.
    if (!state->check() && !state->busy() && page->bottomBar()->button())
        qvtest::tap(page->bottomBar()->button());
    QTRY_VERIFY(state->check());
    // The verdict can be there while the state is still waiting for the review entry. Returning
    // now would let the caller press Enter in the middle of it.
    QTRY_VERIFY(!state->waitingForSrs());
    *judgedRight = state->check()->correct;
}

void PracticeWalkTest::playRound(
    const QSet<int> &wrongAt, QList<qint64> *missed, QList<qint64> *answered, const QString &shotPrefix)
{
    QuizPage *page = nullptr;
    // The search is repeated until the page is shown. The inner brackets hold an assignment, so
    // the pointer is set for the rest of the function.
    QTRY_VERIFY((page = qvtest::shown<QuizPage>(m_window)));
    QTRY_VERIFY(page->state()->loaded());
    // Read once, so the number of turns stays the same whatever happens to the state during the
    // round.
    const qsizetype total = page->state()->questions().size();
    QVERIFY(total > 0);
    for (qsizetype i = 0; i < total; ++i) {
        QTRY_VERIFY(page->state()->current());
        // Kept before answering, since the current question changes once the round moves on.
        const qint64 id = page->state()->current()->id;
        bool right = false;
        // The positions in wrongAt count from 0, so 2 stands for the third question.
        answerCurrent(page, !wrongAt.contains(int(i)), &right);
        // A failed check inside answerCurrent does not stop this function, and without this test
        // the loop would go on with a page in an unknown state.
        if (QTest::currentTestFailed())
            return;
        *answered << id;
        // What counts is the page's verdict, not the plan, so the list matches what the app has
        // recorded.
        if (!right)
            *missed << id;
        // Takes a picture of the first question and of the first wrong one. With wrong answers at
        // 2, 5 and 8 that makes two, and a round without mistakes gives one.
        if (i == 0 || (!right && missed->size() == 1))
            snap(shotPrefix + (right ? QStringLiteral("_right") : QStringLiteral("_wrong")));
        // Enter moves on (Finish after the last question).
        QTest::keyClick(page, Qt::Key_Return);
        // The verdict disappears when the next question is up. Without this wait the next turn
        // could read the old question again. After the last one the result page is awaited
        // instead.
        if (i + 1 < total)
            QTRY_VERIFY(!page->state()->check());
    }
    QTRY_VERIFY(qvtest::shown<QuizResultPage>(m_window));
}

void PracticeWalkTest::guestPractisesATopicAndItsMistakes()
{
    // Comes before anything global is reset, so a skipped run leaves no traces.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest practice_walk)");
    // The temporary directory and the fixed clock are in place before the singletons are reset and
    // the database is opened, so the new instances start under both.
    qvtest::TempSupportDir dir;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime));
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    // Opening is a coroutine. It is waited for here because the import below needs the path of the
    // opened database.
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    QVERIFY(practiceWalkImportStarter());

    // A guest, offline, in the English interface, with the app's light theme.
    AppState::resetInstance();
    OfflineSync::resetInstance();
    // No token makes this a guest and the next line takes the connection away. Both come after the
    // reset, which would otherwise undo the online flag.
    ApiClient::instance().setToken(std::nullopt);
    AppState::instance().setOnline(false);
    // Language and theme are set before any widget exists, as the texts and colours are picked up
    // while the pages are built.
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();

    const AppTheme theme = buildAppTheme();
    // The palette belongs to the whole application and is put back at the end of the test.
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    m_window = &window;
    m_shot = 0;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Layout and navigator are children of the window, which lives on the stack and deletes them
    // when the test ends.
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    // Registers the navigator globally. It has to be taken back before the window is destroyed, or
    // the key would point to a deleted widget.
    setNavigatorKey(navigator);
    auto *shell = new MainShell;
    navigator->setHome(shell);
    window.resize(1100, 860);
    window.show();
    // Visibility checks and clicks need a window that the display has shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The training tab, from the bottom bar.
    QTest::mouseClick(shell->bottomNav()->item(2), Qt::LeftButton);
    QCOMPARE(shell->state()->currentTab(), 2);
    TrainingHubPage *hub = nullptr;
    QTRY_VERIFY((hub = qobject_cast<TrainingHubPage *>(shell->currentPage())));
    QTRY_COMPARE(hub->view(), HubView::main);
    QTRY_VERIFY(!hub->topicCards().isEmpty());
    QTRY_VERIFY(practiceWalkHubOnScreen(hub));
    // Kept as the starting point: the number of questions must stay the same through the whole
    // walk, while the other two change.
    const QList<int> hubBefore = practiceWalkHubTotals(hub);
    QCOMPARE(hubBefore.size(), 3);
    QVERIFY(hubBefore.at(0) > 0);
    QCOMPARE(hubBefore.at(1), 0);
    QCOMPARE(hubBefore.at(2), 0);
    // No mistakes yet: the mistakes link carries no count.
    QVERIFY(practiceWalkMistakesLink(hub));
    QVERIFY(!practiceWalkMistakesLink(hub)->badge());
    snap(QStringLiteral("hub"));

    // The first topic opens into its subtopics.
    TopicCard *topicCard = hub->topicCards().first();
    // A copy, because the card may be replaced when the hub is redrawn, and the topic's id and
    // size are needed until the end.
    const PracticeCategory topic = topicCard->topic();
    QCOMPARE(topicCard->percentText(), QStringLiteral("0%"));
    practiceWalkClick(topicCard);
    TopicSubcategoriesPage *subtopics = nullptr;
    QTRY_VERIFY((subtopics = qvtest::shown<TopicSubcategoriesPage>(&window)));
    QCOMPARE(subtopics->state()->topic().id, topic.id);
    QTRY_VERIFY(!subtopics->findChildren<SubtopicCard *>().isEmpty());
    const QList<int> headerBefore = practiceWalkHeaderTiles(subtopics);
    QCOMPARE(headerBefore.size(), 3);
    // The header counts the same questions as the hub's card did, so the two pages must agree.
    QCOMPARE(headerBefore.at(0), int(topic.n));
    QCOMPARE(headerBefore.at(1), 0);
    QCOMPARE(headerBefore.at(2), 0);
    // A subtopic with a round's worth of questions.
    SubtopicCard *subtopic = nullptr;
    // With at least ten questions the round is full, which the check on its size below depends on.
    for (SubtopicCard *card : subtopics->findChildren<SubtopicCard *>())
        if (!subtopic && card->isVisible() && card->row().n >= 10)
            subtopic = card;
    QVERIFY(subtopic);
    // A copy again: the name finds the card after the round, and the counts show what has changed.
    const SubcategoryStat before = subtopic->row();
    QCOMPARE(before.done, 0);
    QCOMPARE(before.wrong, 0);
    snap(QStringLiteral("subtopics"));

    // The guest is asked once whether to go on without an account.
    practiceWalkClick(subtopic);
    QWidget *asGuest = nullptr;
    QTRY_VERIFY((asGuest = qvtest::shown<AppButton>(&window, QStringLiteral("guest"))));
    snap(QStringLiteral("guest_prompt"));
    qvtest::tap(asGuest);

    // A round of ten: the third, sixth and ninth answers wrong on purpose.
    QList<qint64> missed, answered;
    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(&window)));
    QTRY_VERIFY(quiz->state()->loaded());
    QCOMPARE(quiz->state()->questions().size(), 10);
    // These positions count from 0 and are the third, sixth and ninth question.
    playRound({ 2, 5, 8 }, &missed, &answered, QStringLiteral("round"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(answered.size(), 10);
    // Three misses out of ten also show that the answers meant to be right were accepted. The
    // numbers expected below are therefore 7 and 3.
    QCOMPARE(missed.size(), 3);
    const int rightCount = int(answered.size() - missed.size());
    QuizResultPage *result = qvtest::shown<QuizResultPage>(&window);
    QVERIFY(result);
    snap(QStringLiteral("result"));
    QWidget *done = qvtest::shown(result, QStringLiteral("resultDone"));
    QVERIFY(done);
    qvtest::tap(done);

    // Back on the subtopics page, the card and the totals show the round.
    QTRY_VERIFY(qvtest::shown<TopicSubcategoriesPage>(&window) == subtopics);
    SubtopicCard *after = nullptr;
    // The count is part of the polled condition, because the card can be on screen before the page
    // has loaded the new numbers.
    QTRY_VERIFY((after = practiceWalkSubtopic(subtopics, before.name)) && after->row().done == rightCount);
    QCOMPARE(after->row().wrong, qint64(missed.size()));
    QCOMPARE(after->row().n, before.n);
    // The totals of the whole topic can be given by this one round, since the header started at 0
    // and 0.
    QTRY_COMPARE(practiceWalkHeaderTiles(subtopics), (QList<int> { int(topic.n), rightCount, int(missed.size()) }));
    snap(QStringLiteral("subtopics_after"));

    // Back on the hub: the totals, the topic's card and the mistakes link count changed.
    QWidget *back = qvtest::shown<QWidget>(subtopics, QStringLiteral("appBarBack"));
    QVERIFY(back);
    qvtest::tap(back);
    QTRY_VERIFY(hub->isVisible());
    QTRY_COMPARE(practiceWalkHubTotals(hub), (QList<int> { hubBefore.at(0), rightCount, int(missed.size()) }));
    QTRY_VERIFY(practiceWalkHubOnScreen(hub));
    LinkTile *mistakesLink = nullptr;
    // The link is fetched anew at each poll. It had no badge while there were no mistakes, so the
    // badge itself is waited for.
    QTRY_VERIFY((mistakesLink = practiceWalkMistakesLink(hub)) && mistakesLink->badge());
    QCOMPARE(*mistakesLink->badge(), QString::number(missed.size()));
    TopicCard *topicAfter = nullptr;
    // Searched by id, so the check does not depend on the card keeping its place in the list.
    for (TopicCard *card : hub->topicCards())
        if (card->topic().id == topic.id)
            topicAfter = card;
    QVERIFY(topicAfter);
    QVERIFY(topicAfter->percentText() != QStringLiteral("0%"));
    // The round is the one to resume.
    QVERIFY(hub->resumeTopic());
    QCOMPARE(hub->resumeTopic()->id, topic.id);
    snap(QStringLiteral("hub_after"));

    // The mistakes page lists the missed questions, each with its right answer.
    practiceWalkClick(mistakesLink);
    MistakesPage *mistakes = nullptr;
    QTRY_VERIFY((mistakes = qvtest::shown<MistakesPage>(&window)));
    QTRY_COMPARE(mistakes->cards().size(), missed.size());
    const QList<Question> missedQuestions = ContentRepository::instance().questionsByIds(missed);
    // Makes sure that none of the ids is missing from the database, which would shorten the
    // expected list without notice.
    QCOMPARE(missedQuestions.size(), missed.size());
    QStringList expected, shownAnswers;
    for (const Question &q : missedQuestions)
        expected << MistakesPage::correctAnswerText(q, QStringLiteral("en"));
    for (QWidget *card : mistakes->cards())
        for (const MistakeTagChip *chip : card->findChildren<MistakeTagChip *>())
            if (!chip->isStruck())
                shownAnswers << chip->label();
    // The cards and the questions read from the database need not come in the same order, so both
    // lists are sorted before comparing.
    expected.sort();
    shownAnswers.sort();
    QCOMPARE(shownAnswers, expected);
    QVERIFY(mistakes->practiceButton());
    snap(QStringLiteral("mistakes"));

    // Their practice: every one answered right this time, and they leave the list.
    qvtest::tap(mistakes->practiceButton());
    QList<qint64> secondMissed, secondAnswered;
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(&window)));
    QTRY_VERIFY(quiz->state()->loaded());
    QCOMPARE(quiz->state()->questions().size(), missed.size());
    // No position is listed, so all answers are meant to be right.
    playRound({}, &secondMissed, &secondAnswered, QStringLiteral("mistakes_round"));
    if (QTest::currentTestFailed())
        return;
    // Compared as sets, since the round may ask the questions in another order than they were
    // missed.
    QCOMPARE(
        QSet<qint64>(secondAnswered.cbegin(), secondAnswered.cend()), QSet<qint64>(missed.cbegin(), missed.cend()));
    QVERIFY(secondMissed.isEmpty());
    result = qvtest::shown<QuizResultPage>(&window);
    QVERIFY(result);
    snap(QStringLiteral("mistakes_result"));
    done = qvtest::shown(result, QStringLiteral("resultDone"));
    QVERIFY(done);
    qvtest::tap(done);
    QTRY_VERIFY(qvtest::shown<MistakesPage>(&window) == mistakes);
    // The page is the same object as before the round and reloads its list after coming back,
    // hence the wait.
    QTRY_VERIFY(mistakes->cards().isEmpty());
    QVERIFY(!mistakes->practiceButton());
    snap(QStringLiteral("mistakes_cleared"));

    back = qvtest::shown<QWidget>(mistakes, QStringLiteral("appBarBack"));
    QVERIFY(back);
    qvtest::tap(back);
    QTRY_VERIFY(hub->isVisible());
    // The three former mistakes now count as mastered: 7 + 3 makes 10, and none are left.
    QTRY_COMPARE(practiceWalkHubTotals(hub), (QList<int> { hubBefore.at(0), int(answered.size()), 0 }));
    QTRY_VERIFY(practiceWalkMistakesLink(hub) && !practiceWalkMistakesLink(hub)->badge());
    QTRY_VERIFY(practiceWalkHubOnScreen(hub));
    snap(QStringLiteral("hub_final"));

    // The navigator goes with the window at the end of this function, so the global key is cleared
    // first.
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    AppState::resetInstance();
}

void PracticeWalkTest::signedInLearnerReviewsALocalDeck()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest practice_walk)");
    synctest::ServerDb api;
    QVERIFY(api.started);
    QVERIFY(practiceWalkImportStarter());
    // Requests without a reply of their own get a plain success, so a call that the walk does not
    // care about cannot disturb it.
    api.server.setDefault(Reply::ok());
    api.server.on(QStringLiteral("vocab_note"), Reply::ok(QJsonObject {}));
    api.server.on(QStringLiteral("vocab_suspend"), Reply::ok());

    // The singletons outlive a test. Starting them anew keeps the guest's data out of the requests
    // counted below.
    AppState::resetInstance();
    OfflineSync::resetInstance();
    Outbox::resetInstance();
    resetFlashcardPrefsForTest();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    // The token is set before the user is announced, so that whoever reacts to the new user
    // already finds it.
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    AppState::instance().setOnline(true);
    QVERIFY(AppState::instance().isSignedIn());

    // Four new words of the pack, as a local deck.
    FlashcardDeck deck;
    // The level fits the signed-in user and the imported pack. The words are new, so they have no
    // progress row yet, which the checks on vocab_progress build on.
    deck.cards = ContentRepository::instance().vocabCards(QStringLiteral("A1"), QStringLiteral("new"), 4);
    QCOMPARE(deck.cards.size(), 4);
    deck.title = textFor(QStringLiteral("words_flashcards"));
    // The original order is kept apart, because the page's queue grows and shrinks during the
    // review while these positions stay fixed.
    const QList<VocabWord> words = deck.cards;

    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    m_window = &window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    // An empty page at the bottom gives the navigator somewhere to return to when the deck is
    // left.
    auto *home = new QWidget;
    navigator->setHome(home);
    setNavigatorKey(navigator);
    window.resize(1100, 860);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *page = new FlashcardReviewPage(deck);
    QStringList spoken;
    // Spoken text is collected in a list instead of being played. This is set before the page is
    // pushed, so it covers the first card too.
    page->state()->setSpeaker([&spoken](const QString &t) { spoken << t; });
    navigator->push(page);
    QTRY_VERIFY(page->isVisible() && page->cardView());
    QTRY_VERIFY(page->state()->current());
    // Looks the strip up at each call and gives an empty text while there is none, so it can be
    // used in a polled comparison.
    const auto position = [page] {
        auto *strip = page->findChild<FlashcardProgressStrip *>();
        return strip ? strip->positionText() : QString();
    };
    QCOMPARE(position(), QStringLiteral("1 of 4"));
    QCOMPARE(page->state()->current()->id, words.at(0).id);
    snap(QStringLiteral("deck_front"));

    // A click turns the card; "Good" by its button.
    FlashcardCardView *card = page->cardView();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 8));
    QTRY_VERIFY(page->state()->card().turned);
    // The turn is animated, and the picture and the grade buttons are taken after it has ended.
    QTRY_VERIFY(!page->cardView()->isAnimating());
    snap(QStringLiteral("deck_back"));
    FlashcardGradeButton *good = nullptr;
    QTRY_VERIFY((good = qvtest::shown<FlashcardGradeButton>(page, QStringLiteral("fcGrade_good"))));
    QTest::mouseClick(good, Qt::LeftButton, {}, good->rect().center());
    QTRY_COMPARE(page->state()->index(), 1);
    QTRY_COMPARE(position(), QStringLiteral("2 of 4"));
    QCOMPARE(page->state()->current()->id, words.at(1).id);
    // The grade is written to the device right away, as exactly one row for the first word.
    QCOMPARE(LocalDb::instance()
                 .select(QStringLiteral("SELECT vocab_id FROM vocab_progress WHERE vocab_id = ?"), { words.at(0).id })
                 .size(),
        1);

    // The second card dragged to the left past the threshold: "again", a copy goes to the end.
    QTRY_VERIFY((card = page->cardView()));
    const QPoint start(card->width() / 2, 8);
    QTest::mousePress(card, Qt::LeftButton, {}, start);
    // The distances are measured from the start and do not add up, so the last move ends 130 to
    // the left. The events are built by hand so that they carry the left button as held down.
    for (const int dx : { -10, -40, -80, -130 }) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
            card->mapToGlobal(QPointF(start + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &move);
    }
    // No waiting is needed, since sendEvent returns after the card has handled the move.
    QCOMPARE(page->state()->card().dragOffset, -130.0);
    QVERIFY(card->drawsOnLayer());
    snap(QStringLiteral("deck_swipe_again"));
    QTest::mouseRelease(card, Qt::LeftButton, {}, start + QPoint(-130, 0));
    // The word is not moved but copied to the end: 4 cards become 5, and the review goes on with
    // the third.
    QTRY_COMPARE(page->state()->queue().size(), 5);
    QTRY_COMPARE(position(), QStringLiteral("3 of 5"));
    QCOMPARE(page->state()->queue().last().id, words.at(1).id);
    QCOMPARE(page->state()->current()->id, words.at(2).id);
    snap(QStringLiteral("deck_after_again"));

    // Undo: the copy goes and the second card is back.
    IconButton *undo = nullptr;
    QTRY_VERIFY((undo = qvtest::shown<IconButton>(page, QStringLiteral("fcUndo"))));
    qvtest::tap(undo);
    QTRY_COMPARE(page->state()->queue().size(), 4);
    // The queue is already shorter while the undo is still at work, so its end is awaited before
    // the position is read.
    QTRY_VERIFY(!page->state()->undoBusy());
    QTRY_COMPARE(position(), QStringLiteral("2 of 4"));
    QCOMPARE(page->state()->current()->id, words.at(1).id);
    // The word had no progress before the swipe, so undoing it must remove the row and not just
    // set it back.
    QVERIFY(LocalDb::instance()
                .select(QStringLiteral("SELECT vocab_id FROM vocab_progress WHERE vocab_id = ?"), { words.at(1).id })
                .isEmpty());
    snap(QStringLiteral("deck_after_undo"));

    // Hide: the server is told, the word leaves the deck and the next card shows.
    QWidget *hide = nullptr;
    QTRY_VERIFY((hide = qvtest::shown<QWidget>(page, QStringLiteral("fcHide"))));
    practiceWalkClick(hide);
    QTRY_COMPARE(api.server.count("vocab_suspend"), 1);
    QCOMPARE(api.server.last("vocab_suspend").json().value("vocab_id").toInteger(), words.at(1).id);
    // The index stays at the second place and the following word moves up into it, which gives "2
    // of 3" with the third word.
    QTRY_COMPARE(page->state()->queue().size(), 3);
    QTRY_COMPARE(position(), QStringLiteral("2 of 3"));
    QCOMPARE(page->state()->current()->id, words.at(2).id);
    snap(QStringLiteral("deck_after_hide"));

    // Leaving the deck sends the one grade kept.
    QWidget *back = qvtest::shown<QWidget>(page, QStringLiteral("appBarBack"));
    QVERIFY(back);
    qvtest::tap(back);
    QTRY_COMPARE(api.server.count("offline_sync"), 1);
    // The compact form has no blank after the colon, and the texts searched for below are written
    // the same way.
    const QByteArray sent = QJsonDocument(api.server.last("offline_sync").json().value("batches").toArray())
                                .toJson(QJsonDocument::Compact);
    QVERIFY(sent.contains(QStringLiteral("\"vocab_id\":%1").arg(words.at(0).id).toUtf8()));
    // The grade that was undone must not reach the server, although the word had been graded for a
    // moment.
    QVERIFY(!sent.contains(QStringLiteral("\"vocab_id\":%1").arg(words.at(1).id).toUtf8()));

    // Puts the global state back for whatever runs next. The key goes first, as the navigator is
    // about to be destroyed with the window.
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    resetFlashcardPrefsForTest();
    Outbox::resetInstance();
    OfflineSync::resetInstance();
    AppState::resetInstance();
}

QV_TEST(PracticeWalkTest)
#include "practice_walk_test.moc"
