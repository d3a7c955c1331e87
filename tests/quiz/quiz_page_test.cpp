/*
 * Tests the whole quiz page in a shown window: input goes in as key presses and clicks, and the
 * results are read from the widgets, the scripted source's log, the toasts and the navigator.
 * QuizPageFixture builds the surroundings, pushes the page as a feature would and keeps track of
 * the opener that waits for it. The page takes over the source it is given and passes it to the
 * result page when the round is finished, so tests watch it through a QPointer or an outside log
 * where it may be deleted. Timer ticks are normally made by hand, and options are found by stored
 * index, so neither real time nor the shuffle decides a result. A second test class saves
 * screenshots of the page in several languages and states.
 */
#include "core/app_paths.h"
#include "state/offline_sync.h"
#include "db/sync_fixture.h"
#include "ui/learning/course_home/guest_quota_banner.h"
#include "pet_screens/pet_screens_pages.h"
#include "quiz/practice_quiz_source.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_page_bars.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_result_page.h"
#include "ui/values/quiz_text_rules.h"
#include "quiz/scripted_quiz_source.h"
#include "quiz/srs_grade_panel.h"
#include "shell/app_theme.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/elements.h"
#include "ui/kit/navigator.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/report_dialog.h"
#include "ui/kit_support.h"
#include "ui/speech/tts_service.h"
#include "ui/speech/pet_praise_bubble.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

using quiztest::choiceQuestion;
using quiztest::ScriptedSource;
using quiztest::typedQuestion;

namespace {

// A user and a token are set separately. userWithoutToken has user data but no token, and in the
// leave dialog that learner is told the same as a guest.
enum class QuizAuth { guest, userWithoutToken, signedIn };

// A shown window with the app's navigator, a database, the fake server and the fake platform;
// the page is pushed the way a feature opens it, so the opener's wait can be watched.
struct QuizPageFixture {
    explicit QuizPageFixture(QuizAuth auth = QuizAuth::signedIn, const QString &lang = QStringLiteral("en"))
        : host(QSize(900, 760), lang)
    {
        // The speech service is one shared instance, so it is rebuilt here and again on teardown
        // to keep one test's narrator out of the next. The device voice makes spoken text arrive
        // at the fake platform.
        TtsService::resetInstance();
        TtsService::instance().setVoice(Narrator::device);
        AppState::instance().setOnline(false);
        if (auth != QuizAuth::guest)
            AppState::instance().setSignedInUser(QJsonObject { { "id", 7 }, { "level", "A1" } });
        // The token is cleared explicitly for the other two cases, since one set by an earlier
        // test would still be in the shared client.
        ApiClient::instance().setToken(
            auth == QuizAuth::signedIn ? std::optional<QString>(QStringLiteral("tok")) : std::nullopt);
        navigator = new Navigator(host.w());
        // The empty home page stays at the bottom of the stack, so depth 1 means the quiz is
        // closed and depth 2 that one page lies over it.
        navigator->setHome(new QWidget);
        navigator->resize(host.w()->size());
        navigator->show();
        setLightTapHandler([this] { ++taps; });
    }
    ~QuizPageFixture()
    {
        // The handler captures this fixture, so it has to be gone before the fixture is.
        setLightTapHandler({});
        // Destroying the window takes the navigator and its pages along. Qt runs deleteLater()
        // from the event loop, so those deletions are forced right after, while the platform and
        // the server still exist.
        host.window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The opener's wait ends with the window; let it end before what it writes to goes.
        if (page || opener.done.use_count() > 1)
            opener.wait(2000);
        TtsService::resetInstance();
        // These two switches are global and answerFeedback() changes them, so they go back to on
        // for whichever test runs next.
        soundEnabled = true;
        hapticsEnabled = true;
    }
    // Pushes the page on the navigator and waits for its first question (or its end).
    QuizPage *open(QuizSource *source, int tickMs = 3600 * 1000)
    {
        // The default tick of 3600 * 1000 ms is one hour, so the countdown stands still during a
        // test unless onTimerTick() is called. The speech delay is cut to 5 ms so that prompts
        // come quickly.
        page = new QuizPage(source);
        page->state()->setTickInterval(tickMs);
        page->state()->setSpeechDelayInterval(5);
        opener = kittest::start(pushPage(navigator->home(), page), &closedWith);
        // A quiz without questions closes its page at once, so a vanished page also ends this wait
        // and the function can return null. QVERIFY can't be used here because it returns without
        // a value; qFail() records the failure and execution goes on.
        if (!QTest::qWaitFor([this] { return !page || page->state()->loaded(); }))
            QTest::qFail("the quiz page did not load", __FILE__, __LINE__);
        return page;
    }
    QuizPageState *state() const { return page ? page->state() : nullptr; }
    void key(int k) { QTest::keyClick(page, Qt::Key(k)); }
    void pressBottom()
    {
        QVERIFY(page->bottomBar()->button());
        QVERIFY(page->bottomBar()->button()->isEnabled());
        // Clicked where it is drawn, once laid out.
        QTRY_VERIFY(page->bottomBar()->button()->height() > 0);
        kittest::click(page->bottomBar()->button());
    }
    // The key of the display position that shows the stored option.
    int keyFor(int stored) const
    {
        // Keys 1 to 4 stand for display positions 0 to 3. If the shuffled order is 2, 0, 1, 3,
        // stored option 1 is at position 2 and the result is Key_1 + 2, which is key 3.
        for (int p = 0; p < 4; ++p)
            if (state()->storedIndexAt(p) == stored)
                return Qt::Key_1 + p;
        // Reached if no position shows the stored option; key 9 lies outside the four options, so
        // pressing it picks nothing.
        return Qt::Key_9;
    }
    QString counter() const
    {
        // The page may already be deleted, in which case the counter reads as an empty string and
        // a comparison fails instead of crashing.
        auto *pill = page ? page->findChild<StatPill *>(QStringLiteral("quizCounter")) : nullptr;
        return pill ? pill->text() : QString();
    }

    // Members are built in this order and destroyed in reverse, so the fake platform is there
    // before the window and outlives it.
    qvtest::FakePlatform platform;
    kittest::Host host;
    synctest::ServerDb api;
    Navigator *navigator = nullptr;
    QPointer<QuizPage> page;
    kittest::Running opener;
    // The outer optional stays empty until the opener's wait ends. The inner one is what the page
    // was closed with, and is empty if it closed without a result.
    std::optional<std::optional<QVariant>> closedWith;
    int taps = 0;
};

QuizAuth authFromName(const QString &name)
{
    if (name == QLatin1String("guest"))
        return QuizAuth::guest;
    // Any name other than the two tested for gives signedIn, so a misspelt name in a data row runs
    // as signed in without a warning.
    return name == QLatin1String("user without token") ? QuizAuth::userWithoutToken : QuizAuth::signedIn;
}

} // namespace

class QuizPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fixed seed makes a failing run repeatable. The tests still look options up through
    // keyFor() or the tile text, so another seed should change nothing.
    void init() { seedQuizShuffle(11); }
    void answersReachTheSource_data();
    void answersReachTheSource();
    void bottomBarFollowsTheState_data();
    void bottomBarFollowsTheState();
    void appBarActionsPerQuestion();
    void keysGoWhereTheFocusIs();
    void againRoundShowsTheNewCount();
    void practiceRoundEndsOnTheResultPage();
    void timerRowColours_data();
    void timerRowColours();
    void powerUp_data();
    void powerUp();
    void ticksWaitWhileBusy();
    void leaveFlow_data();
    void leaveFlow();
    void closeAfterTheLastVerdictFinishes_data();
    void closeAfterTheLastVerdictFinishes();
    void noQuestionsClosesWithTheToast();
    void failuresShowAToast();
    void spokenPartAfterTheDelay();
    void answerFeedback_data();
    void answerFeedback();
};

void QuizPageTest::answersReachTheSource_data()
{
    // input: tap (an option tile, or the word chips then Check), key (digit), enter, bar (the bottom
    // bar's button), timeout. prepare: for choice the
    // stored option to key ("5": the fifth key), for fill the typed text, for order the words
    // in picked order, for speak the pronunciation result.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("prepare");
    // The expected log line holds the question id, the stored index and the text, with -1 and "-"
    // where there is none. It is empty for input that must send nothing.
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("right"); // -1: nothing is judged
    QTest::newRow("choice, key, right") << "choice"
                                        << "key"
                                        << "1"
                                        << "check 1 1 -" << 1;
    QTest::newRow("choice, key, wrong") << "choice"
                                        << "key"
                                        << "3"
                                        << "check 1 3 -" << 0;
    QTest::newRow("choice, tap, right") << "choice"
                                        << "tap"
                                        << "1"
                                        << "check 1 1 -" << 1;
    QTest::newRow("choice, tap, wrong") << "choice"
                                        << "tap"
                                        << "2"
                                        << "check 1 2 -" << 0;
    // Four options end at key 4, so the fifth key has to be ignored and not be taken as a wrong
    // answer.
    QTest::newRow("choice, key 5 of four") << "choice"
                                           << "key"
                                           << "5"
                                           << "" << -1;
    QTest::newRow("choice, I don't know") << "choice"
                                          << "bar"
                                          << ""
                                          << "check 1 -1 -" << 0;
    QTest::newRow("choice, time-out") << "choice"
                                      << "timeout"
                                      << ""
                                      << "check 1 -1 -" << 0;
    QTest::newRow("fill, enter, right") << "fill"
                                        << "enter"
                                        << "  ich bin hier "
                                        << "check 1 -1 ich bin hier" << 1;
    QTest::newRow("fill, check, wrong") << "fill"
                                        << "bar"
                                        << "du bist"
                                        << "check 1 -1 du bist" << 0;
    QTest::newRow("fill, enter with nothing typed") << "fill"
                                                    << "enter"
                                                    << "  "
                                                    << "" << -1;
    // On a typed question a digit pressed on the page is not an option key, so nothing may be
    // judged.
    QTest::newRow("fill, digit key") << "fill"
                                     << "key"
                                     << "1"
                                     << "" << -1;
    QTest::newRow("fill, time-out") << "fill"
                                    << "timeout"
                                    << " ich "
                                    << "check 1 -1 ich" << 0;
    QTest::newRow("order, enter, right") << "order"
                                         << "enter"
                                         << "ich bin hier"
                                         << "check 1 -1 ich bin hier" << 1;
    QTest::newRow("order, check, wrong") << "order"
                                         << "bar"
                                         << "hier bin ich"
                                         << "check 1 -1 hier bin ich" << 0;
    QTest::newRow("order, chips tapped, right") << "order"
                                                << "tap"
                                                << "ich bin hier"
                                                << "check 1 -1 ich bin hier" << 1;
    // With no tile picked the sentence is empty but still sent as text, hence the space at the end
    // of the expected line.
    QTest::newRow("order, time-out, none picked") << "order"
                                                  << "timeout"
                                                  << ""
                                                  << "check 1 -1 " << 0;
    QTest::newRow("speak, check, right") << "speak"
                                         << "bar"
                                         << "right"
                                         << "check 1 0 -" << 1;
    QTest::newRow("speak, check, wrong") << "speak"
                                         << "bar"
                                         << "wrong"
                                         << "check 1 1 -" << 0;
    QTest::newRow("speak, I don't know") << "speak"
                                         << "bar"
                                         << ""
                                         << "check 1 -1 -" << 0;
    QTest::newRow("speak, time-out after right") << "speak"
                                                 << "timeout"
                                                 << "right"
                                                 << "check 1 0 -" << 1;
    QTest::newRow("speak, time-out, no result") << "speak"
                                                << "timeout"
                                                << ""
                                                << "check 1 1 -" << 0;
    QTest::newRow("write, I don't know") << "write"
                                         << "bar"
                                         << ""
                                         << "check 1 -1 -" << 0;
    QTest::newRow("write, time-out") << "write"
                                     << "timeout"
                                     << ""
                                     << "check 1 -1 -" << 0;
}

void QuizPageTest::answersReachTheSource()
{
    QFETCH(QString, type);
    QFETCH(QString, input);
    QFETCH(QString, prepare);
    QFETCH(QString, call);
    QFETCH(int, right);
    QuizPageFixture f;
    Question q = type == QLatin1String("choice") ? choiceQuestion(1) : typedQuestion(1, type, "ich bin hier");
    // The scripted source judges a chosen index against this: a spoken 0 is right, -1 never.
    if (type != QLatin1String("choice"))
        q.correctIndex = 0;
    // The second question is needed so that Enter after the verdict has somewhere to go; with one
    // question it would finish the quiz.
    auto *source = new ScriptedSource({ q, choiceQuestion(2) });
    source->isTimed = input == QLatin1String("timeout");
    // In the time-out rows thirty ticks of 2 ms pass in about 60 ms, so the answer must be
    // prepared right after opening. The other rows use a tick of an hour.
    f.open(source, source->isTimed ? 2 : 3600 * 1000);
    QVERIFY(f.state()->current());

    if (type == QLatin1String("fill")) {
        f.state()->setTypedText(prepare);
    } else if (type == QLatin1String("order") && input == QLatin1String("tap")) {
        // The words tapped below the answer box, in order; each tap rebuilds the chips.
        for (const QString &word : prepare.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            WordChip *chip = nullptr;
            // A picked word may appear in the answer box as well as among the choices, so hidden
            // and selected chips are skipped to find the one that can still be tapped.
            for (WordChip *c : f.page->findChildren<WordChip *>())
                if (c->isVisible() && !c->selected() && c->label() == word)
                    chip = c;
            QVERIFY2(chip, qPrintable(word));
            kittest::click(chip->findChild<TapCard *>());
            // The replaced chips have to be dealt with before the next search, or the next word
            // could be matched to a chip that is about to go.
            QCoreApplication::processEvents();
        }
        QCOMPARE(f.state()->pickedTiles().size(), 3);
    } else if (type == QLatin1String("order")) {
        // The positions are taken from one copy of the shuffled tiles, and picking does not move
        // them.
        const QStringList tiles = f.state()->wordTiles();
        for (const QString &word : prepare.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            f.state()->pickTile(int(tiles.indexOf(word)));
    } else if (type == QLatin1String("speak") && !prepare.isEmpty()) {
        f.state()->setSpokenResult(prepare == QLatin1String("right"));
    }

    if (input == QLatin1String("tap") && type == QLatin1String("choice")) {
        // The tile showing the stored option, wherever the shuffle put it.
        OptionTile *tile = nullptr;
        // Option texts are "o" plus the stored index, so "o2" is stored option 2 wherever it is
        // shown.
        for (OptionTile *t : f.page->findChildren<OptionTile *>())
            if (t->isVisible() && t->text() == QStringLiteral("o%1").arg(prepare))
                tile = t;
        QVERIFY(tile);
        kittest::click(tile->findChild<TapCard *>());
    } else if (input == QLatin1String("tap")) {
        // The words were tapped in the preparation above, so what is left for this row is to press
        // Check.
        f.pressBottom();
    } else if (input == QLatin1String("key"))
        f.key(prepare == QLatin1String("5")       ? Qt::Key_5
                : type == QLatin1String("choice") ? f.keyFor(prepare.toInt())
                                                  : Qt::Key_1);
    else if (input == QLatin1String("enter"))
        f.key(Qt::Key_Return);
    else if (input == QLatin1String("bar"))
        f.pressBottom();

    // For ignored input there is no verdict to wait for, so pending events are run once and the
    // log must still be empty.
    if (right < 0) {
        QCoreApplication::processEvents();
        QVERIFY(source->calls.isEmpty());
        QVERIFY(!f.state()->check());
        return;
    }
    QTRY_VERIFY(f.state()->check());
    // The whole log is compared, so a check sent twice, for example by a key and the timer, would
    // fail here.
    QCOMPARE(source->calls, QStringList { call });
    QCOMPARE(f.state()->check()->correct, right == 1);
    QCOMPARE(f.state()->answers().size(), 1);
    // The scripted source has no learning history set in this test, so the bar goes to Next and
    // not to the grading panel.
    QCOMPARE(f.page->bottomBar()->shown(), QuizBottomBar::Shown::next);
    QCOMPARE(f.page->bottomBar()->button()->text(), textFor(QStringLiteral("next")));
    QVERIFY(f.page->timerRow()->isHidden());
    // Enter after the verdict moves on.
    f.key(Qt::Key_Enter);
    QTRY_COMPARE(f.state()->index(), 1);
    QCOMPARE(f.counter(), QStringLiteral("2 / 2"));
}

void QuizPageTest::bottomBarFollowsTheState_data()
{
    QTest::addColumn<QString>("type");
    // The step names the moment at which the bar is read: "open" before any answer, "busy" with a
    // check under way, "waiting" while the learning history is still being fetched, "next", "last"
    // and "graded" after a verdict, and "finishing" while the result is being sent.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("shown");
    // An empty label means that the bar has no button at all; the enabled and loading columns are
    // not looked at in those rows.
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("loading");
    using S = QuizBottomBar::Shown;
    QTest::newRow("choice open") << "choice"
                                 << "open" << int(S::skip) << "quiz_skip" << true << false;
    // The skip button is merely disabled during a check, since the learner tapped an option and
    // not the button. The Check button of a fill question shows the loading state as well.
    QTest::newRow("choice checking") << "choice"
                                     << "busy" << int(S::skip) << "quiz_skip" << false << false;
    QTest::newRow("fill open") << "fill"
                               << "open" << int(S::check) << "quiz_check" << true << false;
    QTest::newRow("fill checking") << "fill"
                                   << "busy" << int(S::check) << "quiz_check" << false << true;
    QTest::newRow("order open") << "order"
                                << "open" << int(S::check) << "quiz_check" << true << false;
    QTest::newRow("write open") << "write"
                                << "open" << int(S::skip) << "quiz_skip" << true << false;
    QTest::newRow("speak before a result") << "speak"
                                           << "open" << int(S::skip) << "quiz_skip" << true << false;
    QTest::newRow("speak with a result") << "speak"
                                         << "spoken" << int(S::check) << "quiz_check" << true << false;
    QTest::newRow("waiting for the history") << "choice"
                                             << "waiting" << int(S::waiting) << "" << true << false;
    QTest::newRow("no history, more to come") << "choice"
                                              << "next" << int(S::next) << "next" << true << false;
    QTest::newRow("no history, last") << "choice"
                                      << "last" << int(S::next) << "quiz_finish" << true << false;
    QTest::newRow("finishing") << "choice"
                               << "finishing" << int(S::next) << "quiz_finish" << false << true;
    QTest::newRow("with history") << "choice"
                                  << "graded" << int(S::grading) << "" << true << false;
}

void QuizPageTest::bottomBarFollowsTheState()
{
    QFETCH(QString, type);
    QFETCH(QString, step);
    QFETCH(int, shown);
    QFETCH(QString, label);
    QFETCH(bool, enabled);
    QFETCH(bool, loading);
    QuizPageFixture f;
    Question q = type == QLatin1String("choice") ? choiceQuestion(1) : typedQuestion(1, type, "a b");
    auto *source = new ScriptedSource({ q, choiceQuestion(2) });
    // The fetch of the history is held back before the page opens, so the bar stays in its waiting
    // state until releasePrevious() is called.
    source->holdPrevious = step == QLatin1String("waiting");
    if (step == QLatin1String("graded"))
        source->previous = PreviousSrs { SrsState {}, true };
    f.open(source);
    QuizPageState *st = f.state();
    if (step == QLatin1String("busy")) {
        // Checks have to be held before the answer is sent. The task is deliberately not awaited,
        // as it can't end until releaseCheck() further down.
        source->holdChecks = true;
        if (type == QLatin1String("fill"))
            st->setTypedText(QStringLiteral("a"));
        auto run = type == QLatin1String("fill") ? st->checkTyped() : st->submitAnswer(0);
        QVERIFY(st->busy());
    } else if (step == QLatin1String("spoken")) {
        st->setSpokenResult(false);
    } else if (step == QLatin1String("last") || step == QLatin1String("finishing")) {
        // Both questions are answered, so the second verdict is the last one and the button offers
        // to finish.
        qvtest::awaitTask(st->submitAnswer(1));
        qvtest::awaitTask(st->next());
        qvtest::awaitTask(st->submitAnswer(1));
        QTRY_VERIFY(!st->waitingForSrs());
        if (step == QLatin1String("finishing")) {
            // Holding the finish keeps the page on screen with its button loading; otherwise the
            // result page would take its place before the bar could be read.
            source->holdFinish = true;
            auto run = st->next();
            QVERIFY(st->busy());
        }
    } else if (step != QLatin1String("open")) {
        // Covers "waiting", "next" and "graded", which all need one right answer. In the waiting
        // row the history is held, so waiting for it to arrive here would time out.
        qvtest::awaitTask(st->submitAnswer(1));
        if (step != QLatin1String("waiting"))
            QTRY_VERIFY(!st->waitingForSrs());
    }
    QuizBottomBar *bar = f.page->bottomBar();
    QCOMPARE(int(bar->shown()), shown);
    if (label.isEmpty()) {
        QVERIFY(!bar->button());
    } else {
        QVERIFY(bar->button());
        QCOMPARE(bar->button()->text(), textFor(label));
        QCOMPARE(bar->button()->isEnabled(), enabled);
        QCOMPARE(bar->button()->isLoading(), loading);
        // Skipping is drawn as the secondary button, while Check, Next and Finish are primary.
        QCOMPARE(bar->button()->kind(), label == QLatin1String("quiz_skip") ? BtnKind::secondary : BtnKind::primary);
    }
    if (shown == int(QuizBottomBar::Shown::waiting)) {
        auto *box = bar->findChild<QWidget *>(QStringLiteral("quizSrsWaiting"));
        QVERIFY(box);
        QCOMPARE(box->height(), 64);
        // The history arrives: the grading panel or Next follows.
        source->releasePrevious();
        // This row's source has no history set, so once the answer arrives there is nothing to
        // grade and Next appears.
        QTRY_COMPARE(bar->shown(), QuizBottomBar::Shown::next);
    }
    if (shown == int(QuizBottomBar::Shown::grading))
        QVERIFY(bar->findChild<SrsGradePanel *>());
    // Nothing stays in flight past the test (a released finish replaces the page, state and all).
    QPointer<QuizPageState> alive(st);
    source->releaseCheck();
    QTRY_VERIFY(!alive || !alive->busy());
}

void QuizPageTest::keysGoWhereTheFocusIs()
{
    // A learner on the keyboard alone: keys go to whatever has the focus, never straight to the
    // page. The answer field takes them when it comes, Enter goes on from it after the verdict,
    // and the next question's number keys reach the page once the field is gone.
    QuizPageFixture f;
    Question typed = typedQuestion(1, QStringLiteral("fill"), QStringLiteral("ich ___ hier"));
    typed.acceptAnswer = QStringLiteral("bin");
    auto *source = new ScriptedSource({ typed, choiceQuestion(2), choiceQuestion(3) });
    f.open(source);
    // Qt reports no focus widget while none of the application's windows is active, so the lookups
    // below depend on this step.
    f.host.w()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.host.w()));
    QLineEdit *field = nullptr;
    // The field gets the focus some time after the question is built, so it is polled for and
    // recognised by its object name.
    QVERIFY(QTest::qWaitFor([&] {
        field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return field && field->objectName() == QLatin1String("fillField");
    }));
    // The keys go to the focused widget, unlike the fixture's key(), which sends them to the page
    // directly and would hide a focus that ended up in the wrong place.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bin"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.state()->check().has_value(); }));
    // The closed field hands the keys to the page, not to the next control in line.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == f.page; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.state()->index() == 1 && !f.state()->check(); }));
    // The field went with its question: the page has the keys again.
    QVERIFY(QTest::qWaitFor([&] {
        QWidget *focused = QApplication::focusWidget();
        return focused && (focused == f.page || f.page->isAncestorOf(focused)) && focused->isVisible()
            && !qobject_cast<QLineEdit *>(focused);
    }));
    // The focus may be on the page or on a visible child of it, and the digit must reach the page
    // from either.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(f.keyFor(1)));
    QVERIFY(QTest::qWaitFor([&] { return f.state()->check().has_value(); }));
    // One answer came from typing and one from a digit, both entered without a single click.
    QCOMPARE(f.state()->answers().size(), 2);
    QVERIFY(f.state()->check()->correct);
}

void QuizPageTest::appBarActionsPerQuestion()
{
    for (const QString auth : { "signed in", "guest" }) {
        // A new fixture in each pass closes the previous window first, so widgets from the
        // signed-in pass can't be found in the guest pass.
        QuizPageFixture f(authFromName(auth));
        auto *source = new ScriptedSource({ choiceQuestion(31), choiceQuestion(32) });
        f.open(source);
        QuizPage *page = f.page;
        const bool signedIn = auth == QLatin1String("signed in");
        QCOMPARE(page->appBar()->title(), QStringLiteral("Scripted"));
        auto *bookmark = page->findChild<QuestionBookmarkButton *>();
        // Bookmark, pet buddy and praise bubble are there for a signed-in learner, and the quota
        // banner just for a guest.
        QCOMPARE(bool(bookmark), signedIn);
        if (bookmark)
            QCOMPARE(bookmark->questionId(), 31);
        QVERIFY(page->findChild<ReportQuestionButton *>());
        QCOMPARE(f.counter(), QStringLiteral("1 / 2"));
        QCOMPARE(page->findChild<StatPill *>(QStringLiteral("quizCounter"))->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(bool(page->findChild<PetAnswerBuddy *>()), signedIn);
        QCOMPARE(bool(page->findChild<PetPraiseBubble *>()), signedIn);
        QCOMPARE(bool(page->findChild<GuestQuotaBanner *>()), !signedIn);
        // The close button stands in for the usual back button, since leaving may first need a
        // question to the learner.
        QVERIFY(!page->findChild<IconButton *>(QStringLiteral("appBarBack"))->isVisible());
        QVERIFY(page->findChild<IconButton *>(QStringLiteral("quizClose"))->isVisible());
        QCOMPARE(page->findChild<IconButton *>(QStringLiteral("quizClose"))->toolTip(), textFor("close"));
        QVERIFY(page->timerRow()->isHidden());
        QCOMPARE(page->findChild<QuizProgressBar *>()->fraction(), 0.0);

        f.key(f.keyFor(1));
        QTRY_VERIFY(f.state()->check());
        // The bar moves on the verdict and not on Next: one of two questions judged gives 0.5
        // while the first is still shown.
        QCOMPARE(page->findChild<QuizProgressBar *>()->fraction(), 0.5);
        if (signedIn) {
            QCOMPARE(page->findChild<PetAnswerBuddy *>()->answerCount(), 1);
            QVERIFY(page->findChild<PetAnswerBuddy *>()->lastRight());
        }
        f.key(Qt::Key_Return);
        QTRY_COMPARE(f.counter(), QStringLiteral("2 / 2"));
        // The old question's widgets are removed through deferred deletion. Without this flush its
        // bookmark could still be found and the count below would be 2.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A fresh bookmark for the new question.
        const auto bookmarks = page->findChildren<QuestionBookmarkButton *>();
        QCOMPARE(bookmarks.size(), signedIn ? 1 : 0);
        if (signedIn)
            QCOMPARE(bookmarks.first()->questionId(), 32);
    }
    // Persian digits, still read left to right.
    QuizPageFixture fa(QuizAuth::signedIn, QStringLiteral("fa"));
    fa.open(new ScriptedSource({ choiceQuestion(1), choiceQuestion(2), choiceQuestion(3) }));
    // The counter uses the digits of the app language, while the position still comes before the
    // total.
    QCOMPARE(fa.counter(), QStringLiteral("۱ / ۳"));
}

void QuizPageTest::againRoundShowsTheNewCount()
{
    QuizPageFixture f;
    auto *source = new ScriptedSource({ choiceQuestion(1), choiceQuestion(2), choiceQuestion(3) }, true);
    // The source changes hands and is deleted in the end, so it is followed through a QPointer
    // that turns null when that happens.
    QPointer<ScriptedSource> watch(source);
    f.open(source);
    for (int i = 0; i < 3; ++i) {
        f.key(f.keyFor(0));
        QTRY_VERIFY(f.state()->check());
        f.key(Qt::Key_Return);
        QTRY_VERIFY(!f.state()->check());
    }
    // All three answers were wrong, so the three questions come again: the list grows from 3 to 6
    // and the fourth is on screen.
    QCOMPARE(f.counter(), QStringLiteral("4 / 6"));
    QCOMPARE(f.host.toasts().size(), 1);
    QCOMPARE(f.host.toasts().first()->message(), textFor(QStringLiteral("srs_again_round")));
    for (int i = 0; i < 3; ++i) {
        f.key(f.keyFor(1));
        QTRY_VERIFY(f.state()->check());
        // Everything is answered correctly this time, so the last verdict offers Finish; a miss
        // would have called for one more round.
        QCOMPARE(f.page->bottomBar()->button()->text(), textFor(i < 2 ? "next" : "quiz_finish"));
        f.pressBottom();
        if (i < 2)
            QTRY_VERIFY(!f.state()->check());
    }
    // Finish got the three answers of the main round; the result page took the page's place and
    // the source with it, and the opener waits on until the result page closes.
    QTRY_VERIFY(qobject_cast<QuizResultPage *>(f.navigator->top()));
    QCOMPARE(watch->calls.last(), QStringLiteral("finish 3"));
    auto *result = qobject_cast<QuizResultPage *>(f.navigator->top());
    QCOMPARE(result->source(), watch.data());
    // Home and the result page make 2. If the result had been pushed over the quiz instead of
    // replacing it, the depth would be 3.
    QCOMPARE(f.navigator->depth(), 2);
    QTRY_VERIFY(!f.page);
    // The quiz page is gone but its source must still exist, because the result page now uses it.
    // It goes away together with the result page after pop().
    QVERIFY(watch);
    QVERIFY(!*f.opener.done);
    f.navigator->pop();
    QVERIFY(f.opener.wait());
    QVERIFY(!watch);
}

void QuizPageTest::practiceRoundEndsOnTheResultPage()
{
    QuizPageFixture f;
    // Real rows are stored first because this test uses the practice source, which works on the
    // local database. The right option is stored index 2 here, unlike the 1 of the scripted
    // questions.
    for (qint64 id : { 5, 6 })
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, q_type, prompt_de, options, correct_index) "
                           "VALUES (?, 'A1', 3, 'choice', ?, '[\"a\",\"b\",\"c\",\"d\"]', 2)"),
            { id, QStringLiteral("Frage %1").arg(id) });
    const QList<Question> qs = ContentRepository::instance().questionsByIds({ 5, 6 });
    auto *source
        = new PracticeQuizSource(QStringLiteral("quiz"), 3, QStringLiteral("A1"), qs, {}, QStringLiteral("Übung"));
    f.open(source);
    QCOMPARE(f.page->appBar()->title(), QStringLiteral("Übung"));
    // Right by key: the local source knows the question's history, so the grading panel shows.
    f.key(f.keyFor(2));
    QTRY_VERIFY(f.state()->check());
    QVERIFY(f.state()->check()->correct);
    QTRY_COMPARE(f.page->bottomBar()->shown(), QuizBottomBar::Shown::grading);
    // Grading also moves on, which is why no next() follows and the index is already 1.
    qvtest::awaitTask(f.state()->onGrade(QStringLiteral("easy")));
    QCOMPARE(f.state()->index(), 1);
    // Wrong through "I don't know".
    f.pressBottom();
    QTRY_VERIFY(f.state()->check());
    QVERIFY(!f.state()->check()->correct);
    QCOMPARE(f.state()->answers().last().chosen, -1);
    QTRY_VERIFY(!f.state()->waitingForSrs());
    // This grades the last question, so the round is finished and the result page appears without
    // a press on Finish.
    qvtest::awaitTask(f.state()->onGrade(QStringLiteral("again")));
    QTRY_VERIFY(qobject_cast<QuizResultPage *>(f.navigator->top()));
    auto *result = qobject_cast<QuizResultPage *>(f.navigator->top());
    QCOMPARE(result->source(), source);
    QVERIFY(source->closed());
    // The finished round is looked up in the queue table by its client id, with its answers stored
    // as JSON text. A row that is not there gives an empty array, which the size check below
    // reports.
    const QJsonArray answers = QJsonDocument::fromJson(
        LocalDb::instance()
            .select(QStringLiteral("SELECT answers FROM queue WHERE client_id = ?"), { source->clientId() })
            .value(0)
            .value("answers")
            .toString()
            .toUtf8())
                                   .array();
    QCOMPARE(answers.size(), 2);
    // The grade chosen after the verdict has to be in the stored answer too, not just in the
    // page's state.
    QCOMPARE(answers.at(0).toObject().value("grade").toString(), QStringLiteral("easy"));
}

void QuizPageTest::timerRowColours_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("powerUp");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<double>("fraction");
    QTest::newRow("start") << 0 << false << false << 1.0;
    // 21 ticks leave 30 - 21 = 9 seconds, a fraction of 9 / 30 = 0.3 and still the normal colour.
    // One tick more leaves 8, which is where the warning begins.
    QTest::newRow("9 left") << 21 << false << false << 0.3;
    QTest::newRow("8 left") << 22 << false << true << 8.0 / 30;
    // The fraction is measured against 30 seconds even after a power-up: 40 left is cut off at a
    // full bar, and 40 - 22 = 18 left gives 18 / 30 = 0.6, not 18 / 40.
    QTest::newRow("40 after a power-up") << 0 << true << false << 1.0;
    QTest::newRow("18 after a power-up") << 22 << true << false << 0.6;
}

void QuizPageTest::timerRowColours()
{
    QFETCH(int, ticks);
    QFETCH(bool, powerUp);
    QFETCH(bool, warning);
    QFETCH(double, fraction);
    QuizPageFixture f;
    f.api.server.on("powerup", synctest::Reply::ok());
    auto *source = new ScriptedSource({ choiceQuestion(1) });
    source->isTimed = true;
    f.open(source);
    QuizTimerRow *row = f.page->timerRow();
    QVERIFY(row->isVisible());
    if (powerUp) {
        kittest::click(row->powerUpButton());
        // The extra time is added when the server has replied, so the ticks must wait for it;
        // otherwise they would be counted down from 30.
        QTRY_COMPARE(f.state()->secondsLeft(), 40);
    }
    for (int i = 0; i < ticks; ++i)
        f.state()->onTimerTick();
    QCOMPARE(row->warning(), warning);
    // The fraction is a result of floating-point division, so it is compared with a small
    // tolerance.
    QVERIFY(qAbs(row->fraction() - fraction) < 1e-9);
    // What is drawn: the start of the bar in the accent colour, or red.
    auto *bar = row->findChild<QWidget *>(QStringLiteral("quizTimerBar"));
    QVERIFY(bar);
    const QImage image = bar->grab().toImage();
    // The position is given in logical pixels and scaled, since a grabbed image is larger on a
    // high-density screen. The point lies near the left end, where the bar is still filled at 8 /
    // 30.
    const QColor drawn = image.pixelColor(int(26 * image.devicePixelRatio()), image.height() / 2);
    const QColor expected = warning ? appPalette().wrong : appPalette().accent;
    QVERIFY2(qAbs(drawn.red() - expected.red()) < 12 && qAbs(drawn.green() - expected.green()) < 12
            && qAbs(drawn.blue() - expected.blue()) < 12,
        qPrintable(drawn.name() + QLatin1String(" vs ") + expected.name()));
}

void QuizPageTest::powerUp_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted") << true;
    QTest::newRow("refused") << false;
}

void QuizPageTest::powerUp()
{
    QFETCH(bool, granted);
    QuizPageFixture f;
    f.api.server.on("powerup", granted ? synctest::Reply::ok() : synctest::Reply::fail("no coins", 400));
    auto *source = new ScriptedSource({ choiceQuestion(4) });
    source->isTimed = true;
    f.open(source);
    IconButton *button = f.page->timerRow()->powerUpButton();
    QCOMPARE(button->toolTip(), textFor(QStringLiteral("powerup_time_title")));
    kittest::click(button);
    // The button is disabled within the click itself, before the reply can arrive, so a second
    // click can't buy the same power-up twice.
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(f.api.server.count("powerup"), 1);
    QCOMPARE(f.state()->secondsLeft(), granted ? 40 : 30);
    // A refusal leaves the 30 seconds alone and shows the server's own message as a toast.
    QCOMPARE(f.host.toasts().size(), granted ? 0 : 1);
    if (!granted)
        QCOMPARE(f.host.toasts().first()->message(), QStringLiteral("no coins"));
}

void QuizPageTest::ticksWaitWhileBusy()
{
    QuizPageFixture f;
    auto *source = new ScriptedSource({ choiceQuestion(1), choiceQuestion(2) });
    source->isTimed = true;
    // With checks held the page stays busy for as long as the test needs to send it further keys
    // and ticks.
    source->holdChecks = true;
    f.open(source);
    f.state()->onTimerTick();
    QCOMPARE(f.state()->secondsLeft(), 29);
    f.key(f.keyFor(1));
    QVERIFY(f.state()->busy());
    // Keys and ticks are ignored while the check runs.
    f.key(f.keyFor(0));
    f.state()->onTimerTick();
    QCOMPARE(f.state()->secondsLeft(), 29);
    // The row stays in view during the check with its time standing still; it is hidden when the
    // verdict arrives.
    QVERIFY(f.page->timerRow()->isVisible());
    source->releaseCheck();
    QTRY_VERIFY(f.state()->check());
    // The second key was dropped and not kept for later, so the first choice is the one check in
    // the log.
    QCOMPARE(source->calls, QStringList { "check 1 1 -" });
    QVERIFY(f.page->timerRow()->isHidden());
    f.state()->onTimerTick();
    QCOMPARE(f.state()->secondsLeft(), 29);
    // The next question starts again from 30.
    f.key(Qt::Key_Return);
    QTRY_COMPARE(f.state()->index(), 1);
    QCOMPARE(f.state()->secondsLeft(), 30);
    QVERIFY(f.page->timerRow()->isVisible());
}

void QuizPageTest::leaveFlow_data()
{
    // how: escape (the key reaches the navigator, which hands it to the page) or the close button.
    QTest::addColumn<QString>("auth");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("choice"); // none: no dialog expected
    QTest::addColumn<QString>("message");
    // The expected log entries joined with "|". The answer given before leaving comes first, and
    // "abandon" follows just where the learner confirmed.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("stays");
    const QString saved = QStringLiteral("The answers you gave are saved.");
    const QString guest = QStringLiteral("As a guest, your answers are not saved to an account.");
    // Before the first answer there is nothing to lose, so the page closes without a dialog and
    // the round is discarded.
    QTest::newRow("nothing answered") << "signed in" << 0 << "escape"
                                      << "none"
                                      << ""
                                      << "discard" << false;
    QTest::newRow("cancelled") << "signed in" << 1 << "escape"
                               << "cancel" << saved << "check 1 1 -" << true;
    // Here Escape is pressed twice: on the page it opens the dialog, and on the dialog it closes
    // it again and the quiz stays.
    QTest::newRow("dismissed with escape") << "signed in" << 1 << "escape"
                                           << "escape" << saved << "check 1 1 -" << true;
    QTest::newRow("confirmed") << "signed in" << 1 << "close"
                               << "confirm" << saved << "check 1 1 -|abandon" << false;
    QTest::newRow("guest") << "guest" << 1 << "close"
                           << "confirm" << guest << "check 1 1 -|abandon" << false;
    // There is a user but no token, so the guest's message is expected.
    QTest::newRow("user without token") << "user without token" << 1 << "escape"
                                        << "cancel" << guest << "check 1 1 -" << true;
}

void QuizPageTest::leaveFlow()
{
    QFETCH(QString, auth);
    QFETCH(int, answered);
    QFETCH(QString, how);
    QFETCH(QString, choice);
    QFETCH(QString, message);
    QFETCH(QString, calls);
    QFETCH(bool, stays);
    QuizPageFixture f(authFromName(auth));
    auto *source = new ScriptedSource({ choiceQuestion(1), choiceQuestion(2), choiceQuestion(3) });
    QPointer<ScriptedSource> watch(source);
    QStringList log;
    // The log lives outside the source, which is deleted together with the page before the entries
    // are compared.
    source->log = &log;
    source->isTimed = true;
    f.open(source);
    // One right answer and a step to the next question put the page in the middle of the round,
    // where leaving needs a confirmation.
    if (answered) {
        f.key(f.keyFor(1));
        QTRY_VERIFY(f.state()->check());
        f.key(Qt::Key_Return);
        QTRY_VERIFY(!f.state()->check());
    }
    QVERIFY(f.state()->timerRunning());
    if (how == QLatin1String("escape"))
        f.key(Qt::Key_Escape);
    else
        kittest::click(f.page->findChild<IconButton *>(QStringLiteral("quizClose")));
    // The navigator never pops the page by itself.
    QCOMPARE(f.navigator->depth(), choice == QLatin1String("none") ? 1 : 2);

    if (choice != QLatin1String("none")) {
        ModalOverlay *dialog = f.host.overlay();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("title"))->text(), textFor("quiz_leave_title"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("message"))->text(), message);
        auto *confirm = dialog->findChild<AppButton *>(QStringLiteral("confirm"));
        QCOMPARE(confirm->text(), textFor("quiz_leave"));
        // The timer keeps running under the dialog; a second close does not open a second one.
        QVERIFY(f.state()->timerRunning());
        // The close request is repeated while the dialog is open, and there must still be a single
        // overlay.
        f.page->backRequested();
        QCOMPARE(ModalOverlay::openOn(f.host.w()).size(), 1);
        if (choice == QLatin1String("confirm"))
            kittest::click(confirm);
        else if (choice == QLatin1String("cancel"))
            kittest::click(dialog->findChild<AppButton *>(QStringLiteral("cancel")));
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    }
    if (stays) {
        QTRY_VERIFY(!f.host.overlay());
        QCoreApplication::processEvents();
        QCOMPARE(f.navigator->top(), f.page.data());
        QVERIFY(f.state()->timerRunning());
        QCOMPARE(f.state()->answers().size(), answered);
        // Cancelling must leave no trace in the source: no discard, no abandon and no further
        // check.
        QCOMPARE(log.join(QLatin1Char('|')), calls);
        // And the page can still be left afterwards.
        f.page->backRequested();
        QTRY_VERIFY(f.host.overlay());
        kittest::click(f.host.overlay()->findChild<AppButton *>(QStringLiteral("confirm")));
        QVERIFY(f.opener.wait());
        return;
    }
    QVERIFY(f.opener.wait());
    // The outer optional shows that the opener was told of the closing, the empty inner one that
    // there was no result to hand over.
    QVERIFY(f.closedWith && !*f.closedWith);
    QCOMPARE(f.navigator->depth(), 1);
    QCOMPARE(log.join(QLatin1Char('|')), calls);
    QTRY_VERIFY(!watch);
    QTRY_VERIFY(!f.page);
}

void QuizPageTest::closeAfterTheLastVerdictFinishes_data()
{
    QTest::addColumn<bool>("againRound");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain round") << false << false;
    // Every question of the round has its verdict, a missed one waits for the again-round.
    QTest::newRow("with a missed question") << true << false;
    QTest::newRow("finish refused: the learner still leaves") << false << true;
}

// Closing once the round is fully answered sends it instead of dropping points and streak.
void QuizPageTest::closeAfterTheLastVerdictFinishes()
{
    QFETCH(bool, againRound);
    QFETCH(bool, refused);
    QuizPageFixture f;
    // In the again-round case the second question is missed on purpose. Although it would come up
    // again, the round already has a verdict for both questions.
    auto *source = new ScriptedSource({ choiceQuestion(1), choiceQuestion(2) }, againRound);
    source->failFinish = refused;
    QPointer<ScriptedSource> watch(source);
    QStringList log;
    source->log = &log;
    f.open(source);
    f.key(f.keyFor(1));
    QTRY_VERIFY(f.state()->check());
    f.key(Qt::Key_Return);
    QTRY_VERIFY(!f.state()->check());
    f.key(f.keyFor(againRound ? 0 : 1));
    QTRY_VERIFY(f.state()->check());
    f.key(Qt::Key_Escape);
    // No dialog appears, because closing now finishes the round and the learner loses nothing by
    // it.
    QVERIFY(!f.host.overlay());
    if (refused) {
        QVERIFY(f.opener.wait());
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(f.host.toasts().size(), 1);
        // The first two entries are the checks, so mid(2) leaves what closing caused. A refused
        // finish is followed by "abandon", a toast and the closing of the page.
        QCOMPARE(log.mid(2), (QStringList { "finish 2", "abandon" }));
        QTRY_VERIFY(!watch);
        return;
    }
    QTRY_VERIFY(qobject_cast<QuizResultPage *>(f.navigator->top()));
    // The missed question is not asked again; both first answers are handed in at once.
    QCOMPARE(log.mid(2), QStringList { "finish 2" });
    QVERIFY(!*f.opener.done);
}

void QuizPageTest::noQuestionsClosesWithTheToast()
{
    QuizPageFixture f;
    auto *source = new ScriptedSource({});
    QStringList log;
    source->log = &log;
    f.open(source);
    // open() may already have returned without a page here, so from now on the test looks at the
    // opener, the log and the window's toasts.
    QVERIFY(f.opener.wait());
    QCOMPARE(log, QStringList { "discard" });
    QCOMPARE(f.navigator->depth(), 1);
    QCOMPARE(f.host.toasts().size(), 1);
    QCOMPARE(f.host.toasts().first()->message(), textFor(QStringLiteral("quiz_none_left")));
}

void QuizPageTest::failuresShowAToast()
{
    QuizPageFixture f;
    auto *source = new ScriptedSource({ choiceQuestion(1) });
    source->failNext = true;
    f.open(source);
    f.key(f.keyFor(1));
    // The failed check gives a toast and no verdict, and the skip button is back, so the same
    // question can be answered again with the same key.
    QTRY_COMPARE(f.host.toasts().size(), 1);
    QVERIFY(!f.state()->check());
    QCOMPARE(f.page->bottomBar()->shown(), QuizBottomBar::Shown::skip);
    // A refused finish keeps the learner on the last verdict with Finish to press again.
    f.key(f.keyFor(1));
    QTRY_VERIFY(f.state()->check());
    source->failFinish = true;
    f.pressBottom();
    // Here the learner pressed Finish, so a refusal keeps the page open for another try. When the
    // learner closes the page instead, a refused finish does not hold them back.
    QTRY_VERIFY(!f.state()->busy());
    QCOMPARE(f.navigator->top(), f.page.data());
    QCOMPARE(f.page->bottomBar()->button()->text(), textFor("quiz_finish"));
    QVERIFY(f.page->bottomBar()->button()->isEnabled());
}

void QuizPageTest::spokenPartAfterTheDelay()
{
    QuizPageFixture f;
    Question spoken = choiceQuestion(1);
    // The invisible separator U+2063 divides a prompt into the part that is shown and the part
    // that is read aloud. Here the question is shown and "Guten Morgen" is spoken.
    spoken.promptDe = QStringLiteral("Was hörst du?") + QChar(0x2063) + QStringLiteral("Guten Morgen");
    Question again = choiceQuestion(2);
    again.promptDe = QStringLiteral("Und jetzt?") + QChar(0x2063) + QStringLiteral("Gute Nacht");
    auto *source = new ScriptedSource({ spoken, again, choiceQuestion(3) });
    QCOMPARE(promptParts(spoken.promptDe).shown, QStringLiteral("Was hörst du?"));
    f.open(source);
    QTRY_COMPARE(f.platform.spoken().size(), 1);
    QCOMPARE(f.platform.spoken().first().text, QStringLiteral("Guten Morgen"));
    // Moving on before the delay ends: the next prompt is not read out.
    f.state()->setSpeechDelayInterval(60 * 1000);
    qvtest::awaitTask(f.state()->submitAnswer(1));
    qvtest::awaitTask(f.state()->next());
    // The second prompt is due in 60 seconds, so it is certain to be still pending when the
    // question is answered and left.
    QVERIFY(f.state()->speechPending());
    const int stops = f.platform.speechStops();
    qvtest::awaitTask(f.state()->submitAnswer(1));
    qvtest::awaitTask(f.state()->next());
    // The third question has nothing to read out, so a prompt still pending here would be the
    // second question's, left over from before.
    QVERIFY(!f.state()->speechPending());
    QTRY_VERIFY(f.platform.speechStops() > stops);
    // Closing also cancels a pending prompt and silences the narrator.
    f.page->state()->prepareQuestion();
    f.page->backRequested();
    // Two of three questions have a verdict, so leaving still needs the confirmation.
    QTRY_VERIFY(f.host.overlay());
    kittest::click(f.host.overlay()->findChild<AppButton *>(QStringLiteral("confirm")));
    QVERIFY(f.opener.wait());
    // One spoken text in total: neither the cancelled second prompt nor anything after it reached
    // the platform.
    QCOMPARE(f.platform.spoken().size(), 1);
}

void QuizPageTest::answerFeedback_data()
{
    QTest::addColumn<bool>("haptics");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("taps");
    QTest::addColumn<bool>("click");
    QTest::newRow("both on, right") << true << true << true << 1 << true;
    // A wrong answer still gives the light tap but no sound; the click is kept for right answers.
    QTest::newRow("both on, wrong: no click") << true << true << false << 1 << false;
    QTest::newRow("sound off") << true << false << true << 1 << false;
    QTest::newRow("haptics off") << false << true << true << 0 << true;
}

void QuizPageTest::answerFeedback()
{
    QFETCH(bool, haptics);
    QFETCH(bool, sound);
    QFETCH(bool, right);
    QFETCH(int, taps);
    QFETCH(bool, click);
    QuizPageFixture f;
    // Both switches are set after the fixture is built and before the page opens; the fixture's
    // destructor turns them on again.
    hapticsEnabled = haptics;
    soundEnabled = sound;
    f.open(new ScriptedSource({ choiceQuestion(1), choiceQuestion(2) }));
    f.key(f.keyFor(right ? 1 : 0));
    QTRY_VERIFY(f.state()->check());
    QCOMPARE(f.taps, taps);
    QStringList played;
    if (click) {
        // The sound is played through the event loop, so "play" is waited for. If silence is
        // expected there is nothing to wait for, and pending events are run once instead.
        QTRY_VERIFY(
            !f.platform.audioCalls().isEmpty() && f.platform.audioCalls().last().method == QLatin1String("play"));
    } else {
        QCoreApplication::processEvents();
    }
    // The file name is passed with setSource and not with play, so the paths are collected from
    // those calls.
    for (const auto &c : f.platform.audioCalls())
        if (c.method == QLatin1String("setSource"))
            played << c.args.value("url").toString();
    QCOMPARE(played, click ? QStringList { AppPaths::assetPath(QStringLiteral("sounds/click.wav")) } : QStringList());
    if (click)
        QVERIFY(QFileInfo(played.first()).size() > 44);
}

// The page as a learner sees it, for a look by eye (the question views draw nothing yet).
class QuizPageGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

void QuizPageGalleryTest::screens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<bool>("leave");
    // Persian and English give one screen laid out right to left and one left to right. The
    // language is part of the row name because Qt Test needs names that tell rows apart.
    for (const char *lang : { "fa", "en" }) {
        QTest::addRow("timed signed in %s", lang) << "quiz_page_timed" << lang << false << true << "signed in" << false;
        QTest::addRow("guest %s", lang) << "quiz_page_guest" << lang << false << false << "guest" << false;
        QTest::addRow("leave signed in %s", lang) << "quiz_page_leave" << lang << false << true << "signed in" << true;
        QTest::addRow("leave guest %s", lang) << "quiz_page_leave_guest" << lang << false << false << "guest" << true;
    }
    QTest::newRow("dark timed fa") << "quiz_page_timed_dark"
                                   << "fa" << true << true << "signed in" << false;
}

void QuizPageGalleryTest::screens()
{
    QFETCH(QString, name);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    QFETCH(bool, timed);
    QFETCH(QString, auth);
    QFETCH(bool, leave);
    QuizPageFixture f(authFromName(auth), lang);
    // The brightness has to be set before the theme is built below, or the window would get the
    // colours of the previous row.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The window themed as the app root themes it.
    const AppTheme theme = buildAppTheme();
    f.host.w()->setAutoFillBackground(true);
    f.host.w()->setPalette(theme.palette);
    f.host.w()->setStyleSheet(theme.styleSheet);
    // The fixture gave the navigator a fixed size; in a layout it fills the window and follows it
    // if the screenshot changes the size.
    auto *layout = new QVBoxLayout(f.host.w());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(f.navigator);
    f.host.w()->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    auto *source = new ScriptedSource({ choiceQuestion(1), choiceQuestion(2), choiceQuestion(3), choiceQuestion(4) });
    source->isTimed = timed;
    source->titleText = lang == QLatin1String("fa")
        ? QStringLiteral("تمرین واژه‌های درس سوم: خانواده، خانه و کارهای روزانه برای "
                         "سطح "
                         "A1 "
                         "با "
                         "مرور "
                         "لغت‌ها")
        : QStringLiteral("Lesson 3 practice: family, home and daily routines for level A1, with a word review");
    // The first question is answered and left, so the picture shows the second one, with the
    // counter and progress bar already advanced.
    f.open(source);
    f.key(f.keyFor(1));
    QTRY_VERIFY(f.state()->check());
    f.key(Qt::Key_Return);
    QTRY_VERIFY(!f.state()->check());
    // In the timed rows nine ticks take the countdown from 30 to 21 seconds, so the bar is visibly
    // shorter than at the start.
    for (int i = 0; i < 9; ++i)
        f.state()->onTimerTick();
    if (leave) {
        f.page->backRequested();
        QTRY_VERIFY(f.host.overlay());
    }
    QCoreApplication::processEvents();
    const QString path = qvtest::saveScreenshot(f.host.w(), name, lang, QSize(900, 760));
    // This just proves that a picture was written; how it looks is not compared with anything.
    QVERIFY(QFileInfo(path).size() > 0);
    // The dialog is answered before the fixture goes, so the page is not left waiting for a reply
    // while its window is destroyed.
    if (leave) {
        kittest::click(f.host.overlay()->findChild<AppButton *>(QStringLiteral("cancel")));
        QTRY_VERIFY(!f.host.overlay());
    }
}

QV_TEST(QuizPageTest)
QV_TEST(QuizPageGalleryTest)
#include "quiz_page_test.moc"
