/*
 * Checks how method calls, answers and events travel through engine::Messenger. Most tests put a
 * small handler on channel "t" of their own messenger, while the not-implemented test goes through
 * plugintest::Host with the time zone plugin registered. Answers come back through the event loop,
 * so a test has to wait before it looks at one, by QTRY_VERIFY, callAndWait or a coroutine wait.
 * Events differ: a listener has already run when publishEvent returns.
 */
#include "plugin_host.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "time_zone/time_zone_plugin.h"

#include <QCoroTask>
#include <engine/channel_names.h>

using plugintest::callAndWait;

class ChannelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerArrivesOnTheEventLoopNotDuringTheCall();
    // QtTest pairs this slot with the next one by the _data suffix and runs that one once per row,
    // so the two names must change together.
    void unansweredCallsFailAsNotImplemented_data();
    void unansweredCallsFailAsNotImplemented();
    void coroutineFormGivesValueOrThrowsPluginError();
    void droppedResultFailsWithNoReply();
    void listenersStopWithTheirContext();
};

void ChannelTest::answerArrivesOnTheEventLoopNotDuringTheCall()
{
    engine::Messenger m;
    m.setMethodHandler(QStringLiteral("t"), [](const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> r) {
        // With x = 21 the caller gets 42. The error sent right after it must reach neither
        // callback.
        r->success(call.args().value(QStringLiteral("x")).toInt() * 2);
        r->error(QStringLiteral("late"), QStringLiteral("a second answer is ignored"));
    });
    bool called = false;
    int value = 0;
    bool failed = false;
    // The callbacks write to locals of this test by reference.
    m.invokeMethod(QStringLiteral("t"), QStringLiteral("double"), plugintest::args({{QStringLiteral("x"), 21}}),
                   [&](const QVariant &v) {
                       called = true;
                       value = v.toInt();
                   },
                   [&](const engine::ChannelError &) { failed = true; });
    QVERIFY(!called); // a plugin that answers at once still answers asynchronously
    QTRY_VERIFY(called);
    QCOMPARE(value, 42);
    // Answers come in the order of their calls: once a later call is answered, nothing more of
    // the first one is on its way.
    bool later = false;
    m.invokeMethod(QStringLiteral("t"), QStringLiteral("double"), plugintest::args({{QStringLiteral("x"), 1}}),
                   [&](const QVariant &) { later = true; }, {});
    QTRY_VERIFY(later);
    QVERIFY(!failed);
}

void ChannelTest::unansweredCallsFailAsNotImplemented_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("method");
    QTest::newRow("unknown channel") << QStringLiteral("quorivelta/nobody") << QStringLiteral("anything");
    // Here the channel has a handler, but the method is unknown to it. Both rows must end in the
    // same error code.
    QTest::newRow("unknown method of a real plugin")
        << QString::fromLatin1(engine::channels::time_zone::kChannel) << QStringLiteral("getUniverse");
}

void ChannelTest::unansweredCallsFailAsNotImplemented()
{
    QFETCH(QString, channel);
    QFETCH(QString, method);
    plugintest::Host host;
    registerTimeZonePlugin(host.registrar("time_zone"));
    const auto out = callAndWait(host.messenger(), channel.toLatin1().constData(), method.toLatin1().constData());
    QVERIFY(out.answered);
    QVERIFY(!out.ok);
    QCOMPARE(out.code, QString::fromLatin1(engine::kNotImplemented));
}

void ChannelTest::coroutineFormGivesValueOrThrowsPluginError()
{
    engine::Messenger m;
    m.setMethodHandler(QStringLiteral("t"), [](const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> r) {
        if (call.method == QLatin1String("ok"))
            r->success(QStringLiteral("fine"));
        else
            r->error(QStringLiteral("unavailable"), QStringLiteral("no keyring"), 7);
    });
    // waitFor runs the event loop until the task is done and rethrows what the task threw, so the
    // failing call below goes through a helper that hands the exception back as a value.
    QCOMPARE(QCoro::waitFor(m.invokeMethod(QStringLiteral("t"), QStringLiteral("ok"))).toString(), QStringLiteral("fine"));
    const auto error = qvtest::waitForChannelError(m.invokeMethod(QStringLiteral("t"), QStringLiteral("bad")));
    QVERIFY2(error, "the error did not arrive as an exception");
    QCOMPARE(error->code, QStringLiteral("unavailable"));
    QCOMPARE(error->message, QStringLiteral("no keyring"));
    QCOMPARE(error->details.toInt(), 7);
}

void ChannelTest::droppedResultFailsWithNoReply()
{
    engine::Messenger m;
    // The handler takes its result by value and keeps no copy, so nobody is left to answer. The
    // caller must still hear an error instead of waiting for good.
    m.setMethodHandler(QStringLiteral("t"), [](const engine::MethodCall &, std::shared_ptr<engine::MethodResult>) {});
    const auto out = callAndWait(&m, "t", "forget", {}, 2000);
    QVERIFY(out.answered);
    QCOMPARE(out.code, QStringLiteral("no_reply"));
}

void ChannelTest::listenersStopWithTheirContext()
{
    engine::Messenger m;
    QStringList heard;
    auto context = std::make_unique<QObject>();
    m.subscribe(QStringLiteral("ev"), context.get(), [&](const QVariant &v) { heard << v.toString(); });
    m.publishEvent(QStringLiteral("other"), QStringLiteral("not mine"));
    m.publishEvent(QStringLiteral("ev"), QStringLiteral("one"));
    // Destroying the context object is the only unsubscribing done here, so "two" finds no
    // listener. "one" was stored before this point, which holds only because events are delivered
    // during publishEvent.
    context.reset();
    m.publishEvent(QStringLiteral("ev"), QStringLiteral("two"));
    QCOMPARE(heard, QStringList{QStringLiteral("one")});
}

QV_TEST(ChannelTest)
#include "channel_test.moc"
