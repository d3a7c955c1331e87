/*
 * Tries the voice game at three depths: the phrase functions alone, the game state through the
 * Game helper, and the widget, by itself and opened from the pet home. A take starts idle and is
 * settled by onChecked() or declareSaid(); a pass adds a star and sends a pet_note, up to five a
 * game, and next() starts another take. The pet in the server's answer comes back through the
 * callback the state was built with. Requests and the hum run through the event loop, so their
 * results are polled. UI language and theme are global and are put back around each test.
 */
#include "pet_home_fixture.h"
#include "pet_screens/pet_voice_game.h"
#include "support/fake_plugins.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/app_button.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QPointer>
#include <cmath>
#include <QSet>
#include <memory>

using namespace pettest;
using namespace std::chrono_literals;

// The voice game: its phrase table and pick, the speech language, passes and misses with their
// reactions, sounds and talk notes, the hum, and the screen in both directions.
class PetVoiceGameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest finds init() and cleanup() by name and runs them around each test and each data row,
    // so they are not tests themselves.
    void init();
    void cleanup();

    void stageFiltersThePhrases_data();
    void stageFiltersThePhrases();
    void nextNeverRepeatsThePhraseJustPassed();
    void tableTexts_data();
    void tableTexts();
    void meaningsByUiLanguage_data();
    void meaningsByUiLanguage();
    void speechLanguage_data();
    void speechLanguage();
    void passesCheerThenBackflipAndNoteFiveTimes();
    void saidButtonCountsAsAPass();
    void missKeepsTheCheckAndComforts();
    void recognisedRecordingPasses();
    void humAfterOpeningAndNext();
    void closingStopsTheHum();
    void noteAnsweredAfterCloseHandsNothingBack();
    void offlinePassQueuesTheNote();
    void petHomeOpensItAndGetsThePetBack();
    void screens();
};

namespace {

// The order of the rows is kept, so comparing two such lists also checks the order of the table.
QStringList phrasesOf(const QList<VoicePhrase> &rows)
{
    QStringList out;
    for (const VoicePhrase &p : rows)
        out << p.phrase;
    return out;
}

PetLook lookOf(int stage, const QString &talk = QStringLiteral("de"))
{
    PetLook l;
    l.species = QStringLiteral("fox");
    l.stage = stage;
    l.talkLang = talk;
    return l;
}

// A game state with a fixed random source, the pets it got back and the sounds it asked for.
struct Game {
    // The lambdas hold a pointer to this Game, so it must stay where it was built and not be
    // copied. Whatever the state draws in its own constructor happens before setRandom(), so the
    // first phrase need not follow the fixed source.
    explicit Game(int stage = 1, const QString &talk = QStringLiteral("de"), const QString &ui = QStringLiteral("en"))
        : state(talk, ui, lookOf(stage, talk), [this](const PetState &s) { pets << s; })
    {
        // The member is read at each draw, so a test can change random in the middle of a game.
        state.setRandom([this] { return random; });
        state.setSoundHook([this](const QString &s) { sounds << s; });
    }
    double random = 0.0;
    QList<PetState> pets;
    QStringList sounds;
    // Declared last: the callbacks write to pets and sounds, which therefore exist before the
    // state and are destroyed after it.
    PetVoiceGameState state;
};

} // namespace

void PetVoiceGameTest::init()
{
    setUiLanguageCode(QStringLiteral("en"));
    // With the microphone explanation marked as given, a single tap can lead straight to
    // recording, which recognisedRecordingPasses() relies on.
    PronunciationCheck::setMicrophoneExplainedForTest(true);
}

// Runs after a failed test too, so a test that stops in the dark theme or in Persian does not
// colour the next one.
void PetVoiceGameTest::cleanup()
{
    setUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
}

void PetVoiceGameTest::stageFiltersThePhrases_data()
{
    QTest::addColumn<QString>("talk");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QStringList>("expected");
    const QStringList first { "Hallo!", "Guten Morgen!", "Danke schön!" };
    QTest::newRow("de stage 1") << "de" << 1 << first;
    QTest::newRow("de stage 0 counts as 1") << "de" << 0 << first;
    // A talk language without a table of its own gets the German rows.
    QTest::newRow("other talk language uses German") << "fr" << 1 << first;
    QTest::newRow("de stage 6 all") << "de" << 6 << phrasesOf(voicePhrases().value("de"));
    // German has 11 rows and the last one has level 6, so stage 5 gets the first ten and stage 6
    // all of them.
    QTest::newRow("de stage 5 not the last") << "de" << 5 << phrasesOf(voicePhrases().value("de")).mid(0, 10);
    QTest::newRow("en stage 5 all") << "en" << 5 << phrasesOf(voicePhrases().value("en"));
    QTest::newRow("tr stage 4 all") << "tr" << 4 << phrasesOf(voicePhrases().value("tr"));
    QTest::newRow("zh stage 4 all") << "zh" << 4 << phrasesOf(voicePhrases().value("zh"));
    QTest::newRow("zh stage 2") << "zh" << 2 << QStringList { "你好！", "谢谢！", "我饿了。", "你好吗？" };
}

void PetVoiceGameTest::stageFiltersThePhrases()
{
    QFETCH(QString, talk);
    QFETCH(int, stage);
    QFETCH(QStringList, expected);
    QCOMPARE(phrasesOf(voicePhraseChoices(talk, stage)), expected);
    // The draws reach every row, first to last, and nothing else.
    QSet<QString> drawn;
    const int n = int(expected.size());
    // Each draw aims at the middle of one of n equal slices, away from the borders where rounding
    // could tip it over. With three phrases the draws are about 0.17, 0.5 and 0.83, for rows 0, 1
    // and 2.
    for (int i = 0; i < n; ++i)
        drawn << pickVoicePhrase(talk, stage, (i + 0.5) / n).phrase;
    drawn << pickVoicePhrase(talk, stage, 0.999999).phrase;
    QCOMPARE(drawn, QSet<QString>(expected.begin(), expected.end()));
    // A draw just below 1 must still land on the last row and not past it: with 11 rows, 0.999999
    // times 11 is 10.99, which is row 10.
    QCOMPARE(pickVoicePhrase(talk, stage, 0.999999).phrase, expected.last());
}

void PetVoiceGameTest::nextNeverRepeatsThePhraseJustPassed()
{
    Fixture f;
    f.server.on("pet_note", Reply::ok(PetState::defaults().map()));
    // Five games of six passes make 30 passes, but a game sends at most five notes, which gives
    // the 25 awaited at the end.
    for (double r : { 0.0, 0.34, 0.5, 0.67, 0.99 }) {
        Game g(1);
        g.random = r;
        for (int round = 0; round < 6; ++round) {
            const QString before = g.state.phrase().phrase;
            // The opening phrase is only checked for being one of the three that stage 1 allows,
            // as it may have been chosen before the fixed source was in place.
            QVERIFY(QStringList({ "Hallo!", "Guten Morgen!", "Danke schön!" }).contains(before));
            // The take has to be passed before next(), since the rule is about the phrase that was
            // just passed.
            g.state.declareSaid();
            g.state.next();
            QVERIFY2(g.state.phrase().phrase != before, qPrintable(before));
            // The step wraps around at 1, so the source stays a valid draw: 0.99 plus 0.41 gives
            // 0.40.
            g.random = std::fmod(g.random + 0.41, 1.0);
        }
    }
    // Five notes a game; none is left on its way when the server goes.
    QTRY_COMPARE(f.server.count("pet_note"), 25);
}

// The row is the zero-based place in the language's table and the level is the lowest stage that
// gets the phrase. The non-joiners are written as escapes because they cannot be seen in the text.
void PetVoiceGameTest::tableTexts_data()
{
    QTest::addColumn<QString>("talk");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<int>("level");
    QTest::newRow("de hungry") << "de" << 3 << "Ich habe Hunger." << QString::fromUtf8("گرسنه\u200cام.") << 2;
    QTest::newRow("de ball") << "de" << 5 << "Ich spiele gern Ball." << QString::fromUtf8("من توپ\u200cبازی دوست دارم.") << 3;
    QTest::newRow("de learn") << "de" << 7 << "Ich lerne jeden Tag Deutsch."
                              << QString::fromUtf8("من هر روز آلمانی یاد می\u200cگیرم.") << 4;
    QTest::newRow("de travel") << "de" << 10 << "Wenn ich groß bin, möchte ich reisen."
                               << QString::fromUtf8("وقتی بزرگ شدم، می\u200cخوام سفر کنم.") << 6;
    QTest::newRow("en park") << "en" << 6 << "We are going to the park this weekend."
                             << QString::fromUtf8("این آخر هفته می\u200cریم پارک.") << 5;
    QTest::newRow("en help") << "en" << 5 << "Could you help me, please?" << QString::fromUtf8("می\u200cتونی لطفاً کمکم کنی؟") << 4;
    QTest::newRow("tr help") << "tr" << 5 << "Bana yardım eder misin?" << QString::fromUtf8("کمکم می\u200cکنی؟") << 4;
    QTest::newRow("zh learn") << "zh" << 5 << "我每天学中文。" << QString::fromUtf8("هر روز چینی یاد می\u200cگیرم.") << 4;
}

void PetVoiceGameTest::tableTexts()
{
    QFETCH(QString, talk);
    QFETCH(int, row);
    QFETCH(QString, phrase);
    QFETCH(QString, fa);
    QFETCH(int, level);
    // at() needs an existing row, so shortening or reordering a table means changing the rows
    // above as well.
    const VoicePhrase p = voicePhrases().value(talk).at(row);
    QCOMPARE(p.phrase, phrase);
    // The Persian is compared without its non-joiners, so their exact places are not tested; the
    // check further down only asks that at least one is there.
    QCOMPARE(withoutZwnj(p.fa), withoutZwnj(fa));
    QCOMPARE(p.level, level);
    // The spelling keeps its non-joiners.
    QVERIFY(p.fa.contains(QChar(0x200C)));
    // The languages are compared as an alphabetical list, so a new table has to be entered here in
    // its place.
    QCOMPARE(voicePhrases().keys(), QStringList({ "de", "en", "tr", "zh" }));
    // Eleven rows are numbered 0 to 10. The stage 5 row of stageFiltersThePhrases_data() also
    // counts on this size.
    QCOMPARE(voicePhrases().value("de").size(), 11);
    QCOMPARE(voicePhrases().value("en").size(), 7);
}

void PetVoiceGameTest::meaningsByUiLanguage_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("fa") << "fa" << QString::fromUtf8("گرسنه\u200cام.");
    QTest::newRow("de is the phrase itself") << "de" << "Ich habe Hunger.";
    QTest::newRow("en") << "en" << "I'm hungry.";
    // Chinese has phrases to practise but no meanings of its own: apart from Persian and German,
    // the UI languages listed here fall back to English.
    QTest::newRow("zh") << "zh" << "I'm hungry.";
    QTest::newRow("tr") << "tr" << "I'm hungry.";
    QTest::newRow("ar") << "ar" << "I'm hungry.";
}

void PetVoiceGameTest::meaningsByUiLanguage()
{
    QFETCH(QString, ui);
    QFETCH(QString, meaning);
    // Row 3 is "Ich habe Hunger.", the sentence whose translations stand in the data rows.
    const VoicePhrase p = voicePhrases().value("de").at(3);
    QCOMPARE(withoutZwnj(p.meaning(ui)), withoutZwnj(meaning));
}

void PetVoiceGameTest::speechLanguage_data()
{
    QTest::addColumn<QString>("learn");
    QTest::addColumn<QString>("talk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Chinese phrase is zh") << "zh" << "zh" << "zh";
    QTest::newRow("Turkish phrase is tr") << "tr" << "tr" << "tr";
    QTest::newRow("German phrase is de") << "de" << "de" << "de";
    QTest::newRow("English phrase is en") << "en" << "en" << "en";
}

void PetVoiceGameTest::speechLanguage()
{
    QFETCH(QString, learn);
    QFETCH(QString, talk);
    QFETCH(QString, expected);
    Fixture f;
    QJsonObject user = userRecord(7);
    user.insert("learn_lang", learn);
    // The learned language is part of the user record, so the record is in place before a game is
    // built.
    AppState::instance().setUserAndNotify(user);
    for (double r : { 0.0, 0.5, 0.99 }) {
        // Stage 6 opens every row of each table, so no phrase is ruled out by its level.
        Game g(6, talk);
        g.random = r;
        QCOMPARE(g.state.speechLang(), expected);
    }
    // A text the learned language gives no speech language for falls back to the talk language.
    QCOMPARE(voiceSpeechLang("nǐ hǎo", "zh", "zh"), QStringLiteral("zh"));
    // The arguments are the text, the learned language and the talk language. The second gives
    // nothing for "fr", so the third decides.
    QCOMPARE(voiceSpeechLang("Hallo!", "fr", "de"), QStringLiteral("de"));
}

void PetVoiceGameTest::passesCheerThenBackflipAndNoteFiveTimes()
{
    Fixture f;
    f.store().setUserId(7);
    f.server.on("pet_note", Reply::ok(petWith({ { "name", "Talked" } })));
    Game g(3);
    QStringList clips;
    // Seven passes go two beyond the limit on notes, so the stars can be seen to go on counting
    // while the notes stop.
    for (int pass = 1; pass <= 7; ++pass) {
        g.state.onChecked(true);
        QCOMPARE(g.state.phase(), QStringLiteral("pass"));
        QCOMPARE(g.state.stars(), pass);
        QCOMPARE(g.state.mood(), QStringLiteral("happy"));
        clips << g.state.reaction().clip;
        // The count follows the passes up to the limit: 3 after the third, still 5 after the sixth
        // and seventh.
        QTRY_COMPARE(f.server.count("pet_note"), std::min(pass, 5));
        g.state.next();
        QCOMPARE(g.state.phase(), QStringLiteral("idle"));
        // Takes are numbered from 0, so after the first pass and next() the game is on take 1.
        QCOMPARE(g.state.take(), pass);
    }
    // The first two passes cheer; from the third star on each pass gets the backflip.
    QCOMPARE(clips, QStringList({ "cheer", "cheer", "backflip", "backflip", "backflip", "backflip", "backflip" }));
    QCOMPARE(g.sounds.count("right"), 7);
    QCOMPARE(f.server.last("pet_note").json().value("event").toString(), QStringLiteral("talk"));
    // One pet comes back for each note that was sent, so seven passes hand back five.
    QTRY_COMPARE(g.pets.size(), 5);
    QCOMPARE(g.pets.last().name(), QStringLiteral("Talked"));
    // A second verdict for the same take counts once.
    g.state.declareSaid();
    // The eighth take is already passed by declareSaid(), so this verdict changes nothing and the
    // stars stay at 8 instead of 9.
    g.state.onChecked(true);
    QCOMPARE(g.state.stars(), 8);
}

void PetVoiceGameTest::saidButtonCountsAsAPass()
{
    Fixture f;
    setUiLanguageCode(QStringLiteral("en"));
    f.store().setUserId(7);
    f.server.on("pet_note", Reply::ok(PetState::defaults().map()));
    QWidget host;
    host.resize(480, 700);
    auto *game = new PetVoiceGame("de", "en", lookOf(1), [](const PetState &) {}, &host);
    // There is no layout on host, so the game gets its size by hand; host is shown so that
    // isVisible() can be true for the buttons.
    game->resize(480, 700);
    host.show();
    auto *said = game->findChild<AppButton *>("petVoiceSaid");
    QVERIFY(said && said->isVisible());
    QVERIFY(game->check());
    QTest::mouseClick(said, Qt::LeftButton);
    QCOMPARE(game->state()->phase(), QStringLiteral("pass"));
    QCOMPARE(game->state()->stars(), 1);
    QCOMPARE(game->state()->reaction().clip, QStringLiteral("cheer"));
    QTRY_COMPARE(f.server.count("pet_note"), 1);
    // The check and "I said it" give way to next; the stars show.
    QTRY_VERIFY(!game->check());
    QVERIFY(!said->isVisible());
    auto *next = game->findChild<AppButton *>("petVoiceNext");
    QVERIFY(next->isVisible());
    QCOMPARE(game->findChild<QLabel *>("petVoiceStars")->text(), QStringLiteral("⭐ 1"));
    QCOMPARE(game->findChild<QLabel *>("petVoiceVerdict")->text(), textFor("pet_voice_great"));
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(game->check());
    // The check carries the number of its take in its name. Take 0 was passed, so "take1" shows
    // that a new check was made and not the old one shown again.
    QCOMPARE(game->check()->objectName(), QStringLiteral("take1"));
    QCOMPARE(game->check()->targetText(), game->state()->phrase().phrase);
}

void PetVoiceGameTest::missKeepsTheCheckAndComforts()
{
    Fixture f;
    QWidget host;
    host.resize(480, 700);
    auto *game = new PetVoiceGame("de", "en", lookOf(2), [](const PetState &) {}, &host);
    game->resize(480, 700);
    host.show();
    QStringList sounds;
    game->state()->setSoundHook([&](const QString &s) { sounds << s; });
    // A QPointer turns null when its widget is destroyed, so a new check could not pass for the
    // old one just by getting the same address.
    QPointer<PronunciationCheck> check = game->check();
    game->state()->onChecked(false);
    QCOMPARE(game->state()->phase(), QStringLiteral("fail"));
    QCOMPARE(game->state()->reaction().clip, QStringLiteral("puzzled"));
    QCOMPARE(game->state()->mood(), QStringLiteral("ok"));
    QCOMPARE(game->avatar()->look().mood, QStringLiteral("ok"));
    QCOMPARE(sounds, QStringList { "wrong" });
    // The same check stays after a miss, so the phrase can be tried again without going through
    // next().
    QCOMPARE(game->check(), check.data());
    auto *verdict = game->findChild<QLabel *>("petVoiceVerdict");
    QCOMPARE(verdict->text(), textFor("pet_voice_again"));
    // The accent colour depends on the theme's brightness, so it is asked for with the current one
    // and looked up by name in the style sheet.
    QVERIFY(verdict->styleSheet().contains(wgAccentColor(themeBrightness()).name()));
    // A miss sends nothing; only passes are told to the server.
    QCOMPARE(f.server.count("pet_note"), 0);
    // A miss, then a pass: happy again.
    game->state()->onChecked(true);
    // A miss leaves the take open, so the same take can still be passed, and the mood on the
    // avatar follows.
    QCOMPARE(game->avatar()->look().mood, QStringLiteral("happy"));
}

void PetVoiceGameTest::recognisedRecordingPasses()
{
    Fixture f;
    f.store().setUserId(7);
    // Created before the game and thus still there when the game is deleted at the end of the
    // test.
    qvtest::FakePlatform platform;
    f.server.on("pet_note", Reply::ok(PetState::defaults().map()));
    QWidget host;
    host.resize(480, 700);
    auto *game = new PetVoiceGame("de", "en", lookOf(1), [](const PetState &) {}, &host);
    game->resize(480, 700);
    host.show();
    const QString phrase = game->state()->phrase().phrase;
    // The phrase is drawn at random, so it is read from the game first and then returned as the
    // transcription, which makes the recording a match.
    f.server.on("shadow_transcribe", Reply::ok(QJsonObject { { "text", phrase } }));
    QCOMPARE(game->check()->language(), QStringLiteral("de"));
    game->check()->tap();
    QTRY_VERIFY(game->check()->isRecording());
    // The first tap starts recording and the second ends it, so this one waits until recording has
    // really begun.
    game->check()->tap();
    QTRY_COMPARE(game->state()->phase(), QStringLiteral("pass"));
    QCOMPARE(game->state()->stars(), 1);
    QTRY_COMPARE(f.server.count("pet_note"), 1);
    // Deleted by hand while the server and the platform still exist; host then has no child left
    // to delete.
    delete game;
}

void PetVoiceGameTest::humAfterOpeningAndNext()
{
    Fixture f;
    f.server.on("pet_note", Reply::ok(PetState::defaults().map()));
    Game g(1);
    QVERIFY(!g.state.isHumPending());
    // Before start() no hum is planned and the reaction is the opening blink with counter 0.
    QCOMPARE(g.state.reaction(), (PetReaction { 0, "blink" }));
    g.state.start();
    QVERIFY(g.state.isHumPending());
    // The hum comes after a delay, so it is polled, and it takes the counter to 1.
    QTRY_COMPARE(g.state.reaction().clip, QStringLiteral("hum"));
    QCOMPARE(g.state.reaction().counter, 1);
    g.state.listen();
    // listen() hums at once, without waiting: the counter is 2 right after the call.
    QCOMPARE(g.state.reaction(), (PetReaction { 2, "hum" }));
    g.state.declareSaid();
    g.state.next();
    QVERIFY(g.state.isHumPending());
    // Passing the take used up 3 for its own reaction, so the hum planned by next() is number 4.
    QTRY_COMPARE(g.state.reaction(), (PetReaction { 4, "hum" }));
    QTRY_COMPARE(f.server.count("pet_note"), 1);
}

void PetVoiceGameTest::closingStopsTheHum()
{
    Game g(1);
    g.state.start();
    QVERIFY(g.state.isHumPending());
    g.state.close();
    QVERIFY(!g.state.isHumPending());
    // Nothing a late verdict could change.
    g.state.onChecked(true);
    // close() ends the take for good: the pass that came after it earns no star.
    QCOMPARE(g.state.stars(), 0);
}

void PetVoiceGameTest::noteAnsweredAfterCloseHandsNothingBack()
{
    Fixture f;
    f.store().setUserId(7);
    f.server.on("pet_note", Reply::ok(petWith({ { "name", "Late" } })).heldBack());
    QList<PetState> pets;
    // Held by pointer so that the game can be ended while its note is still on the way.
    auto game = std::make_unique<PetVoiceGameState>("de", "en", lookOf(1), [&](const PetState &s) { pets << s; });
    game->declareSaid();
    QTRY_COMPARE(f.server.count("pet_note"), 1);
    // Waiting for the count first makes sure that the request had left before the game goes.
    game.reset();
    QCOMPARE(f.server.releaseHeld(), 1);
    // The service still stores the answer; the closed game passes nothing on.
    QTRY_COMPARE(f.store().state() ? f.store().state()->name() : QString(), QStringLiteral("Late"));
    // By now the store holds "Late", so the answer has been dealt with and the empty list is not
    // just a matter of checking too early.
    QVERIFY(pets.isEmpty());
}

void PetVoiceGameTest::offlinePassQueuesTheNote()
{
    Fixture f;
    f.store().setUserId(7);
    // Every request without a reply of its own loses its connection, as if the device were
    // offline.
    f.server.setDefault(Reply::drop());
    Game g(1);
    g.state.declareSaid();
    // The game gets a pet back even though no answer came, so its owner is updated offline as
    // well.
    QTRY_COMPARE(g.pets.size(), 1);
    QCOMPARE(f.queuedActions(7), QStringList { "note" });
    // The queued action keeps the same event, "talk", that a note sent online carries.
    QCOMPARE(PetService::loadQueue(7).first().value("args").toObject().value("event").toString(), QStringLiteral("talk"));
}

void PetVoiceGameTest::petHomeOpensItAndGetsThePetBack()
{
    HomeFixture f;
    f.load(petWith({ { "name", "Before" }, { "stage", 2 } }));
    f.server.on("pet_note", Reply::ok(petWith({ { "name", "After" }, { "stage", 2 } })));
    f.state->openGame("voice");
    QTRY_COMPARE(f.sheets().size(), 1);
    auto *game = f.sheets().first()->findChild<PetVoiceGame *>();
    QVERIFY(game);
    QCOMPARE(game->state()->talkLang(), QStringLiteral("de"));
    QCOMPARE(game->state()->uiLang(), QStringLiteral("en"));
    // The game takes its stage from the loaded pet, and the stage decides which phrases are
    // offered.
    QCOMPARE(game->look().stage, 2);
    QCOMPARE(game->findChild<QLabel *>("petVoiceMeaning")->text(), game->state()->phrase().en);
    QCOMPARE(game->findChild<QLabel *>("petVoicePhrase")->layoutDirection(), Qt::LeftToRight);
    game->state()->declareSaid();
    // The whole way round: the pass sends the note, the answer reaches the game's callback, and
    // the home shows the new pet.
    QTRY_COMPARE(f.state->shownPet().name(), QStringLiteral("After"));
    // Closing the sheet ends the game's hum.
    QPointer<PetVoiceGame> gone = game;
    f.sheets().first()->finish();
    // The widget may go some time after finish() returns, so its end is polled through the
    // QPointer.
    QTRY_VERIFY(!gone);
}

void PetVoiceGameTest::screens()
{
    Fixture f;
    f.store().setUserId(7);
    f.server.on("pet_note", Reply::ok(PetState::defaults().map()));
    // Two languages and three phases make six pictures; the phrase stays German while the meaning
    // and the direction change.
    for (const char *lang : { "fa", "en" }) {
        for (const char *phase : { "pass", "miss", "miss_dark" }) {
            setUiLanguageCode(QString::fromLatin1(lang));
            // The theme is set before the widget is built, so the widget starts out in the right
            // colours.
            setThemeBrightness(QString::fromLatin1(phase).endsWith("dark") ? ThemeBrightness::dark : ThemeBrightness::light);
            auto *game = new PetVoiceGame("de", QString::fromLatin1(lang), lookOf(4), [](const PetState &) {});
            // The fixed draw is set after the constructor, and both branches pass one take and
            // call next() before the final verdict, so the phrase in the picture comes from 0.55
            // and not from chance.
            game->state()->setRandom([] { return 0.55; });
            // The widget has no parent to inherit a direction from, so it is set here, and for the
            // same reason it is deleted by hand below.
            game->setLayoutDirection(QString::fromLatin1(lang) == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
            if (QString::fromLatin1(phase) == "pass") {
                game->state()->declareSaid();
                game->state()->next();
                game->state()->declareSaid();
            } else {
                game->state()->declareSaid();
                game->state()->next();
                // The pass before it leaves one star in the picture of a miss, while the picture
                // of a pass shows two.
                game->state()->onChecked(false);
            }
            const QString path = qvtest::saveScreenshot(game, QStringLiteral("pet_voice_%1").arg(QString::fromLatin1(phase)),
                QString::fromLatin1(lang), QSize(520, 720));
            QVERIFY(QFile::exists(path));
            delete game;
        }
    }
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(PetVoiceGameTest)
#include "pet_voice_game_test.moc"
