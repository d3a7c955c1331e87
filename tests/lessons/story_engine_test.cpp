// The dialogue engine: the pure scoring and reaction rules, and a run of StoryPlayerState on
// short delays against the fake server (finish, its failures, the guards against bad records).
#include "api/api_client.h"
#include "db/sync_fixture.h"
#include "lessons/stories/story_player_state.h"
#include "lessons/stories/story_scoring.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "state/outbox.h"
#include "support/qv_test.h"
#include "support/story_server.h"

#include <QElapsedTimer>
#include <QJsonArray>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// Builds the person the scoring functions take, with nothing but the given traits set. A trait
// left out is really missing, which lets a row test one trait alone.
StoryPerson enginePartner(QJsonObject traits)
{
    return StoryPerson { QJsonObject { { "name", "Frau Schmidt" }, { "first", "Anna" }, { "traits", traits } } };
}

// One spoken item of a story. The translations are fillers; tests look at the text t, where {B} is
// replaced by the partner's name.
QJsonObject engineLine(const char *t)
{
    return QJsonObject { { "k", "line" }, { "t", t }, { "fa", "ف" }, { "en", "e" } };
}

// One answer of a choice. Entries of extra are inserted last and replace a default with the same
// key, so a row can add "then", "when", "goto", "retry" or "aside".
QJsonObject engineOption(const char *t, const char *kind, QJsonObject extra = {})
{
    QJsonObject o { { "t", t }, { "fa", "ف" }, { "en", "e" }, { "kind", kind } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// A whole story record around the given items. The default traits give a start of 35, and steps
// divides what is left to 100: with 1 step an answer is worth 65. Each ending has its own text, so
// the last line in the log shows which band was reached.
QJsonObject engineStory(
    QJsonArray items, QJsonObject traits = { { "mood", "great" }, { "smile", "yes" } }, int steps = 2)
{
    return QJsonObject { { "title", "T" }, { "level", "A1" }, { "steps", steps },
        { "cast", QJsonObject { { "A", QJsonObject { { "name", "Alex" }, { "emoji", "🙂" } } } } },
        { "people", QJsonArray { QJsonObject { { "name", "Frau Schmidt" }, { "emoji", "👩" }, { "traits", traits } } } },
        { "items", items },
        { "ends",
            QJsonObject { { "bad", QJsonObject { { "t", "end bad" }, { "fa", "ب" } } },
                { "ok", QJsonObject { { "t", "end ok" }, { "fa", "و" } } },
                { "good", QJsonObject { { "t", "end good" }, { "fa", "خ" } } } } } };
}

// Short but non-zero waits for steps and for the finish, so a test can still see the state between
// an answer and the next item.
StoryPlayerState::Timing engineFastTiming()
{
    StoryPlayerState::Timing t;
    t.fast = t.slow = t.finish = std::chrono::milliseconds(5);
    t.scroll = t.bar = std::chrono::milliseconds(0);
    return t;
}

// Keeps the offered options in record order.
void engineKeepOrder(QList<int> &)
{ }

} // namespace

// The first tests call the scoring functions directly, without a player. Those from
// noItemsEndsAfterTheFastStep on hand a record to StoryPlayerState with storyArrived, pick the
// partner with choosePartner and wait for the timed steps, so the requests they count are finishes
// and not story loads.
class StoryEngineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startSatisfactionOfMoods_data();
    void startSatisfactionOfMoods();
    void scoring_data();
    void scoring();
    void reactions_data();
    void reactions();
    void joiningReactions_data();
    void joiningReactions();
    void bandsAndCorrect_data();
    void bandsAndCorrect();
    void betterOption();
    void noItemsEndsAfterTheFastStep();
    void runScoresHoldsAndFinishes();
    void retryAsideAndWhen();
    void closingBeforeTheEndSendsNoFinish();
    void badRecordsEnd_data();
    void badRecordsEnd();
    void failedFinish_data();
    void failedFinish();

private:
    std::unique_ptr<synctest::ServerDb> m_api;
};

// The outbox is reset along with the app state because failedFinish counts its entries. A test
// that needs other delays changes defaultTiming() before it builds its player.
void StoryEngineTest::init()
{
    AppState::resetInstance();
    Outbox::resetInstance();
    m_api = std::make_unique<synctest::ServerDb>();
    QVERIFY(m_api->started);
    qvtest::installStoryRoutes(m_api->server);
    StoryPlayerState::defaultTiming() = engineFastTiming();
}

// The shared timing goes back to its real values, so tests of other classes do not run on the
// short delays.
void StoryEngineTest::cleanup()
{
    StoryPlayerState::defaultTiming() = StoryPlayerState::Timing();
    m_api.reset();
    Outbox::resetInstance();
    AppState::resetInstance();
}

// The numbers fit a smile worth 10: ok without one starts at 15, and an unknown mood with one at
// 25, the same as ok would. A bad mood without a smile would fall lower but is held at 5, so a run
// never starts at nothing.
void StoryEngineTest::startSatisfactionOfMoods_data()
{
    QTest::addColumn<QString>("mood");
    QTest::addColumn<QString>("smile");
    QTest::addColumn<int>("start");
    QTest::newRow("great, smile") << "great"
                                  << "yes" << 35;
    QTest::newRow("ok, no smile") << "ok"
                                  << "no" << 15;
    QTest::newRow("bad, no smile held at 5") << "bad"
                                             << "no" << 5;
    QTest::newRow("unknown mood") << "sleepy"
                                  << "yes" << 25;
}

void StoryEngineTest::startSatisfactionOfMoods()
{
    QFETCH(QString, mood);
    QFETCH(QString, smile);
    QFETCH(int, start);
    QCOMPARE(startSatisfaction(enginePartner({ { "mood", mood }, { "smile", smile } })), start);
}

// For a step of 17 the plain changes are 17 for best, 9 for ok (half of 17, rounded), -9 for rude
// and -17 for off. The traits then shift the amount, and an informal answer can change the kind
// itself. The hint names the trait that explains the result; an empty cell means none.
void StoryEngineTest::scoring_data()
{
    QTest::addColumn<QJsonObject>("option");
    QTest::addColumn<QJsonObject>("traits");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("hint");
    const QJsonObject inf { { "reg", "inf" } };
    QTest::newRow("best") << engineOption("x", "best") << QJsonObject() << "best" << 17 << "";
    QTest::newRow("ok helpful hurry") << engineOption("x", "ok")
                                      << QJsonObject { { "service", "helpful" }, { "hurry", "hurry" } } << "ok" << 15
                                      << "stx_ok_hurry";
    QTest::newRow("ok unhelpful time") << engineOption("x", "ok")
                                       << QJsonObject { { "service", "unhelpful" }, { "hurry", "time" } } << "ok" << 1
                                       << "stx_ok_unhelpful";
    QTest::newRow("rude touchy bad mood")
        << engineOption("x", "rude") << QJsonObject { { "tolerance", "touchy" }, { "mood", "bad" } } << "rude" << -21
        << "stx_rude_touchy";
    QTest::newRow("rude easygoing") << engineOption("x", "rude") << QJsonObject { { "tolerance", "easygoing" } }
                                    << "rude" << -4 << "stx_rude_easygoing";
    // A cold partner makes a foreign-sounding miss cost one and a half steps, 25.5 rounded to 26;
    // a warm one makes it cost half a step, 8.5 rounded to 9.
    QTest::newRow("off cold") << engineOption("x", "off") << QJsonObject { { "foreign", "cold" } } << "off" << -26
                              << "stx_off_cold";
    QTest::newRow("off warm") << engineOption("x", "off") << QJsonObject { { "foreign", "warm" } } << "off" << -9
                              << "stx_off_warm";
    QTest::newRow("informal rude strict") << engineOption("x", "rude", inf) << QJsonObject { { "formal", "strict" } }
                                          << "rude" << -26 << "stx_inf_strict";
    // Being informal lowers a good answer: a strict partner turns best into rude, while in the
    // next rows a normal one moves it one place down, best to ok and ok to rude. A relaxed partner
    // leaves it as it is.
    QTest::newRow("informal best strict")
        << engineOption("x", "best", inf) << QJsonObject { { "formal", "strict" }, { "tolerance", "normal" } } << "rude"
        << -9 << "stx_inf_strict";
    QTest::newRow("informal best normal")
        << engineOption("x", "best", inf) << QJsonObject { { "formal", "normal" } } << "ok" << 9 << "stx_inf_normal";
    QTest::newRow("informal ok normal") << engineOption("x", "ok", inf) << QJsonObject { { "formal", "normal" } }
                                        << "rude" << -9 << "stx_inf_normal";
    QTest::newRow("informal best relaxed") << engineOption("x", "best", inf) << QJsonObject { { "formal", "relaxed" } }
                                           << "best" << 17 << "stx_inf_relaxed";
    // An answer that is already off is not lowered further for being informal. Its hint then comes
    // from the foreign trait, and with a neutral partner, in the next row, there is none.
    QTest::newRow("informal off strict keeps the foreign hint")
        << engineOption("x", "off", inf) << QJsonObject { { "formal", "strict" }, { "foreign", "cold" } } << "off"
        << -26 << "stx_off_cold";
    QTest::newRow("informal off strict neutral")
        << engineOption("x", "off", inf) << QJsonObject { { "formal", "strict" }, { "foreign", "neutral" } } << "off"
        << -17 << "";
    // A record without a kind falls back to fit: true counts as best, and a missing fit as off.
    QTest::newRow("fit without kind") << QJsonObject { { "t", "x" }, { "fit", true } } << QJsonObject() << "best" << 17
                                      << "";
    QTest::newRow("no kind, no fit") << QJsonObject { { "t", "x" } } << QJsonObject() << "off" << -17 << "";
    // The change is the full 17, as for any best answer; the bad mood shows in the hint alone.
    QTest::newRow("best aside bad mood") << engineOption("x", "best", { { "aside", true } })
                                         << QJsonObject { { "mood", "bad" } } << "best" << 17 << "stx_aside_bad";
}

void StoryEngineTest::scoring()
{
    QFETCH(QJsonObject, option);
    QFETCH(QJsonObject, traits);
    QFETCH(QString, kind);
    QFETCH(int, change);
    QFETCH(QString, hint);
    // mood ok, no smile: start 15; steps 5 give a step of 17.
    QJsonObject all { { "mood", "ok" }, { "smile", "no" } };
    // Traits of the row replace the base ones, so a row may set mood to bad although the base says
    // ok.
    for (auto it = traits.begin(); it != traits.end(); ++it)
        all.insert(it.key(), it.value());
    // (100 - 15) / 5 = 17. Without a partner nothing is taken off for the start, so the step is
    // 100 / 5 = 20.
    QCOMPARE(satisfactionStep(enginePartner({ { "mood", "ok" }, { "smile", "no" } }), 5), 17);
    QCOMPARE(satisfactionStep(std::nullopt, 5), 20);
    // The step is passed as a fixed 17. A row with another mood therefore tests the effect of that
    // mood on the scoring and not a different step size.
    const ScoredAnswer scored = scoreAnswer(option, enginePartner(all), 17);
    QCOMPARE(scored.kind, kind);
    QCOMPARE(scored.change, change);
    QCOMPARE(scored.hint.value_or(QString()), hint);
}

// A reaction is an extra remark of the partner before the reply. The informal one comes first and,
// with a normal partner, needs a kind that was really lowered: best becomes ok and gets one, rude
// stays rude and gets none.
void StoryEngineTest::reactions_data()
{
    QTest::addColumn<QJsonObject>("option");
    QTest::addColumn<QJsonObject>("traits");
    QTest::addColumn<QString>("reaction");
    const QJsonObject inf { { "reg", "inf" } };
    QTest::newRow("informal, strict") << engineOption("x", "off", inf) << QJsonObject { { "formal", "strict" } }
                                      << "inf_strict";
    QTest::newRow("informal best, normal")
        << engineOption("x", "best", inf) << QJsonObject { { "formal", "normal" } } << "inf_normal";
    QTest::newRow("informal rude, normal: kind unchanged")
        << engineOption("x", "rude", inf) << QJsonObject { { "formal", "normal" } } << "";
    QTest::newRow("off, warm") << engineOption("x", "off") << QJsonObject { { "foreign", "warm" } } << "off_warm";
    QTest::newRow("off, cold") << engineOption("x", "off") << QJsonObject { { "foreign", "cold" } } << "off_cold";
    // The reply already has its own wording for a cold partner under v, so a general remark on top
    // would say the same thing twice.
    QTest::newRow("off, cold, reply has its variant") << engineOption("x", "off",
        { { "then",
            QJsonObject { { "t", "r" }, { "v", QJsonObject { { "foreign=cold", QJsonObject { { "t", "v" } } } } } } } })
                                                      << QJsonObject { { "foreign", "cold" } } << "";
    QTest::newRow("rude, touchy") << engineOption("x", "rude") << QJsonObject { { "tolerance", "touchy" } }
                                  << "rude_touchy";
    QTest::newRow("best, touchy") << engineOption("x", "best") << QJsonObject { { "tolerance", "touchy" } } << "";
}

void StoryEngineTest::reactions()
{
    QFETCH(QJsonObject, option);
    QFETCH(QJsonObject, traits);
    QFETCH(QString, reaction);
    const StoryPerson partner = enginePartner(traits);
    // The step of 10 has no influence on the outcome, as just the scored kind goes on to
    // reactionKeyFor.
    const ScoredAnswer scored = scoreAnswer(option, partner, 10);
    QCOMPARE(reactionKeyFor(option, partner, scored.kind).value_or(QString()), reaction);
}

// Alone, a reaction is trimmed. Before a reply, the texts are put together as they are, so the
// space at the end of " Oh! " is what separates it from "Ja." and the leading one stays.
void StoryEngineTest::joiningReactions_data()
{
    QTest::addColumn<QJsonObject>("reaction");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QJsonObject>("joined");
    const QJsonObject react { { "t", " Oh! " }, { "fa", " آه! " }, { "en", "Oh! " }, { "p", "o" } };
    QTest::newRow("alone, trimmed") << react << QJsonObject()
                                    << QJsonObject { { "t", "Oh!" }, { "fa", "آه!" }, { "en", "Oh!" }, { "p", "o" } };
    QTest::newRow("with a reply") << react << QJsonObject { { "t", "Ja." }, { "fa", "بله." }, { "p", "shi" } }
                                  << QJsonObject { { "t", " Oh! Ja." }, { "fa", " آه! بله." }, { "en", "Oh! " },
                                         { "p", "o shi" } };
    // The pinyin is dropped when the reply has none, since "o" alone would cover half of the
    // joined line. In the row above both sides have it, and a space is put between them.
    QTest::newRow("reply without pinyin")
        << react << QJsonObject { { "t", "Ja." }, { "fa", "بله." }, { "en", "Yes." } }
        << QJsonObject { { "t", " Oh! Ja." }, { "fa", " آه! بله." }, { "en", "Oh! Yes." } };
    // The other way round, the pinyin of the reply is kept. English is missing on both sides and
    // stays missing, not an empty string.
    QTest::newRow("reaction without en or p")
        << QJsonObject { { "t", "Hm. " }, { "fa", "هوم. " } }
        << QJsonObject { { "t", "Ja." }, { "fa", "بله." }, { "p", "shi" } }
        << QJsonObject { { "t", "Hm. Ja." }, { "fa", "هوم. بله." }, { "p", "shi" } };
}

void StoryEngineTest::joiningReactions()
{
    QFETCH(QJsonObject, reaction);
    QFETCH(QJsonObject, reply);
    QFETCH(QJsonObject, joined);
    // An empty object in the reply column stands for no reply at all and is passed as nullopt.
    QCOMPARE(joinReaction(reaction, reply.isEmpty() ? std::nullopt : std::optional<StoryLine>(reply)), joined);
}

// The rows sit on both sides of the limits: ok starts at 60, and good needs the full 100. The
// correct count is satisfaction / 25 rounded down, so 74 gives 2, 75 gives 3 and 100 gives 4. The
// two limits differ, so 59 and 60 share a count but not a band.
void StoryEngineTest::bandsAndCorrect_data()
{
    QTest::addColumn<int>("satisfaction");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("correct");
    QTest::newRow("0") << 0 << "bad" << 0;
    QTest::newRow("59") << 59 << "bad" << 2;
    QTest::newRow("60") << 60 << "ok" << 2;
    QTest::newRow("74") << 74 << "ok" << 2;
    QTest::newRow("75") << 75 << "ok" << 3;
    QTest::newRow("99") << 99 << "ok" << 3;
    QTest::newRow("100") << 100 << "good" << 4;
}

void StoryEngineTest::bandsAndCorrect()
{
    QFETCH(int, satisfaction);
    QFETCH(QString, band);
    QFETCH(int, correct);
    QCOMPARE(endBandFor(satisfaction), band);
    QCOMPARE(finishCorrectFor(satisfaction), correct);
}

void StoryEngineTest::betterOption()
{
    // Each option before "the one" is ruled out for its own reason: informal, tied to a condition,
    // an aside, or not best. "later" would qualify too, but the first match wins.
    const QList<StoryOption> options { engineOption("informal", "best", { { "reg", "inf" } }),
        engineOption("when", "best", { { "when", "mood=bad" } }), engineOption("aside", "best", { { "aside", true } }),
        engineOption("plain", "ok"), engineOption("the one", "best"), engineOption("later", "best") };
    QCOMPARE(betterOptionOf(options)->value("t").toString(), QStringLiteral("the one"));
    // Without a match the result is empty. An option marked by fit alone does not count here,
    // although scoreAnswer takes it as best.
    QVERIFY(!betterOptionOf({ engineOption("a", "ok"), QJsonObject { { "t", "fit" }, { "fit", true } } }));
}

void StoryEngineTest::noItemsEndsAfterTheFastStep()
{
    // Goes back to the real delays, because the lower bound on the elapsed time would mean nothing
    // with waits of 5 ms.
    StoryPlayerState::defaultTiming() = StoryPlayerState::Timing();
    StoryPlayerState state(5, nullptr);
    state.storyArrived(engineStory({}));
    QCOMPARE(state.candidates().size(), 1);
    QElapsedTimer clock;
    clock.start();
    // Picking the partner switches to the chat and plans the first step but does not run it, so
    // phase, satisfaction and the pending step can be checked before the event loop turns.
    state.choosePartner(0);
    QCOMPARE(state.phase(), QStringLiteral("chat"));
    QCOMPARE(state.satisfaction(), 35);
    QVERIFY(state.stepPending());
    QTRY_VERIFY_WITH_TIMEOUT(state.ended(), 2000);
    // Just a lower bound: the ending must not appear at once, while a slow machine may take
    // longer.
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(state.log().size(), 1);
    // The start of 35 was never raised and lies below 60, hence the bad ending. It is the single
    // entry in the log, as there were no items.
    QCOMPARE(state.log().at(0).line.value("t").toString(), QStringLiteral("end bad"));
    QVERIFY(!state.stepPending());
    // The finish follows 1100 ms after the closing line, with correct = 35 / 25.
    QTRY_VERIFY_WITH_TIMEOUT(state.finishResult(), 3000);
    QCOMPARE(m_api->server.count("stories"), 1);
    QCOMPARE(
        m_api->server.last("stories").json(), (QJsonObject { { "action", "finish" }, { "id", 5 }, { "correct", 1 } }));
}

void StoryEngineTest::runScoresHoldsAndFinishes()
{
    StoryPlayerState state(7, nullptr);
    // Options are normally put in a new order. Keeping the record order makes the lists of visible
    // options predictable.
    state.setShuffler(engineKeepOrder);
    // Start 35, one step of 65: the second best answer is held at 100.
    const QJsonArray items { engineLine("Hallo {B}"),
        QJsonObject { { "k", "choice" },
            { "options",
                QJsonArray {
                    engineOption("Guten Tag", "best", { { "then", QJsonObject { { "t", "Gut!" }, { "fa", "خوب" } } } }),
                    engineOption("Na?", "rude") } } },
        QJsonObject { { "k", "choice" }, { "options", QJsonArray { engineOption("Danke", "best") } } },
        QJsonObject { { "k", "choice" }, { "options", QJsonArray { engineOption("Tschüss", "best") } } } };
    // One step for three choices is on purpose: (100 - 35) / 1 = 65 makes two best answers more
    // than enough to pass 100.
    state.storyArrived(engineStory(items, { { "mood", "great" }, { "smile", "yes" } }, 1));
    state.choosePartner(0);
    QTRY_VERIFY(state.openOptions());
    QCOMPARE(state.log().at(0).line.value("t").toString(), QStringLiteral("Hallo Frau Schmidt"));
    QCOMPARE(state.visibleOptions(), (QList<int> { 0, 1 }));
    state.answer(1);
    // A rude answer costs half a step, 32.5 rounded to 33, which leaves 2.
    QCOMPARE(state.satisfaction(), 35 - 33);
    // Taken as a copy, since the log goes on growing. The entry keeps what a later look back
    // needs: the rating, the better option and the line that was being answered.
    const StoryChatEntry rude = state.log().last();
    QCOMPARE(rude.rating.value_or(QString()), QStringLiteral("meh"));
    QCOMPARE(rude.better->value("t").toString(), QStringLiteral("Guten Tag"));
    QCOMPARE(rude.prompt->value("t").toString(), QStringLiteral("Hallo Frau Schmidt"));
    // The choice closes as soon as it is answered, so a second tap cannot score twice. The next
    // line waits until the following choice opens.
    QVERIFY(!state.openOptions());
    QTRY_VERIFY(state.openOptions());
    state.answer(0);
    // 2 + 65 = 67. The next best answer would make it 132, and the check after it expects 100.
    QCOMPARE(state.satisfaction(), 67);
    QCOMPARE(state.log().last().best, true);
    QTRY_VERIFY(state.openOptions());
    state.answer(0);
    QCOMPARE(state.satisfaction(), 100);
    QTRY_VERIFY(state.finishResult());
    QCOMPARE(state.log().last().line.value("t").toString(), QStringLiteral("end good"));
    // 100 / 25 = 4 goes to the server. The stars checked below come from its answer and are not
    // worked out by the player.
    QCOMPARE(m_api->server.last("stories").json().value("correct").toInt(), 4);
    QCOMPARE(m_api->server.count("stories"), 1);
    QCOMPARE(state.finishResult()->value("stars").toInt(), 3);
}

// Walks through one choice that stays open over several answers: a retry and an aside each use up
// their option and come back to the same choice, and a goto finally leaves it.
void StoryEngineTest::retryAsideAndWhen()
{
    StoryPlayerState state(8, nullptr);
    state.setShuffler(engineKeepOrder);
    const QJsonArray items {
        QJsonObject { { "k", "choice" },
            { "options",
                QJsonArray { engineOption("try", "off",
                                 { { "retry", true }, { "then", QJsonObject { { "t", "Wie?" }, { "fa", "چی؟" } } } }),
                    engineOption("kind", "best", { { "aside", true } }),
                    engineOption("hidden", "best", { { "when", "mood=bad" } }),
                    engineOption("go", "ok", { { "goto", 2 } }) } } },
        engineLine("skipped"),
        QJsonObject {
            { "k", "choice" }, { "options", QJsonArray { engineOption("again", "best"), engineOption("two", "ok") } } }
    };
    state.storyArrived(engineStory(items));
    state.choosePartner(0);
    QTRY_VERIFY(state.openOptions());
    // Option 2 is missing because it needs a bad mood and this partner's is great. The numbers are
    // positions in the record and not on screen, so option 3 keeps its number, and answer() takes
    // the same numbers.
    QCOMPARE(state.visibleOptions(), (QList<int> { 0, 1, 3 }));
    state.answer(2); // not offered: nothing happens
    QCOMPARE(state.log().size(), 0);
    state.answer(0);
    // The retry marks its option as used and leaves the reply "Wie?" waiting as the one pending
    // line. It is shown before the choice opens again, now without option 0.
    QCOMPARE(state.usedOptions(), (QList<int> { 0 }));
    QCOMPARE(state.pending().size(), 1);
    QTRY_VERIFY(state.openOptions());
    QCOMPARE(state.log().last().line.value("t").toString(), QStringLiteral("Wie?"));
    QCOMPARE(state.visibleOptions(), (QList<int> { 1, 3 }));
    state.answer(1);
    QTRY_VERIFY(state.openOptions());
    QCOMPARE(state.visibleOptions(), (QList<int> { 3 }));
    state.answer(3);
    // Leaving the choice clears the used options. If 0 and 1 were still marked, the choice at item
    // 2 would open without either of its answers.
    QVERIFY(state.usedOptions().isEmpty());
    QCOMPARE(state.position(), 2);
    QTRY_VERIFY(state.openOptions());
    QCOMPARE(state.visibleOptions(), (QList<int> { 0, 1 }));
    // The goto jumped from item 0 to item 2, so the line at item 1 must not be in the log.
    for (const StoryChatEntry &e : state.log())
        QVERIFY(e.line.value("t").toString() != QLatin1String("skipped"));
}

void StoryEngineTest::closingBeforeTheEndSendsNoFinish()
{
    // With no delay, a finish that was wrongly planned would run in the processEvents() calls
    // below. The slow delay of a minute keeps the story from ending before close() is called.
    StoryPlayerState::defaultTiming().finish = std::chrono::milliseconds(0);
    StoryPlayerState::defaultTiming().slow = std::chrono::milliseconds(60000);
    StoryPlayerState state(9, nullptr);
    state.storyArrived(engineStory({ engineLine("last line") }));
    state.choosePartner(0);
    QTRY_VERIFY(state.log().size() == 1);
    state.close();
    // Whatever was still due (the next step, the delayed finish) runs now and does nothing.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!state.ended());
    QVERIFY(!state.finishing());
    // Even a direct call after close() must not start a finish. Neither it nor the close may have
    // sent a request.
    auto late = state.finishStory();
    QVERIFY(!state.finishing());
    QCOMPARE(m_api->server.count("stories"), 0);
}

// Records that would leave the run stuck or outside the items must still reach an ending. A
// negative goto ends the story after its own line, a choice with nothing to offer is passed over
// and reported, and a line that jumps to itself is stopped after kMaxShownItems lines.
void StoryEngineTest::badRecordsEnd_data()
{
    QTest::addColumn<QJsonArray>("items");
    QTest::addColumn<int>("lines"); // partner lines before the ending
    QTest::addColumn<bool>("reported");
    QJsonObject back = engineLine("back");
    back.insert("goto", -2);
    QTest::newRow("negative goto") << QJsonArray { back, engineLine("never") } << 1 << false;
    // The one option needs a bad mood and the default partner's is great, so nothing can be
    // offered. The run goes on to "after" instead of waiting for an answer that cannot come.
    QTest::newRow("empty choice goes on")
        << QJsonArray { QJsonObject { { "k", "choice" },
                            { "options", QJsonArray { engineOption("x", "best", { { "when", "mood=bad" } }) } } },
               engineLine("after") }
        << 1 << true;
    QJsonObject loop = engineLine("again");
    loop.insert("goto", 0);
    QTest::newRow("cycle") << QJsonArray { loop } << StoryPlayerState::kMaxShownItems << false;
}

void StoryEngineTest::badRecordsEnd()
{
    QFETCH(QJsonArray, items);
    QFETCH(int, lines);
    QFETCH(bool, reported);
    // The cycle shows kMaxShownItems lines one after another, so the wait between them is removed
    // and the limit for reaching the end is raised.
    StoryPlayerState::defaultTiming().slow = std::chrono::milliseconds(0);
    // The report count is shared by the whole program. Starting from zero keeps reports of earlier
    // rows out of the check.
    resetClientErrorReports();
    StoryPlayerState state(10, nullptr);
    state.storyArrived(engineStory(items));
    state.choosePartner(0);
    QTRY_VERIFY_WITH_TIMEOUT(state.ended(), 20000);
    // The extra entry is the closing line, which these records get as well.
    QCOMPARE(state.log().size(), lines + 1);
    QCOMPARE(clientErrorReportCount(), reported ? 1 : 0);
}

// A finish goes to the outbox only when the user is signed in and the server could not be reached.
// A guest's finish, or one the server answered with an error, is marked as failed and left to a
// retry by hand.
void StoryEngineTest::failedFinish_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status"); // 0: the server cannot be reached
    QTest::addColumn<bool>("queued");
    QTest::newRow("signed in, unreachable") << true << 0 << true;
    QTest::newRow("guest, unreachable") << false << 0 << false;
    QTest::newRow("signed in, server error") << true << 500 << false;
}

void StoryEngineTest::failedFinish()
{
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QFETCH(bool, queued);
    if (signedIn) {
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 4 }, { "name", "Sara" } });
    } else {
        ApiClient::instance().setToken(std::nullopt);
        ApiClient::instance().setGuestId(QStringLiteral("guest-1"));
    }
    // Unreachable: nothing listens at the address (the connection is refused at once).
    if (status == 0)
        ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    else
        m_api->server.enqueue("stories", Reply::fail(QStringLiteral("boom"), status));
    StoryPlayerState state(11, nullptr);
    // A story without items ends by itself after the first step. The finish then carries correct =
    // 35 / 25 = 1, as in the expected body below.
    state.storyArrived(engineStory({}));
    state.choosePartner(0);
    QTRY_VERIFY(state.ended());
    // Waits for either result, so that a wrong one fails in the comparison below and not by
    // running out of time.
    QTRY_VERIFY(state.finishQueued() || state.finishFailed());
    QVERIFY(!state.finishResult());
    QCOMPARE(state.finishQueued(), queued);
    const QList<QJsonObject> items = Outbox::instance().load();
    QCOMPARE(items.size(), queued ? 1 : 0);
    const QJsonObject body { { "action", "finish" }, { "id", 11 }, { "correct", 1 } };
    if (queued) {
        // The entry holds what is needed to send the finish later: the kind of request, the
        // endpoint and the same body the server would have received.
        QCOMPARE(items.at(0).value("kind").toString(), QStringLiteral("post"));
        QCOMPARE(items.at(0).value("endpoint").toString(), QStringLiteral("stories"));
        QCOMPARE(items.at(0).value("body").toObject(), body);
        // Queued: no second try from this run.
        state.retryFinish();
        QVERIFY(!state.finishing());
        return;
    }
    // Makes the server reachable again for the guest row; for the row with the server error the
    // address was never changed.
    ApiClient::instance().setBaseUrl(m_api->server.baseUrl());
    // The count differs between the rows: 0 when the first try never arrived and 1 when the server
    // answered with an error. The check is therefore on the increase, and exactly one more shows
    // that the second retryFinish() was ignored.
    const int before = m_api->server.count("stories");
    state.retryFinish();
    state.retryFinish(); // one try at a time
    QTRY_VERIFY(state.finishResult());
    QCOMPARE(m_api->server.count("stories"), before + 1);
    // The retry sends the same body as the first try, and its success clears the failed mark.
    QCOMPARE(m_api->server.last("stories").json(), body);
    QVERIFY(!state.finishFailed());
}

QV_TEST(StoryEngineTest)
#include "story_engine_test.moc"
