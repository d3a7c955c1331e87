/*
 * Stores a set of topic ids as one JSON array in a meta value. Reading parses the array into a
 * set, while a change reads that set, alters one id and writes the whole array back. Nothing is
 * kept in memory between calls, so each read reflects the stored value.
 */
#include "db/content_repository.h"
#include "db/local_db.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <algorithm>

namespace {

const QString &grammarLearnedKey()
{
    static const QString key = QStringLiteral("grammar_learned");
    return key;
}

// An id in its text form: the number 5 and the text "5" are one id.
QString grammarLearnedIdText(const QJsonValue &id)
{
    if (id.isDouble())
        return QString::number(id.toDouble(), 'g', QLocale::FloatingPointShortest);
    return id.toString();
}

} // namespace

QSet<QString> ContentRepository::learnedGrammar()
{
    QSet<QString> out;
    const std::optional<QString> stored = db().getMeta(grammarLearnedKey());
    if (!stored || stored->trimmed().isEmpty())
        return out;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return out;
    for (const QJsonValue &id : doc.array())
        out.insert(grammarLearnedIdText(id));
    return out;
}

void ContentRepository::setGrammarLearned(const QString &topicId, bool learned)
{
    // Ids stored as numbers come back as texts on the next write: [5,"7"] with "9" learned becomes
    // ["5","7","9"].
    QSet<QString> ids = learnedGrammar();
    if (learned)
        ids.insert(topicId);
    else
        ids.remove(topicId);
    // Sorted, so the stored text does not change with the set's hashing.
    QStringList sorted(ids.begin(), ids.end());
    // The order is by text, so "10" precedes "9"; reading builds a set and does not depend on it.
    std::sort(sorted.begin(), sorted.end());
    db().setMeta(grammarLearnedKey(),
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact)));
}
