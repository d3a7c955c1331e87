/*
 * Takes dictionary lookup from typed text to an opened verb page, running the query helpers,
 * DictionaryPageState and the DictionaryPage widgets against a fake API server and local
 * vocabulary rows. A typical test builds a LookupFixture, sets the reply for dictionary_search,
 * runs a search and then compares results, flags and the number of requests. Replies can be held
 * back and released later, so that the query, the user or the learned language changes while an
 * answer is under way. AppState outlives a single test, so a learned language switched in one has
 * to be set back.
 */
#include "lookup_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/texts/text_lookup.h"
#include "vocab/dictionary_page.h"
#include "vocab/verbs/verb_detail_page.h"
#include "vocab/verbs/verb_views.h"

#include <QLabel>
#include <QLineEdit>

using namespace lookuptest;

namespace {

// Keys in `more` win, because QJsonObject::insert replaces an existing value: a caller can add
// fields or override the defaults. dpItem(1, "Haus") alone carries the translation "fa-Haus" and
// has no article, level or source.
QJsonObject dpItem(qint64 id, const QString &word, const QJsonObject &more = {})
{
    QJsonObject e { { "id", id }, { "word_de", word }, { "translation_fa", "fa-" + word } };
    for (auto it = more.begin(); it != more.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

// Keeps the order of results(), so comparing with a list checks the ranking as well as the words.
QStringList dpWords(const DictionaryPageState &state)
{
    QStringList out;
    for (const VocabWord &w : state.results())
        out << w.wordDe;
    return out;
}

// A form-encoded query value as a server reads it: '+' is a blank, %XX a byte.
QString dpFormValue(const qvtest::FakeApiServer::Request &request, const QString &key)
{
    // In the fully encoded form an '&' inside a value is still %26, so the split cuts between
    // pairs and not within one. Splitting a decoded query would break "C++ & C# 100%" apart.
    const QString raw = request.query.query(QUrl::FullyEncoded);
    for (const QString &pair : raw.split(QLatin1Char('&'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0 || pair.left(eq) != key)
            continue;
        QByteArray value = pair.mid(eq + 1).toLatin1();
        // Blanks have to be restored before the percent decoding: "C%2B%2B+%26" becomes "C%2B%2B
        // %26" and then "C++ &". In the other order the decoded plus signs would turn into blanks
        // as well.
        value.replace('+', ' ');
        return QUrl::fromPercentEncoding(value);
    }
    // A missing key gives a null string, so a test expecting text fails on its comparison.
    return QString();
}

// The object under "c" may stay empty, since findVerb compares nothing but the infinitive.
VerbEntry dpVerb(const QString &inf)
{
    return VerbEntry { { "inf", inf }, { "c", QJsonObject {} } };
}

} // namespace

// Qt Test runs the private slots in the order declared here and feeds a test from the slot of the
// same name ending in _data, once per row.
class DictionaryPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findVerb_data();
    void findVerb();
    void itemAsWord();
    void oneRequestAfterThePause();
    void minimumQuery();
    void serverErrorFallsBackToLocalRows();
    void cachedAnswerIsOnline();
    void staleAnswersAreDropped();
    void answerAfterAnotherUserIsDropped();
    void queryArrivesAsTyped();
    void localFailureKeepsTheResults();
    void onlyArticlelessWordsShowAConjugation();
    void saveOnce();
    void pageShowsStates();
    void learningChineseOneCharacterSearches();
    void detailFollowsTheUiLanguage_data();
    void detailFollowsTheUiLanguage();
    void fullConjugationOpensTheVerbPage();
};

void DictionaryPageTest::findVerb_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("inf");
    // An empty `inf` column means that no verb may be found. This row also shows that case is
    // ignored.
    QTest::newRow("reflexive, capitals") << "Sich Freuen"
                                         << "freuen";
    // One leading particle is taken off, not two: "zu sich freuen" leaves "sich freuen", which is
    // no infinitive in the list.
    QTest::newRow("two particles keep the second") << "zu sich freuen"
                                                   << "";
    QTest::newRow("article and blanks") << "  der   laufen "
                                        << "laufen";
    QTest::newRow("plain") << "gehen"
                           << "gehen";
    QTest::newRow("unknown") << "fliegen"
                             << "";
}

void DictionaryPageTest::findVerb()
{
    QFETCH(QString, query);
    QFETCH(QString, inf);
    const QList<VerbEntry> verbs { dpVerb("gehen"), dpVerb("freuen"), dpVerb("laufen") };
    const auto found = findVerbForQuery(verbs, query);
    // QString comparison treats null and empty as equal, so the QString() of a failed lookup
    // matches the "" in the table.
    QCOMPARE(found ? found->value(QStringLiteral("inf")).toString() : QString(), inf);
}

void DictionaryPageTest::itemAsWord()
{
    // The item mixes the forms a conversion has to cope with: the id as a double, a number among
    // the synonyms, and `conj` as JSON text inside a string instead of an object.
    const VocabWord w = vocabWordFromDictionaryItem(QJsonObject { { "id", 5.0 }, { "word_de", "Haus" },
        { "article", "das" }, { "translation_en", "" }, { "synonyms", QJsonArray { "Gebäude", 2 } },
        { "source", "personal" }, { "conj", "{\"aux\":\"haben\"}" },
        { "examples", QJsonArray { QJsonObject { { "example_de", "Ein Haus." }, { "example_fa", "یک خانه" } } } } });
    QCOMPARE(w.id, 5);
    // The item has no level. This comparison would pass for a null string too, so the next check
    // adds that the level must be empty but not null.
    QCOMPARE(w.level, QString());
    QVERIFY(!w.level.isNull());
    QCOMPARE(w.article, QStringLiteral("das"));
    // Absent and empty translations stay apart: without a translation_fa key the optional is
    // unset, while translation_en with "" gives a set optional holding an empty string.
    QVERIFY(!w.trFa);
    QCOMPARE(w.trEn, std::optional<QString>(QString()));
    QCOMPARE(w.synonyms, (QStringList { "Gebäude", "2" }));
    QVERIFY(w.personal);
    QCOMPARE(w.conj->value(QStringLiteral("aux")).toString(), QStringLiteral("haben"));
    QCOMPARE(w.examples.size(), 1);
    QCOMPARE(w.examples.first().at(1), QStringLiteral("یک خانه"));
    // The item says nothing about ease, so this is the value a converted word starts with.
    QCOMPARE(w.ease, 2.5);
}

void DictionaryPageTest::oneRequestAfterThePause()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(1, "Haus") }));
    DictionaryPageState state;
    QCOMPARE(state.debounceInterval(), 350);
    state.setDebounceInterval(30);
    // The loop never returns to the event loop, so no timer can fire between the four changes. The
    // count of 0 after it shows that typing alone sends nothing; the waiting check below then lets
    // the pause run out.
    for (const QString &typed : { "H", "Ha", "Hau", "Haus" })
        state.textChanged(typed);
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 0);
    QTRY_COMPARE(dpWords(state), QStringList { "Haus" });
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
    QCOMPARE(
        f.server.last(QStringLiteral("dictionary_search")).queryValue(QStringLiteral("q")), QStringLiteral("Haus"));
    QVERIFY(!state.offline());
    QVERIFY(!state.loading());
}

void DictionaryPageTest::minimumQuery()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(1, "你") }));
    DictionaryPageState state;
    // Blanks around the text do not count: " H " is one character, below the minimum of two for
    // German, and no request goes out.
    qvtest::awaitTask(state.search(QStringLiteral(" H ")));
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 0);
    qvtest::awaitTask(state.search(QStringLiteral("你")));
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 0); // learning German
    // The minimum depends on the learned language: one character is enough for Chinese, while
    // German and Turkish use two.
    QVERIFY(dictionaryQueryCounts(QStringLiteral("你"), LearnLang::zh));
    QVERIFY(!dictionaryQueryCounts(QStringLiteral(" a "), LearnLang::de));
    QVERIFY(dictionaryQueryCounts(QStringLiteral("ab"), LearnLang::tr));
}

void DictionaryPageTest::serverErrorFallsBackToLocalRows()
{
    LookupFixture f;
    // Rows are stored from longest to shortest, i = 0 giving 35 trailing x and i = 34 giving one,
    // and the plain "Haus" comes last. Insertion order would therefore put the wrong word first.
    for (int i = 0; i < 35; ++i)
        f.vocab(100 + i, QStringLiteral("Haus") + QString(35 - i, QLatin1Char('x')));
    f.vocab(1, QStringLiteral("Haus"));
    f.server.on(QStringLiteral("dictionary_search"), Reply::fail(QStringLiteral("boom"), 500));
    DictionaryPageState state;
    qvtest::awaitTask(state.search(QStringLiteral("haus")));
    QVERIFY(state.offline());
    // 36 stored rows match, but the local search stops at 30. The exact word must rank first among
    // them, although it was stored last and the query is in lower case.
    QCOMPARE(state.results().size(), 30);
    QCOMPARE(state.results().first().wordDe, QStringLiteral("Haus"));
    QVERIFY(state.formMatchesFor(1).isEmpty());
    QVERIFY(AppState::instance().online()); // an error answer is no lost connection
}

void DictionaryPageTest::cachedAnswerIsOnline()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"),
        Reply::ok(QJsonArray { QJsonValue(dpItem(1, "Haus",
            { { "form_matches", QJsonArray { QJsonObject { { "tense", "plural" }, { "form", "Häuser" } } } } })) }));
    DictionaryPageState state;
    qvtest::awaitTask(state.search(QStringLiteral("Häuser")));
    // Matches are looked up by the word's id: the query "Häuser" finds the word "Haus" and keeps
    // the inflected form that led to it.
    QCOMPARE(state.formMatchesFor(1), (QList<FormMatch> { { "plural", "Häuser", {} } }));
    // From here the server drops the connection. A new state object with no results of its own
    // must still get the answer, so it has to come from a cache outside the state, and such an
    // answer does not count as offline.
    f.server.on(QStringLiteral("dictionary_search"), Reply::drop());
    DictionaryPageState later;
    qvtest::awaitTask(later.search(QStringLiteral("Häuser")));
    QCOMPARE(dpWords(later), QStringList { "Haus" });
    QVERIFY(!later.offline());
}

void DictionaryPageTest::staleAnswersAreDropped()
{
    LookupFixture f;
    // Queued replies are handed out in order of arrival: the first request gets the held "alt",
    // the second gets "neu" at once.
    f.server.enqueue(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(1, "alt") }).heldBack());
    f.server.enqueue(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(2, "neu") }));
    DictionaryPageState state;
    auto first = state.search(QStringLiteral("alt"));
    // The first request must have reached the server before the second search starts, or "neu"
    // could take the held reply.
    QTRY_COMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
    qvtest::awaitTask(state.search(QStringLiteral("neu")));
    QCOMPARE(dpWords(state), QStringList { "neu" });
    QCOMPARE(f.server.releaseHeld(), 1);
    // Waiting for the older search to finish makes the next check meaningful: its answer has now
    // come in and still must not replace "neu".
    qvtest::awaitTask(std::move(first));
    QCOMPARE(dpWords(state), QStringList { "neu" });
    QVERIFY(!state.loading());
}

void DictionaryPageTest::answerAfterAnotherUserIsDropped()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(1, "Haus") }).heldBack());
    DictionaryPageState state;
    auto run = state.search(QStringLiteral("Haus"));
    QTRY_COMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
    // The sign-in has to fall between the arrival of the request and the release of its reply, so
    // that the answer belongs to the user before.
    f.signIn(); // another user: the generation moves on
    QCOMPARE(f.server.releaseHeld(), 1);
    qvtest::awaitTask(std::move(run));
    QVERIFY(state.results().isEmpty());
    // A dropped answer must still end the loading state, or the page would go on showing a search
    // in progress.
    QVERIFY(!state.loading());
}

void DictionaryPageTest::queryArrivesAsTyped()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    DictionaryPageState state;
    // Each special character here would be damaged by careless encoding: a raw '+' reads as a
    // blank, '&' ends the pair, '#' starts the fragment and '%' opens an escape.
    qvtest::awaitTask(state.search(QStringLiteral("C++ & C# 100%")));
    QCOMPARE(dpFormValue(f.server.last(QStringLiteral("dictionary_search")), QStringLiteral("q")),
        QStringLiteral("C++ & C# 100%"));
}

void DictionaryPageTest::localFailureKeepsTheResults()
{
    LookupFixture f;
    // The queued reply serves the first search; later requests fall through to the standing error
    // reply set next.
    f.server.enqueue(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(1, "Haus") }));
    f.server.on(QStringLiteral("dictionary_search"), Reply::fail(QStringLiteral("boom"), 500));
    DictionaryPageState state;
    state.setScreen(&f.window);
    qvtest::awaitTask(state.search(QStringLiteral("Haus")));
    // Without the table the fallback to local rows fails too, so the second search has no source
    // left. It must keep the earlier "Haus", stop loading and report the error in a toast.
    LocalDb::instance().execute(QStringLiteral("DROP TABLE vocab"));
    qvtest::awaitTask(state.search(QStringLiteral("Hausx")));
    QCOMPARE(dpWords(state), QStringList { "Haus" });
    QVERIFY(!state.loading());
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("error_generic"))));
}

void DictionaryPageTest::onlyArticlelessWordsShowAConjugation()
{
    LookupFixture f;
    DictionaryPageState state;
    // Verb lookup ignores case, so "Essen" and "essen" would find the same verb. The article is
    // what keeps the noun from showing a conjugation.
    VocabWord noun;
    noun.id = 1;
    noun.wordDe = QStringLiteral("Essen");
    noun.article = QStringLiteral("das");
    qvtest::awaitTask(state.select(noun));
    QVERIFY(state.selected());
    QVERIFY(!state.currentVerb());
    VocabWord verb;
    verb.id = 2;
    verb.wordDe = QStringLiteral("essen");
    qvtest::awaitTask(state.select(verb));
    QVERIFY(state.currentVerb());
    QCOMPARE(state.currentVerb()->value(QStringLiteral("inf")).toString(), QStringLiteral("essen"));
    state.closeDetail();
    QVERIFY(!state.selected());
}

void DictionaryPageTest::saveOnce()
{
    LookupFixture f;
    f.signIn();
    // The server reports the word as already there. That still counts as saved: the id enters
    // savedIds() and the toast has its own text.
    f.server.on(QStringLiteral("vocab_custom_add"), Reply::ok(QJsonObject { { "already_existed", true } }));
    DictionaryPageState state;
    state.setScreen(&f.window);
    VocabWord w;
    w.id = 9;
    w.wordDe = QStringLiteral("Haus");
    w.article = QStringLiteral("das");
    w.level = QStringLiteral("A1");
    qvtest::awaitTask(state.saveWord(w));
    // The word has no Persian translation, yet the request sends the key with an empty string
    // instead of leaving it out. The dictionary id travels as source_vocab_id.
    QCOMPARE(f.server.last(QStringLiteral("vocab_custom_add")).json(),
        (QJsonObject { { "word_de", "Haus" }, { "article", "das" }, { "translation_fa", "" }, { "level", "A1" },
            { "source_vocab_id", 9 } }));
    QVERIFY(state.savedIds().contains(9));
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("w_dictionary_save_already_exists"))));
    // A second save of an id in savedIds() ends before the network, so the count stays at 1.
    qvtest::awaitTask(state.saveWord(w));
    QCOMPARE(f.server.count(QStringLiteral("vocab_custom_add")), 1);
}

void DictionaryPageTest::pageShowsStates()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"),
        Reply::ok(QJsonArray { dpItem(1, "Haus", { { "article", "das" }, { "pos", "noun" }, { "level", "A1" } }),
            dpItem(2, "Hausaufgabe", { { "source", "personal" } }) }));
    // The query passed to the constructor fills the search field and starts a search without any
    // typing.
    auto *page = new DictionaryPage(QStringLiteral("Haus"), &f.window);
    page->state()->setDebounceInterval(10);
    page->resize(800, 700);
    page->show();
    QCOMPARE(page->searchField()->edit()->text(), QStringLiteral("Haus"));
    QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("dictRow")).size(), 2);
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("personalBadge")).size(), 1);
    // One character is below the minimum, so the page goes back to its initial view and drops the
    // rows, and the request count stays at 1.
    page->searchField()->edit()->setText(QStringLiteral("H"));
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("dictInitial")));
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
    delete page;
}

void DictionaryPageTest::learningChineseOneCharacterSearches()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(1, "你") }).heldBack());
    DictionaryPageState state;
    // An answer still on its way when the learned language switches is of the language before.
    auto before = state.search(QStringLiteral("Haus"));
    QTRY_COMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
    // The switch happens while the reply is held, so the answer to "Haus" arrives under Chinese
    // and must be discarded.
    qvtest::awaitTask(AppState::instance().setLearnLang(LearnLang::zh));
    QCOMPARE(AppState::instance().currentLearnLang(), LearnLang::zh);
    QCOMPARE(f.server.releaseHeld(), 1);
    qvtest::awaitTask(std::move(before));
    QVERIFY(state.results().isEmpty());
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { dpItem(2, "你") }));
    qvtest::awaitTask(state.search(QStringLiteral("你")));
    // Two requests in all: the one for "Haus" and one for a single character, which would not be
    // sent while learning German.
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 2);
    QCOMPARE(dpWords(state), QStringList { "你" });
    // German again for the tests after this one (the client and the texts follow the choice).
    qvtest::awaitTask(AppState::instance().setLearnLang(LearnLang::de));
}

void DictionaryPageTest::detailFollowsTheUiLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("translation");
    QTest::addColumn<QStringList>("exampleTranslations");
    // Two translations are expected for three shown examples, because "Zwei." comes without one.
    QTest::newRow("fa") << "fa" << true << QStringList { "یک", "سه" };
    QTest::newRow("en") << "en" << true << QStringList { "one", "three" };
    QTest::newRow("de: no translations") << "de" << false << QStringList {};
}

void DictionaryPageTest::detailFollowsTheUiLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, translation);
    QFETCH(QStringList, exampleTranslations);
    LookupFixture f;
    setUiLanguageCode(lang);
    f.server.on(QStringLiteral("dictionary_search"),
        Reply::ok(QJsonArray { QJsonValue(dpItem(1, "Haus",
            { { "translation_en", "house" }, { "explanation_de", "" }, { "example_de", "Eins." },
                { "example_fa", "یک" }, { "example_en", "one" },
                { "examples",
                    QJsonArray { QJsonObject { { "example_de", "Zwei." } }, QJsonObject { { "example_de", "" } },
                        QJsonObject {
                            { "example_de", "Drei." }, { "example_fa", "سه" }, { "example_en", "three" } } } } })) }));
    auto *page = new DictionaryPage(QString(), &f.window);
    page->resize(800, 900);
    page->show();
    qvtest::awaitTask(page->state()->submit(QStringLiteral("Haus")));
    // The German interface with an empty explanation: no meaning line in the row.
    QTRY_VERIFY(page->findChild<ClampedText *>(QStringLiteral("dictRowMeaning")));
    const QString rowMeaning = page->findChild<ClampedText *>(QStringLiteral("dictRowMeaning"))->text();
    // The row shows a translation under Persian or English, but under German it would show the
    // explanation, which is empty here.
    QCOMPARE(rowMeaning.isEmpty(), lang == QLatin1String("de"));
    qvtest::awaitTask(page->state()->select(page->state()->results().first()));
    // The views of earlier builds go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("dictDetail")));
    QVERIFY(!page->findChild<QLabel *>(QStringLiteral("dictExplanation")));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("dictTranslation")) != nullptr, translation);
    const auto examples = page->findChildren<ExampleSentenceView *>(QStringLiteral("dictExample"));
    QCOMPARE(examples.size(), 3);
    QStringList shown;
    for (ExampleSentenceView *e : examples) {
        // Labels with any other text are passed over. Since the matches are collected in view
        // order, the comparison below also checks that the examples keep their order.
        for (QLabel *l : e->findChildren<QLabel *>()) {
            if (exampleTranslations.contains(l->text()))
                shown << l->text();
        }
    }
    QCOMPARE(shown, exampleTranslations);
    delete page;
}

void DictionaryPageTest::fullConjugationOpensTheVerbPage()
{
    LookupFixture f;
    // The page sits in a PageStack here because opening the verb page changes the stack's current
    // widget, which is what the last check looks at.
    PageStack stack;
    stack.resize(800, 900);
    stack.show();
    auto *page = new DictionaryPage;
    stack.push(page);
    VocabWord verb;
    verb.id = 2;
    verb.wordDe = QStringLiteral("gehen");
    qvtest::awaitTask(page->state()->select(verb));
    QVERIFY(page->state()->currentVerb());
    QWidget *link = nullptr;
    // The assignment is evaluated again on every try, so `link` ends up pointing at the widget
    // once it has been built. The inner parentheses mark it as a deliberate assignment.
    QTRY_VERIFY((link = page->findChild<QWidget *>(QStringLiteral("dictFullConjugation"))));
    QVERIFY(page->findChild<VerbConjugationView *>());
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QTRY_VERIFY(qobject_cast<VerbDetailPage *>(stack.currentWidget()));
}

// Q_OBJECT is used inside this .cpp, so the moc code has to be included here, after the class is
// declared.
QV_TEST(DictionaryPageTest)
#include "dictionary_page_test.moc"
