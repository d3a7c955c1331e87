#pragma once

#include "lessons/grammar/grammar_catalogue.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <exception>
#include <optional>

// Whether a topic passes the search: the query (trimmed, lower case; empty lets every topic
// pass) is found in the lower-cased localized title or explanation, or in the German or English
// text of an example. Persian translations are not searched.
bool grammarTopicMatches(const QJsonObject &topic, const QString &search, const QString &lang);

// The topics of the catalogue, in its order, that pass the level filter ("all" or a level code),
// the learned filter ("all", "learned" or "not") and the search.
QList<QJsonObject> filterGrammarTopics(const GrammarCatalogue &topics, const QString &levelFilter,
    const QString &learnedFilter, const QString &search, const QSet<QString> &learned, const QString &lang);

// The numbers on the filter chips, always over the whole catalogue.
struct GrammarChipCounts {
    int all = 0;
    QHash<QString, int> perLevel;
    int learned = 0;
    int notLearned = 0;
};
GrammarChipCounts grammarChipCounts(const GrammarCatalogue &topics, const QSet<QString> &learned);

// The topics list: the catalogue once loaded (or the error of a failed load, which a retry loads
// again), the filters and search, the learned set as last read and the open cards.
class GrammarPageState : public QObject {
    Q_OBJECT
public:
    // Reads the learned set and starts loading the catalogue.
    explicit GrammarPageState(QObject *parent = nullptr);

    const std::optional<GrammarCatalogue> &topics() const { return m_topics; }
    std::exception_ptr error() const { return m_error; }
    bool loading() const { return m_loading; }
    QString levelFilter() const { return m_levelFilter; }
    QString learnedFilter() const { return m_learnedFilter; }
    QString searchText() const { return m_searchText; }
    const QSet<QString> &learned() const { return m_learned; }
    bool isLearned(const QString &id) const { return m_learned.contains(id); }
    bool isExpanded(const QString &id) const { return m_expanded.contains(id); }

    // The topics to show under the current filters and search.
    QList<QJsonObject> shownTopics() const;
    GrammarChipCounts chipCounts() const;

    void setLevelFilter(const QString &level);
    void setLearnedFilter(const QString &filter);
    void setSearchText(const QString &text);
    // Opens or closes a topic's card (expandedChanged, no full rebuild).
    void toggleExpanded(const QString &id);
    // Reads the learned set again (after a mark changed in a card or on a topic's page).
    void reloadLearned();
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();
    void expandedChanged(const QString &id, bool expanded);

private:
    std::optional<GrammarCatalogue> m_topics;
    std::exception_ptr m_error;
    bool m_loading = false;
    QString m_levelFilter = QStringLiteral("all");
    QString m_learnedFilter = QStringLiteral("all");
    QString m_searchText;
    QSet<QString> m_learned;
    QSet<QString> m_expanded;
};
