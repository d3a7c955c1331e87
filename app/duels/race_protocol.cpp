/*
 * Builds and sends the match_game requests of a race, reads result maps into typed figures, and
 * supplies a stopwatch and a give-up button. postRaceAction() starts from raceBody(), lays the
 * caller's fields over it and hands back the reply's data as a map. The stopwatch and the button
 * keep their own state and share none with the requests.
 */
#include "duels/race_protocol.h"

#include "api/api_client.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/ui_language_state.h"
#include "duels/match_stores.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QPointer>

RaceResult RaceResult::from(const QJsonObject &result)
{
    RaceResult r;
    r.outcome = asText(result.value(QStringLiteral("outcome")));
    r.failed = result.value(QStringLiteral("failed")).toBool(false);
    r.score = asInt(result.value(QStringLiteral("score")));
    r.ms = asInt(result.value(QStringLiteral("ms")));
    r.mistakes = asInt(result.value(QStringLiteral("mistakes")));
    return r;
}

QString raceKindOf(const QJsonObject &game)
{
    return raceGameKindInfo(asText(game.value(QStringLiteral("game")))).key;
}

QJsonObject raceBody(int matchId, const QString &action, bool withUi)
{
    QJsonObject body {{QStringLiteral("match_id"), matchId}, {QStringLiteral("action"), action}};
    if (withUi)
        body.insert(QStringLiteral("ui"), uiLanguageCode());
    return body;
}

QCoro::Task<QJsonObject> postRaceAction(int matchId, QString action, QJsonObject fields, bool withUi)
{
    QJsonObject body = raceBody(matchId, action, withUi);
    // Insertion replaces an existing key, so a field named match_id, action or ui overrides the
    // value set by raceBody().
    for (auto it = fields.begin(); it != fields.end(); ++it)
        body.insert(it.key(), it.value());
    const QJsonValue data = co_await ApiClient::instance().post(QStringLiteral("match_game"), body);
    co_return asJsonMap(data);
}

void RaceStopwatch::start()
{
    m_startedAt = Clock::monotonicMs();
    m_frozen = 0;
    m_running = true;
}

void RaceStopwatch::stop()
{
    // A second stop must not measure again, or the frozen time would grow. Started at 1000 and
    // stopped at 4500, the watch reads 3500 however often stop() follows.
    if (!m_running)
        return;
    m_frozen = Clock::monotonicMs() - m_startedAt;
    m_running = false;
}

qint64 RaceStopwatch::elapsedMs() const
{
    return m_running ? Clock::monotonicMs() - m_startedAt : m_frozen;
}

RaceGiveUpButton::RaceGiveUpButton(std::function<void()> onGiveUp, QWidget *parent)
    : QPushButton(textFor(QStringLiteral("match_race_giveup")), parent)
    , m_onGiveUp(std::move(onGiveUp))
{
    setObjectName(QStringLiteral("raceGiveUp"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPointSizeF(13);
    f.setWeight(QFont::Bold);
    f.setUnderline(true);
    setFont(f);
    const QColor ink = lightThemeTone(QColor(255, 255, 255, 178));
    setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;padding:6px 12px;color:%1;}"
                                 "QPushButton:disabled{color:%2;}")
                      .arg(ink.name(QColor::HexArgb), QColor(ink.red(), ink.green(), ink.blue(), 90).name(QColor::HexArgb)));
    setEnabled(bool(m_onGiveUp));
    connect(this, &QPushButton::clicked, this, [this] { startDetached(ask()); });
}

QCoro::Task<void> RaceGiveUpButton::ask()
{
    // The button may be destroyed while the dialog is open, so after the await its members are
    // reached through this guarded pointer.
    QPointer<RaceGiveUpButton> self(this);
    const QString giveUp = textFor(QStringLiteral("match_race_giveup"));
    const bool yes = co_await confirmDialog(this, giveUp, textFor(QStringLiteral("match_race_giveup_confirm")), true, giveUp);
    // The enabled state is read again because the button can be disabled while the question is
    // still on screen.
    if (yes && self && self->m_onGiveUp && self->isEnabled())
        self->m_onGiveUp();
}
