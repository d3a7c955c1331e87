/*
 * Tests the text to speech plugin through its two channels: a speak call answers at once with an
 * utterance id, and what becomes of that utterance arrives later as events carrying the id. One
 * engine and one event log serve all the tests, so each test picks out its own utterances by id.
 * The tests run on machines with and without an audio output, and where the outcome depends on
 * that, the expected end is chosen at run time.
 */
#include "plugin_host.h"
#include "support/qv_test.h"
#include "text_to_speech/text_to_speech_plugin.h"

#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <engine/channel_names.h>

namespace tts = engine::channels::text_to_speech;
using plugintest::args;
using plugintest::callAndWait;

namespace {

// Speech either plays (a sound card) or ends with an error at once (none, as on CI); both
// within a few seconds, never a hang.
constexpr int kEndWithinMs = 8000;

// Records events from its construction on, so it has to exist before the first speak call. Nothing
// is ever removed, which lets a test look for an event that arrived before it began waiting.
struct EventLog : QObject {
    QList<QVariantMap> events;
    explicit EventLog(engine::Messenger *m)
    {
        m->subscribe(QString::fromLatin1(tts::kEvents), this, [this](const QVariant &v) { events << v.toMap(); });
    }
    // Keeps arrival order. An event without an utterance field reads as id 0, which matches no
    // real utterance because the tests require ids above 0.
    QList<QVariantMap> of(int id) const
    {
        QList<QVariantMap> out;
        for (const QVariantMap &e : events)
            if (e.value(QStringLiteral("utterance")).toInt() == id)
                out << e;
        return out;
    }
    // The final event (done, stopped or error) of an utterance, waiting for it.
    QVariantMap endOf(int id, int timeoutMs = kEndWithinMs) const
    {
        // Searches the whole log again on each poll while qWaitFor keeps events flowing, so an end
        // that is already logged returns without a wait. Every state but "started" counts as an
        // end, and if there were several the latest would win. An empty map means the time ran
        // out.
        QVariantMap end;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                for (const QVariantMap &e : of(id))
                    if (e.value(QStringLiteral("state")) != QLatin1String("started"))
                        end = e;
                return !end.isEmpty();
            },
            timeoutMs));
        return end;
    }
};

// Waits for the answer, not for the speech to finish. Gives the utterance id, or -1 if the call
// was refused or timed out, so callers check for an id above 0 before using it.
int speak(engine::Messenger *m, const QString &text, const QString &language, double rate = 1.0)
{
    const auto out = callAndWait(m, tts::kChannel, tts::kSpeak,
                                 args({{QStringLiteral("text"), text},
                                       {QStringLiteral("language"), language},
                                       {QStringLiteral("rate"), rate}}));
    return out.ok ? out.value.toInt() : -1;
}

// Qt returns a null device when there is no default output.
bool hasSpeakers() { return !QMediaDevices::defaultAudioOutput().isNull(); }

} // namespace

class SpeechPluginTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void speechEndsPromptlyWithOrWithoutSpeakers_data();
    void speechEndsPromptlyWithOrWithoutSpeakers();
    void unknownLanguageIsAnErrorNotAHang();
    void stopEndsTheUtteranceOnceAsStopped();
    void newerTextStopsTheOlder();
    void eventsComeAfterTheAnswer();
    void emptyTextIsRefused();
    void languagesListsTheAppsVoices();

private:
    // The log listens on this host's messenger, so the host is created first and released last.
    std::unique_ptr<plugintest::Host> m_host;
    std::unique_ptr<EventLog> m_log;
};

void SpeechPluginTest::initTestCase()
{
    m_host = std::make_unique<plugintest::Host>();
    registerTextToSpeechPlugin(m_host->registrar("text_to_speech"));
    // Subscribed before any test speaks, so no event can be missed.
    m_log = std::make_unique<EventLog>(m_host->messenger());
}

void SpeechPluginTest::cleanupTestCase()
{
    m_log.reset();
    m_host.reset(); // the plugin goes with its engine, joining nothing that still speaks
}

// The rows mix tags with a region (de-DE) and bare codes (de, fa); both forms have to find a
// voice.
void SpeechPluginTest::speechEndsPromptlyWithOrWithoutSpeakers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("rate");
    QTest::newRow("de") << QStringLiteral("Guten Morgen") << QStringLiteral("de-DE") << 1.0;
    QTest::newRow("en-US") << QStringLiteral("Good morning") << QStringLiteral("en-US") << 0.5;
    QTest::newRow("zh-CN is Mandarin") << QStringLiteral("你好") << QStringLiteral("zh-CN") << 1.5;
    QTest::newRow("tr-TR") << QStringLiteral("Günaydın") << QStringLiteral("tr-TR") << 1.0;
    QTest::newRow("fa") << QStringLiteral("صبح به‌خیر") << QStringLiteral("fa") << 1.0;
    // A rate far out of range must not be refused: the call still has to give an id and the
    // utterance has to end like any other.
    QTest::newRow("out-of-range rate") << QStringLiteral("Hallo") << QStringLiteral("de") << 50.0;
}

void SpeechPluginTest::speechEndsPromptlyWithOrWithoutSpeakers()
{
    QFETCH(QString, text);
    QFETCH(QString, language);
    QFETCH(double, rate);
    QElapsedTimer clock;
    clock.start();
    const int id = speak(m_host->messenger(), text, language, rate);
    QVERIFY(id > 0);
    const QVariantMap end = m_log->endOf(id);
    QVERIFY2(!end.isEmpty(), "the utterance never ended");
    // Stricter than the wait in endOf, which starts its own 8 s after the answer. An answer after
    // 1 s and an end 7.5 s later would satisfy endOf but fail here at 8.5 s.
    QVERIFY(clock.elapsed() < kEndWithinMs);
    const QString state = end.value(QStringLiteral("state")).toString();
    const QString error = end.value(QStringLiteral("error")).toString();
    // Checked before the state, so a missing voice fails with its own text and not as a plain
    // state mismatch.
    QVERIFY2(!error.contains(QLatin1String("voice")), qPrintable(error)); // every app language has a voice
    if (hasSpeakers()) {
        QCOMPARE(state, QStringLiteral("done"));
    } else {
        QCOMPARE(state, QStringLiteral("error"));
        QCOMPARE(error, QStringLiteral("no audio output device"));
    }
}

// The call itself is accepted and the failure arrives as an event. There is no check for speakers,
// so the voice error has to win even on a machine without an audio output.
void SpeechPluginTest::unknownLanguageIsAnErrorNotAHang()
{
    const int id = speak(m_host->messenger(), QStringLiteral("hello"), QStringLiteral("xx-YY"));
    QVERIFY(id > 0);
    const QVariantMap end = m_log->endOf(id);
    QCOMPARE(end.value(QStringLiteral("state")).toString(), QStringLiteral("error"));
    QVERIFY2(end.value(QStringLiteral("error")).toString().contains(QLatin1String("voice")),
             qPrintable(end.value(QStringLiteral("error")).toString()));
}

void SpeechPluginTest::stopEndsTheUtteranceOnceAsStopped()
{
    // 40 copies of a 51 character sentence, about 2000 characters, so the speech cannot be over
    // before the stop call gets through.
    const QString longText = QStringLiteral("Das ist ein langer Satz über das Wetter in Berlin. ").repeated(40);
    const int id = speak(m_host->messenger(), longText, QStringLiteral("de"));
    QVERIFY(id > 0);
    QVERIFY(callAndWait(m_host->messenger(), tts::kChannel, tts::kStop).ok);
    const QVariantMap end = m_log->endOf(id);
    QCOMPARE(end.value(QStringLiteral("state")).toString(), QStringLiteral("stopped"));
    // Whatever the worker was still doing for it must not add a second end.
    const int probe = speak(m_host->messenger(), QStringLiteral("Ende"), QStringLiteral("de"));
    // Waiting for a later utterance to end gives a late event of the stopped one time to reach the
    // log before the count.
    QVERIFY(!m_log->endOf(probe).isEmpty());
    // Each comparison adds 0 or 1: started and stopped give 1, while a further "done" would make
    // it 2.
    int ends = 0;
    for (const QVariantMap &e : m_log->of(id))
        ends += e.value(QStringLiteral("state")) != QLatin1String("started");
    QCOMPARE(ends, 1);
}

// Calls the messenger directly for the first text, because speak() would wait for its answer and
// the two requests would no longer overlap.
void SpeechPluginTest::newerTextStopsTheOlder()
{
    // Shared with the callback, so it stays valid even if a failed check leaves this function
    // before the answer comes.
    auto first = std::make_shared<plugintest::Outcome>();
    m_host->messenger()->invokeMethod(
        QString::fromLatin1(tts::kChannel), QString::fromLatin1(tts::kSpeak),
        args({{QStringLiteral("text"), QStringLiteral("Eins zwei drei vier fünf").repeated(20)},
              {QStringLiteral("language"), QStringLiteral("de")}}),
        [first](const QVariant &v) {
            first->answered = true;
            first->value = v;
        },
        nullptr);
    const int second = speak(m_host->messenger(), QStringLiteral("sechs"), QStringLiteral("de"));
    // The first answer has to be in by the time the second is. With no error callback given, a
    // refused first call would also show up here as unanswered.
    QVERIFY(first->answered);
    const int firstId = first->value.toInt();
    // Ids are positive and grow with each call, so a caller can tell the newer utterance from the
    // older.
    QVERIFY(firstId > 0 && second > firstId);
    QCOMPARE(m_log->endOf(firstId).value(QStringLiteral("state")).toString(), QStringLiteral("stopped"));
    QVERIFY(!m_log->endOf(second).isEmpty());
}

// The caller learns the id from the answer, so an event that came earlier could not be matched to
// any utterance.
void SpeechPluginTest::eventsComeAfterTheAnswer()
{
    QStringList order;
    // Does not look at ids. That works because the tests before this one wait for their utterances
    // to end.
    QMetaObject::Connection c = m_host->messenger()->subscribe(
        QString::fromLatin1(tts::kEvents), this, [&](const QVariant &) { order << QStringLiteral("event"); });
    bool answered = false;
    m_host->messenger()->invokeMethod(QString::fromLatin1(tts::kChannel), QString::fromLatin1(tts::kSpeak),
                                      args({{QStringLiteral("text"), QStringLiteral("a")}, {QStringLiteral("language"), QStringLiteral("de")}}),
                                      [&](const QVariant &) {
                                          order << QStringLiteral("answer");
                                          answered = true;
                                      },
                                      nullptr);
    // A second text at once ends the first with "stopped" right away; that too must wait.
    m_host->messenger()->invokeMethod(QString::fromLatin1(tts::kChannel), QString::fromLatin1(tts::kSpeak),
                                      args({{QStringLiteral("text"), QStringLiteral("b")}, {QStringLiteral("language"), QStringLiteral("de")}}),
                                      nullptr, nullptr);
    // Runs the event loop until both texts have had a chance to report, for instance "stopped" for
    // the first and "started" for the second.
    QTRY_VERIFY(order.count(QStringLiteral("event")) >= 2);
    disconnect(c);
    QVERIFY(answered);
    // A correct run records answer, event, event; an event sent too early would stand first.
    QCOMPARE(order.first(), QStringLiteral("answer"));
}

// Text made of spaces counts as empty. Unlike an unknown language, it is refused in the answer
// itself and gets no utterance id.
void SpeechPluginTest::emptyTextIsRefused()
{
    const auto out = callAndWait(m_host->messenger(), tts::kChannel, tts::kSpeak,
                                 args({{QStringLiteral("text"), QStringLiteral("   ")}, {QStringLiteral("language"), QStringLiteral("de")}}));
    QCOMPARE(out.code, QString::fromLatin1(engine::channels::kInvalidArguments));
}

void SpeechPluginTest::languagesListsTheAppsVoices()
{
    const auto out = callAndWait(m_host->messenger(), tts::kChannel, tts::kLanguages);
    QVERIFY(out.ok);
    const QStringList languages = out.value.toStringList();
    // These are the bare codes of the languages spoken in the data rows above, so en stands for
    // en-US and zh for zh-CN. Further languages in the list do no harm.
    for (const char *code : {"de", "en", "zh", "tr", "fa"})
        QVERIFY2(languages.contains(QLatin1String(code)), code);
}

QV_TEST(SpeechPluginTest)
#include "speech_plugin_test.moc"
