// A signed-in learner on a virtual X display against the fake server: opens the speaking-partner
// hub from the feature menu, reads the rules page, ticks the rules and finds a partner. The room
// waits, then turns joined on a refresh; the learner shows the translation, writes in the room
// chat, rates the session and closes the room, and the hub reloads. Screenshots:
// sp_walk_NN_<step>_en.png in build/screens.
#include "db/sync_fixture.h"
#include "shell/feature_menu.h"
#include "social/partner_chat.h"
#include "social/partner_room_page.h"
#include "social/partner_topic_card.h"
#include "social/social_pages.h"
#include "social/speaking_partner_hub.h"
#include "support/qv_test.h"
#include "support/walk_window.h"
#include "support/widget_steps.h"
#include "core/app_lifecycle.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/chat_send_button.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QPlainTextEdit>

using Reply = qvtest::FakeApiServer::Reply;

class SpeakingPartnerWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk();
};

namespace {

// The same shape serves as "you" and "partner" in the room replies. Id 7 is the signed-in learner
// and id 9 the partner, and the chat messages use the same ids as from_user_id.
QJsonObject person(qint64 id, const QString &name)
{
    return QJsonObject { { "id", id }, { "name", name }, { "level", "A2" }, { "overall_rating", 4.6 } };
}

// Passes over hidden widgets of the same name and returns null when none is visible, so it can be
// polled inside QTRY_VERIFY until a page has built its controls.
QWidget *visible(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void SpeakingPartnerWalkTest::walk()
{
    // QSKIP returns from here, before app state, toast presenter or server have been touched.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest speaking_partner_walk)");
    // AppState is shared by the whole process, so it is reset before the walk and again at its
    // end.
    AppState::resetInstance();
    setUiLanguageCode(QStringLiteral("en"));
    installKitToastPresenter();
    AppLifecycle::instance().setState(AppLifecycle::State::resumed);
    synctest::ServerDb api;
    QVERIFY(api.started);
    auto &server = api.server;
    // The level given here is the one the find request is later expected to carry.
    AppState::instance().setUserAndNotify(
        QJsonObject { { "id", 7 }, { "name", "Sara" }, { "level", "A2" }, { "learn_lang", "de" } });
    // The replies are registered before the window exists, so the hub finds them on its first
    // load. With room_id 0 and empty lists it offers the find button instead of a room.
    server.on("sprechen_partner_my_room", Reply::ok(QJsonObject { { "room_id", 0 } }));
    server.on("sprechen_partner_list", Reply::ok(QJsonArray()));
    server.on("sprechen_partner_my_rooms", Reply::ok(QJsonObject { { "recent", QJsonArray() } }));
    server.on("sprechen_partner_recent_public", Reply::ok(QJsonObject { { "ongoing", 1 }, { "closed", 3 } }));
    server.on("sprechen_partner_accept_rules", Reply::ok());
    server.on("sprechen_partner_find", Reply::ok(QJsonObject { { "room_id", 44 } }));
    // The waiting reply has no partner, meeting link or topic. The joined reply adds them, and
    // swapping one for the other on the same endpoint is what makes the partner arrive.
    const QJsonObject waiting { { "status", "open" }, { "you", person(7, "Sara") }, { "is_creator", true } };
    const QJsonObject joined { { "status", "active" }, { "you", person(7, "Sara") }, { "partner", person(9, "Jonas") },
        { "meet_url", "https://meet.example.org/xyz" }, { "my_rating_submitted", false },
        { "topic",
            QJsonObject { { "subcategory_en", "Travel" },
                { "questions", QJsonArray { QJsonObject { { "de", "Wohin reist du gern?" }, { "en", "Where do you like to travel?" } } } },
                { "hints", QJsonObject { { "words", QJsonArray { QJsonObject { { "de", "die Reise" }, { "en", "the trip" } } } } } } } } };
    server.on("sprechen_partner_state", Reply::ok(waiting));
    // Both chat handlers capture this array by reference, so a message stored by the send handler
    // is part of the next messages reply.
    QJsonArray chat { QJsonObject { { "id", 1 }, { "from_user_id", 9 }, { "body", "Hallo Sara!" } } };
    server.on("sprechen_partner_chat_messages",
        [&chat](const qvtest::FakeApiServer::Request &) { return Reply::ok(QJsonObject { { "messages", chat }, { "can_send", true } }); });
    server.on("sprechen_partner_chat_send", [&chat](const qvtest::FakeApiServer::Request &r) {
        // The id is taken before the append: with one message stored, the sent one gets id 2. The
        // reply is the stored object itself, so sender and later readers see the same message.
        const QJsonObject m { { "id", chat.size() + 1 }, { "from_user_id", 7 }, { "body", r.json().value("body") } };
        chat.append(m);
        return Reply::ok(m);
    });
    server.on("sprechen_partner_rate", Reply::ok());
    server.on("sprechen_partner_close", Reply::ok());

    qvtest::WalkWindow w(QStringLiteral("sp_walk"), QSize(900, 860));
    QVERIFY(w.exposed);
    // The menu entry is picked by its title key, not by position, so reordering the menu does not
    // break the walk. The QVERIFY below stops the test before an empty optional is dereferenced.
    std::optional<FeatureMenuItem> item;
    for (const FeatureMenuGroup &group : FeatureMenu::groups())
        for (const FeatureMenuItem &i : group.items)
            if (i.titleKey == QLatin1String("home_spot_sprechen_partner_title"))
                item = i;
    QVERIFY(item);
    openMenuItem(nullptr, w.navigator->home(), *item);
    SpeakingPartnerHubPage *hub = nullptr;
    // The assignment sits inside the polled condition, so the pointer is set by the try that
    // succeeds. It is kept to check later that the same hub page comes back.
    QTRY_VERIFY((hub = qvtest::shown<SpeakingPartnerHubPage>(&w.window)));
    QTRY_VERIFY(visible(hub, "hubFind"));
    w.snap(QStringLiteral("hub"));

    qvtest::tap(visible(hub, "rulesLink"));
    QWidget *rules = nullptr;
    QTRY_VERIFY((rules = qvtest::shown<QWidget>(&w.window, QStringLiteral("speakingRulesPage"))));
    w.snap(QStringLiteral("rules"));
    QTest::keyClick(rules, Qt::Key_Escape);
    // Comparing pointers proves that Escape uncovered the existing hub and did not open a second
    // one.
    QTRY_VERIFY(qvtest::shown<SpeakingPartnerHubPage>(&w.window) == hub);

    qvtest::tap(visible(hub, "rulesCheck"));
    QTRY_VERIFY(hub->state()->rulesAccepted());
    // The button is looked up anew on each try, so the check also holds if the hub replaces it
    // when the rules are accepted.
    QTRY_VERIFY(visible(hub, "hubFind") && visible(hub, "hubFind")->isEnabled());
    w.snap(QStringLiteral("ticked"));
    qvtest::tap(visible(hub, "hubFind"));
    SpeakingPartnerRoomPage *room = nullptr;
    QTRY_VERIFY((room = qvtest::shown<SpeakingPartnerRoomPage>(&w.window)));
    QCOMPARE(server.last("sprechen_partner_find").json().value("level").toString(), QStringLiteral("A2"));
    QTRY_VERIFY(visible(room, "roomWaiting"));
    w.snap(QStringLiteral("waiting"));

    // The partner joins; the next refresh shows it.
    server.on("sprechen_partner_state", Reply::ok(joined));
    // The refresh is triggered by hand, after the reply was swapped. In the other order it could
    // still read the waiting room.
    room->state()->tick();
    QTRY_VERIFY(visible(room, "roomJoined"));
    auto *card = room->findChild<PartnerTopicCard *>();
    QVERIFY(card);
    qvtest::tap(visible(card, "partnerTopicTranslation"));
    // The card is searched for again instead of reusing the earlier pointer, because the room may
    // have rebuilt it after the tap.
    QTRY_VERIFY(room->findChild<PartnerTopicCard *>()->showTranslation());
    w.snap(QStringLiteral("joined"));

    qvtest::tap(visible(room, "roomChat"));
    SpeakingPartnerChat *panel = nullptr;
    QTRY_VERIFY((panel = qvtest::shown<SpeakingPartnerChat>(&w.window)));
    // The message list is an optional that is empty until loaded. Waiting here keeps the later
    // size check from dereferencing nothing and lets the partner's first message arrive before
    // typing starts.
    QTRY_VERIFY(panel->state()->messages().has_value());
    panel->input()->setFocus();
    QTest::keyClicks(panel->input(), QStringLiteral("Hallo Jonas, bis gleich!"));
    QTest::keyClick(panel->input(), Qt::Key_Return);
    QTRY_COMPARE(server.count("sprechen_partner_chat_send"), 1);
    // One message from the partner plus the one just sent makes 2. A message shown twice, once
    // locally and once from the server, would give 3.
    QTRY_COMPARE(panel->state()->messages()->size(), 2);
    w.snap(QStringLiteral("chat"));
    // The chat is closed through its overlay, and the wait below keeps the next tap from landing
    // while the chat still covers the room.
    ModalOverlay::openOn(&w.window).first()->finish();
    QTRY_VERIFY(!qvtest::shown<SpeakingPartnerChat>(&w.window));

    qvtest::tap(visible(room, "roomClose"));
    QTRY_VERIFY(!ModalOverlay::openOn(&w.window).isEmpty());
    for (const QString name : { "star_partner_5", "star_conn_4", "star_topic_5" }) {
        QWidget *star = nullptr;
        QTRY_VERIFY((star = visible(ModalOverlay::openOn(&w.window).first(), name)));
        // The picture is taken before the last star is tapped, since that tap completes the
        // rating: the rate request is expected right after the loop, with no further button.
        if (name == QLatin1String("star_topic_5"))
            w.snap(QStringLiteral("rating"));
        qvtest::tap(star);
    }
    QTRY_COMPARE(server.count("sprechen_partner_rate"), 1);
    QWidget *confirm = nullptr;
    // The emptiness check comes first because first() must not be called on an empty list, which
    // can occur between the rating closing and the confirmation opening.
    QTRY_VERIFY(!ModalOverlay::openOn(&w.window).isEmpty()
        && (confirm = visible(ModalOverlay::openOn(&w.window).first(), "confirm")));
    // The hub reads its rooms again once the room has closed; that read may reach the server
    // before the close's answer is seen here, so it is counted from before the tap.
    const int recentBefore = server.count("sprechen_partner_recent_public");
    qvtest::tap(confirm);
    QTRY_COMPARE(server.count("sprechen_partner_close"), 1);
    QTRY_VERIFY(qvtest::shown<SpeakingPartnerHubPage>(&w.window) == hub);
    QTRY_VERIFY(server.count("sprechen_partner_recent_public") > recentBefore);
    // Waits for the reload to end, so that the last screenshot shows a settled hub.
    QTRY_VERIFY(!hub->state()->isBusy());
    w.snap(QStringLiteral("hub_again"));
    AppState::resetInstance();
}

QV_TEST(SpeakingPartnerWalkTest)
#include "speaking_partner_walk_test.moc"
