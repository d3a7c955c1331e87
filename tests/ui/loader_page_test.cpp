#include "api/api_error.h"
#include "core/core_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/error_views.h"
#include "ui/kit/loader_page.h"

#include <QCoroSignal>
#include <QLabel>
#include <QTimer>

namespace {

// Lets a test decide when each load ends and how.
class LoadGate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

struct LoadOutcome {
    enum Kind { value, none, fail, failAtOnce } kind;
    int number = 0;
    int status = 500;
};

struct Script {
    LoadGate gate;
    // Ends the loads waiting now; the awaiting coroutines resume from the event loop.
    void release()
    {
        gate.open();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    int calls = 0;
    QList<LoadOutcome> outcomes;
    LoaderPage<int>::Loader loader()
    {
        return [this]() -> QCoro::Task<std::optional<int>> {
            const LoadOutcome o = outcomes.value(calls, outcomes.last());
            ++calls;
            if (o.kind == LoadOutcome::failAtOnce)
                throw ApiError(QStringLiteral("boom"), o.status);
            co_await qCoro(&gate, &LoadGate::opened);
            if (o.kind == LoadOutcome::fail)
                throw ApiError(QStringLiteral("boom"), o.status);
            if (o.kind == LoadOutcome::none)
                co_return std::nullopt;
            co_return o.number;
        };
    }
};

struct Built {
    QWidget *context = nullptr;
    LoaderPage<int>::Reload reload;
    int builds = 0;
};

LoaderPage<int>::Builder labelBuilder(Built *out)
{
    return [out](QWidget *context, const int &value, LoaderPage<int>::Reload reload) -> QWidget * {
        out->context = context;
        out->reload = std::move(reload);
        ++out->builds;
        auto *l = new QLabel(QString::number(value));
        l->setObjectName(QStringLiteral("valueLabel"));
        return l;
    };
}

// The value on screen: the builder's label when it is the page's body.
QString shownValue(LoaderPageBase *page)
{
    auto *l = qobject_cast<QLabel *>(page->current());
    return l && l->objectName() == QLatin1String("loaderPageBody") ? l->text() : QString();
}

void pressRetry(LoaderPageBase *page)
{
    for (AppButton *b : page->current()->findChildren<AppButton *>())
        if (b->isEnabled()) {
            b->click();
            return;
        }
    QFAIL("no retry button");
}

using Showing = LoaderPageBase::Showing;

} // namespace

// The loader page: loading, error with retry, value with reload, and the cases in between.
class LoaderPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsLoadingThenValue();
    void failureAtOnceThenRetry_data();
    void failureAtOnceThenRetry();
    void reloadKeepsTheValueOnScreen();
    void failedReloadShowsErrorThenRetryShowsPreviousValue();
    void loaderWithoutValueIsNotAnEndlessSpinner();
    void emptyResultKeepsAnEarlierValue();
    void closingWhileLoadingRaisesNothing();
    void onlyTheLatestLoadApplies();
};

void LoaderPageTest::firstLoadShowsLoadingThenValue()
{
    Script s;
    s.outcomes = {{LoadOutcome::value, 41}};
    Built built;
    LoaderPage<int> page(QStringLiteral("Achievements"), s.loader(), labelBuilder(&built));
    QCOMPARE(page.appBar()->title(), QStringLiteral("Achievements"));
    QCOMPARE(page.showing(), Showing::loading);
    QVERIFY(qobject_cast<LoadingView *>(page.current()));
    QVERIFY(page.isLoading());
    s.release();
    QCOMPARE(page.showing(), Showing::value);
    QCOMPARE(shownValue(&page), QStringLiteral("41"));
    QCOMPARE(page.value(), std::optional<int>(41));
    QCOMPARE(built.context, &page);
    QVERIFY(!page.isLoading());
    QCOMPARE(s.calls, 1);
}

void LoaderPageTest::failureAtOnceThenRetry_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("shown");
    QTest::newRow("server error") << 500 << int(ErrorView::Shown::failure);
    QTest::newRow("no connection") << 0 << int(ErrorView::Shown::onlineOnly);
    QTest::newRow("unauthorised") << 401 << int(ErrorView::Shown::signIn);
}

void LoaderPageTest::failureAtOnceThenRetry()
{
    QFETCH(int, status);
    QFETCH(int, shown);
    Script s;
    s.outcomes = {{LoadOutcome::failAtOnce, 0, status}, {LoadOutcome::value, 7}};
    Built built;
    LoaderPage<int> page(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    QCOMPARE(page.showing(), Showing::error);
    auto *error = qobject_cast<ErrorView *>(page.current());
    QVERIFY(error);
    QCOMPARE(int(error->shown()), shown);
    QVERIFY(page.error());
    if (status == 401)
        return; // the sign-in panel retries after a sign-in, which this test does not run
    pressRetry(&page);
    // No value yet: the retry shows the loading view until it ends.
    QCOMPARE(page.showing(), Showing::loading);
    QVERIFY(!page.error());
    s.release();
    QCOMPARE(page.showing(), Showing::value);
    QCOMPARE(shownValue(&page), QStringLiteral("7"));
}

void LoaderPageTest::reloadKeepsTheValueOnScreen()
{
    Script s;
    s.outcomes = {{LoadOutcome::value, 1}, {LoadOutcome::value, 2}};
    Built built;
    LoaderPage<int> page(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    s.release();
    QCOMPARE(shownValue(&page), QStringLiteral("1"));
    QWidget *body = page.current();
    QSignalSpy changes(&page, &LoaderPageBase::changed);
    QTimer::singleShot(0, &s.gate, &LoadGate::open);
    bool sawValueWhileLoading = false;
    connect(&s.gate, &LoadGate::opened, this, [&] {
        sawValueWhileLoading = page.isLoading() && page.current() == body && shownValue(&page) == "1";
    }, Qt::DirectConnection);
    // The reload handed to the builder is awaitable and ends with the new value shown.
    QVERIFY(apitest::runVoid(built.reload()).done);
    QVERIFY(sawValueWhileLoading);
    QCOMPARE(page.showing(), Showing::value);
    QCOMPARE(shownValue(&page), QStringLiteral("2"));
    QCOMPARE(changes.count(), 1); // no loading view in between
    QCOMPARE(s.calls, 2);
}

void LoaderPageTest::failedReloadShowsErrorThenRetryShowsPreviousValue()
{
    Script s;
    s.outcomes = {{LoadOutcome::value, 1}, {LoadOutcome::fail}, {LoadOutcome::value, 3}};
    Built built;
    LoaderPage<int> page(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    s.release();
    QTimer::singleShot(0, &s.gate, &LoadGate::open);
    QVERIFY(apitest::runVoid(built.reload()).done);
    QCOMPARE(page.showing(), Showing::error);
    QCOMPARE(page.value(), std::optional<int>(1));
    pressRetry(&page);
    QCOMPARE(page.showing(), Showing::value);
    QCOMPARE(shownValue(&page), QStringLiteral("1"));
    QVERIFY(page.isLoading());
    s.release();
    QCOMPARE(shownValue(&page), QStringLiteral("3"));
}

void LoaderPageTest::loaderWithoutValueIsNotAnEndlessSpinner()
{
    Script s;
    s.outcomes = {{LoadOutcome::none}, {LoadOutcome::value, 9}};
    Built built;
    LoaderPage<int> page(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    s.release();
    QCOMPARE(page.showing(), Showing::empty);
    QVERIFY(!qobject_cast<LoadingView *>(page.current()));
    QVERIFY(!page.isLoading());
    QCOMPARE(built.builds, 0);
    pressRetry(&page);
    QCOMPARE(page.showing(), Showing::loading);
    s.release();
    QCOMPARE(shownValue(&page), QStringLiteral("9"));
}

void LoaderPageTest::emptyResultKeepsAnEarlierValue()
{
    Script s;
    s.outcomes = {{LoadOutcome::value, 5}, {LoadOutcome::none}};
    Built built;
    LoaderPage<int> page(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    s.release();
    QTimer::singleShot(0, &s.gate, &LoadGate::open);
    QVERIFY(apitest::runVoid(built.reload()).done);
    QCOMPARE(page.showing(), Showing::value);
    QCOMPARE(shownValue(&page), QStringLiteral("5"));
}

void LoaderPageTest::closingWhileLoadingRaisesNothing()
{
    Script s;
    s.outcomes = {{LoadOutcome::value, 1}, {LoadOutcome::value, 1}, {LoadOutcome::fail}};
    Built built;
    auto *page = new LoaderPage<int>(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    delete page;
    s.release(); // the first load ends with nobody to show it
    auto *second = new LoaderPage<int>(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    s.release();
    auto reload = built.reload;
    QTimer::singleShot(0, second, [second] { delete second; });
    QTimer::singleShot(0, &s.gate, &LoadGate::open);
    const auto outcome = apitest::runVoid(reload());
    QVERIFY(outcome.done);
    QVERIFY(!outcome.error);
    // Reloading a closed page does nothing.
    QVERIFY(apitest::runVoid(reload()).done);
    QCOMPARE(s.calls, 3);
}

void LoaderPageTest::onlyTheLatestLoadApplies()
{
    Script s;
    s.outcomes = {{LoadOutcome::value, 1}, {LoadOutcome::value, 2}, {LoadOutcome::value, 3}};
    Built built;
    LoaderPage<int> page(QStringLiteral("T"), s.loader(), labelBuilder(&built));
    s.release();
    // Two reloads in flight; both end on the same signal, in the order they started.
    auto a = page.load();
    auto b = page.load();
    s.release();
    QCOMPARE(shownValue(&page), QStringLiteral("3"));
    QVERIFY(!page.isLoading());
}

QV_TEST(LoaderPageTest)
#include "loader_page_test.moc"
