// Word look-up queries of the content repository: the local dictionary search and the search of
// a word as an inflected form of a vocabulary word.
#include "db/content_repository.h"

#include "db/inflected_form_index.h"
#include "db/local_db.h"
#include "db/sql_values.h"

#include <QJsonValue>
#include <SQLiteCpp/SQLiteCpp.h>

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
    // Forms are compared by their first or last word, so the stored JSON holds w right after an
    // opening quote or right before a closing one: "w", "w … or … w". That keeps words whose forms
    // merely contain w (vergeht for geht) out of the rows read.
    const QString whole = lookupLikeContains(QLatin1Char('"') + w + QLatin1Char('"'));
    const QString first = lookupLikeContains(QLatin1Char('"') + w + QLatin1Char(' '));
    const QString last = lookupLikeContains(QLatin1Char(' ') + w + QLatin1Char('"'));
    QList<QPair<qint64, QList<FormMatch>>> matched;
    // A row's forms that are w, and its plural when that is w (and not the word itself).
    const auto consider = [&](const QVariantMap &row) {
        QList<FormMatch> forms;
        const QVariant conj = row.value(QStringLiteral("conj"));
        if (!conj.isNull()) {
            if (const auto map = parseConjugation(QJsonValue::fromVariant(conj)))
                forms = matchConjugatedForms(*map, w);
        }
        const QString plural = row.value(QStringLiteral("plural")).toString();
        if (plural.toLower() == w && row.value(QStringLiteral("word_de")).toString().toLower() != w) {
            FormMatch m;
            m.tense = QStringLiteral("plural");
            m.form = plural;
            forms << m;
        }
        if (!forms.isEmpty())
            matched.append({ row.value(QStringLiteral("id")).toLongLong(), std::move(forms) });
    };
    // The index of forms, when one of the current vocabulary is ready, names the few words to read.
    if (const auto index = inflectedFormIndexFor(db().filePath(), vocabChangeStamp(db().db()))) {
        SQLite::Statement st(db().db(), "SELECT v.id, v.word_de, v.plural, v.conj FROM vocab v WHERE v.id = ?");
        for (const qint64 id : index->candidates(w, typed)) {
            st.bind(1, int64_t(id));
            if (st.executeStep())
                consider(rowMap(st));
            st.reset();
            if (matched.size() == kInflectedWantedRows)
                break;
        }
    } else {
        // Rows that hold w without it being one of their forms are read past (by id, so no row is
        // read twice) until enough words with a real form are found. Only the columns the forms
        // need are read for that; the whole word is built for the rows that match.
        qint64 afterId = std::numeric_limits<qint64>::min();
        while (matched.size() < kInflectedWantedRows) {
            const auto rows = db().select(
                QStringLiteral("SELECT v.id, v.word_de, v.plural, v.conj FROM vocab v WHERE (v.conj LIKE ? ESCAPE '\\' "
                               "OR v.conj LIKE ? ESCAPE '\\' OR v.conj LIKE ? ESCAPE '\\' OR v.plural = ?) AND v.id > ? "
                               "ORDER BY v.id LIMIT ?"),
                { whole, first, last, typed, afterId, qint64(kInflectedBatchRows) });
            for (const QVariantMap &row : rows) {
                afterId = row.value(QStringLiteral("id")).toLongLong();
                consider(row);
                if (matched.size() == kInflectedWantedRows)
                    break;
            }
            if (rows.size() < kInflectedBatchRows)
                break;
        }
    }
    auto exact = [&w](const QPair<qint64, QList<FormMatch>> &pair) {
        for (const FormMatch &m : pair.second) {
            if (m.form.toLower() == w)
                return true;
        }
        return false;
    };
    std::stable_partition(matched.begin(), matched.end(), exact);
    if (matched.size() > 3)
        matched.resize(3);
    for (auto &[id, forms] : matched) {
        const auto rows = db().select(QStringLiteral("SELECT v.*, 0 AS strength FROM vocab v WHERE v.id = ?"), { id });
        if (!rows.isEmpty())
            found.append({ vocabDetails(rows.first()), std::move(forms) });
    }
    return found;
}
