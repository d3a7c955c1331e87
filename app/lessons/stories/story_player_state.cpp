/*
 * Runs one story from the start request to the finish request, with a single-shot timer as its
 * engine. start() fetches and personalises the record, choosePartner() opens the chat, and step()
 * then either shows one partner line and re-arms the timer, or opens a choice and leaves the timer
 * idle until answer(). An answer is logged at once, while the partner's reply goes through
 * m_pending and appears one step later. Views learn of new state through changed() and
 * scrollToEnd(). After the story and finish requests the coroutines check that the object still
 * exists and is not closed before they touch it.
 */
#include "lessons/stories/story_player_state.h"

#include "ui/values/user_display_name.h"
#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "db/content_repository.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/values/json_values.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

// Whether a failure means the server could not be reached (no answer at all).
bool storyServerUnreachable(const std::exception_ptr &error)
{
    // A stored exception shows its type only when it is rethrown, so the throw and catch here
    // serve as a type test.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status == 0;
    } catch (const ApiTimeout &) {
        return true;
    } catch (...) { }
    return false;
}

// An ApiError without a code compares as an empty string and gives false, like any other kind of
// exception.
bool storyLimitReached(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.code.value_or(QString()) == QLatin1String("limit_reached");
    } catch (...) { }
    return false;
}

// Stories left for a guest; a database that cannot be read does not keep the guest out.
int storyGuestLeft()
{
    try {
        return ContentRepository::instance().guestStoriesLeft();
    } catch (const std::exception &e) {
        qWarning("stories: guest allowance unreadable: %s", e.what());
        // One is enough to let start() go on, since it only tests for 0.
        return 1;
    }
}

} // namespace

// These defaults are shared and can be changed, but the constructor copies them, so a change
// reaches only players made afterwards.
StoryPlayerState::Timing &StoryPlayerState::defaultTiming()
{
    static Timing timing;
    return timing;
}

StoryPlayerState::StoryPlayerState(qint64 storyId, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_storyId(storyId)
    , m_screen(screen)
    , m_timing(defaultTiming())
{
    // Single shot, because each step decides for itself whether another one follows.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StoryPlayerState::step);
}

StoryPlayerState::~StoryPlayerState()
{
    m_timer.stop();
}

void StoryPlayerState::shuffle(QList<int> &positions)
{
    if (m_shuffler) {
        m_shuffler(positions);
        return;
    }
    std::shuffle(positions.begin(), positions.end(), *QRandomGenerator::global());
}

QCoro::Task<bool> StoryPlayerState::start()
{
    QPointer<StoryPlayerState> self(this);
    const bool guest = !ApiClient::instance().hasToken();
    // Checked before the request, so a guest with no story left is asked to sign in and nothing is
    // fetched. The result is false however the sign-in ends.
    if (guest && storyGuestLeft() == 0) {
        co_await ensureSignedIn(m_screen);
        co_return false;
    }
    std::optional<QJsonObject> record;
    std::exception_ptr failure;
    // C++ does not allow co_await inside a catch handler, and the limit case below needs one, so
    // the failure is stored and handled after the block.
    try {
        record = co_await fetchStoryRecord(m_storyId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first, because m_closed may be read only while the object still
    // exists.
    if (!self || m_closed)
        co_return false;
    if (failure) {
        if (storyLimitReached(failure))
            co_await onPracticeLimitReached(m_screen);
        else
            showApiError(m_screen, failure);
        co_return false;
    }
    // The token is asked for again, as it may have changed during the wait. Counting comes after
    // the fetch, so a failed start costs a guest nothing.
    if (!ApiClient::instance().hasToken()) {
        try {
            ContentRepository::instance().countGuestStory();
        } catch (const std::exception &e) {
            qWarning("stories: guest story not counted: %s", e.what());
        }
    }
    const QString first = userFirstName(AppState::instance().user());
    storyArrived(personaliseStory(*record, first), first);
    co_return true;
}

void StoryPlayerState::storyArrived(const QJsonObject &record, const QString &firstName)
{
    m_story = StoryRecord { record };
    m_firstName = firstName;
    const QList<StoryPerson> people = m_story->people();
    // Positions are shuffled, not people: with three people and the order 2, 0, 1 the candidates
    // are persons 2 and 0. A story with one person gives one candidate.
    QList<int> order;
    for (int i = 0; i < people.size(); ++i)
        order.append(i);
    shuffle(order);
    m_candidates.clear();
    for (int i = 0; i < order.size() && i < 2; ++i)
        m_candidates.append(people.at(order.at(i)));
    Q_EMIT changed();
}

void StoryPlayerState::choosePartner(int candidate)
{
    // The first pick is final: a second tap finds m_partner set and cannot reset the satisfaction
    // in the middle of a chat.
    if (m_closed || m_partner || candidate < 0 || candidate >= m_candidates.size())
        return;
    lightTapFeedback();
    m_partner = m_candidates.at(candidate);
    m_satisfaction = startSatisfaction(*m_partner);
    m_phase = QStringLiteral("chat");
    Q_EMIT changed();
    scheduleStep(true);
}

void StoryPlayerState::scheduleStep(bool fast)
{
    // Stopping comes before the tests, so a call made when no step is due also cancels one that is
    // already waiting.
    m_timer.stop();
    if (m_closed || m_ended || m_openOptions || !m_partner)
        return;
    m_timer.start(fast ? m_timing.fast : m_timing.slow);
}

void StoryPlayerState::step()
{
    if (m_closed || !m_story || !m_partner || m_ended)
        return;
    // A waiting reply goes before the next item, even though answer() may already have moved
    // m_position on.
    if (!m_pending.isEmpty()) {
        m_log.append(m_pending.takeFirst());
        Q_EMIT changed();
        Q_EMIT scrollToEnd();
        scheduleStep(false);
        return;
    }
    const QList<StoryItem> items = m_story->items();
    // A goto is stored unchecked, so the range is tested here, just before the lookup: in a story
    // of 10 items both -1 and 10 lead to the ending. Skipped and reopened choices count as shown
    // items too, so a loop made only of choices also stops at the limit.
    if (m_position < 0 || m_position >= items.size() || m_shownItems >= kMaxShownItems) {
        endStory();
        return;
    }
    const StoryItem item = items.at(m_position);
    ++m_shownItems;
    if (asText(item.value(QStringLiteral("k"))) == QLatin1String("line")) {
        StoryChatEntry entry;
        entry.speaker = QStringLiteral("B");
        entry.line = fillLine(resolveVariant(item, *m_partner), *m_partner);
        // The keys that steer the run are dropped from the logged copy; the jump below is read
        // from item, which still has them.
        entry.line.remove(QStringLiteral("v"));
        entry.line.remove(QStringLiteral("v_order"));
        entry.line.remove(QStringLiteral("goto"));
        entry.line.remove(QStringLiteral("k"));
        m_log.append(entry);
        const QJsonValue go = item.value(QStringLiteral("goto"));
        // A goto is an absolute index: from item 4 the run goes to 5 without one and to 9 with a
        // goto of 9.
        m_position = go.isUndefined() || go.isNull() ? m_position + 1 : int(asInt(go));
        Q_EMIT changed();
        Q_EMIT scrollToEnd();
        scheduleStep(false);
        return;
    }
    // An item of any kind other than line is handled as a choice.
    QList<StoryOption> options;
    for (const QJsonObject &o : storyList(item.value(QStringLiteral("options"))))
        options.append(fillLine(o, *m_partner));
    // Holds positions in options, so the numbers stay valid after shuffling. Of four options, with
    // 1 already used and the condition of 3 failing, it holds 0 and 2 in random order.
    QList<int> visible;
    for (int i = 0; i < options.size(); ++i)
        if (!m_usedOptions.contains(i) && conditionHolds(options.at(i).value(QStringLiteral("when")), *m_partner))
            visible.append(i);
    if (visible.isEmpty()) {
        // Nothing the learner could say: go on after the choice instead of waiting forever.
        if (!m_reportedEmptyChoice) {
            m_reportedEmptyChoice = true;
            reportClientError(
                QStringLiteral("story %1: choice at %2 has no option to show").arg(m_storyId).arg(m_position));
        }
        // Used positions belong to one choice; left in place, they would hide the options with the
        // same numbers in the next one.
        m_usedOptions.clear();
        ++m_position;
        scheduleStep(true);
        return;
    }
    shuffle(visible);
    // No step is scheduled from here: an open choice stops the run until answer() clears it.
    m_openOptions = options;
    m_visibleOptions = visible;
    Q_EMIT changed();
    Q_EMIT scrollToEnd();
}

void StoryPlayerState::answer(int optionPosition)
{
    // A second tap on the same choice ends here, because the first one has reset m_openOptions.
    if (m_closed || !m_openOptions || !m_partner || !m_story)
        return;
    if (optionPosition < 0 || optionPosition >= m_openOptions->size() || !m_visibleOptions.contains(optionPosition))
        return;
    // A copy, since the list it comes from is reset before this method ends.
    const StoryOption option = m_openOptions->at(optionPosition);
    const ScoredAnswer scored = scoreAnswer(option, *m_partner, satisfactionStep(m_partner, m_story->steps()));
    lightTapFeedback();
    std::optional<StoryLine> reply;
    if (option.value(QStringLiteral("then")).isObject())
        reply = fillLine(resolveVariant(option.value(QStringLiteral("then")).toObject(), *m_partner), *m_partner);
    // The reaction is joined with the option's own reply if there is one; an empty reaction leaves
    // that reply as it was.
    if (const auto key = reactionKeyFor(option, *m_partner, scored.kind)) {
        const StoryLine reaction = m_story->reaction(*key);
        if (!reaction.isEmpty())
            reply = joinReaction(reaction, reply);
    }
    StoryChatEntry entry;
    entry.speaker = QStringLiteral("A");
    entry.line = option;
    entry.rating = ratingForKind(scored.kind);
    if (option.value(QStringLiteral("tip")).isObject())
        entry.tip = option.value(QStringLiteral("tip")).toObject();
    entry.tipKey = scored.hint;
    entry.best = scored.kind == QLatin1String("best");
    if (*entry.rating != QLatin1String("ok"))
        entry.better = betterOptionOf(*m_openOptions);
    // Searches backwards because the last entry need not be the partner's: after a retry without a
    // reply it is the learner's previous answer.
    for (qsizetype i = m_log.size() - 1; i >= 0; --i) {
        if (m_log.at(i).speaker == QLatin1String("B")) {
            entry.prompt = m_log.at(i).line;
            break;
        }
    }
    m_log.append(entry);
    // Kept within 0 to 100: 95 with a change of 10 becomes 100, and 5 with a change of -10 becomes
    // 0.
    m_satisfaction = std::clamp(m_satisfaction + scored.change, 0, 100);
    if (reply) {
        StoryChatEntry partnerLine;
        partnerLine.speaker = QStringLiteral("B");
        partnerLine.line = *reply;
        partnerLine.line.remove(QStringLiteral("v"));
        partnerLine.line.remove(QStringLiteral("v_order"));
        m_pending.append(partnerLine);
    }
    // A retry or aside leaves m_position on this choice and marks the option as used. The next
    // steps show the reply, if any, and then open the same choice again without that option.
    if (!option.value(QStringLiteral("retry")).toBool(false) && !option.value(QStringLiteral("aside")).toBool(false)) {
        m_usedOptions.clear();
        const QJsonValue go = option.value(QStringLiteral("goto"));
        m_position = go.isUndefined() || go.isNull() ? m_position + 1 : int(asInt(go));
    } else {
        m_usedOptions.append(optionPosition);
    }
    // Must come before scheduleStep(), which starts no timer while a choice is open.
    m_openOptions.reset();
    Q_EMIT changed();
    Q_EMIT scrollToEnd();
    scheduleStep(false);
}

void StoryPlayerState::endStory()
{
    m_timer.stop();
    const StoryLine ending = m_story->ending(endBandFor(m_satisfaction));
    if (!ending.isEmpty()) {
        StoryChatEntry entry;
        entry.speaker = QStringLiteral("B");
        entry.line = fillLine(ending, *m_partner);
        m_log.append(entry);
    }
    m_ended = true;
    Q_EMIT changed();
    Q_EMIT scrollToEnd();
    QPointer<StoryPlayerState> self(this);
    QTimer::singleShot(m_timing.finish, this, [self] {
        // A QCoro task keeps running after its handle is destroyed, so letting run go out of scope
        // does not cancel the request.
        if (self)
            auto run = self->finishStory();
    });
}

QCoro::Task<void> StoryPlayerState::finishStory()
{
    // m_finishFailed is not among these tests, which is what lets retryFinish() through after a
    // failure.
    if (m_closed || m_finishing || m_finishResult || m_finishQueued)
        co_return;
    QPointer<StoryPlayerState> self(this);
    m_finishing = true;
    m_finishFailed = false;
    Q_EMIT changed();
    const QJsonObject body { { QStringLiteral("action"), QStringLiteral("finish") },
        { QStringLiteral("id"), m_storyId }, { QStringLiteral("correct"), finishCorrectFor(m_satisfaction) } };
    std::exception_ptr failure;
    QJsonValue data;
    const QString storiesAction = QStringLiteral("stories");
    try {
        data = co_await ApiClient::instance().post(storiesAction, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closed)
        co_return;
    if (!failure) {
        m_finishResult = storyMap(data);
    } else if (AppState::instance().isSignedIn() && storyServerUnreachable(failure)) {
        // The server never saw it: the Outbox sends the same result once it can be reached.
        const Outbox::Added added
            = Outbox::instance().addWithUid(QJsonObject { { QStringLiteral("kind"), QStringLiteral("post") },
                { QStringLiteral("endpoint"), QStringLiteral("stories") }, { QStringLiteral("body"), body } });
        if (added.stored) {
            m_finishQueued = true;
        } else {
            // An entry that was not stored does not count as queued: it is removed by its uid and
            // the run is marked as failed, so the learner can send the result again.
            Outbox::instance().removeOwn(added.uid);
            m_finishFailed = true;
            showApiError(m_screen, failure);
        }
    } else {
        // Reached by guests, and by signed-in learners whose request failed for a reason other
        // than an unreachable server; these results are not queued.
        m_finishFailed = true;
        showApiError(m_screen, failure);
    }
    // Cleared once the outcome is set and before changed(), so a view that redraws sees the
    // outcome and the end of the request together.
    m_finishing = false;
    Q_EMIT changed();
    Q_EMIT scrollToEnd();
}

void StoryPlayerState::retryFinish()
{
    if (!m_ended || !m_finishFailed)
        return;
    auto run = finishStory();
}

void StoryPlayerState::toggleExpanded(int logPosition)
{
    // remove() tells whether the position was in the set, so one call both tests and collapses it.
    if (!m_expanded.remove(logPosition))
        m_expanded.insert(logPosition);
    Q_EMIT changed();
}

void StoryPlayerState::setShowTranslations(bool on)
{
    if (on == m_showTranslations)
        return;
    m_showTranslations = on;
    Q_EMIT changed();
}

void StoryPlayerState::close()
{
    m_closed = true;
    m_timer.stop();
}
