#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class SpotIconTile;

// One tile of the light home's daily-learning grid: the icon panel over the title, with the new
// badge after the title or the most-popular ribbon across the top corner.
class SpotlightTile : public QWidget {
    Q_OBJECT
public:
    SpotlightTile(QColor colour, QString icon, QString title, QString badge, std::function<void()> onTap,
        QWidget *parent = nullptr);
    QString title() const { return m_title; }
    bool hasRibbon() const { return m_ribbon; }
    QString badge() const { return m_badge; }
    // The ribbon's angle in degrees: 45, or -45 in right-to-left layouts.
    qreal ribbonAngle() const;
    // The ribbon's text, the inline "most popular" list picked by UI language.
    static QString ribbonText();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_title, m_badge;
    bool m_ribbon;
    std::function<void()> m_onTap;
};

// The light home's grid of daily-learning shortcuts, filtered by language and sign-in, two to a
// row.
class HomeSpotlightGrid : public QWidget {
    Q_OBJECT
public:
    explicit HomeSpotlightGrid(std::function<void(int)> navigate, QWidget *parent = nullptr);
    QList<SpotlightTile *> tiles() const { return m_tiles; }
    QList<int> tileNumbers() const { return m_numbers; }

private:
    QList<SpotlightTile *> m_tiles;
    QList<int> m_numbers;
};
using SpotlightGrid = HomeSpotlightGrid;

// The dismissible welcome of a new student, leading to the daily challenge. Shown only once the
// dismissal preference of its user id has been read as false (missing counts as false).
class FirstStepsCard : public QWidget {
    Q_OBJECT
public:
    explicit FirstStepsCard(qint64 userId, QWidget *parent = nullptr);
    qint64 userId() const { return m_userId; }
    std::optional<bool> dismissed() const { return m_dismissed; }
    // Whether the card shows its content.
    bool shown() const { return m_dismissed == false; }
    static QString prefKey(qint64 userId);
    void dismiss();

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    qint64 m_userId;
    std::optional<bool> m_dismissed;
    QWidget *m_content = nullptr;
};
