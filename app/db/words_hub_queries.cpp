// The words hub's reads: the daily quota of new words, the words first seen today, and today's
// review of due and new words.
#include "db/content_repository.h"

#include "db/local_db.h"

#include <algorithm>

namespace {

constexpr int kWordsHubDefaultNewPerDay = 10;
constexpr int kWordsHubDueLimit = 200;
constexpr int kWordsHubQuotaCap = 100;

} // namespace

// A stored " 15 " gives 15; a missing, empty or non-numeric setting gives the default. Zero and
// negative numbers are returned as they are, and dueWords clamps the quota it derives from them.
int ContentRepository::newWordsPerDay()
{
    const std::optional<QString> stored = db().getMeta(QStringLiteral("srs_new_per_day"));
    if (!stored)
        return kWordsHubDefaultNewPerDay;
    bool ok = false;
    const int n = stored->trimmed().toInt(&ok);
    return ok ? n : kWordsHubDefaultNewPerDay;
}

// Grading sets first_seen_on once and keeps it, so a word counts only on the day of its first
// grade. Undoing that grade puts the former value back and frees the place in the quota.
int ContentRepository::newWordsToday()
{
    const QString day = practiceDay();
    LocalDb &d = db();
    const auto count
        = [&](const QString &sql) { return d.select(sql, { day }).value(0).value(QStringLiteral("n")).toInt(); };
    return count(QStringLiteral("SELECT COUNT(*) AS n FROM vocab_progress WHERE first_seen_on = ?"))
        + count(QStringLiteral("SELECT COUNT(*) AS n FROM personal_vocab WHERE first_seen_on = ?"));
}

bool ContentRepository::compareByKey(const QPair<VocabWord, QString> &a, const QPair<VocabWord, QString> &b)
{
    return a.second < b.second;
}

ContentRepository::TodayWords ContentRepository::dueWords(const QString &level, int dueLimit)
{
    const QString day = practiceDay();
    // A negative dueLimit means no limit from the caller: pack words still stop at 200, while
    // personalVocab then reads all due personal words.
    const int packLimit = dueLimit < 0 ? kWordsHubDueLimit : std::min(dueLimit, kWordsHubDueLimit);
    QList<QPair<VocabWord, QString>> due;
    const QList<QVariantMap> rows = db().select(
        QStringLiteral("SELECT v.*, p.strength, p.interval_days, p.ease, p.reps, p.due_at AS due FROM vocab v "
                       "JOIN vocab_progress p ON p.vocab_id = v.id WHERE p.due_at <= ? "
                       "ORDER BY p.due_at, p.interval_days LIMIT ?"),
        { day, qint64(packLimit) });
    due.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        // VocabWord has no field for the due day, so it travels beside the word as the sort key.
        const QVariant when = row.value(QStringLiteral("due"));
        due.append({ vocabDetails(row), when.isNull() ? QString() : when.toString() });
    }
    // The first dueLimit of each list, each in due order, hold the first dueLimit of both merged.
    due += personalVocab(QStringLiteral("due"), dueLimit);
    // Stable: words due the same day keep the order they were read in.
    std::stable_sort(due.begin(), due.end(), compareByKey);
    // Each list may fill the limit alone: with a limit of 20, 20 pack and 5 personal words are cut
    // from 25 to 20.
    if (dueLimit >= 0 && due.size() > dueLimit)
        due.resize(dueLimit);

    TodayWords out;
    out.due.reserve(due.size());
    for (const auto &pair : std::as_const(due))
        out.due << pair.first;

    // With 10 a day and 3 seen, 7 remain; with 12 seen, the difference of -2 becomes 0.
    const int quota = std::clamp(newWordsPerDay() - newWordsToday(), 0, kWordsHubQuotaCap);
    if (quota > 0) {
        for (const auto &pair : personalVocab(QStringLiteral("new"), quota))
            out.fresh << pair.first;
        // Personal words go first and pack words of the level fill the rest: a quota of 7 with 2
        // personal words leaves room for 5.
        const int room = quota - int(out.fresh.size());
        if (room > 0)
            out.fresh += vocabCards(level, QStringLiteral("new"), room);
    }
    return out;
}

int ContentRepository::dueWordsCount()
{
    // The inner LIMIT stops the count at the number of pack words dueWords would read. With 350
    // pack and 12 personal words due, the result is 212.
    const QVariantMap row = db().select(QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT 1 FROM vocab_progress "
                                                       "WHERE due_at <= ? LIMIT ?)"),
                                    { practiceDay(), qint64(kWordsHubDueLimit) })
                                .value(0);
    return row.value(QStringLiteral("n")).toInt() + personalDueCount();
}
