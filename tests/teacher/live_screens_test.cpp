// Screenshots of the live quiz pages in fa, en and de, dark and light, from the simulator's
// records: the player's join form, lobby, a calm and an urgent question, a right and a wrong
// reveal and the final board; the host's create form, lobby with players, a question with the
// answered count, a reveal with the distribution and the final board.
#include "live_fixture.h"

#include "support/test_env.h"
#include "ui/theme/palette.h"

using namespace livetest;

namespace {

// A session of the simulator with four players, the app (id 7) among them, and some answers.
struct ScreenQuiz {
    // The code is fixed so that it looks the same in each screenshot. The app's player is appended
    // last and directly to the list, with the id that player() asks records for; question() relies
    // on this last place.
    explicit ScreenQuiz(qvtest::LiveServer &sim)
        : sim(sim)
    {
        id = sim.hostSession(8, 20, QStringLiteral("482913"));
        sim.addPlayer(id, QStringLiteral("Ali Rezaei"), QStringLiteral("fox"));
        sim.addPlayer(id, QStringLiteral("Mina"), QStringLiteral("cat"));
        sim.addPlayer(id, QStringLiteral("Jonas Weber"));
        sim.session(id)->players << qvtest::LiveServer::Player { 7, QStringLiteral("Sara"), QString(), QString() };
    }
    void question(int answeredBySome)
    {
        sim.start(id);
        // A copy of the list is walked, so the loop does not depend on what playerAnswers does to
        // the session's own players.
        const auto players = sim.session(id)->players;
        // The last player is left out, because the app's answer is given by the test itself. With
        // four players at most three answer, picking options 2, 0 and 2 in turn, so a reveal has
        // more than one option to count.
        for (int i = 0; i < answeredBySome && i < players.size() - 1; ++i)
            sim.playerAnswers(id, players.at(i).id, i % 2 ? 0 : 2);
    }
    qvtest::LiveServer &sim;
    qint64 id = 0;
};

} // namespace

class LiveScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Language and theme are application-wide and outlive a test, so they are put back after each
    // row, even after a failed one.
    void cleanup()
    {
        setThemeBrightness(ThemeBrightness::light);
        applyUiLanguageCode(QStringLiteral("en"));
    }
    void screens_data();
    void player();
    // Qt Test finds a table by the test's name plus _data, so each of the two tests needs its own
    // method to share the six rows: three languages, each dark and light.
    void player_data() { screens_data(); }
    void host();
    void host_data() { screens_data(); }
};

void LiveScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" })
        for (const bool dark : { true, false })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light"))) << lang << dark;
}

void LiveScreensTest::player()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    LiveEnv env;
    applyUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QSize size(480, 900);
    LiveWindow<LiveClassPage> w(size);
    // Pending events are handled first so that layout and repainting are done before the picture
    // is taken. Name, theme and language all go into the call, which keeps the pictures of
    // different rows apart.
    auto shot = [&](const char *name) {
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&w.window, QStringLiteral("live_player_%1_%2").arg(QLatin1String(name), theme), lang, size);
    };
    // Four digits show the form half filled, with the code still too short to join.
    w.page->codeField()->setText(QStringLiteral("4829"));
    shot("join");
    ScreenQuiz quiz(*env.sim);
    LiveClassPageState *s = w.page->state();
    s->followSession(quiz.id);
    // Polling stops and the open polls are awaited, so that from here on the page changes only
    // through applyState and no record from the server slips in between two pictures.
    s->stopPolling();
    QTRY_COMPARE(s->openPolls(), 0);
    s->applyState(env.sim->record(quiz.id, 7));
    QCOMPARE(w.page->view(), QStringLiteral("lobby"));
    shot("lobby");
    quiz.question(2);
    s->applyState(env.sim->record(quiz.id, 7));
    QCOMPARE(w.page->view(), QStringLiteral("question"));
    // Of the question's 20 seconds about 16 are left, a share near 0.8. The further 13 seconds
    // below leave about 3, a share near 0.15, which is urgent. countdownTick() makes the page
    // follow the moved clock at once.
    env.monoMs += 4000;
    s->countdownTick();
    shot("question_calm");
    env.monoMs += 13000;
    s->countdownTick();
    QVERIFY(w.page->timeBar()->urgent());
    shot("question_urgent");
    // The answer has to be in before the reveal, as the record read afterwards decides which
    // banner is shown. Option 0 is right for the first question.
    env.sim->playerAnswers(quiz.id, 7, 0);
    env.sim->reveal(quiz.id);
    s->applyState(env.sim->record(quiz.id, 7));
    QVERIFY(named(w.page, "liveBannerRight"));
    shot("reveal_right");
    env.sim->next(quiz.id);
    env.sim->playerAnswers(quiz.id, 7, 3);
    env.sim->reveal(quiz.id);
    s->applyState(env.sim->record(quiz.id, 7));
    QVERIFY(named(w.page, "liveBannerWrong"));
    shot("reveal_wrong");
    env.sim->end(quiz.id);
    s->applyState(env.sim->record(quiz.id, 7));
    QCOMPARE(w.page->view(), QStringLiteral("done"));
    shot("final");
}

void LiveScreensTest::host()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    LiveEnv env;
    applyUiLanguageCode(lang);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QSize size(480, 1000);
    LiveWindow<LiveHostPage> w(size);
    auto shot = [&](const char *name) {
        QCoreApplication::processEvents();
        qvtest::saveScreenshot(&w.window, QStringLiteral("live_host_%1_%2").arg(QLatin1String(name), theme), lang, size);
    };
    QTRY_COMPARE(w.page->view(), QStringLiteral("create"));
    shot("create");
    ScreenQuiz quiz(*env.sim);
    // The session was made in the simulator and not through the create form, so it has to be
    // marked as the app's own before the host page follows it.
    env.sim->session(quiz.id)->hostIsApp = true;
    LiveHostPageState *s = w.page->state();
    s->followSession(quiz.id);
    s->stopPolling();
    QTRY_COMPARE(s->openPolls(), 0);
    // The host is not a player, so the record is asked for with id 0 instead of a player's id.
    s->applyState(env.sim->record(quiz.id, 0));
    QCOMPARE(w.page->view(), QStringLiteral("lobby"));
    shot("lobby");
    // All three players besides the app's answer, so the count shows an unfinished question: three
    // of four.
    quiz.question(3);
    s->applyState(env.sim->record(quiz.id, 0));
    env.monoMs += 6000;
    s->countdownTick();
    QVERIFY(named(w.page, "liveAnswered"));
    shot("question");
    env.sim->reveal(quiz.id);
    s->applyState(env.sim->record(quiz.id, 0));
    QVERIFY(named(w.page, "liveNextButton"));
    shot("reveal");
    env.sim->end(quiz.id);
    s->applyState(env.sim->record(quiz.id, 0));
    QCOMPARE(w.page->view(), QStringLiteral("done"));
    shot("final");
}

QV_TEST(LiveScreensTest)
#include "live_screens_test.moc"
