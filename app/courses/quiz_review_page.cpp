/*
 * Shows a finished quiz question by question. The page constructor hands makeAsyncLoader two
 * functions: one awaits the result map from the API, the other turns that map into the page's
 * widgets. The build function first indexes the answers by question id and then makes one card for
 * each entry of "questions", so that list sets the order and an answer without a matching question
 * is not shown. Each card gets its wording from the review text helpers, where an empty result
 * means that the line is left out.
 */
#include "courses/quiz_review_page.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QHash<qint64, QJsonObject> answersByQuestionId(const QList<QJsonObject> &answers)
{
    QHash<qint64, QJsonObject> out;
    for (const QJsonObject &answer : answers) {
        // Only a missing or JSON null questionId gives way to question_id. A questionId of 0 is
        // present, so it is used as it stands.
        QJsonValue id = answer.value(QStringLiteral("questionId"));
        if (id.isUndefined() || id.isNull())
            id = answer.value(QStringLiteral("question_id"));
        out.insert(asInt(id), answer);
    }
    return out;
}

QString reviewAnswerText(const Question &question, const QJsonObject &answer)
{
    // The skipped flag is tested first, so it wins over a text or an option stored in the same
    // answer.
    if (answer.value(QStringLiteral("skipped")).toBool())
        return textFor(QStringLiteral("course_quiz_skipped"));
    // An empty typed text still counts as an answer and is returned as it is, not as the dash.
    const QJsonValue text = answer.value(QStringLiteral("text"));
    if (!text.isUndefined() && !text.isNull())
        return asText(text);
    // The default of -1 makes a missing choice fail the range check. With four options, 0 to 3
    // return an option, while -1 and 4 end at the dash.
    const qint64 chosen = asInt(answer.value(QStringLiteral("chosen")), -1);
    if (chosen >= 0 && chosen < question.options.size())
        return question.options.at(int(chosen));
    return QStringLiteral("–");
}

QString reviewCorrectText(const Question &question)
{
    if (question.isTypedAnswer())
        return question.expectedAnswerText();
    // The index comes from data, and QList::at must not be called out of range.
    if (question.correctIndex >= 0 && question.correctIndex < question.options.size())
        return question.options.at(question.correctIndex);
    return {};
}

QString reviewExplanation(const Question &question)
{
    // A starting target keeps the pointer valid even if uiLang() gives a value that no case
    // covers.
    const std::optional<QString> *own = &question.explanationFa;
    switch (uiLang()) {
    case Lang::fa:
        own = &question.explanationFa;
        break;
    case Lang::en:
        own = &question.explanationEn;
        break;
    case Lang::de:
        own = &question.explanationDe;
        break;
    }
    if (*own)
        return **own;
    // The UI language may be visited again here, which changes nothing, as it is known to be
    // absent. With a German UI and only Persian and English present, Persian is returned.
    for (const std::optional<QString> *next :
        { &question.explanationFa, &question.explanationEn, &question.explanationDe })
        if (*next)
            return **next;
    return {};
}

QWidget *quizReviewCard(const Question &question, const QJsonObject &answer)
{
    const Palette &pal = appPalette();
    // A question without an answer comes in with an empty object. Both flags are then false, so
    // the card gets the cancel icon and the danger colour.
    const bool skipped = answer.value(QStringLiteral("skipped")).toBool();
    const bool correct = answer.value(QStringLiteral("correct")).toBool();
    const QColor status = skipped ? pal.textMuted : correct ? pal.success : pal.danger2;
    const QString icon = skipped ? QStringLiteral("remove_circle_outline")
        : correct                ? QStringLiteral("check_circle")
                                 : QStringLiteral("cancel");
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(icon, status, 20), 0, Qt::AlignTop);
    QLabel *prompt = courseLine(question.promptDe, 14, 800, pal.text);
    prompt->setObjectName(QStringLiteral("reviewPrompt"));
    head->addWidget(prompt, 1);
    col->addLayout(head);
    QLabel *yours = courseLine(
        textFor(QStringLiteral("course_quiz_yours")) + QStringLiteral(": ") + reviewAnswerText(question, answer), 13,
        600, status);
    yours->setObjectName(QStringLiteral("reviewYours"));
    col->addWidget(yours);
    const QString right = reviewCorrectText(question);
    // This depends on correct alone, so a skipped question whose correct flag is false shows the
    // right answer too.
    if (!correct && !right.isEmpty()) {
        QLabel *line = courseLine(
            textFor(QStringLiteral("course_quiz_correct")) + QStringLiteral(": ") + right, 13, 600, pal.success);
        line->setObjectName(QStringLiteral("reviewCorrect"));
        col->addWidget(line);
    }
    const QString explanation = reviewExplanation(question);
    if (!explanation.isEmpty()) {
        QLabel *line = courseLine(explanation, 12.5, 500, pal.textMuted);
        line->setObjectName(QStringLiteral("reviewExplanation"));
        col->addWidget(line);
    }
    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 16);
    card->setBorderColor(kit::alpha(status, 0.4));
    card->setObjectName(QStringLiteral("quizReviewCard"));
    return card;
}

namespace {

// The id is taken by value, so the coroutine has its own copy while it is suspended on the
// request.
QCoro::Task<QJsonObject> loadQuizResult(qint64 homeworkId)
{
    const QJsonValue data = co_await ApiClient::instance().get(
        QStringLiteral("homework_quiz_result"), ApiQuery { { QStringLiteral("homework_id"), homeworkId } });
    co_return asJsonMap(data);
}

} // namespace

CourseQuizReviewPage::CourseQuizReviewPage(qint64 homeworkId, QWidget *parent)
    : CoursePage(QStringLiteral("w_quizflow_review_answers_title"), nullptr, parent)
    , m_homeworkId(homeworkId)
{
    setObjectName(QStringLiteral("courseQuizReviewPage"));
    std::function<QCoro::Task<QJsonObject>()> load = [homeworkId] { return loadQuizResult(homeworkId); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [](const QJsonObject &data, std::function<void()>) -> QWidget * {
        QList<QWidget *> items { new PageHeading(textFor(QStringLiteral("w_quizflow_review_answers_title"))) };
        const QHash<qint64, QJsonObject> answers
            = answersByQuestionId(asMapItems(data.value(QStringLiteral("answers"))));
        for (const QJsonObject &map : asMapItems(data.value(QStringLiteral("questions")))) {
            const Question question = Question::fromJson(map);
            // QHash::value gives an empty object for an id without an answer, so each question
            // still gets its card.
            items << quizReviewCard(question, answers.value(question.id));
        }
        return coursePageList(items, 12, false);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    setBody(m_loader);
}
