#pragma once

#include "ui/learning/pet_avatar_look.h"

#include <QPointer>
#include <QWidget>

class PetAvatarState;
class PetAvatarWidgetHost;

// The animated pet. It owns a PetAvatarState, tells it what the window system knows (shown,
// minimised, on screen, the enclosing scroll area; see PetAvatarHost) and calls update() each time
// the state's repaint counter moves. paintEvent draws state()->rig() as it is at that moment and
// keeps nothing of it; nothing else is rebuilt per frame. Until the pet's own drawing lands it
// shows the paw.
class PetAvatar : public QWidget {
    Q_OBJECT
public:
    explicit PetAvatar(PetAvatarLook look, QWidget *parent = nullptr);
    ~PetAvatar() override;
    const PetAvatarLook &look() const;
    // New inputs: a raised reaction or walk counter plays once more, a higher stage hatches.
    void setLook(PetAvatarLook look);
    PetAvatarState *state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void moveEvent(QMoveEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();
    PetAvatarWidgetHost *m_host;
    PetAvatarState *m_state;
    QPointer<QObject> m_watchedWindow;
    QPointer<QObject> m_watchedHandle;
};
