/*
 * Implements the small quiz widgets as holders of the values given at construction, with taps
 * forwarded to a callback. Whether a tile or chip is tappable depends on that callback alone, not
 * on its state or selection.
 */
#include "quiz/quiz_controls.h"

#include <algorithm>

// Placeholder bodies; the drawn controls replace them.

OptionTile::OptionTile(
    int number, const QString &text, OptionTileState state, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
    , m_text(text)
    , m_state(state)
    , m_onTap(std::move(onTap))
{ }

bool OptionTile::tap()
{
    // An empty handler marks the tile as not tappable; calling an empty std::function would throw.
    if (!m_onTap)
        return false;
    m_onTap();
    return true;
}

WordChip::WordChip(const QString &label, std::function<void()> onTap, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onTap(std::move(onTap))
    , m_selected(selected)
{ }

bool WordChip::tap()
{
    if (!m_onTap)
        return false;
    m_onTap();
    return true;
}

ActionChip::ActionChip(const QString &, const QString &, std::function<void()> onTap, bool, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{ }

bool ActionChip::tap()
{
    if (!m_onTap)
        return false;
    m_onTap();
    return true;
}

QuizProgressBar::QuizProgressBar(double fraction, QWidget *parent)
    : QWidget(parent)
{
    // Goes through the setter so that a starting value is clamped as well.
    setFraction(fraction);
}

void QuizProgressBar::setFraction(double fraction)
{
    // For example, 1.2 is stored as 1 and -0.5 as 0.
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    update();
}

QuestionImage::QuestionImage(const QString &url, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
{ }
