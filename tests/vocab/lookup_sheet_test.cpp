/*
 * Tests the look-up behind the word popup, mostly through its state object and in two tests
 * through the sheet widget. A look-up tries the local vocabulary first and asks the
 * dictionary_search endpoint when that has no match; a foreign language goes straight to the
 * server. start() has to finish before results() can be read or an action makes sense. An action
 * that succeeds posts to its endpoint, shows a toast in the given window and records a done key,
 * made of a letter and the entry's id or the word.
 */
#include "lookup_fixture.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"

#include <QLabel>
#include <QLineEdit>

using namespace lookuptest;

namespace {

// The id, meaning and other fields keep their defaults, so just the spelling, the part of speech
// and the article can influence the order under test.
LookupResult lsResult(
    const QString &word, const std::optional<QString> &pos, const std::optional<QString> &article = {})
{
    LookupResult r;
    r.word = word;
    r.pos = pos;
    r.article = article;
    return r;
}

// The suffix /n makes the verdict of isNoun() visible, so one list comparison checks both the
// order and the noun detection.
QStringList lsWords(const QList<LookupResult> &results)
{
    QStringList out;
    for (const LookupResult &r : results)
        out << r.word + (r.isNoun() ? QStringLiteral("/n") : QString());
    return out;
}

// Server entries use other names than the local columns, such as translation_fa for tr_fa. The
// extra keys are inserted last and replace a default of the same name, so a null translation_en
// overrides the generated one.
QJsonObject lsEntry(qint64 id, const QString &word, const QJsonObject &more = {})
{
    QJsonObject e { { "id", id }, { "word_de", word }, { "translation_fa", "fa-" + word },
        { "translation_en", "en-" + word } };
    for (auto it = more.begin(); it != more.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

// A look-up that has not ended and one that found nothing both give an empty list here. A test
// that must tell them apart looks at results() itself.
QStringList lsResultWords(DictionaryLookupSheetState *state)
{
    QStringList out;
    for (const LookupResult &r : state->results().value_or(QList<LookupResult> {}))
        out << r.word;
    return out;
}

} // namespace

// Slots that need the database, the server or toasts build their own LookupFixture, so they share
// no rows or replies. preferByWordCase() and addBodies() work on plain values and do without one.
class LookupSheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void preferByWordCase_data();
    void preferByWordCase();
    void exactLocalHitNeverAsksTheServer();
    void inflectedFormLocally();
    void foreignLookupAsksTheServerOnly();
    void serverEntriesRankedAndCut();
    void failedSearchShowsTheNotFoundForm();
    void chineseByExactCharacters();
    void addBodies();
    void offlineActionsSendNothing();
    void manualAddWaitsForAMeaning();
    void reportAndRequest();
    void addThatExistedIsDoneAndSyncs();
    void failedAddCanBeRepeated();
    void sheetShowsTheEntry();
};

void LookupSheetTest::preferByWordCase_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<LookupResult>>("results");
    QTest::addColumn<QStringList>("words");
    // The third result has no part of speech and counts as a noun through its article das alone.
    // The verb stands first, so the capitalised look-up has to move it to the end.
    const QList<LookupResult> both { lsResult("essen", "verb"), lsResult("Essen", "noun"),
        lsResult("Essen", {}, "das") };
    QTest::newRow("capital: nouns first") << "Essen" << both << QStringList { "Essen/n", "Essen/n", "essen" };
    QTest::newRow("lower case: the nouns go") << "essen" << both << QStringList { "essen" };
    // Dropping the nouns would leave nothing here, so the lower-case look-up keeps them.
    const QList<LookupResult> nouns { lsResult("Essen", "noun") };
    QTest::newRow("lower case, nouns only: kept") << "essen" << nouns << QStringList { "Essen/n" };
    QTest::newRow("empty") << "essen" << QList<LookupResult> {} << QStringList {};
}

void LookupSheetTest::preferByWordCase()
{
    QFETCH(QString, word);
    QFETCH(QList<LookupResult>, results);
    QFETCH(QStringList, words);
    // The leading :: is needed: inside this class the plain name would find the test slot, which
    // takes no arguments.
    QCOMPARE(lsWords(::preferByWordCase(results, word)), words);
}

void LookupSheetTest::exactLocalHitNeverAsksTheServer()
{
    LookupFixture f;
    // The examples column is JSON text with one array per example: German, Persian, English, where
    // the translations may be absent. The second one repeats ex_de and must not be listed twice.
    f.vocab(1, QStringLiteral("Haus"),
        { { "tr_en", "house" }, { "article", "das" }, { "ex_de", "Das Haus." },
            { "examples", "[[\"Ein Haus.\",\"یک خانه\",\"A house.\"],[\"Das Haus.\"]]" } });
    // This word begins with Haus but is a different one, so an exact look-up must leave it out.
    f.vocab(2, QStringLiteral("Hausaufgabe"));
    // The arguments are the tapped word, the sentence around it, the clip's id and the language of
    // the word; the last three are optional.
    DictionaryLookupSheetState state(QStringLiteral("Haus"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    QCOMPARE(lsResultWords(&state), QStringList { "Haus" });
    const LookupResult &r = state.results()->first();
    QCOMPARE(r.meaning, QStringLiteral("house"));
    QCOMPARE(r.article, std::optional<QString>(QStringLiteral("das")));
    // ex_de comes first, without translations. Ein Haus. follows from the examples column, and the
    // repeated Das Haus. is gone, which leaves two.
    QCOMPARE(r.examples,
        (QList<LookupExample> { { "Das Haus.", std::nullopt, std::nullopt }, { "Ein Haus.", "یک خانه", "A house." } }));
    // The word was hit by its own spelling, so there is no inflected form to explain.
    QVERIFY(r.formMatches.isEmpty());
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 0);
}

void LookupSheetTest::inflectedFormLocally()
{
    LookupFixture f;
    // No row is spelled gehe, so the hit can come only from the stored forms in conj.
    f.vocab(1, QStringLiteral("gehen"), { { "conj", gehenConj() }, { "pos", "verb" }, { "tr_en", "to go" } });
    DictionaryLookupSheetState state(QStringLiteral("gehe"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    QCOMPARE(lsResultWords(&state), QStringList { "gehen" });
    // gehe occurs once in the table, at the first place of the present tense, which gives one
    // match with the person ich.
    QCOMPARE(state.results()->first().formMatches, (QList<FormMatch> { { "present", "gehe", { "ich" } } }));
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 0);
}

void LookupSheetTest::foreignLookupAsksTheServerOnly()
{
    LookupFixture f;
    // The local row has the same spelling but id 1, so the id 9 checked below proves that the
    // answer came from the server.
    f.vocab(1, QStringLiteral("ev"));
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray { lsEntry(9, "ev") }));
    DictionaryLookupSheetState state(QStringLiteral("ev"), std::nullopt, std::nullopt, QStringLiteral("tr"));
    qvtest::awaitTask(state.start());
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
    QCOMPARE(f.server.last(QStringLiteral("dictionary_search")).queryValue(QStringLiteral("_l")), QStringLiteral("tr"));
    QCOMPARE(state.results()->first().id, std::optional<qint64>(9));
    // The learned language itself is no foreign look-up.
    DictionaryLookupSheetState own(QStringLiteral("ev"), std::nullopt, std::nullopt, QStringLiteral("de"));
    qvtest::awaitTask(own.start());
    // The count stays at one because the second look-up, in the learned language, was answered by
    // the local row.
    QCOMPARE(f.server.count(QStringLiteral("dictionary_search")), 1);
}

void LookupSheetTest::serverEntriesRankedAndCut()
{
    LookupFixture f;
    // Traced for ging: entry 4 is the word itself, entry 1 has exactly that form, and entry 5 has
    // a related form. Entry 2 is personal and entry 3 has no matching form, so both are left out.
    // Entries 6 and 7 would also qualify by their forms, but the list ends after three.
    const QJsonArray entries {
        lsEntry(1, "gehen",
            { { "form_matches", QJsonArray { QJsonObject { { "tense", "praeteritum" }, { "form", "ging" } } } } }),
        lsEntry(2, "Ging", { { "source", "personal" } }),
        lsEntry(3, "umgehen"),
        lsEntry(4, "ging", { { "pos", "verb" }, { "translation_en", QJsonValue::Null } }),
        lsEntry(5, "ergehen", { { "form_matches", QJsonArray { QJsonObject { { "form", "erging" } } } } }),
        lsEntry(6, "angehen", { { "form_matches", QJsonArray { QJsonObject { { "form", "ging an" } } } } }),
        lsEntry(7, "zergehen", { { "form_matches", QJsonArray { QJsonObject { { "form", "zerging" } } } } }),
    };
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(entries));
    DictionaryLookupSheetState state(QStringLiteral("ging"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    QCOMPARE(
        f.server.last(QStringLiteral("dictionary_search")).queryValue(QStringLiteral("q")), QStringLiteral("ging"));
    // The word itself, then its form, then the rest; personal entries and unrelated words never.
    QCOMPARE(lsResultWords(&state), (QStringList { "ging", "gehen", "ergehen" }));
    QCOMPARE(state.results()->first().meaning, QStringLiteral("fa-ging")); // English none falls through
}

void LookupSheetTest::failedSearchShowsTheNotFoundForm()
{
    LookupFixture f;
    f.server.on(QStringLiteral("dictionary_search"), Reply::fail(QStringLiteral("boom"), 500));
    DictionaryLookupSheetState state(
        QStringLiteral("Quark"), QStringLiteral("Ich esse Quark."), std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    // Both halves matter: an unset optional means the search has not ended, while a set but empty
    // list brings up the form for typing the word in.
    QVERIFY(state.results() && state.results()->isEmpty());
    QCOMPARE(state.wordField(), QStringLiteral("Quark"));
    // With no entry there is no id to build the key from, so it is the letter m and the word.
    QCOMPARE(state.addKey(), QStringLiteral("mQuark"));
}

void LookupSheetTest::chineseByExactCharacters()
{
    LookupFixture f;
    // Persian is the preferred meaning here, which makes the fall-back to English for row 1
    // visible.
    setUiLanguageCode(QStringLiteral("fa"));
    f.vocab(1, QStringLiteral("你好"), { { "tr_en", "hello" }, { "expl_de", "nǐ hǎo" } });
    // Contains the characters looked up plus one more, so it must not count as a hit.
    f.vocab(2, QStringLiteral("你好吗"), { { "tr_fa", "خوبی؟" } });
    DictionaryLookupSheetState state(QStringLiteral("你好"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    QCOMPARE(lsResultWords(&state), QStringList { "你好" });
    QCOMPARE(state.results()->first().meaning, QStringLiteral("hello")); // no Persian: English
    QCOMPARE(state.results()->first().noteLine, std::optional<QString>(QStringLiteral("nǐ hǎo")));
    // Neither word has a local row, so this look-up reaches the server. The longer 朋友们 comes first
    // in the reply and still has to be dropped.
    f.server.on(QStringLiteral("dictionary_search"),
        Reply::ok(QJsonArray { lsEntry(5, "朋友们"), lsEntry(6, "朋友", { { "explanation_de", "péngyou" } }) }));
    DictionaryLookupSheetState remote(QStringLiteral("朋友"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(remote.start());
    // No language was passed in, yet the request carries zh for a word in Chinese characters.
    QCOMPARE(f.server.last(QStringLiteral("dictionary_search")).queryValue(QStringLiteral("_l")), QStringLiteral("zh"));
    QCOMPARE(lsResultWords(&remote), QStringList { "朋友" });
    QCOMPARE(remote.results()->first().meaning, QStringLiteral("fa-朋友"));
}

void LookupSheetTest::addBodies()
{
    // No fixture is needed, since the bodies are built from the state and the result, and nothing
    // is sent.
    DictionaryLookupSheetState plain(
        QStringLiteral("Haus"), QStringLiteral("Das Haus ist alt."), std::nullopt, std::nullopt);
    LookupResult r;
    r.id = 4;
    r.word = QStringLiteral("Haus");
    r.meaning = QStringLiteral("house");
    r.article = QStringLiteral("das");
    r.level = QStringLiteral("A1");
    r.examples = { { "Ein Haus.", "یک خانه", std::nullopt } };
    // The meaning goes out as translation_fa whatever its language, here the English house. The
    // result's own example wins over the sentence, and the unset plural adds no key.
    QCOMPARE(plain.customAddBody(r),
        (QJsonObject { { "word_de", "Haus" }, { "article", "das" }, { "translation_fa", "house" },
            { "example_de", "Ein Haus." }, { "example_fa", "یک خانه" }, { "level", "A1" }, { "source_vocab_id", 4 } }));
    // A clip with its sentence: the sentence is the example, without a translation.
    DictionaryLookupSheetState clip(QStringLiteral("Haus"), QStringLiteral("Das Haus ist alt."), 12, std::nullopt);
    // With a clip id the order turns round: the sentence replaces the stored example, and
    // example_fa is left out because its translation belongs to the other sentence.
    QCOMPARE(clip.customAddBody(r),
        (QJsonObject { { "word_de", "Haus" }, { "article", "das" }, { "translation_fa", "house" },
            { "example_de", "Das Haus ist alt." }, { "level", "A1" }, { "source_vocab_id", 4 }, { "clip_id", 12 } }));
    // No example: the sentence; no sentence either: empty.
    r.examples.clear();
    r.article.reset();
    // Once it is set, the plural appears in the body as a key of its own.
    r.plural = QStringLiteral("Häuser");
    QCOMPARE(
        plain.customAddBody(r).value(QStringLiteral("example_de")).toString(), QStringLiteral("Das Haus ist alt."));
    // toString() gives an empty string for an unset article, whether the key is empty or absent.
    QCOMPARE(plain.customAddBody(r).value(QStringLiteral("article")).toString(), QString());
    QCOMPARE(plain.customAddBody(r).value(QStringLiteral("plural")).toString(), QStringLiteral("Häuser"));
    DictionaryLookupSheetState bare(QStringLiteral("Haus"), std::nullopt, std::nullopt, std::nullopt);
    QCOMPARE(bare.customAddBody(r).value(QStringLiteral("example_de")).toString(), QString());
    // Typed: the word field trimmed, else the looked-up word.
    clip.setWordField(QStringLiteral("  "));
    // The word field holds just spaces, so trimming empties it and Haus is used instead. The
    // meaning loses its outer spaces too.
    clip.setMeaningField(QStringLiteral(" خانه "));
    // No dictionary entry stands behind typed input, so the body has neither level nor
    // source_vocab_id, and the article is sent as an empty string.
    QCOMPARE(clip.manualAddBody(),
        (QJsonObject { { "word_de", "Haus" }, { "translation_fa", "خانه" }, { "article", "" },
            { "example_de", "Das Haus ist alt." }, { "clip_id", 12 } }));
}

void LookupSheetTest::offlineActionsSendNothing()
{
    LookupFixture f;
    // With a user signed in and a meaning typed, being offline is the reason left for the actions
    // to send nothing.
    f.signIn();
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    DictionaryLookupSheetState state(QStringLiteral("Quark"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    // Switched off only after start(), so the search itself still ran online and ended with no
    // hits.
    AppState::instance().setOnline(false);
    state.setMeaningField(QStringLiteral("quark"));
    qvtest::awaitTask(state.addCurrent(&f.window));
    qvtest::awaitTask(state.requestWord(&f.window));
    QCOMPARE(f.server.count(QStringLiteral("vocab_custom_add")), 0);
    QCOMPARE(f.server.count(QStringLiteral("dictionary_request")), 0);
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("needs_internet"))));
    // Nothing was marked as done, so both actions remain available once the connection is back.
    QVERIFY(state.doneKeys().isEmpty());
}

void LookupSheetTest::manualAddWaitsForAMeaning()
{
    LookupFixture f;
    f.signIn();
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    f.server.on(QStringLiteral("vocab_custom_add"), Reply::ok(QJsonObject {}));
    // The window is the parent and deletes the sheet with the fixture, so the test does not delete
    // it.
    auto *sheet
        = new DictionaryLookupSheet(QStringLiteral("Quark"), std::nullopt, std::nullopt, std::nullopt, {}, &f.window);
    sheet->resize(344, 500);
    sheet->show();
    // The field exists only after the search has come back empty, hence the wait before the
    // pointers are taken.
    QTRY_VERIFY(sheet->findChild<QLineEdit *>(QStringLiteral("lookupMeaningField")));
    auto *meaning = sheet->findChild<QLineEdit *>(QStringLiteral("lookupMeaningField"));
    auto *add = sheet->findChild<AppButton *>(QStringLiteral("lookupAdd"));
    QVERIFY(!add->isEnabled());
    // Spaces alone are no meaning, so the button has to stay disabled.
    QTest::keyClicks(meaning, QStringLiteral("   "));
    QVERIFY(!add->isEnabled());
    // insert() is used because keyClicks() sends characters as Latin-1 keys, which Persian letters
    // do not have. It still emits textChanged, so the button reacts as it does to typing.
    meaning->insert(QStringLiteral("کشک"));
    QVERIFY(add->isEnabled());
    // Typing keeps the field: the sheet is not built anew.
    QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("lookupMeaningField")), meaning);
    // An unknown word can be requested but not reported, since a report names the id of an
    // existing entry.
    QVERIFY(sheet->findChild<AppButton *>(QStringLiteral("lookupRequest")));
    QVERIFY(!sheet->findChild<AppButton *>(QStringLiteral("lookupReport")));
    QTest::mouseClick(add, Qt::LeftButton);
    // The click only starts the request, so its arrival has to be waited for.
    QTRY_COMPARE(f.server.count(QStringLiteral("vocab_custom_add")), 1);
    // The field now holds three spaces and the word; the body carries the word alone.
    QCOMPARE(
        f.server.last(QStringLiteral("vocab_custom_add")).json().value(QStringLiteral("translation_fa")).toString(),
        QStringLiteral("کشک"));
    QTRY_VERIFY(sheet->state()->isDone(QStringLiteral("mQuark")));
}

void LookupSheetTest::reportAndRequest()
{
    LookupFixture f;
    f.signIn();
    // The id 3 comes back in the report body and in the done key r3.
    f.vocab(3, QStringLiteral("Haus"));
    f.server.on(QStringLiteral("report"), Reply::ok());
    f.server.on(QStringLiteral("dictionary_request"), Reply::ok());
    DictionaryLookupSheetState state(QStringLiteral("Haus"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    qvtest::awaitTask(state.reportEntry(&f.window));
    QCOMPARE(f.server.last(QStringLiteral("report")).json(),
        (QJsonObject { { "vocab_id", 3 }, { "reason", "lookup: Haus" } }));
    QVERIFY(state.isDone(QStringLiteral("r3")));
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("wf_report_ok"))));
    // The second call finds r3 among the done keys and sends nothing, so the count below stays at
    // one.
    qvtest::awaitTask(state.reportEntry(&f.window));
    QCOMPARE(f.server.count(QStringLiteral("report")), 1); // done keys stay done
    DictionaryLookupSheetState missing(
        QStringLiteral("Quark"), QStringLiteral("Ich esse Quark."), std::nullopt, std::nullopt);
    // Set up only now, since Haus was found locally and needed no reply from the search.
    f.server.on(QStringLiteral("dictionary_search"), Reply::ok(QJsonArray()));
    qvtest::awaitTask(missing.start());
    qvtest::awaitTask(missing.requestWord(&f.window));
    // The sentence goes along as context, and the key under which the request is recorded is q and
    // the word.
    QCOMPARE(f.server.last(QStringLiteral("dictionary_request")).json(),
        (QJsonObject { { "word", "Quark" }, { "context", "Ich esse Quark." } }));
    QVERIFY(missing.isDone(QStringLiteral("qQuark")));
}

void LookupSheetTest::addThatExistedIsDoneAndSyncs()
{
    LookupFixture f;
    f.signIn();
    f.vocab(3, QStringLiteral("Haus"), { { "tr_en", "house" } });
    // The server accepts the add but says the word was there already. That counts as done and
    // differs from a new word only in the toast: ex_exists instead of fc_added.
    f.server.on(QStringLiteral("vocab_custom_add"), Reply::ok(QJsonObject { { "already_existed", true } }));
    // The sync that follows an add asks this endpoint, so it needs a reply too.
    f.server.on(QStringLiteral("offline_state"), Reply::ok(QJsonObject {}));
    DictionaryLookupSheetState state(QStringLiteral("Haus"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    // No sync has begun before the add, so a start time found afterwards must come from it.
    QVERIFY(!AppState::instance().lastSyncStart());
    qvtest::awaitTask(state.addCurrent(&f.window));
    QVERIFY(state.isDone(QStringLiteral("v3")));
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("ex_exists"))));
    QVERIFY(AppState::instance().lastSyncStart()); // the quiet sync ran
    // The busy key has to be cleared at the end, or the sheet would go on showing the add as
    // running.
    QVERIFY(!state.busyKey());
    QCOMPARE(
        f.server.last(QStringLiteral("vocab_custom_add")).json().value(QStringLiteral("source_vocab_id")).toInt(), 3);
}

void LookupSheetTest::failedAddCanBeRepeated()
{
    LookupFixture f;
    f.signIn();
    f.vocab(3, QStringLiteral("Haus"));
    // A queued reply is used up before the standing one, so the first add gets the 422 and the
    // second one succeeds.
    f.server.enqueue(QStringLiteral("vocab_custom_add"), Reply::fail(QStringLiteral("nope"), 422));
    f.server.on(QStringLiteral("vocab_custom_add"), Reply::ok(QJsonObject {}));
    DictionaryLookupSheetState state(QStringLiteral("Haus"), std::nullopt, std::nullopt, std::nullopt);
    qvtest::awaitTask(state.start());
    qvtest::awaitTask(state.addCurrent(&f.window));
    // After a failure the key is neither done nor busy, which leaves the way open for the second
    // addCurrent(). The server's own message becomes the toast.
    QVERIFY(!state.isDone(QStringLiteral("v3")));
    QVERIFY(!state.busyKey());
    QVERIFY(f.toasts().contains(QStringLiteral("nope")));
    qvtest::awaitTask(state.addCurrent(&f.window));
    QVERIFY(state.isDone(QStringLiteral("v3")));
    QVERIFY(f.toasts().contains(textFor(QStringLiteral("fc_added"))));
}

void LookupSheetTest::sheetShowsTheEntry()
{
    LookupFixture f;
    // The look-up is for ging, which is stored only as a form in conj. That is why the sheet has a
    // form note above the usual parts of an entry.
    f.vocab(1, QStringLiteral("gehen"),
        { { "conj", gehenConj() }, { "pos", "verb" }, { "tr_en", "to go" }, { "syn", "[\"laufen\"]" },
            { "ex_de", "Ich gehe." }, { "ex_en", "I go." } });
    bool closed = false;
    auto *sheet = new DictionaryLookupSheet(
        QStringLiteral("ging"), std::nullopt, std::nullopt, std::nullopt, [&closed] { closed = true; }, &f.window);
    sheet->resize(344, 700);
    sheet->show();
    // Right after show() the search is still running, so there is a loading view and no add button
    // yet. The wait for that button marks the end of the look-up.
    QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("lookupLoading")));
    QVERIFY(!sheet->findChild<AppButton *>(QStringLiteral("lookupAdd")));
    QTRY_VERIFY(sheet->findChild<AppButton *>(QStringLiteral("lookupAdd")));
    QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("wordFormNote")));
    QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("wordFormsPanel")));
    QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("synonymsView")));
    QVERIFY(sheet->findChild<AppButton *>(QStringLiteral("lookupReport")));
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("lookupMeaning"))->text(), QStringLiteral("to go"));
    // The interface is in English, so the example's translation is taken from ex_en.
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("lookupTranslation"))->text(), QStringLiteral("I go."));
    // The button for learning to write the word is absent for a word in Latin letters.
    QVERIFY(!sheet->findChild<AppButton *>(QStringLiteral("lookupHowWrite")));
    // The click reaches the callback given to the constructor, through which the sheet's owner
    // learns that it should close.
    QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("lookupClose")), Qt::LeftButton);
    QVERIFY(closed);
}

QV_TEST(LookupSheetTest)
#include "lookup_sheet_test.moc"
