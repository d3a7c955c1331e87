// Connections: the deal, the selection, guesses, the reveal, the result and the hub.
#include "game_screen_fixture.h"
#include "games/connections_board_page.h"
#include "games/games_pages.h"
#include "games/word_game_menu_state.h"
#include "games/word_game_views.h"
#include "support/qv_test.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"

#include <QJsonArray>

using namespace gamestest;

namespace {

// Indexed by group number, so group 0 is yellow and group 3 purple; an index above 3 would read
// past the end.
const char *kColours[] = { "yellow", "green", "blue", "purple" };

// Group g (0..3) holds the ids 4g+1 .. 4g+4.
int groupOf(qint64 id)
{
    // Ids start at 1, so one is taken off before dividing: 4 gives group 0, 5 gives group 1 and 16
    // gives group 3.
    return int((id - 1) / 4);
}

// Builds a group as the server reveals it. For g = 1 that is "Theme 2", green, with the ids 5 to
// 8, matching groupOf.
QJsonObject groupMap(int g)
{
    QJsonArray words;
    for (int k = 1; k <= 4; ++k)
        words.append(QJsonObject { { "vocab_id", 4 * g + k }, { "word", QStringLiteral("Wort%1").arg(4 * g + k) },
            { "tr", QStringLiteral("word %1").arg(4 * g + k) } });
    return QJsonObject { { "label", QStringLiteral("Theme %1").arg(g + 1) }, { "color", kColours[g] }, { "words", words } };
}

// Uses the same ids and words as groupMap, so a solved or revealed group matches tiles on the
// board. Ids run in group order, which lets tests name a group by its numbers.
QJsonArray tiles(int n)
{
    QJsonArray out;
    for (int id = 1; id <= n; ++id)
        out.append(QJsonObject { { "vocab_id", id }, { "word", QStringLiteral("Wort%1").arg(id) }, { "tr", QStringLiteral("word %1").arg(id) } });
    return out;
}

// A signed-in learner's server that judges guesses like the device scoring: four mistakes lose.
struct ConnFixture : EngineFixture {
    ConnFixture()
    {
        signIn();
        // The handler reads deal, solved and mistakes from the fixture when a request comes in, so
        // a test may still change deal after construction, as long as it does so before calling
        // the state's deal().
        server.on("connections", [this](const qvtest::FakeApiServer::Request &r) {
            // The deal and the guesses share one endpoint and one request count: after a deal and
            // one guess, count("connections") is 2.
            if (r.method != "POST")
                return Reply::ok(deal);
            QSet<int> groups;
            // Counts the guessed ids per group: 1, 2, 3, 5 gives three for group 0 and one for
            // group 1.
            QMap<int, int> per;
            for (const QJsonValue &v : r.json().value("ids").toArray()) {
                groups.insert(groupOf(v.toInt()));
                ++per[groupOf(v.toInt())];
            }
            QJsonObject answer;
            if (groups.size() == 1) {
                solved.insert(*groups.begin());
                answer = { { "correct", true }, { "group", groupMap(*groups.begin()) } };
            } else {
                ++mistakes;
                // A guess is one away when some group holds three of its ids. A split of two and
                // two, as in 9, 13, 10, 14, is a plain miss.
                answer = { { "correct", false }, { "one_away", std::any_of(per.cbegin(), per.cend(), [](int n) { return n == 3; }) } };
            }
            answer.insert("mistakes", mistakes);
            const bool failed = mistakes >= 4;
            // The closing keys are sent with the guess that ends the round, by the fourth solved
            // group or the fourth mistake.
            if (solved.size() == 4 || failed) {
                answer.insert("done", true);
                answer.insert("failed", failed);
                QJsonArray reveal;
                for (int g = 0; g < 4; ++g) {
                    // Groups already solved are left out, so after solving 0 and 1 the reveal
                    // holds groups 2 and 3, in that order.
                    if (!solved.contains(g))
                        reveal.append(groupMap(g));
                }
                if (failed)
                    answer.insert("reveal", reveal);
                answer.insert("stars", failed ? 0 : 3);
                answer.insert("points", failed ? 0 : 30);
                answer.insert("ms", 83400);
            }
            return Reply::ok(answer);
        });
    }
    // The returned state comes from the page and is good while that page lives; a second call to
    // open() replaces the page.
    ConnectionsBoardPageState *open(const QString &mode = "free")
    {
        page.reset(new ConnectionsBoardPage(mode, "A1"));
        return page->state();
    }
    void select(ConnectionsBoardPageState *s, const QList<qint64> &ids)
    {
        // A tap on a selected tile takes it off again, and a miss can leave its tiles selected, so
        // the selection is cleared before the new ids are tapped.
        s->deselect();
        for (qint64 id : ids)
            s->toggleTile(id);
    }
    void guess(ConnectionsBoardPageState *s, const QList<qint64> &ids)
    {
        select(s, ids);
        // Waits for the server's answer, so tests can check the state right afterwards. Timed
        // steps such as the shake or the reveal still wait for delays.advance().
        qvtest::awaitTask(s->submitGuess());
    }
    QJsonObject deal { { "run_id", 7 }, { "max_mistakes", 4 }, { "tiles", tiles(16) } };
    QSet<int> solved;
    int mistakes = 0;
    std::unique_ptr<ConnectionsBoardPage> page;
    // Time for the page's delays moves by advance() alone, which makes exact millisecond checks
    // possible without real waiting.
    FakeDelays delays;
    HapticLog haptics;
};

} // namespace

class ConnectionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installKitToastPresenter(); }
    void dealSize_data();
    void dealSize();
    void selection();
    void alreadyTried();
    void oneAway();
    void wonShowsTheResult();
    void lostRevealsTheRest_data();
    void lostRevealsTheRest();
    void missingMaxMistakes();
    void deviceRoundIsNotPending();
    void tileFontSize_data();
    void tileFontSize();
    void screens();
};

void ConnectionsTest::dealSize_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("plays");
    // One tile short of the four groups of four, next to the exact size.
    QTest::newRow("15 tiles") << 15 << false;
    QTest::newRow("16 tiles") << 16 << true;
}

void ConnectionsTest::dealSize()
{
    QFETCH(int, count);
    QFETCH(bool, plays);
    ConnFixture f;
    f.deal.insert("tiles", tiles(count));
    ConnectionsBoardPageState *s = f.open();
    // The spy has to be attached before the deal, because the signal comes while the deal is
    // handled.
    QSignalSpy closing(s, &ConnectionsBoardPageState::closeRequested);
    qvtest::awaitTask(s->deal());
    // A short deal never reaches the board: the phase stays at loading, no tile is taken over and
    // the page asks once to be closed.
    QCOMPARE(s->phase(), plays ? QString("playing") : QString("loading"));
    QCOMPARE(closing.count(), plays ? 0 : 1);
    QCOMPARE(s->order().size(), plays ? 16 : 0);
    if (plays)
        QCOMPARE(int(f.page->findChildren<QWidget *>(QRegularExpression("^connTile_")).size()), 16);
}

void ConnectionsTest::selection()
{
    ConnFixture f;
    ConnectionsBoardPageState *s = f.open();
    qvtest::awaitTask(s->deal());
    f.select(s, { 1, 2, 3, 4 });
    // With four tiles selected a fifth tap is ignored; it neither joins nor pushes out an earlier
    // one.
    s->toggleTile(5);
    QCOMPARE(s->selected(), QList<qint64>({ 1, 2, 3, 4 }));
    s->toggleTile(2);
    QCOMPARE(s->selected(), QList<qint64>({ 1, 3, 4 }));
    // Three selected: nothing is sent.
    qvtest::awaitTask(s->submitGuess());
    // The single request is the deal itself.
    QCOMPARE(f.server.count("connections"), 1);
    const QList<qint64> before = s->order();
    s->shuffle();
    // Compared as sets, since the shuffled order cannot be predicted and may even equal the old
    // one.
    QCOMPARE(QSet<qint64>(s->order().cbegin(), s->order().cend()), QSet<qint64>(before.cbegin(), before.cend()));
}

void ConnectionsTest::alreadyTried()
{
    ConnFixture f;
    f.deal.insert("tiles", [] {
        QJsonArray t = tiles(16);
        return t;
    }());
    ConnectionsBoardPageState *s = f.open();
    qvtest::awaitTask(s->deal());
    // One tile from each group, so the guess is wrong without being one away.
    f.guess(s, { 3, 7, 11, 15 });
    QCOMPARE(s->mistakes(), 1);
    // The key sorts by number, not as text, which would put 17 before 3. Equal sets tapped in
    // another order therefore get the same key.
    QCOMPARE(connectionsGuessKey({ 40, 3, 25, 17 }), QString("3,17,25,40"));
    f.guess(s, { 15, 3, 11, 7 });
    QCOMPARE(s->message(), std::optional<QString>(textFor("conn_already_tried")));
    QCOMPARE(s->mistakes(), 1);
    // The deal and the first guess make two requests. The repeated guess is refused on the page,
    // so it costs no mistake and never reaches the server.
    QCOMPARE(f.server.count("connections"), 2);
    // A right guess never enters tried.
    f.guess(s, { 1, 2, 3, 4 });
    QCOMPARE(s->tried().size(), 1);
    QCOMPARE(s->solved().size(), 1);
    // The four solved tiles leave the board: 16 - 4 = 12.
    QCOMPARE(s->order().size(), 12);
}

void ConnectionsTest::oneAway()
{
    ConnFixture f;
    ConnectionsBoardPageState *s = f.open();
    qvtest::awaitTask(s->deal());
    f.guess(s, { 1, 2, 3, 5 });
    QCOMPARE(s->message(), std::optional<QString>(textFor("conn_one_away")));
    QVERIFY(s->shaking());
    // The tiles stay selected after a near miss, so the learner can swap just one.
    QCOMPARE(s->selected(), QList<qint64>({ 1, 2, 3, 5 }));
    QCOMPARE(f.haptics.count(HapticKind::miss), 1);
    // The shake lasts 450 ms: still on at 449, off one step later. The message outlives it and is
    // gone at 450 + 1050 = 1500.
    f.delays.advance(449);
    QVERIFY(s->shaking());
    QVERIFY(s->message());
    f.delays.advance(1);
    QVERIFY(!s->shaking());
    f.delays.advance(1050);
    QVERIFY(!s->message());
    QCOMPARE(ConnectionsBoardPage::shakeOffset(0), 0.0);
    // In floating point this sine is a tiny value rather than exactly zero, and the comparison is
    // relative, so the expected side repeats the formula instead of using 0.0.
    QCOMPARE(ConnectionsBoardPage::shakeOffset(1), 6 * std::sin(6 * M_PI));
}

void ConnectionsTest::wonShowsTheResult()
{
    ConnFixture f;
    ConnectionsBoardPageState *s = f.open("daily");
    qvtest::awaitTask(s->deal());
    for (int g = 0; g < 4; ++g)
        f.guess(s, { 4 * g + 1, 4 * g + 2, 4 * g + 3, 4 * g + 4 });
    // done() is set by the last right guess, while the phase changes to "done" 1100 ms later,
    // leaving the finished board on screen until then.
    QVERIFY(s->done());
    QCOMPARE(s->phase(), QString("playing"));
    f.delays.advance(1099);
    QCOMPARE(s->phase(), QString("playing"));
    f.delays.advance(1);
    QCOMPARE(s->phase(), QString("done"));
    // advance() returns the times at which delays ran. The three stars appear 880, 1260 and 1640
    // ms after the result opens, so 380 ms apart.
    QCOMPARE(f.delays.advance(2000), QList<qint64>({ 1100 + 880, 1100 + 1260, 1100 + 1640 }));
    QCOMPARE(s->shownStars(), 3);
    QVERIFY(f.page->resultView());
    // A daily round offers no second go.
    QVERIFY(!f.page->resultView()->hasPlayAgain());
    QCOMPARE(f.page->findChild<QLabel *>("wgResultTitle")->text(), textFor("conn_done_title"));
}

// The first group is revealed after 500 ms and each further one 650 ms later: 500, 1150, 1800. The
// result follows 1550 ms after the last reveal, so 1150 gives 2700 and 1800 gives 3350.
void ConnectionsTest::lostRevealsTheRest_data()
{
    QTest::addColumn<int>("solvedFirst");
    QTest::addColumn<QList<qint64>>("reveals");
    QTest::addColumn<qint64>("end");
    QTest::newRow("two left") << 2 << QList<qint64>({ 500, 1150 }) << qint64(2700);
    QTest::newRow("three left") << 1 << QList<qint64>({ 500, 1150, 1800 }) << qint64(3350);
}

void ConnectionsTest::lostRevealsTheRest()
{
    QFETCH(int, solvedFirst);
    QFETCH(QList<qint64>, reveals);
    QFETCH(qint64, end);
    ConnFixture f;
    ConnectionsBoardPageState *s = f.open();
    qvtest::awaitTask(s->deal());
    for (int g = 0; g < solvedFirst; ++g)
        f.guess(s, { 4 * g + 1, 4 * g + 2, 4 * g + 3, 4 * g + 4 });
    // Each guess mixes groups 2 and 3, which neither row solves beforehand. The four sets differ,
    // as a repeated one would be refused as already tried and the fourth mistake would never come.
    const QList<QList<qint64>> wrong { { 9, 13, 10, 14 }, { 9, 13, 11, 15 }, { 9, 13, 12, 16 }, { 10, 14, 11, 15 } };
    for (const auto &ids : wrong)
        f.guess(s, ids);
    QVERIFY(s->done());
    QVERIFY(s->selected().isEmpty());
    QList<qint64> ran;
    QList<qint64> solvedAt;
    // Steps of 1 ms give the exact time of each reveal. The bound at end stops the loop should the
    // result never open.
    for (qint64 t = 1; t <= end && s->phase() != "done"; ++t) {
        const int before = int(s->solved().size());
        ran << f.delays.advance(1);
        // A revealed group joins solved(), so a change in its size marks the reveal.
        if (s->solved().size() != before)
            solvedAt << t;
    }
    QCOMPARE(solvedAt, reveals);
    QCOMPARE(s->phase(), QString("done"));
    QCOMPARE(f.delays.now, end);
    // Revealed groups leave the board just as guessed ones do, so no tile remains.
    QVERIFY(s->order().isEmpty());
    QCOMPARE(f.page->findChild<QLabel *>("wgResultTitle")->text(), textFor("conn_failed_title"));
    QCOMPARE(f.page->resultView()->pillTexts(), QStringList());
}

void ConnectionsTest::missingMaxMistakes()
{
    ConnFixture f;
    f.deal.remove("max_mistakes");
    ConnectionsBoardPageState *s = f.open();
    qvtest::awaitTask(s->deal());
    // Without the key in the deal the page falls back to four mistakes and still draws four dots.
    QCOMPARE(s->maxMistakes(), 4);
    QCOMPARE(int(f.page->findChildren<QWidget *>("connDotLeft").size()), 4);
}

void ConnectionsTest::deviceRoundIsNotPending()
{
    EngineFixture f;
    FakeDelays delays;
    // No one is signed in here, so the deal comes from this pack on the device; it has to be
    // written before deal() is called.
    f.writePackFile(themedPack({ { "food", "f1" }, { "home", "f2" }, { "city", "f3" }, { "body", "f4" } }));
    ConnectionsBoardPage page("free", "A1");
    ConnectionsBoardPageState *s = page.state();
    qvtest::awaitTask(s->deal());
    QCOMPARE(s->phase(), QString("playing"));
    // Run id 0 marks a round that has no run on the server.
    QCOMPARE(s->runId(), 0);
    for (int g = 0; g < 4; ++g) {
        s->deselect();
        // The pack's four themes are expected to take the ids in blocks of four, as in the server
        // deals, so the same arithmetic solves them.
        for (int k = 1; k <= 4; ++k)
            s->toggleTile(4 * g + k);
        qvtest::awaitTask(s->submitGuess());
    }
    QVERIFY(s->done());
    delays.advance(1100);
    QCOMPARE(s->phase(), QString("done"));
    QVERIFY(!page.resultView()->pillTexts().contains(textFor("wg_pending_sync")));
}

// The size falls as the word gets longer: 6 letters 17, 7 and 9 letters 14, 12 letters 12, 15
// letters 10. The ß in "Großvater" is one character, though two bytes in UTF-8.
void ConnectionsTest::tileFontSize_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<qreal>("size");
    QTest::newRow("6") << "Katzen" << 17.0;
    QTest::newRow("7") << "Fenster" << 14.0;
    QTest::newRow("9") << "Großvater" << 14.0;
    QTest::newRow("12") << "Bahnhofshall" << 12.0;
    QTest::newRow("15") << "Geschwindigkeit" << 10.0;
}

void ConnectionsTest::tileFontSize()
{
    QFETCH(QString, word);
    QFETCH(qreal, size);
    QCOMPARE(connectionsTileFontSize(word), size);
}

void ConnectionsTest::screens()
{
    ConnFixture f;
    LookScope scope;
    for (const ScreenLook &look : screenLooks()) {
        scope.apply(look);
        // Replaces the fixture's own handler with a lobby answer. The board pictures below use a
        // second fixture with its own server, so they still get deals and judged guesses.
        f.server.on("connections", Reply::ok(QJsonObject { { "enough_words", true }, { "streak", QJsonObject { { "current", 2 } } } }));
        {
            ConnectionsHubPage hub;
            qvtest::awaitTask(hub.state()->loadLobby());
            takeAppTheme(hub);
            qvtest::saveScreenshot(&hub, "connections_hub" + look.suffix, look.lang, QSize(1280, 800));
        }
        // German gets the hub picture alone; the board, reveal and result pictures are made for
        // the other looks.
        if (look.lang == "de")
            continue;
        // A new fixture for each look starts with no solved groups and no mistakes; otherwise the
        // guesses of the previous look would count on.
        ConnFixture g;
        // Applied again after the second fixture is built, so that nothing set during its
        // construction decides the look of the board.
        scope.apply(look);
        ConnectionsBoardPageState *s = g.open();
        qvtest::awaitTask(s->deal());
        g.guess(s, { 1, 2, 3, 4 });
        g.guess(s, { 5, 6, 7, 8 });
        s->toggleMeanings();
        g.select(s, { 9, 10 });
        takeAppTheme(*g.page);
        qvtest::saveScreenshot(g.page.get(), "connections_board" + look.suffix, look.lang, QSize(1280, 800));
        s->toggleMeanings();
        for (const QList<qint64> &ids : QList<QList<qint64>> { { 9, 13, 10, 14 }, { 9, 13, 11, 15 }, { 9, 13, 12, 16 }, { 10, 14, 11, 15 } })
            g.guess(s, ids);
        // 700 ms lies between the first reveal at 500 and the second at 1150, so the picture shows
        // one of the two open groups revealed.
        g.delays.advance(700);
        qvtest::saveScreenshot(g.page.get(), "connections_reveal" + look.suffix, look.lang, QSize(1280, 800));
        // Well past the 2700 ms at which the result opens with two groups left, and past its star
        // delays.
        g.delays.advance(5000);
        qvtest::saveScreenshot(g.page.get(), "connections_result" + look.suffix, look.lang, QSize(1280, 800));
    }
}

QV_TEST(ConnectionsTest)
#include "connections_test.moc"
