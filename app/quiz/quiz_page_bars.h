#pragma once

#include <QString>
#include <QWidget>

class AppButton;
class IconButton;
class QuizPageState;
class QVBoxLayout;

// The countdown of a timed question: a timer icon and a bar of the 30 seconds, red from 8
// seconds down, and the button that buys 10 more seconds. Hidden unless the source is timed and
// the question is open.
class QuizTimerRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWarnSeconds = 8;
    explicit QuizTimerRow(QuizPageState *state, QWidget *parent = nullptr);
    // What the row draws: the bar's fill (0 … 1) and whether it is in the warning red.
    double fraction() const;
    bool warning() const;
    IconButton *powerUpButton() const { return m_powerUp; }
    void refresh();

private:
    QuizPageState *m_state;
    QWidget *m_bar;
    IconButton *m_powerUp;
};

// The control under the question: Check, "I don't know", Next or Finish, a placeholder while the
// source looks up the question's review history, or the grading panel.
class QuizBottomBar : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, check, skip, waiting, next, grading };
    explicit QuizBottomBar(QuizPageState *state, QWidget *parent = nullptr);
    Shown shown() const { return m_shown; }
    // The button on show (check, skip, next), else null.
    AppButton *button() const { return m_button; }
    void refresh();

private:
    QuizPageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    AppButton *m_button = nullptr;
    Shown m_shown = Shown::nothing;
    QString m_label;
};
