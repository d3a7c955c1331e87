/*
 * Picks a layout direction from a text's characters and clears keyboard focus within one window.
 */
#include "ui/kit/text_direction.h"

#include <QApplication>
#include <QWidget>

Qt::LayoutDirection textDirectionFor(const QString &text)
{
    // One match anywhere decides, even after Latin words; empty text falls through to left to
    // right.
    for (const QChar c : text) {
        const QChar::Script script = c.script();
        if (script == QChar::Script_Arabic)
            return Qt::RightToLeft;
    }
    return Qt::LeftToRight;
}

void dismissKeyboard(QWidget *context)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !context)
        return;
    if (focused->window() == context->window())
        focused->clearFocus();
}
