/*
 * Drives the account card and the account-deletion page against a fake API server, and checks what
 * is sent, which toast appears and what the page and app state show afterwards. Each test builds
 * its own SettingsEnv; those that need a server reply register it before the action that asks for
 * it. Results arrive through the event loop, so the first check after an action is usually a
 * waiting QTRY one and plain checks follow. The _data functions supply the rows for the test of
 * the same name.
 */
#include "account/account_card.h"
#include "account/delete_account_page.h"
#include "ui/values/user_display_name.h"
#include "state/outbox.h"
#include "core/platform/image_picker.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "settings_fixture.h"
#include "support/multipart_form.h"
#include "support/qv_test.h"
#include "ui/kit/avatars.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QPromise>
#include <QTimer>

using namespace settingstest;
using accounttest::showsText;
using accounttest::typeInto;

class AccountCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also when a failed check
    // returned early. Without it a photo changer or picker set by one test would still be in force
    // in the next.
    void cleanup()
    {
        AccountPageState::setPhotoChanger({});
        ImagePicker::setPickFunctionForTests({});
    }
    void saveName_data();
    void saveName();
    void passwordFields_data();
    void passwordFields();
    void changePassword_data();
    void changePassword();
    void guestSeesNoCard();
    void photoRowRunsThePhotoChange();
    void photoUploadThroughTheCard_data();
    void photoUploadThroughTheCard();
    void deletionBody_data();
    void deletionBody();
    void deletionNeedsTheServer();
    void deletionEndsAsGuestAndWipesTheAccount();
};

namespace {

// Null is a valid answer here: passwordFields takes it as proof that the field is not on the page.
QLineEdit *field(SettingsEnv &env, const QString &name) { return env.find<QLineEdit>(name); }

// Replaces the text by selecting it and pressing Delete before typing, so an empty text just
// clears the field; passwordFields relies on that to disable the button again.
void typeField(QLineEdit *f, const QString &text)
{
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    typeInto(f, text);
}

// JPEG bytes encoded in memory. The upload test compares the part that reaches the server with
// them byte for byte.
QByteArray smallJpeg()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x9d, 0x8f));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return out;
}

// The picture the fake server gives out at the photo's address. It differs from the picked JPEG in
// format and size, so the upload and the download are separate data.
QByteArray smallPng()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// Every toast shown on a window, in order, even those a later one replaced at once.
class ToastLog : public QObject {
public:
    // The filter hears of the window's own children from now on; a toast shown before the log is
    // built is not recorded.
    explicit ToastLog(QWidget *window) { window->installEventFilter(this); }
    QStringList messages;
    QList<bool> errors;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A toast is polished once, when it is shown; by then it is a whole Toast.
        if (event->type() == QEvent::ChildPolished)
            if (auto *t = qobject_cast<Toast *>(static_cast<QChildEvent *>(event)->child())) {
                // Both lists grow together, so one index refers to the same toast in each.
                messages << t->message();
                errors << t->isError();
            }
        // The base implementation returns false, so the window still gets the event and the log
        // only listens.
        return QObject::eventFilter(watched, event);
    }
};

// The avatar inside the card's photo button (the page shows other avatars too).
UserAvatar *cardAvatar(SettingsEnv &env)
{
    QWidget *photo = env.find("accountPhoto");
    return photo ? photo->findChild<UserAvatar *>() : nullptr;
}

// The opacity the photo button is drawn with; -1 while no photo button is shown (a rebuilt card
// is shown one turn of the event loop after it is built).
double photoOpacity(SettingsEnv &env)
{
    QWidget *photo = env.find("accountPhoto");
    if (!photo)
        return -1;
    // A button without the effect is drawn fully opaque, so it reports 1.0 just as an effect set
    // to 1 does.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(photo->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// A missing label gives an empty string, so a QTRY check can go on polling while the card is being
// rebuilt.
QString photoHint(SettingsEnv &env)
{
    auto *hint = env.find<QLabel>("accountPhotoHint");
    return hint ? hint->text() : QString();
}

} // namespace

// An empty "sent" marks a name the card must refuse; saveName derives both the error flag and the
// expected lack of requests from it.
void AccountCardTest::saveName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("toastKey");
    QTest::addColumn<QString>("sent");
    // Three characters as typed but one after trimming, so this row fails if the length is judged
    // with the spaces.
    QTest::newRow("one letter in spaces") << " a " << "account_name_short" << "";
    QTest::newRow("Cyrillic") << "Иван" << "name_latin_only" << "";
    QTest::newRow("Persian") << "سارا" << "name_latin_only" << "";
    // Accents, an apostrophe, a hyphen and an inner space all pass; only the outer spaces are
    // missing from what is sent.
    QTest::newRow("accented Latin with apostrophe and hyphen")
        << "  Zoë O'Neil-Brandt " << "w_settings_name_saved_toast" << "Zoë O'Neil-Brandt";
}

void AccountCardTest::saveName()
{
    QFETCH(QString, typed);
    QFETCH(QString, toastKey);
    QFETCH(QString, sent);
    SettingsEnv env;
    QVERIFY(env.ok);
    // The reply carries back the name from the request, so the later checks on state and header
    // follow what was really sent.
    env.f.server.on("update_profile", [](const qvtest::FakeApiServer::Request &r) {
        return Reply::ok(userRecord({{"name", r.json().value("name")}}));
    });
    env.openSettings();
    QLineEdit *name = field(env, "accountName");
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Sara"));
    QCOMPARE(name->maxLength(), 60);
    typeField(name, typed);
    env.tap("accountSaveName");
    QTRY_COMPARE(env.toast(), textFor(toastKey));
    QCOMPARE(env.toastIsError(), sent.isEmpty());
    if (sent.isEmpty()) {
        // A refused name is stopped in the card: the toast is up and the server has heard nothing.
        QCOMPARE(env.f.server.count("update_profile"), 0);
        return;
    }
    // Compares the whole object, so an additional key in the request would fail as well.
    QCOMPARE(env.f.server.last("update_profile").json(), (QJsonObject{{"name", sent}}));
    // The new name everywhere: the app state and the page header; the field keeps what was typed.
    QCOMPARE(userDisplayName(*env.state().user()), sent);
    QTRY_VERIFY(env.find<QLabel>("headerName") && env.find<QLabel>("headerName")->text() == sent);
    // The field still holds the outer spaces, although the saved name was trimmed.
    QCOMPARE(field(env, "accountName")->text(), typed);
}

// A record without the has_password key counts as having a password; only an explicit false takes
// the fields away.
void AccountCardTest::passwordFields_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("shown");
    QTest::newRow("key missing") << QJsonObject{} << true;
    QTest::newRow("has a password") << QJsonObject{{"has_password", true}} << true;
    QTest::newRow("no password of its own") << QJsonObject{{"has_password", false}} << false;
}

void AccountCardTest::passwordFields()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, shown);
    // Persian is written right to left, so the left-to-right check on the new-password field below
    // tests a setting of its own and not the default direction.
    SettingsEnv env(QStringLiteral("fa"), userRecord(extra));
    QVERIFY(env.ok);
    env.openSettings();
    // Shows that the card is on the page; otherwise the missing password fields of the last row
    // would prove nothing.
    QVERIFY(env.find("accountName"));
    QCOMPARE(field(env, "accountCurrentPassword") != nullptr, shown);
    QCOMPARE(field(env, "accountNewPassword") != nullptr, shown);
    QCOMPARE(env.find("accountChangePassword") != nullptr, shown);
    if (!shown)
        return;
    QCOMPARE(field(env, "accountCurrentPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(field(env, "accountNewPassword")->layoutDirection(), Qt::LeftToRight);
    // Typing into the current password alone enables the change.
    QVERIFY(!env.find("accountChangePassword")->isEnabled());
    typeField(field(env, "accountCurrentPassword"), "x");
    QVERIFY(env.find("accountChangePassword")->isEnabled());
    // Emptying the field must disable the button again, so its state follows the text and is not
    // switched on once for good.
    typeField(field(env, "accountCurrentPassword"), "");
    QVERIFY(!env.find("accountChangePassword")->isEnabled());
}

void AccountCardTest::changePassword_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("taken: both cleared") << true;
    QTest::newRow("refused: both kept") << false;
}

void AccountCardTest::changePassword()
{
    QFETCH(bool, succeeds);
    SettingsEnv env;
    QVERIFY(env.ok);
    env.f.server.on("change_password",
        succeeds ? Reply::ok(QJsonObject{}) : accounttest::refusal("wrong_password", {}, "رمز فعلی درست نیست"));
    env.openSettings();
    // The outer spaces here and in the new password must reach the server: passwords go out as
    // typed, unlike the name.
    typeField(field(env, "accountCurrentPassword"), " old pw ");
    typeField(field(env, "accountNewPassword"), "new pw 2 ");
    env.tap("accountChangePassword");
    QTRY_COMPARE(env.f.server.count("change_password"), 1);
    QCOMPARE(env.f.server.last("change_password").json(), (QJsonObject{{"current", " old pw "}, {"new", "new pw 2 "}}));
    // The request count rises before the reply has been handled, so the toast is awaited before
    // the fields are looked at.
    QTRY_VERIFY(!env.toast().isEmpty());
    QCOMPARE(env.toastIsError(), !succeeds);
    if (succeeds)
        QCOMPARE(env.toast(), textFor("w_settings_password_changed_toast"));
    // Success empties both fields; a refusal leaves them as typed, spaces included.
    QCOMPARE(field(env, "accountCurrentPassword")->text(), succeeds ? QString() : QStringLiteral(" old pw "));
    QCOMPARE(field(env, "accountNewPassword")->text(), succeeds ? QString() : QStringLiteral("new pw 2 "));
    // Both buttons follow one busy flag, so the name button must also stop loading once the
    // password change ends.
    QTRY_VERIFY(!env.find<AppButton>("accountSaveName")->isLoading());
}

void AccountCardTest::guestSeesNoCard()
{
    // The empty optional in place of a user record makes this a guest session.
    SettingsEnv env(QStringLiteral("en"), std::nullopt);
    QVERIFY(env.ok);
    // A card built by itself, outside the settings page: for a guest it is hidden and has height
    // 0, so it would take no room in a layout.
    AccountPage card;
    QVERIFY(card.isHidden());
    QCOMPARE(card.height(), 0);
    env.openSettings();
    QVERIFY(!env.find("accountCard"));
    QVERIFY(!env.find("accountName"));
}

void AccountCardTest::photoRowRunsThePhotoChange()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    int calls = 0;
    // The upload runs until the test lets it end (a future, not a timer: awaiting a private
    // signal such as a timer's timeout trips the undefined-behaviour checker in the coroutine
    // library).
    QPromise<void> gate;
    // Started but not finished, the promise keeps its future pending, which holds the changer at
    // co_await until gate.finish().
    gate.start();
    QFuture<void> gateRef = gate.future();
    // A coroutine lambda reaches its captures through the closure object, which may be gone after
    // a suspension if the changer is replaced. That is why gateRef is copied into a local before
    // co_await and calls is touched only ahead of it.
    AccountPageState::setPhotoChanger([&calls, gateRef](QPointer<QWidget> context) -> QCoro::Task<void> {
        ++calls;
        QFuture<void> held = gateRef; // the frame's own copy, before the first suspension
        if (context)
            co_await held;
    });
    env.openSettings();
    QCOMPARE(env.find<QLabel>("accountPhotoHint")->text(), textFor("w_settings_photo_hint"));
    env.tap("accountPhoto");
    QTRY_COMPARE(calls, 1);
    QTRY_COMPARE(env.find<QLabel>("accountPhotoHint")->text(), textFor("w_shared_uploading"));
    QVERIFY(env.find("accountPhoto")->property("uploading").toBool());
    // A tap while uploading does nothing.
    env.tap("accountPhoto");
    // Gives a second call the chance to run before the count is read; without it the check could
    // pass merely because nothing had been processed yet.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    gate.finish();
    QTRY_COMPARE(env.find<QLabel>("accountPhotoHint")->text(), textFor("w_settings_photo_hint"));
    // The changer refers to the local variable calls, so it is removed before that variable goes
    // out of scope.
    AccountPageState::setPhotoChanger({});
}

void AccountCardTest::photoUploadThroughTheCard_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("taken: the reloaded record brings the photo") << true;
    QTest::newRow("server error 500") << false;
}

void AccountCardTest::photoUploadThroughTheCard()
{
    QFETCH(bool, taken);
    SettingsEnv env;
    QVERIFY(env.ok);
    const QByteArray jpeg = smallJpeg();
    // Stands in for the image picker, so no dialog opens and the uploaded bytes are known in
    // advance.
    ImagePicker::setPickFunctionForTests([jpeg](ImagePicker::Request) -> QCoro::Task<std::optional<QByteArray>> {
        co_return jpeg;
    });
    const QString photoPath = QStringLiteral("/photos/new.png");
    const QString photoUrl = env.f.server.rootUrl() + photoPath;
    const QByteArray png = smallPng();
    env.f.server.onPath(photoPath, [png](const auto &) { return Reply::raw(png, 200, "image/png"); });
    // The upload is kept back until the test has looked at the card while it runs.
    env.f.server.on("photo_upload",
        (taken ? Reply::ok(QJsonObject{{"photo_thumb_url", photoUrl}}) : Reply::fail(QStringLiteral("Server trouble"), 500))
            .heldBack());
    // Registered for both rows. In the failing row the avatar must stay empty because "me" is not
    // asked, not because the record has no photo to offer.
    env.f.server.on("me", Reply::ok(userRecord({{"photo_thumb_url", photoUrl}})));
    env.openSettings();
    auto *card = env.find<AccountPage>("accountCard");
    QVERIFY(card);
    QVERIFY(cardAvatar(env) && !cardAvatar(env)->hasPhoto());
    // Typed but not saved; the text has to survive both the upload and the rebuild of the card.
    typeField(field(env, "accountName"), "Mina Rose");
    ToastLog toasts(env.root.get());
    // Requests made while the page opened may already be counted, so later checks compare with
    // this number instead of zero.
    const int meBefore = env.f.server.count("me");

    env.tap("accountPhoto");
    // The request is counted although its reply is held back, so the checks up to releaseHeld()
    // see the card in the middle of the upload.
    QTRY_COMPARE(env.f.server.count("photo_upload"), 1);
    const auto parts = qvtest::parseForm(env.f.server.last("photo_upload"));
    // The form holds the picture and nothing else.
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().body, jpeg);
    QVERIFY(card->state()->uploading());
    QCOMPARE(photoOpacity(env), 0.5);
    QCOMPARE(photoHint(env), textFor("w_shared_uploading"));
    // The upload is not the busy of the two buttons: they show what that flag says.
    QVERIFY(!card->state()->busy());
    QCOMPARE(env.find<AppButton>("accountSaveName")->isLoading(), card->state()->busy());
    QCOMPARE(env.find<AppButton>("accountChangePassword")->isLoading(), card->state()->busy());
    QVERIFY(toasts.messages.isEmpty());

    // The returned 1 confirms that exactly one reply was waiting.
    QCOMPARE(env.f.server.releaseHeld(), 1);
    QTRY_VERIFY(!card->state()->uploading());
    // Not a waiting check: the toast must be there as soon as uploading has ended. Reading the log
    // instead of the screen also catches a toast that another replaced at once.
    QCOMPARE(toasts.messages.size(), 1);
    QCOMPARE(toasts.errors.first(), !taken);
    QTRY_COMPARE(photoOpacity(env), 1.0);
    QTRY_COMPARE(photoHint(env), textFor("w_settings_photo_hint"));
    QCOMPARE(card->nameField()->text(), QStringLiteral("Mina Rose"));
    if (!taken) {
        QCOMPARE(toasts.messages.first(), QStringLiteral("Server trouble"));
        // A failed upload must not reload the user record.
        QCOMPARE(env.f.server.count("me"), meBefore);
        QVERIFY(cardAvatar(env) && !cardAvatar(env)->hasPhoto());
        return;
    }
    QCOMPARE(toasts.messages.first(), miscText("misc_photo_updated"));
    // One reload, no more: the new address reaches the app state through "me".
    QCOMPARE(env.f.server.count("me"), meBefore + 1);
    QCOMPARE(env.state().user()->map().value("photo_thumb_url").toString(), photoUrl);
    // The rebuilt card draws the new address.
    QTRY_VERIFY(cardAvatar(env) && cardAvatar(env)->hasPhoto());
    // hasPhoto() does not say where the picture came from, so the request list is searched for the
    // photo's path.
    bool fetched = false;
    for (const auto &r : env.f.server.requests())
        fetched = fetched || r.path == photoPath;
    QVERIFY(fetched);
    QCOMPARE(photoOpacity(env), 1.0);
    // The rebuilt card still holds the field with what was typed.
    QTRY_VERIFY(field(env, "accountName") == card->nameField());
    QCOMPARE(card->nameField()->text(), QStringLiteral("Mina Rose"));
    // Checked again at the end, so a further toast from the reload or the rebuild would be
    // noticed.
    QCOMPARE(toasts.messages.size(), 1);
}

void AccountCardTest::deletionBody_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QJsonObject>("body");
    // The confirmation word is trimmed while the password keeps its spaces.
    QTest::newRow("password as typed") << true << " pw " << " DELETE "
                                       << QJsonObject{{"confirm", "DELETE"}, {"password", " pw "}};
    // Without a password the same field is read as an e-mail address: it is trimmed and sent under
    // confirm_email.
    QTest::newRow("no password: the e-mail trimmed") << false << " a@b.c " << " DELETE "
                                                     << QJsonObject{{"confirm", "DELETE"}, {"confirm_email", "a@b.c"}};
}

void AccountCardTest::deletionBody()
{
    QFETCH(bool, password);
    QFETCH(QString, identity);
    QFETCH(QString, confirm);
    QFETCH(QJsonObject, body);
    // The body is checked twice: here straight from accountDeleteBody, and below as the page sends
    // it, which also covers how the page passes its fields on.
    QCOMPARE(accountDeleteBody(identity, confirm, password), body);

    SettingsEnv env(QStringLiteral("en"), userRecord({{"has_password", password}}));
    QVERIFY(env.ok);
    // A refusal leaves the page open, so its fields can still be read after the request.
    env.f.server.on("account_delete", accounttest::refusal("bad_confirm"));
    auto *page = new DeleteAccountPage;
    env.push(page);
    QCOMPARE(page->identityField()->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
    QVERIFY(showsText(env.root.get(), textFor(password ? "auth_password" : "auth_email")));
    typeField(page->identityField(), identity);
    typeField(page->confirmField(), confirm);
    env.tap("deleteSubmit");
    QTRY_COMPARE(env.f.server.count("account_delete"), 1);
    // Matches the request with the same expected object, so the page must pick the key that fits
    // has_password.
    QCOMPARE(env.f.server.last("account_delete").json(), body);
    // A refusal keeps the user and the fields.
    QTRY_VERIFY(env.toastIsError());
    QVERIFY(env.state().user());
    QCOMPARE(page->identityField()->text(), identity);
}

void AccountCardTest::deletionNeedsTheServer()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    auto *page = new DeleteAccountPage;
    env.push(page);
    // Enabled although both fields are empty, so in this test the online flag alone accounts for
    // the changes that follow.
    QVERIFY(page->submitButton()->isEnabled());
    env.state().setOnline(false);
    QTRY_VERIFY(!page->submitButton()->isEnabled());
    env.state().setOnline(true);
    QTRY_VERIFY(page->submitButton()->isEnabled());
}

void AccountCardTest::deletionEndsAsGuestAndWipesTheAccount()
{
    SettingsEnv env;
    QVERIFY(env.ok);
    env.state().bindOfflineHooks();
    env.f.server.on("account_delete", Reply::ok(QJsonObject{}));
    // What the account left on the device: a queued answer, an Outbox item and a pending grade,
    // beside another account's Outbox item and grade.
    OfflineSync &sync = OfflineSync::instance();
    // Opens a queue entry, adds one answer and closes it, which leaves an answer waiting to be
    // sent.
    const QString row = sync.openQueueEntry(QStringLiteral("quiz"));
    sync.appendAnswer(row, QJsonObject{{"question_id", 5}, {"text", "x"}});
    sync.closeQueueEntry(row);
    Outbox &outbox = Outbox::instance();
    // The account being deleted owns u:7; u:9 stands for another account on the same device whose
    // data must remain.
    QJsonObject mine{{"kind", "post"}, {"endpoint", "placement_submit"}, {"body", QJsonObject{}}, {"owner", "u:7"}};
    QJsonObject theirs{{"kind", "post"}, {"endpoint", "placement_submit"}, {"body", QJsonObject{}}, {"owner", "u:9"}};
    outbox.addWithUid(mine);
    outbox.addWithUid(theirs);
    // One grade for each owner, so the wipe has to choose by the "u" field and cannot simply drop
    // the whole list.
    PrefStore::instance().setString("qv_pending_grades",
        R"([{"q":1,"g":"hard","u":"u:7"},{"q":2,"g":"easy","u":"u:9"}])");
    env.state().refreshPendingCount();
    // A value other than zero, so the 0 expected after the deletion shows a real reset.
    env.state().setUnreadCount(4);
    // Waits until the count is above zero; otherwise the later check for 0 could pass with nothing
    // ever having been pending.
    QTRY_VERIFY(env.state().pendingAnswers() > 0);

    env.openSettings();
    auto *page = new DeleteAccountPage;
    env.push(page);
    // The root page, the settings and the deletion page. After the deletion the depth must be 1,
    // so both upper pages have been closed.
    QCOMPARE(navigatorKey()->depth(), 3);
    typeField(page->identityField(), "pw");
    typeField(page->confirmField(), "DELETE");
    env.tap("deleteSubmit");
    // The user disappearing is the first sign of success. The token must be gone by then, while
    // the pages and the pending count are given time to follow.
    QTRY_VERIFY(!env.state().user());
    QVERIFY(!ApiClient::instance().hasToken());
    QTRY_COMPARE(navigatorKey()->depth(), 1);
    QCOMPARE(env.state().unreadCount(), 0);
    QTRY_COMPARE(env.state().pendingAnswers(), 0);
    QCOMPARE(sync.pendingAnswerCount(), 0);
    // Both the number and the owner are checked: one item alone could also be the wrong one.
    const QList<QJsonObject> left = outbox.load();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().value("owner").toString(), QStringLiteral("u:9"));
    // Read back from the stored preference, so this covers what is on the device and not just what
    // is in memory.
    const QList<QJsonObject> grades = readPendingGrades(PrefStore::instance());
    QCOMPARE(grades.size(), 1);
    QCOMPARE(grades.first().value("u").toString(), QStringLiteral("u:9"));
    // Empties the hooks that bindOfflineHooks() was called for, so none stays bound after the
    // test.
    env.state().hooks() = {};
}

QV_TEST(AccountCardTest)
#include "account_card_test.moc"
