/*
 * Feeds links and notification payloads into the app's routing and checks which page lands on top
 * of a Navigator, how deep its stack is and what is left waiting. A link opens its page, is
 * ignored, or is kept as the one pending link that openPendingDeepLink() tries again, depending on
 * the navigator and, for most targets, on sign-in. Notification taps have a pending slot of their
 * own and wait for markNotificationTapsReady() instead. Navigator key, site address and pending
 * entries are shared by the whole process, so each case works through a LinkRig that sets them up
 * and clears the routing state again.
 */
#include "core/core_fixture.h"
#include "shell/deep_links.h"
#include "support/qv_test.h"

#include "account/account_pages.h"
#include "account/mail_link_pages.h"
#include "duels/duels_pages.h"
#include "social/social_pages.h"
#include "ui/kit/overlays.h"

#include <engine/channel_names.h>

namespace {

// Links on the web must match this address in scheme, host and port; the rows for foreign links
// vary one part at a time.
const QString kSite = QStringLiteral("https://quorivelta.example");

// A navigator with a home page, the app's site and a switchable signed-in test.
struct LinkRig {
    // Declared first so that it is built before the navigator and destroyed after it; pages still
    // on the stack keep their server and state until they are gone.
    coretest::Fixture f;
    Navigator nav;
    // Read through the installed test whenever a link is judged, so a case can sign in halfway
    // through.
    bool signedIn = false;

    LinkRig()
    {
        // Clears what an earlier case or data row left behind, such as a pending link, before
        // anything new is set.
        DeepLinks::reset();
        ApiClient::instance().setSiteBaseUrl(kSite);
        // The home page counts as depth 1, so one opened page makes 2. Depth 1 after a link means
        // that no page was pushed.
        nav.setHome(new QWidget);
        nav.resize(480, 640);
        setNavigatorKey(&nav);
        setDeepLinkSignedInTest([this] { return signedIn; });
    }
    ~LinkRig()
    {
        // Open dialogs are finished while the navigator's window still exists.
        for (ModalOverlay *o : ModalOverlay::openOn(nav.window()))
            o->finish(false);
        // The key points at a member of this rig and must be cleared before that member is
        // destroyed.
        setNavigatorKey(nullptr);
        DeepLinks::reset();
    }
    // Reads the class name at run time, so a data row can name the expected page as plain text.
    QString topClass() const { return QString::fromLatin1(nav.top()->metaObject()->className()); }
    bool reportDialogOpen() const
    {
        // The report form is an overlay and not a page, so the stack's depth says nothing about
        // it; it is found by its object name.
        for (ModalOverlay *o : ModalOverlay::openOn(nav.window()))
            if (o->objectName() == QLatin1String("qvReportDialog"))
                return true;
        return false;
    }
};

// The id a page was opened with, -1 for pages without one.
int idOf(QWidget *page)
{
    if (auto *p = qobject_cast<UserProfilePage *>(page))
        return p->userId();
    if (auto *p = qobject_cast<MatchPage *>(page))
        return p->matchId();
    if (auto *p = qobject_cast<SupportTicketPage *>(page))
        return p->ticketId();
    if (auto *p = qobject_cast<ChatPage *>(page))
        return p->otherUserId();
    if (auto *p = qobject_cast<SpeakingPartnerRoomPage *>(page))
        return p->roomId();
    // Matches the default id of the data rows, so a row without an id also checks that the page on
    // top is none of the kinds above.
    return -1;
}

} // namespace

class DeepLinksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signedInLinkOpensItsPage_data();
    void signedInLinkOpensItsPage();
    void mailLinksCarryTheirToken();
    void tokensOfMailLinksAreNeverLogged();
    void resetOpensSignedOutWhileFriendsWaitsForSignIn();
    void onlyTheNewestWaitingLinkOpens();
    void withoutNavigatorEvenAResetLinkWaits();
    void reportLink_data();
    void reportLink();
    void startRoutesTheStartLinkThenLaterOnes();
    void startSurvivesAFailingStartLink();
    void tapOpensThePageOfItsType_data();
    void tapOpensThePageOfItsType();
    void tapBeforeReadyWaitsAndTheNewestWins();
};

void DeepLinksTest::signedInLinkOpensItsPage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page"); // empty: the link is ignored
    QTest::addColumn<int>("id");
    // An id left out becomes -1, which is what idOf() returns for pages without one.
    const auto row = [](const char *name, const char *link, const char *page, int id = -1) {
        QTest::newRow(name) << QString::fromUtf8(link) << QString::fromLatin1(page) << id;
    };
    // In this form "u" is the URL's host and "/42" its path, while on the site both are path
    // segments. Both have to come out as the same two segments.
    row("profile 42", "quorivelta://u/42", "UserProfilePage", 42);
    row("profile on the site", "https://quorivelta.example/u/42", "UserProfilePage", 42);
    row("profile id not a number", "quorivelta://u/abc", "");
    row("profile without id", "quorivelta://u", "");
    row("profile id zero", "quorivelta://u/0", "");
    // Only plain digits count as an id. QString::toInt() alone would not do: it accepts a leading
    // plus and surrounding spaces, so +42 and %2042 would both open profile 42.
    row("profile id with a plus", "quorivelta://u/+42", "");
    row("profile id with a space", "quorivelta://u/%2042", "");
    row("profile id negative", "quorivelta://u/-42", "");
    row("friends", "quorivelta://friends", "FriendsPage");
    // Segments after a known first one are skipped here; the report link is stricter and refuses
    // them.
    row("friends with more segments", "quorivelta://friends/x/y", "FriendsPage");
    row("match", "quorivelta://match", "PlayHubPage");
    row("word of the day", "https://quorivelta.example/word-of-day", "WordOfDayPage");
    row("flashcards", "quorivelta://flashcards", "PersonalWordsPage");
    row("daily", "quorivelta://daily", "DailyPracticePage");
    row("support", "quorivelta://support", "SupportTicketsPage");
    row("empty segments skipped", "https://quorivelta.example//daily/", "DailyPracticePage");
    // Without "//" there is no host, so "friends" arrives as the path. With "///" the host is
    // empty and "/u/7" is the path.
    row("scheme without authority", "quorivelta:friends", "FriendsPage");
    row("empty authority", "quorivelta:///u/7", "UserProfilePage", 7);
    // Scheme and host ignore case, as QUrl turns both into lower case when parsing.
    row("scheme and host case", "QUORIVELTA://daily", "DailyPracticePage");
    row("site host case", "https://QuoriVelta.example/daily", "DailyPracticePage");
    row("unknown first segment", "quorivelta://nothing-here", "");
    row("no path", "https://quorivelta.example/", "");
    row("reset without token", "quorivelta://reset", "");
    row("verify with empty token", "quorivelta://verify?token=", "");
    row("foreign host", "https://elsewhere.example/friends", "");
    // Begins with the site's full host name, so a comparison by prefix would let it through. The
    // host has to match as a whole, which also keeps out the subdomain in the next row.
    row("look-alike host", "https://quorivelta.example.evil.test/friends", "");
    row("site subdomain", "https://www.quorivelta.example/friends", "");
    row("site over plain http", "http://quorivelta.example/friends", "");
    row("site on another port", "https://quorivelta.example:8443/friends", "");
    row("other scheme", "ftp://quorivelta.example/friends", "");
    row("file url", "file:///friends", "");
}

void DeepLinksTest::signedInLinkOpensItsPage()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(int, id);
    LinkRig rig;
    rig.signedIn = true;
    openDeepLink(QUrl(link));
    // With a navigator and a signed-in user nothing has a reason to wait, and an ignored link must
    // not be kept either.
    QVERIFY(!pendingDeepLink());
    if (page.isEmpty()) {
        QCOMPARE(rig.nav.depth(), 1);
        // The page builder is asked directly too: it gives null for an ignored link, so the
        // unchanged depth is not just a page that failed to be pushed.
        QVERIFY(!deepLinkPage(QUrl(link)));
        return;
    }
    QCOMPARE(rig.nav.depth(), 2);
    QCOMPARE(rig.topClass(), page);
    QCOMPARE(idOf(rig.nav.top()), id);
    // The same page class can also be embedded; opened from a link it has to stand on its own.
    if (auto *support = qobject_cast<SupportTicketsPage *>(rig.nav.top()))
        QVERIFY(!support->embedded());
}

void DeepLinksTest::mailLinksCarryTheirToken()
{
    LinkRig rig;
    // The answer is registered before the link opens, because the verify page sends its request
    // without any click.
    rig.f.server.on(QStringLiteral("verify"), coretest::Reply::ok(QJsonObject {}));
    rig.signedIn = true;
    // Escapes in the token are decoded once: %2B becomes a plus and %20 a space, so r%2B1%20x is
    // read as "r+1 x".
    openDeepLink(QUrl(QStringLiteral("quorivelta://reset?token=r%2B1%20x")));
    auto *reset = qobject_cast<ResetPasswordPage *>(rig.nav.top());
    QVERIFY(reset);
    QCOMPARE(reset->state()->token(), QStringLiteral("r+1 x"));
    // An extra path segment and a second query item must not disturb the token.
    openDeepLink(QUrl(QStringLiteral("https://quorivelta.example/verify/extra?token=v-9&x=1")));
    auto *verify = qobject_cast<VerifyEmailPage *>(rig.nav.top());
    QVERIFY(verify);
    QCOMPARE(verify->state()->token(), QStringLiteral("v-9"));
    QTRY_COMPARE(rig.f.server.count(QStringLiteral("verify")), 1);
    QCOMPARE(rig.f.server.last(QStringLiteral("verify")).json().value(QLatin1String("token")).toString(),
        QStringLiteral("v-9"));
    // Lets the answer be handled before the rig and its server go away.
    QTRY_VERIFY(!verify->state()->loading);
}

namespace {
// qInstallMessageHandler() takes a plain function, which cannot capture, so the list is reached
// through this pointer. Null means that nothing is being collected.
QStringList *g_logged = nullptr;
QtMessageHandler g_previousHandler = nullptr;
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_logged)
        g_logged->append(message);
    // Messages are passed on, so the test's normal output stays complete while it is being
    // collected.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

void DeepLinksTest::tokensOfMailLinksAreNeverLogged()
{
    QStringList logged;
    g_logged = &logged;
    g_previousHandler = qInstallMessageHandler(keepMessage);
    {
        // The rig lives in an inner block so that messages from its teardown are still collected.
        LinkRig rig;
        // The server refuses both: the pages' failures are logged, their tokens are not.
        rig.f.server.on(QStringLiteral("verify"), coretest::Reply::fail(QStringLiteral("expired"), 400));
        // Without a navigator the link has to wait, so the pending path is covered by the log
        // check as well as direct opening.
        setNavigatorKey(nullptr);
        openDeepLink(QUrl(QStringLiteral("quorivelta://verify?token=SECRET-V1")));
        setNavigatorKey(&rig.nav);
        openPendingDeepLink();
        QTRY_COMPARE(rig.f.server.count(QStringLiteral("verify")), 1);
        auto *verify = qobject_cast<VerifyEmailPage *>(rig.nav.top());
        QVERIFY(verify);
        // The refusal is handled here, so whatever the page logs about it is in the list before
        // the next link opens.
        QTRY_VERIFY(!verify->state()->loading);
        openDeepLink(QUrl(QStringLiteral("https://quorivelta.example/reset?token=SECRET-R2")));
        QCOMPARE(rig.topClass(), QStringLiteral("ResetPasswordPage"));
        // "%zz" is not a valid escape; a malformed query next to the token must not bring the link
        // into the log either.
        openDeepLink(QUrl(QStringLiteral("quorivelta://reset/x?token=SECRET-R3&y=%zz")));
    }
    // Collecting ends before the lines are examined, so nothing is appended to the list during the
    // loop.
    qInstallMessageHandler(g_previousHandler);
    g_logged = nullptr;
    for (const QString &line : logged)
        QVERIFY2(!line.contains(QLatin1String("SECRET")), qPrintable(line));
}

void DeepLinksTest::resetOpensSignedOutWhileFriendsWaitsForSignIn()
{
    LinkRig rig;
    // Resetting a password is for people who cannot sign in, so this link must not wait for it.
    openDeepLink(QUrl(QStringLiteral("quorivelta://reset?token=abc")));
    QCOMPARE(rig.topClass(), QStringLiteral("ResetPasswordPage"));
    QVERIFY(!pendingDeepLink());

    openDeepLink(QUrl(QStringLiteral("quorivelta://friends")));
    QCOMPARE(rig.nav.depth(), 2);
    QCOMPARE(pendingDeepLink(), QUrl(QStringLiteral("quorivelta://friends")));

    openPendingDeepLink(); // start checks while still signed out: it waits again
    QCOMPARE(rig.nav.depth(), 2);
    QVERIFY(pendingDeepLink());

    rig.signedIn = true;
    openPendingDeepLink();
    QCOMPARE(rig.topClass(), QStringLiteral("FriendsPage"));
    QVERIFY(!pendingDeepLink());
    // The link was used up by the call before, so nothing opens twice: the depth of 3 is home,
    // reset and friends.
    openPendingDeepLink();
    QCOMPARE(rig.nav.depth(), 3);
}

void DeepLinksTest::onlyTheNewestWaitingLinkOpens()
{
    LinkRig rig;
    openDeepLink(QUrl(QStringLiteral("quorivelta://u/1")));
    // There is room for one waiting link. This one replaces the profile link, which is why the
    // depth ends at 2 and not at 3.
    openDeepLink(QUrl(QStringLiteral("quorivelta://daily")));
    // A link the app does not follow does not push the waiting one out.
    openDeepLink(QUrl(QStringLiteral("https://elsewhere.example/u/5")));
    QCOMPARE(rig.nav.depth(), 1);
    rig.signedIn = true;
    openPendingDeepLink();
    QCOMPARE(rig.nav.depth(), 2);
    QCOMPARE(rig.topClass(), QStringLiteral("DailyPracticePage"));
}

void DeepLinksTest::withoutNavigatorEvenAResetLinkWaits()
{
    LinkRig rig;
    setNavigatorKey(nullptr);
    // A reset link needs no sign-in, so the missing navigator is the only reason for it to wait.
    openDeepLink(QUrl(QStringLiteral("quorivelta://reset?token=abc")));
    QVERIFY(pendingDeepLink());
    setNavigatorKey(&rig.nav);
    openPendingDeepLink();
    QCOMPARE(rig.topClass(), QStringLiteral("ResetPasswordPage"));
}

void DeepLinksTest::reportLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("id 17") << QStringLiteral("quorivelta://report-question?id=17") << true;
    QTest::newRow("on the site") << QStringLiteral("https://quorivelta.example/report-question?id=17") << true;
    QTest::newRow("id not a number") << QStringLiteral("quorivelta://report-question?id=abc") << false;
    QTest::newRow("no id") << QStringLiteral("quorivelta://report-question") << false;
    QTest::newRow("id with a plus") << QStringLiteral("quorivelta://report-question?id=%2B17") << false;
    QTest::newRow("id after a space") << QStringLiteral("quorivelta://report-question?id=%2017") << false;
    QTest::newRow("id before a space") << QStringLiteral("quorivelta://report-question?id=17%20") << false;
    // The escapes are the UTF-8 bytes of two Persian digits that read 17. QChar::isDigit() accepts
    // such digits, so the check has to be limited to 0 to 9.
    QTest::newRow("id in other digits") << QStringLiteral("quorivelta://report-question?id=%DB%B1%DB%B7") << false;
    QTest::newRow("second segment") << QStringLiteral("quorivelta://report-question/more?id=17") << false;
}

void DeepLinksTest::reportLink()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);
    LinkRig rig;
    rig.signedIn = true;
    openDeepLink(QUrl(link));
    QCOMPARE(rig.reportDialogOpen(), opens);
    // The dialog lies over the current page; even a link that opens it pushes nothing.
    QCOMPARE(rig.nav.depth(), 1);
    QVERIFY(!pendingDeepLink());
}

void DeepLinksTest::startRoutesTheStartLinkThenLaterOnes()
{
    LinkRig rig;
    rig.signedIn = true;
    // Set before start(), which asks the platform for this link while it runs.
    rig.f.platform.setInitialLink(QStringLiteral("quorivelta://friends"));
    QVERIFY(apitest::runVoid(DeepLinks::start()).done);
    QVERIFY(DeepLinks::started());
    QCOMPARE(rig.topClass(), QStringLiteral("FriendsPage"));

    // Later links come in as platform events, so their pages are polled for.
    rig.f.platform.pushLink(QStringLiteral("https://quorivelta.example/u/42"));
    QTRY_COMPARE(rig.topClass(), QStringLiteral("UserProfilePage"));
    QCOMPARE(idOf(rig.nav.top()), 42);

    // Once per process: a second start neither routes the start link again nor subscribes twice.
    QVERIFY(apitest::runVoid(DeepLinks::start()).done);
    QCOMPARE(rig.nav.depth(), 3);
    rig.f.platform.pushLink(QStringLiteral("quorivelta://daily"));
    QTRY_COMPARE(rig.nav.depth(), 4);
    // A second subscription would push the same page once more. Running the event loop again gives
    // it the chance to show up before the depth is compared.
    QCoreApplication::processEvents();
    QCOMPARE(rig.nav.depth(), 4);
}

void DeepLinksTest::startSurvivesAFailingStartLink()
{
    LinkRig rig;
    rig.signedIn = true;
    // Makes the request for the start link fail. start() must still finish and subscribe, which
    // the link pushed afterwards proves.
    rig.f.platform.failNext(engine::channels::deep_links::kChannel, engine::channels::deep_links::kGetInitialLink,
        QStringLiteral("broken"));
    QVERIFY(apitest::runVoid(DeepLinks::start()).done);
    QCOMPARE(rig.nav.depth(), 1);
    rig.f.platform.pushLink(QStringLiteral("quorivelta://match"));
    QTRY_COMPARE(rig.topClass(), QStringLiteral("PlayHubPage"));
}

void DeepLinksTest::tapOpensThePageOfItsType_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("userRecord");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("id");
    const auto row = [](const char *name, const char *payload, const char *page, int id = -1, bool user = true) {
        // The row's arguments are not in column order: the user flag comes last as a parameter
        // because it is rarely given, but goes into the second column.
        QTest::newRow(name) << QString::fromUtf8(payload) << user << QString::fromLatin1(page) << id;
    };
    // An id of 0 stands for none, and so does text such as "x"; both lead to the general page
    // instead of a match.
    row("your turn without match", "n:your_turn:0", "PlayHubPage");
    row("your turn 93", "n:your_turn:93", "MatchPage", 93);
    row("challenge, id not a number", "n:challenge:x", "PlayHubPage");
    row("match chat", "n:match_chat_message:4", "MatchPage", 4);
    // A payload may also be the bare type, without the "n:" prefix and without an id.
    row("bare support reply", "support_reply", "SupportTicketsPage");
    row("support reply 5", "n:support_reply:5", "SupportTicketPage", 5);
    row("friend request", "n:friend_request:2", "FriendsPage");
    row("homework", "n:homework:9", "MyCoursesPage");
    row("course request", "n:course_request:0", "MyCoursesPage");
    // A single chat needs the user's own record. Without it the same payload opens the chat list,
    // and idOf() gives -1.
    row("chat 7 without user record", "n:chat_message:7", "ChatHubPage", -1, false);
    row("chat 7 with user record", "n:chat_message:7", "ChatPage", 7);
    row("chat without id", "n:chat_message:0", "ChatHubPage");
    row("partner room", "n:sprechen_partner:4", "SpeakingPartnerRoomPage", 4);
    row("partner hub", "n:sprechen_partner_chat_message:0", "SpeakingPartnerHubPage");
    row("speaking review", "n:sprechen_review:1", "SprechenHistoryPage");
    row("writing review", "n:writing_review:1", "WritingHistoryPage");
    row("pet", "n:pet:0", "PetHomePage");
    row("srs", "n:srs:3", "WordsHubPage");
    row("night pill", "n:night_pill:0", "NightPillCard");
    row("protein", "n:protein:0", "ProteinQuestionPage");
    // Whatever is not recognised ends on the progress page, so a tap always leads somewhere; types
    // are compared with their case.
    row("unknown type", "n:something_new:3", "ProgressPage");
    row("types are exact", "n:Your_Turn:5", "ProgressPage");
    row("empty type", "n::0", "ProgressPage");
    row("prefix only", "n:", "ProgressPage");
    row("empty payload", "", "ProgressPage");
}

void DeepLinksTest::tapOpensThePageOfItsType()
{
    QFETCH(QString, payload);
    QFETCH(bool, userRecord);
    QFETCH(QString, page);
    QFETCH(int, id);
    LinkRig rig;
    // The record has to be in place before the tap, since the choice between chat and chat list is
    // made when the payload is opened.
    if (userRecord)
        AppState::instance().setUserAndNotify(
            QJsonObject { { QStringLiteral("id"), 3 }, { QStringLiteral("name"), QStringLiteral("Sara") } });
    // Marked ready first, so the payload opens at once instead of being kept.
    QVERIFY(apitest::runVoid(markNotificationTapsReady()).done);
    openNotificationPayload(payload);
    QCOMPARE(rig.nav.depth(), 2);
    QCOMPARE(rig.topClass(), page);
    QCOMPARE(idOf(rig.nav.top()), id);
    // The payload carries only an id, so the chat page starts without the other person's name.
    if (auto *chat = qobject_cast<ChatPage *>(rig.nav.top()))
        QVERIFY(chat->otherName().isEmpty());
}

void DeepLinksTest::tapBeforeReadyWaitsAndTheNewestWins()
{
    LinkRig rig;
    // Earlier cases have already marked taps as ready, so this one relies on the rig's reset to
    // begin in the waiting state.
    openNotificationPayload(QStringLiteral("n:your_turn:93"));
    openNotificationPayload(QStringLiteral("n:pet:0"));
    QCOMPARE(rig.nav.depth(), 1);
    QCOMPARE(pendingNotificationPayload(), QStringLiteral("n:pet:0"));

    // Marking ready also opens the waiting payload; no separate call is needed. Only the pet page
    // appears, because the second tap replaced the first.
    QVERIFY(apitest::runVoid(markNotificationTapsReady()).done);
    QVERIFY(notificationTapsReady());
    QCOMPARE(rig.nav.depth(), 2);
    QCOMPARE(rig.topClass(), QStringLiteral("PetHomePage"));
    QVERIFY(!pendingNotificationPayload());

    openNotificationPayload(QStringLiteral("n:your_turn:93"));
    QCOMPARE(rig.topClass(), QStringLiteral("MatchPage"));

    // Ready but without a navigator: kept until the next start checks.
    setNavigatorKey(nullptr);
    openNotificationPayload(QStringLiteral("n:srs:0"));
    QCOMPARE(pendingNotificationPayload(), QStringLiteral("n:srs:0"));
    setNavigatorKey(&rig.nav);
    // A repeated call is not a no-op: it looks at the waiting payload again, now that there is a
    // navigator to take its page.
    QVERIFY(apitest::runVoid(markNotificationTapsReady()).done);
    QCOMPARE(rig.topClass(), QStringLiteral("WordsHubPage"));
}

QV_TEST(DeepLinksTest)
#include "deep_links_test.moc"
