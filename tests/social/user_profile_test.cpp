// The user profile: the relation table and the own-profile rule, the report that needs a reason,
// the time of a shared duel by language and zone, an answer without a user, and what the page
// shows for a friend, a stranger and the learner's own profile.
#include "social_fixture.h"

#include "social/social_pages.h"
#include "social/user_profile_state.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/error_views.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace socialtest;

// QTest carries column values through Qt's meta-type system, so the enum is declared to it before
// relationTable_data() uses it. The macro specialises a Qt template and must stay outside the
// unnamed namespace.
Q_DECLARE_METATYPE(ProfileRelationAction)

namespace {

// Builds the reply body of friend_profile. The user object is taken by value, so adding the name
// leaves the caller's object alone. Without a second argument the list of shared duels is still
// there, but empty.
QJsonObject profileAnswer(QJsonObject user, QJsonArray shared = {})
{
    user.insert("name", "Jonas");
    return QJsonObject {{"user", user}, {"matches_together", shared}};
}

// Signs in as user 7, so a page for id 7 is the learner's own and a page for id 9 is somebody
// else's.
struct ProfileFixture : SocialFixture {
    explicit ProfileFixture(const QString &lang = QStringLiteral("en")) : SocialFixture(lang) { signIn(7); }
    // Overlays go first, then the pages above the root page. This body runs before the base class
    // is destroyed, so the server, window and stack are still alive while the pages close.
    ~ProfileFixture()
    {
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        while (stack->count() > 1)
            stack->pop();
        // Delivers pending deleteLater() calls now; otherwise they would wait for an event loop
        // and could outlive the fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // ApiClient is one shared instance, so a zone set by matchTime() would carry over into the
        // next row or test.
        ApiClient::instance().setTimeZone(QString());
    }
    UserProfilePage *openProfile(int id, const QJsonObject &answer)
    {
        server.on("friend_profile", Reply::ok(answer));
        page = new UserProfilePage(id);
        stack->push(page);
        // Either outcome ends the wait, because answerWithoutUserIsAnError() expects a failed
        // load. QVERIFY does not fit here: its bare return does not compile in a function that
        // returns a pointer. qFail() records the failure.
        if (!QTest::qWaitFor([this] { return page->state()->data || page->state()->loadError; }, 5000))
            QTest::qFail("the profile did not load", __FILE__, __LINE__);
        page->rebuildNow();
        return page;
    }
    // Null until openProfile() is called; the stack holds the page, and the destructor pops it.
    UserProfilePage *page = nullptr;
};

} // namespace

// Each slot with a _data twin runs once per row and builds a new ProfileFixture each time, so rows
// share no page or server replies. The table and time tests call plain functions; the others open
// a page against the fake server and look its widgets up by object name.
class UserProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void relationTable_data();
    void relationTable();
    void ownProfileShowsNoControls_data();
    void ownProfileShowsNoControls();
    void friendShowsPetAndMessage();
    void blankReportSendsNothing();
    void reportSendsTrimmedReason();
    void matchTime_data();
    void matchTime();
    void answerWithoutUserIsAnError();
};

void UserProfileTest::relationTable_data()
{
    QTest::addColumn<QJsonObject>("user");
    QTest::addColumn<ProfileRelationAction>("action");
    QTest::newRow("self by relation") << QJsonObject {{"relation", "self"}} << ProfileRelationAction::none;
    QTest::newRow("friend with a duel") << QJsonObject {{"relation", "friend"}, {"active_match_id", 4}}
                                        << ProfileRelationAction::continueMatch;
    // The running duel is decided before the teacher flag: with match 4 a teacher can still be
    // continued, while the same friend without a match gets no challenge.
    QTest::newRow("teacher friend with a duel") << QJsonObject {{"relation", "friend"}, {"active_match_id", 4}, {"is_teacher", true}}
                                                << ProfileRelationAction::continueMatch;
    QTest::newRow("friend without a duel") << QJsonObject {{"relation", "friend"}} << ProfileRelationAction::challenge;
    QTest::newRow("teacher friend without a duel") << QJsonObject {{"relation", "friend"}, {"is_teacher", true}}
                                                   << ProfileRelationAction::none;
    QTest::newRow("incoming") << QJsonObject {{"relation", "incoming"}, {"incoming_request_id", 31}}
                              << ProfileRelationAction::acceptRequest;
    QTest::newRow("outgoing") << QJsonObject {{"relation", "outgoing"}} << ProfileRelationAction::requestSent;
    QTest::newRow("none") << QJsonObject {{"relation", "none"}} << ProfileRelationAction::addFriend;
    // Blocking goes one way here: a block by the learner removes the action even for a friend, but
    // being blocked by the other user leaves "add friend" in place.
    QTest::newRow("blocked by me") << QJsonObject {{"relation", "friend"}, {"is_blocked_by_me", true}} << ProfileRelationAction::none;
    QTest::newRow("blocked me") << QJsonObject {{"relation", "none"}, {"is_blocked_me", true}} << ProfileRelationAction::addFriend;
    QTest::newRow("unknown relation") << QJsonObject {{"relation", "weird"}} << ProfileRelationAction::none;
}

void UserProfileTest::relationTable()
{
    QFETCH(QJsonObject, user);
    QFETCH(ProfileRelationAction, action);
    ProfileFixture f;
    // The page id 9 differs from the signed-in 7, so only the relation "self" can make a row an
    // own profile.
    QCOMPARE(profileRelationAction(user, isOwnProfile(user, 9)), action);
}

void UserProfileTest::ownProfileShowsNoControls_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<QString>("relation");
    // Either sign is enough alone: id 9 with relation "self", or the learner's id 7 although the
    // relation says "friend".
    QTest::newRow("by relation") << 9 << "self";
    QTest::newRow("by id") << 7 << "friend";
}

void UserProfileTest::ownProfileShowsNoControls()
{
    QFETCH(int, pageId);
    QFETCH(QString, relation);
    ProfileFixture f;
    f.openProfile(pageId, profileAnswer({{"relation", relation}, {"wins", 3}}));
    QVERIFY(f.page->state()->isSelf());
    QVERIFY(f.all("profileMessage").isEmpty());
    QVERIFY(f.all("profileRelation").isEmpty());
    QVERIFY(f.all("profileMenu").isEmpty());
    QVERIFY(f.all("petVisitCard").isEmpty());
    // Only the controls disappear; the statistics stay, here the 3 wins from the answer. The
    // answer lists no shared duels, so the placeholder is expected once.
    QCOMPARE(f.all<QLabel>("profileStat_w_match_outcome_win").first()->text(), QString("3"));
    QCOMPARE(f.all("profileNoShared").size(), 1);
}

void UserProfileTest::friendShowsPetAndMessage()
{
    ProfileFixture f;
    // Registered before the page opens, so that the pet request finds an answer. The card depends
    // on this second request, which is why it is awaited below while the button checks are
    // immediate.
    f.server.on("pet_visit", Reply::ok(QJsonObject {}));
    f.openProfile(9, profileAnswer({{"relation", "friend"}},
                                   {QJsonObject {{"id", 5}, {"outcome", "win"}, {"created_at", "2024-03-05 07:09:00"},
                                                 {"your_score", 9}, {"their_score", 4}}}));
    QCOMPARE(f.all("profileMessage").size(), 1);
    QCOMPARE(f.all<AppButton>("profileRelation").first()->text(), QString("Challenge"));
    QTRY_COMPARE(f.all("petVisitCard").size(), 1);
    QCOMPARE(f.all("profileSharedRow").size(), 1);
}

void UserProfileTest::blankReportSendsNothing()
{
    ProfileFixture f;
    f.server.on("report_user", Reply::ok());
    UserProfilePage *page = f.openProfile(9, profileAnswer({{"relation", "none"}}));
    bool done = false;
    // The coroutine reaches page and done through references held in run, so all three have to
    // live until done is set.
    auto run = [&]() -> QCoro::Task<void> {
        co_await page->state()->onMenuSelected("report");
        done = true;
    };
    startDetached(run());
    ModalOverlay *dialog = f.overlay();
    QVERIFY(dialog);
    dialog->findChild<QPlainTextEdit *>()->setPlainText("   ");
    QVERIFY(f.press("confirm"));
    // A count of 0 proves something only after the report flow has ended; checked earlier, it
    // would pass before a request could be sent.
    QTRY_VERIFY(done);
    QCOMPARE(f.server.count("report_user"), 0);
    QVERIFY(f.toasts().isEmpty());
}

void UserProfileTest::reportSendsTrimmedReason()
{
    ProfileFixture f;
    f.server.on("report_user", Reply::ok());
    UserProfilePage *page = f.openProfile(9, profileAnswer({{"relation", "none"}}));
    startDetached(page->state()->reportUser());
    ModalOverlay *dialog = f.overlay();
    QVERIFY(dialog);
    // The spaces around the word must be gone in the request, while user_id is the id the page was
    // opened with.
    dialog->findChild<QPlainTextEdit *>()->setPlainText("  spam  ");
    QVERIFY(f.press("confirm"));
    QTRY_COMPARE(f.server.count("report_user"), 1);
    const QJsonObject body = f.server.last("report_user").json();
    QCOMPARE(body.value("user_id").toInt(), 9);
    QCOMPARE(body.value("reason").toString(), QString("spam"));
    // The request is counted when it reaches the server, so the toast gets its own wait.
    QTRY_VERIFY(f.toasts().contains("Report sent"));
}

void UserProfileTest::matchTime_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en, another zone") << "en" << "Europe/Berlin" << "2024-03-05 07:09:00" << "2024-03-05  07:09";
    // The zone alone switches the calendar: 5 March 2024 becomes 1402/12/15, still in Latin
    // digits. In the next row the language alone does it, and the digits become Persian too.
    QTest::newRow("en, Tehran") << "en" << "Asia/Tehran" << "2024-03-05 07:09:00" << "1402/12/15  07:09";
    QTest::newRow("fa") << "fa" << "Europe/Berlin" << "2024-03-05 07:09:00" << "۱۴۰۲/۱۲/۱۵  ۰۷:۰۹";
    // No conversion takes place: Berlin is one hour ahead of UTC in March, yet the result is 07:09
    // and not 08:09.
    QTest::newRow("with a zone: the fields as written") << "en" << "Europe/Berlin" << "2024-03-05T07:09:00Z" << "2024-03-05  07:09";
    // Text that is no date comes back unchanged.
    QTest::newRow("unparsable") << "en" << "Europe/Berlin" << "yesterday" << "yesterday";
}

void UserProfileTest::matchTime()
{
    QFETCH(QString, lang);
    QFETCH(QString, zone);
    QFETCH(QString, created);
    QFETCH(QString, shown);
    ProfileFixture f(lang);
    ApiClient::instance().setTimeZone(zone);
    QCOMPARE(formatMatchTime(created), shown);
}

void UserProfileTest::answerWithoutUserIsAnError()
{
    ProfileFixture f;
    // The request itself succeeds; the missing "user" key alone has to set loadError and bring up
    // the error view.
    f.openProfile(9, QJsonObject {{"matches_together", QJsonArray {}}});
    QVERIFY(f.page->state()->loadError);
    QVERIFY(f.window.findChild<ErrorView *>());
}

QV_TEST(UserProfileTest)
#include "user_profile_test.moc"
