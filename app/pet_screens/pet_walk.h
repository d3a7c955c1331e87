#pragma once

#include "pet/pet_pages.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class AppButton;
class PetAvatar;
class PetWalkState;
class QLabel;
class QVariantAnimation;

using PetChangedCallback = std::function<void(const PetState &)>;

// One thing on the walk's meadow: a raised white disc with its emoji that pops in when it first
// shows (350 ms, overshooting) and reports a tap.
class PetWalkItemButton : public QWidget {
    Q_OBJECT
public:
    PetWalkItemButton(QString emoji, std::function<void()> onTap, QWidget *parent = nullptr);
    QString emoji() const { return m_emoji; }
    // Starts the pop (at its end where animations are off).
    void popIn();
    double scale() const { return m_scale; }
    void click();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    QString m_emoji;
    std::function<void()> m_onTap;
    double m_scale = 0;
    QVariantAnimation *m_pop = nullptr;
    QPixmap m_face;
};

// The meadow of the walk, 224 high: sky and grass, the moving scenery, the pet in the middle and
// the things not found yet in their places. Laid out left to right in every language.
class PetWalkScene : public QWidget {
    Q_OBJECT
public:
    PetWalkScene(PetWalkState *state, const PetLook &look, QWidget *parent = nullptr);
    PetAvatar *avatar() const { return m_avatar; }
    // The button of item i, none when it is not on the scene.
    PetWalkItemButton *itemButton(int index) const;
    // Follows the state: the pet's reaction and which things are on the scene.
    void sync();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    PetWalkState *m_state;
    PetLook m_look;
    PetAvatar *m_avatar;
    QList<QPointer<PetWalkItemButton>> m_buttons;
    QPixmap m_backdrop;
};

// The pet walk in its pet sheet: the meadow, the card of the last thing found with its name in
// the pet's language, its meaning in the UI language and a speaker, the progress line, and once
// everything is found a button home. Starts walking when first shown; closing the sheet stops
// it.
class PetWalk : public QWidget {
    Q_OBJECT
public:
    PetWalk(QString talkLang, QString uiLang, PetLook look, PetChangedCallback onPetChanged, QWidget *parent = nullptr);
    ~PetWalk() override;
    PetWalkState *state() const { return m_state; }
    PetWalkScene *scene() const { return m_scene; }
    PetLook look() const { return m_look; }

protected:
    void showEvent(QShowEvent *) override;
    void changeEvent(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void closed();
    PetLook m_look;
    PetWalkState *m_state;
    PetWalkScene *m_scene;
    QWidget *m_info;
    QLabel *m_progress;
    AppButton *m_home;
    int m_shownFound = -1;
    bool m_watchingSheet = false;
    bool m_spoke = false;
};
