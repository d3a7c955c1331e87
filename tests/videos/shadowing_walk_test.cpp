// A signed-in learner on a real X display with the main shell: a shadowing set of the level
// clips (ShadowingClipsPage, which the video library will open), one take recorded with scripted
// level readings, scored by the fake server's transcript, marked learned, and the set's points.
// Run by CTest on a virtual display (shadowing_walk); skipped elsewhere.
#include "state/outbox.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "citizenship/clip_fixture.h"
#include "citizenship/level_clips_page.h"
#include "shell/app_theme.h"
#include "shell/main_shell.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/elements.h"
#include "ui/kit/navigator.h"
#include "ui/learning/clip_player/shadowing_exercise.h"

#include <QGuiApplication>

using cliptest::Reply;

// Plays one complete take through the visible widgets and checks the result on the page and in the
// request sent. The language, the signed-in user, the consent flag and the server replies are set
// before the shell and the page exist, because those read them while they build and load. Scripted
// level readings and a canned transcript replace the microphone and the speech service. Most steps
// finish in the event loop, so the test polls for a state before it goes on.
class ShadowingWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerRepeatsALevelClip();
};

void ShadowingWalkTest::learnerRepeatsALevelClip()
{
    // The check comes before any setup, so a skipped run leaves the singletons, language and
    // layout direction untouched.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest shadowing_walk)");
    synctest::ServerDb api;
    QVERIFY(api.started);
    qvtest::FakePlatform platform;
    AppState::resetInstance();
    Outbox::resetInstance();
    applyUiLanguageCode(QStringLiteral("fa"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject{{"id", 7}, {"level", "A2"}, {"learn_lang", "de"}});
    // The flag is static and would survive an earlier take in the same process. Cleared, it makes
    // the notice appear that is confirmed below.
    ShadowingExerciseState::micConsentGiven = false;
    // Actions without a reply of their own get an empty array, so whatever else the shell asks for
    // is answered too.
    api.server.setDefault(Reply::ok(QJsonArray{}));
    api.server.on("questions",
        Reply::ok(QJsonObject{{"session_id", "SW"},
            {"questions", QJsonArray{QJsonValue(cliptest::clip(401, QStringLiteral("Wir fahren morgen nach Berlin.")))}}}));
    // The transcript differs from the script only in capitals and the final full stop, so all five
    // words match and the score is 5 / 5.
    api.server.on("shadow_transcribe", Reply::ok(QJsonObject{{"text", "wir fahren morgen nach berlin"}}));
    api.server.on("solo_submit", Reply::ok(QJsonObject{{"points", 11}, {"streak", 2}}));

    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    window.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    setNavigatorKey(navigator);
    navigator->setHome(new MainShell);
    window.resize(1000, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *page = new ShadowingClipsPage(QStringLiteral("A2"));
    navigator->push(page);
    ShadowingExercise *exercise = nullptr;
    // The assignment sits inside the condition because the exercise appears only after the
    // questions arrive; each poll searches again.
    QTRY_VERIFY_WITH_TIMEOUT((exercise = qvtest::shown<ShadowingExercise>(page)), 5000);
    qvtest::tap(exercise->recordButton());
    // The microphone notice of the first take.
    QTRY_VERIFY(!ModalOverlay::openOn(&window).isEmpty());
    ModalOverlay::openOn(&window).first()->findChild<AppButton *>(QStringLiteral("confirm"))->click();
    QTRY_VERIFY(exercise->state()->recording);
    // None of these readings is near the -52 limit of the silence rule. The last one, -30, leaves
    // the bar above the 0.3 checked next.
    for (double db : {-40.0, -22.0, -18.0, -30.0})
        platform.emitRecorderLevel(db);
    QTRY_VERIFY(exercise->state()->gotLevel && exercise->levelBar()->value() > 0.3);
    qvtest::saveScreenshot(&window, QStringLiteral("shadowing_walk_01_recording"), QStringLiteral("fa"), window.size());
    // The same button ends the take; the percent is set only after the transcript has come back.
    qvtest::tap(exercise->recordButton());
    QTRY_VERIFY_WITH_TIMEOUT(exercise->state()->percent.has_value(), 5000);
    QCOMPARE(*exercise->state()->percent, 100);
    QVERIFY(exercise->scriptCard()->isVisible());
    qvtest::saveScreenshot(&window, QStringLiteral("shadowing_walk_02_scored"), QStringLiteral("fa"), window.size());
    qvtest::tap(exercise->buttons()->learnedButton());
    StatPill *points = nullptr;
    // The pill shows the 11 points of the solo_submit reply in Persian digits, because the
    // interface language is fa.
    QTRY_VERIFY_WITH_TIMEOUT((points = page->findChild<StatPill *>(QStringLiteral("pointsPill"))) && points->text().contains(QStringLiteral("۱۱")), 5000);
    QCOMPARE(api.server.requests("solo_submit").first().json().value("category_id").toInt(), 18);
    qvtest::saveScreenshot(&window, QStringLiteral("shadowing_walk_03_done"), QStringLiteral("fa"), window.size());
    // The navigator is a child of the local window and dies with it at the end of this function,
    // so the global pointer is cleared first.
    setNavigatorKey(nullptr);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QV_TEST(ShadowingWalkTest)
#include "shadowing_walk_test.moc"
