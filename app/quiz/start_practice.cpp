#include "quiz/start_practice.h"

#include "db/content_repository.h"
#include "quiz/practice_quiz_source.h"
#include "quiz/quiz_pages.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"

#include <QPointer>

QCoro::Task<void> onPracticeLimitReached(QWidget *screen, std::optional<QString> message)
{
    if (!screen)
        co_return;
    if (!readAppState().isSignedIn()) {
        co_await showLoginPrompt(screen, true);
        co_return;
    }
    // A signed-in learner has no cap of the app's own; only the server can refuse, in its words.
    if (message && !message->trimmed().isEmpty())
        showToast(screen, *message, true);
}

QCoro::Task<void> startPractice(QWidget *screen, QString kind, QuestionBuilder builder, QString title, int count,
    std::optional<qint64> categoryId, std::optional<QString> level)
{
    QPointer<QWidget> guard(screen);
    ContentRepository &repo = ContentRepository::instance();
    const std::optional<int> left = repo.practiceLeftToday();
    if (left && *left <= 0) {
        co_await onPracticeLimitReached(guard);
        co_return;
    }
    const int n = left ? qMin(*left, count) : count;
    QList<Question> questions;
    try {
        if (builder)
            questions = builder(n);
    } catch (...) {
        // A broken local bank (or any other loader fault) ends this start here, visibly, instead
        // of leaving the tap's handler with an exception.
        reportClientError(QStringLiteral("practice questions failed: ") + errorTextOf(std::current_exception()));
        if (guard)
            showToast(guard, textFor(QStringLiteral("error_generic")), true);
        co_return;
    }
    if (!guard)
        co_return;
    if (questions.isEmpty()) {
        showToast(guard, textFor(QStringLiteral("quiz_none_left")));
        co_return;
    }
    // Every later round asks how much is left again, so Again on the result page stays in the cap.
    QuestionBuilder limited = [builder](int requested) -> QList<Question> {
        const std::optional<int> leftNow = ContentRepository::instance().practiceLeftToday();
        if (leftNow && *leftNow <= 0)
            return {};
        return builder(leftNow ? qMin(*leftNow, requested) : requested);
    };
    auto *source = new PracticeQuizSource(std::move(kind), categoryId, std::move(level), questions,
        builder ? std::move(limited) : QuestionBuilder(), title);
    source->setRoundSize(count);
    co_await pushPage(guard, new QuizPage(source));
}
