#pragma once

#include "duels/duo_rules.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QAbstractButton;

// The pieces of the Duo game screen.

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

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_player;
    bool m_active;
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
};
DuoCellLook duoCellLook(const DuoCellFacts &facts, const QColor &mine);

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
    QSize sizeHint() const override { return {96, 66}; }
    QSize minimumSizeHint() const override { return {48, 66}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    int m_index;
    QString m_article, m_word, m_translation;
    DuoCellFacts m_facts;
    DuoCellLook m_look;
    QColor m_mine, m_partner;
    std::function<void(int)> m_onTap;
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
