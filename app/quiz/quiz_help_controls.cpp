/*
 * Implements the quiz's help widgets as plain flags that their toggles flip, and a clock painter
 * that draws nothing but can tell whether its inputs changed. The toggles emit no signal, so a
 * caller reads the flag afterwards.
 */
#include "quiz/quiz_help_controls.h"

// Placeholder bodies; the drawn controls replace them.

ExplanationPanel::ExplanationPanel(const QString &, Qt::LayoutDirection, std::optional<QColor>, QWidget *parent)
    : QWidget(parent)
{ }

void ExplanationPanel::toggle()
{
    m_expanded = !m_expanded;
}

ExplanationToggle::ExplanationToggle(const QString &, QWidget *parent)
    : QWidget(parent)
{ }

void ExplanationToggle::toggle()
{
    m_expanded = !m_expanded;
}

TranslationToggle::TranslationToggle(const QString &, QWidget *parent)
    : QWidget(parent)
{ }

void TranslationToggle::toggle()
{
    m_shown = !m_shown;
}

QuestionBookmarkButton::QuestionBookmarkButton(int questionId, QWidget *parent)
    : QWidget(parent)
    , m_questionId(questionId)
{ }

PinyinRow::PinyinRow(const QString &, bool, QWidget *parent)
    : QWidget(parent)
{ }

void PinyinRow::setText(const QString &)
{
    // A new text starts hidden again, whatever the row showed before.
    m_shown = false;
}

ClockFacePainter::ClockFacePainter(int hour, int minute, const Palette &palette)
    : m_hour(hour)
    , m_minute(minute)
    , m_palette(&palette)
{ }

void ClockFacePainter::paint(QPainter &, const QRectF &) const
{ }

// Palettes are compared by address: two equal palettes at different addresses ask for a repaint,
// while one changed in place does not.
bool ClockFacePainter::shouldRepaint(const ClockFacePainter &old) const
{
    return old.m_hour != m_hour || old.m_minute != m_minute || old.m_palette != m_palette;
}
