/*
 * Gives typed access to the JSON maps of a question and of a graded answer. Nothing is checked at
 * construction: each getter looks its key up again and falls back when the value is missing or of
 * another type. PetService builds its offline maps with the same keys, so server and device
 * results go through the same readers.
 */
#include "pet/pet_question.h"

#include "pet/pet_json.h"
#include "pet/pet_state.h"
#include "ui/values/json_values.h"

#include <QJsonArray>

namespace {

// A value of another type is not converted: the number 5 gives the fallback, not "5".
QString questionText(const QJsonValue &v, const QString &fallback)
{
    return v.isString() ? v.toString() : fallback;
}

// The JSON null that offline questions use for a missing prompt_ui or hint reads as no value; an
// empty string is still a value.
std::optional<QString> questionTextOrNone(const QJsonValue &v)
{
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

bool questionIsTrue(const QJsonValue &v)
{
    return v.isBool() && v.toBool();
}

} // namespace

// The order is kept beside the map because a QJsonObject sorts its keys and forgets how they were
// inserted.
PetQuestion::PetQuestion(QJsonObject map, QStringList keyOrder)
    : m_map(std::move(map))
    , m_keyOrder(std::move(keyOrder))
{ }

QStringList PetQuestion::keys() const
{
    return petOrderedKeys(m_map, m_keyOrder);
}

QByteArray PetQuestion::toJsonText() const
{
    return petJsonText(m_map, { { QString(), m_keyOrder } });
}

QString PetQuestion::kind() const
{
    return questionText(m_map.value(QStringLiteral("kind")), QString());
}
QString PetQuestion::token() const
{
    return questionText(m_map.value(QStringLiteral("token")), QString());
}
QString PetQuestion::lang() const
{
    return questionText(m_map.value(QStringLiteral("lang")), QStringLiteral("de"));
}
QString PetQuestion::word() const
{
    return questionText(m_map.value(QStringLiteral("word")), QString());
}
QString PetQuestion::prompt() const
{
    return questionText(m_map.value(QStringLiteral("prompt")), QString());
}
std::optional<QString> PetQuestion::promptUi() const
{
    return questionTextOrNone(m_map.value(QStringLiteral("prompt_ui")));
}
std::optional<QString> PetQuestion::hint() const
{
    return questionTextOrNone(m_map.value(QStringLiteral("hint")));
}
std::optional<QString> PetQuestion::image() const
{
    return questionTextOrNone(m_map.value(QStringLiteral("image")));
}
std::optional<PetTitle> PetQuestion::unit() const
{
    return PetTitle::fromJson(m_map.value(QStringLiteral("unit")));
}

// Each array element gives one entry, so positions here match the choice index sent with an
// answer. A missing or non-array value gives an empty list.
QStringList PetQuestion::optionTexts() const
{
    QStringList out;
    for (const QJsonValue &v : m_map.value(QStringLiteral("options")).toArray())
        out << asText(v);
    return out;
}

QString PetQuestion::optionText(int index) const
{
    const QStringList options = optionTexts();
    return index >= 0 && index < options.size() ? options.at(index) : QString();
}

bool PetAnswerResult::correct() const
{
    return questionIsTrue(m_map.value(QStringLiteral("correct")));
}
// A missing index reads as 0, which is also the index of the first option.
qint64 PetAnswerResult::correctIndex() const
{
    return petInt(m_map.value(QStringLiteral("correct_index")), 0);
}

std::optional<QString> PetAnswerResult::explanation() const
{
    return questionTextOrNone(m_map.value(QStringLiteral("explanation")));
}

QJsonObject PetAnswerResult::pet() const
{
    return petMapOf(m_map.value(QStringLiteral("pet")));
}

// Inside a crown map, a missing flag reads as false and a missing count as 0.
std::optional<PetAnswerResult::Crown> PetAnswerResult::crown() const
{
    const QJsonValue v = m_map.value(QStringLiteral("crown"));
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject c = v.toObject();
    return Crown { questionIsTrue(c.value(QStringLiteral("gained"))),
        questionIsTrue(c.value(QStringLiteral("mastered"))), petInt(c.value(QStringLiteral("after")), 0) };
}
