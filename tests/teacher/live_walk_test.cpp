// The live quiz on a real X display with the main shell, against the simulator: a teacher hosts a
// quiz while the simulator plays two learners who join with the code and answer; then a learner
// opens the quiz from the games hub, types the code of a quiz the simulator hosts and plays it to
// the final board. Run by CTest on a virtual display (live_walk); skipped elsewhere.
#include "live_fixture.h"

#include "home/home_feature_tiles.h"
#include "support/walk_window.h"
#include "ui/kit/navigator.h"
#include "ui/values/digits.h"

#include <QGuiApplication>
#include <QLineEdit>

using namespace livetest;
using qvtest::LiveServer;

namespace {

void liveWalkClick(QWidget *w)
{
    QVERIFY(w);
    qvtest::clickInView(w);
}

QWidget *liveWalkButton(QWidget *root, const char *name)
{
    QWidget *w = named(root, name);
    return w && w->isEnabled() ? w : nullptr;
}

} // namespace

class LiveWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void teacherHostsAQuizForTwoLearners();
    void learnerPlaysFromTheGamesHub();
};

void LiveWalkTest::init()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest live_walk)");
}

void LiveWalkTest::teacherHostsAQuizForTwoLearners()
{
    LiveEnv env;
    AppState::instance().setUserAndNotify(
        QJsonObject { { "id", 7 }, { "name", "Frau Schmidt" }, { "role", "teacher" } });
    qvtest::WalkWindow walk(QStringLiteral("live_host_walk"), QSize(1100, 860));
    QVERIFY(walk.exposed);
    // The teacher's way in: the dashboard, then its live quiz entry.
    auto *hub = new TeacherHubPage;
    walk.navigator->push(hub);
    QTRY_VERIFY(named(hub, "hubLiveQuizLink"));
    liveWalkClick(named(hub, "hubLiveQuizLink"));
    LiveHostPage *host = nullptr;
    QTRY_VERIFY((host = qobject_cast<LiveHostPage *>(walk.navigator->top())));
    QTRY_COMPARE(host->view(), QStringLiteral("create"));
    walk.snap(QStringLiteral("create"));
    liveWalkClick(liveWalkButton(host, "liveCreateButton"));
    QTRY_COMPARE(host->view(), QStringLiteral("lobby"));
    LiveServer::Session *s = env.sim->appHostedSession();
    s->questions = s->questions.mid(0, 2);
    // Two learners join with the code the page shows.
    const QString code = toLatinDigits(qvtest::shown<ArcadeTitle>(host, QStringLiteral("liveCode"))->text());
    QCOMPARE(env.sim->sessionByCode(code), s);
    const qint64 ali = env.sim->addPlayer(s->id, QStringLiteral("Ali"), QStringLiteral("fox"));
    const qint64 mina = env.sim->addPlayer(s->id, QStringLiteral("Mina"), QStringLiteral("cat"));
    QTRY_VERIFY(named(host, "liveJoined"));
    QTRY_VERIFY(liveWalkButton(host, "liveStartButton"));
    walk.snap(QStringLiteral("lobby"));
    liveWalkClick(liveWalkButton(host, "liveStartButton"));
    for (int q = 0; q < 2; ++q) {
        QTRY_VERIFY(liveWalkButton(host, "liveRevealButton"));
        env.monoMs += 3000;
        env.sim->playerAnswers(s->id, ali, s->questions.at(q).correct);
        env.sim->playerAnswers(s->id, mina, (s->questions.at(q).correct + 1) % 4);
        QTRY_VERIFY(qvtest::shown<QLabel>(host, QStringLiteral("liveAnswered"))->text().startsWith(QStringLiteral("2 / 2")));
        walk.snap(QStringLiteral("question_%1").arg(q + 1));
        liveWalkClick(liveWalkButton(host, "liveRevealButton"));
        QTRY_VERIFY(liveWalkButton(host, "liveNextButton"));
        walk.snap(QStringLiteral("reveal_%1").arg(q + 1));
        liveWalkClick(liveWalkButton(host, "liveNextButton"));
    }
    QTRY_COMPARE(host->view(), QStringLiteral("done"));
    auto *board = qvtest::shown<LiveBoardList>(host);
    QCOMPARE(board->rowCount(), 2);
    walk.snap(QStringLiteral("final"));
    QCOMPARE(env.count("next"), 2);
    QCOMPARE(env.hapticCount(HapticKind::vibrate), 1);
}

void LiveWalkTest::learnerPlaysFromTheGamesHub()
{
    LiveEnv env;
    const qint64 id = env.sim->hostSession(2, 20, QStringLiteral("305172"));
    const qint64 ali = env.sim->addPlayer(id, QStringLiteral("Ali"), QStringLiteral("fox"));
    qvtest::WalkWindow walk(QStringLiteral("live_player_walk"), QSize(1100, 860));
    QVERIFY(walk.exposed);
    auto *hub = new GamesHubPage;
    walk.navigator->push(hub);
    QTRY_VERIFY(hub->isVisible());
    liveWalkClick(hub->cards().last());
    LiveClassPage *page = nullptr;
    QTRY_VERIFY((page = qobject_cast<LiveClassPage *>(walk.navigator->top())));
    QTRY_COMPARE(page->view(), QStringLiteral("join"));
    liveWalkClick(page->codeField());
    QTest::keyClicks(page->codeField(), QStringLiteral("305172"));
    walk.snap(QStringLiteral("join"));
    liveWalkClick(liveWalkButton(page, "liveJoinButton"));
    QTRY_COMPARE(page->view(), QStringLiteral("lobby"));
    walk.snap(QStringLiteral("lobby"));
    env.sim->start(id);
    for (int q = 0; q < 2; ++q) {
        QTRY_COMPARE(page->view(), QStringLiteral("question"));
        QTRY_COMPARE(page->state()->seenQuestion(), q);
        QTRY_VERIFY(!page->tiles().isEmpty() && page->tiles().first()->isTappable());
        env.monoMs += 2000;
        walk.snap(QStringLiteral("question_%1").arg(q + 1));
        env.sim->playerAnswers(id, ali, 1);
        // Right on the first question, wrong on the second.
        const int correct = env.sim->session(id)->questions.at(q).correct;
        liveWalkClick(page->tiles().at(q == 0 ? correct : (correct + 1) % 4));
        QTRY_VERIFY(named(page, "liveLocked"));
        // The host reveals once the answer is in (the next poll brings it back).
        QTRY_VERIFY(page->state()->ownAnswer());
        env.sim->reveal(id);
        QTRY_VERIFY(page->state()->isReveal());
        QVERIFY(named(page, q == 0 ? "liveBannerRight" : "liveBannerWrong"));
        walk.snap(QStringLiteral("reveal_%1").arg(q + 1));
        env.sim->next(id);
    }
    QTRY_COMPARE(page->view(), QStringLiteral("done"));
    QVERIFY(named(page, "liveMyPills"));
    walk.snap(QStringLiteral("final"));
    QCOMPARE(env.count("answer"), 2);
    QCOMPARE(env.hapticCount(HapticKind::success), 1);
    QCOMPARE(env.hapticCount(HapticKind::miss), 1);
    liveWalkClick(liveWalkButton(page, "liveBackButton"));
    QTRY_COMPARE(walk.navigator->top(), static_cast<QWidget *>(hub));
}

QV_TEST(LiveWalkTest)
#include "live_walk_test.moc"
