/*
 * Decides what the practice hub shows and runs the slow work behind it: fetching topics, starting
 * a mixed practice and downloading a level. The free functions turn facts, JSON and stored text
 * into values, while the state object holds fetched lists, keys and download progress. For each
 * topic list, a load call first records the key and drops the old data, then the matching task
 * fetches and stores the result only if that key is still current. The tasks emit changed() once
 * their state is updated, and they guard against the object being destroyed while they are
 * suspended.
 */
#include "quiz/practice/hub_page_state.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "state/pack_manager.h"
#include "ui/values/practice_category_rules.h"
#include "quiz/practice/topic_practice_start.h"
#include "quiz/start_practice.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

// The order of the tests matters. With no pack and no server mode the prompt wins even while busy,
// and busy hides topics that could already be shown. The final panel remains for a failed server
// fetch, or for a local user who has some pack but not this level's.
HubView hubView(const HubFacts &facts, bool busy, bool hasServerCategories, bool hasServerError)
{
    const bool server = facts.serverMode();
    if (!facts.anyPack && !server)
        return HubView::noPackPrompt;
    if (busy)
        return HubView::preparing;
    if (facts.levelDownloaded() || (server && hasServerCategories))
        return HubView::main;
    if (server && !hasServerError)
        return HubView::loading;
    return HubView::noPackPanel;
}

QList<PracticeCategory> practiceCategoriesFromJson(const QJsonValue &data)
{
    QList<PracticeCategory> out;
    for (const QJsonObject &m : asMapItemsStrict(data)) {
        PracticeCategory c;
        c.id = asInt(m.value(QLatin1String("id")));
        c.slug = asText(m.value(QLatin1String("slug")));
        c.nameFa = asText(m.value(QLatin1String("name_fa")));
        c.nameDe = asText(m.value(QLatin1String("name_de")));
        const QJsonValue en = m.value(QLatin1String("name_en"));
        // A missing or null name or colour leaves the field at its default, so it stays distinct
        // from a value the server sent.
        if (!en.isUndefined() && !en.isNull())
            c.nameEn = asText(en);
        const QJsonValue color = m.value(QLatin1String("color"));
        if (!color.isUndefined() && !color.isNull())
            c.color = asText(color);
        c.n = asInt(m.value(QLatin1String("count")));
        c.ok = asInt(m.value(QLatin1String("correct")));
        c.wrong = asInt(m.value(QLatin1String("incorrect")));
        out << c;
    }
    return out;
}

QCoro::Task<QList<PracticeCategory>> fetchCategories(QString level)
{
    const ApiQuery query { { QStringLiteral("level"), level } };
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("categories"), query);
    co_return practiceCategoriesFromJson(data);
}

std::optional<QJsonObject> loadLastTopic()
{
    const std::optional<QString> text = getMeta(QStringLiteral("last_topic"));
    // Missing, empty or malformed text all mean there is nothing to resume. Valid JSON that isn't
    // an object, such as [1], is rejected too.
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The stored record supplies only the level and id. The returned topic comes from the given list,
// so its names and counts are those of that list, and a topic no longer in it can't be resumed.
std::optional<PracticeCategory> resumeTopicOf(
    const std::optional<QJsonObject> &lastTopic, const QString &level, const QList<PracticeCategory> &topics)
{
    if (!lastTopic)
        return std::nullopt;
    const QJsonValue stored = lastTopic->value(QLatin1String("level"));
    if (asText(stored) != level)
        return std::nullopt;
    const qint64 id = asInt(lastTopic->value(QLatin1String("cat")));
    for (const PracticeCategory &c : topics)
        if (c.id == id)
            return c;
    return std::nullopt;
}

std::optional<PracticeCategory> weakestTopic(const QList<PracticeCategory> &topics)
{
    const auto ratio = [](const PracticeCategory &c) {
        const qint64 answered = c.ok + c.wrong;
        return answered == 0 ? 1.0 : double(c.ok) / double(answered);
    };
    std::optional<PracticeCategory> best;
    for (const PracticeCategory &c : topics) {
        // Topics with fewer than five answers or no wrong one are passed over, so a single early
        // mistake can't make a topic the weakest.
        if (c.ok + c.wrong < 5 || c.wrong < 1)
            continue;
        // The strict comparison keeps the earlier topic on a tie.
        if (!best || ratio(c) < ratio(*best))
            best = c;
    }
    // Even the lowest ratio must be under 0.85: 4 right of 5 gives 0.8 and is returned, 6 of 7
    // gives about 0.857 and yields nothing.
    if (best && ratio(*best) < 0.85)
        return best;
    return std::nullopt;
}

TrainingHubPageState::TrainingHubPageState(QObject *parent)
    : QObject(parent)
{ }

// Returns true when the key is new, which means levelCategoriesTask should be run with it. The
// same key returns false even after a failed fetch, so repeated builds don't send repeated
// requests.
bool TrainingHubPageState::loadLevelCategories(const QString &key)
{
    if (key == serverKey)
        return false;
    serverKey = key;
    serverCategories.reset();
    serverError = nullptr;
    return true;
}

QCoro::Task<void> TrainingHubPageState::levelCategoriesTask(QString key, QString level)
{
    QPointer<TrainingHubPageState> self(this);
    std::optional<QList<PracticeCategory>> list;
    std::exception_ptr error;
    try {
        list = co_await fetchCategories(level);
    } catch (...) {
        error = std::current_exception();
    }
    // While the request was pending the object may have gone or another key been set; a late
    // answer must not overwrite the newer key's data.
    if (!self || serverKey != key)
        co_return;
    if (list) {
        serverCategories = *list;
        serverError = nullptr;
    } else {
        serverError = error;
    }
    Q_EMIT changed();
}

bool TrainingHubPageState::loadExtraCategories(const QString &key, const QString &level, const QString &uiLang)
{
    Q_UNUSED(level);
    Q_UNUSED(uiLang);
    if (key == extraKey)
        return false;
    extraKey = key;
    extraCategories.clear();
    return true;
}

// Emptying the key as well lets the same key load again later, and makes a fetch still pending
// under it discard its result.
void TrainingHubPageState::clearExtraCategories()
{
    extraCategories.clear();
    extraKey.clear();
}

QCoro::Task<void> TrainingHubPageState::extraCategoriesTask(QString key, QString level, QString uiLang)
{
    QPointer<TrainingHubPageState> self(this);
    QList<PracticeCategory> server;
    try {
        server = co_await fetchCategories(level);
    } catch (...) {
        co_return; // the local topics alone
    }
    if (!self || extraKey != key)
        co_return;
    QSet<qint64> local;
    for (const PracticeCategory &c : ContentRepository::instance().categoriesWithCounts(level, uiLang))
        local.insert(c.id);
    QList<PracticeCategory> extra;
    for (PracticeCategory c : server) {
        // Only topics absent locally and with at least one question are added. Inserting each
        // accepted id into the set also drops repeats within the server's list.
        if (local.contains(c.id) || c.n <= 0)
            continue;
        c.onlineOnly = true;
        local.insert(c.id);
        extra << c;
    }
    extraCategories = extra;
    Q_EMIT changed();
}

QCoro::Task<void> TrainingHubPageState::startMix(QWidget *screen, QList<PracticeCategory> topics, HubFacts facts)
{
    QPointer<TrainingHubPageState> self(this);
    const QString level = facts.level;
    if (facts.serverMode() && !facts.levelDownloaded()) {
        QList<PracticeCategory> candidates;
        // Signed-out users draw only from topics that pass isNotEinbTopic, and empty topics are
        // left out.
        for (const PracticeCategory &c : topics)
            if (c.n >= 1 && (facts.signedIn || isNotEinbTopic(c)))
                candidates << c;
        if (candidates.isEmpty())
            co_return;
        // bounded() excludes its upper limit, so the index is always valid, given that the list
        // was found non-empty above.
        const PracticeCategory chosen = candidates.at(QRandomGenerator::global()->bounded(int(candidates.size())));
        co_await startTopicPractice(screen, chosen, level, topicName(chosen, uiLang()));
    } else {
        const QString ui = uiLanguageCode();
        // Language and level are captured by value, so the builder doesn't depend on this
        // coroutine's locals.
        QuestionBuilder builder = [ui, level](int count) {
            return ContentRepository::instance().pickQuestions(
                count, ui, level, std::nullopt, std::nullopt, QStringLiteral("new"));
        };
        const QString title = textFor(QStringLiteral("practice_mix_title"),
            { { QStringLiteral("level"), hskLevelName(level, readAppState().currentLearnLang()) } });
        co_await startPractice(screen, QStringLiteral("quiz"), builder, title, 10, std::nullopt, level);
    }
    // Signals after either kind of practice has been awaited, so listeners can refresh.
    if (self)
        Q_EMIT changed();
}

QString TrainingHubPageState::progressTextOf(qint64 done, qint64 total)
{
    if (total < 1)
        return QString();
    // Multiplying before the integer division keeps the fraction: 1 of 3 gives 33, where dividing
    // first would give 0. The clamp holds 5 of 4 at 100.
    return percentText(std::clamp<qint64>(done * 100 / total, 0, 100));
}

QCoro::Task<void> TrainingHubPageState::downloadLevel(QWidget *screen, QString level)
{
    QPointer<TrainingHubPageState> self(this);
    QPointer<QWidget> page(screen);
    if (!kit::isSignedIn()) {
        co_await ensureSignedIn(screen);
        // Signing in suspends the coroutine, so both objects and the sign-in result are checked
        // again before going on.
        if (!self || !page || !kit::isSignedIn())
            co_return;
    }
    if (!kit::isOnline()) {
        showToast(screen, textFor(QStringLiteral("nopack_body")), true);
        co_return;
    }
    // Set before the signal, so that a rebuild it triggers sees the busy state and no percentage
    // from an earlier download.
    busy = true;
    progressText.clear();
    Q_EMIT changed();
    // The callback holds a guarded pointer because progress may arrive after this object is
    // destroyed.
    const PackProgressFn onProgress = [self](const PackProgress &p) {
        if (!self)
            return;
        self->progressText = progressTextOf(p.done, p.total);
        Q_EMIT self->changed();
    };
    try {
        co_await PackManager::instance().downloadLevel(level, onProgress);
    } catch (...) {
        if (page)
            showToast(page, errorText(std::current_exception()), true);
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, since the exception is caught above; otherwise the
    // hub would stay in its preparing view.
    busy = false;
    Q_EMIT changed();
}
