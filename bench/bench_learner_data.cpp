// Prepares the data folder of a signed-in learner of German with four downloaded levels (A1 to
// B2, 25,000 questions each: 100,000 in all), for scripts/bench, which times the program's first
// window on it (the shell with the home tab, shown from what is stored). Writes DIR/Quorivelta:
// the preferences (the learner, the session token where older versions kept it, which the
// program moves out at its first read, the first-run setup done, the Persian interface, what
// earlier starts left) and the database of German with the four levels imported as a download
// would import them. The caller copies that folder into a fresh data folder for each start.
//   build/bench/bench_learner_data DIR [questions per level=25000]
#include "bench_pack_data.h"
#include "core/app_paths.h"
#include "db/local_db.h"
#include "db/pack_import.h"
#include "support/preferences_file.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

using qvtest::prefEntry;

bool writePreferences(const QString &folder)
{
    const QJsonObject user { { "id", 4100 }, { "name", "Sara" }, { "email", "sara@bench.quorivelta.example" },
        { "role", "learner" }, { "learn_lang", "de" }, { "learn_lang_chosen", true }, { "onboarded", true },
        { "tour_seen", true }, { "level", "B1" }, { "points", 5200 }, { "streak_count", 41 },
        { "overall_rating", 58 } };
    const QJsonObject values {
        { QStringLiteral("qv_lang"), prefEntry("string", QStringLiteral("fa")) },
        { QStringLiteral("setup_done_device"), prefEntry("bool", true) },
        { QStringLiteral("qv_user"),
            prefEntry("string", QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))) },
        { QStringLiteral("qv_last_user_id"), prefEntry("int", 4100) },
        { QStringLiteral("qv_token"), prefEntry("string", QStringLiteral("bench-session-token")) },
        // What earlier starts on this device left.
        { QStringLiteral("guest_id"), prefEntry("string", QStringLiteral("0123456789abcdef0123456789abcdef")) },
        { QStringLiteral("qv_fg_light_applied"), prefEntry("bool", true) },
    };
    return qvtest::writePreferencesFile(folder, values);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_learner_data DIR [questions per level]\n");
        return 2;
    }
    const int perLevel = argc > 2 ? QByteArray(argv[2]).toInt() : 25000;
    const QString support = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Quorivelta"));
    const QString dbFolder = support + QStringLiteral("/quorivelta");
    const bool made = QDir().mkpath(dbFolder)
        && QFile::setPermissions(support, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!made || !writePreferences(support)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(support));
        return 1;
    }
    AppPaths::setSupportDir(support);
    const QString dbPath = dbFolder + QLatin1Char('/') + offlineDbFileName(QStringLiteral("de"));
    QElapsedTimer timer;
    timer.start();
    const char *const levels[] = { "A1", "A2", "B1", "B2" };
    for (int i = 0; i < 4; ++i) {
        const QString packPath = support + QStringLiteral("/bench_pack.json");
        const qint64 bytes = benchpack::writeFile(
            packPath, benchpack::makePack(1 + qint64(i) * perLevel, perLevel, 500, 31 + quint32(i)));
        if (const auto failed = importPackFile(dbPath, packPath, QString::fromLatin1(levels[i]), bytes)) {
            std::fprintf(stderr, "import of %s failed: %s\n", levels[i], qPrintable(*failed));
            return 1;
        }
        QFile::remove(packPath);
    }
    const qint64 questions = openOfflineDb(dbPath)->execAndGet("SELECT COUNT(*) FROM questions").getInt64();
    std::printf("learner data: %lld questions in 4 levels, %s (%.1f s)\n", static_cast<long long>(questions),
        qPrintable(support), double(timer.elapsed()) / 1000.0);
    return questions >= 4LL * perLevel ? 0 : 1;
}
