/*
 * Sends a race board's actions to the server and rebuilds the board's page around them. An action
 * sets the busy flag, emits changed and waits; its reply is handed back only while the board
 * exists, is not closed and the user generation is unchanged. The caller then applies the reply
 * and calls endRequest, which emits changed again.
 */
#include "duels/race_board.h"

#include "api/api_errors.h"
#include "duels/race_board_parts.h"
#include "duels/race_protocol.h"
#include "state/app_state.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/values/json_values.h"

#include <QLabel>
#include <QVBoxLayout>

RaceBoardState::RaceBoardState(int matchId, OnResult onResult, bool giveUpWithUi, QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_matchId(matchId)
    , m_onResult(std::move(onResult))
    , m_giveUpWithUi(giveUpWithUi)
    , m_screen(screen)
    , m_generation(AppState::instance().generation())
{
}

bool RaceBoardState::live() const
{
    return !m_closed && AppState::instance().isCurrent(m_generation);
}

QCoro::Task<std::optional<QJsonObject>> RaceBoardState::request(QString action, QJsonObject fields, bool withUi)
{
    // Nothing here refuses a second request, so the caller tests m_busy first, as giveUp does.
    m_busy = true;
    rebuild();
    QPointer<RaceBoardState> self(this);
    // Kept instead of shown in the handler, so that a failure arriving after close() goes
    // unreported.
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        reply = co_await postRaceAction(m_matchId, action, fields, withUi);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->live())
        co_return std::nullopt;
    if (failure) {
        if (self->m_screen)
            showApiError(self->m_screen, failure);
        // Busy is still set: the caller clears it after a failure too.
        co_return std::nullopt;
    }
    co_return reply;
}

void RaceBoardState::endRequest()
{
    m_busy = false;
    rebuild();
}

void RaceBoardState::handOnResult(const QJsonObject &reply)
{
    const QJsonValue result = reply.value(QStringLiteral("result"));
    if (!result.isUndefined() && !result.isNull() && m_onResult)
        m_onResult(asJsonMap(result));
}

QCoro::Task<void> RaceBoardState::giveUp()
{
    if (m_busy || m_finished || !live())
        co_return;
    QPointer<RaceBoardState> self(this);
    const std::optional<QJsonObject> reply = co_await request(QStringLiteral("giveup"), {}, m_giveUpWithUi);
    if (!self || !self->live())
        co_return;
    if (reply)
        self->finishFromReply(*reply);
    // Applying the reply can hand a result to the race screen, which may close or delete the
    // board, hence the second check.
    if (self && self->live())
        self->endRequest();
}

RaceBoardPage::RaceBoardPage(std::function<double()> raceTime, QWidget *parent)
    : QWidget(parent)
    , m_raceTime(std::move(raceTime))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
}

void RaceBoardPage::refreshTime()
{
    if (m_timePill && m_raceTime)
        m_timePill->setText(raceTimeText(m_raceTime()));
}

QVBoxLayout *RaceBoardPage::newBody()
{
    if (m_body) {
        m_column->removeWidget(m_body);
        // Hidden at once because deletion waits for the event loop, and the old body may hold the
        // button whose tap led here.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    m_column->addWidget(m_body);
    auto *col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    return col;
}

QLabel *RaceBoardPage::timePill(const QString &name)
{
    // The pointer kept is a plain one, so a page that replaces the body holding the pill calls
    // this again for the new body.
    m_timePill = darkPillLabel(QString());
    m_timePill->setObjectName(name);
    refreshTime();
    return m_timePill;
}
