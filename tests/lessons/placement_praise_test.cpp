/*
 * Checks the pet beside the placement questions: a signed-in learner is encouraged from the second
 * question on, and a guest sees no pet at all. Both tests script the server, reach the first
 * question through startRun() and move on with answerAndWaitFor(). The questions carry no correct
 * index, so the pet's reaction cannot depend on whether an answer was right.
 */
#include "lessons/placement/placement_page.h"
#include "lessons/placement/placement_page_state.h"
#include "pet_screens/pet_screens_pages.h"
#include "quiz/result_fixture.h"
#include "state/app_state.h"
#include "state/outbox.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/speech/pet_praise_bubble.h"

#include <QJsonArray>

using namespace resulttest;
using Reply = qvtest::FakeApiServer::Reply;

namespace {

// Three questions leave one open after two answers, so the run is not yet submitted while the pet
// is being checked.
QJsonObject threeQuestions()
{
    QJsonArray list;
    for (int id = 201; id <= 203; ++id)
        list << QJsonObject { { "id", id }, { "level", "A1" }, { "q_type", "choice" },
            { "prompt_de", QStringLiteral("Frage %1").arg(id) }, { "prompt_en", QStringLiteral("Question %1").arg(id) },
            { "options", QJsonArray { "a", "b", "c", "d" } } };
    return QJsonObject { { "questions", list } };
}

struct PlacementPraiseFixture : ResultFixture {
    PlacementPraiseFixture() { Outbox::resetInstance(); }
    ~PlacementPraiseFixture() { Outbox::resetInstance(); }
    OptionTile *option(int i) const
    {
        return page ? qvtest::shown<OptionTile>(page, QStringLiteral("placementOption_%1").arg(i)) : nullptr;
    }
    // Pass false when the page has already been pushed, as in the guest test, where the guest
    // question must be answered before the intro appears.
    bool startRun(bool push = true)
    {
        if (push) {
            page = new PlacementPage;
            stack.push(page);
        }
        AppButton *start = nullptr;
        if (!QTest::qWaitFor([&] { return (start = page->findChild<AppButton *>(QStringLiteral("placementStart"))); }))
            return false;
        start->click();
        return QTest::qWaitFor([&] { return bool(option(0)); });
    }
    // Taps option 1 each time. index is the position expected after the tap, so the caller looks
    // at the new question and not at the old one.
    bool answerAndWaitFor(int index)
    {
        OptionTile *tile = nullptr;
        return QTest::qWaitFor([&] { return (tile = option(1)); }) && tile->tap()
            && QTest::qWaitFor([&] { return page->state()->currentIndex() == index; });
    }
    QPointer<PlacementPage> page;
};

} // namespace

class PlacementPraiseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encouragesFromTheSecondQuestion();
    void noPetForAGuest();
};

void PlacementPraiseTest::encouragesFromTheSecondQuestion()
{
    PlacementPraiseFixture f;
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(
        QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" }, { "placement_taken", false } });
    f.server.on("placement", Reply::ok(threeQuestions()));
    f.server.on("pet_state", Reply::ok(QJsonObject { { "stage", 2 } }));
    QVERIFY(f.startRun());
    auto *bubble = f.page->findChild<PetPraiseBubble *>();
    auto *buddy = f.page->findChild<PetAnswerBuddy *>();
    QVERIFY(bubble);
    QVERIFY(buddy);
    QVERIFY(bubble->isNeutral());
    // The first question has no line.
    QVERIFY(!bubble->phrase());
    QCOMPARE(buddy->state()->trigger().counter, 0);
    // The pointers fetched before the loop stay in use, which is valid only because the page keeps
    // its widgets from question to question. Counter and streak both follow the index: 1 and 1,
    // then 2 and 2.
    for (int index = 1; index <= 2; ++index) {
        QVERIFY(f.answerAndWaitFor(index));
        // The same elements live through the run.
        QCOMPARE(f.page->findChild<PetPraiseBubble *>(), bubble);
        QCOMPARE(bubble->shownList(), std::optional<WordToastList>(WordToastList::encourage));
        QVERIFY(bubble->isPositive());
        // Every new question counts as a right answer for the pet.
        QCOMPARE(buddy->state()->trigger().counter, index);
        QCOMPARE(buddy->state()->rightStreak(), index);
    }
    QCOMPARE(buddy->state()->mood(), QStringLiteral("happy"));
    // The pet asked for after the first frame has come.
    QTRY_COMPARE(buddy->look().stage, 2);
}

void PlacementPraiseTest::noPetForAGuest()
{
    PlacementPraiseFixture f;
    f.server.on("placement", Reply::ok(threeQuestions()));
    // Pushed by hand, since the guest button has to be clicked between opening the page and
    // starting the run.
    f.page = new PlacementPage;
    f.stack.push(f.page);
    AppButton *guest = nullptr;
    QVERIFY(
        QTest::qWaitFor([&] { return (guest = f.stack.window()->findChild<AppButton *>(QStringLiteral("guest"))); }));
    guest->click();
    QVERIFY(f.startRun(false));
    QVERIFY(f.answerAndWaitFor(1));
    // Checked on the second question, where a signed-in learner would already have an encouraging
    // line.
    QVERIFY(!f.page->findChild<PetPraiseBubble *>());
    QVERIFY(!f.page->findChild<PetAnswerBuddy *>());
}

QV_TEST(PlacementPraiseTest)
#include "placement_praise_test.moc"
