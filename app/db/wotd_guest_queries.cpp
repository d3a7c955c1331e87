/*
 * Keeps one set of guest letters in the local meta store, stamped with a key made of the practice
 * day and the learned language; a read on another day or in another language gets an empty string.
 */
#include "db/content_repository.h"
#include "db/local_db.h"

QString ContentRepository::guestWotdKey(const QString &practiceDay, const QString &learnLang)
{
    return practiceDay + QLatin1Char('|') + learnLang;
}

QString ContentRepository::guestWotdLetters(const QString &learnLang)
{
    const auto key = db().getMeta(QStringLiteral("guest_wotd_key"));
    if (!key || *key != guestWotdKey(practiceDay(), learnLang))
        return QString();
    return db().getMeta(QStringLiteral("guest_wotd_letters")).value_or(QString());
}

void ContentRepository::saveGuestWotd(const QString &learnLang, const QString &letters)
{
    db().setMeta(QStringLiteral("guest_wotd_key"), guestWotdKey(practiceDay(), learnLang));
    db().setMeta(QStringLiteral("guest_wotd_letters"), letters);
}
