// The Duo lobby (list, create, join, the running game), the tutorial and its first-visit rule,
// the leaderboards and the play hub's partner card, against the fake server.
#include "duo_fixture.h"

#include "core/app_paths.h"
#include "duels/duo_leaderboard_page.h"
#include "duels/duo_partner_card.h"
#include "duels/duo_rules.h"
#include "duels/duo_tutorial_page.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/texts/text_lookup.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>

using namespace duotest;

// Tests reach the page in two ways: taps on widgets found by object name, which also check that
// the widget is wired up, and direct calls on state(). A call that lasts until a game or a prompt
// is closed is started detached; one that ends by itself is waited for with QCoro::waitFor.
class DuoLobbyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningGameDimsCreateAndJoins();
    void emptyLists();
    void gameRowMarks_data();
    void gameRowMarks();
    void chineseRoomLevels();
    void guestIsAskedToSignIn();
    void chosenLevel_data();
    void chosenLevel();
    void createOpensTheGameAndClosingReadsAtOnce();
    void failedJoinShowsTheErrorAndReads();
    void pollStopsWithThePage();
    void slowReadsRunOneAtATime();
};

// positions() builds the page alone and watches its close callback. The other tests go through the
// stored "seen" flag, so they start from a fixture whose flag is still unset.
class DuoTutorialTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void positions_data();
    void positions();
    void skipAndDoneMarkSeen_data();
    void skipAndDoneMarkSeen();
    void firstVisitOnly();
    void unreadableStoreCountsAsSeen();
};

// Half of these tests open a whole lobby to see when the panel appears and what it requests;
// values() and persianDigits() call the text function directly, with no page or server.
class DuoLeaderboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingBeforeOrAfterAFailure();
    void tabsSwitchWithoutARequest();
    void values_data();
    void values();
    void persianDigits();
};

// The card is built directly with its rooms and games, and its callback is counted. That count is
// how a test sees that the card asked its host to reload.
class DuoPartnerCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void joinRingsAndBlocksOthers();
    void joinAfterTheCardLeftOpensNothing();
    void failedJoinReloads();
    void guestJoinAsksToSignIn();
};

namespace {

// The host's id is derived from the room's: room(5, ...) is hosted by user 105. Rooms made here
// thus have different hosts, none of them the learner 42 set in the level tests.
QJsonObject room(int id, const QString &level, const QString &name = "Mina")
{
    return QJsonObject {{"id", id}, {"level", level}, {"by", QJsonObject {{"id", 100 + id}, {"name", name}}}};
}

// With partner false the key is left out altogether rather than set to null. gameRowMarks() relies
// on this when it asks game.contains("partner").
QJsonObject gameSummary(int id, const QString &phase, bool myTurn, bool partner = true)
{
    QJsonObject g {{"id", id}, {"phase", phase}, {"my_turn", myTurn}, {"level", "A2"}};
    if (partner)
        g.insert("partner", QJsonObject {{"id", 9}, {"name", "Reza"}});
    return g;
}

// Adds to the Duo fixture what a lobby needs at start: an answer for the leaderboards and a helper
// that opens the page and waits for its list.
struct LobbyFixture : DuoFixture {
    explicit LobbyFixture(const QString &ui = "en", bool tutorialSeen = true)
        : DuoFixture(ui, tutorialSeen)
    {
        // The lobby holds a leaderboard that reads "stats" by itself. Failing it by default keeps
        // the panel hidden; a test that wants boards sets another reply before it calls
        // openLobby().
        on("stats", Reply::fail("later", 500));
    }
    // The list reply has to be set before the page is pushed, since the page reads it by itself.
    // Can be called again in one test once the earlier lobby is closed; `lobby` then points to the
    // new page.
    DuoLobbyPage *openLobby(const QJsonObject &list)
    {
        on("list", Reply::ok(list));
        lobby = new DuoLobbyPage;
        stack.push(lobby);
        // QTRY_VERIFY holds a bare return and so cannot be used in a function that returns a
        // pointer. qFail only records the failure: the function still runs on and returns the
        // lobby.
        if (!QTest::qWaitFor([this] { return lobby->state()->lobbyList.has_value(); }))
            QTest::qFail("the lobby list did not load", __FILE__, __LINE__);
        duoSettle();
        return lobby;
    }
    template <typename W = QWidget> W *inLobby(const QString &name) const { return lobby->findChild<W *>(name); }
    bool signInPromptShown() const { return !ModalOverlay::openOn(stack.window()).isEmpty(); }
    // Turns null when the page is destroyed, which lets a test wait for a closed lobby to be
    // really gone with !f.lobby.
    QPointer<DuoLobbyPage> lobby;
};

} // namespace

// ---------------------------------------------------------------- lobby

void DuoLobbyTest::runningGameDimsCreateAndJoins()
{
    // active_id names the game that also stands in "mine". That one id is what brings up the
    // active card and blocks both creating and joining.
    LobbyFixture f;
    f.openLobby(QJsonObject {{"active_id", 77}, {"mine", QJsonArray {gameSummary(77, "guess", true)}},
        {"open", QJsonArray {room(5, "A1"), room(6, "B1")}}});
    QVERIFY(f.inLobby("duoActiveCard"));
    auto *create = f.inLobby<AppCard>("duoCreateCard");
    // The dimming is an opacity effect on the card, separate from its enabled flag, so both are
    // checked. emptyLists() checks the reverse: enabled, and no effect at all.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(create->graphicsEffect());
    QVERIFY(fade);
    QCOMPARE(fade->opacity(), 0.45);
    QVERIFY(!create->isEnabled());
    const auto joins = f.lobby->findChildren<QWidget *>("duoJoin");
    QCOMPARE(joins.size(), 2);
    for (QWidget *j : joins)
        QVERIFY(!j->isEnabled());
    // Own games stay open to a tap.
    f.on("state", Reply::ok(duoState("guess")));
    qvtest::tap(f.inLobby("duoGameRow"));
    QTRY_VERIFY(qobject_cast<DuoGamePage *>(f.stack.currentWidget()));
}

void DuoLobbyTest::emptyLists()
{
    // A null active_id counts as no running game. The two lists differ when empty: the heading of
    // the learner's own games goes away, while the open rooms keep theirs above a line of text.
    LobbyFixture f;
    f.openLobby(QJsonObject {{"active_id", QJsonValue::Null}, {"mine", QJsonArray {}}, {"open", QJsonArray {}}});
    QVERIFY(!f.inLobby("duoActiveCard"));
    QVERIFY(f.inLobby<AppCard>("duoCreateCard")->isEnabled());
    QVERIFY(!f.inLobby<AppCard>("duoCreateCard")->graphicsEffect());
    QVERIFY(!f.inLobby("duoMyGamesHeading"));
    QVERIFY(f.inLobby("duoOpenRoomsHeading"));
    QCOMPARE(f.inLobby<QLabel>("duoNoOpen")->text(), textFor("duo_no_open"));
}

void DuoLobbyTest::gameRowMarks_data()
{
    QTest::addColumn<QJsonObject>("game");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("title");
    // A finished phase outranks the turn flag: my_turn is true here and in the "lost" row, yet
    // neither may show duo_your_turn.
    QTest::newRow("won on my turn") << gameSummary(1, "won", true) << "🏆" << "Reza";
    QTest::newRow("my turn") << gameSummary(2, "clue", true) << "duo_your_turn" << "Reza";
    QTest::newRow("their turn") << gameSummary(3, "guess", false) << "duo_their_turn" << "Reza";
    // With no partner to name, the waiting text serves as the row's title as well as its mark.
    QTest::newRow("waiting alone") << gameSummary(4, "waiting", false, false) << "duo_waiting_partner" << "duo_waiting_partner";
    // An empty mark stands for an icon in place of text.
    QTest::newRow("lost") << gameSummary(5, "lost", true) << QString() << "Reza";
}

void DuoLobbyTest::gameRowMarks()
{
    QFETCH(QJsonObject, game);
    QFETCH(QString, mark);
    QFETCH(QString, title);
    LobbyFixture f;
    // active_id is missing here rather than null, and the page has to open all the same.
    f.openLobby(QJsonObject {{"mine", QJsonArray {game}}, {"open", QJsonArray {}}});
    QVERIFY(f.inLobby("duoMyGamesHeading"));
    // Keys in the table are looked up in the page's language.
    if (mark.startsWith("duo_"))
        mark = textFor(mark);
    if (title.startsWith("duo_"))
        title = textFor(title);
    QWidget *row = f.inLobby("duoGameRow");
    QCOMPARE(row->findChild<ClampedText *>("duoRowTitle")->text(), title);
    QCOMPARE(row->findChild<QLabel *>("duoRowLevel")->text(), isolated("A2"));
    // Fetched as a plain QWidget because the type under this name depends on the game: an IconView
    // for a lost one, a QLabel otherwise.
    QWidget *trail = row->findChild<QWidget *>("duoGameMark");
    if (mark.isEmpty())
        QVERIFY(qobject_cast<IconView *>(trail));
    else
        QCOMPARE(qobject_cast<QLabel *>(trail)->text(), mark);
    QCOMPARE(row->findChild<QWidget *>("duoNoPartner") != nullptr, !game.contains("partner"));
}

void DuoLobbyTest::chineseRoomLevels()
{
    LobbyFixture f;
    // The learner must be set before the lobby opens, so that the rows are built with Chinese as
    // the learned language.
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 42}, {"name", "Sara"}, {"level", "A2"}, {"learn_lang", "zh"}});
    f.openLobby(QJsonObject {{"mine", QJsonArray {gameSummary(1, "guess", false)}}, {"open", QJsonArray {room(5, "A2")}}});
    QCOMPARE(f.inLobby("duoRoomRow")->findChild<QLabel *>("duoRowLevel")->text(), isolated("HSK 2"));
    // The same "A2" gives two texts: the open room shows HSK 2, while the learner's own game keeps
    // the level as the server sent it.
    QCOMPARE(f.inLobby("duoGameRow")->findChild<QLabel *>("duoRowLevel")->text(), isolated("A2"));
}

void DuoLobbyTest::guestIsAskedToSignIn()
{
    LobbyFixture f;
    ApiClient::instance().setToken(std::nullopt);
    // openLobby() is not used because no list reply is wanted: for a guest the state fills
    // lobbyList itself with {"guest": true}, without asking the server.
    auto *lobby = new DuoLobbyPage;
    f.lobby = lobby;
    f.stack.push(lobby);
    QTRY_VERIFY(lobby->state()->lobbyList.has_value());
    QCOMPARE(*lobby->state()->lobbyList, (QJsonObject {{"guest", true}}));
    duoSettle();
    QVERIFY(f.inLobby("duoNoOpen"));
    // Detached so that the test can look at the prompt while it is open and close it itself.
    startDetached(lobby->state()->create());
    QTRY_VERIFY(f.signInPromptShown());
    // The first prompt must be gone before join() is tried, or the next check would pass on the
    // one that create() left open.
    for (ModalOverlay *o : ModalOverlay::openOn(f.stack.window()))
        o->finish();
    duoSettle();
    startDetached(lobby->state()->join(5));
    QTRY_VERIFY(f.signInPromptShown());
    for (ModalOverlay *o : ModalOverlay::openOn(f.stack.window()))
        o->finish();
    // Only the leaderboards are read (they show to guests too); no list, create or join.
    QCOMPARE(f.server.requests("duo").size(), f.count("stats"));
}

void DuoLobbyTest::chosenLevel_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("chosen");
    // B1 is taken over from the profile as the level for a new room. C2 is not, and the choice
    // stays at A1.
    QTest::newRow("B1") << "B1" << "B1";
    QTest::newRow("C2 keeps A1") << "C2" << "A1";
}

void DuoLobbyTest::chosenLevel()
{
    QFETCH(QString, level);
    QFETCH(QString, chosen);
    LobbyFixture f;
    // Set before the lobby opens, because the level is checked right after loading, with nothing
    // picked by hand.
    AppState::instance().setUserAndNotify(QJsonObject {{"id", 42}, {"name", "Sara"}, {"level", level}, {"learn_lang", "de"}});
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    QCOMPARE(f.lobby->state()->chosenLevel, chosen);
    f.on("create", Reply::ok(QJsonObject {{"id", 90}}));
    f.on("state", Reply::ok(duoState("waiting")));
    // create() lasts until the game it opens is closed: it is not waited for.
    startDetached(f.lobby->state()->create());
    QTRY_COMPARE(f.count("create"), 1);
    QTRY_VERIFY(qobject_cast<DuoGamePage *>(f.stack.currentWidget()));
    // The level in the request body must be the one shown as chosen: for the C2 learner "A1" is
    // sent, not the profile's level.
    QCOMPARE(f.requests("create").first().json().value("level").toString(), chosen);
}

void DuoLobbyTest::createOpensTheGameAndClosingReadsAtOnce()
{
    LobbyFixture f;
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    // Held back so that the time between tap and answer can be examined: busy set and the button
    // disabled.
    f.on("create", Reply::ok(QJsonObject {{"id", 90}}).heldBack());
    f.on("state", Reply::ok(duoState("waiting")));
    qvtest::tap(f.inLobby("duoCreate"));
    QTRY_COMPARE(f.count("create"), 1);
    // busy is a QVariant, and a create marks it with the text "new". The expected value is wrapped
    // in a QVariant too, since QCOMPARE needs both sides of one type.
    QCOMPARE(f.lobby->state()->busy, QVariant(QStringLiteral("new")));
    duoSettle();
    QVERIFY(!f.inLobby("duoCreate")->isEnabled());
    f.server.releaseHeld();
    DuoGamePage *game = nullptr;
    // The assignment runs again on each retry, so `game` is set once the check passes. The inner
    // parentheses mark it as an assignment on purpose.
    QTRY_VERIFY((game = qobject_cast<DuoGamePage *>(f.stack.currentWidget())));
    QCOMPARE(game->gameId(), 90);
    // Busy ends when the game opens, not when create() returns, which happens only after the game
    // is closed.
    QVERIFY(!f.lobby->state()->isBusy());
    // The lobby keeps polling under the game and reads at once when the game closes.
    QVERIFY(f.lobby->state()->pollActive());
    // Counted just before closing, since polls may already have added reads while the game was
    // open.
    const int lists = f.count("list");
    f.stack.closePage(game);
    QTRY_COMPARE(f.count("list"), lists + 1);
}

void DuoLobbyTest::failedJoinShowsTheErrorAndReads()
{
    LobbyFixture f;
    f.openLobby(QJsonObject {{"open", QJsonArray {room(5, "A1")}}});
    f.on("join", Reply::fail("Raum ist voll", 400));
    const int lists = f.count("list");
    // join() does its follow-up list read before it finishes, so the counts below can be compared
    // at once, without retrying.
    QCoro::waitFor(f.lobby->state()->join(5));
    QVERIFY(!f.lobby->state()->isBusy());
    QCOMPARE(f.count("list"), lists + 1);
    QTRY_VERIFY(f.stack.findChild<Toast *>());
    // The server's own words reach the learner unchanged, in whatever language they came.
    QCOMPARE(f.stack.findChild<Toast *>()->message(), QString("Raum ist voll"));
    QCOMPARE(f.stack.currentWidget(), f.lobby.data());
    QCOMPARE(f.requests("join").first().json().value("id").toInt(), 5);
}

void DuoLobbyTest::pollStopsWithThePage()
{
    LobbyFixture f;
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    // The state is held by a QPointer because the page can no longer be asked once it is closed. A
    // null pointer shows that the polling state was destroyed with its page.
    QPointer<DuoLobbyPageState> state = f.lobby->state();
    QVERIFY(state->pollActive());
    f.stack.closePage(f.lobby);
    QTRY_VERIFY(!state);
}

void DuoLobbyTest::slowReadsRunOneAtATime()
{
    LobbyFixture f;
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    // The two lists differ in their room, 5 or 6, so the end result tells which answer was kept.
    const QJsonObject older {{"open", QJsonArray {room(5, "A1")}}};
    const QJsonObject newer {{"open", QJsonArray {room(6, "B1")}}};
    int reads = 0;
    // The handler answers by turn: the first read is held until released, later ones are answered
    // at once. Without the hold the refreshes would not overlap.
    f.on("list", [&](const Request &) {
        ++reads;
        return reads == 1 ? Reply::ok(older).heldBack() : Reply::ok(newer);
    });
    // Counts the reads made while the lobby opened. If that was one, the total must end at three:
    // the slow read plus a single one for both refreshes asked for meanwhile.
    const int sent = f.count("list");
    startDetached(f.lobby->state()->refresh());
    QVERIFY(QTest::qWaitFor([&] { return f.server.heldCount() == 1; }));
    QVERIFY(f.lobby->state()->reading());
    // Ticks and a read asked for after a create, all while the first one waits.
    startDetached(f.lobby->state()->refresh());
    startDetached(f.lobby->state()->refresh());
    f.server.releaseHeld();
    // One more read follows the slow one, no more; the newest list stays.
    QVERIFY(QTest::qWaitFor([&] { return f.count("list") == sent + 2 && !f.lobby->state()->reading(); }));
    // The condition above is met as soon as the second read is done. Settling and counting again
    // catches a third read that would start a little later.
    duoSettle();
    QCOMPARE(f.count("list"), sent + 2);
    const QList<QJsonObject> rooms = asMapList(f.lobby->state()->lobbyList->value("open"));
    QCOMPARE(rooms.size(), 1);
    QCOMPARE(asInt(rooms.first().value("id")), 6);
}

// ---------------------------------------------------------------- tutorial

void DuoTutorialTest::positions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("slide");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    // Position and slide number are different things: positions 0, 1 and 8 show slides 1, 9 and 6.
    // The left button skips on the first position and goes back on the others here; the right one
    // turns to "done" at the last.
    QTest::newRow("first") << 0 << 1 << "duo_tut_skip" << "duo_tut_next";
    QTest::newRow("second") << 1 << 9 << "duo_tut_back" << "duo_tut_next";
    QTest::newRow("last") << 8 << 6 << "duo_tut_back" << "duo_tut_done";
}

void DuoTutorialTest::positions()
{
    QFETCH(int, position);
    QFETCH(int, slide);
    QFETCH(QString, left);
    QFETCH(QString, right);
    int closed = 0;
    // The callback stands for closing the page. It must still be at zero after the presses: even
    // the eighth only reaches the last slide and does not close.
    DuoTutorialPage page([&closed] { ++closed; });
    for (int i = 0; i < position; ++i)
        page.pressRight();
    QCOMPARE(page.slideIndex(), position);
    QCOMPARE(page.shownSlide(), slide);
    QCOMPARE(page.findChild<AppButton *>("duoTutLeft")->text(), textFor(left));
    QCOMPARE(page.findChild<AppButton *>("duoTutRight")->text(), textFor(right));
    // Texts and pictures are named by slide, not by position: position 1 looks up duo_tut_s9_t and
    // duoSlideArt9.
    QCOMPARE(page.findChild<QLabel *>("duoTutSlideTitle")->text(), textFor(QString("duo_tut_s%1_t").arg(slide)));
    QVERIFY(page.findChild<DuoSlideIllustration *>(QString("duoSlideArt%1").arg(slide)));
    QCOMPARE(closed, 0);
}

void DuoTutorialTest::skipAndDoneMarkSeen_data()
{
    QTest::addColumn<bool>("done");
    QTest::newRow("skip") << false;
    QTest::newRow("done") << true;
}

void DuoTutorialTest::skipAndDoneMarkSeen()
{
    QFETCH(bool, done);
    DuoFixture f("en", false);
    QVERIFY(!readDuoTutorialSeen());
    bool finished = false;
    // The lambda is a coroutine that uses its captures after it has been suspended. They live in
    // the lambda object, so it is kept in a named variable until `finished` is seen; a temporary
    // would be gone by then.
    auto task = [&]() -> QCoro::Task<void> {
        co_await showDuoTutorial(&f.stack);
        finished = true;
    };
    startDetached(task());
    DuoTutorialPage *page = nullptr;
    QTRY_VERIFY((page = f.stack.window()->findChild<DuoTutorialPage *>()));
    if (done) {
        // Eight presses lead from position 0 to 8, where the same right button ends the tutorial
        // instead of moving on.
        for (int i = 0; i < 8; ++i)
            page->pressRight();
        QCOMPARE(page->shownSlide(), 6);
        qvtest::tap(page->findChild<QWidget *>("duoTutRight"));
    } else {
        qvtest::tap(page->findChild<QWidget *>("duoTutLeft"));
    }
    QTRY_VERIFY(finished);
    QVERIFY(readDuoTutorialSeen());
    // Looks into the store itself, past the reader function: the flag must be a real bool under
    // the plain key, with nothing written under the prefixed one.
    QCOMPARE(PrefStore::instance().getBool("duo_tut_seen"), std::optional<bool>(true));
    QVERIFY(!PrefStore::instance().contains("qv_duo_tut_seen"));
}

void DuoTutorialTest::firstVisitOnly()
{
    // The other lobby tests leave the flag at its default of true, which keeps the tutorial from
    // opening over the page they tap on.
    LobbyFixture f("en", false);
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    DuoTutorialPage *page = nullptr;
    QTRY_VERIFY((page = f.stack.window()->findChild<DuoTutorialPage *>()));
    // The close button is a third way out beside skip and done, and it has to mark the tutorial as
    // seen as well.
    qvtest::tap(page->findChild<QWidget *>("duoTutClose"));
    QTRY_VERIFY(!f.stack.window()->findChild<DuoTutorialPage *>());
    QTRY_VERIFY(readDuoTutorialSeen());
    f.stack.closePage(f.lobby);
    // Waits until the first lobby is destroyed, so that the second one is a new page with its own
    // first show.
    QTRY_VERIFY(!f.lobby);
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    // The tutorial opens from a zero timer that the lobby's first show queues: the turn that runs
    // it is the one to wait for, and it ran before the lobby's list had come.
    QVERIFY(f.lobby->isVisible());
    duoSettle();
    QVERIFY(!f.stack.window()->findChild<DuoTutorialPage *>());
    // The link still opens it.
    qvtest::tap(f.inLobby("duoTutLink"));
    QTRY_VERIFY(f.stack.window()->findChild<DuoTutorialPage *>());
}

void DuoTutorialTest::unreadableStoreCountsAsSeen()
{
    DuoFixture f("en", false);
    // A folder where the preferences file should be: the store cannot be read.
    const QString path = AppPaths::supportDir() + "/preferences.json";
    // The file has to go first: mkpath cannot make a folder where a file of that name exists.
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
    // Drops the loaded store, so that the next access has to read from disk and meets the folder.
    PrefStore::resetInstance();
    QVERIFY(readDuoTutorialSeen());
    // Nothing is checked after this call: it only has to return when the store cannot be used.
    markDuoTutorialSeen();
    // The folder goes before the second reset, so that the tests after this one do not load a
    // store from a path that is blocked.
    QDir(path).removeRecursively();
    PrefStore::resetInstance();
}

// ---------------------------------------------------------------- leaderboards

namespace {

// The value's key is a parameter because each board reads its own: "wins", "turns" or "time". The
// ids are the same in every pair, so it is `mine` that sets the learner's row apart.
QJsonObject pair(const QString &a, const QString &b, bool mine, const QJsonValue &value, const QString &key)
{
    return QJsonObject {{"a", QJsonObject {{"id", 1}, {"name", a}}}, {"b", QJsonObject {{"id", 2}, {"name", b}}}, {"mine", mine}, {key, value}};
}

} // namespace

void DuoLeaderboardTest::nothingBeforeOrAfterAFailure()
{
    LobbyFixture f;
    // Replaces the fixture's failing reply before the lobby opens, and holds it so that the panel
    // can be seen before any answer.
    f.on("stats", Reply::ok(QJsonObject {}).heldBack());
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    QVERIFY(f.lobby->leaderboard());
    // isVisibleTo() tells whether the panel would show if the lobby did, so the result does not
    // depend on the window being on screen.
    QVERIFY(!f.lobby->leaderboard()->isVisibleTo(f.lobby));
    QVERIFY(!f.inLobby("duoLbTitle"));
    QTRY_COMPARE(f.count("stats"), 1);
    // Set while the first answer is still held: that one stays the success it was made as, and the
    // failure meets the second lobby's read.
    f.on("stats", Reply::fail("no", 500));
    f.server.releaseHeld();
    QTRY_VERIFY(f.lobby->leaderboard()->state()->duoStats.has_value());
    duoSettle();
    // An empty object is still a successful answer, so the panel shows even with no board in it.
    QVERIFY(f.lobby->leaderboard()->isVisibleTo(f.lobby));
    QVERIFY(f.inLobby("duoLbTitle"));
    // A second lobby whose stats read fails shows no panel.
    f.stack.closePage(f.lobby);
    QTRY_VERIFY(!f.lobby);
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    QTRY_COMPARE(f.count("stats"), 2);
    // Absence proves something only after the failed answer has arrived; before that the panel
    // would be hidden anyway.
    QVERIFY(f.server.waitDelivered());
    duoSettle();
    QVERIFY(!f.lobby->leaderboard()->isVisibleTo(f.lobby));
    QVERIFY(!f.inLobby("duoLbTitle"));
}

void DuoLeaderboardTest::tabsSwitchWithoutARequest()
{
    LobbyFixture f;
    // top_time is a text where a list belongs. The page has to treat it as an empty board, which
    // the third tab shows below.
    f.on("stats", Reply::ok(QJsonObject {{"top_wins", QJsonArray {pair("Sara", "Reza", true, 5, "wins"), pair("Ali", "Mina", false, 3, "wins")}},
        {"top_fast", QJsonArray {pair("Sara", "Reza", true, 7, "turns")}}, {"top_time", "nope"}}));
    f.openLobby(QJsonObject {{"open", QJsonArray {}}});
    DuoLeaderboardPage *lb = f.lobby->leaderboard();
    QTRY_VERIFY(lb->findChild<QLabel *>("duoLbValue"));
    // findChildren matches the whole name, so "duoLbRow" does not count the learner's own row: the
    // two pairs give one of each.
    QCOMPARE(lb->findChildren<QWidget *>("duoLbRowMine").size(), 1);
    QCOMPARE(lb->findChildren<QWidget *>("duoLbRow").size(), 1);
    QCOMPARE(lb->findChild<QLabel *>("duoLbValue")->text(), QString("5 wins"));
    const int reads = f.count("stats");
    qvtest::tap(lb->findChild<QWidget *>("duoLbTab1"));
    duoSettle();
    QCOMPARE(lb->findChild<QLabel *>("duoLbValue")->text(), lookupText(Lang::en, "duo_turns_n").replace("{n}", "7"));
    QCOMPARE(lb->findChildren<QWidget *>("duoLbRowMine").size(), 1);
    qvtest::tap(lb->findChild<QWidget *>("duoLbTab2"));
    duoSettle();
    QVERIFY(lb->findChild<QLabel *>("duoLbEmpty"));
    // Lets outstanding traffic finish first, so that a request sent by a tab would be in the
    // count.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.count("stats"), reads);
}

void DuoLeaderboardTest::values_data()
{
    QTest::addColumn<int>("board");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("shown");
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds. Below an hour that part is
    // dropped: 65 gives 01:05. Only the hour goes without a leading zero.
    QTest::newRow("time hour") << 2 << QJsonValue(3725) << "1:02:05";
    QTest::newRow("time 65") << 2 << QJsonValue(65) << "01:05";
    // Numbers sent as text are read too; text that is no number counts as zero.
    QTest::newRow("time text") << 2 << QJsonValue("65") << "01:05";
    QTest::newRow("time unparsable") << 2 << QJsonValue("soon") << "00:00";
    // Fractions are cut off, not rounded: 4.9 gives 4.
    QTest::newRow("wins fraction") << 0 << QJsonValue(4.9) << "4 wins";
    QTest::newRow("wins unparsable") << 0 << QJsonValue(QJsonObject {}) << "0 wins";
    // Beyond qint64: unreadable, not a wrapped number.
    QTest::newRow("wins 1e300") << 0 << QJsonValue(1e300) << "0 wins";
    QTest::newRow("wins -1e300") << 0 << QJsonValue(-1e300) << "0 wins";
}

void DuoLeaderboardTest::values()
{
    QFETCH(int, board);
    QFETCH(QJsonValue, value);
    QFETCH(QString, shown);
    setUiLanguageCode("en");
    // The board number is the tab's position: 0 for wins, 1 for turns, 2 for time.
    const QString key = board == 0 ? "wins" : board == 1 ? "turns" : "time";
    QCOMPARE(duoBoardValueText(board, QJsonObject {{key, value}}), shown);
}

void DuoLeaderboardTest::persianDigits()
{
    // The language is shared by the whole test program, so it is set back to English at the end.
    // values() sets its own language and does not depend on the order of the tests.
    setUiLanguageCode("fa");
    const QString wins = duoBoardValueText(0, QJsonObject {{"wins", 12}});
    QVERIFY(wins.contains(QString::fromUtf8("۱۲")));
    // The first check alone would also pass for a text that holds the number in both scripts.
    QVERIFY(!wins.contains(QRegularExpression("[0-9]")));
    QCOMPARE(duoBoardValueText(2, QJsonObject {{"time", 65}}), QString::fromUtf8("۰۱:۰۵"));
    setUiLanguageCode("en");
}

// ---------------------------------------------------------------- partner card

void DuoPartnerCardTest::joinRingsAndBlocksOthers()
{
    DuoFixture f;
    auto *host = new QWidget;
    f.stack.push(host);
    int changes = 0;
    // The callback is expected once for each game that closes, whether it was the learner's own or
    // one just joined.
    auto *card = new DuoPartnerCard({room(5, "A1"), room(6, "B1")}, {gameSummary(3, "guess", true)}, [&changes] { ++changes; }, host);
    card->resize(500, 400);
    card->show();
    f.on("join", Reply::ok(QJsonObject {}).heldBack());
    f.on("state", Reply::ok(duoState("guess")));
    qvtest::tap(card->findChildren<QWidget *>("duoCardJoin").at(0));
    QTRY_COMPARE(f.count("join"), 1);
    // Holds the id of the room being joined and is empty at other times. It is what makes all
    // pills inactive, not just the tapped one.
    QCOMPARE(card->state()->joiningId, std::optional<qint64>(5));
    duoSettle();
    const auto pills = card->findChildren<QWidget *>("duoCardJoin");
    QCOMPARE(pills.size(), 2);
    for (QWidget *p : pills)
        QVERIFY(!p->isEnabled());
    // Called on the state because a disabled pill takes no tap. The state must refuse a second
    // join by itself, so the count stays at one.
    startDetached(card->state()->join(6));
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.count("join"), 1);
    // The learner's own game still opens while the join runs.
    qvtest::tap(card->findChild<QWidget *>("duoCardGame"));
    DuoGamePage *game = nullptr;
    QTRY_VERIFY((game = qobject_cast<DuoGamePage *>(f.stack.currentWidget())));
    QCOMPARE(game->gameId(), 3);
    f.stack.closePage(game);
    QTRY_COMPARE(changes, 1);
    // The answer is empty, so the game's id 5 has to come from the room that was asked for.
    f.server.releaseHeld();
    QTRY_VERIFY((game = qobject_cast<DuoGamePage *>(f.stack.currentWidget())));
    QCOMPARE(game->gameId(), 5);
    // Already cleared while the game is open, so the card is not left blocked until the learner
    // returns.
    QVERIFY(!card->state()->joiningId);
    f.stack.closePage(game);
    QTRY_COMPARE(changes, 2);
}

void DuoPartnerCardTest::joinAfterTheCardLeftOpensNothing()
{
    DuoFixture f;
    auto *host = new QWidget;
    f.stack.push(host);
    int changes = 0;
    auto *card = new DuoPartnerCard({room(5, "A1")}, {}, [&changes] { ++changes; }, host);
    card->show();
    f.on("join", Reply::ok(QJsonObject {}).heldBack());
    startDetached(card->state()->join(5));
    QTRY_COMPARE(f.count("join"), 1);
    // The join is still waiting for its answer here. Its code must not touch the card or open a
    // page when it goes on.
    delete card;
    // The returned count shows that the join was really still held when the card was deleted.
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    duoSettle();
    QCOMPARE(f.stack.currentWidget(), host);
    QCOMPARE(changes, 0);
}

void DuoPartnerCardTest::failedJoinReloads()
{
    DuoFixture f;
    auto *host = new QWidget;
    f.stack.push(host);
    int changes = 0;
    auto *card = new DuoPartnerCard({room(5, "A1")}, {}, [&changes] { ++changes; }, host);
    card->show();
    f.on("join", Reply::fail("Schon voll", 400));
    // When this returns, the callback has already run: a failed join asks for a reload too, since
    // the room list may be out of date.
    QCoro::waitFor(card->state()->join(5));
    QVERIFY(!card->state()->joiningId);
    QCOMPARE(changes, 1);
    QTRY_VERIFY(f.stack.findChild<Toast *>());
    QCOMPARE(f.stack.currentWidget(), host);
}

void DuoPartnerCardTest::guestJoinAsksToSignIn()
{
    DuoFixture f;
    ApiClient::instance().setToken(std::nullopt);
    auto *host = new QWidget;
    f.stack.push(host);
    auto *card = new DuoPartnerCard({room(5, "A1")}, {}, [] {}, host);
    card->show();
    startDetached(card->state()->join(5));
    QTRY_VERIFY(!ModalOverlay::openOn(f.stack.window()).isEmpty());
    for (ModalOverlay *o : ModalOverlay::openOn(f.stack.window()))
        o->finish();
    // The token is checked before anything is sent: the guest sees the prompt, no request leaves,
    // and no room stays marked as being joined.
    QCOMPARE(f.count("join"), 0);
    QVERIFY(!card->state()->joiningId);
}

// The Q_OBJECT classes are defined in this .cpp, so the moc output has to be included here, after
// their definitions.
QV_TEST(DuoLobbyTest)
QV_TEST(DuoTutorialTest)
QV_TEST(DuoLeaderboardTest)
QV_TEST(DuoPartnerCardTest)
#include "duo_lobby_test.moc"
