/*
 * Shows a closable invitation to Telegram and chooses where a tap leads. The state object reads
 * the time of the last close and the telegram_status record, and emits changed whenever one of
 * them alters what is shown; the banner answers by building its whole body again. Until a status
 * arrives, or when the request fails, the invitation leads to the channel. The signals are
 * connected before initState runs, since a stored close can emit changed during that very call.
 */
#include "social/telegram_banner.h"

#include "core/ui_language_state.h"

#include "api/api_client.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/platform/url_launcher.h"
#include "core/pref_store.h"
#include "social/telegram_parts.h"
#include "social/telegram_rules.h"
#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace telegram;

TelegramBannerState::TelegramBannerState(QWidget *banner)
    : QObject(banner), m_banner(banner), m_generation(AppState::instance().generation())
{
}

bool TelegramBannerState::shown(quint64 generation) const
{
    // An answer counts only while the banner exists and the app state is still at the generation
    // it was requested in.
    return m_banner && AppState::instance().isCurrent(generation);
}

void TelegramBannerState::initState()
{
    // Runs to its end before the request starts, so a banner closed earlier is hidden without
    // waiting for the network.
    checkDismissed();
    startDetached(loadStatus());
}

void TelegramBannerState::checkDismissed()
{
    const std::optional<qint64> at = PrefStore::instance().getInt(dismissedKey());
    // No stored time, zero or a negative one means the banner was not closed; a banner already
    // hidden needs no second signal.
    if (!at || *at <= 0 || m_hidden)
        return;
    // A close 13 days ago is 1,123,200,000 ms old, below the window of 1,209,600,000, and keeps
    // the banner hidden. At exactly 14 days the comparison fails and it shows again.
    if (Clock::now().toMSecsSinceEpoch() - *at < kDismissWindowMs) {
        m_hidden = true;
        Q_EMIT changed();
    }
}

QCoro::Task<void> TelegramBannerState::loadStatus()
{
    // The object can be destroyed while the request is under way, so the guard and the generation
    // live in the coroutine's frame and are checked before a member is touched.
    QPointer<TelegramBannerState> self(this);
    const quint64 generation = m_generation;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("telegram_status"));
        if (!self || !self->shown(generation))
            co_return;
        m_status = asJsonMapOrEmpty(answer);
        Q_EMIT changed();
    } catch (...) {
        // Silent: the banner keeps inviting to the channel.
    }
}

void TelegramBannerState::dismiss()
{
    // The banner disappears first and the time is stored afterwards, so hiding does not depend on
    // the write.
    m_hidden = true;
    Q_EMIT changed();
    PrefStore::instance().setInt(dismissedKey(), Clock::now().toMSecsSinceEpoch());
}

QCoro::Task<void> TelegramBannerState::openLink(QUrl link)
{
    try {
        co_await UrlLauncher::launch(link);
    } catch (...) {
        // Silent, as every failure of the banner.
    }
}

bool TelegramBannerState::botOffered() const
{
    // With no status yet this is false, which lets link() read the status without a test of its
    // own once the bot is offered.
    return m_status && isTrue(m_status->value(QStringLiteral("configured"))) && !botUsername(*m_status).isEmpty()
        && !isTrue(m_status->value(QStringLiteral("linked")));
}

qint64 TelegramBannerState::count() const { return m_status ? connectedCount(*m_status) : 0; }

std::optional<QUrl> TelegramBannerState::link() const
{
    return botOffered() ? botLink(*m_status, true) : channelLink();
}

// ---------------------------------------------------------------- banner

TelegramBanner::TelegramBanner(QWidget *parent) : QWidget(parent), m_state(new TelegramBannerState(this))
{
    setObjectName(QStringLiteral("telegramBanner"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &TelegramBannerState::changed, this, &TelegramBanner::rebuild);
    // The home keeps the banner across a switch of the UI language: its texts follow at once.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &TelegramBanner::rebuild);
    // The first drawing happens without a status and so shows the channel's invitation; later
    // signals replace it.
    rebuild();
    m_state->initState();
}

void TelegramBanner::rebuild()
{
    // The close button sits inside this body and its click leads here, so the body is hidden now
    // and deleted only when control is back in the event loop.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
    }
    if (m_state->hidden()) {
        // A fixed height sets both the minimum and the maximum to 0; both are opened again below
        // before a visible body is built.
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    const Palette &pal = appPalette();
    QPointer<TelegramBannerState> state(m_state);
    const bool bot = m_state->botOffered();
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new SocialLogo(QStringLiteral("telegram"), 26), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ClampedText(textFor(bot ? QStringLiteral("tg_badge_open") : QStringLiteral("home_telegram_banner")),
        kit::font(14, 800), pal.text, 2);
    title->setObjectName(QStringLiteral("tgBannerTitle"));
    texts->addWidget(title);
    // The number of connected people goes with the bot's invitation only, and zero is not shown.
    if (bot && m_state->count() > 0) {
        auto *count = kit::label(QStringLiteral("👥 ") + localizedNumber(m_state->count()) + QLatin1Char(' ')
                + textFor(QStringLiteral("tg_badge_count_suffix")),
            12, 500, pal.textMuted);
        count->setObjectName(QStringLiteral("tgBannerCount"));
        texts->addWidget(count);
    }
    line->addLayout(texts, 1);
    line->addWidget(new IconView(QStringLiteral("chevron_right"), kTelegramBlue, 22, true), 0, Qt::AlignVCenter);
    auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [state] {
        if (state)
            state->dismiss();
    }, nullptr, 32);
    close->setObjectName(QStringLiteral("tgBannerClose"));
    line->addWidget(close, 0, Qt::AlignVCenter);
    auto *card = new AppCard(row, QMargins(14, 12, 10, 12), 18);
    card->setColor(withAlpha(kTelegramBlue, 0.12)).setBorderColor(withAlpha(kTelegramBlue, 0.30));
    card->setObjectName(QStringLiteral("tgBannerCard"));
    m_body = tappableCard(card, [state] {
        if (!state)
            return;
        // The link is worked out at the tap, not when the card was built, and a tap without a
        // usable link does nothing.
        if (const std::optional<QUrl> link = state->link())
            startDetached(state->openLink(*link));
    });
    layout()->addWidget(m_body);
    m_body->show();
}
