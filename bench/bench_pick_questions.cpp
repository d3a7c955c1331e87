// Measures the draw of one practice round from the local bank (ContentRepository::pickQuestions)
// on a database of 100,000 questions (five levels of 20,000), as the learning path asks for it
// (level, category and subcategory) and as the mixed practice does (a level alone). It runs on the
// UI thread, so the aim is well under a frame. Run it on a Release or RelWithDebInfo build:
//   build/bench/bench_pick_questions
#include "bench_timing.h"
#include "core/app_paths.h"
#include "db/content_repository.h"
#include "db/local_db.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Indexes kPickLevelNames in the fill loop, so it must not exceed the number of names there. The
// timed draws ask for B1, which needs at least three levels.
constexpr int kPickLevels = 5;
constexpr int kPickPerLevel = 20000;
constexpr int kPickCategories = 12;
constexpr int kPickSubcategories = 10;
constexpr int kPickRuns = 60;
const char *const kPickLevelNames[] = { "A1", "A2", "B1", "B2", "C1" };

// Draws each word independently, so words can repeat within a sentence, and zero words give an
// empty string. Each call moves the shared generator on: changing a word count or the order of
// calls changes all data generated after it.
QString pickSentence(QRandomGenerator &rng, int words)
{
    static const char *const pool[] = { "Haus", "gehen", "morgen", "Bahnhof", "schnell", "die", "der", "das",
        "Freundin", "kaufen", "Wetter", "heute", "leider", "Arbeit", "Brot", "immer", "spät", "Zug", "fährt" };
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << QString::fromUtf8(pool[rng.bounded(int(std::size(pool)))]);
    return out.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the database is opened, so that the bench fills a database in the temporary
    // directory.
    AppPaths::setSupportDir(dir.path());
    // waitFor runs an event loop until the coroutine has finished, which needs the
    // QCoreApplication created above.
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    SQLite::Database &db = LocalDb::instance().db();

    // The fixed seed gives the same rows on each run, which keeps timings comparable.
    QRandomGenerator rng(11);
    {
        // One transaction around all inserts spares a commit per row. If an insert throws, its
        // destructor rolls the rows back.
        SQLite::Transaction tx(db);
        SQLite::Statement insert(db,
            "INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, prompt_en, prompt_fa, "
            "options, correct_index, expl_fa, expl_en, expl_de, extra) "
            "VALUES (?, ?, ?, ?, 'choice', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        qint64 id = 1;
        for (int l = 0; l < kPickLevels; ++l) {
            // The id runs on across levels: B1, at index 2, gets 40001 to 60000.
            for (int i = 0; i < kPickPerLevel; ++i, ++id) {
                const int category = 1 + rng.bounded(kPickCategories);
                insert.bind(1, int64_t(id));
                insert.bind(2, kPickLevelNames[l]);
                insert.bind(3, category);
                // The numbers run from 0 to 9. With 12 categories, one category and subcategory
                // pair holds about 20000 / (12 * 10) = 167 rows of a level.
                insert.bind(4, QStringLiteral("موضوع %1").arg(rng.bounded(kPickSubcategories)).toStdString());
                insert.bind(5, pickSentence(rng, 9).toStdString());
                insert.bind(6, pickSentence(rng, 8).toStdString());
                insert.bind(7, pickSentence(rng, 9).toStdString());
                // The JSON is put together without escaping, which works because no word in the
                // pool contains a quote or backslash.
                insert.bind(8,
                    QStringLiteral("[\"%1\",\"%2\",\"%3\",\"%4\"]")
                        .arg(pickSentence(rng, 2), pickSentence(rng, 2), pickSentence(rng, 2), pickSentence(rng, 2))
                        .toStdString());
                // 0 to 3, matching the four options above.
                insert.bind(9, rng.bounded(4));
                insert.bind(10, pickSentence(rng, 16).toStdString());
                insert.bind(11, pickSentence(rng, 16).toStdString());
                insert.bind(12, pickSentence(rng, 16).toStdString());
                insert.bind(13, rng.bounded(15) == 0 ? 1 : 0);
                insert.exec();
                // SQLite refuses new bindings on a stepped statement until it is reset. The old
                // values survive the reset, but each pass binds all 13 again.
                insert.reset();
            }
        }
        // Some progress, as a learner who practised a while would have.
        db.exec("INSERT OR IGNORE INTO mastered (question_id) SELECT id FROM questions WHERE id % 7 = 0");
        // Ids divisible by 77 end up in both tables.
        db.exec("INSERT OR IGNORE INTO mistakes (question_id) SELECT id FROM questions WHERE id % 11 = 0");
        tx.commit();
    }
    // Run after the fill, so that the query planner's statistics describe the full tables.
    db.exec("ANALYZE");

    ContentRepository &repo = ContentRepository::instance();
    const qint64 total = db.execAndGet("SELECT COUNT(*) FROM questions").getInt64();
    // Must match the text format bound in the fill loop, or the path draws would find no rows.
    const std::optional<QString> sub = QStringLiteral("موضوع 3");
    qint64 n = 0;
    std::printf("pickQuestions on %lld questions, %d per level (median of %d runs)\n", static_cast<long long>(total),
        kPickPerLevel, kPickRuns);
    for (const char *ui : { "fa", "en", "de" }) {
        std::printf("  path: level, category, subcategory (%s), 10       %8.3f ms\n", ui, bench::medianMs(kPickRuns, [&] {
            n += repo.pickQuestions(10, QString::fromLatin1(ui), QStringLiteral("B1"), 3, sub).size();
        }));
    }
    for (const char *ui : { "fa", "en" }) {
        std::printf("  level alone (%s), 30                              %8.3f ms\n", ui,
            bench::medianMs(kPickRuns, [&] { n += repo.pickQuestions(30, QString::fromLatin1(ui), QStringLiteral("B1")).size(); }));
        std::printf("  level alone, mode new (%s), 30                    %8.3f ms\n", ui, bench::medianMs(kPickRuns, [&] {
            n += repo.pickQuestions(30, QString::fromLatin1(ui), QStringLiteral("B1"), std::nullopt, std::nullopt,
                         QStringLiteral("new"))
                     .size();
        }));
    }
    std::printf("  (%lld questions drawn)\n", static_cast<long long>(n));
    // The repository is dropped before the database, and both before the temporary directory is
    // removed at the end of main.
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    return 0;
}
