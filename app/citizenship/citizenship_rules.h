#pragma once

#include "ui/theme/palette.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the citizenship test screens that need no widget: level gate, federal states, the
// texts of questions, topics and history rows, the exam's hand-in body and the reading of its
// graded result. Texts come in the current UI language.

// The citizenship amber of the test's figures, tags and the exam's clock, deepened on the light
// theme so its text reads at AA.
inline QColor citizenshipAmber() { return readableInk(QColor(0xEA, 0xB3, 0x08)); }

// "mm:ss" of a number of seconds (3600 → "60:00", 427 → "07:07"); below 0 counts as 0.
QString formatClock(int seconds);

// The level of the lock and of every citizenship request: the signed-in user's, "A1" for a guest.
QString citizenshipLevel();
// B1, B2 and C1 open the section; A1, A2 and any other text keep it locked.
bool isCitizenshipUnlocked(const QString &level);
bool isCitizenshipUnlocked();
// The level a server practice session is booked with: the signed-in user's, "B1" for nobody.
QString citizenshipSessionLevel();

// The 16 federal states by their German names, in the order of their text keys einb_st_<n>.
const QStringList &germanStates();
// The state's name in the UI language; in Persian with the German name in brackets. A name not
// among the 16 is shown as it came.
QString stateDisplayName(const QString &germanName);

// The catalogue tag of an exam question ("Question 12", "State question 3 · Bayern"), none
// without einb_num.
std::optional<QString> examQuestionTag(const QJsonObject &question);
// A topic's title for the UI language, its name when that one is missing or empty.
QString topicTitle(const QJsonObject &topic);

// A history row's time: created_at trimmed and cut to 16 characters (date and time to the minute).
QString historyTimeText(const QJsonValue &createdAt);
// A count the server may send as a number or a numeric text; anything else is 0.
int lenientCount(const QJsonValue &value);

// The answers of an exam in the order first given; answering a question again replaces its
// choice in place.
class ChosenAnswers {
public:
    void choose(qint64 questionId, int position);
    std::optional<int> chosenFor(qint64 questionId) const;
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<QPair<qint64, int>> &items() const { return m_items; }
    // [{question_id, chosen}, …] in that order.
    QJsonArray toJson() const;

private:
    QList<QPair<qint64, int>> m_items;
};

// The body of einb_mock_submit: the session id as it came (null when missing), the answers and
// the whole seconds the exam took.
QJsonObject mockSubmitBody(const QJsonValue &sessionId, const ChosenAnswers &answers, qint64 durationSec);

// The start map's exam questions (map items only) and its time limit (3600 when missing or not a
// number, never below 1).
QList<QJsonObject> examQuestions(const QJsonObject &startMap);
int examTimeLimit(const QJsonObject &startMap);
// Whether a start map can be shown as an exam: a list of questions with at least one map.
bool isUsableStartMap(const QJsonValue &startMap);

// A question's id as the answer key: an integer or numeric text, else 0.
qint64 examQuestionId(const QJsonObject &question);
// The options as texts, in order; none when missing.
QStringList examOptions(const QJsonObject &question);

// What the result view reads of the graded answer.
struct ExamResultFigures {
    bool passed = false;
    int correct = 0;
    int total = 0;
    int passMark = 17;
    int lidPassMark = 15;
};
ExamResultFigures examResultFigures(const QJsonObject &result);
// The review items to show: all, or those not answered right when onlyWrong is set.
QList<QJsonObject> reviewItems(const QJsonObject &result, bool onlyWrong);
// The exam's questions by id; of equal ids the later one.
QHash<qint64, QJsonObject> questionsById(const QList<QJsonObject> &questions);

// The state of an option tile, in the order the tile knows them.
enum class ExamOptionState { idle, chosen, right, wrong };
// A review option: right when it is the right one, wrong when the learner chose it otherwise,
// else idle (no right option without a correct index).
ExamOptionState reviewOptionState(int position, std::optional<int> correctIndex, std::optional<int> chosen);
// The review item's correct_index, none when missing or not a number.
std::optional<int> reviewCorrectIndex(const QJsonObject &item);
// The explanation for the UI language (fa, en, else the German one), none when blank.
std::optional<QString> reviewExplanation(const QJsonObject &item);
