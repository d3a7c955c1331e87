#pragma once

#include "ui/kit/app_bar.h"
#include "ui/kit/avatars.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>

class LivePollState;
class LiveTimeBar;
class QPainter;
class QVBoxLayout;
class QScrollArea;
class GameButton;

// The views both live quiz pages share. They take plain values and state records and keep no
// state of their own.

// The four answer looks, by option index modulo 4, so every device shows an option alike.
struct LiveOptionStyle {
    enum class Symbol { triangle, diamond, circle, square };
    QString name; // red, blue, yellow, green
    Symbol symbol;
    QColor light; // top of the gradient
    QColor main; // bottom of the gradient
    QColor shadow;
};
const std::array<LiveOptionStyle, 4> &liveOptionStyles();
// The style of option index i (a negative index counts like its remainder).
const LiveOptionStyle &liveOptionStyle(int index);

// The violet of the live pages' glow and gradients.
inline QColor liveViolet()
{
    return QColor(0x8B5CF6);
}

// The host's blue game button (the join link, the next question).
GameButton *liveBlueButton(const QString &label, std::function<void()> onTap, bool expand);

// One option tile as drawn: the gradient card, its border, shadow and glow, the symbol over the
// text, the chosen badge and (host, in reveal) the answer count bar.
struct LiveOptionTileLook {
    int index = 0;
    QString text;
    qreal textPt = 16;
    qreal symbolPt = 16;
    qreal opacity = 1.0;
    QColor border = QColor(255, 255, 255, 89);
    bool glow = false; // the white glow of the right answer
    bool mine = false; // the badge of this device's choice
    bool showCount = false; // the host's count bar under the text
    qreal countShare = 0; // 0 … 1
    QString countText;
};
class LiveOptionTilePainter {
public:
    explicit LiveOptionTilePainter(LiveOptionTileLook look)
        : m_look(std::move(look))
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    const LiveOptionTileLook &look() const { return m_look; }
    // The card inside the rect (room left for the shadow and glow).
    static QRectF cardIn(const QRectF &rect);

private:
    LiveOptionTileLook m_look;
};

// A tile widget: as wide as given, high by the ratio (width / ratio); taps run onTap when set.
class LiveOptionTile : public QWidget {
    Q_OBJECT
public:
    LiveOptionTile(LiveOptionTileLook look, qreal ratio, std::function<void()> onTap, QWidget *parent = nullptr);
    const LiveOptionTileLook &look() const { return m_painter.look(); }
    bool isTappable() const { return bool(m_onTap); }
    // What a tap does (nothing when the tile takes no taps).
    void tap();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    LiveOptionTilePainter m_painter;
    qreal m_ratio;
    std::function<void()> m_onTap;
};

// The options of a question in two columns, 10 apart.
QWidget *liveOptionsGrid(const QList<LiveOptionTile *> &tiles);
// The option texts of a question map (a non-text entry as its text form).
QStringList liveOptionTexts(const QJsonObject &question);

// The page of both live screens: the word-game page colour under the arcade backdrop with the
// violet glow, a transparent bar with the back control only, and the parts in a scrolling column
// at most 480 wide (16 on both sides, 8 above, 32 below).
class LivePageFrame : public TitledPage {
    Q_OBJECT
public:
    explicit LivePageFrame(QWidget *parent = nullptr);
    // Replaces the parts; the scroll position stays.
    void setParts(const QList<QWidget *> &parts);
    // Shows only a centred progress indicator on the page colour (no bar, no backdrop).
    void showProgress();
    // The state the page draws from: its timers follow the page being shown, and its countdown
    // repaints the time bar of the question header.
    void followPollState(LivePollState *state);
    // Shows the view of a record's phase: the lobby, the final board, or for any other phase the
    // question view; gives the view's name (lobby, done, question).
    using PartsBuilder = std::function<QList<QWidget *>()>;
    QString showPhase(const QString &phase, const PartsBuilder &lobby, const PartsBuilder &done,
        const PartsBuilder &question);
    // The row over a question: the question pill and the countdown bar filling the rest.
    QWidget *questionHeader(const QJsonObject &record);
    LiveTimeBar *timeBar() const { return m_timeBar; }
    bool showsProgress() const { return m_progress; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void clearColumn();
    void repaintCountdown();
    QPointer<LivePollState> m_pollState;
    QPointer<LiveTimeBar> m_timeBar;
    QWidget *m_backdrop;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_columnBox;
    QWidget *m_progressView = nullptr;
    bool m_progress = false;
};

// A pill with fully rounded ends, black at 26 %, bold 12-point white text.
class LivePill : public QWidget {
    Q_OBJECT
public:
    explicit LivePill(QString text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};

// The countdown bar, 16 high: a dark track and from the start edge the share (held to 0 … 1),
// rose to red when urgent, else violet.
class LiveTimeBarPainter {
public:
    LiveTimeBarPainter(double share, bool urgent, bool rightToLeft)
        : m_share(std::clamp(share, 0.0, 1.0))
        , m_urgent(urgent)
        , m_rtl(rightToLeft)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    double share() const { return m_share; }
    bool urgent() const { return m_urgent; }
    // The filled part of a track.
    QRectF fillRect(const QRectF &track) const;
    // The fill's two gradient colours.
    std::array<QColor, 2> fillColours() const;

private:
    double m_share;
    bool m_urgent;
    bool m_rtl;
};
class LiveTimeBar : public QWidget {
    Q_OBJECT
public:
    explicit LiveTimeBar(QWidget *parent = nullptr);
    void setShare(double share, bool urgent);
    double share() const { return m_share; }
    bool urgent() const { return m_urgent; }
    QSize sizeHint() const override { return { 120, 16 }; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_share = 0;
    bool m_urgent = false;
};

// The question card: the prompt large and centred, the sub line (always left to right) under it.
class LiveQuestionCard : public QWidget {
    Q_OBJECT
public:
    explicit LiveQuestionCard(const QJsonObject &question, QWidget *parent = nullptr);
    QString prompt() const { return m_prompt; }
    QString sub() const { return m_sub; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_prompt;
    QString m_sub;
};

// A rank as the board shows it: a medal for 1 to 3, else the number (0 when unreadable), in
// Persian digits in Persian.
QString liveRankText(const QJsonValue &rank);
// A number of a record (a number or a numeric text) in the UI language's digits.
QString liveNumberText(const QJsonValue &value);

// The framed avatar of a board row or a joined person at a size.
FramedAvatarArgs liveAvatarArgs(const QJsonObject &person, int size);

// The ranking rows in the given order, at most limit of them (0: all): rank, framed avatar, name
// and score; the viewer's own row in amber.
class LiveBoardList : public QWidget {
    Q_OBJECT
public:
    LiveBoardList(const QList<QJsonObject> &rows, int limit = 0, QWidget *parent = nullptr);
    int rowCount() const { return int(m_rows.size()); }
    // The rank cell's text of a shown row.
    QString rankText(int row) const;
    bool isOwnRow(int row) const;

private:
    QList<QJsonObject> m_rows;
};

// The first three rows as a podium: second, first, third, bottom-aligned, always left to right.
class LivePodiumBlockPainter {
public:
    explicit LivePodiumBlockPainter(int place)
        : m_place(place)
    { }
    void paint(QPainter &p, const QRectF &rect) const;
    // The block's height for a place (1 to 3).
    static int heightFor(int place);
    static QString medalFor(int place);

private:
    int m_place;
};
class LivePodium : public QWidget {
    Q_OBJECT
public:
    explicit LivePodium(const QList<QJsonObject> &rows, QWidget *parent = nullptr);
    // The places shown, left to right (2, 1, 3 with three rows).
    QList<int> places() const { return m_places; }

private:
    QList<int> m_places;
};

// The violet final-board card: the game-over title, the podium and what the page adds below.
QWidget *liveGameOverCard(const QList<QJsonObject> &board, QWidget *extra);
// The child centred in a row of its own.
QWidget *liveCentred(QWidget *child);
// The calm mascot bobbing by 7 in a box of the height, centred.
QWidget *liveBobbingMascot(int height);
// A card in the word-game look of the violet.
QWidget *liveCard(QWidget *content, QMargins padding = QMargins(16, 14, 16, 14));
// A text in a white (or, on the light theme, dark) tone at an opacity.
QColor liveInk(qreal opacity = 1.0);
// A label of the live pages: the size, weight, colour; word-wrapped and centred unless told.
class QLabel;
QLabel *liveLabel(const QString &text, qreal size, int weight, const QColor &colour,
    Qt::Alignment align = Qt::AlignCenter);
// The heavy label of a text key in capitals with spread letters (in Persian as written).
QLabel *liveCapsLabel(const QString &key, qreal size, qreal spacing, const QColor &colour,
    Qt::Alignment align = Qt::AlignCenter);
