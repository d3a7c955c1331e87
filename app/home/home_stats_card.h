#pragma once

#include "home/home_rules.h"

#include <QWidget>
#include <functional>

class AppButton;
class QLabel;

// The offer to spend a streak freeze after one or two missed days, inside the stats card. The
// use runs once at a time for the whole app (a rebuilt card stays disabled while it runs); once
// the server took it the card stays hidden for that user record until a newer one arrives.
class StreakFreezeCard : public QWidget {
    Q_OBJECT
public:
    StreakFreezeCard(qint64 streak, std::optional<QString> lastActive, QWidget *parent = nullptr);
    int missedDays() const { return m_missed; }
    // Whether the card shows anything.
    bool offered() const { return m_offered; }
    AppButton *useButton() const { return m_button; }
    // Whether a use is running.
    static bool busy();

private:
    void refreshButton();
    int m_missed;
    bool m_offered = false;
    AppButton *m_button = nullptr;
};
using StreakFreezeNotice = StreakFreezeCard;

// The signed-in learner's figures for the learned language: points, streak and rating, the level
// with the way to the next one, the streak-freeze offer and one button.
class HomeStatsCard : public QWidget {
    Q_OBJECT
public:
    HomeStatsCard(std::function<void()> action, QString buttonLabel, QString title, QWidget *parent = nullptr);
    const HomeStatsFigures &figures() const { return m_figures; }
    StreakFreezeCard *freezeCard() const { return m_freeze; }
    // The label of the level chip and of the next level's chip ("" without one).
    QString levelChipText() const { return m_levelText; }
    QString nextChipText() const { return m_nextText; }
    // The texts of the three stat tiles' values, in order.
    QStringList tileValues() const { return m_tileValues; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    HomeStatsFigures m_figures;
    StreakFreezeCard *m_freeze = nullptr;
    QString m_levelText, m_nextText;
    QStringList m_tileValues;
};
