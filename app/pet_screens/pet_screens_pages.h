#pragma once

// The learner's pet on other screens: the mascot of a result and the answer pet of a quiz.
#include "pet_screens/pet_answer_buddy.h"
#include "pet_screens/pet_mascot.h"
// The pet card of another user's profile.
#include "pet_screens/pet_visit_card.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class PetAvatar;
class PetHomePageState;
class PetNeedsPanel;
class PetSky;
class PetSpeechBubble;

// The pet's own page: the pet in its room under the sky, its speech, the care actions room by
// room, its needs, the weather city and the sound switch. openFromHome is the main shell's way to
// another tab (absent when opened from a notification).
class PetHomePage : public QWidget {
    Q_OBJECT
public:
    explicit PetHomePage(std::function<void(int)> openFromHome = {}, QWidget *parent = nullptr);
    ~PetHomePage() override;
    std::function<void(int)> openFromHome() const { return m_openFromHome; }
    PetHomePageState *state() const { return m_state; }
    // For tests and benches.
    QWidget *sceneArea() const;
    PetSky *sky() const;
    PetNeedsPanel *needsPanel() const;
    PetSpeechBubble *bubble() const;
    PetAvatar *avatar() const;
    QList<QWidget *> actionButtons() const;
    void rebuild();

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    struct Parts;
    std::function<void(int)> m_openFromHome;
    PetHomePageState *m_state;
    std::unique_ptr<Parts> m;
};
