/*
 * Runs the speaking-partner hub, room page, dialogs, chat and topic card against a fake API server
 * and checks both what the widgets show and what requests were sent. A typical test builds a
 * SocialFixture, signs in, registers answers, opens a page and then acts on it. Answers are
 * registered before the page is opened, because opening waits for the first load to leave the
 * loading state. Loads and actions are asynchronous, so the QTRY macros wait for a result, and
 * plain checks follow for what must hold by then or must not have happened. Widgets are found by
 * object name, so a renamed widget shows up here as a missing one.
 */
#include "social/partner_chat.h"
#include "social/partner_dialogs.h"
#include "social/partner_room_page.h"
#include "social/partner_topic_card.h"
#include "social/social_pages.h"
#include "social/speaking_partner_hub.h"
#include "social/speaking_rules.h"
#include "social_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chat_send_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTimer>

using namespace socialtest;

namespace {

// Id 7 is the default id of signIn(), so member(7, ...) stands for the signed-in learner, while 9
// is used for the partner and 12 for a stranger on the hub.
QJsonObject member(qint64 id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "level", "A2" } };
}

// The amounts matter to the topic card tests: two questions give the numbers one and two, and the
// single grammar entry gives the title that starts with "1. ".
QJsonObject topic()
{
    return QJsonObject { { "subcategory_en", "Travel" }, { "subcategory_fa", "سفر" }, { "subcategory_de", "Reisen" },
        { "questions",
            QJsonArray { QJsonObject { { "de", "Wohin reist du gern?" }, { "en", "Where do you like to travel?" },
                             { "fa", "دوست داری کجا سفر کنی؟" } },
                QJsonObject { { "de", "Mit wem?" }, { "en", "With whom?" }, { "fa", "با چه کسی؟" } } } },
        { "hints",
            QJsonObject { { "words", QJsonArray { QJsonObject { { "de", "die Reise" }, { "en", "the trip" }, { "fa", "سفر" } } } },
                { "grammar", QJsonArray { QJsonObject { { "title", "Präpositionen" }, { "example", "nach Berlin" } } } } } } };
}

// An active room with both seats taken. Tests take it as a base and overwrite single keys with
// insert(), so that one difference explains the changed view. The "you" id matches the default id
// of signIn().
QJsonObject joinedRoom(const QString &meet = QStringLiteral("https://meet.example.org/abc"))
{
    return QJsonObject { { "status", "active" }, { "you", member(7, "Sara") }, { "partner", member(9, "Jonas") },
        { "meet_url", meet }, { "topic", topic() }, { "is_creator", true }, { "unread_chat_count", 0 },
        { "my_rating_submitted", false } };
}

// Looks only at buttons that are not hidden below root, since a plain findChild() would also
// return a hidden one. Returns null when there is none, so callers test the pointer before they
// use it, and a null result also serves as the check that a button is absent.
AppButton *button(QWidget *root, const QString &name)
{
    for (AppButton *b : root->findChildren<AppButton *>(name))
        if (b->isVisibleTo(root))
            return b;
    return nullptr;
}

// Collects the texts of all labels below root that are not hidden, so a test can look for a
// sentence without knowing the name of its label.
QStringList labels(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisibleTo(root))
            out << l->text();
    return out;
}

// Undefined stands for an answer without the key and gives {}, while 0 gives {"room_id": 0}. The
// two must stay apart because the banner test has a row for each.
QJsonObject hubAnswer(const QJsonValue &myRoomId)
{
    QJsonObject o;
    if (!myRoomId.isUndefined())
        o.insert("room_id", myRoomId);
    return o;
}

// Registers what a full hub load asks for. Without a second argument the learner has no room of
// their own. A test that needs another answer for one action registers it after this call, and the
// later answer then takes the place of the one given here.
void serveHub(SocialFixture &f, const QJsonValue &myRoomId = QJsonValue::Undefined)
{
    f.server.on("sprechen_partner_my_room", Reply::ok(hubAnswer(myRoomId)));
    // The room id 31 is what joinSendsOnlyJoin expects to find in the join request after tapping
    // this entry.
    f.server.on("sprechen_partner_list",
        Reply::ok(QJsonArray { QJsonObject { { "id", 31 }, { "level", "B1" }, { "creator", member(12, "Mina") } } }));
    // One closed and one open room, so the history has a row of each kind.
    // closedOwnRoomIsNotTappable relies on there being exactly two.
    f.server.on("sprechen_partner_my_rooms",
        Reply::ok(QJsonObject { { "recent",
            QJsonArray { QJsonObject { { "id", 4 }, { "status", "closed" }, { "level", "all" }, { "partner", member(9, "Jonas") } },
                QJsonObject { { "id", 5 }, { "status", "open" }, { "level", "A2" } } } } }));
    // The topic has an English title only, which topicWithoutUiTitleHasNoTheme needs, and the
    // non-zero totals 2 and 14 let failingActivityShowsZeros tell a real zero from these.
    f.server.on("sprechen_partner_recent_public",
        Reply::ok(QJsonObject { { "ongoing", 2 }, { "closed", 14 },
            { "recent_rooms",
                QJsonArray { QJsonObject { { "p1", member(12, "Mina") }, { "p2", QJsonObject() }, { "level", "B1" },
                    { "status", "open" }, { "topic", QJsonObject { { "subcategory_en", "Food" } } } } } } }));
}

} // namespace

// The hub: its parts by the loaded answer, the find and join flows and the visit's tick.
class SpeakingPartnerHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void ownRoomBanner_data();
    void ownRoomBanner();
    void initialLevel_data();
    void initialLevel();
    void closedBeta();
    void findNeedsTheTickThenAcceptsAndFinds();
    void joinSendsOnlyJoin();
    void failingActivityShowsZeros();
    void topicWithoutUiTitleHasNoTheme();
    void tickIsClearedOnTheNextVisit();
    void closedOwnRoomIsNotTappable();
    void screens();
};

// Only a real room number counts as an own room: a missing key, 0 and a text must all leave the
// banner away.
void SpeakingPartnerHubTest::ownRoomBanner_data()
{
    // The column holds a QJsonValue rather than a number, so a missing value and a value of the
    // wrong type can travel through the same table.
    QTest::addColumn<QJsonValue>("roomId");
    QTest::addColumn<bool>("banner");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("zero") << QJsonValue(0) << false;
    QTest::newRow("text") << QJsonValue("x") << false;
    QTest::newRow("five") << QJsonValue(5) << true;
}

// The banner and the group of hero, rules card and find button exclude each other, so one flag
// decides all four checks. With room_id 5 the banner is there and the other three are not. The
// gold rooms part is expected in both cases.
void SpeakingPartnerHubTest::ownRoomBanner()
{
    QFETCH(QJsonValue, roomId);
    QFETCH(bool, banner);
    SocialFixture f;
    f.signIn();
    serveHub(f, roomId);
    auto *page = f.open(new SpeakingPartnerHubPage);
    QCOMPARE(page->loader()->showing(), LoaderView::Showing::content);
    // Waits for the activity part first, so that the plain checks below look at a filled page.
    QTRY_VERIFY(page->findChild<QWidget *>("hubActivity"));
    QCOMPARE(bool(page->findChild<QWidget *>("hubYourRoom")), banner);
    QCOMPARE(bool(page->findChild<QWidget *>("hubHero")), !banner);
    QCOMPARE(bool(page->findChild<QWidget *>("speakingRulesCard")), !banner);
    QCOMPARE(bool(button(page, "hubFind")), !banner);
    QVERIFY(page->findChild<QWidget *>("hubGoldRooms"));
}

// A level the hub offers is kept, as B2 is. C2 and "all" are valid input but not taken over, and
// both fall back to A1.
void SpeakingPartnerHubTest::initialLevel_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("expected");
    QTest::newRow("B2") << "B2" << "B2";
    QTest::newRow("C2") << "C2" << "A1";
    QTest::newRow("all") << "all" << "A1";
}

// Checks the level twice, in the page's state and in the widget marked as selected, because the
// two could drift apart. In the C2 row the state must read A1 and hubLevel_A1 must carry the
// selected property.
void SpeakingPartnerHubTest::initialLevel()
{
    QFETCH(QString, level);
    QFETCH(QString, expected);
    SocialFixture f;
    f.signIn(7, level);
    serveHub(f);
    auto *page = f.open(new SpeakingPartnerHubPage);
    QCOMPARE(page->state()->level(), expected);
    QTRY_VERIFY(page->findChild<QWidget *>("hubLevel_" + expected));
    QVERIFY(page->findChild<QWidget *>("hubLevel_" + expected)->property("selected").toBool());
}

// A 403 on the request for the own room must lead to the locked panel and end the load there.
void SpeakingPartnerHubTest::closedBeta()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_my_room", Reply::fail("no", 403));
    auto *page = f.open(new SpeakingPartnerHubPage);
    // No wait is needed here, since open() returns only after the loader has left the loading
    // state.
    auto *panel = page->findChild<MessagePanel *>("hubLocked");
    QVERIFY(panel);
    QCOMPARE(panel->title(), QStringLiteral("Closed beta"));
    // The count of 0 shows that the list is not requested once the own-room answer has refused
    // access.
    QCOMPARE(f.server.count("sprechen_partner_list"), 0);
    qvtest::saveScreenshot(&f.window, "sp_hub_locked", "en");
}

// Walks through the whole find action: the tick enables the button, the tap sends the accepted
// rules and then the search, and an answer with room 0 leaves the learner on the hub. B1 is used
// for signing in because it differs from the A1 fallback, so the level in the request must come
// from the user.
void SpeakingPartnerHubTest::findNeedsTheTickThenAcceptsAndFinds()
{
    SocialFixture f;
    f.signIn(7, "B1");
    serveHub(f);
    f.server.on("sprechen_partner_accept_rules", Reply::ok());
    f.server.on("sprechen_partner_find", Reply::ok(QJsonObject { { "room_id", 0 } }));
    auto *page = f.open(new SpeakingPartnerHubPage);
    QTRY_VERIFY(button(page, "hubFind"));
    QVERIFY(!button(page, "hubFind")->isEnabled());
    // The tick's text toggles like the box.
    qvtest::tap(page->findChild<QWidget *>("rulesCheckText"));
    QTRY_VERIFY(page->state()->rulesAccepted());
    // The button is looked up again in each pass of the wait, and the null test comes first, so a
    // button that is replaced or briefly absent only prolongs the wait.
    QTRY_VERIFY(button(page, "hubFind") && button(page, "hubFind")->isEnabled());
    // Drops the requests of the first load. Otherwise these would come first in the log, and the
    // positions 0 and 1 checked below would be wrong.
    f.server.clearLog();
    qvtest::tap(button(page, "hubFind"));
    QTRY_COMPARE(f.server.count("sprechen_partner_find"), 1);
    // The action must have ended before the log is read, or a reload at its end could be missed by
    // the check below.
    QTRY_VERIFY(!page->state()->isBusy());
    QStringList order;
    for (const auto &r : f.server.requests())
        order << r.action;
    // The rules have to be accepted before the search is sent, so the order is checked and not
    // only the presence of both requests.
    QCOMPARE(order.indexOf("sprechen_partner_accept_rules"), 0);
    QCOMPARE(order.indexOf("sprechen_partner_find"), 1);
    QCOMPARE(f.server.last("sprechen_partner_find").json().value("level").toString(), QStringLiteral("B1"));
    // Room 0 opens nothing and does not reload.
    QCOMPARE(f.stack->currentWidget(), page);
    // Every hub load asks for the own room, and the log was cleared after the first load, so a
    // count of 0 proves that no reload took place.
    QCOMPARE(f.server.count("sprechen_partner_my_room"), 0);
    QTRY_VERIFY(button(page, "hubFind") && !button(page, "hubFind")->isLoading());
    QCOMPARE(button(page, "hubFind")->shownText(), QStringLiteral("Find a partner"));
}

// Joining works without the tick and does not send the accepted rules. The id 31 is followed all
// the way from the list entry through the join request to the room page that opens.
void SpeakingPartnerHubTest::joinSendsOnlyJoin()
{
    SocialFixture f;
    f.signIn();
    serveHub(f);
    f.server.on("sprechen_partner_join", Reply::ok(QJsonObject { { "room_id", 31 } }));
    // The room page loads its state as soon as it is on the stack, so this answer has to be in
    // place before the tap.
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
    auto *page = f.open(new SpeakingPartnerHubPage);
    QTRY_VERIFY(page->findChild<QAbstractButton *>("hubJoin"));
    f.server.clearLog();
    qvtest::tap(page->findChild<QAbstractButton *>("hubJoin"));
    // qobject_cast gives null while the hub is still on top, so the wait ends only when a page of
    // the room type is current. That also makes the static_cast below valid.
    QTRY_VERIFY(qobject_cast<SpeakingPartnerRoomPage *>(f.stack->currentWidget()));
    QCOMPARE(f.server.count("sprechen_partner_accept_rules"), 0);
    QCOMPARE(f.server.last("sprechen_partner_join").json().value("room_id").toInt(), 31);
    auto *room = static_cast<SpeakingPartnerRoomPage *>(f.stack->currentWidget());
    QCOMPARE(room->roomId(), 31);
    // Closing the room reloads the hub.
    f.server.clearLog();
    f.stack->pop();
    // The log was cleared just before the pop, so this request can only come from the reload that
    // follows the closed room.
    QTRY_COMPARE(f.server.count("sprechen_partner_recent_public"), 1);
    // Lets the join action finish while the page and the fixture still exist.
    QTRY_VERIFY(!page->state()->isBusy());
}

// The activity part is optional for the hub: when its request fails, the page still shows its
// content, with zeros and the empty line in place of an error.
void SpeakingPartnerHubTest::failingActivityShowsZeros()
{
    SocialFixture f;
    f.signIn();
    serveHub(f);
    // Comes after serveHub() on purpose, so the failure replaces the answer that has 2 ongoing and
    // 14 closed rooms.
    f.server.on("sprechen_partner_recent_public", Reply::fail("down", 500));
    auto *page = f.open(new SpeakingPartnerHubPage);
    QTRY_VERIFY(page->findChild<QLabel *>("hubOngoing"));
    QCOMPARE(page->findChild<QLabel *>("hubOngoing")->text(), QStringLiteral("0"));
    QCOMPARE(page->findChild<QLabel *>("hubEnded")->text(), QStringLiteral("0"));
    QCOMPARE(page->findChild<QLabel *>("hubActivityEmpty")->text(), QStringLiteral("No activity yet."));
}

// In a Persian interface the English title of a topic is not used as a substitute; the entry shows
// the text for a missing theme. The expected text comes from the lookup, so a change in wording
// does not break the test.
void SpeakingPartnerHubTest::topicWithoutUiTitleHasNoTheme()
{
    SocialFixture f(QStringLiteral("fa"));
    f.signIn();
    serveHub(f);
    auto *page = f.open(new SpeakingPartnerHubPage);
    QTRY_VERIFY(page->findChild<QLabel *>("hubActivityTopic"));
    QCOMPARE(page->findChild<QLabel *>("hubActivityTopic")->text(),
        lookupText(Lang::fa, QStringLiteral("w_history_sprechen_partner_no_theme")));
}

// The tick belongs to a single visit and must be given again on the next one. It is set through
// the state here, and the second page is checked in three places: state, button and box.
void SpeakingPartnerHubTest::tickIsClearedOnTheNextVisit()
{
    SocialFixture f;
    f.signIn();
    serveHub(f);
    auto *first = f.open(new SpeakingPartnerHubPage);
    first->state()->setRulesAccepted(true);
    QTRY_VERIFY(button(first, "hubFind") && button(first, "hubFind")->isEnabled());
    // Ends the first visit. Nothing below uses the first page again.
    f.stack->pop();
    auto *second = f.open(new SpeakingPartnerHubPage);
    QVERIFY(!second->state()->rulesAccepted());
    QTRY_VERIFY(button(second, "hubFind"));
    QVERIFY(!button(second, "hubFind")->isEnabled());
    QVERIFY(!second->findChild<QCheckBox *>("rulesCheck")->isChecked());
}

// Reads the tappable property of both history rows, one for the closed and one for the open room.
void SpeakingPartnerHubTest::closedOwnRoomIsNotTappable()
{
    SocialFixture f;
    f.signIn();
    serveHub(f);
    auto *page = f.open(new SpeakingPartnerHubPage);
    QTRY_COMPARE(page->findChildren<QWidget *>("hubHistoryRoom").size(), 2);
    const auto rooms = page->findChildren<QWidget *>("hubHistoryRoom");
    QStringList tappable;
    for (QWidget *r : rooms)
        tappable << (r->property("tappable").toBool() ? "yes" : "no");
    // Sorting makes the comparison independent of the order in which the rows are found.
    tappable.sort();
    QCOMPARE(tappable, (QStringList { "no", "yes" }));
}

// Takes three pictures for each pair of language and brightness, twelve in all. Each fixture sits
// in its own block, so the first is torn down before the next one resets the shared app state.
void SpeakingPartnerHubTest::screens()
{
    for (const QString lang : { "fa", "en" }) {
        for (const bool dark : { false, true }) {
            // Has to come before the fixture, whose constructor builds the theme and hands its
            // palette and style sheet to the window.
            setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
            const QString suffix = dark ? "_dark" : "";
            {
                SocialFixture f(lang);
                f.signIn();
                serveHub(f);
                auto *page = f.open(new SpeakingPartnerHubPage);
                QTRY_VERIFY(page->findChild<QWidget *>("hubActivity"));
                qvtest::saveScreenshot(&f.window, "sp_hub" + suffix, lang, QSize(760, 1500));
                qvtest::tap(page->findChild<QWidget *>("rulesLink"));
                QTRY_VERIFY(f.stack->currentWidget()->objectName() == "speakingRulesPage");
                qvtest::saveScreenshot(&f.window, "sp_rules_page" + suffix, lang, QSize(760, 1500));
            }
            {
                SocialFixture f(lang);
                f.signIn();
                serveHub(f, 5);
                auto *page = f.open(new SpeakingPartnerHubPage);
                QTRY_VERIFY(page->findChild<QWidget *>("hubYourRoom"));
                qvtest::saveScreenshot(&f.window, "sp_hub_own_room" + suffix, lang, QSize(760, 1100));
            }
        }
    }
    // The fixture restores the language when it goes but not the brightness, so later tests would
    // otherwise run in the dark theme.
    setThemeBrightness(ThemeBrightness::light);
}

// The room page: its views, actions and refresh.
class SpeakingPartnerRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void views_data();
    void views();
    void emptyNameReadsYou();
    void blankMeetUrlHidesTheButton();
    void unreadCountInTheChatButton();
    void notifySwitchOnlyForCreatorAndFollowsTheServer();
    void closingAJoinedRoomRatesFirst();
    void reportedStaysDisabled();
    void olderAnswerArrivingLastChangesNothing();
    void failedRefreshShowsNoLine();
    void noReportWithoutPartnerId();
    void topicSwitchesSurviveARefresh();
    void screens();
};

// One row for each view the room page can choose, along with whether a report button belongs
// there. Reporting depends on a partner being present and not on the room being active: the closed
// room has the button with a partner and lacks it without one.
void SpeakingPartnerRoomTest::views_data()
{
    QTest::addColumn<QJsonObject>("record");
    // This is the HTTP status of the fake answer. The status of the room itself is a key inside
    // the record.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("report");
    QJsonObject lockedWithKeys = joinedRoom();
    // The record stays empty because a status other than 200 makes the test send a failure instead
    // of it.
    QTest::newRow("403") << QJsonObject() << 403 << "roomLocked" << false;
    QJsonObject closedAlone { { "status", "closed" }, { "you", member(7, "Sara") } };
    QJsonObject closedPair { { "status", "closed" }, { "you", member(7, "Sara") }, { "partner", member(9, "Jonas") } };
    QTest::newRow("closed alone") << closedAlone << 200 << "roomClosed" << false;
    QTest::newRow("closed with partner") << closedPair << 200 << "roomClosed" << true;
    QTest::newRow("open") << QJsonObject { { "status", "open" }, { "you", member(7, "Sara") } } << 200 << "roomWaiting" << false;
    QTest::newRow("active") << joinedRoom() << 200 << "roomJoined" << true;
    // A status the page does not know is shown like an active room, so "paused" must still give
    // the joined view with its report button.
    QJsonObject odd = joinedRoom();
    odd.insert("status", "paused");
    QTest::newRow("other status") << odd << 200 << "roomJoined" << true;
}

// Opens room 3 with the row's answer and checks the view, the report button and the request.
void SpeakingPartnerRoomTest::views()
{
    QFETCH(QJsonObject, record);
    QFETCH(int, status);
    QFETCH(QString, view);
    QFETCH(bool, report);
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", status == 200 ? Reply::ok(record) : Reply::fail("closed beta", status));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QWidget *>(view));
    QCOMPARE(bool(button(page, "roomReport")), report);
    if (view == "roomClosed")
        QVERIFY(button(page, "roomBack"));
    // For reading the state the room id travels in the query, so it is compared as the text "3".
    // The actions send it as a number in the JSON body.
    QCOMPARE(f.server.last("sprechen_partner_state").queryValue("room_id"), QStringLiteral("3"));
}

// An empty name of one's own is replaced by "You", and an empty partner object counts as nobody,
// so the free seat is shown although the room is active.
void SpeakingPartnerRoomTest::emptyNameReadsYou()
{
    SocialFixture f;
    f.signIn();
    QJsonObject r = joinedRoom();
    r.insert("you", member(7, ""));
    r.insert("partner", QJsonObject());
    f.server.on("sprechen_partner_state", Reply::ok(r));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QWidget *>("roomYou"));
    // The name label is searched inside the learner's own tile, as its object name is not tied to
    // one seat.
    QCOMPARE(page->findChild<QWidget *>("roomYou")->findChild<QLabel *>("partnerTileName")->text(), QStringLiteral("You"));
    QVERIFY(page->findChild<QWidget *>("roomSeat"));
}

// A link made of three blanks counts as no link, so the call button and the note that belongs to
// it must both be missing, while the rest of the joined view stays.
void SpeakingPartnerRoomTest::blankMeetUrlHidesTheButton()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom("   ")));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QWidget *>("roomJoined"));
    QVERIFY(!button(page, "roomJoinCall"));
    QVERIFY(!page->findChild<QLabel *>("roomMeetNote"));
}

void SpeakingPartnerRoomTest::unreadCountInTheChatButton()
{
    SocialFixture f;
    f.signIn();
    QJsonObject r = joinedRoom();
    r.insert("unread_chat_count", 3);
    f.server.on("sprechen_partner_state", Reply::ok(r));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(button(page, "roomChat"));
    QCOMPARE(button(page, "roomChat")->shownText(), QStringLiteral("Chat with partner (3)"));
}

// The switch shows the chosen value at once through an override in the state. When the server
// refuses the change, the override is dropped and the box goes back to the false that the server
// last reported, together with an error toast.
void SpeakingPartnerRoomTest::notifySwitchOnlyForCreatorAndFollowsTheServer()
{
    SocialFixture f;
    f.signIn();
    QJsonObject r { { "status", "open" }, { "you", member(7, "Sara") }, { "is_creator", true }, { "notify_email", false } };
    f.server.on("sprechen_partner_state", Reply::ok(r));
    f.server.on("sprechen_partner_set_notify_email", Reply::fail("nope", 500));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QCheckBox *>("roomNotify"));
    // Changing the box in code has the effect of a user's click here, since the request is sent
    // when the checked state changes.
    page->findChild<QCheckBox *>("roomNotify")->setChecked(true);
    QTRY_COMPARE(f.server.count("sprechen_partner_set_notify_email"), 1);
    QVERIFY(f.server.last("sprechen_partner_set_notify_email").json().value("enabled").toBool());
    // Without an override the box shows the server's value again, so this is awaited before the
    // box itself is read.
    QTRY_VERIFY(!page->state()->notifyOverride().has_value());
    QTRY_VERIFY(page->findChild<QCheckBox *>("roomNotify") && !page->findChild<QCheckBox *>("roomNotify")->isChecked());
    QVERIFY(!f.toasts(true).isEmpty());

    // Not the creator, or not open: no switch.
    SocialFixture g;
    g.signIn();
    // The status remains "open", so the creator flag is the only reason for the switch to be
    // missing below.
    r.insert("is_creator", false);
    g.server.on("sprechen_partner_state", Reply::ok(r));
    auto *other = g.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(other->findChild<QWidget *>("roomWaiting"));
    QVERIFY(!other->findChild<QCheckBox *>("roomNotify"));
}

// Closing a joined room runs in the order rating, thanks, question, close. Leaving the rating
// dialog ends the whole action, and the close request is sent only after the question has been
// confirmed.
void SpeakingPartnerRoomTest::closingAJoinedRoomRatesFirst()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
    f.server.on("sprechen_partner_rate", Reply::ok());
    f.server.on("sprechen_partner_close", Reply::ok());
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(button(page, "roomClose"));
    // Dismissed: nothing is sent, the room stays.
    qvtest::tap(button(page, "roomClose"));
    // overlay() waits for a dialog but gives null when none comes, hence the pointer test before
    // the search inside it.
    ModalOverlay *rating = f.overlay();
    QVERIFY(rating && rating->findChild<PartnerRatingDialog *>());
    rating->finish();
    // The dismissed action has to end before the counts below mean anything, and before the button
    // can be used a second time.
    QTRY_VERIFY(!page->state()->isBusy());
    QCOMPARE(f.server.count("sprechen_partner_rate"), 0);
    QCOMPARE(f.server.count("sprechen_partner_close"), 0);
    // Three ratings, the thanks, then the question.
    QTRY_VERIFY(button(page, "roomClose") && button(page, "roomClose")->isEnabled());
    qvtest::tap(button(page, "roomClose"));
    QVERIFY(f.press("star_partner_4"));
    QVERIFY(f.press("star_conn_5"));
    // Two of three ratings are given at this point, and nothing may be sent until the third one.
    QCOMPARE(f.server.count("sprechen_partner_rate"), 0);
    QVERIFY(f.press("star_topic_3"));
    QTRY_COMPARE(f.server.count("sprechen_partner_rate"), 1);
    const QJsonObject sent = f.server.last("sprechen_partner_rate").json();
    // The ratings 4, 5 and 3 all differ, so a value sent under the wrong key would be noticed.
    QCOMPARE(sent.value("room_id").toInt(), 3);
    QCOMPARE(sent.value("partner_rating").toInt(), 4);
    QCOMPARE(sent.value("connectivity_rating").toInt(), 5);
    QCOMPARE(sent.value("topic_rating").toInt(), 3);
    QTRY_VERIFY(f.toasts().contains(QStringLiteral("Thanks for your feedback!")));
    // Waits until the rating dialog is gone and the question is the only open dialog, because
    // press() works on whichever overlay it finds first.
    QTRY_VERIFY(ModalOverlay::openOn(&f.window).size() == 1
        && ModalOverlay::openOn(&f.window).first()->findChild<QWidget *>("confirm"));
    QVERIFY(labels(ModalOverlay::openOn(&f.window).first()).contains(QStringLiteral("Close this room?")));
    QVERIFY(f.press("confirm"));
    QTRY_COMPARE(f.server.count("sprechen_partner_close"), 1);
    // The page has left the stack by now, so its pointer is only compared and not followed.
    QTRY_VERIFY(f.stack->currentWidget() != page);
}

// Sends a report and then refreshes the room, to show that the mark of a sent report is not lost
// when new data arrives.
void SpeakingPartnerRoomTest::reportedStaysDisabled()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
    f.server.on("report_user", Reply::ok());
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(button(page, "roomReport"));
    qvtest::tap(button(page, "roomReport"));
    ModalOverlay *dialog = f.overlay();
    auto *report = dialog->findChild<PartnerReportDialog *>();
    QVERIFY(report);
    report->reasonField()->setPlainText(QStringLiteral("  no show  "));
    QVERIFY(f.press("partnerReportSend"));
    QTRY_COMPARE(f.server.count("report_user"), 1);
    const QJsonObject sent = f.server.last("report_user").json();
    // The 9 is the partner's id from the room record, the 3 is the room the page was opened with,
    // and the reason arrives without the blanks around it.
    QCOMPARE(sent.value("user_id").toInt(), 9);
    QCOMPARE(sent.value("reason").toString(), QStringLiteral("no show"));
    QCOMPARE(sent.value("context").toString(), QStringLiteral("sprechen_partner"));
    QCOMPARE(sent.value("room_id").toInt(), 3);
    QTRY_VERIFY(button(page, "roomReport") && button(page, "roomReport")->shownText() == QStringLiteral("Reported"));
    QVERIFY(!button(page, "roomReport")->isEnabled());
    // The refreshed record says nothing about a report, so the button can stay disabled only if
    // the page itself remembers it.
    page->state()->tick();
    QTRY_VERIFY(!page->loader()->isRunning());
    QVERIFY(!button(page, "roomReport")->isEnabled());
}

// Answers can arrive in another order than their requests were sent, and only the newest request
// may change the page. The older answer says "open" and the newer one "active", so the view tells
// which of them was applied.
void SpeakingPartnerRoomTest::olderAnswerArrivingLastChangesNothing()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", Reply::ok(QJsonObject { { "status", "open" }, { "you", member(7, "Sara") } }));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QWidget *>("roomWaiting"));
    // A refresh whose answer is held back; a tick meanwhile is skipped.
    f.server.enqueue("sprechen_partner_state",
        Reply::ok(QJsonObject { { "status", "open" }, { "you", member(7, "Sara") } }).heldBack());
    page->state()->tick();
    // The first load was request 1 and the tick made request 2, whose answer is now held by the
    // server.
    QTRY_COMPARE(f.server.count("sprechen_partner_state"), 2);
    page->state()->tick();
    QVERIFY(page->loader()->isRunning());
    // Still 2: a tick during a running load sends nothing. reload() below is not held up in this
    // way and starts a third request.
    QCOMPARE(f.server.count("sprechen_partner_state"), 2);
    // An action's reload runs past it and brings the joined room.
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
    page->loader()->reload();
    QTRY_VERIFY(page->findChild<QWidget *>("roomJoined"));
    // Exactly one answer was held back, so the return value confirms that it is the older one that
    // is now sent.
    QCOMPARE(f.server.releaseHeld(), 1);
    // The older answer lands and is dropped.
    QVERIFY(f.server.waitDelivered());
    QVERIFY(!page->loader()->isRunning());
    QVERIFY(page->findChild<QWidget *>("roomJoined"));
    // Had the late answer been applied, the status would read "open" and the waiting view would be
    // back.
    QCOMPARE(page->state()->room().status, QStringLiteral("active"));
}

// A refresh in the background fails silently: the joined view stays, with neither an error line
// nor a toast.
void SpeakingPartnerRoomTest::failedRefreshShowsNoLine()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QWidget *>("roomJoined"));
    f.server.on("sprechen_partner_state", Reply::fail("down", 500));
    // The spy must exist before the tick, or a signal sent early would be lost and the wait would
    // run out. The signal also comes for a failed load, which is what makes it usable here.
    QSignalSpy settled(page->loader(), &LoaderView::settled);
    page->state()->tick();
    QVERIFY(settled.wait(5000));
    QVERIFY(!page->loader()->staleErrorLine());
    QVERIFY(page->findChild<QWidget *>("roomJoined"));
    QVERIFY(f.toasts().isEmpty());
}

// A partner with a name but no id still fills the seat, so the joined view appears. The report
// request names its user by id, so the button is left out.
void SpeakingPartnerRoomTest::noReportWithoutPartnerId()
{
    SocialFixture f;
    f.signIn();
    QJsonObject r = joinedRoom();
    r.insert("partner", QJsonObject { { "name", "Jonas" } });
    f.server.on("sprechen_partner_state", Reply::ok(r));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<QWidget *>("roomJoined"));
    QVERIFY(!button(page, "roomReport"));
}

// Refreshing must not reset what the learner has opened on the topic card.
void SpeakingPartnerRoomTest::topicSwitchesSurviveARefresh()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
    auto *page = f.open(new SpeakingPartnerRoomPage(3));
    QTRY_VERIFY(page->findChild<PartnerTopicCard *>());
    PartnerTopicCard *card = page->findChild<PartnerTopicCard *>();
    card->setShowTranslation(true);
    card->setHintsOpen(true);
    // The changed unread count is the visible sign that the refresh was applied. With an identical
    // record the test could not tell a kept card from a refresh that did nothing.
    QJsonObject r = joinedRoom();
    r.insert("unread_chat_count", 2);
    f.server.on("sprechen_partner_state", Reply::ok(r));
    QSignalSpy settled(page->loader(), &LoaderView::settled);
    page->state()->tick();
    QVERIFY(settled.wait(5000));
    QTRY_VERIFY(button(page, "roomChat") && button(page, "roomChat")->shownText().endsWith("(2)"));
    // Compares the pointers: the card is kept and not rebuilt, which is why its two switches keep
    // their values.
    QCOMPARE(page->findChild<PartnerTopicCard *>(), card);
    QVERIFY(card->showTranslation());
    QVERIFY(card->hintsOpen());
}

// Takes five pictures for each pair of language and brightness: the three room views, the report
// dialog and the rating dialog.
void SpeakingPartnerRoomTest::screens()
{
    for (const QString lang : { "fa", "en" }) {
        for (const bool dark : { false, true }) {
            setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
            const QString suffix = dark ? "_dark" : "";
            const QList<QPair<QString, QJsonObject>> records {
                { "sp_room_waiting", QJsonObject { { "status", "open" }, { "you", member(7, "سارا") }, { "is_creator", true } } },
                { "sp_room_joined", joinedRoom() },
                { "sp_room_closed", QJsonObject { { "status", "closed" }, { "partner", member(9, "Jonas") } } },
            };
            for (const auto &[name, record] : records) {
                SocialFixture f(lang);
                f.signIn();
                f.server.on("sprechen_partner_state", Reply::ok(record));
                auto *page = f.open(new SpeakingPartnerRoomPage(3));
                // Only the joined record has a topic, so the other two pages have no card. Both
                // switches are opened so that the picture shows the full card.
                if (auto *card = page->findChild<PartnerTopicCard *>()) {
                    card->setShowTranslation(true);
                    card->setHintsOpen(true);
                }
                // Handles the events still waiting after the switches were set, so the layout is
                // up to date in the picture.
                QCoreApplication::processEvents();
                qvtest::saveScreenshot(&f.window, name + suffix, lang, QSize(760, name == "sp_room_joined" ? 1600 : 900));
            }
            SocialFixture f(lang);
            f.signIn();
            f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
            auto *page = f.open(new SpeakingPartnerRoomPage(3));
            QTRY_VERIFY(button(page, "roomReport"));
            qvtest::tap(button(page, "roomReport"));
            QVERIFY(f.overlay());
            qvtest::saveScreenshot(&f.window, "sp_report_dialog" + suffix, lang, QSize(760, 820));
            f.overlay()->finish();
            // The report action has to end and its dialog has to go before the next tap, or
            // overlay() could still find the old dialog.
            QTRY_VERIFY(!page->state()->isBusy() && ModalOverlay::openOn(&f.window).isEmpty());
            qvtest::tap(button(page, "roomClose"));
            QVERIFY(f.overlay());
            // One rating of three shows filled stars without starting the sending, which needs all
            // three.
            QVERIFY(f.press("star_partner_4"));
            qvtest::saveScreenshot(&f.window, "sp_rating_dialog" + suffix, lang, QSize(760, 820));
        }
    }
    setThemeBrightness(ThemeBrightness::light);
}

// The report and rating dialogs on their own.
class PartnerDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Needed here because reportReason() uses no fixture, and it compares the error with its
    // English text.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void reportReason_data();
    void reportReason();
    void ratingFailureKeepsTheStars();
};

// The blanks around the text do not count, and at least three characters must remain: "  abc  "
// passes as "abc", while " ab " has only two. An empty result stands for a refused reason.
void PartnerDialogsTest::reportReason_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("three with blanks") << "  abc  " << "abc";
    QTest::newRow("two with blanks") << " ab " << "";
    QTest::newRow("blanks") << "     " << "";
}

void PartnerDialogsTest::reportReason()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    PartnerReportDialog dialog;
    dialog.reasonField()->setPlainText(typed);
    const std::optional<QString> reason = dialog.submit();
    // A refused reason is turned into an empty string, so that one comparison covers accepted and
    // refused input.
    QCOMPARE(reason.value_or(QString()), result);
    QCOMPARE(dialog.showsError(), result.isEmpty());
    if (result.isEmpty()) {
        QCOMPARE(dialog.findChild<QLabel *>("partnerReportError")->text(), QStringLiteral("Please write a reason"));
        // Typing a single character takes the error away, even though the text may still be too
        // short.
        dialog.reasonField()->insertPlainText(QStringLiteral("x"));
        QVERIFY(!dialog.showsError());
    }
    // Text set in one go is also cut to the limit, not just text typed in.
    dialog.reasonField()->setPlainText(QString(1200, QLatin1Char('a')));
    QCOMPARE(dialog.reasonField()->toPlainText().size(), PartnerReportDialog::kMaxChars);
}

// The third kind of rating triggers the sending. After a failure the dialog leaves its sending
// state, keeps the stars and shows an error toast.
void PartnerDialogsTest::ratingFailureKeepsTheStars()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_rate", Reply::fail("down", 500));
    auto *dialog = new PartnerRatingDialog(3, &f.window);
    dialog->rate("partner", 2);
    // A second rating of the same kind replaces the first and does not count as another kind. The
    // request must therefore carry 4, and two kinds are still missing after this line.
    dialog->rate("partner", 4);
    dialog->rate("conn", 1);
    QCOMPARE(f.server.count("sprechen_partner_rate"), 0);
    dialog->rate("topic", 5);
    // Checked without waiting: the dialog must count as sending as soon as the last rating is
    // given.
    QVERIFY(dialog->isSending());
    QTRY_VERIFY(!dialog->isSending());
    QCOMPARE(f.server.count("sprechen_partner_rate"), 1);
    QCOMPARE(f.server.last("sprechen_partner_rate").json().value("partner_rating").toInt(), 4);
    QCOMPARE(dialog->rating("topic"), 5);
    QVERIFY(!f.toasts(true).isEmpty());
    // Deleted by hand, so that it goes before the fixture's destructor resets the app state. As a
    // child of the window it would otherwise live until after that.
    delete dialog;
}

// The room chat: polls by the lifecycle, the closed notice, sending and whose messages are whose.
class PartnerChatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void mine_data();
    void mine();
    void resumeWaitsAFullPeriod();
    void missingCanSendShowsTheNotice();
    void sendsTrimmed();
    void closingDuringASend();
    void screens();
};

// The sender's id may come as text or as number, so "7" and 7 both match user 7. An unknown user
// has the id 0, and this must not match a missing sender or a sender of 0, or foreign messages
// would appear as one's own.
void PartnerChatTest::mine_data()
{
    QTest::addColumn<QJsonValue>("from");
    QTest::addColumn<qint64>("me");
    QTest::addColumn<bool>("mine");
    QTest::newRow("text id") << QJsonValue("7") << qint64(7) << true;
    QTest::newRow("number id") << QJsonValue(7) << qint64(7) << true;
    QTest::newRow("other") << QJsonValue(9) << qint64(7) << false;
    QTest::newRow("missing, me unknown") << QJsonValue(QJsonValue::Undefined) << qint64(0) << false;
    QTest::newRow("zero, me unknown") << QJsonValue(0) << qint64(0) << false;
}

void PartnerChatTest::mine()
{
    QFETCH(QJsonValue, from);
    QFETCH(qint64, me);
    QFETCH(bool, mine);
    QJsonObject message { { "body", "hallo" } };
    // Leaves the key out for the row that tests a missing sender.
    if (!from.isUndefined())
        message.insert("from_user_id", from);
    QCOMPARE(isOwnPartnerMessage(message, me), mine);
}

// Polling stops when the app is paused and starts again only with resumed; inactive is not enough.
// After resuming, the chat waits for a whole period and does not ask the server at once.
void PartnerChatTest::resumeWaitsAFullPeriod()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_chat_messages", Reply::ok(QJsonObject { { "messages", QJsonArray() }, { "can_send", true } }));
    auto *chat = new SpeakingPartnerChat(3, 7, "Jonas", member(9, "Jonas"), &f.window);
    QTRY_COMPARE(f.server.count("sprechen_partner_chat_messages"), 1);
    AppLifecycle::instance().setState(AppLifecycle::State::paused);
    QVERIFY(!chat->state()->pollTimer()->isActive());
    AppLifecycle::instance().setState(AppLifecycle::State::inactive);
    QVERIFY(!chat->state()->pollTimer()->isActive());
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    QVERIFY(chat->state()->pollTimer()->isActive());
    // More than 1700 ms left right after resuming shows that the period began anew and did not
    // continue from where it stopped.
    QVERIFY(chat->state()->pollTimer()->remainingTime() > 1700);
    QVERIFY(f.server.waitDelivered());
    // Still the one request from opening the chat, so resuming itself sent none. The next one has
    // to come from the timer, within the 4 seconds allowed below.
    QCOMPARE(f.server.count("sprechen_partner_chat_messages"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(f.server.count("sprechen_partner_chat_messages"), 2, 4000);
    delete chat;
}

// An answer without can_send is taken as a closed chat: the notice replaces the input, and the
// empty message list shows its own line.
void PartnerChatTest::missingCanSendShowsTheNotice()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_chat_messages", Reply::ok(QJsonObject { { "messages", QJsonArray() } }));
    auto *chat = new SpeakingPartnerChat(3, 7, "Jonas", member(9, "Jonas"), &f.window);
    chat->show();
    // Runs before any events are handled, so the answer is not in yet. Until it is, the input is
    // shown.
    QVERIFY(chat->findChild<QPlainTextEdit *>("partnerChatInput")->isVisibleTo(chat));
    QTRY_VERIFY(chat->findChild<QWidget *>("partnerChatClosed")->isVisibleTo(chat));
    QVERIFY(!chat->findChild<QPlainTextEdit *>("partnerChatInput")->isVisibleTo(chat));
    QVERIFY(chat->findChild<QLabel *>("partnerChatEmpty")->isVisibleTo(chat));
    delete chat;
}

void PartnerChatTest::sendsTrimmed()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_chat_messages", Reply::ok(QJsonObject { { "messages", QJsonArray() }, { "can_send", true } }));
    f.server.on("sprechen_partner_chat_send", Reply::ok(QJsonObject { { "id", 1 }, { "from_user_id", 7 }, { "body", "hi" } }));
    auto *chat = new SpeakingPartnerChat(3, 7, "Jonas", member(9, "Jonas"), &f.window);
    // messages() has no value until the first answer is in, which sets it apart from a loaded but
    // empty list.
    QTRY_VERIFY(chat->state()->messages().has_value());
    chat->input()->setPlainText("   ");
    startDetached(chat->state()->send());
    // Blank text ends the sending before any request. The count of exactly 1 further down confirms
    // it, as a late request from this call would make it 2.
    QCOMPARE(f.server.count("sprechen_partner_chat_send"), 0);
    chat->input()->setPlainText(" hi ");
    startDetached(chat->state()->send());
    QTRY_COMPARE(f.server.count("sprechen_partner_chat_send"), 1);
    QCOMPARE(f.server.last("sprechen_partner_chat_send").json().value("body").toString(), QStringLiteral("hi"));
    QTRY_VERIFY(!chat->state()->isSending());
    QCOMPARE(chat->input()->toPlainText(), QString());
    // The polls in this test return an empty list, so the one message comes from the answer to the
    // send request.
    QCOMPARE(chat->state()->messages()->size(), 1);
    // The answer names sender 7 and the chat was created for user 7, so the row must be marked as
    // one's own.
    QCOMPARE(chat->list()->model()->index(0, 0).data(PartnerChatModel::MineRole).toBool(), true);
    delete chat;
}

// Deletes the chat between the request and its answer. The sending must notice that its chat is
// gone and leave it alone when the answer arrives.
void PartnerChatTest::closingDuringASend()
{
    SocialFixture f;
    f.signIn();
    f.server.on("sprechen_partner_chat_messages", Reply::ok(QJsonObject { { "messages", QJsonArray() }, { "can_send", true } }));
    f.server.on("sprechen_partner_chat_send", Reply::ok(QJsonObject { { "id", 1 }, { "body", "hi" } }).heldBack());
    auto *chat = new SpeakingPartnerChat(3, 7, "Jonas", member(9, "Jonas"), &f.window);
    QTRY_VERIFY(chat->state()->messages().has_value());
    chat->input()->setPlainText("hi");
    startDetached(chat->state()->send());
    // The server must have the request before the chat is deleted, or the answer would not be
    // outstanding at that moment.
    QTRY_COMPARE(f.server.count("sprechen_partner_chat_send"), 1);
    delete chat;
    QCOMPARE(f.server.releaseHeld(), 1);
    // The answer reaches a closed chat: nothing is touched.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count("sprechen_partner_chat_send"), 1);
    // The sign-in must outlive the closed chat and its late answer.
    QVERIFY(ApiClient::instance().hasToken());
}

// Opens the chat through the room page's button, unlike the tests above that create it directly,
// so the sheet around it is in the picture too. The messages mix both senders, both writing
// directions and an emoji.
void PartnerChatTest::screens()
{
    const QJsonArray messages { QJsonObject { { "from_user_id", 9 }, { "body", "Hallo! Wann passt es dir?" } },
        QJsonObject { { "from_user_id", 7 }, { "body", "سلام! ساعت ۶ خوبه؟" } },
        QJsonObject { { "from_user_id", 9 }, { "body", "Ja, um 18 Uhr. Bis gleich!" } },
        QJsonObject { { "from_user_id", 7 }, { "body", "Super, bis dann 👋" } } };
    for (const QString lang : { "fa", "en" }) {
        for (const bool dark : { false, true }) {
            setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
            SocialFixture f(lang);
            f.signIn();
            f.server.on("sprechen_partner_state", Reply::ok(joinedRoom()));
            f.server.on("sprechen_partner_chat_messages", Reply::ok(QJsonObject { { "messages", messages }, { "can_send", true } }));
            auto *page = f.open(new SpeakingPartnerRoomPage(3));
            QTRY_VERIFY(button(page, "roomChat"));
            qvtest::tap(button(page, "roomChat"));
            ModalOverlay *sheet = f.overlay();
            QVERIFY(sheet);
            auto *chat = sheet->findChild<SpeakingPartnerChat *>();
            QTRY_VERIFY(chat->state()->messages().has_value());
            // At the fixture's window height of 820 this is 574 - 44 = 530.
            QCOMPARE(chat->height(), int(f.window.height() * 0.7) - 44);
            QCoreApplication::processEvents();
            qvtest::saveScreenshot(&f.window, QStringLiteral("sp_chat") + (dark ? "_dark" : ""), lang, QSize(760, 820));
        }
    }
    setThemeBrightness(ThemeBrightness::light);
}

// The topic card on its own.
class PartnerTopicCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // These tests switch the language themselves without a fixture that would restore it. Qt Test
    // calls cleanup() after each test function, also after a failed one.
    void cleanup() { setUiLanguageCode(QStringLiteral("en")); }
    void germanHasNoSwitch();
    void hints_data();
    void hints();
    void numbersByLanguage();
};

// The questions are German already, so a German interface offers no translation switch, and
// turning it on in code shows no translation either. The English card proves that the switch is
// missing because of the language and not because of the topic.
void PartnerTopicCardTest::germanHasNoSwitch()
{
    setUiLanguageCode(QStringLiteral("de"));
    PartnerTopicCard card(topic());
    QVERIFY(!card.findChild<QCheckBox *>("partnerTopicTranslation"));
    card.setShowTranslation(true);
    QVERIFY(!card.findChild<QLabel *>("partnerTopicTranslationText"));
    // Set before the second card is constructed, as the card picks its parts by the current
    // language.
    setUiLanguageCode(QStringLiteral("en"));
    PartnerTopicCard english(topic());
    QVERIFY(english.findChild<QCheckBox *>("partnerTopicTranslation"));
}

// The toggle appears only when there is a hint to show. Empty lists and values of the wrong type,
// such as a text for the words, count as no hints.
void PartnerTopicCardTest::hints_data()
{
    QTest::addColumn<QJsonObject>("hints");
    QTest::addColumn<bool>("toggle");
    QTest::newRow("words only") << QJsonObject { { "words", QJsonArray { QJsonObject { { "de", "die Reise" } } } } } << true;
    QTest::newRow("nothing") << QJsonObject { { "words", QJsonArray() } } << false;
    QTest::newRow("malformed") << QJsonObject { { "words", "x" }, { "grammar", 3 } } << false;
}

// Swaps the topic's hints for those of the row and checks the toggle, then the opened section
// where there is one.
void PartnerTopicCardTest::hints()
{
    QFETCH(QJsonObject, hints);
    QFETCH(bool, toggle);
    QJsonObject t = topic();
    t.insert("hints", hints);
    PartnerTopicCard card(t);
    QCOMPARE(bool(card.findChild<QWidget *>("partnerTopicHintsToggle")), toggle);
    if (!toggle)
        return;
    card.setHintsOpen(true);
    // With words alone the grammar heading is still shown, but no grammar entry stands below it.
    QVERIFY(card.findChild<QLabel *>("partnerTopicGrammarLabel"));
    QCOMPARE(card.findChild<QLabel *>("partnerTopicGrammarLabel")->text(), QStringLiteral("Grammar"));
    QVERIFY(card.findChildren<QWidget *>("partnerTopicGrammar").isEmpty());
}

// In a Persian interface the question numbers use Persian digits, while the grammar numbers stay
// Latin. The German text keeps its left-to-right direction, and the title comes from the topic's
// Persian name.
void PartnerTopicCardTest::numbersByLanguage()
{
    setUiLanguageCode(QStringLiteral("fa"));
    PartnerTopicCard card(topic());
    card.setHintsOpen(true);
    QStringList numbers;
    for (QWidget *dot : card.findChildren<QWidget *>("partnerTopicNumber"))
        numbers << dot->property("numberText").toString();
    QCOMPARE(numbers, (QStringList { QStringLiteral("۱"), QStringLiteral("۲") }));
    QVERIFY(card.findChild<QLabel *>("partnerTopicGrammarTitle")->text().startsWith("1. "));
    QCOMPARE(card.findChild<QLabel *>("partnerTopicGerman")->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(card.findChild<QLabel *>("partnerTopicTitle")->text(), QStringLiteral("سفر"));
}

// Registers the test classes. They are declared with Q_OBJECT in a .cpp file, so the moc output is
// included below, after the definitions it refers to.
QV_TEST(SpeakingPartnerHubTest)
QV_TEST(SpeakingPartnerRoomTest)
QV_TEST(PartnerDialogsTest)
QV_TEST(PartnerChatTest)
QV_TEST(PartnerTopicCardTest)
#include "speaking_partner_test.moc"
