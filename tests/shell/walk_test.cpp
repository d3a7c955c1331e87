#include "core/core_fixture.h"
#include "offline/offline_packs_page.h"
#include "state/pack_manager.h"
#include "shell/app_root.h"
#include "shell/guided_tour.h"
#include "shell/main_shell.h"
#include "shell/side_nav.h"
#include "shell/start_gate.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using qvtest::shown;
using qvtest::tap;

// A new learner's way through the first screens, as one walk over the real app root against the
// fake server, in Persian and in English, leaving a screenshot at every step.
class WalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newLearnerWalk_data();
    void newLearnerWalk();
};

namespace {
QJsonArray plainQuestionRow(qint64 id)
{
    return QJsonArray{id, 3, QJsonValue(), QStringLiteral("choice"), QStringLiteral("Frage %1").arg(id), QJsonValue(),
                      QJsonValue(), QJsonArray{"a", "b"}, QJsonValue(), QJsonValue(), 1, QJsonValue(), QJsonValue(),
                      QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), 0};
}
} // namespace

void WalkTest::newLearnerWalk_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("fa") << QStringLiteral("fa");
    QTest::newRow("en") << QStringLiteral("en");
}

void WalkTest::newLearnerWalk()
{
    QFETCH(QString, lang);
    coretest::Fixture f;
    QVERIFY(f.started);
    QJsonObject versions{{"A1", QJsonObject{{"version", "v2"}, {"count", 3}, {"vocab_count", 4}}},
                         {"A2", QJsonObject{{"version", "v1"}, {"count", 2}, {"vocab_count", 4}}}};
    QWidget *rootWindow = nullptr;
    int shot = 0;
    auto snap = [&](const QString &step) {
        qvtest::saveScreenshot(rootWindow, QStringLiteral("walk_%1_%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(step),
                               lang);
    };
    bool shotDuringDownload = false;
    f.server.setDefault(coretest::Reply::ok(QJsonArray{}));
    f.server.on(QStringLiteral("lang_levels"),
                coretest::Reply::ok(QJsonObject{{"de", QJsonArray{"A1", "A2", "B1"}}, {"zh", QJsonArray{"A1", "A2"}}}));
    f.server.on(QStringLiteral("offline_exams"), coretest::Reply::ok(QJsonObject{}));
    f.server.on(QStringLiteral("offline_clips"), coretest::Reply::ok(QJsonObject{{"levels", QJsonObject{}}}));
    f.server.on(QStringLiteral("app_version"), coretest::Reply::ok(QJsonObject{{"latest_code", 1}, {"min_code", 0}}));
    f.server.on(QStringLiteral("offline_pack"), [&](const qvtest::FakeApiServer::Request &r) {
        if (r.queryValue(QStringLiteral("meta")) == QLatin1String("1"))
            return coretest::Reply::ok(QJsonObject{{"levels", versions}});
        const QString level = r.queryValue(QStringLiteral("level"));
        if (!shotDuringDownload && rootWindow) {
            shotDuringDownload = true;
            snap(QStringLiteral("first_run_downloading"));
        }
        const QJsonArray qs = level == QLatin1String("A1")
            ? QJsonArray { plainQuestionRow(101), plainQuestionRow(102), plainQuestionRow(103) }
            : QJsonArray { plainQuestionRow(201), plainQuestionRow(202) };
        return coretest::Reply::ok(
            QJsonObject{{"categories", QJsonArray{QJsonObject{{"id", 3}, {"slug", "alltag"}, {"sort", 1}}}},
                        {"questions", qs},
                        {"vocab", QJsonArray{}},
                        {"version", versions.value(level).toObject().value("version").toString()}});
    });
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    setUiLanguage(lang);
    AppRoot root(s);
    rootWindow = &root;
    root.resize(1280, 820);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    // 1. A guest's first start asks which language to learn.
    QWidget *chooser = nullptr;
    QTRY_VERIFY((chooser = shown(&root, QStringLiteral("learnLangChooserPage"))));
    snap(QStringLiteral("chooser"));
    QWidget *german = shown(chooser, QStringLiteral("chooseLangde"));
    QVERIFY(german);
    tap(german);

    // 2. The guest lands in the shell; every tab in turn.
    MainShell *shell = nullptr;
    QTRY_VERIFY((shell = shown<MainShell>(&root)));
    QCOMPARE(s.guestLearnLang(), std::optional<LearnLang>(LearnLang::de));
    const QStringList tabs{"home", "play", "training", "flashcards", "ranking"};
    for (int i = 0; i < 5; ++i) {
        shell->state()->selectTab(i);
        QCoreApplication::processEvents();
        snap(QStringLiteral("tab_") + tabs[i]);
    }
    shell->state()->selectTab(0);

    // 3. The side navigation, opened from the menu button, with a section expanded.
    QWidget *menu = shown(shell, QStringLiteral("menuButton"));
    QVERIFY(menu);
    tap(menu);
    QTRY_VERIFY(shell->isDrawerOpen());
    QTRY_VERIFY(shell->drawer()->isVisible());
    snap(QStringLiteral("side_nav"));
    QVERIFY(shell->handleBack());
    QTRY_VERIFY(!shell->isDrawerOpen());

    // 4. The guided tour: a page step, then a tab step.
    startTour(s);
    QTRY_VERIFY(shown(&root, QStringLiteral("tourOverlay")));
    snap(QStringLiteral("tour_page_step"));
    stepTour(3);
    QTRY_COMPARE(shell->state()->currentTab(), 2);
    QCoreApplication::processEvents();
    snap(QStringLiteral("tour_tab_step"));
    closeTour();

    // 5. The offline page over the shell.
    navigatorKey()->popToFirst();
    navigatorKey()->push(new OfflinePacksPage);
    OfflinePacksPage *offline = nullptr;
    QTRY_VERIFY((offline = shown<OfflinePacksPage>(&root)));
    QTRY_VERIFY(shown(offline, QStringLiteral("odDownloadAll")));
    // Once the server's versions are in, the levels tell what they hold.
    QTRY_VERIFY([&] {
        QLabel *line = shown<QLabel>(offline, QStringLiteral("odLevelLine"));
        return line && line->text() != textFor(QStringLiteral("od_not_installed"));
    }());
    snap(QStringLiteral("offline_page"));
    navigatorKey()->popToFirst();

    // 6. Signing in on this device: the first-run content setup, its download, then the shell.
    ApiClient::instance().setToken(QStringLiteral("tok"));
    s.setUserAndNotify(QJsonObject{{"id", 7}, {"name", "Sara"}, {"learn_lang", "de"}, {"learn_lang_chosen", true},
                                   {"onboarded", true}, {"tour_seen", true}});
    OfflinePacksPage *firstRun = nullptr;
    QTRY_VERIFY((firstRun = shown<OfflinePacksPage>(&root)) && firstRun->firstRun());
    AppButton *download = nullptr;
    QTRY_VERIFY((download = shown<AppButton>(firstRun, QStringLiteral("odFirstDownload"))) && download->isEnabled());
    snap(QStringLiteral("first_run"));
    tap(download);
    QTRY_VERIFY_WITH_TIMEOUT(shown<MainShell>(&root), 10000);
    QVERIFY(shotDuringDownload);
    QVERIFY(PackManager::instance().hasAnyPack());
    snap(QStringLiteral("shell_signed_in"));
    ApiClient::instance().setToken(std::nullopt);
}

QV_TEST(WalkTest)
#include "walk_test.moc"
