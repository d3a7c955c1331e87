#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The best Duo pairs on three boards (wins, fewest turns, fastest time), read once per lobby
// visit. Nothing shows until the reply is there, and nothing after a failed read.
class DuoLeaderboardPageState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QCoro::Task<void> load();
    void close() { m_closed = true; }
    void choose(int board);
    std::optional<QJsonObject> duoStats;
    int chosenBoard = 0;

Q_SIGNALS:
    void changed();

private:
    bool m_closed = false;
};

// A pair entry's wins, turns or time: a number truncated, else its text parsed; 0 otherwise.
qint64 duoBoardValue(const QJsonObject &entry, const QString &key);
// The value column of a board entry as shown ("5 wins", "12 turns", "1:02:05").
QString duoBoardValueText(int board, const QJsonObject &entry);

class DuoLeaderboardPage : public QWidget {
    Q_OBJECT
public:
    explicit DuoLeaderboardPage(QWidget *parent = nullptr);
    ~DuoLeaderboardPage() override;
    DuoLeaderboardPageState *state() const { return m_state; }

private:
    void rebuild();
    DuoLeaderboardPageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};
