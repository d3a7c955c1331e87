// The start binds the narrator to the app state's settings and makes listen buttons speak.
#include "core/core_fixture.h"
#include "shell/notification_poller.h"
#include "support/qv_test.h"
#include "ui/kit/kit_style.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/tts_service.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QLabel>
#include <memory>

class NarratorBindingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appStateDrivesTheNarrator();
    void exampleSentencesShowTheTappableText();
};

namespace {
// Undoes the process-wide bindings on every way out, including a failed check, which returns
// early. The tests declare it after the fixture, so it is destroyed first and the poller stops
// while the fixture still exists.
struct BindingCleanup {
    ~BindingCleanup()
    {
        NotificationPoller::instance().stop();
        kit::setSpeaker({});
        setSentenceTextFactory({});
        TtsService::resetInstance();
    }
};
} // namespace

void NarratorBindingTest::appStateDrivesTheNarrator()
{
    coretest::Fixture f;
    QVERIFY(f.started);
    const BindingCleanup cleanup;
    TtsService::resetInstance();
    // Stored before initState() runs, so the checks below show that saved settings reach the
    // narrator without any setter being called.
    f.prefs().setString(QStringLiteral("qv_narrator"), QStringLiteral("kerstin"));
    f.prefs().setDouble(QStringLiteral("qv_narrator_speed"), 0.8);
    f.prefs().setString(QStringLiteral("guest_learn_lang"), QStringLiteral("en"));
    bindBootServices();
    QVERIFY(f.initState());
    TtsService &tts = TtsService::instance();
    QCOMPARE(tts.voice(), Narrator::kerstin);
    QCOMPARE(tts.speed(), 0.8);
    QCOMPARE(tts.learnLang(), QStringLiteral("en"));

    AppState &state = AppState::instance();
    state.setNarrator(Narrator::device);
    QCOMPARE(tts.voice(), Narrator::device);
    state.setNarratorSpeed(1.23);
    // The speed is rounded to a step on its way: 1.23 arrives as 1.25.
    QCOMPARE(tts.speed(), 1.25);
    QVERIFY(!apitest::runVoid(state.setLearnLang(LearnLang::tr)).error);
    QCOMPARE(tts.learnLang(), QStringLiteral("tr"));

    // A listen button now speaks, in the learned language.
    kit::speak(QStringLiteral("Merhaba"));
    QTRY_COMPARE(f.platform.spoken().size(), 1);
    QCOMPARE(f.platform.spoken().first().text, QStringLiteral("Merhaba"));
    QCOMPARE(f.platform.spoken().first().language, QStringLiteral("tr-TR"));
    // The device narrator was chosen above, so the platform speaks and the server is not asked for
    // audio.
    QCOMPARE(f.server.count(QStringLiteral("tts")), 0);
}

void NarratorBindingTest::exampleSentencesShowTheTappableText()
{
    coretest::Fixture f;
    const BindingCleanup cleanup;
    // Has to come before the view is built, since the view is expected to contain the tappable
    // text straight after construction.
    bindBootServices();
    ExampleSentenceView view(QStringLiteral("Der Hund schläft."), std::nullopt, false, QStringLiteral("Hund"));
    auto *text = view.findChild<TappableText *>();
    QVERIFY(text);
    QCOMPARE(text->highlightedForms(), QStringList { QStringLiteral("Hund") });
    QVERIFY(text->font().italic());
}

QV_TEST(NarratorBindingTest)
#include "narrator_binding_test.moc"
