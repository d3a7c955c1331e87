#include "state/outbox.h"
#include "state/app_state.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "db/sync_fixture.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "core/flashcard_prefs.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "quiz/flashcards/flashcard_review_state.h"
#include "ui/values/flashcard_rules.h"
#include "support/quiet_sync_wait.h"
#include "support/qv_test.h"
#include "support/task_wait.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/report_dialog.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

using namespace synctest;

namespace {

VocabWord sessionWord(qint64 id, bool personal = false)
{
    VocabWord w;
    w.id = id;
    w.level = QStringLiteral("A1");
    w.wordDe = QStringLiteral("Wort%1").arg(id);
    w.article = QStringLiteral("das");
    w.trEn = QStringLiteral("word %1").arg(id);
    w.personal = personal;
    return w;
}

QList<VocabWord> sessionWords(int n)
{
    QList<VocabWord> out;
    for (int i = 1; i <= n; ++i)
        out << sessionWord(i);
    return out;
}

// A signed-in learner (token and user) offline, against a fake server, on a fresh database.
struct FlashcardFixture : ServerDb {
    explicit FlashcardFixture(bool signedIn = true)
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        Outbox::resetInstance();
        resetFlashcardPrefsForTest();
        setUiLanguageCode(QStringLiteral("en"));
        if (signedIn)
            AppState::instance().setSignedInUser(
                QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
        else
            ApiClient::instance().setToken(std::nullopt);
        AppState::instance().setOnline(false);
    }
    ~FlashcardFixture()
    {
        qvtest::waitForQuietSync();
        resetFlashcardPrefsForTest();
        Outbox::resetInstance();
        OfflineSync::resetInstance();
        AppState::resetInstance();
    }
    std::unique_ptr<FlashcardReviewPageState> deck(
        QList<VocabWord> cards, bool serverGraded = false, bool idioms = false)
    {
        FlashcardDeck d;
        d.cards = std::move(cards);
        d.serverGraded = serverGraded;
        d.isIdioms = idioms;
        auto s = std::make_unique<FlashcardReviewPageState>(d);
        s->setSpeaker([this](const QString &t) { spoken << t; });
        qvtest::awaitTask(s->open());
        return s;
    }
    QList<QVariantMap> queueRows()
    {
        return LocalDb::instance().select(QStringLiteral("SELECT client_id, kind, answers, ready FROM queue"));
    }
    QList<QVariantMap> progress(qint64 id)
    {
        return LocalDb::instance().select(
            QStringLiteral("SELECT interval_days, reps FROM vocab_progress WHERE vocab_id = ?"), { id });
    }
    QStringList spoken;
};

} // namespace

class FlashcardSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void againSendsCopyToEnd();
    void idiomAgainStaysOnce();
    void undoRestoresOrDeletesRow_data();
    void undoRestoresOrDeletesRow();
    void undoRefusedAfterSync();
    void guestStoresNothing();
    void closingLocalDeck_data();
    void closingLocalDeck();
    void streakToasts();
    void prefsReadAndUnreadable();
    void hideRemovesEveryCopy();
    void lateNoteForOtherCardDropped();
    void serverGradeKeptInOutbox_data();
    void serverGradeKeptInOutbox();
    void undoOfServerGrade_data();
    void undoOfServerGrade();
    void gradePanelOfNewWord();
    void suspendedDeckOpensOnSummary();
    void typedWrongSuggestsAgain();
    void swipeOnTheCard_data();
    void swipeOnTheCard();
    void pronunciationSuggestsGrade();
    void nothingChangesWhileAnUndoRuns();
    void gradeControlsWaitForAnUndo();
    void retryMissedTakesTheMissedWords();
    void undoFromTheSummaryReturnsToTheLastCard();
    void noteAndHideOutcomes_data();
    void noteAndHideOutcomes();
    void closingOnlineSendsTheQueuedAnswers();
    void typedStylesSwipeOnlyAfterTheCheck_data();
    void typedStylesSwipeOnlyAfterTheCheck();
    void guestGetsNextOnly();
    void personalWordControls_data();
    void personalWordControls();
    void moreExamplesButton_data();
    void moreExamplesButton();
};

void FlashcardSessionTest::againSendsCopyToEnd()
{
    FlashcardFixture f;
    auto s = f.deck(sessionWords(3));
    s->grade(QStringLiteral("again"));
    QCOMPARE(s->queue().size(), 4);
    QCOMPARE(s->initialLength(), 3);
    QCOMPARE(s->queue().at(3).id, qint64(1));
    QCOMPARE(flashcardDotKind(s->queue().at(3), 3, s->initialLength()), FlashcardDotKind::retry);
    QCOMPARE(s->index(), 1);
    QVERIFY(s->undoRecord() && s->undoRecord()->sentToEnd);
    const auto rows = f.queueRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).value("kind").toString(), QStringLiteral("vocab"));
    const QJsonArray answers = QJsonDocument::fromJson(rows.at(0).value("answers").toByteArray()).array();
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.at(0).toObject().value("grade").toString(), QStringLiteral("again"));
    QCOMPARE(answers.at(0).toObject().value("know").toBool(), false);
    QCOMPARE(f.progress(1).size(), 1);
}

void FlashcardSessionTest::idiomAgainStaysOnce()
{
    FlashcardFixture f;
    f.server.on("idioms_submit", Reply::ok());
    auto s = f.deck(sessionWords(2), false, true);
    s->grade(QStringLiteral("again"));
    QCOMPARE(s->queue().size(), 2);
    QTRY_COMPARE(f.server.count("idioms_submit"), 1);
    QCOMPARE(f.server.last("idioms_submit").json().value("know").toBool(), false);
    QVERIFY(f.queueRows().isEmpty());
}

void FlashcardSessionTest::undoRestoresOrDeletesRow_data()
{
    QTest::addColumn<bool>("hadRow");
    QTest::addColumn<QString>("grade");
    QTest::newRow("new word, again") << false << "again";
    QTest::newRow("new word, good") << false << "good";
    QTest::newRow("known word, easy") << true << "easy";
}

void FlashcardSessionTest::undoRestoresOrDeletesRow()
{
    QFETCH(bool, hadRow);
    QFETCH(QString, grade);
    FlashcardFixture f;
    VocabWord w = sessionWord(1);
    if (hadRow) {
        ContentRepository::instance().gradeVocabWord(w, QStringLiteral("good"));
        QCOMPARE(f.progress(1).value(0).value("interval_days").toInt(), 3);
    }
    auto s = f.deck({ w, sessionWord(2) });
    s->grade(grade);
    qvtest::awaitTask(s->undo());
    QCOMPARE(s->index(), 0);
    QCOMPARE(s->queue().size(), 2);
    QVERIFY(!s->undoRecord());
    QVERIFY(s->gradedLog().isEmpty());
    const auto rows = f.progress(1);
    if (hadRow) {
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value("interval_days").toInt(), 3);
        QCOMPARE(rows.at(0).value("reps").toInt(), 1);
    } else {
        QVERIFY(rows.isEmpty());
    }
    QCOMPARE(s->current()->reps, w.reps);
    const QJsonArray answers = QJsonDocument::fromJson(f.queueRows().value(0).value("answers").toByteArray()).array();
    QVERIFY(answers.isEmpty());
}

void FlashcardSessionTest::undoRefusedAfterSync()
{
    FlashcardFixture f;
    auto s = f.deck(sessionWords(2));
    s->grade(QStringLiteral("good"));
    // A synchronisation sent the row and the server confirmed it.
    LocalDb::instance().execute(QStringLiteral("DELETE FROM queue"));
    qvtest::awaitTask(s->undo());
    QCOMPARE(s->index(), 1);
    QVERIFY(!s->undoRecord());
    QCOMPARE(f.progress(1).size(), 1);
    QCOMPARE(s->gradedLog().size(), 1);
}

void FlashcardSessionTest::guestStoresNothing()
{
    FlashcardFixture f(false);
    auto s = f.deck(sessionWords(3));
    for (int i = 0; i < 3; ++i)
        s->grade(QStringLiteral("good"));
    QVERIFY(s->isDone());
    QVERIFY(s->gradedLog().isEmpty());
    QVERIFY(!flashcardSummary(s->gradedLog()).score);
    QVERIFY(f.progress(1).isEmpty());
    s->close();
    QVERIFY(f.queueRows().isEmpty());
    QCOMPARE(f.server.requests().size(), 0);
}

void FlashcardSessionTest::closingLocalDeck_data()
{
    QTest::addColumn<bool>("grade");
    QTest::newRow("graded: one ready row") << true;
    QTest::newRow("not graded: no row") << false;
}

void FlashcardSessionTest::closingLocalDeck()
{
    QFETCH(bool, grade);
    FlashcardFixture f;
    auto s = f.deck(sessionWords(2));
    if (grade)
        s->grade(QStringLiteral("hard"));
    s->close();
    const auto rows = f.queueRows();
    QCOMPARE(rows.size(), grade ? 1 : 0);
    if (grade) {
        QCOMPARE(rows.at(0).value("kind").toString(), QStringLiteral("vocab"));
        QCOMPARE(rows.at(0).value("ready").toInt(), 1);
    }
    // Closing twice (the page's end after an explicit close) changes nothing.
    s.reset();
    QCOMPARE(f.queueRows().size(), grade ? 1 : 0);
}

void FlashcardSessionTest::streakToasts()
{
    FlashcardFixture f;
    auto s = f.deck(sessionWords(12));
    QStringList toasts;
    connect(
        s.get(), &FlashcardReviewPageState::toastRequested, this, [&toasts](const QString &t, bool) { toasts << t; });
    const QStringList grades { "good", "good", "good", "good", "easy", "again", "good", "good", "good", "good",
        "good" };
    for (const QString &g : grades)
        s->grade(g);
    QCOMPARE(toasts.size(), 2);
    QVERIFY(toasts.at(0).contains(QLatin1Char('5')));
    QVERIFY(toasts.at(1).contains(QLatin1Char('5')));
    QCOMPARE(s->streak(), 5);
}

void FlashcardSessionTest::prefsReadAndUnreadable()
{
    FlashcardFixture f;
    PrefStore &prefs = PrefStore::instance();
    prefs.setString(QStringLiteral("fc_style"), QStringLiteral("listen"));
    prefs.setString(QStringLiteral("fc_autoplay"), QStringLiteral("no")); // another type: absent
    prefs.setStringList(
        QStringLiteral("fc_suspended"), { QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("9") });
    qvtest::awaitTask(loadFlashcardPrefs());
    QCOMPARE(flashcardStyle(), QStringLiteral("listen"));
    QCOMPARE(flashcardAutoplay(), true);
    QCOMPARE(suspendedVocabIds(), (QSet<qint64> { 3, 9 }));
    setFlashcardAutoplay(false);
    suspendVocabLocally(5);
    QCOMPARE(prefs.getBool(QStringLiteral("fc_autoplay")), std::optional<bool>(false));
    QCOMPARE(
        prefs.getStringList(QStringLiteral("fc_suspended")).value_or(QStringList()), (QStringList { "3", "5", "9" }));
    resetFlashcardPrefsForTest();
    prefs.setString(QStringLiteral("fc_style"), QStringLiteral("fancy"));
    prefs.setString(QStringLiteral("fc_suspended"), QStringLiteral("[1,2]"));
    qvtest::awaitTask(loadFlashcardPrefs());
    QCOMPARE(flashcardStyle(), QStringLiteral("classic"));
    QCOMPARE(flashcardAutoplay(), false);
    QVERIFY(suspendedVocabIds().isEmpty());
}

void FlashcardSessionTest::hideRemovesEveryCopy()
{
    FlashcardFixture f;
    AppState::instance().setOnline(true);
    f.server.on("vocab_suspend", Reply::ok());
    f.server.on("vocab_note", Reply::ok(QJsonObject {}));
    VocabWord personal = sessionWord(2, true);
    auto s = f.deck({ sessionWord(1), sessionWord(3), personal, sessionWord(4) });
    s->grade(QStringLiteral("again")); // 1 goes to the end
    s->grade(QStringLiteral("again")); // 3 goes to the end
    s->grade(QStringLiteral("good")); //  personal 2
    s->grade(QStringLiteral("good")); //  4; now the copy of 1 is shown, the copy of 3 next
    QCOMPARE(s->current()->id, qint64(1));
    QCOMPARE(s->current()->personal, false);
    qvtest::awaitTask(s->hideCard());
    QCOMPARE(f.server.last("vocab_suspend").json().value("vocab_id").toInteger(), qint64(1));
    QCOMPARE(f.server.last("vocab_suspend").json().value("suspended").toBool(), true);
    for (const VocabWord &w : s->queue())
        QVERIFY(w.personal || w.id != 1);
    // The card after the hidden copy comes next, not the one after it.
    QCOMPARE(s->current()->id, qint64(3));
    QVERIFY(!s->undoRecord());
    QCOMPARE(PrefStore::instance().getStringList(QStringLiteral("fc_suspended")).value_or(QStringList()),
        QStringList { "1" });
    // A later deck skips the word, but keeps a personal word of the same id.
    VocabWord personalOne = sessionWord(1, true);
    auto later = f.deck({ sessionWord(1), personalOne });
    QCOMPARE(later->queue().size(), 1);
    QVERIFY(later->queue().at(0).personal);
}

void FlashcardSessionTest::lateNoteForOtherCardDropped()
{
    FlashcardFixture f;
    AppState::instance().setOnline(true);
    f.server.on("vocab_submit", Reply::ok());
    // The first card's note answers late; the second card's at once.
    f.server.enqueue("vocab_note", Reply::ok(QJsonObject { { "note", "late" } }).heldBack());
    f.server.on("vocab_note", Reply::ok(QJsonObject { { "note", "second" } }));
    auto s = f.deck(sessionWords(2), true);
    QTRY_COMPARE(f.server.count("vocab_note"), 1);
    QCOMPARE(f.server.last("vocab_note").queryValue("vocab_id"), QStringLiteral("1"));
    s->grade(QStringLiteral("good"));
    QTRY_COMPARE(s->card().note, QStringLiteral("second"));
    QTRY_COMPARE(f.server.count("vocab_note"), 2);
    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(f.server.waitDelivered());
    QCOMPARE(s->card().note, QStringLiteral("second"));
    QCOMPARE(s->current()->id, qint64(2));
}

void FlashcardSessionTest::serverGradeKeptInOutbox_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no connection") << 200 << true << true;
    QTest::newRow("server fault") << 503 << false << true;
    QTest::newRow("refused") << 400 << false << false;
    QTest::newRow("received") << 200 << false << false;
}

void FlashcardSessionTest::serverGradeKeptInOutbox()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(bool, kept);
    FlashcardFixture f;
    f.server.on("vocab_submit",
        drop ? Reply::drop() : (status == 200 ? Reply::ok() : Reply::fail(QStringLiteral("x"), status)));
    auto s = f.deck(sessionWords(2), true);
    s->grade(QStringLiteral("easy"));
    const auto sub = s->pendingSubmission();
    QVERIFY(sub);
    QTRY_VERIFY(sub->done());
    const QList<QJsonObject> items = Outbox::instance().load();
    QCOMPARE(items.size(), kept ? 1 : 0);
    if (kept) {
        QCOMPARE(items.at(0).value("endpoint").toString(), QStringLiteral("vocab_submit"));
        const QJsonObject body = items.at(0).value("body").toObject();
        QCOMPARE(body.value("vocab_id").toInteger(), qint64(1));
        QCOMPARE(body.value("grade").toString(), QStringLiteral("easy"));
        QCOMPARE(body.value("scope").toString(), QStringLiteral("public"));
        QCOMPARE(items.at(0).value("owner").toString(), QStringLiteral("u:7"));
    }
}

void FlashcardSessionTest::undoOfServerGrade_data()
{
    QTest::addColumn<QString>("fate");
    QTest::addColumn<int>("undoPosts");
    QTest::newRow("received: undo sent") << "received" << 1;
    QTest::newRow("still waiting: taken out, nothing sent") << "queued" << 0;
    QTest::newRow("flushed meanwhile: undo sent") << "flushed" << 1;
    QTest::newRow("refused: nothing to undo") << "refused" << 0;
}

void FlashcardSessionTest::undoOfServerGrade()
{
    QFETCH(QString, fate);
    QFETCH(int, undoPosts);
    FlashcardFixture f;
    f.server.on("flashcard_undo", Reply::ok());
    if (fate == QLatin1String("received"))
        f.server.on("vocab_submit", Reply::ok());
    else if (fate == QLatin1String("refused"))
        f.server.on("vocab_submit", Reply::fail(QStringLiteral("no"), 400));
    else
        f.server.enqueue("vocab_submit", Reply::withStatus(502));
    auto s = f.deck(sessionWords(2), true);
    s->grade(QStringLiteral("again"));
    QCOMPARE(s->queue().size(), 3);
    QTRY_VERIFY(s->pendingSubmission()->done());
    if (fate == QLatin1String("flushed")) {
        f.server.on("vocab_submit", Reply::ok());
        QCOMPARE(qvtest::awaitTask(Outbox::instance().flush()), 1);
    }
    qvtest::awaitTask(s->undo());
    QCOMPARE(f.server.count("flashcard_undo"), undoPosts);
    QVERIFY(Outbox::instance().load().isEmpty());
    QCOMPARE(s->index(), 0);
    QCOMPARE(s->queue().size(), 2);
}

void FlashcardSessionTest::gradePanelOfNewWord()
{
    FlashcardFixture f;
    FlashcardDeck d;
    d.cards = sessionWords(1);
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(600, 900);
    page.show();
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_good")));
    QStringList intervals;
    for (const QString g : { "again", "hard", "good", "easy" }) {
        auto *b = page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_") + g);
        QVERIFY(b);
        QVERIFY(!b->isSuggested());
        intervals << b->interval();
    }
    QCOMPARE(intervals,
        (QStringList { textFor("srs_gap_round"), textFor("srs_gap_day1"), textFor("srs_gap_days", { { "n", 3 } }),
            textFor("srs_gap_days", { { "n", 7 } }) }));
}

void FlashcardSessionTest::suspendedDeckOpensOnSummary()
{
    FlashcardFixture f;
    PrefStore::instance().setStringList(QStringLiteral("fc_suspended"), { QStringLiteral("1"), QStringLiteral("2") });
    FlashcardDeck d;
    d.cards = sessionWords(2);
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(600, 900);
    page.show();
    QTRY_VERIFY(page.findChild<QWidget *>(QStringLiteral("fcSummary")));
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("fcScore")));
    auto *known = page.findChild<QLabel *>(QStringLiteral("fcKnown"));
    QVERIFY(known);
    QCOMPARE(known->text(), textFor("words_sum_known", { { "n", 0 } }));
}

void FlashcardSessionTest::typedWrongSuggestsAgain()
{
    FlashcardFixture f;
    FlashcardDeck d;
    d.cards = sessionWords(1);
    d.cardStyle = QStringLiteral("type");
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(600, 900);
    page.show();
    QTRY_VERIFY(page.findChild<QLineEdit *>(QStringLiteral("fcTyped")));
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("fcGradePanel")));
    // Tapping the card does not turn it in this style.
    page.state()->tapCard();
    QVERIFY(!page.state()->card().turned);
    auto *field = page.findChild<QLineEdit *>(QStringLiteral("fcTyped"));
    QTest::keyClicks(field, QStringLiteral("Haus"));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_again")));
    QVERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_again"))->isSuggested());
    auto *verdict = page.findChild<QLabel *>(QStringLiteral("fcVerdict"));
    QVERIFY(verdict);
    QVERIFY(verdict->text().startsWith(QStringLiteral("✗ ")));
    QVERIFY(verdict->text().endsWith(QStringLiteral("das Wort1")));
}

void FlashcardSessionTest::swipeOnTheCard_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("queueLength");
    QTest::addColumn<int>("index");
    QTest::newRow("-100 springs back") << -100 << 2 << 0;
    QTest::newRow("-111 again") << -111 << 3 << 1;
    QTest::newRow("+111 good") << 111 << 2 << 1;
}

void FlashcardSessionTest::swipeOnTheCard()
{
    QFETCH(int, dx);
    QFETCH(int, queueLength);
    QFETCH(int, index);
    FlashcardFixture f;
    FlashcardDeck d;
    d.cards = sessionWords(2);
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(700, 900);
    page.show();
    QTRY_VERIFY(page.cardView());
    FlashcardCardView *card = page.cardView();
    // Pressed on the card's own ground, beside the face.
    const QPoint start(card->width() / 2, 8);
    QTest::mousePress(card, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
        card->mapToGlobal(QPointF(start + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &move);
    QVERIFY(card->drawsOnLayer());
    QCOMPARE(page.state()->card().dragOffset, qreal(dx));
    QTest::mouseRelease(card, Qt::LeftButton, {}, start + QPoint(dx, 0));
    QCOMPARE(page.state()->queue().size(), queueLength);
    QCOMPARE(page.state()->index(), index);
    QCOMPARE(page.state()->card().dragOffset, 0.0);
    QVERIFY(!page.state()->card().turned);
}

void FlashcardSessionTest::pronunciationSuggestsGrade()
{
    FlashcardFixture f;
    FlashcardDeck d;
    d.cards = sessionWords(2);
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(700, 900);
    page.show();
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_good")));
    QWidget *front = page.cardView()->front();
    page.state()->setPronunciationResult(1, false);
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_again"))->isSuggested());
    // The card (and the check's result on it) stays.
    QCOMPARE(page.cardView()->front(), front);
    page.state()->grade(QStringLiteral("good"));
    // The result belongs to the first word only.
    QTRY_VERIFY(page.state()->current() && page.state()->current()->id == 2);
    QVERIFY(!page.state()->suggestedGrade());
}

void FlashcardSessionTest::nothingChangesWhileAnUndoRuns()
{
    FlashcardFixture f;
    AppState::instance().setOnline(true);
    f.server.on("vocab_note", Reply::ok(QJsonObject {}));
    f.server.on("vocab_suspend", Reply::ok());
    f.server.on("flashcard_undo", Reply::ok());
    f.server.enqueue("vocab_submit", Reply::ok().heldBack());
    f.server.on("vocab_submit", Reply::ok());
    auto s = f.deck(sessionWords(3), true);
    s->grade(QStringLiteral("good"));
    QTRY_COMPARE(f.server.count("vocab_submit"), 1);
    // The undo waits for the grade's post to end.
    auto undoing = s->undo();
    QVERIFY(s->undoBusy());
    s->grade(QStringLiteral("again"));
    auto hiding = s->hideCard();
    QVERIFY(hiding.isReady());
    QCOMPARE(s->index(), 1);
    QCOMPARE(s->queue().size(), 3);
    QCOMPARE(s->gradedLog().size(), 1);
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(undoing.isReady());
    QCOMPARE(s->index(), 0);
    QVERIFY(s->gradedLog().isEmpty());
    QCOMPARE(f.server.count("vocab_submit"), 1);
    QCOMPARE(f.server.count("flashcard_undo"), 1);
    QCOMPARE(f.server.count("vocab_suspend"), 0);
    QVERIFY(suspendedVocabIds().isEmpty());
}

void FlashcardSessionTest::gradeControlsWaitForAnUndo()
{
    FlashcardFixture f;
    f.server.on("flashcard_undo", Reply::ok());
    f.server.enqueue("vocab_submit", Reply::ok().heldBack());
    FlashcardDeck d;
    d.cards = sessionWords(3);
    d.serverGraded = true;
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(700, 900);
    page.show();
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_good")));
    page.state()->grade(QStringLiteral("good"));
    QTRY_COMPARE(f.server.count("vocab_submit"), 1);
    auto undoing = page.state()->undo();
    QTRY_VERIFY(qvtest::shown(&page, QStringLiteral("fcGradeHolder")));
    QVERIFY(!qvtest::shown(&page, QStringLiteral("fcGradeHolder"))->isEnabled());
    QCOMPARE(f.server.releaseHeld(), 1);
    QTRY_VERIFY(undoing.isReady());
    QTRY_VERIFY(qvtest::shown(&page, QStringLiteral("fcGradeHolder"))
        && qvtest::shown(&page, QStringLiteral("fcGradeHolder"))->isEnabled());
    QCOMPARE(page.state()->index(), 0);
}

void FlashcardSessionTest::retryMissedTakesTheMissedWords()
{
    FlashcardFixture f;
    auto s = f.deck(sessionWords(4));
    for (const QString g : { "again", "hard", "good", "good", "good" })
        s->grade(g);
    QVERIFY(s->isDone());
    s->retryMissed();
    QCOMPARE(s->queue().size(), 2);
    QCOMPARE(s->queue().at(0).id, qint64(1));
    QCOMPARE(s->queue().at(1).id, qint64(2));
    QCOMPARE(s->index(), 0);
    QVERIFY(s->gradedLog().isEmpty());
    QVERIFY(!s->undoRecord());
    QCOMPARE(s->streak(), 0);
    QVERIFY(!s->isDone());
    // The second round's grades go to the same queue row.
    s->grade(QStringLiteral("good"));
    const QJsonArray answers = QJsonDocument::fromJson(f.queueRows().value(0).value("answers").toByteArray()).array();
    QCOMPARE(answers.size(), 6);
}

void FlashcardSessionTest::undoFromTheSummaryReturnsToTheLastCard()
{
    FlashcardFixture f;
    auto s = f.deck(sessionWords(2));
    s->grade(QStringLiteral("good"));
    s->grade(QStringLiteral("easy"));
    QVERIFY(s->isDone());
    qvtest::awaitTask(s->undo());
    QVERIFY(!s->isDone());
    QCOMPARE(s->current()->id, qint64(2));
    QCOMPARE(s->gradedLog().size(), 1);
    QVERIFY(f.progress(2).isEmpty());
    QCOMPARE(f.progress(1).size(), 1);
}

void FlashcardSessionTest::noteAndHideOutcomes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::newRow("note saved") << "note" << 200;
    QTest::newRow("note refused") << "note" << 400;
    QTest::newRow("hide refused") << "hide" << 400;
    QTest::newRow("hide without a connection") << "hide" << 0;
}

void FlashcardSessionTest::noteAndHideOutcomes()
{
    QFETCH(QString, action);
    QFETCH(int, status);
    FlashcardFixture f;
    AppState::instance().setOnline(true);
    f.server.on("vocab_note", Reply::ok(QJsonObject {}));
    const Reply reply = status == 200 ? Reply::ok()
        : status == 0                 ? Reply::drop()
                                      : Reply::fail(QStringLiteral("Nicht erlaubt"), status);
    auto s = f.deck(sessionWords(2), true);
    QTRY_COMPARE(f.server.count("vocab_note"), 1);
    QList<QPair<QString, bool>> toasts;
    connect(s.get(), &FlashcardReviewPageState::toastRequested, this,
        [&toasts](const QString &t, bool error) { toasts << qMakePair(t, error); });
    if (action == QLatin1String("note")) {
        f.server.on("vocab_note", reply);
        s->toggleNoteEditor();
        s->setNoteText(QStringLiteral("bellt"));
        qvtest::awaitTask(s->saveNote());
        const QJsonObject body = f.server.last("vocab_note").json();
        QCOMPARE(body.value("vocab_id").toInteger(), qint64(1));
        QCOMPARE(body.value("note").toString(), QStringLiteral("bellt"));
        QCOMPARE(s->card().noteOpen, status != 200);
        QCOMPARE(toasts.size(), status == 200 ? 0 : 1);
        if (status != 200)
            QVERIFY(toasts.at(0).second);
        return;
    }
    f.server.on("vocab_suspend", reply);
    s->grade(QStringLiteral("again"));
    qvtest::awaitTask(s->hideCard());
    QCOMPARE(toasts.size(), 1);
    QVERIFY(toasts.at(0).second);
    QCOMPARE(s->queue().size(), 3);
    QCOMPARE(s->current()->id, qint64(2));
    QVERIFY(s->undoRecord());
    QVERIFY(suspendedVocabIds().isEmpty());
    QVERIFY(!PrefStore::instance().getStringList(QStringLiteral("fc_suspended")));
}

void FlashcardSessionTest::closingOnlineSendsTheQueuedAnswers()
{
    FlashcardFixture f;
    AppState::instance().setOnline(true);
    f.server.setDefault(Reply::ok());
    f.server.on("vocab_note", Reply::ok(QJsonObject {}));
    auto s = f.deck(sessionWords(2));
    s->grade(QStringLiteral("good"));
    const QString clientId = s->queueClientId().value_or(QString());
    QVERIFY(!clientId.isEmpty());
    s->close();
    QTRY_COMPARE(f.server.count("offline_sync"), 1);
    const QJsonArray batches = f.server.last("offline_sync").json().value("batches").toArray();
    QCOMPARE(batches.size(), 1);
    QCOMPARE(batches.at(0).toObject().value("client_id").toString(), clientId);
    QVERIFY(QJsonDocument(batches.at(0).toObject()).toJson(QJsonDocument::Compact).contains("\"vocab_id\":1"));
}

void FlashcardSessionTest::typedStylesSwipeOnlyAfterTheCheck_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("type") << "type";
    QTest::newRow("listen") << "listen";
}

void FlashcardSessionTest::typedStylesSwipeOnlyAfterTheCheck()
{
    QFETCH(QString, style);
    FlashcardFixture f;
    FlashcardDeck d;
    d.cards = sessionWords(2);
    d.cardStyle = style;
    auto s = std::make_unique<FlashcardReviewPageState>(d);
    s->setSpeaker([&f](const QString &t) { f.spoken << t; });
    qvtest::awaitTask(s->open());
    QVERIFY(!s->mayGrade());
    s->setDragOffset(-130, true);
    s->endDrag();
    QCOMPARE(s->index(), 0);
    QCOMPARE(s->card().dragOffset, 0.0);
    s->setTyped(QStringLiteral("das wort1"));
    s->checkTyped();
    QCOMPARE(s->card().checkResult, std::optional<bool>(true));
    QVERIFY(s->card().turned);
    s->setDragOffset(130, true);
    s->endDrag();
    QCOMPARE(s->index(), 1);
    QCOMPARE(s->gradedLog().value(0).second, QStringLiteral("good"));
}

void FlashcardSessionTest::guestGetsNextOnly()
{
    FlashcardFixture f(false);
    FlashcardDeck d;
    d.cards = sessionWords(3);
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(700, 900);
    page.show();
    QTRY_VERIFY(page.findChild<AppButton *>(QStringLiteral("fcNext")));
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("fcGradePanel")));
    QTest::mouseClick(page.findChild<AppButton *>(QStringLiteral("fcNext")), Qt::LeftButton);
    QTRY_COMPARE(page.state()->index(), 1);
    // An "again" swipe only moves on as well.
    page.state()->setDragOffset(-130, true);
    page.state()->endDrag();
    QCOMPARE(page.state()->index(), 2);
    QCOMPARE(page.state()->queue().size(), 3);
    QVERIFY(page.state()->gradedLog().isEmpty());
    QVERIFY(f.progress(1).isEmpty());
    QCOMPARE(f.server.requests().size(), 0);
}

void FlashcardSessionTest::personalWordControls_data()
{
    QTest::addColumn<bool>("personal");
    QTest::newRow("public word") << false;
    QTest::newRow("personal word") << true;
}

void FlashcardSessionTest::personalWordControls()
{
    QFETCH(bool, personal);
    FlashcardFixture f;
    FlashcardDeck d;
    d.cards = { sessionWord(1, personal) };
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(700, 900);
    page.show();
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_good")));
    QCOMPARE(page.findChild<QWidget *>(QStringLiteral("fcNote")) != nullptr, !personal);
    QCOMPARE(page.findChild<QWidget *>(QStringLiteral("fcHide")) != nullptr, !personal);
    QCOMPARE(page.findChild<ReportQuestionButton *>() != nullptr, !personal);
}

void FlashcardSessionTest::moreExamplesButton_data()
{
    QTest::addColumn<int>("examples");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("one example: no button") << 1 << QStringList {};
    QTest::newRow("three cycle back to the first")
        << 3
        << QStringList { "See more examples (1 of 3)", "See more examples (2 of 3)", "See more examples (3 of 3)",
               "See more examples (1 of 3)" };
}

void FlashcardSessionTest::moreExamplesButton()
{
    QFETCH(int, examples);
    QFETCH(QStringList, labels);
    FlashcardFixture f;
    VocabWord w = sessionWord(1);
    w.exDe = QStringLiteral("Das Wort ist kurz.");
    for (int i = 1; i < examples; ++i)
        w.examples << QStringList { QStringLiteral("Satz %1.").arg(i), QString(),
            QStringLiteral("Sentence %1.").arg(i) };
    FlashcardDeck d;
    d.cards = { w };
    FlashcardReviewPage page(d);
    page.state()->setSpeaker({});
    page.resize(700, 900);
    page.show();
    QTRY_VERIFY(page.findChild<FlashcardGradeButton *>(QStringLiteral("fcGrade_good")));
    page.state()->tapCard();
    QStringList seen;
    for (int i = 0; i < labels.size(); ++i) {
        QTRY_VERIFY(page.findChild<AppButton *>(QStringLiteral("fcMoreExamples")));
        auto *more = page.findChild<AppButton *>(QStringLiteral("fcMoreExamples"));
        seen << more->shownText();
        QTest::mouseClick(more, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(seen, labels);
    if (labels.isEmpty())
        QVERIFY(!page.findChild<AppButton *>(QStringLiteral("fcMoreExamples")));
}

QV_TEST(FlashcardSessionTest)
#include "flashcard_session_test.moc"
