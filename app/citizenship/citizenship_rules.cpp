/*
 * Holds the logic of the citizenship screens as plain functions over JSON values, the signed-in
 * user and the UI language. A start map is checked by isUsableStartMap() and read by the exam
 * functions; ChosenAnswers collects the choices, mockSubmitBody() packs them, and
 * examResultFigures() and the review functions read the graded reply. Values from the server are
 * read leniently, with a fallback for missing fields. Question ids and option positions tie these
 * steps together, so both must be read the same way everywhere.
 */
#include "citizenship/citizenship_rules.h"

#include "state/app_state.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/cefr_level.h"
#include "ui/values/json_values.h"

// Minutes are not carried into hours, and the width of 2 is a minimum, not a limit: 6000 seconds
// give "100:00".
QString formatClock(int seconds)
{
    const int s = qMax(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// user() is dereferenced only after isSignedIn() has said yes; keep that order.
QString citizenshipLevel()
{
    const AppState &app = readAppState();
    if (!app.isSignedIn())
        return QStringLiteral("A1");
    return app.user()->level();
}

bool isCitizenshipUnlocked(const QString &level) { return cefrLevelIndex(level) > 1; }

bool isCitizenshipUnlocked() { return isCitizenshipUnlocked(citizenshipLevel()); }

// Differs from citizenshipLevel() only for a guest, who gets "B1" here and "A1" there, so the two
// cannot be swapped.
QString citizenshipSessionLevel()
{
    const AppState &app = readAppState();
    return app.isSignedIn() ? app.user()->level() : QStringLiteral("B1");
}

// The position in this list is the number in the text key, so Bayern at index 1 reads einb_st_1.
// Adding or reordering names without renumbering the keys would give states each other's names.
// The list is built once, so the returned reference stays valid.
const QStringList &germanStates()
{
    static const QStringList states {
        QStringLiteral("Baden-Württemberg"),
        QStringLiteral("Bayern"),
        QStringLiteral("Berlin"),
        QStringLiteral("Brandenburg"),
        QStringLiteral("Bremen"),
        QStringLiteral("Hamburg"),
        QStringLiteral("Hessen"),
        QStringLiteral("Mecklenburg-Vorpommern"),
        QStringLiteral("Niedersachsen"),
        QStringLiteral("Nordrhein-Westfalen"),
        QStringLiteral("Rheinland-Pfalz"),
        QStringLiteral("Saarland"),
        QStringLiteral("Sachsen"),
        QStringLiteral("Sachsen-Anhalt"),
        QStringLiteral("Schleswig-Holstein"),
        QStringLiteral("Thüringen"),
    };
    return states;
}

QString stateDisplayName(const QString &germanName)
{
    const qsizetype index = germanStates().indexOf(germanName);
    if (index < 0)
        return germanName;
    const QString name = textFor(QStringLiteral("einb_st_%1").arg(index));
    // In Persian the name and the German name are isolated together, then the first name.size() +
    // 1 characters, the Persian name and the space, are cut off. This relies on isolation adding
    // nothing to that front part.
    if (uiLang() != Lang::fa)
        return name;
    // The German name keeps its own direction inside the Persian line, its brackets the line's.
    return name + QStringLiteral(" (") + isolateLatinRuns(name + QLatin1Char(' ') + germanName).mid(name.size() + 1)
        + QLatin1Char(')');
}

std::optional<QString> examQuestionTag(const QJsonObject &question)
{
    const QJsonValue num = question.value(QStringLiteral("einb_num"));
    // A null number counts as missing, like an absent one; without this check a tag would be built
    // around no number.
    if (num.isUndefined() || num.isNull())
        return std::nullopt;
    const QString state = asText(question.value(QStringLiteral("einb_state"))).trimmed();
    const TextArgs args { { QStringLiteral("num"), asInt(num) } };
    if (state.isEmpty())
        return textFor(QStringLiteral("einb_general_q"), args);
    // The state is appended as the server sent it, trimmed but not put through stateDisplayName().
    const QString tag = textFor(QStringLiteral("einb_state_q"), args) + QStringLiteral(" · ") + state;
    return uiLang() == Lang::fa ? isolateLatinRuns(tag) : tag;
}

// Persian reads "name" directly, which is also the fallback for the other two languages. Blanks
// count as missing, but a title that is found is returned untrimmed.
QString topicTitle(const QJsonObject &topic)
{
    QString key = QStringLiteral("name");
    if (uiLang() == Lang::en)
        key = QStringLiteral("name_en");
    else if (uiLang() == Lang::de)
        key = QStringLiteral("name_de");
    const QString chosen = asText(topic.value(key));
    if (!chosen.trimmed().isEmpty())
        return chosen;
    return asText(topic.value(QStringLiteral("name")));
}

// Sixteen characters are ten for the date, one separator and five for hours and minutes; a shorter
// text is left whole.
QString historyTimeText(const QJsonValue &createdAt) { return asText(createdAt).trimmed().left(16); }

int lenientCount(const QJsonValue &value) { return int(asInt(value, 0)); }

// A linear scan keeps one entry per question and its first place. Choosing 1 for question 7, 0 for
// question 9 and then 2 for question 7 leaves (7, 2), (9, 0).
void ChosenAnswers::choose(qint64 questionId, int position)
{
    for (auto &item : m_items) {
        if (item.first == questionId) {
            item.second = position;
            return;
        }
    }
    m_items.append({ questionId, position });
}

// No value means unanswered, which callers must keep apart from position 0, the first option.
std::optional<int> ChosenAnswers::chosenFor(qint64 questionId) const
{
    for (const auto &item : m_items)
        if (item.first == questionId)
            return item.second;
    return std::nullopt;
}

// Unanswered questions have no entry, so the array can be shorter than the exam.
QJsonArray ChosenAnswers::toJson() const
{
    QJsonArray out;
    for (const auto &item : m_items)
        out.append(QJsonObject { { QStringLiteral("question_id"), item.first }, { QStringLiteral("chosen"), item.second } });
    return out;
}

QJsonObject mockSubmitBody(const QJsonValue &sessionId, const ChosenAnswers &answers, qint64 durationSec)
{
    // An undefined value would drop the key from a QJsonObject, so it is turned into null and
    // "session_id" is still sent. A negative duration is sent as 0.
    return QJsonObject {
        { QStringLiteral("session_id"), sessionId.isUndefined() ? QJsonValue() : sessionId },
        { QStringLiteral("answers"), answers.toJson() },
        { QStringLiteral("duration_sec"), qMax<qint64>(0, durationSec) },
    };
}

QList<QJsonObject> examQuestions(const QJsonObject &startMap) { return asMapItems(startMap.value(QStringLiteral("questions"))); }

int examTimeLimit(const QJsonObject &startMap)
{
    const qint64 limit = asInt(startMap.value(QStringLiteral("time_limit_sec")), 3600);
    // Limits below 1 fall back to an hour and long ones stop at a day: 0 gives 3600 and 100000
    // gives 86400. The cap comes before the cast, so the value fits an int.
    return limit >= 1 ? int(qMin<qint64>(limit, 24 * 3600)) : 3600;
}

bool isUsableStartMap(const QJsonValue &startMap)
{
    if (!startMap.isObject())
        return false;
    const QJsonValue questions = startMap.toObject().value(QStringLiteral("questions"));
    return questions.isArray() && !asMapItems(questions).isEmpty();
}

qint64 examQuestionId(const QJsonObject &question) { return asInt(question.value(QStringLiteral("id")), 0); }

// Each array entry gives exactly one text, so an option's place here is the position that choices
// and correct_index refer to. Skipping an entry would shift the ones after it.
QStringList examOptions(const QJsonObject &question)
{
    QStringList out;
    const QJsonValue options = question.value(QStringLiteral("options"));
    if (!options.isArray())
        return out;
    for (const QJsonValue &option : options.toArray())
        out << asText(option);
    return out;
}

// The fallbacks 17 and 15 repeat the defaults of ExamResultFigures; change them together.
ExamResultFigures examResultFigures(const QJsonObject &result)
{
    ExamResultFigures f;
    f.passed = result.value(QStringLiteral("passed")) == QJsonValue(true);
    f.correct = lenientCount(result.value(QStringLiteral("correct")));
    f.total = lenientCount(result.value(QStringLiteral("total")));
    f.passMark = int(asInt(result.value(QStringLiteral("pass_mark")), 17));
    f.lidPassMark = int(asInt(result.value(QStringLiteral("lid_pass_mark")), 15));
    return f;
}

QList<QJsonObject> reviewItems(const QJsonObject &result, bool onlyWrong)
{
    QList<QJsonObject> out;
    // Anything but a JSON true, a missing field included, stays in the list when onlyWrong is set.
    for (const QJsonObject &item : asMapItems(result.value(QStringLiteral("review"))))
        if (!onlyWrong || item.value(QStringLiteral("correct")) != QJsonValue(true))
            out << item;
    return out;
}

QHash<qint64, QJsonObject> questionsById(const QList<QJsonObject> &questions)
{
    QHash<qint64, QJsonObject> out;
    for (const QJsonObject &q : questions)
        out.insert(examQuestionId(q), q);
    return out;
}

// The right option is tested first, so a learner's correct choice shows as right and not as wrong.
ExamOptionState reviewOptionState(int position, std::optional<int> correctIndex, std::optional<int> chosen)
{
    if (correctIndex && position == *correctIndex)
        return ExamOptionState::right;
    if (chosen && position == *chosen)
        return ExamOptionState::wrong;
    return ExamOptionState::idle;
}

// Takes a number or a numeric text, so " 2 " gives 2 and "2.5" gives none. The index is not
// checked against the options; one outside them marks no tile.
std::optional<int> reviewCorrectIndex(const QJsonObject &item)
{
    const QJsonValue v = item.value(QStringLiteral("correct_index"));
    if (v.isDouble()) {
        const std::optional<qint64> n = asWhole(v, wholeIntRange);
        return n ? std::optional<int>(int(*n)) : std::nullopt;
    }
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// There is no fallback to another language: a blank Persian explanation gives none even when a
// German one exists.
std::optional<QString> reviewExplanation(const QJsonObject &item)
{
    QString key = QStringLiteral("explanation_de");
    if (uiLang() == Lang::fa)
        key = QStringLiteral("explanation_fa");
    else if (uiLang() == Lang::en)
        key = QStringLiteral("explanation_en");
    const QString text = asText(item.value(key)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
