// The support tickets list, the new-ticket form and a ticket's thread against the fake server.
#include "account/account_fixture.h"
#include "account/account_pages.h"
#include "account/support_ticket_page.h"
#include "account/support_tickets_page.h"
#include "core/platform/image_picker.h"
#include "support/multipart_form.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/theme/palette.h"
#include "core/ui_language_state.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

using namespace accounttest;

// Each test scripts the fake server, opens a page through SupportEnv, acts on widgets by their
// object names, and then checks both the requests the server logged and the page's state. Rules
// that need no page, such as labels and preview text, are called directly.
class SupportPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void ticketRules_data();
    void ticketRules();
    void previewText_data();
    void previewText();
    void guestSeesNoTicketsAndSendAsksToLogIn();
    void blankFieldsSendNothing();
    void ticketWithPictureIsCreated_data();
    void ticketWithPictureIsCreated();
    void failedCreationKeepsTheForm();
    void pictureIsUploadedAfterThePageClosed();
    void quietRefreshKeepsErrorAndDropsOlderAnswers();
    void sameListBuildsNothingAndKeepsTyping();
    void embeddedAndRequests_data();
    void embeddedAndRequests();
    void closedThreadIsReadOnly();
    void ownMessagesBySenderAndViewer_data();
    void ownMessagesBySenderAndViewer();
    void replySendsTextOrPicture_data();
    void replySendsTextOrPicture();
    void failedReplyKeepsTextAndPicture();
    void refreshKeepsTypedTextAndScroll();
    void closingAsksFirst();
    void editingAMessage();
};

namespace {

// A ticket as the list gives it. Entries in extra replace the defaults of the same name, since
// insert() overwrites.
QJsonObject ticket(int id, const QString &status, const QString &subject = QStringLiteral("Login"),
    const QJsonObject &extra = {})
{
    QJsonObject t { { QStringLiteral("id"), id }, { QStringLiteral("subject"), subject },
        { QStringLiteral("status"), status }, { QStringLiteral("last_message"), QStringLiteral("Hello") },
        { QStringLiteral("last_message_is_image"), false } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

// The id is a JSON value and not an int, because a message may carry a text id, as "m1" does in
// editingAMessage().
QJsonObject message(const QJsonValue &id, const QString &role, const QString &body, const QJsonObject &extra = {})
{
    QJsonObject m { { QStringLiteral("id"), id }, { QStringLiteral("sender_role"), role },
        { QStringLiteral("body"), body }, { QStringLiteral("image_url"), QJsonValue::Null },
        { QStringLiteral("audio_url"), QJsonValue::Null }, { QStringLiteral("edited_at"), QJsonValue::Null } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// The shape of a support_ticket_detail answer: the ticket beside its messages.
QJsonObject detail(const QJsonObject &t, const QJsonArray &messages)
{
    return QJsonObject { { QStringLiteral("ticket"), t }, { QStringLiteral("messages"), messages } };
}

// Far below the size at which pictures are shrunk, so the bytes reach the server unchanged and can
// be compared one to one.
QByteArray smallPng()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return out;
}

// Makes each later pick return these bytes at once. It stays in force until cleanup() or the
// destructor of SupportEnv clears it.
void pickerGives(const QByteArray &bytes)
{
    ImagePicker::setPickFunctionForTests([bytes](ImagePicker::Request) -> QCoro::Task<std::optional<QByteArray>> {
        co_return bytes;
    });
}

// Searches from the window and not from the given widget, so a page can be passed even if the
// toast is not its child.
QString shownToast(QWidget *root)
{
    for (Toast *t : root->window()->findChildren<Toast *>())
        if (t->isVisible())
            return t->message();
    return QString();
}

// The app root against the fake server, signed in (or not), with a page pushed once the
// server has its script.
struct SupportEnv {
    // Entries in user are laid over the record of the usual sign-in answer, which lets a test
    // change one field such as is_admin. No page is given to PageEnv; open() pushes it later.
    explicit SupportEnv(bool signedIn = true, const QJsonObject &user = {}, const QString &lang = QStringLiteral("en"))
        : env(nullptr, lang)
    {
        // Without a presenter there would be no Toast widgets for shownToast() to find.
        installKitToastPresenter();
        if (signedIn) {
            // The token goes in before the user, so whatever reacts to the new user can already
            // send signed requests.
            ApiClient::instance().setToken(QStringLiteral("t7"));
            QJsonObject record = signInAnswer().value(QStringLiteral("user")).toObject();
            for (auto it = user.begin(); it != user.end(); ++it)
                record.insert(it.key(), it.value());
            AppState::instance().setSignedInUser(record);
        }
    }
    // The picker function and the token belong to the process and not to this object, so they are
    // cleared for the next test.
    ~SupportEnv()
    {
        ImagePicker::setPickFunctionForTests({});
        ApiClient::instance().setToken(std::nullopt);
    }
    // Call this after the server's answers are set, since a page starts loading when it opens. The
    // navigator shows the page, and the returned pointer is valid until the page is popped and
    // deleted.
    template <typename Page> Page *open(Page *page)
    {
        navigatorKey()->push(page);
        settleLayouts();
        return page;
    }
    qvtest::FakeApiServer &server() { return env.f.server; }
    template <typename T = QWidget> T *find(const QString &name) const { return env.find<T>(name); }
    // Replaces the text of a line or multi-line field, by clearing it and then typing. A failed
    // check in here returns from this helper alone: the test is marked as failed, but its body
    // goes on.
    void type(const QString &name, const QString &text)
    {
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(name));
        w->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->clear();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            plain->clear();
        typeInto(w, text);
    }
    // Taps a widget that has to be both visible and enabled. Buttons that are expected to ignore a
    // tap are therefore tapped directly with tap(). Layouts are settled first, so the tap meets
    // the widget at its final place.
    void press(const QString &name)
    {
        settleLayouts();
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(QStringLiteral("no visible ") + name));
        QVERIFY2(w->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        tap(w);
    }
    PageEnv env;
};

} // namespace

// Runs after each row, also when a check ended the test early.
void SupportPagesTest::cleanup()
{
    ImagePicker::setPickFunctionForTests({});
}

void SupportPagesTest::ticketRules_data()
{
    QTest::addColumn<QByteArray>("record");
    // Either a text key, recognised by its "w_" prefix, or the literal English text.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("icon");
    // An answered ticket on which the user has written nothing is shown as waiting for the user.
    QTest::newRow("answered, user has not written")
        << QByteArray(R"({"status":"answered","user_wrote":false})") << "Waiting for your reply"
        << "streak" << "mark_chat_unread";
    QTest::newRow("answered, user wrote") << QByteArray(R"({"status":"answered","user_wrote":true})")
                                          << "w_support_status_answered" << "success" << "mark_chat_read";
    // Without user_wrote the messages decide: one from the user is enough, wherever it stands in
    // the list.
    QTest::newRow("answered, a user message")
        << QByteArray(R"({"status":"answered","messages":[{"sender_role":"admin"},{"sender_role":"user"}]})")
        << "w_support_status_answered" << "success" << "mark_chat_read";
    QTest::newRow("answered, only admin messages")
        << QByteArray(R"({"status":"answered","messages":[{"sender_role":"admin"}]})") << "Waiting for your reply"
        << "streak" << "mark_chat_unread";
    // The number 0 is not taken for false. With no messages to look at either, the plain answered
    // state is used.
    QTest::newRow("answered, user_wrote not a bool")
        << QByteArray(R"({"status":"answered","user_wrote":0})") << "w_support_status_answered" << "success"
        << "mark_chat_read";
    // A status the page does not know is treated as open, and user_wrote has no say outside the
    // answered state.
    QTest::newRow("unknown status") << QByteArray(R"({"status":"pending","user_wrote":false})")
                                    << "w_support_status_open" << "streak" << "schedule";
    QTest::newRow("open") << QByteArray(R"({"status":"open"})") << "w_support_status_open" << "streak" << "schedule";
    // Closed also wins over user_wrote being false.
    QTest::newRow("closed") << QByteArray(R"({"status":"closed","user_wrote":false})") << "w_support_status_closed"
                            << "textMuted" << "lock";
}

void SupportPagesTest::ticketRules()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, label);
    QFETCH(QString, color);
    QFETCH(QString, icon);
    // The language is shared by the process and an earlier test may have changed it, so it is set
    // before any text is compared.
    setUiLanguageCode(QStringLiteral("en"));
    const QJsonObject t = QJsonDocument::fromJson(record).object();
    QCOMPARE(ticketStatusLabel(t), label.startsWith(QLatin1String("w_")) ? textFor(label) : label);
    const Palette &pal = appPalette();
    // Colours are compared through the palette in use, so the table holds names and keeps working
    // if the shades change.
    const QColor expected = color == QLatin1String("streak") ? pal.streak
        : color == QLatin1String("success")                  ? pal.success
                                                             : pal.textMuted;
    QCOMPARE(ticketChipColor(t), expected);
    QCOMPARE(ticketRowIcon(t), icon);
    // The waiting text in Persian and German too.
    if (label == QLatin1String("Waiting for your reply")) {
        setUiLanguageCode(QStringLiteral("fa"));
        QCOMPARE(ticketStatusLabel(t), QStringLiteral("منتظر پاسخ شما"));
        setUiLanguageCode(QStringLiteral("de"));
        QCOMPARE(ticketStatusLabel(t), QStringLiteral("Wartet auf deine Antwort"));
        // Back to English, so that the next row does not start in German.
        setUiLanguageCode(QStringLiteral("en"));
    }
}

void SupportPagesTest::previewText_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray(R"({"last_message":"Hi"})") << "Hi";
    // A JSON null gives an empty preview and not the word "null".
    QTest::newRow("null") << QByteArray(R"({"last_message":null})") << "";
    // %1 stands for the picture label. With no text the label comes alone, without a trailing
    // space.
    QTest::newRow("picture alone") << QByteArray(R"({"last_message":"","last_message_is_image":true})") << "%1";
    QTest::newRow("picture and text") << QByteArray(R"({"last_message":"See","last_message_is_image":true})")
                                      << "%1 See";
    // The flag counts only as a real boolean; the text "1" leaves the label out.
    QTest::newRow("picture flag as text") << QByteArray(R"({"last_message":"See","last_message_is_image":"1"})")
                                          << "See";
}

void SupportPagesTest::previewText()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    setUiLanguageCode(QStringLiteral("en"));
    const QString label = textFor(QStringLiteral("w_support_image_preview_label"));
    // arg() is used only for rows that have the placeholder.
    QCOMPARE(ticketPreviewText(QJsonDocument::fromJson(record).object()),
        expected.contains(QLatin1String("%1")) ? expected.arg(label) : expected);
}

void SupportPagesTest::guestSeesNoTicketsAndSendAsksToLogIn()
{
    SupportEnv e(false);
    QVERIFY(e.env.ok);
    e.open(new SupportTicketsPage);
    QTRY_VERIFY(e.find(QStringLiteral("supportNoTickets")));
    // For a guest the empty list is shown without asking the server.
    QCOMPARE(e.server().count(QStringLiteral("support_tickets")), 0);
    e.press(QStringLiteral("supportNewTicket"));
    e.type(QStringLiteral("supportSubject"), QStringLiteral("Help"));
    e.type(QStringLiteral("supportMessage"), QStringLiteral("It breaks"));
    e.press(QStringLiteral("supportSend"));
    // Both fields are filled in, so it is the missing sign-in that stops the sending and not the
    // check for blanks.
    QTRY_VERIFY(loginPromptShowing());
    QCOMPARE(e.server().count(QStringLiteral("support_ticket_create")), 0);
    // The prompt is an overlay on the root and has to be closed before the environment goes away.
    for (ModalOverlay *o : ModalOverlay::openOn(e.env.root.get()))
        o->finish();
    QTRY_VERIFY(!loginPromptShowing());
}

void SupportPagesTest::blankFieldsSendNothing()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}));
    // A request count of 1 opens the page with its form already showing, so no tap on the
    // new-ticket button is needed.
    auto *page = e.open(new SupportTicketsPage(false, 1));
    QTRY_VERIFY(e.find(QStringLiteral("supportNoTickets")));
    // First only the subject is blank, then only the message, so each check is proved on its own.
    e.type(QStringLiteral("supportSubject"), QStringLiteral("   "));
    e.type(QStringLiteral("supportMessage"), QStringLiteral("Something"));
    e.press(QStringLiteral("supportSend"));
    e.type(QStringLiteral("supportSubject"), QStringLiteral("Subject"));
    e.type(QStringLiteral("supportMessage"), QStringLiteral("  "));
    e.press(QStringLiteral("supportSend"));
    // Gives a request that was wrongly started the chance to show up before the count is read.
    settleLayouts();
    QCOMPARE(e.server().count(QStringLiteral("support_ticket_create")), 0);
    QVERIFY(!page->state()->sending());
    QVERIFY(e.find(QStringLiteral("supportSend"))->isEnabled());
}

void SupportPagesTest::ticketWithPictureIsCreated_data()
{
    // The id the server gives the new ticket. The picture is sent in a second request that needs
    // this id.
    QTest::addColumn<int>("answeredId");
    QTest::addColumn<bool>("uploadFails");
    QTest::addColumn<bool>("uploaded");
    QTest::newRow("uploaded") << 41 << false << true;
    // The ticket exists by now, so the failure concerns the picture alone: the form still closes
    // and only the toast differs.
    QTest::newRow("upload fails") << 41 << true << false;
    // Without an id of at least 1 there is no ticket to attach to, so no upload is tried and the
    // user is told that the picture failed.
    QTest::newRow("no id in the answer") << 0 << false << false;
}

void SupportPagesTest::ticketWithPictureIsCreated()
{
    QFETCH(int, answeredId);
    QFETCH(bool, uploadFails);
    QFETCH(bool, uploaded);
    SupportEnv e;
    QVERIFY(e.env.ok);
    // A queued answer is used up before the standing one: the first load finds no tickets, and the
    // reload after sending finds ticket 41.
    e.server().enqueue(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}));
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray { ticket(41, QStringLiteral("open")) }));
    e.server().on(QStringLiteral("support_ticket_create"), Reply::ok(QJsonObject { { QStringLiteral("id"), answeredId } }));
    e.server().on(QStringLiteral("support_ticket_reply_image"),
        uploadFails ? Reply::fail(QStringLiteral("nope"), 500) : Reply::ok(QJsonObject {}));
    const QByteArray png = smallPng();
    pickerGives(png);
    auto *page = e.open(new SupportTicketsPage);
    QTRY_VERIFY(e.find(QStringLiteral("supportNoTickets")));
    e.press(QStringLiteral("supportNewTicket"));
    e.type(QStringLiteral("supportSubject"), QStringLiteral("  Cannot log in "));
    e.type(QStringLiteral("supportMessage"), QStringLiteral("It says no"));
    e.press(QStringLiteral("supportAttach"));
    QTRY_VERIFY(e.find<SupportImagePreview>(QStringLiteral("supportImagePreview")));
    e.press(QStringLiteral("supportSend"));
    // sending() covers the ticket and the picture upload, so once it is false the counts below are
    // final.
    QTRY_VERIFY(!page->state()->sending());
    const auto create = e.server().last(QStringLiteral("support_ticket_create")).json();
    // The blanks typed around the subject are trimmed before sending.
    QCOMPARE(create.value(QStringLiteral("subject")).toString(), QStringLiteral("Cannot log in"));
    QCOMPARE(create.value(QStringLiteral("message")).toString(), QStringLiteral("It says no"));
    if (answeredId >= 1) {
        QCOMPARE(e.server().count(QStringLiteral("support_ticket_reply_image")), 1);
        const auto parts = qvtest::parseForm(e.server().last(QStringLiteral("support_ticket_reply_image")));
        const auto fields = qvtest::textFields(parts);
        QCOMPARE(fields.value(QStringLiteral("ticket_id")), QStringLiteral("41"));
        // The text went out with the ticket. Repeating it here would put the same message into the
        // thread twice.
        QVERIFY(!fields.contains(QStringLiteral("message")));
        bool file = false;
        for (const auto &part : parts)
            if (part.name == QLatin1String("image")) {
                file = true;
                QCOMPARE(part.fileName, QStringLiteral("photo.png"));
                // The picked bytes arrive exactly as they were, with neither shrinking nor
                // encoding in between.
                QCOMPARE(part.body, png);
            }
        // The loop above passes when no part is called image, so finding one is checked
        // separately.
        QVERIFY(file);
    } else {
        QCOMPARE(e.server().count(QStringLiteral("support_ticket_reply_image")), 0);
    }
    QCOMPARE(shownToast(page),
        textFor(uploaded ? QStringLiteral("sup_created") : QStringLiteral("w_support_image_upload_failed")));
    // Closed, cleared, reloaded.
    QVERIFY(!page->state()->formOpen());
    QVERIFY(page->state()->subject().isEmpty() && page->state()->message().isEmpty());
    // The attachment is dropped even when its upload failed, as the second row shows.
    QVERIFY(!page->state()->attachment());
    QTRY_VERIFY(e.find(QStringLiteral("ticketRow")));
    // One load when the page opened and one after the ticket was created.
    QCOMPARE(e.server().count(QStringLiteral("support_tickets")), 2);
    QVERIFY(e.find(QStringLiteral("supportNewTicket")));
    // The form has made room for the button that opens it.
    QVERIFY(!e.find(QStringLiteral("supportSubject")));
}

void SupportPagesTest::failedCreationKeepsTheForm()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}));
    e.server().on(QStringLiteral("support_ticket_create"), Reply::fail(QStringLiteral("Server down"), 500));
    pickerGives(smallPng());
    auto *page = e.open(new SupportTicketsPage(false, 1));
    QTRY_VERIFY(e.find(QStringLiteral("supportNoTickets")));
    e.type(QStringLiteral("supportSubject"), QStringLiteral("A"));
    e.type(QStringLiteral("supportMessage"), QStringLiteral("B"));
    e.press(QStringLiteral("supportAttach"));
    // The pick runs as a coroutine, so the attachment can arrive after the tap has returned.
    QTRY_VERIFY(page->state()->attachment());
    e.press(QStringLiteral("supportSend"));
    QTRY_VERIFY(!page->state()->sending());
    // Only the presence of a toast is checked, not its wording.
    QVERIFY(!shownToast(page).isEmpty());
    QVERIFY(page->state()->formOpen());
    QCOMPARE(e.find<QLineEdit>(QStringLiteral("supportSubject"))->text(), QStringLiteral("A"));
    QCOMPARE(e.find<QPlainTextEdit>(QStringLiteral("supportMessage"))->toPlainText(), QStringLiteral("B"));
    QVERIFY(e.find(QStringLiteral("supportImagePreview")));
    // The picture depends on the ticket, so a failed creation must not lead to an upload.
    QCOMPARE(e.server().count(QStringLiteral("support_ticket_reply_image")), 0);

    // Cancel keeps what was typed for the next opening.
    e.press(QStringLiteral("supportFormCancel"));
    // Cancelling hides the form, while subject, message and picture stay in the page's state and
    // fill the form when it opens again.
    QVERIFY(!e.find(QStringLiteral("supportSubject")));
    e.press(QStringLiteral("supportNewTicket"));
    QCOMPARE(e.find<QLineEdit>(QStringLiteral("supportSubject"))->text(), QStringLiteral("A"));
    QVERIFY(e.find(QStringLiteral("supportImagePreview")));
}

void SupportPagesTest::pictureIsUploadedAfterThePageClosed()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}));
    // heldBack() keeps the answer waiting until releaseHeld(), which leaves time to close the page
    // between the two requests.
    e.server().on(QStringLiteral("support_ticket_create"),
        Reply::ok(QJsonObject { { QStringLiteral("id"), 9 } }).heldBack());
    e.server().on(QStringLiteral("support_ticket_reply_image"), Reply::ok(QJsonObject {}));
    pickerGives(smallPng());
    // A guarded pointer, which turns null when the page is deleted.
    QPointer<SupportTicketsPage> page = e.open(new SupportTicketsPage(false, 1));
    QTRY_VERIFY(e.find(QStringLiteral("supportNoTickets")));
    e.type(QStringLiteral("supportSubject"), QStringLiteral("A"));
    e.type(QStringLiteral("supportMessage"), QStringLiteral("B"));
    e.press(QStringLiteral("supportAttach"));
    QTRY_VERIFY(page->state()->attachment());
    e.press(QStringLiteral("supportSend"));
    // Leaving before the request has reached the server would test something else, so its arrival
    // is awaited.
    QTRY_COMPARE(e.server().count(QStringLiteral("support_ticket_create")), 1);
    navigatorKey()->pop();
    flushDeletes();
    // The page has to be really deleted, not just hidden, or the rest would not show that sending
    // works without it.
    QTRY_VERIFY(!page);
    // One answer was waiting. From here on the code that sends the picture must not touch the page
    // or its state.
    QCOMPARE(e.server().releaseHeld(), 1);
    QTRY_COMPARE(e.server().count(QStringLiteral("support_ticket_reply_image")), 1);
    const auto fields = qvtest::textFields(qvtest::parseForm(e.server().last(QStringLiteral("support_ticket_reply_image"))));
    // The id comes from the answer that arrived after the page was gone.
    QCOMPARE(fields.value(QStringLiteral("ticket_id")), QStringLiteral("9"));
}

void SupportPagesTest::quietRefreshKeepsErrorAndDropsOlderAnswers()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    // The opening load uses up this failure; later requests get the standing answer below it.
    e.server().enqueue(QStringLiteral("support_tickets"), Reply::fail(QStringLiteral("broken"), 500));
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray { ticket(1, QStringLiteral("open")) }));
    auto *page = e.open(new SupportTicketsPage);
    SupportTicketsPageState *state = page->state();
    // The test calls quietRefresh() itself and does not wait the 15 seconds for the timer.
    QCOMPARE(state->refreshTimer()->interval(), 15000);
    QVERIFY(state->refreshTimer()->isActive());
    QTRY_VERIFY(state->error());
    QTRY_VERIFY(e.find<ErrorView>(QString()));
    // The periodic refresh succeeds, but the error view stays until a load.
    auto refreshing = state->quietRefresh();
    QTRY_COMPARE(e.server().count(QStringLiteral("support_tickets")), 2);
    // Lets the answer be handled, so that the error view is checked after the refresh and not
    // before it.
    settleLayouts();
    QVERIFY(state->error());
    QVERIFY(e.find<ErrorView>(QString()));

    // A refresh sent before a load but answered after it is dropped.
    auto again = state->load();
    QTRY_VERIFY(e.find(QStringLiteral("ticketRow")));
    // Queued and held: the next request, which is the quiet refresh below, takes this empty list
    // and stays open.
    e.server().enqueue(QStringLiteral("support_tickets"), Reply::ok(QJsonArray {}).heldBack());
    auto stale = state->quietRefresh();
    // The four are the failed opening, the first refresh, the load and now the held refresh.
    // Waiting for the fourth makes sure the held answer goes to the refresh and not to the load
    // after it.
    QTRY_COMPARE(e.server().count(QStringLiteral("support_tickets")), 4);
    e.server().on(QStringLiteral("support_tickets"),
        Reply::ok(QJsonArray { ticket(1, QStringLiteral("open")), ticket(2, QStringLiteral("answered")) }));
    auto fresh = state->load();
    // The later request has been answered first, with two tickets.
    QTRY_COMPARE(state->tickets()->size(), 2);
    QCOMPARE(e.server().releaseHeld(), 1);
    // The stale answer has come in and was dropped.
    QTRY_VERIFY(stale.isReady());
    // Had the old answer been taken, the list would now be empty.
    QCOMPARE(state->tickets()->size(), 2);

    // The timer belongs to the page.
    QPointer<QTimer> timer(state->refreshTimer());
    navigatorKey()->pop();
    flushDeletes();
    // A timer that outlived the page would go on asking the server.
    QTRY_VERIFY(!timer);
}

void SupportPagesTest::sameListBuildsNothingAndKeepsTyping()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    QJsonArray list;
    // Twelve rows make the list long enough to scroll. Every third one is closed: 3, 6, 9 and 12.
    for (int i = 1; i <= 12; ++i)
        list.append(ticket(i, i % 3 == 0 ? QStringLiteral("closed") : QStringLiteral("open"),
            QStringLiteral("Ticket %1").arg(i)));
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(list));
    auto *page = e.open(new SupportTicketsPage(false, 1));
    // listBuilds() counts how often the rows were built, which tells a skipped rebuild from one
    // that merely looks the same.
    QTRY_COMPARE(page->listBuilds(), 1);
    e.type(QStringLiteral("supportSubject"), QStringLiteral("Half typed"));
    auto *scroll = page->findChild<PageList *>()->scrollArea();
    settleLayouts();
    // A position away from the top, since a rebuild that lost the position would not be noticed at
    // 0.
    scroll->verticalScrollBar()->setValue(120);
    auto refreshing = page->state()->quietRefresh();
    QTRY_COMPARE(e.server().count(QStringLiteral("support_tickets")), 2);
    // The request is counted when it arrives, so its answer still needs time to be handled before
    // the build count means anything.
    settleLayouts();
    QCOMPARE(page->listBuilds(), 1);
    QCOMPARE(scroll->verticalScrollBar()->value(), 120);
    QCOMPARE(e.find<QLineEdit>(QStringLiteral("supportSubject"))->text(), QStringLiteral("Half typed"));

    // A changed list rebuilds the rows, not the form.
    list.append(ticket(13, QStringLiteral("answered")));
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(list));
    auto changed = page->state()->quietRefresh();
    // The thirteenth ticket makes the list differ, which gives exactly one more build.
    QTRY_COMPARE(page->listBuilds(), 2);
    QCOMPARE(e.find<QLineEdit>(QStringLiteral("supportSubject"))->text(), QStringLiteral("Half typed"));
    // The rows were replaced under the reader, yet the position is the same as before.
    QCOMPARE(scroll->verticalScrollBar()->value(), 120);
}

void SupportPagesTest::embeddedAndRequests_data()
{
    QTest::addColumn<bool>("embedded");
    // The host's running count of requests for a new ticket. Above 0 when the page is built, it
    // opens the form at once.
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("intro");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("form");
    QTest::newRow("standalone") << false << 0 << true << true << false;
    // Embedded, the page shows no app bar, intro or button of its own, so a request count is how
    // the host opens the form.
    QTest::newRow("embedded") << true << 0 << false << false << false;
    QTest::newRow("embedded with a request") << true << 2 << false << false << true;
    // The intro stays, while the button gives way to the form it would open.
    QTest::newRow("standalone with a request") << false << 1 << true << false << true;
}

void SupportPagesTest::embeddedAndRequests()
{
    QFETCH(bool, embedded);
    QFETCH(int, request);
    QFETCH(bool, intro);
    QFETCH(bool, button);
    QFETCH(bool, form);
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_tickets"), Reply::ok(QJsonArray { ticket(3, QStringLiteral("answered")) }));
    auto *page = e.open(new SupportTicketsPage(embedded, request));
    QTRY_VERIFY(e.find(QStringLiteral("ticketRow")));
    QCOMPARE(page->appBar()->isVisible(), !embedded);
    // find() gives null for a widget that is missing or not shown, so the pointer is reduced to
    // yes or no.
    QCOMPARE(bool(e.find(QStringLiteral("supportIntro"))), intro);
    QCOMPARE(bool(e.find(QStringLiteral("supportNewTicket"))), button);
    QCOMPARE(bool(e.find(QStringLiteral("supportSubject"))), form);
    // A later rise of the host's count opens the form; the same count does nothing.
    if (!form) {
        // A host may pass its count again at any update, so the form must react to a rise and not
        // to the value: from 0, passing 0 does nothing and passing 1 opens it.
        page->setNewTicketRequest(request);
        settleLayouts();
        QVERIFY(!e.find(QStringLiteral("supportSubject")));
        page->setNewTicketRequest(request + 1);
        settleLayouts();
        QVERIFY(e.find(QStringLiteral("supportSubject")));
    }
    // A row opens its thread, and the list reloads on return.
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(3, QStringLiteral("answered")), QJsonArray {})));
    // Taken just before leaving, so the check after the return counts one more load whatever went
    // before.
    const int loads = e.server().count(QStringLiteral("support_tickets"));
    e.press(QStringLiteral("ticketRow"));
    QTRY_VERIFY(qobject_cast<SupportTicketPage *>(navigatorKey()->top()));
    QCOMPARE(qobject_cast<SupportTicketPage *>(navigatorKey()->top())->ticketId(), 3);
    navigatorKey()->pop();
    // The thread may have changed the ticket's status, so the list is asked for again on return.
    QTRY_COMPARE(e.server().count(QStringLiteral("support_tickets")), loads + 1);
}

void SupportPagesTest::closedThreadIsReadOnly()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    // The thread holds a message of the user's own that has text and an id. In an open ticket it
    // could be edited, so the missing edit button is due to the closed state.
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("closed")),
            QJsonArray { message(1, QStringLiteral("user"), QStringLiteral("Mine")),
                message(2, QStringLiteral("admin"), QStringLiteral("Theirs")) })));
    auto *page = e.open(new SupportTicketPage(5));
    // Once a bubble is shown the detail has been handled, and the checks for missing widgets below
    // mean something.
    QTRY_VERIFY(e.find(QStringLiteral("ownBubble")));
    // The ticket is named by the query and not by a request body.
    QCOMPARE(e.server().last(QStringLiteral("support_ticket_detail")).queryValue(QStringLiteral("id")),
        QStringLiteral("5"));
    QVERIFY(e.find(QStringLiteral("supportClosedBar")));
    QVERIFY(!e.find(QStringLiteral("supportComposer")));
    QVERIFY(!e.find(QStringLiteral("supportCloseTicket")));
    QVERIFY(!e.find(QStringLiteral("bubbleEdit")));
    // A closed thread keeps its refresh timer, here at 8 seconds against the 15 of the list.
    QCOMPARE(page->state()->refreshTimer()->interval(), 8000);
}

void SupportPagesTest::ownMessagesBySenderAndViewer_data()
{
    // A JSON value and not a bool, so that a flag of the wrong type can be tried as well.
    QTest::addColumn<QJsonValue>("isAdmin");
    QTest::addColumn<QByteArray>("messageJson");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("teamLabel");
    QTest::addColumn<bool>("editable");
    const QByteArray admin = R"({"id":3,"sender_role":"admin","body":"We fixed it"})";
    const QByteArray user = R"({"id":4,"sender_role":"user","body":"Thanks"})";
    // The same two messages are seen from both sides: which one is own depends on the sender's
    // role and on whether the viewer is staff.
    QTest::newRow("user sees the team") << QJsonValue(0) << admin << false << true << false;
    QTest::newRow("user sees their own") << QJsonValue(0) << user << true << false << true;
    QTest::newRow("staff sees their own") << QJsonValue(1) << admin << true << false << true;
    // The team label marks messages from staff, so the user's message carries none.
    QTest::newRow("staff sees the user") << QJsonValue(1) << user << false << false << false;
    // The text "1" does not make the viewer staff, so the admin message remains someone else's.
    QTest::newRow("is_admin as text is no staff") << QJsonValue(QStringLiteral("1")) << admin << false << true
                                                  << false;
    // Own messages can be edited when they are plain text; a recording or a picture rules it out.
    QTest::newRow("own with a recording") << QJsonValue(0)
                                          << QByteArray(R"({"id":5,"sender_role":"user","body":"x","audio_url":"a.m4a"})")
                                          << true << false << false;
    QTest::newRow("own with a picture")
        << QJsonValue(0) << QByteArray(R"({"id":6,"sender_role":"user","body":"","image_url":"file:///etc/passwd"})")
        << true << false << false;
    // An edit names its message by id, so without one no edit is offered.
    QTest::newRow("own without id") << QJsonValue(0) << QByteArray(R"({"sender_role":"user","body":"x"})") << true
                                    << false << false;
}

void SupportPagesTest::ownMessagesBySenderAndViewer()
{
    QFETCH(QJsonValue, isAdmin);
    QFETCH(QByteArray, messageJson);
    QFETCH(bool, own);
    QFETCH(bool, teamLabel);
    QFETCH(bool, editable);
    // The flag is merged into the signed-in user's record, which is where the page learns who is
    // looking.
    SupportEnv e(true, QJsonObject { { QStringLiteral("is_admin"), isAdmin } });
    QVERIFY(e.env.ok);
    const QJsonObject m = QJsonDocument::fromJson(messageJson).object();
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("open")), QJsonArray { m })));
    // The log starts empty here, so the search for local paths further down sees just what this
    // page asked for.
    e.server().clearLog();
    auto *page = e.open(new SupportTicketPage(5));
    QWidget *row = nullptr;
    QTRY_VERIFY((row = e.find(own ? QStringLiteral("ownBubble") : QStringLiteral("otherBubble"))));
    // The label has to be missing for the rows that expect none, not just empty.
    QCOMPARE(bool(row->findChild<QLabel *>(QStringLiteral("bubbleSender"))), teamLabel);
    if (teamLabel)
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("bubbleSender"))->text(), textFor(QStringLiteral("sup_team")));
    QCOMPARE(bool(row->findChild<QWidget *>(QStringLiteral("bubbleEdit"))), editable);
    // Own bubbles at the end of the reading direction (right in English), others at the start.
    settleLayouts();
    QWidget *bubble = row->findChild<QWidget *>(QStringLiteral("bubble"));
    // The last column of the row is width - 1; one more pixel is allowed for rounding.
    if (own)
        QVERIFY(bubble->geometry().right() >= row->width() - 2);
    else
        QCOMPARE(bubble->x(), 0);
    // A bubble takes at most 80 percent of the page's width. The extra pixel covers rounding: a
    // page 501 wide gives 400 + 1.
    QVERIFY(bubble->width() <= int(page->width() * 0.8) + 1);
    // A picture from a local address shows the broken icon and asks nothing of anyone.
    if (auto *image = row->findChild<SupportMessageImage *>()) {
        // Polled, because the state is settled by the image widget and may not be final when the
        // row appears.
        QTRY_COMPARE(image->shown(), SupportMessageImage::Shown::broken);
        for (const auto &r : e.server().requests())
            QVERIFY(!r.path.contains(QLatin1String("passwd")));
        // The picture has no text with it, and an empty body must not leave an empty text widget
        // behind.
        QVERIFY(!row->findChild<ClampedText *>(QStringLiteral("bubbleBody")));
    }
}

void SupportPagesTest::replySendsTextOrPicture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picture");
    // The blanks around the text are there to be trimmed.
    QTest::newRow("text") << "  Still broken " << false;
    QTest::newRow("picture alone") << "" << true;
    QTest::newRow("text and picture") << "Look" << true;
}

void SupportPagesTest::replySendsTextOrPicture()
{
    QFETCH(QString, text);
    QFETCH(bool, picture);
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("open")), QJsonArray {})));
    e.server().on(QStringLiteral("support_ticket_reply"), Reply::ok(QJsonObject {}));
    e.server().on(QStringLiteral("support_ticket_reply_image"), Reply::ok(QJsonObject {}));
    pickerGives(smallPng());
    auto *page = e.open(new SupportTicketPage(5));
    QTRY_VERIFY(e.find(QStringLiteral("supportComposer")));
    // Nothing to send: nothing happens.
    tap(page->findChild<ChatSendButton *>());
    settleLayouts();
    // The composer was still empty, so the tap must not have sent a reply.
    QCOMPARE(e.server().count(QStringLiteral("support_ticket_reply")), 0);
    if (!text.isEmpty())
        e.type(QStringLiteral("supportReply"), text);
    if (picture) {
        e.press(QStringLiteral("supportAttach"));
        // Sending before the attachment has arrived would send the text alone, so it is awaited.
        QTRY_VERIFY(page->state()->attachment());
    }
    tap(page->findChild<ChatSendButton *>());
    // One detail request from opening the page and one from the reload after a successful reply.
    QTRY_COMPARE(e.server().count(QStringLiteral("support_ticket_detail")), 2);
    QTRY_VERIFY(!page->state()->sending());
    if (picture) {
        // With a picture both go out in a single form request, so the plain reply must not be sent
        // as well.
        QCOMPARE(e.server().count(QStringLiteral("support_ticket_reply")), 0);
        const auto fields =
            qvtest::textFields(qvtest::parseForm(e.server().last(QStringLiteral("support_ticket_reply_image"))));
        QCOMPARE(fields.value(QStringLiteral("ticket_id")), QStringLiteral("5"));
        // The field is left out altogether for a picture alone, and not sent empty.
        QCOMPARE(fields.contains(QStringLiteral("message")), !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(fields.value(QStringLiteral("message")), text.trimmed());
    } else {
        const auto body = e.server().last(QStringLiteral("support_ticket_reply")).json();
        // A number in the JSON body, whereas the form above carries the same id as text.
        QCOMPARE(body.value(QStringLiteral("ticket_id")).toInt(), 5);
        QCOMPARE(body.value(QStringLiteral("message")).toString(), text.trimmed());
    }
    // The composer is emptied after success, ready for the next message.
    QVERIFY(e.find<QPlainTextEdit>(QStringLiteral("supportReply"))->toPlainText().isEmpty());
    QVERIFY(!page->state()->attachment());
}

void SupportPagesTest::failedReplyKeepsTextAndPicture()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("open")), QJsonArray {})));
    // Text and picture travel in one request, so when it fails neither has been delivered and both
    // have to stay for another try.
    e.server().on(QStringLiteral("support_ticket_reply_image"), Reply::fail(QStringLiteral("Too slow"), 500));
    pickerGives(smallPng());
    auto *page = e.open(new SupportTicketPage(5));
    QTRY_VERIFY(e.find(QStringLiteral("supportComposer")));
    e.type(QStringLiteral("supportReply"), QStringLiteral("Here"));
    e.press(QStringLiteral("supportAttach"));
    QTRY_VERIFY(page->state()->attachment());
    tap(page->findChild<ChatSendButton *>());
    QTRY_COMPARE(e.server().count(QStringLiteral("support_ticket_reply_image")), 1);
    // With sending over, the user can tap the button again.
    QTRY_VERIFY(!page->state()->sending());
    QVERIFY(!shownToast(page).isEmpty());
    // Checked in the visible field and not just in the state, since the user needs to see what is
    // still unsent.
    QCOMPARE(e.find<QPlainTextEdit>(QStringLiteral("supportReply"))->toPlainText(), QStringLiteral("Here"));
    QVERIFY(page->state()->attachment());
    QVERIFY(e.find(QStringLiteral("supportImagePreview")));
}

void SupportPagesTest::refreshKeepsTypedTextAndScroll()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    QJsonArray messages;
    // Fourteen messages, the odd ones from the user and the even ones from the team, fill more
    // than one screen.
    for (int i = 1; i <= 14; ++i)
        messages.append(message(i, i % 2 ? QStringLiteral("user") : QStringLiteral("admin"),
            QStringLiteral("Message number %1 with a few more words to fill the bubble").arg(i)));
    e.server().on(QStringLiteral("support_ticket_detail"), Reply::ok(detail(ticket(5, QStringLiteral("open")), messages)));
    auto *page = e.open(new SupportTicketPage(5));
    // threadBuilds() counts how often the bubbles were built, as listBuilds() does for the
    // tickets.
    QTRY_COMPARE(page->threadBuilds(), 1);
    e.type(QStringLiteral("supportReply"), QStringLiteral("Typing"));
    settleLayouts();
    QScrollBar *bar = page->findChild<PageList *>()->scrollArea()->verticalScrollBar();
    // A scroll bar cuts values at its maximum, so a shorter thread would make the position of 90
    // meaningless.
    QVERIFY(bar->maximum() > 100);
    bar->setValue(90);
    // The same detail builds nothing.
    auto same = page->state()->quietRefresh();
    QTRY_COMPARE(e.server().count(QStringLiteral("support_ticket_detail")), 2);
    // The answer still has to be handled after the request is counted, or an unwanted build could
    // come after the check.
    settleLayouts();
    QCOMPARE(page->threadBuilds(), 1);
    // A new message builds the thread again where the reader was, the typing untouched.
    messages.append(message(15, QStringLiteral("admin"), QStringLiteral("New")));
    // The standing answer is replaced by one with the fifteenth message, so the next refresh finds
    // a change.
    e.server().on(QStringLiteral("support_ticket_detail"), Reply::ok(detail(ticket(5, QStringLiteral("open")), messages)));
    auto changed = page->state()->quietRefresh();
    QTRY_COMPARE(page->threadBuilds(), 2);
    settleLayouts();
    // Polled, because the position can be restored only after the new bubbles have their height. A
    // jump to the new message would show here.
    QTRY_COMPARE(bar->value(), 90);
    QCOMPARE(e.find<QPlainTextEdit>(QStringLiteral("supportReply"))->toPlainText(), QStringLiteral("Typing"));
}

void SupportPagesTest::closingAsksFirst()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    // The ticket is open for the first load and closed for those after it, as if the server had
    // closed it in between.
    e.server().enqueue(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("open")), QJsonArray {})));
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("closed")), QJsonArray {})));
    e.server().on(QStringLiteral("support_ticket_close"), Reply::ok(QJsonObject {}));
    e.open(new SupportTicketPage(5));
    QTRY_VERIFY(e.find(QStringLiteral("supportCloseTicket")));
    e.press(QStringLiteral("supportCloseTicket"));
    QTRY_VERIFY(e.find(QStringLiteral("cancel")));
    // The first round declines: the question goes away and nothing is sent.
    e.press(QStringLiteral("cancel"));
    settleLayouts();
    QCOMPARE(e.server().count(QStringLiteral("support_ticket_close")), 0);
    // The button still works after a declined question.
    e.press(QStringLiteral("supportCloseTicket"));
    QTRY_VERIFY(e.find(QStringLiteral("confirm")));
    e.press(QStringLiteral("confirm"));
    QTRY_COMPARE(e.server().count(QStringLiteral("support_ticket_close")), 1);
    QCOMPARE(e.server().last(QStringLiteral("support_ticket_close")).json().value(QStringLiteral("ticket_id")).toInt(), 5);
    // The closed bar comes from the reloaded detail, which the server now gives with the closed
    // status.
    QTRY_VERIFY(e.find(QStringLiteral("supportClosedBar")));
    QVERIFY(!e.find(QStringLiteral("supportComposer")));
}

void SupportPagesTest::editingAMessage()
{
    SupportEnv e;
    QVERIFY(e.env.ok);
    e.server().on(QStringLiteral("support_ticket_detail"),
        Reply::ok(detail(ticket(5, QStringLiteral("open")),
            QJsonArray { message(QStringLiteral("m1"), QStringLiteral("user"), QStringLiteral("Helo")) })));
    // The first edit that reaches the server is refused and the next one accepted. The blank
    // attempt must not reach it, or it would use up this refusal.
    e.server().enqueue(QStringLiteral("support_message_edit"), Reply::fail(QStringLiteral("Not yours"), 403));
    e.server().on(QStringLiteral("support_message_edit"), Reply::ok(QJsonObject { { QStringLiteral("body"), QStringLiteral("Hello") } }));
    auto *page = e.open(new SupportTicketPage(5));
    QTRY_VERIFY(e.find(QStringLiteral("bubbleEdit")));
    e.press(QStringLiteral("bubbleEdit"));
    QPlainTextEdit *edit = nullptr;
    QTRY_VERIFY((edit = e.find<QPlainTextEdit>(QStringLiteral("supportEditText"))));
    // The dialog starts with the message as it stands, so the user corrects it and does not write
    // it anew.
    QCOMPARE(edit->toPlainText(), QStringLiteral("Helo"));
    // Blanks only: nothing is sent.
    edit->setPlainText(QStringLiteral("   "));
    e.press(QStringLiteral("supportEditSave"));
    // Time for a wrongly sent request to arrive before the count is read.
    settleLayouts();
    QCOMPARE(e.server().count(QStringLiteral("support_message_edit")), 0);
    // A failure stays in the dialog.
    edit->setPlainText(QStringLiteral(" Hello "));
    e.press(QStringLiteral("supportEditSave"));
    QLabel *error = nullptr;
    QTRY_VERIFY((error = e.find<QLabel>(QStringLiteral("supportEditError"))));
    QVERIFY(!error->text().isEmpty());
    // The button is enabled again, so the same text can be sent once more without reopening the
    // dialog.
    QVERIFY(e.find(QStringLiteral("supportEditSave"))->isEnabled());
    // Saved: the answer without edited_at marks it edited with the local time.
    e.press(QStringLiteral("supportEditSave"));
    // The dialog closes on success and not on the tap, as the failure before has shown.
    QTRY_VERIFY(!e.find(QStringLiteral("supportEditText")));
    const auto sent = e.server().last(QStringLiteral("support_message_edit")).json();
    // The text id goes back exactly as it came; reading it as a number would lose it.
    QCOMPARE(sent.value(QStringLiteral("id")).toString(), QStringLiteral("m1"));
    // Typed as " Hello " and sent without the blanks.
    QCOMPARE(sent.value(QStringLiteral("body")).toString(), QStringLiteral("Hello"));
    QTRY_VERIFY(e.find(QStringLiteral("bubbleEdited")));
    // The change is made in the page's own list. The detail the server would give still says
    // "Helo", so the new text comes from the edit's answer.
    const QJsonObject m = page->state()->messages().first();
    QCOMPARE(m.value(QStringLiteral("body")).toString(), QStringLiteral("Hello"));
    const QDateTime at = QDateTime::fromString(m.value(QStringLiteral("edited_at")).toString(), Qt::ISODate);
    QVERIFY(at.isValid());
    // The time is taken from the local clock, so it is compared with now, allowing two minutes for
    // a slow run.
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 120);
    // The bubble is checked as well as the state, since the thread has to be drawn again for the
    // edit to show.
    QCOMPARE(e.find<ClampedText>(QStringLiteral("bubbleBody"))->text(), QStringLiteral("Hello"));
}

QV_TEST(SupportPagesTest)
#include "support_pages_test.moc"
