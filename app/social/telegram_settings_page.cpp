/*
 * Shows and edits a user's Telegram link: the steps for linking by code, or the settings once
 * linked. The state object holds the status record, the typed code, the last error and a busy
 * flag, and runs the requests as coroutines; the page holds widgets and draws them from that
 * state. A user action calls the state, which emits changed, and the page then rebuilds its whole
 * content. Typing the code goes through codeChanged instead, which leaves the widgets in place.
 * After each wait the coroutines check that the state object still exists, and before touching the
 * page that it is still shown.
 */
#include "social/telegram_settings_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "core/detached_task.h"
#include "core/platform/url_launcher.h"
#include "social/telegram_parts.h"
#include "social/telegram_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/values/digits.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/kit/time_pickers.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace telegram;

namespace {

QString pageText(const char *key) { return miscText(QString::fromLatin1(key)); }

// One switch of a settings section. The key names the preference and, with "misc_tg_" in front,
// its label: "f_match" is labelled by "misc_tg_f_match". With followsMaster set, the switch is
// disabled while n_enabled is off.
struct PageSwitch {
    const char *key;
    bool followsMaster;
};

// These do not follow the master switch, so they stay usable with notifications turned off.
const PageSwitch kPageFeatures[] = {{"f_practice", false}, {"f_mistakes", false}, {"f_stats", false},
    {"f_leaderboard", false}, {"f_match", false}, {"f_dictation", false}, {"f_cards", false}};
const PageSwitch kPageNotifications[] = {{"n_match_events", true}, {"n_match_results", true}, {"n_social", true},
    {"n_account", true}, {"n_sprechen", true}};

} // namespace

// ---------------------------------------------------------------- state

TelegramSettingsPageState::TelegramSettingsPageState(QWidget *page)
    : QObject(page), m_page(page), m_generation(AppState::instance().generation())
{
}

bool TelegramSettingsPageState::shown(quint64 generation) const
{
    // False once the page is gone or disposed, or once the app state has moved on from the
    // generation noted at construction. This is a member, so a coroutine must test its QPointer
    // before calling it.
    return m_page && !m_disposed && AppState::instance().isCurrent(generation);
}

void TelegramSettingsPageState::initState() { startDetached(load()); }

void TelegramSettingsPageState::dispose()
{
    // Makes shown() false for requests still under way, so their answers are dropped. The code is
    // cleared directly and not through setCode, so no signal reaches a page that is being
    // destroyed.
    m_disposed = true;
    m_code.clear();
}

void TelegramSettingsPageState::setCode(const QString &code)
{
    // Ends the round trip between field and state: the field reports its text here, codeChanged
    // goes back to the page, and an equal value stops there.
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

QJsonObject TelegramSettingsPageState::prefs() const { return m_status ? prefsOf(*m_status) : QJsonObject(); }

QJsonObject TelegramSettingsPageState::chat() const { return m_status ? chatOf(*m_status) : QJsonObject(); }

void TelegramSettingsPageState::setBusy(bool busy)
{
    // Emitting changed rebuilds the page, so a call that alters nothing must not emit.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<void> TelegramSettingsPageState::load()
{
    // The object may be deleted while the request is waiting, so the QPointer is tested before any
    // member is used again.
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("telegram_status"));
        if (!self || !self->shown(generation))
            co_return;
        // An answer that is not a map becomes an empty record. It counts as loaded, and rebuild
        // shows the unavailable panel for it because "configured" is not true.
        m_status = asJsonMapOrEmpty(answer);
        m_error = nullptr;
    } catch (...) {
        if (!self || !self->shown(generation))
            co_return;
        // The old record is kept. A failed reload therefore leaves the settings on screen, and the
        // error view appears only when nothing was ever loaded.
        m_error = std::current_exception();
    }
    Q_EMIT changed();
}

// Posts one change and returns the server's answer. The result is empty when the request failed,
// when the answer was null, or when the page went away meanwhile. The error of a failed request
// has been shown by then, so callers need not report it again.
QCoro::Task<std::optional<QJsonValue>> TelegramSettingsPageState::save(QJsonObject body)
{
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    setBusy(true);
    std::optional<QJsonValue> result;
    bool failed = false;
    try {
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("telegram_save"), body);
        if (!self || !self->shown(generation))
            co_return std::nullopt;
        if (!answer.isNull() && !answer.isUndefined())
            result = answer;
    } catch (...) {
        if (!self || !self->shown(generation))
            co_return std::nullopt;
        showApiError(m_page, std::current_exception());
        // Only noted here, because C++ does not allow co_await inside a catch block; the reload
        // follows after it.
        failed = true;
    }
    if (failed) {
        // Callers may have written the new value into the record before sending it. Loading again
        // replaces that value with what the server holds. The page stays busy until this ends.
        co_await load();
        // The reload is another wait during which the object may have been deleted.
        if (!self)
            co_return std::nullopt;
    }
    if (self->shown(generation))
        setBusy(false);
    co_return result;
}

QCoro::Task<void> TelegramSettingsPageState::setPref(QString key, QJsonValue value)
{
    if (!m_status)
        co_return;
    // Written into the shown record itself; the next load replaces it as a whole.
    QJsonObject prefs = prefsOf(*m_status);
    // prefsOf returns a copy, so the changed map has to be put back into the record.
    prefs.insert(key, value);
    m_status->insert(QStringLiteral("prefs"), prefs);
    // Redraws with the new value before the request is sent, so the switch moves at once. A
    // successful save does not load again; the value written here simply stays.
    Q_EMIT changed();
    // Sends the one changed key, not the whole map.
    co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("prefs")}, {QStringLiteral("prefs"), QJsonObject{{key, value}}}});
}

QCoro::Task<void> TelegramSettingsPageState::setBotSetting(QString key, QJsonValue value)
{
    if (!m_status)
        co_return;
    QJsonObject chat = chatOf(*m_status);
    // Null stands for "auto". Locally the key is removed, so strictnessValue finds no number and
    // selects "auto" again; the request still carries the key with an explicit null.
    if (value.isNull())
        chat.remove(key);
    else
        chat.insert(key, value);
    m_status->insert(QStringLiteral("chat"), chat);
    Q_EMIT changed();
    co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("bot")}, {key, value}});
}

// Sends the typed code. Its length is not tested here: refreshVerify gives the button an action
// only for six characters. A refused code stays in the field for correction.
QCoro::Task<void> TelegramSettingsPageState::verifyCode()
{
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    setBusy(true);
    try {
        const CodeCheck check = co_await checkCode(m_code);
        if (!self || !self->shown(generation))
            co_return;
        if (check == CodeCheck::linked) {
            showToast(m_page, pageText("misc_tg_linked_toast"));
            // Empties the field through codeChanged, which also takes the action off the verify
            // button. The reload that follows brings the record from which rebuild chooses the
            // linked view.
            setCode(QString());
            setBusy(false);
            co_await load();
            // Busy was already cleared above, so the common ending is skipped.
            co_return;
        }
        showToast(m_page, pageText(check == CodeCheck::tooMany ? "misc_tg_err_many" : "misc_tg_err_code"), true);
    } catch (...) {
        if (!self || !self->shown(generation))
            co_return;
        showApiError(m_page, std::current_exception());
    }
    if (self && self->shown(generation))
        setBusy(false);
}

QCoro::Task<void> TelegramSettingsPageState::openBot()
{
    if (!m_status)
        co_return;
    // The start flag adds "start=web" to the address. With no usable link the call ends without a
    // message.
    const std::optional<QUrl> url = botLink(*m_status, true);
    if (!url)
        co_return;
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    bool opened = false;
    try {
        opened = co_await UrlLauncher::launch(*url);
    } catch (...) {
        // A launcher that throws is treated like one that reports failure; both end in the same
        // toast.
        opened = false;
    }
    if (!opened && self && self->shown(generation))
        showToast(m_page, pageText("misc_tg_open_failed"), true);
}

QCoro::Task<void> TelegramSettingsPageState::sendTest()
{
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    const std::optional<QJsonValue> answer = co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("test")}});
    // Without an answer there is nothing to judge, and the error of a failed request was already
    // shown by save.
    if (!self || !self->shown(generation) || !answer)
        co_return;
    // A request can succeed and the message still not be sent. Anything but an exact true for
    // "sent" is shown as blocked.
    if (answer->isObject() && isTrue(answer->toObject().value(QStringLiteral("sent"))))
        showToast(m_page, pageText("misc_tg_test_sent"));
    else
        showToast(m_page, pageText("misc_tg_blocked"), true);
}

QCoro::Task<void> TelegramSettingsPageState::disconnect()
{
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    const bool sure = co_await confirmDialog(m_page, pageText("misc_tg_disconnect"), pageText("misc_tg_disconnect_ask"), true);
    // The page can go away while the question is open, so a yes alone is not enough to continue.
    if (!sure || !self || !self->shown(generation))
        co_return;
    const std::optional<QJsonValue> answer = co_await save(QJsonObject{{QStringLiteral("action"), QStringLiteral("unlink")}});
    if (!self || !self->shown(generation))
        co_return;
    if (answer)
        showToast(m_page, pageText("misc_tg_disconnected"));
    // Runs whether or not the request succeeded. Once the record no longer says linked, rebuild
    // goes back to the linking steps.
    co_await load();
}

QCoro::Task<void> TelegramSettingsPageState::pickTime(QString key)
{
    QPointer<TelegramSettingsPageState> self(this);
    const quint64 generation = m_generation;
    // shownTime fills in "09:00" for a missing time and cuts off seconds, then splitTime forces
    // both numbers into range, so QTime gets a valid time: "18:30:00" becomes 18 and 30.
    const QPair<int, int> at = splitTime(QJsonValue(shownTime(prefs().value(key))));
    const std::optional<QTime> picked = co_await showTimeDial(m_page, QTime(at.first, at.second));
    // No picked time means nothing is saved.
    if (!self || !self->shown(generation) || !picked)
        co_return;
    co_await setPref(key, joinTime(picked->hour(), picked->minute()));
}

// ---------------------------------------------------------------- page

TelegramSettingsPage::TelegramSettingsPage(QWidget *parent)
    : TitledPage(miscText(QStringLiteral("misc_tg_title")), new QWidget, parent),
      m_state(new TelegramSettingsPageState(this))
{
    setObjectName(QStringLiteral("telegramSettingsPage"));
    m_col = new QVBoxLayout(body());
    m_col->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &TelegramSettingsPageState::changed, this, &TelegramSettingsPage::rebuild);
    // A rebuild here would replace the field under the user's cursor at each digit. The text is
    // set only when it differs, which is the case when the state clears the code after linking.
    connect(m_state, &TelegramSettingsPageState::codeChanged, this, [this] {
        if (m_codeField && m_codeField->text() != m_state->code())
            m_codeField->setText(m_state->code());
        refreshVerify();
    });
    // Draws the loading view first. The signals are connected by now, so the result of the load
    // started next finds its slot.
    rebuild();
    m_state->initState();
}

// The state is a child of this page and is deleted later, by the base class destructor, so it can
// still be called here.
TelegramSettingsPage::~TelegramSettingsPage() { m_state->dispose(); }

// Brings the verify button in line with the code and the busy flag. It runs after each rebuild and
// each change of the code.
void TelegramSettingsPage::refreshVerify()
{
    if (!m_verify)
        return;
    QPointer<TelegramSettingsPageState> state(m_state);
    // Six characters are needed; otherwise the button gets an empty action. Busy is tested at the
    // moment of the press, so a second press does not send the code twice.
    m_verify->setOnPressed(m_state->code().size() == 6 ? std::function<void()>([state] {
        if (state && !state->busy())
            startDetached(state->verifyCode());
    })
                                                       : std::function<void()>());
    m_verify->setLoading(m_state->busy());
}

void TelegramSettingsPage::rebuild()
{
    if (m_content) {
        m_content->hide();
        // Not deleted at once: a switch in this content may be what triggered the rebuild, and its
        // handler is still running. Hiding it first keeps old and new content from showing
        // together until the event loop removes it.
        m_content->deleteLater();
        m_content = nullptr;
    }
    QPointer<TelegramSettingsPageState> state(m_state);
    const std::optional<QJsonObject> &status = m_state->status();
    // The order matters: an error counts only without a record, and no record without an error
    // means the first load is still running.
    if (!status && m_state->error()) {
        m_content = new ErrorView(m_state->error(), [state] {
            if (state)
                startDetached(state->load());
        });
    } else if (!status) {
        m_content = new LoadingView;
    } else {
        QList<QWidget *> children{new NeedsInternetBanner};
        // Tested before the link itself, so an unconfigured service shows neither settings nor
        // linking steps.
        if (!isTrue(status->value(QStringLiteral("configured")))) {
            auto *panel = new MessagePanel(QStringLiteral("cloud_off"), pageText("misc_tg_unavailable"));
            panel->setObjectName(QStringLiteral("tgUnavailable"));
            children << panel;
        } else if (hasSettings(*status)) {
            children << buildLinked();
        } else {
            children << buildLinkingSteps();
        }
        m_content = new PageList(children, 760, QMargins(16, 8, 16, 32), 12);
    }
    m_col->addWidget(m_content);
    // Shown now, not on the layout's later event: a rebuild never leaves a moment without content.
    m_content->show();
    // A fresh verify button is created without an action and gets its action and loading state
    // here.
    refreshVerify();
}

// Builds the view for an account that is not linked. It reads the record without a test, so it may
// be called only once one is loaded, as rebuild does.
QWidget *TelegramSettingsPage::buildLinkingSteps()
{
    const Palette &pal = appPalette();
    QPointer<TelegramSettingsPageState> state(m_state);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("tgLinkingSteps"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *intro = kit::label(pageText("misc_tg_intro"), 13.5, 500, pal.textSecondary);
    intro->setWordWrap(true);
    col->addWidget(intro);

    auto *inner = new QWidget;
    auto *steps = new QVBoxLayout(inner);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(12);
    auto *step1 = kit::label(pageText("misc_tg_step1"), 13.5, 700, pal.text);
    step1->setWordWrap(true);
    steps->addWidget(step1);
    const QString bot = botUsername(*m_state->status());
    auto *open = new AppButton(bot.isEmpty() ? pageText("misc_tg_open_bot") : pageText("misc_tg_open_bot") + QStringLiteral(" @") + bot,
        [state] {
            if (state)
                startDetached(state->openBot());
        });
    open->setIconName(QStringLiteral("send"));
    open->setObjectName(QStringLiteral("tgStepOpenBot"));
    steps->addWidget(open);
    auto *step2 = kit::label(pageText("misc_tg_step2"), 13.5, 700, pal.text);
    step2->setWordWrap(true);
    steps->addWidget(step2);
    auto *field = makeTelegramCodeField(localizeDigits(QStringLiteral("000000")), 24);
    field->setObjectName(QStringLiteral("tgCodeField"));
    // The code lives in the state, so digits already typed survive a rebuild. The text is set
    // before the signal is connected and so is not reported back.
    field->setText(m_state->code());
    connect(field, &QLineEdit::textChanged, m_state, [state](const QString &text) {
        if (state)
            state->setCode(text);
    });
    m_codeField = field;
    steps->addWidget(field);
    auto *verify = new AppButton(pageText("misc_tg_verify"), {});
    verify->setIconName(QStringLiteral("link")).setExpand(true);
    verify->setObjectName(QStringLiteral("tgVerify"));
    m_verify = verify;
    steps->addWidget(verify);
    col->addWidget(new AppCard(inner));
    return box;
}

// Builds the cards of the linked view from top to bottom, from one reading of the state. Nothing
// here updates itself later: a change in the record or the busy flag builds all of it anew. Like
// buildLinkingSteps, it needs a loaded record.
QList<QWidget *> TelegramSettingsPage::buildLinked()
{
    const Palette &pal = appPalette();
    QPointer<TelegramSettingsPageState> state(m_state);
    const QJsonObject &status = *m_state->status();
    const QJsonObject prefs = m_state->prefs();
    const QJsonObject chat = m_state->chat();
    const bool busy = m_state->busy();
    const bool master = isTrue(prefs.value(QStringLiteral("n_enabled")));
    QList<QWidget *> out;

    // The connected card.
    auto *connectedInner = new QWidget;
    auto *connectedRow = new QHBoxLayout(connectedInner);
    connectedRow->setContentsMargins(0, 0, 0, 0);
    connectedRow->addWidget(telegramConnectedLine(pageText("misc_tg_connected_as"), connectedName(chat), pal.success, 9), 1);
    // Without a valid user name botLink gives no address, so the button is left out.
    if (!botUsername(status).isEmpty()) {
        auto *open = new AppButton(pageText("misc_tg_open_bot"), [state] {
            if (state)
                startDetached(state->openBot());
        }, BtnKind::secondary);
        open->setSmall(true);
        open->setObjectName(QStringLiteral("tgOpenBot"));
        connectedRow->addWidget(open);
    }
    out << new AppCard(connectedInner);
    if (isTrue(chat.value(QStringLiteral("blocked"))))
        out << telegramWarningBox(pageText("misc_tg_blocked"));

    // The helper may capture locals by reference because it is used only inside this method. The
    // handler inside it outlives the method and therefore copies the key and a guarded pointer to
    // the state.
    auto switchRow = [&](const QString &key, const QString &label, bool followsMaster) -> QWidget * {
        // With n_enabled off, a switch such as n_social still shows its stored value but has no
        // action and is disabled.
        const bool enabled = !busy && (!followsMaster || master);
        auto *row = new TelegramSwitchRow(label, isTrue(prefs.value(key)),
            enabled ? std::function<void(bool)>([state, key](bool on) {
                if (state)
                    startDetached(state->setPref(key, on));
            })
                    : std::function<void(bool)>());
        row->setObjectName(QStringLiteral("tgSwitch_") + key);
        return row;
    };
    auto timeRow = [&](const QString &key, const char *label) -> QWidget * {
        auto *row = new TelegramTimeRow(pageText(label), shownTime(prefs.value(key)), [state, key] {
            if (state)
                startDetached(state->pickTime(key));
        });
        row->setObjectName(QStringLiteral("tgTime_") + key);
        return row;
    };
    // Reads the record that setPref has already changed, so a time row comes and goes with its
    // switch without waiting for the server.
    auto on = [&](const char *key) { return isTrue(prefs.value(QString::fromLatin1(key))); };

    // The master switch must not follow itself: once off it would be disabled and could not be
    // turned on again.
    out << new TelegramSection(pageText("misc_tg_sec_master"), pageText("misc_tg_master_desc"),
        {switchRow(QStringLiteral("n_enabled"), pageText("misc_tg_master"), false)});

    auto choice = [&](const char *label, QList<QPair<QString, QString>> choices, const QString &current,
                      const QString &key, const QString &name) -> QWidget * {
        auto *row = new TelegramChoiceRow(pageText(label), choices, current, [state, key](const QString &value) {
            if (!state)
                return;
            QJsonValue saved;
            // Turns the tab's text into the type to be stored. "auto" becomes null and "0.65" the
            // number 0.65, because strictnessValue takes anything but a number for "auto"; a
            // language or level stays text.
            if (value == QLatin1String("auto"))
                saved = QJsonValue::Null;
            else if (key == QLatin1String("clip_threshold"))
                saved = value.toDouble();
            else
                saved = value;
            startDetached(state->setBotSetting(key, saved));
        });
        row->setObjectName(name);
        return row;
    };
    const QString lang = asText(chat.value(QStringLiteral("lang")));
    const QString level = asText(chat.value(QStringLiteral("practice_level")));
    QList<QPair<QString, QString>> levels{{QStringLiteral("auto"), pageText("misc_tg_auto")}};
    for (const char *l : {"A1", "A2", "B1", "B2", "C1"})
        levels.append({QString::fromLatin1(l), QString::fromLatin1(l)});
    // An empty language selects "fa" and an empty level "auto". These are choices of display and
    // are not written back.
    out << new TelegramSection(pageText("misc_tg_sec_bot"), QString(),
        {choice("misc_tg_lang",
             {{QStringLiteral("fa"), QStringLiteral("فارسی")}, {QStringLiteral("en"), QStringLiteral("English")},
                 {QStringLiteral("de"), QStringLiteral("Deutsch")}},
             lang.isEmpty() ? QStringLiteral("fa") : lang, QStringLiteral("lang"), QStringLiteral("tgChoiceLang")),
            choice("misc_tg_level", levels, level.isEmpty() ? QStringLiteral("auto") : level,
                QStringLiteral("practice_level"), QStringLiteral("tgChoiceLevel")),
            choice("misc_tg_strict", strictnessChoices(pageText("misc_tg_auto")), strictnessValue(chat),
                QStringLiteral("clip_threshold"), QStringLiteral("tgChoiceStrictness"))});

    QList<QWidget *> features;
    // The joined key is a temporary that lives until the end of the statement, which is long
    // enough because pageText copies it into a QString.
    for (const PageSwitch &s : kPageFeatures)
        features << switchRow(QString::fromLatin1(s.key), pageText((QByteArray("misc_tg_") + s.key).constData()), s.followsMaster);
    out << new TelegramSection(pageText("misc_tg_sec_features"), pageText("misc_tg_features_desc"), features);

    QList<QWidget *> notifications;
    for (const PageSwitch &s : kPageNotifications)
        notifications << switchRow(QString::fromLatin1(s.key), pageText((QByteArray("misc_tg_") + s.key).constData()),
            s.followsMaster);
    out << new TelegramSection(pageText("misc_tg_sec_notifs"), QString(), notifications);

    QList<QWidget *> reminders{switchRow(QStringLiteral("n_streak"), pageText("misc_tg_n_streak"), true)};
    if (on("n_streak"))
        reminders << timeRow(QStringLiteral("streak_time"), "misc_tg_time_streak");
    reminders << switchRow(QStringLiteral("n_cards"), pageText("misc_tg_n_cards"), true);
    if (on("n_cards"))
        reminders << timeRow(QStringLiteral("cards_time"), "misc_tg_time_cards");
    reminders << switchRow(QStringLiteral("n_digest_daily"), pageText("misc_tg_n_digest_daily"), true)
              << switchRow(QStringLiteral("n_digest_weekly"), pageText("misc_tg_n_digest_weekly"), true)
              << switchRow(QStringLiteral("n_digest_monthly"), pageText("misc_tg_n_digest_monthly"), true);
    // The three digests share one time, so its row stays as long as one of them is on.
    if (on("n_digest_daily") || on("n_digest_weekly") || on("n_digest_monthly"))
        reminders << timeRow(QStringLiteral("digest_time"), "misc_tg_time_digest");
    out << new TelegramSection(pageText("misc_tg_sec_reminders"), pageText("misc_tg_tz_note"), reminders);

    QList<QWidget *> critical{switchRow(QStringLiteral("n_critical"), pageText("misc_tg_n_critical"), true)};
    if (on("n_critical"))
        critical << timeRow(QStringLiteral("critical_time"), "misc_tg_time_critical");
    out << new TelegramSection(pageText("misc_tg_sec_critical"), QString(), critical);

    const qsizetype schedules = asMapItems(status.value(QStringLiteral("schedules"))).size();
    // Schedules are only counted here, and with none the line is left out.
    if (schedules > 0) {
        auto *count = kit::label(miscText(QStringLiteral("misc_tg_scheds"), {{QStringLiteral("n"), localizedNumber(schedules)}}),
            12.5, 500, pal.textMuted);
        count->setObjectName(QStringLiteral("tgSchedCount"));
        count->setWordWrap(true);
        out << count;
    }

    auto *actions = new QWidget;
    auto *flow = new FlowLayout(actions, 10, 10);
    auto *test = new AppButton(pageText("misc_tg_send_test"), [state] {
        // Busy is tested at the press here, while the disconnect button below is built without an
        // action when busy. Both keep a second request from starting during a save.
        if (state && !state->busy())
            startDetached(state->sendTest());
    }, BtnKind::secondary);
    test->setIconName(QStringLiteral("send")).setLoading(busy);
    test->setObjectName(QStringLiteral("tgSendTest"));
    auto *unlink = new AppButton(pageText("misc_tg_disconnect"), busy ? std::function<void()>() : std::function<void()>([state] {
        if (state)
            startDetached(state->disconnect());
    }), BtnKind::danger);
    unlink->setIconName(QStringLiteral("link_off"));
    unlink->setObjectName(QStringLiteral("tgDisconnect"));
    flow->addWidget(test);
    flow->addWidget(unlink);
    out << actions;
    return out;
}
