#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class AppButton;

// The words hub's card of today's flashcards: how many words are due (review mode) or, with
// nothing due, how far the day's new words have come (learn mode), and a button that starts the
// mode's action; the whole card is tappable too. It only shows what it is given.
class TodayFlashcardsCard : public QWidget {
    Q_OBJECT
public:
    TodayFlashcardsCard(qint64 due, qint64 later, qint64 newToday, qint64 goal, std::function<void()> onReview,
        std::function<void()> onLearn, QWidget *parent = nullptr);
    bool isReviewMode() const { return m_due > 0; }
    // The goal bar's value (clamp(new today / goal, 0, 1)); none without a goal.
    std::optional<qreal> goalFraction() const;
    AppButton *button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void tap();
    qint64 m_due, m_later, m_newToday, m_goal;
    std::function<void()> m_onReview, m_onLearn;
    AppButton *m_button;
};
