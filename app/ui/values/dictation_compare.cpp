/*
 * Cuts typed text into tokens and marks them against a sentence by a word-level edit distance.
 * typedRuns does the cutting, typedTokens drops its white space, and finishedTokens holds back a
 * last word still being typed. compareDictation normalises both sides, fills a distance table,
 * picks the best-fitting sentence beginning, walks back through the table and turns the steps into
 * marks.
 */
#include "ui/values/dictation_compare.h"

#include "ui/values/word_tokens.h"

#include <QSet>
#include <vector>

namespace {

bool isLetterOrNumber(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<TypedRun> typedRuns(const QString &text)
{
    QList<TypedRun> runs;
    enum class Kind { none, space, other };
    Kind current = Kind::none;
    QString run;
    // Closes the open run. An empty run adds nothing, so two ideographs in a row can both call it
    // without leaving an empty piece between them.
    auto flush = [&] {
        if (!run.isEmpty())
            runs.append({run, current == Kind::space});
        run.clear();
        current = Kind::none;
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isCjkIdeograph(u)) {
            flush();
            runs.append({QString(c), false});
            continue;
        }
        const Kind kind = isScriptWhitespace(u) ? Kind::space : Kind::other;
        if (kind != current)
            flush();
        current = kind;
        run += c;
    }
    flush();
    return runs;
}

QStringList typedTokens(const QString &text)
{
    QStringList tokens;
    for (const TypedRun &r : typedRuns(text)) {
        if (!r.space)
            tokens.append(r.text);
    }
    return tokens;
}

bool isLastWordComplete(const QString &text, const QStringList &tokens)
{
    if (!text.isEmpty() && isScriptWhitespace(text.back().unicode()))
        return true;
    // An ideograph is a token by itself, so it counts as finished without a space after it.
    return !tokens.isEmpty() && hasCjk(tokens.last());
}

QStringList finishedTokens(const QString &text, const QStringList &tokens)
{
    if (tokens.isEmpty() || isLastWordComplete(text, tokens))
        return tokens;
    return tokens.mid(0, tokens.size() - 1);
}

QString normalizeWord(const QString &word)
{
    const QString lower = word.toLower();
    QString out;
    out.reserve(lower.size());
    // Walks code points, not UTF-16 units: a letter stored as a surrogate pair would otherwise be
    // classified by its halves and dropped.
    const auto units = lower.toUcs4();
    for (char32_t c : units) {
        if (isLetterOrNumber(c))
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

DictationComparison compareDictation(const QString &reference, const QStringList &typed)
{
    DictationComparison result;
    QStringList ref;
    for (const QString &w : tokenizeWords(reference)) {
        const QString n = normalizeWord(w);
        if (!n.isEmpty())
            ref.append(n);
    }
    QStringList words;
    // Maps each kept word back to its index in typed. For the tokens "-" and "Hallo", words[0] is
    // "hallo" and positions[0] is 1.
    QList<int> positions;
    for (int i = 0; i < typed.size(); ++i) {
        const QString n = normalizeWord(typed.at(i));
        if (!n.isEmpty()) {
            words.append(n);
            positions.append(i);
        }
    }
    // Sized before the early return, so callers get one entry per typed token even when no word is
    // left to compare.
    result.marks = QList<std::optional<DictationMark>>(typed.size());
    result.referenceWords = int(ref.size());
    const int R = int(ref.size());
    const int T = int(words.size());
    if (T == 0)
        return result;

    const int w = T + 1;
    std::vector<int> d(size_t(R + 1) * size_t(w));
    // at(j, k) is the fewest edits between the first j sentence words and the first k typed words,
    // kept row by row in one flat vector.
    auto at = [&](int j, int k) -> int & { return d[size_t(j) * size_t(w) + size_t(k)]; };
    for (int j = 0; j <= R; ++j)
        at(j, 0) = j;
    for (int k = 0; k <= T; ++k)
        at(0, k) = k;
    for (int j = 1; j <= R; ++j) {
        for (int k = 1; k <= T; ++k) {
            const int cost = ref.at(j - 1) == words.at(k - 1) ? 0 : 1;
            at(j, k) = std::min({at(j - 1, k - 1) + cost, at(j - 1, k) + 1, at(j, k - 1) + 1});
        }
    }
    // The alignment may stop at any sentence word, so words not yet reached cost nothing. For "ich
    // gehe nach hause" and typed "ich gehe" the last column reads 2, 1, 0, 1, 2, so end is 2. The
    // strict comparison keeps the shorter beginning on a tie.
    int end = 0;
    for (int e = 1; e <= R; ++e) {
        if (at(e, T) < at(end, T))
            end = e;
    }

    QList<AlignStep> steps;
    int j = end;
    int k = T;
    while (j > 0 || k > 0) {
        // Pairing two words is tried first, so it wins over an equally cheap omission or
        // insertion. The steps come out last to first, which is why the marking loop runs in
        // reverse.
        if (j > 0 && k > 0) {
            const int cost = ref.at(j - 1) == words.at(k - 1) ? 0 : 1;
            if (at(j, k) == at(j - 1, k - 1) + cost) {
                steps.append({cost == 0 ? QStringLiteral("match") : QStringLiteral("sub"), k - 1});
                --j;
                --k;
                continue;
            }
        }
        if (j > 0 && at(j, k) == at(j - 1, k) + 1) {
            steps.append({QStringLiteral("del"), -1});
            --j;
        } else {
            steps.append({QStringLiteral("ins"), k - 1});
            --k;
        }
    }

    const QSet<QString> anywhere(ref.cbegin(), ref.cend());
    // Set by a left-out sentence word and cleared by the next typed word. Typing "ich nach hause"
    // for "ich gehe nach hause" marks "nach" misplaced but "hause" correct again, so correct is 2
    // of 4.
    bool gap = false;
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        if (it->kind == QLatin1String("del")) {
            gap = true;
            continue;
        }
        DictationMark mark;
        if (it->kind == QLatin1String("match")) {
            mark = gap ? DictationMark::misplaced : DictationMark::correct;
            if (!gap)
                ++result.correct;
        } else {
            // A substituted or inserted word that occurs anywhere in the sentence is misplaced
            // rather than wrong; neither mark adds to correct.
            mark = anywhere.contains(words.at(it->typedIndex)) ? DictationMark::misplaced : DictationMark::wrong;
        }
        result.marks[positions.at(it->typedIndex)] = mark;
        gap = false;
    }
    return result;
}
