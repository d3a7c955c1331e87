#pragma once

#include "ui/learning/quiz_controls/word_game_look.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class WordGameResultView;

// The word-search modes: daily (amber, flame), classic (teal, magnifier), time (rose, timer).
const QList<WordGameMode> &wordSearchModeStyles();
WordGameMode wordSearchModeStyle(const QString &mode);
// The ten colours found words take in turn.
const QList<QColor> &foundWordPalette();

// A cell of the letter grid.
struct SearchCell {
    int row = 0;
    int col = 0;
    bool operator==(const SearchCell &o) const { return row == o.row && col == o.col; }
};
inline size_t qHash(const SearchCell &c, size_t seed = 0)
{
    return ::qHash(qint64(c.row) << 32 | quint32(c.col), seed);
}

// The straight line of cells from start toward target: one of eight directions (the angle
// rounded to 45°), its length the drag's projection on that step rounded half away from zero,
// cut at the last cell on a size × size board.
QList<SearchCell> snapSwipePath(SearchCell start, SearchCell target, int size);

// One word-search game: the boards (several in time mode), the swipe, the hints, the clock and
// the finish. Delayed steps run through games::afterDelay bound to the state. A deal without
// time_ms (or with 0 or less) runs the device deal's 90 s. A later board of time mode that cannot
// be dealt ends the game at once with what was found ("done"), so the run is still reported.
class WordSearchPageState : public QObject {
    Q_OBJECT
public:
    WordSearchPageState(QString mode, QString level, int size, QWidget *screen, QObject *parent = nullptr);
    ~WordSearchPageState() override;

    QString mode() const { return m_mode; }
    QString level() const { return m_level; }
    int requestSize() const { return m_requestSize; }
    QString phase() const { return m_phase; }
    const QList<QStringList> &cells() const { return m_cells; }
    const QList<QJsonObject> &words() const { return m_words; }
    int size() const { return m_size; }
    int round() const { return m_round; }
    int timeLimit() const { return m_timeLimit; }
    const QMap<qint64, int> &found() const { return m_found; }
    const QList<SearchCell> &path() const { return m_path; }
    std::optional<SearchCell> hintCell() const { return m_hint; }
    const std::optional<QJsonObject> &lastFound() const { return m_lastFound; }
    int foundCount() const { return m_foundCount; }
    int hintsUsed() const { return m_hintsUsed; }
    const QList<qint64> &hintedIds() const { return m_hinted; }
    int colourCounter() const { return m_colourCounter; }
    bool wrong() const { return m_wrong; }
    double timeFraction() const { return m_timeFraction; }
    bool finishing() const { return m_finishing; }
    QString finishReason() const { return m_finishReason; }
    qint64 elapsed() const { return m_elapsed; }
    int shownStars() const { return m_shownStars; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    const QList<QJsonObject> &missedWords() const { return m_missedWords; }
    const QList<qint64> &exclude() const { return m_exclude; }
    // Every word dealt in the game, in deal order.
    QList<QJsonObject> dealtWords() const;
    bool closed() const { return m_closed; }
    bool started() const { return m_started; }
    // Repaints asked for by swipe updates (a move within one cell asks for none).
    int swipeRepaints() const { return m_swipeRepaints; }

    // The cell under a position in the square grid of side length, or none.
    std::optional<SearchCell> cellAt(QPointF pos, qreal side) const;
    // Cell to palette index of the found words; a later word wins a shared cell.
    QHash<SearchCell, int> foundCellColours() const;

    QCoro::Task<void> start();
    QCoro::Task<bool> deal(int round);
    QCoro::Task<void> nextRound();
    void tick();
    QCoro::Task<void> finish(QString reason);
    void onSwipeStart(QPointF pos, qreal side);
    void onSwipeUpdate(QPointF pos, qreal side);
    void onSwipeEnd();
    void useHint();
    void close();

Q_SIGNALS:
    void changed();
    // Only the swipe path moved: the grid repaints, nothing is rebuilt.
    void pathChanged();
    // Only the time left moved (time mode): the time bar repaints, nothing is rebuilt.
    void clockChanged();
    void closeRequested();

private:
    bool live() const { return !m_closed; }
    qint64 clockMs() const;
    void applyDeal(const QJsonObject &deal, const QList<QJsonObject> &words, int round);
    void closeScreen();

    QString m_mode;
    QString m_level;
    int m_requestSize;
    QPointer<QWidget> m_screen;
    QString m_phase = QStringLiteral("loading");
    QList<QStringList> m_cells;
    QList<QJsonObject> m_words;
    int m_size = 8;
    int m_round = 1;
    int m_timeLimit = 90000;
    QMap<qint64, int> m_found;
    std::optional<SearchCell> m_swipeStart;
    QList<SearchCell> m_path;
    std::optional<SearchCell> m_hint;
    std::optional<QJsonObject> m_lastFound;
    int m_foundCount = 0;
    int m_hintsUsed = 0;
    QList<qint64> m_hinted;
    int m_colourCounter = 0;
    bool m_wrong = false;
    double m_timeFraction = 1.0;
    bool m_finishing = false;
    QString m_finishReason = QStringLiteral("done");
    qint64 m_elapsed = 0;
    int m_shownStars = 0;
    std::optional<QJsonObject> m_result;
    QList<QJsonObject> m_missedWords;
    QList<qint64> m_exclude;
    QMap<qint64, QJsonObject> m_wordsById;
    QList<qint64> m_dealOrder;
    // The stopwatch: the monotonic clock at its start, none while stopped.
    std::optional<qint64> m_clockStart;
    qint64 m_clockStopped = 0;
    QTimer m_ticker;
    quint64 m_game = 0;
    bool m_closed = false;
    bool m_started = false;
    int m_swipeRepaints = 0;
};

// The 16 letter tiles of QUORIVELTASUCHEN in a 4 × 4 block, the second row gold.
class WordSearchLogo : public QWidget {
    Q_OBJECT
public:
    explicit WordSearchLogo(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(112, 112); }
    static QString letters() { return QStringLiteral("QUORIVELTASUCHEN"); }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The letter grid: tiles, the swipe path, found words and the hint mark, left to right in every
// UI language; the pointer drives the state's swipe.
class WordSearchGrid : public QWidget {
    Q_OBJECT
public:
    explicit WordSearchGrid(WordSearchPageState *state, QWidget *parent = nullptr);
    // The square the grid occupies.
    QRectF square() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }
    QSize sizeHint() const override { return QSize(420, 420); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    WordSearchPageState *m_state;
    qreal m_shake = 0;
};

// The word-search play screen for a mode, a level and a grid size.
class WordSearchPage : public QWidget {
    Q_OBJECT
public:
    WordSearchPage(QString mode, QString level, int size, QWidget *parent = nullptr);
    ~WordSearchPage() override;
    WordSearchPageState *state() const { return m_state; }
    WordSearchGrid *grid() const { return m_grid; }
    WordGameResultView *resultView() const { return m_resultView; }
    // The rules dialog over the screen; the clock keeps running.
    void showRules();
    void closeScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QWidget *buildPlay();

    WordSearchPageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QString m_shown;
    WordSearchGrid *m_grid = nullptr;
    QPointer<QWidget> m_progress;
    WordGameResultView *m_resultView = nullptr;
};
