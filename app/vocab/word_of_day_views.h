#pragma once

#include "vocab/word_of_day_rules.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// The pieces of the word-of-the-day screens. Tiles and keys are laid out left to right in every
// UI language: the word is in the learned language.

class QScrollArea;

// A scrolling column of items at most 760 wide, centred, spacing apart; the items keep their
// object names.
QScrollArea *wotdScrollColumn(const QList<QWidget *> &items, int spacing);

// A rounded box with a fill and a border around a child; tappable when onTap is given.
class WotdBox : public QWidget {
    Q_OBJECT
public:
    WotdBox(QWidget *child, QColor fill, QColor border, qreal radius, std::function<void()> onTap = {},
        QWidget *parent = nullptr);
    QColor fill() const { return m_fill; }
    QColor border() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
    std::function<void()> m_onTap;
};

// One tile per letter of reveal_pattern: a revealed letter in the accent colour on a tinted
// tile, a hidden one empty.
class WotdTilesView : public QWidget {
    Q_OBJECT
public:
    explicit WotdTilesView(QJsonArray pattern, QWidget *parent = nullptr);
    WotdTileLayout tileLayout() const { return wotdTileLayout(width(), int(m_letters.size())); }
    // The letters as shown, "" for a hidden tile.
    QStringList letters() const { return m_letters; }
    QList<QRectF> tileRects() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QStringList m_letters;
};

// A key of the letter keyboard; its colours fade into a new letter result over 200 ms.
class WotdKey : public QAbstractButton {
    Q_OBJECT
public:
    WotdKey(QString letter, WotdLetterResult from, WotdLetterResult to, QWidget *parent = nullptr);
    QString letter() const { return text(); }
    WotdLetterResult result() const { return m_to; }
    QSize sizeHint() const override { return QSize(44, 44); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    WotdLetterResult m_from;
    WotdLetterResult m_to;
    qreal m_mix = 1.0;
    QVariantAnimation *m_fade = nullptr;
};

// The keys of an alphabet in rows, each row centred; a key not yet guessed is enabled unless a
// guess is in flight. before: the looks of the previous build (a key whose look changed fades).
class WotdKeyboard : public QWidget {
    Q_OBJECT
public:
    WotdKeyboard(const QStringList &keys, const QHash<QString, WotdLetterResult> &before,
        const QHash<QString, WotdLetterResult> &now, bool busy, std::function<void(const QString &)> onKey,
        QWidget *parent = nullptr);
    QList<WotdKey *> keys() const { return m_keys; }
    WotdKey *key(const QString &letter) const;
    double keySide() const { return wotdKeySide(width()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    int perRow(double width) const;
    QList<WotdKey *> m_keys;
};

// The leaderboard's two-way switch: "fehler" (fewest mistakes) and "time" (fastest).
class WotdSortSwitch : public QWidget {
    Q_OBJECT
public:
    WotdSortSwitch(const QString &shownBefore, QString selected, std::function<void(const QString &)> onChange,
        QWidget *parent = nullptr);
    QString selected() const { return m_selected; }
    QRectF segmentRect(const QString &sort) const;
    QSize sizeHint() const override { return QSize(320, 44); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_selected;
    std::function<void(const QString &)> m_onChange;
    // 0: the mistakes segment selected, 1: the time segment; between while it slides.
    qreal m_position;
    QVariantAnimation *m_slide = nullptr;
};

// The rank in a circle: ranks 1 to 3 with their medal's gradient and glow.
class WotdRankBadge : public QWidget {
    Q_OBJECT
public:
    explicit WotdRankBadge(int rank, QWidget *parent = nullptr);
    int rank() const { return m_rank; }
    std::optional<QColor> medal() const { return wotdMedalColor(m_rank); }
    int circle() const { return medal() ? 30 : 28; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_rank;
};

// One row of the leaderboard: rank, avatar, name, mistakes and time; the current user's row tinted.
class WotdLeaderRow : public QWidget {
    Q_OBJECT
public:
    WotdLeaderRow(const QJsonObject &row, int rank, const QString &sort, QWidget *parent = nullptr);
    bool isMe() const { return m_me; }
    QString mistakesText() const { return m_mistakes; }
    QString timeText() const { return m_time; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_me;
    QString m_mistakes;
    QString m_time;
};

// An icon and a value, emphasised (16 / 14, 900, coloured) or plain (13 / 12, 600, muted).
class WotdStatChip : public QWidget {
    Q_OBJECT
public:
    WotdStatChip(QString icon, QString text, QColor colour, bool emphasised, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    bool emphasised() const { return m_emphasised; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    QString m_text;
    QColor m_colour;
    bool m_emphasised;
};

// The link card to the word snake game of a word.
class WotdSnakeLink : public QWidget {
    Q_OBJECT
public:
    explicit WotdSnakeLink(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::function<void()> m_onTap;
};

// A row of blank tiles (home cards): count tiles of a side, gap apart.
class WotdBlankTiles : public QWidget {
    Q_OBJECT
public:
    WotdBlankTiles(int count, int side, int gap, QColor fill, QColor border, qreal radius, QWidget *parent = nullptr);
    int count() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_count;
    int m_side;
    int m_gap;
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};
