// A signed-in learner on a real X display against the fake server: the pet home from the home
// tab's tile, a food dragged onto the pet, a wash, the ball in the garden, the needs sheet and
// one of its tips; then the server goes away, the learner feeds again (the pet reacts, one entry
// waits in the queue), and once the server is back the next action sends the queue first. Run by
// CTest on a virtual display (pet_home_walk); skipped elsewhere.
// Screens: build/screens/pet_home_walk_NN_<step>_en.png.
#include "pet_fixture.h"
#include "pet_walk_steps.h"
#include "pet_screens/pet_home_controls.h"
#include "pet_screens/pet_home_state.h"
#include "pet_screens/pet_screens_pages.h"
#include "shell/feature_menu.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/overlays.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>

using namespace pettest;

namespace {

QJsonObject walkPet(double food, double clean)
{
    QJsonObject needs = PetState::defaults().needs();
    needs.insert("food", food);
    needs.insert("clean", clean);
    return petWith({ { "name", "Quori" }, { "asleep", false }, { "needs", needs },
        { "food", QJsonObject { { "want", "tea" }, { "options", QJsonArray { "tea", "pie" } } } } });
}

// What a drop of a dragged button's data on the scene delivers.
void dropOn(QWidget *scene, const QString &data)
{
    QMimeData mime;
    mime.setText(data);
    const QPoint at = scene->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &drop);
}

} // namespace

class PetHomeWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerCaresOnlineThenOffline();
};

void PetHomeWalkTest::learnerCaresOnlineThenOffline()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest pet_home_walk)");
    Fixture f;
    QVERIFY(f.started);
    setUiLanguageCode("en");
    AppState::instance().setUserAndNotify(userRecord(7));
    installFeatureMenuBarBuilder();
    // The dark home holds the feature tiles.
    setThemeBrightness(ThemeBrightness::dark);
    f.server.on("pet_state", Reply::ok(walkPet(40, 50)));
    QJsonObject fed = walkPet(70, 50);
    fed.insert("right", true);
    f.server.on("pet_feed", Reply::ok(fed));
    f.server.on("pet_wash", Reply::ok(walkPet(70, 100)));
    f.server.on("pet_note", Reply::ok(walkPet(70, 100)));
    qvtest::WalkWindow w("pet_home_walk", QSize(1280, 860));
    QVERIFY(w.exposed);

    // The home tab's tile opens the pet home.
    PetHomePage *page = nullptr;
    openPetHomeFromTile(w, page);
    QVERIFY(page);
    PetHomePageState *state = page->state();
    qvtest::settleEventsAndLayouts();
    w.snap("opened");

    // A food dragged onto the pet.
    QTRY_VERIFY(page->findChild<PetEmojiButton *>("petAction_feed_tea"));
    dropOn(page->sceneArea(), page->findChild<PetEmojiButton *>("petAction_feed_tea")->dragData().value());
    QTRY_COMPARE(f.server.count("pet_feed"), 1);
    QTRY_VERIFY(!state->busy());
    QCOMPARE(state->reaction().clip, QStringLiteral("chew"));
    w.snap("fed");

    // The soap.
    qvtest::reachAndTapNamed(page, "petAction_wash");
    QTRY_COMPARE(f.server.count("pet_wash"), 1);
    QTRY_VERIFY(!state->busy());
    w.snap("washed");

    // The garden and the ball.
    qvtest::reachAndTapNamed(page, "petRoom_garden");
    QTRY_COMPARE(state->room(), QStringLiteral("garden"));
    // Its furniture stands across the whole scene at once, with no resize of the window.
    QCOMPARE(page->findChild<QWidget *>("petRoomLayer")->size(), page->sceneArea()->size());
    qvtest::reachAndTapNamed(page, "petAction_ball");
    QTRY_COMPARE(state->ballThrows(), 1);
    w.snap("ball");

    // The needs sheet and a tip: a tired pet's tip puts it to bed.
    f.server.on("pet_sleep", Reply::ok([] {
        QJsonObject p = walkPet(70, 100);
        p.insert("asleep", true);
        return p;
    }()));
    qvtest::reachAndTapNamed(page, "petNeedsMore");
    ModalOverlay *sheet = nullptr;
    QTRY_VERIFY(!ModalOverlay::openOn(&w.window).isEmpty() && (sheet = ModalOverlay::openOn(&w.window).first()));
    w.snap("needs_sheet");
    QPushButton *tip = nullptr;
    for (QPushButton *b : sheet->findChildren<QPushButton *>())
        if (b->objectName().startsWith("petTipDo_") && !tip)
            tip = b;
    if (tip) {
        const QString action = tip->objectName().mid(9);
        QPointer<ModalOverlay> needsSheet = sheet;
        qvtest::clickInView(tip);
        // The needs sheet goes before the tip's action runs.
        QTRY_VERIFY(!needsSheet || needsSheet->isFinished());
        w.snap("tip_" + action);
        if (action == "sleep" || action == "wake")
            QTRY_COMPARE(f.server.count("pet_sleep"), 1);
        // The lesson and the games open their own sheet over the page.
        if (action == "lesson" || action == "games")
            QTRY_COMPARE(ModalOverlay::openOn(&w.window).size(), 1);
        for (ModalOverlay *o : ModalOverlay::openOn(&w.window))
            o->finish();
    } else {
        sheet->finish();
    }
    qvtest::settleEventsAndLayouts();

    // Offline: the feed still shows, one entry waits.
    f.server.on("pet_state", Reply::drop());
    f.server.on("pet_feed", Reply::drop());
    if (state->isPetAsleep()) {
        f.server.on("pet_sleep", Reply::ok(walkPet(40, 100)));
        qvtest::awaitTask(state->toggleSleep());
    }
    state->setRoom("kitchen");
    const int mealsBefore = f.server.count("pet_feed");
    qvtest::awaitTask(state->feed("pie"));
    QVERIFY(f.server.count("pet_feed") > mealsBefore);
    QCOMPARE(f.queuedActions(7), QStringList { "feed" });
    QVERIFY(!state->reaction().clip.isEmpty());
    w.snap("offline_feed");

    // Back online: the queued feed goes out before the wash.
    f.server.on("pet_feed", Reply::ok(walkPet(80, 100)));
    f.server.on("pet_wash", Reply::fail("clean", 400, "pet_clean_already"));
    f.server.clearLog();
    state->setRoom("bath");
    qvtest::awaitTask(state->wash());
    // The shell's other screens (the chat tab's ticket list) may ask in between.
    const QStringList petSent = f.sent().filter(QRegularExpression(QStringLiteral("^pet_")));
    QCOMPARE(petSent.mid(0, 2), (QStringList { "pet_feed", "pet_wash" }));
    QVERIFY(f.queuedActions(7).isEmpty());
    w.snap("online_again");
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(PetHomeWalkTest)
#include "pet_home_walk_test.moc"
