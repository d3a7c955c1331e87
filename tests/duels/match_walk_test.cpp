// A match on a real X display, driven by clicks: a signed-in learner opens the match from its
// notification link, accepts the invitation, picks a topic on the wheel, answers three questions
// (the second by letting its clock run out on the fake clock), finishes the round, sees the result
// and opens the round in the history. Run by CTest on a virtual display (match_walk); skipped
// elsewhere.
#include "match_fixture.h"
#include "support/fixtures/match_routes.h"

#include "duels/category_wheel.h"
#include "duels/match_history_page.h"
#include "shell/deep_links.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>

using namespace matchtest;

class MatchWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerPlaysARound();
};

namespace {

// Match 7 from Reza's invitation: a choice, a fill-in ("bin") and a choice of colours.
qvtest::MatchRoutes::Match walkMatch()
{
    QJsonObject fill {{"id", 102}, {"q_type", "fill"}, {"level", "A1"}, {"prompt_de", "Ich ___ müde."},
                      {"prompt_en", "I am tired."}, {"answer", "bin"}};
    qvtest::MatchRoutes::Match m;
    m.id = 7;
    m.opponent = QJsonObject {{"id", 9}, {"name", "Reza"}};
    m.questions = QJsonArray {choice(101), fill, choice(103, {"rot", "blau", "grün"})};
    m.roundDetail = QJsonArray {QJsonObject {{"answered", true}, {"prompt_de", "Was bellt?"},
                                             {"options", QJsonArray {"Hund", "Katze"}}, {"correct_index", 0},
                                             {"your_chosen", 0}, {"opponent_chosen", 1}}};
    return m;
}

void click(QWidget *w)
{
    QVERIFY(w);
    qvtest::tap(w);
}

// A tile is pressed where a user presses it: on its card.
void clickTile(OptionTile *tile)
{
    QVERIFY(tile);
    click(tile->findChild<TapCard *>());
}

} // namespace

void MatchWalkTest::learnerPlaysARound()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest match_walk)");
    MatchFixture f;
    QVERIFY(f.started);
    MatchPageState::setIntervals(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();

    // The server's side of the match, step by step.
    qvtest::MatchRoutes matches(5, "Sara");
    matches.add(walkMatch());
    matches.install(f.server);
    f.server.on("me", Reply::ok(QJsonObject {{"id", 5}, {"name", "Sara"}}));

    qvtest::WalkWindow walk("match_walk", QSize(1280, 820));
    QVERIFY(walk.exposed);
    Navigator *navigator = walk.navigator;
    const auto snap = [&walk](const QString &step) { walk.snap(step); };

    // The notification's link opens the match.
    markNotificationTapsReady();
    openNotificationPayload("n:your_turn:7");
    auto *page = qobject_cast<MatchPage *>(navigator->top());
    QVERIFY(page);
    QCOMPARE(page->matchId(), 7);
    f.page = page;
    QTRY_VERIFY(qvtest::shown<AppButton>(page, "matchInviteAccept"));
    snap("invitation");
    click(qvtest::shown<AppButton>(page, "matchInviteAccept"));

    // The wheel: a tap just right of twelve o'clock.
    QTRY_VERIFY(qvtest::shown<CategoryWheel>(page, "categoryWheel"));
    snap("wheel");
    auto *wheel = qvtest::shown<CategoryWheel>(page, "categoryWheel");
    QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(wheel->side() / 2 + 4, 40));
    QTRY_COMPARE(f.server.count("match_pick_category"), 1);

    // Question 1: the right answer by a click on its tile.
    QTRY_VERIFY(qvtest::shown(page, "questionCard"));
    snap("question1");
    OptionTile *right = nullptr;
    for (auto *t : page->findChildren<OptionTile *>())
        if (t->property("serverIndex").toInt() == 0)
            right = t;
    clickTile(right);
    QTRY_VERIFY(qvtest::shown<AppButton>(page, "matchNextQuestion"));
    snap("question1_right");
    click(qvtest::shown<AppButton>(page, "matchNextQuestion"));

    // Question 2: typed, but the clock runs out first.
    QTRY_VERIFY(qvtest::shown<QLineEdit>(page, "matchFillField"));
    auto *field = qvtest::shown<QLineEdit>(page, "matchFillField");
    field->setFocus();
    QTest::keyClicks(field, "bi");
    // The clock has started on this question.
    QTRY_COMPARE(page->state()->questionKey.value_or(QString()), QString("7:0:102"));
    // Past the longest clock: the round takes the topic the wheel gave, and the slow topics
    // (sentence building among them) give 60 s instead of 30.
    f.clock.advanceSecs(61);
    QTRY_COMPARE(f.server.count("match_answer"), 2);
    QCOMPARE(f.server.last("match_answer").json().value("text").toString(), QString("bi"));
    QTRY_VERIFY(qvtest::shown(page, "bannerWrong"));
    snap("question2_timed_out");
    click(qvtest::shown<AppButton>(page, "matchNextQuestion"));

    // Question 3: a wrong tile, then the end of the round.
    QTRY_COMPARE(page->state()->position, 2);
    QTRY_VERIFY(qvtest::shown<OptionTile>(page));
    OptionTile *wrong = nullptr;
    for (auto *t : page->findChildren<OptionTile *>())
        if (t->property("serverIndex").toInt() == 1)
            wrong = t;
    clickTile(wrong);
    QTRY_VERIFY(qvtest::shown<AppButton>(page, "matchNextQuestion"));
    QCOMPARE(qvtest::shown<AppButton>(page, "matchNextQuestion")->shownText(), textFor("match_end_round"));
    snap("question3_wrong");
    click(qvtest::shown<AppButton>(page, "matchNextQuestion"));
    QTRY_VERIFY(qvtest::shown<AppButton>(page, "matchImDone"));
    snap("round_done");
    matches.finish(7, 2, 1, 5,
                   QJsonArray {QJsonObject {{"round_index", 0}, {"you", QJsonArray {true, false, true}},
                                            {"opponent", QJsonArray {true, false, false}},
                                            {"category_name_fa", "غذا"}}});
    click(qvtest::shown<AppButton>(page, "matchImDone"));

    // The result, and the round in the history.
    QTRY_VERIFY(qvtest::shown(page, "resultCard"));
    QVERIFY(!page->state()->pollActive());
    snap("result");
    QTRY_VERIFY(qvtest::shown(page, "roundChip_0"));
    click(qvtest::shown(page, "roundChip_0"));
    QTRY_VERIFY(qvtest::shown<RoundReviewPage>(page));
    // Scrolled down to the opened round, as the learner does.
    auto *scroll = page->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QCoreApplication::processEvents();
    scroll->ensureWidgetVisible(qvtest::shown<RoundReviewPage>(page), 0, 40);
    snap("history");

    navigator->popToFirst();
    f.page = nullptr;
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(MatchWalkTest)
#include "match_walk_test.moc"
