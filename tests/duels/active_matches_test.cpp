// The board of all running matches: the call, the empty panel with the finished total, the row
// layout for missing players, ties, a missing language and the round, and refreshes that keep the
// list and never overlap.
#include "play_fixture.h"

#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QPointer>

using namespace playtest;

namespace {

// The base record the cases alter: Sara leads Jonas 5 to 3. The round counts from 0, so a
// current_round of 2 is shown as 3/5.
QJsonObject boardMatch()
{
    return QJsonObject {{"p1", QJsonObject {{"id", 11}, {"name", "Sara"}, {"score", 5}}},
                        {"p2", QJsonObject {{"id", 12}, {"name", "Jonas"}, {"score", 3}}},
                        {"level", "B1"}, {"lang", "de"}, {"current_round", 2}, {"total_rounds", 5}};
}

// Opens the board and returns once its first load has ended, with a list or with an error, so
// callers can read the rows straight away. The answer must be set on the server beforehand. On a
// timeout qFail records the failure but does not leave the calling test.
ActiveMatchesPage *openBoard(PlayFixture &f)
{
    auto *page = new ActiveMatchesPage;
    f.stack->push(page);
    if (!QTest::qWaitFor([page] { return (page->state()->matches || page->state()->error) && !page->state()->isLoading(); }, 5000))
        QTest::qFail("the board did not load", __FILE__, __LINE__);
    // Builds the page at once instead of waiting for a queued rebuild, so the rows or the error
    // view exist on return.
    page->rebuildNow();
    return page;
}

} // namespace

// Each test has its own fixture, whose server counts the calls to all_active_matches. Refreshes
// are started by calling tick() on the page's state, so no test waits for a timer.
class ActiveMatchesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyPanelKeepsFinishedPill();
    void row_data();
    void row();
    void failedRefreshKeepsList();
    void firstFailureShowsError();
    void tickDuringLoadSendsNothing();
    void refreshRebuildsOnlyWhatChanged();
    void longBoardListsAPageAtATime_data();
    void longBoardListsAPageAtATime();
    void scoreChangesSwapOnlyTheirRows_data();
    void scoreChangesSwapOnlyTheirRows();
};

void ActiveMatchesTest::emptyPanelKeepsFinishedPill()
{
    PlayFixture f;
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {}}, {"finished_total", 7}}));
    openBoard(f);
    // The call asks for at most 100 matches, and the finished total arrives beside the list. That
    // is how an empty list can still show 7.
    QCOMPARE(f.server.last("all_active_matches").queryValue("limit"), QString("100"));
    QCOMPARE(f.all("boardEmpty").size(), 1);
    QCOMPARE(f.all<StatPill>("boardFinishedPill").first()->text(), QString("Finished 7"));
}

void ActiveMatchesTest::row_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("p1Name");
    QTest::addColumn<QString>("score1");
    QTest::addColumn<bool>("score1Success");
    QTest::addColumn<bool>("score2Success");
    QTest::addColumn<QString>("detail");
    QJsonObject plain = boardMatch();
    QTest::newRow("higher score in success, round 3 of 5") << plain << "de" << "Sara" << "5" << true << false << "B1  3/5";
    QJsonObject noP1 = boardMatch();
    noP1.remove("p1");
    // A missing player shows an empty name and a score of 0, and the comparison goes on with that
    // 0: Jonas leads 3 to 0, so his score gets the success colour.
    QTest::newRow("missing p1") << noP1 << "de" << "" << "0" << false << true << "B1  3/5";
    QJsonObject tie = boardMatch();
    tie.insert("p2", QJsonObject {{"id", 12}, {"name", "Jonas"}, {"score", 5}});
    // At 5 to 5 neither score is higher, so neither may take the success colour.
    QTest::newRow("tie in secondary") << tie << "de" << "Sara" << "5" << false << false << "B1  3/5";
    QJsonObject noLang = boardMatch();
    noLang.remove("lang");
    // Without a language in the record, the level is named in the language the user learns. For
    // "zh" that turns B1 into HSK 3.
    QTest::newRow("no lang: the learned language's names") << noLang << "zh" << "Sara" << "5" << true << false << "HSK 3  3/5";
}

void ActiveMatchesTest::row()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, learnLang);
    QFETCH(QString, p1Name);
    QFETCH(QString, score1);
    QFETCH(bool, score1Success);
    QFETCH(bool, score2Success);
    QFETCH(QString, detail);
    PlayFixture f;
    // The user has to change before the board opens, because the level's name is chosen while the
    // row is built.
    if (learnLang != "de")
        AppState::instance().setUserAndNotify(
            QJsonObject {{"id", 5}, {"level", "B1"}, {"learn_lang", learnLang}, {"role", "student"}});
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {record}}, {"finished_total", 2}}));
    openBoard(f);
    QCOMPARE(f.all("boardRow").size(), 1);
    QCOMPARE(f.all<QLabel>("boardP1Name").first()->text(), p1Name);
    auto *s1 = f.all<QLabel>("boardScore1").first();
    auto *s2 = f.all<QLabel>("boardScore2").first();
    QCOMPARE(s1->text(), score1);
    const QColor success = appPalette().success;
    // Compares a yes or no with the expected one, so a row also fails when the success colour
    // appears where it should not.
    QCOMPARE(s1->palette().color(QPalette::WindowText) == success, score1Success);
    QCOMPARE(s2->palette().color(QPalette::WindowText) == success, score2Success);
    QCOMPARE(f.all<QLabel>("boardDetail").first()->text(), detail);
}

// Once a list is on show, a failed refresh must neither replace it nor set an error; contrast
// firstFailureShowsError, where there is no list to keep.
void ActiveMatchesTest::failedRefreshKeepsList()
{
    PlayFixture f;
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {boardMatch()}}}));
    ActiveMatchesPage *page = openBoard(f);
    // This answer leaves out finished_total, which must read as 0.
    QCOMPARE(page->state()->finishedTotal, 0);
    f.server.on("all_active_matches", Reply::fail("down", 500));
    page->state()->tick();
    // Waits for the second call to arrive before looking at isLoading. Looking at the flag alone
    // could catch the moment before the request has started and check the state too early.
    QTRY_COMPARE(f.server.count("all_active_matches"), 2);
    QTRY_VERIFY(!page->state()->isLoading());
    QVERIFY(!page->state()->error);
    QCOMPARE(page->state()->matches->size(), 1);
}

void ActiveMatchesTest::firstFailureShowsError()
{
    PlayFixture f;
    f.server.on("all_active_matches", Reply::fail("down", 500));
    ActiveMatchesPage *page = openBoard(f);
    QVERIFY(page->state()->error);
    QVERIFY(f.window.findChild<ErrorView *>());
}

// The held answer keeps the first load running while two ticks arrive. openBoard cannot be used
// here, since it waits for that load to end.
void ActiveMatchesTest::tickDuringLoadSendsNothing()
{
    PlayFixture f;
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {}}}).heldBack());
    auto *page = new ActiveMatchesPage;
    f.stack->push(page);
    QTRY_COMPARE(f.server.count("all_active_matches"), 1);
    page->state()->tick();
    page->state()->tick();
    f.server.releaseHeld();
    QTRY_VERIFY(page->state()->matches.has_value());
    // Had a tick sent a request of its own, or saved one up for later, the count would be above 1.
    QCOMPARE(f.server.count("all_active_matches"), 1);
}

void ActiveMatchesTest::refreshRebuildsOnlyWhatChanged()
{
    PlayFixture f;
    QJsonObject other = boardMatch();
    other.insert("p1", QJsonObject {{"id", 21}, {"name", "Mina"}, {"score", 1}});
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {boardMatch(), other}}, {"finished_total", 2}}));
    ActiveMatchesPage *page = openBoard(f);
    // The argument is the total number of calls, with the first load as 1, so the first refresh
    // waits for 2. Handling the waiting events afterwards lets a queued rebuild run before the
    // rows are checked.
    const auto refresh = [&](int calls) {
        page->state()->tick();
        const bool done = QTest::qWaitFor([&] { return f.server.count("all_active_matches") == calls && !page->state()->isLoading(); }, 5000);
        QCoreApplication::processEvents();
        return done;
    };
    // Finds a row by the first player's name and gives null when no row has it, which the check
    // for a finished match relies on.
    const auto rowOf = [&](const QString &p1) -> QWidget * {
        for (QWidget *row : f.all("boardRow"))
            if (row->findChild<QLabel *>(QStringLiteral("boardP1Name"))->text() == p1)
                return row;
        return nullptr;
    };
    const int builds = page->buildCount();
    // A QPointer turns null when its widget is destroyed. A new row at the same address can
    // therefore not pass for the old one.
    QPointer<QWidget> sara = rowOf("Sara");
    QPointer<QWidget> mina = rowOf("Mina");
    QVERIFY(sara && mina);

    // The same answer again: nothing is built.
    QVERIFY(refresh(2));
    QCOMPARE(page->buildCount(), builds);

    // Mina scored: her row is new and shows it, Sara's is the one shown before.
    other.insert("p1", QJsonObject {{"id", 21}, {"name", "Mina"}, {"score", 4}});
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {boardMatch(), other}}, {"finished_total", 2}}));
    QVERIFY(refresh(3));
    // One build for the changed answer. Sara's widget must survive it and Mina's must not, so a
    // build that made all rows anew would fail below.
    QCOMPARE(page->buildCount(), builds + 1);
    QCOMPARE(f.all("boardRow").size(), 2);
    QCOMPARE(rowOf("Sara"), sara.data());
    QVERIFY(rowOf("Mina") != mina.data());
    QCOMPARE(rowOf("Mina")->findChild<QLabel *>(QStringLiteral("boardScore1"))->text(), QString("4"));

    // Only the finished total changed: the pill follows.
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {boardMatch(), other}}, {"finished_total", 3}}));
    QVERIFY(refresh(4));
    // Waits until a single pill is left, so that first() cannot pick one that is about to go.
    QTRY_COMPARE(f.all<StatPill>("boardFinishedPill").size(), 1);
    QCOMPARE(f.all<StatPill>("boardFinishedPill").first()->text(), QString("Finished 3"));

    // The list itself stays from refresh to refresh (and with it the scroll position); the rows
    // follow the answer's order, and the row of a match that ended leaves.
    QPointer<PageList> list = page->findChild<PageList *>();
    QVERIFY(list);
    // The same two matches in reverse order. Sara's row has to move, not be made again, and the
    // positions are polled because the layout may settle a little later.
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {other, boardMatch()}}, {"finished_total", 3}}));
    QVERIFY(refresh(5));
    QCOMPARE(page->findChild<PageList *>(), list.data());
    QCOMPARE(rowOf("Sara"), sara.data());
    QTRY_VERIFY(rowOf("Mina")->y() < rowOf("Sara")->y());
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {other}}, {"finished_total", 4}}));
    QVERIFY(refresh(6));
    QCOMPARE(page->findChild<PageList *>(), list.data());
    QCOMPARE(f.all("boardRow").size(), 1);
    // Her match is missing from the answer, so the row goes, while the list around it is still the
    // same object.
    QVERIFY(!rowOf("Sara"));
    QTRY_COMPARE(f.all<StatPill>("boardFinishedPill").size(), 1);
    QCOMPARE(f.all<StatPill>("boardFinishedPill").first()->text(), QString("Finished 4"));
    // Every match ended: the empty panel, in a list of its own.
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", QJsonArray {}}, {"finished_total", 5}}));
    QVERIFY(refresh(7));
    QCOMPARE(f.all("boardEmpty").size(), 1);
    // Polled, since the old rows may outlive the switch to the empty panel until the event loop
    // deletes them.
    QTRY_COMPARE(f.all("boardRow").size(), 0);
}

QV_TEST(ActiveMatchesTest)
// A long board lists fifty rows and a "Show more" with the number left; each tap adds fifty, and
// a refresh with the same answer keeps what was opened.
void ActiveMatchesTest::longBoardListsAPageAtATime_data()
{
    QTest::addColumn<int>("matches");
    // The first entry is the state before any tap, and each further one the state after one more.
    // The button texts run in step with it, with an empty text where no button may be left.
    QTest::addColumn<QList<int>>("rowsPerTap");
    QTest::addColumn<QStringList>("buttonPerTap");
    QTest::newRow("fifty: all, no button") << 50 << QList<int> {50} << QStringList {QString()};
    QTest::newRow("fifty-one: one left") << 51 << QList<int> {50, 51} << QStringList {"Show more (1)", QString()};
    // The button names what is left, not what the next tap adds: 120 - 50 = 70, of which the tap
    // shows 50, then 120 - 100 = 20.
    QTest::newRow("a hundred and twenty: two taps") << 120 << QList<int> {50, 100, 120}
                                                    << QStringList {"Show more (70)", "Show more (20)", QString()};
}

void ActiveMatchesTest::longBoardListsAPageAtATime()
{
    QFETCH(int, matches);
    QFETCH(QList<int>, rowsPerTap);
    QFETCH(QStringList, buttonPerTap);
    PlayFixture f;
    QJsonArray list;
    for (int i = 0; i < matches; ++i) {
        QJsonObject m = boardMatch();
        // Every match gets its own id and name, so the rows are distinct and the order can be read
        // from the names.
        m.insert("p1", QJsonObject {{"id", i}, {"name", QStringLiteral("Sara %1").arg(i)}, {"score", 1}});
        list.append(m);
    }
    f.server.on("all_active_matches", Reply::ok(QJsonObject {{"matches", list}, {"finished_total", 9}}));
    ActiveMatchesPage *page = openBoard(f);
    for (int step = 0; step < rowsPerTap.size(); ++step) {
        // A tap may add its rows through the event loop, so the number is polled before the button
        // is read.
        QTRY_COMPARE(f.all("boardRow").size(), rowsPerTap[step]);
        const QList<AppButton *> more = f.all<AppButton>("boardShowMore");
        // No button means that the whole list is shown, so there is nothing left to tap.
        if (buttonPerTap[step].isEmpty()) {
            QVERIFY(more.isEmpty());
            break;
        }
        QCOMPARE(more.size(), 1);
        QCOMPARE(more.first()->text(), buttonPerTap[step]);
        qvtest::tap(more.first());
    }
    // The rows are the answer's first ones, in its order.
    QCOMPARE(f.all<QLabel>("boardP1Name").first()->text(), QString("Sara 0"));
    // Taken after the last tap, so the builds caused by the taps are not counted. A refresh that
    // fell back to the first page would show 50 rows instead of, say, 120.
    const int builds = page->buildCount();
    const int before = f.server.count("all_active_matches");
    page->state()->tick();
    QTRY_COMPARE(f.server.count("all_active_matches"), before + 1);
    QTRY_VERIFY(!page->state()->isLoading());
    QCOMPARE(page->buildCount(), builds);
    QCOMPARE(f.all("boardRow").size(), rowsPerTap.last());
}

// Four running matches (Sara 0 … Sara 3); a refresh raises the scores of some of them, given by
// their places, and may drop one. The rows show the answer's order and scores; an unchanged row is
// the one shown before, and when every row stays in its place nothing is queued for the others.
void ActiveMatchesTest::scoreChangesSwapOnlyTheirRows_data()
{
    QTest::addColumn<QList<int>>("scored");
    // The place of the match that ends, or -1 for none, which matches no index in the loops below.
    QTest::addColumn<int>("dropped");
    QTest::addColumn<bool>("othersUntouched");
    QTest::newRow("the first") << QList<int> {0} << -1 << true;
    QTest::newRow("one in the middle") << QList<int> {2} << -1 << true;
    QTest::newRow("the first and the last") << QList<int> {0, 3} << -1 << true;
    // With match 2 gone, row 3 moves up. Work may then be queued for rows whose scores did not
    // change, so that check is left out for this case.
    QTest::newRow("one scored, another ended") << QList<int> {1} << 2 << false;
}

void ActiveMatchesTest::scoreChangesSwapOnlyTheirRows()
{
    QFETCH(QList<int>, scored);
    QFETCH(int, dropped);
    QFETCH(bool, othersUntouched);
    PlayFixture f;
    // Builds the answer for a refresh: the places in raised get a score of 7, the others keep 1.
    // Ids and names do not depend on either argument, so a match can be followed from one answer
    // to the next.
    const auto answer = [](const QList<int> &raised, int without) {
        QJsonArray list;
        for (int i = 0; i < 4; ++i) {
            if (i == without)
                continue;
            QJsonObject m = boardMatch();
            m.insert("p1", QJsonObject {{"id", i}, {"name", QStringLiteral("Sara %1").arg(i)}, {"score", raised.contains(i) ? 7 : 1}});
            list.append(m);
        }
        return Reply::ok(QJsonObject {{"matches", list}, {"finished_total", 9}});
    };
    f.server.on("all_active_matches", answer({}, -1));
    ActiveMatchesPage *page = openBoard(f);
    // Lets the work left over from opening the page finish before the filters go on; otherwise it
    // would be counted as caused by the refresh.
    QCoreApplication::processEvents();
    const auto rowOf = [&](int i) -> QWidget * {
        for (QWidget *row : f.all("boardRow"))
            if (row->findChild<QLabel *>(QStringLiteral("boardP1Name"))->text() == QStringLiteral("Sara %1").arg(i))
                return row;
        return nullptr;
    };
    QList<QPointer<QWidget>> before;
    // Counts MetaCall events, the form in which Qt delivers queued calls to an object. Returning
    // false passes every event on, so the rows behave as they would without the filter.
    struct Counter : QObject {
        int queued = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            queued += e->type() == QEvent::MetaCall;
            return false;
        }
    } counter;
    for (int i = 0; i < 4; ++i) {
        before << rowOf(i);
        QVERIFY(before.last());
        // Just the rows that should stay as they are get watched. A replaced or removed row may
        // well have work queued.
        if (!scored.contains(i) && i != dropped)
            before.last()->installEventFilter(&counter);
    }
    f.server.on("all_active_matches", answer(scored, dropped));
    page->state()->tick();
    QTRY_VERIFY(f.server.count("all_active_matches") == 2 && !page->state()->isLoading());
    // processEvents by itself does not carry out deferred deletes here, as no event loop is
    // running. Without this step, replaced rows could still be found and would be counted twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    QCOMPARE(f.all("boardRow").size(), dropped < 0 ? 4 : 3);
    int lastY = -1;
    for (int i = 0; i < 4; ++i) {
        QWidget *row = rowOf(i);
        if (i == dropped) {
            QVERIFY(!row);
            continue;
        }
        QVERIFY(row);
        // Tests both directions: an unchanged row must be the same widget, and a scored one must
        // be a different widget.
        QCOMPARE(row == before[i].data(), !scored.contains(i));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("boardScore1"))->text(), scored.contains(i) ? QString("7") : QString("1"));
        // Strictly growing positions show that a swapped row went into its old place and was not
        // added at the end. Starting from -1 lets the first row sit at 0.
        QVERIFY(row->y() > lastY);
        lastY = row->y();
    }
    if (othersUntouched)
        QCOMPARE(counter.queued, 0);
}

#include "active_matches_test.moc"
