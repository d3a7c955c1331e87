// Word look-up queries of the content repository: the local dictionary search and the search of
// a word as an inflected form of a vocabulary word.
#include "db/content_repository.h"

#include "db/local_db.h"

#include <algorithm>
#include <limits>

namespace {

// The text inside "%…%" for LIKE … ESCAPE '\': the learner's %, _ and \ match only themselves.
QString lookupLikeContains(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Words with a form are read in batches of this many rows until enough are found.
constexpr int kInflectedBatchRows = 200;
constexpr int kInflectedWantedRows = 60;

} // namespace

QList<VocabWord> ContentRepository::searchVocab(const QString &query, int limit)
{
    const QString pattern = lookupLikeContains(query.trimmed());
    QList<VocabWord> out;
    const auto rows = db().select(
        QStringLiteral("SELECT v.*, 0 AS strength FROM vocab v WHERE v.word_de LIKE ? ESCAPE '\\' OR v.tr_fa LIKE ? "
                       "ESCAPE '\\' OR v.tr_en LIKE ? ESCAPE '\\' ORDER BY LENGTH(v.word_de) LIMIT ?"),
        { pattern, pattern, pattern, qint64(qMax(0, limit)) });
    for (const QVariantMap &row : rows)
        out << vocabDetails(row);
    return out;
}

QList<QPair<VocabWord, QList<FormMatch>>> ContentRepository::matchInflectedForm(const QString &word)
{
    const QString typed = word.trimmed();
    const QString w = typed.toLower();
    QList<QPair<VocabWord, QList<FormMatch>>> found;
    if (w.size() < 2)
        return found;
    const QString pattern = lookupLikeContains(w);
    // The LIKE also hits words whose forms merely contain w; those are read past (by id, so no
    // row is read twice) until enough words with a real form are found.
    qint64 afterId = std::numeric_limits<qint64>::min();
    while (found.size() < kInflectedWantedRows) {
        const auto rows = db().select(
            QStringLiteral("SELECT v.*, 0 AS strength FROM vocab v WHERE (v.conj LIKE ? ESCAPE '\\' OR v.plural = ?) "
                           "AND v.id > ? ORDER BY v.id LIMIT ?"),
            { pattern, typed, afterId, qint64(kInflectedBatchRows) });
        for (const QVariantMap &row : rows) {
            afterId = row.value(QStringLiteral("id")).toLongLong();
            VocabWord v = vocabDetails(row);
            QList<FormMatch> forms;
            if (v.conj)
                forms = matchConjugatedForms(*v.conj, w);
            if (v.plural.toLower() == w && v.wordDe.toLower() != w) {
                FormMatch plural;
                plural.tense = QStringLiteral("plural");
                plural.form = v.plural;
                forms << plural;
            }
            if (forms.isEmpty())
                continue;
            found.append({ std::move(v), std::move(forms) });
            if (found.size() == kInflectedWantedRows)
                break;
        }
        if (rows.size() < kInflectedBatchRows)
            break;
    }
    auto exact = [&w](const QPair<VocabWord, QList<FormMatch>> &pair) {
        for (const FormMatch &m : pair.second) {
            if (m.form.toLower() == w)
                return true;
        }
        return false;
    };
    std::stable_partition(found.begin(), found.end(), exact);
    if (found.size() > 3)
        found.resize(3);
    return found;
}
