#pragma once

#include "duels/race_board.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// The keys of the word guess by the learned language: A–Z, German with Ä Ö Ü after them,
// Turkish without Q W X and with Ç Ğ İ Ö Ş Ü in their places.
QStringList raceGuessKeyboard(const QString &lang);

// The race word guess: a clue, one slot per letter and a keyboard; the server fills the slots,
// counts the wrong letters and ends the game. UI thread only; replies after close() or after
// another user signed in are dropped.
class RaceWordGuessPageState : public RaceBoardState {
    Q_OBJECT
public:
    RaceWordGuessPageState(QJsonObject game, int matchId, OnResult onResult, QWidget *screen, QObject *parent = nullptr);

    const QJsonObject &game() const { return m_game; }
    const QList<QJsonValue> &pattern() const { return m_pattern; }
    const QList<QJsonObject> &guessed() const { return m_guessed; }
    qint64 mistakes() const { return m_mistakes; }
    qint64 maxMistakes() const;
    const std::optional<QJsonObject> &reveal() const { return m_reveal; }
    QStringList keyboard() const;
    // The guessed letters: true for one in the word (a later record of a letter wins); none for a
    // letter not guessed.
    std::optional<bool> keyState(const QString &letter) const;

    QCoro::Task<void> onLetter(QString letter);
    void finishFromReply(const QJsonObject &reply) override;

private:
    QJsonObject m_game;
    QList<QJsonValue> m_pattern;
    QList<QJsonObject> m_guessed;
    qint64 m_mistakes = 0;
    std::optional<QJsonObject> m_reveal;
};

// The board: time pill and allowance dots, clue card, slots, the solution card at the end,
// keyboard and give-up button; slots and keys read left to right.
class RaceWordGuessPage : public RaceBoardPage {
    Q_OBJECT
public:
    RaceWordGuessPage(QJsonObject game, int matchId, std::function<double()> raceTime,
                      RaceWordGuessPageState::OnResult onResult, QWidget *parent = nullptr);
    ~RaceWordGuessPage() override;
    RaceWordGuessPageState *state() const { return m_state; }

private:
    void rebuild();

    RaceWordGuessPageState *m_state;
};
