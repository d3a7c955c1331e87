#pragma once

#include "ui/theme/palette.h"

#include <QColor>
#include <QJsonObject>
#include <QMargins>
#include <QString>
#include <QWidget>

// The look the word games share, which other playful screens (the stories) borrow: the page
// colour, the card look, the get-ready view, the star row and the quota badge.

// The page behind a word game: #F2F1F6 on the light theme, #0C0D2B on the dark one.
QColor wgBackgroundColor(ThemeBrightness brightness);

// The word games' accent: #9A5B0B on the light theme, #FDE68A on the dark one.
QColor wgAccentColor(ThemeBrightness brightness);

// A word-game card: radius 18, a border 2 wide and a faint fill, tinted by the card's colour.
struct WordGameCardLook {
    qreal radius = 18;
    qreal borderWidth = 2;
    QColor fill;
    QColor border;
};
WordGameCardLook wgCardDecoration(ThemeBrightness brightness, const QColor &colour);

// A child inside the word-game card look of a colour.
class WordGameCard : public QWidget {
    Q_OBJECT
public:
    WordGameCard(QWidget *child, QColor colour, QMargins padding = QMargins(16, 14, 16, 14), QWidget *parent = nullptr);
    WordGameCardLook look() const { return wgCardDecoration(themeBrightness(), m_colour); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_colour;
};

// The full-page get-ready view: the word-game page colour, a glow of the given colour, the calm
// mascot at 110 and the text wg_get_ready.
class WordGameGetReady : public QWidget {
    Q_OBJECT
public:
    explicit WordGameGetReady(QColor glow, QWidget *parent = nullptr);
    QColor glow() const { return m_glow; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_glow;
};

// Three stars of a side; star k (1 to 3) is gold #FBBF24 when count >= k, else grey.
class StarRow : public QWidget {
    Q_OBJECT
public:
    StarRow(int count, int size, QWidget *parent = nullptr);
    int count() const { return m_count; }
    QColor starColour(int k) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_count;
    int m_size;
};
StarRow *starRow(int count, int size);

// The daily quota of a game: wg_quota_unlimited without a cap, wg_quota_out in rose when nothing
// is left, else wg_quota_label; with a cap a bar below filled to left / cap (held to 0..1).
class WordGameQuotaBadge : public QWidget {
    Q_OBJECT
public:
    explicit WordGameQuotaBadge(QJsonObject quota, QWidget *parent = nullptr);
    bool hasCap() const { return m_hasCap; }
    bool isOut() const { return m_out; }
    QString text() const { return m_text; }
    // The bar's filled share, or none without a cap.
    qreal barFraction() const { return m_fraction; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_hasCap = false;
    bool m_out = false;
    QString m_text;
    qreal m_fraction = 0;
};
WordGameQuotaBadge *wordGameQuotaBadge(const QJsonObject &quota);
