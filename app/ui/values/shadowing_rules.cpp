/*
 * Turns levels, scores and word marks into what is displayed, and words into the forms used for
 * lookups. segmentMark reduces several marks to one optional mark, the form scriptWordStyle takes.
 * Words and the doubtful list have to pass through the same doubtKey to be comparable.
 */
#include "ui/values/shadowing_rules.h"

#include "ui/theme/palette.h"

#include <QRegularExpression>
#include <cmath>

// A peak of exactly kSilentTakeDb is not silent, nor is a take without a level reading.
bool isSilentTake(bool gotLevel, double peakDb) { return gotLevel && peakDb < kSilentTakeDb; }

// Linear between the ends: -30 dBFS gives 0.5.
double micLevelOf(double dbfs) { return qBound(0.0, (dbfs + 60.0) / 60.0, 1.0); }

int scorePercent(double score) { return int(std::round(100.0 * score)); }

QString firstErrorLine(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    QString line = text;
    const int at = int(line.indexOf(lineBreak));
    if (at >= 0)
        line.truncate(at);
    line = line.trimmed();
    if (line.size() > 140)
        line.truncate(140);
    return line;
}

QString doubtKey(const QString &word)
{
    // "E-Mail!" becomes "email", while "don't" keeps its apostrophe.
    static const QRegularExpression other(QStringLiteral("[^\\p{L}\\p{N}'\u2019]+"));
    QString key = word.toLower();
    key.remove(other);
    return key;
}

QSet<QString> doubtKeys(const QStringList &doubt)
{
    QSet<QString> keys;
    for (const QString &d : doubt) {
        const QString k = doubtKey(d);
        // A word of punctuation alone leaves an empty key, which would match every other such
        // word.
        if (!k.isEmpty())
            keys.insert(k);
    }
    return keys;
}

ScriptWordStyle scriptWordStyle(
    std::optional<WordMark> mark, bool verdictPresent, bool doubtful, bool cjk, const Palette &pal)
{
    // Chinese words show their mark by colour alone.
    const ScriptUnderline marked = cjk ? ScriptUnderline::none : ScriptUnderline::dotted;
    if (!mark)
        return {pal.text, ScriptUnderline::none};
    switch (*mark) {
    case WordMark::correct:
        return {pal.success, ScriptUnderline::none};
    case WordMark::wrong:
        return {pal.wrong, marked};
    case WordMark::missing:
        // The verdict is tested first: once it is present, a missing word gets the warning colour
        // whether doubtful or not. Before that only doubtful words stand out.
        if (verdictPresent)
            return {pal.warning, marked};
        if (doubtful)
            return {QColor(251, 146, 60), ScriptUnderline::wavy};
        return {pal.text, ScriptUnderline::none};
    }
    return {pal.text, ScriptUnderline::none};
}

std::optional<WordMark> segmentMark(const QList<WordMark> &marks)
{
    if (marks.contains(WordMark::wrong))
        return WordMark::wrong;
    if (marks.contains(WordMark::missing))
        return WordMark::missing;
    if (marks.contains(WordMark::correct))
        return WordMark::correct;
    return std::nullopt;
}

QString tappedWord(const QString &text)
{
    // remove() takes out every match, so both alternatives apply: "(don't)," becomes "don't", with
    // the inner apostrophe kept.
    static const QRegularExpression edges(QStringLiteral("^[^\\p{L}\\p{N}]+|[^\\p{L}\\p{N}]+$"));
    QString w = text;
    w.remove(edges);
    return w;
}
