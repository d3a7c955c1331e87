/*
 * Builds the two outer screens of a word game as Qt widgets: the lobby before a round and the
 * result after it. Both keep their arguments in m_args and a lasting column layout, and rebuild()
 * swaps a fresh body into that column. The lobby rebuilds when the learned language changes and
 * passes taps out through callbacks. The result view rebuilds when setResult() brings a different
 * result, while setShownStars() works on the stars already built, so a running pop is not cut
 * short. Lobby and result data are read from JSON, with star and streak counts clamped before use.
 */
#include "games/word_game_views.h"

#include "api/api_client.h"
#include "core/user_profile.h"
#include "games/game_widgets.h"
#include "games/struggled_words_panel.h"
#include "games/word_packs_page.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/level_chip_bar.h"
#include "ui/kit/press_controls.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Strict on purpose: a missing key, null, the number 1 or the text "true" all count as false, and
// only a JSON true passes.
bool flagTrue(const QJsonValue &v)
{
    return v.isBool() && v.toBool();
}

// QLabel guesses the format by default, so text that looks like markup would be rendered as such.
// Plain text makes a leaderboard name such as "<b>x</b>" appear letter for letter.
QLabel *plainLabel(const QString &text, qreal size, int weight, const QColor &colour)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A square trophy button on a banner or mode card.
QWidget *trophyButton(std::function<void()> onTap, QWidget *parent = nullptr)
{
    // The icon fills the box exactly: 40 minus two margins of 9 leaves 22. The style uses the
    // object name as its selector, so the dark rounded background stays off the child icon.
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("wgTrophy"));
    box->setFixedSize(40, 40);
    box->setStyleSheet(QStringLiteral("#wgTrophy{background:rgba(0,0,0,60);border-radius:12px;}"));
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(9, 9, 9, 9);
    lay->addWidget(new GameIcon(QStringLiteral("emoji_events"), QColor(0xFDE68A), 22));
    return new PressScale(box, std::move(onTap), parent);
}

} // namespace

// One large result star that scales in when its turn comes.
class StarPop : public QWidget {
public:
    StarPop(bool gold, int side, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_gold(gold)
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool gold() const { return m_gold; }
    qreal scale() const { return m_scale; }
    bool popped() const { return m_popped; }
    // Runs once per star: m_popped is set before anything else, so a repeated call neither
    // restarts the animation nor resets the scale. Without animation the star jumps straight to
    // full size.
    void pop(bool animate)
    {
        if (m_popped)
            return;
        m_popped = true;
        if (!animate || kit::animationsOff()) {
            m_scale = 1;
            update();
            return;
        }
        auto *anim = new QVariantAnimation(this);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        anim->setDuration(420);
        // The elastic curve runs past 1 before it settles, so scale() can briefly be above 1
        // during the pop.
        QEasingCurve curve(QEasingCurve::OutElastic);
        curve.setPeriod(0.4);
        anim->setEasingCurve(curve);
        // The star is both parent of the animation and context of the connection, so deleting the
        // star in a rebuild ends both and the lambda cannot reach a dead widget.
        connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_scale = v.toReal();
            update();
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A star whose turn has not come has scale 0 and paints nothing, yet it keeps its fixed
        // size in the row, so its neighbours don't move when it appears.
        if (m_scale <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() / 2.0, height() / 2.0);
        // All radii follow the scale. For a side of 56 at scale 1 the star's outer radius is 23.52
        // and the glow's is 28, which just reaches the widget's edge.
        const qreal outer = width() * 0.42 * m_scale;
        // The glow fades to zero alpha at the same radius as its ellipse, so it has no visible
        // rim. Faint stars get no glow.
        if (m_gold) {
            QRadialGradient glow(c, width() * 0.5 * m_scale);
            glow.setColorAt(0, QColor(251, 191, 36, 110));
            glow.setColorAt(1, QColor(251, 191, 36, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, width() * 0.5 * m_scale, width() * 0.5 * m_scale);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_gold ? QColor(0xFBBF24) : QColor(255, 255, 255, 90));
        p.drawPath(wgStarPath(c, outer));
    }

private:
    bool m_gold;
    qreal m_scale = 0;
    bool m_popped = false;
};

// Works on one raw leaderboard row. The photo is set only when its text is not empty; otherwise
// the field keeps its default instead of holding an empty address.
QWidget *boardRowAvatar(const QJsonObject &row, int size)
{
    FramedAvatarArgs a;
    a.avatarKey = asText(row.value(QStringLiteral("avatar")));
    a.frameCode = asText(row.value(QStringLiteral("frame")));
    const QString photo = asText(row.value(QStringLiteral("photo_thumb_url")));
    if (!photo.isEmpty())
        a.photoUrl = photo;
    a.size = size;
    a.userId = userIdOf(row);
    return makeFramedAvatar(a);
}

// --- Lobby card ---

WordGameLobbyCard::WordGameLobbyCard(WordGameLobbyArgs args, QWidget *parent)
    : QWidget(parent)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("wordGameLobbyCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    column->setMaximumWidth(520);
    // This layout lives as long as the card; only the body inside it is replaced by rebuild().
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(games::seeThrough(centredScrollColumn(column, 16, 12, 16, 24)));
    // The last seen language sits behind a shared pointer so that the callback can update it
    // between calls. A call that finds the same language returns early, which spares the whole
    // card from being rebuilt for other reasons.
    auto lang = std::make_shared<LearnLang>(AppState::instance().currentLearnLang());
    appStateOf(this, [this, lang] {
        const LearnLang now = AppState::instance().currentLearnLang();
        if (now == *lang)
            return;
        *lang = now;
        rebuild();
    });
    rebuild();
}

// The streak is clamped as a 64-bit number before it is narrowed to int, so a huge value cannot
// wrap. A streak of 12 gives 5 flames, one of 2 gives 2, and a negative one gives none.
int WordGameLobbyCard::flameCount() const
{
    const qint64 streak = asInt(asJsonMap(m_args.lobby.value(QStringLiteral("streak"))).value(QStringLiteral("current")));
    return int(std::clamp<qint64>(streak, 0, 5));
}

// Looks the card up by the object name that buildModeCard() sets. The result is null for an
// unknown mode, and also when the lobby lacks enough words, since no mode cards are built then.
QWidget *WordGameLobbyCard::modeCard(const QString &mode) const
{
    return findChild<QWidget *>(QStringLiteral("wgModeCard_") + mode);
}

// Builds everything anew from m_args, which the card never changes after construction. A tapped
// level chip therefore only reports the choice; showing another level or lobby answer takes a card
// with new arguments.
void WordGameLobbyCard::rebuild()
{
    games::replaceBody(m_column, m_body, new QWidget);
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    const bool light = isLightTheme();

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *mascot = new ReactionMascot(QuoriReaction::calm);
    mascot->setFixedSize(64, 64);
    header->addWidget(mascot, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ArcadeTitle(m_args.title, 30));
    QLabel *sub = plainLabel(m_args.subtitle, 13, 600, lightThemeTone(QColor(255, 255, 255, 178)));
    sub->setWordWrap(true);
    titles->addWidget(sub);
    header->addLayout(titles, 1);
    col->addLayout(header);

    const AppState &app = AppState::instance();
    const LearnLang lang = app.currentLearnLang();
    // The callback is copied into the lambda, so the chip bar doesn't depend on m_args when it is
    // tapped. An unset callback is skipped.
    col->addWidget(new LevelChipBar(app.allowedLevels(lang), m_args.level, learnLangCode(lang),
        [cb = m_args.onLevelChanged](const QString &level) {
            if (cb)
                cb(level);
        },
        true));

    // The old panel went with the old body, so the pointer is cleared first. Without a token it
    // stays null, and packsPanel() then returns null.
    m_packs = nullptr;
    if (ApiClient::instance().hasToken()) {
        m_packs = new WordPacksPage(m_args.level, flagTrue(m_args.lobby.value(QStringLiteral("offline"))));
        col->addWidget(m_packs);
    }

    // Leaves early, without banner, mode cards or extra widget. The level chips and the packs
    // panel were added above this point, so the learner can still pick another level from here.
    if (!flagTrue(m_args.lobby.value(QStringLiteral("enough_words")))) {
        QLabel *none = plainLabel(textFor(m_args.notEnoughKey), 14, 600, appPalette().textMuted);
        none->setObjectName(QStringLiteral("wgNotEnough"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        col->addSpacing(20);
        col->addWidget(none);
        col->addStretch(1);
        return;
    }
    col->addWidget(dailyBanner());
    // A count of 0 or less puts all modes in one row, and the lower bound of 1 keeps the divisor
    // below from being zero.
    const int perRow = m_args.modesPerRow > 0 ? m_args.modesPerRow : int(std::max<qsizetype>(1, m_args.modes.size()));
    QHBoxLayout *modes = nullptr;
    for (qsizetype i = 0; i < m_args.modes.size(); ++i) {
        // A new row starts at each multiple of perRow: five modes at two a row start rows at 0, 2
        // and 4. The fifth card is alone in its row and takes the full width through its stretch
        // of 1.
        if (i % perRow == 0) {
            modes = new QHBoxLayout;
            modes->setSpacing(12);
            col->addLayout(modes);
        }
        modes->addWidget(buildModeCard(m_args.modes[i]), 1);
    }
    // The factory is called on each rebuild because the widget it made before belonged to the
    // replaced body. It may return null to add nothing.
    if (m_args.extra) {
        if (QWidget *extra = m_args.extra())
            col->addWidget(extra);
    }
    col->addStretch(1);
    Q_UNUSED(light);
}

// Built from the lobby's "daily" object. The play and trophy buttons are there whether or not the
// daily round is done; only the text and the star row depend on it.
QWidget *WordGameLobbyCard::dailyBanner()
{
    auto *card = new games::GradientCard(m_args.bannerColours, m_args.bannerShadow);
    card->setObjectName(QStringLiteral("wgDailyBanner"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 16, 18, 20);
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(new GameIcon(m_args.daily.icon, Qt::white, 22));
    titleRow->addWidget(plainLabel(m_args.dailyTitle, 17, 900, Qt::white));
    for (int i = 0; i < flameCount(); ++i) {
        auto *flame = new GameIcon(QStringLiteral("local_fire_department"), QColor(0xFDE047), 16);
        flame->setObjectName(QStringLiteral("wgStreakFlame"));
        titleRow->addWidget(flame);
    }
    titleRow->addStretch(1);
    left->addLayout(titleRow);
    const QJsonObject daily = asJsonMap(m_args.lobby.value(QStringLiteral("daily")));
    const bool done = flagTrue(daily.value(QStringLiteral("done")));
    QLabel *text = plainLabel(done ? m_args.dailyDoneText : m_args.dailyText, 13, 600, QColor(255, 255, 255, 220));
    text->setObjectName(QStringLiteral("wgDailyText"));
    text->setWordWrap(true);
    left->addWidget(text);
    const QJsonValue stars = daily.value(QStringLiteral("stars"));
    // The star row needs a finished round and a stars value. A missing or null value gives no row,
    // while a value of 0 gives a row for zero stars.
    if (done && !stars.isUndefined() && !stars.isNull())
        left->addWidget(starRow(int(std::clamp<qint64>(asInt(stars), 0, 3)), 22), 0, Qt::AlignLeading);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *play = GameButton::green(textFor(m_args.playKey), [cb = m_args.onPlay] {
        if (cb)
            cb(QStringLiteral("daily"));
    });
    play->setObjectName(QStringLiteral("wgPlay_daily"));
    buttons->addWidget(play);
    buttons->addWidget(trophyButton([cb = m_args.onLeaderboard] {
        if (cb)
            cb(QStringLiteral("daily"));
    }));
    buttons->addStretch(1);
    left->addLayout(buttons);
    row->addLayout(left, 1);
    if (m_args.decoration) {
        if (QWidget *art = m_args.decoration())
            row->addWidget(art, 0, Qt::AlignVCenter);
    }
    return card;
}

// The object names of the card and its play button end in the mode's id, and modeCard() relies on
// the first of them.
QWidget *WordGameLobbyCard::buildModeCard(const WordGameModeEntry &entry)
{
    const WordGameMode &mode = entry.mode;
    auto *card = new games::GradientCard({ mode.face, mode.deep }, mode.shadow, 20);
    card->setObjectName(QStringLiteral("wgModeCard_") + mode.id);
    card->setWatermark(mode.icon, m_args.watermarkTop);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(14, 14, 14, 18);
    col->setSpacing(6);
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("wgModeTile"));
    tile->setFixedSize(40, 40);
    tile->setStyleSheet(QStringLiteral("#wgModeTile{background:rgba(255,255,255,46);border-radius:12px;}"));
    auto *tileLay = new QVBoxLayout(tile);
    tileLay->setContentsMargins(8, 8, 8, 8);
    tileLay->addWidget(new GameIcon(mode.icon, Qt::white, 24));
    col->addWidget(tile, 0, Qt::AlignLeading);
    col->addWidget(plainLabel(entry.title, 16, 900, Qt::white));
    QLabel *sub = plainLabel(entry.subtitle, 12, 600, QColor(255, 255, 255, 210));
    sub->setWordWrap(true);
    // Limits the subtitle to the configured number of lines, at least one, plus 2 pixels of slack.
    // With a line spacing of 15 and 3 lines the limit is 47; longer text is cut off, so one long
    // subtitle can't stretch its row.
    sub->setMaximumHeight(QFontMetrics(sub->font()).lineSpacing() * std::max(1, m_args.subtitleLines) + 2);
    col->addWidget(sub);
    col->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The id is copied into the lambda because mode is only a reference, while the tap comes long
    // after this method has returned.
    auto *play = GameButton::amber(textFor(m_args.playKey), [cb = m_args.onPlay, id = mode.id] {
        if (cb)
            cb(id);
    }, true);
    play->setObjectName(QStringLiteral("wgPlay_") + mode.id);
    buttons->addWidget(play, 1);
    buttons->addWidget(trophyButton([cb = m_args.onLeaderboard, id = mode.id] {
        if (cb)
            cb(id);
    }));
    col->addLayout(buttons);
    return card;
}

// --- Result view ---

WordGameResultView::WordGameResultView(WordGameResultArgs args, QWidget *parent)
    : QWidget(parent)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("wordGameResultView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created before the scroll column and kept out of the layout, so it lies beneath the column
    // as an earlier sibling.
    new ArcadeBackground(m_args.accent, this);
    auto *column = new QWidget;
    column->setMaximumWidth(480);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(games::seeThrough(centredScrollColumn(column, 16, 16, 16, 24)));
    rebuild();
}

QuoriReaction WordGameResultView::resultReaction(int shownStars)
{
    return shownStars >= 3 ? QuoriReaction::cheer : shownStars >= 1 ? QuoriReaction::calm : QuoriReaction::sorry;
}

// The mascot exists only once a result card has been built. Until then the face is worked out from
// the shown stars, by the same rule the mascot will start with.
QuoriReaction WordGameResultView::reaction() const
{
    return m_mascot ? m_mascot->reaction() : resultReaction(m_args.shownStars);
}

void WordGameResultView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), wgBackgroundColor(themeBrightness()));
}

// An equal result, including none after none, returns early. A rebuild would replace the star
// widgets and so break off a pop that is still running.
void WordGameResultView::setResult(const std::optional<QJsonObject> &result)
{
    if (result == m_args.result)
        return;
    m_args.result = result;
    rebuild();
}

// May be called before the result is there: no stars exist yet, so the count is just stored and
// resultCard() applies it later. Going from 1 to 2 pops only the second star, as the first ignores
// the repeat. A lower count changes the face but leaves popped stars in place.
void WordGameResultView::setShownStars(int shown)
{
    m_args.shownStars = shown;
    // The face follows the stars as they come in.
    if (m_mascot)
        m_mascot->setReaction(resultReaction(shown));
    for (int k = 1; k <= int(m_stars.size()); ++k) {
        if (shown >= k)
            m_stars[k - 1]->pop(true);
    }
}

// Zero while the result is awaited. A value of 5 becomes 3 and -1 becomes 0. This is the number
// earned, which decides the gold, and is separate from the number shown so far.
int WordGameResultView::resultStars() const
{
    if (!m_args.result)
        return 0;
    return int(std::clamp<qint64>(asInt(m_args.result->value(QStringLiteral("stars"))), 0, 3));
}

// Counts k from 1, while the list starts at 0. Any k outside the list gives false, as does each k
// before a result has arrived.
bool WordGameResultView::starGold(int k) const
{
    return k >= 1 && k <= int(m_stars.size()) && m_stars[k - 1]->gold();
}

qreal WordGameResultView::starScale(int k) const
{
    return k >= 1 && k <= int(m_stars.size()) ? m_stars[k - 1]->scale() : 0;
}

QStringList WordGameResultView::pillTexts() const
{
    return m_pills;
}

int WordGameResultView::boardRowCount() const
{
    return int(m_ranks.size());
}

QStringList WordGameResultView::rankTexts() const
{
    return m_ranks;
}

// Tells whether the button is present, not whether it has an action yet: for a round that isn't
// daily it is true even while the result is awaited.
bool WordGameResultView::hasPlayAgain() const
{
    return m_playAgain;
}

QString WordGameResultView::rankText(qint64 rank)
{
    if (rank == 1)
        return QStringLiteral("🥇");
    if (rank == 2)
        return QStringLiteral("🥈");
    if (rank == 3)
        return QStringLiteral("🥉");
    return localizeDigits(rank);
}

void WordGameResultView::rebuild()
{
    // The lists must be emptied before the cards are built, because resultCard() and boardCard()
    // append to them. Old entries in m_stars would also point at stars of the replaced body.
    m_stars.clear();
    m_pills.clear();
    m_ranks.clear();
    games::replaceBody(m_column, m_body, new QWidget);
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(resultCard());
    // One non-empty list is enough for the panel, and it doesn't wait for the result.
    if (!m_args.missedWords.isEmpty() || !m_args.allWords.isEmpty())
        col->addWidget(new StruggledWordsPanel(m_args.missedWords, m_args.allWords));
    if (m_args.result) {
        const QList<QJsonObject> rows = asMapList(asJsonMap(m_args.result->value(QStringLiteral("board"))).value(QStringLiteral("rows")));
        if (!rows.isEmpty())
            col->addWidget(boardCard(rows));
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *lobby = GameButton::slate(textFor(QStringLiteral("wg_lobby")), [cb = m_args.onLobby] {
        if (cb)
            cb();
    });
    lobby->setObjectName(QStringLiteral("wgLobby"));
    buttons->addWidget(lobby, 1);
    // A daily round offers no second go. For other rounds the button holds an empty action until a
    // result exists; the rebuild in setResult() then gives it the real one. The lobby button works
    // from the start.
    m_playAgain = !m_args.daily;
    if (m_playAgain) {
        std::function<void()> again;
        if (m_args.result)
            again = [cb = m_args.onPlayAgain] {
                if (cb)
                    cb();
            };
        auto *button = GameButton::green(textFor(QStringLiteral("wg_play_again")), again, true);
        button->setObjectName(QStringLiteral("wgPlayAgain"));
        buttons->addWidget(button, 1);
    }
    col->addLayout(buttons);
    col->addStretch(1);
}

QWidget *WordGameResultView::resultCard()
{
    // Both shades come from the accent: darker(170) divides its brightness by 1.7, so 255 becomes
    // about 150, and darker(260) divides it by 2.6, giving about 98.
    auto *card = new games::GradientCard({ m_args.accent, m_args.accent.darker(170) }, m_args.accent.darker(260), 24);
    card->setObjectName(QStringLiteral("wgResultCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(18, 20, 18, 22);
    col->setSpacing(10);
    // While the result is on its way the card holds only a progress bar, whose range of 0 to 0
    // makes Qt show it as busy. No stars or mascot are made on this path.
    if (!m_args.result) {
        auto *busy = new QProgressBar;
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(120, 6);
        col->addStretch(1);
        col->addWidget(busy, 0, Qt::AlignCenter);
        col->addStretch(1);
        card->setMinimumHeight(220);
        return card;
    }
    const QJsonObject &r = *m_args.result;
    // Starts from the stars shown, not those earned, so the face doesn't give the result away
    // before the stars come in.
    auto *mascot = new ReactionMascot(resultReaction(m_args.shownStars));
    m_mascot = mascot;
    mascot->setFixedSize(96, 96);
    col->addWidget(mascot, 0, Qt::AlignHCenter);
    QLabel *title = plainLabel(m_args.title, 22, 900, Qt::white);
    title->setObjectName(QStringLiteral("wgResultTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    auto *stars = new QHBoxLayout;
    stars->setSpacing(6);
    stars->addStretch(1);
    const int gold = resultStars();
    // Gold follows the result and visibility follows the shown count. With 2 earned and 1 shown,
    // stars 1 and 2 are gold and star 3 is faint, but only star 1 can be seen. Stars already due
    // appear at once without animation, so a rebuild doesn't replay them.
    for (int k = 1; k <= 3; ++k) {
        auto *star = new StarPop(gold >= k, 56);
        m_stars << star;
        stars->addWidget(star);
        if (m_args.shownStars >= k)
            star->pop(false);
    }
    stars->addStretch(1);
    col->addLayout(stars);

    auto *pillsBox = new QWidget;
    auto *pills = new FlowLayout(pillsBox, 8, 8);
    const QColor shade(0, 0, 0, 66);
    const ThemeBrightness b = themeBrightness();
    // Adds the widget and its text together, which keeps pillTexts() equal to what is on screen
    // and in the same order.
    auto addPill = [&](const QString &text, const QColor &fill, const QColor &ink) {
        pills->addWidget(resultPill(text, fill, ink));
        m_pills << text;
    };
    if (flagTrue(r.value(QStringLiteral("new_best"))))
        addPill(textFor(QStringLiteral("wg_new_best")), QColor(0xFDE047), QColor(0x713F12));
    const qint64 points = asInt(r.value(QStringLiteral("points")));
    if (points > 0)
        addPill(textFor(QStringLiteral("wg_points"), { { QStringLiteral("n"), localizeDigits(points) } }), shade,
            wgAccentColor(ThemeBrightness::dark));
    const qint64 streak = asInt(asJsonMap(r.value(QStringLiteral("streak"))).value(QStringLiteral("current")));
    // The streak pill is for daily rounds only and starts at 2, so a first day shows none.
    if (m_args.daily && streak > 1)
        addPill(QStringLiteral("🔥 ") + textFor(QStringLiteral("wg_streak_label"), { { QStringLiteral("n"), localizeDigits(streak) } }),
            shade, QColor(0xFDBA74));
    if (flagTrue(r.value(QStringLiteral("pending"))))
        addPill(textFor(QStringLiteral("wg_pending_sync")), shade, wgAccentColor(ThemeBrightness::dark));
    Q_UNUSED(b);
    // The box has no parent until it is added to the layout, so an unused one must be deleted here
    // or it would leak.
    if (!m_pills.isEmpty())
        col->addWidget(pillsBox);
    else
        delete pillsBox;
    // Asked for new widgets each time a card with a result is built, since the earlier ones
    // belonged to the replaced body.
    if (m_args.stats) {
        auto *statsBox = new QWidget;
        auto *statRow = new FlowLayout(statsBox, 8, 8);
        for (QWidget *w : m_args.stats())
            statRow->addWidget(w);
        col->addSpacing(12);
        col->addWidget(statsBox);
    }
    return card;
}

QWidget *WordGameResultView::boardCard(const QList<QJsonObject> &rows)
{
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    const bool light = isLightTheme();
    const Palette &pal = appPalette();
    auto *head = new QHBoxLayout;
    head->addWidget(new GameIcon(QStringLiteral("emoji_events"), wgAccentColor(themeBrightness()), 20));
    head->addWidget(plainLabel(textFor(QStringLiteral("wg_board")), 15, 900, pal.text), 1);
    col->addLayout(head);
    // Takes the first 8 rows in the order given, or fewer when there are fewer. The learner's own
    // row is marked only if it is among them.
    for (qsizetype i = 0; i < std::min<qsizetype>(8, rows.size()); ++i) {
        const QJsonObject &row = rows[i];
        const bool me = flagTrue(row.value(QStringLiteral("is_me")));
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("wgBoardRow"));
        const QString fill = me ? QStringLiteral("rgba(251,191,36,40)") : (light ? QStringLiteral("#F4F3F9") : QStringLiteral("rgba(0,0,0,70)"));
        const QString border = me ? QStringLiteral("#FBBF24") : QStringLiteral("transparent");
        line->setStyleSheet(QStringLiteral("#wgBoardRow{background:%1;border:1.5px solid %2;border-radius:12px;}").arg(fill, border));
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(10, 6, 10, 6);
        h->setSpacing(10);
        // The rank comes from the row's own data, not from its position in the list, so tied or
        // skipped ranks appear as they were sent.
        const QString rank = rankText(asInt(row.value(QStringLiteral("rank"))));
        m_ranks << rank;
        QLabel *rankLabel = plainLabel(rank, 14, 900, wgAccentColor(themeBrightness()));
        rankLabel->setMinimumWidth(28);
        rankLabel->setAlignment(Qt::AlignCenter);
        h->addWidget(rankLabel);
        h->addWidget(boardRowAvatar(row, 30));
        QLabel *name = plainLabel(asText(row.value(QStringLiteral("name"))), 13, 800, pal.text);
        name->setMinimumWidth(40);
        // Ignoring the text's natural width keeps a long name from widening the card: the label
        // takes the space that is left, but at least 40 pixels.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        h->addWidget(name, 1);
        h->addWidget(starRow(int(std::clamp<qint64>(asInt(row.value(QStringLiteral("stars"))), 0, 3)), 11));
        col->addWidget(line);
    }
    return new WordGameCard(content, m_args.accent);
}
