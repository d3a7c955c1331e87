// The vocabulary hub: the choice of the local or online view, the default level, the counts of
// each mode (personal words, the level's words, the server statistics with their key), the hard
// mode's rules, the cards a mode opens, the toggles and the no-pack prompt.
#include "api/api_error.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "quiz/practice/no_pack_prompt.h"
#include "support/qv_test.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/default_level.h"
#include "vocab/personal_idioms_panel.h"
#include "vocab/vocab_hub_page.h"
#include "words_fixture.h"

using namespace wordstest;

namespace {

// Keeps the order of the cards, so a comparison with a list of ids checks which cards a deck holds
// and also the sequence they come in.
QList<qint64> vocabHubIds(const QList<VocabWord> &words)
{
    QList<qint64> out;
    for (const VocabWord &w : words)
        out << w.id;
    return out;
}

// Starts a mode the way a user does, through a tap on its card. The QVERIFY leaves only this
// helper when the card is missing; the calling test then runs on with its next line.
void vocabHubTapMode(VocabHubPage *hub, const QString &mode)
{
    QWidget *card = hub->modeCard(mode);
    QVERIFY(card);
    // The card may be the PressScale itself or may wrap one further down. Without either, the tap
    // goes to the card widget directly.
    PressScale *press = qobject_cast<PressScale *>(card);
    if (!press)
        press = card->findChild<PressScale *>();
    qvtest::tap(press ? static_cast<QWidget *>(press) : card);
}

// Builds a statistics reply as the server sends it. There is no review count in it:
// statsModeCounts derives that as answered minus weak, so 3 answered and 1 weak give 2 to review.
QJsonObject vocabHubStats(int answered, int weak, int fresh, int hard)
{
    return QJsonObject { { "total", 40 }, { "answered", answered }, { "weak", weak }, { "new", fresh },
        { "hard", hard }, { "due_today", 2 }, { "new_left_today", 3 } };
}

} // namespace

// Qt Test runs each slot once, or once per row where a slot of the same name with _data exists.
// AppState, LocalDb and ApiClient are singletons that outlive a single slot, so a test that
// depends on the level or the connection sets it before it opens the hub.
class VocabHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewChoice_data();
    void viewChoice();
    void defaultLevel_data();
    void defaultLevel();
    void statsCounts();
    void personalWordsInEffect();
    void levelWordsCountsAndCards();
    void hardMode_data();
    void hardMode();
    void emptyModeOpensNothing();
    void statsAgainAfterAServerReview();
    void statsKeyFollowsTheLearnedLanguage();
    void cachedCardsOpenNoReview();
    void kindSwitchResetsTheScope();
    void noPackPromptOffline();
    void unreadableDatabaseCountsZero();
};

// Rows hold the enum values as plain int, so that the column needs no metatype for VocabHubView
// and a failure prints two comparable numbers.
void VocabHubTest::viewChoice_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("idioms");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<QStringList>("downloaded");
    QTest::addColumn<int>("personalWords");
    QTest::addColumn<int>("view");
    const int prompt = int(VocabHubView::noPackPrompt), local = int(VocabHubView::local),
              online = int(VocabHubView::online);
    const QStringList a1 { "A1" }, withB1 { "A1", "B1" }, none;
    // The current level is B1.
    QTest::newRow("offline, words, another level downloaded") << false << false << false << a1 << 0 << local;
    // Offline, idioms still give the local view. The same kind online gives the online view even
    // with the level's pack on the device, as the row with withB1 further down shows.
    QTest::newRow("offline, idioms") << false << true << false << a1 << 0 << local;
    // Two own words are enough for the local view without any pack; with 0 of them the next row
    // falls to the prompt.
    QTest::newRow("offline, own words only") << false << false << false << none << 2 << local;
    QTest::newRow("offline, nothing on the device") << false << false << false << none << 0 << prompt;
    // This row and the next differ only in B1 being downloaded. Online, the current level itself
    // must be on the device for the local view, while offline the A1 pack alone was enough.
    QTest::newRow("online, public words, level downloaded") << true << false << false << withB1 << 0 << local;
    QTest::newRow("online, public words, level not downloaded") << true << false << false << a1 << 0 << online;
    // In the personal scope the own words decide: 3 of them give the local view without a pack.
    // With none and no pack the prompt appears, even though the device is online.
    QTest::newRow("online, personal words") << true << false << true << none << 3 << local;
    QTest::newRow("online, personal words, none and no pack") << true << false << true << none << 0 << prompt;
    QTest::newRow("online, idioms, level downloaded") << true << true << false << withB1 << 0 << online;
    QTest::newRow("online, personal idioms") << true << true << true << withB1 << 0 << online;
}

// vocabHubView works on the facts handed to it, so this test needs no fixture, database or server.
// A new fact that influences the choice belongs in VocabHubFacts and in the table above.
void VocabHubTest::viewChoice()
{
    QFETCH(bool, online);
    QFETCH(bool, idioms);
    QFETCH(bool, personal);
    QFETCH(QStringList, downloaded);
    QFETCH(int, personalWords);
    QFETCH(int, view);
    VocabHubFacts f;
    f.online = online;
    f.kind = idioms ? VocabKind::idioms : VocabKind::words;
    f.scope = personal ? VocabScope::personal : VocabScope::publicList;
    f.currentLevel = QStringLiteral("B1");
    f.downloaded = downloaded;
    f.personalWords = personalWords;
    QCOMPARE(int(vocabHubView(f)), view);
}

// All rows are judged against B2 as the current level. An exact match wins, then the highest level
// below it, then the first in the list.
void VocabHubTest::defaultLevel_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the current level") << QStringList { "A1", "B2" } << "B2";
    QTest::newRow("the highest below: A1 of A1 and C1") << QStringList { "A1", "C1" } << "A1";
    QTest::newRow("none below: the first") << QStringList { "C1" } << "C1";
    QTest::newRow("A2 of A1, A2 and C1") << QStringList { "A1", "A2", "C1" } << "A2";
    QTest::newRow("no levels: the current one") << QStringList {} << "B2";
    // X9 counts as A1 and therefore lies below B2, so it is preferred to C1, which lies above. The
    // code comes back unchanged, not as A1.
    QTest::newRow("an unknown code ranks as A1") << QStringList { "X9", "C1" } << "X9";
}

void VocabHubTest::defaultLevel()
{
    QFETCH(QStringList, levels);
    QFETCH(QString, expected);
    QCOMPARE(pickDefaultLevel(levels, QStringLiteral("B2")), expected);
    WordsFixture f;
    AppState::instance().setCurrentLevel(QStringLiteral("B2"));
    // The form without a level reads the current one from AppState, so with B2 set there it has to
    // agree with the explicit call above.
    QCOMPARE(pickDefaultLevel(levels), expected);
}

void VocabHubTest::statsCounts()
{
    // More weak than answered words: 3 - 5 would be -2, and the review count stops at 0 instead.
    // The arguments 7 and 2 come back as fresh and hard, while due and newLeft come from the fixed
    // 2 and 3 of the helper.
    const VocabStats s = VocabStats::fromJson(vocabHubStats(3, 5, 7, 2));
    const VocabModeCounts c = statsModeCounts(s);
    QCOMPARE(c.fresh, 7);
    QCOMPARE(c.review, 0);
    QCOMPARE(c.struggling, 5);
    QCOMPARE(c.hard, 2);
    QCOMPARE(s.due, 2);
    QCOMPARE(s.newLeft, 3);
    // A number sent as text still counts, and null reads as 0, so the review count is 9 - 0 = 9.
    // Malformed fields must not discard the rest of the reply.
    const VocabStats broken = VocabStats::fromJson(QJsonObject { { "answered", "9" }, { "weak", QJsonValue::Null } });
    QCOMPARE(statsModeCounts(broken).review, 9);
    QCOMPARE(statsModeCounts(broken).struggling, 0);
}

// With no pack on the device the hub falls back to the user's own words. The test follows this
// from the shown scope through the counts to the cards of two modes.
void VocabHubTest::personalWordsInEffect()
{
    WordsFixture f;
    // Offline, no pack, three own words: personal words in effect although the scope is public.
    AppState::instance().setOnline(false);
    f.personal(1, QStringLiteral("eins"), 0);
    f.personal(2, QStringLiteral("zwei"), 2, true, QStringLiteral("2026-03-01"));
    f.personal(3, QStringLiteral("drei"), 0);
    auto *hub = f.open(new VocabHubPage);
    QCOMPARE(hub->view(), VocabHubView::local);
    // The chosen scope stays public while shownScope reports what is really displayed. Code that
    // needs the words on screen has to ask shownScope, since the state keeps the user's choice.
    QCOMPARE(hub->state()->scope(), VocabScope::publicList);
    QCOMPARE(hub->shownScope(), std::optional<VocabScope>(VocabScope::personal));
    QVERIFY(!hub->showsKindToggle());
    // Ids 1 and 3 have strength 0 and count as new, id 2 with strength 2 counts as review, and
    // nothing is struggling. The three counts add up to the three own words.
    QCOMPARE(hub->shownCount(QStringLiteral("new")), std::optional<qint64>(2));
    QCOMPARE(hub->shownCount(QStringLiteral("review")), std::optional<qint64>(1));
    QCOMPARE(hub->shownCount(QStringLiteral("struggling")), std::optional<qint64>(0));
    QVERIFY(!hub->offersMode(QStringLiteral("hard")));
    QVERIFY(hub->content()->findChild<QWidget *>(QStringLiteral("vocabHubManage")));
    // Struggling shows 0 and opens every own word; new opens those of strength 0.
    vocabHubTapMode(hub, QStringLiteral("struggling"));
    FlashcardReviewPage *review = nullptr;
    // The page arrives on the navigator some time after the tap, hence the retrying check. The
    // assignment inside it leaves review pointing at the page once the cast succeeds.
    QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
    // In mirror order: no due day first, then by due day.
    QCOMPARE(vocabHubIds(review->state()->deck().cards), (QList<qint64> { 1, 3, 2 }));
    // A deck from the device is not graded by the server, unlike the hard cards fetched in
    // hardMode.
    QVERIFY(!review->state()->deck().serverGraded);
    f.navigator->pop();
    // Returning to the hub takes time too. The second tap needs both a visible hub and an existing
    // mode card, so the test waits for each of them.
    QTRY_VERIFY(hub->isVisible());
    QTRY_VERIFY(hub->modeCard(QStringLiteral("new")));
    vocabHubTapMode(hub, QStringLiteral("new"));
    QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
    QCOMPARE(vocabHubIds(review->state()->deck().cards), (QList<qint64> { 1, 3 }));
}

// The current level B2 has no pack, so the hub works with A1, chosen from A1 and C1 by the rule
// that defaultLevel checks. The counts, the bar and the opened deck must all use that same level.
void VocabHubTest::levelWordsCountsAndCards()
{
    WordsFixture f;
    AppState::instance().setOnline(false);
    AppState::instance().setCurrentLevel(QStringLiteral("B2"));
    f.pack(QStringLiteral("A1"));
    f.pack(QStringLiteral("C1"));
    // The last argument is the place in the pack and runs against the ids: id 1 gets 4 and id 4
    // gets 1. A deck sorted by id would therefore fail the order check below.
    for (int i = 1; i <= 4; ++i)
        f.word(i, QStringLiteral("A1"), QStringLiteral("a%1").arg(i), 5 - i);
    // A word of the other pack. If it leaked into the counts, new would be 3 instead of 2.
    f.word(9, QStringLiteral("C1"), QStringLiteral("c"));
    // Ids 1 and 2 get a progress row and so stop being new; ids 3 and 4 have none and stay new. Id
    // 2 shows that a row with 0 is not the same as no row.
    f.progress(1, 2, QStringLiteral("2026-03-05"));
    f.progress(2, 0, QStringLiteral("2026-03-04"));
    auto *hub = f.open(new VocabHubPage);
    QCOMPARE(hub->view(), VocabHubView::local);
    QCOMPARE(hub->shownScope(), std::optional<VocabScope>(VocabScope::publicList));
    // Works on A1: the highest downloaded level below B2.
    QCOMPARE(hub->shownCount(QStringLiteral("new")), std::optional<qint64>(2));
    QCOMPARE(hub->shownCount(QStringLiteral("review")), std::optional<qint64>(1));
    QCOMPARE(hub->shownCount(QStringLiteral("struggling")), std::optional<qint64>(1));
    auto *bar = hub->content()->findChild<WordStateBar *>();
    QVERIFY(bar);
    // One segment for each state that has words. The legend numbers 1, 1 and 2 add up to the four
    // A1 words and match the mode counts above.
    QCOMPARE(bar->segmentCount(), 3);
    QCOMPARE(bar->legendTexts(),
        (QStringList { textFor(QStringLiteral("words_state_known")) + QStringLiteral(" 1"),
            textFor(QStringLiteral("words_state_learning")) + QStringLiteral(" 1"),
            textFor(QStringLiteral("words_state_new")) + QStringLiteral(" 2") }));
    vocabHubTapMode(hub, QStringLiteral("new"));
    FlashcardReviewPage *review = nullptr;
    QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
    // Pack order.
    QCOMPARE(vocabHubIds(review->state()->deck().cards), (QList<qint64> { 4, 3 }));
    QCOMPARE(review->state()->deck().title, textFor(QStringLiteral("w_vocab_mode_new_title")));
}

// offered tells whether the mode has a card at all, counted whether that card shows a number. The
// first row needs the two apart: the mode is offered there, but its count is unknown.
void VocabHubTest::hardMode_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<bool>("idioms");
    QTest::addColumn<int>("hard");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("counted");
    QTest::newRow("local, public, online: no count") << true << true << false << false << 0 << true << false;
    QTest::newRow("local, offline") << false << true << false << false << 0 << false << false;
    // Online and downloaded like the first row, yet the personal scope alone removes the mode.
    QTest::newRow("local, personal") << true << true << true << false << 0 << false << false;
    QTest::newRow("online, hard above 0") << true << false << false << false << 4 << true << true;
    QTest::newRow("online, hard 0") << true << false << false << false << 0 << false << false;
    // Idioms never get the mode here, even though the statistics report 4 hard entries; the same 4
    // gave a card for words two rows up.
    QTest::newRow("online, idioms") << true << false << false << true << 4 << false << false;
}

void VocabHubTest::hardMode()
{
    QFETCH(bool, online);
    QFETCH(bool, downloaded);
    QFETCH(bool, personal);
    QFETCH(bool, idioms);
    QFETCH(int, hard);
    QFETCH(bool, offered);
    QFETCH(bool, counted);
    WordsFixture f;
    f.signIn();
    AppState::instance().setOnline(online);
    if (downloaded)
        f.pack(QStringLiteral("A1"));
    f.personal(1, QStringLiteral("eins"));
    f.word(1, QStringLiteral("A1"), QStringLiteral("a"));
    f.server.on(QStringLiteral("flashcard_stats"), Reply::ok(vocabHubStats(3, 1, 2, hard)));
    f.server.on(QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", QJsonArray {} } }));
    auto *hub = f.open(new VocabHubPage);
    // The choices are made on the open hub, so the row also checks that the offered modes follow a
    // change of scope or kind.
    if (personal)
        hub->state()->setScope(VocabScope::personal);
    if (idioms)
        hub->state()->setKind(VocabKind::idioms);
    // Before the statistics arrive the online view has no hard count, so the row with hard 0 would
    // pass without having tested anything. Waiting first makes its false a result of the reply.
    if (!downloaded && online)
        QTRY_VERIFY(hub->state()->stats());
    QTRY_COMPARE(hub->offersMode(QStringLiteral("hard")), offered);
    // Asks only whether a count exists. An empty optional means no number is known, which differs
    // from a count of 0.
    if (offered)
        QCOMPARE(hub->shownCount(QStringLiteral("hard")).has_value(), counted);
    // Only the first row comes in here. The level is on the device, but the hard cards still come
    // from the server, so the view is local and the deck is server graded.
    if (offered && !counted) {
        // A tap asks the server for the hard cards of the current level.
        f.server.on(QStringLiteral("vocab"),
            Reply::ok(QJsonObject { { "words", QJsonArray { QJsonObject { { "id", 8 } } } } }));
        vocabHubTapMode(hub, QStringLiteral("hard"));
        // Exactly one request for the tap; the last request's mode parameter then shows that it
        // asked for the hard cards and not for another mode.
        QTRY_COMPARE(f.server.count(QStringLiteral("vocab")), 1);
        QCOMPARE(f.server.last(QStringLiteral("vocab")).queryValue(QStringLiteral("mode")), QStringLiteral("hard"));
        FlashcardReviewPage *review = nullptr;
        QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
        QVERIFY(review->state()->deck().serverGraded);
        QCOMPARE(review->state()->deck().title, textFor(QStringLiteral("words_mode_hard_title")));
    }
}

void VocabHubTest::emptyModeOpensNothing()
{
    WordsFixture f;
    AppState::instance().setOnline(false);
    f.pack(QStringLiteral("A1"));
    f.word(1, QStringLiteral("A1"), QStringLiteral("a"));
    auto *hub = f.open(new VocabHubPage);
    // The single word has no progress and is new, so review is a known 0, not a missing count.
    QCOMPARE(hub->shownCount(QStringLiteral("review")), std::optional<qint64>(0));
    vocabHubTapMode(hub, QStringLiteral("review"));
    // Waits for the message before looking at the navigator. Checked straight after the tap, the
    // missing page could merely be one that had not opened yet.
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("fc_none"))));
    QVERIFY(!qobject_cast<FlashcardReviewPage *>(f.navigator->top()));
}

// Server statistics are kept under a key of language, kind and level. Since a review changes the
// numbers but not the key, coming back from one has to trigger a fresh request.
void VocabHubTest::statsAgainAfterAServerReview()
{
    WordsFixture f;
    f.signIn(QStringLiteral("B1"));
    f.server.on(QStringLiteral("flashcard_stats"), Reply::ok(vocabHubStats(3, 1, 2, 0)));
    f.server.on(QStringLiteral("vocab"),
        Reply::ok(QJsonObject { { "words", QJsonArray { QJsonObject { { "id", 8 }, { "word_de", "acht" } } } } }));
    auto *hub = f.open(new VocabHubPage);
    QCOMPARE(hub->view(), VocabHubView::online);
    // No counts until the statistics arrive.
    QVERIFY(!hub->shownCount(QStringLiteral("new")));
    // 2 is the new field of the reply; review below is also 2, worked out as 3 answered minus 1
    // weak.
    QTRY_COMPARE(hub->shownCount(QStringLiteral("new")), std::optional<qint64>(2));
    QCOMPARE(hub->shownCount(QStringLiteral("review")), std::optional<qint64>(2));
    // The baseline for the end of the test: one request so far, so the second can only stem from
    // the return after the review.
    QCOMPARE(f.server.count(QStringLiteral("flashcard_stats")), 1);
    QCOMPARE(hub->state()->statsKey(), QStringLiteral("de:vocab:B1"));
    vocabHubTapMode(hub, QStringLiteral("new"));
    FlashcardReviewPage *review = nullptr;
    QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
    QCOMPARE(f.server.last(QStringLiteral("vocab")).queryValue(QStringLiteral("scope")), QStringLiteral("public"));
    // The reply names no level for the word. The card still carries B1, the level that was asked
    // for.
    QCOMPARE(review->state()->deck().cards.first().level, QStringLiteral("B1"));
    f.navigator->pop();
    // The same key, asked again after the review.
    QTRY_COMPARE(f.server.count(QStringLiteral("flashcard_stats")), 2);
    QCOMPARE(hub->state()->statsKey(), QStringLiteral("de:vocab:B1"));
}

void VocabHubTest::statsKeyFollowsTheLearnedLanguage()
{
    WordsFixture f;
    f.signIn(QStringLiteral("A1"));
    // Two different answers in a row, 11 and then 22, so the number on the card tells which reply
    // it came from.
    f.server.enqueue(QStringLiteral("flashcard_stats"), Reply::ok(vocabHubStats(3, 1, 11, 0)));
    f.server.enqueue(QStringLiteral("flashcard_stats"), Reply::ok(vocabHubStats(3, 1, 22, 0)));
    auto *hub = f.open(new VocabHubPage);
    QTRY_COMPARE(hub->shownCount(QStringLiteral("new")), std::optional<qint64>(11));
    // Another learned language at the same level: its own statistics, not the German ones.
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "en" } });
    // The level stays A1 and only learn_lang changes, so this second request shows that the
    // language is part of the key.
    QTRY_COMPARE(f.server.count(QStringLiteral("flashcard_stats")), 2);
    QTRY_COMPARE(hub->shownCount(QStringLiteral("new")), std::optional<qint64>(22));
    QCOMPARE(hub->state()->statsKey(), QStringLiteral("en:vocab:A1"));
}

// Cards once fetched do not stand in for a reply when the connection is gone: the tap ends in a
// message and no page opens.
void VocabHubTest::cachedCardsOpenNoReview()
{
    WordsFixture f;
    f.signIn(QStringLiteral("B1"));
    f.server.on(QStringLiteral("flashcard_stats"), Reply::ok(vocabHubStats(3, 1, 2, 0)));
    f.server.enqueue(
        QStringLiteral("vocab"), Reply::ok(QJsonObject { { "words", QJsonArray { QJsonObject { { "id", 8 } } } } }));
    // Fetches cards for the same mode, scope and level that the hub asks for on the tap. This has
    // to succeed before the connection is dropped, so that an earlier answer exists at all.
    const auto first = synctest::run(ApiClient::instance().get(QStringLiteral("vocab"),
        { { QStringLiteral("mode"), QStringLiteral("new") }, { QStringLiteral("scope"), QStringLiteral("public") },
            { QStringLiteral("level"), QStringLiteral("B1") } }));
    QVERIFY(!first.failed());
    f.server.on(QStringLiteral("vocab"), Reply::drop());
    auto *hub = f.open(new VocabHubPage);
    QTRY_VERIFY(hub->shownCount(QStringLiteral("new")));
    vocabHubTapMode(hub, QStringLiteral("new"));
    QTRY_VERIFY(f.toasts().contains(ApiError::noConnection().messageFor(QStringLiteral("en"))));
    // Loading has to end after a failure too. Only then is the attempt over and the missing page a
    // final result.
    QTRY_VERIFY(!hub->state()->loading());
    QVERIFY(!qobject_cast<FlashcardReviewPage *>(f.navigator->top()));
}

void VocabHubTest::kindSwitchResetsTheScope()
{
    WordsFixture f;
    f.signIn(QStringLiteral("B1"));
    f.server.on(QStringLiteral("flashcard_stats"), Reply::ok(vocabHubStats(3, 1, 2, 0)));
    f.server.on(QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", QJsonArray {} } }));
    auto *hub = f.open(new VocabHubPage);
    QTRY_VERIFY(hub->shownCount(QStringLiteral("new")));
    // The kind is set before the scope because a change of kind puts the scope back to public; the
    // other way round the personal choice could be lost.
    hub->state()->setKind(VocabKind::idioms);
    hub->state()->setScope(VocabScope::personal);
    QTRY_VERIFY(hub->idiomsPanel());
    QVERIFY(!hub->content()->findChild<QWidget *>(QStringLiteral("cardStylePicker")));
    // Back to words: public scope and no counts until the words' statistics arrive.
    hub->state()->setKind(VocabKind::words);
    // Checked without waiting: the scope and the old statistics are reset within setKind itself.
    // The widgets follow later, so the checks on the panel and the counts retry.
    QCOMPARE(hub->state()->scope(), VocabScope::publicList);
    QVERIFY(!hub->state()->stats());
    QTRY_VERIFY(!hub->idiomsPanel());
    QTRY_VERIFY(hub->shownCount(QStringLiteral("new")));
    QCOMPARE(hub->state()->statsKey(), QStringLiteral("de:vocab:B1"));
}

void VocabHubTest::noPackPromptOffline()
{
    WordsFixture f;
    AppState::instance().setOnline(false);
    auto *hub = f.open(new VocabHubPage);
    QCOMPARE(hub->view(), VocabHubView::noPackPrompt);
    QVERIFY(hub->content()->findChild<NoPackPrompt *>());
    // The prompt takes the place of the modes, so code that looks up a mode card has to expect
    // none in this view.
    QVERIFY(!hub->modeCard(QStringLiteral("new")));
}

void VocabHubTest::unreadableDatabaseCountsZero()
{
    WordsFixture f;
    AppState::instance().setOnline(false);
    f.pack(QStringLiteral("A1"));
    // The kept counts and the progress table gone: the level's counts cannot be read.
    LocalDb::instance().execute(QStringLiteral("DROP TABLE vocab_tally"));
    // The pack itself is still registered, so the hub stays in the local view and only the reading
    // of the counts fails.
    LocalDb::instance().execute(QStringLiteral("DROP TABLE vocab_progress"));
    // Clears earlier reports so that the count at the end covers this test alone.
    resetClientErrorReports();
    auto *hub = f.open(new VocabHubPage);
    QCOMPARE(hub->view(), VocabHubView::local);
    // A failed read gives a real 0 and not an empty optional; the toast is what tells the user
    // that something went wrong.
    QCOMPARE(hub->shownCount(QStringLiteral("new")), std::optional<qint64>(0));
    QCOMPARE(hub->shownCount(QStringLiteral("review")), std::optional<qint64>(0));
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("error_generic"))));
    // A mode started reads again, and fails the same quiet way: nothing opens.
    vocabHubTapMode(hub, QStringLiteral("review"));
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("fc_none"))));
    hub->rebuild();
    // Opening, tapping and rebuilding each read again, yet a single report remains. The repeated
    // failure must not add one per attempt.
    QCOMPARE(clientErrorReportCount(), 1);
}

// The .moc include follows because a class with Q_OBJECT declared in a .cpp file needs its
// generated code in the same file.
QV_TEST(VocabHubTest)
#include "vocab_hub_test.moc"
