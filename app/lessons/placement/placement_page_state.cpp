/*
 * Carries a placement test from loading to its result and signals each change so that the page can
 * redraw. Loading chooses between the saved history, questions from the server and the shipped
 * set; answering moves an index through the questions and finishes with an estimate on the device
 * or a submission to the server. The methods are coroutines that may resume after this object is
 * destroyed, so they test a guarded pointer to themselves before touching members after a wait.
 */
#include "lessons/placement/placement_page_state.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "state/outbox.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <stdexcept>

namespace {

bool placementSignedIn()
{
    return AppState::instance().isSignedIn();
}

// Gives nullopt for anything that is not an ApiError, so comparing with 0 is true only for a lost
// connection. The pointer must not be null.
std::optional<int> placementStatusOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status;
    } catch (...) { }
    return std::nullopt;
}

} // namespace

// Takes the answers by value and uses no page state, so it can finish after the page is closed.
// True means the item was really stored; on false the caller has to treat the submission as
// failed.
QCoro::Task<bool> placementSubmitLater(QJsonArray answers)
{
    QJsonObject item { { QStringLiteral("kind"), QStringLiteral("post") },
        { QStringLiteral("endpoint"), QStringLiteral("placement_submit") },
        { QStringLiteral("body"), QJsonObject { { QStringLiteral("answers"), answers } } } };
    const Outbox::Added added = Outbox::instance().addWithUid(std::move(item));
    if (!added.stored) {
        // Kept in memory only, it would vanish with the app while the learner was told it waits.
        Outbox::instance().removeOwn(added.uid);
        co_return false;
    }
    co_return true;
}

PlacementPageState::PlacementPageState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{ }

std::optional<Question> PlacementPageState::currentQuestion() const
{
    if (!m_questions || m_index < 0 || m_index >= m_questions->size())
        return std::nullopt;
    return m_questions->at(m_index);
}

void PlacementPageState::start()
{
    m_started = true;
    Q_EMIT changed();
}

void PlacementPageState::toggleReview()
{
    m_reviewExpanded = !m_reviewExpanded;
    Q_EMIT changed();
}

void PlacementPageState::toggleTranslation(qint64 questionId)
{
    // QSet::remove reports whether the id was there, so a single call both hides a shown
    // translation and detects a hidden one.
    if (!m_translationsShown.remove(questionId))
        m_translationsShown.insert(questionId);
    Q_EMIT changed();
}

// Returns true only when a run is ready to be shown. False also covers the object being gone, so
// callers test their own pointer before going on to another source.
QCoro::Task<bool> PlacementPageState::loadLocalSet()
{
    QPointer<PlacementPageState> self(this);
    const QString lang = learnLangCode(AppState::instance().currentLearnLang());
    std::optional<PlacementQuestionSet> set = co_await PlacementQuestionSet::load(lang);
    if (!self || !set)
        co_return false;
    QList<Question> run;
    for (const QJsonObject &q : selectPlacementQuestions(*set)) {
        try {
            run << Question::fromJson(q);
        } catch (const std::exception &e) {
            // A question that cannot be read is reported and left out; the rest still make a run.
            reportClientError(QStringLiteral("placement asset question: ") + QString::fromUtf8(e.what()));
        }
    }
    if (run.isEmpty())
        co_return false;
    // Keeping the set also marks the run as local: the last answer is then estimated from it
    // instead of being posted.
    m_localSet = std::move(set);
    m_questions = std::move(run);
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<void> PlacementPageState::load()
{
    QPointer<PlacementPageState> self(this);
    m_error = nullptr;
    Q_EMIT changed();

    // The prompt appears only while it is undecided whether the test was taken. Going on as a
    // guest settles that as false, so a retry does not ask again.
    if (!placementSignedIn() && !m_takenBefore) {
        const bool goOn = co_await askGuestOrLogin(m_screen);
        if (!self)
            co_return;
        if (!goOn) {
            Q_EMIT closeRequested();
            co_return;
        }
        // A guest, or someone who just signed in here, takes the test during this visit.
        m_takenBefore = false;
    }
    // Read only now, because the prompt above may have signed the learner in.
    const bool signedIn = placementSignedIn();
    // A guest known to be offline skips the request. If the shipped set gives no questions, the
    // server is tried after all, and its failure is what gets shown.
    if (!signedIn && !AppState::instance().online()) {
        const bool local = co_await loadLocalSet();
        if (!self || local)
            co_return;
    }

    // C++ allows no co_await inside a catch block, so the exception is kept here and the fallback
    // runs after it.
    std::exception_ptr failure;
    try {
        ApiClient &api = ApiClient::instance();
        // This tests whether the answer is still unknown, not whether it is false. For German the
        // profile tells; for other languages a non-empty list of attempts does.
        if (!m_takenBefore) {
            if (AppState::instance().currentLearnLang() == LearnLang::de) {
                const std::optional<UserProfile> &user = AppState::instance().user();
                m_takenBefore = user && user->placementTaken();
            } else {
                const QJsonValue answer = co_await api.get(QStringLiteral("placement_result"));
                if (!self)
                    co_return;
                const QJsonObject data = answer.toObject();
                m_takenBefore = !asMapItems(data.value(QStringLiteral("attempts"))).isEmpty();
                if (*m_takenBefore)
                    m_history = data;
            }
        }
        if (*m_takenBefore && !m_retaking) {
            co_await showAttempt(std::nullopt);
            co_return;
        }
        const ApiReply reply = co_await api.getReply(QStringLiteral("placement"));
        if (!self)
            co_return;
        // Without an account an old answer from the cache would start a run whose answers can
        // never be sent: it counts as the server out of reach, and the shipped set is used.
        if (reply.fromCache && !placementSignedIn())
            throw ApiError::noConnection();
        // Collected apart from the member, so a question that throws fails the load without
        // leaving half a run behind.
        QList<Question> run;
        for (const QJsonObject &q : asMapItems(reply.data.toObject().value(QStringLiteral("questions"))))
            run << Question::fromJson(q);
        // A run without questions has nothing to ask and no progress to show.
        if (run.isEmpty())
            throw std::runtime_error("placement: the server sent no questions");
        m_questions = std::move(run);
        Q_EMIT changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Only a guest without a connection gets the shipped set; a signed-in learner or another kind
    // of failure ends in the error view.
    if (!placementSignedIn() && placementStatusOf(failure) == 0) {
        const bool local = co_await loadLocalSet();
        if (!self || local)
            co_return;
    }
    m_error = failure;
    Q_EMIT changed();
}

// Without an id the query names no attempt and leaves the choice to the server. Failures pass to
// the caller, and the old history stays until a new answer is here.
QCoro::Task<void> PlacementPageState::showAttempt(std::optional<qint64> attemptId)
{
    QPointer<PlacementPageState> self(this);
    ApiQuery query;
    if (attemptId)
        query << std::pair { QStringLiteral("attempt"), QVariant(*attemptId) };
    const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("placement_result"), query);
    if (!self)
        co_return;
    m_history = answer.toObject();
    Q_EMIT changed();
}

QCoro::Task<void> PlacementPageState::openAttempt(qint64 attemptId)
{
    QPointer<PlacementPageState> self(this);
    try {
        co_await showAttempt(attemptId);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        reportClientError(QStringLiteral("placement attempt %1: ").arg(attemptId) + errorTextOf(error));
        // Shown as a message over the page rather than stored as the error, which would replace
        // the attempt still being read.
        if (self && m_screen)
            showApiError(m_screen, error);
    }
}

// Takes the zero-based option, or a negative number for a skip. With 20 questions, answers at
// index 0 to 18 only move on; the one at index 19 finishes the run. The busy test keeps a second
// tap during sending from adding another entry.
QCoro::Task<void> PlacementPageState::answer(int choice)
{
    if (m_busy)
        co_return;
    const std::optional<Question> question = currentQuestion();
    if (!question)
        co_return;
    QPointer<PlacementPageState> self(this);
    QJsonObject entry { { QStringLiteral("question_id"), question->id }, { QStringLiteral("chosen"), choice } };
    if (choice < 0)
        entry.insert(QStringLiteral("skipped"), true);
    m_answers << entry;
    if (m_index + 1 < m_questions->size()) {
        ++m_index;
        Q_EMIT changed();
        co_return;
    }
    if (m_localSet) {
        m_result = estimatePlacement(*m_localSet, m_answers);
        Q_EMIT changed();
        co_return;
    }

    // The index stays on the last question, so the page keeps showing it with the chosen option
    // pending.
    m_busy = true;
    Q_EMIT changed();
    QJsonArray answers;
    for (const QJsonObject &a : m_answers)
        answers << a;
    std::exception_ptr failure;
    try {
        const QJsonObject body { { QStringLiteral("answers"), answers } };
        const QJsonValue data = co_await ApiClient::instance().post(QStringLiteral("placement_submit"), body);
        if (self) {
            m_result = data.toObject();
            Q_EMIT changed();
            // The graded level reaches the user record through the synchronisation.
            auto sync = AppState::instance().sync(true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && placementStatusOf(failure) == 0 && placementSignedIn()) {
        // Written even when the page closed meanwhile: the answers must not be lost.
        const bool queued = co_await placementSubmitLater(answers);
        if (queued) {
            // The answers are queued either way; only the page's own state depends on it still
            // being there.
            if (self) {
                m_queuedOffline = true;
                m_busy = false;
                Q_EMIT changed();
            }
            co_return;
        }
    }
    if (!self)
        co_return;
    if (failure) {
        // A guest's answers are never queued (only a signed-in user's queue is sent): like any
        // other failure, the last answer is taken back so it can be sent again.
        if (m_screen)
            showApiError(m_screen, failure);
        // The index did not move, so without this the next tap would add a second entry for the
        // same question: 21 answers to 20 questions.
        if (!m_answers.isEmpty())
            m_answers.removeLast();
    }
    m_busy = false;
    Q_EMIT changed();
}

// The retaking flag makes both loading and the page pass over the history. The local set must go
// too, or the new run's answers would be estimated from it; clearing the started flag brings the
// intro back.
QCoro::Task<void> PlacementPageState::retake()
{
    m_questions.reset();
    m_localSet.reset();
    m_retaking = true;
    m_started = false;
    m_index = 0;
    m_answers.clear();
    m_result.reset();
    Q_EMIT changed();
    co_await load();
}
