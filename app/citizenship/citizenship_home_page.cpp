/*
 * Runs the entry screen of the citizenship test as a state object and a page that redraws itself
 * from it. Requests, sheets and stored preferences change the state, which emits changed; the page
 * answers by queueing a rebuild that creates its whole content anew from the current state. The
 * coroutines hold a QPointer to the state and check it after a wait, because the page may be
 * closed meanwhile. Server replies are also checked against the app state's generation, so that an
 * answer to an earlier session is dropped. The lock is decided once, when the state is created.
 */
#include "citizenship/citizenship_home_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "citizenship/citizenship_mock_exam_page.h"
#include "citizenship/citizenship_practice.h"
#include "citizenship/citizenship_rules.h"
#include "citizenship/citizenship_sheets.h"
#include "citizenship/citizenship_view_parts.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "ui/values/server_time.h"
#include "ui/values/quiz_text_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Read by restoreChosenState and written by chooseState; changing the name would lose the choices
// already stored.
const QString kStatePref = QStringLiteral("qv_einb_state");
} // namespace

// ---------------------------------------------------------------- state

CitizenshipHomeState::CitizenshipHomeState(QObject *parent)
    : QObject(parent)
    , m_unlocked(isCitizenshipUnlocked())
{
}

// Gives an id only when it is usable: no status yet, a missing or null field, and numbers such as
// 0 or -3 all give nothing. The practice card takes nothing as the sign to leave its buttons
// without a handler.
std::optional<qint64> CitizenshipHomeState::categoryId() const
{
    if (!m_status)
        return std::nullopt;
    const QJsonValue id = m_status->value(QStringLiteral("category_id"));
    if (id.isNull() || id.isUndefined())
        return std::nullopt;
    const qint64 n = asInt(id, 0);
    if (n <= 0)
        return std::nullopt;
    return n;
}

QList<QJsonObject> CitizenshipHomeState::results() const
{
    if (!m_status)
        return {};
    // A list of anything else shows as no history.
    return asMapItems(m_status->value(QStringLiteral("results")));
}

// Both tasks run on after their local handles are gone, so this returns without waiting for
// either, and they may finish in any order. A locked page still restores the state but never asks
// for the status.
void CitizenshipHomeState::start()
{
    auto restore = restoreChosenState();
    if (m_unlocked)
        auto load = loadCitizenshipStatus();
}

QCoro::Task<void> CitizenshipHomeState::restoreChosenState()
{
    QPointer<CitizenshipHomeState> self(this);
    const std::optional<QString> stored = co_await readPrefString(kStatePref);
    // A state picked while the store answered wins; a name that is no state is ignored.
    if (!self || m_chosenState || !stored || !germanStates().contains(*stored))
        co_return;
    // Set directly instead of through chooseState, which would write the same value back to the
    // preference.
    m_chosenState = *stored;
    Q_EMIT changed();
}

// Being a real status, this takes the page out of its loading phase. The null category leaves
// practice and topics without a handler, while the mock exam stays available because it needs only
// a chosen state.
QJsonObject CitizenshipHomeState::fallbackStatus()
{
    return QJsonObject { { QStringLiteral("category_id"), QJsonValue() }, { QStringLiteral("pass_mark"), 17 },
        { QStringLiteral("lid_pass_mark"), 15 }, { QStringLiteral("results"), QJsonArray() } };
}

// Loads the history and replaces the status with the answer, or with the fallback when the request
// throws or the answer is no JSON object. The previous status is kept during a reload, so the
// loading view appears only before the first result.
QCoro::Task<void> CitizenshipHomeState::loadCitizenshipStatus()
{
    QPointer<CitizenshipHomeState> self(this);
    // Numbers the loads so that only the latest may apply its answer. If load 1 answers after load
    // 2 has begun, it finds 2 in m_statusSeq and is dropped.
    const quint64 seq = ++m_statusSeq;
    const quint64 generation = readAppState().generation();
    ++m_statusLoads;
    Q_EMIT changed();
    std::optional<QJsonObject> answer;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("einb_mock_history"));
        if (data.isObject())
            answer = data.toObject();
    } catch (...) {
        // The page works without its history: the fallback, and no message.
    }
    // The order matters: self must be tested first, since the other two checks read members of the
    // state.
    if (!self || seq != m_statusSeq || !isCurrent(generation))
        co_return;
    m_status = answer ? *answer : fallbackStatus();
    Q_EMIT changed();
}

// Takes only names found in germanStates, so the stored value passes the same test when it is
// restored. The choice counts at once; the write to the preferences is not awaited.
void CitizenshipHomeState::chooseState(const QString &germanName)
{
    if (!germanStates().contains(germanName))
        return;
    m_chosenState = germanName;
    auto store = writePrefString(kStatePref, germanName);
    Q_EMIT changed();
}

QCoro::Task<void> CitizenshipHomeState::pickState()
{
    QPointer<CitizenshipHomeState> self(this);
    const std::optional<QString> picked = co_await showStateSheet(m_screen, m_chosenState);
    // A sheet that gives no choice leaves the earlier state as it was.
    if (!self || !picked)
        co_return;
    chooseState(*picked);
}

// Asks the server for an exam session, opens the exam page on it and reloads the history
// afterwards. Errors from the request and from opening the page are collected in failure and
// handled in one place after the try block. An answer that is unusable gives a toast and leaves
// opened false, so the history is not loaded again.
QCoro::Task<void> CitizenshipHomeState::startMockExam()
{
    // Guards the dereference of m_chosenState below and keeps a second tap from starting another
    // session while the first request is running.
    if (!m_chosenState || m_busy)
        co_return;
    QPointer<CitizenshipHomeState> self(this);
    setBusy(true);
    const quint64 generation = readAppState().generation();
    std::exception_ptr failure;
    bool opened = false;
    try {
        // The query is built before the wait, so a state picked while the request runs does not
        // change the exam being asked for.
        const ApiQuery query { { QStringLiteral("state"), *m_chosenState }, { QStringLiteral("level"), citizenshipLevel() } };
        const ApiReply reply = co_await ApiClient::instance().getReply(QStringLiteral("einb_mock_start"), query);
        if (!self)
            co_return;
        // Cleared before the generation check, so that the buttons are released even when the
        // reply is then dropped, and before the exam page opens, so that the home page is not left
        // busy beneath it.
        setBusy(false);
        if (!isCurrent(generation))
            co_return;
        // An old start from the response cache names a session the server may long have closed:
        // its hand-in would be refused or lost, so offline there is no exam.
        if (reply.fromCache)
            throw ApiError::noConnection();
        if (!isUsableStartMap(reply.data)) {
            showToast(m_screen, textFor(QStringLiteral("error_generic")), true);
            co_return;
        }
        opened = true;
        auto *exam = new CitizenshipMockExamPage(reply.data.toObject());
        co_await pushPage(m_screen, exam);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested again because the state may have been destroyed while the exam page was open or
    // before the request failed.
    if (!self)
        co_return;
    if (failure) {
        // Needed when the request itself threw, as the busy flag is then still set; after a later
        // failure it changes nothing. The flag is cleared for an outdated generation too, but the
        // error is shown only for the current one.
        setBusy(false);
        if (isCurrent(generation))
            showApiError(m_screen, failure);
        co_return;
    }
    // Brings the exam just taken into the history list. The earlier generation is used, so nothing
    // is loaded here if the session changed while the exam was open.
    if (opened && isCurrent(generation))
        co_await loadCitizenshipStatus();
}

// Emits only on a real change, which spares the page a rebuild when the flag already has that
// value.
void CitizenshipHomeState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void CitizenshipHomeState::setTopicsLoading(bool loading)
{
    if (m_topicsLoading == loading)
        return;
    m_topicsLoading = loading;
    Q_EMIT changed();
}

// Also false once the screen is gone, so callers that pass this check may open toasts and errors
// on m_screen.
bool CitizenshipHomeState::isCurrent(quint64 generation) const
{
    return !m_screen.isNull() && readAppState().isCurrent(generation);
}

// ---------------------------------------------------------------- page

namespace {

// Wraps by default, because translated texts differ in length; a label that must stay on one line
// has to turn wrapping off again.
QLabel *homeLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    auto *label = kit::label(text, size, weight, color);
    label->setWordWrap(true);
    return label;
}

QWidget *cardTitle(const QString &icon, const QString &title)
{
    const Palette &pal = appPalette();
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(new IconBadge(icon, citizenshipAmber(), 36));
    h->addWidget(homeLabel(title, 17, 900, pal.text), 1);
    return row;
}

} // namespace

// The order of the steps counts: the screen is set before any coroutine can need it, the signals
// are connected before the state can emit, and the first rebuild puts the locked or loading view
// in place before start sends its requests.
CitizenshipHomePage::CitizenshipHomePage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("einb_title")), new QWidget, parent)
    , m_state(new CitizenshipHomeState(this))
{
    setObjectName(QStringLiteral("citizenshipHomePage"));
    m_state->setScreen(this);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    connect(m_state, &CitizenshipHomeState::changed, this, &CitizenshipHomePage::scheduleRebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &CitizenshipHomePage::scheduleRebuild);
    // For the tools that drive the real program.
    traceControlPlaces(this,
        { QStringLiteral("einbStateRow"), QStringLiteral("einbMockStart"), QStringLiteral("einbPracticeStart"),
            QStringLiteral("einbTopicButton") });
    rebuild();
    m_state->start();
}

// Signals come here instead of going to rebuild directly, because a rebuild replaces the very
// buttons whose handlers may have caused the change. The shared flag marks a rebuild as pending
// until rebuild clears it.
void CitizenshipHomePage::scheduleRebuild()
{
    requestRebuildLater(this, m_rebuildQueued, [this] { rebuild(); });
}

// Creates a new label on each call, since a widget can sit in only one layout and the locked and
// loaded columns both end with one.
QWidget *CitizenshipHomePage::sourceNote()
{
    auto *note = homeLabel(textFor(QStringLiteral("einb_source_note")), 12, 500, appPalette().textMuted);
    note->setAlignment(Qt::AlignCenter);
    note->setObjectName(QStringLiteral("einbSourceNote"));
    return note;
}

QWidget *CitizenshipHomePage::buildHeader()
{
    const Palette &pal = appPalette();
    auto *head = new QWidget;
    auto *col = new QVBoxLayout(head);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(homeLabel(textFor(QStringLiteral("einb_title")), 22, 900, pal.text));
    col->addWidget(homeLabel(textFor(QStringLiteral("einb_subtitle")), 14, 500, pal.textSecondary));
    const QColor amber = citizenshipAmber();
    // These figures are constants, not values of the status, so the header can also be shown in
    // the locked phase, where no status is ever loaded.
    const QList<QWidget *> tiles {
        new StatTile(QStringLiteral("help"), localizeDigits(460), textFor(QStringLiteral("einb_stat_questions")), amber),
        new StatTile(QStringLiteral("assignment"), localizeDigits(33), textFor(QStringLiteral("einb_stat_exam")), amber),
        new StatTile(QStringLiteral("timer"), localizeDigits(60), textFor(QStringLiteral("einb_stat_minutes")), amber),
        new StatTile(QStringLiteral("check_circle"), localizeDigits(17), textFor(QStringLiteral("einb_stat_pass")), amber),
    };
    auto *card = new HeaderCard(amber, head, tiles);
    card->setObjectName(QStringLiteral("einbHeader"));
    return card;
}

QWidget *CitizenshipHomePage::buildPracticeCard()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(cardTitle(QStringLiteral("menu_book"), textFor(QStringLiteral("einb_practice_title"))));
    col->addWidget(homeLabel(textFor(QStringLiteral("einb_practice_desc")), 14, 500, pal.textSecondary));
    const bool hasCategory = m_state->categoryId().has_value();
    // The handlers hold a guarded pointer and test it, so a tap that arrives after the state is
    // gone does nothing.
    QPointer<CitizenshipHomeState> state(m_state);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    std::function<void()> onStart;
    // Without a category the handler stays empty, as there is nothing to practise from. While busy
    // it is kept and the button shows its loading look instead.
    if (hasCategory)
        onStart = [state] {
            if (state)
                auto run = startCitizenshipPractice(state);
        };
    auto *start = new AppButton(textFor(QStringLiteral("einb_practice_cta")), onStart, BtnKind::primary);
    start->setObjectName(QStringLiteral("einbPracticeStart"));
    start->setIconName(QStringLiteral("play_arrow")).setLoading(m_state->busy()).setExpand(true);
    row->addWidget(start, 1);
    std::function<void()> onTopic;
    // Unlike the start button, this one has no loading look for the busy time, so its handler is
    // left out and no topic can be picked while a start is running.
    if (hasCategory && !m_state->busy())
        onTopic = [state] {
            if (state)
                auto run = pickTopic(state);
        };
    auto *topic = new AppButton(textFor(QStringLiteral("einb_topic_btn")), onTopic, BtnKind::secondary);
    topic->setObjectName(QStringLiteral("einbTopicButton"));
    topic->setIconName(QStringLiteral("tune")).setExpand(true);
    row->addWidget(topic, 1);
    col->addLayout(row);
    auto *card = new AppCard(inner, QMargins(18, 18, 18, 18), 22);
    card->setObjectName(QStringLiteral("einbPracticeCard"));
    return card;
}

QWidget *CitizenshipHomePage::buildMockCard()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(cardTitle(QStringLiteral("assignment"), textFor(QStringLiteral("einb_mock_title"))));
    col->addWidget(homeLabel(textFor(QStringLiteral("einb_mock_desc")), 14, 500, pal.textSecondary));

    // A copy, so the name shown and the decision about the start button rest on the same choice.
    const std::optional<QString> chosen = m_state->chosenState();
    auto *stateInner = new QWidget;
    auto *sr = new QHBoxLayout(stateInner);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->setSpacing(10);
    sr->addWidget(new IconView(QStringLiteral("map"), citizenshipAmber(), 22));
    auto *name = chosen ? homeLabel(stateDisplayName(*chosen), 15, 800, pal.text)
                        : homeLabel(textFor(QStringLiteral("einb_state_label")), 15, 500, pal.textMuted);
    name->setObjectName(QStringLiteral("einbStateName"));
    // Lets presses on the name pass through to the card around it, so that the whole row opens the
    // state sheet.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    sr->addWidget(name, 1);
    sr->addWidget(new IconView(QStringLiteral("expand_more"), pal.textSecondary, 22));
    auto *stateCard = new AppCard(stateInner, QMargins(14, 12, 14, 12), 16);
    stateCard->setColor(pal.surfaceAlt);
    QPointer<CitizenshipHomeState> state(m_state);
    QWidget *stateRow = tappableCard(stateCard, [state] {
        if (state)
            auto run = state->pickState();
    });
    stateRow->setObjectName(QStringLiteral("einbStateRow"));
    col->addWidget(stateRow);

    // The exam request needs a state, so the button gets its handler only after one was chosen;
    // startMockExam checks this again.
    std::function<void()> onStart;
    if (chosen)
        onStart = [state] {
            if (state)
                auto run = state->startMockExam();
        };
    auto *start = new AppButton(textFor(QStringLiteral("einb_mock_start")), onStart, BtnKind::primary);
    start->setObjectName(QStringLiteral("einbMockStart"));
    start->setIconName(QStringLiteral("rocket_launch")).setLoading(m_state->busy()).setExpand(true);
    col->addWidget(start);
    auto *card = new AppCard(inner, QMargins(18, 18, 18, 18), 22);
    card->setObjectName(QStringLiteral("einbMockCard"));
    return card;
}

QWidget *CitizenshipHomePage::buildHowCard()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    // The texts are einb_how_1 to einb_how_4; a further line needs both its text and a higher
    // bound here.
    for (int i = 1; i <= 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *dot = homeLabel(QStringLiteral("•"), 15, 900, citizenshipAmber());
        // Undoes the wrapping that homeLabel turns on, as the bullet is a single character.
        dot->setWordWrap(false);
        row->addWidget(dot, 0, Qt::AlignTop);
        row->addWidget(homeLabel(isolateLatinRuns(textFor(QStringLiteral("einb_how_%1").arg(i))), 14, 500, pal.text), 1);
        col->addLayout(row);
    }
    return new AppCard(inner, QMargins(18, 16, 18, 16), 22);
}

QWidget *CitizenshipHomePage::buildHistoryRow(const QJsonObject &item)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *state = new ClampedText(
        stateDisplayName(asText(item.value(QStringLiteral("state")))), kit::font(15, 800), pal.text, 2);
    state->setObjectName(QStringLiteral("historyState"));
    texts->addWidget(state);
    // The learner's calendar date and clock, then the level.
    const QString when = localDateTimeText(historyTimeText(item.value(QStringLiteral("created_at"))))
        + QStringLiteral(" · ") + isolated(asText(item.value(QStringLiteral("level"))));
    auto *whenLabel = kit::label(when, 12, 500, pal.textMuted);
    whenLabel->setObjectName(QStringLiteral("historyWhen"));
    texts->addWidget(whenLabel);
    row->addLayout(texts, 1);
    // Both counts go through lenientCount, so the row does not depend on the server sending them
    // in one exact JSON form.
    const QString score = countOfTotal(
        lenientCount(item.value(QStringLiteral("correct"))), lenientCount(item.value(QStringLiteral("total"))));
    auto *scoreLabel = kit::label(score, 17, 900, pal.text);
    scoreLabel->setObjectName(QStringLiteral("historyScore"));
    // Keeps the score in left-to-right order when the interface language runs from right to left.
    scoreLabel->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(scoreLabel, 0, Qt::AlignVCenter);
    // Only a JSON true counts as passed; a missing field, the number 1 or the text "true" shows
    // the exam as failed.
    const bool passed = item.value(QStringLiteral("passed")) == QJsonValue(true);
    auto *pill = new StatPill(textFor(passed ? QStringLiteral("einb_passed") : QStringLiteral("einb_failed")),
        passed ? pal.success : pal.wrong);
    pill->setObjectName(passed ? QStringLiteral("historyPassed") : QStringLiteral("historyFailed"));
    row->addWidget(pill, 0, Qt::AlignVCenter);
    auto *card = new AppCard(inner, QMargins(16, 12, 16, 12), 18);
    card->setObjectName(QStringLiteral("historyRow"));
    return card;
}

// Chooses one of three phases from the state, builds its widgets and swaps them in for the shown
// content. Locked and loaded fill items, which become a scroll column; loading sets next directly
// and has no column.
void CitizenshipHomePage::rebuild()
{
    // Cleared first, so that a change arriving from here on can queue a new rebuild.
    m_rebuildQueued = false;
    appBar()->setTitle(textFor(QStringLiteral("einb_title")));
    const Palette &pal = appPalette();
    // The place must be read before the old content is replaced. It stays -1 when there was no
    // scroll area, as on the first build or after the loading view.
    int keepScroll = -1;
    if (auto *old = qobject_cast<QScrollArea *>(m_content))
        keepScroll = old->verticalScrollBar()->value();
    QList<QWidget *> items;
    QWidget *next = nullptr;
    // Tested before the status, because a locked page never loads one and would otherwise stay in
    // the loading phase.
    if (!m_state->unlocked()) {
        m_phase = QStringLiteral("locked");
        items << buildHeader();
        auto *panel = new MessagePanel(QStringLiteral("lock"), textFor(QStringLiteral("einb_locked_title")),
            textFor(QStringLiteral("einb_locked_body")), nullptr, citizenshipAmber());
        panel->setObjectName(QStringLiteral("einbLocked"));
        items << new AppCard(panel, QMargins(20, 24, 20, 24), 22);
        items << sourceNote();
    } else if (!m_state->status()) {
        m_phase = QStringLiteral("loading");
        next = new LoadingView;
    } else {
        m_phase = QStringLiteral("loaded");
        items << buildHeader() << buildPracticeCard() << buildMockCard();
        items << new SectionHeader(textFor(QStringLiteral("einb_how_title"))) << buildHowCard();
        items << new SectionHeader(textFor(QStringLiteral("einb_history_title")));
        const QList<QJsonObject> results = m_state->results();
        if (results.isEmpty()) {
            auto *empty = homeLabel(textFor(QStringLiteral("einb_history_empty")), 14, 500, pal.textMuted);
            empty->setObjectName(QStringLiteral("einbHistoryEmpty"));
            items << empty;
        }
        for (const QJsonObject &item : results)
            items << buildHistoryRow(item);
        items << sourceNote();
    }
    if (!next)
        next = citizenshipScrollColumn(items, 14, QStringLiteral("einbScroll"));
    replaceShownContent(m_box, m_content, next);
    // The cast gives null when the new content is the loading view, which has no scroll place to
    // restore.
    restoreScrollPlace(qobject_cast<QScrollArea *>(m_content), keepScroll);
}
