#pragma once

#include "core/ui_language_state.h"
#include "db/practice_category.h"
#include "db/subcategory_stat.h"

#include <QList>
#include <QString>
#include <QStringList>

// The filters and sort keys of the topic and subtopic lists, as the texts they are kept as. Pure
// rules: the lists apply them at every build.
namespace TopicFilter {
inline const QString all = QStringLiteral("all");
inline const QString started = QStringLiteral("started");
inline const QString fresh = QStringLiteral("new");
inline const QString hardest = QStringLiteral("hardest");
inline const QString mistakes = QStringLiteral("mistakes");
inline const QString done = QStringLiteral("done");
// In the order the sheet shows them.
QStringList values();
QString icon(const QString &filter);
QString labelKey(const QString &filter);
} // namespace TopicFilter

namespace TopicSort {
inline const QString byDefault = QStringLiteral("default");
inline const QString needs = QStringLiteral("needs");
inline const QString least = QStringLiteral("least");
inline const QString name = QStringLiteral("name");
inline const QString size = QStringLiteral("size");
inline const QString progress = QStringLiteral("progress");
QStringList values();
QString labelKey(const QString &sort);
} // namespace TopicSort

// Whether a topic / a subtopic passes a filter (an unknown filter lets everything pass).
bool topicPassesFilter(const PracticeCategory &topic, const QString &filter);
bool subtopicPassesFilter(const SubcategoryStat &row, const QString &filter);

// The search query: the text trimmed and lower-cased.
QString topicSearchQuery(const QString &text);
// An empty query lets everything pass; else a topic matches on its UI-language or German name, a
// subtopic on its UI-language or stored name, in any letter case.
bool topicMatchesSearch(const PracticeCategory &topic, const QString &query, Lang lang);
bool subtopicMatchesSearch(const SubcategoryStat &row, const QString &query, Lang lang);

// The filtered list (filter and search), sorted by the key in the direction unless the sort is
// "default". Equal keys keep the list's order.
QList<PracticeCategory> shownTopics(const QList<PracticeCategory> &topics, const QString &filter, const QString &sort,
    bool descending, const QString &searchText, Lang lang);
QList<SubcategoryStat> shownSubtopics(const QList<SubcategoryStat> &rows, const QString &filter, const QString &sort,
    bool descending, const QString &searchText, Lang lang);
