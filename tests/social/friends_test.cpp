// The friends page against the fake server: the referral link and its sharing, the search with
// its debounce and late answers, friend requests sent and answered, the rows' buttons, the busy
// mark by row kind, failures in the error style and the refresh that waits out an error.
#include "social_fixture.h"

#include "social/friends_page_state.h"
#include "social/social_pages.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/ui_language.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

using namespace socialtest;

namespace {

// Keys in extra win over the defaults, because insert() replaces a value already there: {"points",
// 999} gives 999 instead of 120, while a new key such as active_match_id is added.
QJsonObject friendRecord(int id, const QString &name, QJsonObject extra = {})
{
    QJsonObject f {{"id", id}, {"name", name}, {"status", "online"}, {"level", "A2"}, {"level_lang", "de"}, {"points", 120}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        f.insert(it.key(), it.value());
    return f;
}

// What a row shows in words: its labels' and buttons' texts.
QString rowTexts(const QWidget *row)
{
    QStringList texts;
    // findChildren() searches the whole subtree, so nested labels count too. All label texts come
    // before all button texts, which is why callers look for a part of the result and not for an
    // order.
    for (const QLabel *label : row->findChildren<QLabel *>())
        texts << label->text();
    for (const AppButton *button : row->findChildren<AppButton *>())
        texts << button->text();
    return texts.join(QLatin1Char(' '));
}

// id names the request and from the user who asks. They are separate numbers, and an answer to a
// request is sent with the first one.
QJsonObject requestRecord(int id, int from, const QString &name)
{
    return QJsonObject {{"id", id}, {"from_user_id", from}, {"from_name", name}, {"from_level", "A1"}, {"from_level_lang", "de"}};
}

// Every test makes its own fixture, so the server's answers and request counts start anew. The
// constructor sets answers that suit most cases: one friend, no requests and an empty search. A
// test that needs others calls server.on() before openFriends().
struct FriendsFixture : SocialFixture {
    explicit FriendsFixture(const QString &lang = QStringLiteral("en"), bool signedIn = true) : SocialFixture(lang)
    {
        FriendsPageState::setRefreshInterval(std::chrono::hours(1));
        if (signedIn)
            signIn(42);
        server.on("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {friendRecord(9, "Jonas")}}, {"requests", QJsonArray {}}}));
        server.on("search_users", Reply::ok(QJsonArray {}));
    }
    // The body runs before the members and the base are destroyed, so the pages are popped and
    // their pending deletions carried out while the server and window still exist. Only then do
    // the static settings go back, since they would otherwise carry over into the next test.
    ~FriendsFixture()
    {
        while (stack->count() > 1)
            stack->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FriendsPageState::setRefreshInterval(std::chrono::milliseconds(30000));
        FriendsPageState::setShareFunction({});
    }
    FriendsPage *openFriends()
    {
        page = new FriendsPage;
        stack->push(page);
        // A failed load ends the wait as well, so tests of the error view can open the page the
        // same way. After that rebuildNow() draws the outcome at once, and callers can look up
        // rows without polling.
        if (!QTest::qWaitFor([this] { return page->state()->data.has_value() || page->state()->loadError; }, 5000))
            QTest::qFail("the friends page did not load", __FILE__, __LINE__);
        page->rebuildNow();
        return page;
    }
    // Replaces the whole text in one step, so type("ab") after type("a") leaves "ab" and not
    // "aab".
    void type(const QString &text) { page->searchField()->edit()->setText(text); }
    qvtest::FakeClock clock;
    FriendsPage *page = nullptr;
};

} // namespace

class FriendsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void referralLinkAndText();
    void throwingShareCopies();
    void guestHasNoReferralCard();
    void shortQuerySendsNothing_data();
    void shortQuerySendsNothing();
    void oneSearchAfterThePause();
    void typingOnSendsOneSearch();
    void lateAnswerForOlderQueryDropped();
    void addTurnsRowPending();
    void friendRowTrailing_data();
    void friendRowTrailing();
    void requestsPillInPersianDigits();
    void longListShownAPageAtATime_data();
    void longListShownAPageAtATime();
    void refreshBuildsOnlyChangedRows_data();
    void refreshBuildsOnlyChangedRows();
    void languageSwitchBuildsEveryRow();
    void failedActionToastsAsError();
    void requestIdEqualToFriendId();
    void acceptReloadsAndToasts();
    void noRefreshWhileErrorShows();
    void olderLoadDoesNotReplaceNewer();
};

void FriendsTest::referralLinkAndText()
{
    FriendsFixture f;
    // The link is the server's root with the signed-in user's id as ref, here the 42 from the
    // fixture's signIn().
    const QString link = f.server.rootUrl() + "/register?ref=42";
    QCOMPARE(FriendsPageState::referralLink(), link);
    QCOMPARE(FriendsPageState::referralShareText(), "Let's practice German together! Sign up with this link: " + link);
    f.openFriends();
    QCOMPARE(f.all<QLabel>("referralLink").first()->text(), link);
    // On this desktop the share sheet copies and says so.
    qvtest::tap(f.all("referralShare").first());
    QTRY_VERIFY(f.toasts().contains("Copied"));
}

void FriendsTest::throwingShareCopies()
{
    FriendsFixture f;
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the
    // exception would leave the call itself instead of being stored in the task and thrown where
    // the task is awaited.
    FriendsPageState::setShareFunction([](QString) -> QCoro::Task<ShareSheet::Outcome> {
        throw std::runtime_error("no share sheet");
        co_return ShareSheet::Outcome::Shared;
    });
    FriendsPage *page = f.openFriends();
    // Emptied first, so that a link copied by an earlier test cannot satisfy the comparison below.
    QGuiApplication::clipboard()->clear();
    startDetached(page->state()->shareReferralLink());
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), FriendsPageState::referralLink());
    QTRY_VERIFY(f.toasts().contains("Copied"));
}

void FriendsTest::guestHasNoReferralCard()
{
    FriendsFixture f("en", false);
    // The client is a singleton, so not signing in is not enough: a token from an earlier test
    // could still be set. Without a user there is no id for the link, and the link is empty.
    ApiClient::instance().setToken(std::nullopt);
    QVERIFY(FriendsPageState::referralLink().isEmpty());
    f.openFriends();
    QVERIFY(f.all("referralCard").isEmpty());
}

// The second row has five characters but one letter, so it passes only if the blanks are trimmed
// before the length is judged.
void FriendsTest::shortQuerySendsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << "a";
    QTest::newRow("one letter between blanks") << "  a  ";
}

void FriendsTest::shortQuerySendsNothing()
{
    QFETCH(QString, text);
    FriendsFixture f;
    FriendsPage *page = f.openFriends();
    f.type(text);
    // Checked right after typing: no search is waiting for its pause and none is running, so the
    // count of 0 below does not depend on how long the test waits.
    QVERIFY(!page->state()->searchPending());
    QVERIFY(!page->state()->searching);
    page->rebuildNow();
    QVERIFY(f.all("friendsSearching").isEmpty() && f.all("friendsNoUser").isEmpty());
    QCOMPARE(f.server.count("search_users"), 0);
}

void FriendsTest::oneSearchAfterThePause()
{
    FriendsFixture f;
    FriendsPage *page = f.openFriends();
    f.type("ab");
    // The search is pending while nothing has been sent yet, which shows that the request comes
    // from the pause and not from the keystroke.
    QVERIFY(page->state()->searchPending());
    QCOMPARE(f.server.count("search_users"), 0);
    QTRY_COMPARE(f.server.count("search_users"), 1);
    QCOMPARE(f.server.last("search_users").queryValue("q"), QString("ab"));
    QTRY_VERIFY(!page->state()->searching);
    // Counted again once the search has ended, to catch a second request sent while the first was
    // being answered.
    QCOMPARE(f.server.count("search_users"), 1);
}

void FriendsTest::typingOnSendsOneSearch()
{
    FriendsFixture f;
    FriendsPage *page = f.openFriends();
    // The event loop does not run between these three calls, so no timer can fire before "abc" is
    // in the field. One request with the last text is all that may go out.
    f.type("a");
    f.type("ab");
    f.type("abc");
    QTRY_VERIFY(!page->state()->searching);
    QCOMPARE(f.server.count("search_users"), 1);
    QCOMPARE(f.server.last("search_users").queryValue("q"), QString("abc"));
}

void FriendsTest::lateAnswerForOlderQueryDropped()
{
    FriendsFixture f;
    // Only the answer for "ab" is held, so the newer "abc" is answered first. Each name repeats
    // its query, which lets the last check tell whose answer is shown.
    f.server.on("search_users", [](const qvtest::FakeApiServer::Request &r) {
        const QJsonArray users {QJsonObject {{"id", 77}, {"name", "User " + r.queryValue("q")}}};
        return r.queryValue("q") == "ab" ? Reply::ok(users).heldBack() : Reply::ok(users);
    });
    FriendsPage *page = f.openFriends();
    f.type("ab");
    QTRY_COMPARE(f.server.count("search_users"), 1);
    f.type("abc");
    QTRY_COMPARE(f.server.count("search_users"), 2);
    QTRY_VERIFY(page->state()->results.has_value());
    f.server.releaseHeld();
    // Waiting until no search is in flight makes sure the late answer has come in before the
    // results are read; otherwise the check could pass just because it had not arrived.
    QTRY_COMPARE(page->state()->searchesInFlight(), 0);
    QCOMPARE(page->state()->results->first().value("name").toString(), QString("User abc"));
}

void FriendsTest::addTurnsRowPending()
{
    FriendsFixture f;
    f.server.on("search_users", Reply::ok(QJsonArray {QJsonObject {{"id", 77}, {"name", "Mina"}, {"relation", "none"}}}));
    f.server.on("friend_add", Reply::ok());
    FriendsPage *page = f.openFriends();
    f.type("mi");
    QTRY_VERIFY(page->state()->results.has_value());
    page->rebuildNow();
    // Compared again at the end: the row turns to "Pending" in the results already held, without
    // loading the friends list again.
    const int friendsLoads = f.server.count("friends");
    qvtest::tap(f.all("resultAdd").first());
    QTRY_COMPARE(f.server.count("friend_add"), 1);
    QCOMPARE(f.server.last("friend_add").json().value("to_user_id").toInt(), 77);
    QTRY_VERIFY(!page->state()->busy.has_value());
    page->rebuildNow();
    QCOMPARE(f.all<QLabel>("resultRelation").first()->text(), QString("Pending"));
    QVERIFY(f.toasts().contains("Friend request sent"));
    QCOMPARE(f.server.count("friends"), friendsLoads);
}

// An active_match_id of 0 counts as no match, and is_teacher comes both as 1 and as true. A
// running match outweighs the teacher mark, so the last row expects the continue button. An empty
// button name means that neither of the two may appear.
void FriendsTest::friendRowTrailing_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("button");
    QTest::newRow("a friend: challenge") << QJsonObject {} << "friendChallenge";
    QTest::newRow("match 0: challenge") << QJsonObject {{"active_match_id", 0}} << "friendChallenge";
    QTest::newRow("a teacher: nothing") << QJsonObject {{"is_teacher", 1}} << "";
    QTest::newRow("a running duel: continue, teacher or not") << QJsonObject {{"is_teacher", true}, {"active_match_id", 3}}
                                                              << "friendContinue";
}

void FriendsTest::friendRowTrailing()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QString, button);
    FriendsFixture f;
    // Takes the place of the fixture's answer before the page loads. It has no requests key, so
    // the page is also shown with that list missing.
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {friendRecord(9, "Jonas", extra)}}}));
    f.openFriends();
    QCOMPARE(f.all("friendRow").size(), 1);
    QCOMPARE(f.all("friendChallenge").size(), button == "friendChallenge" ? 1 : 0);
    QCOMPARE(f.all("friendContinue").size(), button == "friendContinue" ? 1 : 0);
}

void FriendsTest::requestsPillInPersianDigits()
{
    FriendsFixture f("fa");
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {}},
                                                  {"requests", QJsonArray {requestRecord(1, 20, "A"), requestRecord(2, 21, "B"),
                                                                           requestRecord(3, 22, "C")}}}));
    f.openFriends();
    // Three requests are shown as the Persian digit and not as "3". The friends list is empty in
    // the same answer, so its placeholder has to appear next to the request rows.
    QCOMPARE(f.all<StatPill>("friendsRequestCount").first()->text(), QString("۳"));
    QCOMPARE(f.all("requestRow").size(), 3);
    QCOMPARE(f.all("friendsEmpty").size(), 1);
}

void FriendsTest::longListShownAPageAtATime_data()
{
    QTest::addColumn<QString>("list"); // the answer's key
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("more");
    QTest::newRow("friends") << "friends" << "friendRow" << "friendsShowMore";
    QTest::newRow("requests") << "requests" << "requestRow" << "requestsShowMore";
}

void FriendsTest::longListShownAPageAtATime()
{
    QFETCH(QString, list);
    QFETCH(QString, row);
    QFETCH(QString, more);
    FriendsFixture f;
    QJsonArray records;
    // With 120 records the first page shows 50 and the button offers the other 70. One click makes
    // it 100, and the next adds the last 20 and removes the button.
    for (int i = 0; i < 120; ++i)
        records.append(list == "friends" ? friendRecord(100 + i, QStringLiteral("Friend %1").arg(i))
                                         : requestRecord(i + 1, 100 + i, QStringLiteral("Asker %1").arg(i)));
    f.server.on("friends", Reply::ok(QJsonObject {{list, records}}));
    f.openFriends();
    QCOMPARE(f.all(row).size(), 50);
    QCOMPARE(f.all<AppButton>(more).size(), 1);
    QCOMPARE(f.all<AppButton>(more).first()->text(), QString("Show more (70)"));
    QTest::mouseClick(f.all<AppButton>(more).first(), Qt::LeftButton);
    QCOMPARE(f.all(row).size(), 100);
    // The button is looked up again for the second click, as the first click may have built a new
    // one.
    QTest::mouseClick(f.all<AppButton>(more).first(), Qt::LeftButton);
    QCOMPARE(f.all(row).size(), 120);
    QVERIFY(f.all<AppButton>(more).isEmpty());
    if (list == "requests") // the count is of all of them, shown or not
        QCOMPARE(f.all<StatPill>("friendsRequestCount").first()->text(), QString("120"));
}

void FriendsTest::refreshBuildsOnlyChangedRows_data()
{
    // changedFriend is an index into the four friends and not an id. The keys in change are merged
    // into that friend's record, and requestsLeft says how many of the two requests remain,
    // counted from the front.
    QTest::addColumn<int>("changedFriend"); // -1: none
    QTest::addColumn<QJsonObject>("change"); // keys set on that friend
    QTest::addColumn<int>("requestsLeft");
    QTest::addColumn<QString>("shown"); // a text the changed row shows after the refresh
    QTest::newRow("nothing changed") << -1 << QJsonObject {} << 2 << "";
    QTest::newRow("one friend's points") << 1 << QJsonObject {{"points", 999}} << 2 << "999";
    QTest::newRow("a duel started") << 2 << QJsonObject {{"active_match_id", 7}} << 2 << "Continue";
    QTest::newRow("a request answered elsewhere") << -1 << QJsonObject {} << 1 << "";
}

// A refresh keeps the rows whose friend is unchanged as they are and builds the changed one anew,
// with what it now shows: a kept row never shows the answer before.
void FriendsTest::refreshBuildsOnlyChangedRows()
{
    QFETCH(int, changedFriend);
    QFETCH(QJsonObject, change);
    QFETCH(int, requestsLeft);
    QFETCH(QString, shown);
    FriendsFixture f;
    QJsonArray friends;
    for (int i = 0; i < 4; ++i)
        friends.append(friendRecord(100 + i, QStringLiteral("Friend %1").arg(i)));
    const QJsonArray requests {requestRecord(1, 20, "Lea"), requestRecord(2, 21, "Mina")};
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", friends}, {"requests", requests}}));
    FriendsPage *page = f.openFriends();
    const QList<QWidget *> before = f.all("friendRow");
    QCOMPARE(before.size(), 4);
    // A QPointer turns null when its widget is deleted. With plain pointers a new row built at the
    // address of a deleted one could pass for a kept row.
    QList<QPointer<QWidget>> kept(before.begin(), before.end());

    if (changedFriend >= 0) {
        // toObject() returns a copy, so the changed record has to be written back into the array
        // below.
        QJsonObject record = friends[changedFriend].toObject();
        for (auto it = change.begin(); it != change.end(); ++it)
            record.insert(it.key(), it.value());
        friends[changedFriend] = record;
    }
    QJsonArray left;
    for (int i = 0; i < requestsLeft; ++i)
        left.append(requests[i]);
    // The new answer is put straight into the state, with no request, so the test covers only what
    // the rebuild makes of it.
    page->state()->data = QJsonObject {{"friends", friends}, {"requests", left}};
    page->rebuildNow();

    const QList<QWidget *> after = f.all("friendRow");
    QCOMPARE(after.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The changed row must be another widget and show the new text, for example "999" for the
        // points. The others must be the very widgets from before, not just equal ones.
        if (i == changedFriend) {
            QVERIFY(after[i] != kept[i]);
            QVERIFY2(rowTexts(after[i]).contains(shown), qPrintable(rowTexts(after[i])));
        } else {
            QCOMPARE(after[i], kept[i].data());
        }
    }
    QCOMPARE(f.all("requestRow").size(), requestsLeft);
    QCOMPARE(f.all<StatPill>("friendsRequestCount").first()->text(), QString::number(requestsLeft));
}

// Kept rows are the words of the language they were built in: a switch builds each again.
void FriendsTest::languageSwitchBuildsEveryRow()
{
    FriendsFixture f;
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {friendRecord(9, "Jonas")}},
                                                  {"requests", QJsonArray {requestRecord(1, 20, "Lea")}}}));
    FriendsPage *page = f.openFriends();
    const QString english = f.all<AppButton>("friendChallenge").first()->text();
    const QPointer<QWidget> row = f.all("friendRow").first();
    // The data stays as it was, so a comparison of records alone would keep the row. The language
    // has to count as a change too.
    setUiLanguageCode(QStringLiteral("de"));
    page->rebuildNow();
    QVERIFY(f.all("friendRow").first() != row);
    const QString german = f.all<AppButton>("friendChallenge").first()->text();
    QVERIFY(german != english);
    // textFor() reads the language now set, so the button is compared with the German text in use
    // and the test holds when the wording changes.
    QCOMPARE(german, textFor(QStringLiteral("w_friends_challenge_button")));
    // One row of each kind also shows that the English rows did not stay next to the new ones.
    QCOMPARE(f.all("requestRow").size(), 1);
    QCOMPARE(f.all("friendRow").size(), 1);
}

void FriendsTest::failedActionToastsAsError()
{
    FriendsFixture f;
    // This record has no relation key. The last check needs that: if the key is there after the
    // failed request, the row was marked although nothing was sent successfully.
    f.server.on("search_users", Reply::ok(QJsonArray {QJsonObject {{"id", 77}, {"name", "Mina"}}}));
    f.server.on("friend_add", Reply::fail("Try later", 500));
    FriendsPage *page = f.openFriends();
    f.type("mi");
    QTRY_VERIFY(page->state()->results.has_value());
    startDetached(page->state()->sendFriendRequest(77));
    QTRY_VERIFY(!f.toasts(true).isEmpty());
    // The busy mark has to go on failure as well as on success.
    QVERIFY(!page->state()->busy.has_value());
    QVERIFY(!page->state()->results->first().contains("relation"));
}

void FriendsTest::requestIdEqualToFriendId()
{
    FriendsFixture f;
    // The friend and the request share the number 9, so a busy mark holding only an id would match
    // both rows. Only the request's buttons may be blocked.
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {friendRecord(9, "Jonas")}},
                                                  {"requests", QJsonArray {requestRecord(9, 30, "Lea")}}}));
    // Holding the answer keeps the action running while the buttons are examined; releaseHeld()
    // then lets it finish.
    f.server.on("friend_respond", Reply::ok().heldBack());
    FriendsPage *page = f.openFriends();
    startDetached(page->state()->respondToRequest(9, true));
    QTRY_COMPARE(f.server.count("friend_respond"), 1);
    page->rebuildNow();
    QVERIFY(page->state()->isBusy(FriendsPageState::RowKind::request, 9));
    QVERIFY(!f.all<AppButton>("friendChallenge").first()->isLoading());
    QVERIFY(!f.all("requestAccept").first()->isEnabled());
    f.server.releaseHeld();
    QTRY_VERIFY(!page->state()->busy.has_value());
}

void FriendsTest::acceptReloadsAndToasts()
{
    FriendsFixture f;
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {}}, {"requests", QJsonArray {requestRecord(4, 30, "Lea")}}}));
    f.server.on("friend_respond", Reply::ok());
    FriendsPage *page = f.openFriends();
    // Loads are counted from here, so accepting must cause exactly one more. That reload has been
    // requested by the time the toast shows, which is why the count is compared without polling.
    const int loads = f.server.count("friends");
    qvtest::tap(f.all("requestAccept").first());
    QTRY_VERIFY(f.toasts().contains("Friend added ✅"));
    const QJsonObject body = f.server.last("friend_respond").json();
    QCOMPARE(body.value("request_id").toInt(), 4);
    QCOMPARE(body.value("accept").toBool(), true);
    QCOMPARE(f.server.count("friends"), loads + 1);
    QTRY_VERIFY(!page->state()->busy.has_value());
}

void FriendsTest::noRefreshWhileErrorShows()
{
    FriendsFixture f;
    f.server.on("friends", Reply::fail("down", 500));
    FriendsPage *page = f.openFriends();
    QVERIFY(page->state()->loadError);
    QVERIFY(f.window.findChild<ErrorView *>());
    // Forgets the failed load, so the count below holds only what tick() causes. The test calls
    // tick() itself because the fixture's interval is an hour.
    f.server.clearLog();
    page->state()->tick();
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("friends"), 0);
}

void FriendsTest::olderLoadDoesNotReplaceNewer()
{
    FriendsFixture f;
    FriendsPage *page = f.openFriends();
    // The queued answer serves the next request only, the first forced load, and stays held. The
    // second load gets the fixture's standing answer with Jonas. Counts run to 2 and 3 because
    // opening the page was the first load.
    f.server.enqueue("friends", Reply::ok(QJsonObject {{"friends", QJsonArray {}}, {"requests", QJsonArray {requestRecord(4, 30, "Lea")}}})
                                    .heldBack());
    startDetached(page->state()->load(true));
    QTRY_COMPARE(f.server.count("friends"), 2);
    startDetached(page->state()->load(true));
    QTRY_COMPARE(f.server.count("friends"), 3);
    QTRY_COMPARE(page->state()->friends().size(), 1);
    f.server.releaseHeld();
    QTRY_VERIFY(!page->state()->isLoading());
    // Only the older answer holds Lea's request, so an empty list after its release shows that it
    // did not replace the newer one.
    QVERIFY(page->state()->requests().isEmpty());
}

QV_TEST(FriendsTest)
#include "friends_test.moc"
