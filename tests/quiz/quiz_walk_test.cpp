// A new guest without a connection practises German from the starter pack on a real X display:
// a round opened the way the practice screens open it, ten questions answered by clicks and keys,
// the result page, Again, and more rounds until the day's thirty questions are used up and the
// sign-up prompt appears. Run by CTest on a virtual display (quiz_walk); skipped elsewhere.
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "quiz/quiz_page_bars.h"
#include "quiz/quiz_pages.h"
#include "quiz/quiz_result_page.h"
#include "quiz/start_practice.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/test_paths.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The questions of the first German topic at A1, in id order, as a topic screen would give them.
QList<Question> walkTopicQuestions(int count)
{
    ContentRepository &repo = ContentRepository::instance();
    const QList<PracticeCategory> topics = repo.categoriesWithCounts(QStringLiteral("A1"), QStringLiteral("en"));
    if (topics.isEmpty())
        return {};
    QList<qint64> ids;
    for (const QVariantMap &row : LocalDb::instance().select(
             QStringLiteral("SELECT id FROM questions WHERE level = 'A1' AND category_id = ? ORDER BY id"),
             { topics.first().id }))
        ids << row.value(QStringLiteral("id")).toLongLong();
    QList<Question> all = repo.questionsByIds(ids);
    // Each round starts where the answers of the day left off, so the rounds differ.
    const int from = int(repo.practiceUsedToday() % qMax<qsizetype>(1, all.size()));
    QList<Question> out;
    for (int i = 0; i < all.size() && out.size() < count; ++i)
        out << all.at((from + i) % all.size());
    return out;
}

QWidget *walkShown(QWidget *root, const char *name)
{
    return qvtest::shown(root, QLatin1String(name));
}

} // namespace

class QuizWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guestPractisesUntilTheDailyLimit();

private:
    // Answers the current question the way a learner would: choice by a click on a tile (odd
    // questions) or by its number key (even ones), fill by typing, order by clicking the words,
    // speak and write with "I don't know". Then moves on with Enter or the bottom button.
    void answerCurrent(QuizPage *page, int n);
    void snap(const QString &step);

    QWidget *m_window = nullptr;
    int m_shot = 0;
};

void QuizWalkTest::snap(const QString &step)
{
    QCoreApplication::processEvents();
    qvtest::saveScreenshot(m_window, QStringLiteral("quiz_walk_%1_%2").arg(++m_shot, 2, 10, QLatin1Char('0')).arg(step),
        QStringLiteral("en"), m_window->size());
}

void QuizWalkTest::answerCurrent(QuizPage *page, int n)
{
    QuizPageState *state = page->state();
    const std::optional<Question> q = state->current();
    QVERIFY(q);
    const QString type = q->qType;
    if (state->shownAsChoice()) {
        const int stored = q->correctIndex >= 0 ? q->correctIndex : 0;
        if (n % 2) {
            OptionTile *tile = nullptr;
            for (OptionTile *t : page->findChildren<OptionTile *>())
                if (t->isVisible() && t->text() == state->shownOptions().value(stored))
                    tile = t;
            QVERIFY(tile);
            QTest::mouseClick(
                tile->findChild<TapCard *>(), Qt::LeftButton, {}, tile->findChild<TapCard *>()->rect().center());
        } else {
            int key = -1;
            for (int p = 0; p < 4; ++p)
                if (state->storedIndexAt(p) == stored)
                    key = Qt::Key_1 + p;
            QVERIFY(key > 0);
            QTest::keyClick(page, Qt::Key(key));
        }
    } else if (type == QLatin1String("fill")) {
        auto *field = qvtest::shown<QLineEdit>(page);
        QVERIFY(field);
        QTest::keyClicks(field, q->acceptAnswer.value_or(QString()).split(QLatin1Char('|')).value(0));
        QTest::keyClick(field, Qt::Key_Return);
        if (!state->check() && !state->busy())
            qvtest::tap(page->bottomBar()->button());
    } else if (type == QLatin1String("order")) {
        // The words of the sentence, clicked in order.
        for (const QString &word : q->promptDe.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            WordChip *chip = nullptr;
            for (WordChip *c : page->findChildren<WordChip *>())
                if (!chip && c->isVisible() && !c->selected() && c->label() == word)
                    chip = c;
            if (!chip)
                continue;
            QTest::mouseClick(
                chip->findChild<TapCard *>(), Qt::LeftButton, {}, chip->findChild<TapCard *>()->rect().center());
            QCoreApplication::processEvents();
        }
        QTest::keyClick(page, Qt::Key_Return);
    } else {
        QVERIFY(page->bottomBar()->button());
        qvtest::tap(page->bottomBar()->button());
    }
    QTRY_VERIFY(state->check());
    QTRY_VERIFY(!state->waitingForSrs());
}

void QuizWalkTest::guestPractisesUntilTheDailyLimit()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on a virtual X display (CTest quiz_walk)");
    qvtest::TempSupportDir dir;
    qvtest::FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime));
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    const QString pack = qvtest::sourcePath("assets/starter/de.json");
    const auto imported
        = importPackFile(LocalDb::instance().filePath(), pack, QStringLiteral("A1"), QFileInfo(pack).size());
    QVERIFY2(!imported, qPrintable(imported.value_or(QString())));

    // A guest, offline, in the English interface, with the app's light theme.
    AppState::resetInstance();
    ApiClient::instance().setToken(std::nullopt);
    AppState::instance().setOnline(false);
    applyUiLanguageCode(QStringLiteral("en"));
    setThemeBrightness(ThemeBrightness::light);
    installKitToastPresenter();
    QCOMPARE(ContentRepository::instance().practiceLeftToday(), std::optional<int>(30));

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
    home->setObjectName(QStringLiteral("walkHome"));
    navigator->setHome(home);
    setNavigatorKey(navigator);
    window.resize(1100, 820);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The round opens as a topic screen opens it.
    bool opened = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await startPractice(home, QStringLiteral("topic"), walkTopicQuestions, QStringLiteral("Everyday German"));
        opened = true;
    };
    auto task = run();

    int answered = 0;
    for (int round = 0; round < 3; ++round) {
        QuizPage *page = nullptr;
        QTRY_VERIFY((page = qvtest::shown<QuizPage>(&window)));
        QTRY_VERIFY(page->state()->loaded());
        QCOMPARE(page->state()->questions().size(), 10);
        for (int i = 0; i < 10; ++i) {
            answerCurrent(page, i);
            if (QTest::currentTestFailed())
                return;
            ++answered;
            if (round == 0 && (i == 0 || i == 1))
                snap(QStringLiteral("round1_q%1_judged").arg(i + 1));
            // Enter moves on (Finish after the last question).
            QTest::keyClick(page, Qt::Key_Return);
            if (i < 9)
                QTRY_VERIFY(!page->state()->check());
        }
        QuizResultPage *result = nullptr;
        QTRY_VERIFY((result = qvtest::shown<QuizResultPage>(&window)));
        if (round == 0)
            snap(QStringLiteral("round1_result"));
        QWidget *again = walkShown(result, "resultAgain");
        QVERIFY(again);
        qvtest::tap(again);
        if (round < 2)
            QTRY_VERIFY(qvtest::shown<QuizPage>(&window));
    }
    QCOMPARE(answered, 30);
    QCOMPARE(ContentRepository::instance().practiceLeftToday(), std::optional<int>(0));
    // The fourth Again meets the day's limit: the guest is asked to sign up.
    QTRY_VERIFY(walkShown(&window, "qvLoginPrompt"));
    snap(QStringLiteral("limit_prompt"));
    setNavigatorKey(nullptr);
    QGuiApplication::setPalette(QPalette());
}

QV_TEST(QuizWalkTest)
#include "quiz_walk_test.moc"
