/*
 * Compares an expected text with a spoken one word by word, and separately cuts a text into known
 * Han phrases. alignWords splits and normalises both sides, numbers the words, fills an
 * edit-distance table and walks it back from the end to mark the expected words. alignmentScore
 * then takes the share marked correct. groupKnownPhrases shares nothing with that path.
 */
#include "ui/values/text_alignment.h"

#include "ui/values/word_tokens.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

bool isIgnoredMark(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'!':
    case u'?':
    case u',':
    case 0x061F: // Arabic question mark
    case 0x060C: // Arabic comma
        return true;
    default:
        return false;
    }
}

QString withoutMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isIgnoredMark(c))
            out += c;
    }
    return out;
}

// Words as small integers, so the table fill compares ints instead of strings.
std::vector<int> internWords(const QStringList &words, QHash<QString, int> &ids)
{
    std::vector<int> out;
    out.reserve(words.size());
    for (const QString &w : words) {
        auto it = ids.constFind(w);
        // The new id is the map's size before the insertion: 0, 1, 2 and so on. Both sides must
        // use the same map, or equal words would get different numbers.
        if (it == ids.cend())
            it = ids.insert(w, int(ids.size()));
        out.push_back(it.value());
    }
    return out;
}

} // namespace

QString normalizeToken(const QString &word) { return withoutMarks(word.toLower()); }

QList<AlignedWord> alignWords(const QString &expected, const QString &spoken)
{
    // Split first and normalise word by word, so e and a keep the same indexes and the result can
    // show the original spelling.
    const QStringList e = tokenizeWords(expected);
    QStringList a;
    a.reserve(e.size());
    for (const QString &w : e)
        a.append(normalizeToken(w));
    // Here the marks go before the split, so a mark standing alone does not count as a spoken
    // word.
    const QStringList b = tokenizeWords(withoutMarks(spoken.toLower()));

    QHash<QString, int> ids;
    ids.reserve(a.size() + b.size());
    const std::vector<int> ai = internWords(a, ids);
    const std::vector<int> bi = internWords(b, ids);
    const size_t n = ai.size();
    const size_t m = bi.size();
    const size_t w = m + 1;
    // One flat array, row by row. Cell (i, j) is the least number of edits between the first i
    // expected and the first j spoken words, so column 0 is all missing words and row 0 all extra
    // ones.
    std::vector<int> d((n + 1) * w);
    auto at = [&](size_t i, size_t j) -> int & { return d[i * w + j]; };
    for (size_t i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (size_t j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            // The three ways to reach a cell: pair the two words, leave out the expected word, or
            // skip a spoken one.
            int v = at(i - 1, j - 1) + (ai[i - 1] != bi[j - 1] ? 1 : 0);
            v = std::min(v, at(i - 1, j) + 1);
            v = std::min(v, at(i, j - 1) + 1);
            at(i, j) = v;
        }
    }

    QList<AlignedWord> out;
    out.reserve(qsizetype(n));
    size_t i = n;
    size_t j = m;
    // Among equally cheap paths a pairing is preferred, then a missing word, then an extra one.
    // Expected "ich bin da" and spoken "ich da" cost 1: da pairs, bin is missing, ich pairs, for a
    // score of 2/3.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0) {
            const bool same = ai[i - 1] == bi[j - 1];
            if (at(i, j) == at(i - 1, j - 1) + (same ? 0 : 1)) {
                out.append({e[qsizetype(i - 1)], same ? WordMark::correct : WordMark::wrong});
                --i;
                --j;
                continue;
            }
        }
        if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            out.append({e[qsizetype(i - 1)], WordMark::missing});
            --i;
            continue;
        }
        // j is above 0 here, because in column 0 the test for a missing word always holds.
        --j; // an extra spoken word
    }
    // The walk collected the words from last to first.
    std::reverse(out.begin(), out.end());
    return out;
}

double alignmentScore(const QList<AlignedWord> &words)
{
    if (words.isEmpty())
        return 0.0;
    const auto correct = std::count_if(words.cbegin(), words.cend(), isCorrectWord);
    return double(correct) / double(words.size());
}

QList<PhraseSegment> groupKnownPhrases(const QString &text, const QSet<QString> &knownPhrases)
{
    // Whole code points, so a Han character outside the 16-bit range counts as one and is not cut
    // in half.
    const QList<uint> cps = text.toUcs4();
    QList<PhraseSegment> out;
    QString buffer;
    auto emitBuffer = [&] {
        if (!buffer.isEmpty()) {
            out.append({buffer, false});
            buffer.clear();
        }
    };
    qsizetype pos = 0;
    while (pos < cps.size()) {
        const char32_t c = cps[pos];
        if (QChar::script(c) != QChar::Script_Han) {
            buffer += QString::fromUcs4(&c, 1);
            ++pos;
            continue;
        }
        bool found = false;
        // Tries six characters first, or what is left of the text, then shorter runs. With 你好
        // known, 你好吗 gives 你好 as known and 吗 as other text.
        for (qsizetype k = std::min<qsizetype>(6, cps.size() - pos); k >= 1; --k) {
            const QString run = QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData() + pos), k);
            if (knownPhrases.contains(run)) {
                // The pending text comes before this phrase, so it must be output first.
                emitBuffer();
                out.append({run, true});
                pos += k;
                found = true;
                break;
            }
        }
        if (!found) {
            buffer += QString::fromUcs4(&c, 1);
            ++pos;
        }
    }
    emitBuffer();
    return out;
}
