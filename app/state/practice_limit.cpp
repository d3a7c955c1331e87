/*
 * Works out how much practice is left today: a guest has a fixed cap, a signed-in user has none.
 * Usage comes from meta rows of the local database, and a counter is added only while the day
 * stored beside it equals practiceDay().
 */
#include "db/content_repository.h"
#include "db/local_db.h"
#include "db/sql_values.h"
#include "state/app_state.h"

#include <algorithm>

namespace {

constexpr int kGuestPracticeCap = 30;

qint64 practiceMetaCount(LocalDb &db, const QString &key)
{
    const std::optional<QString> text = db.getMeta(key);
    if (!text)
        return 0;
    // Text that is no integer, and a negative number, both count as 0.
    return std::max<qint64>(0, integerFromText(text->trimmed()).value_or(0));
}

} // namespace

std::optional<int> ContentRepository::practiceDailyCap()
{
    if (readAppState().isSignedIn())
        return std::nullopt;
    return kGuestPracticeCap;
}

int ContentRepository::practiceUsedToday()
{
    LocalDb &local = db();
    if (!local.isOpen())
        return 0;
    const QString day = practiceDay();
    qint64 used = 0;
    if (readAppState().isSignedIn() && local.getMeta(QStringLiteral("practice_day")) == day)
        used += practiceMetaCount(local, QStringLiteral("practice_used"));
    if (local.getMeta(QStringLiteral("local_used_day")) == day)
        used += practiceMetaCount(local, QStringLiteral("local_used"));
    return int(std::min<qint64>(used, 1000000));
}

std::optional<int> ContentRepository::practiceLeftToday()
{
    const std::optional<int> cap = practiceDailyCap();
    if (!cap)
        return std::nullopt;
    // With a cap of 30 and 34 used, the difference of -4 becomes 0.
    return qBound(0, *cap - practiceUsedToday(), *cap);
}
