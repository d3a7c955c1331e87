// Times what the vocabulary hub reads from the local database on every build (the downloaded
// levels, the personal words' counts, the level's counts), all personal words (what a personal mode
// opens) and the words hub's today's words (the head of dueWords a review opens with, and the
// count of the due list every build of the hub shows), on a database of 20,000 words over five
// levels, 5,000 progress rows and 500 personal words. Prints the median and the worst of each over
// many runs; each should stay under 16 ms, the worst as well.
//   build/bench/bench_vocab_hub [words=20000] [progress=5000] [personal=500]
#include "bench_timing.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/pack_manager.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVocabBenchRuns = 200;

const char *const kVocabBenchLevels[] = { "A1", "A2", "B1", "B2", "C1" };

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int words = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int progress = argc > 2 ? QByteArray(argv[2]).toInt() : 5000;
    const int personal = argc > 3 ? QByteArray(argv[3]).toInt() : 500;
    QTemporaryDir dir;
    AppPaths::setSupportDir(dir.path());
    Clock::setSource([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    SQLite::Database &db = LocalDb::instance().db();
    {
        SQLite::Transaction tx(db);
        SQLite::Statement w(db,
            "INSERT INTO vocab (id, level, word_de, article, tr_fa, tr_en, ex_de, sort, examples) VALUES "
            "(?, ?, ?, 'der', 'معنی', 'meaning', 'Ein Beispiel.', ?, '[[\"de\",\"fa\",\"en\"]]')");
        for (int i = 1; i <= words; ++i) {
            w.bind(1, i);
            w.bind(2, kVocabBenchLevels[i % 5]);
            w.bind(3, ("Wort" + std::to_string(i)).c_str());
            w.bind(4, i);
            w.exec();
            w.reset();
        }
        // Progress spread over the words and over two months of due days around today.
        SQLite::Statement p(db,
            "INSERT INTO vocab_progress (vocab_id, strength, due_at, interval_days, first_seen_on) VALUES "
            "(?, ?, date('2026-02-20', '+' || ? || ' days'), ?, date('2026-02-01', '+' || ? || ' days'))");
        for (int i = 0; i < progress; ++i) {
            const int id = 1 + (i * 4) % std::max(1, words);
            p.bind(1, id);
            p.bind(2, i % 4);
            p.bind(3, i % 60);
            p.bind(4, 1 + i % 30);
            p.bind(5, i % 40);
            p.exec();
            p.reset();
        }
        SQLite::Statement pv(db,
            "INSERT INTO personal_vocab (id, word_de, tr_fa, level, strength, due_at, reviewed) VALUES "
            "(?, ?, 'معنی', 'A1', ?, date('2026-02-20', '+' || ? || ' days'), ?)");
        for (int i = 1; i <= personal; ++i) {
            pv.bind(1, i);
            pv.bind(2, ("Eigen" + std::to_string(i)).c_str());
            pv.bind(3, i % 3);
            pv.bind(4, i % 60);
            pv.bind(5, i % 4 != 0 ? 1 : 0);
            pv.exec();
            pv.reset();
        }
        for (const char *level : kVocabBenchLevels)
            db.exec(std::string("INSERT INTO packs (level, version, count) VALUES ('") + level + "', '1', 1)");
        tx.commit();
    }
    ContentRepository &repo = ContentRepository::instance();
    PackManager &packs = PackManager::instance();
    const QString level = QStringLiteral("B1");
    std::printf("database: %d words, %d progress rows, %d personal words (median of %d runs)\n", words, progress,
        personal, kVocabBenchRuns);
    qint64 sink = 0;
    const bench::Figures levels = bench::warmFigures(kVocabBenchRuns, [&] { sink += packs.downloadedLevels().size(); });
    const bench::Figures ownCounts = bench::warmFigures(kVocabBenchRuns, [&] { sink += repo.personalVocabCounts().total; });
    const bench::Figures own = bench::warmFigures(kVocabBenchRuns, [&] { sink += repo.personalVocabAll().size(); });
    const bench::Figures ownRows = bench::warmFigures(kVocabBenchRuns, [&] {
        sink += LocalDb::instance().select(QStringLiteral("SELECT * FROM personal_vocab ORDER BY due_at, id")).size();
    });
    const bench::Figures counts = bench::warmFigures(kVocabBenchRuns, [&] { sink += repo.vocabCounts(level).size(); });
    const bench::Figures build = bench::warmFigures(kVocabBenchRuns, [&] {
        sink += packs.downloadedLevels().size();
        sink += repo.personalVocabCounts().total;
        sink += repo.vocabCounts(level).size();
    });
    // What the words hub reads: the count of the due list on each build, and the head of the list
    // (the first 30 due words and the new ones) when a review starts.
    ContentRepository::TodayWords today;
    const bench::Figures due = bench::warmFigures(kVocabBenchRuns, [&] {
        today = repo.dueWords(level, 30);
        sink += today.due.size();
    });
    int dueCount = 0;
    const bench::Figures dueCounted = bench::warmFigures(kVocabBenchRuns, [&] {
        dueCount = repo.dueWordsCount();
        sink += dueCount;
    });
    const auto line = [](const char *label, const bench::Figures &f) {
        std::printf("  %-32s %8.3f ms (worst %8.3f ms)\n", label, f.median, f.worst);
    };
    line("downloadedLevels", levels);
    line("personalVocabCounts", ownCounts);
    line("personalVocabAll", own);
    line("  of which the rows alone", ownRows);
    line("vocabCounts", counts);
    line("one hub build's reads", build);
    const std::string dueLabel = "dueWords (" + std::to_string(today.due.size()) + " due, "
        + std::to_string(today.fresh.size()) + " new)";
    line(dueLabel.c_str(), due);
    const std::string countLabel = "dueWordsCount (" + std::to_string(dueCount) + ")";
    line(countLabel.c_str(), dueCounted);
    std::printf("(%lld)\n", static_cast<long long>(sink));
    Clock::setSource({});
    return 0;
}
