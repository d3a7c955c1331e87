/*
 * Opens reading exams in three places: a page for taking one, a page for a graded attempt, and a
 * card that sits inside a course page. The two pages hand an async loader to the exam page frame,
 * and that loader fetches the detail and builds a scrolling exam view from it. The card runs its
 * own request instead and swaps a single child widget between a loading line, an error with a
 * retry, and what its builder returns. Both routes pass on whether the reply came from the
 * response cache, because the exam view treats an open attempt in a cached detail differently.
 */
#include "exams/lesen_pages.h"

#include "api/api_client.h"
#include "ui/values/exam_text.h"
#include "exams/lesen_exam_view.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/future_loader.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A detail as loaded, and whether the response cache answered.
struct LesenLoadedDetail {
    QJsonObject detail;
    bool fromCache = false;
};

// Takes its arguments by value: they are then kept in the coroutine frame and stay valid while the
// request is suspended.
QCoro::Task<LesenLoadedDetail> lesenLoadDetail(QString action, ApiQuery query)
{
    const ApiReply reply = co_await ApiClient::instance().getReply(action, query);
    co_return LesenLoadedDetail { asJsonMap(reply.data), reply.fromCache };
}

LoaderView *lesenDetailLoader(const QString &action, const ApiQuery &query, bool review)
{
    // This lambda is not a coroutine itself. It passes copies on to one, so a running request does
    // not depend on how long the loader keeps the lambda.
    std::function<QCoro::Task<LesenLoadedDetail>()> load = [action, query] { return lesenLoadDetail(action, query); };
    std::function<QWidget *(const LesenLoadedDetail &, std::function<void()>)> build
        = [review](const LesenLoadedDetail &loaded, std::function<void()>) -> QWidget * {
        return new LesenExamView(loaded.detail, review, false, loaded.fromCache);
    };
    return makeAsyncLoader<LesenLoadedDetail>(std::move(load), std::move(build));
}

} // namespace

// ---------------------------------------------------------------- LesenQuizPage

LesenQuizPage::LesenQuizPage(qint64 examId, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_lesen_title")),
        lesenDetailLoader(QStringLiteral("lesen_quiz_detail"), ApiQuery { { QStringLiteral("id"), examId } }, false),
        parent)
    , m_examId(examId)
{
    setObjectName(QStringLiteral("lesenQuizPage"));
    // The loader was created in the base class call, before this class had members to keep it in,
    // so it is fetched back from the frame here. The cast gives null if the body is of another
    // type.
    m_loader = qobject_cast<LoaderView *>(body());
}

// ---------------------------------------------------------------- LesenReviewPage

LesenReviewPage::LesenReviewPage(qint64 attemptId, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_review_title")),
        lesenDetailLoader(
            QStringLiteral("lesen_review"), ApiQuery { { QStringLiteral("payment_id"), attemptId } }, true),
        parent)
    , m_attemptId(attemptId)
{
    setObjectName(QStringLiteral("lesenReviewPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}

// ---------------------------------------------------------------- ExamTermCard

ExamTermCard::ExamTermCard(QString action, qint64 examId, Builder builder, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
    , m_examId(examId)
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("examTermCard"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Must come last: the coroutine starts running at once and puts the loading line into m_layout
    // before its first wait. Dropping the returned task does not stop it.
    auto run = load();
}

ExamTermCard::Builder ExamTermCard::lesenBuilder()
{
    return [](const QJsonObject &detail, bool fromCache) -> QWidget * {
        return new LesenExamView(detail, false, true, fromCache);
    };
}

void ExamTermCard::display(Showing showing, QWidget *widget)
{
    // The old widget leaves the tree at once but is deleted later, because the retry button
    // belongs to the error box and its click handler is still running when load() replaces that
    // box.
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_current->setParent(nullptr);
        m_current->deleteLater();
    }
    m_showing = showing;
    m_current = widget;
    m_layout->addWidget(widget);
}

void ExamTermCard::showError()
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    QLabel *error = kit::label(textFor(QStringLiteral("w_common_error")), 13, 600, pal.textSecondary);
    error->setObjectName(QStringLiteral("examTermError"));
    col->addWidget(error);
    QPointer<ExamTermCard> self(this);
    auto *retry = new AppButton(
        textFor(QStringLiteral("w_common_retry")),
        [self] {
            if (self)
                auto again = self->load();
        },
        BtnKind::ghost);
    retry->setObjectName(QStringLiteral("examTermRetry"));
    col->addWidget(retry, 0, Qt::AlignLeading);
    display(Showing::error, box);
}

void ExamTermCard::showLoading()
{
    QLabel *loading = kit::label(textFor(QStringLiteral("w_lesen_loading_quizzes")), 13, 500, appPalette().textMuted);
    loading->setObjectName(QStringLiteral("examTermLoading"));
    display(Showing::loading, loading);
}

QCoro::Task<void> ExamTermCard::load()
{
    // Numbers the requests, so that after a second load() the reply of the first is dropped: with
    // run 1 waiting and m_run at 2, run 1 ends without touching the card.
    const int run = ++m_run;
    showLoading();
    QPointer<ExamTermCard> self(this);
    std::optional<ApiReply> reply;
    QJsonObject detail;
    try {
        const ApiQuery query { { QStringLiteral("id"), m_examId } };
        reply = co_await ApiClient::instance().getReply(m_action, query);
        detail = asJsonMap(reply->data);
    } catch (...) {
        // Also covers a throw after the reply was assigned, so a half-handled reply ends in the
        // error line as well.
        reply.reset();
    }
    // The pointer is tested first, since m_run may be read only while the card still exists.
    if (!self || run != m_run)
        co_return;
    if (!reply) {
        showError();
        co_return;
    }
    // Without a builder an empty widget is shown, as display() needs a widget to add.
    display(Showing::content, m_builder ? m_builder(detail, reply->fromCache) : new QWidget);
}
