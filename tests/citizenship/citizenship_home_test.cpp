// The citizenship home against the fake server: the lock below B1, the status and its fallback,
// the practice buttons without a category, the federal state (sheet and stored choice), the mock
// start with its busy flag and the start served from the response cache, and the history rows.
#include "api/api_error.h"
#include "api/api_errors.h"
#include "citizenship/citizenship_home_page.h"
#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/citizenship_sheets.h"
#include "citizenship_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"

#include <QLabel>

using namespace einbtest;

namespace {

// The score is any JSON value, so a test can send a number, a numeric string or plain text in its
// place.
QJsonObject historyItem(const QString &state, QJsonValue correct, bool passed)
{
    return QJsonObject { { "state", state }, { "created_at", "2026-03-01 10:15:42" }, { "level", "B1" },
        { "correct", correct }, { "total", 33 }, { "passed", passed } };
}

// An undefined category leaves the key out of the map altogether. Passing nothing gives category
// 31, so a test without a category has to pass the undefined value itself. The results may be any
// JSON value, to allow a reply that is not a list.
QJsonObject homeStatus(QJsonValue categoryId = 31, QJsonValue results = QJsonArray())
{
    QJsonObject s { { "pass_mark", 17 }, { "lid_pass_mark", 15 }, { "results", results } };
    if (!categoryId.isUndefined())
        s.insert("category_id", categoryId);
    return s;
}

struct HomeEnv : EinbFixture {
    explicit HomeEnv(const QString &lang = QStringLiteral("en")) : EinbFixture(lang) { }
    // The helpers below use the page, which is null until this runs. Sign-in, stored state and
    // server replies belong before it, as the page starts loading once it is open.
    CitizenshipHomePage *open()
    {
        page = push(new CitizenshipHomePage);
        return page;
    }
    // The phase tells that the data is there, the second wait that the widgets have been rebuilt
    // from it. Looking up a button between the two could find one from before the rebuild.
    void waitLoaded()
    {
        QTRY_COMPARE(page->shownPhase(), QStringLiteral("loaded"));
        QTRY_VERIFY(!page->rebuildPending());
    }
    template <typename T = QWidget> T *shown(const QString &name) const { return qvtest::shown<T>(page, name); }
    AppButton *button(const QString &name) const { return shown<AppButton>(name); }
    // findChildren also returns hidden widgets, so the visibility test limits the result to rows a
    // learner sees.
    QList<QWidget *> historyRows() const
    {
        QList<QWidget *> out;
        for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("historyRow")))
            if (w->isVisible())
                out << w;
        return out;
    }
    // Picks a state through the sheet, as a learner does.
    void pickInSheet(const QString &germanName)
    {
        QWidget *row = shown<QWidget>(QStringLiteral("einbStateRow"));
        QVERIFY(row);
        qvtest::tap(row);
        ModalOverlay *sheet = nullptr;
        // The assignment runs again on each try, so the pointer ends up on the overlay that passed
        // the name check.
        QTRY_VERIFY((sheet = topOverlay()) && sheet->objectName() == QLatin1String("einbStateSheet"));
        // Rows are matched by the German name in their property, not by their title, so the same
        // call works in each interface language: "Bayern" finds the row even where the page says
        // "Bavaria".
        CitizenshipSheetRow *target = nullptr;
        for (CitizenshipSheetRow *r : sheet->findChildren<CitizenshipSheetRow *>())
            if (r->property("stateName").toString() == germanName)
                target = r;
        QVERIFY(target);
        target->click();
        // The choice reaches the state object only after the click has been processed. Waiting for
        // the rebuild as well lets the caller look up fresh widgets at once.
        QTRY_COMPARE(page->state()->chosenState(), std::optional<QString>(germanName));
        QTRY_VERIFY(!page->rebuildPending());
    }
    CitizenshipHomePage *page = nullptr;
};

} // namespace

class CitizenshipHomeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedAsksNothing_data();
    void lockedAsksNothing();
    void statusWithoutCategory();
    void failingStatusShowsEmptyHistory();
    void resultsNotAListShowEmptyHistory();
    void stateSheetMarksTheChosenState();
    void storedState_data();
    void storedState();
    void pickedStateWinsOverStored();
    void mockStartIsBusyAndSingle();
    void historyReloadsAfterTheExam();
    void cachedStartOpensNoExam();
    void startWithoutQuestionsOpensNoExam_data();
    void startWithoutQuestionsOpensNoExam();
    void historyRows_data();
    void historyRows();
    void stateNameInPersian();
};

void CitizenshipHomeTest::lockedAsksNothing_data()
{
    QTest::addColumn<QString>("level"); // empty: a guest
    QTest::newRow("guest") << QString();
    QTest::newRow("A1") << "A1";
    QTest::newRow("A2") << "A2";
    // The dash stands for a user record at a sufficient level but with no token. The level alone
    // must not open the page.
    QTest::newRow("B1 without a token") << "-";
}

void CitizenshipHomeTest::lockedAsksNothing()
{
    QFETCH(QString, level);
    HomeEnv env;
    QVERIFY(env.started);
    if (level == QLatin1String("-")) {
        // A user record without a session token is no signed-in learner.
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "B1" } });
        ApiClient::instance().setToken(std::nullopt);
    } else if (!level.isEmpty()) {
        env.signIn(level);
    }
    // The server would answer with a good status, so the locked phase cannot come from a missing
    // or failed reply.
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.open();
    QTRY_COMPARE(env.page->shownPhase(), QStringLiteral("locked"));
    QVERIFY(env.shown<MessagePanel>("einbLocked"));
    QVERIFY(env.shown<QLabel>("einbSourceNote"));
    QVERIFY(!env.button("einbPracticeStart"));
    QVERIFY(!env.button("einbMockStart"));
    // Waits for requests still on their way; otherwise one sent late would be missing from the log
    // and the loop would pass too early.
    QVERIFY(env.server.waitDelivered());
    // Other requests may occur. Only the citizenship actions and the subcategory list are
    // forbidden while the page is locked.
    for (const auto &r : env.server.requests())
        QVERIFY2(!r.action.startsWith(QLatin1String("einb_")) && r.action != QLatin1String("subcategories"),
            qPrintable(r.action));
}

void CitizenshipHomeTest::statusWithoutCategory()
{
    HomeEnv env;
    env.signIn("B1");
    env.server.on("einb_mock_history", Reply::ok(homeStatus(QJsonValue(QJsonValue::Undefined))));
    env.server.on("einb_mock_start", Reply::ok(startMap(3)));
    env.open();
    env.waitLoaded();
    QCOMPARE(env.server.count("einb_mock_history"), 1);
    // Practice and topics need the category, the mock exam needs a state. Both are missing here,
    // so all three buttons are off.
    QVERIFY(!env.button("einbPracticeStart")->isEnabled());
    QVERIFY(!env.button("einbTopicButton")->isEnabled());
    QVERIFY(!env.button("einbMockStart")->isEnabled());
    QCOMPARE(env.shown<QLabel>("einbStateName")->text(), textFor(QStringLiteral("einb_state_label")));
    env.pickInSheet(QStringLiteral("Bayern"));
    // The choice is stored under its German name, while the label follows the interface language:
    // "Bayern" in the preferences, "Bavaria" on the page.
    QCOMPARE(PrefStore::instance().getString(QStringLiteral("qv_einb_state")), std::optional<QString>(QStringLiteral("Bayern")));
    QCOMPARE(env.shown<QLabel>("einbStateName")->text(), QStringLiteral("Bavaria"));
    // Picking a state is enough for the mock exam; the category is still missing at this point.
    QVERIFY(env.button("einbMockStart")->isEnabled());
    env.button("einbMockStart")->click();
    QTRY_COMPARE(env.server.count("einb_mock_start"), 1);
    QTRY_VERIFY(qobject_cast<CitizenshipMockExamPage *>(env.navigator->top()));
}

void CitizenshipHomeTest::failingStatusShowsEmptyHistory()
{
    HomeEnv env;
    env.signIn("B2");
    env.server.on("einb_mock_history", Reply::fail(QStringLiteral("خطا"), 500));
    env.open();
    // A status that fails with 500 still ends in the loaded phase, with an empty history instead
    // of an error page.
    env.waitLoaded();
    QVERIFY(env.shown<QLabel>("einbHistoryEmpty"));
    QCOMPARE(env.shown<QLabel>("einbHistoryEmpty")->text(), textFor(QStringLiteral("einb_history_empty")));
    QVERIFY(env.historyRows().isEmpty());
    QVERIFY(!env.button("einbPracticeStart")->isEnabled());
    // The failed reply carried no marks, so 17 and 15 can only be the fallback values of the
    // page's state.
    QCOMPARE(env.page->state()->status()->value("pass_mark").toInt(), 17);
    QCOMPARE(env.page->state()->status()->value("lid_pass_mark").toInt(), 15);
    // Gives a queued toast the chance to appear, so that the check for none means something.
    QCoreApplication::processEvents();
    QVERIFY(env.toasts().isEmpty());
}

void CitizenshipHomeTest::resultsNotAListShowEmptyHistory()
{
    HomeEnv env;
    env.signIn("B1");
    // The results are a map instead of a list, while the category in the same reply is valid. The
    // bad field costs the history only: practice stays enabled below.
    env.server.on("einb_mock_history", Reply::ok(homeStatus(31, QJsonObject { { "state", "Bayern" } })));
    env.open();
    env.waitLoaded();
    QVERIFY(env.shown<QLabel>("einbHistoryEmpty"));
    QVERIFY(env.historyRows().isEmpty());
    QVERIFY(env.button("einbPracticeStart")->isEnabled());
}

void CitizenshipHomeTest::stateSheetMarksTheChosenState()
{
    HomeEnv env;
    env.signIn("B1");
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.open();
    env.waitLoaded();
    env.pickInSheet(QStringLiteral("Hessen"));
    qvtest::tap(env.shown<QWidget>(QStringLiteral("einbStateRow")));
    ModalOverlay *sheet = nullptr;
    QTRY_VERIFY((sheet = env.topOverlay()));
    const QList<CitizenshipSheetRow *> rows = sheet->findChildren<CitizenshipSheetRow *>();
    // One row for each of the 16 German federal states.
    QCOMPARE(rows.size(), 16);
    QStringList chosen;
    for (CitizenshipSheetRow *r : rows)
        if (r->isChosen())
            chosen << r->property("stateName").toString();
    // Comparing the whole list checks both that Hessen is marked and that no second row is.
    QCOMPARE(chosen, QStringList { QStringLiteral("Hessen") });
    QCOMPARE(rows.first()->title(), QStringLiteral("Baden-Württemberg"));
    // Closed without a choice: nothing changes.
    sheet->finish();
    QTRY_VERIFY(!env.topOverlay());
    // Lets a late result of the closed sheet arrive before the choice is compared.
    QCoreApplication::processEvents();
    QCOMPARE(env.page->state()->chosenState(), std::optional<QString>(QStringLiteral("Hessen")));
}

// A stored value counts only if it is the German name of a state. "Bavaria" is what the page
// displays in English, yet as a stored value it is dropped like "Atlantis".
void CitizenshipHomeTest::storedState_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen"); // empty: none
    QTest::newRow("a state") << "Thüringen" << "Thüringen";
    QTest::newRow("not a state") << "Atlantis" << QString();
    QTest::newRow("English name") << "Bavaria" << QString();
}

void CitizenshipHomeTest::storedState()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    HomeEnv env;
    env.signIn("B1");
    // Written before the page opens, because the page restores the choice while it loads.
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), stored);
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.open();
    env.waitLoaded();
    QCOMPARE(env.page->state()->chosenState(), chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
    // A dropped value leaves the start disabled, just as if nothing had been stored.
    QCOMPARE(env.button("einbMockStart")->isEnabled(), !chosen.isEmpty());
}

void CitizenshipHomeTest::pickedStateWinsOverStored()
{
    HomeEnv env;
    env.signIn("B1");
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.open();
    env.waitLoaded();
    env.page->state()->chooseState(QStringLiteral("Bremen"));
    // Written after the pick, so the two values differ when the restore runs. If the restore
    // overwrote the pick, the state would become Berlin.
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Berlin"));
    // The stored value arrives after the learner picked one.
    qvtest::awaitTask(env.page->state()->restoreChosenState());
    QCOMPARE(env.page->state()->chosenState(), std::optional<QString>(QStringLiteral("Bremen")));
}

void CitizenshipHomeTest::mockStartIsBusyAndSingle()
{
    HomeEnv env;
    env.signIn("C1");
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Bayern"));
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    // The reply stays at the server until it is released below, so the busy state lasts long
    // enough to be looked at.
    env.server.on("einb_mock_start", Reply::ok(startMap(33)).heldBack());
    env.open();
    env.waitLoaded();
    env.button("einbMockStart")->click();
    QTRY_COMPARE(env.server.count("einb_mock_start"), 1);
    // Only the mock button was clicked, but both start buttons show loading and the topic button
    // is disabled: the busy flag covers the whole page.
    QTRY_VERIFY(env.button("einbMockStart")->isLoading());
    QVERIFY(env.button("einbPracticeStart")->isLoading());
    QVERIFY(!env.button("einbTopicButton")->isEnabled());
    env.button("einbMockStart")->click();
    // Calls the state object directly, past the button, so the guard against a second start must
    // sit in the state and not only in the disabled button.
    auto again = env.page->state()->startMockExam();
    // A second request would have arrived by now, so the count of one is final and not just early.
    QVERIFY(env.server.waitDelivered());
    QCOMPARE(env.server.count("einb_mock_start"), 1);
    const auto request = env.server.last("einb_mock_start");
    // The request carries the German state name and the learner's own level, here C1 and not the
    // B1 that opens the page.
    QCOMPARE(request.queryValue("state"), QStringLiteral("Bayern"));
    QCOMPARE(request.queryValue("level"), QStringLiteral("C1"));
    // The number released is the number of starts that were waiting, which confirms again that
    // just one was sent.
    QCOMPARE(env.server.releaseHeld(), 1);
    CitizenshipMockExamPage *exam = nullptr;
    QTRY_VERIFY((exam = qobject_cast<CitizenshipMockExamPage *>(env.navigator->top())));
    QVERIFY(!env.page->state()->busy());
    QCOMPARE(exam->state()->questionCount(), 33);
}

void CitizenshipHomeTest::historyReloadsAfterTheExam()
{
    HomeEnv env;
    env.signIn("B1");
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Bayern"));
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.server.on("einb_mock_start", Reply::ok(startMap(3)));
    env.open();
    env.waitLoaded();
    env.button("einbMockStart")->click();
    CitizenshipMockExamPage *exam = nullptr;
    QTRY_VERIFY((exam = qobject_cast<CitizenshipMockExamPage *>(env.navigator->top())));
    // The starting point for the count of two below: opening the exam alone does not load the
    // history again.
    QCOMPARE(env.server.count("einb_mock_history"), 1);
    // Swapped while the exam covers the home. The first reply had no rows, so a row seen later
    // must come from a new request.
    env.server.on("einb_mock_history",
        Reply::ok(homeStatus(31, QJsonArray { historyItem(QStringLiteral("Bayern"), 20, true) })));
    // Left without handing in: nothing is sent, and the home asks for its history again.
    QVERIFY(env.navigator->back());
    // Going back from a running exam first asks for confirmation; the page leaves only once the
    // dialog is answered.
    QTRY_VERIFY(env.topOverlay());
    QVERIFY(env.answerDialog("confirm"));
    QTRY_COMPARE(env.navigator->top(), env.page);
    QTRY_COMPARE(env.server.count("einb_mock_history"), 2);
    QTRY_COMPARE(env.historyRows().size(), 1);
    QCOMPARE(env.server.count("einb_mock_submit"), 0);
}

void CitizenshipHomeTest::cachedStartOpensNoExam()
{
    HomeEnv env;
    env.signIn("B1");
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Bayern"));
    env.server.on("einb_mock_history",
        Reply::ok(homeStatus(31, QJsonArray { historyItem(QStringLiteral("Bayern"), 18, true) })));
    env.server.on("einb_mock_start", Reply::ok(startMap(33)));
    // Online earlier: both answers are in the response cache.
    qvtest::awaitTask(ApiClient::instance().get(QStringLiteral("einb_mock_history")));
    // State and level are the ones the page will send, so the cache holds an answer to that very
    // request and the refusal below is not a mere cache miss.
    qvtest::awaitTask(ApiClient::instance().get(QStringLiteral("einb_mock_start"),
        { { QStringLiteral("state"), QStringLiteral("Bayern") }, { QStringLiteral("level"), QStringLiteral("B1") } }));
    // Now the server cannot be reached.
    env.server.on("einb_mock_history", Reply::drop());
    env.server.on("einb_mock_start", Reply::drop());
    // Drops the two requests that filled the cache, so the counts below start at zero.
    env.server.clearLog();
    env.open();
    env.waitLoaded();
    // The history may come from the cache, and its one row is shown although the server drops the
    // request.
    QCOMPARE(env.historyRows().size(), 1);
    env.button("einbMockStart")->click();
    // At least one, because the test does not fix how often a dropped request is tried.
    QTRY_VERIFY(env.server.count("einb_mock_start") >= 1);
    // Unlike the history, the start must not be served from the cache: its answer carries a
    // session id handed out earlier. The learner gets the connection error instead.
    QTRY_VERIFY(env.toasts().contains(errorText(ApiError::noConnection())));
    QTRY_VERIFY(!env.page->state()->busy());
    // The button is looked up anew on each try and may be absent for a moment while the page
    // rebuilds.
    QTRY_VERIFY(env.button("einbMockStart") && !env.button("einbMockStart")->isLoading());
    QCOMPARE(env.navigator->top(), env.page);
}

// Three replies that succeed as requests but hold no questions: an empty list, a text in its
// place, and an answer that is no map at all.
void CitizenshipHomeTest::startWithoutQuestionsOpensNoExam_data()
{
    QTest::addColumn<QJsonValue>("start");
    QTest::newRow("empty list") << QJsonValue(QJsonObject { { "session_id", 3 }, { "questions", QJsonArray() } });
    QTest::newRow("not a list") << QJsonValue(QJsonObject { { "session_id", 3 }, { "questions", "none" } });
    QTest::newRow("no map") << QJsonValue(QJsonArray { 1, 2 });
}

void CitizenshipHomeTest::startWithoutQuestionsOpensNoExam()
{
    QFETCH(QJsonValue, start);
    HomeEnv env;
    env.signIn("B1");
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Berlin"));
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.server.on("einb_mock_start", Reply::ok(start));
    env.open();
    env.waitLoaded();
    env.button("einbMockStart")->click();
    // The request itself worked, so the general error text is expected and not the one for a lost
    // connection.
    QTRY_VERIFY(env.toasts().contains(textFor(QStringLiteral("error_generic"))));
    QVERIFY(!env.page->state()->busy());
    QCOMPARE(env.navigator->top(), env.page);
}

void CitizenshipHomeTest::historyRows_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("when");
    QTest::newRow("en") << "en" << QStringList { "12 of 33", "0 of 33" } << "1 Mar 2026, 10:15 · B1";
    // Persian rows use Persian digits and the Solar Hijri calendar: 1 March 2026 is the 10th of
    // the 12th month of 1404. The time stays 10:15, with the seconds dropped as in English.
    QTest::newRow("fa") << "fa" << QStringList { "۱۲ از ۳۳", "۰ از ۳۳" } << "۱۴۰۴/۱۲/۱۰، ۱۰:۱۵ · B1";
}

void CitizenshipHomeTest::historyRows()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, scores);
    QFETCH(QString, when);
    HomeEnv env(lang);
    env.signIn("B1");
    // Each entry tests one conversion: the text "12" counts as 12, "x" counts as 0, and the plain
    // string is no map and gives no row. Three entries therefore make two rows.
    env.server.on("einb_mock_history",
        Reply::ok(homeStatus(31,
            QJsonArray { historyItem(QStringLiteral("Bayern"), "12", true), historyItem(QStringLiteral("Hessen"), "x", false),
                "not a row" })));
    env.open();
    env.waitLoaded();
    const QList<QWidget *> rows = env.historyRows();
    QCOMPARE(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(bare(rows[i]->findChild<QLabel *>(QStringLiteral("historyScore"))->text()), scores[i]);
        QCOMPARE(bare(rows[i]->findChild<QLabel *>(QStringLiteral("historyWhen"))->text()), when);
        // Holds for Persian too: the line mixes a date, a time and a level, and keeps its
        // left-to-right order.
        QCOMPARE(rows[i]->findChild<QLabel *>(QStringLiteral("historyWhen"))->layoutDirection(), Qt::LeftToRight);
    }
    // The pill follows the passed field, not the score: 12 of 33 is below the pass mark of 17, yet
    // this row was sent as passed and must say so.
    auto *passed = rows[0]->findChild<StatPill *>(QStringLiteral("historyPassed"));
    QVERIFY(passed);
    QCOMPARE(passed->text(), textFor(QStringLiteral("einb_passed")));
    QVERIFY(rows[1]->findChild<StatPill *>(QStringLiteral("historyFailed")));
    QVERIFY(!env.shown<QLabel>("einbHistoryEmpty"));
}

void CitizenshipHomeTest::stateNameInPersian()
{
    HomeEnv env(QStringLiteral("fa"));
    env.signIn("B1");
    PrefStore::instance().setString(QStringLiteral("qv_einb_state"), QStringLiteral("Bayern"));
    env.server.on("einb_mock_history", Reply::ok(homeStatus()));
    env.open();
    env.waitLoaded();
    // In Persian the label gives the translated name with the German one in brackets. Direction
    // marks are stripped first, as they are invisible but would break the comparison.
    QCOMPARE(bare(env.shown<QLabel>("einbStateName")->text()), QStringLiteral("بایرن (Bayern)"));
}

QV_TEST(CitizenshipHomeTest)
#include "citizenship_home_test.moc"
