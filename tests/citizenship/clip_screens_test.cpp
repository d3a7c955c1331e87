// Screenshots of the clip screens in Persian, English and German (build/screens/clips_*.png).
#include "ui/learning/clip_player/clip_controls.h"
#include "ui/learning/clip_player/clip_exercise_parts.h"
#include "citizenship/clip_practice_page.h"
#include "ui/learning/clip_player/dictation_exercise.h"
#include "clip_fixture.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"
#include "ui/learning/clip_player/shadowing_exercise.h"

#include <QPlainTextEdit>

using namespace cliptest;

// Drives the clip widgets into the states worth looking at and saves a picture of each, once per
// language row. Every block builds its own ClipFixture, sets the fake server's replies before the
// action that asks for them, and waits on the widget's state before it takes the shot. The checks
// only prove that a state was reached; how it looks is left to whoever opens the pictures.
class ClipScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The consent flag is static and not part of one exercise, so it is set again before each row,
    // ahead of the takes recorded below.
    void init() { ShadowingExerciseState::micConsentGiven = true; }
    void screens_data();
    void screens();
};

namespace {

// Builds the reply to "questions" with n clips that share one sentence but have ids of their own,
// from 100 upwards.
QJsonObject screenSet(int n)
{
    QJsonArray clips;
    for (int i = 0; i < n; ++i)
        clips.append(clip(100 + i, QStringLiteral("Ich bin heute sehr müde.")));
    return QJsonObject{{"questions", clips}, {"session_id", "S"}};
}

// Keeps the event loop running until the condition holds, for at most four seconds. On a timeout
// it returns false, so it belongs inside QVERIFY; otherwise the shot would be taken of an
// unfinished state.
bool settle(const std::function<bool()> &f) { return QTest::qWaitFor(f, 4000); }

} // namespace

void ClipScreensTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("light");
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("de") << "de" << false;
    QTest::newRow("en light") << "en" << true;
}

void ClipScreensTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, light);
    // English runs twice, so the light picture needs a name of its own or it would replace the
    // other one.
    const QString suffix = light ? QStringLiteral("_light") : QString();
    const QSize tall(760, 1180);
    {
        // Dictation with a typed answer, the script shown, the video ready.
        ClipFixture f(lang);
        if (light)
            f.setLight();
        f.signIn();
        auto *d = f.put(new DictationExercise(clip(1, QStringLiteral("Ich bin heute sehr müde.")), 0.75, [](bool) {}));
        // Without this wait the picture could show the player still loading.
        QVERIFY(settle([d] { return d->playerCard()->state()->videoReady(); }));
        d->toggleScript();
        // With a German interface a German clip offers no translation chip, so there is no
        // translation to open.
        if (lang != QLatin1String("de"))
            d->toggleTranslation();
        // The answer leaves out "bin" and stops inside "müde", so the picture includes a gap and a
        // last word that is still being typed.
        d->answerBox()->setPlainText(QStringLiteral("Ich heute sehr müd"));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_dictation") + suffix, lang, tall);
    }
    // The light theme is pictured on the dictation screen only; the blocks below run for the other
    // three rows.
    if (light)
        return;
    {
        // Player cards: no video, the audio fallback refused, a ranged clip.
        ClipFixture f(lang);
        ClipPlayerInputs none;
        none.contributorName = QStringLiteral("Mina");
        f.put(new ClipPlayerCard(none));
        ClipPlayerInputs local;
        // A local file outside the clip folder is not a playable source, so the video fails
        // without any network.
        local.mediaAddress = QStringLiteral("file:///etc/hosts");
        auto *refused = f.put(new ClipPlayerCard(local));
        QVERIFY(settle([refused] { return refused->state()->videoFailed(); }));
        // The tap asks for the audio fallback. It has to come after the video has failed, and it
        // is refused for the same address.
        qvtest::tap(refused->mediaArea());
        QVERIFY(settle([refused] { return refused->state()->audioFailed(); }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_player_states"), lang, QSize(760, 900));
    }
    {
        // Shadowing before a take (German, script shown, a doubtful word) and after one.
        ClipFixture f(lang);
        f.signIn();
        QJsonObject c = clip(2, QStringLiteral("Der Bahnhof ist gleich um die Ecke."));
        // Names a word of the sentence as doubtful; it must be in the clip's data before the
        // exercise is built from it.
        c.insert("doubt", QJsonArray{"Bahnhof"});
        auto *before = f.put(new ShadowingExercise(c, 0.65, [](bool) {}));
        before->toggleScript();
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_shadowing_before"), lang, tall);
        // The heard text has "bei der" where the sentence has "um die", two of its seven words, so
        // the result shows matching and differing words together.
        f.server.on(QStringLiteral("shadow_transcribe"), Reply::ok(QJsonObject{{"text", "der bahnhof ist gleich bei der ecke"}}));
        // The same call starts and ends a take: this one begins recording, and the next one below
        // stops it and sends the sound off.
        before->state()->onRecordTap();
        QVERIFY(settle([before] { return before->state()->recording; }));
        // The fake platform has no microphone, so the level is sent by hand; the picture waits
        // until the exercise has received it.
        f.platform.emitRecorderLevel(-18);
        QVERIFY(settle([before] { return before->state()->gotLevel; }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_shadowing_recording"), lang, tall);
        before->state()->onRecordTap();
        // The percentage is set only once the transcription has come back, which makes it the sign
        // that the result is on screen.
        QVERIFY(settle([before] { return before->state()->percent.has_value(); }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_shadowing_after"), lang, tall);
        // Going offline comes last, because the take above needed the server.
        AppState::instance().setOnline(false);
        QVERIFY(settle([before] { return before->offlineNote()->isVisible(); }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_shadowing_offline"), lang, tall);
    }
    {
        // A Chinese clip after a take, with known phrases.
        ClipFixture f(lang);
        f.signIn();
        QJsonObject c = clip(3, QStringLiteral("我们明天去学校。"));
        c.insert("lang", "zh");
        auto *zh = f.put(new ShadowingExercise(c, 0.65, [](bool) {}));
        // The known phrases are put straight into the state, before the take, so the picture does
        // not depend on a word list being loaded.
        zh->state()->lexicon = QSet<QString>{QStringLiteral("我们"), QStringLiteral("明天"), QStringLiteral("学校")};
        // The heard text says 今天 for 明天, so a single character differs from the sentence.
        f.server.on(QStringLiteral("shadow_transcribe"), Reply::ok(QJsonObject{{"text", "我们今天去学校"}}));
        zh->state()->onRecordTap();
        QVERIFY(settle([zh] { return zh->state()->recording; }));
        zh->state()->onRecordTap();
        QVERIFY(settle([zh] { return zh->state()->percent.has_value(); }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_shadowing_chinese"), lang, tall);
    }
    {
        // The difficulty sheet over a shadowing set, then the done card with points and streak.
        ClipFixture f(lang);
        f.signIn();
        f.server.on(QStringLiteral("questions"), Reply::ok(screenSet(3)));
        f.server.on(QStringLiteral("solo_submit"), Reply::ok(QJsonObject{{"points", 24}, {"streak", 5}}));
        auto *page = f.putPage(new ClipPracticePage(false, QStringLiteral("B1")));
        QVERIFY(settle([page] { return page->state()->phase() == ClipSessionPhase::playing; }));
        qvtest::tap(page->difficultyChip());
        QVERIFY(settle([&f] { return f.overlay() != nullptr; }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_difficulty_sheet"), lang, tall);
        // The sheet is closed and seen to be gone before the set goes on, or it would still cover
        // the done card.
        f.overlay()->finish();
        QVERIFY(settle([&f] { return f.overlay() == nullptr; }));
        // Three verdicts for three clips end the set, and that is what sends solo_submit. The
        // clips are not really spoken; the session is told the outcomes directly.
        page->state()->onClipDone(true);
        page->state()->onClipDone(false);
        page->state()->onClipDone(true);
        // The points come with the server's reply, so this waits for the number itself and not
        // just for the end of the set.
        QVERIFY(settle([page] { return page->state()->points() == 24; }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_done_points"), lang, QSize(760, 900));
    }
    {
        // The done card of a set kept for later.
        ClipFixture f(lang);
        f.signIn();
        f.server.on(QStringLiteral("questions"), Reply::ok(screenSet(2)));
        // The server refuses the result with 503. The set is then kept, and queued() tells the
        // done card to say so.
        f.server.on(QStringLiteral("solo_submit"), Reply::fail(QStringLiteral("down"), 503));
        auto *page = f.putPage(new ClipPracticePage(true, QStringLiteral("A2")));
        QVERIFY(settle([page] { return page->state()->phase() == ClipSessionPhase::playing; }));
        page->state()->onClipDone(true);
        page->state()->onClipDone(true);
        QVERIFY(settle([page] { return page->state()->queued(); }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_done_queued"), lang, QSize(760, 900));
    }
    {
        // The guest-limit panel.
        ClipFixture f(lang);
        // Both values must be stored before the page is built. The day has to be the repository's
        // own practice day, since a count from another day is ignored and would leave three clips.
        // With 3 used today none is left, and the page goes to its error phase. Nobody signs in
        // here, because the limit is for guests.
        LocalDb::instance().setMeta(QStringLiteral("guest_clips_day"), ContentRepository::instance().practiceDay());
        LocalDb::instance().setMeta(QStringLiteral("guest_clips_used"), QStringLiteral("3"));
        auto *page = f.putPage(new ClipPracticePage(true));
        QVERIFY(settle([page] { return page->state()->phase() == ClipSessionPhase::error; }));
        qvtest::saveScreenshot(&f.window, QStringLiteral("clips_guest_limit"), lang, QSize(760, 700));
    }
}

QV_TEST(ClipScreensTest)
#include "clip_screens_test.moc"
