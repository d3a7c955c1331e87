#pragma once

#include "pet/pet_pages.h"
#include "pet_screens/pet_lesson_review.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class PetAvatar;
class PetLessonPageState;
class PetLessonReview;
class QVBoxLayout;

// The pet lesson in its sheet: five questions of the pet's unit answered together with the pet,
// its crowns, the feedback of each answer, and after the fifth the score and the review of the
// wrong ones. Closing the sheet ends the lesson and its speech.
class PetLessonPage : public QWidget {
    Q_OBJECT
public:
    // onResult gets the new pet and whether it grew; onLeave (only when the pet home can reach the
    // learning path) leaves for it.
    PetLessonPage(PetState pet, QString uiLang, QString talkLang, std::function<void(const PetState &, bool)> onResult,
        std::function<void()> onLeave, QWidget *parent = nullptr);
    ~PetLessonPage() override;

    bool canLeave() const { return bool(m_onLeave); }
    // What the lesson hands back when a question was answered, and its way to the learning path.
    void report(const PetState &state, bool grew)
    {
        if (m_onResult)
            m_onResult(state, grew);
    }
    void leave()
    {
        if (m_onLeave)
            m_onLeave();
    }

    PetLessonPageState *state() const { return m_state; }
    PetAvatar *avatar() const { return m_avatar; }
    PetLessonReview *review() const { return m_review; }
    // Ends the lesson and closes the sheet it is in (tests without a sheet: the close hook).
    void closeSheet();
    void setCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }
    void rebuild();

private:
    QWidget *buildTitle();
    QWidget *buildBody();
    QWidget *buildFooter();
    QWidget *buildCrowns();
    QWidget *buildQuestion();
    QWidget *buildFeedback();
    void goToPath();

    std::function<void(const PetState &, bool)> m_onResult;
    std::function<void()> m_onLeave;
    std::function<void()> m_closeHook;
    PetLessonPageState *m_state;
    PetAvatar *m_avatar = nullptr;
    QPointer<PetLessonReview> m_review;
    QWidget *m_titleHolder = nullptr;
    QWidget *m_bodyHolder = nullptr;
    QWidget *m_reviewHolder = nullptr;
    QWidget *m_footerHolder = nullptr;
    QPointer<QWidget> m_title, m_body, m_footer;
    bool m_closing = false;
};
