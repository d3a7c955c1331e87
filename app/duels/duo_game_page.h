#pragma once

#include <QPointer>
#include <QWidget>

class DuoGamePageState;
class AppBar;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The screen of one Duo game: both players, whose move it is, the clue, the board with this
// user's marks, the score, turns and clocks, the clue entry or the guessing controls, the end
// card with rematch and review, the chat, the report and the moves so far. It polls the game
// every 2.5 s and ticks its clocks every second until it closes.
class DuoGamePage : public QWidget {
    Q_OBJECT
public:
    explicit DuoGamePage(int gameId, QWidget *parent = nullptr);
    ~DuoGamePage() override;
    int gameId() const { return m_gameId; }
    DuoGamePageState *state() const { return m_state; }
    QLineEdit *clueField() const { return m_clueField; }
    QLineEdit *chatField() const { return m_chatField; }
    // How many times the body was built (the clock tick does not build it).
    int buildCount() const { return m_builds; }
    void rebuild();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshClocks();
    void tapCell(int index);
    void copyShareLink();
    QWidget *buildScore();
    QWidget *buildStatus();
    QWidget *buildClueCard();
    QWidget *buildBoard();
    QWidget *buildWaiting();
    QWidget *buildClueEntry();
    QWidget *buildEndCard();
    QWidget *buildReview();
    QWidget *buildChat();
    QWidget *buildHistory();

    int m_gameId;
    DuoGamePageState *m_state;
    AppBar *m_bar;
    QVBoxLayout *m_layout;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_loading = nullptr;
    QLineEdit *m_clueField;
    QLineEdit *m_chatField;
    QPointer<QLabel> m_countdownLabel;
    QPointer<QLabel> m_elapsedLabel;
    QPointer<QWidget> m_countdownIcon;
    QList<QWidget *> m_barActions;
    bool m_tutorialChecked = false;
    int m_builds = 0;
};
