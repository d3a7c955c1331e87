/*
 * Runs the verb catalogue: a state object loads the verb table and the learner's index, holds the
 * filters and answers counts and matches, and the page draws what it says. A changed filter emits
 * changed(), which queues one rebuild for the next event loop turn. While the loaded list is on
 * screen that turn renews just the chips and the visibility of the cards, so the search field
 * survives; otherwise the whole content is built anew. Learned marks are fixed when a card is
 * built, so a reloaded index needs rebuildCards() and then rebuildList(), in that order.
 */
#include "vocab/verbs/verb_hub_page.h"

#include "core/ui_language_state.h"
#include "state/client_error.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "vocab/verbs/verb_detail_page.h"
#include "vocab/verbs/verb_views.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kVerbHubColumn = 760;
// Serves both as the object name of a chip row and as the name of the property holding its row
// number; chipLabels() and tapChip() find the rows through it.
const char kVerbHubChipRow[] = "verbHubChipRow";
const char kVerbHubCardTitle[] = "verbHubCardTitle";

// The levels that get a chip of their own. A verb with another level, or none, is still counted
// and listed under "all".
const QStringList &verbHubLevels()
{
    static const QStringList levels { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("C1") };
    return levels;
}

// A missing key or a value that is not a string gives an empty string, so callers need no check of
// their own.
QString verbHubText(const QJsonObject &verb, const char *key)
{
    const QJsonValue v = verb.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Joins name and count with a middle dot: "Alle" and 12 give "Alle · 12", with the digits written
// for the UI language.
QString verbHubChipLabel(const QString &text, int count)
{
    return text + QStringLiteral(" · ") + localizeDigits(count);
}

} // namespace

// ---- state

VerbHubPageState::VerbHubPageState(QObject *parent)
    : QObject(parent)
{ }

// The index comes first, without suspending, so that the learned state is known by the time the
// verbs arrive and the cards are built.
QCoro::Task<void> VerbHubPageState::start()
{
    reloadIndex();
    co_await loadVerbs();
}

// Used for the first load and for the retry of the error view. Clearing the error and emitting
// changed() before the wait turns the error view back into the loading view. A failure leaves
// m_verbs as it was, so a table loaded earlier stays on screen.
QCoro::Task<void> VerbHubPageState::loadVerbs()
{
    // The page may close during the wait and take this object with it, so no member may be touched
    // after the co_await until self has been checked.
    QPointer<VerbHubPageState> self(this);
    m_error = nullptr;
    m_loading = true;
    Q_EMIT changed();
    std::exception_ptr failure;
    std::optional<QList<VerbEntry>> verbs;
    try {
        // The leading :: picks the free function; without it the member would call itself.
        verbs = co_await ::loadVerbs();
    } catch (...) {
        // Kept rather than handled here, so that the check of self comes before any member is
        // written, on success and on failure alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_loading = false;
    if (failure) {
        m_error = failure;
        // Once per page: a retry that fails again says nothing new.
        if (!m_reported) {
            m_reported = true;
            reportClientError(QStringLiteral("verb hub: ") + errorTextOf(failure));
        }
    } else {
        m_verbs = std::move(verbs);
    }
    Q_EMIT changed();
}

// Emits nothing: the caller has to renew the cards itself, as their learned pills come from this
// index.
void VerbHubPageState::reloadIndex()
{
    try {
        m_index = ContentRepository::instance().verbIndex();
    } catch (...) {
        // Without a readable vocabulary every verb shows as not learned.
        m_index.clear();
    }
}

// Like the other setters, it stays silent when the value is unchanged, which spares the page a
// rebuild when the active chip is tapped again.
void VerbHubPageState::setLevelFilter(const QString &level)
{
    if (level == m_level)
        return;
    m_level = level;
    Q_EMIT changed();
}

void VerbHubPageState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT changed();
}

void VerbHubPageState::setIrregularOnly(bool on)
{
    if (on == m_irregularOnly)
        return;
    m_irregularOnly = on;
    Q_EMIT changed();
}

void VerbHubPageState::setLearnedFilter(const QString &filter)
{
    if (filter == m_learned)
        return;
    m_learned = filter;
    Q_EMIT changed();
}

// The index is keyed by the plain infinitive. A verb that is not in it, or whose word has no
// strength yet, counts as not learned.
bool VerbHubPageState::isLearned(const VerbEntry &verb) const
{
    const auto it = m_index.constFind(verbHubText(verb, "inf"));
    return it != m_index.constEnd() && it->strength.value_or(0) > 0;
}

// The filters are joined by "and": a verb has to pass the irregular, level and learned filters and
// then the search. The cheap checks come first, and an empty search lets everything through.
bool VerbHubPageState::matches(const VerbEntry &verb) const
{
    if (m_irregularOnly && !verbIsStrong(verb))
        return false;
    if (m_level != QLatin1String("all") && verbLevel(verb) != m_level)
        return false;
    // Compares two booleans. With the filter "not" the right side is false, so a verb that is not
    // learned gives false != false and passes, while a learned one gives true != false and is
    // dropped. Any value besides "all" and "learned" therefore acts as "not".
    if (m_learned != QLatin1String("all") && isLearned(verb) != (m_learned == QLatin1String("learned")))
        return false;
    // Trimmed and lowered once: " Go " searches for "go". The English meaning is lowered as well,
    // while infinitive and Persian meaning are compared as stored.
    const QString q = m_query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    return verbHubText(verb, "inf").contains(q) || verbHubText(verb, "en").toLower().contains(q)
        || verbHubText(verb, "fa").contains(q);
}

// Empty both before the table has loaded and when no verb fits; verbs() tells the two apart.
QList<VerbEntry> VerbHubPageState::matching() const
{
    QList<VerbEntry> out;
    if (m_verbs)
        for (const VerbEntry &v : *m_verbs)
            if (matches(v))
                out << v;
    return out;
}

// The counts run over the whole table and ignore the active filters, so the numbers on the chips
// do not move while the learner filters or searches. Before the table is loaded they are 0.
int VerbHubPageState::countAll() const
{
    return m_verbs ? int(m_verbs->size()) : 0;
}

int VerbHubPageState::countIrregular() const
{
    return m_verbs ? int(std::count_if(m_verbs->cbegin(), m_verbs->cend(), verbIsStrong)) : 0;
}

int VerbHubPageState::countLevel(const QString &level) const
{
    return m_verbs ? int(std::count_if(
               m_verbs->cbegin(), m_verbs->cend(), [&level](const VerbEntry &v) { return verbLevel(v) == level; }))
                   : 0;
}

int VerbHubPageState::countLearned() const
{
    return m_verbs
        ? int(std::count_if(m_verbs->cbegin(), m_verbs->cend(), [this](const VerbEntry &v) { return isLearned(v); }))
        : 0;
}

// ---- page

VerbHubPage::VerbHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("words_verbs")), new QWidget, parent)
    , m_state(new VerbHubPageState(this))
{
    // The order matters: the connections are made before the state starts, so no changed() is
    // missed, and the first rebuild() puts up the loading view before anything is awaited.
    setObjectName(QStringLiteral("verbHubPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &VerbHubPageState::changed, this, [this] {
        // With the search field on screen and the verbs loaded, the list alone is renewed. A full
        // rebuild would replace the field under the learner's typing and lose focus and cursor.
        // The first arrival of the verbs finds no search field yet and so leads to the full
        // rebuild.
        m_listOnly = m_content && m_state->verbs() && m_search;
        scheduleRebuild();
    });
    // A sync may have changed the learner's progress: new learned states, the search left alone.
    appStateOf(this, [this] {
        m_state->reloadIndex();
        // Cards keep the learned pill they were built with, so a new index calls for new cards and
        // not just for new visibility.
        m_cardsStale = true;
        m_listOnly = m_content && m_state->verbs() && m_search;
        scheduleRebuild();
    });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        // Headings, placeholder, meanings and badges are all texts of the old language, so nothing
        // of the content can be kept.
        m_listOnly = false;
        scheduleRebuild();
    });
    rebuild();
    // The coroutine runs on by itself after this local task object is gone; its result reaches the
    // page through changed().
    auto started = m_state->start();
}

void VerbHubPage::scheduleRebuild()
{
    // Taps lead here from inside the tapped chip: the old content goes on the next turn.
    if (m_rebuildQueued)
        return;
    // Several changes within one turn end in a single rebuild, as later calls return early while
    // the flag is set.
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // A direct rebuild() in the meantime has cleared the flag, and the pending timer then has
        // nothing left to do.
        if (!m_rebuildQueued)
            return;
        m_rebuildQueued = false;
        if (m_listOnly) {
            if (m_cardsStale)
                rebuildCards();
            rebuildList();
        } else {
            rebuild();
        }
    });
}

// Builds the error view, the loading view or the full column, then swaps it for the old content.
// An error is shown only if there are no verbs to show instead.
void VerbHubPage::rebuild()
{
    m_rebuildQueued = false;
    appBar()->setTitle(textFor(QStringLiteral("words_verbs")));
    // Read before the pointers are cleared, because the new scroll area starts at the top.
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    // These all point into the content about to be deleted. Null tells rebuildList(),
    // rebuildCards() and the chip methods that there is no list, which holds as long as the error
    // or loading view is up. The old cards go with their parent, so clearing m_cards is enough.
    m_scroll = nullptr;
    m_search = nullptr;
    m_list = nullptr;
    m_chipsBox = m_cardsBox = nullptr;
    m_chips = m_empty = nullptr;
    m_cards.clear();
    QWidget *next = nullptr;
    if (m_state->error() && !m_state->verbs()) {
        // The retry is guarded because the view's callback holds the page without owning it.
        QPointer<VerbHubPage> self(this);
        next = new ErrorView(m_state->error(), [self] {
            if (self)
                auto again = self->m_state->loadVerbs();
        });
    } else if (!m_state->verbs()) {
        next = new LoadingView;
    } else {
        auto *column = new QWidget;
        auto *col = new QVBoxLayout(column);
        col->setContentsMargins(16, 16, 16, 24);
        col->setSpacing(14);
        col->addWidget(
            new PageHeading(textFor(QStringLiteral("w_verbhub_title")), textFor(QStringLiteral("w_verbhub_subtitle"))));
        m_search = new SearchField(textFor(QStringLiteral("w_verbhub_search_placeholder")),
            [this](const QString &text) { m_state->setQuery(text); });
        // Puts the running search back into the new field, for example after a change of language.
        // Should this reach setQuery(), the equal text is ignored there.
        m_search->edit()->setText(m_state->query());
        col->addWidget(m_search);
        // Chips, empty note and cards each have a fixed place in this column, so that one can be
        // replaced without moving the others.
        m_list = new QWidget;
        auto *listCol = new QVBoxLayout(m_list);
        listCol->setContentsMargins(0, 0, 0, 0);
        listCol->setSpacing(8);
        auto *chipsHost = new QWidget;
        m_chipsBox = new QVBoxLayout(chipsHost);
        m_chipsBox->setContentsMargins(0, 0, 0, 4);
        listCol->addWidget(chipsHost);
        QLabel *empty = kit::label(textFor(QStringLiteral("w_verbhub_empty")), 13, 500, appPalette().textMuted);
        empty->setObjectName(QStringLiteral("verbHubEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 0);
        m_empty = empty;
        listCol->addWidget(m_empty);
        auto *cardsHost = new QWidget;
        m_cardsBox = new QVBoxLayout(cardsHost);
        m_cardsBox->setContentsMargins(0, 0, 0, 0);
        m_cardsBox->setSpacing(8);
        listCol->addWidget(cardsHost);
        col->addWidget(m_list);
        col->addStretch();
        m_scroll = new QScrollArea;
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidget(new VerbColumnBox(column, kVerbHubColumn));
        next = m_scroll;
        // Cards first: rebuildList() sets the visibility of the cards that exist by then.
        rebuildCards();
        rebuildList();
    }
    if (m_content) {
        m_box->removeWidget(m_content);
        // Deleted later rather than at once, since a handler of the old content may still be on
        // the call stack.
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(m_content);
    // A new scroll bar has no range before its first layout, and setting the value now would clamp
    // it to 0. The position is set when a range arrives: 900 from before with a new maximum of 600
    // gives 600. Deleting the helper object ends the connection, so later scrolling is left alone.
    if (m_scroll && scrolled > 0) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        auto *once = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}

// Applies the current filters. The chips are made anew because their selection and counts may have
// changed, while the cards are only shown or hidden, which keeps typing in the search cheap.
void VerbHubPage::rebuildList()
{
    if (!m_chipsBox)
        return;
    QWidget *chips = buildChips();
    if (m_chips) {
        m_chipsBox->removeWidget(m_chips);
        m_chips->deleteLater();
    }
    m_chips = chips;
    m_chipsBox->addWidget(m_chips);
    bool any = false;
    for (const auto &[verb, card] : std::as_const(m_cards)) {
        const bool shown = m_state->matches(verb);
        card->setVisible(shown);
        any = any || shown;
    }
    // The note for an empty result shows exactly when no card passed the filters.
    m_empty->setVisible(!any);
}

// Makes one card for each verb, whether it matches or not. The caller has to run rebuildList()
// afterwards, which hides those that do not pass the filters.
void VerbHubPage::rebuildCards()
{
    // Cleared even when there is no list: the next full rebuild builds its cards from the current
    // index anyway.
    m_cardsStale = false;
    if (!m_cardsBox)
        return;
    for (const auto &[verb, card] : std::as_const(m_cards)) {
        m_cardsBox->removeWidget(card);
        card->deleteLater();
    }
    m_cards.clear();
    if (m_state->verbs())
        for (const VerbEntry &v : *m_state->verbs()) {
            QWidget *card = buildCard(v);
            m_cards.append({ v, card });
            m_cardsBox->addWidget(card);
        }
}

// Three rows, numbered 0 for kind, 1 for level and 2 for learned state; chipLabels() and tapChip()
// rely on these numbers. Each chip calls a setter of the state, and the page follows through
// changed().
QWidget *VerbHubPage::buildChips()
{
    const Palette &pal = appPalette();
    VerbHubPageState *s = m_state;
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto addRow = [col](int rowIndex) {
        auto *row = new QWidget;
        row->setObjectName(QString::fromLatin1(kVerbHubChipRow));
        row->setProperty(kVerbHubChipRow, rowIndex);
        col->addWidget(row);
        return new FlowLayout(row, 8, 8);
    };

    FlowLayout *kind = addRow(0);
    kind->addWidget(new LevelTag(verbHubChipLabel(textFor(QStringLiteral("w_verbhub_filter_all")), s->countAll()),
        !s->irregularOnly(), std::nullopt, [s] { s->setIrregularOnly(false); }));
    kind->addWidget(
        new LevelTag(verbHubChipLabel(textFor(QStringLiteral("w_verbhub_filter_irregular")), s->countIrregular()),
            s->irregularOnly(), pal.danger2, [s] { s->setIrregularOnly(true); }));

    FlowLayout *levels = addRow(1);
    // Characters inside an isolate do not set the direction of a line, and neither do Persian
    // digits, so this leading right-to-left mark does it for a level chip in Persian.
    const QString levelMark = UiLanguageState::instance().lang() == Lang::fa ? QString(QChar(0x200F)) : QString();
    levels->addWidget(new LevelTag(verbHubChipLabel(textFor(QStringLiteral("w_grammar_all_levels")), s->countAll()),
        s->levelFilter() == QLatin1String("all"), std::nullopt, [s] { s->setLevelFilter(QStringLiteral("all")); }));
    for (const QString &level : verbHubLevels())
        // The level code in an isolate, so a Persian count does not join its left-to-right run and
        // the chip reads like the others: the name first, then the count.
        levels->addWidget(
            new LevelTag(verbHubChipLabel(levelMark + QChar(0x2066) + level + QChar(0x2069), s->countLevel(level)),
                s->levelFilter() == level, levelColorWarm(level), [s, level] { s->setLevelFilter(level); }));

    FlowLayout *learned = addRow(2);
    const int all = s->countAll();
    // Not learned is the rest: of 200 verbs with 45 learned, the last chip shows 155, and the two
    // always add up to the first.
    const int done = s->countLearned();
    learned->addWidget(new LevelTag(verbHubChipLabel(uiText("همه", "All", "Alle"), all),
        s->learnedFilter() == QLatin1String("all"), std::nullopt, [s] { s->setLearnedFilter(QStringLiteral("all")); }));
    learned->addWidget(new LevelTag(verbHubChipLabel(uiText("یاد‌گرفتم", "Learned", "Gelernt"), done),
        s->learnedFilter() == QLatin1String("learned"), pal.success,
        [s] { s->setLearnedFilter(QStringLiteral("learned")); }));
    learned->addWidget(new LevelTag(
        verbHubChipLabel(uiText("یاد‌نگرفتم", "Not learned", "Nicht gelernt"), all - done),
        s->learnedFilter() == QLatin1String("not"), pal.danger2, [s] { s->setLearnedFilter(QStringLiteral("not")); }));
    return box;
}

// Title, meaning, then the pills that apply and an arrow. The verb is copied into the tap handler,
// so the card does not depend on the table it was built from.
QWidget *VerbHubPage::buildCard(const VerbEntry &verb)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const QString title = verbDisplayInfinitive(verb);
    QLabel *name = kit::label(title, 15, 800, pal.text);
    name->setObjectName(QString::fromLatin1(kVerbHubCardTitle));
    name->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(name);
    const bool persian = UiLanguageState::instance().lang() == Lang::fa;
    auto *meaning = new ClampedText(verbHubText(verb, persian ? "fa" : "en"), kit::font(12.5, 500), pal.textMuted, 1);
    meaning->setObjectName(QStringLiteral("verbHubCardMeaning"));
    row->addWidget(meaning, 1, Qt::AlignVCenter);
    if (m_state->isLearned(verb))
        row->addWidget(learnedPill(nullptr, true));
    if (verbIsStrong(verb))
        row->addWidget(new VerbTintPill(textFor(QStringLiteral("w_verbhub_irregular_badge")), pal.danger2));
    if (const QString level = verbLevel(verb); !level.isEmpty())
        row->addWidget(new LevelBadge(level));
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 18, true));
    QPointer<VerbHubPage> self(this);
    // A quiet outline, as the other list cards of the app have.
    const QColor edge = pal.isDark ? QColor(0xFF3A3A43) : kit::alpha(pal.border, 0.6);
    auto *card = new TapCard(
        pal.surface, edge, edge, 14, 1, QMargins(14, 10, 12, 10),
        [self, verb] {
            if (self)
                auto opened = self->openVerb(verb);
        },
        inner);
    card->setObjectName(QStringLiteral("verbHubCard"));
    // The title as plain data, by which cardTitles() and cardFor() identify a card without looking
    // into its labels.
    card->setProperty("verbTitle", title);
    card->setCursor(Qt::PointingHandCursor);
    return card;
}

// The verb is taken by value because a coroutine's reference parameter could dangle after the
// wait: the card that started it may be replaced meanwhile.
QCoro::Task<void> VerbHubPage::openVerb(VerbEntry verb)
{
    QPointer<VerbHubPage> self(this);
    co_await pushPage(this, new VerbDetailPage(verb));
    if (!self)
        co_return;
    // A grade on the verb's card shows here at once.
    m_state->reloadIndex();
    rebuildCards();
    rebuildList();
}

// Gives three lists in any case, all empty while there are no chips.
QList<QStringList> VerbHubPage::chipLabels() const
{
    QList<QStringList> rows { {}, {}, {} };
    if (!m_chips)
        return rows;
    for (QWidget *row : m_chips->findChildren<QWidget *>(QString::fromLatin1(kVerbHubChipRow))) {
        const int r = row->property(kVerbHubChipRow).toInt();
        for (LevelTag *tag : row->findChildren<LevelTag *>())
            rows[r] << tag->accessibleName();
    }
    return rows;
}

// Returns false for a missing row, an index out of range, or when no chips are up. After true the
// state has already taken the tap, but the list follows on the next event loop turn.
bool VerbHubPage::tapChip(int row, int index)
{
    if (!m_chips)
        return false;
    for (QWidget *r : m_chips->findChildren<QWidget *>(QString::fromLatin1(kVerbHubChipRow))) {
        if (r->property(kVerbHubChipRow).toInt() != row)
            continue;
        const QList<LevelTag *> tags = r->findChildren<LevelTag *>();
        if (index < 0 || index >= tags.size())
            return false;
        // The chip acts on the release of a press inside it.
        LevelTag *tag = tags.at(index);
        const QPointF at = QRectF(tag->rect()).center();
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, tag->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tag, &release);
        return true;
    }
    return false;
}

// isHidden() asks only whether the filter hid the card. isVisible() would also be false while the
// page itself is not on screen.
QStringList VerbHubPage::cardTitles() const
{
    QStringList out;
    for (const auto &[verb, card] : m_cards)
        if (!card->isHidden())
            out << card->property("verbTitle").toString();
    return out;
}

// Finds only cards that pass the current filters; the title has to match exactly.
QWidget *VerbHubPage::cardFor(const QString &displayInfinitive) const
{
    for (const auto &[verb, card] : m_cards)
        if (!card->isHidden() && card->property("verbTitle").toString() == displayInfinitive)
            return card;
    return nullptr;
}
