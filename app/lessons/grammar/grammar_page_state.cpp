/*
 * Picks the grammar topics the list shows and counts those behind the filter chips. Free functions
 * do the matching and counting, and the state object passes them its current catalogue, filters,
 * search text and learned set on each request, so a filtered list is never stored. Changing a
 * filter, the search or the learned set emits changed(), while opening a card emits
 * expandedChanged() alone. The catalogue arrives through the coroutine load(), which the
 * constructor starts; until it ends, the list is empty and the counts are zero.
 */
#include "lessons/grammar/grammar_page_state.h"

#include "db/content_repository.h"
#include "ui/values/json_values.h"

#include <QPointer>

namespace {

const QStringList &grammarListLevels()
{
    static const QStringList levels { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1") };
    return levels;
}

QSet<QString> grammarReadLearned()
{
    try {
        return ContentRepository::instance().learnedGrammar();
    } catch (const std::exception &) {
        // No database to read from: nothing is marked.
        return {};
    }
}

} // namespace

bool grammarTopicMatches(const QJsonObject &topic, const QString &search, const QString &lang)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return true;
    if (grammarLocalized(topic.value(QStringLiteral("title")), lang).toLower().contains(query))
        return true;
    if (grammarLocalized(topic.value(QStringLiteral("explanation")), lang).toLower().contains(query))
        return true;
    for (const QJsonObject &example : asMapList(topic.value(QStringLiteral("examples"))))
        if (asText(example.value(QStringLiteral("de"))).toLower().contains(query)
            || asText(example.value(QStringLiteral("en"))).toLower().contains(query))
            return true;
    return false;
}

QList<QJsonObject> filterGrammarTopics(const GrammarCatalogue &topics, const QString &levelFilter,
    const QString &learnedFilter, const QString &search, const QSet<QString> &learned, const QString &lang)
{
    QList<QJsonObject> out;
    const bool anyLevel = levelFilter == QLatin1String("all");
    const bool anyMark = learnedFilter == QLatin1String("all");
    const bool wantLearned = learnedFilter == QLatin1String("learned");
    for (const QJsonObject &topic : topics) {
        if (!anyLevel && asText(topic.value(QStringLiteral("level"))) != levelFilter)
            continue;
        // With "not", wantLearned is false, so a learned topic gives false != true and is dropped.
        // Any value besides "all" and "learned" acts like "not".
        if (!anyMark && wantLearned != learned.contains(grammarTopicId(topic)))
            continue;
        if (!grammarTopicMatches(topic, search, lang))
            continue;
        out << topic;
    }
    return out;
}

GrammarChipCounts grammarChipCounts(const GrammarCatalogue &topics, const QSet<QString> &learned)
{
    GrammarChipCounts counts;
    // Seeded with zero so that a level without topics still has an entry. A topic with a level
    // outside this list adds a key of its own below.
    for (const QString &level : grammarListLevels())
        counts.perLevel.insert(level, 0);
    for (const QJsonObject &topic : topics) {
        ++counts.all;
        const QString level = asText(topic.value(QStringLiteral("level")));
        counts.perLevel[level] += 1;
        if (learned.contains(grammarTopicId(topic)))
            ++counts.learned;
        else
            ++counts.notLearned;
    }
    return counts;
}

GrammarPageState::GrammarPageState(QObject *parent)
    : QObject(parent)
    , m_learned(grammarReadLearned())
{
    // Dropping the task does not cancel the coroutine. It runs up to its first suspension right
    // here, so the first changed() is emitted before anyone can have connected.
    auto run = load();
}

QList<QJsonObject> GrammarPageState::shownTopics() const
{
    if (!m_topics)
        return {};
    return filterGrammarTopics(*m_topics, m_levelFilter, m_learnedFilter, m_searchText, m_learned, grammarUiLang());
}

GrammarChipCounts GrammarPageState::chipCounts() const
{
    return grammarChipCounts(m_topics.value_or(GrammarCatalogue()), m_learned);
}

void GrammarPageState::setLevelFilter(const QString &level)
{
    m_levelFilter = level;
    Q_EMIT changed();
}

void GrammarPageState::setLearnedFilter(const QString &filter)
{
    m_learnedFilter = filter;
    Q_EMIT changed();
}

void GrammarPageState::setSearchText(const QString &text)
{
    m_searchText = text;
    Q_EMIT changed();
}

void GrammarPageState::toggleExpanded(const QString &id)
{
    // Taken before the set changes, so it is the new state: an id not yet in the set is inserted
    // and reported as open.
    const bool open = !m_expanded.contains(id);
    if (open)
        m_expanded.insert(id);
    else
        m_expanded.remove(id);
    Q_EMIT expandedChanged(id, open);
}

void GrammarPageState::reloadLearned()
{
    m_learned = grammarReadLearned();
    Q_EMIT changed();
}

QCoro::Task<void> GrammarPageState::load()
{
    // The state may be destroyed while the catalogue loads, so after the co_await no member is
    // touched until this pointer has been checked.
    QPointer<GrammarPageState> self(this);
    m_loading = true;
    m_error = nullptr;
    Q_EMIT changed();
    std::optional<GrammarCatalogue> topics;
    std::exception_ptr failure;
    try {
        topics = co_await loadGrammarCatalogue();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_loading = false;
    // A failed reload sets the error but leaves a catalogue loaded earlier in place.
    if (topics)
        m_topics = std::move(topics);
    else
        m_error = failure;
    Q_EMIT changed();
}
