/*
 * Runs the player's side of a live quiz: a state object follows one session by polling, and the
 * page builds its widgets from whatever that state holds. A complete code leads through join() to
 * a followed session; after that, changed() first runs noteShown() and then rebuild(). A tapped
 * option is locked in m_chosenOption before it is sent, and the answer in the server's record
 * takes over once it is there. The final board is the one view that is kept and not built again,
 * for as long as its content, the language and the brightness stay the same.
 */
#include "teacher/live_class_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kept_rows.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/motion.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

// ---- state ----

QString LiveClassPageState::cleanCode(const QString &typed)
{
    // The loop stops at the sixth digit, so a longer text is cut and not refused: "12a۳4567"
    // becomes "123456", while "12-3" stays short as "123". A text without digits gives an empty
    // code.
    QString digits;
    for (const QChar c : toLatinDigits(typed)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        if (digits.size() == codeLength)
            break;
    }
    return digits;
}

LiveClassPageState::LiveClassPageState(QWidget *screen, QObject *parent)
    : LivePollState(screen, parent)
{
    // The bookkeeping runs before any view is built from the record.
    connect(this, &LivePollState::changed, this, &LiveClassPageState::noteShown);
}

// An empty result stands both for no record yet and for a record whose my_answer is not an object,
// so callers need not check liveState() first.
std::optional<QJsonObject> LiveClassPageState::ownAnswer() const
{
    if (!liveState())
        return std::nullopt;
    const QJsonValue mine = liveState()->value(QStringLiteral("my_answer"));
    if (!mine.isObject())
        return std::nullopt;
    return mine.toObject();
}

// The recorded option wins over the local one. After a tap on option 2 the result is 2 from
// m_chosenOption; if a record then carries opt 1, the result is 1. An opt that asWhole() gives no
// value for falls back to the local choice.
std::optional<int> LiveClassPageState::chosenIndex() const
{
    if (const auto own = ownAnswer()) {
        const QJsonValue opt = own->value(QStringLiteral("opt"));
        if (const auto i = asWhole(opt, wholeIntRange))
            return int(*i);
    }
    return m_chosenOption;
}

// No record, no answer and a correct field that is missing or not a boolean all count as not
// right.
bool LiveClassPageState::right() const
{
    const auto own = ownAnswer();
    return own && own->value(QStringLiteral("correct")).toBool();
}

// Comparing the cleaned codes means that typing a letter, or a seventh digit at the end, signals
// nothing.
void LiveClassPageState::codeChanged(const QString &typed)
{
    const QString code = cleanCode(typed);
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT changed();
}

// The check is repeated here because the Enter key reaches join() without going through the
// button. Without a reply no session is followed, so the join form remains.
QCoro::Task<void> LiveClassPageState::join()
{
    if (!canJoin())
        co_return;
    const auto reply = co_await postWhileBusy(QJsonObject { { "action", "join" }, { "code", m_code } });
    if (reply)
        followReplySession(*reply);
}

// The result is the same for every option, since one choice locks the whole question. It decides
// which tiles get a tap handler; answer() checks again when the tap comes.
bool LiveClassPageState::optionTappable(int option) const
{
    Q_UNUSED(option);
    return liveState() && phase() == live::question && !answered();
}

// The choice is stored before anything is sent, so a second tap finds m_chosenOption set and
// returns. The signal then rebuilds the tiles as locked without waiting for the network. The
// follow token goes along so that a late failure can be matched to the session it belongs to.
void LiveClassPageState::answer(int option)
{
    if (!liveState() || phase() != live::question || m_chosenOption || ownAnswer() || !sessionId() || option < 0)
        return;
    m_chosenOption = option;
    Q_EMIT changed();
    live::haptic(HapticKind::selection);
    startDetached(sendAnswer(followToken(), *sessionId(), option));
}

// Works on its own copies of the token, id and option, because the state may be gone or on another
// session when the request returns. Success needs no step here: the recorded answer arrives with
// the session's record.
QCoro::Task<void> LiveClassPageState::sendAnswer(quint64 token, qint64 id, int option)
{
    QPointer<LiveClassPageState> self(this);
    std::exception_ptr failure;
    try {
        co_await ApiClient::instance().post(
            live::action, QJsonObject { { "action", "answer" }, { "id", id }, { "opt", option } });
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer is tested first, since follows() may only be called on a state that still
    // exists. A failure from a session no longer followed is dropped without a message.
    if (!self || !follows(token) || !failure)
        co_return;
    // Too late for this question: the reveal tells the rest. The choice stays locked either way.
    if (!live::hasErrorCode(failure, QStringLiteral("late")))
        showApiError(screen(), failure);
}

// The typed code is not cleared here, and buildJoin() fills the field from code().
void LiveClassPageState::leave()
{
    stopPolling();
    dropSession();
}

void LiveClassPageState::close()
{
    stopPolling();
    Q_EMIT closeRequested();
}

// Question numbers start again with a new session. A leftover m_seenQuestion of 0 would make its
// first question look already seen, and an old choice would then lock it.
void LiveClassPageState::sessionDropped()
{
    m_chosenOption.reset();
    m_seenQuestion.reset();
    m_revealedQuestion.reset();
}

// Runs for every changed(), also when a poll repeats the same record, so each step compares with
// what was noted before and acts only on a difference.
void LiveClassPageState::noteShown()
{
    if (!liveState() || disposed())
        return;
    const QString p = phase();
    if (p == live::lobby)
        return;
    if (p == live::done) {
        if (!m_doneSignalled) {
            m_doneSignalled = true;
            live::haptic(HapticKind::vibrate);
        }
        return;
    }
    const qint64 q = asInt(liveState()->value(QStringLiteral("q")));
    // A phase that is not lobby, done or reveal is handled as a question.
    if (p != live::reveal) {
        // An empty optional differs from any number, so the first question always counts as new.
        // Going from question 1 to 2 clears the choice; the next poll of question 2 finds the same
        // number and keeps a choice made in between.
        if (m_seenQuestion != q) {
            m_seenQuestion = q;
            m_chosenOption.reset();
        }
        return;
    }
    // One signal per revealed question: later polls of the same reveal find the number already
    // stored. A question left unanswered gets the miss signal, as right() is false without an
    // answer.
    if (m_revealedQuestion != q) {
        m_revealedQuestion = q;
        live::haptic(right() ? HapticKind::success : HapticKind::miss);
    }
}

// ---- page ----

LiveClassPage::LiveClassPage(QWidget *parent)
    : LivePageFrame(parent)
    , m_state(new LiveClassPageState(this, this))
{
    setObjectName(QStringLiteral("liveClassPage"));
    connect(m_state, &LivePollState::changed, this, &LiveClassPage::rebuild);
    followPollState(m_state);
    // The state only asks to be closed; the page looks up its stack when the signal comes, and
    // without a stack nothing happens.
    connect(m_state, &LiveClassPageState::closeRequested, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &LiveClassPage::rebuild);
    rebuild();
}

// The state is a child object and is deleted only after this body, in the base destructor.
// Disposing it first lets noteShown() and other checks of disposed() stop early.
LiveClassPage::~LiveClassPage()
{
    m_state->dispose();
}

// The list holds guarded pointers, which turn null when a tile is deleted, so only tiles that
// still exist are returned.
QList<LiveOptionTile *> LiveClassPage::tiles() const
{
    QList<LiveOptionTile *> out;
    for (const auto &t : m_tiles)
        if (t)
            out << t;
    return out;
}

void LiveClassPage::rebuild()
{
    // The references to the old view go first, because the join, lobby and progress views create
    // no tiles and would otherwise leave old ones listed.
    m_tiles.clear();
    m_codeField = nullptr;
    setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
    // The order of the checks matters: the builders for a running session read *liveState()
    // unchecked, so they may be reached only after both a session and a record are known.
    if (!m_state->sessionId()) {
        m_view = QStringLiteral("join");
        setParts(buildJoin());
        return;
    }
    if (!m_state->liveState()) {
        m_view = QStringLiteral("progress");
        showProgress();
        return;
    }
    // The polls bring the final board again and again: as long as it reads the same, the view
    // that shows it stays.
    QByteArray doneKey;
    // Language and brightness are part of the key, so switching either one rebuilds the board
    // although the record is unchanged. In other phases the key stays empty and never matches.
    if (m_state->phase() == live::done)
        doneKey = kit::rowKey({*m_state->liveState(), uiLanguageCode(), themeBrightness() == ThemeBrightness::dark});
    // The view name is compared too: the join and progress branches return without clearing
    // m_shownDone, so an equal key alone does not prove that the board is what the page shows.
    const bool sameDone = !doneKey.isEmpty() && m_view == QLatin1String("done") && doneKey == m_shownDone;
    m_shownDone = doneKey;
    if (sameDone)
        return;
    m_view = showPhase(m_state->phase(), [this] { return buildLobby(); }, [this] { return buildDone(); },
        [this] { return buildQuestion(); });
}

namespace {

// The code field's look: large heavy digits, spaced, centred, always left to right.
class LiveCodeField : public QLineEdit {
public:
    LiveCodeField()
    {
        setObjectName(QStringLiteral("liveCodeField"));
        setMaxLength(64); // the cleaning cuts to six; a paste of a longer text is cleaned first
        setAlignment(Qt::AlignCenter);
        setLayoutDirection(Qt::LeftToRight);
        // These hints only advise an on-screen keyboard. Letters from other keyboards or a paste
        // still get in and are removed by the textChanged handler in buildJoin().
        setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers);
        setFont(kit::font(30, 900));
        setFrame(false);
        setMinimumHeight(64);
        const QColor ink = isLightTheme() ? QColor(0x1F1B4D) : QColor(Qt::white);
        // HexArgb keeps the alpha in the colour text; the default form of name() would drop it and
        // make the faint background opaque.
        setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3; border-radius: 14px; }")
                          .arg(kit::alpha(ink, 0.06).name(QColor::HexArgb), ink.name(),
                              kit::alpha(liveViolet(), 0.55).name(QColor::HexArgb)));
    }
};

} // namespace

QList<QWidget *> LiveClassPage::buildJoin()
{
    QList<QWidget *> parts;
    parts << liveBobbingMascot(110);
    auto *title = new ArcadeTitle(textFor(QStringLiteral("live_title")), 40);
    parts << liveCentred(title);
    parts << liveLabel(textFor(QStringLiteral("live_subtitle")), 13, 500, liveInk(0.7));

    auto *content = new QWidget;
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    v->addWidget(liveCapsLabel(QStringLiteral("live_code_label"), 11, 1.8, liveInk(0.75)));
    auto *field = new LiveCodeField;
    field->setPlaceholderText(textFor(QStringLiteral("live_code_ph")));
    kit::spaceTypedText(field, 8);
    // Set before textChanged is connected, so restoring the code does not run the handler below.
    field->setText(m_state->code());
    m_codeField = field;
    v->addWidget(field);
    auto *join = GameButton::green(
        textFor(QStringLiteral("live_join")), [this] { startDetached(m_state->join()); }, true);
    join->setObjectName(QStringLiteral("liveJoinButton"));
    join->setEnabled(m_state->canJoin());
    v->addWidget(join);
    // The handler belongs to the page and not to the button, so it holds the button through a
    // guarded pointer.
    QPointer<GameButton> joinRef(join);
    connect(field, &QLineEdit::textChanged, this, [this, field, joinRef](const QString &text) {
        const QString cleaned = LiveClassPageState::cleanCode(text);
        if (cleaned != text) {
            // Dropped as typed: only digits, at most six.
            const QSignalBlocker block(field);
            field->setText(cleaned);
        }
        // The state keeps the code; the join button follows its length without a rebuild.
        const QSignalBlocker quiet(m_state);
        // If the signal got through, rebuild() would replace the field while the player is typing
        // in it.
        m_state->codeChanged(cleaned);
        if (joinRef)
            joinRef->setEnabled(m_state->canJoin());
    });
    connect(field, &QLineEdit::returnPressed, this, [this] {
        if (m_state->canJoin())
            startDetached(m_state->join());
    });
    parts << liveCard(content, QMargins(18, 16, 18, 18));
    return parts;
}

QList<QWidget *> LiveClassPage::buildLobby()
{
    const QJsonObject &record = *m_state->liveState();
    QList<QWidget *> parts;
    parts << liveBobbingMascot(130);
    parts << liveCentred(new ArcadeTitle(textFor(QStringLiteral("live_title")), 40));
    auto *wait = liveLabel(textFor(QStringLiteral("live_joined_wait")), 14, 700, liveInk(0.9));
    wait->setObjectName(QStringLiteral("liveJoinedWait"));
    parts << wait;
    auto *pill = new LivePill(liveNumberText(record.value(QStringLiteral("players"))) + QLatin1Char(' ')
        + textFor(QStringLiteral("live_players_in")));
    pill->setObjectName(QStringLiteral("livePlayersPill"));
    parts << liveCentred(pill);
    auto *quit = new AppButton(textFor(QStringLiteral("wg_quit")), [this] { m_state->leave(); }, BtnKind::ghost);
    quit->setObjectName(QStringLiteral("liveQuitButton"));
    parts << liveCentred(quit);
    return parts;
}

// The record may lack the player's own entry; the pills are then left out and the card gets a null
// pointer. With rank 3 and total 24 the first pill ends in "3 / 24".
QList<QWidget *> LiveClassPage::buildDone()
{
    const QJsonObject &record = *m_state->liveState();
    const QList<QJsonObject> board = asMapItems(record.value(QStringLiteral("board")));
    const QJsonObject me = asJsonMapOrEmpty(record.value(QStringLiteral("me")));
    QWidget *pills = nullptr;
    if (!me.isEmpty()) {
        pills = new QWidget;
        pills->setObjectName(QStringLiteral("liveMyPills"));
        auto *flow = new FlowLayout(pills, 8, 8);
        flow->setCentered(true);
        const QString sep = QStringLiteral(": ");
        flow->addWidget(new LivePill(textFor(QStringLiteral("live_your_rank")) + sep
            + liveNumberText(me.value(QStringLiteral("rank"))) + QStringLiteral(" / ")
            + liveNumberText(record.value(QStringLiteral("total")))));
        flow->addWidget(new LivePill(
            textFor(QStringLiteral("live_score")) + sep + liveNumberText(me.value(QStringLiteral("score")))));
        flow->addWidget(new LivePill(
            textFor(QStringLiteral("live_correct_n")) + sep + liveNumberText(me.value(QStringLiteral("correct_n")))));
    }
    QList<QWidget *> parts;
    parts << liveGameOverCard(board, pills);
    parts << liveCard(new LiveBoardList(board, 10), QMargins(10, 10, 10, 10));
    auto *back = GameButton::slate(textFor(QStringLiteral("live_back")), [this] { m_state->close(); });
    back->setObjectName(QStringLiteral("liveBackButton"));
    parts << back;
    return parts;
}

// There are three texts but two looks: a missing answer has its own text and shares the colours,
// icon and object name of a wrong one.
QWidget *LiveClassPage::buildBanner()
{
    const bool right = m_state->right();
    const auto own = m_state->ownAnswer();
    QString key = !own ? QStringLiteral("live_no_answer") : right ? QStringLiteral("live_correct")
                                                                  : QStringLiteral("live_wrong");
    class Banner : public QWidget {
    public:
        explicit Banner(bool right)
            : m_right(right)
        { }
        bool m_right;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient g(rect().topLeft(), rect().bottomRight());
            g.setColorAt(0, m_right ? QColor(0x4ADE80) : QColor(0xFB7185));
            g.setColorAt(1, m_right ? QColor(0x16A34A) : QColor(0xE11D48));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(QRectF(rect()), 16, 16);
        }
    };
    auto *banner = new Banner(right);
    banner->setObjectName(right ? QStringLiteral("liveBannerRight") : QStringLiteral("liveBannerWrong"));
    auto *h = new QHBoxLayout(banner);
    h->setContentsMargins(14, 10, 14, 10);
    h->setSpacing(10);
    h->addWidget(new IconView(right ? QStringLiteral("check") : QStringLiteral("close"), Qt::white, 26));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *text = kit::label(textFor(key), 18, 900, Qt::white);
    text->setObjectName(QStringLiteral("liveBannerText"));
    text->setWordWrap(true);
    texts->addWidget(text);
    // right() is true only with an answer on record, so own holds a value in this branch.
    if (right) {
        auto *points = kit::label(textFor(QStringLiteral("live_points"),
                                      { { QStringLiteral("n"), asInt(own->value(QStringLiteral("points"))) } }),
            12, 900, Qt::white);
        points->setObjectName(QStringLiteral("liveBannerPoints"));
        texts->addWidget(points);
    }
    h->addLayout(texts, 1);
    return banner;
}

// Serves both the open question and its reveal; the banner and the ranking are added only in the
// reveal, the locked note only before it.
QList<QWidget *> LiveClassPage::buildQuestion()
{
    const QJsonObject &record = *m_state->liveState();
    const bool reveal = m_state->isReveal();
    const QJsonObject question = asJsonMapOrEmpty(record.value(QStringLiteral("question")));
    QList<QWidget *> parts;
    parts << questionHeader(record);
    parts << new LiveQuestionCard(question);
    if (reveal)
        parts << buildBanner();

    const QStringList options = liveOptionTexts(question);
    const bool answered = m_state->answered();
    const std::optional<int> chosen = m_state->chosenIndex();
    // The default of -1 equals no tile index, so a record without a correct option marks none.
    const qint64 correct = asInt(record.value(QStringLiteral("correct")), -1);
    QList<LiveOptionTile *> tiles;
    for (int i = 0; i < options.size(); ++i) {
        LiveOptionTileLook look;
        look.index = i;
        look.text = options.at(i);
        const bool isRight = reveal && correct == i;
        const bool mine = answered && chosen == i;
        look.mine = mine;
        // While the question is open, a choice of option 1 fades the other tiles. In the reveal
        // only the correct tile stays full: if that is option 2, the chosen option 1 fades as
        // well.
        look.opacity = (reveal && !isRight) || (!reveal && answered && !mine) ? 0.35 : 1.0;
        look.border = isRight ? QColor(Qt::white) : QColor(255, 255, 255, 89);
        look.glow = isRight;
        // Texts of up to 18 characters get the larger size, from 19 on the smaller one.
        look.textPt = options.at(i).size() < 19 ? 16 : 13;
        look.symbolPt = 16;
        // Stays empty for a locked question, which leaves the tile without a tap action.
        std::function<void()> onTap;
        if (m_state->optionTappable(i))
            onTap = [this, i] { m_state->answer(i); };
        auto *tile = new LiveOptionTile(look, 1.45, onTap);
        tiles << tile;
        m_tiles << tile;
    }
    parts << liveOptionsGrid(tiles);
    if (!reveal && answered) {
        auto *locked = liveLabel(textFor(QStringLiteral("live_locked")), 12, 700, liveInk(0.85));
        locked->setObjectName(QStringLiteral("liveLocked"));
        parts << locked;
    }
    if (reveal) {
        auto *content = new QWidget;
        auto *v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        auto *header = new QHBoxLayout;
        header->addWidget(kit::label(textFor(QStringLiteral("live_leaderboard")), 12, 900, liveInk()));
        header->addStretch(1);
        const QJsonValue meValue = record.value(QStringLiteral("me"));
        // The player's standing is added only when the record has one; rank 3 with score 1200
        // reads "3 · 1200" after the label.
        if (meValue.isObject()) {
            const QJsonObject me = meValue.toObject();
            auto *mine = kit::label(textFor(QStringLiteral("live_your_rank")) + QStringLiteral(": ")
                    + liveNumberText(me.value(QStringLiteral("rank"))) + QStringLiteral(" · ")
                    + liveNumberText(me.value(QStringLiteral("score"))),
                12, 900, wgAccentColor(themeBrightness()));
            mine->setObjectName(QStringLiteral("liveMyStanding"));
            header->addWidget(mine);
        }
        v->addLayout(header);
        v->addWidget(new LiveBoardList(asMapItems(record.value(QStringLiteral("board"))), 5));
        parts << liveCard(content, QMargins(12, 12, 12, 12));
    }
    return parts;
}
