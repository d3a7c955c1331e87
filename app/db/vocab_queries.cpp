// Vocabulary queries of the content repository: word counts and cards of a level by learning
// state, the learner's personal words, and the verb list.
#include "db/content_repository.h"

#include "db/local_db.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QJsonValue>

namespace {

QString textOf(const QVariantMap &row, const char *key) { return row.value(QLatin1String(key)).toString(); }

// A column that may be missing (absent or NULL), kept apart from an empty text.
std::optional<QString> optionalTextOf(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QLatin1String(key));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

qint64 intOr(const QVariantMap &row, const char *key, qint64 fallback)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() ? fallback : v.toLongLong();
}

double realOr(const QVariantMap &row, const char *key, double fallback)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() ? fallback : v.toDouble();
}

// A column read as JSON input of the text parsers: a text stays a text, NULL is null.
QJsonValue jsonOfColumn(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QLatin1String(key));
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonValue::fromVariant(v);
}

// The headword is never none: a missing one is the empty text.
QString headwordOf(const QVariantMap &row)
{
    const QString w = textOf(row, "word_de");
    return w.isNull() ? QStringLiteral("") : w;
}

VocabWord personalWord(const QVariantMap &row)
{
    VocabWord w;
    w.id = intOr(row, "id", 0);
    w.level = textOf(row, "level");
    w.wordDe = headwordOf(row);
    w.article = textOf(row, "article");
    w.plural = textOf(row, "plural");
    w.trFa = optionalTextOf(row, "tr_fa");
    w.exDe = textOf(row, "ex_de");
    w.exFa = textOf(row, "ex_fa");
    w.ourFa = textOf(row, "our_fa");
    w.examples = parseStoredExamples(jsonOfColumn(row, "examples"));
    w.personal = true;
    w.strength = intOr(row, "strength", 0);
    w.intervalDays = intOr(row, "interval_days", 0);
    w.ease = realOr(row, "ease", 2.5);
    w.reps = intOr(row, "reps", 0);
    return w;
}

} // namespace

VocabWord ContentRepository::vocabDetails(const QVariantMap &row)
{
    VocabWord w;
    w.id = intOr(row, "id", 0);
    const QVariant level = row.value(QStringLiteral("level"));
    w.level = level.isNull() ? QStringLiteral("A1") : level.toString();
    w.wordDe = headwordOf(row);
    w.article = textOf(row, "article");
    w.plural = textOf(row, "plural");
    w.trFa = optionalTextOf(row, "tr_fa");
    w.trEn = optionalTextOf(row, "tr_en");
    w.explDe = optionalTextOf(row, "expl_de");
    w.exDe = textOf(row, "ex_de");
    w.exFa = textOf(row, "ex_fa");
    w.exEn = textOf(row, "ex_en");
    w.pron = textOf(row, "pron");
    w.examples = parseStoredExamples(jsonOfColumn(row, "examples"));
    w.synonyms = parseTextList(jsonOfColumn(row, "syn"));
    w.antonyms = parseTextList(jsonOfColumn(row, "ant"));
    w.pos = textOf(row, "pos");
    w.conj = parseConjugation(jsonOfColumn(row, "conj"));
    w.strength = intOr(row, "strength", 0);
    w.intervalDays = intOr(row, "interval_days", 0);
    w.ease = realOr(row, "ease", 2.5);
    w.reps = intOr(row, "reps", 0);
    return w;
}

QVariantMap ContentRepository::vocabCounts(const QString &level)
{
    // The kept counts (vocab_tally): a word with no progress row is new, one with a row counts by
    // its strength (a row without a strength in neither).
    const QVariantMap row
        = db().select(QStringLiteral("SELECT n - seen AS new, review, struggling FROM vocab_tally WHERE level = ?"),
                  { level })
              .value(0);
    QVariantMap out;
    for (const char *key : {"new", "review", "struggling"})
        out.insert(QLatin1String(key), row.value(QLatin1String(key)).toLongLong());
    return out;
}

QList<VocabWord> ContentRepository::vocabCards(const QString &level, const QString &mode, int count)
{
    QString sql;
    if (mode == QLatin1String("new"))
        // A probe per word read in order, not the whole progress table gathered first: the list
        // stops at the count.
        sql = QStringLiteral("SELECT v.*, 0 AS strength FROM vocab v WHERE v.level = ? AND NOT EXISTS "
                             "(SELECT 1 FROM vocab_progress p WHERE p.vocab_id = v.id) ORDER BY v.sort, v.id LIMIT ?");
    else if (mode == QLatin1String("review"))
        sql = QStringLiteral("SELECT v.*, p.strength, p.interval_days, p.ease, p.reps FROM vocab v JOIN vocab_progress "
                             "p ON p.vocab_id = v.id WHERE v.level = ? AND p.strength >= 1 ORDER BY p.due_at LIMIT ?");
    else
        sql = QStringLiteral("SELECT v.*, p.strength, p.interval_days, p.ease, p.reps FROM vocab v JOIN vocab_progress "
                             "p ON p.vocab_id = v.id WHERE v.level = ? AND p.strength < 1 ORDER BY p.strength, "
                             "p.due_at LIMIT ?");
    QList<VocabWord> out;
    for (const QVariantMap &row : db().select(sql, {level, qint64(qMax(0, count))}))
        out << vocabDetails(row);
    return out;
}

QList<QPair<VocabWord, QString>> ContentRepository::personalVocab(const QString &mode, int limit)
{
    QString sql = QStringLiteral("SELECT * FROM personal_vocab");
    QVariantList params;
    // The German reviews leave the learner's Chinese words out (personal_vocab.han).
    if (mode == QLatin1String("new")) {
        sql += QStringLiteral(" WHERE reviewed = 0 AND han = 0");
    } else if (mode == QLatin1String("review")) {
        sql += QStringLiteral(" WHERE reviewed = 1 AND strength >= 1");
    } else if (mode == QLatin1String("struggling")) {
        sql += QStringLiteral(" WHERE reviewed = 1 AND strength < 1");
    } else if (mode == QLatin1String("due")) {
        sql += QStringLiteral(" WHERE reviewed = 1 AND han = 0 AND due_at <= ?");
        params << practiceDay();
    }
    sql += QStringLiteral(" ORDER BY due_at, id");
    QList<QPair<VocabWord, QString>> out;
    if (limit == 0)
        return out;
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        params << qint64(limit);
    }
    const QList<QVariantMap> rows = db().select(sql, params);
    out.reserve(rows.size());
    for (const QVariantMap &row : rows)
        out.append({personalWord(row), textOf(row, "due_at")});
    return out;
}

int ContentRepository::personalDueCount()
{
    // The due days kept by personal_due_tally: as many rows as days, not words.
    return db().select(QStringLiteral("SELECT COALESCE(SUM(n), 0) AS n FROM personal_due_tally WHERE due_at <= ?"),
                   { practiceDay() })
        .value(0)
        .value(QStringLiteral("n"))
        .toInt();
}

QList<VocabWord> ContentRepository::personalVocabAll()
{
    // Read on every build of the vocabulary hub: the words are built once, straight into the list.
    const QList<QVariantMap> rows = db().select(QStringLiteral("SELECT * FROM personal_vocab ORDER BY due_at, id"));
    QList<VocabWord> out;
    out.reserve(rows.size());
    for (const QVariantMap &row : rows)
        out.append(personalWord(row));
    return out;
}

ContentRepository::PersonalVocabCounts ContentRepository::personalVocabCounts()
{
    // The kept counts (personal_tally), by the same rule as the words' own strength: none counts as
    // 0, a fraction as its nearest whole.
    const QVariantMap row = db().select(QStringLiteral("SELECT n, fresh FROM personal_tally WHERE id = 1")).value(0);
    PersonalVocabCounts out;
    out.total = row.value(QStringLiteral("n")).toLongLong();
    out.fresh = row.value(QStringLiteral("fresh")).toLongLong();
    return out;
}

QList<QVariantMap> ContentRepository::verbs()
{
    return db().select(QStringLiteral("SELECT word_de, pron, expl_de, tr_fa, tr_en, ex_de, ex_fa, ex_en, level FROM "
                                      "vocab WHERE pos = 'verb' ORDER BY level, sort, id"));
}
