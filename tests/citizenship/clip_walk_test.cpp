// A signed-in learner on a real X display with the main shell: the feature menu's listening item
// opens the level clips in dictation mode; the clip plays at 0.75×, the sentence is typed, the
// clip marked learned, and the done card shows the server's points. Run by CTest on a virtual
// display (clip_walk); skipped elsewhere.
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "ui/learning/clip_player/clip_player_card.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "citizenship/level_clips_page.h"
#include "clip_fixture.h"
#include "shell/app_theme.h"
#include "shell/feature_menu.h"
#include "shell/main_shell.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/walk_window.h"
#include "ui/kit/elements.h"
#include "ui/kit/navigator.h"

#include <QGuiApplication>
#include <QPlainTextEdit>

using cliptest::Reply;

// Walks one clip from the menu to the done card through real widgets, with a fake server and a
// fake platform behind them. The singletons, the signed-in user and the server's replies are
// prepared before the window opens, because the shell may ask for data as soon as it is shown.
// After that each step waits for its widget to appear or change before the next one acts on it,
// and the end is checked both on screen and in the request the server received.
class ClipWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerWritesDownALevelClip();
};

void ClipWalkTest::learnerWritesDownALevelClip()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest clip_walk)");
    synctest::ServerDb api;
    QVERIFY(api.started);
    qvtest::FakePlatform platform;
    // The singletons outlive a test, so they start afresh before the language, the token and the
    // user are set on them.
    AppState::resetInstance();
    Outbox::resetInstance();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    // A token and a user are enough to count as signed in; no login request is made.
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject{{"id", 7}, {"level", "A1"}, {"learn_lang", "de"}});
    AppState::instance().setCurrentLevel(QStringLiteral("A1"));
    // Answers whatever else the shell asks for with an empty list, so only the two replies below
    // matter to the walk.
    api.server.setDefault(Reply::ok(QJsonArray{}));
    // The set has a single clip, so one verdict ends it and leads straight to the done card.
    api.server.on("questions",
        Reply::ok(QJsonObject{{"session_id", "W1"},
            {"questions", QJsonArray{QJsonValue(cliptest::clip(301, QStringLiteral("Ich bin müde.")))}}}));
    api.server.on("solo_submit", Reply::ok(QJsonObject{{"points", 9}, {"streak", 3}}));

    qvtest::WalkWindow walk(QStringLiteral("clip_walk"), QSize(1000, 900));
    QVERIFY(walk.exposed);
    QWidget &window = walk.window;
    Navigator *navigator = walk.navigator;

    // The item is found by its title key and not by its position, so moving entries in the menu
    // does not break the walk.
    std::optional<FeatureMenuItem> listening;
    for (const FeatureMenuGroup &group : FeatureMenu::groups())
        for (const FeatureMenuItem &item : group.items)
            if (item.titleKey == QLatin1String("home_spot_listening_title"))
                listening = item;
    QVERIFY(listening);
    openMenuItem(nullptr, navigator->home(), *listening);
    ListeningClipsPage *page = nullptr;
    // The inner parentheses hold an assignment: each retry looks for the page again and stores
    // what it finds, and the loop ends once the pointer is not null.
    QTRY_VERIFY((page = qvtest::shown<ListeningClipsPage>(&window)));
    DictationExercise *exercise = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((exercise = qvtest::shown<DictationExercise>(page)), 5000);
    // The page was given no level by the test; it must take A1 from the user's current level.
    QCOMPARE(api.server.requests("questions").first().queryValue("level"), QStringLiteral("A1"));

    ClipPlayerCard *card = exercise->playerCard();
    QTRY_VERIFY(card->state()->videoReady());
    // The second chip is the 0.75× one, as the rate check below confirms.
    qvtest::tap(card->speedChips().at(1));
    QTRY_VERIFY(card->speedChips().at(1)->isSelected());
    qvtest::tap(card->mediaArea());
    bool atSpeed = false;
    QTRY_VERIFY(!platform.videoCalls().isEmpty() && platform.videoCalls().last().method == QLatin1String("play"));
    // Looks through all the calls, because the rate only has to have been set at some point and
    // not right before "play".
    for (const auto &c : platform.videoCalls())
        atSpeed = atSpeed || (c.method == QLatin1String("setRate") && c.args.value("rate").toDouble() == 0.75);
    QVERIFY(atSpeed);
    walk.snap(QStringLiteral("playing"));

    exercise->answerBox()->setFocus();
    // QTest types only ASCII, so the word with the umlaut is inserted as text. The missing capital
    // and full stop cost nothing in the comparison.
    QTest::keyClicks(exercise->answerBox(), QStringLiteral("ich bin "));
    exercise->answerBox()->insertPlainText(QStringLiteral("müde"));
    QTRY_VERIFY(exercise->buttons()->learnedButton()->isEnabled());
    walk.snap(QStringLiteral("typed"));
    qvtest::tap(exercise->buttons()->learnedButton());

    StatPill *points = nullptr;
    // Waits for the pill and its text together, as the pill may be there before the server's 9
    // points are.
    QTRY_VERIFY_WITH_TIMEOUT((points = page->findChild<StatPill *>(QStringLiteral("pointsPill"))) && points->text().startsWith(QStringLiteral("+9")), 5000);
    QVERIFY(page->findChild<StatPill *>(QStringLiteral("streakPill")));
    const QJsonObject body = api.server.requests("solo_submit").first().json();
    QCOMPARE(body.value("category_id").toInt(), 10);
    // A clip marked as learned is reported as choice 0.
    QCOMPARE(body.value("answers").toArray().first().toObject().value("chosen").toInt(), 0);
    walk.snap(QStringLiteral("done"));
}

QV_TEST(ClipWalkTest)
#include "clip_walk_test.moc"
