/*
 * Loads the review queue from the server page by page and starts practice rounds on questions from
 * the local bank. Each load takes a new request number and remembers the filter and the user
 * generation, then suspends; the answer is applied only if all of these still hold. Filter
 * changes, retries, finished rounds and a change of generation all go through the same load, so
 * the staleness check sits in one place. Listeners get one signal when loading starts and another
 * when its result is in.
 */
#include "quiz/practice/srs_queue_page_state.h"

#include "api/api_client.h"
#include "db/content_repository.h"
#include "quiz/practice/missed_practice_button.h"
#include "quiz/start_practice.h"
#include "state/app_state.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonValue>

SrsQueuePageState::SrsQueuePageState(QObject *parent)
    : QObject(parent)
{
    // The queue is the signed-in user's: another user or learned language starts it afresh
    // (the answer of the running request is dropped, so the list would otherwise wait forever).
    connect(&AppState::instance(), &AppState::generationChanged, this, [this] {
        m_counts.reset();
        m_items.clear();
        m_hasMore = false;
        // This load takes the new generation and a higher request number, so its own answer passes
        // the check in load. The task runs on after the local handle is gone.
        auto run = load(0);
    });
}

int SrsQueuePageState::count(const QString &key) const
{
    if (!m_counts)
        return 0;
    const QJsonValue v = m_counts->value(key);
    return v.isDouble() ? int(asWhole(v, {.max = std::numeric_limits<int>::max()}).value_or(0)) : 0;
}

QList<qint64> SrsQueuePageState::firstIds(int n) const
{
    QList<qint64> out;
    for (const QJsonObject &item : m_items) {
        if (out.size() >= n)
            break;
        const QJsonValue id = item.value(QStringLiteral("id"));
        // An item without a whole-number id is skipped and doesn't use up the limit: with n = 2
        // and ids 5, "x", 9 the result is 5, 9. The inner n hides the limit only within this
        // statement.
        if (const std::optional<qint64> n = id.isDouble() ? asWhole(id, wholeInt64Range) : std::nullopt)
            out << *n;
    }
    return out;
}

QCoro::Task<void> SrsQueuePageState::load(int offset)
{
    QPointer<SrsQueuePageState> self(this);
    // Number, filter and generation are fixed before the first suspension, because the members may
    // change while the request is under way.
    const quint64 request = ++m_request;
    const QString filter = m_filter;
    const quint64 generation = AppState::instance().generation();
    m_loading = true;
    m_error = nullptr;
    Q_EMIT changed();

    QJsonValue answer;
    std::exception_ptr failure;
    try {
        const ApiQuery query { { QStringLiteral("filter"), filter },
            { QStringLiteral("offset"), QString::number(offset) },
            { QStringLiteral("limit"), QString::number(kPageSize) } };
        answer = co_await ApiClient::instance().get(QStringLiteral("srs_overview"), query);
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen closed, a newer request went out, or the answer belongs to another user or language.
    if (!self || request != m_request || !AppState::instance().isCurrent(generation))
        co_return;
    // A dropped answer returns before this point, so the flag stays set for the newer request that
    // is still running.
    m_loading = false;
    if (failure) {
        m_error = failure;
        m_failedOffset = offset;
        // A failed change of filter leaves nothing of the old filter under the new chip.
        if (offset == 0 && m_itemsFilter != filter) {
            m_items.clear();
            m_hasMore = false;
            m_itemsFilter = filter;
        }
        Q_EMIT changed();
        co_return;
    }
    // An answer that isn't an object becomes an empty one: counts read as 0, there are no more
    // pages, and at offset 0 the list ends up empty.
    const QJsonObject data = answer.toObject();
    m_counts = data.value(QStringLiteral("counts")).toObject();
    if (offset == 0)
        m_items.clear();
    for (const QJsonValue &e : data.value(QStringLiteral("items")).toArray())
        if (e.isObject())
            m_items << e.toObject();
    m_itemsFilter = filter;
    const QJsonValue more = data.value(QStringLiteral("has_more"));
    m_hasMore = more.isBool() && more.toBool();
    Q_EMIT changed();
}

QCoro::Task<void> SrsQueuePageState::setFilter(QString key)
{
    // The chip's filter changes at once, while m_itemsFilter keeps naming the old one until the
    // load ends; comparing the two shows whose items are listed.
    m_filter = std::move(key);
    co_await load(0);
}

QCoro::Task<void> SrsQueuePageState::retry()
{
    // Read before load clears m_error. With 40 items listed and a failed load at offset 40, the
    // retry asks for offset 40 again and appends.
    const int offset = m_error ? m_failedOffset : 0;
    // A page after the first continues where the list stands now.
    co_await load(offset > 0 ? int(m_items.size()) : 0);
}

QCoro::Task<void> SrsQueuePageState::practiseIds(QWidget *screen, QList<qint64> ids)
{
    QPointer<SrsQueuePageState> self(this);
    QPointer<QWidget> guard(screen);
    const QList<Question> found = ContentRepository::instance().questionsByIds(ids);
    if (!guard)
        co_return;
    if (found.isEmpty()) {
        showToast(guard, textFor(QStringLiteral("qr_not_on_device")));
        co_return;
    }
    co_await startPractice(
        guard, QStringLiteral("srs"), takeFirst(found), textFor(QStringLiteral("qr_title")), int(found.size()));
    // The round may outlast both the page and this object, so both are checked again before the
    // reload.
    if (self && guard)
        co_await self->load(0);
}

QCoro::Task<void> SrsQueuePageState::practiseDue(QWidget *screen)
{
    QPointer<SrsQueuePageState> self(this);
    QPointer<QWidget> guard(screen);
    // The due questions come from the local bank when the builder is called, not from the loaded
    // items, so the chosen filter has no effect here.
    const QuestionBuilder due = [](int n) { return ContentRepository::instance().dueQuestions(n); };
    co_await startPractice(guard, QStringLiteral("srs"), due, textFor(QStringLiteral("qr_title")), kStartCount);
    if (self && guard)
        co_await self->load(0);
}
