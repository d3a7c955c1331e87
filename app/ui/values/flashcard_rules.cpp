/*
 * Turns the raw facts of a card session, such as typed text, a drag offset, a queue position or
 * the log of grades, into the values a screen shows or stores. The typed text and the word it is
 * checked against both pass through normalizeTyped, so a change there shifts both sides together.
 * The grade words link the parts: a swipe yields "again" or "good", and the summary counts "again"
 * and "hard" as missed. Nothing is remembered between calls except constant tables.
 */
#include "ui/values/flashcard_rules.h"

#include "ui/speech/tts_service.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

const QString &flashcardReadingSeparator()
{
    static const QString sep = QStringLiteral(" — ");
    return sep;
}

QString flashcardWithoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

// For example " Das Mädchen!" becomes "das mädchen!", then "mädchen!", "madchen!" and at last
// "madchen".
QString normalizeTyped(const QString &text)
{
    // The white space after the article is required, so "die" alone and "Dieb" keep their letters.
    static const QRegularExpression leadingArticle(
        QStringLiteral("^(der|die|das|ein|eine|the|a|an)\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spaceRun(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    // The two strings are parallel: the letter at an index here is replaced by the one at the same
    // index in plain. Both must stay 22 characters long and in the same order.
    static const QString accented = QStringLiteral("äöüéèêëáàâíìîïóòôúùûçñ");
    static const QString plain = QStringLiteral("aoueeeeaaaiiiiooouuucn");

    // Leading white space would keep the article from being seen as one (" der Hund").
    QString s = text.trimmed().toLower();
    s.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    s.remove(leadingArticle);
    QString folded;
    folded.reserve(s.size());
    for (const QChar c : std::as_const(s)) {
        const qsizetype at = accented.indexOf(c);
        folded.append(at >= 0 ? plain.at(at) : c);
    }
    QString kept;
    kept.reserve(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        // Characters beyond U+FFFF, rare Han ones among them, come as two halves, and neither half
        // is a letter by itself. The pair is judged as one code point and kept or dropped whole.
        if (c.isHighSurrogate() && i + 1 < folded.size()) {
            const char32_t u = QChar::surrogateToUcs4(c, folded.at(i + 1));
            if (QChar::isLetterOrNumber(u) || QChar::isSpace(u)) {
                kept.append(c);
                kept.append(folded.at(i + 1));
            }
            ++i;
            continue;
        }
        if (c.isLetterOrNumber() || c.isSpace())
            kept.append(c);
    }
    // Dropped punctuation can leave two spaces side by side ("guten - tag"), so runs are joined
    // only now.
    return kept.trimmed().replace(spaceRun, QStringLiteral(" "));
}

std::optional<QString> flashcardReading(const VocabWord &word)
{
    if (!containsHan(word.wordDe) || !word.explDe || word.explDe->isEmpty())
        return std::nullopt;
    const qsizetype at = word.explDe->indexOf(flashcardReadingSeparator());
    return at < 0 ? *word.explDe : word.explDe->left(at);
}

bool typedAnswerMatches(const VocabWord &word, const QString &typed)
{
    // Input made only of punctuation normalizes to nothing and is refused here; otherwise it would
    // equal any word or reading that also normalizes to nothing.
    const QString q = normalizeTyped(typed);
    if (q.isEmpty())
        return false;
    if (q == normalizeTyped(word.wordDe))
        return true;
    if (const auto reading = flashcardReading(word))
        return flashcardWithoutSpaces(q) == flashcardWithoutSpaces(normalizeTyped(*reading));
    return false;
}

// Both comparisons are strict: a release at exactly 110 or −110 gives no grade.
std::optional<QString> swipeGradeFor(qreal offset)
{
    if (offset < -kFlashcardSwipeLimit)
        return QStringLiteral("again");
    if (offset > kFlashcardSwipeLimit)
        return QStringLiteral("good");
    return std::nullopt;
}

QColor swipeTintColor(qreal offset)
{
    return offset >= 0 ? QColor(0x34D399) : QColor(0xFB7185);
}

qreal swipeTintOpacity(qreal offset)
{
    // The strength is the same on both sides: −70 gives 0.5 × 0.3 = 0.15, and from 140 outward it
    // stays at 0.3.
    return std::abs(std::clamp(offset / 140.0, -1.0, 1.0)) * 0.3;
}

qreal swipeAgainBadgeOpacity(qreal offset)
{
    return offset < -20 ? std::clamp(-offset / 120.0, 0.0, 1.0) : 0.0;
}

qreal swipeGoodBadgeOpacity(qreal offset)
{
    return offset > 20 ? std::clamp(offset / 120.0, 0.0, 1.0) : 0.0;
}

QList<FlashcardExample> flashcardExamples(const VocabWord &word, Lang uiLang)
{
    QList<FlashcardExample> out;
    if (!word.exDe.isEmpty()) {
        std::optional<QString> tr;
        if (uiLang == Lang::fa)
            tr = word.exFa;
        else if (uiLang == Lang::en)
            tr = word.exEn;
        out.append({ word.exDe, tr });
    }
    // An item is read by position: sentence, Persian, English. A shorter item still gives its
    // sentence, without a translation.
    for (const QStringList &item : word.examples) {
        if (item.isEmpty() || item.first().isEmpty())
            continue;
        std::optional<QString> tr;
        if (uiLang == Lang::fa && item.size() >= 2)
            tr = item.at(1);
        else if (uiLang == Lang::en && item.size() >= 3)
            tr = item.at(2);
        out.append({ item.first(), tr });
    }
    return out;
}

int nextExampleIndex(int index, int count)
{
    // Without this return the clamp would get an upper bound below its lower one and the remainder
    // would divide by zero.
    if (count <= 0)
        return 0;
    return (std::clamp(index, 0, count - 1) + 1) % count;
}

std::optional<QColor> articleColor(const QString &article)
{
    const QString a = article.trimmed().toLower();
    if (a == QLatin1String("der"))
        return QColor(0x3B82F6);
    if (a == QLatin1String("die"))
        return QColor(0xEF4444);
    if (a == QLatin1String("das"))
        return QColor(0x58A700);
    return std::nullopt;
}

FlashcardDotKind flashcardDotKind(const VocabWord &word, int position, int initialLength)
{
    // The position is tested first, so a place past the initial queue is a retry whatever the
    // word's own numbers say: with 10 words at the start, position 10 is the first such dot.
    if (position >= initialLength)
        return FlashcardDotKind::retry;
    return word.reps != 0 || word.strength != 0 ? FlashcardDotKind::due : FlashcardDotKind::fresh;
}

FlashcardSummary flashcardSummary(const QList<QPair<VocabWord, QString>> &log)
{
    FlashcardSummary s;
    // Personal and public words may share an id: the kind is part of a word's identity. A word
    // missed once and graded again later is counted once, as missed, so known and retry add up to
    // the words reviewed.
    QSet<QPair<bool, qint64>> seen;
    QSet<QPair<bool, qint64>> retrySeen;
    for (const auto &[word, grade] : log) {
        const QPair<bool, qint64> identity { word.personal, word.id };
        seen.insert(identity);
        const bool missed = grade == QLatin1String("again") || grade == QLatin1String("hard");
        if (missed && !retrySeen.contains(identity)) {
            retrySeen.insert(identity);
            s.retryWords.append(word);
        }
    }
    // Each identity in retrySeen is also in seen, so this cannot fall below zero. A log of A
    // "again", A "good", B "good" gives 2 seen, 1 missed, 1 known and a score of 50.
    s.known = int(seen.size() - retrySeen.size());
    if (!seen.isEmpty())
        s.score = int(std::floor(s.known * 100.0 / double(seen.size()) + 0.5));
    return s;
}
