// Times what the practice pages do on the UI thread when they are built, on a bank of 20,000
// questions of one level with 3,000 mistakes: the queries of one training hub build, one
// subtopics build (the local rows, filtered and sorted) and the mistakes page with its first 40
// cards, built and laid out offscreen. Prints the median of each; each should stay under 16 ms.
//   build/bench/bench_practice_pages [questions=20000] [mistakes=3000]
#include "bench_pack_data.h"
#include "bench_timing.h"
#include "core/app_paths.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "quiz/practice/hub_page_state.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/topic_filter.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "state/pack_manager.h"
#include "ui/app_fonts.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPagesRuns = 40;
const char kPagesLevel[] = "B1";

template <typename F> double pagesMedianMs(F f)
{
    // The first run warms the page cache and the statement path.
    return bench::warmMedianMs(kPagesRuns, f);
}

void pagesPlan(const char *label, const QString &sql)
{
    std::printf("  plan of %s:\n", label);
    SQLite::Statement st(LocalDb::instance().db(), ("EXPLAIN QUERY PLAN " + sql).toStdString());
    while (st.executeStep())
        std::printf("    %s\n", st.getColumn(3).getText());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    const int questionCount = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int mistakeCount = argc > 2 ? QByteArray(argv[2]).toInt() : 3000;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    setUiLanguageCode(QStringLiteral("en"));

    const QString dbPath = dir.filePath(QStringLiteral("bank.db"));
    const QString packPath = dir.filePath(QStringLiteral("pack.json"));
    const qint64 bytes = benchpack::writeFile(packPath, benchpack::makePack(1, questionCount, 500, 11));
    if (const auto failed = importPackFile(dbPath, packPath, kPagesLevel, bytes))
        qFatal("import failed: %s", qPrintable(*failed));
    {
        // A learner who practised a while: some mastered, the mistakes spread over the bank and
        // over a month, a few of them with the wrong choice stored.
        auto db = openOfflineDb(dbPath);
        db->exec("INSERT OR IGNORE INTO mastered SELECT id FROM questions WHERE id % 5 = 0");
        SQLite::Statement st(*db,
            "INSERT OR REPLACE INTO mistakes (question_id, chosen, source, updated_at) SELECT id, "
            "CASE WHEN id % 3 = 0 THEN NULL ELSE (id + 1) % 4 END, 'quiz', "
            "strftime('%Y-%m-%dT%H:%M:%S', '2026-11-01', '+' || (id * 37 % 2592000) || ' seconds') "
            "FROM questions WHERE id % ? = 1 LIMIT ?");
        st.bind(1, std::max(1, questionCount / std::max(1, mistakeCount)));
        st.bind(2, mistakeCount);
        st.exec();
    }
    LocalDb::instance().adopt(openOfflineDb(dbPath), QStringLiteral("de"), dbPath);
    ContentRepository &repo = ContentRepository::instance();
    const QString level = QString::fromLatin1(kPagesLevel);
    const qint64 bank = LocalDb::instance().db().execAndGet("SELECT COUNT(*) FROM questions").getInt64();
    std::printf("bank: %lld questions of %s, %d mistakes, packs downloaded: %s (median of %d runs)\n",
        static_cast<long long>(bank), kPagesLevel, repo.mistakeCount(),
        qPrintable(PackManager::instance().downloadedLevels().join(QLatin1Char(','))), kPagesRuns);

    // 1. The training hub's queries for one build of its main view.
    qint64 sink = 0;
    const QString ui = uiLanguageCode();
    const double hub = pagesMedianMs([&] {
        sink += repo.categoriesWithCounts(level, ui).size();
        sink += repo.masteredPerCategory(level).size();
        sink += repo.mistakeCount();
        sink += repo.practiceUsedToday();
        sink += repo.dailyQuestionGoal();
        sink += loadLastTopic().has_value();
    });
    std::printf("  hub build queries                        %8.3f ms\n", hub);
    std::printf("    categoriesWithCounts                   %8.3f ms\n",
        pagesMedianMs([&] { sink += repo.categoriesWithCounts(level, ui).size(); }));
    std::printf("    masteredPerCategory                    %8.3f ms\n",
        pagesMedianMs([&] { sink += repo.masteredPerCategory(level).size(); }));
    std::printf(
        "    mistakeCount                           %8.3f ms\n", pagesMedianMs([&] { sink += repo.mistakeCount(); }));
    std::printf("    practiceUsedToday + dailyQuestionGoal  %8.3f ms\n",
        pagesMedianMs([&] { sink += repo.practiceUsedToday() + repo.dailyQuestionGoal(); }));

    // The topic with the most questions, as the learner would open it.
    QList<PracticeCategory> topics = repo.categoriesWithCounts(level, ui);
    if (topics.isEmpty())
        qFatal("no topics");
    const PracticeCategory topic
        = *std::max_element(topics.begin(), topics.end(), [](const auto &a, const auto &b) { return a.n < b.n; });
    std::printf("    progressCounts (the start sheet)       %8.3f ms\n",
        pagesMedianMs([&] { sink += repo.progressCounts(level, topic.id).ok; }));

    // 2. A subtopics build: the local rows of the topic, filtered and sorted.
    TopicSubcategoriesPageState subtopics(topic, level);
    subtopics.sort = TopicSort::needs;
    std::printf("  subtopics build (%3lld rows)               %8.3f ms\n",
        static_cast<long long>(subtopics.rows().size()), pagesMedianMs([&] { sink += subtopics.shownRows().size(); }));

    // 3. The mistakes page: the queries, 40 cards, and the layout of the whole page.
    MistakesPage page(false);
    page.resize(900, 1000);
    page.show();
    QCoreApplication::processEvents();
    const auto buildMistakes = [&] {
        page.rebuild();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const double mistakes = pagesMedianMs(buildMistakes);
    std::printf("  mistakes page build (%d cards)           %8.3f ms\n", int(page.cards().size()), mistakes);
    std::printf("    its reads (counts by level, 40 items)  %8.3f ms\n", pagesMedianMs([&] {
        sink += repo.mistakeCountsByLevel().size() + repo.mistakeQuestionsPage(std::nullopt, 40).size();
    }));
    std::printf("    the page's whole read (pack, counts)   %8.3f ms\n",
        pagesMedianMs([&] { sink += page.state()->read().shown.size(); }));
    std::printf("    the whole list (mistakeQuestions)      %8.3f ms\n",
        pagesMedianMs([&] { sink += repo.mistakeQuestions().size(); }));
    // The paint alone, once what the event loop does before it (showing the new content, its
    // layout) is done.
    std::vector<qint64> paints;
    for (int i = 0; i < kPagesRuns; ++i) {
        buildMistakes();
        QCoreApplication::sendPostedEvents();
        QElapsedTimer t;
        t.start();
        sink += page.grab().width();
        paints.push_back(t.nsecsElapsed());
    }
    std::sort(paints.begin(), paints.end());
    std::printf("    first paint of the page                %8.3f ms\n", double(paints[paints.size() / 2]) / 1e6);

    pagesPlan("the mistakes list",
        QStringLiteral("SELECT q.*, s.en AS sub_en, s.de AS sub_de, w.chosen AS your_choice FROM questions q LEFT JOIN "
                       "sub_i18n s ON s.name_fa = q.subcategory JOIN mistakes w ON w.question_id = q.id ORDER BY "
                       "w.updated_at DESC LIMIT 100000"));
    pagesPlan("masteredPerCategory's statement over the questions table (before the kept counts)",
        QStringLiteral("SELECT q.category_id AS c, COUNT(*) AS n FROM questions q JOIN mastered m ON m.question_id = "
                       "q.id WHERE q.level = 'B1' AND q.extra = 0 GROUP BY q.category_id"));
    Q_UNUSED(sink);
    LocalDb::resetInstance();
    return 0;
}
