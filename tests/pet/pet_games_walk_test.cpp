// A signed-in Persian learner on a real X display against the fake server's pet: from the pet
// home the pet's question bubble opens a lesson of five questions (hint and translation opened,
// one wrong answer, a crown won), its end with the score and the review; then the garden's catch
// game for five turns to its end; then the wardrobe, where the learner gives the pet a Persian
// name and a crown, and the pet home shows both. Each step is checked against what the server
// received. Run by CTest on a virtual display (pet_games_walk); skipped elsewhere.
// Screens: build/screens/pet_games_walk_NN_<step>_fa.png.
#include "pet_fixture.h"
#include "pet_walk_steps.h"
#include "pet_screens/pet_catch_game.h"
#include "pet_screens/pet_catch_state.h"
#include "pet_screens/pet_home_state.h"
#include "pet_screens/pet_lesson_page.h"
#include "pet_screens/pet_lesson_page_state.h"
#include "pet_screens/pet_lesson_review.h"
#include "pet_screens/pet_screens_pages.h"
#include "pet_screens/pet_wardrobe_page.h"
#include "shell/feature_menu.h"
#include "support/fixtures/pet_routes.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/theme/palette.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace pettest;

// Named, so that its helpers meet no namesake of another test file built in the same unit.
namespace petgameswalk {

const QString kNewName = QStringLiteral("پیشی");

// A grown pet that asks for a question, two answers short of its unit's second crown, with two
// hats in its wardrobe.
QJsonObject walkPet()
{
    QJsonObject wants = PetState::defaults().map().value("wants").toObject();
    wants.insert("code", "hello");
    wants.insert("question", true);
    QJsonObject unlock = PetState::defaults().map().value("unlock").toObject();
    unlock.insert("hat", QJsonObject { { "party", 1 }, { "crown", 2 } });
    return QJsonObject { { "name", "Quori" }, { "stage", 3 }, { "age_days", 12 }, { "wants", wants },
        { "unlock", unlock },
        { "lesson",
            QJsonObject { { "title", QJsonObject { { "fa", "خانه" }, { "en", "Home" }, { "de", "Zuhause" } } },
                { "crowns", 1 }, { "in_crown", 2 }, { "crown_size", 5 } } } };
}

// The answers the server received whose token starts so, in order of arrival.
QList<QJsonObject> answersSent(const qvtest::FakeApiServer &server, const QString &tokenStart)
{
    QList<QJsonObject> out;
    for (const auto &r : server.requests("pet_answer"))
        if (r.json().value("token").toString().startsWith(tokenStart))
            out << r.json();
    return out;
}

// The sheet page of that type open over the window, once it is shown; null if none came.
template <typename T> T *openSheet(QWidget *window)
{
    T *page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = qvtest::shown<T>(window)) != nullptr; }, 10000))
        return nullptr;
    qvtest::settleEventsAndLayouts();
    return page;
}

// The neutral option tiles of the lesson's question, in order.
QList<TapCard *> lessonTiles(PetLessonPage *lesson)
{
    QList<TapCard *> out;
    if (QWidget *q = qvtest::shown<QWidget>(lesson, QStringLiteral("lessonQuestion")))
        for (TapCard *t : q->findChildren<TapCard *>(QStringLiteral("option")))
            if (t->isVisible())
                out << t;
    return out;
}

// Types text as a Persian keyboard sends it: one key per character, carrying the character.
void typeText(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

QString labelText(QWidget *root, const QString &name)
{
    QLabel *l = qvtest::shown<QLabel>(root, name);
    return l ? l->text() : QString();
}

} // namespace petgameswalk

using namespace petgameswalk;

class PetGamesWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lessonCatchAndWardrobe();
};

void PetGamesWalkTest::lessonCatchAndWardrobe()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest pet_games_walk)");
    Fixture f;
    QVERIFY(f.started);
    setUiLanguageCode("fa");
    installKitToastPresenter();
    AppState::instance().setUserAndNotify(userRecord(7));
    installFeatureMenuBarBuilder();
    // The dark home holds the feature tiles.
    setThemeBrightness(ThemeBrightness::dark);
    qvtest::PetRoutes routes(walkPet());
    routes.install(f.server);
    qvtest::WalkWindow w("pet_games_walk", QSize(1280, 860), "fa");
    QVERIFY(w.exposed);
    w.window.setLayoutDirection(Qt::RightToLeft);

    // The home tab's tile opens the pet home.
    PetHomePage *home = nullptr;
    openPetHomeFromTile(w, home);
    QVERIFY(home);
    PetHomePageState *homeState = home->state();
    QTRY_VERIFY(homeState->bubbleView().actionable);
    qvtest::settleEventsAndLayouts();
    w.snap("home");

    // The pet's question bubble opens the lesson.
    qvtest::reachAndTapNamed(home, "petBubble");
    PetLessonPage *lesson = openSheet<PetLessonPage>(&w.window);
    QVERIFY(lesson);
    PetLessonPageState *ls = lesson->state();
    // Right, right, wrong, right (the unit's second crown), right.
    const QList<int> picks { 0, 0, 1, 0, 0 };
    for (int turn = 0; turn < picks.size(); ++turn) {
        QTRY_VERIFY_WITH_TIMEOUT(ls->phase() == PetLessonPageState::Phase::ready && !ls->answering(), 10000);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(labelText(lesson, "lessonOf"), petLessonText("pet_lesson_of", { { "n", turn + 1 }, { "total", 5 } }));
        if (turn == 0) {
            qvtest::reachAndTapNamed(lesson, "showTranslation");
            QTRY_VERIFY(qvtest::shown<QWidget>(lesson, "lessonTranslation"));
            qvtest::reachAndTapNamed(lesson, "showHint");
            QTRY_VERIFY(qvtest::shown<QWidget>(lesson, "lessonHint"));
            qvtest::settleEventsAndLayouts();
            w.snap("lesson_hint_translation");
        }
        QList<TapCard *> tiles;
        QTRY_VERIFY((tiles = lessonTiles(lesson)).size() == 3);
        qvtest::clickInView(tiles.at(picks.at(turn)));
        QTRY_VERIFY_WITH_TIMEOUT(ls->answered() == turn + 1 && !ls->answering(), 10000);
        qvtest::settleEventsAndLayouts();
        QVERIFY(qvtest::shown<QWidget>(lesson, picks.at(turn) == 0 ? "verdictRight" : "verdictWrong"));
        if (turn == 2)
            w.snap("lesson_wrong");
        if (turn == 3) {
            QVERIFY(qvtest::shown<QWidget>(lesson, "crownNews"));
            w.snap("lesson_crown");
        }
        const bool last = turn == picks.size() - 1;
        AppButton *next = qvtest::shown<AppButton>(lesson, "lessonNext");
        QVERIFY(next);
        QCOMPARE(next->text(), textFor(last ? "pet_lesson_done" : "pet_q_next"));
        qvtest::reachAndTapNamed(lesson, "lessonNext");
    }
    QTRY_VERIFY(ls->done());
    qvtest::settleEventsAndLayouts();
    QVERIFY(qvtest::shown<QWidget>(lesson, "lessonDone"));
    QCOMPARE(labelText(lesson, "lessonScore"),
        petLessonText("pet_lesson_score", { { "right", 4 }, { "total", 5 } }));
    QTRY_VERIFY(qvtest::shown<PetLessonReview>(lesson));
    w.snap("lesson_done");
    // The server graded five lesson answers, the learner's choices in order.
    const QList<QJsonObject> lessonAnswers = answersSent(f.server, "pet-lesson");
    QCOMPARE(lessonAnswers.size(), 5);
    for (int i = 0; i < lessonAnswers.size(); ++i) {
        QCOMPARE(lessonAnswers.at(i).value("choice").toInt(), picks.at(i));
        QCOMPARE(lessonAnswers.at(i).value("lang").toString(), QStringLiteral("fa"));
    }
    QCOMPARE(routes.pet().value("lesson").toObject().value("crowns").toInt(), 2);
    QPointer<PetLessonPage> lessonGone = lesson;
    qvtest::reachAndTapNamed(lesson, "lessonClose");
    QTRY_VERIFY(!lessonGone || !lessonGone->isVisible());
    QTRY_VERIFY(ModalOverlay::openOn(&w.window).isEmpty());
    qvtest::settleEventsAndLayouts();

    // The garden's catch game: right, right, right, wrong, right.
    qvtest::reachAndTapNamed(home, "petRoom_garden");
    QTRY_COMPARE(homeState->room(), QStringLiteral("garden"));
    qvtest::reachAndTapNamed(home, "petAction_catch");
    PetCatchGame *game = openSheet<PetCatchGame>(&w.window);
    QVERIFY(game);
    PetCatchGameState *cs = game->state();
    // Every answer is on screen in the sheet, the second row too.
    QTRY_COMPARE(game->tiles().size(), 4);
    // Once the sheet has come up (it slides in).
    QTRY_VERIFY([&] {
        const QList<PetCatchTile *> tiles = game->tiles();
        return std::all_of(tiles.begin(), tiles.end(),
            [](PetCatchTile *tile) { return tile->visibleRegion().boundingRect() == tile->rect(); });
    }());
    const QList<int> catches { 0, 0, 0, 1, 0 };
    for (int turn = 0; turn < catches.size(); ++turn) {
        QTRY_VERIFY_WITH_TIMEOUT(cs->takesTaps() && cs->answered() == turn, 10000);
        qvtest::settleEventsAndLayouts();
        QCOMPARE(labelText(game, "petCatchWord"), QStringLiteral("der Apfel"));
        qvtest::reachAndTapNamed(game, QStringLiteral("petCatchOption%1").arg(catches.at(turn)));
        QTRY_VERIFY_WITH_TIMEOUT(cs->answered() == turn + 1, 10000);
        if (turn == 3) {
            qvtest::settleEventsAndLayouts();
            w.snap("catch_miss");
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(cs->phase() == PetCatchGameState::Phase::end, 10000);
    qvtest::settleEventsAndLayouts();
    QVERIFY(labelText(game, "petCatchScore").contains(localizeDigits(4) + QStringLiteral(" / ") + localizeDigits(5)));
    QCOMPARE(cs->reaction().clip, QStringLiteral("cheer"));
    w.snap("catch_end");
    const QList<QJsonObject> catchAnswers = answersSent(f.server, "pet-q");
    QCOMPARE(catchAnswers.size(), 5);
    for (int i = 0; i < catchAnswers.size(); ++i)
        QCOMPARE(catchAnswers.at(i).value("choice").toInt(), catches.at(i));
    QPointer<PetCatchGame> gameGone = game;
    qvtest::reachAndTapNamed(game, "close");
    QTRY_VERIFY(!gameGone || !gameGone->isVisible());
    QTRY_VERIFY(ModalOverlay::openOn(&w.window).isEmpty());
    qvtest::settleEventsAndLayouts();

    // The wardrobe: a Persian name and the crown.
    qvtest::reachAndTapNamed(home, "petWardrobeButton");
    PetWardrobePage *wardrobe = openSheet<PetWardrobePage>(&w.window);
    QVERIFY(wardrobe);
    auto *nameField = qvtest::shown<QLineEdit>(wardrobe, "petNameField");
    QVERIFY(nameField);
    nameField->setFocus();
    nameField->selectAll();
    typeText(nameField, kNewName);
    qvtest::reachAndTapNamed(wardrobe, "petChoice_hat_crown");
    QTRY_VERIFY(wardrobe->state()->canSave());
    qvtest::settleEventsAndLayouts();
    w.snap("wardrobe");
    QPointer<PetWardrobePage> wardrobeGone = wardrobe;
    qvtest::reachAndTapNamed(wardrobe, "petSave");
    QTRY_COMPARE(f.server.count("pet_customize"), 1);
    // Only what changed.
    const QJsonObject customized = f.server.requests("pet_customize").first().json();
    QCOMPARE(customized.keys(), (QStringList { "hat", "name" }));
    QCOMPARE(customized.value("name").toString(), kNewName);
    QCOMPARE(customized.value("hat").toString(), QStringLiteral("crown"));
    QTRY_VERIFY(!wardrobeGone || !wardrobeGone->isVisible());
    QTRY_VERIFY(ModalOverlay::openOn(&w.window).isEmpty());

    // The pet home wears the new look.
    QTRY_COMPARE(labelText(home, "petName"), kNewName);
    auto *avatar = home->findChild<PetAvatar *>("petHomeAvatar");
    QVERIFY(avatar);
    QTRY_COMPARE(avatar->look().hat, std::optional<QString>(QStringLiteral("crown")));
    qvtest::settleEventsAndLayouts();
    w.snap("home_new_look");
    setThemeBrightness(ThemeBrightness::light);
    setUiLanguageCode("en");
}

QV_TEST(PetGamesWalkTest)
#include "pet_games_walk_test.moc"
