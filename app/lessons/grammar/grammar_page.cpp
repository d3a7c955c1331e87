/*
 * Shows the grammar topics as cards that open in place, with chips and a search field to narrow
 * the list. GrammarPageState holds the filters, the open cards and the learned marks, and the
 * widgets reach it through callbacks. It answers with signals: changed leads to rebuild, which
 * makes a new heading and list, while expandedChanged reaches a single card through m_cards. The
 * callbacks into the state or a card go through a QPointer, so a late call finds null and does
 * nothing.
 */
#include "lessons/grammar/grammar_page.h"

#include "core/ui_language_state.h"
#include "lessons/grammar/grammar_page_state.h"
#include "lessons/grammar/grammar_topic_page.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kGrammarChevronMs = 180;

// The header of a card: a tap anywhere but on its button opens or closes the card.
class GrammarCardHeader : public QWidget {
public:
    explicit GrammarCardHeader(std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must land inside the header, so dragging off it before letting go leaves the
        // card as it was.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The returned row has no parent yet; the caller gives it one by adding it to a layout.
QWidget *grammarChipFlow(const QList<QWidget *> &chips)
{
    auto *row = new QWidget;
    auto *flow = new FlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    return row;
}

// The label A1 with the count 12 reads "A1 · 12", the number written by localizeDigits.
QString grammarChipText(const QString &label, int count)
{
    return label + QStringLiteral(" · ") + localizeDigits(count);
}

} // namespace

// ---------------------------------------------------------------- GrammarChevron

GrammarChevron::GrammarChevron(bool expanded, QWidget *parent)
    : QWidget(parent)
    , m_turn(expanded ? 180 : 0)
    , m_animation(new QVariantAnimation(this))
{
    setFixedSize(28, 28);
    // Mouse events pass through to the header below, so a tap on the chevron toggles the card too.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(kGrammarChevronMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_turn = v.toReal();
        update();
    });
}

// Turns the arrow from its present angle, not from the far end: a card closed again when the arrow
// stands at 90 degrees turns back from 90 to 0. A hidden chevron, or one with animations off,
// jumps straight to the target.
void GrammarChevron::setExpanded(bool expanded)
{
    // A qreal like m_turn, since QVariantAnimation interpolates only between two values of the
    // same type.
    const qreal target = expanded ? 180 : 0;
    m_animation->stop();
    if (kit::animationsOff() || !isVisible()) {
        m_turn = target;
        update();
        return;
    }
    m_animation->setStartValue(m_turn);
    m_animation->setEndValue(target);
    m_animation->start();
}

void GrammarChevron::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Rotation works around the origin, so the centre of the box is moved there, turned and moved
    // back. Without this the icon would swing around the top left corner.
    p.translate(box.center());
    p.rotate(m_turn);
    p.translate(-box.center());
    kit::paintIcon(p, box.adjusted(3, 3, -3, -3), QStringLiteral("expand_more"), appPalette().textSecondary);
}

// ---------------------------------------------------------------- GrammarTopicCard

GrammarTopicCard::GrammarTopicCard(QJsonObject topic, bool expanded, std::function<void()> onToggle, bool learned,
    std::function<void()> onLearnedChanged, QWidget *parent)
    : QWidget(parent)
    , m_topic(std::move(topic))
    , m_expanded(expanded)
    , m_learned(learned)
    , m_onToggle(std::move(onToggle))
    , m_onLearnedChanged(std::move(onLearnedChanged))
{
    setObjectName(QStringLiteral("grammarTopicCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);

    QPointer<GrammarTopicCard> self(this);
    // The tap does not open the card itself. It runs m_onToggle, and the page calls setExpanded
    // once the state has changed, so the state and the card agree.
    m_header = new GrammarCardHeader([self] {
        if (self && self->m_onToggle)
            self->m_onToggle();
    });
    m_header->setObjectName(QStringLiteral("grammarCardHeader"));
    m_header->setToolTip(textFor(QStringLiteral("w_grammar_toggle_aria")));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new LevelBadge(asText(m_topic.value(QStringLiteral("level")))), 0, Qt::AlignVCenter);
    auto *title
        = new ClampedText(grammarLocalized(m_topic.value(QStringLiteral("title"))), kit::font(15, 800), pal.text);
    title->setObjectName(QStringLiteral("grammarCardTitle"));
    row->addWidget(title, 1, Qt::AlignVCenter);
    // The pill is made only in the constructor; a mark that changes later shows when the page
    // builds new cards.
    if (m_learned) {
        auto *pill = new StatPill(uiText("یادگرفتم", "Learned", "Gelernt"), pal.success);
        pill->setObjectName(QStringLiteral("grammarLearnedPill"));
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
    m_open = new IconButton(
        QStringLiteral("open_in_new"), textFor(QStringLiteral("w_grammar_permalink_aria")),
        [self] {
            if (self)
                self->openPage();
        },
        nullptr, 34);
    m_open->setObjectName(QStringLiteral("grammarCardOpen"));
    row->addWidget(m_open, 0, Qt::AlignVCenter);
    m_chevron = new GrammarChevron(m_expanded);
    m_chevron->setObjectName(QStringLiteral("grammarCardChevron"));
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_column->addWidget(m_header);

    auto *card = new AppCard(inner, QMargins(16, 14, 16, 14), 22);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // A collapsed card has no body at all, so a long list does not pay for bodies nobody has
    // opened.
    if (m_expanded) {
        m_body = new GrammarTopicBody(m_topic, m_onLearnedChanged);
        m_column->addWidget(m_body);
        m_body->show();
    }
}

// Called by the page when the state reports a change. A repeated value returns early, so an open
// card keeps the body it has and the arrow does not move.
void GrammarTopicCard::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_chevron->setExpanded(expanded);
    if (m_body) {
        // Deletion waits for the event loop, so the body is hidden first and takes no room in the
        // column meanwhile.
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
    }
    if (expanded) {
        // Made anew, so the practice button follows the packs downloaded since.
        m_body = new GrammarTopicBody(m_topic, m_onLearnedChanged);
        m_column->addWidget(m_body);
        m_body->show();
    }
}

// Opens the topic's own page and waits until it is done. The coroutine outlives this call and
// perhaps the card, so all it needs is passed by value into its frame. The lambda has no captures
// on purpose to keep: they would die with the temporary lambda at the end of the statement, while
// the coroutine is still suspended.
void GrammarTopicCard::openPage()
{
    auto run = [](QPointer<QWidget> from, QJsonObject topic, std::function<void()> after) -> QCoro::Task<void> {
        co_await pushPage(from, new GrammarTopicPage(topic));
        // A mark changed on the topic's page shows in the list at once (the card may be gone by now).
        if (after)
            after();
    }(QPointer<QWidget>(this), m_topic, m_onLearnedChanged);
}

// ---------------------------------------------------------------- GrammarPage

GrammarPage::GrammarPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("words_grammar")), new QWidget, parent)
    , m_state(new GrammarPageState(this))
    , m_box(new QVBoxLayout(body()))
{
    setObjectName(QStringLiteral("grammarPage"));
    m_box->setContentsMargins(0, 0, 0, 0);

    // One column kept for the page's life: its parts are swapped on a rebuild, so the scroll
    // position and the search field stay.
    auto *column = new QWidget;
    // Its order is heading, search field, list; rebuild relies on these places when it inserts the
    // new parts.
    m_listColumn = new QVBoxLayout(column);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(14);
    m_page = new PageList({ column }, 760, QMargins(16, 12, 16, 32));
    m_page->setObjectName(QStringLiteral("grammarList"));
    m_scroll = m_page->scrollArea();
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->addWidget(m_page, 1);

    // Opening a card has a signal of its own, so it touches one card and the rest of the list
    // stays as it is.
    connect(m_state, &GrammarPageState::changed, this, &GrammarPage::rebuild);
    connect(m_state, &GrammarPageState::expandedChanged, this, &GrammarPage::onExpandedChanged);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("words_grammar")));
        // The hint is set when the field is made: a new one in the new language, same text.
        const QString text = m_search ? m_search->edit()->text() : QString();
        // Deleted at once and not later: rebuild makes a new field only when m_search is null, and
        // deleting the field clears that pointer.
        delete m_search;
        rebuild();
        // The field is still missing when rebuild stopped early for want of topics, hence the
        // second check.
        if (m_search && !text.isEmpty())
            m_search->edit()->setText(text);
    });
    // Draws what the state holds now, such as the loading view; later calls follow its signals.
    rebuild();
}

void GrammarPage::showEvent(QShowEvent *event)
{
    // One bar on screen: the outer bar when a titled page wraps this one, the shell's in a tab.
    bool wrapped = false;
    // The walk starts at the parent because this page is a TitledPage itself and would otherwise
    // always find one. It is repeated on each show, as the page may have been given another
    // parent.
    for (QWidget *w = parentWidget(); w && !wrapped; w = w->parentWidget())
        wrapped = qobject_cast<TitledPage *>(w) != nullptr;
    setAppBarVisible(!wrapped && !kit::insideBarScope(this));
    TitledPage::showEvent(event);
}

SearchField *GrammarPage::searchField() const
{
    return m_search.data();
}

// Looks only inside the current list, so cards of a replaced list that still await deletion are
// not returned.
QList<GrammarTopicCard *> GrammarPage::cards() const
{
    QList<GrammarTopicCard *> out;
    if (m_list)
        for (GrammarTopicCard *card : m_list->findChildren<GrammarTopicCard *>())
            out << card;
    return out;
}

// Null for an unknown id and for a topic the present filters leave out, since m_cards holds just
// the cards of the last list built.
GrammarTopicCard *GrammarPage::cardFor(const QString &id) const
{
    return m_cards.value(id).data();
}

// A topic without a card needs nothing here: when it is listed again, buildList asks the state
// whether it is open.
void GrammarPage::onExpandedChanged(const QString &id, bool expanded)
{
    if (GrammarTopicCard *card = m_cards.value(id).data())
        card->setExpanded(expanded);
}

// Brings the page in line with the state. Without topics it hides the list page and puts an error
// or loading view in its place. With topics it replaces the heading and the list, keeps the search
// field, and puts the scroll position back at the end.
void GrammarPage::rebuild()
{
    const GrammarPageState &s = *m_state;
    QPointer<GrammarPageState> state(m_state);
    if (m_stateView) {
        m_stateView->hide();
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    if (!s.topics()) {
        m_page->hide();
        if (s.error())
            m_stateView = new ErrorView(s.error(), [state] {
                // The load starts with this call and goes on after run is dropped; its result
                // arrives through the state's signals.
                if (state)
                    auto run = state->load();
            });
        else
            m_stateView = new LoadingView();
        m_box->addWidget(m_stateView, 1);
        m_stateView->show();
        return;
    }

    // Read before anything is hidden, because a shorter column would pull the scroll bar's value
    // down.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (m_heading) {
        m_heading->hide();
        m_heading->deleteLater();
    }
    m_heading
        = new PageHeading(textFor(QStringLiteral("w_grammar_title")), textFor(QStringLiteral("w_grammar_subtitle")));
    // The old heading is still in the layout until it is deleted. For a moment the order is new
    // heading, old heading, search field, old list; the hidden ones take no room, and the new list
    // goes to the end.
    m_listColumn->insertWidget(0, m_heading);
    // Typing changes the state, which can lead back here. A new field each time would take the
    // cursor away in the middle of a word.
    if (!m_search) {
        m_search = new SearchField(textFor(QStringLiteral("w_grammar_search_placeholder")), [state](const QString &t) {
            if (state)
                state->setSearchText(t);
        });
        m_search->setObjectName(QStringLiteral("grammarSearch"));
        m_search->edit()->setText(s.searchText());
        m_listColumn->insertWidget(1, m_search);
    }
    if (m_list) {
        // A tap on a chip can lead here while that chip, a child of this list, is still in its own
        // handler. Deleting the list at once would destroy the chip under the running call.
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = buildList();
    m_listColumn->addWidget(m_list);
    m_heading->show();
    m_search->show();
    m_list->show();
    m_page->show();
    // The list keeps its place when a filter or a mark changes under the learner's eyes.
    m_listColumn->activate();
    // The layouts run now instead of at the next event, the inner one first, so that the content
    // has its new height before the scroll position is set.
    m_scroll->widget()->layout()->activate();
    // The bar limits the value to its range: a saved 900 in a list that now scrolls only to 600
    // ends at 600.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Builds the part that changes with the filters: level chips, mark chips, then the cards or the
// empty text. It also refills m_cards. The caller calls it only when topics are loaded, and gives
// the returned widget its parent.
QWidget *GrammarPage::buildList()
{
    const Palette &pal = appPalette();
    const GrammarPageState &s = *m_state;
    QPointer<GrammarPageState> state(m_state);
    // Taken once, so the numbers on both rows of chips come from the same moment.
    const GrammarChipCounts counts = s.chipCounts();

    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    QList<QWidget *> levelChips;
    auto *allLevels = new LevelTag(grammarChipText(textFor(QStringLiteral("w_grammar_all_levels")), counts.all),
        s.levelFilter() == QLatin1String("all"), std::nullopt, [state] {
            if (state)
                state->setLevelFilter(QStringLiteral("all"));
        });
    allLevels->setObjectName(QStringLiteral("grammarLevel_all"));
    levelChips << allLevels;
    // A chip is made for each of these levels whatever its count, so the row does not change shape
    // when the marks or filters do.
    for (const QString &level : { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
             QStringLiteral("B2"), QStringLiteral("C1") }) {
        auto *chip = new LevelTag(grammarChipText(level, counts.perLevel.value(level)), s.levelFilter() == level,
            levelColorWarm(level), [state, level] {
                if (state)
                    state->setLevelFilter(level);
            });
        chip->setObjectName(QStringLiteral("grammarLevel_") + level);
        levelChips << chip;
    }
    auto *levels = grammarChipFlow(levelChips);
    levels->setObjectName(QStringLiteral("grammarLevelChips"));
    col->addWidget(levels);

    const struct {
        // The word the state knows the filter by. It is compared with learnedFilter, passed to
        // setLearnedFilter and used in the object name, so it stays the same in all languages,
        // unlike the label.
        const char *value;
        QString label;
        int count;
        std::optional<QColor> color;
    } marks[] = {
        { "all", uiText("همه", "All", "Alle"), counts.all, std::nullopt },
        { "learned", uiText("یادگرفتم", "Learned", "Gelernt"), counts.learned, pal.success },
        { "not", uiText("یادنگرفتم", "Not learned", "Nicht gelernt"), counts.notLearned, pal.danger2 },
    };
    QList<QWidget *> markChips;
    for (const auto &m : marks) {
        // Each callback keeps its own copy of the word, as it runs long after the marks array is
        // gone.
        const QString value = QLatin1String(m.value);
        auto *chip
            = new LevelTag(grammarChipText(m.label, m.count), s.learnedFilter() == value, m.color, [state, value] {
                  if (state)
                      state->setLearnedFilter(value);
              });
        chip->setObjectName(QStringLiteral("grammarMark_") + value);
        markChips << chip;
    }
    auto *marksRow = grammarChipFlow(markChips);
    marksRow->setObjectName(QStringLiteral("grammarMarkChips"));
    col->addWidget(marksRow);

    // Old cards may live on until the event loop deletes them. Clearing the map first sends a
    // later expandedChanged to the new cards alone.
    m_cards.clear();
    const QList<QJsonObject> shown = s.shownTopics();
    // The chips above stay in place, so the learner can still choose another filter from an empty
    // list.
    if (shown.isEmpty()) {
        QLabel *empty = kit::label(textFor(QStringLiteral("w_grammar_empty")), 14, 600, pal.textMuted);
        empty->setObjectName(QStringLiteral("grammarEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setContentsMargins(0, 24, 0, 24);
        col->addWidget(empty);
    }
    for (const QJsonObject &topic : shown) {
        const QString id = grammarTopicId(topic);
        // The open and learned flags come from the state and not from the old card, so an open
        // card is open again after a rebuild.
        auto *card = new GrammarTopicCard(
            topic, s.isExpanded(id),
            [state, id] {
                if (state)
                    state->toggleExpanded(id);
            },
            s.isLearned(id),
            [state] {
                // Runs when a mark changes in the card's body and when the topic's own page,
                // opened from the card, is done.
                if (state)
                    state->reloadLearned();
            });
        m_cards.insert(id, card);
        col->addWidget(card);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading its cards.
    col->addStretch(1);
    return box;
}
