/*
 * Looks words up on the server, or in the local vocabulary when the request fails, and shows
 * either the hits or one word in detail. The state object holds the data and runs the coroutines;
 * it emits changed after an update, and the page answers by replacing its content with widgets
 * built afresh from the state. Rows and buttons therefore do not alter the page themselves but
 * call back into the state. A coroutine can outlive the page, so after a wait it checks that the
 * state still exists before touching a member, and a search or selection also checks that it has
 * not been replaced.
 */
#include "vocab/dictionary_page.h"

#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "state/client_error.h"
#include "db/content_repository.h"
#include "lessons/lessons_pages.h"
#include "ui/values/flashcard_rules.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "vocab/verbs/verb_detail_page.h"
#include "vocab/verbs/verb_views.h"
#include "ui/learning/word_views/word_panels.h"
#include "ui/learning/word_views/word_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kDictionaryColumn = 760;

// A missing key and a JSON null both give a null QString, without going through asText.
QString dictText(const QJsonObject &item, const char *key)
{
    const QJsonValue v = item.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return QString();
    return asText(v);
}

// Keeps a missing value apart from an empty one, which dictText cannot do for callers that test
// with isEmpty. The word's translations and explanation are optional for this reason.
std::optional<QString> dictOptional(const QJsonObject &item, const char *key)
{
    const QJsonValue v = item.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return asText(v);
}

QString dictLearnCode()
{
    return learnLangCode(AppState::instance().currentLearnLang());
}

Lang dictUi()
{
    return UiLanguageState::instance().lang();
}

// German text inside a Persian line keeps its own direction.
QString dictIsolate(const QString &text)
{
    // U+2068 opens an isolate that takes its direction from its first strong character and U+2069
    // closes it. The two must stay paired, or the isolation would run on to the end of the
    // paragraph.
    return QChar(0x2068) + text + QChar(0x2069);
}

QLabel *dictLabel(const QString &text, qreal size, int weight, const QColor &colour, QWidget *parent = nullptr)
{
    QLabel *l = kit::label(text, size, weight, colour, parent);
    // A label left on automatic detection could take a dictionary text with angle brackets for
    // rich text; as plain text it appears as written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A pill in one colour: 8 % fill, 30 % border.
class DictPill : public QWidget {
public:
    DictPill(QString text, QColor colour, QString icon = {}, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_colour(std::move(colour))
        , m_icon(std::move(icon))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(m_text);
    }
    // Leaves 10 px on each side of the text and adds 18 px for an icon. Text 50 px wide gives 70
    // without an icon and 88 with one. The font must match the one in paintEvent, otherwise the
    // measured width no longer fits the drawn text.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(kit::font(11.5, 800));
        return QSize(fm.horizontalAdvance(m_text) + 20 + (m_icon.isEmpty() ? 0 : 18), fm.height() + 10);
    }
    // Replaces all three colours derived from m_colour. Until this is called the optionals are
    // empty and paintEvent falls back to the tints of that one colour.
    void setFill(QColor fill, QColor border, QColor text)
    {
        m_fill = fill;
        m_border = border;
        m_textColour = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards puts the 1 px outline on whole pixels and keeps it inside the
        // widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_border.value_or(kit::alpha(m_colour, 0.3)), 1));
        p.setBrush(m_fill.value_or(kit::alpha(m_colour, 0.08)));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const QColor fg = m_textColour.value_or(m_colour);
        QRectF textRect = rect();
        // The icon covers x 10 to 24 and the text starts at 26. At the hinted width of 88 for 50
        // px of text, the text runs from 26 to 78, which is 52 px and enough. Changing one of
        // these numbers means changing sizeHint too.
        if (!m_icon.isEmpty()) {
            const QRectF icon(10, (height() - 14) / 2.0, 14, 14);
            // Icon names come from two sets; the kit's own is asked first and the Material one
            // takes the rest.
            if (kit::hasIcon(m_icon))
                kit::paintIcon(p, icon, m_icon, fg);
            else
                kit::paintMaterialIcon(p, icon, m_icon, fg);
            textRect.setLeft(26);
            textRect.setRight(width() - 10);
        }
        p.setPen(fg);
        p.setFont(kit::font(11.5, 800));
        p.drawText(textRect,
            (m_icon.isEmpty() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    QString m_icon;
    std::optional<QColor> m_fill, m_border, m_textColour;
};

QWidget *personalBadge()
{
    auto *pill = new DictPill(textFor(QStringLiteral("w_dictionary_personal_badge")), QColor(0xF472B6));
    pill->setObjectName(QStringLiteral("personalBadge"));
    return pill;
}

// The meaning line of a result row.
QString dictRowMeaning(const VocabWord &w)
{
    const QString learn = dictLearnCode();
    const Lang ui = dictUi();
    const QString expl = w.explDe.value_or(QString());
    if (learn == QLatin1String("de") || learn == QLatin1String("zh")) {
        if (!expl.isEmpty())
            return expl;
        return ui != Lang::de ? w.meaningFor(ui) : QString();
    }
    if (ui == Lang::de && !expl.isEmpty())
        return expl;
    return w.meaningFor(ui);
}

// The flashcards' article colours; grey for anything else.
QColor dictArticleColor(const QString &article)
{
    return articleColor(article).value_or(QColor(0x9CA3AF));
}

// One character from U+4E00 to U+9FFF is enough. The test runs over UTF-16 units, so ideographs
// stored as surrogate pairs do not count.
bool dictHasCjk(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

VocabWord vocabWordFromDictionaryItem(const QJsonObject &item)
{
    VocabWord w;
    w.id = asInt(item.value(QStringLiteral("id")));
    w.level = dictText(item, "level");
    w.wordDe = dictText(item, "word_de");
    // Level and headword end up as empty strings rather than null ones when the server leaves them
    // out; the other texts may stay null.
    if (w.level.isNull())
        w.level = QStringLiteral("");
    if (w.wordDe.isNull())
        w.wordDe = QStringLiteral("");
    w.article = dictText(item, "article");
    w.plural = dictText(item, "plural");
    w.trFa = dictOptional(item, "translation_fa");
    w.trEn = dictOptional(item, "translation_en");
    w.explDe = dictOptional(item, "explanation_de");
    w.pron = dictText(item, "pronunciation");
    w.exDe = dictText(item, "example_de");
    w.exFa = dictText(item, "example_fa");
    w.exEn = dictText(item, "example_en");
    // The order German, Persian, English is fixed: buildDetail reads the sentence at index 0 and
    // the translations at 1 and 2.
    for (const QJsonObject &e : asMapItems(item.value(QStringLiteral("examples"))))
        w.examples << QStringList { dictText(e, "example_de"), dictText(e, "example_fa"), dictText(e, "example_en") };
    for (const QJsonValue &v : item.value(QStringLiteral("synonyms")).toArray())
        w.synonyms << asText(v);
    for (const QJsonValue &v : item.value(QStringLiteral("antonyms")).toArray())
        w.antonyms << asText(v);
    w.pos = dictText(item, "pos");
    w.conj = parseConjugation(item.value(QStringLiteral("conj")));
    w.personal = asText(item.value(QStringLiteral("source"))) == QLatin1String("personal");
    return w;
}

std::optional<VerbEntry> findVerbForQuery(const QList<VerbEntry> &verbs, const QString &query)
{
    // The blank after the lead word is required, so "zugehen" stays whole while "Sich freuen"
    // becomes "freuen". Being anchored at the start, the pattern removes one lead word at most:
    // "sich zu freuen" leaves "zu freuen", which is then compared as it is. Static, so it is
    // compiled once.
    static const QRegularExpression lead(QStringLiteral("^(der|die|das|zu|sich)\\s+"));
    QString q = query.trimmed().toLower();
    q.remove(lead);
    for (const VerbEntry &v : verbs) {
        if (v.value(QStringLiteral("inf")).toString() == q)
            return v;
    }
    return std::nullopt;
}

bool dictionaryQueryCounts(const QString &text, LearnLang lang)
{
    // Surrounding blanks do not count: " a " has size 1 and is searched only while learning
    // Chinese, "ab" is searched for every language.
    return text.trimmed().size() >= (lang == LearnLang::zh ? 1 : 2);
}

// ---------------------------------------------------------------- state

DictionaryPageState::DictionaryPageState(QObject *parent)
    : QObject(parent)
    , m_debounce(new QTimer(this))
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(350);
    // The timer reads m_pending when it fires, not when it was started, so it searches the latest
    // typed text. QCoro tasks start at once and go on after the returned Task is dropped, so
    // nothing has to await this one.
    connect(m_debounce, &QTimer::timeout, this, [this] { auto run = search(m_pending); });
}

void DictionaryPageState::setDebounceInterval(int ms)
{
    m_debounce->setInterval(ms);
}

int DictionaryPageState::debounceInterval() const
{
    return m_debounce->interval();
}

bool DictionaryPageState::searchPending() const
{
    return m_debounce->isActive();
}

bool DictionaryPageState::queryCounts() const
{
    return dictionaryQueryCounts(m_query, AppState::instance().currentLearnLang());
}

// Starting a running timer restarts it: with the default interval, changes at 0, 200 and 400 ms
// lead to one search at 750 ms. Because m_query changes right away, the signal lets the page hide
// its hits as soon as the text becomes too short, before the search clears them.
void DictionaryPageState::textChanged(const QString &text)
{
    m_query = text;
    m_pending = text;
    m_debounce->start();
    Q_EMIT changed();
}

// Leaves m_pending and the timer alone. The text is taken by value because the coroutine may still
// need it after the caller's string is gone, and no member is touched after the wait.
QCoro::Task<void> DictionaryPageState::submit(QString text)
{
    m_query = text;
    co_await search(std::move(text));
}

// Each call takes a new generation number, which makes earlier calls stale. If "Ha" got 1 and
// "Haus" 2, the answer for "Ha" finds 1 against 2 and is dropped, however late it comes. Results,
// offline flag and loading flag are set together without a wait between them, so the page is
// rebuilt from a consistent state.
QCoro::Task<void> DictionaryPageState::search(QString text)
{
    QPointer<DictionaryPageState> self(this);
    const int generation = ++m_generation;
    const quint64 appGeneration = AppState::instance().generation();
    text = text.trimmed();
    // The generation has already been raised here, so clearing the field also discards an answer
    // still under way; otherwise old hits could come back under an empty query.
    if (!dictionaryQueryCounts(text, AppState::instance().currentLearnLang())) {
        m_results.clear();
        m_currentVerb.reset();
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    QList<VerbEntry> verbs;
    try {
        verbs = co_await loadVerbs();
    } catch (...) {
        // Without the verb table no query names a verb.
    }
    // The object has to be checked before its m_generation is read. A stale search leaves
    // m_loading alone, because the flag now belongs to the newer one.
    if (!self || generation != m_generation)
        co_return;
    m_currentVerb = findVerbForQuery(verbs, text);
    m_loading = true;
    Q_EMIT changed();

    // The exception is kept instead of being handled in the catch block, so that the checks below
    // come first for a failure as well as for an answer. A stale search thus neither reports its
    // error nor starts a local lookup.
    std::exception_ptr failure;
    QJsonValue data;
    try {
        const QString action = QStringLiteral("dictionary_search");
        const ApiQuery query { { QStringLiteral("q"), text } };
        data = co_await ApiClient::instance().get(action, query);
        // An answer of the wrong shape is thrown into the same catch and so leads to the local
        // vocabulary like a failed request.
        if (!data.isArray())
            throw ApiRequestFailure(
                ApiRequestFailure::Kind::UnexpectedData, QStringLiteral("dictionary_search: no list"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    if (!AppState::instance().isCurrent(appGeneration)) {
        // Another user or learned language: the answer is of the one before.
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    if (!failure) {
        m_offline = false;
        m_results.clear();
        for (const QJsonObject &item : asMapItems(data)) {
            const VocabWord w = vocabWordFromDictionaryItem(item);
            QList<FormMatch> forms;
            for (const QJsonObject &m : asMapItems(item.value(QStringLiteral("form_matches"))))
                forms << FormMatch::fromJson(m);
            // Entries are replaced by id but not cleared between searches, so a word that is open
            // in detail keeps its forms while another search runs. An empty list is stored too,
            // which removes the forms an earlier query left for the same word.
            m_formMatches.insert(w.id, forms);
            m_results << w;
        }
    } else {
        AppState::instance().onApiError(failure);
        try {
            // The local result is fetched into a variable first: if the lookup throws, neither the
            // offline flag nor the hits have changed.
            QList<VocabWord> local = ContentRepository::instance().searchVocab(text);
            m_offline = true;
            m_results = std::move(local);
        } catch (const std::exception &e) {
            // The previous hits stay; the screen says that something went wrong.
            reportClientError(QStringLiteral("dictionary local search: ") + QString::fromUtf8(e.what()));
            if (m_screen)
                showToast(m_screen, textFor(QStringLiteral("error_generic")), true);
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

// Opens the detail at once and adds the conjugation when the verb table has arrived. If the table
// cannot be loaded, the detail simply stays without one.
QCoro::Task<void> DictionaryPageState::select(VocabWord word)
{
    QPointer<DictionaryPageState> self(this);
    // What the check after the wait needs is copied before word is moved from.
    const qint64 id = word.id;
    const bool noArticle = word.article.isEmpty();
    const QString headword = word.wordDe;
    m_selected = std::move(word);
    // Drops the verb found for the search text, which need not be the verb of the chosen word.
    m_currentVerb.reset();
    Q_EMIT changed();
    QList<VerbEntry> verbs;
    try {
        verbs = co_await loadVerbs();
    } catch (...) {
        co_return;
    }
    // Meanwhile the detail may have been closed or another word chosen. A word with an article
    // gets no conjugation: "das Essen" would otherwise match the verb "essen", since the lookup
    // ignores case.
    if (!self || !m_selected || m_selected->id != id || m_selected->wordDe != headword || !noArticle)
        co_return;
    m_currentVerb = findVerbForQuery(verbs, headword);
    Q_EMIT changed();
}

void DictionaryPageState::closeDetail()
{
    m_selected.reset();
    Q_EMIT changed();
}

// One save runs at a time, and a word already saved on this page is not sent again. The saved ids
// live in the state, so the button keeps its saved look through every rebuild, but a new page
// starts with none.
QCoro::Task<void> DictionaryPageState::saveWord(VocabWord word)
{
    if (m_saving || m_savedIds.contains(word.id))
        co_return;
    QPointer<DictionaryPageState> self(this);
    m_saving = true;
    Q_EMIT changed();
    // The headword, the Persian translation and the source id are always sent, the translation as
    // an empty string when there is none. The fields below are left out when empty.
    QJsonObject body { { "word_de", word.wordDe }, { "translation_fa", word.trFa.value_or(QString()) },
        { "source_vocab_id", word.id } };
    if (!word.article.isEmpty())
        body.insert(QStringLiteral("article"), word.article);
    if (!word.plural.isEmpty())
        body.insert(QStringLiteral("plural"), word.plural);
    if (!word.exDe.isEmpty())
        body.insert(QStringLiteral("example_de"), word.exDe);
    if (!word.exFa.isEmpty())
        body.insert(QStringLiteral("example_fa"), word.exFa);
    if (!word.level.isEmpty())
        body.insert(QStringLiteral("level"), word.level);
    std::exception_ptr failure;
    QJsonValue answer;
    try {
        const QString action = QStringLiteral("vocab_custom_add");
        answer = co_await ApiClient::instance().post(action, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // A word the server already had counts as saved too; only the toast differs. After a
        // failure the id is not added, so the learner can tap again.
        m_savedIds.insert(word.id);
        const bool existed = answer.toObject().value(QStringLiteral("already_existed")).toBool();
        if (m_screen)
            showToast(m_screen,
                textFor(existed ? QStringLiteral("w_dictionary_save_already_exists")
                                : QStringLiteral("w_dictionary_save_added")));
    } else if (m_screen) {
        showToast(m_screen, errorText(failure), true);
    }
    // Reached after success and failure alike; if it stayed set, every later save would return at
    // the top.
    m_saving = false;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- page

DictionaryPage::DictionaryPage(QString initialQuery, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("words_dictionary")), new QWidget, parent)
    , m_initialQuery(std::move(initialQuery))
    , m_state(new DictionaryPageState(this))
{
    setObjectName(QStringLiteral("dictionaryPage"));
    // The state is a child of the page and holds the screen as a QPointer, so a toast is skipped
    // once the page is gone.
    m_state->setScreen(this);
    const Palette &pal = appPalette();
    const QString learn = dictLearnCode();
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(14);
    // The text key ends in the learned language's code, as does the search field's placeholder
    // key; each learned language needs both texts.
    col->addWidget(
        new PageHeading(textFor(QStringLiteral("w_dictionary_title")), textFor(QStringLiteral("dict_sub_") + learn)));
    m_search = new SearchField(
        textFor(QStringLiteral("dict_ph_") + learn), [this](const QString &text) { m_state->textChanged(text); });
    m_search->setObjectName(QStringLiteral("dictionarySearch"));
    connect(m_search->edit(), &QLineEdit::returnPressed, this,
        [this] { auto run = m_state->submit(m_search->edit()->text()); });
    col->addWidget(m_search);
    auto *areaHost = new QWidget;
    m_area = new QVBoxLayout(areaHost);
    m_area->setContentsMargins(0, 0, 0, 0);
    col->addWidget(areaHost);
    col->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new VerbColumnBox(column, kDictionaryColumn));
    auto *bodyBox = new QVBoxLayout(body());
    bodyBox->setContentsMargins(0, 0, 0, 0);
    bodyBox->addWidget(scroll);
    Q_UNUSED(pal);
    // Connected before the first search can start, so no change is missed. The direct call that
    // follows draws the opening content, for which no signal has been sent.
    connect(m_state, &DictionaryPageState::changed, this, [this] { rebuild(); });
    rebuild();
    if (!m_initialQuery.trimmed().isEmpty()) {
        // With its signals blocked the field does not announce the text, so the query reaches the
        // state once, through the queued call below.
        m_search->edit()->blockSignals(true);
        m_search->edit()->setText(m_initialQuery);
        m_search->edit()->blockSignals(false);
        QPointer<DictionaryPage> self(this);
        // Runs from the event loop after construction has finished. From there the query goes the
        // same way as typed text and waits for the debounce timer too.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->m_state->textChanged(self->m_initialQuery);
        });
    }
}

// A selected word takes the whole area; otherwise notes, panels and hits depend on whether the
// current text is long enough to search.
void DictionaryPage::rebuild()
{
    const Palette &pal = appPalette();
    // A change often comes from a tap on a widget inside the old content, for example the close
    // button, so that content must not be deleted while its handler still runs. It is hidden first
    // because deletion waits for the event loop, and both versions would show until then.
    if (m_shown) {
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = new QWidget;
    auto *col = new QVBoxLayout(m_shown);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_area->addWidget(m_shown);
    if (m_state->selected()) {
        col->addWidget(buildDetail(*m_state->selected()));
        m_shown->show();
        return;
    }
    const bool counts = m_state->queryCounts();
    if (m_state->offline() && counts) {
        auto *note = dictLabel(textFor(QStringLiteral("dict_offline")), 12.5, 600, pal.warning, m_shown);
        note->setObjectName(QStringLiteral("dictOffline"));
        note->setWordWrap(true);
        col->addWidget(note);
    }
    // Shown only while there are no hits. During a later search the previous hits stay on screen
    // instead of giving way to this line.
    if (counts && m_state->loading() && m_state->results().isEmpty()) {
        auto *searching = dictLabel(textFor(QStringLiteral("w_dictionary_searching")), 13, 600, pal.textMuted, m_shown);
        searching->setObjectName(QStringLiteral("dictSearching"));
        searching->setAlignment(Qt::AlignCenter);
        col->addWidget(searching);
    }
    if (counts && !m_state->loading() && m_state->results().isEmpty()) {
        auto *panel
            = new MessagePanel(QStringLiteral("search_off"), textFor(QStringLiteral("w_dictionary_no_results_title")),
                textFor(QStringLiteral("w_dictionary_no_results_subtitle")));
        panel->setObjectName(QStringLiteral("dictNoResults"));
        col->addWidget(panel);
    }
    if (!counts && !m_state->loading()) {
        auto *panel
            = new MessagePanel(QStringLiteral("menu_book"), textFor(QStringLiteral("w_dictionary_initial_title")),
                textFor(QStringLiteral("w_dictionary_initial_subtitle")));
        panel->setObjectName(QStringLiteral("dictInitial"));
        col->addWidget(panel);
    }
    // The state may still hold hits for a text that has since become too short; they are not
    // shown.
    if (counts) {
        for (const VocabWord &w : m_state->results())
            col->addWidget(buildRow(w));
    }
    // Built whole before it shows, so every part shows with it.
    m_shown->show();
}

QWidget *DictionaryPage::buildRow(const VocabWord &word)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    // Article, headword and meaning keep their left-to-right order under a Persian interface too;
    // only the meaning gets its own direction below.
    content->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (!word.article.isEmpty())
        row->addWidget(dictLabel(word.article + QLatin1Char(' '), 14, 800, dictArticleColor(word.article)));
    auto *head = dictLabel(word.wordDe, 14, 800, pal.text);
    head->setObjectName(QStringLiteral("dictRowWord"));
    head->setMaximumWidth(150);
    // The label is created with the full word first, because the shortening has to measure with
    // the label's own font. A long word ends in an ellipsis at 150 px, while the accessible name
    // below is set from the word record.
    head->setText(QFontMetrics(head->font()).elidedText(word.wordDe, Qt::ElideRight, 150));
    row->addWidget(head);
    auto *meaning = new ClampedText(dictRowMeaning(word), kit::font(12.5, 500), pal.textMuted, 2);
    meaning->setObjectName(QStringLiteral("dictRowMeaning"));
    meaning->setLayoutDirection(dictUi() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
    row->addWidget(meaning, 1);
    if (!word.pos.isEmpty())
        row->addWidget(new PosBadge(word.pos));
    if (!word.level.isEmpty())
        row->addWidget(new LevelBadge(word.level, dictLearnCode()));
    if (word.personal)
        row->addWidget(personalBadge());
    auto *card = new AppCard(content, QMargins(14, 10, 14, 10), 14);
    QPointer<DictionaryPageState> state(m_state);
    // The lambda owns a copy of the word, since the results list may be replaced while the row
    // exists. The QPointer guards against a state that is gone.
    QWidget *tappable = tappableCard(card, [state, word] {
        if (state)
            auto run = state->select(word);
    });
    tappable->setObjectName(QStringLiteral("dictRow"));
    tappable->setAccessibleName(word.displayWord());
    return tappable;
}

// Builds from top to bottom and leaves out each part that has no data. The word belongs to the
// state, so the button handlers take copies of what they need later.
QWidget *DictionaryPage::buildDetail(const VocabWord &word)
{
    const Palette &pal = appPalette();
    const Lang ui = dictUi();
    const QString learn = dictLearnCode();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dictDetail"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *header = new QWidget;
    header->setLayoutDirection(Qt::LeftToRight);
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(0, 0, 0, 0);
    hrow->setSpacing(8);
    if (!word.article.isEmpty())
        hrow->addWidget(dictLabel(word.article, 20, 800, dictArticleColor(word.article)));
    auto *head = dictLabel(word.wordDe, 24, 800, pal.text);
    head->setObjectName(QStringLiteral("dictDetailWord"));
    head->setWordWrap(true);
    hrow->addWidget(head);
    auto *listen = new ListenButton(word.displayWord(), true);
    listen->setObjectName(QStringLiteral("dictListen"));
    hrow->addWidget(listen);
    hrow->addWidget(new NarratorSpeedDialog(18));
    if (dictHasCjk(word.wordDe))
        hrow->addWidget(new PinyinChartButton());
    if (word.personal)
        hrow->addWidget(personalBadge());
    hrow->addStretch(1);
    QPointer<DictionaryPageState> state(m_state);
    auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [state] {
        if (state)
            state->closeDetail();
    });
    close->setObjectName(QStringLiteral("dictDetailClose"));
    hrow->addWidget(close);
    col->addWidget(header);

    if (!word.plural.isEmpty())
        col->addWidget(dictLabel(
            textFor(QStringLiteral("w_vocab_plural_prefix")) + dictIsolate(word.plural), 13, 600, pal.textSecondary));
    // Looked up by id in what earlier searches stored; a word without stored forms gives an empty
    // list and no note.
    const QList<FormMatch> forms = m_state->formMatchesFor(word.id);
    if (!forms.isEmpty())
        col->addWidget(new WordFormNote(forms, word.wordDe));
    if (!word.pos.isEmpty())
        col->addWidget(new PosBadge(word.pos), 0, Qt::AlignLeading);
    const QString expl = word.explDe.value_or(QString());
    // The explanation is in German, so it is shown to learners of German or Chinese and under a
    // German interface. Somebody learning another language under a Persian or English interface
    // sees only the translation.
    if (!expl.isEmpty() && (learn == QLatin1String("de") || learn == QLatin1String("zh") || ui == Lang::de)) {
        auto *e = dictLabel(expl, 16, 800, pal.accent);
        e->setObjectName(QStringLiteral("dictExplanation"));
        e->setWordWrap(true);
        col->addWidget(e);
    }
    if (ui != Lang::de) {
        const QString translation = word.meaningFor(ui);
        if (!translation.isEmpty()) {
            auto *t = dictLabel(translation, 14, 600, pal.textSecondary);
            t->setObjectName(QStringLiteral("dictTranslation"));
            t->setWordWrap(true);
            col->addWidget(t);
        }
    }
    if (!word.synonyms.isEmpty() || !word.antonyms.isEmpty())
        col->addWidget(new SynonymsView(word.synonyms, word.antonyms, false));
    if (!word.level.isEmpty())
        col->addWidget(new LevelBadge(word.level, learn), 0, Qt::AlignLeading);
    // A personal word is already the learner's own, so it gets no save button.
    if (!word.personal) {
        const bool saved = m_state->savedIds().contains(word.id);
        auto *pill = new DictPill(
            textFor(saved ? QStringLiteral("w_dictionary_save_added_label") : QStringLiteral("w_dictionary_save_cta")),
            saved ? QColor(0xF472B6) : pal.textMuted, saved ? QStringLiteral("check") : QStringLiteral("add"));
        // An unsaved word gets neutral colours; a saved one keeps the pill's pink tint.
        if (!saved)
            pill->setFill(kit::alpha(pal.text, 0.04), pal.border, pal.textMuted);
        // The saved pill stays tappable, but saveWord returns at once for an id it has already
        // stored.
        QWidget *button = tappableCard(new AppCard(pill, QMargins(0, 0, 0, 0), 14), [state, word] {
            if (state)
                auto run = state->saveWord(word);
        });
        button->setObjectName(saved ? QStringLiteral("dictSaved") : QStringLiteral("dictSave"));
        col->addWidget(button, 0, Qt::AlignLeading);
    }
    // The word's main example comes first, then the further ones. An entry without a German
    // sentence is dropped, even if it has a translation.
    QList<QStringList> examples;
    if (!word.exDe.isEmpty())
        examples << QStringList { word.exDe, word.exFa, word.exEn };
    for (const QStringList &e : word.examples) {
        if (!e.isEmpty() && !e.first().isEmpty())
            examples << e;
    }
    if (!examples.isEmpty()) {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(pal.border.name()));
        col->addWidget(line);
        for (qsizetype i = 0; i < examples.size(); ++i) {
            const QStringList &e = examples.at(i);
            std::optional<QString> translation;
            // The length is tested before at(), which needs a valid index, because an entry may
            // hold fewer than three texts. A missing translation leaves the optional empty, as
            // does a German interface.
            if (ui == Lang::fa && e.size() >= 2 && !e.at(1).isEmpty())
                translation = e.at(1);
            else if (ui == Lang::en && e.size() >= 3 && !e.at(2).isEmpty())
                translation = e.at(2);
            auto *row = new ExampleSentenceView(e.first(), translation, i == 0, word.wordDe);
            row->setObjectName(QStringLiteral("dictExample"));
            col->addWidget(row);
        }
    }
    if (const auto &verb = m_state->currentVerb()) {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(pal.border.name()));
        col->addWidget(line);
        auto *title = new QWidget;
        auto *trow = new QHBoxLayout(title);
        trow->setContentsMargins(0, 0, 0, 0);
        trow->setSpacing(6);
        trow->addWidget(new IconView(QStringLiteral("auto_awesome"), pal.accent, 18));
        trow->addWidget(dictLabel(textFor(QStringLiteral("w_dict_conjugation_title")), 15, 800, pal.text));
        trow->addStretch(1);
        col->addWidget(title);
        auto *view = new VerbConjugationView(*verb);
        view->setObjectName(QStringLiteral("dictConjugation"));
        col->addWidget(view);
        // The button needs its own copy: the state resets its verb on the next selection, and the
        // reference would then point to an empty optional.
        const VerbEntry entry = *verb;
        QPointer<DictionaryPage> self(this);
        auto *link = new AppButton(
            textFor(QStringLiteral("w_dict_see_full_conjugation")),
            [self, entry] {
                if (self)
                    auto run = pushPage(self, new VerbDetailPage(entry));
            },
            BtnKind::ghost);
        link->setObjectName(QStringLiteral("dictFullConjugation"));
        link->setIconName(QStringLiteral("chevron_right"));
        link->setIconAfter(true);
        col->addWidget(link, 0, Qt::AlignLeading);
    }
    auto *card = new AppCard(content, QMargins(18, 16, 18, 18), 18);
    return card;
}
