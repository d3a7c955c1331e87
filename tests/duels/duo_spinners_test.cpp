// The Duo screens' spinners turn (the waiting card, the partner still to come, the clue's send
// button while busy, a partner-card join on its way) and stand still once hidden; the room join
// button's soft shadow is dark blue.
#include "duo_fixture.h"

#include "duels/duo_partner_card.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/spinner.h"

#include <QLineEdit>

using namespace duotest;

// Turning is checked by reading the angle twice, so these tests need real animation. init() and
// cleanup() switch it on and back around them.
class DuoSpinnersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gameSpinnersTurnWhileShown_data();
    void gameSpinnersTurnWhileShown();
    void partnerCardJoinTurns();
    void joinButtonShadow();
};

// Qt Test calls this before each test function and each data row, so it is in force before a
// spinner is created.
void DuoSpinnersTest::init()
{
    // Spinners stand still in test runs unless told otherwise.
    kit::MotionSettings::instance().setTestRunForTest(false);
}

void DuoSpinnersTest::cleanup()
{
    // An empty value takes the override away instead of forcing one, so other tests in the same
    // program get the usual behaviour back. Qt Test calls cleanup() after a failed test as well.
    kit::MotionSettings::instance().setTestRunForTest(std::nullopt);
}

void DuoSpinnersTest::gameSpinnersTurnWhileShown_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QColor>("colour");
    // A QColor made from a plain number ignores the alpha part and is opaque, so six digits are
    // enough.
    QTest::newRow("waiting card") << "waiting" << "duoWaitingSpinner" << QColor(0xA855F7);
    QTest::newRow("partner not joined yet") << "waiting" << "duoPartnerSpinner" << QColor(0xA855F7);
    QTest::newRow("clue sending") << "sending" << "duoClueSendSpinner" << QColor(Qt::white);
}

void DuoSpinnersTest::gameSpinnersTurnWhileShown()
{
    QFETCH(QString, screen);
    QFETCH(QString, spinner);
    QFETCH(QColor, colour);
    DuoFixture f;
    // "sending" is not a phase of the server's: it starts from the "clue" phase, and the test
    // sends a clue itself to get there.
    QJsonObject s = duoState(screen == "waiting" ? "waiting" : "clue");
    if (screen == "waiting") {
        // The partner's spinner stands for someone who has not come yet, so the state must hold no
        // partner.
        s.remove("partner");
    } else {
        s.insert("my_turn_to_clue", true);
        s.insert("giver", 1);
    }
    f.open(s);
    if (screen == "sending") {
        // The unanswered request keeps the page busy, and with it the send button's spinner, for
        // as long as the checks below need.
        f.on("clue", Reply::ok(s).heldBack());
        QTest::keyClicks(f.game->clueField(), "Wetter");
        qvtest::tap(f.named<QWidget>("duoClueSend"));
        QTRY_VERIFY(f.st()->busy);
        duoSettle();
    }
    Spinner *turning = nullptr;
    // The assignment comes first, so isVisible() is not called while the spinner is still missing.
    QTRY_VERIFY((turning = f.named<Spinner>(spinner)) && turning->isVisible());
    if (spinner != "duoPartnerSpinner")
        QCOMPARE(turning->colour(), colour);
    QVERIFY(turning->isTurning());
    const qreal first = turning->angle();
    // isTurning() alone could be true for a spinner that draws no new frames. The change of angle
    // shows movement, and qAbs accepts it in either direction.
    QTRY_VERIFY(qAbs(turning->angle() - first) > 10);
    // Another page on top hides the game: its spinner's frames stop.
    QPointer<Spinner> watched(turning);
    f.stack.push(new QWidget);
    // Checks that the spinner still exists before asking it: it has to stand still because it is
    // hidden, not be gone.
    QVERIFY(watched && !watched->isTurning());
    f.server.releaseHeld();
}

void DuoSpinnersTest::partnerCardJoinTurns()
{
    DuoFixture f;
    auto *host = new QWidget;
    f.stack.push(host);
    auto *card = new DuoPartnerCard({QJsonObject {{"id", 5}, {"level", "A1"}, {"by", QJsonObject {{"id", 105}, {"name", "Mina"}}}}}, {},
                                    [] {}, host);
    // The card is not in a layout here, so it needs a size of its own before it can be tapped and
    // measured.
    card->resize(500, 300);
    card->show();
    f.on("join", Reply::ok(QJsonObject {}).heldBack());
    // Without this check a spinner that was there from the start would pass for the one the join
    // brings.
    QVERIFY(!card->findChild<Spinner *>());
    qvtest::tap(card->findChild<QWidget *>("duoCardJoin"));
    QTRY_COMPARE(f.count("join"), 1);
    duoSettle();
    Spinner *ring = card->findChild<Spinner *>("duoJoinSpinner");
    QVERIFY(ring);
    QCOMPARE(ring->colour(), QColor(Qt::white));
    QTRY_VERIFY(ring->isTurning());
    // Centred on its pill.
    QCOMPARE(ring->geometry().center(), ring->parentWidget()->rect().center());
    card->hide();
    // Checked with no wait: the frames have to stop in the hide itself, though the join is still
    // running.
    QVERIFY(!ring->isTurning());
    // Set before the held answer is released, because a successful join goes on to open the game,
    // which reads its state.
    f.on("state", Reply::ok(duoState("guess")));
    f.server.releaseHeld();
}

void DuoSpinnersTest::joinButtonShadow()
{
    DuoFixture f;
    // The lobby's leaderboard asks for this by itself; failing it keeps the panel out of this
    // test.
    f.on("stats", Reply::fail("later", 500));
    f.on("list", Reply::ok(QJsonObject {{"open", QJsonArray {QJsonObject {{"id", 81}, {"level", "A2"},
                                                                           {"by", QJsonObject {{"id", 11}, {"name", "Ali"}}}}}},
                                        {"mine", QJsonArray {}}}));
    auto *lobby = new DuoLobbyPage;
    f.stack.push(lobby);
    GameButton *join = nullptr;
    QTRY_VERIFY((join = lobby->findChild<GameButton *>("duoJoin")));
    QCOMPARE(join->faceTop(), QColor(0x60A5FA));
    QCOMPARE(join->sideColor(), QColor(0x2563EB));
    // The shadow is a colour of its own, different from both the face and the side.
    QCOMPARE(join->shadowColor(), QColor(0x1E3A8A));
    // The other game buttons keep their shadow in their face's bottom colour.
    std::unique_ptr<GameButton> green(GameButton::green("Go", [] {}));
    // The counterpart to the blue button: without a shadow colour of its own, a button falls back
    // to its face's bottom colour. This one has no parent, so the unique_ptr owns it.
    QCOMPARE(green->shadowColor(), green->faceBottom());
}

QV_TEST(DuoSpinnersTest)
#include "duo_spinners_test.moc"
