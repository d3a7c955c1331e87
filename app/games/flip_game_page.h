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
#include <QTimer>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class WordGameResultView;

// The word-flip modes: daily (amber, flame), classic (sky, layers), blind (violet, crossed eye),
// time (rose, timer), marathon (green, mountain).
const QList<WordGameMode> &flipModeStyles();
WordGameMode flipModeStyle(const QString &mode);
// The mode's colour of the backdrop, bars and result card.
QColor flipModeColour(const QString &mode);

// A card of the board: its pair and whether it shows the word (else the translation).
struct FlipCard {
    qint64 pairId = 0;
    bool wordSide = false;
    // From a card map: pid as a number (truncated) or numeric text, else 0; side "w" is the word.
    static FlipCard fromJson(const QJsonObject &card);
};

// The card text's point size by its length: up to 5 → 17, 6–8 → 15, 9–14 → 13, longer → 11.
qreal flipCardFontSize(const QString &text);
// The flame beside the streak: 22 + 2 × min(streak, 6) px, none below a streak of 2.
int flipFlameSize(int streak);

// One word-flip game: the deals (several rounds in time and marathon), the preview, the card
// taps, matches and misses, the blind mode's lone card, the time mode's clock and the finish.
// Delayed steps run through games::afterDelay bound to the state; a step of an earlier game or
// after the close does nothing.
//
// A deal is played only when it has at least 4 pairs and exactly one word card and one other
// card for each of them. From round 2 on a deal that fails or is too small ends the game with
// what was found ("done"), so a long run is still reported; round 1 closes the page. A deal
// without time_ms or mistake_budget (or 0 or less) takes the device deal's 60 s and 5.
class FlipGamePageState : public QObject {
    Q_OBJECT
public:
    FlipGamePageState(QString mode, QString level, int size, int back, QWidget *screen, QObject *parent = nullptr);
    ~FlipGamePageState() override;

    QString mode() const { return m_mode; }
    QString level() const { return m_level; }
    int size() const { return m_size; }
    int back() const { return m_back; }
    QString phase() const { return m_phase; }
    const QList<QJsonObject> &pairs() const { return m_pairs; }
    const QList<FlipCard> &cards() const { return m_cards; }
    int round() const { return m_round; }
    int timeLimit() const { return m_timeLimit; }
    int mistakeBudget() const { return m_mistakeBudget; }
    const QList<int> &faceUp() const { return m_faceUp; }
    const QList<int> &wrong() const { return m_wrong; }
    const QSet<qint64> &matched() const { return m_matched; }
    const std::optional<QJsonObject> &lastMatch() const { return m_lastMatch; }
    int streak() const { return m_streak; }
    int moves() const { return m_moves; }
    int mistakes() const { return m_mistakes; }
    int matchedCount() const { return m_matchedCount; }
    int heartsLeft() const { return m_hearts; }
    // The praise shown over the board: its sequence number and text.
    const std::optional<QPair<int, QString>> &praise() const { return m_praise; }
    int shownStars() const { return m_shownStars; }
    bool locked() const { return m_locked; }
    bool finished() const { return m_finished; }
    bool started() const { return m_started; }
    double timeLeft() const { return m_timeLeft; }
    const QList<qint64> &exclude() const { return m_exclude; }
    const QMap<qint64, int> &missCounts() const { return m_missCounts; }
    // Every pair dealt in the game, in dealing order.
    QList<QJsonObject> dealtPairs() const;
    const std::optional<QJsonObject> &result() const { return m_result; }
    QString endReason() const { return m_endReason; }
    const QList<QJsonObject> &struggled() const { return m_struggled; }
    // The body of the last finish sent, for tests.
    const QJsonObject &lastFinish() const { return m_lastFinish; }
    bool closed() const { return m_closed; }
    bool begun() const { return m_begun; }
    // Counts the boards applied, so a view knows a new board from a changed one.
    int dealCount() const { return m_dealCount; }

    // The pair a card shows, or an empty map.
    QJsonObject pairOf(const FlipCard &card) const;
    // Whether a card is drawn face up.
    bool showsFace(int index) const;
    // The progress fill: time left in time mode, else matched over the round's pairs, 0..1.
    double progress() const;

    QCoro::Task<void> start();
    void resetRecord();
    QCoro::Task<bool> deal(int round);
    void applyDeal(const QJsonObject &deal, const QList<QJsonObject> &pairs, int round);
    void beginPreview();
    void onCardTap(int index);
    void tick();
    QCoro::Task<void> nextRound();
    QCoro::Task<void> finish(QString reason);
    void close();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    bool live() const { return !m_closed; }
    qint64 clockMs() const;
    void resolveMatch(int a, quint64 game);
    void showMiss(int a, int b, quint64 game);
    void resolveMiss(quint64 game);
    void hideLoneCard(int index, quint64 seq);
    void closeScreen();

    QString m_mode;
    QString m_level;
    int m_size;
    int m_back;
    QPointer<QWidget> m_screen;
    QString m_phase = QStringLiteral("loading");
    QList<QJsonObject> m_pairs;
    QList<FlipCard> m_cards;
    int m_round = 1;
    int m_timeLimit = 60000;
    int m_mistakeBudget = 5;
    QList<int> m_faceUp;
    QList<int> m_wrong;
    QSet<qint64> m_matched;
    std::optional<QJsonObject> m_lastMatch;
    int m_streak = 0;
    int m_moves = 0;
    int m_mistakes = 0;
    int m_matchedCount = 0;
    int m_hearts = 5;
    std::optional<QPair<int, QString>> m_praise;
    int m_praiseCount = 0;
    int m_shownStars = 0;
    bool m_locked = false;
    bool m_finished = false;
    bool m_started = false;
    double m_timeLeft = 1.0;
    QList<qint64> m_exclude;
    QMap<qint64, int> m_missCounts;
    QMap<qint64, QJsonObject> m_pairsByWord;
    QList<qint64> m_dealOrder;
    std::optional<QJsonObject> m_result;
    QString m_endReason = QStringLiteral("done");
    QList<QJsonObject> m_struggled;
    QJsonObject m_lastFinish;
    // The stopwatch: the monotonic clock at its start, none while stopped.
    std::optional<qint64> m_clockStart;
    qint64 m_clockStopped = 0;
    QTimer m_ticker;
    // Which preview and lone-card timer is the pending one: a newer one makes an older one void.
    quint64 m_previewSeq = 0;
    quint64 m_blindSeq = 0;
    quint64 m_game = 0;
    bool m_closed = false;
    bool m_begun = false;
    int m_dealCount = 0;
};

// The word-flip play screen for a mode, a level, a board size in pairs and a card back.
class FlipGamePage : public QWidget {
    Q_OBJECT
public:
    FlipGamePage(QString mode, QString level, int size, int back, QWidget *parent = nullptr);
    ~FlipGamePage() override;
    FlipGamePageState *state() const { return m_state; }
    WordGameResultView *resultView() const { return m_resultView; }
    void closeScreen();
    // The card grid while a board is shown, and the centre of card i on it.
    QWidget *boardWidget() const;
    QPoint cardCentre(int index) const;

    // The turn of a card toward its face (0 back … 1 face, overshooting) on the curve of the
    // flip: cubic(0.175, 0.885, 0.32, 1.275) over 560 ms, t in 0..1.
    static qreal flipCurve(qreal t);
    // The sideways shift of a shaking card at w (0..1): sin(6πw) × 6 × (1 − w).
    static qreal shakeOffset(qreal w);
    // The praise's scale, opacity and rise at v (0..1 over one second).
    struct PraiseLook {
        qreal scale, opacity, rise;
    };
    static PraiseLook praiseLook(qreal v);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QWidget *buildPlay();
    QWidget *buildResult();

    FlipGamePageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QString m_shown;
    class FlipBoard *m_board = nullptr;
    class FlipTopBar *m_top = nullptr;
    QWidget *m_memorize = nullptr;
    class QLabel *m_info = nullptr;
    class QLabel *m_infoSub = nullptr;
    WordGameResultView *m_resultView = nullptr;
};
