/*
 * Keeps a day and a count in two meta values, both read through one helper that ignores the count
 * once the day differs, so a new day needs no separate reset.
 */
#include "db/content_repository.h"
#include "db/local_db.h"

#include <algorithm>

namespace {

constexpr int guestStoryDailyCap = 3;

// Stories counted for today: a stored count of another day, or one that cannot be read, is 0.
int guestStoriesUsedToday(LocalDb &db, const QString &today)
{
    if (db.getMeta(QStringLiteral("guest_story_day")) != today)
        return 0;
    bool ok = false;
    // A missing count becomes an empty text, which fails to parse and so gives 0.
    const int used = db.getMeta(QStringLiteral("guest_story_used")).value_or(QString()).trimmed().toInt(&ok);
    return ok ? std::max(0, used) : 0;
}

} // namespace

int ContentRepository::guestStoriesLeft()
{
    const int used = guestStoriesUsedToday(db(), practiceDay());
    return std::clamp(guestStoryDailyCap - used, 0, guestStoryDailyCap);
}

void ContentRepository::countGuestStory()
{
    const QString today = practiceDay();
    // Read before the day is overwritten: otherwise yesterday's 3 would pass as today's and be
    // stored as 4 instead of 1.
    const int used = guestStoriesUsedToday(db(), today);
    db().setMeta(QStringLiteral("guest_story_day"), today);
    db().setMeta(QStringLiteral("guest_story_used"), QString::number(used + 1));
}
