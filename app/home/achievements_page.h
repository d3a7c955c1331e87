#pragma once

#include "ui/kit/loader_page.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

// The built-in titles and descriptions of the known achievement codes: fa, en, de titles, then
// fa, en, de descriptions. None for a code the app does not know.
std::optional<QStringList> achievementTexts(const QString &code);
// The icon for the server's icon name; the rosette for any other.
QString achievementIconName(const QString &serverIcon);
// GET achievements as a list of maps.
QCoro::Task<std::optional<QList<QJsonObject>>> loadAchievements();

// One badge: earned in its colour and icon, locked greyed with a lock.
class AchievementTile : public QWidget {
    Q_OBJECT
public:
    explicit AchievementTile(QJsonObject achievement, QWidget *parent = nullptr);
    bool isEarned() const { return m_earned; }
    QColor color() const { return m_color; }
    QString iconName() const { return m_icon; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_earned;
    QColor m_color;
    QString m_icon, m_title, m_description;
};

// Every badge the server knows, earned or locked, with the count unlocked.
class AchievementsPage : public LoaderPage<QList<QJsonObject>> {
    Q_OBJECT
public:
    explicit AchievementsPage(QWidget *parent = nullptr);
    // The header's line: earned of total unlocked.
    static QString countLine(const QList<QJsonObject> &achievements);
};
