// Times alignWords for a 200-word expected text against a 220-word spoken one (the size of a long
// shadowing clip), the quadratic case the pronunciation check and dictation scoring run on.
#include "ui/values/text_alignment.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

QString makeText(int words, unsigned seed, int extraEvery)
{
    static const char *vocab[] = {"der", "die", "das", "Haus", "ist", "groß", "und", "wir", "gehen", "heute",
        "nach", "Hause", "weil", "es", "regnet", "Kinder", "spielen", "im", "Garten", "gern", "Morgen", "früh"};
    QStringList out;
    unsigned x = seed;
    for (int i = 0; i < words; ++i) {
        x = x * 1103515245u + 12345u;
        out << QString::fromUtf8(vocab[(x >> 16) % std::size(vocab)]);
        if (extraEvery > 0 && i % extraEvery == extraEvery - 1)
            out << QStringLiteral("äh");
    }
    return out.join(QLatin1Char(' ')) + QLatin1Char('.');
}

} // namespace

int main()
{
    const QString expected = makeText(200, 7, 0);
    // Same text with a filler every tenth word (220 words) and every 17th word changed.
    QStringList spokenWords = makeText(200, 7, 10).toLower().split(QLatin1Char(' '));
    for (qsizetype i = 0; i < spokenWords.size(); i += 17)
        spokenWords[i] = QStringLiteral("falsch");
    const QString spoken = spokenWords.join(QLatin1Char(' '));

    const int runs = 200;
    std::vector<qint64> ns;
    ns.reserve(runs);
    double score = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const auto words = alignWords(expected, spoken);
        ns.push_back(t.nsecsElapsed());
        score = alignmentScore(words);
    }
    std::sort(ns.begin(), ns.end());
    QTextStream(stdout) << "alignWords 200 expected x " << spokenWords.size() << " spoken words: median "
                        << QString::number(double(ns[runs / 2]) / 1e6, 'f', 3) << " ms, best "
                        << QString::number(double(ns.front()) / 1e6, 'f', 3) << " ms, score "
                        << QString::number(score, 'f', 3) << " (" << runs << " runs)\n";
    return 0;
}
