#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

// A tappable rounded tile of the race boards: a letter cell, a key, a word tile or a card. Its
// texts are the server's words and read left to right in any screen direction; it draws its fill
// (or a vertical gradient), an optional border and its texts centred.
class RaceTapTile : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        std::optional<QColor> fillBottom; // a vertical gradient from fill to this
        QColor ink;
        std::optional<QColor> border;
        qreal radius = 10;
        qreal textSize = 14;
        int textWeight = 800;
        qreal subSize = 8.5;
        int maxLines = 1;
        qreal lift = 0; // drawn this much higher (a selected tile)
        std::optional<QColor> shadow; // a shadow 3 below
        bool operator==(const Look &) const = default;
    };
    RaceTapTile(QString objectName, QString text, QString sub, Look look, std::function<void()> onTap,
                QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QString sub() const { return m_sub; }
    const Look &look() const { return m_look; }
    // A new look at once (a change started before is dropped).
    void setLook(Look look);
    // Taps reach the callback only while enabled (a finished board, a request in flight).
    void setTappable(bool tappable);
    bool tappable() const { return m_tappable; }
    QSize sizeHint() const override { return m_hint; }
    void setHint(QSize hint) { m_hint = hint; updateGeometry(); }
    // Draws the tile part of the way from `from` to its own look (fill, ink and lift), as far as
    // `progress` (0 to 1) says, repainting until it reaches 1.
    void setChange(Look from, std::function<qreal()> progress);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    QString m_sub;
    Look m_look;
    std::function<void()> m_onTap;
    bool m_tappable = true;
    QSize m_hint {40, 40};
    std::optional<Look> m_from;
    std::function<qreal()> m_progress;
};

// A square tile: its height follows its width.
class RaceSquareTile : public RaceTapTile {
public:
    using RaceTapTile::RaceTapTile;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }
};

// The race time as the boards show it: match_race_time, ": " and the time with its suffix.
QString raceTimeText(double raceTimeMs);

// Dots of an allowance: the first `left` filled pink, the others empty with a grey ring.
class RaceAllowanceDots : public QWidget {
    Q_OBJECT
public:
    RaceAllowanceDots(int total, int left, QWidget *parent = nullptr);
    int total() const { return m_total; }
    int left() const { return m_left; }
    void setCounts(int total, int left);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_total;
    int m_left;
};
inline const QColor &raceAllowedPink()
{
    static const QColor pink(0xFB7185);
    return pink;
}
