#pragma once

#include "core/ui_language_state.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The open round and the fetched round details of a match's history panel. A detail is fetched
// once (match_round_detail) and kept while the panel lives; a failed fetch is silent and keeps
// nothing, so opening the round again asks again. Replies after close() are dropped.
class MatchHistoryPageState : public QObject {
    Q_OBJECT
public:
    explicit MatchHistoryPageState(int matchId, QObject *parent = nullptr);
    ~MatchHistoryPageState() override;
    void close() { m_closed = true; }

    void toggleRound(int roundIndex);
    QCoro::Task<void> loadRound(int roundIndex);
    void loadSelectedRound();
    void storeRound(int roundIndex, const QJsonObject &detail);

    std::optional<int> openRound;
    QHash<int, QJsonObject> roundCache;
    std::optional<int> loadingRound;
    // The open explanations of the review cards ("<round>:<position>"), across rebuilds.
    QSet<QString> expanded;

Q_SIGNALS:
    void changed();

private:
    int m_matchId;
    bool m_closed = false;
};

// The round-history card of a match: one chip per past round coloured by who won it and, for the
// open round, the marks of both players with a review card per question, or a race round's
// winner and outcomes. Takes no space while the history is empty. The match page keeps one panel
// and hands it each poll's history (setHistory), so the open round and the fetched details stay.
class MatchHistoryPage : public QWidget {
    Q_OBJECT
public:
    MatchHistoryPage(int matchId, QList<QJsonObject> history, std::optional<QString> opponentName,
                     QList<QJsonObject> categories, QWidget *parent = nullptr);
    void setHistory(QList<QJsonObject> history, std::optional<QString> opponentName, QList<QJsonObject> categories);
    MatchHistoryPageState *state() const { return m_state; }

    // The name of the opponent, or the match_opponent text.
    QString opponentLabel() const;
    // The colour of a round's chip (the open one in the accent colour).
    QColor chipColour(const QJsonObject &entry) const;
    // A race outcome's status text in the UI language.
    static QString raceStatusText(const QJsonObject &outcome);
    // The winner line of a race round, in the UI language, and its colour.
    static QString winnerText(const QString &winner, const QString &opponentName);

private:
    void rebuild();
    QWidget *buildChip(const QJsonObject &entry);
    QWidget *buildDetails(const QJsonObject &entry);
    QWidget *marksRow(const QString &label, const QJsonValue &marks);
    QWidget *outcomeRow(const QString &label, const QJsonObject &outcome, bool winnerSide);

    int m_matchId;
    QList<QJsonObject> m_history;
    std::optional<QString> m_opponentName;
    QList<QJsonObject> m_categories;
    MatchHistoryPageState *m_state;
    QVBoxLayout *m_host;
    QWidget *m_content = nullptr;
};

// The localized name of a Persian category name: the first category whose name_fa equals it,
// named in the UI language; the given name when none does.
QString localizedCategoryName(const QString &persianName, const QList<QJsonObject> &categories);

// One question of an opened round as both players answered it.
class RoundReviewPage : public QWidget {
    Q_OBJECT
public:
    RoundReviewPage(int position, QJsonObject record, std::optional<QString> opponentName, Lang lang,
                    bool expanded = false, std::function<void(bool)> onExpand = {}, QWidget *parent = nullptr);
    // The explanation in the UI language, the Persian one when that is empty, or none.
    std::optional<QString> explanationText() const;
    bool expanded() const { return m_expanded; }

private:
    int m_position;
    QJsonObject m_record;
    QString m_opponent;
    Lang m_lang;
    bool m_expanded;
};
