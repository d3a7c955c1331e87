#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Right to left when the text holds a letter of the Arabic script (Persian, Arabic), else left
// to right: chat and support texts are laid out by what they are written in, not by the UI.
Qt::LayoutDirection textDirectionFor(const QString &text);

// Takes the keyboard focus from the text field that holds it inside context's window, so a tap
// beside a field ends typing.
void dismissKeyboard(QWidget *context);
