/*
 * Shows an evening page with one short message and buttons to three practice pages. The page
 * starts in its loading look, asks its state object for the message after it is first shown, and
 * rebuilds its whole view when the state reports a change. The state sets its two result fields
 * together once the request has ended, and the page reads them to choose between loading, failure
 * and message. The request and the button clicks hold QPointers, which they check before they
 * touch the object behind them.
 */
#include "home/night_pill_card.h"

#include "api/api_client.h"
#include "core/clock.h"
#include "home/daily_page_parts.h"
#include "home/daily_practice_page.h"
#include "home/home_rules.h"
#include "quiz/quiz_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "vocab/vocab_pages.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNightWidth = 520;
const QColor kNightViolet(0xA7, 0x8B, 0xFA);

// Maps the interface language to the key under which the answer stores its text. English leaves
// the switch and shares the final return with any value the cases do not name.
QString nightUiCode()
{
    switch (uiLang()) {
    case Lang::fa:
        return QStringLiteral("fa");
    case Lang::de:
        return QStringLiteral("de");
    case Lang::en:
        break;
    }
    return QStringLiteral("en");
}

QLabel *nightLine(const QString &text, qreal size, int weight, const QColor &colour, bool centred = true)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    if (centred)
        l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget *nightCard(QWidget *inner)
{
    return new AppCard(inner, QMargins(18, 16, 18, 16), 20);
}

} // namespace

NightPillCardState::NightPillCardState(QObject *parent)
    : QObject(parent)
{ }

QCoro::Task<void> NightPillCardState::load()
{
    // This object may be deleted while the request is under way, so everything between here and
    // the check after the try block works on locals only.
    QPointer<NightPillCardState> self(this);
    const QString code = nightUiCode();
    bool failed = false;
    std::optional<QString> text;
    try {
        const QString action = QStringLiteral("pills_today");
        const QJsonValue answer = co_await ApiClient::instance().get(action);
        const QJsonValue night = answer.toObject().value(QStringLiteral("night"));
        // Accepts the text only if it is a string under the current language: with German set, an
        // answer holding just "en" leaves the optional empty, which ends as a failed load.
        if (night.isObject() && night.toObject().value(code).isString())
            text = night.toObject().value(code).toString();
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // Reached only when the request threw. Without a user the streak counts as 0.
        const std::optional<UserProfile> &user = readAppState().user();
        text = nightPillMessage(uiLang(), localDayIndex(Clock::now()), user ? user->streakCount() : 0);
    }
    m_message = text;
    // No message after a load means failure. Before the load the message is empty too, but this
    // flag is still false, and the page reads that pair as loading.
    m_failed = !m_message;
    Q_EMIT changed();
}

NightPillCard::NightPillCard(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_pills_night_title")), new DailyPageBody, parent)
{
    setObjectName(QStringLiteral("nightPillCard"));
    // The cast holds because the constructor passed a DailyPageBody to the base as its body. This
    // pointer and the state must both be set before rebuild() uses them.
    m_bodySlot = static_cast<DailyPageBody *>(body());
    m_state = new NightPillCardState(this);
    connect(m_state, &NightPillCardState::changed, this, &NightPillCard::rebuild);
    rebuild();
}

void NightPillCard::showEvent(QShowEvent *event)
{
    TitledPage::showEvent(event);
    // Show events come again whenever the page is hidden and shown, so the flag limits the load to
    // one.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, so the page is on screen before the request goes out.
    QPointer<NightPillCardState> state(m_state);
    QTimer::singleShot(0, this, [state] {
        if (state)
            auto loading = state->load();
    });
}

void NightPillCard::rebuild()
{
    const Palette &pal = appPalette();
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("nightPillView"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto *hero = new QWidget;
    auto *heroCol = new QVBoxLayout(hero);
    heroCol->setSpacing(8);
    heroCol->addWidget(new IconView(QStringLiteral("bedtime"), kNightViolet, 56), 0, Qt::AlignHCenter);
    heroCol->addWidget(nightLine(textFor(QStringLiteral("w_pills_night_title")), 20, 800, pal.text));
    heroCol->addWidget(nightLine(textFor(QStringLiteral("w_pills_night_sub")), 13.5, 500, pal.textMuted));
    col->addWidget(nightCard(hero));

    auto *dose = new QWidget;
    dose->setObjectName(QStringLiteral("nightPillDose"));
    auto *doseCol = new QVBoxLayout(dose);
    doseCol->setSpacing(8);
    // The message is empty both while loading and after a failure, so the failure has to be tested
    // first.
    if (m_state->loadFailed()) {
        m_dose = QStringLiteral("failed");
        QLabel *note = nightLine(textFor(QStringLiteral("w_pills_load_error")), 13.5, 500, pal.textMuted);
        note->setObjectName(QStringLiteral("nightPillError"));
        doseCol->addWidget(note);
    } else if (!m_state->message()) {
        m_dose = QStringLiteral("loading");
        auto *loading = new LoadingView;
        loading->setFixedHeight(60);
        doseCol->addWidget(loading);
    } else {
        m_dose = QStringLiteral("message");
        doseCol->addWidget(nightLine(textFor(QStringLiteral("w_pills_night_dose")), 13, 800, kNightViolet, false));
        // The server's pill is plain text.
        QLabel *message = nightLine(*m_state->message(), 15, 500, pal.text, false);
        // By default QLabel guesses the format and would render text that looks like markup.
        message->setTextFormat(Qt::PlainText);
        message->setObjectName(QStringLiteral("nightPillMessage"));
        doseCol->addWidget(message);
    }
    col->addWidget(nightCard(dose));

    auto *routes = new QWidget;
    auto *routesCol = new QVBoxLayout(routes);
    routesCol->setSpacing(10);
    routesCol->addWidget(nightLine(textFor(QStringLiteral("w_pills_night_dose_sub")), 13.5, 500, pal.textMuted, false));
    QPointer<QWidget> self(this);
    const auto route = [self, routesCol](const char *key, const char *icon, const char *name,
                           std::function<QWidget *()> make) {
        // The target page is made inside the click and not here, so a rebuild creates none of the
        // three pages.
        auto *b = new AppButton(textFor(QLatin1String(key)), [self, make] {
            if (self)
                auto pushing = pushPage(self, make());
        }, BtnKind::secondary);
        b->setIconName(QLatin1String(icon));
        b->setExpand(true);
        b->setObjectName(QLatin1String(name));
        routesCol->addWidget(b);
    };
    route("w_pills_night_daily", "bolt", "nightDaily", [] { return new DailyPracticePage; });
    route("w_pills_night_review", "replay", "nightReview", [] { return new MistakesPage(false); });
    route("w_pills_night_srs", "layers", "nightSrs", [] { return new VocabHubPage; });
    col->addWidget(nightCard(routes));

    auto *reminder = new QWidget;
    auto *remRow = new QHBoxLayout(reminder);
    remRow->setSpacing(10);
    remRow->addWidget(new IconView(QStringLiteral("settings"), pal.textMuted, 20), 0, Qt::AlignTop);
    remRow->addWidget(nightLine(textFor(QStringLiteral("w_pills_night_reminder")), 13, 500, pal.textMuted, false), 1);
    col->addWidget(nightCard(reminder));
    col->addStretch();
    m_bodySlot->show(view, kNightWidth);
}
