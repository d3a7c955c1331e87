/*
 * Turns a JSON object or a database row into a Question, and picks the answer, explanation and
 * translation texts from it. Both sources share toInt and parseOptionList, so int fields and
 * option lists follow the same rules. Numbers are read leniently, an odd value becoming none,
 * while a JSON text field of the wrong type throws. fromJson asks for keys by name; fromRow walks
 * the columns and finds the field through columnOf.
 */
#include "db/question.h"

#include "db/json_text.h"
#include "db/sql_values.h"

#include <QJsonArray>
#include <QLocale>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::invalid_argument(what.toStdString());
}

std::optional<qint64> numberFromJson(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The upper literal has no exact double and rounds up to 2^63, one past the largest
        // qint64, so it needs >=; -2^63 is exact and fits, so < lets it in. Without this test the
        // cast below would be undefined for a huge or non-finite value.
        if (!std::isfinite(d) || d >= 9223372036854775807.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return qint64(std::trunc(d));
    }
    if (v.isString())
        return integerFromText(v.toString());
    return std::nullopt;
}

// Absent or null gives none; a number field that holds something else gives none too, so one odd
// value from the server does not sink the whole question.
std::optional<qint64> optNumber(const QJsonObject &m, const char *key)
{
    const QJsonValue v = m.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return numberFromJson(v);
}

// Stricter than optNumber: {"level": 1} throws instead of giving none. An empty text is a value
// and stays one.
std::optional<QString> optText(const QJsonObject &m, const char *key)
{
    const QJsonValue v = m.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        fail(QStringLiteral("question field %1 is not a text").arg(QLatin1String(key)));
    return v.toString();
}

// The range is tested before narrowing, so 3000000000 gives none rather than a wrapped int.
std::optional<int> toInt(std::optional<qint64> n)
{
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

// Gives a text for any JSON type, so a list keeps its length and each option its position: ["a",
// null, true] becomes "a", "" and "true".
QString elementText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString::fromUtf8(jsonText(v));
    }
}

// Lets fromRow switch on a column's name. A new column needs a value here, an entry in columnOf's
// table and a case in fromRow; without the table entry it falls to Other and is ignored.
enum class Col {
    Id,
    Level,
    CategoryId,
    Subcategory,
    SubEn,
    SubDe,
    QType,
    PromptDe,
    PromptEn,
    PromptFa,
    Options,
    OptionsEn,
    OptionsDe,
    CorrectIndex,
    AcceptAnswer,
    ExplFa,
    ExplEn,
    ExplDe,
    ImageUrl,
    ClockHour,
    ClockMinute,
    HintFa,
    Other
};

// Matching is exact and case-sensitive. Rows use short names such as sub_en and expl_fa where
// fromJson reads subcategory_en and explanation_fa.
Col columnOf(const char *name)
{
    static const struct {
        const char *name;
        Col col;
    } table[] = { { "id", Col::Id }, { "level", Col::Level }, { "category_id", Col::CategoryId },
        { "subcategory", Col::Subcategory }, { "sub_en", Col::SubEn }, { "sub_de", Col::SubDe },
        { "q_type", Col::QType }, { "prompt_de", Col::PromptDe }, { "prompt_en", Col::PromptEn },
        { "prompt_fa", Col::PromptFa }, { "options", Col::Options }, { "options_en", Col::OptionsEn },
        { "options_de", Col::OptionsDe }, { "correct_index", Col::CorrectIndex },
        { "accept_answer", Col::AcceptAnswer }, { "expl_fa", Col::ExplFa }, { "expl_en", Col::ExplEn },
        { "expl_de", Col::ExplDe }, { "image_url", Col::ImageUrl }, { "clock_hour", Col::ClockHour },
        { "clock_minute", Col::ClockMinute }, { "hint_fa", Col::HintFa } };
    for (const auto &e : table) {
        if (std::strcmp(e.name, name) == 0)
            return e.col;
    }
    return Col::Other;
}

std::optional<QStringList> optionColumn(const SQLite::Column &c)
{
    const auto text = columnText(c);
    if (!text)
        return std::nullopt;
    return parseOptionList(QJsonValue(*text));
}

} // namespace

std::optional<QStringList> parseOptionList(const QJsonValue &value)
{
    QJsonValue v = value;
    if (v.isString()) {
        const auto parsed = parseJsonText(v.toString().toUtf8());
        if (!parsed)
            return std::nullopt;
        // Only one layer of text is parsed: a result that is not an array gives none below. An
        // empty array gives an empty list, which callers can tell from none.
        v = *parsed;
    }
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray a = v.toArray();
    QStringList out;
    out.reserve(a.size());
    for (const QJsonValue &e : a)
        out.append(elementText(e));
    return out;
}

// tiles is filled here and not by fromRow; hintFa is the other way round.
Question Question::fromJson(const QJsonObject &m)
{
    Question q;
    const auto id = optNumber(m, "id");
    if (!id)
        fail(QStringLiteral("question id is missing or not a number"));
    q.id = *id;
    // Falls back to the struct's default when the key is absent or null; a present but empty level
    // replaces "A1".
    q.level = optText(m, "level").value_or(q.level);
    q.categoryId = optNumber(m, "category_id").value_or(0);
    q.subcategory = optText(m, "subcategory");
    q.subcategoryEn = optText(m, "subcategory_en");
    q.subcategoryDe = optText(m, "subcategory_de");
    q.qType = optText(m, "q_type").value_or(q.qType);
    q.promptDe = optText(m, "prompt_de").value_or(QString());
    q.promptEn = optText(m, "prompt_en");
    q.promptFa = optText(m, "prompt_fa");
    q.options = parseOptionList(m.value(QLatin1String("options"))).value_or(QStringList());
    q.optionsEn = parseOptionList(m.value(QLatin1String("options_en")));
    q.optionsDe = parseOptionList(m.value(QLatin1String("options_de")));
    // -1 marks an index that is absent, not numeric or outside int; fromRow gives 0 in those
    // cases.
    q.correctIndex = toInt(optNumber(m, "correct_index")).value_or(-1);
    q.acceptAnswer = optText(m, "accept_answer");
    q.explanationFa = optText(m, "explanation_fa");
    q.explanationEn = optText(m, "explanation_en");
    q.explanationDe = optText(m, "explanation_de");
    q.imageUrl = optText(m, "image_url");
    q.clockHour = toInt(optNumber(m, "clock_hour"));
    q.clockMinute = toInt(optNumber(m, "clock_minute"));
    q.tiles = parseOptionList(m.value(QLatin1String("tiles")));
    return q;
}

// Columns are found by name, so the query may list them in any order. When two share a name the
// later overwrites the earlier, except that an unreadable id leaves the earlier one in place.
Question Question::fromRow(const SQLite::Statement &row)
{
    Question q;
    // Replaces the struct's -1, so a query without correct_index gives the same 0 as a row where
    // it is NULL or unreadable.
    q.correctIndex = 0;
    bool haveId = false;
    for (int i = 0; i < row.getColumnCount(); ++i) {
        const SQLite::Column c = row.getColumn(i);
        switch (columnOf(row.getColumnName(i))) {
        case Col::Id:
            if (const auto id = columnInt(c)) {
                q.id = *id;
                haveId = true;
            }
            break;
        case Col::Level:
            q.level = columnText(c).value_or(q.level);
            break;
        case Col::CategoryId:
            q.categoryId = columnInt(c).value_or(0);
            break;
        case Col::Subcategory:
            q.subcategory = columnText(c);
            break;
        case Col::SubEn:
            q.subcategoryEn = columnText(c);
            break;
        case Col::SubDe:
            q.subcategoryDe = columnText(c);
            break;
        case Col::QType:
            q.qType = columnText(c).value_or(q.qType);
            break;
        case Col::PromptDe:
            q.promptDe = columnText(c).value_or(QString());
            break;
        case Col::PromptEn:
            q.promptEn = columnText(c);
            break;
        case Col::PromptFa:
            q.promptFa = columnText(c);
            break;
        case Col::Options:
            q.options = optionColumn(c).value_or(QStringList());
            break;
        case Col::OptionsEn:
            q.optionsEn = optionColumn(c);
            break;
        case Col::OptionsDe:
            q.optionsDe = optionColumn(c);
            break;
        case Col::CorrectIndex:
            q.correctIndex = toInt(columnInt(c)).value_or(0);
            break;
        case Col::AcceptAnswer:
            q.acceptAnswer = columnText(c);
            break;
        case Col::ExplFa:
            q.explanationFa = columnText(c);
            break;
        case Col::ExplEn:
            q.explanationEn = columnText(c);
            break;
        case Col::ExplDe:
            q.explanationDe = columnText(c);
            break;
        case Col::ImageUrl:
            q.imageUrl = columnText(c);
            break;
        case Col::ClockHour:
            q.clockHour = toInt(columnInt(c));
            break;
        case Col::ClockMinute:
            q.clockMinute = toInt(columnInt(c));
            break;
        case Col::HintFa:
            q.hintFa = columnText(c);
            break;
        case Col::Other:
            break;
        }
    }
    // Tested after the loop because id can stand at any position; a query that does not select id
    // ends here too.
    if (!haveId)
        fail(QStringLiteral("question row without an id"));
    return q;
}

QString Question::expectedAnswerText() const
{
    // "geht|gehen" gives "geht", and a text without "|" is returned whole. With no accepted answer
    // the result is empty, not the prompt.
    if (qType == QLatin1String("fill"))
        return acceptAnswer.value_or(QString()).section(QLatin1Char('|'), 0, 0);
    return promptDe;
}

bool Question::isTypedAnswer() const
{
    return qType == QLatin1String("fill") || qType == QLatin1String("order");
}

bool Question::isSpeak() const
{
    return qType == QLatin1String("speak");
}

std::optional<QString> Question::explanationFor(const QString &uiLang) const
{
    QList<const std::optional<QString> *> order;
    if (uiLang == QLatin1String("fa"))
        order = { &explanationFa };
    else if (uiLang == QLatin1String("de"))
        order = { &explanationDe, &explanationEn, &explanationFa };
    else
        order = { &explanationEn, &explanationFa };
    for (const std::optional<QString> *text : order) {
        // A blank text counts as absent: for "de" with a blank explanationDe and explanationEn
        // "Because", "Because" is returned. The text goes out untrimmed, whereas promptTranslation
        // trims.
        if (*text && !(*text)->trimmed().isEmpty())
            return **text;
    }
    return std::nullopt;
}

// No other language stands in here: "en" with only a Persian prompt gives none, where
// explanationFor would fall back to Persian.
std::optional<QString> Question::promptTranslation(const QString &uiLang) const
{
    if (uiLang == QLatin1String("de"))
        return std::nullopt;
    const std::optional<QString> &text = uiLang == QLatin1String("fa") ? promptFa : promptEn;
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}
