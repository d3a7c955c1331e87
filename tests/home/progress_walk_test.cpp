// A signed-in learner's walk on a real display: the progress report, the readiness page and its
// shared result, the focus page and a practice round on a weak topic of the German starter pack,
// the activity history, and a new avatar and frame.
#include "account/customize_profile_page.h"
#include "db/pack_import.h"
#include "home/activity_history_page.h"
#include "home/exam_readiness_page.h"
#include "home/focus_page.h"
#include "home/progress_page.h"
#include "home_fixture.h"
#include "ui/learning/course_home/customize_item_tile.h"
#include "quiz/quiz_pages.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/press_controls.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace hometest;

// Drives one signed-in session through real pages, with a fake server answering their requests and
// a fake platform recording what is shared. A starter pack is imported first, because the id of
// its largest topic is needed to build the progress reply that the later pages work from. The walk
// then stacks pages on the fixture's navigator, taps widgets found by object name, and waits for
// each page or its data before going on. The steps depend on one another: the pops have to lead
// back to the same report page, and the avatar saved near the end has to show on the history page
// below.
class ProgressWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk();
};

void ProgressWalkTest::walk()
{
    HomeFixture f;
    // Records share calls; the readiness step reads them back through shared().
    qvtest::FakePlatform platform;
    // Installs the framed avatar for the whole process, not just this window. The last check looks
    // for a FramedAvatar inside a UserAvatar, and the final line of the walk clears the factory
    // again.
    installFramedAvatar();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    int shot = 0;
    // Runs the event loop three times so that pending layout and paint work lands before the
    // picture is taken. The counter goes up before it is formatted and is padded to two digits, so
    // the first call yields progress_walk_01_progress and the files sort in walk order.
    const auto snap = [&](const QString &step) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        qvtest::saveScreenshot(&f.window, QStringLiteral("progress_walk_%1_%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(step),
            QStringLiteral("en"), f.window.size());
    };

    // The German starter pack, and its biggest topic as the learner's weakest.
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    // The import returns an error text on failure and nothing on success, so an empty optional is
    // the good case and its text becomes the failure message.
    const auto failed = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
    // Picks the category with the most questions not marked extra. Asking the database keeps the
    // walk independent of the ids the import hands out.
    const auto top = LocalDb::instance().select(QStringLiteral(
        "SELECT category_id AS id, COUNT(*) AS n FROM questions WHERE extra = 0 GROUP BY category_id ORDER BY n DESC LIMIT 1"));
    QVERIFY(!top.isEmpty());
    const qint64 weakId = top.first().value("id").toLongLong();
    const auto category = ContentRepository::instance().categoryById(weakId);
    QVERIFY(category.has_value());

    // Starts with fox and gold so that the later choice of owl and galaxy is a real change.
    f.signIn({ { "name", "Sara" }, { "email", "sara@example.com" }, { "points", 640 }, { "wins", 3 }, { "avatar", "fox" },
        { "frame", "gold" } });
    QJsonObject progress = QJsonDocument::fromJson(R"({"level":"A1","points":640,"wins":3,"overall_rating":58,
        "rating_explainer":{"level":"A1","band_floor":0,"band_ceil":40,"rating":30,"next_level":"A2","correct_needed_for_next_level":9},
        "timeline":[{"day":"2024-05-01","points":12},{"day":"2024-05-02","points":30},{"day":"2024-05-03","points":18}],
        "level_breakdown":[{"level":"A1","attempts":40,"correct":30,"accuracy":75}],"subcategories":[]})")
                               .object();
    // Added after parsing because weakId is known only at run time. The imported topic gets 38
    // against 82 for the other, which makes it the weaker of the two.
    progress.insert("aspect_ratings", QJsonArray { QJsonObject { { "category_id", weakId }, { "name_fa", category->nameFa },
                                                       { "attempts", 14 }, { "rating", 38 } },
                                          QJsonObject { { "category_id", 99999 }, { "name_fa", "واژگان" }, { "attempts", 20 }, { "rating", 82 } } });
    f.server.on("progress", Reply::ok(progress));
    f.server.on("history", Reply::ok(QJsonDocument::fromJson(R"({"solo":[{"category_name_fa":"گرامر","level":"A1","correct":7,
        "total":10,"points":14,"created_at":"2024-05-03 18:20:11"}],"matches":[]})")
                                          .object()));
    f.server.on("sprechen_partner_my_rooms", Reply::ok(QJsonObject { { "total", 0 }, { "recent", QJsonArray() } }));
    // One handler serves both directions. A POST echoes the avatar and frame from the request
    // body, so the values checked after saving are the ones the page sent; other methods return
    // the choices, with fox and gold as current.
    f.server.on("customize", [](const qvtest::FakeApiServer::Request &r) {
        if (r.method == "POST")
            return Reply::ok(QJsonObject { { "id", 7 }, { "name", "Sara" }, { "learn_lang", "de" },
                { "avatar", r.json().value("avatar") }, { "frame", r.json().value("frame") } });
        QJsonArray avatars, frames;
        for (const char *c : { "default", "fox", "owl", "panda" })
            avatars.append(QJsonObject { { "code", c }, { "unlocked", true } });
        for (const char *c : { "default", "gold", "galaxy" })
            frames.append(QJsonObject { { "code", c } });
        return Reply::ok(QJsonObject { { "current", QJsonObject { { "avatar", "fox" }, { "frame", "gold" } } },
            { "avatars", avatars }, { "frames", frames } });
    });

    // The progress report.
    auto *report = f.open(new ProgressPage);
    QTRY_VERIFY(report->state()->progress().has_value());
    snap(QStringLiteral("progress"));

    // Readiness, shared.
    tapSettled(report->findChild<QWidget *>(QStringLiteral("readinessCard")));
    // The macro leaves the test if the page never appears, so the static_cast below runs only on a
    // type already checked. The same pattern repeats for the later pages.
    QTRY_VERIFY(qobject_cast<ExamReadinessPage *>(f.navigator->top()));
    auto *readiness = static_cast<ExamReadinessPage *>(f.navigator->top());
    QTRY_COMPARE(readiness->loader()->showing(), LoaderView::Showing::content);
    snap(QStringLiteral("readiness"));
    tapSettled(readiness->findChild<QWidget *>(QStringLiteral("readinessShare")));
    QTRY_COMPARE(platform.shared().size(), 1);
    // The shared text has to end with the register path carrying 7, the id the customize reply
    // also uses.
    QVERIFY(platform.shared().first().value("text").toString().endsWith(QStringLiteral("/register?ref=7")));
    QTRY_VERIFY(f.toasts().contains(textFor("w_readiness_shared_toast")));
    snap(QStringLiteral("readiness_shared"));

    // Focus, and a round on the weak topic.
    tapSettled(readiness->findChild<QWidget *>(QStringLiteral("recoFocus")));
    QTRY_VERIFY(qobject_cast<FocusPage *>(f.navigator->top()));
    auto *focus = static_cast<FocusPage *>(f.navigator->top());
    QTRY_VERIFY(focus->state()->data().has_value());
    snap(QStringLiteral("focus"));
    tapSettled(focus->findChild<QWidget *>(QStringLiteral("weakCategory")));
    QTRY_VERIFY(qobject_cast<QuizPage *>(f.navigator->top()));
    // Read from the focus page, which is still on the stack under the quiz. It shows that the tap
    // started practice on the imported topic and not on the 99999 entry.
    QCOMPARE(focus->state()->lastPractice()->categoryId, weakId);
    QCOMPARE(focus->state()->lastPractice()->level, QStringLiteral("A1"));
    snap(QStringLiteral("practice"));
    f.navigator->pop();
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QTRY_COMPARE(f.navigator->top(), static_cast<QWidget *>(focus));
    // The stack is report, readiness, focus at this point, so two pops bring the report back to
    // the top.
    f.navigator->pop();
    f.navigator->pop();

    // The history, then a new avatar and frame.
    QTRY_COMPARE(f.navigator->top(), static_cast<QWidget *>(report));
    tapSettled(report->findChild<QWidget *>(QStringLiteral("historyAll")));
    QTRY_VERIFY(qobject_cast<ActivityHistoryPage *>(f.navigator->top()));
    auto *history = static_cast<ActivityHistoryPage *>(f.navigator->top());
    QTRY_VERIFY(history->state()->partnerRooms().has_value());
    snap(QStringLiteral("history"));
    tapSettled(history->findChild<QWidget *>(QStringLiteral("customizeButton")));
    QTRY_VERIFY(qobject_cast<CustomizeProfilePage *>(f.navigator->top()));
    auto *customize = static_cast<CustomizeProfilePage *>(f.navigator->top());
    QTRY_VERIFY(customize->state()->answer().has_value());
    // The object names join a prefix to the code from the server reply, so avatar_owl exists only
    // if that reply listed owl.
    tapSettled(customize->findChild<QWidget *>(QStringLiteral("avatar_owl")));
    tapSettled(customize->findChild<QWidget *>(QStringLiteral("frame_galaxy")));
    snap(QStringLiteral("customize"));
    tapSettled(customize->findChild<QWidget *>(QStringLiteral("customizeSave")));
    QTRY_VERIFY(f.toasts().contains(textFor("w_customize_saved")));
    // Checks the stored user record as well as the toast, since the toast alone would not show
    // that the new choice reached the app state.
    QCOMPARE(AppState::instance().user()->map().value("avatar").toString(), QStringLiteral("owl"));
    QCOMPARE(AppState::instance().user()->map().value("frame").toString(), QStringLiteral("galaxy"));
    snap(QStringLiteral("saved"));
    f.navigator->pop();
    // The history's own card follows the new record.
    QTRY_VERIFY(history->findChild<UserAvatar *>(QStringLiteral("profileAvatar")));
    // The search goes through the avatar's descendants, so it finds a frame only where the avatar
    // was built with one inside.
    auto *framed = history->findChild<UserAvatar *>(QStringLiteral("profileAvatar"))->findChild<FramedAvatar *>();
    QVERIFY(framed);
    // The code owl must come out as the owl emoji. A fox here would mean the card still showed the
    // record from sign-in.
    QCOMPARE(framed->emoji(), QStringLiteral("🦉"));
    snap(QStringLiteral("history_after"));
    // An empty factory undoes the installation made at the start, so tests run later in this
    // process do not inherit it.
    setFramedAvatarFactory({});
}

QV_TEST(ProgressWalkTest)
#include "progress_walk_test.moc"
