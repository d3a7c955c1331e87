#pragma once

#include "duels/duo_rules.h"
#include "ui/kit/look_changes.h"

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QAbstractButton;

// The pieces of the Duo game screen.

// How a player's card is tinted: strongly while the player is on the move.
struct DuoPlayerCardLook {
    QColor halo;
    QColor edge;
    QColor fill;
    qreal edgeWidth = 1;
    bool operator==(const DuoPlayerCardLook &) const = default;
};
DuoPlayerCardLook duoPlayerCardLook(int player, bool active);
// The card's change of tint when the move passes.
inline constexpr int kDuoPlayerCardChangeMs = 250;

// One player's card in the top row: avatar (a spinner while nobody has joined), name and colour
// line, tinted in the player's colour, strongly while the player is on the move.
class DuoPlayerCard : public QWidget {
    Q_OBJECT
public:
    DuoPlayerCard(int player, const QJsonObject &partner, bool isMe, bool active, QWidget *parent = nullptr);
    int player() const { return m_player; }
    bool isActive() const { return m_active; }
    QString nameText() const;
    QString lineText() const;
    const DuoPlayerCardLook &look() const { return m_look; }
    // The tint drawn now: on its way from the last one while a change runs.
    DuoPlayerCardLook shownLook() const;
    // Goes on with a change of tint that began before this card was built.
    void setChange(const LookChanges<DuoPlayerCardLook>::Change &change, const LookChanges<DuoPlayerCardLook> &changes);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_player;
    bool m_active;
    DuoPlayerCardLook m_look;
    std::optional<LookChanges<DuoPlayerCardLook>::Change> m_change;
    const LookChanges<DuoPlayerCardLook> *m_changes = nullptr;
    QLabel *m_name;
    QLabel *m_line;
};

// What a board cell shows and how it looks.
struct DuoCellLook {
    QColor edge;
    QColor glow;
    QColor fillTop;
    QColor fillBottom;
    QColor text;
    bool struck = false;
    bool operator==(const DuoCellLook &) const = default;
};
DuoCellLook duoCellLook(const DuoCellFacts &facts, const QColor &mine);
// A cell's change of look when a word is found or used.
inline constexpr int kDuoCellChangeMs = 200;

// One word of the board: article, word and, on request, its translation, with the corner marks
// of this user's key (and the partner's while the record carries it).
class DuoBoardCell : public QWidget {
    Q_OBJECT
public:
    DuoBoardCell(int index, const QJsonObject &word, const DuoCellFacts &facts, const QColor &mine, const QColor &partner,
        bool showTranslation, bool persianUi, std::function<void(int)> onTap, QWidget *parent = nullptr);
    int index() const { return m_index; }
    QString word() const { return m_word; }
    QString translation() const { return m_translation; }
    qreal wordSize() const { return duoWordSize(m_word); }
    const DuoCellFacts &facts() const { return m_facts; }
    DuoCellLook look() const { return m_look; }
    // The look drawn now: on its way from the last one while a change runs.
    DuoCellLook shownLook() const;
    // New marks for the same word (a poll that found or used it): the cell stays, its look changes.
    void setFacts(const DuoCellFacts &facts);
    // Goes on with a change of look that began before (kept across the page's rebuilds).
    void setChange(const LookChanges<DuoCellLook>::Change &change, const LookChanges<DuoCellLook> &changes);
    QSize sizeHint() const override { return {96, 66}; }
    QSize minimumSizeHint() const override { return {48, 66}; }
    // How many times the cell's picture was drawn anew (a paint of an unchanged cell copies it).
    int pictureBuilds() const { return m_pictureBuilds; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void paintCell(QPainter &p, const DuoCellLook &look) const;

    int m_index;
    QString m_article, m_word, m_translation;
    DuoCellFacts m_facts;
    DuoCellLook m_look;
    std::optional<LookChanges<DuoCellLook>::Change> m_change;
    const LookChanges<DuoCellLook> *m_changes = nullptr;
    QColor m_mine, m_partner;
    std::function<void(int)> m_onTap;
    // The last settled picture and what it was drawn from: every poll repaints the whole board.
    QImage m_picture;
    QString m_pictureKey;
    int m_pictureBuilds = 0;
};

// The clue number: minus, the number and plus, within 1 … max.
class ClueNumberStepper : public QWidget {
    Q_OBJECT
public:
    ClueNumberStepper(int value, int max, std::function<void(int)> onChange, QWidget *parent = nullptr);
    QAbstractButton *minus() const { return m_minus; }
    QAbstractButton *plus() const { return m_plus; }
    QString valueText() const;

private:
    QAbstractButton *m_minus;
    QAbstractButton *m_plus;
    QLabel *m_value;
};
