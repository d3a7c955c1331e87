#include "core/bounded_wait.h"
#include "support/qv_test.h"
#include "support/task_wait.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {

class Pinger : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ping();
};

// A reply that finishes when told to, and on abort as a network reply does.
class HeldReply : public QNetworkReply {
    Q_OBJECT
public:
    HeldReply() { open(QIODevice::ReadOnly); }
    void finishNow()
    {
        setFinished(true);
        Q_EMIT finished();
    }
    void abort() override
    {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("aborted"));
        finishNow();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Keeps the thread busy until every timer started so far is due, so the next turn of the event
// loop runs them together, as a loaded machine does.
void letTimersFallDue(int ms)
{
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < ms) { }
}

QCoro::Task<bool> waitForPing(Pinger *pinger, std::chrono::milliseconds limit)
{
    co_return co_await signalWithin(pinger, &Pinger::ping, limit);
}

} // namespace

// The one wait with a time limit behind requests, secure-store calls, the speech latch and the
// start: it settles once, on whichever comes first, and nothing of it runs after it settled.
class BoundedWaitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settlesOnTheFirst_data();
    void settlesOnTheFirst();
    void signalAndLimitInOneTurn();
    void replyFinishingInTheTurnOfItsLimitKeepsItsAnswer();
    void replyPastItsLimitIsAborted();
};

void BoundedWaitTest::settlesOnTheFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("the signal") << QStringLiteral("signal") << true;
    QTest::newRow("the limit") << QStringLiteral("limit") << false;
    QTest::newRow("the object's end") << QStringLiteral("destroyed") << false;
}

void BoundedWaitTest::settlesOnTheFirst()
{
    QFETCH(QString, first);
    QFETCH(bool, signalled);
    auto pinger = std::make_unique<Pinger>();
    const auto limit = first == QLatin1String("limit") ? std::chrono::milliseconds(1) : std::chrono::hours(1);
    QPointer<Pinger> alive = pinger.get();
    if (first == QLatin1String("signal"))
        QTimer::singleShot(0, pinger.get(), [p = pinger.get()] { Q_EMIT p->ping(); });
    if (first == QLatin1String("destroyed"))
        QTimer::singleShot(0, [&pinger] { pinger.reset(); });
    QCOMPARE(qvtest::awaitTask(waitForPing(pinger.get(), limit)), signalled);
    // A signal after the wait settled reaches nothing of it.
    if (alive) {
        Q_EMIT alive->ping();
        QCoreApplication::processEvents();
    }
}

void BoundedWaitTest::signalAndLimitInOneTurn()
{
    Pinger pinger;
    // The signal's timer is started first, so in the shared turn it runs before the limit's.
    QTimer::singleShot(5, Qt::PreciseTimer, &pinger, [&pinger] { Q_EMIT pinger.ping(); });
    auto wait = waitForPing(&pinger, std::chrono::milliseconds(5));
    letTimersFallDue(30);
    QCOMPARE(qvtest::awaitTask(std::move(wait)), true);
    // Turns of the loop after the wait ended run nothing left behind by it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void BoundedWaitTest::replyFinishingInTheTurnOfItsLimitKeepsItsAnswer()
{
    auto *reply = new HeldReply;
    QTimer::singleShot(5, Qt::PreciseTimer, reply, [reply] { reply->finishNow(); });
    auto wait = finishWithin(reply, std::chrono::milliseconds(5));
    letTimersFallDue(30);
    QCOMPARE(qvtest::awaitTask(std::move(wait)), true);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    reply->deleteLater();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void BoundedWaitTest::replyPastItsLimitIsAborted()
{
    HeldReply reply;
    QCOMPARE(qvtest::awaitTask(finishWithin(&reply, std::chrono::milliseconds(1))), false);
    QVERIFY(reply.isFinished());
    QCOMPARE(reply.error(), QNetworkReply::OperationCanceledError);
}

QV_TEST(BoundedWaitTest)
#include "bounded_wait_test.moc"
