// Measures a word pack of 5,000 words on the device: decoding its file text, and dealing each
// word game from it (rain, search, flip, Connections), daily and at random. The deals run on the
// UI thread, so each should stay under 5 ms; Connections deals from the pack's index, which a
// worker builds once a pack. Run it on a Release or RelWithDebInfo build:
//   build/bench/bench_word_game_deals
#include "games/offline_deals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWords = 5000;
constexpr int kThemes = 120;
constexpr int kRuns = 40;

// A made-up word of n letters from a to z with a capital first. n must be at least 1, since s[0]
// is written; the callers here ask for 3 or more.
QString letters(QRandomGenerator &rng, int n)
{
    QString s;
    for (int k = 0; k < n; ++k)
        s += QChar(u'a' + rng.bounded(26));
    s[0] = s[0].toUpper();
    return s;
}

// Builds the pack's JSON text from a fixed seed, so that every run of the bench measures the same
// words.
QByteArray packText()
{
    QRandomGenerator rng(7);
    QJsonArray words;
    for (int i = 1; i <= kWords; ++i) {
        // bounded(8) gives 0 to 7, so these words have 3 to 10 letters.
        const QString raw = letters(rng, 3 + rng.bounded(8));
        words.append(QJsonObject {{"i", i}, {"w", "das " + raw}, {"r", raw}, {"t", letters(rng, 4 + rng.bounded(10))},
            {"e", raw + " ist sehr schön und wir sehen es jeden Tag."}, {"et", "It is very nice and we see it every day."},
            {"k", rng.bounded(3) == 0 ? "verb" : "noun"}, {"th", QString("th%1").arg(rng.bounded(kThemes))}});
    }
    QJsonObject themes;
    // Halving t puts two themes in each family: th0 and th1 share family0, th2 and th3 share
    // family1, which makes 60 families.
    for (int t = 0; t < kThemes; ++t)
        themes.insert(QString("th%1").arg(t), QJsonArray {QString("family%1").arg(t / 2), "Label", "Label"});
    const QJsonObject pack {{"lang", "de"}, {"level", "B1"}, {"version", "v1"}, {"words", words}, {"themes", themes}};
    return QJsonDocument(pack).toJson(QJsonDocument::Compact);
}

// There is no untimed first run, so a slow cold start counts and can be the maximum. With 40 runs
// the median is element 20 of the sorted times, the upper of the two middle ones.
template <typename F> std::pair<double, double> medianAndMaxMs(F f)
{
    std::vector<double> ms;
    for (int k = 0; k < kRuns; ++k) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray text = packText();
    QJsonObject pack;
    // Also fills pack for everything below: the last timed run leaves its result there, so this
    // step must stay ahead of the index and the deals.
    const auto decode = medianAndMaxMs([&] { pack = QJsonDocument::fromJson(text).object(); });
    std::printf("pack of %d words, %.1f MB: decode median %.2f ms, max %.2f ms (on a worker)\n", kWords,
        text.size() / 1048576.0, decode.first, decode.second);
    ConnectionsPackIndex connIndex;
    // Leaves connIndex filled in the same way for the two Connections cases.
    const auto indexing = medianAndMaxMs([&] { connIndex = connectionsPackIndex(pack); });
    std::printf("pack of %d words: Connections index median %.2f ms, max %.2f ms (on a worker, once a pack)\n", kWords,
        indexing.first, indexing.second);
    const QList<qint64> exclude = {1, 2, 3, 4, 5};
    // Taken once, so that all Connections runs deal for the same moment, even if the bench passes
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char *name;
        std::function<void()> run;
    };
    // Writes to a volatile must be carried out, so the compiler cannot drop a deal's result as
    // unused.
    volatile qsizetype sink = 0;
    const Case cases[] = {
        {"rain daily", [&] { sink = offlineRainDeal(pack, "daily", 1, exclude).size(); }},
        {"rain classic", [&] { sink = offlineRainDeal(pack, "classic", 1, exclude).size(); }},
        {"search daily", [&] { sink = offlineSearchDeal(pack, "daily", 8, 1, exclude).size(); }},
        {"search classic 12", [&] { sink = offlineSearchDeal(pack, "classic", 12, 1, exclude).size(); }},
        {"flip daily", [&] { sink = offlineFlipDeal(pack, "daily", 8, 1, exclude).size(); }},
        {"flip marathon 12", [&] { sink = offlineFlipDeal(pack, "marathon", 6, 6, exclude).size(); }},
        {"connections daily", [&] { sink = offlineConnectionsDeal(pack, connIndex, true, now).has_value(); }},
        {"connections free", [&] { sink = offlineConnectionsDeal(pack, connIndex, false, now).has_value(); }},
    };
    bool over = false;
    for (const Case &c : cases) {
        const auto [median, max] = medianAndMaxMs(c.run);
        // Only the median decides, and exactly 5.0 ms already counts as over; a slow maximum is
        // printed but fails nothing. The flag stays set once raised, while the remaining cases
        // still run.
        over |= median >= 5.0;
        std::printf("%-20s median %.2f ms, max %.2f ms%s\n", c.name, median, max, median >= 5.0 ? "  (over 5 ms)" : "");
    }
    // The exit code lets a script notice a deal over the limit without reading the output.
    return over ? 1 : 0;
}
