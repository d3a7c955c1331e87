/*
 * Builds two cards for the word of the day, a full one and a compact one, each with its own state
 * object and its own request. Loading begins when a card is first shown; the state then emits
 * changed() and the card rebuilds its content from the puzzle held there, as it does on a change
 * of the UI language. Whether the puzzle has a reveal object decides between blank tiles and the
 * word itself. The full card also keeps the last puzzle in the local cache and stays empty until
 * it has one, while the compact card shows tiles from the start and works without the cache.
 */
#include "vocab/word_of_day_home_cards.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "db/local_db.h"
#include "games/games_pages.h"
#include "ui/values/server_time.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "vocab/word_of_day_history_page.h"
#include "vocab/word_of_day_page.h"
#include "vocab/word_of_day_rules.h"
#include "vocab/word_of_day_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// Puzzle and timestamp are read under this one key, so the age shown belongs to the cached puzzle.
const QString kHomeWodCacheKey = QStringLiteral("home_wod");

// Missing and null fields become an empty string, which the cards take as a reason to leave the
// matching label out.
QString homeWodField(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? QString() : asText(v);
}

// No puzzle yet and a puzzle whose reveal is no object give the same answer, none; callers that
// need to tell them apart must look at the puzzle too.
std::optional<QJsonObject> homeWodReveal(const std::optional<QJsonObject> &puzzle)
{
    if (!puzzle)
        return std::nullopt;
    const QJsonValue v = puzzle->value(QLatin1String("reveal"));
    return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}

// One blank tile per letter when the server tells the word's length; the card's own row
// (fallback) otherwise, which stands for a word without saying how long it is.
int homeWodBlankTileCount(const std::optional<QJsonObject> &puzzle, int fallback)
{
    constexpr qint64 kMostTiles = 30;
    const QJsonValue length = puzzle ? puzzle->value(QLatin1String("word_length")) : QJsonValue();
    // A length that is no JSON number counts as 0 and so leads to the fallback. With a fallback of
    // 6, a length of 5 gives 5 tiles, 45 gives 30, and 0, -1 or "5" give 6.
    const qint64 n = length.isDouble() ? asInt(length) : 0;
    return n >= 1 ? int(std::min(n, kMostTiles)) : fallback;
}

QLabel *homeWodLabel(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    // Plain text is set explicitly because QLabel otherwise guesses the format, and a server text
    // that looks like HTML would be rendered as such.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// The word with its article in front in a colour of its own, left to right, at the start side.
QWidget *homeWodWordLabel(const QJsonObject &reveal, const QColor &articleColour, const QColor &wordColour, int weight)
{
    const QString article = homeWodField(reveal, "article").trimmed();
    const QString word = homeWodField(reveal, "word_de");
    auto *words = new QWidget;
    // The direction is fixed on this inner widget alone. The outer holder keeps the direction of
    // the UI, so in a right-to-left layout the pair sits at the right edge while the article still
    // stands left of the word.
    words->setLayoutDirection(Qt::LeftToRight);
    auto *ltr = new QHBoxLayout(words);
    ltr->setContentsMargins(0, 0, 0, 0);
    ltr->setSpacing(6);
    if (!article.isEmpty())
        ltr->addWidget(homeWodLabel(article, 20, 700, articleColour), 0, Qt::AlignBaseline);
    QLabel *w = homeWodLabel(word, 20, weight, wordColour);
    // Undoes the wrapping homeWodLabel turned on, so the word stays on one line beside its
    // article.
    w->setWordWrap(false);
    ltr->addWidget(w, 0, Qt::AlignBaseline);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("wodWord"));
    // The two labels are read out as one phrase, such as "der Hund", or as the word alone when
    // there is no article.
    holder->setAccessibleName(article.isEmpty() ? word : article + u' ' + word);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(words);
    row->addStretch();
    return holder;
}

// A row that keeps its child at the start side of the reading direction.
QWidget *homeWodAtStart(QWidget *child)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    row->addStretch();
    return holder;
}

// A small icon and text link that calls its callback on a tap; an empty callback makes it inert.
class HomeWodHistoryLink : public QWidget {
public:
    explicit HomeWodHistoryLink(std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("wodHistoryLink"));
        setCursor(Qt::PointingHandCursor);
        const Palette &pal = appPalette();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(6, 4, 6, 4);
        row->setSpacing(4);
        row->addWidget(new IconView(QStringLiteral("history"), pal.accent, 16));
        row->addWidget(kit::label(textFor(QStringLiteral("wod_history_link")), 12.5, 700, pal.accent));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release and only inside the widget, so dragging off the link before letting go
        // cancels the tap.
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Takes the reveal object itself, not the puzzle around it. German uses the English translation
// when its own explanation is empty; English and Persian return their field as it is, possibly
// empty, and the cards then show no explanation.
QString wotdExplanationFor(const QJsonObject &reveal)
{
    switch (UiLanguageState::instance().lang()) {
    case Lang::de: {
        const QString de = homeWodField(reveal, "explanation_de");
        return de.isEmpty() ? homeWodField(reveal, "translation_en") : de;
    }
    case Lang::en:
        return homeWodField(reveal, "translation_en");
    case Lang::fa:
        break;
    }
    return homeWodField(reveal, "translation_fa");
}

// ---- full card

WordOfDayHomeCardState::WordOfDayHomeCardState(QObject *parent)
    : QObject(parent)
{ }

// Shows the cached puzzle first and replaces it when the server answers, so changed() may be
// emitted twice, once or not at all. With neither a cache entry nor a usable answer the card stays
// empty.
QCoro::Task<void> WordOfDayHomeCardState::load()
{
    QPointer<WordOfDayHomeCardState> self(this);
    // This part runs before the first wait, so a cached puzzle is on screen by the time the call
    // returns to showEvent. A cached value that is no object is passed over.
    if (const auto cached = dbCacheGet(kHomeWodCacheKey); cached && cached->isObject()) {
        m_puzzle = cached->toObject();
        m_cacheAge = cacheTimestampText(kHomeWodCacheKey);
        Q_EMIT changed();
    }
    QJsonValue data;
    try {
        data = co_await ApiClient::instance().get(QStringLiteral("word_of_day"));
    } catch (...) {
        // A failed request is not reported: the cached puzzle stays, with its age still shown to
        // mark it as old.
        co_return;
    }
    // The card may have been closed during the request, and its state is deleted with it; members
    // must not be used before this test.
    if (!self)
        co_return;
    const QJsonValue puzzle = data.toObject().value(QLatin1String("puzzle"));
    // An answer without a puzzle object overwrites neither the cache nor what is on screen.
    if (!puzzle.isObject())
        co_return;
    dbCachePut(kHomeWodCacheKey, puzzle);
    m_puzzle = puzzle.toObject();
    // The puzzle is now fresh from the server, and without an age the rebuild leaves out the
    // timestamp line. It has to be cleared before the signal, since rebuild reads it.
    m_cacheAge.reset();
    Q_EMIT changed();
}

// Unlike the compact card, this one does not build anything here: there is no puzzle yet, and
// rebuild would return without content.
WordOfDayHomeCard::WordOfDayHomeCard(QWidget *parent)
    : QWidget(parent)
    , m_state(new WordOfDayHomeCardState(this))
{
    setObjectName(QStringLiteral("wordOfDayHomeCard"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordOfDayHomeCardState::changed, this, &WordOfDayHomeCard::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &WordOfDayHomeCard::rebuild);
}

void WordOfDayHomeCard::showEvent(QShowEvent *)
{
    // Show events come again each time the card reappears, for instance after a tab change; the
    // flag keeps it to one load in the card's lifetime.
    if (m_started)
        return;
    m_started = true;
    auto loading = m_state->load();
}

// Throws the old content away and builds it anew from the state. Safe to call at any time before a
// load, as it then just leaves the card empty.
void WordOfDayHomeCard::rebuild()
{
    if (m_content) {
        m_box->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        // Needed because of the early return below: a pointer left here would refer to a widget
        // already due for deletion, and the next rebuild would use it again.
        m_content = nullptr;
    }
    const auto &puzzle = m_state->puzzle();
    if (!puzzle)
        return;
    const Palette &pal = appPalette();
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    QPointer<WordOfDayHomeCard> self(this);

    // An age is present just while the puzzle comes from the cache, so this line tells the learner
    // how old the content is.
    if (const auto &age = m_state->cacheAge()) {
        col->addWidget(new HomeOptionalCard(localDateTimeText(*age)));
    }

    auto *history = new HomeWodHistoryLink([self] {
        if (self)
            auto shown = pushPage(self, new WordOfDayHistoryPage);
    });
    col->addWidget(new SectionHeader(
        textFor(QStringLiteral("wod_page_title")), textFor(QStringLiteral("home_word_of_day_subtitle")), history));

    // From here on the reveal steers the card: without it come tiles, the call to solve and the
    // solved count; with it come the word, its meaning, an example and the snake game link.
    const auto reveal = homeWodReveal(puzzle);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconView(QStringLiteral("menu_book"), pal.accent, 48), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    if (!reveal) {
        text->addWidget(
            homeWodAtStart(new WotdBlankTiles(homeWodBlankTileCount(puzzle, 6), 30, 6, kit::alpha(pal.text, 0.04), kit::alpha(pal.accent, 0.25), 12)));
        // The pill is given no callback of its own; the tap that opens the puzzle is handled by
        // the box built around the whole content.
        auto *cta = new StatPill(textFor(QStringLiteral("wod_solve_cta")), pal.accent);
        cta->setObjectName(QStringLiteral("wodSolveCta"));
        text->addWidget(cta, 0, Qt::AlignLeading);
        // A count of 0 is left out rather than shown.
        if (const qint64 solved = asInt(puzzle->value(QLatin1String("solved_count"))); solved > 0) {
            QLabel *count
                = homeWodLabel(localizeDigits(solved) + u' ' + textFor(QStringLiteral("wod_solved_count_suffix")), 12,
                    500, pal.textMuted);
            count->setObjectName(QStringLiteral("wodSolvedCount"));
            text->addWidget(count);
        }
    } else {
        text->addWidget(homeWodWordLabel(*reveal, pal.accent, pal.text, 900));
        if (const QString expl = wotdExplanationFor(*reveal); !expl.isEmpty()) {
            QLabel *l = homeWodLabel(expl, 14, 500, pal.textSecondary);
            l->setObjectName(QStringLiteral("wodExplanation"));
            text->addWidget(l);
        }
        if (const QString example = homeWodField(*reveal, "example_de"); !example.isEmpty()) {
            const Lang ui = UiLanguageState::instance().lang();
            // With a German UI the example stands alone, since a translation would have to be in
            // another language; English and Persian each read their own field.
            const QString tr
                = ui == Lang::de ? QString() : homeWodField(*reveal, ui == Lang::en ? "example_en" : "example_fa");
            // The characters U+2068 and U+2069 isolate the German sentence, so that its direction
            // and punctuation are not mixed up with a right-to-left Persian translation on the
            // same line. The result reads "example — translation", or just the example when there
            // is no translation.
            QString line = QChar(0x2068) + example + QChar(0x2069);
            if (!tr.isEmpty())
                line += QStringLiteral(" — ") + tr;
            QLabel *l = homeWodLabel(line, 12, 500, pal.textMuted);
            QFont f = l->font();
            f.setItalic(true);
            l->setFont(f);
            l->setObjectName(QStringLiteral("wodExample"));
            text->addWidget(l);
        }
    }
    row->addLayout(text, 1);
    auto *wordCard = new WotdBox(inner, kit::alpha(pal.accent, 0.13), kit::alpha(pal.accent, 0.30), 26, [self] {
        if (self)
            auto shown = pushPage(self, new WordOfDayPage);
    });
    wordCard->setObjectName(QStringLiteral("wodWordCard"));
    col->addWidget(wordCard);

    if (reveal) {
        // The id is copied into the callback because the state may replace its puzzle later. The
        // link is added after the reveal only, so the game is not offered for a word still to be
        // guessed.
        const int id = int(asInt(puzzle->value(QLatin1String("id"))));
        col->addWidget(new WotdSnakeLink([self, id] {
            if (self)
                auto shown = pushPage(self, new SnakeGamePage(id, false));
        }));
    }

    auto *footer = new QHBoxLayout;
    footer->setSpacing(6);
    footer->addWidget(new IconView(QStringLiteral("emoji_events"), pal.textMuted, 14));
    // The time is put into the translated sentence by its placeholder and worked out at each
    // rebuild, with no timer to refresh it in between.
    QLabel *next = homeWodLabel(textFor(QStringLiteral("wod_next_word_hint"),
                                    { { QStringLiteral("time"), localizeDigits(nextWordTimeText()) } }),
        12, 500, pal.textMuted);
    next->setObjectName(QStringLiteral("wodNextWord"));
    footer->addWidget(next, 1);
    col->addLayout(footer);
    m_box->addWidget(m_content);
    m_content->show();
}

// ---- compact card

WordOfDayMiniCardState::WordOfDayMiniCardState(QObject *parent)
    : QObject(parent)
{ }

// Leaves m_puzzle untouched when the request fails or the answer holds no puzzle object, so the
// card simply keeps its blank tiles.
QCoro::Task<void> WordOfDayMiniCardState::load()
{
    QPointer<WordOfDayMiniCardState> self(this);
    QJsonValue data;
    try {
        data = co_await ApiClient::instance().get(QStringLiteral("word_of_day"));
    } catch (...) {
        co_return;
    }
    // The same guard as in the full card: the object may be gone after the wait.
    if (!self)
        co_return;
    const QJsonValue puzzle = data.toObject().value(QLatin1String("puzzle"));
    if (!puzzle.isObject())
        co_return;
    m_puzzle = puzzle.toObject();
    Q_EMIT changed();
}

WordOfDayMiniCard::WordOfDayMiniCard(QWidget *parent)
    : QWidget(parent)
    , m_state(new WordOfDayMiniCardState(this))
{
    setObjectName(QStringLiteral("wordOfDayMiniCard"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordOfDayMiniCardState::changed, this, &WordOfDayMiniCard::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &WordOfDayMiniCard::rebuild);
    // Builds the title and placeholder tiles at once, so the card has its content before the
    // request is even started.
    rebuild();
}

void WordOfDayMiniCard::showEvent(QShowEvent *)
{
    // One load per card, however often it is hidden and shown again.
    if (m_started)
        return;
    m_started = true;
    auto loading = m_state->load();
}

// Every run ends with new content, puzzle or not, so m_content need not be reset after the old
// widget is handed over for deletion.
void WordOfDayMiniCard::rebuild()
{
    if (m_content) {
        m_box->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // Fixed light colours: the hero area does not follow the dark theme.
    const QColor ink(0x1F2430);
    const QColor grey(0x6B7280);
    const QColor second(0x7C3AED);
    const auto &puzzle = m_state->puzzle();
    const auto reveal = homeWodReveal(puzzle);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    if (!reveal) {
        // Seven tiles stand in until the length is known; a puzzle of length 5 then redraws the
        // row with five.
        auto *tiles = new WotdBlankTiles(homeWodBlankTileCount(puzzle, 7), 30, 6, QColor(0xF3F4F8), QColor(0xD9DCE6), 9);
        tiles->setMaximumWidth(260);
        col->addWidget(homeWodAtStart(tiles));
        // No reveal can also mean no puzzle, so the puzzle is tested before it is read; in that
        // case the count is 0 and its label is left out.
        if (const qint64 solved = puzzle ? asInt(puzzle->value(QLatin1String("solved_count"))) : 0; solved >= 1) {
            QLabel *count = homeWodLabel(
                localizeDigits(solved) + u' ' + textFor(QStringLiteral("wod_solved_count_suffix")), 13.5, 500, grey);
            count->setObjectName(QStringLiteral("wodSolvedCount"));
            col->addWidget(count);
        }
    } else {
        col->addWidget(homeWodWordLabel(*reveal, second, ink, 800));
        if (const QString expl = wotdExplanationFor(*reveal); !expl.isEmpty()) {
            QLabel *l = homeWodLabel(expl, 14.5, 500, grey);
            l->setObjectName(QStringLiteral("wodExplanation"));
            col->addWidget(l);
        }
    }
    // The callback checks this pointer because the old content is deleted with a delay and its
    // callback must not rely on the card still being there.
    QPointer<WordOfDayMiniCard> self(this);
    m_content = new TitledHomeCard(textFor(QStringLiteral("wod_page_title")), inner, [self] {
        if (self)
            auto shown = pushPage(self, new WordOfDayPage);
    });
    m_box->addWidget(m_content);
    m_content->show();
}
