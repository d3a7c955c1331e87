/*
 * Runs the teacher's side of a live quiz: it looks for a session still running, offers a form to
 * create one, and drives it through its phases with commands. When the page is first shown,
 * resume() asks the server once and ends in either a followed session or the create form. Buttons
 * call the state, the state posts and then raises changed() or applies the returned record, and
 * rebuild() makes the view for the new situation. The widgets keep no choices of their own;
 * language, level, count and the armed end button live in the state and so survive a rebuild.
 */
#include "teacher/live_host_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>

// ---- state ----

LiveHostPageState::LiveHostPageState(QWidget *screen, QObject *parent)
    : LivePollState(screen, parent)
{
    // Connected in the state's own constructor, before the page can connect its rebuild, and
    // direct connections run in the order they were made. The bookkeeping is therefore done when
    // the view is built.
    connect(this, &LivePollState::changed, this, &LiveHostPageState::noteShown);
}

// Takes the field by reference so that the text setters share one rule: store and signal only on a
// real change. Tapping the chip that is already chosen thus causes no rebuild.
void LiveHostPageState::setChoice(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void LiveHostPageState::setLang(const QString &v) { setChoice(m_lang, v); }
void LiveHostPageState::setLevel(const QString &v) { setChoice(m_level, v); }
void LiveHostPageState::setMode(const QString &v) { setChoice(m_mode, v); }
void LiveHostPageState::setUi(const QString &v) { setChoice(m_ui, v); }

// The number setters follow the same rule as setChoice(). The value is not checked against a range
// here; the form offers only its fixed chips.
void LiveHostPageState::setCount(int v)
{
    if (m_count == v)
        return;
    m_count = v;
    Q_EMIT changed();
}

void LiveHostPageState::setSecs(int v)
{
    if (m_secs == v)
        return;
    m_secs = v;
    Q_EMIT changed();
}

// Uses the code as the record has it, not the digits shown in the lobby. A code of 482913 gives an
// address ending in "/live?code=482913"; without a record the value after the equals sign is
// empty.
QString LiveHostPageState::joinLink() const
{
    const QString code = liveState() ? asText(liveState()->value(QStringLiteral("code"))) : QString();
    // The code is a query value: percent-encoded, so nothing in it can change the address.
    return ApiClient::instance().siteBaseUrl() + QStringLiteral("/live?code=")
        + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

// The question number counts from 0: with 12 questions, number 11 gives 12 >= 12 and is the last,
// while number 10 gives 11 and is not. Without a record the answer is false.
bool LiveHostPageState::lastQuestion() const
{
    if (!liveState())
        return false;
    return asInt(liveState()->value(QStringLiteral("q"))) + 1 >= asInt(liveState()->value(QStringLiteral("qcount")));
}

// The flag is set before the timer starts, so a second call while the first is still waiting does
// not ask the server twice.
void LiveHostPageState::scheduleResume()
{
    if (m_resumeScheduled)
        return;
    m_resumeScheduled = true;
    QPointer<LiveHostPageState> self(this);
    // After the first frame: the progress indicator is on screen while the server is asked.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->disposed())
            startDetached(self->resume());
    });
}

// Picks the form's starting language and looks for a session to continue. Whatever the request
// brings, a state that still exists leaves the resuming phase at the end; otherwise rebuild()
// would stay on the progress view.
QCoro::Task<void> LiveHostPageState::resume()
{
    QPointer<LiveHostPageState> self(this);
    const QString uiCode = langName(uiLang());
    // These are the same codes as the chips under live_host_ui in buildCreate(). An app language
    // outside the list leaves m_ui as it was, since no chip could show it as chosen. Keep both
    // lists in step.
    static const QStringList uiChoices { QStringLiteral("fa"), QStringLiteral("en"), QStringLiteral("de"),
        QStringLiteral("ar"), QStringLiteral("hi"), QStringLiteral("zh") };
    if (uiChoices.contains(uiCode))
        m_ui = uiCode;
    // Taken before the wait: if the followed session changes while the request is under way,
    // follows(token) fails below and the session found is ignored.
    const quint64 token = followToken();
    std::optional<qint64> found;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(
            live::action, { { QStringLiteral("action"), QStringLiteral("active") } });
        // Only an id above 0 counts as a running session.
        const qint64 id = asInt(asJsonMapOrEmpty(data).value(QStringLiteral("id")));
        if (id > 0)
            found = id;
    } catch (...) {
        // No running session to resume: the create form.
    }
    // The guarded pointer must be tested before disposed(), which would otherwise be called on an
    // object that may already be deleted.
    if (!self || disposed())
        co_return;
    // The session is followed before m_resuming is cleared, so the page passes from one progress
    // state to the next and the create form does not flash up in between.
    if (found && follows(token))
        followSession(*found);
    m_resuming = false;
    Q_EMIT changed();
}

// Sends the choices as they are when the button is pressed. Without a reply no session is followed
// and the form keeps its values for another try.
QCoro::Task<void> LiveHostPageState::create()
{
    if (busy())
        co_return;
    const auto reply = co_await postWhileBusy(QJsonObject { { "action", "create" }, { "lang", m_lang },
        { "level", m_level }, { "mode", m_mode }, { "ui", m_ui }, { "count", m_count }, { "secs", m_secs } });
    if (reply)
        followReplySession(*reply);
}

// The name is taken by value because a coroutine outlives the call that starts it; a reference to
// the caller's temporary would dangle after the first wait. There is no busy check in this method:
// the start, reveal and next buttons get no handler while busy, and the end button keeps its own.
// An empty reply carries no record, so the page is only told to rebuild from the one it has.
QCoro::Task<void> LiveHostPageState::command(QString subAction)
{
    if (!sessionId())
        co_return;
    const auto reply = co_await postWhileBusy(QJsonObject { { "action", subAction }, { "id", *sessionId() } });
    if (!reply)
        co_return;
    // The record of the command's answer is newer than any poll still on its way.
    if (reply->isEmpty())
        Q_EMIT changed();
    else
        applyCommandState(followToken(), *reply);
}

// Ending takes two presses. The first arms the button, and the signal rebuilds it with the
// question as its text; the second disarms it and sends the command. Disarming comes before
// sending, so a further press during the request asks again.
void LiveHostPageState::pressEnd()
{
    if (!m_endArmed) {
        m_endArmed = true;
        Q_EMIT changed();
        return;
    }
    m_endArmed = false;
    Q_EMIT changed();
    startDetached(command(QStringLiteral("end")));
}

void LiveHostPageState::copyJoinLink()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(joinLink());
    showToast(screen(), textFor(QStringLiteral("live_host_copied")));
}

// Clears the done flag so that the end of the next session gives its signal too. The form's
// choices are not touched here.
void LiveHostPageState::newSession()
{
    stopPolling();
    m_doneSignalled = false;
    dropSession();
}

// Polls repeat the final record, and the flag limits the vibration to the first time it is seen.
void LiveHostPageState::noteShown()
{
    if (!liveState() || disposed() || phase() != live::done || m_doneSignalled)
        return;
    m_doneSignalled = true;
    live::haptic(HapticKind::vibrate);
}

// ---- chips ----

namespace {

// One selectable value of the create form. It does not change its own look when tapped: the tap
// goes to a setter of the state, whose signal rebuilds the form with new chips.
class LiveChoiceChip : public QWidget {
public:
    LiveChoiceChip(QString label, bool chosen, std::function<void()> onTap)
        : m_label(std::move(label))
        , m_chosen(chosen)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("liveChip"));
        setAccessibleName(m_label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QString label() const { return m_label; }
    bool chosen() const { return m_chosen; }
    // The label gets 13 pixels on either side and the chip is at least 44 wide. A label of 10
    // pixels would give 36 and is raised to 44, one of 60 gives 86. The font must be the one used
    // in paintEvent(), or the text would not fit the measured size.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(kit::font(12, 900));
        return { std::max(44, fm.horizontalAdvance(m_label) + 26), fm.height() + 16 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn one pixel inside the edge, because half of the pen's width lies outside the path
        // and would be cut off at the widget's border.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const bool light = isLightTheme();
        if (m_chosen) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor(0xA78BFA));
            g.setColorAt(1, QColor(0x8B5CF6));
            p.setBrush(g);
            p.setPen(QPen(QColor(0xDDD6FE), 1.5));
        } else {
            p.setBrush(light ? QColor(0, 0, 0, 10) : QColor(255, 255, 255, 15));
            p.setPen(QPen(light ? QColor(0, 0, 0, 30) : QColor(255, 255, 255, 36), 1));
        }
        p.drawRoundedRect(r, 12, 12);
        p.setFont(kit::font(12, 900));
        p.setPen(m_chosen ? QColor(Qt::white) : (light ? QColor(0x5B5D7E) : QColor(0xA5A7C8)));
        p.drawText(r, Qt::AlignCenter, m_label);
    }
    // Acts on release and only inside the chip, so a press can be called off by dragging away. The
    // handler comes last because it can lead to a rebuild that replaces this chip.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_label;
    bool m_chosen;
    std::function<void()> m_onTap;
};

// The value stays a number for the comparison and the setter; only the label is written in the
// digits of the language.
QList<QPair<QVariant, QString>> numberChips(const QList<int> &values)
{
    QList<QPair<QVariant, QString>> chips;
    for (const int v : values)
        chips.append({ QVariant(v), localizeDigits(QVariant(v)) });
    return chips;
}

// The value is the code sent to the server and the label is what the teacher reads. It is stored
// as a QString so that it compares equal to the current choice, which is a QString as well.
QList<QPair<QVariant, QString>> namedChips(const QList<QPair<const char *, QString>> &values)
{
    QList<QPair<QVariant, QString>> chips;
    for (const auto &[value, label] : values)
        chips.append({ QVariant(QString::fromUtf8(value)), label });
    return chips;
}

} // namespace

// The label key becomes part of the object name, so the rows of the form can be told apart, as in
// "liveChoice_live_host_level".
QWidget *labelledChoice(const QString &labelKey, QWidget *chips)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("liveChoice_") + labelKey);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 12);
    v->setSpacing(6);
    v->addWidget(liveCapsLabel(labelKey, 11, 1.8, liveInk(0.6), Qt::AlignLeading | Qt::AlignVCenter));
    v->addWidget(chips);
    return box;
}

// Compares each value with the current one to find the chip to highlight. If none is equal, no
// chip is highlighted.
QWidget *choiceChips(const QList<QPair<QVariant, QString>> &chips, const QVariant &current,
    std::function<void(const QVariant &)> onPick)
{
    auto *box = new QWidget;
    auto *flow = new FlowLayout(box, 6, 6);
    for (const auto &[value, label] : chips) {
        // The tap comes long after the list passed in is gone, so the handler keeps its own copy
        // of the value.
        const QVariant v = value;
        flow->addWidget(new LiveChoiceChip(label, value == current, [onPick, v] { onPick(v); }));
    }
    return box;
}

// ---- page ----

LiveHostPage::LiveHostPage(QWidget *parent)
    : LivePageFrame(parent)
    , m_state(new LiveHostPageState(this, this))
{
    setObjectName(QStringLiteral("liveHostPage"));
    connect(m_state, &LivePollState::changed, this, &LiveHostPage::rebuild);
    followPollState(m_state);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &LiveHostPage::rebuild);
    // The first view is built here, before the page is shown; the request for a running session
    // waits for showEvent().
    rebuild();
}

// Marks the state as disposed while it still exists, so a resume still waiting for its timer is
// not started.
LiveHostPage::~LiveHostPage()
{
    m_state->dispose();
}

// A page can be hidden and shown again, and only the first time looks for a running session.
void LiveHostPage::showEvent(QShowEvent *e)
{
    LivePageFrame::showEvent(e);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_state->scheduleResume();
    }
}

void LiveHostPage::rebuild()
{
    setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
    // Resuming is checked before the missing session, so the create form does not appear while the
    // server may still name a running one. The second case is a session that is followed but has
    // no record yet. Past this check and the next, the builders can read *liveState().
    if (m_state->resuming() || (m_state->sessionId() && !m_state->liveState())) {
        m_view = QStringLiteral("progress");
        showProgress();
        return;
    }
    if (!m_state->sessionId()) {
        m_view = QStringLiteral("create");
        setParts(buildCreate());
        return;
    }
    m_view = showPhase(m_state->phase(), [this] { return buildLobby(); }, [this] { return buildDone(); },
        [this] { return buildQuestion(); });
}

QList<QWidget *> LiveHostPage::buildCreate()
{
    LiveHostPageState *s = m_state;
    QList<QWidget *> parts;
    parts << liveCentred(new ArcadeTitle(textFor(QStringLiteral("live_title")), 36));
    parts << liveLabel(textFor(QStringLiteral("live_host_sub")), 12.5, 600, liveInk(0.7));

    auto *content = new QWidget;
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Turns a setter for text into the handler for a QVariant that choiceChips() expects.
    auto pickText = [](std::function<void(const QString &)> set) {
        return [set](const QVariant &value) { set(value.toString()); };
    };
    // Languages are labelled with their own names, so these labels are the same in every app
    // language and need no lookup.
    v->addWidget(labelledChoice(QStringLiteral("live_host_language"),
        choiceChips(namedChips({ { "de", QStringLiteral("Deutsch") }, { "en", QStringLiteral("English") },
                        { "zh", QStringLiteral("中文") }, { "tr", QStringLiteral("Türkçe") } }),
            s->lang(), pickText([s](const QString &x) { s->setLang(x); }))));
    v->addWidget(labelledChoice(QStringLiteral("live_host_level"),
        choiceChips(namedChips({ { "A1", QStringLiteral("A1") }, { "A2", QStringLiteral("A2") },
                        { "B1", QStringLiteral("B1") }, { "B2", QStringLiteral("B2") }, { "C1", QStringLiteral("C1") } }),
            s->level(), pickText([s](const QString &x) { s->setLevel(x); }))));
    v->addWidget(labelledChoice(QStringLiteral("live_host_mode"),
        choiceChips(namedChips({ { "classic", textFor(QStringLiteral("live_host_mode_classic")) },
                        { "reverse", textFor(QStringLiteral("live_host_mode_reverse")) } }),
            s->mode(), pickText([s](const QString &x) { s->setMode(x); }))));
    v->addWidget(labelledChoice(QStringLiteral("live_host_count"),
        choiceChips(numberChips({ 8, 12, 16, 20, 30 }), s->count(), [s](const QVariant &x) { s->setCount(x.toInt()); })));
    v->addWidget(labelledChoice(QStringLiteral("live_host_secs"),
        choiceChips(numberChips({ 10, 15, 20, 30 }), s->secs(), [s](const QVariant &x) { s->setSecs(x.toInt()); })));
    v->addWidget(labelledChoice(QStringLiteral("live_host_ui"),
        choiceChips(namedChips({ { "fa", QStringLiteral("فارسی") }, { "en", QStringLiteral("English") },
                        { "de", QStringLiteral("Deutsch") }, { "ar", QStringLiteral("العربية") },
                        { "hi", QStringLiteral("हिन्दी") }, { "zh", QStringLiteral("中文") } }),
            s->ui(), pickText([s](const QString &x) { s->setUi(x); }))));
    parts << liveCard(content, QMargins(16, 16, 16, 6));
    // Left empty during a request, so a second press cannot create another session; create()
    // checks busy() as well.
    std::function<void()> onCreate;
    if (!s->busy())
        onCreate = [s] { startDetached(s->create()); };
    auto *create = GameButton::green(textFor(QStringLiteral("live_host_create")), onCreate, true);
    create->setObjectName(QStringLiteral("liveCreateButton"));
    parts << create;
    return parts;
}

// The text follows endArmed(), which is why pressEnd() has to signal each change of it.
QWidget *LiveHostPage::endButton()
{
    const QString text = m_state->endArmed() ? textFor(QStringLiteral("live_host_end_ask")) + QStringLiteral(" ✓")
                                             : textFor(QStringLiteral("live_host_end"));
    // Never disabled while a command runs: ending must stay possible.
    auto *end = new AppButton(text, [this] { m_state->pressEnd(); }, BtnKind::ghost);
    end->setObjectName(QStringLiteral("liveEndButton"));
    return liveCentred(end);
}

QList<QWidget *> LiveHostPage::buildLobby()
{
    const QJsonObject &record = *m_state->liveState();
    QList<QWidget *> parts;
    parts << liveLabel(textFor(QStringLiteral("live_host_join_at")), 12, 700, liveInk(0.7));

    auto *codeBox = new QWidget;
    auto *cv = new QVBoxLayout(codeBox);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(4);
    cv->addWidget(liveCapsLabel(QStringLiteral("live_code_label"), 10, 2, liveInk(0.6)));
    // The code reads left to right in every language, in the digits the host reads out (the
    // join field takes Persian digits as well).
    const QString codeText = asText(record.value(QStringLiteral("code")));
    // Only the picture of the code changes: 482913 is shown as ۴۸۲۹۱۳ in Persian, while the copied
    // link keeps the digits of the record.
    auto *code = new ArcadeTitle(uiLang() == Lang::fa ? toPersianDigits(codeText) : codeText, 52);
    code->setObjectName(QStringLiteral("liveCode"));
    code->setLayoutDirection(Qt::LeftToRight);
    // Room for the slant of the last digit at this size.
    code->setMinimumWidth(code->sizeHint().width() + 24);
    cv->addWidget(liveCentred(code));
    parts << liveCard(codeBox);

    auto *copy = liveBlueButton(textFor(QStringLiteral("live_host_copy")), [this] { m_state->copyJoinLink(); }, false);
    copy->setObjectName(QStringLiteral("liveCopyButton"));
    parts << liveCentred(copy);

    auto *joinedBox = new QWidget;
    auto *jv = new QVBoxLayout(joinedBox);
    jv->setContentsMargins(0, 0, 0, 0);
    jv->setSpacing(10);
    auto *count = kit::label(liveNumberText(record.value(QStringLiteral("players"))) + QLatin1Char(' ')
            + textFor(QStringLiteral("live_players_in")),
        12, 900, wgAccentColor(themeBrightness()));
    count->setObjectName(QStringLiteral("livePlayersCount"));
    jv->addWidget(count);
    // The list fills the chips only. The number above it and the check for the start button use
    // the separate players field.
    const QList<QJsonObject> joined = asMapItems(record.value(QStringLiteral("joined")));
    if (joined.isEmpty()) {
        auto *waiting = kit::label(textFor(QStringLiteral("live_host_waiting")), 12, 500, liveInk(0.6));
        waiting->setObjectName(QStringLiteral("liveWaiting"));
        jv->addWidget(waiting);
    } else {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("liveJoined"));
        auto *flow = new FlowLayout(chips, 8, 8);
        for (const QJsonObject &person : joined) {
            auto *chip = new QWidget;
            chip->setObjectName(QStringLiteral("liveJoinedChip"));
            chip->setAttribute(Qt::WA_StyledBackground);
            // The selector by object name keeps the background and the rounding on the chip
            // itself; a bare rule would pass on to the avatar and the label inside.
            chip->setStyleSheet(QStringLiteral("#liveJoinedChip { background: %1; border-radius: 16px; }")
                                    .arg(kit::alpha(liveInk(), 0.1).name(QColor::HexArgb)));
            auto *h = new QHBoxLayout(chip);
            h->setContentsMargins(4, 4, 12, 4);
            h->setSpacing(6);
            h->addWidget(makeFramedAvatar(liveAvatarArgs(person, 24)));
            h->addWidget(kit::label(asText(person.value(QStringLiteral("name"))), 12, 700, liveInk()));
            flow->addWidget(chip);
        }
        jv->addWidget(chips);
    }
    parts << liveCard(joinedBox);

    std::function<void()> onStart;
    // A quiz without players cannot be started: the button has no handler until the record counts
    // at least one, and none while a command is under way.
    if (!m_state->busy() && asInt(record.value(QStringLiteral("players"))) != 0)
        onStart = [this] { startDetached(m_state->command(QStringLiteral("start"))); };
    auto *start = GameButton::green(textFor(QStringLiteral("live_host_start")), onStart, true);
    start->setObjectName(QStringLiteral("liveStartButton"));
    parts << start;
    parts << endButton();
    return parts;
}

// The host does not play, so the card gets a null pointer where the player's page passes the pills
// with rank and score.
QList<QWidget *> LiveHostPage::buildDone()
{
    const QList<QJsonObject> board = asMapItems(m_state->liveState()->value(QStringLiteral("board")));
    QList<QWidget *> parts;
    parts << liveGameOverCard(board, nullptr);
    parts << liveCard(new LiveBoardList(board), QMargins(10, 10, 10, 10));
    auto *again = GameButton::green(textFor(QStringLiteral("live_host_new")), [this] { m_state->newSession(); }, true);
    again->setObjectName(QStringLiteral("liveNewButton"));
    parts << again;
    return parts;
}

// Serves the open question and its reveal. Before the reveal it shows how many have answered and
// the button that ends the waiting; afterwards the correct tile, the counts, the ranking and the
// way on.
QList<QWidget *> LiveHostPage::buildQuestion()
{
    const QJsonObject &record = *m_state->liveState();
    const bool reveal = m_state->phase() == live::reveal;
    const QJsonObject question = asJsonMapOrEmpty(record.value(QStringLiteral("question")));
    QList<QWidget *> parts;

    parts << questionHeader(record);
    parts << new LiveQuestionCard(question);

    // The distribution: each count over the largest (by 1 when that is below 1); a negative
    // count shows as 0.
    QList<qint64> dist;
    const QJsonValue distValue = record.value(QStringLiteral("dist"));
    if (distValue.isArray())
        for (const QJsonValue &d : distValue.toArray())
            dist << std::max<qint64>(0, asInt(d));
    const qint64 largest = dist.isEmpty() ? 0 : *std::max_element(dist.begin(), dist.end());
    // Counts of 3, 6, -1 and 0 become 3, 6, 0 and 0, and the shares are 0.5, 1, 0 and 0. If nobody
    // answered, the divisor of 1 avoids a division by zero and the shares are all 0.
    const double divisor = largest < 1 ? 1.0 : double(largest);
    // The default of -1 matches no tile, so without a correct option in the record the reveal
    // fades them all.
    const qint64 correct = asInt(record.value(QStringLiteral("correct")), -1);
    const QStringList options = liveOptionTexts(question);
    QList<LiveOptionTile *> tiles;
    for (int i = 0; i < options.size(); ++i) {
        LiveOptionTileLook look;
        look.index = i;
        look.text = options.at(i);
        look.textPt = 15;
        look.symbolPt = 14;
        const bool isRight = reveal && correct == i;
        look.opacity = reveal && !isRight ? 0.45 : 1.0;
        look.border = isRight ? QColor(Qt::white) : QColor(255, 255, 255, 77);
        look.glow = isRight;
        // The list of counts may be shorter than the list of options; the tiles beyond its end are
        // shown without a count.
        if (reveal && i < dist.size()) {
            look.showCount = true;
            look.countShare = double(dist.at(i)) / divisor;
            look.countText = localizeDigits(QVariant::fromValue(dist.at(i)));
        }
        // The empty handler makes these tiles a display only, as the host does not answer.
        tiles << new LiveOptionTile(look, reveal ? 1.25 : 1.6, {});
    }
    parts << liveOptionsGrid(tiles);

    if (!reveal) {
        auto *answered = liveLabel(liveNumberText(record.value(QStringLiteral("answered"))) + QStringLiteral(" / ")
                + liveNumberText(record.value(QStringLiteral("players"))) + QLatin1Char(' ')
                + textFor(QStringLiteral("live_host_answered")),
            14, 900, liveInk());
        answered->setObjectName(QStringLiteral("liveAnswered"));
        parts << liveCard(answered);
        std::function<void()> onReveal;
        if (!m_state->busy())
            onReveal = [this] { startDetached(m_state->command(QStringLiteral("reveal"))); };
        auto *show = GameButton::amber(textFor(QStringLiteral("live_host_show_answer")), onReveal);
        show->setObjectName(QStringLiteral("liveRevealButton"));
        parts << show;
    } else {
        // The example is optional: a missing value, another type or an empty text adds no line.
        const QJsonValue example = record.value(QStringLiteral("example"));
        if (example.isString() && !example.toString().isEmpty()) {
            auto *line = liveLabel(example.toString(), 12, 500, liveInk(0.7));
            line->setObjectName(QStringLiteral("liveExample"));
            line->setLayoutDirection(Qt::LeftToRight);
            parts << line;
        }
        auto *content = new QWidget;
        auto *v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        v->addWidget(kit::label(textFor(QStringLiteral("live_leaderboard")), 12, 900, liveInk()));
        v->addWidget(new LiveBoardList(asMapItems(record.value(QStringLiteral("board"))), 5));
        parts << liveCard(content, QMargins(12, 12, 12, 12));
        std::function<void()> onNext;
        if (!m_state->busy())
            onNext = [this] { startDetached(m_state->command(QStringLiteral("next"))); };
        // Only the text and colour depend on the last question. Both buttons send the same "next"
        // command, and the phase in the record that follows decides what is shown.
        GameButton *next = m_state->lastQuestion()
            ? GameButton::green(textFor(QStringLiteral("live_host_finish")), onNext, true)
            : liveBlueButton(textFor(QStringLiteral("live_host_next")), onNext, true);
        next->setObjectName(QStringLiteral("liveNextButton"));
        parts << next;
    }
    // Added after both branches, so the session can be ended during a question as well as in its
    // reveal.
    parts << endButton();
    return parts;
}
