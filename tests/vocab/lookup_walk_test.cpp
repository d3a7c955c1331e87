// A new guest without a connection on the German starter pack, on a real X display: answers a
// practice question, taps two words of it (a word of the pack, and "gehe" as a form of gehen),
// then searches the dictionary and gets the pack's words with the offline note, and at last opens
// the verb hub, marks gehen learned on its page and sees the hub's learned count rise, with no
// answer queued for a server. Run by CTest on a virtual display (lookup_walk); skipped elsewhere.
// Screens: build/screens/lookup_walk_*_en.png.
#include "api/api_client.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "quiz/question_views.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_pages.h"
#include "quiz/start_practice.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/learning/word_views/dictionary_lookup_sheet.h"
#include "vocab/dictionary_page.h"
#include "ui/learning/word_views/tappable_text.h"
#include "vocab/verbs/verb_detail_page.h"
#include "vocab/verbs/verb_hub_page.h"
#include "vocab/verbs/verb_views.h"
#include "ui/learning/word_views/word_popup.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

class LookupWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestLooksWordsUpOffline();

private:
    void snap(const QString &step);
    // The queue's rows as "kind answers": what would be sent to the server.
    static QStringList queuedRows();
    // Taps a word of the text and waits for the popup's answer: the results shown.
    void tapWord(TappableText *text, const QString &word, QList<LookupResult> &results);

    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void LookupWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    // A layout that settles posts its parent's request in turn: the picture shows the settled page.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    qvtest::saveScreenshot(m_window,
        QStringLiteral("lookup_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step), QStringLiteral("en"),
        m_window->size());
}

QStringList LookupWalkTest::queuedRows()
{
    QStringList rows;
    for (const QVariantMap &row :
        LocalDb::instance().select(QStringLiteral("SELECT kind, answers FROM queue ORDER BY rowid")))
        rows << row.value(QStringLiteral("kind")).toString() + u' ' + row.value(QStringLiteral("answers")).toString();
    return rows;
}

void LookupWalkTest::tapWord(TappableText *text, const QString &word, QList<LookupResult> &results)
{
    const int n = int(text->tappableWords().indexOf(word));
    QVERIFY2(n >= 0, qPrintable(word));
    QTest::mouseClick(text, Qt::LeftButton, {}, text->tappableRect(n).center().toPoint());
    DictionaryLookupSheet *sheet = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(openWordPopup() && (sheet = openWordPopup()->findChild<DictionaryLookupSheet *>())
            && sheet->state()->word() == word && sheet->state()->results(),
        20000);
    results = *sheet->state()->results();
}

void LookupWalkTest::guestLooksWordsUpOffline()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest lookup_walk)");
    qvtest::TempSupportDir dir;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime));
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    const auto imported
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!imported, qPrintable(imported.value_or(QString())));

    // A guest, offline (the server's address refuses every connection), in English.
    AppState::resetInstance();
    ApiClient &api = ApiClient::instance();
    api.setToken(std::nullopt);
    api.setBaseUrl(QStringLiteral("http://127.0.0.1:9/api"));
    AppState::instance().setOnline(false);
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();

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
    auto *home = new QWidget;
    navigator->setHome(home);
    setNavigatorKey(navigator);
    window.resize(1000, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // One practice question with "gehe" in it, answered by its number key.
    auto builder = [](int) { return ContentRepository::instance().questionsByIds({ 100237 }); };
    auto run = [&]() -> QCoro::Task<void> {
        co_await startPractice(home, QStringLiteral("topic"), builder, QStringLiteral("Beim Arzt"));
    };
    auto task = run();
    QuizPage *page = nullptr;
    QTRY_VERIFY((page = qvtest::shown<QuizPage>(&window)));
    QTRY_VERIFY(page->state()->loaded());
    QTest::keyClick(page, Qt::Key_1);
    QTRY_VERIFY(page->state()->check());
    TappableText *prompt = nullptr;
    QTRY_VERIFY((prompt = qvtest::shown<TappableText>(page)) && prompt->isTappable());
    QCOMPARE(prompt->sourceText(), QStringLiteral("Ich bin krank. Ich gehe zum …"));
    snap(QStringLiteral("question_judged"));

    // A word of the pack: its meaning from the pack.
    QList<LookupResult> krank;
    tapWord(prompt, QStringLiteral("krank"), krank);
    QVERIFY(!krank.isEmpty());
    QCOMPARE(krank.first().word, QStringLiteral("krank"));
    QCOMPARE(krank.first().meaning, QStringLiteral("ill, sick"));
    snap(QStringLiteral("popup_krank"));

    // "gehe": a form of gehen, found in the pack's forms of the verb.
    QList<LookupResult> gehe;
    tapWord(prompt, QStringLiteral("gehe"), gehe);
    QVERIFY(!gehe.isEmpty());
    QCOMPARE(gehe.first().word, QStringLiteral("gehen"));
    QCOMPARE(gehe.first().formMatches, (QList<FormMatch> { { "present", "gehe", { "ich" } } }));
    QVERIFY(openWordPopup()->findChild<QWidget *>(QStringLiteral("wordFormNote")));
    snap(QStringLiteral("popup_gehe"));

    // A press beside the popup closes it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 5, window.height() - 5));
    QVERIFY(!openWordPopup());

    // The dictionary: the pack's words, shortest first, with the offline note.
    auto *dictionary = new DictionaryPage;
    dictionary->state()->setDebounceInterval(20);
    auto push = pushPage(page, dictionary);
    QTRY_VERIFY(dictionary->isVisible());
    QLineEdit *field = dictionary->searchField()->edit();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("haus"));
    QTRY_VERIFY_WITH_TIMEOUT(dictionary->state()->offline() && !dictionary->state()->results().isEmpty(), 20000);
    QCOMPARE(dictionary->state()->results().first().wordDe, QStringLiteral("Haus"));
    QTRY_VERIFY(qvtest::shown<QLabel>(dictionary, QLatin1String("dictOffline")));
    snap(QStringLiteral("dictionary_offline"));
    QVERIFY(!AppState::instance().online());

    // The verb hub, as the menu opens it: every verb of the table, none learned yet.
    auto *hub = new VerbHubPage;
    auto hubPush = pushPage(dictionary, hub);
    QTRY_VERIFY_WITH_TIMEOUT(hub->isVisible() && hub->searchField() && hub->state()->countAll() > 0, 20000);
    const int learnedBefore = hub->state()->countLearned();
    QCOMPARE(learnedBefore, 0);
    const QString learnedChip = QStringLiteral("Learned · %1");
    QCOMPARE(hub->chipLabels().at(2).at(1), learnedChip.arg(learnedBefore));
    snap(QStringLiteral("verb_hub"));

    // The search narrows the list to gehen's card, which opens the verb's page.
    QLineEdit *verbSearch = hub->searchField()->edit();
    verbSearch->setFocus();
    QTest::keyClicks(verbSearch, QStringLiteral("gehen"));
    QTRY_VERIFY(hub->cardFor(QStringLiteral("gehen")) && hub->cardFor(QStringLiteral("gehen"))->isVisible());
    QWidget *gehenCard = hub->cardFor(QStringLiteral("gehen"));
    // In sight at the list's top, where the user taps it.
    QTRY_VERIFY(!gehenCard->visibleRegion().isEmpty());
    QVERIFY(!gehenCard->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
    snap(QStringLiteral("verb_hub_search"));
    qvtest::tap(gehenCard);
    VerbDetailPage *verbPage = nullptr;
    QTRY_VERIFY((verbPage = qvtest::shown<VerbDetailPage>(&window)));
    QCOMPARE(verbPage->appBar()->title(), QStringLiteral("gehen"));

    // The pack's gehen has no progress: the card offers both grades and shows no pill.
    VerbCard *card = verbPage->card();
    QTRY_VERIFY(card->isVisible() && card->knowButton() && card->knowButton()->isVisible());
    QVERIFY(!card->state()->hasProgress());
    QVERIFY(!card->pill());
    snap(QStringLiteral("verb_page"));

    // "I learned it": progress kept on this device, and nothing queued for a guest. The practice
    // still open below keeps its row, empty: a guest's answers are not stored.
    const QStringList queuedBefore = queuedRows();
    QCOMPARE(queuedBefore, QStringList { QStringLiteral("topic []") });
    qvtest::tap(card->knowButton());
    QVERIFY(card->state()->learned());
    const auto progress = LocalDb::instance().select(
        QStringLiteral("SELECT p.strength FROM vocab_progress p JOIN vocab v ON v.id = p.vocab_id WHERE v.word_de = ?"),
        { QStringLiteral("gehen") });
    QCOMPARE(progress.size(), 1);
    QVERIFY(progress.first().value(QStringLiteral("strength")).toInt() > 0);
    QTRY_VERIFY(card->pill() && card->pill()->isVisible() && card->pill()->property("learned").toBool());
    QCOMPARE(queuedRows(), queuedBefore);
    snap(QStringLiteral("verb_learned"));

    // Back to the hub: gehen carries the learned pill, the count rose by one.
    QWidget *back = qvtest::shown<QWidget>(verbPage, QStringLiteral("verbBackLink"));
    QVERIFY(back);
    qvtest::tap(back);
    QTRY_VERIFY(hub->isVisible() && !qvtest::shown<VerbDetailPage>(&window));
    QTRY_COMPARE(hub->chipLabels().at(2).at(1), learnedChip.arg(learnedBefore + 1));
    QCOMPARE(hub->state()->countLearned(), learnedBefore + 1);
    QTRY_VERIFY(hub->cardFor(QStringLiteral("gehen"))
        && hub->cardFor(QStringLiteral("gehen"))->findChild<VerbTintPill *>(QStringLiteral("verbLearnedPill")));
    QCOMPARE(hub->searchField()->edit()->text(), QStringLiteral("gehen"));
    snap(QStringLiteral("verb_hub_learned"));
    QCOMPARE(queuedRows(), queuedBefore);
    QVERIFY(!AppState::instance().online());

    hideWordPopup();
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(LookupWalkTest)
#include "lookup_walk_test.moc"
