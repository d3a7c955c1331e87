// The shipped starter lists: each deals every game in every mode.
#include "core/app_paths.h"
#include "games/offline_deals.h"
#include "support/qv_test.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// Deals from the real asset files rather than from fixtures, so a list that is too short or too
// thinly themed fails here. The data function yields one file name per language pair, eight in
// all, and the test body runs once for each: it parses the file and hands the same pack to four
// dealers. The checks are lower bounds, so they don't depend on which words are drawn.
class WordGameListsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dealsEveryGame_data();
    void dealsEveryGame();
};

void WordGameListsTest::dealsEveryGame_data()
{
    QTest::addColumn<QString>("file");
    for (const char *lang : {"de", "zh", "en", "tr"})
        for (const char *ui : {"fa", "en"}) {
            const QString name = QStringLiteral("wg_%1_%2.json").arg(QLatin1String(lang), QLatin1String(ui));
            QTest::newRow(qPrintable(name)) << name;
        }
}

void WordGameListsTest::dealsEveryGame()
{
    QFETCH(QString, file);
    QFile f(AppPaths::assetPath(QStringLiteral("starter/") + file));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QJsonObject pack = QJsonDocument::fromJson(f.readAll()).object();
    // A parse error and a root that is not an object both end up as an empty object, so this stops
    // them before the first deal.
    QVERIFY(!pack.isEmpty());
    const QDateTime now = QDateTime::currentDateTime();
    for (const char *mode : {"daily", "classic", "reverse"})
        QVERIFY2(offlineRainDeal(pack, mode, 1, {}).value("items").toArray().size() >= 20, mode);
    // The second value is the grid size; a failure message joins both, such as classic12.
    for (const auto &[mode, size] : QList<QPair<QString, int>> {{"daily", 8}, {"time", 8}, {"classic", 6},
             {"classic", 8}, {"classic", 10}, {"classic", 12}})
        QVERIFY2(offlineSearchDeal(pack, mode, size, 1, {}).value("words").toArray().size() >= 3,
            qPrintable(mode + QString::number(size)));
    for (const char *mode : {"daily", "classic", "time", "blind"})
        QVERIFY2(offlineFlipDeal(pack, mode, 12, 1, {}).value("pairs").toArray().size() >= 6, mode);
    for (int round = 1; round <= 6; ++round)
        QVERIFY(offlineFlipDeal(pack, "marathon", 6, round, {}).value("pairs").toArray().size() >= 4);
    QVERIFY(offlineConnectionsDeal(pack, true, now));
    QVERIFY(offlineConnectionsDeal(pack, false, now));
}

QV_TEST(WordGameListsTest)
#include "word_game_lists_test.moc"
