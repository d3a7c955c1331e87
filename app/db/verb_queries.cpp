// The verb index and the single word with its progress, for the verb screens.
#include "db/content_repository.h"

#include "db/local_db.h"

#include <QRegularExpression>

QString ContentRepository::verbIndexKey(const QString &word)
{
    static const QRegularExpression lead(QStringLiteral("^(zu|sich)\\s+"));
    QString key = word.toLower();
    key.remove(lead);
    return key.trimmed();
}

ContentRepository::VerbIndex ContentRepository::verbIndex()
{
    // Nouns begin with a capital letter, so the pattern keeps verbs and other lower-case words.
    const QList<QVariantMap> rows
        = db().select(QStringLiteral("SELECT v.id AS id, lower(v.word_de) AS w, p.strength AS s FROM vocab v LEFT JOIN "
                                     "vocab_progress p ON p.vocab_id = v.id WHERE v.word_de GLOB '[a-zäöüß]*' "
                                     "ORDER BY v.sort, v.id"));
    VerbIndex index;
    for (const QVariantMap &row : rows) {
        // SQLite's lower() leaves ä, ö and ü alone; the key rule lower-cases them too.
        const QString key = verbIndexKey(row.value(QStringLiteral("w")).toString());
        const QVariant s = row.value(QStringLiteral("s"));
        VerbIndexEntry entry;
        entry.vocabId = row.value(QStringLiteral("id")).toLongLong();
        if (!s.isNull())
            entry.strength = s.toLongLong();
        const auto it = index.constFind(key);
        if (it == index.constEnd() || (entry.strength && (!it->strength || *entry.strength > *it->strength)))
            index.insert(key, entry);
    }
    return index;
}

std::optional<VocabWord> ContentRepository::vocabWithProgress(qint64 vocabId)
{
    const QList<QVariantMap> rows
        = db().select(QStringLiteral("SELECT v.*, COALESCE(p.strength, 0) AS strength, p.interval_days, p.ease, "
                                     "p.reps FROM vocab v LEFT JOIN vocab_progress p ON p.vocab_id = v.id "
                                     "WHERE v.id = ?"),
            { vocabId });
    if (rows.isEmpty())
        return std::nullopt;
    return vocabDetails(rows.first());
}
