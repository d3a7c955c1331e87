// A Duo game on a real X display, driven by clicks: a signed-in learner opens the Duo lobby (the
// tutorial comes on the first visit), creates a game, gets a partner by the next poll, gives a
// clue, watches the partner's guesses arrive, chats and ends on the won card with its review.
// Run by CTest on a virtual display (duo_walk); skipped elsewhere.
#include "duo_fixture.h"

#include "duels/duo_game_parts.h"
#include "duels/duo_tutorial_page.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

using namespace duotest;

class DuoWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void learnerPlaysAGameWithAPartner();
};

namespace {

// The text of the shown label of that name (a rebuilt part shows its widgets a moment later).
QString shownText(QWidget *root, const char *name)
{
    auto *label = qvtest::shown<QLabel>(root, name);
    return label ? label->text() : QString();
}

} // namespace

void DuoWalkTest::learnerPlaysAGameWithAPartner()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest duo_walk)");
    DuoFixture f("en", false);
    f.stack.hide();
    setThemeBrightness(ThemeBrightness::light);
    // The board is read often enough for the partner's moves to arrive while the walk waits.
    DuoGamePageState::setIntervals(std::chrono::milliseconds(150), std::chrono::milliseconds(1000));

    // The game as the server keeps it, moved on by the learner's moves and the partner's.
    enum Stage { noGame, waiting, myClue, partnerGuessing, partnerFound, won };
    Stage stage = noGame;
    QJsonArray chat;
    QString found(25, '0');
    QJsonArray log;
    const auto game = [&] {
        QJsonObject s = duoState(stage >= partnerGuessing ? "guess" : stage == myClue ? "clue" : "waiting");
        s.insert("giver", 1);
        s.insert("my_turn_to_guess", false);
        s.insert("my_turn_to_clue", stage == myClue);
        s.insert("found", found);
        s.insert("agents_found", int(found.count(QLatin1Char('1')) + found.count(QLatin1Char('2'))));
        s.insert("log", log);
        s.insert("chat", chat);
        if (stage == waiting)
            s.remove("partner");
        if (stage < partnerGuessing)
            s.remove("clue");
        if (stage == won) {
            s.insert("phase", "won");
            s.insert("my_result", "win");
            s.insert("duration_sec", 412);
            QString partnerKey(25, 'n');
            for (int i = 8; i < 15; ++i)
                partnerKey[i] = 'g';
            partnerKey[20] = 'x';
            s.insert("partner_key", partnerKey);
        }
        return s;
    };
    f.on("list", [&](const Request &) {
        return Reply::ok(QJsonObject {{"open", QJsonArray {}}, {"mine", QJsonArray {}}});
    });
    f.on("stats", Reply::fail("later", 500));
    f.on("create", [&](const Request &) {
        stage = waiting;
        return Reply::ok(QJsonObject {{"id", 77}});
    });
    f.on("state", [&](const Request &) { return Reply::ok(game()); });
    QJsonObject sentClue;
    f.on("clue", [&](const Request &r) {
        sentClue = r.json();
        stage = partnerGuessing;
        return Reply::ok(game());
    });
    f.on("chat", [&](const Request &r) {
        chat.append(QJsonObject {{"user_id", 42}, {"body", r.json().value("body")}});
        return Reply::ok(game());
    });

    qvtest::WalkWindow walk("duo_walk", QSize(1280, 820));
    QVERIFY(walk.exposed);
    Navigator *navigator = walk.navigator;
    const auto snap = [&walk](const QString &step) { walk.snap(step); };

    // The lobby, with the tutorial on the first visit.
    auto *lobby = new DuoLobbyPage;
    navigator->push(lobby);
    DuoTutorialPage *tutorial = nullptr;
    QTRY_VERIFY((tutorial = walk.window.findChild<DuoTutorialPage *>()));
    QTRY_VERIFY(tutorial->isVisible());
    qvtest::settleEventsAndLayouts();
    snap("tutorial_first");
    qvtest::reachAndTapNamed(tutorial, "duoTutRight");
    snap("tutorial_second");
    qvtest::reachAndTapNamed(tutorial, "duoTutClose");
    QTRY_VERIFY(!walk.window.findChild<DuoTutorialPage *>());
    QVERIFY(readDuoTutorialSeen());
    QTRY_VERIFY(qvtest::shown(lobby, "duoCreate"));
    snap("lobby");

    // A new game waits for a partner.
    qvtest::reachAndTapNamed(lobby, "duoCreate");
    QTRY_VERIFY(qobject_cast<DuoGamePage *>(navigator->top()));
    auto *page = qobject_cast<DuoGamePage *>(navigator->top());
    QTRY_VERIFY(qvtest::shown(page, "duoWaiting"));
    QVERIFY(qvtest::shown(page, "duoPartnerSpinner"));
    snap("waiting");

    // The partner joins: the next poll shows them and the learner gives the first clue.
    stage = myClue;
    QTRY_VERIFY(qvtest::shown(page, "duoClueField"));
    QVERIFY(!qvtest::shown(page, "duoPartnerSpinner"));
    QTRY_VERIFY(qvtest::shown<DuoPlayerCard>(page, "duoPlayerCard2"));
    QCOMPARE(qvtest::shown<DuoPlayerCard>(page, "duoPlayerCard2")->nameText(), QString("Reza"));
    auto *clueField = page->clueField();
    qvtest::tap(clueField);
    QTest::keyClicks(clueField, "Wetter");
    qvtest::reachAndTapNamed(page, "duoCluePlus");
    QTRY_COMPARE(shownText(page, "duoClueValue"), QString("2"));
    snap("giving_clue");
    qvtest::reachAndTapNamed(page, "duoClueSend");
    QTRY_COMPARE(sentClue.value("word").toString(), QString("Wetter"));
    QCOMPARE(sentClue.value("num").toInt(), 2);
    QTRY_VERIFY(qvtest::shown(page, "duoClueCard"));
    QTRY_COMPARE(shownText(page, "duoClueWord"), QString("Wetter  2"));
    snap("partner_guessing");

    // The partner's guesses arrive: two of the learner's words, in the partner's colour.
    found[0] = '2';
    found[3] = '2';
    log.append(QJsonObject {{"by", 1}, {"clue", "Wetter"}, {"num", 2},
        {"picks", QJsonArray {QJsonObject {{"cell", 0}, {"r", "g"}}, QJsonObject {{"cell", 3}, {"r", "g"}}}}});
    stage = partnerFound;
    QTRY_VERIFY(qvtest::shown(page, "duoHistory"));
    QTRY_COMPARE(page->findChild<DuoBoardCell *>("duoCell3")->look().edge, duoPlayerColor(2));
    QTRY_COMPARE(page->findChild<DuoBoardCell *>("duoCell3")->shownLook(), page->findChild<DuoBoardCell *>("duoCell3")->look());
    snap("partner_found_two");

    // A chat message.
    qvtest::reachAndTapNamed(page, "duoChatHeader");
    QTRY_VERIFY(qvtest::shown(page, "duoChatField"));
    auto *chatField = page->chatField();
    qvtest::tap(chatField);
    QTest::keyClicks(chatField, "Gut gemacht!");
    qvtest::reachAndTapNamed(page, "duoChatSend");
    QTRY_VERIFY(qvtest::shown(page, "duoChatOwn"));
    QTRY_VERIFY(chatField->text().isEmpty());
    auto *scroll = page->findChild<QScrollArea *>("duoScroll");
    scroll->ensureWidgetVisible(page->findChild<QWidget *>("duoChat"), 0, 0);
    qvtest::settleEventsAndLayouts();
    snap("chat");

    // The last agents are found: the won card and the review.
    // The learner's seven (0-6) found by the partner, the partner's seven (8-14) by the learner.
    for (int i = 0; i < 15; ++i)
        if (i != 7)
            found[i] = i < 7 ? '2' : '1';
    stage = won;
    QTRY_VERIFY(qvtest::shown(page, "duoEndCard"));
    QTRY_COMPARE(shownText(page, "duoEndSign"), QString("🏆"));
    QTRY_VERIFY(qvtest::shown(page, "duoReview"));
    QVERIFY(qvtest::shown(page, "duoReview_found"));
    scroll->ensureWidgetVisible(page->findChild<QWidget *>("duoEndCard"), 0, 0);
    qvtest::settleEventsAndLayouts();
    snap("won");
    scroll->ensureWidgetVisible(page->findChild<QWidget *>("duoReview"), 0, 0);
    qvtest::settleEventsAndLayouts();
    snap("review");

    navigator->popToFirst();
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(DuoWalkTest)
#include "duo_walk_test.moc"
