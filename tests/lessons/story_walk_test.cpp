// The stories on a real X display with the main shell, against the fake server: a signed-in
// learner opens the stories from the feature menu, plays a scripted story by clicks from the pick
// to the end card and saves its phrases; a guest opens three stories and is then asked to sign
// in. Run by CTest on a virtual display (story_walk); skipped elsewhere.
#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/sync_fixture.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "lessons/stories/stories_page.h"
#include "lessons/stories/story_player_page.h"
#include "lessons/stories/story_recap_page.h"
#include "shell/app_theme.h"
#include "shell/feature_menu.h"
#include "shell/main_shell.h"
#include "support/qv_test.h"
#include "support/story_server.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/ui_language.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Only cards that are visible count, which in Qt means every ancestor is shown too; a card
// scrolled out of sight still counts. The order is that of findChildren, so an index taken by a
// caller holds only until the list is built anew.
QList<QWidget *> storyWalkCards(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>("storyCard"))
        if (w->isVisible())
            out << w;
    return out;
}

QWidget *storyWalkShown(QWidget *root, const char *name)
{
    return qvtest::shown<QWidget>(root, QString::fromLatin1(name));
}

// A click where a user would put it: the middle of the widget, after it was scrolled into view.
void storyWalkClick(QWidget *w)
{
    // The search starts at the parent and stops at the nearest scroll area, so an outer one is
    // left where it is. The events are processed before the click so that pending moves and
    // layouts are done by then. w must not be null.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(w);
            break;
        }
    QCoreApplication::processEvents();
    // mouseClick takes a point in the widget's own coordinates: a widget of 100 by 40 is hit at
    // (49, 19), wherever it sits in the window.
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, on one and the same object. Members
// that init does not set therefore carry over from the first story walk to the second.
class StoryWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void signedInLearnerPlaysAStoryAndSavesPhrases();
    void guestOpensThreeStoriesThenSignsIn();

private:
    void openShell();
    void openStories();
    void snap(const QString &step);
    // Declared before the window, so the server outlives the widgets in the implicit destructor
    // too; cleanup resets the two in the same order.
    std::unique_ptr<synctest::ServerDb> m_api;
    std::unique_ptr<QWidget> m_window;
    // This and m_list point into the window's widget tree and own nothing. Once m_window is reset
    // they dangle until openShell and openStories set them again.
    Navigator *m_navigator = nullptr;
    StoriesPage *m_list = nullptr;
    // Never set back, so the numbers run on across tests: the learner's walk takes 01 to 05 and
    // the guest's picture becomes 06.
    int m_shot = 0;
    int m_signIns = 0;
};

void StoryWalkTest::init()
{
    // Checked first, as QSKIP returns from init: on another platform no server is started and no
    // global is changed.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest story_walk)");
    AppState::resetInstance();
    m_api = std::make_unique<synctest::ServerDb>();
    QVERIFY(m_api->started);
    qvtest::installStoryRoutes(m_api->server);
    StoryPlayerState::Timing t;
    // The default timing is shared by the whole process and has to be short before a player is
    // opened. With steps of 30 ms the story runs well inside the five seconds a QTRY check waits
    // by default.
    t.fast = t.slow = std::chrono::milliseconds(30);
    t.finish = std::chrono::milliseconds(60);
    StoryPlayerState::defaultTiming() = t;
    m_signIns = 0;
    // Takes the place of the sign-in page: it counts the call and answers false without opening
    // anything. It captures this, so cleanup has to take it out again.
    setLoginPagePresenter([this](QWidget *) -> QCoro::Task<bool> {
        ++m_signIns;
        co_return false;
    });
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::dark);
    installKitToastPresenter();
}

void StoryWalkTest::cleanup()
{
    // The key goes first because the navigator dies with the window. The server is reset after the
    // window, so no widget is left that could still send it a request.
    setNavigatorKey(nullptr);
    m_window.reset();
    setLoginPagePresenter({});
    StoryPlayerState::defaultTiming() = StoryPlayerState::Timing();
    setThemeBrightness(ThemeBrightness::light);
    QGuiApplication::setPalette(QPalette());
    m_api.reset();
    AppState::resetInstance();
}

void StoryWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    // Two digits padded with zero keep the pictures in order by name, as in story_walk_01_list.
    qvtest::saveScreenshot(m_window.get(),
        QStringLiteral("story_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

void StoryWalkTest::openShell()
{
    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    m_window = std::make_unique<QWidget>();
    m_window->setPalette(theme.palette);
    m_window->setAutoFillBackground(true);
    m_window->setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(m_window.get());
    layout->addWidget(m_navigator);
    // Set before the shell is constructed, so the key already leads to this navigator for whatever
    // the shell does while it is built.
    setNavigatorKey(m_navigator);
    m_navigator->setHome(new MainShell);
    m_window->resize(900, 860);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void StoryWalkTest::openStories()
{
    // The feature menu's stories item, as its button opens it.
    std::optional<FeatureMenuItem> stories;
    // Found by its title key, so moving the item to another place or group does not matter. The
    // optional keeps a copy that outlives the loops.
    for (const FeatureMenuGroup &group : FeatureMenu::groups())
        for (const FeatureMenuItem &item : group.items)
            if (item.titleKey == QLatin1String("stories_title"))
                stories = item;
    QVERIFY(stories);
    openMenuItem(nullptr, m_navigator->home(), *stories);
    // The assignment is part of the polled condition: it runs again on every try, and m_list holds
    // the page as soon as the check passes.
    QTRY_VERIFY((m_list = qvtest::shown<StoriesPage>(m_window.get())));
    QTRY_COMPARE(storyWalkCards(m_list).size(), 3);
}

void StoryWalkTest::signedInLearnerPlaysAStoryAndSavesPhrases()
{
    // The user is set before the shell exists, so the shell is built for a signed-in learner from
    // the start.
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "name", "Sara Ahmadi" }, { "level", "A1" } });
    openShell();
    openStories();
    snap(QStringLiteral("list"));
    storyWalkClick(storyWalkCards(m_list).first());
    StoryPlayerPage *player = nullptr;
    QTRY_VERIFY((player = qvtest::shown<StoryPlayerPage>(m_window.get())));
    QTRY_VERIFY(storyWalkShown(player, "storyPickCard"));
    snap(QStringLiteral("pick"));
    storyWalkClick(storyWalkShown(player, "storyPickCard"));
    // Each choice answered with the first option shown that is not the informal one.
    int answers = 0;
    while (!storyWalkShown(player, "storyEndCard")) {
        // Either widget ends the wait, because after the last answer no further option comes, only
        // the end card.
        QTRY_VERIFY(storyWalkShown(player, "storyOption") || storyWalkShown(player, "storyEndCard"));
        if (storyWalkShown(player, "storyEndCard"))
            break;
        QWidget *pick = nullptr;
        for (QWidget *w : player->findChildren<QWidget *>("storyOption")) {
            // The widget carries only its position; what the option says is looked up in the
            // player's open options. A match is of kind best and has no reg entry, and if several
            // match, the last one in child order is kept.
            const StoryOption option = player->state()->openOptions()->at(w->property("optionPosition").toInt());
            if (w->isVisible() && option.value("kind").toString() == QLatin1String("best") && !option.contains("reg"))
                pick = w;
        }
        QVERIFY(pick);
        if (answers == 0)
            snap(QStringLiteral("choice"));
        storyWalkClick(pick);
        ++answers;
        // Waits until the answered choice is closed. Without this the next round could find the
        // same options still shown and click them a second time.
        QTRY_VERIFY(!player->state()->openOptions());
        // Ends the loop for a story that never reaches its end card: nine answers pass, the tenth
        // fails.
        QVERIFY(answers < 10);
    }
    QTRY_VERIFY(storyWalkShown(player, "storyEndCard"));
    QCOMPARE(answers, 2);
    QCOMPARE(m_api->server.last("stories").json().value("action").toString(), QStringLiteral("finish"));
    // The recap offers the two best lines; the learner saves them.
    QVERIFY(player->recap());
    QCOMPARE(player->recap()->state()->phrases().size(), 2);
    auto *save = qvtest::shown<GameButton>(player, QStringLiteral("recapSave"));
    QVERIFY(save);
    snap(QStringLiteral("end"));
    storyWalkClick(save);
    QLabel *saved = nullptr;
    QTRY_VERIFY((saved = qvtest::shown<QLabel>(player, QStringLiteral("recapSaved"))));
    QCOMPARE(m_api->server.last("stories").json().value("action").toString(), QStringLiteral("save_phrases"));
    snap(QStringLiteral("saved"));
    // Back to all stories: the list loads again.
    storyWalkClick(storyWalkShown(player, "storiesAllStories"));
    QTRY_VERIFY(!qvtest::shown<StoryPlayerPage>(m_window.get()));
    int lists = 0;
    // The count starts at zero on each try, as the lambda runs again. Only GET requests are lists:
    // one from opening the page, one from coming back to it.
    QTRY_VERIFY([&] {
        lists = 0;
        for (const auto &r : m_api->server.requests("stories"))
            lists += r.method == "GET";
        return lists == 2;
    }());
}

void StoryWalkTest::guestOpensThreeStoriesThenSignsIn()
{
    // With no token and no user set, the guest id is all that identifies this visitor.
    ApiClient::instance().setToken(std::nullopt);
    ApiClient::instance().setGuestId(QStringLiteral("guest-walk"));
    openShell();
    openStories();
    for (int opened = 0; opened < 3; ++opened) {
        QTRY_VERIFY(!m_list->state()->outOfQuota());
        storyWalkClick(storyWalkCards(m_list).at(opened));
        StoryPlayerPage *player = nullptr;
        QTRY_VERIFY((player = qvtest::shown<StoryPlayerPage>(m_window.get())));
        QTRY_VERIFY(storyWalkShown(player, "storyPickCard"));
        // Opening a story is what uses up the quota, not finishing it: the story is closed at its
        // pick card, yet the count goes 2, 1, 0.
        QTRY_COMPARE(ContentRepository::instance().guestStoriesLeft(), 2 - opened);
        storyWalkClick(storyWalkShown(player, "storyClose"));
        QTRY_VERIFY(!qvtest::shown<StoryPlayerPage>(m_window.get()));
        QTRY_VERIFY(storyWalkCards(m_list).size() == 3);
    }
    QTRY_VERIFY(m_list->state()->outOfQuota());
    QTRY_VERIFY(qvtest::shown<WordGameQuotaBadge>(m_list) && qvtest::shown<WordGameQuotaBadge>(m_list)->isOut());
    snap(QStringLiteral("guest_out_of_quota"));
    const int starts = m_api->server.count("stories");
    storyWalkClick(storyWalkCards(m_list).at(0));
    // Waited for before the two checks below, which would also pass if the click had not been
    // handled yet. No player and an unchanged request count then show that the fourth try stopped
    // at the sign-in.
    QTRY_COMPARE(m_signIns, 1);
    QVERIFY(!qvtest::shown<StoryPlayerPage>(m_window.get()));
    QCOMPARE(m_api->server.count("stories"), starts);
}

QV_TEST(StoryWalkTest)
#include "story_walk_test.moc"
