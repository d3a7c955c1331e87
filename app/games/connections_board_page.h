#pragma once

#include "ui/learning/quiz_controls/word_game_look.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QGridLayout;
class QVBoxLayout;
class WordGameResultView;

// The Connections modes: daily (amber, flame) and free (green, category).
const QList<WordGameMode> &connectionsModeStyles();
WordGameMode connectionsModeStyle(const QString &mode);
// The word size of a tile by the word's length: 17 up to 6 characters, 14 up to 9, 12 up to 14,
// else 10.
qreal connectionsTileFontSize(const QString &word);

// One Connections round: the deal, the selection, the guesses with their answers, the reveal of
// the missed groups and the result. Delayed steps run through games::afterDelay bound to the
// state, so a closed board runs none. A deal without max_mistakes (or with 0 or less) allows the
// device deal's 4.
class ConnectionsBoardPageState : public QObject {
    Q_OBJECT
public:
    ConnectionsBoardPageState(QString mode, QString level, QWidget *screen, QObject *parent = nullptr);

    QString mode() const { return m_mode; }
    QString level() const { return m_level; }
    QString phase() const { return m_phase; }
    qint64 runId() const { return m_runId; }
    int maxMistakes() const { return m_maxMistakes; }
    int mistakes() const { return m_mistakes; }
    int shownStars() const { return m_shownStars; }
    const QMap<qint64, QJsonObject> &tiles() const { return m_tiles; }
    const QList<qint64> &order() const { return m_order; }
    const QList<qint64> &selected() const { return m_selected; }
    const QList<QJsonObject> &solved() const { return m_solved; }
    const QSet<QString> &tried() const { return m_tried; }
    bool busy() const { return m_busy; }
    bool meaningsShown() const { return m_meanings; }
    bool shaking() const { return m_shaking; }
    bool done() const { return m_done; }
    std::optional<QString> message() const { return m_message; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    bool closed() const { return m_closed; }
    bool started() const { return m_started; }
    // Every tile of the deal, in the order dealt.
    QList<QJsonObject> dealtTiles() const { return m_dealt; }
    // The words of the groups revealed after a lost round.
    QList<QJsonObject> missedWords() const;

    QCoro::Task<void> deal();
    void toggleTile(qint64 id);
    void shuffle();
    void deselect();
    void toggleMeanings();
    QCoro::Task<void> submitGuess();
    // The passing message: shown for 1.5 s unless another replaces it.
    void flash(const QString &text);
    void close() { m_closed = true; }

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    bool live() const { return !m_closed; }
    void closeBoard();
    void removeFromOrder(const QList<qint64> &ids);

    QString m_mode;
    QString m_level;
    QPointer<QWidget> m_screen;
    QString m_phase = QStringLiteral("loading");
    qint64 m_runId = 0;
    int m_maxMistakes = 4;
    int m_mistakes = 0;
    int m_shownStars = 0;
    QMap<qint64, QJsonObject> m_tiles;
    QList<QJsonObject> m_dealt;
    QList<qint64> m_order;
    QList<qint64> m_selected;
    QList<QJsonObject> m_solved;
    QList<QJsonObject> m_revealed;
    QSet<QString> m_tried;
    bool m_busy = false;
    bool m_meanings = false;
    bool m_shaking = false;
    bool m_done = false;
    std::optional<QString> m_message;
    std::optional<QJsonObject> m_result;
    quint64 m_round = 0;
    bool m_closed = false;
    bool m_started = false;
};

// The Connections board screen for a mode and a level.
class ConnectionsBoardPage : public QWidget {
    Q_OBJECT
public:
    ConnectionsBoardPage(QString mode, QString level, QWidget *parent = nullptr);
    ~ConnectionsBoardPage() override;
    ConnectionsBoardPageState *state() const { return m_state; }
    WordGameResultView *resultView() const { return m_resultView; }
    // The sideways shift of the grid t (1 → 0) into a shake: 6·t·sin(6πt).
    static qreal shakeOffset(qreal t);
    void closeScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void rebuild();
    QWidget *buildBoard();

    ConnectionsBoardPageState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QString m_shown;
    WordGameResultView *m_resultView = nullptr;
    GameMessagePill *m_pill;
    QWidget *m_grid = nullptr;
    bool m_wasShaking = false;
    // The selection the tiles were last built with, so a rebuild animates only what changed.
    QList<qint64> m_shownSelection;
};
