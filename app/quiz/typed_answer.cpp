/*
 * Decides whether a typed answer counts by bringing it and each accepted answer into the same
 * normal form and comparing for equality. The steps of normalizeTypedAnswer() build on each other:
 * punctuation becomes ASCII first, because the later separator and trailing-mark tests know only
 * the ASCII forms of those marks.
 */
#include "quiz/typed_answer.h"

#include "db/question.h"
#include "ui/values/word_tokens.h"

namespace {

bool isTrimSpace(char16_t c)
{
    // U+0085 is added for the ends of the text only; the inner collapsing does not treat it
    // specially.
    return isScriptWhitespace(c) || c == 0x85;
}

QString trimmedText(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimSpace(s[begin].unicode()))
        ++begin;
    while (end > begin && isTrimSpace(s[end - 1].unicode()))
        --end;
    return s.mid(begin, end - begin);
}

char16_t asciiPunctuation(char16_t c)
{
    switch (c) {
    case 0xFF0C:
        return u',';
    case 0x3002:
        return u'.';
    case 0xFF01:
        return u'!';
    case 0xFF1F:
        return u'?';
    case 0x3001:
        return u',';
    case 0xFF1A:
        return u':';
    case 0xFF1B:
        return u';';
    default:
        return c;
    }
}

bool hasHan(const QString &s)
{
    // Whole code points are needed, since Han characters beyond the basic plane take two UTF-16
    // units.
    const QList<uint> cps = s.toUcs4();
    for (const uint c : cps) {
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    }
    return false;
}

bool isInnerSeparator(char16_t c)
{
    return isScriptWhitespace(c) || c == u',' || c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':';
}

bool isTrailingMark(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == 0x061F || c == 0x060C || c == u',' || c == u' ';
}

} // namespace

QString normalizeTypedAnswer(const QString &text)
{
    QString s = trimmedText(text);
    for (QChar &c : s)
        c = QChar(asciiPunctuation(c.unicode()));
    s = s.toLower();

    QString collapsed;
    collapsed.reserve(s.size());
    bool inSpace = false;
    for (const QChar c : s) {
        if (isScriptWhitespace(c.unicode())) {
            if (!inSpace)
                collapsed += QLatin1Char(' ');
            inSpace = true;
        } else {
            collapsed += c;
            inSpace = false;
        }
    }
    s = collapsed;

    // One Han character is enough to drop the separators of the whole text: "你好，世界！" ends as
    // "你好世界".
    if (hasHan(s)) {
        QString joined;
        joined.reserve(s.size());
        for (const QChar c : s) {
            if (!isInnerSeparator(c.unicode()))
                joined += c;
        }
        s = joined;
    }

    // Marks and spaces go in any mix, so "Guten Tag ! ?" becomes "guten tag"; a text of marks
    // alone becomes empty.
    qsizetype end = s.size();
    while (end > 0 && isTrailingMark(s[end - 1].unicode()))
        --end;
    s.truncate(end);
    return s;
}

bool acceptsTypedAnswer(const Question &question, const QString &typed)
{
    // Stays empty when neither source applies; the split then yields one blank part, which is
    // skipped, and the result is false.
    QString list;
    if (question.acceptAnswer && !trimmedText(*question.acceptAnswer).isEmpty())
        list = *question.acceptAnswer;
    else if (question.qType == QLatin1String("order"))
        list = question.promptDe;
    const QString answer = normalizeTypedAnswer(typed);
    for (const QString &part : list.split(QLatin1Char('|'))) {
        const QString accepted = normalizeTypedAnswer(part);
        // A part that is blank once normalised would accept an empty answer.
        if (!accepted.isEmpty() && accepted == answer)
            return true;
    }
    return false;
}
