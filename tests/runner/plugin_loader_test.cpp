// The platform plugins' libraries loaded on their first call: a call made before the load is
// answered by the plugin, a library that cannot serve answers with an error, and the program's
// own plugins answer through the libraries beside it.
#include "host_window.h"
#include "plugin_loader.h"
#include "support/qv_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <engine/channel_names.h>
#include <engine/engine.h>

namespace {

const QString kChannel = QStringLiteral("qvtest/plugin");

engine::EngineProject probeProject(std::vector<std::string> arguments = {})
{
    engine::EngineProject p;
    p.assetsPath = qvtest::sourcePath("assets");
    p.appLibraryPath = qvtest::buildPath(QV_PROBE_APP);
    p.entryArguments = std::move(arguments);
    return p;
}

// Looks for the library's name in this process's own memory map, which lists a shared library as
// long as it is loaded. Linux only, and false as well when the map cannot be opened.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// One call through the callback form, waited for: its value or its error.
struct Answer {
    // Tells a reply whose value is null from no reply at all.
    bool answered = false;
    QVariant value;
    QString code;
    QString message;
};

// Turns an asynchronous call into a waited one: the event loop runs until a callback fires or 5000
// ms pass. After a timeout the result is a default Answer, with answered still false.
Answer ask(engine::Engine &engine, const QString &channel, const QString &method, const QVariant &args = {})
{
    // Shared with both callbacks, because a reply that comes after the timeout would otherwise
    // write into a local that is gone.
    auto answer = std::make_shared<Answer>();
    engine.messenger()->invokeMethod(
        channel, method, args,
        [answer](const QVariant &v) {
            answer->answered = true;
            answer->value = v;
        },
        [answer](const engine::ChannelError &e) {
            answer->answered = true;
            answer->code = e.code;
            answer->message = e.message;
        });
    if (!QTest::qWaitFor([answer] { return answer->answered; }, 5000))
        return {};
    return *answer;
}

} // namespace

class PluginLoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callsBeforeTheLoadReachThePlugin();
    void libraryThatCannotServeAnswersWithAnError_data();
    void libraryThatCannotServeAnswersWithAnError();
    void programsPluginsAnswerFromTheirLibraries_data();
    void programsPluginsAnswerFromTheirLibraries();
    void handedOverLinkLoadsDeepLinksAndBecomesTheStartLink();
};

void PluginLoaderTest::callsBeforeTheLoadReachThePlugin()
{
    QTemporaryDir dir;
    engine::Engine engine(probeProject(), dir.path());
    QVERIFY2(engine.isValid(), qPrintable(engine.errorString()));
    auto *loader = new PluginLoader(&engine, qvtest::buildPath(QV_RUNNER_FIXTURES_DIR));
    loader->defer(QStringLiteral("probe"), kChannel);
    QCOMPARE(PluginLoader::of(&engine), loader);
    // After defer the channel has a handler though the library is not mapped: the loader stands in
    // for the plugin until the first call.
    QVERIFY(engine.messenger()->hasHandler(kChannel));
    QVERIFY(!loader->isLoaded(QStringLiteral("probe")));
    QVERIFY(!mapped("libqv_probe_plugin.so"));

    // Two calls in a row, both sent before either is answered: the first loads the library.
    auto first = std::make_shared<QVariant>();
    auto second = std::make_shared<QVariant>();
    engine.messenger()->invokeMethod(
        kChannel, QStringLiteral("echo"), QStringLiteral("one"), [first](const QVariant &v) { *first = v; }, {});
    engine.messenger()->invokeMethod(
        kChannel, QStringLiteral("echo"), QStringLiteral("two"), [second](const QVariant &v) { *second = v; }, {});
    // Both calls have to come through, not just the one that set off the load; losing the other
    // would leave its value invalid and the wait would run out.
    QVERIFY(QTest::qWaitFor([&] { return first->isValid() && second->isValid(); }, 5000));
    QCOMPARE(first->toString(), QStringLiteral("one"));
    QCOMPARE(second->toString(), QStringLiteral("two"));
    QVERIFY(loader->isLoaded(QStringLiteral("probe")));
    QVERIFY(mapped("libqv_probe_plugin.so"));
    // One registration after two early calls: the second did not run the plugin's entry again.
    QCOMPARE(ask(engine, kChannel, QStringLiteral("registrations")).value.toInt(), 1);
    QVERIFY(loader->resolve(QStringLiteral("probe"), "qv_probe_plugin_registrations"));
}

// Rows fail one step further along each time: the library file is missing, then its registering
// function is missing, then that function leaves the channel without a handler. The second column
// is the text the error must name, built from the plugin's name in the first two rows, as in
// libqv_absent_plugin.
void PluginLoaderTest::libraryThatCannotServeAnswersWithAnError_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("why");
    QTest::newRow("no library") << QStringLiteral("absent") << QStringLiteral("libqv_absent_plugin");
    QTest::newRow("no entry") << QStringLiteral("entryless") << QStringLiteral("qv_register_entryless_plugin");
    QTest::newRow("no handler") << QStringLiteral("mute") << kChannel;
}

void PluginLoaderTest::libraryThatCannotServeAnswersWithAnError()
{
    QFETCH(QString, plugin);
    QFETCH(QString, why);
    QTemporaryDir dir;
    engine::Engine engine(probeProject(), dir.path());
    auto *loader = new PluginLoader(&engine, qvtest::buildPath(QV_RUNNER_FIXTURES_DIR));
    loader->defer(plugin, kChannel);

    // Every call hears it, the later ones too, and none waits for an answer that never comes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Answer answer = ask(engine, kChannel, QStringLiteral("echo"), 1);
        QVERIFY(answer.answered);
        QCOMPARE(answer.code, QString::fromLatin1(engine::channels::kFailed));
        QVERIFY2(answer.message.contains(plugin) && answer.message.contains(why), qPrintable(answer.message));
    }
    // After the failed calls, loading by hand fails too and resolve finds nothing, so a broken
    // library does not half count as loaded.
    QVERIFY(!loader->isLoaded(plugin));
    QVERIFY(!loader->load(plugin));
    QVERIFY(!loader->resolve(plugin, "qv_probe_plugin_registrations"));
}

void PluginLoaderTest::programsPluginsAnswerFromTheirLibraries_data()
{
    QTest::addColumn<QString>("channel");
    for (const char *channel : { engine::channels::deep_links::kChannel, engine::channels::audio_player::kChannel,
             engine::channels::connectivity::kChannel, engine::channels::file_selector::kChannel,
             engine::channels::secure_storage::kChannel, engine::channels::time_zone::kChannel,
             engine::channels::text_to_speech::kChannel, engine::channels::audio_recorder::kChannel,
             engine::channels::share::kChannel, engine::channels::url_launcher::kChannel,
             engine::channels::video_player::kChannel })
        QTest::newRow(channel) << QString::fromLatin1(channel);
}

void PluginLoaderTest::programsPluginsAnswerFromTheirLibraries()
{
    QFETCH(QString, channel);
    QTemporaryDir dir;
    engine::Engine engine(probeProject(), dir.path());
    RegisterPlugins(&engine, qvtest::buildPath(QV_RUNNER_BIN_DIR));
    // The plugin's own answer to a method it lacks, not the loader's failure.
    const Answer answer = ask(engine, channel, QStringLiteral("noSuchMethod"));
    QVERIFY(answer.answered);
    // Loader failures carry kFailed, as the test above shows, so this code tells the two apart. An
    // unknown method also avoids asking for real work such as playback or recording.
    QCOMPARE(answer.code, QString::fromLatin1(engine::kNotImplemented));
}

void PluginLoaderTest::handedOverLinkLoadsDeepLinksAndBecomesTheStartLink()
{
    namespace dl = engine::channels::deep_links;
    QTemporaryDir dir;
    // The engine starts with an argument that is not a link, so the start link asked for at the
    // end has to be the one handed over.
    engine::Engine engine(probeProject({ "--verbose" }), dir.path());
    RegisterPlugins(&engine, qvtest::buildPath(QV_RUNNER_BIN_DIR));
    QStringList published;
    QObject context;
    engine.messenger()->subscribe(QString::fromLatin1(dl::kEvents), &context,
        [&published](const QVariant &link) { published << link.toString(); });

    // The first argument is not a link and is left out of what is published. The next line
    // compares without waiting, so the deep-links library must load and publish before this call
    // returns.
    forwardHandedOverArguments(&engine, { QStringLiteral("two words"), QStringLiteral("quorivelta://friends/42") });
    QCOMPARE(published, QStringList { QStringLiteral("quorivelta://friends/42") });
    QVERIFY(PluginLoader::of(&engine)->isLoaded(QStringLiteral("deep_links")));
    // The link is kept as well as published: code that asks only now, after the event has gone by,
    // still gets it.
    const Answer initial = ask(engine, QString::fromLatin1(dl::kChannel), QString::fromLatin1(dl::kGetInitialLink));
    QCOMPARE(initial.value.toString(), QStringLiteral("quorivelta://friends/42"));
}

QV_TEST(PluginLoaderTest)
#include "plugin_loader_test.moc"
