// The host's page of the live quiz against the simulator: resuming a running session, the lobby's
// start button, the two-press end, the reveal's distribution, example and finish button, a new
// session with the same choices, the chips' digits and the copied join link.
#include "live_fixture.h"

#include "ui/values/digits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

using namespace livetest;
using qvtest::LiveServer;

namespace {

// The chips' labels of one create-form row.
QStringList chipLabels(QWidget *page, const QString &labelKey)
{
    // Stays empty if the row is not shown, so a comparison with the expected labels fails plainly
    // instead of crashing.
    QStringList labels;
    QWidget *row = qvtest::shown<QWidget>(page, QStringLiteral("liveChoice_") + labelKey);
    if (row)
        for (QWidget *chip : row->findChildren<QWidget *>(QStringLiteral("liveChip")))
            labels << chip->accessibleName();
    return labels;
}

// Finds a chip by the label the user sees, so the label must be in the current language and
// digits, such as "۳۰" under Persian. Returns nullptr if the row or the chip is missing.
QWidget *chipOf(QWidget *page, const QString &labelKey, const QString &label)
{
    QWidget *row = qvtest::shown<QWidget>(page, QStringLiteral("liveChoice_") + labelKey);
    if (row)
        for (QWidget *chip : row->findChildren<QWidget *>(QStringLiteral("liveChip")))
            if (chip->accessibleName() == label)
                return chip;
    return nullptr;
}

} // namespace

// Each test builds its own LiveEnv and reaches a phase in one of two ways: by pressing the page's
// buttons and waiting for the simulator's answer, or by stopping the polls and handing a prepared
// record to applyState(). Polling must stop first in the second way, or the next poll could
// replace the record with the simulator's own state.
class LiveHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningSessionOpensInItsPhase();
    void startNeedsPlayers();
    void endTakesTwoPresses();
    void lastQuestionFinishSendsNext();
    void distribution_data();
    void distribution();
    void exampleLine_data();
    void exampleLine();
    void newSessionKeepsChoices();
    void chipDigits_data();
    void chipDigits();
    void copiedJoinLink();
};

void LiveHostTest::runningSessionOpensInItsPhase()
{
    LiveEnv env;
    {
        // The first page only creates the session. Its window closes with this block, while the
        // session lives on in the simulator, which belongs to env.
        LiveWindow<LiveHostPage> first;
        createLobby(first);
    }
    LiveServer::Session *s = env.sim->appHostedSession();
    env.sim->addPlayer(s->id, "Ali");
    // The session is already past its lobby when the second page opens, so that page has to find
    // both the session and its phase.
    env.sim->start(s->id);
    LiveWindow<LiveHostPage> w;
    // Starts with the view shown right after construction, before any reply can arrive, and then
    // adds a view only when it differs from the last one. Repeated change signals in the same
    // phase therefore leave no entry.
    QStringList views { w.page->view() };
    QObject::connect(w.page->state(), &LivePollState::changed, w.page, [&] {
        if (views.last() != w.page->view())
            views << w.page->view();
    });
    QTRY_COMPARE(w.page->view(), QStringLiteral("question"));
    // The whole path is checked, not just its end: neither the create form nor the lobby may flash
    // up before the running question.
    QCOMPARE(views, (QStringList { "progress", "question" }));
    QCOMPARE(w.page->state()->sessionId(), s->id);
    QCOMPARE(w.page->state()->ui(), QStringLiteral("en"));
    QVERIFY(named(w.page, "liveRevealButton"));
    // One player has joined and none has answered yet, which reads as 0 of 1.
    QCOMPARE(labelText(w.page, "liveAnswered"), QStringLiteral("0 / 1 ") + textFor("live_host_answered"));
}

void LiveHostTest::startNeedsPlayers()
{
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    // From here on the records come from the test alone.
    w.page->state()->stopPolling();
    QJsonObject record = env.sim->record(env.sim->appHostedSession()->id, 0);
    // The count and the list of names disagree on purpose: Ali is listed, yet the count is 0. The
    // start button must follow the count, while the list is still shown.
    record.insert("players", 0);
    record.insert("joined", QJsonArray { QJsonObject { { "id", 12 }, { "name", "Ali" } } });
    w.page->state()->applyState(record);
    QWidget *start = named(w.page, "liveStartButton");
    QVERIFY(!start->isEnabled());
    QVERIFY(named(w.page, "liveJoined"));
    record.insert("players", 1);
    w.page->state()->applyState(record);
    // The button is looked up again after applyState(), since the old pointer may belong to a view
    // that was rebuilt.
    QVERIFY(named(w.page, "liveStartButton")->isEnabled());
    // With no names and no players, the waiting line takes the place of the list.
    record.insert("joined", QJsonArray());
    record.insert("players", 0);
    w.page->state()->applyState(record);
    QVERIFY(named(w.page, "liveWaiting"));
}

void LiveHostTest::endTakesTwoPresses()
{
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    // Looked up on each use, because polls can rebuild the view between two presses.
    auto endButton = [&] { return qvtest::shown<AppButton>(w.page, QStringLiteral("liveEndButton")); };
    QCOMPARE(endButton()->shownText(), textFor("live_host_end"));
    // The first press only arms the button and changes its text to a question; nothing is sent
    // yet.
    qvtest::tap(endButton());
    QVERIFY(w.page->state()->endArmed());
    QCOMPARE(endButton()->shownText(), textFor("live_host_end_ask") + QStringLiteral(" ✓"));
    // Polls and phase changes leave it armed.
    const int polled = env.count("state");
    // Waits for at least two more polls, so the armed state is shown to outlast fresh states from
    // the server.
    QTRY_VERIFY(env.count("state") > polled + 1);
    QVERIFY(w.page->state()->endArmed());
    QCOMPARE(env.count("end"), 0);
    // Never disabled while a command runs.
    env.sim->delayMs = 200;
    // The delayed reply leaves the command running long enough for the checks below to see it. The
    // second press disarms the button at once, before the answer is in.
    qvtest::tap(endButton());
    QVERIFY(!w.page->state()->endArmed());
    QVERIFY(w.page->state()->busy());
    QVERIFY(endButton()->isEnabled());
    QTRY_COMPARE(w.page->view(), QStringLiteral("done"));
    // Two presses send a single end request, and the haptic below is likewise counted once over
    // the whole exchange.
    QCOMPARE(env.count("end"), 1);
    QCOMPARE(env.lastBody("end").value("id").toInteger(), env.sim->appHostedSession()->id);
    QCOMPARE(env.hapticCount(HapticKind::vibrate), 1);
}

void LiveHostTest::lastQuestionFinishSendsNext()
{
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    QTRY_COMPARE(w.page->view(), QStringLiteral("create"));
    w.page->state()->setCount(8);
    tapWhenShown(w.page, "liveCreateButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
    LiveServer::Session *s = env.sim->appHostedSession();
    QCOMPARE(s->questions.size(), 8);
    // Shortens the created session to two questions in the simulator, so the last one is reached
    // after a single step instead of seven.
    s->questions = s->questions.mid(0, 2);
    env.sim->addPlayer(s->id, "Ali");
    // The player was added behind the page's back, so the button is enabled only after a poll has
    // brought the new count.
    QTRY_VERIFY(named(w.page, "liveStartButton")->isEnabled());
    tapWhenShown(w.page, "liveStartButton");
    QTRY_VERIFY(named(w.page, "liveRevealButton"));
    tapWhenShown(w.page, "liveRevealButton");
    QTRY_VERIFY(named(w.page, "liveNextButton"));
    // A second question is still to come, so the button offers the next one.
    QCOMPARE(qobject_cast<GameButton *>(named(w.page, "liveNextButton"))->label(), textFor("live_host_next"));
    tapWhenShown(w.page, "liveNextButton");
    QTRY_COMPARE(w.page->state()->phase(), QStringLiteral("question"));
    // Waits for the button to be enabled as well as shown, so the tap is not lost on a disabled
    // button.
    QTRY_VERIFY(named(w.page, "liveRevealButton") && named(w.page, "liveRevealButton")->isEnabled());
    tapWhenShown(w.page, "liveRevealButton");
    QTRY_VERIFY(named(w.page, "liveNextButton") && named(w.page, "liveNextButton")->isEnabled());
    // The same button, now on the last question, changes its label only.
    QCOMPARE(qobject_cast<GameButton *>(named(w.page, "liveNextButton"))->label(), textFor("live_host_finish"));
    tapWhenShown(w.page, "liveNextButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("done"));
    // Finishing is the second "next" request, and the session ends through it. No "end" is sent,
    // as that belongs to the separate end button.
    QCOMPARE(env.count("next"), 2);
    QCOMPARE(env.count("end"), 0);
}

void LiveHostTest::distribution_data()
{
    QTest::addColumn<QJsonValue>("dist");
    QTest::addColumn<QList<double>>("shares");
    QTest::addColumn<QStringList>("counts");
    // Shares are measured against the largest count, not the sum: with 6 as the largest, 3 gives
    // 0.5, 1 gives 1/6 and 6 fills the bar.
    QTest::newRow("counts") << QJsonValue(QJsonArray { 3, 1, 0, 6 }) << QList<double> { 0.5, 1.0 / 6, 0, 1 }
                            << QStringList { "3", "1", "0", "6" };
    // With 0 as the largest count there is nothing to divide by, and the shares must come out as
    // 0.
    QTest::newRow("all zero") << QJsonValue(QJsonArray { 0, 0, 0, 0 }) << QList<double> { 0, 0, 0, 0 }
                              << QStringList { "0", "0", "0", "0" };
    // A negative count is raised to 0 and the text "2" is read as a number, so it is the largest
    // and fills its bar. The last two options have no entry and get no bar.
    QTest::newRow("negative and short") << QJsonValue(QJsonArray { -4, "2" }) << QList<double> { 0, 1 }
                                        << QStringList { "0", "2" };
    QTest::newRow("empty") << QJsonValue(QJsonArray()) << QList<double>() << QStringList();
    // A null value stands for a record without the field; see how the test removes it below.
    QTest::newRow("absent") << QJsonValue() << QList<double>() << QStringList();
}

void LiveHostTest::distribution()
{
    QFETCH(QJsonValue, dist);
    QFETCH(QList<double>, shares);
    QFETCH(QStringList, counts);
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    w.page->state()->stopPolling();
    const qint64 id = env.sim->appHostedSession()->id;
    // The simulator is moved on directly, without the page's buttons, to get a genuine revealed
    // record whose distribution can then be swapped.
    env.sim->addPlayer(id, "Ali");
    env.sim->start(id);
    env.sim->reveal(id);
    QJsonObject record = env.sim->record(id, 0);
    if (dist.isUndefined() || dist.isNull())
        record.remove("dist");
    else
        record.insert("dist", dist);
    w.page->state()->applyState(record);
    const QList<LiveOptionTile *> tiles = w.page->findChildren<LiveOptionTile *>();
    // The four options stay on screen however short the distribution is.
    QCOMPARE(tiles.size(), 4);
    int withBar = 0;
    for (LiveOptionTile *tile : tiles) {
        // The expected values are matched by the tile's own option index, so the order in which
        // findChildren() returns the tiles does not matter.
        const int i = tile->look().index;
        QVERIFY(!tile->isTappable());
        QCOMPARE(tile->look().showCount, i < shares.size());
        if (i < shares.size()) {
            ++withBar;
            // 1/6 has no exact binary form, so the shares are compared with a small tolerance.
            QVERIFY(qAbs(tile->look().countShare - shares.at(i)) < 1e-9);
            QCOMPARE(tile->look().countText, counts.at(i));
        }
        // Option 0 stays at full opacity and the other three are dimmed, with or without counts.
        QCOMPARE(tile->look().opacity, i == 0 ? 1.0 : 0.45);
    }
    // Guards against a share that found no tile, which the checks inside the loop would not
    // notice.
    QCOMPARE(withBar, shares.size());
}

void LiveHostTest::exampleLine_data()
{
    QTest::addColumn<QJsonValue>("example");
    QTest::newRow("example") << QJsonValue("Ich esse einen Apfel.");
    // For this row the field is left out of the record; the next row sends it with no text.
    // Neither may leave an empty line on the page.
    QTest::newRow("none") << QJsonValue();
    QTest::newRow("empty text") << QJsonValue("");
}

void LiveHostTest::exampleLine()
{
    QFETCH(QJsonValue, example);
    LiveEnv env;
    // Persian lays the page out from right to left, which is what makes the direction check below
    // meaningful. It is set after LiveEnv, whose constructor switches to English.
    applyUiLanguageCode(QStringLiteral("fa"));
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    w.page->state()->stopPolling();
    const qint64 id = env.sim->appHostedSession()->id;
    env.sim->start(id);
    env.sim->reveal(id);
    QJsonObject record = env.sim->record(id, 0);
    record.remove("example");
    if (example.isString())
        record.insert("example", example);
    w.page->state()->applyState(record);
    auto *line = qvtest::shown<QLabel>(w.page, QStringLiteral("liveExample"));
    const bool expected = example.isString() && !example.toString().isEmpty();
    QCOMPARE(bool(line), expected);
    if (line) {
        QCOMPARE(line->text(), example.toString());
        // The German sentence keeps its own direction, or its full stop would jump to the wrong
        // side.
        QCOMPARE(line->layoutDirection(), Qt::LeftToRight);
        // By default QLabel guesses whether a text is rich text. Plain text shows any tags in an
        // example as they were written.
        QCOMPARE(line->textFormat(), Qt::PlainText);
    }
    // The interface language is global and the environment's destructor does not restore it.
    applyUiLanguageCode(QStringLiteral("en"));
}

void LiveHostTest::newSessionKeepsChoices()
{
    LiveEnv env;
    LiveWindow<LiveHostPage> w;
    QTRY_COMPARE(w.page->view(), QStringLiteral("create"));
    // Picks the chips by their visible labels; languages are labelled with their own names and the
    // mode with a translated text.
    qvtest::tap(chipOf(w.page, "live_host_language", "Türkçe"));
    qvtest::tap(chipOf(w.page, "live_host_level", "B1"));
    qvtest::tap(chipOf(w.page, "live_host_mode", textFor("live_host_mode_reverse")));
    qvtest::tap(chipOf(w.page, "live_host_count", "20"));
    qvtest::tap(chipOf(w.page, "live_host_secs", "30"));
    qvtest::tap(chipOf(w.page, "live_host_ui", "हिन्दी"));
    tapWhenShown(w.page, "liveCreateButton");
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
    const QJsonObject sent = env.lastBody("create");
    // The labels become codes, such as "tr" for Türkçe and "hi" for हिन्दी, and the count and
    // seconds are sent as numbers. Comparing whole objects also rules out extra fields.
    QCOMPARE(sent, (QJsonObject { { "action", "create" }, { "lang", "tr" }, { "level", "B1" }, { "mode", "reverse" },
                       { "ui", "hi" }, { "count", 20 }, { "secs", 30 } }));
    // The first tap arms the end button and the second sends the command, so the button is looked
    // up twice.
    qvtest::tap(qvtest::shown<AppButton>(w.page, QStringLiteral("liveEndButton")));
    qvtest::tap(qvtest::shown<AppButton>(w.page, QStringLiteral("liveEndButton")));
    QTRY_COMPARE(w.page->view(), QStringLiteral("done"));
    tapWhenShown(w.page, "liveNewButton");
    // Compared without waiting: the form returns at once, with no answer from the server needed.
    QCOMPARE(w.page->view(), QStringLiteral("create"));
    // Leaving the finished session also stops its polls and clears the done signal, so nothing of
    // it carries over to the next one.
    QVERIFY(!w.page->state()->polling());
    QVERIFY(!w.page->state()->doneSignalled());
    LiveHostPageState *s = w.page->state();
    QCOMPARE((QStringList { s->lang(), s->level(), s->mode(), s->ui() }), (QStringList { "tr", "B1", "reverse", "hi" }));
    QCOMPARE(s->count(), 20);
    QCOMPARE(s->secs(), 30);
    tapWhenShown(w.page, "liveCreateButton");
    QTRY_COMPARE(env.count("create"), 2);
    // The second session is created without touching a chip, so an equal body shows that the six
    // choices were kept.
    QCOMPARE(env.lastBody("create"), sent);
}

void LiveHostTest::chipDigits_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QStringList>("secs");
    // The same numbers as in the row below, written in Persian digits.
    QTest::newRow("fa") << "fa" << QStringList { "۸", "۱۲", "۱۶", "۲۰", "۳۰" } << QStringList { "۱۰", "۱۵", "۲۰", "۳۰" };
    QTest::newRow("de") << "de" << QStringList { "8", "12", "16", "20", "30" } << QStringList { "10", "15", "20", "30" };
}

void LiveHostTest::chipDigits()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, counts);
    QFETCH(QStringList, secs);
    LiveEnv env;
    // The language is set before the page is built, because the page's own language choice starts
    // from it.
    applyUiLanguageCode(lang);
    LiveWindow<LiveHostPage> w;
    QTRY_COMPARE(w.page->view(), QStringLiteral("create"));
    QCOMPARE(w.page->state()->ui(), lang);
    QCOMPARE(chipLabels(w.page, "live_host_count"), counts);
    QCOMPARE(chipLabels(w.page, "live_host_secs"), secs);
    qvtest::tap(chipOf(w.page, "live_host_count", counts.at(4)));
    qvtest::tap(chipOf(w.page, "live_host_secs", secs.at(0)));
    tapWhenShown(w.page, "liveCreateButton");
    QTRY_COMPARE(env.count("create"), 1);
    const QJsonObject body = env.lastBody("create");
    // Persian digits are for display only. The "۳۰" chip must send the number 30 and the "۱۰" chip
    // the number 10, not their labels.
    QVERIFY(body.value("count").isDouble());
    QCOMPARE(body.value("count").toInt(), 30);
    QVERIFY(body.value("secs").isDouble());
    QCOMPARE(body.value("secs").toInt(), 10);
    QCOMPARE(body.value("ui").toString(), lang);
    // The lobby's code in the same digits as the chips.
    QTRY_COMPARE(w.page->view(), QStringLiteral("lobby"));
    const QString code = env.sim->appHostedSession()->code;
    auto *codeTitle = qvtest::shown<ArcadeTitle>(w.page, QStringLiteral("liveCode"));
    QVERIFY(codeTitle);
    // The simulator's code is in Latin digits, so the title converts it for Persian only.
    QCOMPARE(codeTitle->text(), lang == QLatin1String("fa") ? toPersianDigits(code) : code);
    applyUiLanguageCode(QStringLiteral("en"));
}

void LiveHostTest::copiedJoinLink()
{
    LiveEnv env;
    // The join link is built on this base address, so it is fixed before the page is used.
    ApiClient::instance().setSiteBaseUrl(QStringLiteral("https://site.example"));
    LiveWindow<LiveHostPage> w;
    createLobby(w);
    const QString code = env.sim->appHostedSession()->code;
    auto *codeTitle = qvtest::shown<ArcadeTitle>(w.page, QStringLiteral("liveCode"));
    QVERIFY(codeTitle);
    QCOMPARE(codeTitle->text(), code);
    tapWhenShown(w.page, "liveCopyButton");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://site.example/live?code=") + code);
    bool toasted = false;
    // Copying gives no other sign on screen, so one toast with the copied text that is not marked
    // as an error has to be among the window's children.
    for (Toast *t : w.window.findChildren<Toast *>())
        toasted = toasted || (t->message() == textFor("live_host_copied") && !t->isError());
    QVERIFY(toasted);
    // A code with characters of a query is sent as its value, not as part of the address.
    w.page->state()->stopPolling();
    // Starts from a copy of the page's current state, so that only the code differs.
    QJsonObject record = *w.page->state()->liveState();
    record.insert("code", "12&x=1#y");
    w.page->state()->applyState(record);
    // In the code, & becomes %26, = becomes %3D and # becomes %23. Left as they are, & would begin
    // a second parameter and # would cut off the rest as a fragment.
    QCOMPARE(w.page->state()->joinLink(), QStringLiteral("https://site.example/live?code=12%26x%3D1%23y"));
}

QV_TEST(LiveHostTest)
#include "live_host_test.moc"
