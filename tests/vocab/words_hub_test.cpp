// The words hub of the flashcards tab: the counts in local and server mode (with the stats key
// that drops a late answer), today's review from the device and from the server, the search, the
// tiles by learned language and a database that cannot be read.
#include "api/api_error.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "ui/learning/course_home/today_flashcards_card.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "vocab/dictionary_page.h"
#include "vocab/vocab_hub_page.h"
#include "vocab/words_hub_page.h"
#include "words_fixture.h"

#include <QLineEdit>

using namespace wordstest;

namespace {

// 45 A1 words due today with growing intervals, and 5 new A1 words after them in pack order.
void hubDueAndNew(WordsFixture &f)
{
    // Interval i for word i makes the order by interval the same as by id, which lets
    // localCountsAndToday expect ids 1 to 30.
    for (int i = 1; i <= 45; ++i) {
        f.word(i, QStringLiteral("A1"), QStringLiteral("Wort%1").arg(i), i);
        f.progress(i, 1, QStringLiteral("2026-03-10"));
        // progress writes an interval of 1, so the growing one is set afterwards.
        LocalDb::instance().execute(
            QStringLiteral("UPDATE vocab_progress SET interval_days = ? WHERE vocab_id = ?"), { i, i });
    }
    // No progress row makes these new; sort equals the id and puts 101 to 105 behind the due
    // words.
    for (int i = 101; i <= 105; ++i)
        f.word(i, QStringLiteral("A1"), QStringLiteral("Neu%1").arg(i), i);
}

QList<qint64> hubIds(const QList<VocabWord> &words)
{
    QList<qint64> out;
    for (const VocabWord &w : words)
        out << w.id;
    return out;
}

// left is what remains of the day's new words, not what was learned: 4 left of 10 means 6 learned
// today.
QJsonObject hubStats(int due, int left, int perDay)
{
    return QJsonObject { { "due_today", due }, { "new_left_today", left }, { "new_per_day", perDay } };
}

} // namespace

// Whether the hub counts on the device or asks the server depends on the user and the packs: a
// signed-in learner with the pack of the current level is in local mode, one without it in server
// mode, and an offline guest with an A1 pack is in local mode even at B1.
class WordsHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localCountsAndToday();
    void serverCounts_data();
    void serverCounts();
    void lateStatsForThePreviousLevelAreDropped();
    void todayFromTheServer_data();
    void todayFromTheServer();
    void nothingDueOffersTheVocabularyHub();
    void searchOpensTheDictionary_data();
    void searchOpensTheDictionary();
    void tilesByLearnedLanguage_data();
    void tilesByLearnedLanguage();
    void unreadableDatabaseCountsZero();
};

void WordsHubTest::localCountsAndToday()
{
    WordsFixture f;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    f.signIn();
    f.pack(QStringLiteral("A1"));
    hubDueAndNew(f);
    // Stored before the page opens, so the first count already uses 3 new words a day instead of
    // the default 10.
    setMeta(QStringLiteral("srs_new_per_day"), QStringLiteral("3"));
    auto *hub = f.open(new WordsHubPage);
    QVERIFY(!hub->counts().serverMode);
    QCOMPARE(hub->counts().due, 45);
    // One session shows at most 30 due words, so of 45 the other 15 are reported as waiting.
    QCOMPARE(hub->counts().shownDue(), 30);
    QCOMPARE(hub->counts().moreWaiting(), 15);
    QCOMPARE(hub->counts().newPerDay, 3);
    QVERIFY(hub->todayCard()->isReviewMode());
    // Downloaded level, signed in: no server figures asked for.
    QCOMPARE(f.server.count(QStringLiteral("flashcard_stats")), 0);

    qvtest::tap(hub->todayCard()->button());
    FlashcardReviewPage *review = nullptr;
    QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
    const FlashcardDeck &deck = review->state()->deck();
    QList<qint64> expected;
    // The due words by due day, then the interval; then the day's new words.
    for (int i = 1; i <= 30; ++i)
        expected << i;
    // Five new words exist, but the limit of 3 a day leaves 104 and 105 out, which gives 33 cards.
    expected << 101 << 102 << 103;
    QCOMPARE(hubIds(deck.cards), expected);
    QVERIFY(!deck.serverGraded);
    QCOMPARE(deck.title, textFor(QStringLiteral("srs_today_title")));
    QCOMPARE(f.server.count(QStringLiteral("vocab")), 0);
}

void WordsHubTest::serverCounts_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("newToday");
    QTest::addColumn<int>("perDay");
    // New words learned today are the daily number minus those left: 10 - 4 = 6.
    QTest::newRow("figures") << QVariant(hubStats(45, 4, 10)) << 45 << 6 << 10;
    // 10 - 14 would be negative, so the result stops at 0.
    QTest::newRow("more left than a day's") << QVariant(hubStats(2, 14, 10)) << 2 << 0 << 10;
    // A number sent as text is read as a number, and a missing new_left_today counts as 0: 5 - 0 =
    // 5.
    QTest::newRow("texts and gaps") << QVariant(QJsonObject { { "due_today", "7" }, { "new_per_day", 5 } }) << 7 << 5
                                    << 5;
    // The invalid QVariant makes serverCounts script a 500 answer.
    QTest::newRow("a failure reads 0") << QVariant() << 0 << 0 << 0;
}

void WordsHubTest::serverCounts()
{
    QFETCH(QVariant, answer);
    QFETCH(int, due);
    QFETCH(int, newToday);
    QFETCH(int, perDay);
    WordsFixture f;
    f.signIn(QStringLiteral("B1"));
    f.server.on(QStringLiteral("flashcard_stats"),
        answer.isValid() ? Reply::ok(answer.toJsonObject()) : Reply::fail(QStringLiteral("no"), 500));
    auto *hub = f.open(new WordsHubPage);
    QVERIFY(hub->counts().serverMode);
    QTRY_COMPARE(f.server.count(QStringLiteral("flashcard_stats")), 1);
    const auto request = f.server.last(QStringLiteral("flashcard_stats"));
    QCOMPARE(request.queryValue(QStringLiteral("kind")), QStringLiteral("vocab"));
    QCOMPARE(request.queryValue(QStringLiteral("scope")), QStringLiteral("public"));
    QCOMPARE(request.queryValue(QStringLiteral("level")), QStringLiteral("B1"));
    // The key joins the learned language and the level, so a change of either one asks for new
    // figures.
    QCOMPARE(hub->state()->statsKey(), QStringLiteral("de:B1"));
    // After a failure there are no stats to wait for, and the figures stay 0.
    if (answer.isValid())
        QTRY_VERIFY(hub->state()->stats());
    QTRY_COMPARE(hub->counts().due, due);
    QCOMPARE(hub->counts().newToday, newToday);
    QCOMPARE(hub->counts().newPerDay, perDay);
    // With a daily number of 0 there is no goal to divide by, so the fraction is absent.
    QCOMPARE(hub->todayCard()->goalFraction().has_value(), perDay > 0);
    // Once a key: a rebuild asks nothing new.
    hub->rebuild();
    // Outstanding answers are waited for first, so that a second request would show in the count.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(f.server.count(QStringLiteral("flashcard_stats")), 1);
}

void WordsHubTest::lateStatsForThePreviousLevelAreDropped()
{
    WordsFixture f;
    f.signIn(QStringLiteral("A1"));
    // Queued answers go out in the order of the requests: the A1 request gets 11 and is held at
    // the server, the A2 request gets 22 at once.
    f.server.enqueue(QStringLiteral("flashcard_stats"), Reply::ok(hubStats(11, 0, 10)).heldBack());
    f.server.enqueue(QStringLiteral("flashcard_stats"), Reply::ok(hubStats(22, 0, 10)));
    auto *hub = f.open(new WordsHubPage);
    // The A1 request must have reached the server before the level changes, or the A2 request
    // could take the held answer.
    QTRY_COMPARE(f.server.count(QStringLiteral("flashcard_stats")), 1);
    AppState::instance().setCurrentLevel(QStringLiteral("A2"));
    QTRY_COMPARE(f.server.count(QStringLiteral("flashcard_stats")), 2);
    QCOMPARE(
        f.server.last(QStringLiteral("flashcard_stats")).queryValue(QStringLiteral("level")), QStringLiteral("A2"));
    QTRY_COMPARE(hub->counts().due, 22);
    QCOMPARE(f.server.releaseHeld(), 1);
    // The A1 answer arrives and changes nothing.
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(hub->state()->statsKey(), QStringLiteral("de:A2"));
    // An answer applied without a look at its key would put 11 here.
    QCOMPARE(hub->state()->stats()->dueToday, 22);
    QCOMPARE(hub->counts().due, 22);
}

void WordsHubTest::todayFromTheServer_data()
{
    QTest::addColumn<bool>("cached");
    QTest::newRow("live answer") << false;
    QTest::newRow("answer from the cache") << true;
}

void WordsHubTest::todayFromTheServer()
{
    QFETCH(bool, cached);
    WordsFixture f;
    // No A1 pack is stored, so the review is fetched from the server.
    f.signIn(QStringLiteral("A1"));
    f.server.on(QStringLiteral("flashcard_stats"), Reply::ok(hubStats(60, 0, 10)));
    QJsonArray words;
    for (int i = 1; i <= 60; ++i)
        words.append(QJsonObject { { "id", i }, { "word_de", QStringLiteral("W%1").arg(i) } });
    words.append(QStringLiteral("not a card"));
    const Reply live = Reply::ok(QJsonObject { { "words", words } });
    auto *hub = f.open(new WordsHubPage);
    QTRY_COMPARE(hub->counts().due, 60);
    if (cached) {
        // The same list once fetched (and cached), then the server out of reach.
        f.server.enqueue(QStringLiteral("vocab"), live);
        // The parameters are those of the hub's own request, so the cached answer fits it. The
        // answer is queued for one request; the next one meets the drop set below.
        const auto first = synctest::run(ApiClient::instance().get(QStringLiteral("vocab"),
            { { QStringLiteral("mode"), QStringLiteral("today") },
                { QStringLiteral("scope"), QStringLiteral("public") },
                { QStringLiteral("level"), QStringLiteral("A1") } }));
        QVERIFY(!first.failed());
        f.server.on(QStringLiteral("vocab"), Reply::drop());
    } else {
        f.server.on(QStringLiteral("vocab"), live);
    }
    // The cached case has already made one request, so the test waits for the count to rise rather
    // than for a fixed number.
    const int before = f.server.count(QStringLiteral("vocab"));
    qvtest::tap(hub->todayCard()->button());
    QTRY_VERIFY(f.server.count(QStringLiteral("vocab")) > before);
    const auto request = f.server.last(QStringLiteral("vocab"));
    QCOMPARE(request.queryValue(QStringLiteral("mode")), QStringLiteral("today"));
    QCOMPARE(request.queryValue(QStringLiteral("level")), QStringLiteral("A1"));
    if (cached) {
        // A cached list does not open a review graded by the server: the learner gets the
        // no-connection message and stays on the hub.
        QTRY_VERIFY(f.toasts().contains(ApiError::noConnection().messageFor(QStringLiteral("en"))));
        QVERIFY(!qobject_cast<FlashcardReviewPage *>(f.navigator->top()));
        return;
    }
    FlashcardReviewPage *review = nullptr;
    QTRY_VERIFY((review = qobject_cast<FlashcardReviewPage *>(f.navigator->top())));
    // 60 words came, and a deck from the server is cut at 50, not at the 30 due words of a local
    // one.
    QCOMPARE(review->state()->deck().cards.size(), 50);
    QVERIFY(review->state()->deck().serverGraded);
    // The answer's words carry no level, so the cards take the level that was asked for.
    QCOMPARE(review->state()->deck().cards.first().level, QStringLiteral("A1"));
}

void WordsHubTest::nothingDueOffersTheVocabularyHub()
{
    WordsFixture f;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
    // A guest offline with the A1 pack, learning at B1: nothing due, the new words from the device.
    AppState::instance().setOnline(false);
    AppState::instance().setCurrentLevel(QStringLiteral("B1"));
    f.pack(QStringLiteral("A1"));
    f.word(1, QStringLiteral("A1"), QStringLiteral("eins"));
    // Due today, yet an A1 word: the due count at B1 leaves it out, while the count of words first
    // seen today takes it in.
    f.progress(1, 1, QStringLiteral("2026-03-10"), QStringLiteral("2026-03-10"));
    auto *hub = f.open(new WordsHubPage);
    QVERIFY(!hub->counts().serverMode);
    QCOMPARE(hub->counts().due, 0);
    QCOMPARE(hub->counts().newToday, 1);
    // No srs_new_per_day is stored, so the default of 10 applies.
    QCOMPARE(hub->counts().newPerDay, 10);
    QVERIFY(!hub->todayCard()->isReviewMode());
    qvtest::tap(hub->todayCard()->button());
    QTRY_VERIFY(qobject_cast<VocabHubPage *>(f.navigator->top()));
    // Back on the hub after a word was first seen elsewhere: it counts again.
    f.word(2, QStringLiteral("A1"), QStringLiteral("zwei"));
    // Due tomorrow and first seen today: it raises newToday to 2 without being due itself.
    f.progress(2, 1, QStringLiteral("2026-03-11"), QStringLiteral("2026-03-10"));
    f.navigator->pop();
    QTRY_VERIFY(hub->isVisible());
    // The test calls no rebuild; coming back to the page has to trigger the new count.
    QTRY_COMPARE(hub->counts().newToday, 2);
}

void WordsHubTest::searchOpensTheDictionary_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("query");
    QTest::newRow("blanks around a word") << "  Haus  "
                                          << "Haus";
    QTest::newRow("only blanks") << "   "
                                 << "";
}

void WordsHubTest::searchOpensTheDictionary()
{
    QFETCH(QString, typed);
    QFETCH(QString, query);
    WordsFixture f;
    f.server.setDefault(Reply::ok(QJsonObject {}));
    auto *hub = f.open(new WordsHubPage);
    QCOMPARE(hub->searchField()->edit()->placeholderText(), textFor(QStringLiteral("dict_ph_de")));
    hub->searchField()->edit()->setText(typed);
    QTest::keyClick(hub->searchField()->edit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    auto *dictionary = qobject_cast<DictionaryPage *>(f.navigator->top());
    // Blanks alone open nothing and leave the field as typed; a real query is trimmed, handed to
    // the dictionary and cleared from the field.
    if (query.isEmpty()) {
        QVERIFY(!dictionary);
        QCOMPARE(hub->searchField()->edit()->text(), typed);
        return;
    }
    QVERIFY(dictionary);
    QCOMPARE(dictionary->initialQuery(), query);
    QVERIFY(hub->searchField()->edit()->text().isEmpty());
}

void WordsHubTest::tilesByLearnedLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("grammarCategory");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("grammarSubtitle");
    // The titles are text keys in the order of the tiles. German has its own verb tile, while the
    // English and Turkish rows share words_verbs_lang.
    QTest::newRow("German: the grammar page and the verb hub")
        << "de" << false << QStringList { "words_flashcards", "words_grammar", "words_verbs", "words_dictionary" }
        << "words_grammar_sub";
    QTest::newRow("English with an en-grammar topic")
        << "en" << true << QStringList { "words_flashcards", "words_grammar", "words_verbs_lang", "words_dictionary" }
        << "words_grammar_lang_sub";
    // An empty subtitle stands for no grammar tile at all.
    QTest::newRow("Turkish without one: three tiles")
        << "tr" << false << QStringList { "words_flashcards", "words_verbs_lang", "words_dictionary" } << "";
}

void WordsHubTest::tilesByLearnedLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, grammarCategory);
    QFETCH(QStringList, titles);
    QFETCH(QString, grammarSubtitle);
    WordsFixture f;
    f.signIn(QStringLiteral("A1"), lang);
    // Comes after signIn, which sets the app online.
    AppState::instance().setOnline(false);
    f.pack(QStringLiteral("A1"));
    if (grammarCategory) {
        LocalDb::instance().execute(QStringLiteral("INSERT INTO categories (id, slug, name_fa, name_de, name_en, sort) "
                                                   "VALUES (50, 'en-grammar', 'گرامر', 'Grammatik', 'Grammar', 1)"));
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, "
                           "prompt_de, prompt_en, prompt_fa, options) VALUES (1, 'A1', 50, "
                           "'Tenses', 'choice', 'a', 'a', 'a', '[\"x\",\"y\"]')"));
    }
    auto *hub = f.open(new WordsHubPage);
    QStringList expected;
    for (const QString &key : titles)
        expected << textFor(key);
    QCOMPARE(hub->tileTitles(), expected);
    QCOMPARE(hub->tiles().size(), titles.size());
    WordsHubTile *grammar = hub->content()->findChild<WordsHubTile *>(QStringLiteral("wordsHubTileGrammar"));
    QCOMPARE(grammar != nullptr, !grammarSubtitle.isEmpty());
    if (grammar) {
        QCOMPARE(grammar->findChild<ClampedText *>(QStringLiteral("subtitle"))->text(), textFor(grammarSubtitle));
        if (grammarCategory) {
            // The press is handled by the PressScale inside the tile, so the tap goes there.
            qvtest::tap(grammar->findChild<PressScale *>());
            TopicSubcategoriesPage *page = nullptr;
            QTRY_VERIFY((page = qobject_cast<TopicSubcategoriesPage *>(f.navigator->top())));
            QCOMPARE(page->state()->topic().slug, QStringLiteral("en-grammar"));
        }
    }
    // Two to a row: with three tiles the last row has one.
    auto *grid = hub->content()->findChild<QWidget *>(QStringLiteral("wordsHubTiles"));
    QVERIFY(grid);
    QCOMPARE(hub->searchField()->edit()->placeholderText(), textFor(QStringLiteral("dict_ph_") + lang));
}

void WordsHubTest::unreadableDatabaseCountsZero()
{
    WordsFixture f;
    f.signIn();
    f.pack(QStringLiteral("A1"));
    // Removing just the progress table makes the counting fail, while the packs table stays
    // readable.
    LocalDb::instance().execute(QStringLiteral("DROP TABLE vocab_progress"));
    resetClientErrorReports();
    auto *hub = f.open(new WordsHubPage);
    QCOMPARE(hub->counts().due, 0);
    QCOMPARE(hub->counts().newToday, 0);
    QTRY_VERIFY(f.toasts().contains(textFor(QStringLiteral("error_generic"))));
    hub->rebuild();
    // The rebuild repeats the failing read, but the same failure is reported once.
    QCOMPARE(clientErrorReportCount(), 1);
}

QV_TEST(WordsHubTest)
#include "words_hub_test.moc"
