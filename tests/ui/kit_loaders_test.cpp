/*
 * Builds error views and loader views inside a test host and drives them by clicking their
 * buttons, with no server behind them. Failures are handed over as exception pointers or thrown by
 * a scripted loader, and the tests read back which panel shows, what the buttons do and how often
 * the loader ran. Loading is asynchronous, so results are waited for with the QTRY macros, while
 * states that must hold at once are compared directly. Online state, token, signed-in user and
 * login presenter are shared by the whole program and have to be set before the view or click that
 * reads them.
 */
#include "api/api_error.h"
#include "kit_support.h"
#include "support/qv_test.h"
#include "ui/kit/error_views.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/motion.h"
#include "ui/kit/sign_in_gates.h"

#include <QCoroTimer>
#include <QJsonObject>
#include <QLabel>
#include <memory>
#include <stdexcept>

// The error view's three panels and the loaders that put loading, content and failure together.
class KitLoadersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The presenter is global, and the one set in signInPanelRetriesAfterSignIn() refers to that
    // method's local variables, so it must not stay behind.
    void cleanup() { setLoginPagePresenter({}); }
    void errorViewPanels_data();
    void errorViewPanels();
    void errorViewWithoutRetryHasNoButton();
    void signInPanelRetriesAfterSignIn_data();
    void signInPanelRetriesAfterSignIn();
    void signInPanelInUiLanguage_data();
    void signInPanelInUiLanguage();
    void loaderShowsLoadingThenContent();
    void offlineWithToken_data();
    void offlineWithToken();
    void failureThenRetryRunsLoaderAgain();
    void failedReloadKeepsContentAndSaysSo();
    void resultAfterViewIsGoneIsDropped();
    void loadingViewReadsMessageOnly();
};

namespace {
// Wraps the error the way a caught one reaches the view. Status 0 stands for no answer from the
// server.
std::exception_ptr apiError(int status, const QString &message = QStringLiteral("boom"))
{
    return std::make_exception_ptr(ApiError(message, status));
}

// Runs that finish on the next turn of the event loop with a scripted outcome.
struct InstantLoader {
    // Goes up as a run starts, so runs that end in an exception are counted too.
    int calls = 0;
    // Call number i takes outcome i, and calls past the end repeat the last one: with two
    // outcomes, three calls take 0, 1 and 1. At least one is needed, since an empty list leaves no
    // function to call. An outcome fails by throwing.
    QList<std::function<QString()>> outcomes;
    // The function refers back to this object and reads its outcomes after the wait, so the loader
    // has to outlive the runs it started.
    std::function<QCoro::Task<QString>()> fn()
    {
        return [this]() -> QCoro::Task<QString> {
            const int i = calls++;
            // Gives control back before any result exists, which lets a test see the loading view
            // first.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            co_return outcomes.value(qMin(i, int(outcomes.size()) - 1))();
        };
    }
};

// Makes the content as a label with a fixed name, by which contentText() finds it. If reloadOut is
// given, it receives the callback the loader view passes to the builder; the target must live as
// long as the builder is in use.
std::function<QWidget *(const QString &, std::function<void()>)> labelBuilder(
    std::function<void()> *reloadOut = nullptr)
{
    return [reloadOut](const QString &text, std::function<void()> reload) -> QWidget * {
        // Overwritten by each build, so the test holds the callback of the newest content.
        if (reloadOut)
            *reloadOut = reload;
        auto *l = new QLabel(text);
        l->setObjectName(QStringLiteral("content"));
        return l;
    };
}

// A missing label and a hidden one both give an empty string. Waiting for a text therefore also
// waits until it can be seen.
QString contentText(QWidget *root)
{
    auto *l = kittest::child<QLabel>(root, QStringLiteral("content"));
    return l && l->isVisible() ? l->text() : QString();
}
} // namespace

void KitLoadersTest::errorViewPanels_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("button");
    QTest::newRow("no answer") << 0 << int(ErrorView::Shown::onlineOnly) << "retry";
    QTest::newRow("401") << 401 << int(ErrorView::Shown::signIn) << "login";
    QTest::newRow("500") << 500 << int(ErrorView::Shown::failure) << "retry";
    QTest::newRow("404") << 404 << int(ErrorView::Shown::failure) << "retry";
    // A negative status tells the test to use a std::runtime_error, an exception that carries no
    // status.
    QTest::newRow("not an api error") << -1 << int(ErrorView::Shown::failure) << "retry";
}

void KitLoadersTest::errorViewPanels()
{
    QFETCH(int, status);
    QFETCH(int, shown);
    QFETCH(QString, button);
    kittest::Host host;
    int retries = 0;
    const std::exception_ptr error
        = status < 0 ? std::make_exception_ptr(std::runtime_error("disk")) : apiError(status);
    auto *view = new ErrorView(
        error, [&] { ++retries; }, host.w());
    view->resize(600, 600);
    view->show();
    QCOMPARE(int(view->shown()), shown);
    // The online-only view must be there for status 0 and absent for the others, whatever shown()
    // reports.
    QCOMPARE(view->findChild<OnlineOnlyView *>() != nullptr, status == 0);
    auto *b = kittest::child<AppButton>(view, button);
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    // The button of the 401 panel opens the login page rather than calling retry directly;
    // signInPanelRetriesAfterSignIn() covers it.
    if (status != 401) {
        kittest::click(b);
        QCOMPARE(retries, 1);
    }
}

void KitLoadersTest::errorViewWithoutRetryHasNoButton()
{
    kittest::Host host;
    ErrorView failure(apiError(500), nullptr);
    QVERIFY(!kittest::child<AppButton>(&failure, QStringLiteral("retry")));
    // The online-only view always offers its retry, doing nothing without a callback.
    ErrorView offline(apiError(0), nullptr);
    auto *retry = kittest::child<AppButton>(&offline, QStringLiteral("retry"));
    QVERIFY(retry);
    // Must do no harm although the callback is null.
    kittest::click(retry);
}

void KitLoadersTest::signInPanelRetriesAfterSignIn_data()
{
    QTest::addColumn<bool>("signsIn");
    QTest::newRow("signed in") << true;
    QTest::newRow("gave up") << false;
}

// The login button runs the presenter, and its answer decides: true leads to one retry, false to
// none.
void KitLoadersTest::signInPanelRetriesAfterSignIn()
{
    QFETCH(bool, signsIn);
    kittest::Host host;
    int shownLogin = 0, retries = 0;
    setLoginPagePresenter([&](QWidget *) -> QCoro::Task<bool> {
        ++shownLogin;
        if (signsIn) {
            // User and token are both in place before the presenter answers true, so the retry
            // already runs as a signed-in user.
            AppState::instance().setSignedInUser(QJsonObject { { QStringLiteral("id"), 7 } });
            ApiClient::instance().setToken(QStringLiteral("tok"));
        }
        co_return signsIn;
    });
    auto *view = new ErrorView(
        apiError(401, QStringLiteral("session ended")), [&] { ++retries; }, host.w());
    view->resize(600, 600);
    view->show();
    kittest::click(kittest::child<AppButton>(view, QStringLiteral("login")));
    QTRY_COMPARE(shownLogin, 1);
    // The retry may come a few turns of the event loop after the presenter ran, so it is waited
    // for.
    if (signsIn)
        QTRY_COMPARE(retries, 1);
    else
        QCOMPARE(retries, 0);
}

void KitLoadersTest::signInPanelInUiLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");
    QTest::newRow("fa") << "fa" << QStringLiteral("برای ادامه وارد شوید") << QStringLiteral("ورود");
    QTest::newRow("en") << "en"
                        << "Log in to continue"
                        << "Log in";
    QTest::newRow("de") << "de"
                        << "Melde dich an, um fortzufahren"
                        << "Anmelden";
    // There is no Chinese text for this panel, so English stands in.
    QTest::newRow("zh overlay reads English") << "zh"
                                              << "Log in to continue"
                                              << "Log in";
}

void KitLoadersTest::signInPanelInUiLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, button);
    // Made before the view, because the host sets the language in which the view builds its texts.
    kittest::Host host(QSize(600, 600), lang);
    ErrorView view(apiError(401), [] {});
    auto *panel = view.findChild<MessagePanel *>();
    QVERIFY(panel);
    QCOMPARE(panel->title(), title);
    QCOMPARE(kittest::child<AppButton>(&view, QStringLiteral("login"))->shownText(), button);
}

void KitLoadersTest::loaderShowsLoadingThenContent()
{
    kittest::Host host;
    InstantLoader loader;
    loader.outcomes << [] { return QStringLiteral("first"); };
    auto *view = makeAsyncLoader<QString>(loader.fn(), labelBuilder(), host.w());
    view->resize(500, 500);
    view->show();
    // Compared without turning the event loop. The scripted loader sleeps for 1 ms, so its result
    // cannot be there yet.
    QCOMPARE(view->showing(), LoaderView::Showing::loading);
    QVERIFY(view->findChild<LoadingView *>());
    QTRY_COMPARE(view->showing(), LoaderView::Showing::content);
    QCOMPARE(contentText(view), QStringLiteral("first"));
    QCOMPARE(loader.calls, 1);
}

// Only the future loader skips the load when the program is offline and holds a token. As a guest
// it tries anyway, and the async loader tries even with a token.
void KitLoadersTest::offlineWithToken_data()
{
    QTest::addColumn<bool>("future");
    QTest::addColumn<bool>("token");
    QTest::addColumn<bool>("loaderCalled");
    QTest::newRow("future, signed in") << true << true << false;
    QTest::newRow("future, guest") << true << false << true;
    QTest::newRow("async, signed in") << false << true << true;
}

void KitLoadersTest::offlineWithToken()
{
    QFETCH(bool, future);
    QFETCH(bool, token);
    QFETCH(bool, loaderCalled);
    kittest::Host host;
    AppState::instance().setOnline(false);
    if (token)
        ApiClient::instance().setToken(QStringLiteral("tok"));
    InstantLoader loader;
    // The load fails with no connection, so all three rows end on the same panel. The call count
    // is what tells a skipped load from a failed one.
    loader.outcomes << []() -> QString { throw ApiError::noConnection(); };
    auto *view = future ? makeFutureLoader<QString>(loader.fn(), labelBuilder(), host.w())
                        : makeAsyncLoader<QString>(loader.fn(), labelBuilder(), host.w());
    view->resize(500, 600);
    view->show();
    QTRY_COMPARE(view->showing(), LoaderView::Showing::onlineOnly);
    QCOMPARE(loader.calls, loaderCalled ? 1 : 0);
    QVERIFY(view->findChild<OnlineOnlyView *>());
    // Retry runs the load again (and again without the loader while still offline and signed in).
    kittest::click(kittest::child<AppButton>(view, QStringLiteral("retry")));
    // Waited for first, because the panel from before the click still shows and would satisfy the
    // next check at once.
    if (loaderCalled)
        QTRY_COMPARE(loader.calls, 2);
    QTRY_COMPARE(view->showing(), LoaderView::Showing::onlineOnly);
    // Without the loader the count stays at 0 after the retry as well.
    QCOMPARE(loader.calls, loaderCalled ? 2 : 0);
}

void KitLoadersTest::failureThenRetryRunsLoaderAgain()
{
    kittest::Host host;
    InstantLoader loader;
    // The first run fails with 500 and the second succeeds, so the content can only come from a
    // second call.
    loader.outcomes << []() -> QString { throw ApiError(QStringLiteral("server"), 500); }
        << [] { return QStringLiteral("second"); };
    auto *view = makeFutureLoader<QString>(loader.fn(), labelBuilder(), host.w());
    view->resize(500, 600);
    view->show();
    QTRY_COMPARE(view->showing(), LoaderView::Showing::error);
    auto *ev = view->findChild<ErrorView *>();
    QVERIFY(ev);
    QCOMPARE(ev->shown(), ErrorView::Shown::failure);
    kittest::click(kittest::child<AppButton>(view, QStringLiteral("retry")));
    QTRY_COMPARE(view->showing(), LoaderView::Showing::content);
    QCOMPARE(loader.calls, 2);
    QCOMPARE(contentText(view), QStringLiteral("second"));
}

void KitLoadersTest::failedReloadKeepsContentAndSaysSo()
{
    kittest::Host host;
    InstantLoader loader;
    loader.outcomes << [] { return QStringLiteral("old"); } <<
        []() -> QString { throw ApiError(QStringLiteral("server"), 500); } << [] { return QStringLiteral("new"); };
    std::function<void()> reload;
    auto *view = makeAsyncLoader<QString>(loader.fn(), labelBuilder(&reload), host.w());
    view->resize(500, 600);
    view->show();
    QTRY_COMPARE(contentText(view), QStringLiteral("old"));
    // The callback that labelBuilder() stored when "old" was built. It starts the second run,
    // which is scripted to fail.
    reload();
    // While reloading the old content stays, never the loading view.
    QCOMPARE(view->showing(), LoaderView::Showing::content);
    // Null until a reload has failed, so this waits for the failure without the content changing.
    QTRY_VERIFY(view->staleErrorLine());
    QCOMPARE(view->showing(), LoaderView::Showing::content);
    QCOMPARE(contentText(view), QStringLiteral("old"));
    QVERIFY(view->staleErrorLine()->isVisible());
    // Searched for inside the error line, as the content beside it is still on view. The click
    // starts the third run.
    kittest::click(kittest::child<AppButton>(view->staleErrorLine(), QStringLiteral("retry")));
    QTRY_COMPARE(contentText(view), QStringLiteral("new"));
    // A reload that succeeds takes the error line away again.
    QVERIFY(!view->staleErrorLine());
    QCOMPARE(loader.calls, 3);
}

void KitLoadersTest::resultAfterViewIsGoneIsDropped()
{
    kittest::Host host;
    InstantLoader loader;
    bool built = false;
    bool answered = false;
    // Records that the run got as far as making its result, which is the moment the test waits for
    // below.
    loader.outcomes << [&answered] {
        answered = true;
        return QStringLiteral("late");
    };
    auto *view = makeAsyncLoader<QString>(
        loader.fn(),
        [&](const QString &, std::function<void()>) -> QWidget * {
            built = true;
            return new QLabel;
        },
        host.w());
    // Deleted with the first run still in its 1 ms sleep, so the result arrives when there is no
    // view to take it.
    delete view;
    // The loader's result is handed on as soon as it is made: by then the dropped view built nothing.
    QTRY_VERIFY(answered);
    QVERIFY(!built);
}

// The message reaches assistive tools as the accessible name, with a general text when none is
// given. The picture stays the same skeleton of four rows.
void KitLoadersTest::loadingViewReadsMessageOnly()
{
    kittest::Host host;
    LoadingView plain;
    QCOMPARE(plain.accessibleName(), QStringLiteral("Loading…"));
    LoadingView told(QStringLiteral("Fetching words"));
    QCOMPARE(told.accessibleName(), QStringLiteral("Fetching words"));
    QVERIFY(told.findChildren<QLabel *>().isEmpty()); // the message is not drawn
    QCOMPARE(told.skeleton()->rows(), 4);
}

QV_TEST(KitLoadersTest)
#include "kit_loaders_test.moc"
