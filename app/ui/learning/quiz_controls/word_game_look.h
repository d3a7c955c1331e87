#pragma once

#include "ui/theme/palette.h"

#include <QColor>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QMargins>
#include <QPainterPath>
#include <QString>
#include <QWidget>

// The look the word games share, which other playful screens (the stories) borrow: the page
// colour, the card look, the get-ready view, the star row and the quota badge.

// The page behind a word game: #F2F1F6 on the light theme, #0C0D2B on the dark one.
QColor wgBackgroundColor(ThemeBrightness brightness);

// The word games' accent: #9A5B0B on the light theme, #FDE68A on the dark one.
QColor wgAccentColor(ThemeBrightness brightness);

// A five-pointed star about a centre, its inner points at 0.45 of the outer radius, pointing up.
QPainterPath wgStarPath(QPointF centre, qreal outer);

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

// --- Colours, pills and the time text the game boards share ---

// A game card's fill: white on the light theme, else the dark colour given (as a rule white at a
// low opacity).
QColor wgCardColor(ThemeBrightness brightness, const QColor &dark);
// A game card's border: #E3E2ED on the light theme, else the dark colour given.
QColor wgBorderColor(ThemeBrightness brightness, const QColor &dark);
// An inset surface (a field, a well): #EBEAF3 on the light theme, else the dark colour given.
QColor softSurfaceColor(ThemeBrightness brightness, const QColor &dark);

// The look of a solved Connections group by its colour name ("yellow", "green", "blue",
// "purple"); any other or a missing name is blue. The card runs from face to side with a shadow.
struct ConnectionsGroupColour {
    QColor face;
    QColor side;
    QColor shadow;
    QColor text;
    static ConnectionsGroupColour of(const QString &name);
};

// The key of a Connections guess, the same for the four ids in any order: the ids sorted
// ascending, joined with ",".
QString connectionsGuessKey(QList<qint64> ids);

// Game time: below 60000 ms the seconds with one decimal ("12.3", 59999 → "60.0"); from a minute
// on minutes, a colon and two-digit seconds ("1:05"). Latin digits; callers localize the digits
// and append wg_seconds_suffix where seconds are shown. Negative times read as 0.
QString formatGameTime(qint64 ms);

// A game time as shown: formatGameTime in the UI language's digits, kept left to right inside
// any line, then the seconds suffix (wg_seconds_suffix unless another key is given).
QString gameTimeLabel(qint64 ms, const QString &suffixKey = QStringLiteral("wg_seconds_suffix"));

// A small fully rounded pill with a bold text (11.5 pt, 800) in the colours given. The text is
// plain text.
QLabel *resultPill(const QString &text, const QColor &fill, const QColor &textColour);
// A figure on a game board: white, 12 pt, weight 900, on black at 26 %, 12 at the sides and 5
// above and below.
QLabel *darkPillLabel(const QString &text);

// One mode of a word game: its key ("daily", "classic", ...), the face, deep and shadow colours
// of its cards and its icon (an icon name of kit::paintIcon).
struct WordGameMode {
    QString id;
    QColor face;
    QColor deep;
    QColor shadow;
    QString icon;
};
// The mode of a table by its id; an unknown id takes the entry at fallback.
WordGameMode wordGameModeOf(const QList<WordGameMode> &modes, const QString &id, qsizetype fallback);

// A mode as a lobby lists it: the mode, its subtitle and its title.
struct WordGameModeEntry {
    WordGameMode mode;
    QString subtitle;
    QString title;
};

// An icon of kit::paintIcon drawn once per name, colour, side and pixel ratio and kept for the
// life of the process, for boards that repaint every frame.
QPixmap gameIconPixmap(const QString &name, const QColor &colour, int side, qreal dpr);

// An icon of kit::paintIcon in a colour, as a fixed square.
class GameIcon : public QWidget {
    Q_OBJECT
public:
    GameIcon(QString name, QColor colour, int side, QWidget *parent = nullptr);
    QString name() const { return m_name; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    QColor m_colour;
};

// The short message over a game board: an amber pill with a bold dark text, centred; empty text
// hides it.
class GameMessagePill : public QLabel {
    Q_OBJECT
public:
    explicit GameMessagePill(QWidget *parent = nullptr);
    void setMessage(const QString &text);
    QString message() const { return text(); }
};

// Four short bars in the Connections group colours, side by side: the Connections emblem.
class ConnectionsColourBars : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionsColourBars(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(76, 64); }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The rain menu's banner art: three falling word cards with trails and a few drops.
class RainHeaderArt : public QWidget {
    Q_OBJECT
public:
    explicit RainHeaderArt(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(96, 84); }

protected:
    void paintEvent(QPaintEvent *) override;
};
