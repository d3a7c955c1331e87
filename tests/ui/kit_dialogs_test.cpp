/*
 * Drives the kit's asynchronous dialogs, toasts, links and page stack from the outside. A typical
 * slot starts a coroutine with kittest::start() or startVoid(), acts on the overlay it opened by
 * clicking children found by object name, waits for the run and then checks the answer, the toasts
 * and the requests made. Answers land in variables owned by the slot, often a std::optional, so
 * that "not finished" differs from a real answer. FakePlatform records opened links, and
 * apitest::Fixture answers and counts the server calls.
 */
#include "api/api_test_util.h"
#include "kit_support.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "ui/kit/report_dialog.h"
#include "ui/kit/sign_in_gates.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPlainTextEdit>

// Toasts, the confirmation dialog, links, the navigator, the report dialog and the sign-in prompts.
class KitDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The presenters set below capture locals of their slot by reference, so they must be gone
    // before another slot could call them.
    void cleanup() { setLoginPagePresenter({}); }
    void confirmAnswers_data();
    void confirmAnswers();
    void confirmDangerLookAndEmptyMessage();
    void secondToastReplacesFirst();
    void toastWithoutWindowDoesNothing();
    void linksOpenOnlyWebAndMail_data();
    void linksOpenOnlyWebAndMail();
    void pushPageCompletesWithResult();
    void outcomeSurvivesEarlyDeletion_data();
    void outcomeSurvivesEarlyDeletion();
    void reportOfflineShowsOnlyToast();
    void reportReasonLength_data();
    void reportReasonLength();
    void reportWordOnlyAndServerFailure();
    void reportDismissedShowsNoToast();
    void loginPromptShowsOnce();
    void loginPromptChoices_data();
    void loginPromptChoices();
    void guestOrLogin_data();
    void guestOrLogin();
};

namespace {
// sendEvent() delivers the key straight to the widget before it returns, so neither focus nor an
// active window is needed.
void pressEscape(QWidget *w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Clicks near the overlay's corner, so this works only while the dialog does not reach that far.
void tapOutside(ModalOverlay *o)
{
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(3, 3));
}

// Sets the user and the token together, as a finished login. guestOrLogin() uses it both inside
// its presenter and beforehand, for the row that is already signed in.
void signInFromPresenter()
{
    AppState::instance().setSignedInUser(QJsonObject { { QStringLiteral("id"), 5 } });
    ApiClient::instance().setToken(QStringLiteral("tok"));
}
} // namespace

void KitDialogsTest::confirmAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("result");
    // Only the confirm button gives true; the other ways out all count as a no.
    QTest::newRow("confirm") << "confirm" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("outside tap") << "outside" << false;
    QTest::newRow("escape") << "escape" << false;
}

void KitDialogsTest::confirmAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, result);
    kittest::Host host;
    std::optional<bool> answer;
    auto run
        = kittest::start(confirmDialog(host.w(), QStringLiteral("Delete?"), QStringLiteral("Gone for good")), &answer);
    // The overlay is there as soon as start() returns, with no event processed in between.
    ModalOverlay *o = host.overlay();
    QVERIFY(o);
    QVERIFY(o->isVisible());
    QCOMPARE(kittest::child<QLabel>(o, QStringLiteral("title"))->text(), QStringLiteral("Delete?"));
    // For these two the word in the row is also the object name of the button.
    if (how == QLatin1String("confirm") || how == QLatin1String("cancel"))
        kittest::click(kittest::child<AppButton>(o, how));
    else if (how == QLatin1String("outside"))
        tapOutside(o);
    else if (how == QLatin1String("escape"))
        pressEscape(o);
    else
        host.window.reset();
    QVERIFY(run.wait());
    QCOMPARE(answer, std::optional<bool>(result));
    if (host.window)
        QTRY_VERIFY(!host.overlay());
}

void KitDialogsTest::confirmDangerLookAndEmptyMessage()
{
    kittest::Host host;
    std::optional<bool> answer;
    // The message is empty, the look is dangerous and the label is given: this must change the
    // button's kind, text and icon but keep title and cancel button visible.
    auto run = kittest::start(
        confirmDialog(host.w(), QStringLiteral("Leave?"), QString(), true, QStringLiteral("Leave")), &answer);
    ModalOverlay *o = host.overlay();
    auto *ok = kittest::child<AppButton>(o, QStringLiteral("confirm"));
    QCOMPARE(ok->kind(), BtnKind::danger);
    QCOMPARE(ok->shownText(), QStringLiteral("Leave"));
    QCOMPARE(o->findChild<IconBadge *>()->iconName(), QStringLiteral("warning"));
    QVERIFY(kittest::child<AppButton>(o, QStringLiteral("cancel"))->isVisible());
    QCOMPARE(kittest::child<AppButton>(o, QStringLiteral("cancel"))->shownText(), QStringLiteral("Cancel"));
    QVERIFY(kittest::child<QLabel>(o, QStringLiteral("title"))->isVisible());
    kittest::click(ok);
    QVERIFY(run.wait());
    QCOMPARE(answer, std::optional<bool>(true));

    // The same dialog with its defaults: a primary button reading "OK" and the question icon.
    auto run2 = kittest::start(confirmDialog(host.w(), QStringLiteral("Sure?"), QStringLiteral("x")), &answer);
    // Fetched again because the old pointer belonged to the first dialog, which is closed by now.
    o = host.overlay();
    QCOMPARE(kittest::child<AppButton>(o, QStringLiteral("confirm"))->kind(), BtnKind::primary);
    QCOMPARE(kittest::child<AppButton>(o, QStringLiteral("confirm"))->shownText(), QStringLiteral("OK"));
    QCOMPARE(o->findChild<IconBadge *>()->iconName(), QStringLiteral("help_circle"));
    pressEscape(o);
    QVERIFY(run2.wait());
}

void KitDialogsTest::secondToastReplacesFirst()
{
    kittest::Host host;
    showToast(host.w(), QStringLiteral("first"));
    showToast(host.w(), QStringLiteral("second"), true);
    // No event is processed after the second call, so it has to take the first toast away itself.
    QCOMPARE(host.toasts().size(), 1);
    QCOMPARE(host.toasts().first()->message(), QStringLiteral("second"));
    QVERIFY(host.toasts().first()->isError());
    // The second one keeps its full three seconds (the first one's end does not take it along).
    // A coarse timer may end up to 5% early.
    QElapsedTimer shown;
    shown.start();
    // The extra 10 seconds only leave room for a slow machine; the lower bound below is the real
    // check.
    QTRY_COMPARE_WITH_TIMEOUT(host.toasts().size(), 0, kToastMs + 10000);
    // With a toast time of 3000 ms this allows 2850 at the least. Had the first toast's timer
    // ended the second one, a shorter time could show up here.
    QVERIFY2(shown.elapsed() >= kToastMs * 95 / 100, qPrintable(QString::number(shown.elapsed())));
}

void KitDialogsTest::toastWithoutWindowDoesNothing()
{
    // There is nothing to compare: the slot passes if the call returns without a window to draw
    // on.
    showToast(nullptr, QStringLiteral("nowhere"));
}

// Three schemes pass: https, http and mailto. The others must not reach the platform, including
// text that is no address at all and an empty string.
void KitDialogsTest::linksOpenOnlyWebAndMail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.org/course" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("mailto") << "mailto:team@example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "intent://x" << false;
    QTest::newRow("not an address") << "::: not a url" << false;
    QTest::newRow("empty") << "" << false;
}

void KitDialogsTest::linksOpenOnlyWebAndMail()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    qvtest::FakePlatform platform;
    kittest::Host host;
    auto run = kittest::startVoid(openLinkExternally(host.w(), address));
    QVERIFY(run.wait());
    QCOMPARE(platform.launchedUrls().contains(address.trimmed()), opens);
    // A refused address gives exactly one toast, an opened one none.
    QCOMPARE(host.toasts().size(), opens ? 0 : 1);
    if (!opens) {
        QCOMPARE(host.toasts().first()->message(), textFor(QStringLiteral("course_web_only")));
        QVERIFY(host.toasts().first()->isError());
    }
}

void KitDialogsTest::pushPageCompletesWithResult()
{
    kittest::Host host;
    auto *stack = new PageStack(new QWidget, host.w());
    stack->resize(host.w()->size());
    stack->show();
    auto *page = new QWidget;
    // The outer optional is empty until the run has finished; the inner one is empty when the page
    // closed without a result. Hence the check of result && *result before the value is read.
    std::optional<std::optional<QVariant>> result;
    auto run = kittest::start(pushPage(stack->widget(0), page), &result);
    // The new page is current as soon as pushPage() has started.
    QCOMPARE(stack->currentWidget(), page);
    stack->closePage(page, 42);
    QVERIFY(run.wait());
    QVERIFY(result && *result);
    QCOMPARE((*result)->toInt(), 42);

    auto *second = new QWidget;
    auto run2 = kittest::start(pushPage(stack->widget(0), second), &result);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the stack and not to the page, since the stack handles going back. result
    // still holds 42 from the first page, so an empty inner value can only come from this run.
    QApplication::sendEvent(stack, &back);
    QVERIFY(run2.wait());
    QVERIFY(result && !*result); // closed with the back key: no result
}

void KitDialogsTest::outcomeSurvivesEarlyDeletion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("overlay finished") << "overlay";
    QTest::newRow("page closed") << "page";
    QTest::newRow("page destroyed") << "destroyed";
}

// A closed overlay or page deletes itself; the waiter gets its outcome even when that deletion
// runs before any other pending event (a busy event loop, a nested wait flushing deletions).
void KitDialogsTest::outcomeSurvivesEarlyDeletion()
{
    QFETCH(QString, kind);
    kittest::Host host;
    if (kind == QLatin1String("overlay")) {
        auto *overlay = new ModalOverlay(host.w(), new QWidget);
        QVariant result;
        auto run = kittest::start(runModal(overlay), &result);
        overlay->finish(7);
        // Deletes the overlay before the waiter has had a turn. If the outcome lived only in the
        // overlay, it would be lost here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(run.wait());
        QCOMPARE(result.toInt(), 7);
        return;
    }
    auto *stack = new PageStack(new QWidget, host.w());
    auto *page = new QWidget;
    std::optional<std::optional<QVariant>> result;
    auto run = kittest::start(pushPage(stack->widget(0), page), &result);
    if (kind == QLatin1String("page")) {
        stack->closePage(page, 42);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(run.wait());
        QVERIFY(result && *result);
        QCOMPARE((*result)->toInt(), 42);
    } else {
        // The page goes without closePage(), so no result was ever given. The waiter must still
        // finish, with an empty inner optional, and not hang.
        delete page;
        QVERIFY(run.wait());
        QVERIFY(result && !*result);
    }
}

void KitDialogsTest::reportOfflineShowsOnlyToast()
{
    apitest::Fixture api;
    kittest::Host host;
    AppState::instance().setOnline(false);
    auto run = kittest::startVoid(showReportDialog(host.w(), 12));
    // Offline the run ends by itself: no dialog opens that could be filled in for nothing, and no
    // request is made.
    QVERIFY(run.wait());
    QVERIFY(!host.overlay());
    QCOMPARE(host.toasts().size(), 1);
    QCOMPARE(host.toasts().first()->message(), textFor(QStringLiteral("rq_offline")));
    QCOMPARE(api.server.count(QStringLiteral("report")), 0);
}

// At least 10 characters are needed after trimming. The first row is 15 long but only 9 without
// its spaces; "wrong key!" is exactly 10 with the space inside it counted.
void KitDialogsTest::reportReasonLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("nine letters in spaces") << "   abcdefghi   " << false;
    QTest::newRow("ten letters") << "abcdefghij" << true;
    QTest::newRow("ten with spaces around") << "  wrong key!  " << true;
    QTest::newRow("only spaces") << "              " << false;
}

void KitDialogsTest::reportReasonLength()
{
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    apitest::Fixture api;
    api.server.on(QStringLiteral("report"), apitest::Reply::ok());
    kittest::Host host;
    auto run = kittest::startVoid(showReportDialog(host.w(), 12, 34));
    ModalOverlay *o = host.overlay();
    QVERIFY(o);
    // With a word id given, the title is the one for reporting a word.
    QCOMPARE(kittest::child<QLabel>(o, QStringLiteral("title"))->text(), textFor(QStringLiteral("rq_title_word")));
    auto *reason = kittest::child<QPlainTextEdit>(o, QStringLiteral("reason"));
    reason->setPlainText(typed);
    kittest::click(kittest::child<AppButton>(o, QStringLiteral("send")));
    if (!sent) {
        QCOMPARE(host.toasts().size(), 1);
        QCOMPARE(host.toasts().first()->message(), textFor(QStringLiteral("rq_short")));
        QVERIFY(host.overlay());
        // Nothing on its way: a send would have disabled cancel and set the button loading.
        QVERIFY(kittest::child<AppButton>(o, QStringLiteral("cancel"))->isEnabled());
        QVERIFY(!kittest::child<AppButton>(o, QStringLiteral("send"))->isLoading());
        // The dialog stays open after a reason that is too short, so it has to be closed by hand
        // for the run to end. The requests are counted after that, when nothing can follow.
        pressEscape(o);
        QVERIFY(run.wait());
        QCOMPARE(api.server.count(QStringLiteral("report")), 0);
        return;
    }
    // While sending: cancel disabled, the send button loading.
    QVERIFY(!kittest::child<AppButton>(o, QStringLiteral("cancel"))->isEnabled());
    QVERIFY(kittest::child<AppButton>(o, QStringLiteral("send"))->isLoading());
    // The buttons change at once on the click, but the request needs the event loop to reach the
    // server.
    QTRY_COMPARE(api.server.count(QStringLiteral("report")), 1);
    QVERIFY(run.wait(15000));
    // Counted again after the run has ended, to show that nothing was sent twice.
    QCOMPARE(api.server.count(QStringLiteral("report")), 1);
    const QJsonObject body = api.server.last(QStringLiteral("report")).json();
    QCOMPARE(body.value(QStringLiteral("question_id")).toInt(), 12);
    QCOMPARE(body.value(QStringLiteral("vocab_id")).toInt(), 34);
    // The spaces around the reason are cut from what is sent, not only from what is measured.
    QCOMPARE(body.value(QStringLiteral("reason")).toString(), typed.trimmed());
    QVERIFY(!host.overlay());
    QCOMPARE(host.toasts().size(), 1);
    QCOMPARE(host.toasts().first()->message(), textFor(QStringLiteral("rq_sent")));
    QVERIFY(!host.toasts().first()->isError());
}

void KitDialogsTest::reportWordOnlyAndServerFailure()
{
    apitest::Fixture api;
    // The queued failure answers the first request; the standing reply set next answers the
    // second.
    api.server.enqueue(QStringLiteral("report"), apitest::Reply::fail(QStringLiteral("nope"), 400));
    api.server.on(QStringLiteral("report"), apitest::Reply::ok());
    kittest::Host host;
    auto run = kittest::startVoid(showReportDialog(host.w(), std::nullopt, 77));
    ModalOverlay *o = host.overlay();
    auto *reason = kittest::child<QPlainTextEdit>(o, QStringLiteral("reason"));
    reason->setPlainText(QStringLiteral("The article is wrong here"));
    kittest::click(kittest::child<AppButton>(o, QStringLiteral("send")));
    // The failure keeps the dialog and the text, and the learner can send again.
    QTRY_VERIFY(!kittest::child<AppButton>(o, QStringLiteral("send"))->isLoading());
    QVERIFY(host.overlay());
    QCOMPARE(reason->toPlainText(), QStringLiteral("The article is wrong here"));
    QVERIFY(kittest::child<AppButton>(o, QStringLiteral("cancel"))->isEnabled());
    QCOMPARE(api.server.count(QStringLiteral("report")), 1);
    const QJsonObject body = api.server.last(QStringLiteral("report")).json();
    // Without a question the field is left out altogether, not sent as 0 or null.
    QVERIFY(!body.contains(QStringLiteral("question_id")));
    QCOMPARE(body.value(QStringLiteral("vocab_id")).toInt(), 77);
    // Sends the kept text again; this time the server accepts it, and the run can end.
    kittest::click(kittest::child<AppButton>(o, QStringLiteral("send")));
    QTRY_COMPARE_WITH_TIMEOUT(api.server.count(QStringLiteral("report")), 2, 15000);
    QVERIFY(run.wait(15000));
}

void KitDialogsTest::reportDismissedShowsNoToast()
{
    apitest::Fixture api;
    kittest::Host host;
    auto run = kittest::startVoid(showReportDialog(host.w(), 1));
    // Leaving the dialog unsent is no error and no success, so neither kind of toast may appear.
    tapOutside(host.overlay());
    QVERIFY(run.wait());
    QCOMPARE(host.toasts().size(), 0);
}

void KitDialogsTest::loginPromptShowsOnce()
{
    kittest::Host host;
    auto first = kittest::startVoid(showLoginPrompt(host.w()));
    QVERIFY(loginPromptShowing());
    // A second request while the prompt is open must not stack another one, even with the other
    // wording asked for.
    auto second = kittest::startVoid(showLoginPrompt(host.w(), true));
    QVERIFY(second.wait(100)); // completes at once
    QCOMPARE(ModalOverlay::openOn(host.w()).size(), 1);
    kittest::click(kittest::child<AppButton>(host.overlay(), QStringLiteral("notNow")));
    QVERIFY(first.wait());
    // The flag has to fall once the prompt is closed, or no later prompt could open.
    QVERIFY(!loginPromptShowing());
}

void KitDialogsTest::loginPromptChoices_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<int>("loginPages");
    QTest::newRow("not now") << "notNow" << false << 0;
    QTest::newRow("log in") << "login" << false << 1;
    QTest::newRow("sign up opens the same page") << "signup" << true << 1;
}

void KitDialogsTest::loginPromptChoices()
{
    QFETCH(QString, button);
    QFETCH(bool, limit);
    QFETCH(int, loginPages);
    // German is set here, so the texts below also show that the prompt is translated.
    kittest::Host host(QSize(900, 700), QStringLiteral("de"));
    int pages = 0;
    // Takes the place of the login page: it counts how often it is opened and reports that nobody
    // signed in. The prompt has to finish all the same.
    setLoginPagePresenter([&](QWidget *) -> QCoro::Task<bool> {
        ++pages;
        co_return false;
    });
    auto run = kittest::startVoid(showLoginPrompt(host.w(), limit));
    ModalOverlay *o = host.overlay();
    QCOMPARE(kittest::child<QLabel>(o, QStringLiteral("title"))->text(),
        limit ? QStringLiteral("Gast-Limit erreicht") : QStringLiteral("Melde dich an, um fortzufahren"));
    QCOMPARE(kittest::child<AppButton>(o, QStringLiteral("signup"))->shownText(), QStringLiteral("Registrieren"));
    kittest::click(kittest::child<AppButton>(o, button));
    QVERIFY(run.wait());
    QCOMPARE(pages, loginPages);
}

void KitDialogsTest::guestOrLogin_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("signsIn");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("loginPages");
    // The answer is true when the user may go on, as a guest or signed in. Opening the login page
    // is not enough: if it is given up, the answer is false.
    QTest::newRow("guest") << "guest" << false << true << 0;
    QTest::newRow("dismissed") << "outside" << false << false << 0;
    QTest::newRow("login succeeds") << "login" << true << true << 1;
    QTest::newRow("login given up") << "login" << false << false << 1;
    QTest::newRow("already signed in") << "" << true << true << 0;
}

void KitDialogsTest::guestOrLogin()
{
    QFETCH(QString, how);
    QFETCH(bool, signsIn);
    QFETCH(bool, result);
    QFETCH(int, loginPages);
    kittest::Host host;
    // An empty word marks the row where the user is signed in before the question. No dialog is
    // expected then, so the block below is skipped and the run has to end by itself.
    if (how.isEmpty())
        signInFromPresenter();
    int pages = 0;
    setLoginPagePresenter([&](QWidget *) -> QCoro::Task<bool> {
        ++pages;
        if (signsIn)
            signInFromPresenter();
        co_return signsIn;
    });
    std::optional<bool> answer;
    auto run = kittest::start(askGuestOrLogin(host.w()), &answer);
    if (!how.isEmpty()) {
        ModalOverlay *o = host.overlay();
        QVERIFY(o);
        QCOMPARE(kittest::child<QLabel>(o, QStringLiteral("title"))->text(), QStringLiteral("Continue as guest?"));
        if (how == QLatin1String("outside"))
            tapOutside(o);
        else
            kittest::click(kittest::child<AppButton>(o, how));
    }
    QVERIFY(run.wait());
    QCOMPARE(answer, std::optional<bool>(result));
    // Also catches a login page opened for guests, after a dismissal or for users already signed
    // in, which all expect 0.
    QCOMPARE(pages, loginPages);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc file has to be included after it;
// otherwise its meta object would be missing at link time.
QV_TEST(KitDialogsTest)
#include "kit_dialogs_test.moc"
