#pragma once

#include "pet/pet_pages.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class PetAvatar;
class PetCatchGameState;
class QVariantAnimation;

using PetChangedCallback = std::function<void(const PetState &)>;

// The ball over the catch game's pet: after each right answer it flies up from below the stage
// (800 ms), growing from 0.6 to full size and fading over its last fifth. Takes no touches.
class PetCatchBall : public QWidget {
    Q_OBJECT
public:
    explicit PetCatchBall(QWidget *parent = nullptr);
    // A new flight from the start (at its end, so nothing shows, where animations are off).
    void fly();
    void setProgress(double v);
    double progress() const { return m_v; }
    // The flight at progress v: the ball's bottom edge above the stage's bottom, its scale and
    // its opacity.
    struct Pose {
        double bottom = 0;
        double scale = 1;
        double opacity = 1;
    };
    static Pose poseAt(double v);

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double m_v = 1;
    QVariantAnimation *m_anim = nullptr;
};

// One answer tile: the option's coloured ball and its text on one line; after the answer the
// right tile turns green and a wrong pick rose.
class PetCatchTile : public QWidget {
    Q_OBJECT
public:
    enum class Mark { none, right, wrong };
    PetCatchTile(int index, QString text, Mark mark, bool enabled, std::function<void(int)> onTap, QWidget *parent = nullptr);
    // The ball colour of an option index (four colours, in turn).
    static QColor ballColour(int index);
    QString text() const { return m_text; }
    Mark mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    int m_index;
    QString m_text;
    Mark m_mark;
    std::function<void(int)> m_onTap;
};

// The tiles two a row, 8 apart, each 3.4 times as wide as high.
class PetCatchGrid : public QWidget {
    Q_OBJECT
public:
    explicit PetCatchGrid(QList<PetCatchTile *> tiles, QWidget *parent = nullptr);
    QList<PetCatchTile *> tiles() const { return m_tiles; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QList<PetCatchTile *> m_tiles;
};

// The catch game in its pet sheet: the title, the pet on its stage with the ball, and by phase
// the word with its answer tiles and the progress line, the load error, or the score with a
// button to play again. Starts its first question when created; closing the sheet ends the game.
class PetCatchGame : public QWidget {
    Q_OBJECT
public:
    PetCatchGame(QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent = nullptr);
    ~PetCatchGame() override;
    PetLook look() const { return m_look; }
    PetCatchGameState *state() const { return m_state; }
    PetAvatar *avatar() const { return m_avatar; }
    PetCatchBall *ball() const { return m_ball; }
    QList<PetCatchTile *> tiles() const;

protected:
    void showEvent(QShowEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void sync();
    PetLook m_look;
    PetCatchGameState *m_state;
    PetAvatar *m_avatar;
    PetCatchBall *m_ball;
    QWidget *m_body;
    PetCatchGrid *m_grid = nullptr;
    int m_ballsSeen = 0;
    bool m_watchingSheet = false;
};
