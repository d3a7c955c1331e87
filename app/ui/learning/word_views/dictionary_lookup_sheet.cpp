/*
 * Looks up a tapped word, local database first and server second, and shows the answer in a sheet
 * from which the word can be added, reported or requested. The state object runs the look-ups and
 * the posts as coroutines and emits changed() whenever its results, busy key or done keys move;
 * the sheet answers by rebuilding its content from that state. Results start as none, meaning the
 * search is still running, and an empty list means nothing was found. Words with Han characters
 * take a separate path with exact matching. Each coroutine that waits must check that its object
 * still lives before touching members again.
 */
#include "ui/learning/word_views/dictionary_lookup_sheet.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "db/content_repository.h"
#include "db/local_db.h"
#include "ui/values/pinyin_text.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/learning/word_views/word_panels.h"
#include "ui/learning/word_views/word_popup.h"
#include "ui/values/word_text.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A server text that may be missing: none for null and a missing member, else its text form.
std::optional<QString> lookupOptText(const QJsonObject &entry, const char *key)
{
    const QJsonValue v = entry.value(QLatin1String(key));
    // Only a missing or null member gives none. An empty string stays a present, empty text, so
    // callers that want it treated as missing pass the outcome through lookupNonEmpty.
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return asText(v);
}

// Folds an empty text into none, so later code can test for presence alone, for instance before it
// puts a key into a request body.
std::optional<QString> lookupNonEmpty(const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

// Each value_or moves on only when the member is missing or null. With English as the UI language,
// a missing translation_en falls back to translation_fa, but a translation_en of "" is returned as
// it is. Persian has no fallback: an entry with English alone gives an empty meaning.
QString lookupMeaningOf(const QJsonObject &entry, Lang ui)
{
    const auto fa = lookupOptText(entry, "translation_fa");
    const auto en = lookupOptText(entry, "translation_en");
    const auto de = lookupOptText(entry, "explanation_de");
    switch (ui) {
    case Lang::en:
        return en.value_or(fa.value_or(QString()));
    case Lang::de:
        return de.value_or(en.value_or(fa.value_or(QString())));
    case Lang::fa:
        break;
    }
    return fa.value_or(QString());
}

// A value that is not an array reads as an empty one, so a missing member gives an empty list.
QStringList lookupTexts(const QJsonValue &list)
{
    QStringList out;
    for (const QJsonValue &v : list.toArray())
        out << asText(v);
    return out;
}

// Takes the entry's own example first, then its examples array, and keeps at most two with
// different German sentences. A main sentence A followed by the list A, B, C gives A and B.
QList<LookupExample> lookupServerExamples(const QJsonObject &entry)
{
    QList<LookupExample> out;
    QStringList seen;
    const QString main = asText(entry.value(QStringLiteral("example_de")));
    if (!main.isEmpty()) {
        out << LookupExample { main, lookupOptText(entry, "example_fa"), lookupOptText(entry, "example_en") };
        seen << main;
    }
    for (const QJsonObject &e : asMapItems(entry.value(QStringLiteral("examples")))) {
        const QString de = asText(e.value(QStringLiteral("example_de")));
        // The German sentence alone decides what is a duplicate, so a repeat with other
        // translations is dropped and the first one's translations stay.
        if (de.isEmpty() || seen.contains(de))
            continue;
        out << LookupExample { de, lookupOptText(e, "example_fa"), lookupOptText(e, "example_en") };
        seen << de;
    }
    if (out.size() > 2)
        out.resize(2);
    return out;
}

// A missing id has to stay none and not become 0, because it decides whether the report button is
// shown and whether source_vocab_id is sent.
std::optional<qint64> lookupId(const QJsonObject &entry)
{
    const QJsonValue v = entry.value(QStringLiteral("id"));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return asInt(v);
}

// Read afresh on each call: a rebuild follows the language set at that moment, while a look-up
// keeps the one it read at its start for the meanings it picks.
Lang lookupUiLang()
{
    return UiLanguageState::instance().lang();
}

// German (or Chinese) text inside a line of the UI language keeps its own direction.
QString lookupIsolate(const QString &text)
{
    // U+2068 opens an isolate that takes its direction from the first strong character inside it,
    // and U+2069 closes it. Without the closing mark the isolate would run on to the end of the
    // paragraph.
    return QChar(0x2068) + text + QChar(0x2069);
}

QLabel *lookupLabel(const QString &text, qreal size, int weight, const QColor &colour, QWidget *parent)
{
    QLabel *l = kit::label(text, size, weight, colour, parent);
    // QLabel guesses the format by default, so dictionary text that looks like markup would be
    // rendered as rich text; plain text shows it letter for letter.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// A small round button with an icon.
class LookupIconButton : public QWidget {
public:
    LookupIconButton(QString icon, QColor colour, QString name, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_colour(std::move(colour))
        , m_onTap(std::move(onTap))
    {
        setObjectName(name);
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centres a 16-pixel icon in the fixed 30-pixel button: 7 + 16 + 7 = 30. A change of the
        // button's size needs a change here too.
        const QRectF r(7, 7, 16, 16);
        // The kit's own icon set goes first; a name it does not have is drawn from the material
        // icons.
        if (kit::hasIcon(m_icon))
            kit::paintIcon(p, r, m_icon, m_colour);
        else
            kit::paintMaterialIcon(p, r, m_icon, m_colour);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release and only inside the button, so a press can be taken back by
        // dragging off it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_icon;
    QColor m_colour;
    std::function<void()> m_onTap;
};

} // namespace

// The part of speech decides when there is one, even against an article; a non-empty article is
// the fallback. A result with pos "verb" and an article is therefore not a noun.
bool LookupResult::isNoun() const
{
    if (pos)
        return *pos == QLatin1String("noun");
    return article && !article->isEmpty();
}

// The local counterpart of lookupServerExamples, with the same order, the same duplicate rule and
// the same limit of two. A null QString becomes none here, while an empty one that is not null
// stays a present text.
QList<LookupExample> lookupExamplesOf(const VocabWord &word)
{
    QList<LookupExample> out;
    QStringList seen;
    if (!word.exDe.isEmpty()) {
        out << LookupExample { word.exDe, word.exFa.isNull() ? std::nullopt : std::optional<QString>(word.exFa),
            word.exEn.isNull() ? std::nullopt : std::optional<QString>(word.exEn) };
        seen << word.exDe;
    }
    for (const QStringList &e : word.examples) {
        // Each row holds the German sentence at 0, the Persian one at 1 and the English one at 2.
        // Rows may be shorter, so the size is checked before each access.
        if (e.isEmpty() || e.first().isEmpty() || seen.contains(e.first()))
            continue;
        LookupExample ex { e.first(), std::nullopt, std::nullopt };
        if (e.size() > 1 && !e.at(1).isNull())
            ex.fa = e.at(1);
        if (e.size() > 2 && !e.at(2).isNull())
            ex.en = e.at(2);
        out << ex;
        seen << e.first();
    }
    if (out.size() > 2)
        out.resize(2);
    return out;
}

// The forms are filled only when the word was reached through an inflected form; they lead to the
// form note in the sheet. The note line is left unset, as it belongs to Chinese results.
LookupResult lookupResultFromVocab(const VocabWord &word, Lang uiLang, const QList<FormMatch> &forms)
{
    LookupResult r;
    r.id = word.id;
    r.word = word.wordDe;
    r.meaning = word.meaningFor(uiLang);
    // Two steps: a null QString becomes none, then lookupNonEmpty does the same for an empty one.
    r.article = lookupNonEmpty(word.article.isNull() ? std::nullopt : std::optional<QString>(word.article));
    r.plural = lookupNonEmpty(word.plural.isNull() ? std::nullopt : std::optional<QString>(word.plural));
    r.level = lookupNonEmpty(word.level);
    r.examples = lookupExamplesOf(word);
    r.synonyms = word.synonyms;
    r.antonyms = word.antonyms;
    r.pos = lookupNonEmpty(word.pos.isNull() ? std::nullopt : std::optional<QString>(word.pos));
    r.conjugation = word.conj;
    r.formMatches = forms;
    return r;
}

// Unlike the German path, the meaning falls back both ways: Persian reads trFa then trEn, and the
// other UI languages read trEn then trFa. Article, plural, synonyms, antonyms and conjugation stay
// unset.
LookupResult chineseResultFromVocab(const VocabWord &word, Lang uiLang)
{
    LookupResult r;
    r.id = word.id;
    r.word = word.wordDe;
    if (uiLang == Lang::fa)
        r.meaning = word.trFa.value_or(word.trEn.value_or(QString()));
    else
        r.meaning = word.trEn.value_or(word.trFa.value_or(QString()));
    // openWriting takes this line as the reading of the word when it is not empty.
    r.noteLine = word.explDe;
    r.level = lookupNonEmpty(word.level);
    r.examples = lookupExamplesOf(word);
    r.pos = lookupNonEmpty(word.pos.isNull() ? std::nullopt : std::optional<QString>(word.pos));
    return r;
}

// The lower the rank, the better: 0 for the headword itself, 1 for a matching inflected form, 2
// for the rest. For q "ging", an entry "gehen" with the form "ging" ranks 1. The caller must pass
// q in lower case, since only the other side is lowered here.
int lookupRank(const LookupResult &result, const QString &q)
{
    if (result.word.toLower() == q)
        return 0;
    for (const FormMatch &m : result.formMatches) {
        if (m.form.toLower() == q)
            return 1;
    }
    return 2;
}

// Uses the case of the tapped word to choose between nouns and other words, keeping the order
// inside each group. With a noun and a verb found, "Essen" gives the noun and then the verb, while
// "essen" gives the verb alone.
QList<LookupResult> preferByWordCase(const QList<LookupResult> &results, const QString &word)
{
    if (word.isEmpty())
        return results;
    // A first character outside the basic plane takes two UTF-16 units; cutting it in half would
    // make the case test below meaningless.
    const QString first = word.left(word.at(0).isHighSurrogate() ? 2 : 1);
    QList<LookupResult> nouns, others;
    for (const LookupResult &r : results)
        (r.isNoun() ? nouns : others) << r;
    // Differs only for a character that has a lower-case form of its own, so a digit or an uncased
    // letter is handled like a small letter.
    if (first.toLower() != first)
        return nouns + others;
    // A small first letter drops the nouns altogether, but not when nouns are all there is: then
    // the results come back unchanged and the sheet does not end up empty.
    if (!others.isEmpty())
        return others;
    return results;
}

// ---------------------------------------------------------------- state

DictionaryLookupSheetState::DictionaryLookupSheetState(QString word, std::optional<QString> contextSentence,
    std::optional<int> clipId, std::optional<QString> lookupLanguage, QObject *parent)
    : QObject(parent)
    , m_word(std::move(word))
    , m_context(std::move(contextSentence))
    , m_clipId(clipId)
    , m_lookupLanguage(std::move(lookupLanguage))
    , m_wordField(m_word)
{ }

// Decided by the characters of the word, not by the look-up language passed in.
bool DictionaryLookupSheetState::isChinese() const
{
    return containsHan(m_word);
}

// Emits no changed(), on purpose for the flow: the signal rebuilds the sheet, which would replace
// the line edit while it is being typed in. The same holds for setMeaningField.
void DictionaryLookupSheetState::setWordField(const QString &text)
{
    m_wordField = text;
}

void DictionaryLookupSheetState::setMeaningField(const QString &text)
{
    m_meaningField = text;
}

// Ends the searching state, also when the list is empty; from then on the sheet shows its action
// buttons in place of the ring.
void DictionaryLookupSheetState::setResults(QList<LookupResult> results)
{
    m_results = std::move(results);
    Q_EMIT changed();
}

QCoro::Task<void> DictionaryLookupSheetState::start()
{
    // Lets the look-up run once per state object; a later call returns without effect.
    if (m_started)
        co_return;
    m_started = true;
    m_generation = AppState::instance().generation();
    if (isChinese())
        co_await loadChinese();
    else
        co_await load();
}

// Answers from the local database when it can and asks the server only when that gives nothing.
// Every path that still has a living object and a current generation ends in setResults, otherwise
// the ring would stay.
QCoro::Task<void> DictionaryLookupSheetState::load()
{
    // The sheet can be closed while the request runs, which destroys this object under the waiting
    // coroutine. The guarded pointer lives in the coroutine itself, so it can still be tested
    // afterwards.
    QPointer<DictionaryLookupSheetState> self(this);
    const quint64 generation = AppState::instance().generation();
    const Lang ui = lookupUiLang();
    const QString q = m_word.toLower();
    const QString learned = learnLangCode(AppState::instance().currentLearnLang());
    // The local rows are used only for the language being learned. With another look-up language
    // they are skipped and the server is told the language through _l.
    const bool foreign = m_lookupLanguage && *m_lookupLanguage != learned;
    if (!foreign && LocalDb::instance().isOpen()) {
        QList<LookupResult> local;
        try {
            ContentRepository &repo = ContentRepository::instance();
            for (const VocabWord &w : repo.searchVocab(m_word, 20)) {
                // The search may return more than exact hits, so only rows whose headword equals
                // the word apart from case are kept, up to three. Personal words are left out here
                // and in the server answer alike.
                if (w.personal || w.wordDe.toLower() != q)
                    continue;
                local << lookupResultFromVocab(w, ui);
                if (local.size() == 3)
                    break;
            }
            // Inflected forms are tried only when no headword matched, so an exact entry is not
            // mixed with words that merely share a form.
            if (local.isEmpty()) {
                for (const auto &[word, forms] : repo.matchInflectedForm(m_word))
                    local << lookupResultFromVocab(word, ui, forms);
            }
        } catch (const std::exception &e) {
            // A database that cannot answer leaves the server to answer.
            reportClientError(QStringLiteral("lookup: ") + QString::fromUtf8(e.what()));
            // Drops rows collected before the failure, so that the server answers in full and not
            // half a local list.
            local.clear();
        }
        local = preferByWordCase(local, m_word);
        if (!local.isEmpty()) {
            setResults(local);
            co_return;
        }
    }
    ApiQuery query { { QStringLiteral("q"), q } };
    if (foreign)
        query.append({ QStringLiteral("_l"), *m_lookupLanguage });
    QJsonValue data;
    bool failed = false;
    try {
        const QString action = QStringLiteral("dictionary_search");
        data = co_await ApiClient::instance().get(action, query);
    } catch (...) {
        // Only noted here, because the checks below must come before anything touches this object.
        failed = true;
    }
    // The order matters: self is tested first. A changed generation means the app state the
    // request was made for is over, so its answer is thrown away.
    if (!self || !AppState::instance().isCurrent(generation))
        co_return;
    if (failed) {
        // A failed request looks like a word not found, so the learner still gets the fields for
        // adding it by hand.
        setResults({});
        co_return;
    }
    QList<LookupResult> found;
    for (const QJsonObject &entry : asMapItems(data)) {
        if (asText(entry.value(QStringLiteral("source"))) == QLatin1String("personal"))
            continue;
        QList<FormMatch> forms;
        for (const QJsonObject &m : asMapItems(entry.value(QStringLiteral("form_matches"))))
            forms << FormMatch::fromJson(m);
        const QString word = asText(entry.value(QStringLiteral("word_de")));
        // An entry with another headword is kept only if the server says which inflected forms
        // matched.
        if (word.toLower() != q && forms.isEmpty())
            continue;
        LookupResult r;
        r.id = lookupId(entry);
        r.word = word;
        r.meaning = lookupMeaningOf(entry, ui);
        r.article = lookupNonEmpty(lookupOptText(entry, "article"));
        r.plural = lookupNonEmpty(lookupOptText(entry, "plural"));
        r.level = lookupNonEmpty(lookupOptText(entry, "level"));
        r.examples = lookupServerExamples(entry);
        r.synonyms = lookupTexts(entry.value(QStringLiteral("synonyms")));
        r.antonyms = lookupTexts(entry.value(QStringLiteral("antonyms")));
        r.pos = lookupNonEmpty(lookupOptText(entry, "pos"));
        r.conjugation = parseConjugation(entry.value(QStringLiteral("conj")));
        r.formMatches = forms;
        found << r;
    }
    // Stable, so entries of equal rank keep the server's order. The cut to three comes last: done
    // before the ranking or the choice by case, it could remove the very entry those steps would
    // put first.
    std::stable_sort(found.begin(), found.end(),
        [&q](const LookupResult &a, const LookupResult &b) { return lookupRank(a, q) < lookupRank(b, q); });
    found = preferByWordCase(found, m_word);
    if (found.size() > 3)
        found.resize(3);
    setResults(found);
}

// Follows the same local-then-server path as load(), but compares the word exactly and tries no
// inflected forms. The first three matches are taken in the order they arrive, with no ranking.
QCoro::Task<void> DictionaryLookupSheetState::loadChinese()
{
    QPointer<DictionaryLookupSheetState> self(this);
    const quint64 generation = AppState::instance().generation();
    const Lang ui = lookupUiLang();
    QList<LookupResult> local;
    try {
        // A closed database counts as no rows, which leads on to the server request.
        const QList<VocabWord> rows
            = LocalDb::instance().isOpen() ? ContentRepository::instance().searchVocab(m_word, 20) : QList<VocabWord>();
        for (const VocabWord &w : rows) {
            if (w.personal || w.wordDe != m_word)
                continue;
            local << chineseResultFromVocab(w, ui);
            if (local.size() == 3)
                break;
        }
    } catch (const std::exception &e) {
        reportClientError(QStringLiteral("lookup: ") + QString::fromUtf8(e.what()));
        local.clear();
    }
    if (!local.isEmpty()) {
        setResults(local);
        co_return;
    }
    QJsonValue data;
    bool failed = false;
    try {
        const ApiQuery query { { QStringLiteral("q"), m_word }, { QStringLiteral("_l"), QStringLiteral("zh") } };
        const QString action = QStringLiteral("dictionary_search");
        data = co_await ApiClient::instance().get(action, query);
    } catch (...) {
        failed = true;
    }
    if (!self || !AppState::instance().isCurrent(generation))
        co_return;
    QList<LookupResult> found;
    if (!failed) {
        for (const QJsonObject &entry : asMapItems(data)) {
            if (asText(entry.value(QStringLiteral("source"))) == QLatin1String("personal"))
                continue;
            if (asText(entry.value(QStringLiteral("word_de"))) != m_word)
                continue;
            LookupResult r;
            r.id = lookupId(entry);
            r.word = m_word;
            const auto fa = lookupOptText(entry, "translation_fa");
            const auto en = lookupOptText(entry, "translation_en");
            // The same two-way fallback as in chineseResultFromVocab, so a word reads alike from
            // either source.
            r.meaning = ui == Lang::fa ? fa.value_or(en.value_or(QString())) : en.value_or(fa.value_or(QString()));
            r.noteLine = lookupOptText(entry, "explanation_de");
            r.examples = lookupServerExamples(entry);
            r.level = lookupNonEmpty(lookupOptText(entry, "level"));
            r.pos = lookupNonEmpty(lookupOptText(entry, "pos"));
            found << r;
            if (found.size() == 3)
                break;
        }
    }
    // After a failed request the list is still empty, so this one call serves both outcomes.
    setResults(found);
}

// Names the add action in the busy and done bookkeeping. The prefixes keep actions on one word
// apart in the shared set: for id 42 adding is "v42" and reporting is "r42". With no results the
// key is "m" and the word; a first result without an id gives "v0".
QString DictionaryLookupSheetState::addKey() const
{
    if (m_results && !m_results->isEmpty())
        return QStringLiteral("v") + QString::number(m_results->first().id.value_or(0));
    return QStringLiteral("m") + m_word;
}

// False while the search runs and once the word was added. With an empty result list a meaning
// that is not blank is required; a found entry can be added at once.
bool DictionaryLookupSheetState::canAdd() const
{
    if (!m_results || isDone(addKey()))
        return false;
    if (m_results->isEmpty())
        return isNotBlank(m_meaningField);
    return true;
}

// Builds the request for a found entry. Optional members are left out when unset, except the
// article, which is sent as an empty text.
QJsonObject DictionaryLookupSheetState::customAddBody(const LookupResult &result) const
{
    QJsonObject body;
    body.insert(QStringLiteral("word_de"), result.word);
    body.insert(QStringLiteral("article"), result.article.value_or(QString()));
    if (result.plural)
        body.insert(QStringLiteral("plural"), *result.plural);
    body.insert(QStringLiteral("translation_fa"), result.meaning);
    // Picks the example sentence. The context wins when there is a clip and the context is not
    // empty; otherwise the entry's first example is used, and the context only if there is none.
    // Without a clip, an entry with example A and context B sends A.
    const bool useContext = m_clipId && m_context && !m_context->isEmpty();
    const LookupExample *first = result.examples.isEmpty() ? nullptr : &result.examples.first();
    QString exampleDe;
    bool contextUsed = false;
    if (useContext) {
        exampleDe = *m_context;
        contextUsed = true;
    } else if (first) {
        exampleDe = first->de;
    } else if (m_context) {
        exampleDe = *m_context;
        contextUsed = true;
    }
    body.insert(QStringLiteral("example_de"), exampleDe);
    // The translation belongs to the entry's first example, so it must not be sent next to a
    // context sentence.
    if (!contextUsed && first && first->fa)
        body.insert(QStringLiteral("example_fa"), *first->fa);
    if (result.level)
        body.insert(QStringLiteral("level"), *result.level);
    if (result.id)
        body.insert(QStringLiteral("source_vocab_id"), *result.id);
    if (m_clipId)
        body.insert(QStringLiteral("clip_id"), *m_clipId);
    return body;
}

QJsonObject DictionaryLookupSheetState::manualAddBody() const
{
    // The word field starts out as the looked-up word. If it was edited down to blanks, that word
    // is sent in its place; "  Haus " is sent as "Haus".
    const QString typed = m_wordField.trimmed();
    QJsonObject body { { "word_de", typed.isEmpty() ? m_word : typed }, { "translation_fa", m_meaningField.trimmed() },
        { "article", QString() }, { "example_de", m_context.value_or(QString()) } };
    if (m_clipId)
        body.insert(QStringLiteral("clip_id"), *m_clipId);
    return body;
}

QCoro::Task<void> DictionaryLookupSheetState::addCurrent(QWidget *context)
{
    if (!m_results)
        co_return;
    if (m_results->isEmpty()) {
        // Repeats the check behind canAdd(), so the call does nothing without a meaning even if it
        // does not come from the enabled button.
        if (!isNotBlank(m_meaningField))
            co_return;
        co_await addToMyWords(context, addKey(), manualAddBody());
    } else {
        co_await addToMyWords(context, addKey(), customAddBody(m_results->first()));
    }
}

QCoro::Task<void> DictionaryLookupSheetState::addToMyWords(QWidget *context, QString key, QJsonObject body)
{
    const QString action = QStringLiteral("vocab_custom_add");
    // The message key is left empty because runAction chooses it from the server's answer when
    // adding.
    co_await runAction(context, std::move(key), action, std::move(body), QString());
}

QCoro::Task<void> DictionaryLookupSheetState::reportEntry(QWidget *context)
{
    if (!m_results || m_results->isEmpty() || !m_results->first().id)
        co_return;
    // This reference points into m_results and is used only to build the body and key, before the
    // wait begins; after it, the results could have changed.
    const LookupResult &first = m_results->first();
    QJsonObject body { { "vocab_id", *first.id }, { "reason", QStringLiteral("lookup: ") + first.word } };
    const QString key = QStringLiteral("r") + QString::number(*first.id);
    const QString action = QStringLiteral("report");
    const QString ok = QStringLiteral("wf_report_ok");
    co_await runAction(context, key, action, body, ok);
}

QCoro::Task<void> DictionaryLookupSheetState::requestWord(QWidget *context)
{
    QJsonObject body { { "word", m_word } };
    if (m_context)
        body.insert(QStringLiteral("context"), *m_context);
    // The sheet builds this key again to show the request as running or done, so both spellings
    // must stay the same.
    const QString key = QStringLiteral("q") + m_word;
    const QString action = QStringLiteral("dictionary_request");
    const QString ok = QStringLiteral("wf_request_ok");
    co_await runAction(context, key, action, body, ok);
}

// Runs one post at a time for add, report and request: it marks the key busy, sends, shows the
// outcome and marks the key done on success. The texts and the body are taken by value because the
// coroutine outlives the caller's variables.
QCoro::Task<void> DictionaryLookupSheetState::runAction(
    QWidget *context, QString key, QString action, QJsonObject body, QString okKey)
{
    // A running action blocks every other one, not just its own key. A key that is done is not
    // sent again.
    if (m_busy || m_done.contains(key))
        co_return;
    if (!AppState::instance().online()) {
        showToast(context, textFor(QStringLiteral("needs_internet")), true);
        co_return;
    }
    QPointer<DictionaryLookupSheetState> self(this);
    // State and widget are guarded apart: the state is needed to go on, the widget only for the
    // messages.
    QPointer<QWidget> screen(context);
    // Set before the signal, since the rebuild it triggers reads the busy key to show the loading
    // button.
    m_busy = key;
    Q_EMIT changed();
    const bool adding = action == QLatin1String("vocab_custom_add");
    std::exception_ptr failure;
    QJsonValue answer;
    try {
        answer = co_await ApiClient::instance().post(action, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (screen)
            showApiError(screen, failure);
    } else {
        if (adding) {
            // A word that already existed still counts as success: only the message differs, and
            // the button turns to added.
            const bool existed = answer.toObject().value(QStringLiteral("already_existed")).toBool();
            okKey = existed ? QStringLiteral("ex_exists") : QStringLiteral("fc_added");
        }
        if (screen)
            showToast(screen, textFor(okKey));
        m_done.insert(key);
        Q_EMIT changed();
        if (adding) {
            // The learner's words come back with the next pull; the button stays busy until then.
            co_await AppState::instance().sync(true);
            // The sync is a second wait, so the object may be gone by now and has to be checked
            // again before m_busy is touched.
            if (!self)
                co_return;
        }
    }
    // Reached after a failure too. The key was not marked done then, so the button becomes usable
    // again for another try.
    m_busy.reset();
    Q_EMIT changed();
}

// ---------------------------------------------------------------- sheet

DictionaryLookupSheet::DictionaryLookupSheet(QString word, std::optional<QString> contextSentence,
    std::optional<int> clipId, std::optional<QString> lookupLanguage, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_state(new DictionaryLookupSheetState(
          std::move(word), std::move(contextSentence), clipId, std::move(lookupLanguage), this))
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("dictionaryLookupSheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 14);
    outer->setSpacing(0);
    m_column = outer;
    // Connected before the look-up starts, so its changed() signal is not missed. The rebuild that
    // follows draws the first view, with the ring.
    connect(m_state, &DictionaryLookupSheetState::changed, this, [this] { rebuild(); });
    rebuild();
    QPointer<DictionaryLookupSheetState> state(m_state);
    // Starts on the next turn of the event loop, after the constructor has returned, so the sheet
    // is complete before results can arrive.
    QTimer::singleShot(0, this, [state] {
        if (state)
            auto run = state->start();
    });
}

// Collects the window, word, reading and meaning as its own values before closing, because the
// close callback may take the sheet and its state away. Nothing of this object is used after that
// call.
void DictionaryLookupSheet::openWriting()
{
    QWidget *win = window();
    const auto &results = m_state->results();
    const LookupResult *first = results && !results->isEmpty() ? &results->first() : nullptr;
    // The note line of the first result is preferred as the reading; without one, or while the
    // search still runs, pinyin is made from the word.
    const QString reading
        = first && first->noteLine && !first->noteLine->isEmpty() ? *first->noteLine : textToPinyin(m_state->word());
    const QString meaning = first ? first->meaning : QString();
    const QString word = m_state->word();
    if (m_close)
        m_close();
    openChineseWordSheet(win, word, reading, meaning);
}

// Replaces the whole content on each changed() instead of updating widgets. What must survive,
// such as the typed word and meaning, therefore has to live in the state.
void DictionaryLookupSheet::rebuild()
{
    const Palette &pal = appPalette();
    const Lang ui = lookupUiLang();
    if (m_content) {
        // Hidden at once so old and new content do not show together, but deleted later: a tap on
        // a button in it can lead here through runAction's changed(), and deleting that button
        // inside its own click handler would crash.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_column->addWidget(m_content);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    DictionaryLookupSheetState *state = m_state;
    const auto &results = state->results();
    QPointer<DictionaryLookupSheet> self(this);

    // The actions, once the look-up is done.
    if (results) {
        const QString key = state->addKey();
        const bool added = state->isDone(key);
        auto *add = new AppButton(
            textFor(added ? QStringLiteral("ex_added") : QStringLiteral("ex_add")),
            [self] {
                if (self)
                    auto run = self->m_state->addCurrent(self);
            },
            added ? BtnKind::success : BtnKind::secondary, m_content);
        add->setObjectName(QStringLiteral("lookupAdd"));
        // The spinner goes to the button whose key is running; the keys built here must match
        // those the state uses.
        add->setLoading(state->busyKey() == key);
        add->setEnabled(state->canAdd());
        col->addWidget(add);
        col->addSpacing(6);
        // Reporting needs an id and requesting needs an empty result list. A found entry without
        // an id gets neither of the two buttons.
        if (!results->isEmpty() && results->first().id) {
            const QString rkey = QStringLiteral("r") + QString::number(*results->first().id);
            const bool reported = state->isDone(rkey);
            auto *report = new AppButton(
                textFor(reported ? QStringLiteral("wf_reported") : QStringLiteral("wf_report")),
                [self] {
                    if (self)
                        auto run = self->m_state->reportEntry(self);
                },
                BtnKind::secondary, m_content);
            report->setObjectName(QStringLiteral("lookupReport"));
            report->setLoading(state->busyKey() == rkey);
            report->setEnabled(!reported);
            col->addWidget(report);
        } else if (results->isEmpty()) {
            const QString qkey = QStringLiteral("q") + state->word();
            const bool requested = state->isDone(qkey);
            auto *request = new AppButton(
                textFor(requested ? QStringLiteral("wf_requested") : QStringLiteral("wf_request")),
                [self] {
                    if (self)
                        auto run = self->m_state->requestWord(self);
                },
                requested ? BtnKind::success : BtnKind::secondary, m_content);
            request->setObjectName(QStringLiteral("lookupRequest"));
            request->setLoading(state->busyKey() == qkey);
            request->setEnabled(!requested);
            col->addWidget(request);
        }
        col->addSpacing(8);
    }

    // The word with its speaker and the close button.
    auto *header = new QWidget(m_content);
    // Keeps the speaker on the left and the close button on the right in a right-to-left UI as
    // well.
    header->setLayoutDirection(Qt::LeftToRight);
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(0, 0, 0, 0);
    hrow->setSpacing(6);
    auto *listen = new ListenButton(state->word(), true, header);
    listen->setObjectName(QStringLiteral("lookupListen"));
    listen->setAccessibleName(textFor(QStringLiteral("ex_listen")));
    listen->setToolTip(listen->accessibleName());
    hrow->addWidget(listen);
    auto *title = kit::label(state->word(), 16, 800, pal.text, header);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("lookupWord"));
    title->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute stops Qt from mirroring AlignLeft in a right-to-left layout.
    title->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    hrow->addWidget(title, 1);
    hrow->addWidget(new LookupIconButton(
        QStringLiteral("close"), pal.textMuted, QStringLiteral("lookupClose"),
        [this] {
            if (m_close)
                m_close();
        },
        header));
    col->addWidget(header);

    if (state->isChinese()) {
        col->addSpacing(8);
        auto *write = new AppButton(
            textFor(QStringLiteral("lookup_how_write")), [this] { openWriting(); }, BtnKind::secondary, m_content);
        write->setObjectName(QStringLiteral("lookupHowWrite"));
        write->setIconName(QStringLiteral("draw"));
        col->addWidget(write);
    }
    col->addSpacing(8);
    // No results yet means the look-up is still running, which is not the same as an empty list.
    if (!results) {
        auto *ring = new ProgressRing(0.3, pal.accent, 18, 2, nullptr, m_content);
        ring->setObjectName(QStringLiteral("lookupLoading"));
        col->addWidget(ring, 0, Qt::AlignHCenter);
    }

    if (results) {
        for (const LookupResult &r : *results) {
            auto *entry = new QWidget(m_content);
            entry->setObjectName(QStringLiteral("lookupEntry"));
            auto *e = new QVBoxLayout(entry);
            e->setContentsMargins(0, 0, 0, 10);
            e->setSpacing(5);
            if (!r.formMatches.isEmpty())
                e->addWidget(new WordFormNote(r.formMatches, r.word, entry));
            auto *line = new QWidget(entry);
            auto *flow = new FlowLayout(line, 6, 4);
            // The article goes before the word when there is one: "das" and "Haus" give "das
            // Haus".
            const QString head = r.article && !r.article->isEmpty() ? *r.article + QLatin1Char(' ') + r.word : r.word;
            auto *headword = lookupLabel(lookupIsolate(head), 13, 700, pal.text, line);
            headword->setObjectName(QStringLiteral("lookupHeadword"));
            // lookupLabel turns wrapping on; it is turned off here so the headword stays in one
            // piece and the flow layout moves whole items to the next line.
            headword->setWordWrap(false);
            flow->addWidget(headword);
            if (r.pos)
                flow->addWidget(new PosBadge(*r.pos, line));
            e->addWidget(line);
            if (r.noteLine && !r.noteLine->isEmpty()) {
                auto *note = lookupLabel(*r.noteLine, 12.5, 600, pal.gold, entry);
                note->setObjectName(QStringLiteral("lookupNote"));
                e->addWidget(note);
            }
            auto *meaning = lookupLabel(r.meaning, 13, 500, pal.textSecondary, entry);
            meaning->setObjectName(QStringLiteral("lookupMeaning"));
            e->addWidget(meaning);
            if (!r.synonyms.isEmpty() || !r.antonyms.isEmpty())
                e->addWidget(new SynonymsView(r.synonyms, r.antonyms, true, entry));
            if (r.conjugation)
                e->addWidget(new WordFormsPanel(*r.conjugation, r.formMatches, entry));
            for (const LookupExample &ex : r.examples) {
                auto *exRow = new QWidget(entry);
                exRow->setObjectName(QStringLiteral("lookupExample"));
                exRow->setLayoutDirection(Qt::LeftToRight);
                auto *xr = new QHBoxLayout(exRow);
                xr->setContentsMargins(0, 0, 0, 0);
                xr->setSpacing(6);
                auto *speak = new ListenButton(ex.de, true, exRow);
                speak->setAccessibleName(textFor(QStringLiteral("ex_listen")));
                speak->setToolTip(speak->accessibleName());
                xr->addWidget(speak, 0, Qt::AlignTop);
                auto *texts = new QWidget(exRow);
                auto *tcol = new QVBoxLayout(texts);
                tcol->setContentsMargins(0, 0, 0, 0);
                tcol->setSpacing(2);
                auto *sentence = lookupLabel(ex.de, 12.5, 500, pal.text, texts);
                sentence->setObjectName(QStringLiteral("lookupSentence"));
                sentence->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
                tcol->addWidget(sentence);
                // The German UI shows no translation, the English one takes ex.en and the rest
                // ex.fa. There is no fallback between them, so an example lacking that translation
                // shows the sentence alone.
                const std::optional<QString> translation
                    = ui == Lang::de ? std::nullopt : (ui == Lang::en ? ex.en : ex.fa);
                if (translation && !translation->isEmpty()) {
                    auto *t = lookupLabel(*translation, 12, 500, pal.textMuted, texts);
                    t->setObjectName(QStringLiteral("lookupTranslation"));
                    t->setLayoutDirection(ui == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
                    tcol->addWidget(t);
                }
                xr->addWidget(texts, 1);
                e->addWidget(exRow);
            }
            col->addWidget(entry);
        }
        if (results->isEmpty()) {
            auto *none = lookupLabel(textFor(QStringLiteral("ex_not_found")), 13, 500, pal.textMuted, m_content);
            none->setObjectName(QStringLiteral("lookupNotFound"));
            col->addWidget(none);
            col->addSpacing(6);
            // Filled from the state before textChanged is connected, so text typed earlier
            // survives a rebuild, for example after a failed add, without being written back.
            auto *wordEdit = new QLineEdit(state->wordField(), m_content);
            wordEdit->setObjectName(QStringLiteral("lookupWordField"));
            wordEdit->setPlaceholderText(textFor(QStringLiteral("ex_word_edit")));
            wordEdit->setAccessibleName(wordEdit->placeholderText());
            wordEdit->setMaxLength(80);
            wordEdit->setLayoutDirection(Qt::LeftToRight);
            wordEdit->setFont(kit::font(13, 700));
            col->addWidget(wordEdit);
            col->addSpacing(6);
            auto *meaningEdit = new QLineEdit(state->meaningField(), m_content);
            meaningEdit->setObjectName(QStringLiteral("lookupMeaningField"));
            meaningEdit->setPlaceholderText(textFor(QStringLiteral("ex_meaning")));
            meaningEdit->setAccessibleName(meaningEdit->placeholderText());
            meaningEdit->setMaxLength(150);
            col->addWidget(meaningEdit);
            connect(wordEdit, &QLineEdit::textChanged, this, [this](const QString &t) { m_state->setWordField(t); });
            // Searched in the new content only, as the old one may still be waiting for deletion
            // with a button of the same name. The handler may hold the plain pointer because
            // button and field belong to the same content and go together.
            auto *add = m_content->findChild<AppButton *>(QStringLiteral("lookupAdd"));
            connect(meaningEdit, &QLineEdit::textChanged, this, [this, add](const QString &t) {
                m_state->setMeaningField(t);
                // Only the add button follows the meaning; the fields keep their focus.
                if (add)
                    add->setEnabled(m_state->canAdd());
            });
        }
    }
    // Built whole before it shows, so every part shows with it.
    m_content->show();
    // The new content may need another height, so the parent layout is told to ask for the size
    // again.
    updateGeometry();
}
