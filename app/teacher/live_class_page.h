#pragma once

#include "teacher/live_poll_state.h"
#include "teacher/live_views.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include <QLineEdit>
class LiveOptionTile;
class LiveTimeBar;

// The player's side of a live class quiz: the code, the lobby, each question answered once
// against the clock, the reveal with the points and the ranking, and the final board.
class LiveClassPageState : public LivePollState {
    Q_OBJECT
public:
    // The join code holds at most this many digits.
    static constexpr int codeLength = 6;
    // The typed text as the code field keeps it: Persian and Arabic-Indic digits made Latin,
    // anything but digits dropped, at most six.
    static QString cleanCode(const QString &typed);

    explicit LiveClassPageState(QWidget *screen, QObject *parent = nullptr);

    QString code() const { return m_code; }
    std::optional<int> chosenOption() const { return m_chosenOption; }
    std::optional<qint64> seenQuestion() const { return m_seenQuestion; }
    std::optional<qint64> revealedQuestion() const { return m_revealedQuestion; }
    bool doneSignalled() const { return m_doneSignalled; }
    bool canJoin() const { return !busy() && m_code.size() == codeLength; }

    // Derived from the current record.
    bool isReveal() const { return phase() == live::reveal; }
    std::optional<QJsonObject> ownAnswer() const;
    std::optional<int> chosenIndex() const;
    bool answered() const { return chosenIndex().has_value(); }
    bool right() const;

    // The code field changed (the page's field, or a test).
    void codeChanged(const QString &typed);
    QCoro::Task<void> join();
    // Sends the answer i once per question (nothing outside a question, after a choice or with
    // an answer on record).
    void answer(int option);
    // Back to the join form; nothing is sent.
    void leave();
    // Closes the page.
    void close();
    // The view's bookkeeping and haptic signals for the current record: run by every rebuild.
    void noteShown();
    // Whether a tap on option i sends anything.
    bool optionTappable(int option) const;

Q_SIGNALS:
    void closeRequested();

protected:
    void sessionDropped() override;

private:
    QCoro::Task<void> sendAnswer(quint64 token, qint64 id, int option);

    QString m_code;
    std::optional<int> m_chosenOption;
    std::optional<qint64> m_seenQuestion;
    std::optional<qint64> m_revealedQuestion;
    bool m_doneSignalled = false;
};

// The player's page of the live class quiz; opened without arguments from the feature menu and
// the games hub.
class LiveClassPage : public LivePageFrame {
    Q_OBJECT
public:
    explicit LiveClassPage(QWidget *parent = nullptr);
    ~LiveClassPage() override;
    LiveClassPageState *state() const { return m_state; }
    // What the page shows now: join, progress, lobby, done or question.
    QString view() const { return m_view; }
    QLineEdit *codeField() const { return m_codeField; }
    QList<LiveOptionTile *> tiles() const;
    void rebuild();

private:
    QList<QWidget *> buildJoin();
    QList<QWidget *> buildLobby();
    QList<QWidget *> buildDone();
    QList<QWidget *> buildQuestion();
    QWidget *buildBanner();

    LiveClassPageState *m_state;
    QString m_view;
    // What the final board shown was built from.
    QByteArray m_shownDone;
    QPointer<QLineEdit> m_codeField;
    QList<QPointer<LiveOptionTile>> m_tiles;
};
