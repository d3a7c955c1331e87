// The stories list against the fake server: the shown level, the guest quota, the chained
// opening of a level's stories with the reload after it, and the reload on another user.
#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/sync_fixture.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "lessons/stories/stories_page.h"
#include "lessons/stories/story_player_page.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/story_server.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/error_views.h"
#include "ui/kit/navigator.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// Builds a list answer with one story per entry of levels, in that order, with ids counting from
// 1. Repeating a level gives it several stories: { "B1", "B1" } yields two B1 stories. The answer
// has no quota key, which shownLevel relies on to get a badge without a cap.
QJsonObject storiesAt(const QStringList &levels)
{
    QJsonArray stories;
    int id = 1;
    for (const QString &level : levels)
        stories.append(QJsonObject {
            { "id", id++ }, { "level", level }, { "title", QStringLiteral("Story %1").arg(id) }, { "emoji", "📖" } });
    return QJsonObject { { "stories", stories }, { "done", 0 } };
}

// A shown window with the stories page pushed over an empty home page, so the page is not the
// bottom of the navigator. The window is a plain member and the navigator its child, so leaving
// the scope takes the widgets down. Look for a player through window, not page, because it opens
// beside the list in the navigator.
struct ListWindow {
    QWidget window;
    Navigator *navigator;
    StoriesPage *page;
    ListWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        navigator->setHome(new QWidget);
        page = new StoriesPage;
        navigator->push(page);
        window.resize(560, 900);
        window.show();
    }
};

// Finds cards by object name at any depth and keeps the visible ones. Qt calls a widget visible
// only when its ancestors are shown too, so the result is empty before the window is shown. Call
// it again after a reload, since a reload may replace the cards.
QList<QWidget *> storiesCards(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>("storyCard"))
        if (w->isVisible())
            out << w;
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and feeds the ones with a matching _data slot row by
// row. As the class uses Q_OBJECT in a .cpp file, the moc output has to be included at the end.
class StoriesPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void shownLevel_data();
    void shownLevel();
    void quotaBadge_data();
    void quotaBadge();
    void guestOutOfQuota();
    void chainedOpeningAndReload();
    void anotherUserReloads();
    void failedLoadShowsTheError();
    void screens_data();
    void screens();

private:
    std::unique_ptr<synctest::ServerDb> m_api;
    // Counts how often the sign-in page was asked for. The presenter set in init raises it, and
    // guestOutOfQuota reads it.
    int m_signIns = 0;
};

// Runs before every test and every data row, so each starts with a fresh server, a user at level
// A1 and English texts. The server must have started before a test builds a ListWindow, because
// the page loads its list from it.
void StoriesPageTest::init()
{
    AppState::resetInstance();
    m_api = std::make_unique<synctest::ServerDb>();
    QVERIFY(m_api->started);
    StoryPlayerState::Timing t;
    // Delays of a few milliseconds keep the player quick while its steps still go through the
    // event loop.
    t.fast = t.slow = t.finish = std::chrono::milliseconds(5);
    t.scroll = t.bar = std::chrono::milliseconds(0);
    StoryPlayerState::defaultTiming() = t;
    m_signIns = 0;
    // Stands in for the real sign-in page: it counts the call and answers false, as if the user
    // had turned back, so whatever waits for a sign-in must not go on.
    setLoginPagePresenter([this](QWidget *) -> QCoro::Task<bool> {
        ++m_signIns;
        co_return false;
    });
    applyUiLanguageCode(QStringLiteral("en"));
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 4 }, { "name", "Sara" }, { "level", "A1" } });
}

// Clears what init left in global places. The presenter holds a pointer to this object and the
// timing is a shared default, so both are put back here rather than left for another test class.
void StoriesPageTest::cleanup()
{
    setLoginPagePresenter({});
    StoryPlayerState::defaultTiming() = StoryPlayerState::Timing();
    m_api.reset();
    AppState::resetInstance();
}

// The rows cover how the level is chosen. With stories at the current level, that level is shown;
// with stories only at B1 and A1 current, B1 is shown instead. A level picked by hand stays even
// when it is empty, and then the "soon" note explains the empty list. With no stories at all the
// current level stays, with another note.
void StoriesPageTest::shownLevel_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note"); // the note shown, "" for none
    QTest::newRow("current level has stories") << QStringList { "B1", "A1" } << "A1"
                                               << ""
                                               << "A1"
                                               << "";
    QTest::newRow("only B1") << QStringList { "B1", "B1" } << "A1"
                             << ""
                             << "B1"
                             << "";
    QTest::newRow("only B1, A1 picked") << QStringList { "B1" } << "A1"
                                        << "A1"
                                        << "A1"
                                        << "stories_soon";
    QTest::newRow("no stories") << QStringList() << "B2"
                                << ""
                                << "B2"
                                << "stories_none";
}

void StoriesPageTest::shownLevel()
{
    QFETCH(QStringList, levels);
    QFETCH(QString, current);
    QFETCH(QString, picked);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    AppState::instance().setCurrentLevel(current);
    m_api->server.on("stories", Reply::ok(storiesAt(levels)));
    ListWindow w;
    // The pick below has to wait for the answer, or it would be made before the page knows which
    // levels have stories.
    QTRY_VERIFY(w.page->state()->response());
    if (!picked.isEmpty())
        w.page->state()->pickLevel(picked);
    QCOMPARE(w.page->state()->shownLevel(), shown);
    // The expected number of cards comes from the input: for "only B1" it is 2, and for A1 picked
    // over a B1 list it is 0.
    QTRY_COMPARE(storiesCards(w.page).size(), int(levels.count(shown)));
    // A lambda, so that QTRY_COMPARE looks the label up again on each try. A missing or hidden
    // label counts as an empty note.
    auto noteText = [&] {
        QLabel *label = qvtest::shown<QLabel>(w.page, QStringLiteral("storiesNote"));
        return label ? label->text() : QString();
    };
    QTRY_COMPARE(noteText(), note.isEmpty() ? QString() : textFor(note));
    // No quota in the answer: unlimited.
    QVERIFY(!w.page->state()->outOfQuota());
    QVERIFY(!qvtest::shown<WordGameQuotaBadge>(w.page)->hasCap());
}

void StoriesPageTest::quotaBadge_data()
{
    QTest::addColumn<QJsonObject>("quota");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fraction");
    QTest::newRow("no cap") << QJsonObject() << "Unlimited" << 0.0;
    QTest::newRow("some left") << QJsonObject { { "cap", 3 }, { "left", 2 }, { "used", 1 } } << "2 of 3 left today"
                               << 2.0 / 3.0;
    QTest::newRow("none left") << QJsonObject { { "cap", 3 }, { "left", 0 }, { "used", 3 } }
                               << "Today's limit is used up" << 0.0;
    // Here left is a string and larger than cap. It is still read as 5, and the bar is held at 1.0
    // instead of 5 / 2 = 2.5.
    QTest::newRow("left above cap") << QJsonObject { { "cap", 2 }, { "left", "5" } } << "5 of 2 left today" << 1.0;
    // A cap of 0 must not lead to a division: the bar stays at 0.0. With left at 1 the badge is
    // not "out" either.
    QTest::newRow("zero cap") << QJsonObject { { "cap", 0 }, { "left", 1 } } << "1 of 0 left today" << 0.0;
}

void StoriesPageTest::quotaBadge()
{
    QFETCH(QJsonObject, quota);
    QFETCH(QString, text);
    QFETCH(double, fraction);
    std::unique_ptr<WordGameQuotaBadge> badge(wordGameQuotaBadge(quota));
    QCOMPARE(badge->text(), text);
    QCOMPARE(badge->barFraction(), fraction);
    // Works on the English texts set in init. Of the rows here, just "Today's limit is used up"
    // begins with a capital "Today"; the others end in a lower-case "today" or say "Unlimited".
    QCOMPARE(badge->isOut(), text.startsWith(QLatin1String("Today")));
}

// A guest with the day's three stories used sees the cards faded, and a tap leads to the sign-in
// page instead of a player.
void StoriesPageTest::guestOutOfQuota()
{
    ApiClient::instance().setToken(std::nullopt);
    qvtest::installStoryRoutes(m_api->server);
    // The used count is stored together with its day. Taking the day from practiceDay() makes the
    // count belong to the current practice day; both values must be in place before the page
    // loads.
    LocalDb::instance().setMeta(QStringLiteral("guest_story_day"), ContentRepository::instance().practiceDay());
    LocalDb::instance().setMeta(QStringLiteral("guest_story_used"), QStringLiteral("3"));
    ListWindow w;
    QTRY_VERIFY(w.page->state()->response());
    // The server's quota is replaced by the guest's own.
    QCOMPARE(w.page->state()->quota(), (QJsonObject { { "cap", 3 }, { "left", 0 }, { "used", 3 } }));
    QVERIFY(w.page->state()->outOfQuota());
    QTRY_VERIFY(qvtest::shown<WordGameQuotaBadge>(w.page));
    QVERIFY(qvtest::shown<WordGameQuotaBadge>(w.page)->isOut());
    const QList<QWidget *> cards = storiesCards(w.page);
    QCOMPARE(cards.size(), 3);
    for (QWidget *card : cards) {
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(card->graphicsEffect());
        QVERIFY(fade);
        QCOMPARE(fade->opacity(), 0.5);
    }
    qvtest::tap(cards.first());
    QTRY_COMPARE(m_signIns, 1);
    // The presenter answered false, so no player may open. The single request below is the list
    // load, which shows that the tap itself sent nothing.
    QVERIFY(!qvtest::shown<StoryPlayerPage>(&w.window));
    QCOMPARE(m_api->server.count("stories"), 1);
}

void StoriesPageTest::chainedOpeningAndReload()
{
    qvtest::installStoryRoutes(m_api->server);
    ListWindow w;
    QTRY_COMPARE(storiesCards(w.page).size(), 3);
    QCOMPARE(m_api->server.count("stories"), 1);
    // The cards stand for stories 101, 102 and 103, so the second one opens 102 and leaves exactly
    // one story to chain to.
    qvtest::tap(storiesCards(w.page).at(1));
    StoryPlayerPage *player = nullptr;
    QTRY_VERIFY((player = qvtest::shown<StoryPlayerPage>(&w.window)));
    QCOMPARE(player->storyId(), 102);
    QVERIFY(player->hasNext());
    player->closeWith(true);
    // The closing player may still be on screen for a moment, so the pointer is fetched anew on
    // each try until the story id is 103.
    QTRY_VERIFY((player = qvtest::shown<StoryPlayerPage>(&w.window)) && player->storyId() == 103);
    QVERIFY(!player->hasNext());
    // The next-story request on the last card opens nothing more: the list loads again.
    player->closeWith(true);
    QTRY_VERIFY(!qvtest::shown<StoryPlayerPage>(&w.window));
    // Counts the GET requests alone, because a finished story is posted to the same endpoint and
    // would otherwise be taken for a list load.
    auto lists = [this] {
        int n = 0;
        for (const auto &r : m_api->server.requests("stories"))
            n += r.method == "GET";
        return n;
    };
    QTRY_COMPARE(lists(), 2);
    // The request is counted before its answer is shown: wait for the list it brings.
    QTRY_COMPARE(storiesCards(w.page).size(), 3);
    // A player left with false stops the chain at once.
    qvtest::tap(storiesCards(w.page).at(0));
    QTRY_VERIFY((player = qvtest::shown<StoryPlayerPage>(&w.window)) && player->storyId() == 101);
    player->closeWith(false);
    QTRY_VERIFY(!qvtest::shown<StoryPlayerPage>(&w.window));
}

void StoriesPageTest::anotherUserReloads()
{
    QJsonObject old = storiesAt({ "A1" });
    old.insert("done", 9);
    // The first answer is held back and arrives after the switch: it must not show.
    m_api->server.enqueue("stories", Reply::ok(old).heldBack());
    m_api->server.on("stories", Reply::ok(storiesAt({ "A1", "A1" })));
    ListWindow w;
    QTRY_COMPARE(m_api->server.count("stories"), 1);
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 5 }, { "name", "Mina" }, { "level", "A1" } });
    QTRY_COMPARE(m_api->server.count("stories"), 2);
    QTRY_VERIFY(w.page->state()->response());
    // The old answer is let go only after the new one has been stored, which is the order that
    // could overwrite it. The list must still have done 0 and two stories.
    QCOMPARE(m_api->server.releaseHeld(), 1);
    QVERIFY(m_api->server.waitDelivered());
    QCOMPARE(w.page->state()->response()->value("done").toInt(), 0);
    QCOMPARE(w.page->state()->stories().size(), 2);
}

void StoriesPageTest::failedLoadShowsTheError()
{
    m_api->server.on("stories", Reply::fail(QStringLiteral("boom"), 500));
    ListWindow w;
    QTRY_VERIFY(w.page->state()->error());
    QTRY_VERIFY(qvtest::shown<ErrorView>(w.page));
    // The working routes replace the failing one, so a second load() can succeed. It has to bring
    // the cards and also clear the stored error.
    qvtest::installStoryRoutes(m_api->server);
    auto retry = w.page->state()->load();
    QTRY_COMPARE(storiesCards(w.page).size(), 3);
    QVERIFY(!w.page->state()->error());
}

void StoriesPageTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << "fa";
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

// Saves pictures of the list in each language, first with stories open and then with the guest
// quota used up. The language is applied before a window is built, and Persian is laid out from
// right to left.
void StoriesPageTest::screens()
{
    QFETCH(QString, lang);
    applyUiLanguageCode(lang);
    qvtest::installStoryRoutes(m_api->server);
    {
        ListWindow w;
        w.window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        QTRY_COMPARE(storiesCards(w.page).size(), 3);
        qvtest::saveScreenshot(&w.window, QStringLiteral("stories_list"), lang, QSize(560, 900));
    }
    ApiClient::instance().setToken(std::nullopt);
    LocalDb::instance().setMeta(QStringLiteral("guest_story_day"), ContentRepository::instance().practiceDay());
    LocalDb::instance().setMeta(QStringLiteral("guest_story_used"), QStringLiteral("3"));
    ListWindow w;
    w.window.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    QTRY_VERIFY(w.page->state()->outOfQuota());
    QTRY_COMPARE(storiesCards(w.page).size(), 3);
    qvtest::saveScreenshot(&w.window, QStringLiteral("stories_list_quota_used"), lang, QSize(560, 900));
}

QV_TEST(StoriesPageTest)
#include "stories_page_test.moc"
