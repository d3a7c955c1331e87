/*
 * Decodes the pinyin chart from JSON, places tone marks on syllables and searches the chart.
 * Decoding checks the four top-level parts before it fills anything, then turns each entry into
 * text. One table of marked vowels decides both which letters can carry a mark and what they
 * become. The search brings typed text into the chart's own spelling before comparing, or looks
 * for example characters instead.
 */
#include "lessons/pinyin/pinyin_chart_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <algorithm>

namespace {

// One vowel with its four marked forms; tone t is found at index t - 1.
struct PinyinMarkedVowel {
    char16_t base;
    char16_t marked[4];
};

constexpr PinyinMarkedVowel pinyinMarkRows[] = {
    { u'a', { u'\u0101', u'\u00e1', u'\u01ce', u'\u00e0' } },
    { u'e', { u'\u0113', u'\u00e9', u'\u011b', u'\u00e8' } },
    { u'i', { u'\u012b', u'\u00ed', u'\u01d0', u'\u00ec' } },
    { u'o', { u'\u014d', u'\u00f3', u'\u01d2', u'\u00f2' } },
    { u'u', { u'\u016b', u'\u00fa', u'\u01d4', u'\u00f9' } },
    { u'\u00fc', { u'\u01d6', u'\u01d8', u'\u01da', u'\u01dc' } },
};

bool pinyinIsBaseVowel(QChar c)
{
    return std::any_of(std::begin(pinyinMarkRows), std::end(pinyinMarkRows),
        [c](const PinyinMarkedVowel &row) { return c.unicode() == row.base; });
}

// Entries of an unexpected type are written out as text instead of failing the whole chart; only
// an undefined value gives an empty string.
QString pinyinJsonText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return {};
}

// Looks at single UTF-16 units, so ideographs outside this block do not count.
bool pinyinHasUnifiedIdeograph(const QString &text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

} // namespace

std::optional<PinyinChartData> PinyinChartData::fromJson(const QByteArray &json, QString *why)
{
    // Lets each check leave in one statement, and copes with a caller that passed no place for the
    // reason.
    auto fail = [why](const QString &reason) -> std::optional<PinyinChartData> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    if (!doc.isObject())
        return fail(QStringLiteral("the chart is not a JSON object"));
    const QJsonObject root = doc.object();
    for (const char *key : { "initials", "finals" }) {
        if (!root.value(QLatin1String(key)).isArray())
            return fail(QStringLiteral("'%1' is missing or not an array").arg(QLatin1String(key)));
    }
    for (const char *key : { "cells", "tones" }) {
        if (!root.value(QLatin1String(key)).isObject())
            return fail(QStringLiteral("'%1' is missing or not an object").arg(QLatin1String(key)));
    }

    PinyinChartData data;
    for (const QJsonValue &v : root.value(QLatin1String("initials")).toArray())
        data.initials << pinyinJsonText(v);
    for (const QJsonValue &v : root.value(QLatin1String("finals")).toArray())
        data.finals << pinyinJsonText(v);
    const QJsonObject cells = root.value(QLatin1String("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        data.cells.insert(it.key(), pinyinJsonText(it.value()));
    const QJsonObject tones = root.value(QLatin1String("tones")).toObject();
    for (auto it = tones.begin(); it != tones.end(); ++it) {
        // An entry that is not an object gives the syllable no examples.
        const QJsonObject perTone = it.value().toObject();
        QHash<int, QString> examples;
        // Tones are looked up under the keys "1" to "4" and other keys are ignored. A missing tone
        // is not stored, so example() returns an empty string for it.
        for (int tone = 1; tone <= 4; ++tone) {
            const QJsonValue v = perTone.value(QString::number(tone));
            if (!v.isUndefined())
                examples.insert(tone, pinyinJsonText(v));
        }
        data.tones.insert(it.key(), examples);
    }
    return data;
}

QChar toneMarkTable(QChar base, int tone)
{
    if (tone < 1 || tone > 4)
        return {};
    for (const PinyinMarkedVowel &row : pinyinMarkRows) {
        if (row.base == base.unicode())
            return QChar(row.marked[tone - 1]);
    }
    return {};
}

QString addToneMark(const QString &syllable, int tone)
{
    if (tone < 1 || tone > 4)
        return syllable;
    // The mark goes on a or e if there is one, then on the o of "ou", then on the second letter of
    // "iu" or "ui". So "hao" is marked on a, "liu" on u and "gui" on i.
    qsizetype p = -1;
    if (syllable.contains(u'a'))
        p = syllable.indexOf(u'a');
    else if (syllable.contains(u'e'))
        p = syllable.indexOf(u'e');
    else if (syllable.contains(QLatin1String("ou")))
        p = syllable.indexOf(u'o');
    else if (syllable.contains(QLatin1String("iu")))
        p = syllable.indexOf(QLatin1String("iu")) + 1;
    else if (syllable.contains(QLatin1String("ui")))
        p = syllable.indexOf(QLatin1String("ui")) + 1;
    else {
        // Otherwise the last vowel takes the mark: "guo" is scanned from the end and gets it on o,
        // "long" on its only vowel.
        for (qsizetype i = syllable.size() - 1; i >= 0; --i) {
            if (pinyinIsBaseVowel(syllable.at(i))) {
                p = i;
                break;
            }
        }
    }
    if (p < 0)
        return syllable;
    QString marked = syllable;
    // The position always holds a vowel from the table and the tone is in range, so no null
    // character is written.
    marked[p] = toneMarkTable(syllable.at(p), tone);
    return marked;
}

QString stripToneMarks(const QString &typed)
{
    // The two strings are matched by index and must keep the same length. Marked and plain ü pass
    // through v, which the last step turns back into ü: "Lǜ" becomes "lǜ", "lv" and then "lü".
    static const QString from = QString::fromUtf16(u"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüÜ");
    static const QString to = QStringLiteral("aaaaeeeeiiiioooouuuuvvvvvv");
    QString text = typed.trimmed().toLower();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = from.indexOf(text.at(i));
        if (at >= 0)
            text[i] = to.at(at);
    }
    text.replace(u'v', QChar(0x00fc));
    return text;
}

// No value and an empty list mean different things: the page shows the whole chart for the first
// and a "no results" text for the second.
std::optional<QStringList> searchChartSyllables(const PinyinChartData &data, const QString &query)
{
    const QString t = query.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // Syllables are gathered row by row in chart order, and one that stands in several cells is
    // taken once.
    QStringList candidates;
    QSet<QString> seen;
    for (const QString &final : data.finals) {
        for (const QString &initial : data.initials) {
            const auto it = data.cells.constFind(initial + u'|' + final);
            if (it == data.cells.constEnd() || seen.contains(*it))
                continue;
            seen.insert(*it);
            candidates << *it;
        }
    }

    QStringList result;
    if (pinyinHasUnifiedIdeograph(t)) {
        for (const QString &syllable : candidates) {
            const auto examples = data.tones.constFind(syllable);
            if (examples == data.tones.constEnd())
                continue;
            // The query has to contain the example, not the reverse, so a typed sentence finds the
            // syllables of its characters. Empty examples are skipped because any text contains an
            // empty string.
            const bool hit = std::any_of(examples->begin(), examples->end(),
                [&t](const QString &example) { return !example.isEmpty() && t.contains(example); });
            if (hit)
                result << syllable;
        }
        return result;
    }

    const QString n = stripToneMarks(t);
    // For "an" the syllable "an" comes first, then "ang", then "ban"; within a rank the chart
    // order stays.
    QList<QStringList> byRank(3);
    for (const QString &syllable : candidates) {
        if (syllable == n)
            byRank[0] << syllable;
        else if (syllable.startsWith(n))
            byRank[1] << syllable;
        else if (syllable.contains(n))
            byRank[2] << syllable;
    }
    return byRank[0] + byRank[1] + byRank[2];
}

bool opensFinalGroup(const QString &final)
{
    return final == QLatin1String("ia") || final == QLatin1String("ua") || final == QString::fromUtf16(u"üe");
}
