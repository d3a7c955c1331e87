/*
 * Turns the full topic or subtopic list into the one to show: it filters by progress and search
 * text, then sorts by a key computed once per row. Both lists share the right-share rule, the
 * "hardest" rule and the sorting template, and differ in the fields they read for names and
 * completion. No state is kept between calls, and the input lists are left unchanged.
 */
#include "quiz/practice/topic_filter.h"

#include "ui/values/practice_category_rules.h"

#include <QVariant>
#include <algorithm>

namespace {

// ok / (ok + wrong), 1 when nothing was answered.
double topicFilterRightShare(qint64 ok, qint64 wrong)
{
    // Three right and one wrong give 0.75. Returning 1 for no answers avoids dividing by zero and
    // puts untouched rows at the weak-last end of the "needs" sort.
    const qint64 answered = ok + wrong;
    return answered == 0 ? 1.0 : double(ok) / double(answered);
}

bool topicFilterHard(qint64 ok, qint64 wrong)
{
    // Fewer than five answers are too few to judge: 0 of 4 right isn't hard, 3 of 5 (0.6) is, and
    // 7 of 10 (exactly 0.7) isn't.
    return ok + wrong >= 5 && topicFilterRightShare(ok, wrong) < 0.7;
}

// A sort key: a number or a name; only keys of the same sort are ever compared.
struct TopicSortKey {
    // A key fills just one of the two fields. The other keeps its default in all rows, so it ties
    // and leaves the decision to the filled one.
    double number = 0;
    QString text;
    bool operator<(const TopicSortKey &other) const
    {
        if (number != other.number)
            return number < other.number;
        return text < other.text;
    }
};

template <typename T, typename KeyOf>
QList<T> topicFilterSorted(QList<T> items, const QString &sort, bool descending, KeyOf keyOf)
{
    // An unknown sort text, such as an outdated stored value, is treated like the default and
    // keeps the incoming order.
    if (sort == TopicSort::byDefault || !TopicSort::values().contains(sort))
        return items;
    QList<std::pair<TopicSortKey, T>> keyed;
    keyed.reserve(items.size());
    // The key is computed before the item is moved into the pair, since the braces evaluate from
    // left to right.
    for (T &item : items)
        keyed.append({ keyOf(item), std::move(item) });
    // Descending swaps the operands instead of reversing the result, so ties keep their order both
    // ways: keys 2a, 1b, 2c become 2a, 2c, 1b, where a reversed ascending list would put 2c first.
    std::stable_sort(keyed.begin(), keyed.end(),
        [descending](const auto &a, const auto &b) { return descending ? b.first < a.first : a.first < b.first; });
    QList<T> out;
    out.reserve(keyed.size());
    for (auto &pair : keyed)
        out.append(std::move(pair.second));
    return out;
}

} // namespace

QStringList TopicFilter::values()
{
    return { all, started, fresh, hardest, mistakes, done };
}

QString TopicFilter::icon(const QString &filter)
{
    if (filter == started)
        return QStringLiteral("play_circle_outline");
    if (filter == fresh)
        return QStringLiteral("auto_awesome");
    if (filter == hardest)
        return QStringLiteral("local_fire_department");
    if (filter == mistakes)
        return QStringLiteral("error_outline");
    if (filter == done)
        return QStringLiteral("check_circle_outline");
    return QStringLiteral("apps");
}

QString TopicFilter::labelKey(const QString &filter)
{
    // The key is built from the stored text, not the constant's name: fresh gives
    // "train_filter_new". Changing a stored text therefore also changes the lookup key.
    return QStringLiteral("train_filter_") + filter;
}

QStringList TopicSort::values()
{
    return { byDefault, needs, least, name, size, progress };
}

QString TopicSort::labelKey(const QString &sort)
{
    return QStringLiteral("train_sort_") + sort;
}

bool topicPassesFilter(const PracticeCategory &t, const QString &filter)
{
    if (filter == TopicFilter::started)
        return t.ok + t.wrong > 0;
    if (filter == TopicFilter::fresh)
        return t.ok + t.wrong == 0;
    if (filter == TopicFilter::hardest)
        return topicFilterHard(t.ok, t.wrong);
    if (filter == TopicFilter::mistakes)
        return t.wrong > 0;
    // A topic without questions is never done, though 0 >= 0 would hold. Completion is measured by
    // right answers here.
    if (filter == TopicFilter::done)
        return t.n > 0 && t.ok >= t.n;
    return true;
}

bool subtopicPassesFilter(const SubcategoryStat &r, const QString &filter)
{
    if (filter == TopicFilter::started)
        return r.ok + r.wrong >= 1;
    if (filter == TopicFilter::fresh)
        return r.ok + r.wrong == 0;
    if (filter == TopicFilter::hardest)
        return topicFilterHard(r.ok, r.wrong);
    if (filter == TopicFilter::mistakes)
        return r.wrong >= 1;
    // Subtopics measure completion by their done field, not by ok as topics do; the "progress"
    // sort makes the same distinction.
    if (filter == TopicFilter::done)
        return r.n >= 1 && r.done >= r.n;
    return true;
}

QString topicSearchQuery(const QString &text)
{
    return text.trimmed().toLower();
}

bool topicMatchesSearch(const PracticeCategory &topic, const QString &query, Lang lang)
{
    if (query.isEmpty())
        return true;
    // Only the names are lower-cased here, so the query must already have gone through
    // topicSearchQuery; a capital letter left in it would match nothing.
    return topicName(topic, lang).toLower().contains(query) || topic.nameDe.toLower().contains(query);
}

bool subtopicMatchesSearch(const SubcategoryStat &row, const QString &query, Lang lang)
{
    if (query.isEmpty())
        return true;
    return subtopicName(row, lang).toLower().contains(query) || row.name.toLower().contains(query);
}

QList<PracticeCategory> shownTopics(const QList<PracticeCategory> &topics, const QString &filter, const QString &sort,
    bool descending, const QString &searchText, Lang lang)
{
    // Normalised once for the whole list. Text of spaces alone becomes empty and so filters
    // nothing out.
    const QString query = topicSearchQuery(searchText);
    QList<PracticeCategory> passed;
    for (const PracticeCategory &t : topics) {
        if (topicPassesFilter(t, filter) && topicMatchesSearch(t, query, lang))
            passed << t;
    }
    // Ascending "needs" puts the lowest right share first: 2 right and 6 wrong (0.25) come before
    // an unanswered topic (1.0). For "progress" a topic without questions counts as 0, which
    // avoids the division.
    return topicFilterSorted(passed, sort, descending, [&](const PracticeCategory &t) {
        TopicSortKey key;
        if (sort == TopicSort::needs)
            key.number = topicFilterRightShare(t.ok, t.wrong);
        else if (sort == TopicSort::least)
            key.number = double(t.ok + t.wrong);
        else if (sort == TopicSort::name)
            key.text = topicName(t, lang).toLower();
        else if (sort == TopicSort::size)
            key.number = double(t.n);
        else if (sort == TopicSort::progress)
            key.number = t.n == 0 ? 0.0 : double(t.ok) / double(t.n);
        return key;
    });
}

QList<SubcategoryStat> shownSubtopics(const QList<SubcategoryStat> &rows, const QString &filter, const QString &sort,
    bool descending, const QString &searchText, Lang lang)
{
    const QString query = topicSearchQuery(searchText);
    QList<SubcategoryStat> passed;
    for (const SubcategoryStat &r : rows) {
        if (subtopicPassesFilter(r, filter) && subtopicMatchesSearch(r, query, lang))
            passed << r;
    }
    // The sort must be one this lambda handles; a new entry in TopicSort::values() without a
    // branch here and in shownTopics would leave all keys equal and the order unchanged. Progress
    // is done over n, so 3 of 12 gives 0.25.
    return topicFilterSorted(passed, sort, descending, [&](const SubcategoryStat &r) {
        TopicSortKey key;
        if (sort == TopicSort::needs)
            key.number = topicFilterRightShare(r.ok, r.wrong);
        else if (sort == TopicSort::least)
            key.number = double(r.ok + r.wrong);
        else if (sort == TopicSort::name)
            key.text = subtopicName(r, lang).toLower();
        else if (sort == TopicSort::size)
            key.number = double(r.n);
        else if (sort == TopicSort::progress)
            key.number = r.n == 0 ? 0.0 : double(r.done) / double(r.n);
        return key;
    });
}
