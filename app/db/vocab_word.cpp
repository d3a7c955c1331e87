/*
 * Builds vocabulary words and form matches from JSON and finds which inflected forms of a verb
 * equal a looked-up word. Nearly every value passes through one conversion to text that keeps a
 * missing value apart from an empty one, and the card and idiom readers rest on it. The parsers
 * for stored columns take JSON text and answer malformed input with an empty result instead of an
 * error. Form matching and the building of lookup keys share one tense table and one rule for
 * picking the compared word, so a change to either reaches both. Nothing here keeps state between
 * calls.
 */
#include "db/vocab_word.h"

#include "db/json_text.h"
#include "core/whole_number.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// The text form of a JSON value: texts as they are, numbers in decimal, booleans as true/false,
// lists and maps as their JSON text; none for null and a missing member.
std::optional<QString> vocabJsonTextForm(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        // A whole number inside qint64 in decimal digits; any other number in its shortest form.
        const double d = v.toDouble();
        // The trunc test keeps a fraction from being printed as a whole number: 3.0 gives "3",
        // while 2.5 goes on to the shortest form and gives "2.5".
        if (const std::optional<qint64> n = asWhole(v, wholeInt64Range); n && std::trunc(d) == d)
            return QString::number(*n);
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(jsonText(v));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

// A plain text field of a card: its text form, a null QString for none.
QString vocabCardText(const QJsonObject &card, const char *key)
{
    // The null QString matters: isNull tells a missing field from one that was sent as an empty
    // text.
    return vocabJsonTextForm(card.value(QLatin1String(key))).value_or(QString());
}

std::optional<QString> vocabCardOptional(const QJsonObject &card, const char *key)
{
    return vocabJsonTextForm(card.value(QLatin1String(key)));
}

// Only a JSON number counts. The text "12", a null, a missing member and a number for which
// asWhole gives no value all become 0.
qint64 vocabCardInt(const QJsonObject &card, const char *key)
{
    const QJsonValue v = card.value(QLatin1String(key));
    return v.isDouble() ? asWhole(v, wholeInt64Range).value_or(0) : 0;
}

// The first and the last blank-separated word of a stored form (empty for a blank form).
std::pair<QStringView, QStringView> vocabFormEnds(QStringView form)
{
    // Without the trim, a leading blank would make the first word empty and a trailing one the
    // last.
    form = form.trimmed();
    if (form.isEmpty())
        return {};
    qsizetype firstEnd = 0;
    while (firstEnd < form.size() && !form.at(firstEnd).isSpace())
        ++firstEnd;
    qsizetype lastStart = form.size();
    while (lastStart > 0 && !form.at(lastStart - 1).isSpace())
        --lastStart;
    // Both are views into the caller's text, which must outlive them. "habe gemacht" gives "habe"
    // and "gemacht"; a single word is both first and last.
    return { form.first(firstEnd), form.sliced(lastStart) };
}

// How a tense's forms are looked up: by their first word, their last (the compound tenses), or
// the last when the first is a form of würde.
enum class FormBy { first, last, wuerd };
// The keys are the member names in the conjugation map, and their order here is the order in which
// matchConjugatedForms reports the tenses.
const std::pair<const char *, FormBy> kFormTenses[] = {
    { "present", FormBy::first },
    { "praeteritum", FormBy::first },
    { "konjunktiv1", FormBy::first },
    { "perfekt", FormBy::last },
    { "plusquamperfekt", FormBy::last },
    { "futur1", FormBy::last },
    { "konjunktiv2", FormBy::wuerd },
};

// The word of a stored form that a looked-up word is compared with (empty for a blank form).
QStringView formComparedWord(QStringView form, FormBy by)
{
    const auto [firstWord, lastWord] = vocabFormEnds(form);
    if (firstWord.isEmpty())
        return {};
    // For konjunktiv2 the first word decides: "würde machen" is compared by "machen", but "wäre"
    // by itself. The prefix "würd" covers würdest, würden and würdet too.
    bool byLast = by == FormBy::last;
    if (by == FormBy::wuerd)
        byLast = firstWord.startsWith(QStringLiteral("würd"), Qt::CaseInsensitive);
    return byLast ? lastWord : firstWord;
}

} // namespace

FormMatch FormMatch::fromJson(const QJsonObject &map)
{
    FormMatch m;
    // The default "present" of the struct survives only a missing or null tense; an empty text
    // replaces it.
    if (const auto tense = vocabJsonTextForm(map.value(QStringLiteral("tense"))))
        m.tense = *tense;
    m.form = vocabJsonTextForm(map.value(QStringLiteral("form"))).value_or(QString());
    // A null person becomes a null text instead of being dropped. A persons member that is no list
    // reads as an empty one.
    for (const QJsonValue &p : map.value(QStringLiteral("persons")).toArray())
        m.persons << vocabJsonTextForm(p).value_or(QString());
    return m;
}

QString VocabWord::displayWord() const
{
    if (!article.isEmpty())
        return article + QLatin1Char(' ') + wordDe;
    return wordDe;
}

QString VocabWord::meaningFor(Lang uiLang) const
{
    switch (uiLang) {
    case Lang::en:
        return trEn.value_or(trFa.value_or(QString()));
    case Lang::de:
        return explDe.value_or(trEn.value_or(trFa.value_or(QString())));
    case Lang::fa:
        break;
    }
    return trFa.value_or(QString());
}

VocabWord VocabWord::fromCardJson(const QJsonObject &card, const QString &levelAsked)
{
    VocabWord w;
    w.id = vocabCardInt(card, "id");
    w.level = vocabCardOptional(card, "level").value_or(levelAsked);
    // The fallback is an empty but non-null text, since the headword is never none, unlike the
    // plain fields below.
    w.wordDe = vocabCardOptional(card, "word_de").value_or(QStringLiteral(""));
    w.article = vocabCardText(card, "article");
    w.plural = vocabCardText(card, "plural");
    w.trFa = vocabCardOptional(card, "translation_fa");
    w.trEn = vocabCardOptional(card, "translation_en");
    w.explDe = vocabCardOptional(card, "explanation_de");
    w.exDe = vocabCardText(card, "example_de");
    w.exFa = vocabCardText(card, "example_fa");
    w.exEn = vocabCardText(card, "example_en");
    w.ourFa = vocabCardText(card, "our_translation_fa");
    w.pron = vocabCardText(card, "pronunciation");
    w.clipUrl = vocabCardText(card, "clip_url");
    for (const QJsonValue &item : card.value(QStringLiteral("examples")).toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject e = item.toObject();
        // Always three entries, so the languages keep their positions: an item with only
        // example_de "Hallo" gives "Hallo" and two null texts.
        w.examples << QStringList { vocabCardText(e, "example_de"), vocabCardText(e, "example_fa"),
            vocabCardText(e, "example_en") };
    }
    // Interval, ease and reps are not read from a card and keep the defaults 0, 2.5 and 0.
    w.strength = vocabCardInt(card, "strength");
    return w;
}

VocabWord VocabWord::fromIdiomJson(const QJsonObject &idiom)
{
    VocabWord w;
    w.id = vocabCardInt(idiom, "id");
    w.level = vocabCardOptional(idiom, "level").value_or(QStringLiteral("A1"));
    w.wordDe = vocabCardOptional(idiom, "word_de").value_or(QStringLiteral(""));
    w.trFa = vocabCardOptional(idiom, "translation_fa");
    w.exDe = vocabCardText(idiom, "example_de");
    w.exFa = vocabCardText(idiom, "example_fa");
    w.strength = vocabCardInt(idiom, "strength");
    return w;
}

QStringList parseTextList(const QJsonValue &value)
{
    QStringList out;
    // Only JSON text is accepted here; a value that is already a list gives an empty result.
    if (!value.isString() || value.toString().isEmpty())
        return out;
    const auto parsed = parseJsonText(value.toString().toUtf8());
    if (!parsed || !parsed->isArray())
        return out;
    for (const QJsonValue &item : parsed->toArray()) {
        // A null is no word; every other item counts in its text form.
        const QString text = vocabJsonTextForm(item).value_or(QString());
        // Trimming serves the test alone. The stored text ["groß", null, " ", 3] gives "groß" and
        // "3".
        if (!text.trimmed().isEmpty())
            out << text;
    }
    return out;
}

std::optional<QJsonObject> parseConjugation(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject();
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const auto parsed = parseJsonText(value.toString().toUtf8());
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return parsed->toObject();
}

QList<QStringList> parseStoredExamples(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return {};
    const auto parsed = parseJsonText(value.toString().toUtf8());
    if (!parsed || !parsed->isArray())
        return {};
    QList<QStringList> out;
    for (const QJsonValue &e : parsed->toArray()) {
        // One malformed entry discards the whole list, unlike parseTextList, which drops single
        // items: [["Hallo"], 5] gives no examples at all.
        if (!e.isArray())
            return {};
        QStringList sentences;
        for (const QJsonValue &s : e.toArray()) {
            if (s.isString())
                sentences << s.toString();
            else if (s.isNull())
                sentences << QString();
            else
                return {};
        }
        out << sentences;
    }
    return out;
}

QList<FormMatch> matchConjugatedForms(const QJsonObject &conj, const QString &word)
{
    QList<FormMatch> out;
    if (word.isEmpty())
        return out;
    // The infinitive is lowered but word is not, so callers must pass word in lower case. Stopping
    // here also leaves out forms that look like the infinitive, such as "machen" for wir and
    // sie/Sie.
    if (vocabJsonTextForm(conj.value(QStringLiteral("infinitive"))).value_or(QString()).toLower() == word)
        return out;
    static const QStringList persons { QStringLiteral("ich"), QStringLiteral("du"), QStringLiteral("er/sie/es"),
        QStringLiteral("wir"), QStringLiteral("ihr"), QStringLiteral("sie/Sie") };
    // Collects persons that share a form: "machte" stored for ich and for er/sie/es becomes one
    // praeteritum match with both persons. The same form in another tense stays a separate match.
    auto add = [&out](const QString &tense, const QString &form, const QString &person) {
        for (FormMatch &m : out) {
            if (m.tense == tense && m.form == form) {
                if (!person.isEmpty() && !m.persons.contains(person))
                    m.persons << person;
                return;
            }
        }
        FormMatch m;
        m.tense = tense;
        m.form = form;
        if (!person.isEmpty())
            m.persons << person;
        out << m;
    };
    for (const auto &[key, by] : kFormTenses) {
        const QJsonArray items = conj.value(QLatin1String(key)).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString form = vocabJsonTextForm(items.at(i)).value_or(QString());
            const QStringView compared = formComparedWord(form, by);
            // The position in the list names the person; an entry past the sixth still matches,
            // but without a person.
            if (!compared.isEmpty() && compared.compare(word, Qt::CaseInsensitive) == 0)
                add(QLatin1String(key), form, i < persons.size() ? persons.at(i) : QString());
        }
    }
    const QJsonObject imperative = conj.value(QStringLiteral("imperativ")).toObject();
    // du, ihr and Sie in this order, then any other person the map holds.
    QStringList imperativePersons { QStringLiteral("du"), QStringLiteral("ihr"), QStringLiteral("Sie") };
    // The keys come in sorted order, so the further persons are reported in a stable sequence.
    for (const QString &key : imperative.keys()) {
        if (!imperativePersons.contains(key))
            imperativePersons << key;
    }
    for (const QString &person : imperativePersons) {
        // A person the map lacks gives an empty form, which the test below passes over.
        const QString form = vocabJsonTextForm(imperative.value(person)).value_or(QString());
        const QStringView firstWord = formComparedWord(form, FormBy::first);
        if (!firstWord.isEmpty() && firstWord.compare(word, Qt::CaseInsensitive) == 0)
            add(QStringLiteral("imperativ"), form, person);
    }
    const QString participle = vocabJsonTextForm(conj.value(QStringLiteral("partizip2"))).value_or(QString());
    // The participle is compared whole and carries no person.
    if (!participle.isEmpty() && participle.toLower() == word)
        add(QStringLiteral("partizip2"), participle, QString());
    return out;
}

QStringList conjugationLookupKeys(const QJsonObject &conj)
{
    // The words matchConjugatedForms compares, each in the forms a case-blind comparison meets.
    QStringList keys;
    // The folded spelling is added only where it differs from the lower-cased one. The word is
    // copied into the list, so the view passed in need not outlive the call.
    const auto add = [&keys](QStringView word) {
        if (word.isEmpty())
            return;
        keys << word.toString().toLower();
        const QString folded = word.toString().toCaseFolded();
        if (folded != keys.last())
            keys << folded;
    };
    for (const auto &[key, by] : kFormTenses) {
        // The compared word is a view into a temporary text that lives until the end of this
        // statement, so add must run within the same expression.
        for (const QJsonValue &item : conj.value(QLatin1String(key)).toArray())
            add(formComparedWord(vocabJsonTextForm(item).value_or(QString()), by));
    }
    const QJsonObject imperative = conj.value(QStringLiteral("imperativ")).toObject();
    for (auto it = imperative.begin(); it != imperative.end(); ++it)
        add(formComparedWord(vocabJsonTextForm(it.value()).value_or(QString()), FormBy::first));
    // Added whole, as matchConjugatedForms compares it. The infinitive is not filtered out of the
    // keys, so a key can exist for which that function returns nothing.
    add(vocabJsonTextForm(conj.value(QStringLiteral("partizip2"))).value_or(QString()));
    keys.removeDuplicates();
    return keys;
}
