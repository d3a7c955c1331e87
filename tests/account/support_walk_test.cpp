// A signed-in learner on a virtual X display against the fake server: switches the interface to
// Persian and back, sets the narrator's speed from the popup beside a listen button, opens a
// ticket with a picture, replies in it, then follows a support reply from the bell into the
// thread. Screenshots: support_walk_NN_<step>_en.png in build/screens.
#include "account/account_fixture.h"
#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "account/notifications_page.h"
#include "account/settings_cards.h"
#include "account/support_ticket_page.h"
#include "account/support_tickets_page.h"
#include "core/platform/image_picker.h"
#include "shell/deep_links.h"
#include "shell/main_shell.h"
#include "support/multipart_form.h"
#include "support/test_env.h"
#include "ui/kit/elements.h"
#include "ui/kit/small_controls.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>

using namespace accounttest;

// The whole walk is a single case, because each step starts from what the one before left behind:
// the language, the created ticket, the open pages. A failed check therefore ends the walk at that
// point.
class SupportWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk();
};

namespace {

// A plain one-colour PNG is enough, since the walk checks that a picture travels and not what it
// shows. The picker returns it, and the server later sends the same bytes for the thread's image.
QByteArray walkPicture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(0x1C, 0xB0, 0xF6));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return out;
}

// Id 41 is the thread that runs through the walk: the create answer, the ticket_id of the picture
// upload, the ref_id of the notification and the final ticketId() check all use it. Only the
// status differs between calls.
QJsonObject walkTicket(const QString &status)
{
    return QJsonObject { { "id", 41 }, { "subject", "Audio stops" }, { "status", status },
        { "last_message", "It stops after a minute" }, { "last_message_is_image", false } };
}

} // namespace

void SupportWalkTest::walk()
{
    // QSKIP leaves the function, so this stands before any global state is touched and there is
    // nothing to put back on other platforms.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest support_walk)");
    PageEnv env(nullptr, QStringLiteral("en"));
    QVERIFY(env.ok);
    QWidget *root = env.root.get();
    root->resize(900, 860);
    auto &server = env.f.server;
    int shot = 0;
    // The number is raised before it is used and padded to two digits, so the first file is
    // support_walk_01_home and the files sort in the order of the walk. Layouts are settled first,
    // which spares each caller from doing it.
    const auto snap = [&](const QString &step) {
        settleLayouts();
        qvtest::saveScreenshot(root, QStringLiteral("support_walk_%1_%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(step),
            QStringLiteral("en"), root->size());
    };
    installKitToastPresenter();
    // Tells the app which page belongs to a notification. It is needed at the end of the walk,
    // where a tap on the support reply has to open its thread.
    setNotificationPageMaker(pageForNotification);
    const QByteArray picture = walkPicture();
    ImagePicker::setPickFunctionForTests([picture](ImagePicker::Request) -> QCoro::Task<std::optional<QByteArray>> {
        co_return picture;
    });
    // The speaker writes into this list by reference. The list is declared before the scope guard,
    // and locals are destroyed in reverse order, so the speaker is reset while the list still
    // exists.
    QStringList spoken;
    kit::setSpeaker([&spoken](const QString &text) { spoken << text; });
    // A failed check returns from walk() at once; the guard still undoes the process-wide settings
    // then. It is declared after env, so it also runs before env is taken down.
    const auto cleanup = qScopeGuard([] {
        ImagePicker::setPickFunctionForTests({});
        setNotificationPageMaker({});
        kit::setSpeaker({});
        ApiClient::instance().setToken(std::nullopt);
    });

    // Signed in.
    ApiClient::instance().setToken(QStringLiteral("t7"));
    // The token is set before the user is announced, so requests that listeners send in response
    // can already carry it.
    AppState::instance().setUserAndNotify(signInAnswer().value(QStringLiteral("user")).toObject());
    // The main shell with its top bar, as the start gate opens it once the device is set up.
    if (!shown<QAbstractButton>(root, QStringLiteral("bellButton")))
        navigatorKey()->push(new MainShell);
    QAbstractButton *bell = nullptr;
    // The lookup is repeated on each try, so bell ends up as the button found on the last one. The
    // extra parentheses mark the assignment as intended.
    QTRY_VERIFY((bell = shown<QAbstractButton>(root, QStringLiteral("bellButton"))));
    snap(QStringLiteral("home"));

    // Persian and back, from the language card.
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->addWidget(new LanguageSettingsCard);
    col->addWidget(new DisplaySettingsCard);
    col->addStretch();
    navigatorKey()->push(TitledPage::fromKey(QStringLiteral("w_nav_settings"), centredScrollColumn(column, 12, 12, 12, 12)));
    settleLayouts();
    // Clicks the middle of a pill by its index: 0 is Persian, 1 is English. The pills are looked
    // up for each click, since a language switch may rebuild them. A failed QVERIFY in here leaves
    // the lambda only; the waits after each call are what stop the walk.
    auto pillAt = [root](int index) {
        PillTabBar *pills = shown<PillTabBar>(root, QStringLiteral("languagePills"));
        QVERIFY(pills);
        QTest::mouseClick(pills, Qt::LeftButton, Qt::NoModifier, pills->pillRects().at(index).center().toPoint());
    };
    pillAt(0);
    // A language switch shows in three places: the stored code, the direction of the layout and
    // the texts on screen. Each is waited for, because they need not change in the same turn of
    // the event loop.
    QTRY_COMPARE(AppState::instance().uiLangCode(), QStringLiteral("fa"));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QTRY_VERIFY(showsText(root, QStringLiteral("زبان")));
    snap(QStringLiteral("persian"));
    pillAt(1);
    QTRY_COMPARE(AppState::instance().uiLangCode(), QStringLiteral("en"));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QTRY_VERIFY(showsText(root, QStringLiteral("Language")));
    snap(QStringLiteral("english_again"));
    navigatorKey()->pop();

    // The speed popup beside a listen button.
    auto *host = new QWidget;
    auto *hostCol = new QVBoxLayout(host);
    auto *row = new QHBoxLayout;
    row->addWidget(new ListenButton(QStringLiteral("Guten Morgen")));
    auto *speed = new NarratorSpeedDialog(20);
    row->addWidget(speed);
    row->addStretch();
    hostCol->addLayout(row);
    hostCol->addStretch();
    navigatorKey()->push(TitledPage::fromKey(QStringLiteral("w_narrator_title"), host));
    settleLayouts();
    tap(speed->button());
    NarratorSpeedPopup *popup = nullptr;
    QTRY_VERIFY((popup = root->findChild<NarratorSpeedPopup *>()));
    // Three single steps to the left must end on 0.85. The interface is back in English here,
    // which matters: Qt's horizontal slider swaps the meaning of Left and Right in a right-to-left
    // layout.
    QSlider *slider = popup->chooser()->slider();
    slider->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(AppState::instance().narratorSpeed(), 0.85);
    QCOMPARE(popup->chooser()->valueText(), QStringLiteral("0.85×"));
    snap(QStringLiteral("speed_popup"));
    QTest::keyClick(popup, Qt::Key_Escape);
    // The popup is gone before the stored preference is read, so the next check is about what
    // remains after closing. The comparison with an optional also fails when nothing was stored at
    // all.
    QTRY_VERIFY(!root->findChild<NarratorSpeedPopup *>());
    QCOMPARE(PrefStore::instance().getDouble(QStringLiteral("qv_narrator_speed")), std::optional<double>(0.85));
    navigatorKey()->pop();

    // A ticket with a picture.
    // No tickets until one is created: the chat tab's own tickets list may ask as well, so the
    // answer changes with the creation, not with the number of asks.
    server.on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}));
    // The id given here is the one the client has to send along with the picture, checked below as
    // ticket_id.
    server.on(QStringLiteral("support_ticket_create"), Reply::ok(QJsonObject { { "id", 41 } }));
    server.on(QStringLiteral("support_ticket_reply_image"), Reply::ok(QJsonObject {}));
    server.on(QStringLiteral("support_ticket_reply"), Reply::ok(QJsonObject {}));
    navigatorKey()->push(new SupportTicketsPage);
    // The note about having no tickets stands for a list that has loaded and is empty, so the page
    // is ready for the tap on the new-ticket button.
    QTRY_VERIFY(shown(root, QStringLiteral("supportNoTickets")));
    tap(shown(root, QStringLiteral("supportNewTicket")));
    auto *subject = shown<QLineEdit>(root, QStringLiteral("supportSubject"));
    QVERIFY(subject);
    subject->setFocus();
    typeInto(subject, QStringLiteral("Audio stops"));
    auto *message = shown<QPlainTextEdit>(root, QStringLiteral("supportMessage"));
    message->setFocus();
    typeInto(message, QStringLiteral("It stops after a minute"));
    tap(shown(root, QStringLiteral("supportAttach")));
    QTRY_VERIFY(shown<SupportImagePreview>(root, QStringLiteral("supportImagePreview")));
    snap(QStringLiteral("new_ticket"));
    // The list answer changes before Send is tapped. Changed afterwards, a reload right after the
    // creation could still get the empty list, and the ticket's row would not appear.
    server.on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray { walkTicket(QStringLiteral("open")) }));
    tap(shown(root, QStringLiteral("supportSend")));
    // The picture goes out in a request of its own once the ticket has been created, because it
    // needs the new ticket's id.
    QTRY_COMPARE(server.count(QStringLiteral("support_ticket_reply_image")), 1);
    QTRY_VERIFY(shown(root, QStringLiteral("ticketRow")));
    // The upload is a multipart form, so the id arrives as text and is compared with "41" and not
    // with a number.
    QCOMPARE(qvtest::textFields(qvtest::parseForm(server.last(QStringLiteral("support_ticket_reply_image"))))
                 .value(QStringLiteral("ticket_id")),
        QStringLiteral("41"));
    snap(QStringLiteral("ticket_created"));

    // The thread, and a reply in it.
    const QJsonObject detail { { "ticket", walkTicket(QStringLiteral("open")) },
        { "messages",
            QJsonArray { QJsonObject { { "id", 1 }, { "sender_role", "user" }, { "body", "It stops after a minute" } },
                QJsonObject { { "id", 2 }, { "sender_role", "user" }, { "body", "" },
                    { "image_url", server.rootUrl() + QStringLiteral("/media/walk.png") } } } } };
    // The path has to match the image_url in the detail above. It is registered before the thread
    // opens, since opening it sets off the download.
    server.onPath(QStringLiteral("/media/walk.png"),
        [picture](const qvtest::FakeApiServer::Request &) { return Reply::raw(picture, 200, "image/png"); });
    server.on(QStringLiteral("support_ticket_detail"), Reply::ok(detail));
    tap(shown(root, QStringLiteral("ticketRow")));
    QTRY_VERIFY(qobject_cast<SupportTicketPage *>(navigatorKey()->top()));
    QTRY_VERIFY(shown(root, QStringLiteral("supportReply")));
    auto *reply = shown<QPlainTextEdit>(root, QStringLiteral("supportReply"));
    reply->setFocus();
    typeInto(reply, QStringLiteral("Thanks, here is more"));
    tap(root->findChild<ChatSendButton *>());
    QTRY_COMPARE(server.count(QStringLiteral("support_ticket_reply")), 1);
    QCOMPARE(server.last(QStringLiteral("support_ticket_reply")).json().value(QStringLiteral("message")).toString(),
        QStringLiteral("Thanks, here is more"));
    // The request being counted does not mean its answer has been handled. The field empties a
    // little later, so this is waited for as well.
    QTRY_VERIFY(reply->toPlainText().isEmpty());
    snap(QStringLiteral("thread_replied"));
    // The thread and the ticket list are closed, which brings the top bar with the bell back.
    navigatorKey()->pop();
    navigatorKey()->pop();

    // The bell, a support reply, and its thread.
    QJsonObject answered = detail;
    // insert() replaces the ticket in this copy only; detail keeps its open status, and its
    // messages are read again on the next line.
    answered.insert(QStringLiteral("ticket"), walkTicket(QStringLiteral("answered")));
    QJsonArray messages = detail.value(QStringLiteral("messages")).toArray();
    messages.append(QJsonObject { { "id", 3 }, { "sender_role", "admin" }, { "body", "Please update the app." } });
    // toArray() returned an array of its own, so the added message reaches the answer only by
    // putting the array back.
    answered.insert(QStringLiteral("messages"), messages);
    server.on(QStringLiteral("support_ticket_detail"), Reply::ok(answered));
    server.on(QStringLiteral("notifications"),
        Reply::ok(QJsonArray { QJsonObject { { "id", 9 }, { "type", "support_reply" }, { "ref_id", 41 },
            { "tkey", "support_reply" }, { "tparams", QJsonObject { { "message", "Please update the app." } } },
            { "title", "" }, { "body", "" }, { "is_read", false }, { "created_at", "2025-03-07 09:05:00" } } }));
    server.on(QStringLiteral("notifications_read"), Reply::ok(QJsonObject {}));
    // The bell is looked up again, because the button found at the start may have been replaced
    // since, for instance by the language switch.
    QTRY_VERIFY((bell = shown<QAbstractButton>(root, QStringLiteral("bellButton"))));
    tap(bell);
    QTRY_VERIFY(shown(root, QStringLiteral("notifCard")));
    // Title and body of the notification are empty, so the text found here comes from the message
    // in tparams.
    QVERIFY(showsText(root, QStringLiteral("Please update the app.")));
    snap(QStringLiteral("notifications"));
    tap(shown(root, QStringLiteral("notifCard")));
    SupportTicketPage *thread = nullptr;
    // The notification's ref_id has to lead to the page of ticket 41. The cast stays null until
    // that page is on top.
    QTRY_VERIFY((thread = qobject_cast<SupportTicketPage *>(navigatorKey()->top())));
    QCOMPARE(thread->ticketId(), 41);
    // The new message has sender_role admin, so a bubble of the other side shows that the thread
    // was loaded with the later answer.
    QTRY_VERIFY(shown(root, QStringLiteral("otherBubble")));
    snap(QStringLiteral("thread_from_bell"));
    navigatorKey()->pop();
    navigatorKey()->pop();
    // One visit to the notifications is expected to send a single read request. It is waited for,
    // as it may still be on its way when the pages are closed.
    QTRY_COMPARE(server.count(QStringLiteral("notifications_read")), 1);
}

QV_TEST(SupportWalkTest)
#include "support_walk_test.moc"
