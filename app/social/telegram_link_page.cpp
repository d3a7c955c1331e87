/*
 * Draws the Telegram card of the settings and carries out its actions: linking an account,
 * switching preferences, choosing the bot's language and level, and editing practice schedules.
 * The state object owns the telegram_status record, the typed code, the busy flag and the schedule
 * being edited; the card builds its whole body from them each time changed is emitted. Handlers
 * start coroutines on the state, most of which post through save and then reload the status. After
 * a wait they check that card and app generation still hold before touching the screen. Typing a
 * code has its own signal, so it does not rebuild the card.
 */
#include "social/telegram_link_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/app_lifecycle.h"
#include "core/detached_task.h"
#include "core/platform/url_launcher.h"
#include "duels/duels_pages.h"
#include "social/telegram_parts.h"
#include "social/telegram_rules.h"
#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/row_switch.h"
#include "ui/kit/spinner.h"
#include "ui/kit/time_pickers.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace telegram;

namespace {

QString cardText(const char *key) { return textFor(QString::fromLatin1(key)); }

// One switch of prefs: its key, its label and whether it follows the master switch.
struct CardPrefSwitch {
    // Serves twice: as the key looked up in prefs for the switch's value and as the key of the
    // patch sent when it is flipped.
    const char *key;
    const char *label;
    // When true, the row loses its handler while n_enabled is off, but keeps showing its stored
    // value.
    bool followsMaster;
};

const CardPrefSwitch kCardFeatures[] = {
    {"f_practice", "w_tg_f_practice", false},
    {"f_mistakes", "w_tg_f_mistakes", false},
    {"f_stats", "w_tg_f_stats", false},
    {"f_leaderboard", "w_tg_f_leaderboard", false},
    {"f_match", "w_tg_f_match", false},
    {"f_dictation", "w_tg_f_dictation", false},
    {"f_cards", "w_tg_f_cards", false},
};
const CardPrefSwitch kCardNotifications[] = {
    {"n_match_events", "w_tg_n_match_events", true},
    {"n_match_results", "w_tg_n_match_results", true},
    {"n_social", "w_tg_n_social", true},
    {"n_account", "w_tg_n_account", true},
    {"n_sprechen", "w_tg_n_sprechen", true},
};

// Each entry is both the value sent and the label shown, in the bot's level chips and in the
// schedule editor.
const QStringList kCardLevels{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
    QStringLiteral("C1")};

} // namespace

// ---------------------------------------------------------------- state

TelegramLinkPageState::TelegramLinkPageState(QWidget *card)
    : QObject(card), m_card(card), m_generation(AppState::instance().generation())
{
}

TelegramLinkPageState::~TelegramLinkPageState() = default;

bool TelegramLinkPageState::shown(quint64 generation) const
{
    // The disposed flag covers the time in which the card is being destroyed but this child object
    // still exists. The generation check drops answers that belong to an earlier app state.
    return m_card && !m_disposed && AppState::instance().isCurrent(generation);
}

void TelegramLinkPageState::initState()
{
    // The learner leaves the app to confirm in Telegram, so coming back is the moment at which the
    // link may have been made.
    connect(&AppLifecycle::instance(), &AppLifecycle::resumed, this, &TelegramLinkPageState::onResume);
    startDetached(loadStatus());
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    // The categories load beside the status and do not hold it up. The lambda captures nothing;
    // its arguments are copied into the coroutine's frame and outlive the lambda itself.
    startDetached([](QPointer<TelegramLinkPageState> self, quint64 generation) -> QCoro::Task<void> {
        QList<QJsonObject> categories;
        try {
            categories = (co_await loadGameCategories()).categories;
        } catch (...) {
            // The topics offer only "Mixed".
        }
        if (!self || !self->shown(generation))
            co_return;
        // Set after a failure as well, so an empty list that was answered can be told from one
        // still on its way.
        self->m_categoriesAnswered = true;
        self->m_categories = categories;
        Q_EMIT self->changed();
    }(self, generation));
}

void TelegramLinkPageState::dispose()
{
    m_disposed = true;
    // The qualified name is needed because this class has its own disconnect(), which hides the
    // one of QObject.
    QObject::disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    // Cleared directly, not through setCode, so no signal reaches a card that is being destroyed.
    m_code.clear();
}

void TelegramLinkPageState::setCode(const QString &code)
{
    // Ends the circle between field and state: typing calls setCode, codeChanged makes the card
    // compare the field with the code, and an equal text goes no further.
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

void TelegramLinkPageState::setEditedSchedule(std::optional<QJsonObject> schedule)
{
    // An empty value closes the editor. The signal goes out in either case, so each edit redraws
    // the card with the new map.
    m_edited = std::move(schedule);
    Q_EMIT changed();
}

QJsonObject TelegramLinkPageState::prefs() const { return m_status ? prefsOf(*m_status) : QJsonObject(); }

QJsonObject TelegramLinkPageState::chat() const { return m_status ? chatOf(*m_status) : QJsonObject(); }

void TelegramLinkPageState::setBusy(bool busy)
{
    // Each emitted change rebuilds the whole card, so setting the flag to the value it already has
    // stays silent.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void TelegramLinkPageState::onResume()
{
    // Nothing is reloaded before a first status exists, where the first load or the retry line is
    // in charge, nor once the account is linked. Only a card waiting for its link asks again.
    if (m_disposed || !m_status || isTrue(m_status->value(QStringLiteral("linked"))))
        return;
    startDetached(loadStatus());
}

QCoro::Task<void> TelegramLinkPageState::loadStatus()
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("telegram_status"));
        if (!self || !self->shown(generation))
            co_return;
        // The record is replaced as a whole, so values that were changed on the screen ahead of
        // the server give way to the server's.
        m_status = asJsonMapOrEmpty(answer);
        m_loadFailed = false;
        Q_EMIT changed();
    } catch (...) {
        if (!self || !self->shown(generation))
            co_return;
        showApiError(m_card, std::current_exception());
        // With an older status at hand the card keeps showing it and the error message is all that
        // appears. Only a card that has nothing to show switches to the retry line.
        if (!m_status) {
            m_loadFailed = true;
            Q_EMIT changed();
        }
    }
}

// Posts one action and tells the caller how it ended: no value after a failure or when the card is
// gone, otherwise the answer. Callers need not show an error themselves, as that is done here. The
// body and the toast are taken by value because they must last across the waits.
QCoro::Task<std::optional<QJsonValue>> TelegramLinkPageState::save(QJsonObject body, QString toast)
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    setBusy(true);
    std::optional<QJsonValue> result;
    // C++ does not allow co_await inside a catch block, so the failure is noted here and the
    // reload follows after it.
    bool failed = false;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("telegram_save"), body);
        if (!self || !self->shown(generation))
            co_return std::nullopt;
        if (!toast.isEmpty())
            showToast(m_card, toast);
        const bool empty = answer.isNull() || answer.isUndefined() || (answer.isObject() && answer.toObject().isEmpty());
        // An empty answer still means success, so null or {} becomes the JSON value true. A caller
        // that tests only for a missing value then does not mistake it for a failure.
        result = empty ? QJsonValue(true) : answer;
    } catch (...) {
        if (!self || !self->shown(generation))
            co_return std::nullopt;
        showApiError(m_card, std::current_exception());
        failed = true;
    }
    if (failed) {
        // The reload puts back whatever was changed on the screen before the call.
        co_await loadStatus();
        // The object itself has to be checked before shown() can be called on it.
        if (!self)
            co_return std::nullopt;
    }
    // The flag falls only after the reload of a failed save, so the controls it blocks stay
    // blocked until that reload has ended.
    if (self->shown(generation))
        setBusy(false);
    co_return result;
}

// Shows the new values at once and sends them afterwards. With prefs {n_enabled: false, f_stats:
// true} and the patch {n_enabled: true}, the card shows both keys as true, while the request
// carries only n_enabled. If the request fails, save reloads the status.
QCoro::Task<void> TelegramLinkPageState::savePrefs(QJsonObject patch)
{
    if (!m_status)
        co_return;
    QJsonObject prefs = prefsOf(*m_status);
    for (auto it = patch.begin(); it != patch.end(); ++it)
        prefs.insert(it.key(), it.value());
    // The map is copied, changed and put back, because the nested prefs object is a value and not
    // a reference into the status.
    QJsonObject status = *m_status;
    status.insert(QStringLiteral("prefs"), prefs);
    m_status = status;
    Q_EMIT changed();
    co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("prefs")}, {QStringLiteral("prefs"), patch}});
}

// Works like savePrefs but on the chat part, and the keys lie directly beside the action instead
// of in a nested map. The patch {practice_level: null} removes the level from the chat on the
// screen and sends {action: "bot", practice_level: null}.
QCoro::Task<void> TelegramLinkPageState::saveBotSettings(QJsonObject patch)
{
    if (!m_status)
        co_return;
    QJsonObject chat = chatOf(*m_status);
    QJsonObject body{{QStringLiteral("action"), QStringLiteral("bot")}};
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        // Null is the automatic choice: the key leaves the chat, and goes to the server as null.
        if (it.value().isNull())
            chat.remove(it.key());
        else
            chat.insert(it.key(), it.value());
        body.insert(it.key(), it.value());
    }
    QJsonObject status = *m_status;
    status.insert(QStringLiteral("chat"), chat);
    m_status = status;
    Q_EMIT changed();
    co_await save(body);
}

// Sends the code as it stands; the length is checked by the card, which gives its button a handler
// only for six characters.
QCoro::Task<void> TelegramLinkPageState::verifyCode()
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    setBusy(true);
    try {
        const CodeCheck check = co_await checkCode(m_code);
        if (!self || !self->shown(generation))
            co_return;
        if (check == CodeCheck::linked) {
            showToast(m_card, cardText("w_tg_verified_toast"));
            setCode(QString());
            // This branch returns before the common release at the end, so the flag has to fall
            // here, ahead of the reload that brings in the linked state.
            setBusy(false);
            co_await loadStatus();
            co_return;
        }
        // The code stays in the field after a refusal, so the learner can correct it instead of
        // typing it again.
        showToast(m_card, cardText(check == CodeCheck::tooMany ? "w_tg_err_too_many" : "w_tg_err_bad_code"), true);
    } catch (...) {
        if (!self || !self->shown(generation))
            co_return;
        showApiError(m_card, std::current_exception());
    }
    if (self && self->shown(generation))
        setBusy(false);
}

// Tries the address the server hands out and falls back to the bot's own link. The fallback is
// taken when the request throws, when the answer has no usable address and when the launch reports
// false; only a successful launch ends the attempt.
QCoro::Task<void> TelegramLinkPageState::connectOneTap()
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    bool opened = false;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("telegram_connect_start"));
        if (!self || !self->shown(generation))
            co_return;
        // Only a secure web address from the answer is opened; anything else takes the bot's link.
        if (const std::optional<QUrl> url = oneTapLink(asJsonMapOrEmpty(answer).value(QStringLiteral("url"))))
            opened = co_await UrlLauncher::launch(*url);
    } catch (...) {
        opened = false;
    }
    if (!self || !self->shown(generation) || opened)
        co_return;
    // Stands after the try block because it waits itself, which a catch block cannot do.
    co_await openBot(true);
}

QCoro::Task<void> TelegramLinkPageState::openBot(bool startFlag)
{
    if (!m_status)
        co_return;
    // Both a missing status and a bot without a usable link end quietly here. The flag is true on
    // the way to linking and false for an account already linked.
    const std::optional<QUrl> url = botLink(*m_status, startFlag);
    if (!url)
        co_return;
    try {
        co_await UrlLauncher::launch(*url);
    } catch (...) {
        // Nothing to tell: the learner can open the bot from Telegram itself.
    }
}

// Opens the dial at the stored time and saves the choice as a patch with that single key. Key and
// label are taken by value because the row that passed them can be rebuilt while the dial is open.
QCoro::Task<void> TelegramLinkPageState::pickTime(QString key, QString label)
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    const QPair<int, int> at = splitTime(prefs().value(key));
    const std::optional<QTime> picked = co_await showTimeDial(m_card, QTime(at.first, at.second),
        TimeDialOptions{.minutes = true, .help = label});
    // A dial closed without a choice gives no value, and then nothing is sent.
    if (!self || !self->shown(generation) || !picked)
        co_return;
    co_await savePrefs(QJsonObject{{key, joinTime(picked->hour(), picked->minute())}});
}

QCoro::Task<void> TelegramLinkPageState::sendTest()
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    const std::optional<QJsonValue> answer = co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("test")}});
    // A failed request has been reported by save already. An answer that was empty arrives as
    // true, which is no object, and ends without a message.
    if (!self || !self->shown(generation) || !answer || !answer->isObject())
        co_return;
    // The request can succeed although the message did not go out: anything but a true "sent"
    // shows the text for a blocked bot.
    if (isTrue(answer->toObject().value(QStringLiteral("sent"))))
        showToast(m_card, cardText("w_tg_test_sent"));
    else
        showToast(m_card, cardText("w_tg_blocked"), true);
}

QCoro::Task<void> TelegramLinkPageState::disconnect()
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    const bool sure = co_await confirmDialog(m_card, cardText("w_tg_disconnect"), cardText("w_tg_disconnect_confirm"), true);
    // The dialog can stay open for long, so the card is checked again along with the answer.
    if (!sure || !self || !self->shown(generation))
        co_return;
    co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("unlink")}}, cardText("w_tg_disconnected_toast"));
    if (!self || !self->shown(generation))
        co_return;
    // The unlinked state is fetched rather than worked out here; with "linked" gone from the new
    // status the card goes back to the linking steps.
    co_await loadStatus();
}

QCoro::Task<void> TelegramLinkPageState::saveSchedule()
{
    if (!m_edited)
        co_return;
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    // A copy is sent, so the action key does not end up in the edited map.
    QJsonObject body = *m_edited;
    body.insert(QStringLiteral("action"), QStringLiteral("schedule_save"));
    const std::optional<QJsonValue> answer = co_await save(body, cardText("w_tg_saved"));
    if (!self || !self->shown(generation) || !answer)
        co_return;
    // The editor closes only after a successful save. After a failure the function has returned
    // above, and the entries remain open for another try.
    setEditedSchedule(std::nullopt);
    co_await loadStatus();
}

// Sends the whole schedule with is_active turned round, through the same action the editor uses.
// An active schedule goes out with is_active false. The row changes with the reload, not ahead of
// it.
QCoro::Task<void> TelegramLinkPageState::toggleSchedule(QJsonObject schedule)
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    QJsonObject body = schedule;
    body.insert(QStringLiteral("is_active"), !scheduleActive(schedule));
    body.insert(QStringLiteral("action"), QStringLiteral("schedule_save"));
    const std::optional<QJsonValue> answer = co_await save(body);
    // A failed save has reloaded already.
    if (!self || !self->shown(generation) || !answer)
        co_return;
    co_await loadStatus();
}

QCoro::Task<void> TelegramLinkPageState::deleteSchedule(QJsonObject schedule)
{
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    const bool sure = co_await confirmDialog(m_card, cardText("w_tg_sched_delete"), cardText("w_tg_sched_delete_confirm"), true);
    if (!sure || !self || !self->shown(generation))
        co_return;
    // The id alone names the schedule to delete; the rest of the map is not sent.
    const std::optional<QJsonValue> answer = co_await save(QJsonObject{
        {QStringLiteral("action"), QStringLiteral("schedule_delete")}, {QStringLiteral("id"), schedule.value(QStringLiteral("id"))}});
    if (!self || !self->shown(generation) || !answer)
        co_return;
    co_await loadStatus();
}

// Changes only the edited map. The time reaches the server when the editor is saved.
QCoro::Task<void> TelegramLinkPageState::pickScheduleTime()
{
    if (!m_edited)
        co_return;
    QPointer<TelegramLinkPageState> self(this);
    const quint64 generation = m_generation;
    const QPair<int, int> at = splitTime(m_edited->value(QStringLiteral("send_time")));
    const std::optional<QTime> picked = co_await showTimeDial(m_card, QTime(at.first, at.second));
    // The edited map is tested a second time because the editor may have been closed while the
    // dial was open.
    if (!self || !self->shown(generation) || !picked || !m_edited)
        co_return;
    // Starts from the map as it is after the wait, so the picked time is added to the latest edits
    // and does not undo them.
    QJsonObject edited = *m_edited;
    edited.insert(QStringLiteral("send_time"), joinTime(picked->hour(), picked->minute()));
    setEditedSchedule(edited);
}

// ---------------------------------------------------------------- card

TelegramLinkPage::TelegramLinkPage(QWidget *parent) : QWidget(parent), m_state(new TelegramLinkPageState(this))
{
    setObjectName(QStringLiteral("telegramLinkCard"));
    m_col = new QVBoxLayout(this);
    m_col->setContentsMargins(0, 0, 0, 0);
    // Connected before initState, so no signal of the first loads is missed. The rebuild below
    // draws the card with its spinner in the meantime.
    connect(m_state, &TelegramLinkPageState::changed, this, &TelegramLinkPage::rebuild);
    connect(m_state, &TelegramLinkPageState::codeChanged, this, [this] {
        // Setting the text moves the cursor to the end, so a field that already holds the code is
        // left alone. In practice the text is written when the code changes from elsewhere, as
        // after a successful check.
        if (m_codeField && m_codeField->text() != m_state->code())
            m_codeField->setText(m_state->code());
        refreshVerify();
    });
    rebuild();
    m_state->initState();
}

// The state is a child object and is deleted later, by the base class. Disposing it here stops its
// work while the card's own part is already going away.
TelegramLinkPage::~TelegramLinkPage() { m_state->dispose(); }

// Brings the existing button in line with the code and the busy flag, so a typed character does
// not need a new card.
void TelegramLinkPage::refreshVerify()
{
    if (!m_verify)
        return;
    QPointer<TelegramLinkPageState> state(m_state);
    // Exactly six characters give the button its handler. Five or seven leave it with an empty
    // function.
    const bool ready = m_state->code().size() == 6;
    m_verify->setOnPressed(ready ? std::function<void()>([state] {
        // Asked again at the press, since the flag may have risen after the handler was set.
        if (state && !state->busy())
            startDetached(state->verifyCode());
    })
                                 : std::function<void()>());
    m_verify->setLoading(m_state->busy());
}

void TelegramLinkPage::rebuild()
{
    ++m_builds;
    // Typing goes on in the new field when a reload rebuilds the card under it.
    const bool typing = m_codeField && m_codeField->hasFocus();
    // Focus and cursor are read before the old body is hidden, because hiding a focused widget
    // takes its focus away.
    const int cursor = m_codeField ? m_codeField->cursorPosition() : 0;
    // The call often comes from a button inside this body, so it is only hidden here and deleted
    // after the handler has returned.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    const Palette &pal = appPalette();
    QPointer<TelegramLinkPageState> state(m_state);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    const std::optional<QJsonObject> &status = m_state->status();
    const bool linked = status && isTrue(status->value(QStringLiteral("linked")));
    QWidget *trailing = nullptr;
    if (linked && !botUsername(*status).isEmpty()) {
        auto *open = new AppButton(cardText("w_tg_open_bot"), [state] {
            if (state)
                startDetached(state->openBot(false));
        }, BtnKind::ghost);
        open->setIconName(QStringLiteral("open_in_new")).setSmall(true);
        open->setObjectName(QStringLiteral("tgOpenBot"));
        trailing = open;
    }
    col->addWidget(telegramHeaderRow(cardText("w_tg_title"), cardText("w_tg_subtitle"), trailing));

    // The cases go from least to most known, and the order matters because the later ones read the
    // status. No status shows the retry line or the spinner, an unconfigured bot a notice, an
    // unlinked account the steps and a linked one the settings. A linked account without settings
    // keeps just the header.
    if (!status) {
        if (m_state->loadFailed()) {
            col->addWidget(telegramRetryLine(cardText("w_tg_load_failed"), [state] {
                if (state)
                    startDetached(state->loadStatus());
            }));
        } else {
            auto *spinner = new Spinner(kTelegramBlue, 20, 2);
            spinner->setObjectName(QStringLiteral("tgLoading"));
            col->addWidget(spinner, 0, Qt::AlignHCenter);
        }
    } else if (!isTrue(status->value(QStringLiteral("configured")))) {
        auto *off = kit::label(cardText("w_tg_unavailable"), 13, 500, pal.textMuted);
        off->setObjectName(QStringLiteral("tgUnavailable"));
        off->setWordWrap(true);
        col->addWidget(off);
    } else if (!linked) {
        col->addWidget(buildLinkingSteps());
    } else if (hasSettings(*status)) {
        col->addWidget(buildSettings());
    }

    auto *card = new AppCard(inner);
    m_body = card;
    m_col->addWidget(card);
    // Shown now, not on the layout's later event: a rebuild never leaves a moment without the card.
    card->show();
    if (typing && m_codeField) {
        // The new field was filled with the same code when it was built, so the old cursor
        // position still fits its text.
        m_codeField->setFocus();
        m_codeField->setCursorPosition(cursor);
    }
    // Comes last because the new verify button is built without a handler and receives it, along
    // with its loading state, here.
    refreshVerify();
}

// Offers two ways to link: the single button on top, and below it the steps of opening the bot and
// typing its code. Needs a loaded status, which rebuild has checked.
QWidget *TelegramLinkPage::buildLinkingSteps()
{
    const Palette &pal = appPalette();
    QPointer<TelegramLinkPageState> state(m_state);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("tgLinkingSteps"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *intro = kit::label(cardText("w_tg_intro"), 13, 500, pal.textSecondary);
    intro->setWordWrap(true);
    col->addWidget(intro);
    auto *oneTap = new AppButton(cardText("w_tg_onetap_btn"), [state] {
        if (state)
            startDetached(state->connectOneTap());
    });
    oneTap->setIconName(QStringLiteral("send")).setExpand(true);
    oneTap->setObjectName(QStringLiteral("tgOneTap"));
    col->addWidget(oneTap);
    auto *hint = kit::label(cardText("w_tg_onetap_hint"), 11.5, 500, pal.textMuted);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    col->addWidget(hint);

    QList<QWidget *> rows;
    auto *step1 = kit::label(cardText("w_tg_step1"), 13, 700, pal.text);
    step1->setWordWrap(true);
    rows << step1;
    const QString bot = botUsername(*m_state->status());
    // The bot's name is added when there is one, so the label ends in " @name"; otherwise it is
    // the plain text.
    auto *openBot = new AppButton(bot.isEmpty() ? cardText("w_tg_open_bot") : cardText("w_tg_open_bot") + QStringLiteral(" @") + bot,
        [state] {
            if (state)
                startDetached(state->openBot(true));
        },
        BtnKind::ghost);
    openBot->setIconName(QStringLiteral("open_in_new"));
    openBot->setObjectName(QStringLiteral("tgStepOpenBot"));
    rows << openBot;
    auto *step2 = kit::label(cardText("w_tg_step2"), 13, 700, pal.text);
    step2->setWordWrap(true);
    rows << step2;

    auto *codeRow = new QWidget;
    auto *line = new QHBoxLayout(codeRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *field = makeTelegramCodeField(cardText("w_tg_code_placeholder"), 20);
    field->setObjectName(QStringLiteral("tgCodeField"));
    // The code is put back before the signal is connected, so restoring it does not count as
    // typing.
    field->setText(m_state->code());
    connect(field, &QLineEdit::textChanged, m_state, [state](const QString &text) {
        if (state)
            state->setCode(text);
    });
    // rebuild and refreshVerify work through these two members, so they have to point at the
    // widgets of the newest body.
    m_codeField = field;
    line->addWidget(field, 1);
    auto *verify = new AppButton(cardText("w_tg_verify"), {});
    verify->setObjectName(QStringLiteral("tgVerify"));
    m_verify = verify;
    line->addWidget(verify);
    rows << codeRow;
    col->addWidget(telegramSectionCard(cardText("w_tg_code_alt"), QString(), rows));
    return box;
}

QWidget *TelegramLinkPage::buildSettings()
{
    QPointer<TelegramLinkPageState> state(m_state);
    // Read without a test: rebuild comes here only with a linked status. The reference holds
    // because nothing replaces the status while the body is being built.
    const QJsonObject &status = *m_state->status();
    const QJsonObject prefs = m_state->prefs();
    const QJsonObject chat = m_state->chat();
    const bool busy = m_state->busy();
    const bool master = isTrue(prefs.value(QStringLiteral("n_enabled")));

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("tgSettings"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    col->addWidget(telegramConnectedLine(cardText("w_tg_connected_as"), connectedName(chat), QColor(0x4A, 0xDE, 0x80), 8));
    if (isTrue(chat.value(QStringLiteral("blocked"))))
        col->addWidget(telegramWarningBox(cardText("w_tg_blocked")));

    auto switchRow = [&](const char *key, const char *label, bool followsMaster) -> QWidget * {
        const QString k = QString::fromLatin1(key);
        // With n_enabled off, n_social gets no handler although its value still shows. The master
        // switch itself passes false for followsMaster, otherwise it could not be turned on again.
        const bool enabled = !busy && (!followsMaster || master);
        auto *row = new TelegramSwitchRow(cardText(label), isTrue(prefs.value(k)),
            enabled ? std::function<void(bool)>([state, k](bool on) {
                if (state)
                    startDetached(state->savePrefs(QJsonObject{{k, on}}));
            })
                    : std::function<void(bool)>());
        row->setObjectName(QStringLiteral("tgSwitch_") + k);
        return row;
    };
    auto timeRow = [&](const char *key, const char *label) -> QWidget * {
        const QString k = QString::fromLatin1(key);
        const QString l = cardText(label);
        // The label is passed on as well because the dial shows it as its help text.
        auto *row = new TelegramTimeRow(l, shownTime(prefs.value(k)), [state, k, l] {
            if (state)
                startDetached(state->pickTime(k, l));
        });
        row->setObjectName(QStringLiteral("tgTime_") + k);
        return row;
    };

    col->addWidget(telegramSectionCard(cardText("w_tg_sec_master"), cardText("w_tg_master_desc"),
        {switchRow("n_enabled", "w_tg_master_label", false)}));

    // Bot language and level: three chip groups.
    auto chipGroup = [&](const QString &label, const QList<QPair<QString, QString>> &choices, const QString &current,
                         const QString &key, const QString &name) -> QWidget * {
        auto *group = new TelegramChipGroup(label, choices, current,
            busy ? std::function<void(const QString &)>() : std::function<void(const QString &)>([state, key](const QString &value) {
                if (!state)
                    return;
                // Turns the chip's text into the type the setting is stored in: "auto" becomes
                // null, a clip_threshold such as "0.7" becomes the number 0.7, and other values
                // stay text.
                QJsonValue saved;
                if (value == QLatin1String("auto"))
                    saved = QJsonValue::Null;
                else if (key == QLatin1String("clip_threshold"))
                    saved = value.toDouble();
                else
                    saved = value;
                startDetached(state->saveBotSettings(QJsonObject{{key, saved}}));
            }));
        group->setObjectName(name);
        return group;
    };
    const QString lang = asText(chat.value(QStringLiteral("lang")));
    QList<QPair<QString, QString>> levels{{QStringLiteral("auto"), cardText("w_tg_level_auto")}};
    const QString siteLevel = asText(status.value(QStringLiteral("site_level"))).trimmed();
    // A known site level is shown beside the automatic choice, so B1 adds " (B1)" to its label.
    // The value behind the chip remains "auto".
    if (!siteLevel.isEmpty())
        levels.first().second += QStringLiteral(" (") + siteLevel + QLatin1Char(')');
    for (const QString &l : kCardLevels)
        levels.append({l, l});
    // Empty when the chat has no level of its own, which selects the "auto" chip below. This is
    // also the state saveBotSettings leaves after it removes the key.
    const QString level = asText(chat.value(QStringLiteral("practice_level")));
    col->addWidget(telegramSectionCard(cardText("w_tg_sec_bot"), QString(),
        {chipGroup(cardText("w_tg_lang"),
             {{QStringLiteral("fa"), QStringLiteral("فارسی")}, {QStringLiteral("en"), QStringLiteral("English")},
                 {QStringLiteral("de"), QStringLiteral("Deutsch")}},
             lang.isEmpty() ? QStringLiteral("fa") : lang, QStringLiteral("lang"), QStringLiteral("tgChipsLang")),
            chipGroup(cardText("w_tg_level"), levels, level.isEmpty() ? QStringLiteral("auto") : level,
                QStringLiteral("practice_level"), QStringLiteral("tgChipsLevel")),
            chipGroup(cardText("w_tg_strictness"), strictnessChoices(cardText("w_tg_level_auto")), strictnessValue(chat),
                QStringLiteral("clip_threshold"), QStringLiteral("tgChipsStrictness"))}));

    QList<QWidget *> features;
    for (const CardPrefSwitch &s : kCardFeatures)
        features << switchRow(s.key, s.label, s.followsMaster);
    col->addWidget(telegramSectionCard(cardText("w_tg_sec_features"), cardText("w_tg_sec_features_desc"), features));

    QList<QWidget *> notifications;
    for (const CardPrefSwitch &s : kCardNotifications)
        notifications << switchRow(s.key, s.label, s.followsMaster);
    col->addWidget(telegramSectionCard(cardText("w_tg_sec_notifs"), QString(), notifications));

    QList<QWidget *> reminders;
    reminders << switchRow("n_streak", "w_tg_n_streak", true);
    // The time appears only while the streak reminder is on. savePrefs changes the status before
    // it sends, so the row comes and goes right with the switch.
    if (isTrue(prefs.value(QStringLiteral("n_streak"))))
        reminders << timeRow("streak_time", "w_tg_streak_time");
    reminders << switchRow("n_digest_daily", "w_tg_n_digest_daily", true)
              << switchRow("n_digest_weekly", "w_tg_n_digest_weekly", true)
              << switchRow("n_digest_monthly", "w_tg_n_digest_monthly", true);
    // The three digests share one time, so a single one of them is enough to show it: with only
    // the weekly digest on, the row is there.
    if (isTrue(prefs.value(QStringLiteral("n_digest_daily"))) || isTrue(prefs.value(QStringLiteral("n_digest_weekly")))
        || isTrue(prefs.value(QStringLiteral("n_digest_monthly"))))
        reminders << timeRow("digest_time", "w_tg_digest_time");
    col->addWidget(telegramSectionCard(cardText("w_tg_sec_reminders"), cardText("w_tg_tz_note"), reminders));

    QList<QWidget *> critical{switchRow("n_critical", "w_tg_n_critical", true)};
    if (isTrue(prefs.value(QStringLiteral("n_critical"))))
        critical << timeRow("critical_time", "w_tg_critical_time");
    col->addWidget(telegramSectionCard(cardText("w_tg_sec_critical"), QString(), critical));

    col->addWidget(buildScheduleSection());

    auto *actions = new QWidget;
    auto *flow = new FlowLayout(actions, 10, 10);
    // While a request runs the button gets an empty function in place of its handler; the rebuild
    // at the end of the request gives it back.
    auto *test = new AppButton(cardText("w_tg_send_test"), busy ? std::function<void()>() : std::function<void()>([state] {
        if (state)
            startDetached(state->sendTest());
    }), BtnKind::ghost);
    test->setIconName(QStringLiteral("send"));
    test->setObjectName(QStringLiteral("tgSendTest"));
    auto *unlink = new AppButton(cardText("w_tg_disconnect"), busy ? std::function<void()>() : std::function<void()>([state] {
        if (state)
            startDetached(state->disconnect());
    }), BtnKind::ghost);
    unlink->setIconName(QStringLiteral("link_off"));
    unlink->setObjectName(QStringLiteral("tgDisconnect"));
    flow->addWidget(test);
    flow->addWidget(unlink);
    col->addWidget(actions);
    return box;
}

// ---------------------------------------------------------------- schedules

QWidget *TelegramLinkPage::buildScheduleSection()
{
    const Palette &pal = appPalette();
    QPointer<TelegramLinkPageState> state(m_state);
    const QJsonObject &status = *m_state->status();
    const QList<QJsonObject> schedules = asMapItems(status.value(QStringLiteral("schedules")));
    QList<QWidget *> rows;
    // The line about having no schedule gives way to an open editor, which would otherwise stand
    // under a text saying there is none.
    if (schedules.isEmpty() && !m_state->editedSchedule()) {
        auto *none = kit::label(cardText("w_tg_sched_none"), 13, 500, pal.textMuted);
        none->setObjectName(QStringLiteral("tgSchedNone"));
        rows << none;
    }
    for (const QJsonObject &s : schedules)
        rows << buildScheduleRow(s);
    // The editor takes the place of the add button, so one schedule is edited at a time. Without
    // an editor the limit decides: with a maximum of 3, two schedules still offer the button and
    // three show the notice.
    if (m_state->editedSchedule()) {
        rows << buildScheduleEditor(*m_state->editedSchedule());
    } else if (schedules.size() < maxSchedules(status)) {
        auto *add = new AppButton(cardText("w_tg_sched_add"), m_state->busy() ? std::function<void()>() : std::function<void()>([state] {
            if (state)
                state->setEditedSchedule(newSchedule());
        }), BtnKind::ghost);
        add->setIconName(QStringLiteral("add"));
        add->setObjectName(QStringLiteral("tgSchedAdd"));
        rows << add;
    } else {
        auto *max = kit::label(cardText("w_tg_sched_max"), 13, 500, pal.textMuted);
        max->setObjectName(QStringLiteral("tgSchedMax"));
        rows << max;
    }
    auto *section = telegramSectionCard(cardText("w_tg_sec_sched"), cardText("w_tg_sec_sched_desc"), rows);
    section->setObjectName(QStringLiteral("tgSchedules"));
    return section;
}

QWidget *TelegramLinkPage::buildScheduleRow(const QJsonObject &schedule)
{
    const Palette &pal = appPalette();
    QPointer<TelegramLinkPageState> state(m_state);
    const bool active = scheduleActive(schedule);
    const bool busy = m_state->busy();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("tgSchedRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto *texts = new QWidget;
    auto *textCol = new QVBoxLayout(texts);
    textCol->setContentsMargins(0, 0, 0, 0);
    textCol->setSpacing(2);
    const QString level = asText(schedule.value(QStringLiteral("level")));
    // Topic and level joined by a dot. A schedule without a level of its own names the bot's level
    // instead.
    auto *title = new ClampedText(scheduleTopic(schedule, m_state->categories()) + QStringLiteral(" · ")
            + (level.isEmpty() ? cardText("w_tg_sched_level_bot") : level),
        kit::font(13.5, 700), pal.text, 2);
    title->setObjectName(QStringLiteral("tgSchedTitle"));
    // Days, time and number of questions in one line. A count of 5 ends it with "×5", and a paused
    // schedule adds its note behind that.
    QString detail = scheduleDaysText(scheduleDays(schedule)) + QStringLiteral(" · ")
        + isolatedTime(shownTime(schedule.value(QStringLiteral("send_time")))) + QStringLiteral(" · ×")
        + localizedNumber(scheduleCount(schedule));
    if (!active)
        detail += QStringLiteral(" · ") + cardText("w_tg_sched_paused");
    auto *sub = new ClampedText(detail, kit::font(11.5, 500), pal.textMuted, 2);
    sub->setObjectName(QStringLiteral("tgSchedDetail"));
    textCol->addWidget(title);
    textCol->addWidget(sub);
    if (!active) {
        // The effect lies on the texts alone, so the buttons of a paused schedule keep their full
        // strength. The widget owns the effect.
        auto *fade = new QGraphicsOpacityEffect(texts);
        fade->setOpacity(0.5);
        texts->setGraphicsEffect(fade);
    }
    line->addWidget(texts, 1);
    auto *toggle = new IconButton(active ? QStringLiteral("pause") : QStringLiteral("play_arrow"),
        cardText(active ? "w_tg_sched_pause" : "w_tg_sched_resume"), [state, schedule] {
            if (state && !state->busy())
                startDetached(state->toggleSchedule(schedule));
        }, nullptr, 36);
    toggle->setObjectName(QStringLiteral("tgSchedToggle"));
    toggle->setEnabled(!busy);
    auto *edit = new IconButton(QStringLiteral("edit"), cardText("w_tg_sched_edit"), [state, schedule] {
        // Puts a copy into the editor; the listed schedule stays as it is until a save. An editor
        // that is already open changes over to this schedule.
        if (state)
            state->setEditedSchedule(schedule);
    }, nullptr, 36);
    edit->setObjectName(QStringLiteral("tgSchedEdit"));
    auto *remove = new IconButton(QStringLiteral("delete"), cardText("w_tg_sched_delete"), [state, schedule] {
        if (state && !state->busy())
            startDetached(state->deleteSchedule(schedule));
    }, nullptr, 36);
    remove->setIconColor(pal.wrong);
    remove->setObjectName(QStringLiteral("tgSchedDelete"));
    remove->setEnabled(!busy);
    line->addWidget(toggle);
    line->addWidget(edit);
    line->addWidget(remove);
    row->setProperty("active", active);
    return row;
}

// Draws the edited map and keeps no values of its own. Each choice goes into the state, whose
// signal rebuilds the card, so the controls always come from the latest map and cancelling only
// has to drop it.
QWidget *TelegramLinkPage::buildScheduleEditor(const QJsonObject &schedule)
{
    const Palette &pal = appPalette();
    QPointer<TelegramLinkPageState> state(m_state);
    const bool busy = m_state->busy();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Every change replaces the edited map with a copy in which one key changed.
    auto change = [state](const QString &key, const QJsonValue &value) {
        // The editor can be closed before a handler runs; an edit must not open it again.
        if (!state || !state->editedSchedule())
            return;
        QJsonObject edited = *state->editedSchedule();
        edited.insert(key, value);
        state->setEditedSchedule(edited);
    };
    auto fieldLabel = [&](const char *key) {
        auto *l = kit::label(cardText(key), 12, 600, pal.textMuted);
        col->addWidget(l);
    };

    fieldLabel("w_tg_sched_topic");
    auto *topic = new QComboBox;
    topic->setObjectName(QStringLiteral("tgSchedTopic"));
    // The mixed choice carries the id 0, which is what the schedule receives when it is picked.
    topic->addItem(cardText("w_tg_sched_mixed"), 0);
    const qint64 id = asInt(schedule.value(QStringLiteral("category_id")));
    int selected = 0;
    for (const QJsonObject &c : scheduleTopics(m_state->categories())) {
        const qint64 cid = asInt(c.value(QStringLiteral("id")));
        topic->addItem(categoryNameFor(c), QVariant::fromValue(cid));
        // A missing, zero or unknown id leaves the selection on the mixed entry at index 0. With
        // topics 4 and 7 and the id 7, the box holds three entries at the match, so index 2 is
        // selected.
        if (cid == id && id != 0)
            selected = topic->count() - 1;
    }
    topic->setCurrentIndex(selected);
    // activated comes from the user's choice alone, so setting the index in code does not write an
    // edit.
    connect(topic, &QComboBox::activated, m_state, [topic, change](int index) {
        change(QStringLiteral("category_id"), QJsonValue(topic->itemData(index).toLongLong()));
    });
    col->addWidget(topic);

    fieldLabel("w_tg_sched_level");
    QList<QPair<QString, QString>> levels{{QString(), cardText("w_tg_sched_level_bot")}};
    for (const QString &l : kCardLevels)
        levels.append({l, l});
    auto *level = new TelegramChipGroup(QString(), levels, asText(schedule.value(QStringLiteral("level"))),
        busy ? std::function<void(const QString &)>() : std::function<void(const QString &)>([change](const QString &v) {
            // The chip for the bot's level has an empty value and is stored as null, not as an
            // empty text.
            change(QStringLiteral("level"), v.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(v));
        }));
    level->setObjectName(QStringLiteral("tgSchedLevel"));
    col->addWidget(level);

    fieldLabel("w_tg_sched_days");
    // A set of seven bits with day 1 in the lowest. The value 5 is binary 101 and stands for days
    // 1 and 3.
    const int days = scheduleDays(schedule);
    auto *dayChips = new QWidget;
    dayChips->setObjectName(QStringLiteral("tgSchedDays"));
    auto *dayFlow = new FlowLayout(dayChips, 6, 6);
    for (int day = 1; day <= 7; ++day) {
        const bool on = days & (1 << (day - 1));
        auto *chip = new TelegramChip(textFor(QStringLiteral("w_tg_day_%1").arg(day)), on, [change, days, day] {
            // The exclusive or flips just the pressed day. From 5, day 3 gives 5 ^ 4 = 1 and day 2
            // gives 5 ^ 2 = 7.
            change(QStringLiteral("days"), days ^ (1 << (day - 1)));
        });
        chip->setObjectName(QStringLiteral("tgDay_%1").arg(day));
        dayFlow->addWidget(chip);
    }
    col->addWidget(dayChips);

    fieldLabel("w_tg_sched_time");
    auto *time = new TelegramTimeBox(shownTime(schedule.value(QStringLiteral("send_time"))), [state] {
        // Uses the picker that writes into the edited map, not pickTime, which would send a
        // preference.
        if (state)
            startDetached(state->pickScheduleTime());
    });
    time->setObjectName(QStringLiteral("tgSchedTime"));
    col->addWidget(time, 0, Qt::AlignLeading);

    fieldLabel("w_tg_sched_count");
    QList<QPair<QString, QString>> counts;
    // The value is kept in plain digits for toInt, while the label may use the digits of the UI
    // language.
    for (int n : {1, 3, 5, 10, 15, 20})
        counts.append({QString::number(n), localizedNumber(n)});
    auto *count = new TelegramChipGroup(QString(), counts, QString::number(scheduleCount(schedule)),
        busy ? std::function<void(const QString &)>() : std::function<void(const QString &)>([change](const QString &v) {
            change(QStringLiteral("q_count"), v.toInt());
        }));
    count->setObjectName(QStringLiteral("tgSchedCount"));
    col->addWidget(count);

    // A schedule without a day cannot be saved: the warning appears here and the save button below
    // gets no handler until a day is chosen.
    if (days == 0) {
        auto *warn = kit::label(cardText("w_tg_sched_pick_day"), 12.5, 600, pal.wrong);
        warn->setObjectName(QStringLiteral("tgSchedPickDay"));
        col->addWidget(warn);
    }

    auto *buttons = new QWidget;
    auto *line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *cancel = new AppButton(cardText("w_tg_sched_cancel"), [state] {
        // Drops the edited map without a request, so the listed schedules are unchanged.
        if (state)
            state->setEditedSchedule(std::nullopt);
    }, BtnKind::ghost);
    cancel->setObjectName(QStringLiteral("tgSchedCancel"));
    auto *save = new AppButton(cardText("w_tg_sched_save"), days == 0 ? std::function<void()>() : std::function<void()>([state] {
        // Days are checked when the button is built, as every edit builds it again; the busy flag
        // is asked at the press.
        if (state && !state->busy())
            startDetached(state->saveSchedule());
    }));
    save->setLoading(busy);
    save->setObjectName(QStringLiteral("tgSchedSave"));
    line->addWidget(cancel);
    line->addStretch(1);
    line->addWidget(save);
    col->addWidget(buttons);

    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 16);
    card->setColor(withAlpha(kTelegramBlue, 0.05)).setBorderColor(withAlpha(kTelegramBlue, 0.40));
    card->setObjectName(QStringLiteral("tgSchedEditor"));
    return card;
}
