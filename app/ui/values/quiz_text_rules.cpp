/*
 * Cuts, orders and directs the texts of a quiz question. The functions work from their arguments
 * alone, except optionOrder, which draws from the one generator that seedQuizShuffle reseeds. A
 * seed therefore fixes the orders only if the same calls follow in the same sequence. The regular
 * expressions are function-local statics, so they are built once, on first use.
 */
#include "ui/values/quiz_text_rules.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace {

bool textRulesArabicLetter(char32_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF)
        || (c >= 0xFE70 && c <= 0xFEFF);
}

bool textRulesLatinOrHan(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F)
        || (c >= 0x4E00 && c <= 0x9FFF);
}

} // namespace

std::optional<QuotedSpan> quotedRtlSpan(const QString &prompt)
{
    // The group must hold at least one Arabic-script character and no quote mark, so a match
    // cannot run across two quoted passages. U+201C is in both the opening and the closing class
    // because German „…“ closes with the mark that opens English “…”.
    static const QRegularExpression pattern(
        QStringLiteral("[\\x{201C}\"\\x{00AB}\\x{201E}]"
                       "([^\\x{201C}\\x{201D}\"\\x{00AB}\\x{00BB}\\x{201E}]*"
                       "[\\x{0600}-\\x{06FF}\\x{0750}-\\x{077F}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"
                       "[^\\x{201C}\\x{201D}\"\\x{00AB}\\x{00BB}\\x{201E}]*)"
                       "[\\x{201D}\"\\x{00BB}\\x{201C}]"));
    const QRegularExpressionMatch m = pattern.match(prompt);
    if (!m.hasMatch())
        return std::nullopt;
    // The match includes its quote marks, so Was heißt «سلام»? becomes Was heißt “…”? and the
    // passage is سلام. Only the first match is replaced.
    const QString shortened
        = (prompt.left(m.capturedStart()) + QStringLiteral("\u201C\u2026\u201D") + prompt.mid(m.capturedEnd()))
              .trimmed();
    // Tested on the shortened text, so Latin letters inside the removed passage do not count as
    // surrounding text.
    const QList<uint> points = shortened.toUcs4();
    if (!std::any_of(points.cbegin(), points.cend(), [](uint c) { return textRulesLatinOrHan(c); }))
        return std::nullopt;
    return QuotedSpan { shortened, m.captured(1).trimmed() };
}

bool isEarlyA1Lesson(const QString &level, const std::optional<QString> &subcategory)
{
    if (level != QLatin1String("A1") || !subcategory)
        return false;
    // Anchored at the start only, so a title may follow the number.
    static const QRegularExpression lesson(QStringLiteral("^(?:درس|Lesson)\\s*([0-9۰-۹]+)"));
    const QRegularExpressionMatch m = lesson.match(*subcategory);
    if (!m.hasMatch())
        return false;
    qint64 n = 0;
    for (const QChar ch : m.captured(1)) {
        // Persian digits start at U+06F0, so ۳ (U+06F3) gives 3.
        const int d = ch.unicode() >= 0x06F0 ? ch.unicode() - 0x06F0 : ch.unicode() - '0';
        n = n * 10 + d;
        // Leaving at 9 also keeps n from overflowing on a long run of digits: "12" gives 1, then
        // 12, and stops.
        if (n >= 9)
            return false;
    }
    return true;
}

Qt::LayoutDirection optionTextDirection(const QString &text)
{
    for (const uint c : text.toUcs4()) {
        if (textRulesArabicLetter(c))
            return Qt::RightToLeft;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F)
            || (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF))
            return Qt::LeftToRight;
    }
    return Qt::LeftToRight;
}

QString isolateLatinRuns(const QString &text)
{
    const bool hasRtl = std::any_of(
        text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() >= 0x0590 && ch.unicode() <= 0x08FF; });
    if (!hasRtl)
        return text;
    // A run starts at a letter or digit and continues over spaces and the listed punctuation as
    // long as another word follows, so "Guten Tag, Anna!" is one run. Closing marks such as ! stay
    // inside the isolate.
    static const QRegularExpression run(
        QStringLiteral("[A-Za-zÀ-ÿĀ-ſ0-9][A-Za-zÀ-ÿĀ-ſ0-9'’]*(?:[ ]*[/\\-,.:;()→←+=&]*[ "
                       "]*[A-Za-zÀ-ÿĀ-ſ0-9][A-Za-zÀ-ÿĀ-ſ0-9'’]*)*[.!?)]*"));
    QString out;
    qsizetype last = 0;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(0x2066) + m.captured() + QChar(0x2069);
        // last is the end of the text already copied; the next round copies the gap from there
        // unchanged.
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

std::mt19937 &quizShuffleGenerator()
{
    static std::mt19937 generator(QRandomGenerator::global()->generate());
    return generator;
}

void seedQuizShuffle(quint32 seed)
{
    quizShuffleGenerator().seed(seed);
}

QList<int> optionOrder(const QStringList &options)
{
    const int n = int(options.size());
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    static const QRegularExpression trueFalse(
        QStringLiteral("^(true|yes|对)$"), QRegularExpression::CaseInsensitiveOption);
    // The size test must come first, since first() needs a non-empty list. Only the first option
    // is compared, in any letter case.
    if (n == 3 && trueFalse.match(options.first()).hasMatch())
        return order;
    static const QRegularExpression placeholder(QStringLiteral("^\\[[A-D]\\]$"));
    if (n > 0 && std::all_of(options.cbegin(), options.cend(), [](const QString &o) {
            return placeholder.match(o).hasMatch();
        }))
        return order;
    if (n >= 2) {
        std::mt19937 &g = quizShuffleGenerator();
        // A Fisher-Yates shuffle: four options take three draws, for i = 3, 2 and 1. The range
        // includes i, so an option may keep its place. The standard leaves the distribution's
        // algorithm open, so one seed can give different orders with different standard libraries.
        for (int i = n - 1; i > 0; --i) {
            std::uniform_int_distribution<int> pick(0, i);
            std::swap(order[i], order[pick(g)]);
        }
    }
    return order;
}

PromptParts promptParts(const QString &promptDe)
{
    const qsizetype at = promptDe.indexOf(QChar(0x2063));
    // Without a separator the prompt is returned as it came, not trimmed.
    if (at < 0)
        return { promptDe, std::nullopt };
    PromptParts parts { promptDe.left(at).trimmed(), std::nullopt };
    const QString spoken = promptDe.mid(at + 1).trimmed();
    if (!spoken.isEmpty())
        parts.spoken = spoken;
    return parts;
}
