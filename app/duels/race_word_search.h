#pragma once

#include "duels/race_board.h"

#include <QCoroTask>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;
class QVBoxLayout;

// A cell of the race word search: row and column from the top left.
struct RaceCell {
    int row = 0;
    int col = 0;
    bool operator==(const RaceCell &o) const { return row == o.row && col == o.col; }
    QString text() const { return QString::number(row) + QLatin1Char(':') + QString::number(col); }
};

// The cells of a straight selection from first to last, both included, along a row, a column or
// a 45° diagonal in any of the eight directions; none for the same cell or any other line.
std::optional<QList<RaceCell>> cellsBetween(RaceCell first, RaceCell last);

// The colour of a word by its index modulo 8 (negative indexes wrap too).
QColor raceWordColour(qint64 index);

// The race word search: the player taps the first and the last letter of a hidden word; the
// server judges each pair of taps, counts the mistakes and ends the game. UI thread only;
// replies after close() or after another user signed in are dropped.
class RaceWordSearchPageState : public RaceBoardState {
    Q_OBJECT
public:
    RaceWordSearchPageState(QJsonObject game, int matchId, OnResult onResult, QWidget *screen, QObject *parent = nullptr);

    int size() const { return m_size; }
    QString letter(int row, int col) const;
    const QList<QJsonObject> &words() const { return m_words; }
    const QList<QJsonObject> &found() const { return m_found; }
    const QList<QJsonObject> &reveal() const { return m_reveal; }
    qint64 mistakes() const { return m_mistakes; }
    std::optional<RaceCell> anchor() const { return m_anchor; }
    const QSet<QString> &flashCells() const { return m_flash; }
    // The colour a placement gives each cell (found, then revealed: a later one wins); cell text → colour.
    QHash<QString, QColor> cellColours() const;
    // The last placement of a word index in found followed by reveal, and whether it is revealed.
    std::optional<QJsonObject> placementOf(qint64 index, bool *revealed = nullptr) const;

    QCoro::Task<void> onCellTap(int row, int col);
    void finishFromReply(const QJsonObject &reply) override;

private:
    int m_size = 0;
    QList<QStringList> m_grid;
    QList<QJsonObject> m_words;
    QList<QJsonObject> m_found;
    QList<QJsonObject> m_reveal;
    qint64 m_mistakes = 0;
    std::optional<RaceCell> m_anchor;
    QSet<QString> m_flash;
    quint64 m_flashSerial = 0;
};

// The board: the time and progress pills, the letter grid (left to right), the hint, the word list
// and the give-up button.
class RaceWordSearchPage : public RaceBoardPage {
    Q_OBJECT
public:
    RaceWordSearchPage(QJsonObject game, int matchId, std::function<double()> raceTime,
                       RaceWordSearchPageState::OnResult onResult, QWidget *parent = nullptr);
    ~RaceWordSearchPage() override;
    RaceWordSearchPageState *state() const { return m_state; }

private:
    void rebuild();

    RaceWordSearchPageState *m_state;
};
