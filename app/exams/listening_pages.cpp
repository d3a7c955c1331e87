#include "exams/listening_pages.h"

#include "api/api_client.h"
#include "ui/values/exam_text.h"
#include "exams/listening_exam_view.h"
#include "ui/kit/future_loader.h"
#include "ui/values/json_values.h"

#include <QVBoxLayout>

namespace {

// A listening detail as the server or the response cache gave it; anything but a map is a bad
// answer that the error view shows.
QCoro::Task<ApiReply> listeningLoadDetail(QString action, ApiQuery query)
{
    ApiReply reply = co_await ApiClient::instance().getReply(action, query);
    reply.data = asJsonMap(reply.data);
    co_return reply;
}

// The loader of a listening page: a GET that the response cache may answer (also while offline
// with a session), shown in the exam view.
LoaderView *listeningLoader(QString action, ApiQuery query, bool review)
{
    std::function<QCoro::Task<ApiReply>()> load = [action, query] { return listeningLoadDetail(action, query); };
    std::function<QWidget *(const ApiReply &, std::function<void()>)> build
        = [review](const ApiReply &reply, std::function<void()>) -> QWidget * {
        return new ListeningExamView(reply.data.toObject(), review, reply.fromCache);
    };
    return makeAsyncLoader<ApiReply>(std::move(load), std::move(build));
}

} // namespace

ListeningExamPage::ListeningExamPage(qint64 examId, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_listening_title")), new QWidget, parent)
    , m_examId(examId)
    , m_loader(listeningLoader(QStringLiteral("listening_exam_detail"), { { QStringLiteral("id"), examId } }, false))
{
    setObjectName(QStringLiteral("listeningExamPage"));
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_loader);
}

ListeningExamView *ListeningExamPage::view() const
{
    return m_loader->findChild<ListeningExamView *>();
}

ListeningReviewPage::ListeningReviewPage(qint64 attemptId, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_review_title")), new QWidget, parent)
    , m_attemptId(attemptId)
    , m_loader(
          listeningLoader(QStringLiteral("listening_review"), { { QStringLiteral("payment_id"), attemptId } }, true))
{
    setObjectName(QStringLiteral("listeningReviewPage"));
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_loader);
}

ListeningExamView *ListeningReviewPage::view() const
{
    return m_loader->findChild<ListeningExamView *>();
}
