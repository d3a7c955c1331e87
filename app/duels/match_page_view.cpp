/*
 * Shows one match as a column of widgets chosen by the phase of the MatchPageState it owns, and
 * hands taps and keys back to that state. A change of the state, the UI language, the palette or
 * the style runs rebuild(), which drops the old parts and builds new ones, while a clock tick
 * moves the time bar alone. The history panel, the buddy row and the typed-answer field outlive a
 * rebuild and have to leave the old parts before those are deleted. Other things that must last,
 * such as tile picks, typed text and open panels, are kept in the state and read back while
 * building. The page class at the end puts the view on the page stack and closes itself when the
 * state asks for it.
 */
#include "duels/match_page_view.h"
#include "duels/match_json.h"
#include "duels/match_layout.h"

#include "duels/category_wheel.h"
#include "duels/duels_pages.h"
#include "duels/match_clock_face.h"
#include "duels/match_history_page.h"
#include "duels/match_stores.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "home/home_pages.h"
#include "lessons/lessons_pages.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/report_dialog.h"
#include "ui/kit/status_panel.h"
#include "ui/kit/text_direction.h"
#include "pet_screens/pet_screens_pages.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "ui/learning/word_views/tappable_text.h"
#include "ui/speech/word_toast_card.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Phase = MatchPageState::Phase;



// Null entries are skipped, so a caller may pass an optional part without testing it. The widgets
// added become children of the returned one and are deleted with it.
QWidget *vbox(QList<QWidget *> parts, int spacing = 10)
{
    auto *w = new QWidget;
    auto *col = matchColumn(w, spacing);
    for (QWidget *p : parts)
        if (p)
            col->addWidget(p);
    return w;
}

// A panel's primary button.
AppButton *primary(const QString &key, std::function<void()> onPressed, const QString &name)
{
    // The key is a text key resolved here, once. A change of the UI language reaches the label
    // because the whole page is rebuilt then.
    auto *b = new AppButton(textFor(key), std::move(onPressed), BtnKind::primary);
    b->setExpand(true);
    b->setObjectName(name);
    return b;
}

// Tells whether the answers of a question are Chinese, in characters or in pinyin. One matching
// character in one option decides: "māo" matches by its ā, while "über" does not, since a plain ü
// is not in the list of toned vowels. An empty or missing list gives false.
bool optionsLookChinese(const QJsonObject &question)
{
    // The string is static because the function runs again for each prompt built in the original
    // language. It holds small letters and is compared case-sensitively, so a capital toned vowel
    // does not match by itself.
    static const QString toned = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ");
    for (const QJsonValue &v : question.value(QStringLiteral("options")).toArray()) {
        const QString text = asText(v);
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            // The two ranges are the CJK Unified Ideographs and their Extension A. The loop looks
            // at single UTF-16 units, so a character beyond the Basic Multilingual Plane arrives
            // as two surrogates and falls in neither range.
            if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || toned.contains(ch))
                return true;
        }
    }
    return false;
}

// Right to left for text holding a letter of the Arabic block, else left to right.
Qt::LayoutDirection arabicBlockDirection(const QString &text)
{
    // One character of the block anywhere is enough, so a German sentence that quotes one Persian
    // word is laid out right to left. Empty text falls through to left to right.
    for (const QChar ch : text)
        if (ch.unicode() >= 0x0600 && ch.unicode() <= 0x06FF)
            return Qt::RightToLeft;
    return Qt::LeftToRight;
}

// Keeps a widget at the tallest height it has had: the praise bubble's row stays put when the
// bubble goes, so the answers under it do not jump away from a finger or pointer.
class KeepTallest : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter acts after a new size has been set and returns the base result, so the event
        // still reaches the widget.
        if (event->type() == QEvent::Resize && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            // The minimum only grows: with heights of 48, then 80, it becomes 80, and the layout
            // can no longer shrink the row to 48. Setting it to the present height does not start
            // a resize loop, because the next check finds the two equal.
            if (w->height() > w->minimumHeight())
                w->setMinimumHeight(w->height());
        }
        return QObject::eventFilter(watched, event);
    }
};

// One bar per question of the round: done ones green, the current one wider in the accent.
class RoundProgress : public QWidget {
public:
    RoundProgress(int count, int current, QWidget *parent = nullptr)
        : QWidget(parent), m_count(count), m_current(current)
    {
        setObjectName(QStringLiteral("roundProgress"));
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The width of the whole strip is needed first, to centre it. Five questions with the
        // third current give 4 × 20 + 34 + 4 × 6 = 138, so in a widget 300 wide the first bar
        // starts at (300 - 138) / 2 = 81.
        qreal total = 0;
        for (int i = 0; i < m_count; ++i)
            total += (i == m_current ? 34 : 20) + (i ? 6 : 0);
        qreal x = (width() - total) / 2;
        // The first question sits where reading starts, as the bars fill (from the right in Persian).
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // x runs from left to right in both directions and is mirrored at drawing. With five bars
        // in a width of 300 the first has x = 81, and from right to left it is drawn at 300 - 81 -
        // 20 = 199. The widths and the gap of 6 must match those in the sum above, or the strip is
        // no longer centred.
        for (int i = 0; i < m_count; ++i) {
            const qreal w = i == m_current ? 34 : 20;
            p.setBrush(i == m_current ? pal.accent : i < m_current ? pal.success : kit::alpha(pal.textMuted, 0.25));
            p.drawRoundedRect(QRectF(rtl ? width() - x - w : x, 0, w, 8), 4, 4);
            x += w + 6;
        }
    }

private:
    int m_count, m_current;
};

// An icon with a tap action (the time power-up); dimmed without one.
QWidget *iconAction(const QString &icon, const QColor &colour, const QString &tooltip, std::function<void()> onTap,
                    const QString &name)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 4, 4, 4);
    // The icon's colour depends on whether onTap holds a function, so this test has to come before
    // onTap is moved into the press control; a moved-from std::function has no specified content.
    row->addWidget(new IconView(icon, onTap ? colour : kit::alpha(colour, 0.4), 24));
    auto *press = new PressScale(holder, std::move(onTap));
    press->setToolTip(tooltip);
    press->setObjectName(name);
    return press;
}

} // namespace

// The order matters: the column and its stretch must exist before the first rebuild(), which
// inserts parts in front of the stretch, and the signals must be connected before onOpen(), so
// that nothing the state reports from then on is missed. The rebuild() in between puts the loading
// view up before any reply has come.
MatchPageView::MatchPageView(int matchId, QWidget *parent)
    : QWidget(parent)
    , m_state(new MatchPageState(matchId, this))
{
    setObjectName(QStringLiteral("matchPageView"));
    m_column = new QWidget;
    m_column->setMaximumWidth(760);
    m_list = new QVBoxLayout(m_column);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(12);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(centredScrollColumn(m_column, 16, 12, 16, 32));
    // The stretch stays the last item of the column for the life of the view. It takes up the
    // spare height, so short phases sit at the top, and rebuild() counts on it when it computes
    // where to insert.
    m_list->addStretch(1);
    // The view serves as context until a surrounding page puts itself in its place. It must be set
    // before onOpen(), since the state skips steps that need a window while it has no context.
    m_state->setContext(this);
    connect(m_state, &MatchPageState::changed, this, &MatchPageView::rebuild);
    connect(m_state, &MatchPageState::timeLeftChanged, this, &MatchPageView::onTimeLeft);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &MatchPageView::rebuild);
    rebuild();
    m_state->onOpen();
}

// The state is a child object and is destroyed by the base class destructors, after the members of
// this class are gone. Closing it here stops its timers and makes late replies change nothing
// while the view is being taken apart.
MatchPageView::~MatchPageView()
{
    m_state->close();
}

MatchHistoryPage *MatchPageView::historyPanel() const
{
    return m_history;
}

ProgressBar *MatchPageView::timeBar() const
{
    return m_timeBar;
}

// The widgets read their colours from appPalette() while they are built, so a change of theme
// needs new widgets, not a repaint.
void MatchPageView::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        rebuild();
    QWidget::changeEvent(e);
}

// Takes a widget out of the parts that are about to be deleted, by making it a direct child of the
// view. Null is accepted because the kept widgets are made on first use. The widget is left
// explicitly hidden, so whoever puts it back into the page must call show() on it.
void MatchPageView::keep(QWidget *widget)
{
    if (!widget)
        return;
    m_list->removeWidget(widget);
    widget->hide();
    widget->setParent(this);
}

// Replaces the content of the column with what the state calls for now. It may run inside the tap
// handler of a widget it removes, which is why the old parts are deleted later and not at once.
// The old parts leave first, the new ones are built and shown next, and the focus is settled last.
void MatchPageView::rebuild()
{
    ++m_rebuilds;
    // The kept parts leave the column before the rest is dropped.
    const bool fillHadFocus = m_fill && m_fill->hasFocus();
    // Both are taken out even if the coming phase has no use for them; they then wait hidden under
    // the view until a phase asks for them again.
    keep(m_history);
    keep(m_buddyRow);
    for (QWidget *part : m_parts) {
        // The kept widgets were listed in m_parts when they were shown, but they belong to the
        // view again by now. Without this test they would be deleted with the rest.
        if (part == m_history || part == m_buddyRow)
            continue;
        // The answer field lies somewhere inside the question card, not directly in the column, so
        // it is rescued from whichever part holds it. Deleting the card would otherwise take the
        // field along with its cursor and selection.
        if (m_fill && part->isAncestorOf(m_fill))
            keep(m_fill);
        m_list->removeWidget(part);
        // Out of the page at once (nothing finds the old parts), gone once the handler that
        // asked for this rebuild has returned.
        part->hide();
        part->setParent(nullptr);
        part->deleteLater();
    }
    m_parts.clear();
    QList<QWidget *> parts;
    // An error takes the page over only as long as no state has been loaded. Once there is one, a
    // failed read leaves the phase view in place, and the learner keeps what was on screen.
    if (!m_state->state) {
        if (m_state->error)
            parts << new ErrorView(m_state->error, [this] { m_state->refreshState(); });
        else
            parts << new LoadingView(textFor(QStringLiteral("match_entering")));
    } else {
        parts = buildPhase();
    }
    // A builder may return null for a part that does not apply, such as the buddy row of a
    // signed-out learner.
    for (QWidget *part : parts) {
        if (!part)
            continue;
        // Position count() - 1 is just before the stretch, so the parts keep the order of the
        // list. With two parts in place the count is 3 and the third part goes in at 2.
        m_list->insertWidget(m_list->count() - 1, part);
        // Needed for the kept widgets above all: keep() hid them explicitly, and such a widget
        // does not reappear by being put into a visible parent.
        part->show();
        m_parts << part;
    }
    // Moving the field to another parent costs it the focus, so it is given back here once the
    // field is shown again. placeFocus() does not cover this case fully, because it returns early
    // while the window is inactive or a layer lies over the page.
    if (fillHadFocus && m_fill && m_fill->isVisible())
        m_fill->setFocus();
    placeFocus();
}

// Decides who gets the keys after a rebuild: an enabled answer field first, then whatever visible
// widget of the page already has them, and otherwise the page itself. The last case keeps the
// number keys and Enter working after the focused widget was dropped.
void MatchPageView::placeFocus()
{
    // A layer over the page (the chat, a dialog) keeps its own focus.
    if (!isVisible() || !window()->isActiveWindow() || !ModalOverlay::openOn(window()).isEmpty())
        return;
    // The field may exist although another phase is shown, since it outlives its card; it is
    // hidden then. It is disabled while an answer is being sent or its result is shown. In both
    // cases the focus goes on to the rules below.
    if (m_fill && m_fill->isVisible() && m_fill->isEnabled()) {
        if (!m_fill->hasFocus())
            m_fill->setFocus();
        return;
    }
    // A disabled or dropped answer box takes the focus with it; the keys then stay with the page.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused) || !focused->isVisible())
        setFocus();
}

// Gives the question a keyboard: 1 to 4 choose an answer, and Enter or Return goes on once the
// result is shown. Keys that do nothing here go to the base class, so that parents can still
// handle them.
void MatchPageView::keyPressEvent(QKeyEvent *e)
{
    // Digits and Enter of the numeric keypad carry the keypad modifier; it is removed so they
    // count as plain keys. Any other modifier, as in Ctrl+1, leaves the key to the base class.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const auto current = m_state->currentQuestion();
    if (!current || mods != Qt::NoModifier) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Without feedback Enter must not advance, or a question could be skipped unanswered.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_state->feedback) {
        m_state->nextQuestion();
        return;
    }
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_4) {
        const int number = e->key() - Qt::Key_0;
        if (QWidget *choices = findChild<QWidget *>(QStringLiteral("matchChoices"))) {
            // The number is the one shown on the tile, that is its place on screen, not the index
            // the server knows. A tile whose tap() returns false does not use up the key, which
            // then goes on to the base class.
            for (OptionTile *tile : choices->findChildren<OptionTile *>())
                if (tile->number() == number && tile->tap())
                    return;
        }
    }
    QWidget::keyPressEvent(e);
}

// Returns the one history panel, made on the first call and refilled on later ones, so it is the
// same widget across polls and phases. The state is dereferenced without a test, so it may be
// called only where rebuild() has found one, as in buildPhase().
QWidget *MatchPageView::history()
{
    const QJsonObject &s = *m_state->state;
    const QList<QJsonObject> rounds = asMapItems(s.value(QStringLiteral("history")));
    const QJsonObject opp = m_state->opponent();
    // A missing name is passed on as no value rather than as an empty text, so the panel can tell
    // the two apart.
    const std::optional<QString> name = matchPresent(opp.value(QStringLiteral("name")))
        ? std::optional<QString>(asText(opp.value(QStringLiteral("name"))))
        : std::nullopt;
    if (!m_history)
        m_history = new MatchHistoryPage(m_state->matchId(), rounds, name, m_state->categories, this);
    else
        m_history->setHistory(rounds, name, m_state->categories);
    return m_history;
}

// Translates the phase into the list of parts, from top to bottom; the decision itself lies in
// MatchPageState::phase(). The caller must have checked that a state is there. Entries may be null
// and are skipped when the list is inserted.
QList<QWidget *> MatchPageView::buildPhase()
{
    const Palette &pal = appPalette();
    const QJsonObject &s = *m_state->state;
    const auto round = m_state->currentRound();
    // The index is read now and captured by value in the button below, so a tap confirms the round
    // that was announced, even if the state has moved to another one by then. Without a round it
    // is 0.
    const qint64 roundIdx = round ? asInt(round->value(QStringLiteral("index"))) : 0;
    switch (m_state->phase()) {
    case Phase::loading:
    case Phase::error:
        return {};
    case Phase::result:
        return {buildResult(), history()};
    case Phase::invitation:
        return {invitationPanel()};
    case Phase::roundDone:
        return {buildScoreboard(),
                new StatusPanel(QStringLiteral("check_circle"), pal.success, textFor(QStringLiteral("match_round_done_title")),
                                textFor(QStringLiteral("match_round_done_sub")),
                                primary(QStringLiteral("match_im_done"), [this] { m_state->confirmRoundDone(); },
                                        QStringLiteral("matchImDone"))),
                history()};
    case Phase::roundIntro: {
        // The round is dereferenced without a test here and in the race branch. This relies on
        // phase() reporting these two only while currentRound() has a value.
        const QString cat = m_state->categoryDisplayName(asText(round->value(QStringLiteral("category_name_fa"))));
        return {buildScoreboard(),
                new StatusPanel(QStringLiteral("notifications"), pal.accent2, textFor(QStringLiteral("match_new_round_title")),
                                textFor(QStringLiteral("match_opponent_picked"), {{QStringLiteral("cat"), cat}}),
                                primary(QStringLiteral("match_yes_start"), [this, roundIdx] { m_state->markQuestionSeen(roundIdx); },
                                        QStringLiteral("matchYesStart"))),
                history()};
    }
    case Phase::catchUp:
        return {buildScoreboard(),
                new StatusPanel(QStringLiteral("sticky_note_2"), pal.gold, textFor(QStringLiteral("match_catchup_title")),
                                textFor(QStringLiteral("match_catchup_sub")),
                                primary(QStringLiteral("match_next"), [this] { m_state->catchUp(); }, QStringLiteral("matchCatchUp"))),
                history()};
    case Phase::race: {
        const RaceGameKind kind = raceGameKindInfo(asText(round->value(QStringLiteral("game"))));
        auto *panel = new StatusPanel(QStringLiteral("flag"), kind.color, textFor(QStringLiteral("match_race_title")),
                                      textFor(kind.textKey),
                                      primary(QStringLiteral("match_race_play"), [this] { m_state->openRaceGame(); },
                                              QStringLiteral("matchRacePlay")));
        panel->setObjectName(QStringLiteral("raceCard"));
        return {buildScoreboard(), panel, history()};
    }
    case Phase::question: {
        // The question is copied out of the state, and the card's handlers copy it again. A tap
        // thus answers the question that was on screen, not one that a poll has put in its place.
        // As above, the phase has to guarantee that there is a current question.
        const MatchCurrentQuestion current = *m_state->currentQuestion();
        // The scoreboard, with its chat button, is left out during a question, so the chat gets
        // its own button under the card if there is an opponent to write to.
        QList<QWidget *> out {buildAnswerBuddy(), buildQuestionCard(current)};
        if (m_state->hasOpponent())
            out << chatButton();
        return out;
    }
    case Phase::waitingAnswers:
        return {buildScoreboard(), waitingPanel(true), history()};
    case Phase::pick: {
        QList<QWidget *> out {buildScoreboard()};
        out << buildCategoryPick();
        out << history();
        return out;
    }
    case Phase::waitingPick:
        return {buildScoreboard(), waitingPanel(false), history()};
    }
    Q_UNUSED(s);
    return {};
}

// Shows the two sides of an open invitation. The learner who sent it can merely wait and gets no
// buttons; the invited one gets accept above decline. Both buttons lead to the same server action
// with a different flag.
QWidget *MatchPageView::invitationPanel()
{
    const QString name = isolatedName(asText(m_state->opponent().value(QStringLiteral("name"))));
    const TextArgs args {{QStringLiteral("name"), name}};
    StatusPanel *panel;
    if (m_state->isInviter()) {
        panel = new StatusPanel(QStringLiteral("hourglass_empty"), std::nullopt, textFor(QStringLiteral("match_invite_wait_title")),
                                textFor(QStringLiteral("match_invite_wait_sub"), args));
    } else {
        auto *accept = primary(QStringLiteral("match_invite_accept"), [this] { m_state->answerInvite(true); },
                               QStringLiteral("matchInviteAccept"));
        auto *decline = new AppButton(textFor(QStringLiteral("match_invite_decline")), [this] { m_state->answerInvite(false); },
                                      BtnKind::secondary);
        decline->setExpand(true);
        decline->setObjectName(QStringLiteral("matchInviteDecline"));
        panel = new StatusPanel(QStringLiteral("sports_esports"), std::nullopt, textFor(QStringLiteral("match_invite_title")),
                                textFor(QStringLiteral("match_invite_sub"), args), vbox({accept, decline}, 8));
    }
    panel->setObjectName(QStringLiteral("invitationPanel"));
    return panel;
}

// The flag tells what is being waited for, the opponent's answers or the opponent's topic. A
// missing opponent comes before both: until somebody has joined, the panel says so, whatever the
// flag is.
QWidget *MatchPageView::waitingPanel(bool afterAnswers)
{
    const bool alone = !m_state->hasOpponent();
    const QString title = alone ? QStringLiteral("match_waiting_join_title")
                          : afterAnswers ? QStringLiteral("match_answers_in_title")
                                         : QStringLiteral("match_wait_pick_title");
    const QString sub = alone ? QStringLiteral("match_waiting_join_sub")
                        : afterAnswers ? QStringLiteral("match_answers_in_sub")
                                       : QStringLiteral("match_wait_pick_sub");
    auto *panel = new StatusPanel(QStringLiteral("hourglass_empty"), std::nullopt, textFor(title), textFor(sub));
    panel->setObjectName(QStringLiteral("waitingPanel"));
    return panel;
}

// Makes a new button on each call, because the scoreboard and the question phase both use it and a
// widget can sit in one place only. The unread count is therefore as fresh as the last rebuild.
QWidget *MatchPageView::chatButton()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new IconView(QStringLiteral("chat_bubble"), pal.accent, 20));
    row->addWidget(kit::label(textFor(QStringLiteral("match_chat_open")), 14, 700, pal.accent));
    const qint64 unread = asInt(m_state->state->value(QStringLiteral("unread_chat_count")));
    // No badge for a count of 0, so an empty chat does not call for attention.
    if (unread > 0) {
        auto *badge = new StatPill(localizeDigits(unread), pal.danger2);
        badge->setObjectName(QStringLiteral("matchChatBadge"));
        row->addWidget(badge);
    }
    row->addStretch(1);
    auto *button = new PressScale(inner, [this] { m_state->openOpponentChat(); });
    button->setObjectName(QStringLiteral("matchChatButton"));
    return button;
}

// ---------------------------------------------------------------- scoreboard and result

QWidget *MatchPageView::scoreboardPlayer(const std::optional<QJsonObject> &player, bool leading, bool isYou)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    auto *col = matchColumn(w, 6);
    // Without a player there is just a dotted disc and no score label. Its corner radius of 28 is
    // half the side of 56, which makes the square a circle.
    if (!player) {
        auto *placeholder = new QLabel(QStringLiteral("…"));
        placeholder->setObjectName(QStringLiteral("playerPlaceholder"));
        placeholder->setFixedSize(56, 56);
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setStyleSheet(QStringLiteral("background:%1;border-radius:28px;color:%2;font-size:18px;")
                                       .arg(kit::alpha(pal.textMuted, 0.25).name(QColor::HexArgb), pal.textSecondary.name()));
        col->addWidget(placeholder, 0, Qt::AlignHCenter);
        return w;
    }
    const QJsonObject &p = *player;
    const QString name = asText(p.value(QStringLiteral("name")));
    // An empty text from the server is treated like a missing one, so the avatar is not given an
    // empty address or frame name to work with.
    const auto optText = [&p](const char *key) -> std::optional<QString> {
        const QJsonValue v = p.value(QLatin1String(key));
        if (!matchPresent(v) || asText(v).isEmpty())
            return std::nullopt;
        return asText(v);
    };
    const auto id = userIdOf(p);
    col->addWidget(new UserAvatar(name, optText("photo_thumb_url"), 56, leading ? std::optional<QColor>(pal.success) : std::nullopt,
                                  optText("avatar"), optText("frame"), id),
                   0, Qt::AlignHCenter);
    col->addWidget(new ClampedText(isYou ? textFor(QStringLiteral("match_you")) : name, kit::font(13, 700), pal.text, 2, 1.1,
                                   Qt::AlignHCenter));
    auto *score = kit::label(localizeDigits(asInt(p.value(QStringLiteral("score")))), 20, 900,
                             leading ? pal.success : pal.textSecondary);
    score->setAlignment(Qt::AlignCenter);
    // The learner and the opponent run through the same code, so the object name is what tells the
    // two score labels apart.
    score->setObjectName(isYou ? QStringLiteral("yourScore") : QStringLiteral("opponentScore"));
    col->addWidget(score);
    return w;
}

// Builds the card with both players, the round counter and, once there is an opponent, the chat
// button and the bar of shares. The scores decide who is marked as leading; with equal scores
// nobody is, since both comparisons are strict.
QWidget *MatchPageView::buildScoreboard()
{
    const Palette &pal = appPalette();
    const QJsonObject &s = *m_state->state;
    const bool hasOpp = m_state->hasOpponent();
    const QJsonObject you = m_state->you();
    const QJsonObject opp = m_state->opponent();
    const qint64 mine = asInt(you.value(QStringLiteral("score")));
    const qint64 theirs = asInt(opp.value(QStringLiteral("score")));
    // A match without a total counts as one of 6 rounds.
    const qint64 total = matchPresent(s.value(QStringLiteral("total_rounds"))) ? asInt(s.value(QStringLiteral("total_rounds")), 6) : 6;
    // current_round counts from 0 and the display from 1: with 6 rounds, 2 is shown as 3. After
    // the last round it can reach the total, and the minimum then keeps the counter at 6 instead
    // of 7.
    const qint64 shown = std::min(asInt(s.value(QStringLiteral("current_round"))) + 1, total);

    auto *inner = new QWidget;
    auto *col = matchColumn(inner, 10);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(scoreboardPlayer(you, hasOpp && theirs < mine, true), 1);
    auto *middle = new QWidget;
    auto *mcol = matchColumn(middle, 6);
    // "n of total" is a phrase of the UI language and reads in its direction: forced left to
    // right, the Persian "۱ از ۱" came out as "از ۱۱".
    auto *roundBox = new QLabel(countOfTotal(shown, total));
    roundBox->setObjectName(QStringLiteral("roundCounter"));
    roundBox->setTextFormat(Qt::PlainText);
    roundBox->setAlignment(Qt::AlignCenter);
    roundBox->setFont(kit::font(15, 800));
    roundBox->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:12px;padding:8px 12px;")
                                .arg(pal.accentTint.name(QColor::HexArgb), pal.accent.name()));
    // The plain number is kept beside the label text, which is localised and awkward to read back.
    roundBox->setProperty("shownRound", shown);
    roundBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mcol->addStretch(1);
    mcol->addWidget(roundBox, 0, Qt::AlignHCenter);
    const QString level = asText(s.value(QStringLiteral("level")));
    if (!level.isEmpty()) {
        const QString lang = asText(s.value(QStringLiteral("lang")));
        mcol->addWidget(makeLevelStatPill(level, lang.isEmpty() ? QStringLiteral("de") : lang), 0, Qt::AlignHCenter);
    }
    mcol->addStretch(1);
    row->addWidget(middle, 0);
    row->addWidget(scoreboardPlayer(hasOpp ? std::optional<QJsonObject>(opp) : std::nullopt, hasOpp && mine < theirs, false), 1);
    col->addLayout(row);
    // A finished match offers no chat from the scoreboard.
    if (hasOpp && s.value(QStringLiteral("status")).toString() != QLatin1String("finished"))
        col->addWidget(chatButton());
    if (hasOpp) {
        // The bar shows the learner's share of all points: 30 against 10 gives 0.75. At 0 to 0 the
        // division has no meaning, and the middle stands for an even start.
        const qreal value = mine + theirs == 0 ? 0.5 : qreal(mine) / qreal(mine + theirs);
        auto *bar = new ProgressBar(value, pal.accent, 6);
        bar->setObjectName(QStringLiteral("scoreBar"));
        col->addWidget(bar);
    }
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("scoreboard"));
    return card;
}

// One side of the final score. The outcome colour goes to the winner's number, whichever side that
// is, so after a defeat the opponent's score has the colour of the lost match. In a draw neither
// side is the winner and both numbers stay muted.
QWidget *MatchPageView::resultPlayer(const std::optional<QJsonObject> &player, const QString &label, bool winner,
                                     const QColor &outcome)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    auto *col = matchColumn(w, 4);
    // A missing player becomes an empty object, so the layout keeps two sides even if nobody
    // joined. The user id is withheld from the avatar in that case.
    const QJsonObject p = player.value_or(QJsonObject {});
    const QJsonValue photo = p.value(QStringLiteral("photo_thumb_url"));
    col->addWidget(new UserAvatar(asText(p.value(QStringLiteral("name"))),
                                  matchPresent(photo) && !asText(photo).isEmpty() ? std::optional<QString>(asText(photo)) : std::nullopt,
                                  52, std::nullopt, std::nullopt, std::nullopt, player ? userIdOf(p) : std::nullopt),
                   0, Qt::AlignHCenter);
    col->addWidget(new ClampedText(label, kit::font(13, 600), pal.textMuted, 1, 1.0, Qt::AlignHCenter));
    auto *score = kit::label(localizeDigits(asInt(p.value(QStringLiteral("score")))), 30, 900,
                             winner ? outcome : pal.textSecondary);
    score->setAlignment(Qt::AlignCenter);
    score->setObjectName(QStringLiteral("resultScore"));
    score->setProperty("winner", winner);
    col->addWidget(score);
    return w;
}

// Builds the end card: the outcome, how the match was given up if it was, the two scores, and the
// ways to go on. The outcome is worked out here from winner_id, and its colour then runs through
// title, scores, background and border.
QWidget *MatchPageView::buildResult()
{
    const Palette &pal = appPalette();
    const QJsonObject &s = *m_state->state;
    const QJsonObject you = m_state->you();
    const bool hasOpp = m_state->hasOpponent();
    const QJsonObject opp = m_state->opponent();
    const QJsonValue winnerValue = s.value(QStringLiteral("winner_id"));
    enum class Outcome { draw, win, loss };
    // A winner that is neither side (0, an id of nobody here) is no win of either: a draw.
    const qint64 winner = matchPresent(winnerValue) ? asInt(winnerValue) : 0;
    const qint64 youId = asInt(you.value(QStringLiteral("id")));
    const qint64 oppId = hasOpp ? asInt(opp.value(QStringLiteral("id"))) : 0;
    // The test against 0 is needed because a missing opponent is given id 0 as well; a match
    // without a winner would otherwise count as lost. For example, winner 7 with the learner's id
    // 7 is a win, and winner 0 without an opponent is a draw.
    const Outcome outcome = winner != 0 && winner == youId ? Outcome::win
        : winner != 0 && winner == oppId                   ? Outcome::loss
                                                           : Outcome::draw;
    const QColor colour = outcome == Outcome::draw ? pal.gold : outcome == Outcome::win ? pal.success : pal.wrong;

    auto *inner = new QWidget;
    auto *col = matchColumn(inner, 12);
    // The mascot is for signed-in learners; everyone else sees an icon with the same message. The
    // two branches must cover the same three outcomes.
    if (kit::isSignedIn()) {
        col->addWidget(new PetMascot(outcome == Outcome::draw  ? QuoriReaction::calm
                                     : outcome == Outcome::win ? QuoriReaction::cheer
                                                               : QuoriReaction::sorry,
                                     110),
                       0, Qt::AlignHCenter);
    } else {
        auto *badge = new IconBadge(outcome == Outcome::draw  ? QStringLiteral("handshake")
                                    : outcome == Outcome::win ? QStringLiteral("emoji_events")
                                                              : QStringLiteral("sentiment_dissatisfied"),
                                    colour, 72);
        badge->setObjectName(QStringLiteral("resultBadge"));
        col->addWidget(badge, 0, Qt::AlignHCenter);
    }
    auto *title = kit::label(textFor(outcome == Outcome::draw  ? QStringLiteral("match_draw_title")
                                     : outcome == Outcome::win ? QStringLiteral("match_win_title")
                                                               : QStringLiteral("match_lose_title")),
                             26, 900, colour);
    title->setObjectName(QStringLiteral("resultTitle"));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    if (matchPresent(s.value(QStringLiteral("forfeited_by")))) {
        // Only a forfeit by the present opponent is told as the opponent leaving. Every other id,
        // the learner's own included, gets the line about inactivity.
        const bool opponentLeft = hasOpp && asInt(s.value(QStringLiteral("forfeited_by"))) == asInt(opp.value(QStringLiteral("id")));
        auto *line = kit::label(textFor(opponentLeft ? QStringLiteral("match_forfeit_opponent_left")
                                                     : QStringLiteral("match_forfeit_inactivity")),
                                14, 600, pal.textMuted);
        line->setObjectName(QStringLiteral("forfeitLine"));
        line->setAlignment(Qt::AlignCenter);
        col->addWidget(line);
    }
    auto *players = new QHBoxLayout;
    players->addWidget(resultPlayer(you, textFor(QStringLiteral("match_you")), outcome == Outcome::win, colour), 1);
    players->addWidget(kit::label(QStringLiteral("–"), 24, 800, pal.textMuted), 0, Qt::AlignCenter);
    players->addWidget(resultPlayer(hasOpp ? std::optional<QJsonObject>(opp) : std::nullopt,
                                    asText(opp.value(QStringLiteral("name"))), outcome == Outcome::loss, colour),
                       1);
    col->addLayout(players);
    // A rematch needs somebody to play again. The loading look comes from the state's flag, so it
    // survives a rebuild while the request runs.
    if (hasOpp) {
        auto *rematch = new AppButton(textFor(QStringLiteral("match_rematch")), [this] { m_state->rematch(); });
        rematch->setIconName(QStringLiteral("replay")).setExpand(true).setLoading(m_state->rematching);
        rematch->setObjectName(QStringLiteral("matchRematch"));
        col->addWidget(rematch);
    }
    QList<qint64> missed;
    for (const QJsonValue &v : s.value(QStringLiteral("your_missed_ids")).toArray())
        missed << asInt(v);
    // The button is added even for an empty list, so what it shows without missed questions is
    // decided by the button itself.
    col->addWidget(new MissedPracticeButton(missed));
    auto *share = new AppButton(textFor(QStringLiteral("w_match_share_button")), [this] { m_state->shareResult(); }, BtnKind::ghost);
    share->setIconName(QStringLiteral("share")).setExpand(true);
    share->setObjectName(QStringLiteral("matchShare"));
    col->addWidget(share);
    // The view does not close anything itself. It raises the state's signal, and the page around
    // it, which knows the stack, reacts; used alone, the view simply stays.
    auto *fresh = new AppButton(textFor(QStringLiteral("match_new_opponent")), [this] { Q_EMIT m_state->closeRequested(); },
                                BtnKind::secondary);
    fresh->setExpand(true);
    fresh->setObjectName(QStringLiteral("matchNewOpponent"));
    col->addWidget(fresh);
    auto *hist = new AppButton(textFor(QStringLiteral("w_match_history_link")),
                               [this] { pushPage(this, new ActivityHistoryPage(QStringLiteral("match"))); }, BtnKind::ghost);
    hist->setIconName(QStringLiteral("history")).setExpand(true);
    hist->setObjectName(QStringLiteral("matchHistoryLink"));
    col->addWidget(hist);
    auto *card = makeTintCard(inner, QMargins(18, 20, 18, 18), colour);
    // The kit's tint card is plain on the light theme; the outcome reads from its colour there too.
    if (!pal.isDark)
        card->setColor(kit::blend(kit::alpha(colour, 0.10), pal.surface));
    card->setBorderColor(kit::alpha(colour, 0.45));
    card->setObjectName(QStringLiteral("resultCard"));
    // The colour is kept as a property because the card's own colours are blended from it and no
    // longer hold it.
    card->setProperty("outcomeColour", colour);
    return card;
}

// ---------------------------------------------------------------- topic pick

QList<QWidget *> MatchPageView::buildCategoryPick()
{
    // Four cases in order: no topics and an error, no topics yet, topics of which none is left to
    // offer, and the wheel. The heading stays above each of them, so the learner knows what is
    // being waited for.
    const Palette &pal = appPalette();
    auto *headInner = new QWidget;
    auto *hcol = matchColumn(headInner, 8);
    hcol->addWidget(new IconBadge(QStringLiteral("track_changes"), pal.accent2, 52), 0, Qt::AlignHCenter);
    auto *t = kit::label(textFor(QStringLiteral("match_pick_title")), 18, 800, pal.text);
    t->setAlignment(Qt::AlignCenter);
    hcol->addWidget(t);
    hcol->addWidget(new ClampedText(textFor(QStringLiteral("match_pick_sub")), kit::font(13), pal.textMuted, 0, 1.3, Qt::AlignHCenter));
    auto *head = makeTintCard(headInner, QMargins(16, 16, 16, 16), pal.accent2);
    QList<QWidget *> out {head};
    if (m_state->categories.isEmpty()) {
        if (m_state->categoryError)
            out << new ErrorView(m_state->categoryError, [this] {
                // The old error has to go first: with no topics and no error a rebuild shows the
                // loading view, whereas with the error still set it would show the failure again
                // while the new request runs.
                m_state->categoryError = nullptr;
                m_state->loadCategories();
            });
        else
            out << new LoadingView();
        return out;
    }
    const QList<QJsonObject> available = m_state->availableCategories();
    if (available.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("inbox"), textFor(QStringLiteral("match_pick_title")),
                                       textFor(QStringLiteral("match_pick_sub")));
        panel->setObjectName(QStringLiteral("pickInbox"));
        out << panel;
        return out;
    }
    // The wheel gets the topics offered, not all that are available, and the number of topics used
    // so far goes into that choice.
    auto *wheel = new CategoryWheel(m_state->offeredCategories(m_state->usedCategoryCount(), available), uiLang(),
                                    [this](const QJsonObject &topic) { m_state->pickCategory(topic); });
    // While a pick is on its way to the server the wheel takes no taps, so a second topic is not
    // sent after the first.
    wheel->setTapsEnabled(!m_state->picking);
    auto *holder = new QWidget;
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(wheel, 0, Qt::AlignHCenter);
    holder->setObjectName(QStringLiteral("wheelHolder"));
    out << holder;
    return out;
}

// ---------------------------------------------------------------- question card

QWidget *MatchPageView::buildAnswerBuddy()
{
    // A signed-out learner gets no row. If one was made earlier, rebuild() has already hidden it,
    // so returning null is enough to keep it off the page.
    if (!kit::isSignedIn())
        return nullptr;
    if (!m_buddyRow) {
        m_buddyRow = new QWidget(this);
        m_buddyRow->setObjectName(QStringLiteral("answerBuddyRow"));
        // The filter is a child of the row it watches, so both end together and the filter needs
        // no clean-up of its own.
        m_buddyRow->installEventFilter(new KeepTallest(m_buddyRow));
        auto *row = new QHBoxLayout(m_buddyRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        m_buddy = new PetAnswerBuddy(48);
        m_toast = new WordToastCard;
        row->addWidget(m_buddy);
        row->addWidget(m_toast, 1);
    }
    // The row is reused, so the latest answer must be handed to it on every build. Both parts get
    // the same count and result, and so speak about the same answer.
    m_buddy->setAnswers(m_state->answeredCount, m_state->lastCorrect);
    m_toast->setEvent(m_state->answeredCount, m_state->lastCorrect);
    return m_buddyRow;
}

// Builds the card for one question in both of its stages, open and answered. The presence of
// feedback is the switch: it stops the time bar, locks the inputs, and adds the button to go on
// and the explanation.
QWidget *MatchPageView::buildQuestionCard(const MatchCurrentQuestion &current)
{
    const Palette &pal = appPalette();
    const QJsonObject &q = current.question;
    const auto &feedback = m_state->feedback;
    // Locked covers the time between sending and the reply as well as the time after it, so one
    // question is not answered twice from this card. The inputs below leave out their handlers or
    // are disabled when it is set.
    const bool locked = feedback || m_state->posting;
    const int count = int(asMapItems(current.round.value(QStringLiteral("questions"))).size());
    const qint64 qid = asInt(q.value(QStringLiteral("id")));

    auto *inner = new QWidget;
    auto *col = matchColumn(inner, 12);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    if (const QString level = asText(q.value(QStringLiteral("level"))); !level.isEmpty())
        header->addWidget(makeLevelStatPill(level, QStringLiteral("de")));
    auto *topic = new QWidget;
    auto *tcol = matchColumn(topic, 0);
    tcol->addWidget(kit::label(textFor(QStringLiteral("match_topic")), 11, 600, pal.textMuted));
    tcol->addWidget(new ClampedText(m_state->categoryDisplayName(asText(current.round.value(QStringLiteral("category_name_fa")))),
                                    kit::font(14, 800), pal.accent, 2));
    header->addWidget(topic, 1);
    header->addWidget(iconAction(QStringLiteral("more_time"), pal.success, textFor(QStringLiteral("powerup_time_title")),
                                 locked ? std::function<void()>() : [this] { m_state->useTimePowerUp(); },
                                 QStringLiteral("matchPowerUp")));
    // The chart gets the clock's pause and resume, in that order, so that looking something up
    // need not cost answering time.
    header->addWidget(new PinyinChartButton([this] { m_state->pauseClock(); }, [this] { m_state->resumeClock(); }));
    header->addWidget(new ReportQuestionButton(qid));
    col->addLayout(header);

    // Each rebuild makes a new bar, so it starts from the time left in the state; otherwise it
    // would jump back to full in the middle of a question. With feedback it is empty.
    m_timeBar = new ProgressBar(feedback ? 0 : m_state->timeLeft, std::nullopt, 8);
    m_timeBar->setObjectName(QStringLiteral("matchTimeBar"));
    // The limit is strict, so 0.25 is shown as short of time and 0.3 is not. onTimeLeft() uses the
    // same limit between rebuilds, and the two must agree or the colour flickers.
    if (!feedback && m_state->timeLeft < 0.3)
        m_timeBar->setColor(pal.wrong);
    col->addWidget(m_timeBar);
    col->addWidget(new RoundProgress(count, current.position));
    // The position counts from 0: position 0 of 5 reads as question 1 of 5.
    auto *n = kit::label(textFor(QStringLiteral("match_question_n"),
                                 {{QStringLiteral("n"), current.position + 1}, {QStringLiteral("total"), count}}),
                         13, 700, pal.textSecondary);
    n->setObjectName(QStringLiteral("matchQuestionN"));
    n->setAlignment(Qt::AlignCenter);
    col->addWidget(n);

    const QString type = q.value(QStringLiteral("q_type")).toString();
    // An ordering question shows its help line and tiles without a prompt box.
    if (type != QLatin1String("order"))
        col->addWidget(buildPrompt(q));
    // A type that is neither fill nor order, a missing one included, is handled as a choice
    // between options.
    if (type == QLatin1String("fill"))
        col->addWidget(buildFillAnswer(current, locked));
    else if (type == QLatin1String("order"))
        col->addWidget(buildOrderAnswer(current, locked));
    else
        col->addWidget(buildChoiceOptions(current, locked));

    if (feedback) {
        // At position 4 of 5 questions 4 + 1 reaches the count, and the button announces the end
        // of the round. Both labels call the same nextQuestion(), which settles what follows.
        const bool last = current.position + 1 >= count;
        auto *next = new AppButton(textFor(last ? QStringLiteral("match_end_round") : QStringLiteral("match_next")),
                                   [this] { m_state->nextQuestion(); });
        next->setIconName(QStringLiteral("arrow_forward")).setIconAfter(true).setExpand(true);
        next->setObjectName(QStringLiteral("matchNextQuestion"));
        col->addWidget(next);
        if (feedback->explanation && !feedback->explanation->isEmpty()) {
            // The panel is made anew on each rebuild, so whether it is open is kept in the state
            // under this key. Position and id together, as in "mexpl_2_41", keep the questions of
            // a round apart.
            const QString key = QStringLiteral("mexpl_") + QString::number(current.position) + QLatin1Char('_') + QString::number(qid);
            auto *panel = new ExplanationPanel(*feedback->explanation, arabicBlockDirection(*feedback->explanation), pal.accent);
            // The open state is restored before the signal is connected, so restoring it does not
            // write back to the state.
            if (m_state->panelOpen(key))
                panel->toggle();
            connect(panel, &ExplanationPanel::toggled, this, [this, key](bool open) { m_state->setPanelOpen(key, open); });
            col->addWidget(panel);
        }
    }
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("questionCard"));
    return card;
}

// Builds the box with the question itself: picture, clock face, sound, text and the switch to the
// translation, each left out if the question lacks it. Which language is shown is remembered in
// the state by question id, so it holds through rebuilds.
QWidget *MatchPageView::buildPrompt(const QJsonObject &q)
{
    const Palette &pal = appPalette();
    const qint64 qid = asInt(q.value(QStringLiteral("id")));
    const QString german = asText(q.value(QStringLiteral("prompt_de")));
    const Lang lang = uiLang();
    // In the German UI there is nothing to translate to, so the text stays empty and the switch
    // below disappears. A language other than German and English uses the Persian text.
    const QString translation = lang == Lang::de   ? QString()
                                : lang == Lang::en ? asText(q.value(QStringLiteral("prompt_en")))
                                                   : asText(q.value(QStringLiteral("prompt_fa")));
    const bool available = !translation.isEmpty();
    // The remembered switch counts only if there is a translation in the present UI language.
    // After a change of language without one, the original text is shown instead of an empty box.
    const bool showTranslation = available && m_state->translationOn(qid);
    const QString shown = showTranslation ? translation : german;
    const QString image = asText(q.value(QStringLiteral("image_url")));
    // Both values are needed to draw the hands; with one of them missing there is no clock.
    const bool clock = matchPresent(q.value(QStringLiteral("clock_hour"))) && matchPresent(q.value(QStringLiteral("clock_minute")));

    auto *inner = new QWidget;
    auto *col = matchColumn(inner, 10);
    if (!image.isEmpty()) {
        auto *picture = new QuestionImage(image);
        picture->setMaximumHeight(220);
        col->addWidget(picture);
    }
    if (clock)
        col->addWidget(new MatchClockFace(int(asInt(q.value(QStringLiteral("clock_hour")))),
                                          int(asInt(q.value(QStringLiteral("clock_minute"))))),
                       0, Qt::AlignHCenter);
    const QString audio = asText(q.value(QStringLiteral("audio_url")));
    if (!audio.isEmpty()) {
        // The address is captured by value: q refers to a question held by the caller, which is
        // gone by the time of the tap.
        auto *play = new AppButton(textFor(QStringLiteral("match_play_audio")), [this, audio] { m_state->playAudio(audio); },
                                   BtnKind::secondary);
        play->setIconName(QStringLiteral("volume_up"));
        play->setObjectName(QStringLiteral("matchPlayAudio"));
        col->addWidget(play, 0, Qt::AlignHCenter);
    }
    // The text is smaller, 15 instead of 20, when a picture or clock above it carries the
    // question. Its direction follows the text shown, so switching to a Persian translation turns
    // it around.
    auto *text = new TappableText(shown, kit::font(!image.isEmpty() || clock ? 15 : 20, 800), pal.text, Qt::AlignHCenter,
                                  !showTranslation, arabicBlockDirection(shown));
    text->setObjectName(QStringLiteral("matchPrompt"));
    col->addWidget(text);
    if (!showTranslation) {
        // The pinyin row belongs to the original text and is left out under a translation. The
        // options are examined as well, since the prompt alone may not show that the question is
        // about Chinese.
        auto *pinyin = new PinyinRow(shown, optionsLookChinese(q));
        const QString key = QStringLiteral("py") + QString::number(qid);
        // As with the explanation, the toggle is replayed before connecting so that it is not
        // reported as a tap.
        if (m_state->panelOpen(key))
            pinyin->toggle();
        connect(pinyin, &PinyinRow::toggled, this, [this, key](bool open) { m_state->setPanelOpen(key, open); });
        col->addWidget(pinyin);
    }
    if (available) {
        auto *rowInner = new QWidget;
        auto *row = new QHBoxLayout(rowInner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addStretch(1);
        row->addWidget(new IconView(QStringLiteral("translate"), pal.textMuted, 16));
        auto *label = kit::label(textFor(showTranslation ? QStringLiteral("match_show_german") : QStringLiteral("match_translate")),
                                 13, 600, pal.textMuted);
        label->setObjectName(QStringLiteral("matchTranslateLabel"));
        row->addWidget(label);
        row->addStretch(1);
        auto *toggle = new PressScale(rowInner, [this, qid] { m_state->toggleTranslation(qid); });
        toggle->setObjectName(QStringLiteral("matchTranslate"));
        col->addWidget(toggle);
    }
    auto *box = new AppCard(inner, QMargins(14, 14, 14, 14), 16);
    box->setBorderColor(pal.border);
    box->setObjectName(QStringLiteral("matchPromptBox"));
    return box;
}

// Lists the answers in a shuffled order that the state keeps, so they do not change places on a
// rebuild. Two numberings meet here: i is the place on screen and k the index the server knows.
// With the order 2, 0, 1 the first tile is labelled 1, shows option 2 and sends 2.
QWidget *MatchPageView::buildChoiceOptions(const MatchCurrentQuestion &current, bool locked)
{
    const QStringList options = MatchPageState::displayedOptions(current.question);
    const QList<int> order = m_state->optionOrder(current.question, int(options.size()));
    const auto &feedback = m_state->feedback;
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("matchChoices"));
    auto *col = matchColumn(w, 8);
    for (int i = 0; i < order.size(); ++i) {
        const int k = order.at(i);
        // An index outside the list is skipped, so a tile is not built from text that does not
        // exist.
        if (k < 0 || k >= options.size())
            continue;
        OptionTileState tileState = OptionTileState::Idle;
        if (feedback) {
            // The correct option is tested first, so a right choice shows as correct and not as
            // wrong. After a time-out chosen is -1 and matches no tile: the right answer is marked
            // and the others are dimmed.
            if (k == feedback->correctIndex)
                tileState = OptionTileState::Correct;
            else if (k == feedback->chosen)
                tileState = OptionTileState::Wrong;
            else
                tileState = OptionTileState::Dim;
        }
        std::function<void()> onTap;
        // The question and the index are copied into the handler, because the parameter is gone
        // when the tap comes.
        if (!locked)
            onTap = [this, current, k] { m_state->sendAnswer(current, k, std::nullopt); };
        auto *tile = new OptionTile(i + 1, options.at(k), tileState, onTap);
        // Keeps the server's index on the tile, whose visible number is just its place on screen.
        tile->setProperty("serverIndex", k);
        col->addWidget(tile);
    }
    return w;
}

// Shows the sentence built so far in a box and the tiles not yet used below it. Picks are indexes
// into the tile list, not words, so equal words stay apart: of "die", "Katze", "die" with pick 2,
// the first "die" is still on offer.
QWidget *MatchPageView::buildOrderAnswer(const MatchCurrentQuestion &current, bool locked)
{
    const Palette &pal = appPalette();
    QStringList tiles;
    for (const QJsonValue &v : current.question.value(QStringLiteral("tiles")).toArray())
        tiles << asText(v);
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("matchOrder"));
    auto *col = matchColumn(w, 10);
    auto *help = kit::label(textFor(QStringLiteral("match_order_help")), 14, 700, pal.text);
    help->setAlignment(Qt::AlignCenter);
    col->addWidget(help);

    auto *boxInner = new QWidget;
    // The sentence is read from left to right, so the box, the pool and their flows are fixed to
    // that direction whatever the UI language is.
    boxInner->setLayoutDirection(Qt::LeftToRight);
    boxInner->setObjectName(QStringLiteral("orderPicked"));
    if (m_state->orderPicks.isEmpty()) {
        auto *v = new QVBoxLayout(boxInner);
        v->setContentsMargins(0, 0, 0, 0);
        auto *hint = kit::label(textFor(QStringLiteral("match_order_hint")), 13, 500, pal.textMuted);
        hint->setAlignment(Qt::AlignCenter);
        v->addWidget(hint);
    } else {
        auto *flow = new FlowLayout(boxInner, 8, 8);
        flow->setLeftToRight(true);
        for (int pick : m_state->orderPicks) {
            // A pick that does not fit the present tile list is passed over instead of reading
            // beyond its end.
            if (pick < 0 || pick >= tiles.size())
                continue;
            std::function<void()> onTap;
            if (!locked)
                onTap = [this, pick] { m_state->unpickOrderTile(pick); };
            flow->addWidget(new WordChip(tiles.at(pick), onTap, true));
        }
    }
    auto *box = new AppCard(boxInner, QMargins(12, 12, 12, 12), 14);
    box->setColor(kit::blend(kit::alpha(QColor(0xC9A765), 0.12), pal.surface));
    box->setBorderColor(QColor(0xC9A765));
    box->setMinimumHeight(60);
    col->addWidget(box);

    auto *pool = new QWidget;
    pool->setObjectName(QStringLiteral("orderPool"));
    pool->setLayoutDirection(Qt::LeftToRight);
    auto *flow = new FlowLayout(pool, 8, 8);
    flow->setLeftToRight(true);
    flow->setCentered(true);
    for (int i = 0; i < tiles.size(); ++i) {
        if (m_state->orderPicks.contains(i))
            continue;
        std::function<void()> onTap;
        if (!locked)
            onTap = [this, i] { m_state->pickOrderTile(i); };
        flow->addWidget(new WordChip(tiles.at(i), onTap, false));
    }
    col->addWidget(pool);

    const auto &feedback = m_state->feedback;
    if (!feedback) {
        std::function<void()> onSubmit;
        // One picked tile is enough to submit; a shorter sentence is sent as it stands. With
        // nothing picked or an answer on its way the button gets no action.
        if (!m_state->orderPicks.isEmpty() && !m_state->posting)
            onSubmit = [this, current] {
                // The text is put together at the tap, from the picks held then. The -1 says that
                // the answer is not one of numbered options.
                m_state->sendAnswer(current, -1, m_state->orderAnswerText(current.question));
            };
        auto *submit = new AppButton(textFor(QStringLiteral("match_submit")), onSubmit);
        submit->setExpand(true).setLoading(m_state->posting);
        submit->setObjectName(QStringLiteral("matchSubmit"));
        col->addWidget(submit);
    } else if (feedback->isCorrect) {
        col->addWidget(resultBanner(true, textFor(QStringLiteral("match_correct"))));
    } else {
        // If the reply brought no correct text, a dash fills the gap in the sentence.
        col->addWidget(resultBanner(false, textFor(QStringLiteral("match_correct_order"),
                                                  {{QStringLiteral("a"), feedback->correctText.value_or(QStringLiteral("—"))}})));
    }
    return w;
}

// Unlike the other inputs, the text field is carried from one rebuild to the next, so that a poll
// does not take away the cursor or selection while the learner types. The submit button and the
// banner around it are made anew each time.
QWidget *MatchPageView::buildFillAnswer(const MatchCurrentQuestion &current, bool locked)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("matchFill"));
    auto *col = matchColumn(w, 10);
    const QString key = m_state->questionKeyOf(current);
    // The key ties the field to one question. A new question gets a new field, while a rebuild
    // within the same question reuses the old one.
    if (!m_fill || m_fillKey != key) {
        delete m_fill;
        m_fillKey = key;
        m_fill = new QLineEdit(this);
        m_fill->setObjectName(QStringLiteral("matchFillField"));
        // With the direction fixed, AlignLeft really means left; in a right-to-left layout Qt
        // would mirror it.
        m_fill->setLayoutDirection(Qt::LeftToRight);
        m_fill->setAlignment(Qt::AlignLeft);
        // The text is set before the signal is connected, so filling the field does not run the
        // handler below.
        m_fill->setText(m_state->fillText);
        m_fill->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:2px solid %3;border-radius:14px;"
                                             "padding:10px 12px;font-size:16px;}")
                                  .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
        // Typing stores the text without a rebuild, so the submit button is switched on or off
        // from here. The handler lives as long as the field, hence it asks the state for the
        // current question at the press instead of holding on to the one from the first build.
        connect(m_fill, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_state->fillText = text;
            if (m_fillSubmit)
                m_fillSubmit->setOnPressed(text.trimmed().isEmpty() || m_state->posting || m_state->feedback
                                               ? std::function<void()>()
                                               : [this] {
                                                     if (const auto cq = m_state->currentQuestion())
                                                         m_state->sendAnswer(*cq, -1, m_state->fillText);
                                                 });
        });
        // Enter sends the same answer as the button. Blank text is ignored, though text that
        // passes the test is handed over as typed, not trimmed.
        connect(m_fill, &QLineEdit::returnPressed, this, [this] {
            if (m_state->fillText.trimmed().isEmpty())
                return;
            if (const auto cq = m_state->currentQuestion())
                m_state->sendAnswer(*cq, -1, m_state->fillText);
        });
    }
    m_fill->setPlaceholderText(textFor(QStringLiteral("match_fill_hint")));
    // A disabled field takes no keys, which also keeps Enter from sending a second time while the
    // first answer is on its way.
    m_fill->setEnabled(!locked);
    col->addWidget(m_fill);
    // keep() hid the field explicitly, and adding it to the new card does not undo that.
    m_fill->show();
    const auto &feedback = m_state->feedback;
    if (!feedback) {
        std::function<void()> onSubmit;
        // The same conditions as in the typing handler, which does not run on a rebuild; without
        // them the new button would have no action although text is already there.
        if (!m_state->fillText.trimmed().isEmpty() && !m_state->posting)
            onSubmit = [this, current] { m_state->sendAnswer(current, -1, m_state->fillText); };
        auto *submit = new AppButton(textFor(QStringLiteral("match_submit")), onSubmit);
        submit->setExpand(true).setLoading(m_state->posting);
        submit->setObjectName(QStringLiteral("matchSubmit"));
        // The field's handler refers to the button through this member, so it has to point to the
        // newest one after each rebuild.
        m_fillSubmit = submit;
        col->addWidget(submit);
    } else if (feedback->isCorrect) {
        col->addWidget(resultBanner(true, textFor(QStringLiteral("match_correct"))));
    } else {
        col->addWidget(resultBanner(false, textFor(QStringLiteral("match_correct_answer"),
                                                  {{QStringLiteral("a"), feedback->correctText.value_or(QStringLiteral("—"))}})));
    }
    return w;
}

// The line under a typed or ordered answer, in the colours of right or wrong. The object name
// differs by outcome, while the label's name is the same for both.
QWidget *MatchPageView::resultBanner(bool right, const QString &text)
{
    const Palette &pal = appPalette();
    const QColor c = right ? pal.success : pal.wrong;
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(right ? QStringLiteral("check") : QStringLiteral("close"), c, 20));
    auto *label = kit::label(text, 14, 700, c);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("resultBannerText"));
    if (!right) {
        // The wrong banner quotes the expected answer, so it is set from left to right and wraps
        // if it is long.
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    row->addWidget(label, 1);
    auto *card = new AppCard(inner, QMargins(12, 10, 12, 10), 14);
    card->setColor(right ? pal.successTint : pal.wrongTint);
    card->setBorderColor(kit::alpha(c, 0.5));
    card->setObjectName(right ? QStringLiteral("bannerRight") : QStringLiteral("bannerWrong"));
    return card;
}

// Runs on each change of the time left and touches only the bar, so the clock does not cause a
// rebuild. The bar may not exist yet outside a question, and with feedback it must stay at the 0
// it was built with, so both cases are ignored. For example, 0.29 gives the warning colour and
// 0.31 the accent.
void MatchPageView::onTimeLeft(double value)
{
    if (!m_timeBar || m_state->feedback)
        return;
    m_timeBar->setValue(value);
    m_timeBar->setColor(value < 0.3 ? appPalette().wrong : appPalette().accent);
}

// ---------------------------------------------------------------- the page

MatchPage::MatchPage(int matchId, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("match_title")), new MatchPageView(matchId), parent)
    , m_matchId(matchId)
{
    setObjectName(QStringLiteral("matchPage"));
    // The cast relies on body() returning the widget handed to the base class in the initialiser,
    // which is a MatchPageView.
    m_view = static_cast<MatchPageView *>(body());
    m_state = m_view->state();
    // Pushes, the replacing rematch and closing act on the page as it lies on the stack.
    m_state->setContext(this);
    // The stack is looked up when the request comes, not at construction, when the page need not
    // be on one yet. If there is none, the request has no effect.
    connect(m_state, &MatchPageState::closeRequested, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });
}

MatchPage::~MatchPage() = default;

MatchHistoryPage *MatchPage::historyPanel() const
{
    return m_view->historyPanel();
}

int MatchPage::rebuildCount() const
{
    return m_view->rebuildCount();
}
