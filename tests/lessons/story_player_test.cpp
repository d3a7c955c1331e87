// The story player against the fake server: the guest allowance, the start flow with its failures
// and late answers, and what the screen shows from the pick to the end card.
#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/sync_fixture.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "lessons/stories/story_player_page.h"
#include "lessons/stories/story_recap_page.h"
#include "support/qv_test.h"
#include "support/story_server.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// Fast values for the player: 5 ms for the three paced steps and zero for scrolling and the bar. A
// whole story then plays well inside the time a QTRY check waits. init() installs the result as
// the default before any test builds a page.
StoryPlayerState::Timing playerFastTiming()
{
    StoryPlayerState::Timing t;
    t.fast = t.slow = t.finish = std::chrono::milliseconds(5);
    t.scroll = t.bar = std::chrono::milliseconds(0);
    return t;
}

// A window with a page stack holding the player, as the stories list pushes it.
struct PlayerWindow {
    // The window is held by value, and addWidget() below makes it the parent of the stack. When
    // this struct goes out of scope, the window takes the stack and its child widgets with it.
    QWidget window;
    PageStack *stack;
    // Valid only while the page is open: counting() shows that the page is deleted after it
    // closes, so a test that closes it must not use this pointer afterwards.
    StoryPlayerPage *page;
    // Tests attach their closing spy after this constructor returns, so they rely on the page not
    // closing while it is being built and shown. Replies that shape the start must therefore be
    // queued on the server before the window is made.
    explicit PlayerWindow(qint64 id, bool hasNext = false)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new PageStack(new QWidget);
        layout->addWidget(stack);
        page = new StoryPlayerPage(id, hasNext);
        stack->push(page);
        window.resize(480, 820);
        window.show();
    }
};

// Finds a shown widget by object name. The result is null when there is none, so tests use it both
// to wait for a widget and to check that one is missing.
QWidget *playerNamed(QWidget *root, const char *name)
{
    return qvtest::shown<QWidget>(root, QString::fromLatin1(name));
}

// Picks a partner and answers each choice with its best option until the end card shows.
void playToTheEnd(StoryPlayerPage *page)
{
    QTRY_VERIFY(playerNamed(page, "storyPickCard"));
    qvtest::tap(playerNamed(page, "storyPickCard"));
    // Ten rounds at most, so a story that never reaches its finish result ends in a failed check
    // and not in an endless loop.
    for (int guard = 0; guard < 10 && !page->state()->finishResult(); ++guard) {
        // After an answer either the next choice opens or the story finishes, and both come later
        // through the event loop. Waiting for the options alone would time out after the last
        // answer.
        QTRY_VERIFY(page->state()->openOptions() || page->state()->finishResult());
        if (!page->state()->openOptions())
            break;
        // The first visible option is the fallback, so there is a card to tap even if no option
        // passes the test below.
        int best = page->state()->visibleOptions().first();
        // visibleOptions() gives indexes into openOptions(), not the options themselves. An option
        // counts as best here only if its kind is "best" and it has no "reg" key; with several
        // matches the last one wins.
        for (int i : page->state()->visibleOptions())
            if (page->state()->openOptions()->at(i).value("kind").toString() == QLatin1String("best")
                && !page->state()->openOptions()->at(i).contains("reg"))
                best = i;
        QWidget *card = nullptr;
        // The lambda runs again on each retry, because the cards may appear later than the state's
        // options. The card is matched by its optionPosition property, so the order of the cards
        // on screen does not matter.
        QTRY_VERIFY([&] {
            for (QWidget *w : page->findChildren<QWidget *>("storyOption"))
                if (w->isVisible() && w->property("optionPosition").toInt() == best)
                    card = w;
            return card != nullptr;
        }());
        qvtest::tap(card);
    }
    // The finish result is set in the state; the end card is a widget that may follow later, so it
    // needs its own wait.
    QTRY_VERIFY(playerNamed(page, "storyEndCard"));
}

} // namespace

// Each test drives a real page against a fake server, with the app's singletons as shared state.
// init() and cleanup() therefore replace or restore whatever a test may have changed.
class StoryPlayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not once per test function, so rows
    // cannot see each other's stored allowance, requests or sign-in count.
    void init();
    void cleanup();
    void guestAllowance_data();
    void guestAllowance();
    void guestWithNoStoryLeftSignsIn();
    void startFailures_data();
    void startFailures();
    void counting_data();
    void counting();
    void pickChatAndEnd_data();
    void pickChatAndEnd();
    void addressForms_data();
    void addressForms();
    void screens_data();
    void screens();

private:
    // Held by pointer so that cleanup() can end the server at a fixed point and init() can build a
    // new one for the next row.
    std::unique_ptr<synctest::ServerDb> m_api;
    // How often the login page was asked for since init(); the presenter set there raises it.
    int m_signIns = 0;
};

void StoryPlayerTest::init()
{
    AppState::resetInstance();
    m_api = std::make_unique<synctest::ServerDb>();
    QVERIFY(m_api->started);
    qvtest::installStoryRoutes(m_api->server);
    // defaultTiming() hands out a reference, so this assignment changes the timing for the whole
    // process until cleanup() puts the normal values back.
    StoryPlayerState::defaultTiming() = playerFastTiming();
    m_signIns = 0;
    // Stands in for the login page: it counts the call and answers false, as if the learner had
    // left without signing in. No real page opens that a test would have to close.
    setLoginPagePresenter([this](QWidget *) -> QCoro::Task<bool> {
        ++m_signIns;
        co_return false;
    });
    applyUiLanguageCode(QStringLiteral("en"));
}

// The presenter goes first because its lambda holds a pointer to this test object. The server is
// then destroyed before AppState is reset, the reverse of the order in init().
void StoryPlayerTest::cleanup()
{
    setLoginPagePresenter({});
    StoryPlayerState::defaultTiming() = StoryPlayerState::Timing();
    m_api.reset();
    AppState::resetInstance();
}

// A guest has three stories a day, stored as a day and a used count. The rows give the stored
// pair, the stories left, and the count after one more story: with 2 used today, 3 - 2 = 1 is left
// and the count becomes 3.
void StoryPlayerTest::guestAllowance_data()
{
    QTest::addColumn<QString>("day"); // "today", "yesterday" or "" (nothing stored)
    QTest::addColumn<QString>("used");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("usedAfterCount");
    QTest::newRow("nothing stored") << ""
                                    << "" << 3 << "1";
    QTest::newRow("two today") << "today"
                               << "2" << 1 << "3";
    // More than the allowance may be stored. The number left stops at 0 and does not become -2,
    // while the stored count still rises from 5 to 6.
    QTest::newRow("five today") << "today"
                                << "5" << 0 << "6";
    // A count from another day is void: all three stories are left, and the next one starts again
    // at 1, not at 4.
    QTest::newRow("three yesterday") << "yesterday"
                                     << "3" << 3 << "1";
    // A count that is not a number is read as 0, so damaged data gives the guest the full
    // allowance and is overwritten by the next count.
    QTest::newRow("unreadable") << "today"
                                << "x" << 3 << "1";
}

void StoryPlayerTest::guestAllowance()
{
    QFETCH(QString, day);
    QFETCH(QString, used);
    QFETCH(int, left);
    QFETCH(QString, usedAfterCount);
    // The clock must be fixed before practiceDay() is read. The literal day used for "yesterday"
    // is the day before this one, so the rows do not depend on when the test runs.
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ContentRepository &repo = ContentRepository::instance();
    const QString today = repo.practiceDay();
    // With an empty day neither key is written, which is the state of a device where no guest has
    // played yet.
    if (!day.isEmpty()) {
        LocalDb::instance().setMeta(
            QStringLiteral("guest_story_day"), day == QLatin1String("today") ? today : QStringLiteral("2026-03-01"));
        LocalDb::instance().setMeta(QStringLiteral("guest_story_used"), used);
    }
    QCOMPARE(repo.guestStoriesLeft(), left);
    repo.countGuestStory();
    // Counting also writes the day. Without that, the "yesterday" row would keep its old day and
    // the new count would be ignored.
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("guest_story_day")).value_or(QString()), today);
    QCOMPARE(LocalDb::instance().getMeta(QStringLiteral("guest_story_used")).value_or(QString()), usedAfterCount);
    // One day later the stored day no longer matches, so the full three are back even in the row
    // that ended with 6 used.
    clock.advanceSecs(24 * 3600);
    QCOMPARE(repo.guestStoriesLeft(), 3);
}

// With three stories used today, the page asks for sign-in first. The presenter answers false, so
// the page closes with false and no story is requested.
void StoryPlayerTest::guestWithNoStoryLeftSignsIn()
{
    ApiClient::instance().setToken(std::nullopt);
    LocalDb::instance().setMeta(QStringLiteral("guest_story_day"), ContentRepository::instance().practiceDay());
    LocalDb::instance().setMeta(QStringLiteral("guest_story_used"), QStringLiteral("3"));
    PlayerWindow w(101);
    QSignalSpy closing(w.page, &StoryPlayerPage::closing);
    QTRY_COMPARE(closing.size(), 1);
    QCOMPARE(closing.at(0).at(0).toBool(), false);
    QCOMPARE(m_signIns, 1);
    // Zero requests shows that the allowance is checked before the server is asked.
    QCOMPARE(m_api->server.count("stories"), 0);
}

void StoryPlayerTest::startFailures_data()
{
    QTest::addColumn<bool>("limit");
    QTest::newRow("limit reached asks to sign in") << true;
    QTest::newRow("another failure") << false;
}

void StoryPlayerTest::startFailures()
{
    QFETCH(bool, limit);
    ApiClient::instance().setToken(std::nullopt);
    // The reply is queued before the window exists, because the page requests its story by itself.
    // The limit row differs from the other by its status and its "limit_reached" code.
    m_api->server.enqueue("stories",
        limit ? Reply::fail(QStringLiteral("limit"), 403, QStringLiteral("limit_reached"))
              : Reply::fail(QStringLiteral("boom"), 500));
    PlayerWindow w(101);
    QSignalSpy closing(w.page, &StoryPlayerPage::closing);
    if (limit) {
        QTRY_VERIFY(loginPromptShowing());
        // While the prompt is open the page stays; it closes only after the prompt has been
        // finished below. The other failure closes the page without a prompt.
        QCOMPARE(closing.size(), 0);
        const QList<ModalOverlay *> open = ModalOverlay::openOn(&w.window);
        QVERIFY(!open.isEmpty());
        open.first()->finish();
    }
    QTRY_COMPARE(closing.size(), 1);
    QCOMPARE(closing.at(0).at(0).toBool(), false);
    // Neither failure uses up a story: the allowance is counted for a story received, not for an
    // attempt.
    QCOMPARE(ContentRepository::instance().guestStoriesLeft(), 3);
}

void StoryPlayerTest::counting_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("answer while open counts") << false;
    QTest::newRow("closing while loading counts nothing") << true;
}

void StoryPlayerTest::counting()
{
    QFETCH(bool, closeFirst);
    ApiClient::instance().setToken(std::nullopt);
    // The held-back reply keeps the page in its loading view until releaseHeld(), so the test can
    // act between request and answer.
    m_api->server.enqueue("stories", Reply::ok(qvtest::scriptedStory(101)).heldBack());
    PlayerWindow w(101);
    // The request must have reached the server before the test goes on, or there would be no held
    // reply to release.
    QTRY_COMPARE(m_api->server.count("stories"), 1);
    QVERIFY(qvtest::shown<WordGameGetReady>(w.page));
    if (closeFirst) {
        // Escape, as the navigator's back key, closes the loading view with false.
        QSignalSpy closing(w.page, &StoryPlayerPage::closing);
        // A QPointer turns null when its object is deleted, so it can show that the page is gone;
        // w.page would just dangle.
        QPointer<StoryPlayerPage> page(w.page);
        QTest::keyClick(w.stack, Qt::Key_Escape);
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(closing.at(0).at(0).toBool(), false);
        QTRY_VERIFY(!page);
        // The answer now arrives for a page that no longer exists. It has to be delivered before
        // the allowance is read, otherwise the 3 below would prove nothing about late answers.
        QCOMPARE(m_api->server.releaseHeld(), 1);
        QVERIFY(m_api->server.waitDelivered());
        QCOMPARE(ContentRepository::instance().guestStoriesLeft(), 3);
        return;
    }
    // The request alone costs nothing. The allowance drops from 3 to 2 only once the story has
    // arrived at an open page.
    QCOMPARE(ContentRepository::instance().guestStoriesLeft(), 3);
    QCOMPARE(m_api->server.releaseHeld(), 1);
    QTRY_VERIFY(w.page->state()->story());
    QCOMPARE(ContentRepository::instance().guestStoriesLeft(), 2);
}

void StoryPlayerTest::pickChatAndEnd_data()
{
    QTest::addColumn<bool>("hasNext");
    QTest::newRow("with a next story") << true;
    QTest::newRow("the last story") << false;
}

void StoryPlayerTest::pickChatAndEnd()
{
    QFETCH(bool, hasNext);
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 4 }, { "name", "Sara Ahmadi" } });
    PlayerWindow w(101, hasNext);
    QSignalSpy closing(w.page, &StoryPlayerPage::closing);
    QTRY_VERIFY(playerNamed(w.page, "storyPickCard"));
    QCOMPARE(w.page->findChildren<QWidget *>("storyPickCard").size(), 2);
    QCOMPARE(w.page->findChildren<QWidget *>("storyTraitChip").size(), 14);
    // The translate button is missing during the pick and present after the chat has been played.
    QVERIFY(!playerNamed(w.page, "storyTranslate"));
    // The learner's lines carry the learner's first name.
    QCOMPARE(w.page->state()->story()->characterName(), QStringLiteral("Sara"));
    playToTheEnd(w.page);
    QVERIFY(playerNamed(w.page, "storyTranslate"));
    QVERIFY(w.page->recap());
    // This looks for the widget whether visible or not: for the last story the next button must
    // not exist at all, not merely be hidden.
    QCOMPARE(w.page->findChild<QWidget *>("storiesNext") != nullptr, hasNext);
    QCOMPARE(w.page->state()->finishResult()->value("stars").toInt(), 3);
    QVERIFY(playerNamed(w.page, "storyPoints"));
    qvtest::tap(playerNamed(w.page, hasNext ? "storiesNext" : "storiesAllStories"));
    QTRY_COMPARE(closing.size(), 1);
    // The value sent with closing tells the opener whether to go on: true from the next button,
    // false from the one that leads back to all stories.
    QCOMPARE(closing.at(0).at(0).toBool(), hasNext);
}

void StoryPlayerTest::addressForms_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("formal");
    QTest::addColumn<QString>("informal");
    QTest::newRow("de") << "de"
                        << "Sie"
                        << "du";
    QTest::newRow("tr") << "tr"
                        << "siz"
                        << "sen";
    QTest::newRow("zh") << "zh"
                        << "您"
                        << "你";
    QTest::newRow("en") << "en"
                        << "formal English"
                        << "casual English";
    // A language without an entry of its own falls back to the English wording.
    QTest::newRow("other") << "xx"
                           << "formal English"
                           << "casual English";
}

void StoryPlayerTest::addressForms()
{
    QFETCH(QString, lang);
    QFETCH(QString, formal);
    QFETCH(QString, informal);
    QCOMPARE(storyAddressForms(lang).formal, formal);
    QCOMPARE(storyAddressForms(lang).informal, informal);
    // The hint's trait comes from its key: these cover the formal, hurry and mood traits. They do
    // not depend on the row's language.
    QCOMPARE(storyHintTrait(QStringLiteral("stx_inf_strict")), QStringLiteral("formal"));
    QCOMPARE(storyHintTrait(QStringLiteral("stx_ok_hurry")), QStringLiteral("hurry"));
    QCOMPARE(storyHintTrait(QStringLiteral("stx_aside_bad")), QStringLiteral("mood"));
}

void StoryPlayerTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

void StoryPlayerTest::screens()
{
    QFETCH(QString, lang);
    applyUiLanguageCode(lang);
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 4 }, { "name", "Sara" } });
    PlayerWindow w(101, true);
    // Leaves the options in the order of the record, so the pictures do not change from run to
    // run. It is set before the story has loaded.
    w.page->state()->setShuffler([](QList<int> &) {});
    // The direction is set on the window by hand, so the pictures for "fa" are mirrored.
    w.window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    QTRY_VERIFY(playerNamed(w.page, "storyPickCard"));
    qvtest::saveScreenshot(&w.window, QStringLiteral("story_pick"), lang, QSize(480, 1100));
    // The second partner (in a bad mood, strict about "du" only in part) gives hints.
    qvtest::tap(w.page->findChildren<QWidget *>("storyPickCard").last());
    QTRY_VERIFY(w.page->state()->openOptions());
    // A weak answer first, so the chat shows a hint; then the choice panel of the next choice.
    int rude = 0;
    // If no visible option is rude, index 0 is answered.
    for (int i : w.page->state()->visibleOptions())
        if (w.page->state()->openOptions()->at(i).value("kind").toString() == QLatin1String("rude"))
            rude = i;
    w.page->state()->answer(rude);
    QTRY_VERIFY(w.page->state()->openOptions());
    w.page->state()->toggleExpanded(0);
    QTRY_VERIFY(playerNamed(w.page, "storyTraitHint"));
    // Lets pending layout work finish, so the picture shows the hint in its final place.
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(&w.window, QStringLiteral("story_chat"), lang, QSize(480, 900));
    const int best = w.page->state()->visibleOptions().first();
    w.page->state()->answer(best);
    QTRY_VERIFY(playerNamed(w.page, "storyEndCard"));
    // The taller window is laid out first, because the scroll bar's maximum read below is only
    // right after that layout.
    w.window.resize(480, 2200);
    QCoreApplication::processEvents();
    w.page->chatScroll()->verticalScrollBar()->setValue(w.page->chatScroll()->verticalScrollBar()->maximum());
    qvtest::saveScreenshot(&w.window, QStringLiteral("story_end"), lang, QSize(480, 2200));
}

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be included
// at the end, after the declaration.
QV_TEST(StoryPlayerTest)
#include "story_player_test.moc"
