#pragma once

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

// What a word game's leaderboard sheet shows: one mode of one game at one level, read from the
// server (no offline answer), with an optional choice of board size.
struct WordGameLeaderboardArgs {
    QString game; // rain, search, connections
    QString mode;
    QString level;
    QString title;
    // The text at a row's end (a score, a time).
    std::function<QString(const QJsonObject &row)> valueLabel;
    QColor colour;
    QString icon;
    QList<int> sizes; // empty: no size choice
    std::function<QString(int size)> sizeLabel; // none: the size as a number
};

class WordGameLeaderboardPageState : public QObject {
    Q_OBJECT
public:
    explicit WordGameLeaderboardPageState(WordGameLeaderboardArgs args, QObject *parent = nullptr);
    const WordGameLeaderboardArgs &args() const { return m_args; }
    int size() const { return m_size; }
    // None while loading; after a failure a board without rows.
    const std::optional<QJsonObject> &board() const { return m_board; }

    // The first size of a sheet: the second of its sizes, the only one, else 0.
    static int openingSize(const QList<int> &sizes);
    // GET <game> with action board, mode, size, level.
    QCoro::Task<void> load();
    QCoro::Task<void> selectSize(int size);
    // The sheet is gone: later answers are dropped.
    void close() { m_closed = true; }

Q_SIGNALS:
    void changed();

private:
    WordGameLeaderboardArgs m_args;
    int m_size = 0;
    std::optional<QJsonObject> m_board;
    quint64 m_request = 0;
    bool m_closed = false;
};

// The leaderboard sheet's content: header, size chips, then the rows (or a spinner, or
// wg_board_empty). The sheet loads its board when it opens.
class WordGameLeaderboardPage : public QWidget {
    Q_OBJECT
public:
    explicit WordGameLeaderboardPage(WordGameLeaderboardArgs args, QWidget *parent = nullptr);
    ~WordGameLeaderboardPage() override;
    WordGameLeaderboardPageState *state() const { return m_state; }
    // One row: rank (medal or number), avatar, name, stars and the value, left to right.
    QWidget *buildRow(const QJsonObject &row) const;
    // Opens the page in a bottom sheet over the window of context; nothing waits for it.
    static void openSheet(QWidget *context, WordGameLeaderboardArgs args);

private:
    void rebuild();

    WordGameLeaderboardPageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
};
