/*
 * Feeds quiz questions to the quiz, judges the answers and books the final result, for sources
 * backed by a server session and for sources judged on the device. Server-backed sources post each
 * answer to quiz_answer under their own context word and turn the reply into an AnswerCheck; the
 * local ones compare the chosen index with the question's own. The caller hands the collected
 * answers, verdicts included, to finish(), which counts those stored verdicts rather than judging
 * again. The topic session and the vocabulary exam submit through a path that can queue the
 * result, while daily and homework post directly and so need a reply. The helpers in the anonymous
 * namespace hold the JSON shapes that the sources share.
 */
#include "quiz/quiz_back_ends.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "quiz/server_srs_grade.h"
#include "state/outbox.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>

namespace {

// Gives a value only for a JSON string: an absent key, null or a number yields none. An empty
// string still counts as present.
std::optional<QString> backEndText(const QJsonObject &map, const char *key)
{
    const QJsonValue v = map.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A JSON number truncated; none for anything else, or for a number no int holds.
std::optional<int> backEndNumber(const QJsonObject &map, const char *key)
{
    const QJsonValue v = map.value(QLatin1String(key));
    // The isDouble() test comes first so that numeric text is turned away: 7 gives 7, while "7"
    // gives none and lets the caller's value_or() fallback apply.
    const std::optional<qint64> n = v.isDouble() ? asWhole(v, wholeIntRange) : std::nullopt;
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

// Relies on the verdict already stored in each answer, whether it came from the server or the
// device; an empty list gives 0.
int backEndLocalCount(const QList<QuizAnswer> &answers)
{
    int n = 0;
    for (const QuizAnswer &a : answers)
        n += a.check.correct ? 1 : 0;
    return n;
}

// An answer judged on the device against the question's own correct index and explanations.
AnswerCheck backEndLocalCheck(const Question &question, int chosen)
{
    AnswerCheck check;
    // Only the index decides. correctText keeps its default here, since the question's own index
    // already points at the right option.
    check.correct = chosen == question.correctIndex;
    check.correctIndex = question.correctIndex;
    check.explanationFa = question.explanationFa;
    check.explanationEn = question.explanationEn;
    check.explanationDe = question.explanationDe;
    return check;
}

// Builds the quiz_answer request. The body carries either text or chosen, not both, and text wins
// when it is set, even if it is empty. For example context solo, no session, question 17 and
// choice 2 give {"context":"solo","question_id":17,"chosen":2}; a missing session leaves the key
// out instead of sending null.
QJsonObject backEndAnswerBody(const QString &context, const std::optional<QString> &sessionId, const Question &question,
    int chosen, const std::optional<QString> &text)
{
    QJsonObject body { { QStringLiteral("context"), context } };
    if (sessionId)
        body.insert(QStringLiteral("session_id"), *sessionId);
    body.insert(QStringLiteral("question_id"), question.id);
    if (text)
        body.insert(QStringLiteral("text"), *text);
    else
        body.insert(QStringLiteral("chosen"), chosen);
    return body;
}

// Keeps the three levels of nesting: characters, then strokes, then a flat list of integers. One
// character with the strokes {1,2,3,4} and {5,6} becomes [[[1,2,3,4],[5,6]]]. An empty stroke or
// character stays as an empty array, so the positions of the others do not shift.
QJsonArray backEndStrokes(const WritingStrokes &strokes)
{
    QJsonArray chars;
    for (const auto &character : strokes) {
        QJsonArray strokeList;
        for (const auto &stroke : character) {
            QJsonArray points;
            for (int n : stroke)
                points.append(n);
            strokeList.append(points);
        }
        chars.append(strokeList);
    }
    return chars;
}

// Has the server judge handwriting from the strokes. The parameters are taken by value because the
// coroutine suspends at the post and reads the question afterwards, when a reference could already
// dangle.
QCoro::Task<AnswerCheck> backEndWriteCheck(
    QString context, QString sessionId, Question question, WritingStrokes strokes)
{
    // GCC 12 mishandles braced lists inside a co_await expression: build the body first.
    const QJsonObject body { { QStringLiteral("context"), context }, { QStringLiteral("session_id"), sessionId },
        { QStringLiteral("question_id"), question.id }, { QStringLiteral("chars"), backEndStrokes(strokes) } };
    const QJsonValue reply = co_await ApiClient::instance().post(QStringLiteral("write_check"), body);
    AnswerCheck check;
    // Only the JSON boolean true passes: a missing field, 1 or "true" counts as wrong, and so does
    // a reply that is not an object, because toObject() then gives an empty one.
    check.correct = reply.toObject().value(QStringLiteral("correct")) == QJsonValue(true);
    check.correctIndex = 0;
    // The explanations come from the question, as nothing but the verdict is read from this reply.
    check.explanationFa = question.explanationFa;
    check.explanationEn = question.explanationEn;
    check.explanationDe = question.explanationDe;
    co_return check;
}

// Posts a final submission. When the server could not take it (no connection, a time-out, a
// server fault) it is kept in the Outbox and none is returned; a refusal is thrown. Nothing is
// kept once the user or the learned language changed meanwhile.
QCoro::Task<std::optional<QJsonObject>> backEndSubmit(QString endpoint, QJsonObject body, bool current)
{
    // The caller works out current before the post starts and passes it along as a plain value.
    const PostOrQueueResult sent = co_await postOrQueue(std::move(endpoint), std::move(body), std::nullopt, current);
    // An empty result is the signal for "queued": both callers set outcome.queued on it.
    co_return sent.reply;
}

} // namespace

// Shared by the sources that post to quiz_answer. Texts missing from the reply stay none; they are
// not filled in from the question.
AnswerCheck answerCheckFromServer(const QJsonObject &answer, bool lenientIndex)
{
    AnswerCheck check;
    check.correct = answer.value(QStringLiteral("correct")) == QJsonValue(true);
    const QJsonValue index = answer.value(QStringLiteral("correct_index"));
    // Text such as "2" gives 2 when lenient and -1 when strict, because the strict branch asks for
    // a JSON number first. A number outside the int range ends as -1 in both branches.
    if (lenientIndex)
        check.correctIndex = int(asWhole(index, wholeIntRange).value_or(-1));
    else
        check.correctIndex = index.isDouble() ? int(asWhole(index, wholeIntRange).value_or(-1)) : -1;
    check.correctText = backEndText(answer, "correct_text");
    check.explanationFa = backEndText(answer, "explanation_fa");
    check.explanationEn = backEndText(answer, "explanation_en");
    check.explanationDe = backEndText(answer, "explanation_de");
    return check;
}

// --- SessionQuizSource ---

SessionQuizSource::SessionQuizSource(QString title, QList<Question> questions, std::optional<QString> sessionId,
    qint64 categoryId, QString level, QObject *parent)
    : QuizSource(parent)
    , m_title(std::move(title))
    , m_questions(std::move(questions))
    , m_sessionId(std::move(sessionId))
    , m_categoryId(categoryId)
    , m_level(std::move(level))
{ }

QCoro::Task<QList<Question>> SessionQuizSource::questions()
{
    // A copy: QCoro moves out of a member handed to co_return, which would empty the list.
    co_return QList<Question>(m_questions);
}

// Works without a session id too, in which case the request simply lacks that key. This source
// reads the index leniently, unlike daily and homework.
QCoro::Task<AnswerCheck> SessionQuizSource::checkAnswer(Question question, int chosen, std::optional<QString> text)
{
    const QJsonValue reply = co_await ApiClient::instance().post(
        QStringLiteral("quiz_answer"), backEndAnswerBody(QStringLiteral("solo"), m_sessionId, question, chosen, text));
    co_return answerCheckFromServer(reply.toObject(), true);
}

QCoro::Task<std::optional<PreviousSrs>> SessionQuizSource::previousSrs(Question question)
{
    co_return co_await serverPreviousSrs(question.id);
}

QCoro::Task<void> SessionQuizSource::gradeSrs(Question question, QString grade)
{
    // When the source is no longer current, the task completes without sending the grade and
    // without an error, so the caller cannot tell a skipped grade from a stored one.
    if (stillCurrent())
        co_await serverGradeSrs(question.id, grade);
}

QCoro::Task<QuizOutcome> SessionQuizSource::finish(QList<QuizAnswer> answers)
{
    QuizOutcome outcome;
    // The score is counted on the device before the post, so it is complete even when the
    // submission ends up queued.
    outcome.correct = backEndLocalCount(answers);
    outcome.total = int(answers.size());
    QJsonArray list;
    for (const QuizAnswer &a : answers) {
        // Every answer goes into the body, with the same rule as in backEndAnswerBody: text when
        // it is set, the chosen index otherwise.
        QJsonObject entry { { QStringLiteral("question_id"), a.question.id } };
        if (a.text)
            entry.insert(QStringLiteral("text"), *a.text);
        else
            entry.insert(QStringLiteral("chosen"), a.chosen);
        list.append(entry);
    }
    QJsonObject body { { QStringLiteral("level"), m_level }, { QStringLiteral("category_id"), m_categoryId } };
    if (m_sessionId)
        body.insert(QStringLiteral("session_id"), *m_sessionId);
    body.insert(QStringLiteral("answers"), list);
    const std::optional<QJsonObject> reply
        = co_await backEndSubmit(QStringLiteral("solo_submit"), body, stillCurrent());
    if (reply) {
        // A reply that lacks these fields gives 0, whereas a queued result leaves points and
        // streak unset. That keeps "earned nothing" apart from "not known yet".
        outcome.points = int(asInt(reply->value(QStringLiteral("points")), 0));
        outcome.streak = int(asInt(reply->value(QStringLiteral("streak")), 0));
    } else {
        outcome.queued = true;
    }
    co_return outcome;
}

// --- DailyQuizSource ---

DailyQuizSource::DailyQuizSource(QList<Question> questions, QString sessionId, QString title, QObject *parent)
    : QuizSource(parent)
    , m_questions(std::move(questions))
    , m_sessionId(std::move(sessionId))
    , m_title(title.isEmpty() ? textFor(QStringLiteral("home_daily")) : std::move(title))
{ }

QCoro::Task<QList<Question>> DailyQuizSource::questions()
{
    // A copy: QCoro moves out of a member handed to co_return, which would empty the list.
    co_return QList<Question>(m_questions);
}

// Same request as the topic session except for the context, but the reply's index must be a JSON
// number; numeric text gives -1.
QCoro::Task<AnswerCheck> DailyQuizSource::checkAnswer(Question question, int chosen, std::optional<QString> text)
{
    const QJsonValue reply = co_await ApiClient::instance().post(
        QStringLiteral("quiz_answer"), backEndAnswerBody(QStringLiteral("daily"), m_sessionId, question, chosen, text));
    co_return answerCheckFromServer(reply.toObject(), false);
}

QCoro::Task<AnswerCheck> DailyQuizSource::checkWriting(Question question, bool padVerdict, WritingStrokes strokes)
{
    // The pad's own verdict has no influence here; the result rests on the server's reply to the
    // strokes.
    Q_UNUSED(padVerdict);
    co_return co_await backEndWriteCheck(QStringLiteral("daily"), m_sessionId, std::move(question), std::move(strokes));
}

QCoro::Task<std::optional<PreviousSrs>> DailyQuizSource::previousSrs(Question question)
{
    co_return co_await serverPreviousSrs(question.id);
}

QCoro::Task<void> DailyQuizSource::gradeSrs(Question question, QString grade)
{
    if (stillCurrent())
        co_await serverGradeSrs(question.id, grade);
}

// Sends an empty answers list, so the body identifies the run by its session id alone. The post is
// not routed through backEndSubmit, so an error it throws reaches the caller and no queued outcome
// is produced.
QCoro::Task<QuizOutcome> DailyQuizSource::finish(QList<QuizAnswer> answers)
{
    const QJsonObject body { { QStringLiteral("session_id"), m_sessionId },
        { QStringLiteral("answers"), QJsonArray() } };
    const QJsonValue reply = co_await ApiClient::instance().post(QStringLiteral("daily_submit"), body);
    const QJsonObject map = asJsonMapOrEmpty(reply);
    QuizOutcome outcome;
    // The server's counts take precedence, and each falls back separately to the local one. With
    // 10 answers, a reply holding only correct 7 gives 7 of 10.
    outcome.correct = backEndNumber(map, "correct").value_or(backEndLocalCount(answers));
    outcome.total = backEndNumber(map, "total").value_or(int(answers.size()));
    // Points and streak remain none when the reply lacks them, instead of becoming 0 as in the
    // topic session.
    outcome.points = backEndNumber(map, "points");
    outcome.streak = backEndNumber(map, "streak");
    co_return outcome;
}

// --- HomeworkQuizSource ---

HomeworkQuizSource::HomeworkQuizSource(
    QList<Question> questions, QString title, qint64 homeworkId, QString sessionId, QObject *parent)
    : QuizSource(parent)
    , m_questions(std::move(questions))
    , m_title(std::move(title))
    , m_homeworkId(homeworkId)
    , m_sessionId(std::move(sessionId))
{ }

QCoro::Task<QList<Question>> HomeworkQuizSource::questions()
{
    // A copy: QCoro moves out of a member handed to co_return, which would empty the list.
    co_return QList<Question>(m_questions);
}

QCoro::Task<AnswerCheck> HomeworkQuizSource::checkAnswer(Question question, int chosen, std::optional<QString> text)
{
    const QJsonValue reply = co_await ApiClient::instance().post(QStringLiteral("quiz_answer"),
        backEndAnswerBody(QStringLiteral("homework"), m_sessionId, question, chosen, text));
    co_return answerCheckFromServer(reply.toObject(), false);
}

QCoro::Task<AnswerCheck> HomeworkQuizSource::checkWriting(Question question, bool padVerdict, WritingStrokes strokes)
{
    // As in the daily source, the pad's verdict is ignored in favour of the server's.
    Q_UNUSED(padVerdict);
    co_return co_await backEndWriteCheck(
        QStringLiteral("homework"), m_sessionId, std::move(question), std::move(strokes));
}

QCoro::Task<std::optional<PreviousSrs>> HomeworkQuizSource::previousSrs(Question question)
{
    co_return co_await serverPreviousSrs(question.id);
}

QCoro::Task<void> HomeworkQuizSource::gradeSrs(Question question, QString grade)
{
    if (stillCurrent())
        co_await serverGradeSrs(question.id, grade);
}

// Follows the daily pattern with the homework id added: empty answers list, server counts first,
// no queueing. Points and streak are not read from the reply and stay unset.
QCoro::Task<QuizOutcome> HomeworkQuizSource::finish(QList<QuizAnswer> answers)
{
    const QJsonObject body { { QStringLiteral("homework_id"), m_homeworkId },
        { QStringLiteral("session_id"), m_sessionId }, { QStringLiteral("answers"), QJsonArray() } };
    const QJsonValue reply = co_await ApiClient::instance().post(QStringLiteral("homework_quiz_submit"), body);
    const QJsonObject map = asJsonMapOrEmpty(reply);
    QuizOutcome outcome;
    outcome.correct = backEndNumber(map, "correct").value_or(backEndLocalCount(answers));
    outcome.total = backEndNumber(map, "total").value_or(int(answers.size()));
    co_return outcome;
}

// --- SingleQuestionSource ---

SingleQuestionSource::SingleQuestionSource(Question question, QString title, QObject *parent)
    : QuizSource(parent)
    , m_question(std::move(question))
    , m_title(std::move(title))
{ }

QCoro::Task<QList<Question>> SingleQuestionSource::questions()
{
    // Builds a fresh one-element list from a copy, so m_question stays intact for another call.
    co_return QList<Question> { m_question };
}

QCoro::Task<AnswerCheck> SingleQuestionSource::checkAnswer(Question question, int chosen, std::optional<QString> text)
{
    // The verdict depends on the chosen index alone; typed text does not affect it.
    Q_UNUSED(text);
    co_return backEndLocalCheck(question, chosen);
}

// Completes without awaiting anything. Points, streak and the queued flag keep their defaults.
QCoro::Task<QuizOutcome> SingleQuestionSource::finish(QList<QuizAnswer> answers)
{
    QuizOutcome outcome;
    outcome.correct = backEndLocalCount(answers);
    outcome.total = int(answers.size());
    co_return outcome;
}

// --- VocabExamSource ---

VocabExamSource::VocabExamSource(QList<Question> questions, QString title, QObject *parent)
    : QuizSource(parent)
    , m_title(title.isEmpty() ? textFor(QStringLiteral("exam_vocab_title")) : std::move(title))
    , m_questions(std::move(questions))
{ }

QCoro::Task<QList<Question>> VocabExamSource::questions()
{
    // A copy: QCoro moves out of a member handed to co_return, which would empty the list.
    co_return QList<Question>(m_questions);
}

QCoro::Task<AnswerCheck> VocabExamSource::checkAnswer(Question question, int chosen, std::optional<QString> text)
{
    Q_UNUSED(text);
    AnswerCheck check = backEndLocalCheck(question, chosen);
    // The vocabulary exam shows the Persian explanation whatever the language.
    check.explanationEn = question.explanationFa;
    check.explanationDe = question.explanationFa;
    co_return check;
}

// Sends the verdicts reached on the device, not the choices, so the server receives only an id and
// a boolean per word.
QCoro::Task<QuizOutcome> VocabExamSource::finish(QList<QuizAnswer> answers)
{
    QuizOutcome outcome;
    outcome.correct = backEndLocalCount(answers);
    outcome.total = int(answers.size());
    QJsonArray results;
    for (const QuizAnswer &a : answers)
        results.append(QJsonObject {
            { QStringLiteral("vocab_id"), a.question.id }, { QStringLiteral("correct"), a.check.correct } });
    const QJsonObject body { { QStringLiteral("results"), results } };
    const std::optional<QJsonObject> reply
        = co_await backEndSubmit(QStringLiteral("vocab_exam_submit"), body, stillCurrent());
    // Either points are set, with 0 as the fallback, or the result is marked as queued. The streak
    // is left unset in both cases.
    if (reply)
        outcome.points = int(asInt(reply->value(QStringLiteral("points")), 0));
    else
        outcome.queued = true;
    co_return outcome;
}
