/*
 * Starts a practice round from the citizenship home, trying the local question bank first and a
 * server session second. pickTopic() loads the topics, awaits the sheet and hands the choice to
 * startCitizenshipPractice(), which returns early once startOfflineCitizenshipPractice() reports
 * true. The home's busy and loading flags keep requests from overlapping, and after an await the
 * coroutines check that the home still exists before touching it. A server answer is also dropped
 * when isCurrent() no longer accepts the generation read before the request.
 */
#include "citizenship/citizenship_practice.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "citizenship/citizenship_home_page.h"
#include "citizenship/citizenship_rules.h"
#include "citizenship/citizenship_sheets.h"
#include "db/content_repository.h"
#include "db/question.h"
#include "quiz/quiz_pages.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QPointer>

namespace {
const QString kCitizenshipSlug = QStringLiteral("einbuergerung");
constexpr int kPracticeSize = 10;
} // namespace

// True means the tap has been dealt with, by a quiz or by the limit prompt, so the caller must not
// ask the server as well.
bool startOfflineCitizenshipPractice(CitizenshipHomeState *home, const std::optional<QString> &subcategory)
{
    if (!home || !home->screen())
        return false;
    try {
        ContentRepository &repo = ContentRepository::instance();
        const QString level = citizenshipLevel();
        std::optional<PracticeCategory> category;
        for (const PracticeCategory &c : repo.categoriesWithCounts(level, langName(uiLang()))) {
            if (c.slug == kCitizenshipSlug) {
                category = c;
                break;
            }
        }
        if (!category)
            return false;
        // A guest's offline round counts against the day's practice like any other (each answer
        // is counted as it is recorded): none when nothing is left, and no more than is left.
        const std::optional<int> left = repo.practiceLeftToday();
        // No value from practiceLeftToday() means the full ten. Otherwise the rest is clamped: 3
        // left gives 3, 25 gives 10 and a negative number gives 0.
        const int count = left ? qBound(0, *left, kPracticeSize) : kPracticeSize;
        // One question is asked for even when nothing is left, so an empty bank still returns
        // false and leads to the server instead of the limit prompt.
        const QList<Question> questions = repo.pickQuestions(
            count > 0 ? count : 1, langName(uiLang()), level, category->id, subcategory, std::nullopt);
        if (questions.isEmpty())
            return false;
        if (count <= 0) {
            auto prompt = onPracticeLimitReached(home->screen());
            return true;
        }
        auto *source = new PracticeQuizSource(QStringLiteral("quiz"), category->id, level, questions, QuestionBuilder(),
            textFor(QStringLiteral("einb_practice_title")));
        // Not awaited: an offline round does not reload the home's status.
        auto open = pushPage(home->screen(), new QuizPage(source));
        return true;
    } catch (...) {
        // A missing or broken local bank: the server is asked instead.
        return false;
    }
}

QCoro::Task<void> startCitizenshipPractice(CitizenshipHomeState *home, std::optional<QString> subcategory)
{
    if (!home)
        co_return;
    // The home can be destroyed during an await; this pointer then turns null, so code after an
    // await goes through it and not through home.
    QPointer<CitizenshipHomeState> self(home);
    if (!home->busy() && startOfflineCitizenshipPractice(home, subcategory))
        co_return;
    const std::optional<qint64> category = home->categoryId();
    // The server request needs the home's category id, whereas the local round above finds its own
    // category by slug.
    if (!category || home->busy()) {
        showToast(home->screen(), textFor(QStringLiteral("einb_practice_unavailable")), true);
        co_return;
    }
    home->setBusy(true);
    const quint64 generation = readAppState().generation();
    ApiQuery query { { QStringLiteral("level"), citizenshipLevel() }, { QStringLiteral("category"), *category },
        { QStringLiteral("count"), kPracticeSize } };
    if (subcategory)
        query.append({ QStringLiteral("subcategory"), *subcategory });
    query.append({ QStringLiteral("lang"), langName(uiLang()) });
    query.append({ QStringLiteral("v"), 2 });
    std::exception_ptr failure;
    bool opened = false;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("questions"), query);
        if (!self)
            co_return;
        // Cleared before the generation check; otherwise a dropped answer would leave the home
        // busy and block the next round.
        self->setBusy(false);
        if (!self->isCurrent(generation))
            co_return;
        // The answer is either an object with the list under "questions" or the bare list. Only
        // the object form can carry a session id.
        const QJsonValue list = answer.isObject() ? answer.toObject().value(QStringLiteral("questions")) : answer;
        QList<Question> questions;
        for (const QJsonObject &map : asMapItems(list))
            questions << Question::fromJson(map);
        if (questions.isEmpty()) {
            showToast(self->screen(), textFor(QStringLiteral("quiz_none_left")));
            co_return;
        }
        std::optional<QString> sessionId;
        if (answer.isObject()) {
            const QJsonValue id = answer.toObject().value(QStringLiteral("session_id"));
            if (!id.isNull() && !id.isUndefined())
                sessionId = asText(id);
        }
        auto *source = new SessionQuizSource(textFor(QStringLiteral("einb_practice_title")), questions, sessionId,
            *category, citizenshipSessionLevel());
        opened = true;
        auto *quiz = new QuizPage(source);
        // Resumes when the quiz page closes, so the status below is reloaded after the round and
        // not at its start.
        co_await pushPage(self->screen(), quiz);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The request may have thrown before the flag was cleared above, so it is cleared here
        // too.
        self->setBusy(false);
        if (self->isCurrent(generation))
            showApiError(self->screen(), failure);
        co_return;
    }
    // The server booked the session: the home shows what it changed.
    if (opened && self->isCurrent(generation))
        co_await self->loadCitizenshipStatus();
}

QCoro::Task<void> pickTopic(CitizenshipHomeState *home)
{
    if (!home || home->topicsLoading())
        co_return;
    QPointer<CitizenshipHomeState> self(home);
    const std::optional<qint64> category = home->categoryId();
    if (!category) {
        showToast(home->screen(), textFor(QStringLiteral("einb_practice_unavailable")), true);
        co_return;
    }
    home->setTopicsLoading(true);
    const quint64 generation = readAppState().generation();
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("category_id"), *category }, { QStringLiteral("level"), citizenshipLevel() } };
        answer = co_await ApiClient::instance().get(QStringLiteral("subcategories"), query);
    } catch (...) {
        // Kept for later so that success and failure share one path that clears the loading flag.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    self->setTopicsLoading(false);
    if (!self->isCurrent(generation))
        co_return;
    if (failure) {
        showApiError(self->screen(), failure);
        co_return;
    }
    // Named values, not temporaries, go into the awaited calls: GCC 12 destroys some temporaries
    // of a co_await expression twice.
    const QList<QJsonObject> topics = asMapItems(answer);
    const std::optional<QString> picked = co_await showTopicSheet(self->screen(), topics);
    // No value means the sheet was closed without a choice. The row for all topics returns an
    // empty text instead, which becomes a practice without a subcategory below.
    if (!self || !picked)
        co_return;
    std::optional<QString> subcategory;
    if (!picked->isEmpty())
        subcategory = *picked;
    co_await startCitizenshipPractice(self, subcategory);
}
