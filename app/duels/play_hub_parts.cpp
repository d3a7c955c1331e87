/*
 * Turns match, room and record data into the hub's cards, and sends taps back out through
 * std::function callbacks. Server JSON passes through small pure helpers for age, score share and
 * room order, then into constructors that build a whole widget tree in one go. State that must
 * survive a rebuild, such as a fade half done, is kept outside the widgets in a LookChanges object
 * passed by pointer. The widget notes its new look under a key, then blends from the remembered
 * look while it paints. An empty callback is how a card says that an action is not available now.
 */
#include "duels/play_hub_parts.h"

#include "state/app_state.h"
#include "core/learn_lang_display.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/reused_widgets.h"
#include "ui/kit/spinner.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/cefr_level.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"
#include "core/ui_language_state.h"

#include "core/clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Makes the text label used by the cards here. A maxLines of 0 means no height limit, 1 turns
// wrapping off, and a higher number wraps up to that many lines.
QLabel *hubText(const QString &text, qreal size, int weight, const QColor &colour, int maxLines = 0)
{
    auto *label = kit::label(text, size, weight, colour);
    // Some texts are player names from the server. Plain text shows a name holding tags as typed,
    // where the default auto format could render it as rich text.
    label->setTextFormat(Qt::PlainText);
    // With 0 or with 2 and more lines the label wraps; only a single line must not, or a narrow
    // row would break it and hide the second half under the height limit.
    label->setWordWrap(maxLines != 1);
    // A Latin name in a Persian row still starts at the row's start.
    label->setAlignment((uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    // The limit comes from the same font as the label, plus 2 pixels of slack. With a line spacing
    // of 20 and two lines the label may grow to 42 pixels.
    if (maxLines > 0)
        label->setMaximumHeight(QFontMetrics(kit::font(size, weight)).lineSpacing() * maxLines + 2);
    return label;
}

// The items in a line, the one at stretchAt taking the room left (else a stretch at the end).
QHBoxLayout *hubRowLayout(QList<QWidget *> items, int spacing, int stretchAt = -1)
{
    // The layout has no parent yet, so its widgets stay unowned until it is set on a widget or
    // added to a layout that has one. Callers must do one of the two.
    auto *l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    // Null entries are skipped, so a caller can list optional pills without leaving a gap.
    // stretchAt is the index in the list as passed, nulls included, not the position among the
    // widgets added.
    for (int i = 0; i < items.size(); ++i)
        if (items[i])
            l->addWidget(items[i], i == stretchAt ? 1 : 0);
    // Without a stretching item, the spare width goes to the end and the items keep together at
    // the row's start.
    if (stretchAt < 0)
        l->addStretch();
    return l;
}

// The same line in a box of its own.
QWidget *hubRow(QList<QWidget *> items, int spacing, int stretchAt = -1)
{
    auto *box = new QWidget;
    box->setLayout(hubRowLayout(std::move(items), spacing, stretchAt));
    return box;
}


// A tappable wrapper that runs its action on a click (the nudge pill, the level chip, the link).
class HubTapArea : public QAbstractButton {
public:
    // Takes the child into its own layout, and so owns it. The action may be empty; a click then
    // does nothing.
    HubTapArea(QWidget *child, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(child);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_onTap)
                m_onTap();
        });
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it must be defined. It draws nothing
    // because the child widget is all there is to see.
    void paintEvent(QPaintEvent *) override {}

private:
    std::function<void()> m_onTap;
};

// The round face of the start card: a play icon, a turning spinner while searching.
class HubStartFace : public QWidget {
public:
    // The look is fixed at construction, so a change of finding or canPlay needs a new face. While
    // finding, the spinner is a child widget over the disc and paintEvent leaves the icon out, so
    // the two don't overlap.
    HubStartFace(bool finding, bool canPlay) : m_finding(finding), m_canPlay(canPlay)
    {
        setFixedSize(52, 52);
        if (m_finding)
            Spinner::centredOn(this, appPalette().onAccent, 28, 3)->setObjectName(QStringLiteral("playFindingSpinner"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_canPlay ? pal.accent : (pal.isDark ? QColor(0x2A, 0x2A, 0x31) : QColor(0xEB, 0xEA, 0xF3)));
        // The inset of 1 pixel keeps the smoothed edge of the circle inside the widget, where it
        // would otherwise be cut off.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (!m_finding)
            kit::paintIcon(p, QRectF(11, 11, 30, 30), QStringLiteral("play_arrow"), m_canPlay ? pal.onAccent : pal.textMuted);
    }

private:
    bool m_finding, m_canPlay;
};

// The resting look of a segment. An unselected one has the accent at zero alpha rather than no
// fill, which gives the fade an accent colour to blend with at both ends.
HubSegmentLook hubSegmentLookOf(bool selected)
{
    const Palette &pal = appPalette();
    return {selected ? pal.accent : kit::alpha(pal.accent, 0), selected ? pal.onAccent : pal.textMuted};
}

// One segment of the record card's period switch. Its fill comes and goes over 180 ms, carried
// on from the last build through the hub's remembered looks.
class HubPeriodSegment : public QAbstractButton {
public:
    // changes may be null, and the segment then shows its resting look at once. When given, it is
    // kept as a raw pointer and read on each paint, so it must outlive the segment.
    HubPeriodSegment(const QString &text, bool selected, const QString &key, LookChanges<HubSegmentLook> *changes)
        : m_selected(selected), m_changes(changes)
    {
        setText(text);
        setMinimumHeight(32);
        setCursor(Qt::PointingHandCursor);
        if (m_changes) {
            // The change must be noted before repaintUntilSettled is called, since the settled
            // test reads m_change. A progress of 1 or more marks the fade as done.
            m_change = m_changes->note(key, hubSegmentLookOf(selected));
            repaintUntilSettled(this, [this] { return m_changes->progress(*m_change) >= 1.0; });
        }
    }

    // The look at this moment: the noted start look mixed towards the resting one by the change's
    // progress. At 0.25 a newly selected segment is a quarter of the way to the accent fill.
    HubSegmentLook shownLook() const
    {
        const HubSegmentLook to = hubSegmentLookOf(m_selected);
        if (!m_changes || !m_change)
            return to;
        const qreal t = m_changes->progress(*m_change);
        return {mixColours(m_change->from.fill, to.fill, t), mixColours(m_change->from.ink, to.ink, t)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const HubSegmentLook look = shownLook();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(look.fill);
        // The radius is half the height of the inset box, which makes the ends full half circles.
        // At a height of 32 the box is 28 high and the radius 14.
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), height() / 2.0 - 2, height() / 2.0 - 2);
        // A period without data is disabled and drawn faint, but the selected one keeps full
        // strength even when disabled, so the current choice stays readable.
        p.setOpacity(isEnabled() || m_selected ? 1.0 : 0.55);
        p.setPen(look.ink);
        p.setFont(kit::font(12, 700));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_selected;
    LookChanges<HubSegmentLook> *m_changes;
    std::optional<LookChanges<HubSegmentLook>::Change> m_change;
};

// The pill-shaped ground behind the period segments. Unselected segments have a clear fill, so
// this is what shows through them.
class HubPeriodTrack : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(appPalette().isDark ? QColor(0x2A, 0x2A, 0x31) : QColor(0xEB, 0xEA, 0xF3));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

} // namespace

// The badge text for a learning language. A value outside the four cases falls through to the last
// return and reads DE.
QString learnLangShortCode(LearnLang lang)
{
    switch (lang) {
    case LearnLang::de:
        return QStringLiteral("DE");
    case LearnLang::zh:
        return QStringLiteral("中文");
    case LearnLang::en:
        return QStringLiteral("EN");
    case LearnLang::tr:
        return QStringLiteral("TR");
    }
    return QStringLiteral("DE");
}

// Gives the age text of a match and whether it is stale, both from updated_at. The caller passes
// the current time, so one fixed time gives the same answer each run.
MatchSince matchSince(const QJsonObject &match, const QDateTime &now)
{
    const auto updated = parseServerTimeLocal(match.value(QStringLiteral("updated_at")));
    // A missing or unreadable time gives a default result with no age text, and the match row then
    // leaves the age line out.
    if (!updated)
        return {};
    const qint64 secs = updated->secsTo(now);
    // The division drops part hours, so stale starts at six full hours: 21599 seconds give 5 and
    // are not stale, 21600 give 6 and are. A server time ahead of now gives a negative number and
    // is not stale.
    return { timeAgoText(secs), secs / 3600 > 5 };
}

// The filled part of a score bar, held between 0 and 1. A score of 9 out of 18 gives 0.5. A
// maximum of 0 or less is treated as 1, which avoids dividing by zero.
qreal scoreShare(qint64 score, qint64 maxScore)
{
    return qBound<qreal>(0, qreal(score) / qreal(std::max<qint64>(maxScore, 1)), 1);
}

// Orders rooms by level, then by id, so that the grid doesn't reshuffle when the server sends the
// same rooms in another order. The list is taken by value and the caller's own order stays as it
// was.
QList<QJsonObject> sortedRooms(QList<QJsonObject> rooms)
{
    std::stable_sort(rooms.begin(), rooms.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int la = cefrLevelIndex(asText(a.value(QStringLiteral("level"))));
        const int lb = cefrLevelIndex(asText(b.value(QStringLiteral("level"))));
        if (la != lb)
            return la < lb;
        return asInt(a.value(QStringLiteral("id"))) < asInt(b.value(QStringLiteral("id")));
    });
    return rooms;
}

ActiveMatchRow::ActiveMatchRow(QJsonObject m, std::function<void()> onTap, std::function<void()> onNudge, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activeMatchRow"));
    const Palette &pal = appPalette();
    // Only a JSON true counts. A missing field, a null or the number 1 leaves the row in its
    // waiting form.
    const bool yourTurn = m.value(QStringLiteral("your_turn")) == QJsonValue(true);
    const std::optional<QString> name = asTextOrNone(m.value(QStringLiteral("opponent_name")));
    // The id stays unset when the field is absent, so the avatar can tell an unknown opponent from
    // one with id 0.
    const std::optional<qint64> opponentId = m.contains(QStringLiteral("opponent_id"))
        ? std::optional<qint64>(asInt(m.value(QStringLiteral("opponent_id"))))
        : std::nullopt;
    const qint64 totalRounds = asInt(m.value(QStringLiteral("total_rounds")), 6);
    const qint64 currentRound = asInt(m.value(QStringLiteral("current_round")), 0);
    // Without a max_score, three points a round are assumed: 6 rounds give 18. Both bars share
    // this maximum and so can be compared by length.
    const qint64 maxScore = asInt(m.value(QStringLiteral("max_score")), totalRounds * 3);
    const qint64 myScore = asInt(m.value(QStringLiteral("my_score")));
    const qint64 oppScore = asInt(m.value(QStringLiteral("opp_score")));
    const LearnLang lang = learnLangFromCode(asTextOrNone(m.value(QStringLiteral("lang"))));
    const QString level = asText(m.value(QStringLiteral("level")));
    const MatchSince since = matchSince(m, Clock::now());
    const bool stale = since.stale;

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    // The row's lines are nested layouts, not boxes of their own: a hub lists dozens of rows, and
    // every widget less is one less to make, polish, lay out and free on each full build.
    auto *whoCol = new QVBoxLayout;
    whoCol->setSpacing(3);
    auto *title = hubText(name.value_or(textFor(QStringLiteral("w_play_waiting_opponent"))), 15, 700, pal.text, 2);
    title->setObjectName(QStringLiteral("matchOpponentName"));
    auto *badge = new StatPill(learnLangShortCode(lang), learnLangColour(lang));
    badge->setObjectName(QStringLiteral("matchLangBadge"));
    // A match without a level gets no pill; the null is skipped when the row is laid out.
    QWidget *levelPill = level.isEmpty() ? nullptr : makeLevelStatPill(level, learnLangCode(lang));
    // The nudge is offered only when three things hold: the caller gave an action, the match is
    // stale and the opponent is the one to move.
    if (onNudge && stale && !yourTurn) {
        auto *pill = new StatPill(textFor(QStringLiteral("match_nudge")), pal.gold, QStringLiteral("notifications_active"));
        m_nudge = new HubTapArea(pill, std::move(onNudge));
        m_nudge->setObjectName(QStringLiteral("matchNudge"));
    }
    whoCol->addWidget(title);
    whoCol->addLayout(hubRowLayout({badge, levelPill, m_nudge}, 6));
    // The round line appears only while waiting. current_round counts from 0, so 1 is added for
    // display: a value of 2 in a match of 6 reads as round 3 of 6.
    if (!yourTurn) {
        const QString kind = m.value(QStringLiteral("is_matchmaking")) == QJsonValue(true)
            ? textFor(QStringLiteral("w_home_random"))
            : textFor(QStringLiteral("w_play_friend_label"));
        auto *round = hubText(kind + QStringLiteral(" — ") + textFor(QStringLiteral("w_play_round_label")) + QLatin1Char(' ')
                                + localizeDigits(currentRound + 1) + QLatin1Char(' ') + textFor(QStringLiteral("w_home_of"))
                                + QLatin1Char(' ') + localizeDigits(totalRounds),
                            12.5, 400, pal.textMuted, 2);
        round->setObjectName(QStringLiteral("matchRoundLine"));
        whoCol->addWidget(round);
    }

    auto *endCol = new QVBoxLayout;
    endCol->setSpacing(3);
    if (yourTurn) {
        auto *turn = new StatPill(textFor(QStringLiteral("w_play_your_turn")), pal.danger2, QStringLiteral("circle"));
        turn->setObjectName(QStringLiteral("matchYourTurnPill"));
        // Trailing alignment follows the layout direction, so the pill sits at the right edge in a
        // left-to-right layout and at the left in a right-to-left one.
        endCol->addWidget(turn, 0, Qt::AlignTrailing);
    } else {
        endCol->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignTrailing);
    }
    if (!since.ago.isEmpty())
        endCol->addWidget(hubText(since.ago, 11.5, 400, pal.textMuted, 1), 0, Qt::AlignTrailing);

    auto *avatar = new UserAvatar(name.value_or(QString()), asTextOrNone(m.value(QStringLiteral("opponent_photo_thumb_url"))),
                                  44, std::nullopt, asTextOrNone(m.value(QStringLiteral("opponent_avatar"))),
                                  asTextOrNone(m.value(QStringLiteral("opponent_frame"))), opponentId);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(avatar);
    top->addLayout(whoCol, 1);
    top->addLayout(endCol);
    // Until now the labels and pills in the nested layouts had no parent. Adding the finished line
    // to the column, which is already set on content, hands them all to content.
    col->addLayout(top);

    // The shares are kept as members as well as given to the bars, so they can be read without
    // searching the widget tree.
    m_myShare = scoreShare(myScore, maxScore);
    m_oppShare = scoreShare(oppScore, maxScore);
    col->addWidget(new ProgressBar(m_myShare, pal.accent, 5));
    col->addWidget(new ProgressBar(m_oppShare, pal.danger2, 5));
    auto *mine = hubText(textFor(QStringLiteral("match_you")) + QLatin1Char(' ') + localizeDigits(myScore), 11, 700, pal.accent, 1);
    // In Persian the line keeps its right-to-left order even when the name is Latin.
    const QString rtlMark = uiLang() == Lang::fa ? QStringLiteral("\u200F") : QString();
    auto *theirs = hubText(rtlMark + localizeDigits(oppScore) + QLatin1Char(' ') + name.value_or(QString()), 11, 700, pal.danger2, 2);
    // Replaces the start alignment set by hubText: the opponent's score belongs at the far edge,
    // opposite the player's own, so the two sides are swapped here for Persian.
    theirs->setAlignment((uiLang() == Lang::fa ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
    // The empty widget in the middle has the stretch and pushes the two scores to opposite edges.
    col->addLayout(hubRowLayout({mine, new QWidget, theirs}, 8, 1));

    auto *card = new AppCard(content, QMargins(14, 12, 14, 12), 20);
    // A row waiting for the player's move is tinted and outlined in the same colour as its turn
    // pill. The dark theme gets a slightly stronger tint.
    if (yourTurn) {
        card->setColor(kit::blend(pal.surface, kit::alpha(pal.danger2, pal.isDark ? 0.09 : 0.06)));
        card->setBorderColor(kit::alpha(pal.danger2, 0.5));
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tappableCard(card, std::move(onTap)));
}

// Builds the card that starts a search. m_canFind is true only when play is allowed and no search
// runs, and it decides whether the card as a whole gets a tap action. The level chip and the
// history link keep theirs in either case.
PlayStartCard::PlayStartCard(QString level, bool finding, bool canPlay, std::optional<qint64> onlineCount,
                             std::function<void()> onFind, std::function<void()> onLevel, std::function<void()> onHistory,
                             QWidget *parent)
    : QWidget(parent), m_finding(finding), m_canFind(canPlay && !finding)
{
    setObjectName(QStringLiteral("playStartCard"));
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *chipLabel = new StatPill(hskLevelName(level, AppState::instance().currentLearnLang()), pal.accent,
                                   QStringLiteral("expand_more"));
    auto *chip = new HubTapArea(chipLabel, std::move(onLevel));
    chip->setObjectName(QStringLiteral("playLevelChip"));
    auto *titleCol = new QWidget;
    auto *tl = new QVBoxLayout(titleCol);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(4);
    tl->addWidget(hubRow({hubText(textFor(QStringLiteral("w_play_find_opponent")), 16.5, 700, pal.text, 2), chip}, 8));
    tl->addWidget(hubText(textFor(QStringLiteral("w_play_format_badge")), 12, 600, pal.gold, 1));
    // The face gets canPlay rather than m_canFind, so during a search it keeps its accent colour
    // behind the spinner instead of turning grey.
    auto *face = new HubStartFace(finding, canPlay);
    face->setObjectName(finding ? QStringLiteral("playFinding") : QStringLiteral("playFace"));
    col->addWidget(hubRow({new IconBadge(QStringLiteral("sports_esports"), pal.accent2, 48), titleCol, face}, 12, 1));

    QWidget *online = nullptr;
    // An unset count means the number is not known and hides the dot and text. A known 0 is still
    // shown.
    if (onlineCount) {
        auto *dot = new QWidget;
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(pal.success.name()));
        auto *count = hubText(localizeDigits(*onlineCount) + QLatin1Char(' ') + textFor(QStringLiteral("w_play_online_suffix")),
                            12, 700, pal.textSecondary, 1);
        count->setObjectName(QStringLiteral("playOnlineCount"));
        online = hubRow({dot, count}, 6);
    }
    auto *history = new HubTapArea(hubRow({new IconView(QStringLiteral("history"), pal.textMuted, 16),
                                      hubText(textFor(QStringLiteral("w_play_match_history_button")), 12, 700, pal.textMuted, 1)},
                                     4),
                                std::move(onHistory));
    history->setObjectName(QStringLiteral("playHistoryLink"));
    // The first item takes the spare width, so the history link stays at the far end. With no
    // count to show, an empty widget holds that place; without it the link would move to the start
    // and stretch.
    col->addWidget(hubRow({online ? online : new QWidget, history}, 8, 0));

    auto *card = new AppCard(content, QMargins(16, 16, 16, 14), 26);
    card->setGradient(kit::blend(pal.surface, kit::alpha(pal.accent2, pal.isDark ? 0.24 : 0.15)),
                      kit::blend(pal.surface, kit::alpha(pal.accent, pal.isDark ? 0.09 : 0.06)));
    card->setBorderColor(kit::blend(pal.isDark ? QColor(0x3A, 0x3A, 0x43) : QColor(0xE3, 0xE2, 0xED), kit::alpha(pal.accent2, 0.35)));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // While a search runs or play is not allowed, the card gets an empty action in place of
    // onFind, so a second tap can't start another search from here.
    l->addWidget(tappableCard(card, m_canFind ? std::move(onFind) : std::function<void()>()));
}

// A month counts as four weeks, so a weekly goal of 5 becomes 20. Other periods give the weekly
// goal unchanged; the total view doesn't use the result.
int MatchRecordCard::periodGoal(const QString &period, int weekGoal)
{
    return period == QLatin1String("month") ? weekGoal * 4 : weekGoal;
}

// Wins as a whole percentage of all matches, draws included. Five wins, one draw and two losses
// give 62.5, which lround takes up to 63. Missing outcomes count as 0, and no matches at all give
// 0 instead of a division by zero.
int MatchRecordCard::winRate(const QMap<QString, qint64> &counts)
{
    const qint64 n = counts.value(QStringLiteral("win")) + counts.value(QStringLiteral("draw")) + counts.value(QStringLiteral("loss"));
    return n <= 0 ? 0 : int(std::lround(double(counts.value(QStringLiteral("win"))) / double(n) * 100.0));
}

// The line under the counts. The total view tells the number of matches and the win rate and needs
// no goal; week and month compare matches played with the goal and return nothing when the weekly
// goal is 0 or less. Playing counts towards the goal, whatever the outcome.
std::optional<QString> MatchRecordCard::goalLine(const QMap<QString, qint64> &counts, const QString &period, int weekGoal)
{
    if (weekGoal <= 0 && period != QLatin1String("total"))
        return std::nullopt;
    const qint64 n = counts.value(QStringLiteral("win")) + counts.value(QStringLiteral("draw")) + counts.value(QStringLiteral("loss"));
    if (period == QLatin1String("total"))
        return textFor(QStringLiteral("match_total_line"), {{QStringLiteral("n"), n}, {QStringLiteral("pct"), winRate(counts)}});
    return textFor(period == QLatin1String("month") ? QStringLiteral("match_month_goal") : QStringLiteral("match_week_goal"),
                   {{QStringLiteral("n"), n}, {QStringLiteral("goal"), periodGoal(period, weekGoal)}});
}

MatchRecordCard::MatchRecordCard(MatchStats stats, QString period, std::function<void(const QString &)> onPeriod, int weekGoal,
                                 LookChanges<HubSegmentLook> *changes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("matchRecordCard"));
    const Palette &pal = appPalette();
    // A period missing from the stats gives an empty map, and the card then shows three zeros.
    const QMap<QString, qint64> counts = stats.value(period);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // With one period or none there is nothing to switch between, so the track is left out,
    // m_segments stays empty, and the segment lookups below find nothing.
    if (stats.size() > 1) {
        auto *track = new HubPeriodTrack;
        auto *tl = new QHBoxLayout(track);
        tl->setContentsMargins(2, 2, 2, 2);
        tl->setSpacing(0);
        for (const QString &key : {QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("total")}) {
            // The period is part of the look key, so each of the three segments has a fade of its
            // own.
            auto *seg = new HubPeriodSegment(textFor(QStringLiteral("match_period_") + key), key == period,
                                             ReusedWidgets::lookKey() + key, changes);
            seg->setObjectName(QStringLiteral("recordPeriod_") + key);
            // All three segments are always built, to keep the switch the same width; a period the
            // stats lack can't be tapped.
            seg->setEnabled(stats.contains(key));
            // The callback is captured by copy because three segments each need their own.
            connect(seg, &QAbstractButton::clicked, seg, [onPeriod, key] {
                if (onPeriod)
                    onPeriod(key);
            });
            m_segments.insert(key, seg);
            tl->addWidget(seg, 1);
        }
        col->addWidget(track);
    }
    auto *grid = new QWidget;
    auto *gl = new QHBoxLayout(grid);
    gl->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, QColor>> outcomes {
        {QStringLiteral("win"), pal.success}, {QStringLiteral("draw"), pal.gold}, {QStringLiteral("loss"), pal.danger2}};
    for (const auto &[key, colour] : outcomes) {
        auto *cell = new QWidget;
        auto *cl = new QVBoxLayout(cell);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(2);
        auto *number = hubText(localizeDigits(counts.value(key)), 24, 700, colour, 1);
        number->setObjectName(QStringLiteral("recordCount_") + key);
        number->setAlignment(Qt::AlignCenter);
        auto *caption = hubText(textFor(QStringLiteral("w_match_outcome_") + key), 11.5, 700, pal.textMuted, 1);
        caption->setAlignment(Qt::AlignCenter);
        cl->addWidget(number);
        cl->addWidget(caption);
        gl->addWidget(cell, 1);
    }
    col->addWidget(grid);
    // No goal line means no bar either, and m_goalText is left as it was.
    if (const auto line = goalLine(counts, period, weekGoal)) {
        m_goalText = *line;
        const bool total = period == QLatin1String("total");
        const qint64 n = counts.value(QStringLiteral("win")) + counts.value(QStringLiteral("draw")) + counts.value(QStringLiteral("loss"));
        const int goal = periodGoal(period, weekGoal);
        // For the total the bar shows the win rate. Otherwise it shows progress to the goal,
        // capped at full: 3 of 5 gives 0.6, and 7 of 5 gives 1.
        const qreal value = total ? winRate(counts) / 100.0 : (goal <= 0 ? 0.0 : qBound<qreal>(0, qreal(n) / goal, 1));
        // Green marks a goal reached. The total view has no goal and is green throughout.
        const QColor barColour = total || (goal >= 1 && n >= goal) ? pal.success : pal.accent;
        auto *text = hubText(*line, 12.5, 700, pal.textSecondary, 2);
        text->setObjectName(QStringLiteral("recordGoalLine"));
        col->addWidget(hubRow({new IconView(total ? QStringLiteral("insights") : QStringLiteral("flag"), pal.textMuted, 15), text}, 6, 1));
        col->addWidget(new ProgressBar(value, barColour, 6));
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new AppCard(content, QMargins(16, 14, 16, 14), 22));
}

// Returns null for an unknown period, or when the switch was not built.
QAbstractButton *MatchRecordCard::segment(const QString &period) const
{
    return m_segments.value(period);
}

// The cast relies on the constructor, which puts only HubPeriodSegment objects into m_segments.
// Another button type stored there would break it. The look returned is the one at this moment,
// part way through a fade if one is running.
std::optional<HubSegmentLook> MatchRecordCard::segmentLook(const QString &period) const
{
    if (auto *seg = static_cast<HubPeriodSegment *>(m_segments.value(period)))
        return seg->shownLook();
    return std::nullopt;
}

// A join button labelled with the room's level. An empty onTap or a running join disables it. The
// changes object may be null for no fade; when given it must outlive the button, which reads it
// while painting.
RoomJoinButton::RoomJoinButton(QString level, LearnLang lang, bool joining, std::function<void()> onTap,
                               RoomJoinChanges *changes, const QString &changeKey, QWidget *parent)
    : QAbstractButton(parent), m_level(std::move(level)), m_font(labelFont()), m_onTap(std::move(onTap)), m_changes(changes)
{
    setObjectName(QStringLiteral("roomJoinButton"));
    setText(joining ? QStringLiteral("…") : hskLevelName(m_level, lang));
    // This has to come before the look is noted below: targetLook takes its opacity from
    // isEnabled, and a later call would leave the wrong target remembered.
    setEnabled(m_onTap && !joining);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    if (m_changes) {
        m_change = m_changes->note(changeKey, targetLook());
        repaintUntilSettled(this, [this] { return m_changes->progress(*m_change) >= 1.0; });
    }
}

// The look the button settles on: the shade of its level, at half opacity when disabled.
RoomJoinLook RoomJoinButton::targetLook() const
{
    return {fillColor(), isEnabled() ? 1.0 : 0.5};
}

// Blends fill and opacity from the remembered look to the target. Going from 1.0 to 0.5, the
// opacity is 0.8 at a progress of 0.4.
RoomJoinLook RoomJoinButton::shownLook() const
{
    const RoomJoinLook to = targetLook();
    if (!m_changes || !m_change)
        return to;
    const qreal t = m_changes->progress(*m_change);
    return {mixColours(m_change->from.fill, to.fill, t), m_change->from.opacity + (to.opacity - m_change->from.opacity) * t};
}

QColor RoomJoinButton::fillColor() const
{
    return levelShadeGold(appPalette(), m_level);
}

int RoomJoinButton::labelWidth() const
{
    // Measured once per label: the hint and every frame of a grid of thirty buttons ask for it.
    if (m_labelWidthOf != text() || m_labelWidth < 0) {
        m_labelWidthOf = text();
        m_labelWidth = QFontMetrics(m_font).horizontalAdvance(m_labelWidthOf);
    }
    return m_labelWidth;
}

// Static, so the constructor can call it while setting up its members. Measuring and painting both
// use the stored result; with two different fonts the label would not fit its box.
QFont RoomJoinButton::labelFont()
{
    QFont f = kit::font(13.5, 700);
    f.setFamily(QStringLiteral("Vazirmatn"));
    return f;
}

QSize RoomJoinButton::sizeHint() const
{
    // Room for the label, the 16 pixel icon and 22 more for the gap and the sides. Painting uses
    // 20 for icon and gap, which leaves 9 pixels at each side at this width.
    return QSize(labelWidth() + 16 + 22, 38);
}

void RoomJoinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RoomJoinLook look = shownLook();
    // Set before any drawing, so the fill, icon and label all dim together.
    p.setOpacity(look.opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(look.fill);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    const int textW = labelWidth();
    // Centres icon, gap and label as one group. At a width of 78 with a 40 pixel label, start is
    // 9, the icon covers 9 to 25 and the label begins at 29.
    const qreal start = (width() - textW - 20) / 2.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a right-to-left layout the group is mirrored by hand, because a painter doesn't follow
    // the layout direction. In the same example the icon moves to 53 and the label begins at 9.
    const QRectF icon(rtl ? width() - start - 16 : start, (height() - 16) / 2.0, 16, 16);
    kit::paintIcon(p, icon, QStringLiteral("play_arrow"), appPalette().onAccent);
    p.setPen(appPalette().onAccent);
    p.setFont(m_font);
    // The 2 extra pixels keep the last glyph from being clipped when it reaches slightly past its
    // measured width.
    const QRectF textBox(rtl ? start : start + 20, 0, textW + 2, height());
    p.drawText(textBox, Qt::AlignCenter, text());
}

// Shows a room's creator above the join button. joining marks this room as the one being joined,
// while busy means that some room is; either one leaves the button disabled.
OpenRoomCard::OpenRoomCard(QJsonObject room, bool joining, bool busy, std::function<void()> onJoin, RoomJoinChanges *changes,
                           QWidget *parent)
    : QWidget(parent), m_id(asInt(room.value(QStringLiteral("id"))))
{
    setObjectName(QStringLiteral("openRoomCard"));
    const QJsonObject creator = asJsonMapOrEmpty(room.value(QStringLiteral("creator")));
    const QString name = asText(creator.value(QStringLiteral("name")));
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new UserAvatar(name, asTextOrNone(creator.value(QStringLiteral("photo_thumb_url"))), 44, std::nullopt,
                                  asTextOrNone(creator.value(QStringLiteral("avatar"))),
                                  asTextOrNone(creator.value(QStringLiteral("frame"))), userIdOf(creator)),
                   0, Qt::AlignHCenter);
    auto *nameLabel = hubText(name, 13, 700, appPalette().text, 2);
    nameLabel->setAlignment(Qt::AlignCenter);
    col->addWidget(nameLabel);
    // The look key holds the room's id, not its place in the grid, so a fade stays with its room
    // when others appear or go and the cards move.
    m_join = new RoomJoinButton(asText(room.value(QStringLiteral("level"))),
                                learnLangFromCode(asTextOrNone(room.value(QStringLiteral("lang")))), joining,
                                busy ? std::function<void()>() : std::move(onJoin), changes,
                                ReusedWidgets::lookKey() + QString::number(m_id));
    col->addWidget(m_join);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new AppCard(content, QMargins(10, 12, 10, 10), 18));
}

// Lays the sorted rooms out in three columns. Once joiningRoomId is set, each card is told it is
// busy, so a second join can't be started from this list while the first one runs.
OpenRoomsList::OpenRoomsList(QList<QJsonObject> rooms, std::optional<qint64> joiningRoomId, std::function<void(qint64)> onJoin,
                             RoomJoinChanges *changes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("openRoomsList"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QList<QJsonObject> sorted = sortedRooms(std::move(rooms));
    for (int i = 0; i < sorted.size(); ++i) {
        const qint64 id = asInt(sorted[i].value(QStringLiteral("id")));
        // An unset joiningRoomId equals no id, not even 0, so no card is then marked as joining.
        // The action copies onJoin and the id, because it runs long after this loop has ended.
        auto *card = new OpenRoomCard(sorted[i], joiningRoomId == id, joiningRoomId.has_value(), [onJoin, id] {
            if (onJoin)
                onJoin(id);
        }, changes);
        m_cards << card;
        // Fills row by row: the fifth room has index 4 and lands in the second row, middle column.
        grid->addWidget(card, i / 3, i % 3);
    }
    // Equal stretch on all three columns keeps cards a third of the width even when there are only
    // one or two rooms.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
}
