#pragma once

#include "core/app_enums.h"

#include <QTimer>
#include <QWidget>

class MascotView;

// The learner's pet reacting to an outcome (cheer, calm or sorry) in a size × size square. For
// now the welcome pages' mascot stands in for the pet's own drawing: a cheer plays its cheer
// 350 ms after the mascot appears (not in test runs); calm and sorry keep it at rest.
class PetMascot : public QWidget {
    Q_OBJECT
public:
    PetMascot(QuoriReaction reaction, int size, QWidget *parent = nullptr);
    QuoriReaction reaction() const { return m_reaction; }
    int side() const { return m_side; }
    void setReaction(QuoriReaction reaction);
    MascotView *view() const { return m_view; }

protected:
    void showEvent(QShowEvent *) override;

private:
    void scheduleReaction();
    QuoriReaction m_reaction;
    int m_side;
    MascotView *m_view;
    QTimer m_timer;
};
