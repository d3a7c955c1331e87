// A guest learning German, offline, with the starter pack, on a real X display: the grammar
// topics as the feature menu opens them, an A1 topic's card opened, its own page, its practice
// sheet with a count chosen, the practice from the local bank answered by clicks, and the result.
// Run by CTest on a virtual display (grammar_walk); skipped elsewhere.
#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "db/pack_import.h"
#include "lessons/grammar/grammar_catalogue.h"
#include "lessons/grammar/grammar_page.h"
#include "lessons/grammar/grammar_page_state.h"
#include "lessons/grammar/grammar_practice.h"
#include "lessons/grammar/grammar_topic_page.h"
#include "quiz/practice_quiz_source.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_page_bars.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_result_page.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

// One slot carries the whole journey, each step starting from the screen the step before left
// open. The helpers work on that same window and on the quiz page reached in it.
class GrammarWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestPractisesAnA1TopicOffline();

private:
    void answerAll(QuizPage *quiz);
    void snap(const QString &step);
    // Borrowed, not owned: it points at the slot's local window, so snap() can be used only while
    // that slot runs.
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

// Numbers the pictures in the order they are taken. The counter is raised before use and padded to
// two digits, so the first is grammar_walk_01_list and names sort in step order.
void GrammarWalkTest::snap(const QString &step)
{
    // Handles events still queued, such as layout and repaint requests, before the window is
    // captured.
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(m_window,
        QStringLiteral("grammar_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

// Answers the questions one by one and returns after the last. A right answer is not required: the
// loop needs a judgement on each question, and then the move to the next.
void GrammarWalkTest::answerAll(QuizPage *quiz)
{
    QTRY_VERIFY(quiz->state()->loaded());
    // Read once, after loading: before that the list could still be empty, and the loop runs on
    // this fixed count.
    const qsizetype total = quiz->state()->questions().size();
    QVERIFY(total > 0);
    for (qsizetype i = 0; i < total; ++i) {
        QuizPageState *state = quiz->state();
        QTRY_VERIFY(state->current());
        if (state->shownAsChoice()) {
            // A negative index is raised to 0, so a question without a known answer still gets its
            // first option clicked.
            const int stored = std::max(0, state->current()->correctIndex);
            OptionTile *option = nullptr;
            // Looks again until the tile is there. The tile is found by its text, so its place on
            // the page does not matter; if two visible tiles share the text, the last one found is
            // used.
            QTRY_VERIFY([&] {
                for (OptionTile *t : quiz->findChildren<OptionTile *>())
                    if (t->isVisible() && t->text() == state->shownOptions().value(stored))
                        option = t;
                return option != nullptr;
            }());
            // QTest sends the click straight to the widget it is given, so it goes to the TapCard
            // inside the tile, in that card's own coordinates.
            QTest::mouseClick(
                option->findChild<TapCard *>(), Qt::LeftButton, {}, option->findChild<TapCard *>()->rect().center());
        } else if (auto *field = qvtest::shown<QLineEdit>(quiz)) {
            // Accepted answers are separated by a bar and the first is typed: "gehe|geh" types
            // "gehe". Without an accepted answer nothing is typed.
            QTest::keyClicks(
                field, state->current()->acceptAnswer.value_or(QString()).split(QLatin1Char('|')).value(0));
            QTest::keyClick(field, Qt::Key_Return);
            // If Return has neither given a judgement nor started one, the bottom button submits
            // instead. Testing busy() as well avoids a second press while the first is being
            // judged.
            if (!state->check() && !state->busy())
                qvtest::tap(quiz->bottomBar()->button());
        } else if (state->current()->qType == QLatin1String("order")) {
            // Taps the chips in the order of the words in the German prompt, split at any run of
            // white space.
            for (const QString &word :
                state->current()->promptDe.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                WordChip *chip = nullptr;
                // Skipping selected chips lets a repeated word find its next chip: in "die Frau
                // und die Katze" the second "die" takes the chip still free. A word without a chip
                // is passed over.
                for (WordChip *c : quiz->findChildren<WordChip *>())
                    if (!chip && c->isVisible() && !c->selected() && c->label() == word)
                        chip = c;
                if (chip)
                    QTest::mouseClick(chip->findChild<TapCard *>(), Qt::LeftButton, {},
                        chip->findChild<TapCard *>()->rect().center());
                // Lets the tap take effect before the next search reads which chips are selected.
                QCoreApplication::processEvents();
            }
            QTest::keyClick(quiz, Qt::Key_Return);
        } else if (quiz->bottomBar()->button()) {
            qvtest::tap(quiz->bottomBar()->button());
        }
        // Whatever could not be answered is given up with the bottom button; an answer taken is
        // being judged (busy) or judged already, and is waited for below.
        if (!state->check() && !state->busy() && quiz->bottomBar()->button())
            qvtest::tap(quiz->bottomBar()->button());
        QTRY_VERIFY(state->check());
        // The judgement can be there while this wait is still on, so both must be over before
        // Return is pressed to go on.
        QTRY_VERIFY(!state->waitingForSrs());
        if (i == 0)
            snap(QStringLiteral("first_answer"));
        QTest::keyClick(quiz, Qt::Key_Return);
        // Without this wait the next round could take the old judgement for its own and skip its
        // answer. After the last question there is no next one to wait for: with five, the wait
        // runs after the first four.
        if (i + 1 < total)
            QTRY_VERIFY(!state->check());
    }
}

void GrammarWalkTest::guestPractisesAnA1TopicOffline()
{
    // Comes before the shared instances are touched, so a skipped run leaves them as they were.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest grammar_walk)");
    // Stands before the resets and the open below, and as a local declared before the window it is
    // destroyed after it.
    qvtest::TempSupportDir dir;
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    // Blocks until the coroutine has finished; the import below asks this database for its file
    // path.
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    // Holds an error text on failure and nothing on success, hence the negated check, which prints
    // the text.
    const auto imported
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!imported, qPrintable(imported.value_or(QString())));
    // The catalogue the app ships.
    setGrammarCatalogueFile(QString());
    resetGrammarCatalogue();

    // A guest, offline, in the English interface, with the app's light theme.
    AppState::resetInstance();
    OfflineSync::resetInstance();
    // No token makes this a guest; isSignedIn() is checked below before a page is built.
    ApiClient::instance().setToken(std::nullopt);
    AppState::instance().setOnline(false);
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    QVERIFY(!AppState::instance().isSignedIn());

    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    QWidget window;
    m_window = &window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    navigator->setHome(new QWidget);
    // Registers the navigator outside this slot; it has to be cleared again before the local
    // window takes the navigator down with it.
    setNavigatorKey(navigator);
    window.resize(1100, 860);
    window.show();
    // The steps below depend on widgets being visible and on real clicks, so the window must be on
    // the display first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The grammar topics, as the feature menu pushes them.
    auto *grammar = new GrammarPage;
    navigator->push(grammar);
    QTRY_VERIFY(!grammar->cards().isEmpty());
    QTRY_VERIFY(!grammar->cards().isEmpty() && grammar->cards().first()->isVisible());
    snap(QStringLiteral("list"));

    // The A1 filter, then the first A1 topic whose practice runs here.
    QTest::mouseClick(qvtest::shown(grammar, QStringLiteral("grammarLevel_A1")), Qt::LeftButton);
    GrammarTopicCard *card = nullptr;
    // Repeats until a visible card qualifies, and the test on card keeps the first one. The level
    // is not part of the search; the comparison below then proves that the filter left an A1 topic
    // in front.
    QTRY_VERIFY([&] {
        for (GrammarTopicCard *c : grammar->cards())
            if (!card && c->isVisible() && lookupGrammarCategory(c->topic(), nullptr).available)
                card = c;
        return card != nullptr;
    }());
    const QJsonObject topic = card->topic();
    QCOMPARE(topic.value("level").toString(), QStringLiteral("A1"));
    // Clicks at half the header's width, 10 pixels below its top: a header 800 wide is hit at
    // (400, 10).
    QTest::mouseClick(card->header(), Qt::LeftButton, {}, QPoint(card->header()->width() / 2, 10));
    QTRY_VERIFY(card->body() && card->body()->isVisible());
    snap(QStringLiteral("card_open"));

    // Its own page.
    QTest::mouseClick(card->openButton(), Qt::LeftButton);
    GrammarTopicPage *page = nullptr;
    QTRY_VERIFY((page = qvtest::shown<GrammarTopicPage>(&window)));
    QCOMPARE(page->appBar()->title(), grammarLocalized(topic.value("title"), QStringLiteral("en")));
    AppButton *practice = page->topicBody()->practiceButton();
    QVERIFY(practice && practice->isEnabled());
    QTRY_VERIFY(practice->isVisible());
    snap(QStringLiteral("topic_page"));

    // The sheet: five questions at A1.
    QTest::mouseClick(practice, Qt::LeftButton);
    GrammarPracticeSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = qvtest::shown<GrammarPracticeSheet>(&window)));
    QVERIFY(sheet->offeredLevels().contains(QStringLiteral("A1")));
    QTest::mouseClick(qvtest::shown(sheet, QStringLiteral("grammarLevel_A1")), Qt::LeftButton);
    // level() is optional, so the expected value is wrapped the same way for the comparison to
    // have one type on both sides.
    QTRY_COMPARE(sheet->level(), std::optional<QString>(QStringLiteral("A1")));
    QTest::mouseClick(qvtest::shown(sheet, QStringLiteral("grammarCount_5")), Qt::LeftButton);
    QTRY_COMPARE(sheet->count(), 5);
    // Five is a request, not a promise: there must be at least one question, or answerAll() would
    // stop at its own count check.
    QVERIFY(sheet->available() > 0);
    snap(QStringLiteral("sheet"));
    QTest::mouseClick(qvtest::shown<AppButton>(sheet, QStringLiteral("grammarSheetStart")), Qt::LeftButton);

    // The practice from the local bank, through the real quiz page.
    QuizPage *quiz = nullptr;
    QTRY_VERIFY((quiz = qvtest::shown<QuizPage>(&window)));
    // The cast gives null for a quiz fed by another kind of source, so the check proves which one
    // is behind the page.
    auto *source = qobject_cast<PracticeQuizSource *>(quiz->source());
    QVERIFY(source);
    QCOMPARE(source->level(), std::optional<QString>(QStringLiteral("A1")));
    // The chosen count is an upper limit. A bank with three matching questions passes with three;
    // an empty list is caught in answerAll().
    QVERIFY(source->questionList().size() <= 5);
    // A topic may have no subcategory; then the level alone is checked on its questions.
    const std::optional<QString> sub = grammarSubcategory(topic);
    for (const Question &q : source->questionList()) {
        QCOMPARE(q.level, QStringLiteral("A1"));
        if (sub)
            QCOMPARE(q.subcategory, sub);
    }
    answerAll(quiz);
    QuizResultPage *result = nullptr;
    QTRY_VERIFY((result = qvtest::shown<QuizResultPage>(&window)));
    snap(QStringLiteral("result"));
    QWidget *done = qvtest::shown(result, QStringLiteral("resultDone"));
    QVERIFY(done);
    qvtest::tap(done);
    // Back on the topic's page, then on the list.
    QTRY_COMPARE(navigator->top(), page);
    QTest::mouseClick(qvtest::shown(page, QStringLiteral("grammarBackLink")), Qt::LeftButton);
    QTRY_COMPARE(navigator->top(), grammar);
    snap(QStringLiteral("back_on_list"));
    // These settings live longer than the slot. The navigator is still alive here and is destroyed
    // with the window on return, so the stored pointer is cleared first.
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    AppState::resetInstance();
    OfflineSync::resetInstance();
    resetGrammarCatalogue();
}

QV_TEST(GrammarWalkTest)
#include "grammar_walk_test.moc"
