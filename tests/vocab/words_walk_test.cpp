// The flashcards tab on a real X display, driven by clicks and keys. A signed-in learner against
// the fake server, on the German starter pack, opens the tab, reviews today's due and new words,
// adds a word of their own that shows once the sync has brought it back, and starts the
// vocabulary hub's new words. Then a new guest without a connection opens the tab in local mode,
// goes through new words from the vocabulary hub (a guest's cards are not stored) and sees the tab
// count again. Run by CTest on a virtual display (words_walk); skipped elsewhere.
#include "state/outbox.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "db/pack_import.h"
#include "db/sync_fixture.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "core/flashcard_prefs.h"
#include "quiz/flashcards/flashcard_review_page.h"
#include "ui/learning/course_home/today_flashcards_card.h"
#include "shell/app_theme.h"
#include "shell/main_bottom_nav.h"
#include "shell/main_shell.h"
#include "support/quiet_sync_wait.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/feature_views.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "vocab/personal_words_page.h"
#include "vocab/vocab_hub_page.h"
#include "vocab/words_hub_page.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Reply = qvtest::FakeApiServer::Reply;

bool wordsWalkImportStarter()
{
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    const auto failed
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    if (failed)
        qWarning("%s", qPrintable(*failed));
    return !failed;
}

// A click where a user would click a card or tile: on its pressable surface.
void wordsWalkClick(QWidget *w)
{
    QWidget *target = qobject_cast<PressScale *>(w) ? w : w->findChild<PressScale *>();
    if (!target)
        target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, QRect(QPoint(), target->size()).center());
}

// Turns the shown card and grades it "good" with its button; false (with the step that did not
// happen) when the card could not be graded.
bool wordsWalkGradeGood(FlashcardReviewPage *page)
{
    const int before = page->state()->index();
    if (!QTest::qWaitFor([&] { return page->cardView() && page->state()->current(); }, 5000)) {
        qWarning("no card shown");
        return false;
    }
    FlashcardCardView *card = page->cardView();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 8));
    if (!QTest::qWaitFor([&] { return page->state()->card().turned && !page->cardView()->isAnimating(); }, 5000)) {
        qWarning("the card did not turn");
        return false;
    }
    // A signed-in learner grades with the four buttons; a guest moves on with "Next" (graded good).
    QWidget *good = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                good = qvtest::shown<FlashcardGradeButton>(page, QStringLiteral("fcGrade_good"));
                if (!good)
                    good = qvtest::shown<AppButton>(page, QStringLiteral("fcNext"));
                return good != nullptr;
            },
            5000)) {
        qWarning("no grade button");
        return false;
    }
    QTest::mouseClick(good, Qt::LeftButton, {}, good->rect().center());
    if (!QTest::qWaitFor([&] { return page->state()->index() > before || page->state()->isDone(); }, 5000)) {
        qWarning("the grade did not move on (index %d)", page->state()->index());
        return false;
    }
    return true;
}

void wordsWalkBack(QWidget *page)
{
    QWidget *back = qvtest::shown<QWidget>(page, QStringLiteral("appBarBack"));
    if (back)
        qvtest::tap(back);
}

} // namespace

class WordsWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signedInLearnerReviewsAndAddsAWord();
    void newGuestReviewsNewWordsOffline();

private:
    QWidget *makeWindow(QWidget &window, MainShell *&shell);
    void snap(const QString &step);
    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void WordsWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(m_window,
        QStringLiteral("words_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

QWidget *WordsWalkTest::makeWindow(QWidget &window, MainShell *&shell)
{
    const AppTheme theme = buildAppTheme();
    QGuiApplication::setPalette(theme.palette);
    m_window = &window;
    window.setPalette(theme.palette);
    window.setAutoFillBackground(true);
    window.setStyleSheet(theme.styleSheet);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(&window);
    layout->addWidget(navigator);
    setNavigatorKey(navigator);
    shell = new MainShell;
    navigator->setHome(shell);
    window.resize(1100, 880);
    window.show();
    return navigator;
}

void WordsWalkTest::signedInLearnerReviewsAndAddsAWord()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest words_walk)");
    synctest::ServerDb api;
    QVERIFY(api.started);
    qvtest::FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime));
    QVERIFY(wordsWalkImportStarter());
    api.server.setDefault(Reply::ok());
    // The server takes every batch of answers it is sent.
    api.server.on(QStringLiteral("offline_sync"), [](const qvtest::FakeApiServer::Request &request) {
        QJsonArray results;
        for (const QJsonValue &batch : request.json().value(QStringLiteral("batches")).toArray())
            results.append(QJsonObject { { "client_id", batch.toObject().value(QStringLiteral("client_id")) } });
        return Reply::ok(QJsonObject { { "results", results } });
    });
    api.server.on(QStringLiteral("vocab_note"), Reply::ok(QJsonObject {}));
    // Five words of the pack were learned before and are due today.
    const QList<VocabWord> learned
        = ContentRepository::instance().vocabCards(QStringLiteral("A1"), QStringLiteral("new"), 5);
    QCOMPARE(learned.size(), 5);
    for (const VocabWord &w : learned)
        LocalDb::instance().execute(QStringLiteral("INSERT INTO vocab_progress (vocab_id, strength, due_at, "
                                                   "interval_days, first_seen_on) VALUES (?, 2, '2026-12-16', 3, "
                                                   "'2026-12-01')"),
            { w.id });
    // The server's state: the progress it was sent (as this device has it), and the own words:
    // none until the add, then the added word.
    qvtest::FakeApiServer &server = api.server;
    api.server.on(QStringLiteral("offline_state"), [&server](const qvtest::FakeApiServer::Request &) {
        QJsonArray progress;
        for (const QVariantMap &row : LocalDb::instance().select(QStringLiteral(
                 "SELECT vocab_id, strength, due_at, interval_days, ease, reps, first_seen_on FROM vocab_progress")))
            progress.append(QJsonArray { row.value("vocab_id").toLongLong(), row.value("strength").toLongLong(),
                row.value("due_at").toString(), row.value("interval_days").toLongLong(), row.value("ease").toDouble(),
                row.value("reps").toLongLong(), QJsonValue::fromVariant(row.value("first_seen_on")) });
        QJsonArray items;
        if (server.count(QStringLiteral("vocab_custom_add")) > 0)
            items.append(QJsonObject { { "id", 77 }, { "word_de", "Fernweh" }, { "article", "das" },
                { "translation_fa", "دلتنگی برای سفر" }, { "reviewed", false } });
        return Reply::ok(QJsonObject { { "vocab_progress", progress }, { "personal_vocab", items } });
    });

    AppState::resetInstance();
    OfflineSync::resetInstance();
    Outbox::resetInstance();
    resetFlashcardPrefsForTest();
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    ApiClient::instance().setToken(QStringLiteral("tok"));
    AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    AppState::instance().setOnline(true);

    QWidget window;
    MainShell *shell = nullptr;
    makeWindow(window, shell);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The flashcards tab: five due, ten new words a day.
    QTest::mouseClick(shell->bottomNav()->item(3), Qt::LeftButton);
    WordsHubPage *hub = nullptr;
    QTRY_VERIFY((hub = qobject_cast<WordsHubPage *>(shell->currentPage())));
    QTRY_VERIFY(hub->todayCard() && hub->todayCard()->isVisible());
    QVERIFY(!hub->counts().serverMode);
    QCOMPARE(hub->counts().due, 5);
    QCOMPARE(hub->counts().newPerDay, 10);
    QVERIFY(hub->todayCard()->isReviewMode());
    QCOMPARE(hub->tiles().size(), 4);
    snap(QStringLiteral("tab"));

    // Today's review: the due words first, then the day's new words.
    qvtest::tap(hub->todayCard()->button());
    FlashcardReviewPage *review = nullptr;
    QTRY_VERIFY((review = qvtest::shown<FlashcardReviewPage>(&window)));
    const QList<VocabWord> cards = review->state()->deck().cards;
    QCOMPARE(cards.size(), 15);
    for (int i = 0; i < 5; ++i)
        QVERIFY(cards.at(i).strength == 2);
    QCOMPARE(cards.at(5).strength, 0);
    snap(QStringLiteral("today_review"));
    QVERIFY(wordsWalkGradeGood(review));
    QVERIFY(wordsWalkGradeGood(review));
    snap(QStringLiteral("today_review_graded"));
    wordsWalkBack(review);
    QTRY_VERIFY(hub->isVisible());
    // Two due words were graded and are due later now.
    QTRY_COMPARE(hub->counts().due, 3);

    // The vocabulary hub from its tile, the own words from its personal scope.
    WordsHubTile *vocabTile = hub->content()->findChild<WordsHubTile *>(QStringLiteral("wordsHubTileVocab"));
    QVERIFY(vocabTile);
    wordsWalkClick(vocabTile);
    VocabHubPage *vocab = nullptr;
    QTRY_VERIFY((vocab = qvtest::shown<VocabHubPage>(&window)));
    QTRY_VERIFY(vocab->modeCard(QStringLiteral("new")));
    QCOMPARE(vocab->view(), VocabHubView::local);
    snap(QStringLiteral("vocab_hub"));
    auto *scope = vocab->content()->findChild<PillTabBar *>(QStringLiteral("vocabScopeToggle"));
    QVERIFY(scope);
    QTest::mouseClick(scope, Qt::LeftButton, {}, scope->pillRects().at(1).center().toPoint());
    QWidget *manage = nullptr;
    QTRY_VERIFY((manage = qvtest::shown<AppButton>(vocab, QStringLiteral("vocabHubManage"))));
    qvtest::tap(manage);
    PersonalWordsPage *personal = nullptr;
    QTRY_VERIFY((personal = qvtest::shown<PersonalWordsPage>(&window)));
    QVERIFY(personal->words().isEmpty());
    qvtest::tap(personal->content()->findChild<AppButton *>(QStringLiteral("fcArticle_das")));
    QTRY_COMPARE(personal->state()->article, QStringLiteral("das"));
    QLineEdit *word = nullptr;
    QTRY_VERIFY((word = personal->field(QStringLiteral("fcWordDe"))));
    word->setFocus();
    QTest::keyClicks(word, QStringLiteral("Fernweh"));
    QLineEdit *meaning = personal->field(QStringLiteral("fcWordFa"));
    meaning->setFocus();
    // Persian comes from the input method, not as key codes.
    meaning->insert(QStringLiteral("دلتنگی برای سفر"));
    snap(QStringLiteral("personal_typed"));
    qvtest::tap(personal->addButton());
    QTRY_COMPARE(api.server.count(QStringLiteral("vocab_custom_add")), 1);
    QCOMPARE(api.server.last(QStringLiteral("vocab_custom_add")).json().value("word_de").toString(),
        QStringLiteral("Fernweh"));
    QTRY_COMPARE(personal->words().size(), 1);
    QCOMPARE(personal->words().first().displayWord(), QStringLiteral("das Fernweh"));
    QTRY_VERIFY(!personal->state()->busy());
    snap(QStringLiteral("personal_added"));
    wordsWalkBack(personal);
    QTRY_VERIFY(vocab->isVisible());
    QTRY_COMPARE(vocab->shownCount(QStringLiteral("new")), std::optional<qint64>(1));

    // The course's new words of the level.
    QTRY_VERIFY((scope = vocab->content()->findChild<PillTabBar *>(QStringLiteral("vocabScopeToggle"))));
    QTest::mouseClick(scope, Qt::LeftButton, {}, scope->pillRects().at(0).center().toPoint());
    QTRY_COMPARE(vocab->shownScope(), std::optional<VocabScope>(VocabScope::publicList));
    QTRY_VERIFY(vocab->shownCount(QStringLiteral("new")).value_or(0) > 1);
    wordsWalkClick(vocab->modeCard(QStringLiteral("new")));
    QTRY_VERIFY((review = qvtest::shown<FlashcardReviewPage>(&window)));
    QCOMPARE(review->state()->deck().cards.size(), 20);
    QVERIFY(!review->state()->deck().serverGraded);
    snap(QStringLiteral("vocab_new_words"));
    QVERIFY(wordsWalkGradeGood(review));
    wordsWalkBack(review);
    QTRY_VERIFY(vocab->isVisible());

    // Back on the tab: the new word graded is one of today's ten.
    wordsWalkBack(vocab);
    QTRY_VERIFY(hub->isVisible());
    QTRY_COMPARE(hub->counts().newToday, 1);
    QCOMPARE(hub->todayCard()->goalFraction(), std::optional<qreal>(0.1));
    QCOMPARE(hub->counts().due, 3);
    snap(QStringLiteral("tab_after"));

    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    resetFlashcardPrefsForTest();
    qvtest::waitForQuietSync();
    Outbox::resetInstance();
    OfflineSync::resetInstance();
    AppState::resetInstance();
}

void WordsWalkTest::newGuestReviewsNewWordsOffline()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest words_walk)");
    qvtest::TempSupportDir dir;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime));
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    QVERIFY(wordsWalkImportStarter());

    // A new guest, offline (the server's address refuses every connection), in English.
    AppState::resetInstance();
    OfflineSync::resetInstance();
    resetFlashcardPrefsForTest();
    ApiClient &apiClient = ApiClient::instance();
    apiClient.setToken(std::nullopt);
    apiClient.setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    AppState::instance().setOnline(false);
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();

    QWidget window;
    MainShell *shell = nullptr;
    makeWindow(window, shell);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(shell->bottomNav()->item(3), Qt::LeftButton);
    WordsHubPage *hub = nullptr;
    QTRY_VERIFY((hub = qobject_cast<WordsHubPage *>(shell->currentPage())));
    QTRY_VERIFY(hub->todayCard() && hub->todayCard()->isVisible());
    QVERIFY(!hub->counts().serverMode);
    QCOMPARE(hub->counts().due, 0);
    QCOMPARE(hub->counts().newToday, 0);
    QCOMPARE(hub->counts().newPerDay, 10);
    QVERIFY(!hub->todayCard()->isReviewMode());
    snap(QStringLiteral("guest_tab"));

    // Nothing due: the card leads to the vocabulary hub, in its local view without the kind toggle.
    qvtest::tap(hub->todayCard()->button());
    VocabHubPage *vocab = nullptr;
    QTRY_VERIFY((vocab = qvtest::shown<VocabHubPage>(&window)));
    QTRY_VERIFY(vocab->modeCard(QStringLiteral("new")));
    QCOMPARE(vocab->view(), VocabHubView::local);
    QVERIFY(!vocab->showsKindToggle());
    QVERIFY(!vocab->offersMode(QStringLiteral("hard")));
    const qint64 freshBefore = vocab->shownCount(QStringLiteral("new")).value_or(0);
    QVERIFY(freshBefore > 3);
    snap(QStringLiteral("guest_vocab_hub"));

    // Three new words gone through: a guest's cards only move on ("Next"), nothing is stored.
    wordsWalkClick(vocab->modeCard(QStringLiteral("new")));
    FlashcardReviewPage *review = nullptr;
    QTRY_VERIFY((review = qvtest::shown<FlashcardReviewPage>(&window)));
    QVERIFY(qvtest::shown<AppButton>(review, QStringLiteral("fcNext")) || review->state()->current());
    for (int i = 0; i < 3; ++i)
        QVERIFY(wordsWalkGradeGood(review));
    QCOMPARE(review->state()->index(), 3);
    snap(QStringLiteral("guest_review"));
    wordsWalkBack(review);
    QTRY_VERIFY(vocab->isVisible());
    QTRY_VERIFY(vocab->modeCard(QStringLiteral("new")));
    QCOMPARE(vocab->shownCount(QStringLiteral("new")), std::optional<qint64>(freshBefore));
    QCOMPARE(vocab->shownCount(QStringLiteral("review")), std::optional<qint64>(0));
    QCOMPARE(LocalDb::instance()
                 .select(QStringLiteral("SELECT COUNT(*) AS n FROM vocab_progress"))
                 .value(0)
                 .value(QStringLiteral("n"))
                 .toInt(),
        0);
    snap(QStringLiteral("guest_vocab_hub_after"));

    // Back on the tab, which counts again: no word was first seen on this device today.
    wordsWalkBack(vocab);
    QTRY_VERIFY(hub->isVisible());
    QTRY_VERIFY(hub->todayCard() && hub->todayCard()->isVisible());
    QCOMPARE(hub->counts().newToday, 0);
    QCOMPARE(hub->todayCard()->goalFraction(), std::optional<qreal>(0.0));
    snap(QStringLiteral("guest_tab_after"));

    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
    resetFlashcardPrefsForTest();
    qvtest::waitForQuietSync();
    OfflineSync::resetInstance();
    AppState::resetInstance();
}

QV_TEST(WordsWalkTest)
#include "words_walk_test.moc"
