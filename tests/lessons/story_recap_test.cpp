// The story recap: which answers are reviewed, which lines become phrases, the save_phrases body
// and the lines after a save, against the fake server.
#include "db/sync_fixture.h"
#include "lessons/stories/story_recap_page.h"
#include "support/qv_test.h"
#include "support/story_server.h"
#include "support/widget_steps.h"
#include "ui/kit/press_controls.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QLabel>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

// A partner line whose "fa" text is built from the German one, for example "ف Hallo" for "Hallo".
// A test can thus tell which partner line a phrase took its context from.
StoryChatEntry recapPartner(const char *t)
{
    StoryChatEntry e;
    e.speaker = QStringLiteral("B");
    e.line = QJsonObject { { "t", t }, { "fa", QStringLiteral("ف %1").arg(QLatin1String(t)) } };
    return e;
}

// A null better or prompt leaves that optional field unset, which is different from an empty line.
// Rating and best are passed separately, because an "ok" answer need not be the best one.
StoryChatEntry recapAnswer(const char *t, const char *rating, bool best, const char *better, const char *prompt)
{
    StoryChatEntry e;
    e.speaker = QStringLiteral("A");
    e.line = QJsonObject { { "t", t }, { "fa", "ف" }, { "en", "e" } };
    e.rating = QString::fromLatin1(rating);
    e.best = best;
    if (better)
        e.better = QJsonObject { { "t", better }, { "fa", "ب" }, { "en", "better" } };
    if (prompt)
        e.prompt = recapPartner(prompt).line;
    return e;
}

// Flattens each phrase to "text|context" so that a whole list can be compared at once, order
// included. A phrase without context ends in a bare bar.
QStringList recapPhraseTexts(const StoryRecapPageState &state)
{
    QStringList out;
    for (const StoryPhrase &p : state.phrases())
        out << p.phrase.value("t").toString() + QLatin1Char('|')
                + (p.context ? p.context->value("t").toString() : QString());
    return out;
}

} // namespace

// Makes the entry type known to Qt's meta-type system, which a test data column of
// QList<StoryChatEntry> relies on. It has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(StoryChatEntry)

class StoryRecapTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void phrases_data();
    void phrases();
    void saveBodyKeepsNulls();
    void saveAgainstTheServer();
    void selectionAndFailure();
};

// A phrase comes from a best answer, or from the better line of a weaker one, with the partner's
// prompt as its context. Only answers with a better line are counted as reviewed, so "Zwei", ok
// but not best, gives neither.
void StoryRecapTest::phrases_data()
{
    QTest::addColumn<QList<StoryChatEntry>>("log");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QStringList>("phrases");
    QTest::addColumn<int>("reviewed");
    QTest::newRow("all ok") << QList<StoryChatEntry> { recapPartner("Hallo"),
        recapAnswer("Guten Tag", "ok", true, nullptr, "Hallo"), recapAnswer("Zwei", "ok", false, nullptr, "Was?") }
                            << QString() << QStringList { "Guten Tag|Hallo" } << 0;
    QTest::newRow("better of a weak answer")
        << QList<StoryChatEntry> { recapAnswer("Na?", "meh", false, "Guten Tag", "Hallo"),
               recapAnswer("Brot", "bad", false, nullptr, "Was?") }
        << QString() << QStringList { "Guten Tag|Hallo" } << 1;
    // "Danke" occurs twice, first as a best answer and then as a better line. One phrase is kept,
    // with the context "Bitte", yet the second answer still counts as reviewed.
    QTest::newRow("duplicates: the first context wins") << QList<StoryChatEntry> {
        recapAnswer("Danke", "ok", true, nullptr, "Bitte"), recapAnswer("Hm", "meh", false, "Danke", "Noch was?")
    } << QString() << QStringList { "Danke|Bitte" } << 1;
    // A line that holds the learner's own first name is no phrase to learn, so only "Ja" is left.
    QTest::newRow("the first name skips a line")
        << QList<StoryChatEntry> { recapAnswer("Ich bin Sara.", "ok", true, nullptr, "Name?"),
               recapAnswer("Ja", "ok", true, nullptr, "Gut?") }
        << QStringLiteral("Sara") << QStringList { "Ja|Gut?" } << 0;
    // An empty string is contained in every text, so a plain search for it would drop all phrases.
    QTest::newRow("an empty first name skips nothing")
        << QList<StoryChatEntry> { recapAnswer("Ich bin Sara.", "ok", true, nullptr, "Name?") } << QString()
        << QStringList { "Ich bin Sara.|Name?" } << 0;
    QTest::newRow("no best answers, no better ones") << QList<StoryChatEntry> {
        recapAnswer("Na?", "meh", false, nullptr, "Hallo"), recapAnswer("Zwei", "ok", false, nullptr, nullptr)
    } << QString() << QStringList() << 0;
}

void StoryRecapTest::phrases()
{
    QFETCH(QList<StoryChatEntry>, log);
    QFETCH(QString, firstName);
    QFETCH(QStringList, phrases);
    QFETCH(int, reviewed);
    StoryRecapPage page(log, 3, QStringLiteral("A1"), firstName);
    QCOMPARE(recapPhraseTexts(*page.state()), phrases);
    QCOMPARE(page.state()->reviewed().size(), reviewed);
    // All phrases start out selected.
    QCOMPARE(page.state()->selected().size(), phrases.size());
    QCOMPARE(page.findChild<QWidget *>("recapPhrases") != nullptr, !phrases.isEmpty());
    // The "none" label depends on the reviewed answers, not on the phrases: the first row has a
    // phrase to save and still shows it.
    QCOMPARE(page.findChild<QLabel *>("recapNone") != nullptr, reviewed == 0);
}

void StoryRecapTest::saveBodyKeepsNulls()
{
    // This answer has no English text and no prompt, so three of its five values are missing.
    StoryChatEntry bare;
    bare.speaker = QStringLiteral("A");
    bare.best = true;
    bare.rating = QStringLiteral("ok");
    bare.line = QJsonObject { { "t", "Tschüss" }, { "fa", "خداحافظ" } };
    StoryRecapPageState state(
        { recapAnswer("Hallo", "ok", true, nullptr, "Guten Tag"), bare }, 42, QStringLiteral("B1"), QString());
    const QJsonObject body = state.saveBody();
    QCOMPARE(body.value("action").toString(), QStringLiteral("save_phrases"));
    QCOMPARE(body.value("id").toInt(), 42);
    QCOMPARE(body.value("level").toString(), QStringLiteral("B1"));
    const QJsonArray phrases = body.value("phrases").toArray();
    QCOMPARE(phrases.size(), 2);
    // "ctx" and "ctx_fa" are the prompt's two texts. The extra parentheses keep the commas of the
    // braces from splitting the macro's arguments.
    QCOMPARE(phrases.at(0).toObject(),
        (QJsonObject {
            { "t", "Hallo" }, { "en", "e" }, { "fa", "ف" }, { "ctx", "Guten Tag" }, { "ctx_fa", "ف Guten Tag" } }));
    const QJsonObject second = phrases.at(1).toObject();
    // isNull() is false for a key that is absent, so these checks need the keys to be there with a
    // JSON null. The size of 5 confirms that no key was left out or added.
    QVERIFY(second.value("en").isNull());
    QVERIFY(second.value("ctx").isNull());
    QVERIFY(second.value("ctx_fa").isNull());
    QCOMPARE(second.size(), 5);
}

void StoryRecapTest::saveAgainstTheServer()
{
    // Declared before the page, so it is destroyed after it and the server outlives the page that
    // talks to it.
    synctest::ServerDb api;
    QVERIFY(api.started);
    qvtest::installStoryRoutes(api.server);
    // The label texts are compared below, so the language must be set before the page is built.
    applyUiLanguageCode(QStringLiteral("en"));
    StoryRecapPage page(
        { recapAnswer("Hallo", "ok", true, nullptr, "Hi"), recapAnswer("Danke", "ok", true, nullptr, "Bitte") }, 5,
        QStringLiteral("A1"), QString());
    page.resize(420, 800);
    page.show();
    GameButton *save = page.findChild<GameButton *>("recapSave");
    QVERIFY(save && save->isEnabled());
    QCOMPARE(save->label(), QStringLiteral("Save 2 phrases"));
    qvtest::tap(save);
    QTRY_VERIFY(page.state()->saveResult());
    QCOMPARE(api.server.count("stories"), 1);
    QCOMPARE(api.server.last("stories").json().value("phrases").toArray().size(), 2);
    QLabel *line = nullptr;
    // The assignment inside the check keeps the label that was found, so its text can be read on
    // the next line.
    QTRY_VERIFY((line = page.findChild<QLabel *>("recapSaved")));
    QCOMPARE(line->text(), QStringLiteral("2 phrases saved (1 were already saved)"));
    // The save button is removed once the save has worked, not just disabled.
    QVERIFY(!page.findChild<GameButton *>("recapSave"));
    // After the save the rows stay as they are.
    page.state()->toggle(0);
    QCOMPARE(page.state()->selected().size(), 2);
}

void StoryRecapTest::selectionAndFailure()
{
    synctest::ServerDb api;
    QVERIFY(api.started);
    // A standing reply: each request to "stories" fails with 500 in this test.
    api.server.on("stories", Reply::fail(QStringLiteral("nope"), 500));
    applyUiLanguageCode(QStringLiteral("en"));
    StoryRecapPage page(
        { recapAnswer("Hallo", "ok", true, nullptr, "Hi"), recapAnswer("Danke", "ok", true, nullptr, "Bitte") }, 5,
        QStringLiteral("A1"), QString());
    // Both phrases start selected, so two toggles leave none. The button stays in place but is
    // disabled, and canSave() agrees with it.
    page.state()->toggle(0);
    page.state()->toggle(1);
    QTRY_VERIFY(page.findChild<GameButton *>("recapSave"));
    QVERIFY(!page.findChild<GameButton *>("recapSave")->isEnabled());
    QVERIFY(!page.state()->canSave());
    page.state()->toggle(1);
    QTRY_COMPARE(page.findChild<GameButton *>("recapSave")->label(), QStringLiteral("Save 1 phrases"));
    auto run = page.state()->save();
    // save() has already marked the state as busy when it returns, before the event loop has run.
    // That is why a plain check is enough here, while the end needs a wait.
    QVERIFY(page.state()->busy());
    QTRY_VERIFY(!page.state()->busy());
    // A failed save leaves no result and keeps the selection, so the same phrase can be sent
    // again.
    QVERIFY(!page.state()->saveResult());
    QCOMPARE(page.state()->selected(), (QSet<int> { 1 }));
    QVERIFY(page.state()->canSave());
}

QV_TEST(StoryRecapTest)
#include "story_recap_test.moc"
