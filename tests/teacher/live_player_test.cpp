// The player's page of the live quiz against the simulator: the code field, joining, answering
// once, the reveal's banner and signals, the final board, failed answers and the haptics setting.
#include "live_fixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace livetest;

// Qt Test calls a test once per row of the table its _data method fills, and the test reads the
// row back with QFETCH. Each test builds its own LiveEnv and LiveWindow, so sessions, request
// counts and recorded haptics are read per test. Requests and polls are asynchronous: QTRY macros
// wait for what the server brings, while plain QCOMPARE checks what must already hold at that
// moment.
class LivePlayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codeField_data();
    void codeField();
    void joinDisabledWhileItRuns();
    void myAnswerLocksTiles();
    void answerOnceAndReveal_data();
    void answerOnceAndReveal();
    void revealSignalsOncePerQuestion();
    void finalBoardPills_data();
    void finalBoardPills();
    void failedAnswer_data();
    void failedAnswer();
    void hapticsOff();
};

// The button's rule is the same for every row: it is enabled when exactly six digits are left
// after filtering. "1a2b3c" leaves "123" and stays disabled, while "1234567" loses its last digit
// and is enabled.
void LivePlayerTest::codeField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("five digits") << "12345" << "12345" << false;
    QTest::newRow("six digits") << "123456" << "123456" << true;
    QTest::newRow("letters dropped") << "1a2b3c" << "123" << false;
    QTest::newRow("seventh digit dropped") << "1234567" << "123456" << true;
    // Digits of other scripts have to end up as ASCII, because the field's text is also the code
    // sent to the server and compared there.
    QTest::newRow("Persian digits") << QString::fromUtf8("۱۲۳۴۵۶") << "123456" << true;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٤٨٢٩١٣") << "482913" << true;
    QTest::newRow("spaces and signs") << " 48-29 13 " << "482913" << true;
}

void LivePlayerTest::codeField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    LiveEnv env;
    // The enabled rows end in one of these two codes, so a join made by such a row finds a session
    // and can reach the lobby.
    env.sim->hostSession(3, 15, QStringLiteral("123456"));
    env.sim->hostSession(3, 15, QStringLiteral("482913"));
    LiveWindow<LiveClassPage> w;
    QLineEdit *field = w.page->codeField();
    field->setFocus();
    // Typed key by key, as a keyboard of any layout sends them (Persian keys included).
    for (const QChar c : typed) {
        // The key itself is unknown and the character travels in the event's text alone, so the
        // field has to work from that text. sendEvent returns after the field has handled the
        // event, which keeps the keys in order.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
    QCOMPARE(field->text(), shown);
    // The state must hold the filtered code too, since a field that merely displayed it correctly
    // could still send the raw input.
    QCOMPARE(w.page->state()->code(), shown);
    QWidget *join = named(w.page, "liveJoinButton");
    QCOMPARE(join->isEnabled(), enabled);
    // The tap is made on a disabled button as well: those rows prove that no join request leaves,
    // and they end there.
    qvtest::tap(join);
    if (!enabled) {
        QCOMPARE(env.count("join"), 0);
        return;
    }
    QTRY_COMPARE(env.count("join"), 1);
    QCOMPARE(env.lastBody("join").value("code").toString(), shown);
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
}

void LivePlayerTest::joinDisabledWhileItRuns()
{
    LiveEnv env;
    const qint64 session = env.sim->hostSession();
    LiveWindow<LiveClassPage> w;
    // The delay keeps the join request open long enough to see the busy state and to tap a second
    // time before the reply.
    env.sim->delayMs = 300;
    w.page->codeField()->setText(env.sim->session(session)->code);
    tapWhenShown(w.page, "liveJoinButton");
    QVERIFY(w.page->state()->busy());
    QVERIFY(!named(w.page, "liveJoinButton")->isEnabled());
    // This tap falls into the running request. The count is compared after the lobby has arrived,
    // so a second join sent by it would show up as 2.
    tapWhenShown(w.page, "liveJoinButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
    QCOMPARE(env.count("join"), 1);
    QVERIFY(!w.page->state()->busy());
}

void LivePlayerTest::myAnswerLocksTiles()
{
    LiveEnv env;
    const qint64 session = env.sim->hostSession();
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, session);
    env.sim->start(session);
    // The answer was sent from elsewhere (another start of the page): the server knows it.
    env.sim->playerAnswers(session, env.sim->appUserId(), 2);
    QTRY_VERIFY(w.page->state()->ownAnswer());
    // Nothing was tapped on this page, so chosenOption is empty, yet chosenIndex gives 2 from the
    // server's record. The tiles have to be drawn and locked by the latter.
    QVERIFY(!w.page->state()->chosenOption());
    QCOMPARE(w.page->state()->chosenIndex(), 2);
    QCOMPARE(w.page->tiles().size(), 4);
    for (LiveOptionTile *tile : w.page->tiles()) {
        QVERIFY(!tile->isTappable());
        QCOMPARE(tile->look().mine, tile->look().index == 2);
        QCOMPARE(tile->look().opacity, tile->look().index == 2 ? 1.0 : 0.35);
    }
    QVERIFY(named(w.page, "liveLocked"));
    // Calling the state directly goes round the locked tiles: the state itself must refuse an
    // answer when the server already has one.
    w.page->state()->answer(1);
    QCOMPARE(env.count("answer"), 0);
}

// The success and miss columns are the expected haptic counts at the reveal. Not answering counts
// as a miss and shares the wrong answer's banner, but has a text of its own.
void LivePlayerTest::answerOnceAndReveal_data()
{
    QTest::addColumn<int>("option"); // -1: no answer
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("success");
    QTest::addColumn<int>("miss");
    // The first question's right option is 0.
    QTest::newRow("right") << 0 << "liveBannerRight" << "live_correct" << 1 << 0;
    QTest::newRow("wrong") << 3 << "liveBannerWrong" << "live_wrong" << 0 << 1;
    QTest::newRow("no answer") << -1 << "liveBannerWrong" << "live_no_answer" << 0 << 1;
}

void LivePlayerTest::answerOnceAndReveal()
{
    QFETCH(int, option);
    QFETCH(QString, banner);
    QFETCH(QString, text);
    QFETCH(int, success);
    QFETCH(int, miss);
    LiveEnv env;
    const qint64 session = env.sim->hostSession(3, 20);
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, session);
    env.sim->start(session);
    QTRY_COMPARE(w.page->tiles().size(), 4);
    QVERIFY(w.page->tiles().at(0)->isTappable());
    if (option >= 0) {
        qvtest::tap(w.page->tiles().at(option));
        // Locked at once, before the server answered.
        QCOMPARE(w.page->state()->chosenOption(), option);
        for (LiveOptionTile *tile : w.page->tiles())
            QVERIFY(!tile->isTappable());
        QCOMPARE(env.hapticCount(HapticKind::selection), 1);
        QTRY_COMPARE(env.count("answer"), 1);
        QCOMPARE(env.lastBody("answer").value("opt").toInt(), option);
        QCOMPARE(env.lastBody("answer").value("id").toInteger(), session);
        // The server's confirmation must be on the page before the reveal; it differs from the
        // local lock above, which exists from the moment of the tap.
        QTRY_VERIFY(w.page->state()->ownAnswer());
    }
    env.sim->reveal(session);
    QTRY_VERIFY(w.page->state()->isReveal());
    QVERIFY(named(w.page, banner.toLatin1().constData()));
    QCOMPARE(labelText(w.page, "liveBannerText"), textFor(text));
    // Points are shown for the right answer alone, written as a gain with a leading plus sign.
    QCOMPARE(bool(named(w.page, "liveBannerPoints")), option == 0);
    if (option == 0)
        QVERIFY(labelText(w.page, "liveBannerPoints").startsWith('+'));
    QCOMPARE(env.hapticCount(HapticKind::success), success);
    QCOMPARE(env.hapticCount(HapticKind::miss), miss);
    // A reveal has no time left to show, so the bar is empty however early the question was ended.
    QCOMPARE(w.page->timeBar()->share(), 0.0);
    // The right option is marked; the others are dimmed.
    QVERIFY(w.page->tiles().at(0)->look().glow);
    // Option 1 is neither the right one nor picked by any row, so its dimming does not depend on
    // the row.
    QCOMPARE(w.page->tiles().at(1)->look().opacity, 0.35);
    QCOMPARE(env.count("answer"), option >= 0 ? 1 : 0);
}

// The page polls on during a reveal and gets the same reveal again and again. The haptic has to be
// tied to the question's index, not to the arrival of a record. The player never answers here, so
// each reveal counts as a miss.
void LivePlayerTest::revealSignalsOncePerQuestion()
{
    LiveEnv env;
    const qint64 session = env.sim->hostSession(3, 20);
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, session);
    env.sim->start(session);
    QTRY_COMPARE(w.page->view(), QStringLiteral("question"));
    env.sim->reveal(session);
    QTRY_VERIFY(w.page->state()->isReveal());
    // More records of the same reveal arrive.
    const int polled = env.count("state");
    // Strictly more than two further polls means at least three requests, so records of this
    // reveal have had the chance to arrive repeatedly before the haptics are counted.
    QTRY_VERIFY(env.count("state") > polled + 2);
    QCOMPARE(env.hapticCount(HapticKind::miss), 1);
    env.sim->next(session);
    QTRY_COMPARE(w.page->state()->phase(), QStringLiteral("question"));
    // Question indexes start at 0, so 1 is the second question. Its tiles must be tappable again,
    // with nothing left over from the first reveal.
    QCOMPARE(w.page->state()->seenQuestion(), 1);
    QVERIFY(w.page->tiles().at(0)->isTappable());
    env.sim->reveal(session);
    // Waiting for the index rather than for isReveal ties the check to the second reveal; the
    // count then goes from 1 to 2.
    QTRY_COMPARE(w.page->state()->revealedQuestion(), 1);
    QCOMPARE(env.hapticCount(HapticKind::miss), 2);
}

void LivePlayerTest::finalBoardPills_data()
{
    QTest::addColumn<bool>("withMe");
    QTest::newRow("me present") << true;
    QTest::newRow("me empty") << false;
}

// The final board must work for someone without a result of their own. Polling is stopped and the
// record is applied by hand, because the row without "me" needs a record altered before the page
// sees it.
void LivePlayerTest::finalBoardPills()
{
    QFETCH(bool, withMe);
    LiveEnv env;
    const qint64 session = env.sim->hostSession(1, 20);
    env.sim->addPlayer(session, "Ali");
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, session);
    w.page->state()->stopPolling();
    env.sim->end(session);
    QJsonObject record = env.sim->record(session, withMe ? env.sim->appUserId() : 0);
    if (!withMe)
        record.insert("me", QJsonObject());
    w.page->state()->applyState(record);
    QCOMPARE(w.page->view(), QStringLiteral("done"));
    QCOMPARE(bool(named(w.page, "liveMyPills")), withMe);
    QCOMPARE(env.hapticCount(HapticKind::vibrate), 1);
    // Applying the same final record twice stands for a repeated poll: the vibration belongs to
    // entering the final board, so the count stays at 1.
    w.page->state()->applyState(record);
    QCOMPARE(env.hapticCount(HapticKind::vibrate), 1);
    auto *board = qvtest::shown<LiveBoardList>(w.page);
    QVERIFY(board);
    QCOMPARE(board->rowCount(), 2);
    // Either row may be the player's own, as the order of the two players is not what is tested.
    // Without "me" no row may be marked.
    QCOMPARE(board->isOwnRow(0) || board->isOwnRow(1), withMe);
    // QPointer turns null when the page is destroyed, which shows that the back button really
    // closes it and does not merely hide it.
    QPointer<LiveClassPage> page = w.page;
    tapWhenShown(w.page, "liveBackButton");
    QTRY_VERIFY(!page);
}

// A late answer is an ordinary outcome of the game and stays silent; a server fault is reported
// with one toast.
void LivePlayerTest::failedAnswer_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("toasts");
    QTest::newRow("late") << "late" << 0;
    QTest::newRow("server fault") << "db_down" << 1;
}

void LivePlayerTest::failedAnswer()
{
    QFETCH(QString, code);
    QFETCH(int, toasts);
    LiveEnv env;
    const qint64 session = env.sim->hostSession(3, 20);
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, session);
    env.sim->start(session);
    QTRY_COMPARE(w.page->tiles().size(), 4);
    // Polls are held so the queued failure answers the answer request.
    w.page->state()->stopPolling();
    QTRY_COMPARE(w.page->state()->openPolls(), 0);
    env.server().enqueue("live",
        Reply::json(QJsonObject { { "success", false }, { "message", "no" }, { "code", code } }, code == "late" ? 409 : 500));
    qvtest::tap(w.page->tiles().at(1));
    QTRY_COMPARE(env.count("answer"), 1);
    if (toasts)
        QTRY_COMPARE(env.errors.size(), toasts);
    // Zero toasts cannot be waited for. A full round trip of another request gives an unwanted
    // toast time to appear, and the equality below then covers both rows.
    env.server().on("ping", Reply::ok());
    QVERIFY(synctest::run(ApiClient::instance().get(QStringLiteral("ping"))).value);
    QCOMPARE(env.errors.size(), toasts);
    // A failed answer does not free the tiles: the choice stays, and the second tap below sends
    // nothing, so the answer count remains 1.
    QCOMPARE(w.page->state()->chosenOption(), 1);
    for (LiveOptionTile *tile : w.page->tiles())
        QVERIFY(!tile->isTappable());
    qvtest::tap(w.page->tiles().at(2));
    QCOMPARE(env.count("answer"), 1);
}

// The session has a single question, so next() leads straight to the final board. The test thus
// passes the points where the other tests expect haptics: the tap, a right answer's reveal and the
// final board.
void LivePlayerTest::hapticsOff()
{
    LiveEnv env;
    hapticsEnabled = false;
    const qint64 session = env.sim->hostSession(1, 20);
    LiveWindow<LiveClassPage> w;
    joinLobby(env, w, session);
    env.sim->start(session);
    QTRY_COMPARE(w.page->tiles().size(), 4);
    qvtest::tap(w.page->tiles().at(0));
    QTRY_VERIFY(w.page->state()->ownAnswer());
    env.sim->reveal(session);
    QTRY_VERIFY(w.page->state()->isReveal());
    env.sim->next(session);
    QTRY_COMPARE(w.page->view(), QStringLiteral("done"));
    QVERIFY(env.haptics.isEmpty());
}

// The Q_OBJECT class is defined in a source file, so its moc output is included below; without it
// the class's meta-object would be undefined when linking.
QV_TEST(LivePlayerTest)
#include "live_player_test.moc"
