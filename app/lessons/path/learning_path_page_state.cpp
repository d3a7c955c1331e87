/*
 * Keeps the learning path's data in step with the server, the local cache and the user's choices,
 * and announces changes through one signal that the page redraws from. Loads, searches and topic
 * practice are coroutines, so after a wait they test whether the object still lives, whether the
 * app generation is the one they began with, or whether a newer request has overtaken them, before
 * touching members. A load falls back to the cached answer, a search to the topics already loaded.
 * The free functions hold the naming and paging arithmetic.
 */
#include "lessons/path/learning_path_page_state.h"

#include "api/api_client.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "quiz/quiz_pages.h"
#include "state/app_state.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QTimer>

namespace {

// Returned by reference, so the setter writes straight into the one static value shared by all
// instances.
std::chrono::milliseconds &pathSearchDelay()
{
    static std::chrono::milliseconds delay { 350 };
    return delay;
}

// Level "3" gives "units_3"; no level gives "units_current", the entry for whichever level the
// server picks itself.
QString pathCacheKey(const std::optional<QString> &level)
{
    return QStringLiteral("units_") + (level ? *level : QStringLiteral("current"));
}

std::optional<QString> pathNonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QString topicLabel(const QJsonObject &entry, const QString &uiLang)
{
    const QString fa = asText(entry.value(QStringLiteral("subcategory")));
    if (uiLang == QLatin1String("fa"))
        return fa;
    const QString own = asText(entry.value(
        uiLang == QLatin1String("de") ? QStringLiteral("subcategory_de") : QStringLiteral("subcategory_en")));
    return own.isEmpty() ? fa : own;
}

QString topicArtName(const QJsonObject &entry)
{
    // The order is fixed and ignores the UI language, so a topic keeps its art when the language
    // is switched.
    for (const char *key : { "subcategory_de", "subcategory_en", "subcategory" }) {
        const QString name = asText(entry.value(QLatin1String(key)));
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

int pathPageCount(qsizetype entries)
{
    // Adding 19 before the integer division rounds up: 40 entries give 59 / 20 = 2 pages, 41 give
    // 60 / 20 = 3. For 0 entries the division gives 0, and max lifts it to 1, which keeps the
    // range 0 to pages - 1 valid for clamping.
    return std::max(1, int((entries + kPathPageSize - 1) / kPathPageSize));
}

int pathStartPage(const QList<QJsonObject> &entries, const QJsonValue &currentIndex)
{
    if (currentIndex.isUndefined() || currentIndex.isNull())
        return 0;
    // JSON values are compared with their type, so the number 7 does not match the string "7". A
    // match at position 25 gives page 25 / 20 = 1, counted from zero.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).value(QStringLiteral("index")) == currentIndex)
            return int(i / kPathPageSize);
    return 0;
}

std::chrono::milliseconds LearningPathPageState::searchDelay()
{
    return pathSearchDelay();
}

void LearningPathPageState::setSearchDelay(std::chrono::milliseconds delay)
{
    // Applies from the next keystroke on; a timer already running keeps its old interval.
    pathSearchDelay() = delay;
}

LearningPathPageState::LearningPathPageState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
    , m_searchTimer(new QTimer(this))
{
    m_searchTimer->setSingleShot(true);
    // The query is passed by value into the coroutine, so typing that overwrites m_pendingQuery
    // during the request does not alter it. Letting go of the task does not cancel the coroutine.
    connect(m_searchTimer, &QTimer::timeout, this, [this] { auto run = searchUnits(m_pendingQuery); });
    // Must be set before changed is connected, as followChosenLevel compares against it and would
    // otherwise start a second load for the same level.
    m_lastChosen = chosenLevel();
    AppState &app = AppState::instance();
    connect(&app, &AppState::generationChanged, this, &LearningPathPageState::onSwitch);
    connect(&app, &AppState::changed, this, &LearningPathPageState::followChosenLevel);
    auto run = load(m_lastChosen);
}

std::optional<QString> LearningPathPageState::chosenLevel()
{
    const AppState &app = AppState::instance();
    const auto it = app.levelByLang().constFind(app.currentLearnLang());
    if (it == app.levelByLang().constEnd())
        return std::nullopt;
    return *it;
}

// changed may be emitted for other reasons, so a load starts only when the chosen level really
// differs from the last one seen. Choosing the level already on screen just updates the memory.
void LearningPathPageState::followChosenLevel()
{
    const std::optional<QString> chosen = chosenLevel();
    if (chosen == m_lastChosen)
        return;
    m_lastChosen = chosen;
    if (chosen && chosen != m_shownLevel)
        auto run = load(chosen);
}

void LearningPathPageState::onSwitch()
{
    // Another learned language or user: nothing of the old path stays on screen, and answers
    // still on their way are dropped (the load number moves on).
    m_data.reset();
    m_shownLevel.reset();
    m_fromCache = false;
    m_searchResults.reset();
    m_searchTimer->stop();
    // The new path may have the same level, query and entry count as the old one, hence the same
    // key. An empty key never matches, since built keys contain '|', so the start page is worked
    // out again.
    m_pageKey.clear();
    m_lastChosen = chosenLevel();
    auto run = load(m_lastChosen);
}

bool LearningPathPageState::searchPending() const
{
    // True only during the typing pause, not while the request itself is under way.
    return m_searchTimer->isActive();
}

QList<QJsonObject> LearningPathPageState::tileEntries() const
{
    if (searching())
        return m_searchResults.value_or(QList<QJsonObject>());
    return m_data ? asMapItems(m_data->value(QStringLiteral("items"))) : QList<QJsonObject>();
}

QList<QJsonObject> LearningPathPageState::levelEntries() const
{
    return m_data ? asMapItems(m_data->value(QStringLiteral("levels"))) : QList<QJsonObject>();
}

// Not a plain getter: it stores the key and may move m_page. With level "2", no search and 45
// entries the key is "2||45"; while it stays so, the user's page is kept.
int LearningPathPageState::shownPage(const QList<QJsonObject> &entries)
{
    const int pages = pathPageCount(entries.size());
    const QString key = m_shownLevel.value_or(QString()) + QLatin1Char('|') + m_searchText.trimmed() + QLatin1Char('|')
        + QString::number(entries.size());
    if (key != m_pageKey) {
        m_pageKey = key;
        m_page = searching()
            ? 0
            : pathStartPage(entries, m_data ? m_data->value(QStringLiteral("current_index")) : QJsonValue());
        m_page = std::clamp(m_page, 0, pages - 1);
    }
    // setPage stores its value unchecked, so the limit is applied on reading: page 9 of 45 entries
    // shows as page 2.
    return std::clamp(m_page, 0, pages - 1);
}

void LearningPathPageState::selectTab(Tab tab)
{
    m_tab = tab;
    Q_EMIT changed();
}

// Runs at once up to the first wait, so loading and changed are already set and sent when the
// caller continues. The old topics stay in m_data meanwhile.
QCoro::Task<void> LearningPathPageState::load(std::optional<QString> level)
{
    QPointer<LearningPathPageState> self(this);
    const quint64 number = ++m_loadNumber;
    const quint64 generation = AppState::instance().generation();
    m_loading = true;
    m_error = nullptr;
    Q_EMIT changed();

    const QString key = pathCacheKey(level);
    ApiQuery query;
    if (level)
        query << std::pair { QStringLiteral("level"), QVariant(*level) };
    std::optional<ApiReply> reply;
    std::exception_ptr failure;
    try {
        reply = co_await ApiClient::instance().getReply(QStringLiteral("units"), query);
    } catch (...) {
        // Kept for later because the generation check must come before the error is reported.
        failure = std::current_exception();
    }
    // An answer for another learned language or user belongs to another database, too.
    if (!AppState::instance().isCurrent(generation))
        co_return;
    if (reply) {
        const QJsonObject answer = reply->data.toObject();
        // Cached before the load number is tested, so an overtaken answer is still stored for
        // offline use. A request without a level is also filed under the level the answer names,
        // so that level can later be opened from the cache.
        dbCachePut(key, answer);
        const QString current = asText(answer.value(QStringLiteral("current_level")));
        dbCachePut(pathCacheKey(current.isEmpty() ? level : std::optional<QString>(current)), answer);
        // self is tested first, since m_loadNumber is a member and the object may be gone.
        if (!self || number != m_loadNumber)
            co_return;
        m_data = answer;
        m_shownLevel = level ? level : pathNonEmpty(current);
        // The client's own cache answered while the server was out of reach: an old answer.
        m_fromCache = reply->fromCache;
    } else {
        AppState::instance().onApiError(failure);
        const std::optional<QJsonValue> cached = dbCacheGet(key);
        if (!self || number != m_loadNumber)
            co_return;
        if (!cached || !cached->isObject()) {
            // m_data and m_shownLevel are left alone here, so an error can stand beside topics
            // from an earlier load.
            m_error = failure;
        } else {
            m_data = cached->toObject();
            m_shownLevel = level ? level : pathNonEmpty(asText(m_data->value(QStringLiteral("current_level"))));
            m_fromCache = true;
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

void LearningPathPageState::onSearchChanged(const QString &text)
{
    m_searchText = text;
    // Each keystroke restarts the pause, and clearing the text cancels a waiting search. Results
    // of the previous query remain until new ones replace them.
    m_searchTimer->stop();
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        m_searchResults.reset();
    } else {
        m_pendingQuery = query;
        m_searchTimer->start(pathSearchDelay());
    }
    Q_EMIT changed();
}

QCoro::Task<void> LearningPathPageState::searchUnits(QString query)
{
    QPointer<LearningPathPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    QList<QJsonObject> results;
    bool failed = false;
    const ApiQuery search { { QStringLiteral("q"), query } };
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("units"), search);
        results = asMapItems(answer.toObject().value(QStringLiteral("items")));
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // Without the server, the loaded topics of the shown level are searched instead.
        const QString ui = uiLanguageCode();
        // Both sides are lowercased, and the needle may match anywhere in the label shown in the
        // UI language.
        const QString needle = query.toLower();
        const QList<QJsonObject> loaded
            = m_data ? asMapItems(m_data->value(QStringLiteral("items"))) : QList<QJsonObject>();
        for (const QJsonObject &e : loaded)
            if (topicLabel(e, ui).toLower().contains(needle))
                results << e;
    }
    // Drops results if the text has changed since, so a slow answer for "ha" cannot replace the
    // one for "hao".
    if (!self || !AppState::instance().isCurrent(generation) || m_searchText.trimmed() != query)
        co_return;
    m_searchResults = results;
    Q_EMIT changed();
}

QCoro::Task<void> LearningPathPageState::openTopic(QJsonObject entry, QStringList downloadedLevels, QString uiLang)
{
    QPointer<LearningPathPageState> self(this);
    QPointer<QWidget> screen(m_screen);
    if (!screen)
        co_return;
    const std::optional<QString> subcategory = pathNonEmpty(asText(entry.value(QStringLiteral("subcategory"))));
    const QString label = topicLabel(entry, uiLang);
    const QString level = asText(entry.value(QStringLiteral("level")));
    const qint64 categoryId = asInt(entry.value(QStringLiteral("category_id")));
    AppState &app = AppState::instance();
    const bool downloaded = downloadedLevels.contains(level);

    // Signed-in users practise from the local database if the level is downloaded, even when
    // online. Offline without the download, only a toast is shown. Everyone else, including users
    // not signed in, goes through startTopicPractice.
    if (app.isSignedIn() && (downloaded || !app.online())) {
        if (!downloaded) {
            showToast(screen,
                textFor(QStringLiteral("path_need_pack"),
                    { { QStringLiteral("level"), hskLevelName(level, app.currentLearnLang()) } }));
            co_return;
        }
        // Captures copies rather than references, so the builder does not depend on this
        // coroutine's variables.
        const QuestionBuilder builder = [uiLang, level, categoryId, subcategory](int count) {
            return ContentRepository::instance().pickQuestions(count, uiLang, level, categoryId, subcategory);
        };
        co_await startPractice(screen, QStringLiteral("quiz"), builder, label, 10, categoryId, level);
    } else {
        PracticeCategory category;
        category.id = categoryId;
        category.nameFa = asText(entry.value(QStringLiteral("category_name_fa")));
        const QString color = asText(entry.value(QStringLiteral("color")));
        category.color = color;
        co_await startTopicPractice(screen, category, level, label, QStringLiteral("new"), subcategory);
    }
    // After the practice the level is fetched again to pick up new progress. m_shownLevel is read
    // now, not at the start, since it may have changed meanwhile.
    if (self && screen && AppState::instance().online())
        co_await self->load(self->m_shownLevel);
}
