/*
 * Shows a fixed-size mascot view and lets one single-shot timer trigger its cheer. Showing the
 * widget or changing the reaction starts the timer.
 */
#include "ui/learning/pet_mascot.h"

#include "core/app_state.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/onboarding_mascot.h"

PetMascot::PetMascot(QuoriReaction reaction, int size, QWidget *parent)
    : QWidget(parent)
    , m_reaction(reaction)
    , m_side(std::max(0, size))
    , m_view(new MascotView(this))
{
    setFixedSize(m_side, m_side);
    m_view->setFixedSize(m_side, m_side);
    m_view->setLearnLang(learnLangCode(readAppState().currentLearnLang()));
    m_timer.setSingleShot(true);
    m_timer.setInterval(350);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Checked when the timer fires, so the latest reaction counts and a hidden mascot stays
        // still.
        if (m_reaction == QuoriReaction::cheer && isVisible())
            m_view->cheer();
    });
}

void PetMascot::setReaction(QuoriReaction reaction)
{
    if (reaction == m_reaction)
        return;
    m_reaction = reaction;
    scheduleReaction();
}

void PetMascot::showEvent(QShowEvent *)
{
    // A show during a running wait does not begin the wait again, whereas a changed reaction does.
    if (!m_timer.isActive())
        scheduleReaction();
}

void PetMascot::scheduleReaction()
{
    if (kit::isTestRun())
        return;
    m_timer.start();
}
