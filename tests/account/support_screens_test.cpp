// Pictures of the settings cards, the speed popup, the support pages and the notifications in
// Persian and English, light and dark, left in build/screens to be looked at.
#include "account/account_fixture.h"
#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "account/notifications_page.h"
#include "account/settings_cards.h"
#include "account/support_ticket_page.h"
#include "account/support_tickets_page.h"
#include "core/platform/image_picker.h"
#include "ui/kit/elements.h"
#include "ui/kit/small_controls.h"
#include "ui/theme/palette.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace accounttest;

// One data-driven case draws the pages for four looks. Qt Test runs cleanup() after each data row,
// also when a failed check has left screens() early, so a row may change process-wide state
// without putting it back itself.
class SupportScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screens_data();
    void screens();
};

namespace {

// The picture is drawn in memory, so the test needs no image file on disk. The same PNG bytes
// serve twice in screens(): as the answer for /media/shot.png and as what the image picker hands
// back.
QByteArray photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0x1C, 0xB0, 0xF6));
    g.setColorAt(1, QColor(0xF4, 0x72, 0xB6));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 255, 255, 180));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(w / 3, h / 2), h / 4, h / 4);
    // The painter has to let go of the image before it is encoded; until then its drawing may not
    // be complete.
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    // QImageWriter writes to an open device and has no file name here to tell the format from,
    // hence the open() and the explicit "png".
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return out;
}

// Builds a ticket as the server would list it. The fields in extra go in last, and
// QJsonObject::insert replaces a value under the same key: ticket 3 passes last_message_is_image
// as true and so overrides the false set here, while user_wrote is simply added.
QJsonObject ticketRecord(int id, const QString &status, const QString &subject, const QString &last,
    const QJsonObject &extra = {})
{
    QJsonObject t { { "id", id }, { "subject", subject }, { "status", status }, { "last_message", last },
        { "last_message_is_image", false } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

// The cards in one scrolling column, as the settings page places them.
QWidget *settingsColumn()
{
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setSpacing(14);
    col->addWidget(new LanguageSettingsCard);
    col->addWidget(new DisplaySettingsCard);
    col->addWidget(new NarratorSettingsCard);
    col->addWidget(new ActionRowGroup({ new UsageStatsSwitch }));
    // The stretch takes the spare height, so the cards keep their own height at the top instead of
    // being pulled apart.
    col->addStretch();
    auto *page = TitledPage::fromKey(QStringLiteral("w_nav_settings"), centredScrollColumn(column, 12, 12, 12, 12));
    page->setObjectName(QStringLiteral("settingsScreen"));
    return page;
}

} // namespace

// The picker, the theme and the token belong to the whole process. Left as they are, a dark row
// would hand its brightness and its signed-in token to whatever runs next.
void SupportScreensTest::cleanup()
{
    ImagePicker::setPickFunctionForTests({});
    setThemeBrightness(ThemeBrightness::light);
    ApiClient::instance().setToken(std::nullopt);
}

void SupportScreensTest::screens_data()
{
    // The values streamed into a row are matched to the columns by position and type, so the order
    // here must stay that of the << chain below.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    // Two languages by two looks give four rows: "fa light", "fa dark", "en light" and "en dark".
    // Language and look also end up in the picture names, so no row overwrites another's file.
    for (const char *lang : { "fa", "en" })
        for (bool dark : { false, true })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                << QString::fromLatin1(lang) << dark;
}

void SupportScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // The brightness is set before PageEnv is built, so that everything created in this row is
    // created under the right palette.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    PageEnv env(nullptr, lang);
    QVERIFY(env.ok);
    installKitToastPresenter();
    // The root takes the palette at its next build.
    AppState::instance().setSound(soundEnabled);
    ApiClient::instance().setToken(QStringLiteral("t7"));
    // A user with the first-run steps behind them: nothing else opens over the pages.
    AppState::instance().setSignedInUser(signInAnswer().value(QStringLiteral("user")).toObject());
    const QString look = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
    QWidget *root = env.root.get();
    // The root's own theme is the light one; the dark look gets its page colour at each picture.
    const auto snap = [root, &lang, &look](const QString &name) {
        // Starts from the root's present palette and changes two roles only, the page colour and
        // the surface colour, so its other colours stay. It is done anew for each picture, right
        // before the grab.
        QPalette rootPalette = root->palette();
        rootPalette.setColor(QPalette::Window, appPalette().background);
        rootPalette.setColor(QPalette::Base, appPalette().surface);
        root->setPalette(rootPalette);
        // The application palette gets the same colours, for widgets that take theirs from the
        // application and not from the root.
        QGuiApplication::setPalette(rootPalette);
        return snapScreen(root, name + look, lang);
    };
    auto &server = env.f.server;
    const QByteArray picture = photo(640, 420);
    // The handler holds its own copy of the picture and answers with it as often as the address is
    // asked for.
    server.onPath(QStringLiteral("/media/shot.png"),
        [picture](const qvtest::FakeApiServer::Request &) { return Reply::raw(picture, 200, "image/png"); });
    // The address depends on where the fake server is listening, so it is put together at run time
    // and later placed in the thread's message as image_url.
    const QString pictureUrl = server.rootUrl() + QStringLiteral("/media/shot.png");

    // Settings cards, then the speed popup over them.
    navigatorKey()->push(settingsColumn());
    settleLayouts();
    QVERIFY(QFile::exists(snap(QStringLiteral("settings_cards"))));
    // The selected pill is compared with the language code itself, "fa" or "en". This ties the
    // picture just taken to the row's language and not only to the file name.
    QCOMPARE(root->findChild<PillTabBar *>()->selected(), lang);
    {
        auto *host = new QWidget;
        auto *col = new QVBoxLayout(host);
        auto *row = new QHBoxLayout;
        row->addWidget(new ListenButton(QStringLiteral("Hallo")));
        auto *speed = new NarratorSpeedDialog(20);
        row->addWidget(speed);
        row->addStretch();
        col->addLayout(row);
        col->addStretch();
        navigatorKey()->push(TitledPage::fromKey(QStringLiteral("w_narrator_title"), host));
        // This picture is grabbed straight from the root and not through snap(), so the size is
        // set here by hand.
        root->resize(520, 700);
        settleLayouts();
        tap(speed->button());
        // QTRY_VERIFY keeps the event loop running while it asks again, so the popup may appear
        // some time after the tap.
        QTRY_VERIFY(root->findChild<NarratorSpeedPopup *>());
        // The speed is changed while the popup is open, so the picture shows it following the
        // application state.
        AppState::instance().setNarratorSpeed(0.85);
        const QString path = qvtest::buildPath("screens") + QStringLiteral("/speed_popup") + look + u'_' + lang
            + QStringLiteral(".png");
        // Lets the popup take in the new speed and lay itself out before the grab.
        QCoreApplication::processEvents();
        root->grab().save(path);
        // The popup is closed before its page is popped. The two pops that follow match the two
        // pushes: first the speed page, then the settings page under it.
        QTest::keyClick(root->findChild<NarratorSpeedPopup *>(), Qt::Key_Escape);
        navigatorKey()->pop();
    }
    navigatorKey()->pop();

    // The ticket list with every state.
    server.on(QStringLiteral("support_tickets"),
        Reply::ok(QJsonArray {
            ticketRecord(1, "answered", "Payment did not go through", "We refunded the amount.", { { "user_wrote", false } }),
            ticketRecord(2, "answered", "سؤال دربارهٔ سطح B1", "ممنون از پاسخ", { { "user_wrote", true } }),
            ticketRecord(3, "open", "The app closes when I open a story", "", { { "last_message_is_image", true } }),
            ticketRecord(4, "closed", "Change my e-mail address", "Done, thank you!"),
            ticketRecord(5, "waiting", "Audio does not play on lesson 4 of the A2 course and a long subject", "Any news?"),
        }));
    navigatorKey()->push(new SupportTicketsPage);
    // The rows come from the server's answer, so the first row is the sign that the list has
    // loaded; a picture taken right after the push could show an empty page.
    QTRY_VERIFY(root->findChild<QWidget *>(QStringLiteral("ticketRow")));
    QVERIFY(QFile::exists(snap(QStringLiteral("support_tickets"))));
    navigatorKey()->pop();

    // The form with a picture.
    ImagePicker::setPickFunctionForTests([picture](ImagePicker::Request) -> QCoro::Task<std::optional<QByteArray>> {
        // A coroutine lambda reads its captures from the closure and not from the coroutine frame,
        // so the closure has to be there when this line runs. The pick function stays set until
        // cleanup().
        co_return picture;
    });
    // Built with these arguments, the page is expected to offer the form fields without a tap on
    // the new-ticket button, which the walk test does need.
    auto *tickets = new SupportTicketsPage(false, 1);
    navigatorKey()->push(tickets);
    QTRY_VERIFY(tickets->findChild<QWidget *>(QStringLiteral("ticketRow")));
    tickets->findChild<QLineEdit *>(QStringLiteral("supportSubject"))->setText(QStringLiteral("Login"));
    tickets->findChild<QPlainTextEdit *>(QStringLiteral("supportMessage"))
        ->setPlainText(lang == QLatin1String("fa") ? QStringLiteral("وقتی وارد می‌شوم خطا می‌دهد.")
                                                   : QStringLiteral("It shows an error when I sign in."));
    // Attaching runs as a task that is not awaited here; the waits below turn the event loop until
    // the picked bytes have arrived.
    auto attaching = tickets->state()->attachImage();
    QTRY_VERIFY(tickets->findChild<SupportImagePreview *>());
    // The preview widget can exist before its thumbnail does. Waiting for the widget alone could
    // leave an empty frame in the picture.
    QTRY_VERIFY(tickets->findChild<SupportImagePreview *>()->hasThumbnail());
    QVERIFY(QFile::exists(snap(QStringLiteral("support_form"))));
    navigatorKey()->pop();

    // A thread with own and team bubbles and a picture.
    server.on(QStringLiteral("support_ticket_detail"),
        Reply::ok(QJsonObject {
            { "ticket", ticketRecord(1, "answered", "Payment did not go through", "", { { "user_wrote", false } }) },
            { "messages",
                QJsonArray {
                    QJsonObject { { "id", 1 }, { "sender_role", "user" },
                        { "body", "I paid twice for the same month, here is the receipt." } },
                    QJsonObject { { "id", 2 }, { "sender_role", "user" }, { "body", "" }, { "image_url", pictureUrl } },
                    QJsonObject { { "id", 3 }, { "sender_role", "admin" },
                        { "body", "سلام، مبلغ اضافه را برگرداندیم. لطفاً فردا دوباره نگاه کنید." } },
                    QJsonObject { { "id", 4 }, { "sender_role", "user" }, { "body", "Thank you, it worked!" },
                        { "edited_at", "2025-03-07 10:00:00" } },
                } } }));
    // The page is created after the detail answer is registered, and its id is that of the ticket
    // in the answer.
    auto *thread = new SupportTicketPage(1);
    navigatorKey()->push(thread);
    QTRY_VERIFY(thread->findChild<SupportMessageImage *>());
    // The image widget is there while its download is still running, so the test waits for the
    // shown state to become image before it takes the picture.
    QTRY_COMPARE(thread->findChild<SupportMessageImage *>()->shown(), SupportMessageImage::Shown::image);
    thread->findChild<QPlainTextEdit *>(QStringLiteral("supportReply"))->setPlainText(QStringLiteral("Great"));
    QVERIFY(QFile::exists(snap(QStringLiteral("support_thread"))));
    // The viewer.
    tap(thread->findChild<SupportMessageImage *>());
    // The cast gives null while another page is on top, which QTRY_VERIFY takes as "not yet". Once
    // it has passed, the next line can use the pointer without a check.
    QTRY_VERIFY(qobject_cast<SupportImageViewer *>(navigatorKey()->top()));
    // The viewer has a shown state of its own, so a loaded picture in the bubble does not yet mean
    // a loaded one here.
    QTRY_COMPARE(qobject_cast<SupportImageViewer *>(navigatorKey()->top())->shown(), SupportMessageImage::Shown::image);
    QVERIFY(QFile::exists(snap(QStringLiteral("support_viewer"))));
    // Two pages are open at this point, the viewer and the thread below it, hence two pops.
    navigatorKey()->pop();
    navigatorKey()->pop();

    // Notifications with new pills and the pager.
    QJsonArray list;
    // keys and types are read with the same index: entry i of one belongs to entry i of the other.
    // Both hold 11 entries, and a new kind needs an entry in each, plus a new divisor in the loop.
    const char *keys[] = { "round_played", "friend_request", "support_reply", "srs_due", "course_accepted",
        "level_auto_update", "pet_hungry", "achievement", "duo_turn", "homework_new", "match_result_win" };
    const char *types[] = { "your_turn", "friend_request", "support_reply", "srs", "course_response", "level_update",
        "pet", "result", "challenge", "homework", "result" };
    // Fourteen rows over eleven kinds: rows 11, 12 and 13 repeat the first three. Rows 0 to 2 are
    // unread, the rest read. The day counts down from 17 and the hour is i % 10, which keeps it to
    // one digit behind the fixed 0: row 0 is 2025-03-17 00:05:00, row 13 is 2025-03-04 03:05:00.
    // Each row carries the same tparams, whichever names its tkey needs.
    for (int i = 0; i < 14; ++i) {
        QJsonObject n { { "id", i + 1 }, { "type", types[i % 11] }, { "tkey", keys[i % 11] },
            { "title", "Server title" }, { "body", "Server body" }, { "is_read", i >= 3 },
            { "created_at", QStringLiteral("2025-03-%1 0%2:05:00").arg(17 - i, 2, 10, QLatin1Char('0')).arg(i % 10) },
            { "tparams",
                QJsonObject { { "name", "Sara" }, { "round", 3 }, { "n", 12 }, { "message", "We refunded the amount." },
                    { "course", QJsonObject { { "fa", "آلمانی B1" }, { "en", "German B1" } } }, { "from", "A2" },
                    { "to", "B1" }, { "count", 84 }, { "code", "first_win" }, { "clue", "Baum" },
                    { "title", "Brief schreiben" } } } };
        list.append(n);
    }
    server.on(QStringLiteral("notifications"), Reply::ok(list));
    server.on(QStringLiteral("notifications_read"), Reply::ok(QJsonObject {}));
    auto *notifications = new NotificationsPage;
    navigatorKey()->push(notifications);
    // The list is asked for when the page opens; items() turning true marks the answer's arrival,
    // and only then is there something to lay out.
    QTRY_VERIFY(notifications->state()->items());
    settleLayouts();
    QVERIFY(QFile::exists(snap(QStringLiteral("notifications"))));
    navigatorKey()->pop();
    // Called while env and its root still exist, so that deletions left pending by the pops do not
    // wait until after them.
    flushDeletes();
}

QV_TEST(SupportScreensTest)
#include "support_screens_test.moc"
